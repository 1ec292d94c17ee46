#include "units/buildings/CommandBuilding.h"

#include "core/link/LinkRegistry.h"
#include "units/naval/LandingShip.h"

#include "ai/map/AiMap.h"
#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "core/math/Vector2.h"
#include "core/random/RandomThreads.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "net/messages/GroundMsgs.h"
#include "units/bases/Airfield.h"
#include "units/PartyRecon.h"
#include "units/PlayerUnit.h"
#include "units/buildings/CommandBuildingClass.h"
#include "units/buildings/CommandBuildingGlobals.h"
#include "units/buildings/CommandBuildingScreenHook.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/devices/Gun.h"
#include "units/net/NetEntity.h"
#include "units/traffic/TrafficManager.h"
#include "units/weapons/Paratrooper.h"
#include "world/CaptureWarnings.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/PowerupManager.h"
#include "world/ScoringEvents.h"
#include "world/WarningManager.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/PropRead.h"
#include "world/scene/SceneMarkers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int32_t kLandFortType = 27;
constexpr int32_t kAirfieldType = 69;
constexpr int32_t kShipyardType = 70;
constexpr int32_t kGunType = 4;
constexpr int32_t kNeutralParty = 2;
// The class entry that an island-capture match never offers among the player's units.
constexpr int32_t kHiddenCaptureClass = 88;
constexpr int32_t kDeliverAll =
    MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers;

int32_t Mode() {
    return g_World ? g_World->session.Mode() : MMultiPlayer::kModeNone;
}

bool IsClient() {
    return Mode() == MMultiPlayer::kModeClient;
}

// A system line of the chat (kind 5) for the players of party 0 or 1 (routes 9 and 10). Only the
// host of a match speaks for the island: a client's copy would reach the players a second time.
void SendPartyMessage(int32_t party, const char* key) {
    constexpr int32_t kPartyRoute0 = 9;
    constexpr int32_t kSystemLine = 5;
    if (Mode() != MMultiPlayer::kModeHost || (party != 0 && party != 1)) return;
    g_World->session.SendChat("", kPartyRoute0 + party, kSystemLine, key, "", ~uint64_t{0});
}

float DistanceSquared(const cVector3& a, const cVector3& b) {
    const cVector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

// Moves the value towards 0 by the decay without passing it.
float DecayTowardsZero(float value, float decay) {
    if (value > 0.0f) return std::max(0.0f, value - decay);
    if (value < 0.0f) return std::min(0.0f, value + decay);
    return value;
}

// Totals are whole numbers: the sum is truncated towards zero after each addition.
void AddTo(int32_t& total, float amount) {
    const float sum = static_cast<float>(total) + amount;
    total = std::isfinite(sum) ? static_cast<int32_t>(std::clamp(sum, -2.0e9f, 2.0e9f)) : total;
}

int32_t PartyOfSlot(int32_t slot) {
    PlayerRecord* record = g_World && slot >= 0 && slot < 8 ? g_World->SlotRecord(slot) : nullptr;
    return record ? record->party : kNeutralParty;
}

int32_t LocalParty() {
    const PlayerRecord* record = g_World ? g_World->LocalPlayerRecord() : nullptr;
    return record ? record->party : -1;
}

int32_t LocalPlayer() {
    return g_World ? g_World->LocalPosition() : -1;
}

// A ship of the local player strictly inside the building's capture radius; landing ships count
// through their landing points, not here.
bool LocalShipInRadius(MCommandBuilding& building) {
    if (!building.world) return false;
    const int32_t local = LocalPlayer();
    const cVector3 here = building.GetWorldPosition();
    const float radiusSquared = building.GetCaptureRangeSquared();
    for (SEntity* entity : building.world->TypeList(EntityType::kShip)) {
        if (entity->IsType(MLandingShip::kTypeCode)) continue;
        const SGameEntity* unit = entity->AsGameEntity();
        if (!unit || unit->owner != local) continue;
        if (DistanceSquared(entity->GetWorldPosition(), here) < radiusSquared) return true;
    }
    return false;
}

// How many command buildings of the building's world the player owns.
int32_t BuildingsOwnedBy(MCommandBuilding& building, int32_t player) {
    if (!building.world) return 0;
    int32_t count = 0;
    for (SEntity* entity : building.world->TypeList(MCommandBuilding::kTypeCode))
        if (const SGameEntity* unit = entity->AsGameEntity(); unit && unit->owner == player) ++count;
    return count;
}

// The building may be under capture: what the range warning needs to know of it.
void WarnOfCapture(MCommandBuilding& building) {
    WarningManager* warnings = GetWarningManager();
    if (!warnings) return;
    CaptureRange range;
    range.building = &building;
    range.base = !building.SpawnPoints().empty();
    range.knockoutPartyIsLocal = building.lastOwnerParty == LocalParty();
    range.localShipInRadius = LocalShipInRadius(building);
    OnCapture(*warnings, range, Mode() != MMultiPlayer::kModeNone);
}

} // namespace

// --- Inferior records ------------------------------------------------------------------------

SEntity* MInferiorRecord::Entity() const {
    return entityId ? GetObjectById(entityId) : nullptr;
}

void MInferiorRecord::Link(SEntity* entity) {
    entityId = entity ? entity->Id() : 0;
}

