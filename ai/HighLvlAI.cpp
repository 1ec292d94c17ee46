#include "ai/HighLvlAI.h"

#include "ai/AiGroup.h"
#include "ai/AiSlotSettings.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/HighLvlAIPlayer.h"
#include "ai/SpawnBan.h"
#include "ai/SupportScreenLink.h"
#include "ai/strategy/AiUnitDesc.h"
#include "ai/strategy/VehicleVsTable.h"
#include "core/DebugLog.h"
#include "core/math/Vector3.h"
#include "script/ScriptContext.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptValue.h"
#include "units/BulletClass.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/UnitTypeId.h"
#include "units/Vehicle.h"
#include "units/air/squadron/FreeAttackController.h"
#include "units/air/squadron/HomeBaseTarget.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"
#include "units/net/NetEntity.h"
#include "units/weapons/RocketClass.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/OrderTarget.h"
#include "world/entity/Entity.h"
#include "world/entity/GameEntity.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kInitFile = "Scripts\\global\\luaQK_init.lua";

// The "UnitWeights" field of each type; -1 for a type without one.
int32_t UnitWeightField(int32_t typeId) {
    static constexpr int32_t kTypes[] = {9, 13, 28, 27, 10, 7, 8, 12, 11, 14, 16, 23, 17, 18, 19, 21, 22, 6, 15};
    for (size_t i = 0; i < std::size(kTypes); ++i)
        if (kTypes[i] == typeId) return static_cast<int32_t>(i);
    return -1;
}

bool IsSmallCraftClass(const MVehicleClass* c) {
    const MShipClass* ship = c ? c->AsShipClass() : nullptr;
    return ship && ship->IsSmallCraft();
}

// The value of a four-value kind by the target class: plane, small craft, other ship, other.
float ByTarget(const std::array<float, 4>& values, const MVehicleClass* target) {
    if (target->IsKindOf(EntityType::kPlane)) return values[0];
    if (IsSmallCraftClass(target)) return values[1];
    if (target->IsKindOf(EntityType::kShip)) return values[2];
    return values[3];
}

} // namespace

HighLvlAI::HighLvlAI() : stepNode(this) {
    type = kTypeCode;
    instance = this;
    ++liveObjects;
    HighLvlAIPlayer::ResetSlots();
}

HighLvlAI::~HighLvlAI() {
    if (instance == this) instance = nullptr;
    HighLvlAIPlayer::DeleteAll();
    ClearVehicleVsTable();
    ClearGlobalTargetWeightRules();
    // The groups outlive an object, but not the last one: it goes with its scene, whose units
    // the groups named, and nothing would step their deletion any more.
    if (--liveObjects == 0) AiGroup::DeleteAll();
}

void HighLvlAI::Activate() {
    SEntity::Activate();
    SetName("HighLvlAI");
    if (!g_World) return;
    const int32_t mode = g_World->GetGameMode();
    if (mode >= kGameModeIslandCapture1v1 && mode <= kGameModeIslandCapture4v4) {
        for (int32_t first = 0; first < GameWorld::kSlots; first += 4) {
            bool human = false;
            for (int32_t i = first; i < first + 4; ++i) {
                const PlayerRecord* record = g_World->players[static_cast<size_t>(i)];
                human = human || (record && record->used && !record->computer);
            }
            for (int32_t i = first; i < first + 4; ++i)
                if (PlayerRecord* record = g_World->players[static_cast<size_t>(i)])
                    record->aiLeader = !human && i == first;
        }
    }
    for (int32_t i = 0; i < GameWorld::kSlots; ++i) {
        const PlayerRecord* record = g_World->players[static_cast<size_t>(i)];
        AiSlotSettings* settings = AiSlotSettings::ForSlot(i);
        settings->enabled = record && record->used && record->computer && record->aiLeader;
        if (!settings->enabled) continue;
        settings->attackRatio = AiSlotSettings::kDefaultRatio;
        settings->aggressiveRatio = AiSlotSettings::kDefaultRatio;
        DebugPrintf("HighLvlAI: slot %d enabled", i);
    }
    spawnBan = false;
    if (g_World->gameModeFlag) AiSlotSettings::ForSlot(0)->enabled = true;
}