// --- Construction and lists --------------------------------------------------------------------

MCommandBuilding::MCommandBuilding(int32_t wantedId) : MLandFort(true, wantedId) {
    SetTypeCode(kTypeCode);
    captureTimeLeft = -RandomFloat(1, 0.0f, 1.0f);
}

MCommandBuilding::~MCommandBuilding() {
    ReleasePowerupBinding();
}

const MCommandBuildingClass* MCommandBuilding::BuildingClass() const {
    return dynamic_cast<const MCommandBuildingClass*>(VehicleClass());
}

void MCommandBuilding::JoinWorldList() {
    MLandFort::JoinWorldList();
    if (!world || inBuildingList) return;
    world->JoinTypeList(kTypeCode, this);
    inBuildingList = true;
}

void MCommandBuilding::LeaveWorldList() {
    ReleasePowerupBinding();
    MLandFort::LeaveWorldList();
    if (!world || !inBuildingList) return;
    world->LeaveTypeList(kTypeCode, this);
    inBuildingList = false;
}

bool MCommandBuilding::IsSelectable() const {
    const MVehicleClass* cls = VehicleClass();
    if (islandCaptureMode && cls && cls->ClassIndex() == kHiddenCaptureClass) return false;
    return CheckStateFlags();
}

// --- Initialisation ----------------------------------------------------------------------------

void MCommandBuilding::Activate() {
    MLandFort::Activate();
    const SEntityPropertySource* source = PropertySource();
    const CPropTree* tree = source && source->Kind() == SEntityPropertySource::kKindTree ? source->Tree() : nullptr;
    const auto intOr = [&](const char* key, int32_t missing) {
        return tree && PropRead::Has(*tree, key) ? PropRead::Int(*tree, key) : missing;
    };
    level = std::clamp(intOr("Level", 0), 0, kMaxLevel);
    levelUpSeconds = intOr("LevelUpSeconds", 10);
    captureRange = intOr("CaptureRange", 500);
    captureValue = intOr("CaptureValue", 1000);
    landingRange = intOr("LandingRange", 500);
    inferiorRange = intOr("InferiorRange", 200);
    landingPointRange = intOr("LandingPointRange", 500);
    minShootingRange = intOr("MinShootingRange", 100);
    captureProgress = 0.0f;
    lastOwnerParty = kNeutralParty;
    lastDamagePlayer = -1;
    const int32_t mode = g_World ? g_World->GetGameMode() : 8;
    islandCaptureMode = mode >= 0 && mode <= 3;
    ApplyLevelFactors();
    if (tree && PropRead::Has(*tree, "PowerupClassID")) ReadPowerupBinding(PropRead::Text(*tree, "PowerupClassID"));
}

// --- Power-up ----------------------------------------------------------------------------------

void MCommandBuilding::ReadPowerupBinding(const cString& selection) {
    powerupBinding.building = this;
    powerupBinding.powerupClass = nullptr;
    MPowerupManager* manager = MPowerupManager::Instance();
    if (!manager) return;
    // A client learns the class from the host's messages, which find the binding here.
    manager->RegisterBinding(&powerupBinding);
    if (IsClient()) return;
    const auto grant = [&](const std::string& name) {
        powerupBinding.powerupClass = manager->FindClass(cString(name.c_str()));
        if (!powerupBinding.powerupClass) return;
        manager->GrantFromBinding(&powerupBinding);
        // The manager hears the building's death and removal.
        cLinkRegistry* links = GetLinkRegistry();
        if (!links->IsLinked(this, manager)) links->Acquire(this, manager);
    };
    const std::string text = selection.CStr();
    const size_t bracket = text.find('[');
    if (bracket == std::string::npos || bracket == 0) {
        grant(text);
        return;
    }
    // Pieces end at each "]"; what follows the last one is ignored.
    size_t start = 0;
    for (size_t end = text.find(']'); end != std::string::npos; start = end + 1, end = text.find(']', start)) {
        std::string piece = text.substr(start, end - start);
        const size_t first = piece.find_first_not_of(" \t|");
        const size_t last = piece.find_last_not_of(" \t|");
        if (first == std::string::npos) continue;
        piece = piece.substr(first, last - first + 1);
        grant(manager->ResolveClassSpec(cString(piece.c_str())).CStr());
    }
}

void MCommandBuilding::MovePowerupBinding() {
    MPowerupManager* manager = MPowerupManager::Instance();
    if (!manager || !powerupBinding.powerupClass) return;
    manager->RemoveBinding(&powerupBinding);
    manager->GrantFromBinding(&powerupBinding);
}

void MCommandBuilding::ReleasePowerupBinding() {
    MPowerupManager* manager = MPowerupManager::Instance();
    if (!manager) return;
    if (powerupBinding.powerupClass) manager->RemoveBinding(&powerupBinding);
    manager->UnregisterBinding(&powerupBinding);
    GetLinkRegistry()->ReleaseIfLinked(this, manager);
}

void MCommandBuilding::Load() {
    MLandFort::Load();
    CollectAttachments();
}

void MCommandBuilding::AttachInstallation(MVehicle& installation) {
    installation.commandBuilding = this;
    if (const MCommandBuildingClass* cls = BuildingClass()) {
        installation.inferiorRepairTime = cls->inferiorRepairTime;
        installation.shipYardRepairTime =
            installation.IsType(kAirfieldType) ? cls->airFieldRepairTime : cls->shipYardRepairTime;
        installation.capturePostDamage = cls->capturePostDamage;
    }
    if (const auto* fortClass = dynamic_cast<const MLandFortClass*>(installation.VehicleClass()))
        installation.capturePost = fortClass->capturePost;
    installation.repairThreshold = installation.maxHP;
}

void MCommandBuilding::CollectAttachments() {
    if (!world) return;
    const cVector3 here = GetWorldPosition();
    const float inferiorSquared = static_cast<float>(inferiorRange) * static_cast<float>(inferiorRange);
    for (SEntity* entity = world->FirstEntity(); entity; entity = entity->nextInWorld) {
        if (entity == this) continue;
        if (!entity->IsType(kLandFortType) && !entity->IsType(kAirfieldType) && !entity->IsType(kShipyardType))
            continue;
        const SEntityPropertySource* source = entity->PropertySource();
        if (!source || source->Kind() != SEntityPropertySource::kKindTree || !source->Tree()) continue;
        if (DistanceSquared(entity->GetWorldPosition(), here) > inferiorSquared) continue;
        auto* installation = dynamic_cast<MVehicle*>(entity);
        if (!installation) continue;
        MInferiorRecord record;
        record.Link(entity);
        record.transform = entity->GetWorldMatrix();
        record.properties = source->Tree()->Clone();
        record.minLevel =
            PropRead::Has(*record.properties, "MinLevel") ? PropRead::Int(*record.properties, "MinLevel") : 0;
        record.levelX = PropRead::Has(*record.properties, "LevelX") ? PropRead::Int(*record.properties, "LevelX") : 0;
        inferiors.push_back(std::move(record));
        AttachInstallation(*installation);
    }
    // Spawn points count by their installation when they stand on one.
    for (SEntity* entity : world->TypeList(77)) {
        auto* spawn = dynamic_cast<SpawnPoint*>(entity);
        if (!spawn) continue;
        SEntity* reference =
            spawn->parent && (spawn->parent->IsType(kShipyardType) || spawn->parent->IsType(kAirfieldType))
                ? spawn->parent
                : spawn;
        if (DistanceSquared(reference->GetWorldPosition(), here) > inferiorSquared) continue;
        spawnPoints.push_back(spawn);
        spawn->SetCommandBuilding(this);
    }
    const float landingSquared = static_cast<float>(landingPointRange) * static_cast<float>(landingPointRange);
    for (SEntity* entity : world->TypeList(LandingPoint::kTypeCode)) {
        auto* point = dynamic_cast<LandingPoint*>(entity);
        if (!point || DistanceSquared(point->GetWorldPosition(), here) > landingSquared) continue;
        AddLandingPoint(point);
    }
    if (!inferiors.empty()) UpdateInferiors();
}

void MCommandBuilding::UpdateInferiors() {
    bool removed = false;
    for (MInferiorRecord& record : inferiors) {
        SEntity* entity = record.Entity();
        if (record.minLevel > level) {
            if (!entity) continue;
            if (!IsClient()) entity->Remove(KillReason::kSoft);
            record.Link(nullptr);
            removed = true;
            continue;
        }
        if (entity) {
            if (auto* vehicle = dynamic_cast<MVehicle*>(entity)) vehicle->SetSkillLevel(skillLevel);
            continue;
        }
        if (IsClient() || !world || !record.properties) continue;
        MVehicleClass* cls = PropRead::Has(*record.properties, "Type")
                                 ? GetVehicleClass(PropRead::Int(*record.properties, "Type"), true)
                                 : nullptr;
        SEntity* created = cls ? cls->CreateUnit() : nullptr;
        if (!created) continue;
        record.properties->SetInt("Party", party);
        record.properties->SetInt("Skill", skillLevel);
        created->SetPropertySource(std::make_unique<SEntityPropertySource>(*record.properties));
        // The scene loader places a unit's party from its properties; one made here takes it now.
        created->SetPartyAndRace(party, created->race, nullptr);
        if (auto* vehicle = dynamic_cast<MVehicle*>(created)) AttachInstallation(*vehicle);
        created->Insert(nullptr, world, record.transform);
        record.Link(created);
        inferiorsChanged = true;
    }
    SetSkillLevel(skillLevel);
    // The screen's list of installations lost one.
    if (removed) RequestCommandBuildingScreenRefresh(*this);
}

void MCommandBuilding::ApplyLevelFactors() {
    const MFragileClass* cls = FragileClass();
    if (!cls) return;
    const MCommandBuildingGlobals* globals = GetCommandBuildingGlobals();
    armour = cls->Armour() * globals->ArmourFactor(level);
    maxHP = cls->HitPoints() * globals->HpFactor(level);
}

void MCommandBuilding::SetLevel(int32_t newLevel, int32_t unlockKey) {
    if (newLevel < 0 || newLevel > kUnlockLevel) return;
    if (newLevel == kUnlockLevel) {
        for (MInferiorRecord& record : inferiors)
            if (record.minLevel == kUnlockLevel && record.levelX <= unlockKey && !record.Entity())
                record.minLevel = level;
        UpdateInferiors();
        return;
    }
    if (newLevel == level) return;
    level = newLevel;
    levelTimer = 0.0f;
    ApplyLevelFactors();
    DebugPrintf("MCommandBuilding %s: level %d", GetName(), level);
    UpdateInferiors();
}