void HighLvlAI::Step(float) {
    AiGroup::UpdateAll();
    HighLvlAIPlayer::UpdateAll();
}

HighLvlAI* CreateHighLvlAI() {
    auto* ai = new HighLvlAI();
    ai->Insert(nullptr, g_World ? g_World->worldObjects.get() : nullptr, cMatrix4::Identity());
    ClearHintWeights();
    return ai;
}

void HighLvlAI::HandleSpawnBan(bool banned) {
    spawnBan = banned;
    cSupportScreenLink* screen = cSupportScreenLink::Current();
    if (screen) screen->SetSpawnBanned(banned);
    if (!banned) return;
    // A ban shuts the screen a player may be buying on; a permit does not open it again.
    if (screen && screen->IsOpen()) screen->Close();
    SupplyDuelPlayers();
}

bool HighLvlAI::IsAiPlayerSlot(int32_t slot) {
    if (slot < 0 || slot >= GameWorld::kSlots) return false;
    if (!g_World) return slot != 0;
    if (g_World->gameModeFlag) {
        const int32_t mode = g_World->GetGameMode();
        return mode > kGameModeIslandCapture4v4 || slot == 0 || slot == 4;
    }
    if (g_World->session.Mode() == MMultiPlayer::kModeNone) return slot != 0;
    const PlayerRecord* record = g_World->players[static_cast<size_t>(slot)];
    return record && record->used && record->computer;
}

bool HighLvlAI::IsCaptureUnit(const SEntity* unit) {
    if (IsShip(unit)) return true;
    if (!unit || !unit->IsType(EntityType::kPlaneSquadron)) return false;
    const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(const_cast<SEntity*>(unit));
    const MPlane* leader = squadron ? squadron->Leader() : nullptr;
    if (!leader) return false;
    return !(leader->IsType(UnitType::kKamikaze) && squadron->ComputeEquipmentRatio() <= 0.0f);
}

void HighLvlAI::LoadGlobals(HighLvlAIGlobalsStore& store) {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseMath, kDataScriptLimits)) {
        DebugPrintf("HighLvlAIGlobals: no script state for %s", HighLvlAIGlobalsStore::kFileName);
        return;
    }
    context.RunFileAll(kInitFile, false);
    context.RunFileAll(HighLvlAIGlobalsStore::kFileName, false);
    store.Read(context.Globals().Field("HighLvlAIGlobals"));
}

int32_t HighLvlAI::GetParamSetIndex() {
    if (!g_World) return 0;
    const int32_t mode = g_World->GetGameMode();
    if (mode >= 0 && mode <= 3) {
        for (int32_t i = 0; i < GameWorld::kSlots; ++i) {
            const PlayerRecord* player = g_World->players[static_cast<size_t>(i)];
            if (player && player->IsActiveComputer()) return std::clamp(player->aiSkill - 3, 0, 2);
        }
        return 1;
    }
    switch (mode) {
    case kGameModeDuel:
        return 3;
    case kGameModeEscort:
        return 4;
    case kGameModeSiege:
        return 5;
    case kGameModeCompetitive:
        return 6;
    default:
        return 0;
    }
}

const AiParamBlock& HighLvlAI::GetParams() {
    return GetHighLvlAIGlobals();
}

float HighLvlAI::GetUnitTypeWeight(int32_t typeId) {
    const int32_t field = UnitWeightField(typeId);
    return field < 0 ? 1.0f : GetParams().unitWeights[static_cast<size_t>(field)];
}

float HighLvlAI::GetUnitTypeWeight(const SEntity* unit) {
    if (!unit) return 1.0f;
    const MVehicle* vehicle = unit->IsType(EntityType::kVehicle) ? static_cast<const MVehicle*>(unit) : nullptr;
    if (vehicle && vehicle->VehicleClass()) return GetUnitTypeWeight(vehicle->VehicleClass()->GetTypeId());
    return GetUnitTypeWeight(unit->TypeCode());
}

float HighLvlAI::GetUnitStoredTypeWeight(const SEntity* unit) {
    return unit ? GetUnitTypeWeight(unit->TypeCode()) : 1.0f;
}