void MCommandBuilding::ApplyInferiorList(const std::vector<uint16_t>& ids) {
    // A list longer than the records names installations this machine never collected.
    const size_t count = std::min(ids.size(), inferiors.size());
    for (size_t i = 0; i < count; ++i) {
        MInferiorRecord& record = inferiors[i];
        if (record.Entity() || ids[i] == 0) continue;
        SEntity* entity = GetObjectById(ids[i]);
        auto* vehicle = dynamic_cast<MVehicle*>(entity);
        if (!vehicle) continue;
        record.Link(entity);
        vehicle->SetSkillLevel(skillLevel);
        AttachInstallation(*vehicle);
    }
    RequestCommandBuildingScreenRefresh(*this);
}

bool MCommandBuilding::HasInferiorFailure(int32_t typeCode) const {
    for (const MInferiorRecord& record : inferiors) {
        const auto* vehicle = dynamic_cast<const MVehicle*>(record.Entity());
        if (vehicle && vehicle->IsType(typeCode) && vehicle->inferiorFailure) return true;
    }
    return false;
}

void MCommandBuilding::Repair(MVehicle& target, float dt, float time) const {
    const MCommandBuildingGlobals* globals = GetCommandBuildingGlobals();
    const float factor = globals->RepairFactor(level);
    const float f = time > 0.0f ? factor * dt / time : 0.0f;
    if (f > 0.0f && target.hp < target.maxHP) target.SetHP(std::min(target.maxHP, target.hp + f * target.maxHP));
    const float g = globals->gunRepairTime > 0.0f ? dt * factor / globals->gunRepairTime : 0.0f;
    if (!(g > 0.0f)) return;
    for (SEntity* child = target.firstChild; child; child = child->nextSibling) {
        if (!child->IsType(kGunType)) continue;
        auto* part = dynamic_cast<MFragile*>(child);
        if (!part) continue;
        if (part->hp < part->maxHP) part->SetHP(std::min(part->maxHP, part->hp + g * part->maxHP));
        // A mount put out of action comes back once it is whole again.
        auto* gun = dynamic_cast<MGun*>(part);
        if (gun && gun->IsDestroyed() && part->hp >= part->maxHP) gun->ClearFlag("destroyed", 0);
    }
}

void MCommandBuilding::ExecuteOrder(const char* orderName, SEntity* target) {
    // Two buildings within each other's range are each other's installations: the order goes
    // round once.
    if (executingOrder) return;
    executingOrder = true;
    for (const MInferiorRecord& record : inferiors)
        if (auto* receiver = dynamic_cast<MOrderTargetReceiver*>(record.Entity()))
            receiver->ExecuteOrder(orderName, target);
    executingOrder = false;
    MLandFort::ExecuteOrder(orderName, target);
}

// --- The world step ------------------------------------------------------------------------------

void MCommandBuilding::Step(float dt) {
    if (!IsClient() && CheckStateFlags()) {
        if (inferiorsChanged) {
            bool ready = true;
            MCommandBuildingInferiorListMsg message;
            message.entityId = Id();
            for (const MInferiorRecord& record : inferiors) {
                const SEntity* entity = record.Entity();
                if (entity && entity->Id() == 0) ready = false;
                message.ids.push_back(entity ? entity->Id() : 0);
            }
            if (ready) {
                MNetEntity::PostMessage(this, message, MNetEntity::kDeliverToObservers);
                RequestCommandBuildingScreenRefresh(*this);
            }
        }
        if (repairEnabled) {
            const MCommandBuildingClass* cls = BuildingClass();
            if (cls) {
                Repair(*this, dt, cls->repairTime);
                for (const MInferiorRecord& record : inferiors)
                    if (auto* installation = dynamic_cast<MVehicle*>(record.Entity()))
                        Repair(*installation, dt, cls->InstallationRepairTime(*installation));
            }
        }
        if (party == 0 || party == 1) {
            levelTimer += dt;
            if (levelTimer > static_cast<float>(levelUpSeconds) && level < kMaxLevel) PostSetLevel(level + 1, 0);
        } else if (party == kNeutralParty) {
            if (dt >= captureTimeLeft) {
                captureTimeLeft = capturePeriod - dt + captureTimeLeft;
                EvaluateCapture();
            } else {
                captureTimeLeft -= dt;
            }
        }
    }
    invincibleTime = std::max(0.0f, invincibleTime - dt);
}

// --- Damage and capture ------------------------------------------------------------------------

void MCommandBuilding::TakeDamage(float amount) {
    if (invincibleTime > 0.0f) return;
    cLockGuard guard(lock);
    MLandFort::TakeDamage(amount);
}

void MCommandBuilding::OnHPChanged() {
    if (hp > 0.0f) {
        // A repaired building is no failed installation: only the damage levels follow.
        return;
    }
    if (party == kNeutralParty) return;
    lastOwnerParty = party;
    lastDamagePlayer = -1;
    if (const MNetEntity* net = GetNetEntity()) lastDamagePlayer = net->lastBantoPlayerIndex;
    PostSetOwner(kExhaustedPlayer, false);
}

float MCommandBuilding::AdvanceProgress(float progress, int32_t s0, int32_t s1, float decay) {
    if (s0 > 0 && s1 > 0) return progress + static_cast<float>(s0 - s1);
    if (s0 > 0) return (progress >= 0.0f ? progress : DecayTowardsZero(progress, decay)) + static_cast<float>(s0);
    if (s1 > 0) return (progress <= 0.0f ? progress : DecayTowardsZero(progress, decay)) - static_cast<float>(s1);
    return DecayTowardsZero(progress, decay);
}

int32_t MCommandBuilding::LeadingParty(int32_t s0, int32_t s1) {
    if (s0 > s1) return 0;
    if (s1 > s0) return 1;
    return kNeutralParty;
}

int32_t MCommandBuilding::ChooseCapturingSlot(const std::array<const PlayerRecord*, kPlayerSlots>& records,
                                              int32_t leader, const std::array<int32_t, kPlayerSlots>& contribution,
                                              const std::array<int32_t, kPlayerSlots>& commander) {
    int32_t chosen = kNeutralPlayer;
    int64_t best = 0;
    for (int32_t slot = 0; slot < kPlayerSlots; ++slot) {
        const PlayerRecord* record = records[static_cast<size_t>(slot)];
        const bool candidate =
            !record || !record->used || (record->computer && !record->computerOn) || record->party == leader;
        if (!candidate) continue;
        const int64_t total =
            static_cast<int64_t>(contribution[static_cast<size_t>(slot)]) + commander[static_cast<size_t>(slot)];
        if (chosen == kNeutralPlayer || total > best) {
            chosen = slot;
            best = total;
        }
    }
    return chosen;
}

void MCommandBuilding::EvaluateCapture() {
    int32_t s0 = 0;
    int32_t s1 = 0;
    std::array<int32_t, kPlayerSlots> contribution{};
    std::array<int32_t, kPlayerSlots> commander{};
    std::array<bool, kPlayerSlots> landed{};
    std::array<bool, kPlayerSlots> dropped{};
    const float before = captureProgress;
    const cVector3 here = GetWorldPosition();
    const float rangeSquared = GetCaptureRangeSquared();
    {
        cLockGuard guard(lock);
        if (world)
            for (SEntity* entity : world->TypeList(EntityType::kShip)) {
                if (DistanceSquared(entity->GetWorldPosition(), here) > rangeSquared) continue;
                if (entity->party != 0 && entity->party != 1) continue;
                if (!entity->CheckStateFlags()) continue;
                // An open landing ship counts through its landing point, with its landed power.
                if (const auto* landing = dynamic_cast<const MLandingShip*>(entity); landing && landing->IsOpen())
                    continue;
                const auto* ship = dynamic_cast<const MVehicle*>(entity);
                const auto* cls = ship ? dynamic_cast<const MShipClass*>(ship->VehicleClass()) : nullptr;
                if (!cls) continue;
                const float power = cls->capturePower * MPowerupManager::GetMultiplierChecked(kCapturePowerup, entity);
                AddTo(entity->party == 0 ? s0 : s1, power);
                const int32_t slot = MNetEntity::RoleOwnerSlot(*entity, 0);
                if (MNetEntity::IsPlayerSlot(slot)) AddTo(contribution[static_cast<size_t>(slot)], power);
            }
        for (LandingPoint* point : LandingPoints()) {
            auto* landing = dynamic_cast<MLandingShip*>(point->GetOccupant());
            if (!landing || !landing->IsOpen() || !landing->CheckStateFlags()) continue;
            if (landing->party != 0 && landing->party != 1) continue;
            const MLandingShipClass* cls = landing->LandingClass();
            if (!cls) continue;
            AddTo(landing->party == 0 ? s0 : s1, static_cast<float>(cls->landedCapturePower));
            const float m = MPowerupManager::GetMultiplierChecked(kCapturePowerup, landing);
            int32_t slot = MNetEntity::RoleOwnerSlot(*landing, 0);
            if (!MNetEntity::IsPlayerSlot(slot)) slot = landing->owner;
            if (!MNetEntity::IsPlayerSlot(slot)) {
                slot = landing->landingCommanderPlayer;
                if (cls->capturePower == 0 && MNetEntity::IsPlayerSlot(slot))
                    AddTo(commander[static_cast<size_t>(slot)], static_cast<float>(cls->landedCapturePower) * m);
            }
            if (MNetEntity::IsPlayerSlot(slot)) {
                AddTo(contribution[static_cast<size_t>(slot)], static_cast<float>(cls->capturePower) * m);
                landed[static_cast<size_t>(slot)] = true;
            }
        }
        for (Paratrooper* trooper : paratroopers) {
            if (trooper->party != 0 && trooper->party != 1) continue;
            const float power = trooper->CapturePower();
            AddTo(trooper->party == 0 ? s0 : s1, power);
            // The plane that dropped it is credited, with its power-ups; else its own slot.
            float m = 1.0f;
            int32_t slot = trooper->ownerPlayer;
            if (const SEntity* carrier = trooper->Carrier()) {
                const SGameEntity* unit = carrier->AsGameEntity();
                slot = unit ? unit->owner : kNeutralPlayer;
                if (carrier->IsType(2)) m = MPowerupManager::GetMultiplierChecked(kCapturePowerup, carrier);
            }
            if (MNetEntity::IsPlayerSlot(slot)) {
                AddTo(contribution[static_cast<size_t>(slot)], power * m);
                dropped[static_cast<size_t>(slot)] = true;
            }
        }
    }
    if (captureProgress == 0.0f) WarnOfCapture(*this);
    const int32_t leader = LeadingParty(s0, s1);
    captureProgress = AdvanceProgress(captureProgress, s0, s1, captureDecay);
    if (captureProgress != before) {
        PostUpdateCapture(captureProgress, leader);
        LogCaptureFraction();
    }
    if (captureValue > 0 && std::fabs(captureProgress) >= static_cast<float>(captureValue)) {
        std::array<const PlayerRecord*, kPlayerSlots> records{};
        for (int32_t slot = 0; slot < kPlayerSlots; ++slot)
            records[static_cast<size_t>(slot)] = g_World ? g_World->SlotRecord(slot) : nullptr;
        const int32_t chosen = ChooseCapturingSlot(records, leader, contribution, commander);
        captureProgress = 0.0f;
        PostUpdateCapture(0.0f, kNeutralParty);
        PostSetOwner(chosen, false);
        if (cScoringEvents* scoring = g_World ? g_World->Scoring() : nullptr) {
            const bool slot = MNetEntity::IsPlayerSlot(chosen);
            scoring->OnCommandBuildingCaptured(chosen, slot && landed[static_cast<size_t>(chosen)] ? 12 : 55,
                                               slot && dropped[static_cast<size_t>(chosen)] ? 49 : 55);
        }
    }
    leadingParty = leader;
}