float HighLvlAI::GetScaledUnitTypeWeight(const SEntity* unit) {
    const float weight = GetUnitTypeWeight(unit);
    if (!unit) return weight;
    if (unit->IsType(EntityType::kShip)) return weight * 100.0f;
    if (IsGroundInstallation(unit)) return weight * 0.01f;
    return weight;
}

float HighLvlAI::GetOrdnanceAccuracy(const MVehicleClass* attacker, const MBulletClass* ordnance,
                                     const MVehicleClass* target) {
    if (!ordnance || !target) return 0.0f;
    const AiParamBlock& p = GetParams();
    switch (ordnance->kind) {
    case ProjectileType::kMachineGun:
    case ProjectileType::kAAMachineGun:
        return ByTarget(p.machineGunAccuracy, target);
    case ProjectileType::kLightArtillery:
    case ProjectileType::kMediumArtillery:
    case ProjectileType::kHeavyArtillery:
        return ByTarget(p.artilleryAccuracy, target);
    case ProjectileType::kBomb:
        return ByTarget(p.bombAccuracy, target);
    case ProjectileType::kDummyKamikazePlane:
    case ProjectileType::kKamikaze:
        return ByTarget(p.kamikazeAccuracy, target);
    case ProjectileType::kFlak:
        return ByTarget(p.flakAccuracy, target);
    case ProjectileType::kTorpedo:
        if (target->IsKindOf(EntityType::kSubmarine)) return p.torpedoAccuracy[1];
        if (target->IsKindOf(EntityType::kShip) && !IsSmallCraftClass(target)) return p.torpedoAccuracy[0];
        return 0.0f;
    case ProjectileType::kDepthCharge:
        return target->GetTypeId() == EntityType::kSubmarine ? p.depthChargeAccuracy : 0.0f;
    case ProjectileType::kParatrooper:
        return target->GetTypeId() == EntityType::kCommandBuilding ? p.paratroopersAccuracy : 0.0f;
    case ProjectileType::kRocket:
        if (!attacker || !attacker->IsKindOf(EntityType::kPlane)) return ByTarget(p.artilleryAccuracy, target);
        if (!IsSmallRocket(ordnance)) return ByTarget(p.bigRocketAccuracy, target);
        return RocketMayHit(ordnance, target) ? ByTarget(p.smallRocketAccuracy, target) : 0.0f;
    default:
        return 0.0f;
    }
}

bool HighLvlAI::IsSmallRocket(const MBulletClass* ordnance) {
    const auto* rocket = dynamic_cast<const MRocketClass*>(ordnance);
    return rocket && !(rocket->guidance > 0.0f);
}

bool HighLvlAI::RocketMayHit(const MBulletClass* rocket, const MVehicleClass* target) {
    if (!rocket || !target) return false;
    return target->IsKindOf(EntityType::kPlane) ? rocket->CanHitAir() : rocket->CanHitGround();
}

int32_t HighLvlAI::GetUnitOwnerPlayer(const SEntity* unit) {
    if (!unit) return -1;
    int32_t owner = unit->IsType(EntityType::kVehicle) ? static_cast<const MVehicle*>(unit)->ownerSlot : 8;
    // A scene unit names its player through the owner the scene gave it ("OwnerPlayer"); the
    // vehicle's own slot follows only the network's owner messages.
    const SGameEntity* game = unit->AsGameEntity();
    if (owner == 8 && game && game->owner >= 0 && game->owner <= 7) owner = game->owner;
    if (owner >= 0 && owner <= 7) return owner;
    if (owner == 8) return -1;
    if (!g_World || g_World->session.Mode() != MMultiPlayer::kModeNone) return -1;
    const PlayerRecord* local =
        g_World->HasLocalPlayerSlot() ? g_World->players[static_cast<size_t>(g_World->localPlayer)] : nullptr;
    const int32_t localParty = local ? local->party : 0;
    return unit->party == localParty ? 0 : 4;
}

bool HighLvlAI::IsPlayerSlotActive(int32_t index) {
    if (g_World && g_World->session.Mode() != MMultiPlayer::kModeNone)
        return g_World->GetGameMode() > 3 || index == 0 || index == 4;
    if (!g_World) return index != 0;
    if (index < 0 || index >= GameWorld::kSlots) return false;
    const PlayerRecord* player = g_World->players[static_cast<size_t>(index)];
    return player && player->used;
}