void MCommandBuilding::LogCaptureFraction() {
    const float fraction = GetCaptureFraction();
    if (std::fabs(fraction - loggedFraction) < 0.1f) return;
    loggedFraction = fraction;
    DebugPrintf("MCommandBuilding %s: capture %.2f", GetName(), fraction);
}

void MCommandBuilding::OnCaptureUpdate(int32_t value, float progress, int32_t leader) {
    if (!std::isfinite(progress)) return;
    if (leader == LocalParty() && captureProgress == 0.0f && progress != 0.0f && party == kNeutralParty)
        WarnOfCapture(*this);
    leadingParty = leader;
    captureProgress = progress;
    captureValue = value;
}

float MCommandBuilding::GetCaptureFraction() const {
    return captureValue != 0 ? captureProgress / static_cast<float>(captureValue) : 0.0f;
}

void MCommandBuilding::SetOwnerPlayer(int32_t player, bool silent) {
    // Slots above 9 would index the player records.
    if (player < 0 || player > kExhaustedPlayer) return;
    captureProgress = 0.0f;
    loggedFraction = 0.0f;
    const int32_t localParty = LocalParty();
    if (!silent && localParty >= 0 && localParty == party) QueueCommandBuildingTitle(cString("globals.cblost_you"));
    if (!silent && (party == 0 || party == 1)) {
        // The losing side's picture of the island is out of date at once.
        GetPartyRecon(party);
        RequestReconUpdate();
        SendPartyMessage(party, "globals.cblost_we");
        SendPartyMessage(party == 0 ? 1 : 0, "globals.cbneutralized_we");
    }
    const int32_t ownerBefore = MNetEntity::RoleOwnerSlot(*this, 0);
    const int32_t partyBefore = party;
    // The party the island passes from: a neutral building's last owner.
    const int32_t fromParty = party == kNeutralParty ? lastOwnerParty : party;
    int32_t newParty = kNeutralParty;
    if (MNetEntity::IsPlayerSlot(player)) {
        newParty = PartyOfSlot(player);
        const int32_t newRace = newParty == 0 ? 2 : newParty == 1 ? 1 : race;
        SetPartyAndRace(newParty, newRace, nullptr);
        const bool ownFire = MNetEntity::IsPlayerSlot(lastDamagePlayer) &&
                             PartyOfSlot(lastDamagePlayer) == lastOwnerParty && lastOwnerParty == newParty;
        if (ownFire) {
            lastDamagePlayer = -1;
        } else {
            Repair(*this, 1.0f, 1.0f);
            for (const MInferiorRecord& record : inferiors)
                if (auto* installation = dynamic_cast<MVehicle*>(record.Entity())) Repair(*installation, 1.0f, 1.0f);
        }
        ResetLandingTraffic();
    } else {
        if (player == kExhaustedPlayer && IsClient() && party != kNeutralParty) lastOwnerParty = party;
        const MCommandBuildingClass* cls = BuildingClass();
        invincibleTime = cls ? cls->invincibleTime : 0.0f;
        SetPartyAndRace(kNeutralParty, race, nullptr);
    }
    SetOwner(player);
    for (const MInferiorRecord& record : inferiors) {
        SEntity* entity = record.Entity();
        if (!entity) continue;
        if (auto* airfield = dynamic_cast<MAirfield*>(entity)) airfield->ResetOnCapture();
        // The planes standing on or in the airfield are its children but their squadron's: they
        // keep their side.
        const int32_t planes = EntityType::kPlane;
        entity->SetPartyAndRace(newParty, entity->race, &planes);
        if (auto* unit = dynamic_cast<SGameEntity*>(entity)) unit->SetOwner(player);
    }
    // The power-up follows the building's owner slot, as an owner change by message sets it.
    ownerSlot = player;
    MovePowerupBinding();
    if (!silent && localParty >= 0 && localParty == party) QueueCommandBuildingTitle(cString("globals.cbcaptured_you"));
    if (!silent) SendPartyMessage(party, "globals.cbcaptured_we");
    DebugPrintf("MCommandBuilding %s: owner party %d -> %d", GetName(), fromParty, party);
    if (!IsClient()) PostSetLevel(0, 0);
    RequestCommandBuildingScreenRefresh(*this);
    if (WarningManager* warnings = GetWarningManager()) {
        CaptureChange change;
        change.building = this;
        change.party = party;
        change.knockoutParty = lastOwnerParty;
        change.partyBefore = partyBefore;
        change.ownerBefore = ownerBefore;
        change.owner = player;
        change.base = !spawnPoints.empty();
        SEntity* playerUnit = GetPlayerUnit();
        change.playerShipInRange =
            playerUnit && playerUnit->IsType(EntityType::kShip) &&
            DistanceSquared(playerUnit->GetWorldPosition(), GetWorldPosition()) < GetCaptureRangeSquared();
        change.localBuildings = BuildingsOwnedBy(*this, LocalPlayer());
        OnCaptureChange(*warnings, change, Mode() != MMultiPlayer::kModeNone);
    }
    // The flags fly the new side's colours.
    ClearFlags();
    BuildFlags();
}