int32_t HighLvlAI::GetPlayerTeam(int32_t index) {
    if (!g_World || index < 0 || index >= GameWorld::kSlots) return 0;
    const PlayerRecord* player = g_World->players[static_cast<size_t>(index)];
    return player ? player->team : 0;
}

int32_t HighLvlAI::GetPlayerParty(int32_t index) {
    if (!g_World || index < 0 || index >= GameWorld::kSlots) return 0;
    const PlayerRecord* player = g_World->players[static_cast<size_t>(index)];
    return player ? player->party : 0;
}

bool HighLvlAI::IsGroundInstallation(const SEntity* entity) {
    return entity && (entity->IsType(EntityType::kLandFort) || entity->IsType(EntityType::kAirfield) ||
                      entity->IsType(EntityType::kShipyard));
}

bool HighLvlAI::IsAirUnit(const SEntity* entity) {
    return entity && (entity->IsType(EntityType::kPlane) || entity->IsType(EntityType::kPlaneSquadron));
}

bool HighLvlAI::IsShip(const SEntity* entity) {
    return entity && entity->IsType(EntityType::kShip);
}

bool HighLvlAI::IsShipOrActiveSquadron(const SEntity* entity) {
    if (entity && entity->IsType(EntityType::kPlaneSquadron)) {
        const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(const_cast<SEntity*>(entity));
        return squadron && !squadron->retreatInProgress;
    }
    return IsShip(entity);
}

int32_t HighLvlAI::GetUnitCount(const SEntity* entity) {
    if (entity && entity->IsType(EntityType::kPlaneSquadron))
        return static_cast<const MPlaneSquadron*>(entity)->Count();
    return 1;
}

bool HighLvlAI::SendUnarmedBombersHome(MPlaneSquadron* squadron) {
    // While ordnance reloads on its own, or some plane still carries a load, the squadron stays.
    if (!squadron || MVehicle::deviceReloadEnabled || squadron->ComputeEquipmentRatio() > 0.0f) return false;
    const MPlane* leader = squadron->Leader();
    if (!leader || !(leader->IsType(UnitType::kLevelBomber) || leader->IsType(UnitType::kTorpedoBomber) ||
                     leader->IsType(UnitType::kDiveBomber)))
        return false;
    const HomeBaseOrder home = GetHomeBaseTarget(*squadron);
    if (!home.order) return false;
    MNetEntity::PostCommand(squadron, home.order, home.target, 1);
    return true;
}

bool HighLvlAI::TrySquadronFreeAttack(MPlaneSquadron* squadron) {
    if (freeAttacksOff || !squadron || !squadron->GameUnit()) return false;
    const MPlane* leader = squadron->Leader();
    if (!leader || !(leader->IsType(UnitType::kLevelBomber) || leader->IsType(UnitType::kTorpedoBomber) ||
                     leader->IsType(UnitType::kDiveBomber)))
        return false;
    // Busy: a plane still on the ground or landing, or the squadron already on an attack run.
    for (int32_t i = 0; i < 5; ++i)
        if (const MPlane* plane = squadron->PlaneAt(i); plane && plane->State() != 7) return false;
    MSquadronGameUnit* part = squadron->GameUnit();
    if (FreeAttackController::IsOrdnanceOrder(part->GetCurrentOrder())) return false;
    FreeAttackController& freeAttack = part->FreeAttack();
    freeAttack.UpdateStance();
    SEntity* target = freeAttack.PickTarget();
    if (!target) return false;
    UnitOrderType* order = squadron->ChooseAttackOrder(target, true, true);
    if (!order) return false;
    MNetEntity::PostCommand(squadron, order, OrderTarget(target), 1);
    return true;
}

float HighLvlAI::ExpectedDamage(float min, float max, float armour, float cap) {
    float damage;
    if (max <= armour)
        damage = 0.0f;
    else if (armour <= min)
        damage = (max + min) / 2.0f - armour;
    else
        damage = (max - armour) * (max - armour) / (2.0f * (max - min));
    return std::min(damage, cap);
}

float HighLvlAI::HorizontalLength(const cVector3& v) {
    const float square = v.x * v.x + v.z * v.z;
    return square <= 1e-10f ? 0.0f : std::sqrt(square);
}