bool MCommandBuilding::IsLandingTrafficActive() const {
    const TrafficManager* traffic = GetTrafficManager();
    if (!traffic) return false;
    for (LandingPoint* point : LandingPoints())
        for (const LandingLane& lane : point->landingPaths)
            if (traffic->IsLandingActive(TrafficManager::LaneKey(lane))) return true;
    return false;
}

void MCommandBuilding::ResetLandingTraffic() {
    TrafficManager* traffic = GetTrafficManager();
    if (!traffic) return;
    // The troops on the beaches fought for the old owner: they are let go and fade out.
    for (LandingPoint* point : LandingPoints())
        for (const LandingLane& lane : point->landingPaths)
            traffic->EndLanding(TrafficManager::LaneKey(lane), false);
}

bool MCommandBuilding::HandleMessage(const MNetEntMsg& message) {
    switch (message.type) {
    case MT_COMMANDBUILDING_SETOWNER:
        if (const auto* owner = dynamic_cast<const MCommandBuildingSetOwnerMsg*>(&message)) {
            SetOwnerPlayer(static_cast<int32_t>(owner->owner), owner->flag);
            return true;
        }
        break;
    case MT_COMMANDBUILDING_SETLEVEL:
        if (const auto* change = dynamic_cast<const MCommandBuildingSetLevelMsg*>(&message)) {
            SetLevel(static_cast<int32_t>(change->value), static_cast<int32_t>(change->level));
            return true;
        }
        break;
    case MT_COMMANDBUILDING_UPDATECAPTURE:
        if (const auto* capture = dynamic_cast<const MCommandBuildingUpdateCaptureMsg*>(&message)) {
            OnCaptureUpdate(capture->value, capture->progress, static_cast<int32_t>(capture->party));
            return true;
        }
        break;
    case MT_COMMANDBUILDING_INFERIORLIST:
        if (const auto* list = dynamic_cast<const MCommandBuildingInferiorListMsg*>(&message)) {
            ApplyInferiorList(list->ids);
            return true;
        }
        break;
    default:
        break;
    }
    return MLandFort::HandleMessage(message);
}

void MCommandBuilding::PostSetLevel(int32_t newLevel, int32_t unlockKey) {
    MCommandBuildingSetLevelMsg message;
    message.entityId = Id();
    message.value = static_cast<uint32_t>(newLevel) & 7u;
    message.level = static_cast<uint32_t>(unlockKey) & 15u;
    MNetEntity::PostMessage(this, message, kDeliverAll);
}

void MCommandBuilding::PostUpdateCapture(float progress, int32_t leader) {
    MCommandBuildingUpdateCaptureMsg message;
    message.entityId = Id();
    message.value = captureValue;
    message.progress = progress;
    message.party = static_cast<uint32_t>(leader) & 7u;
    MNetEntity::PostMessage(this, message, MNetEntity::kDeliverToObservers);
}

void MCommandBuilding::PostSetOwner(int32_t player, bool silent) {
    MCommandBuildingSetOwnerMsg message;
    message.entityId = Id();
    message.owner = static_cast<uint32_t>(player) & 63u;
    message.flag = silent;
    MNetEntity::PostMessage(this, message, kDeliverAll);
}

// --- Landing points ---------------------------------------------------------------------------

float MCommandBuilding::GetRange(int32_t kind) const {
    if (kind == kInferiorRange) return static_cast<float>(inferiorRange);
    if (kind == kCaptureRange) return static_cast<float>(captureRange);
    return static_cast<float>(landingRange);
}

MCommandBuilding* MCommandBuilding::FindInRange(const WorldOperator& world, const cVector3& point, int32_t party,
                                                int32_t kind, int32_t& error) {
    error = 3;
    MCommandBuilding* nearest = nullptr;
    float nearestSquared = 0.0f;
    for (SEntity* entity : world.TypeList(kTypeCode)) {
        auto* building = dynamic_cast<MCommandBuilding*>(entity);
        if (!building) continue;
        error = std::min(error, 2);
        if (building->party == party) continue;
        error = std::min(error, 1);
        const float squared = DistanceSquared(building->GetWorldPosition(), point);
        const float range = building->GetRange(kind);
        if (squared > range * range) continue;
        error = 0;
        if (!nearest || squared < nearestSquared) {
            nearest = building;
            nearestSquared = squared;
        }
    }
    return nearest;
}

void MCommandBuilding::AddLandingPoint(LandingPoint* point) {
    if (!point) return;
    landingPointIds.push_back(point->Id());
    point->SetCommandBuilding(this);
}

std::vector<LandingPoint*> MCommandBuilding::LandingPoints() const {
    std::vector<LandingPoint*> points;
    for (uint16_t id : landingPointIds) {
        SEntity* entity = GetObjectById(id);
        // An id whose entity went may have been given to anything else.
        if (entity && entity->IsType(LandingPoint::kTypeCode))
            if (auto* point = dynamic_cast<LandingPoint*>(entity)) points.push_back(point);
    }
    return points;
}

LandingPoint* MCommandBuilding::ReserveNearestLandingPoint(SEntity* requester) {
    if (landingPointIds.empty()) return nullptr;
    cLockGuard guard(lock);
    const cVector3 reference = requester ? requester->GetWorldPosition() : cVector3{};
    LandingPoint* best = nullptr;
    float bestSquared = 0.0f;
    for (LandingPoint* point : LandingPoints()) {
        if (point->GetOccupant()) continue;
        if (!requester) {
            best = point;
            break;
        }
        const float squared = DistanceSquared(point->GetWorldPosition(), reference);
        if (!best || squared < bestSquared) {
            best = point;
            bestSquared = squared;
        }
    }
    if (best && requester) best->SetOccupant(requester);
    return best;
}

LandingPoint* MCommandBuilding::FindLandingPoint(SEntity* requester, bool freeOnly) {
    if (!requester) return nullptr;
    cLockGuard guard(lock);
    const cVector3 reference = requester->GetWorldPosition();
    LandingPoint* best = nullptr;
    float bestSquared = 0.0f;
    for (LandingPoint* point : LandingPoints()) {
        SEntity* occupant = point->GetOccupant();
        if (!freeOnly && occupant == requester) return point;
        if (occupant) continue;
        const float squared = DistanceSquared(point->GetWorldPosition(), reference);
        if (!best || squared < bestSquared) {
            best = point;
            bestSquared = squared;
        }
    }
    return best;
}

void MCommandBuilding::MoveReservation(SEntity* occupant, LandingPoint* point) {
    cLockGuard guard(lock);
    if (point && occupant && point->GetOccupant() == occupant) return;
    ReleaseLandingPoints(occupant);
    if (point) point->SetOccupant(occupant);
}

void MCommandBuilding::ReleaseLandingPoints(SEntity* occupant) {
    if (!occupant) return;
    cLockGuard guard(lock);
    for (LandingPoint* point : LandingPoints())
        if (point->GetOccupant() == occupant) point->SetOccupant(nullptr);
}

bool MCommandBuilding::HasFreeLandingPoint() {
    cLockGuard guard(lock);
    for (LandingPoint* point : LandingPoints())
        if (!point->GetOccupant()) return true;
    return false;
}

void MCommandBuilding::AddParatrooper(Paratrooper* trooper) {
    cLockGuard guard(lock);
    paratroopers.push_back(trooper);
}

void MCommandBuilding::RemoveParatrooper(Paratrooper* trooper) {
    cLockGuard guard(lock);
    const auto found = std::find(paratroopers.begin(), paratroopers.end(), trooper);
    if (found == paratroopers.end()) return;
    *found = paratroopers.back();
    paratroopers.pop_back();
}

std::vector<Paratrooper*> MCommandBuilding::Paratroopers() {
    cLockGuard guard(lock);
    return paratroopers;
}

cVector3 MCommandBuilding::GetLandingApproachPosition(const cVector3& from, int32_t clearanceClass) {
    LandingPoint* nearest = nullptr;
    float nearestSquared = 0.0f;
    {
        cLockGuard guard(lock);
        for (LandingPoint* point : LandingPoints()) {
            const float squared = DistanceSquared(point->GetWorldPosition(), from);
            if (!nearest || squared < nearestSquared) {
                nearest = point;
                nearestSquared = squared;
            }
        }
    }
    // Without landing points there is no place to approach: the asker stays where it is.
    if (!nearest) return from;
    const cVector3 at = nearest->GetWorldPosition();
    const AiMap* map = GetAiMap();
    if (!map) return {at.x, 0.0f, at.z};
    const cVector2 pushed = map->PushOut(cVector2{at.x, at.z}, 10.0f, clearanceClass);
    return {pushed.x, 0.0f, pushed.y};
}
