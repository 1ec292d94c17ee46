#include "units/weapons/UnitHelperBot.h"

#include "core/DebugLog.h"
#include "core/random/RandomThreads.h"
#include "units/Formation.h"
#include "units/GameUnit.h"
#include "units/PartyRecon.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/ReconClass.h"
#include "units/ReconData.h"
#include "units/ReconLevels.h"
#include "units/naval/Ship.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "units/naval/Submarine.h"
#include "units/naval/WeaponGameUnit.h"
#include "units/weapons/FireDirection.h"
#include "world/GameWorld.h"
#include "world/Globals.h"
#include "world/SpatialGrid.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/GameEntity.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace DeviceFunction;

constexpr int32_t kSurfaceGuns[] = {kAaMachineGun, kLightArtillery, kMediumArtillery, kHeavyArtillery,
                                    kLightArtilleryFlak};
constexpr int32_t kAirDefence[] = {kAaMachineGun, kFlak, kLightArtilleryFlak};
constexpr int32_t kTorpedoes[] = {kTorpedo};
constexpr int32_t kDepthCharges[] = {kDepthCharge, kDepthChargeLauncher};

constexpr int32_t kTorpedoBoatType = 14;
constexpr int32_t kSubmarineType = 8;

const MGlobals& Tuning() {
    static const MGlobals fallback{};
    const MGlobals* globals = GetGlobals();
    return globals ? *globals : fallback;
}

float Distance(const cVector3& a, const cVector3& b) {
    const cVector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

bool IsPlane(const SEntity* entity) {
    return entity && entity->IsType(EntityType::kPlane);
}

bool IsSquadronLeader(SEntity* entity) {
    MPlane* plane = MPlane::FromEntity(entity);
    MPlaneSquadron* squadron = plane ? MPlaneSquadron::FromEntity(plane->Squadron()) : nullptr;
    return squadron && squadron->Leader() == plane;
}

MSubmarine* AsSubmarineUnit(SEntity* entity) {
    return entity && entity->IsType(kSubmarineType) ? dynamic_cast<MSubmarine*>(entity) : nullptr;
}

bool InRange(int32_t row, int32_t type) {
    return row >= 0 && row < MUnitHelperBot::kFunctions && type >= 0 && type < MUnitHelperBot::kUnitTypes;
}

int32_t PriorityOf(int32_t function, const SEntity* entity) {
    const int32_t type = entity->TypeCode();
    return InRange(function, type) ? TargetPriority[static_cast<size_t>(function)][static_cast<size_t>(type)] : 0;
}

} // namespace

// --- LineOfSightCache ---

cVector3 LineOfSightCache::RaisedPoint(SEntity* entity, float add) {
    cVector3 point = entity->GetWorldPosition();
    const auto* vehicle = entity->IsType(EntityType::kVehicle) ? dynamic_cast<const MVehicle*>(entity) : nullptr;
    const MVehicleClass* cls = vehicle ? vehicle->VehicleClass() : nullptr;
    point.y += cls ? cls->height + add : add;
    return point;
}

bool LineOfSightCache::IsVisible(SEntity* entity) {
    return entity && IsVisible(entity, entity->Id());
}

bool LineOfSightCache::IsVisible(SEntity* entity, int32_t id) {
    if (!entity) return false;
    const auto at = std::lower_bound(entries.begin(), entries.end(), id,
                                     [](const sEntry& entry, int32_t key) { return entry.id < key; });
    if (at != entries.end() && at->id == id) return at->visible;
    const MGlobals& tuning = Tuning();
    sEntry entry;
    entry.id = id;
    entry.visible = IsPointVisible(RaisedPoint(entity, tuning.targetHeightAdd));
    entry.timeLeft = RandomFloat(1, 0.8f, 1.2f) * (entry.visible ? tuning.visibleTimeOut : tuning.invisibleTimeOut);
    entries.insert(at, entry);
    return entry.visible;
}

bool LineOfSightCache::IsPointVisible(const cVector3& point) {
    if (!unit) return false;
    if (eyeTimer <= 0.0f) {
        eyeBlocked = false;
        eye = RaisedPoint(unit, Tuning().viewerHeightAdd);
        eyeTimer = kEyeRefresh;
    }
    if (eyeBlocked) return false;
    cVector3 hit;
    if (!CastRay(eye, point, hit)) return true;
    const cVector3 d = hit - point;
    return d.x * d.x + d.y * d.y + d.z * d.z <= kNearHitSquared;
}

bool LineOfSightCache::CastRay(const cVector3& from, const cVector3& to, cVector3& hit) {
    ++raysCast;
    cSpatialGrid* grid = GetSpatialGrid();
    HitRecord record;
    if (!grid || !grid->QuerySegment(from, to, nullptr, record, kRayMask)) return false;
    hit = record.hitPoint;
    return true;
}

void LineOfSightCache::Age(float seconds) {
    eyeTimer -= seconds;
    size_t kept = 0;
    for (sEntry& entry : entries) {
        entry.timeLeft -= seconds;
        if (!(entry.timeLeft < 0.0f)) entries[kept++] = entry;
    }
    entries.resize(kept);
}

// --- MUnitHelperBot ---

MUnitHelperBot::MUnitHelperBot(MVehicle* owner) : MBot(nullptr), lineOfSight(owner), unit(owner) {
    // A ship steps its director with its own list (and lets it go before the list); other units
    // step theirs themselves.
    if (cPriorityList* list = MShip::FromEntity(owner) ? owner->GetUpdateCallback() : nullptr)
        Attach(list);
    else
        AttachToHost(owner);
    for (auto& row : targetEnable)
        row.fill(true);
    fire.fill(true);
    enable.fill(kEnablePlanes | kEnableOthers);
    thinkTime = Tuning().weaponDirectorThinkTime;
    candidates.reserve(kMaxCandidates);
    extras.reserve(2);
    spotted.reserve(40);
    // The two lists of engaged targets trade places every think: both get their room now, or the
    // second think would allocate for the one the first never filled. A gun takes one target, so
    // the candidate list's room covers any unit.
    engaged.reserve(kMaxCandidates);
    engagedBefore.reserve(kMaxCandidates);
    MGameUnit* command = owner ? GetCommandComponent(owner) : nullptr;
    if (command) {
        hasController = true;
        SyncController(true);
    }
}

MUnitHelperBot::~MUnitHelperBot() = default;

bool MUnitHelperBot::SetTargetEnable(int32_t row, int32_t unitType, bool on) {
    if (row >= kFunctions || unitType < 0 || unitType >= kUnitTypes) return false;
    if (row < 0) {
        for (auto& each : targetEnable)
            each[static_cast<size_t>(unitType)] = on;
        return true;
    }
    targetEnable[static_cast<size_t>(row)][static_cast<size_t>(unitType)] = on;
    return true;
}

bool MUnitHelperBot::IsTargetEnabled(int32_t row, int32_t unitType) const {
    return InRange(row, unitType) && targetEnable[static_cast<size_t>(row)][static_cast<size_t>(unitType)];
}

void MUnitHelperBot::SetSurfaceGunsEnabled(bool on) {
    for (int32_t f : kSurfaceGuns) {
        int32_t& bits = enable[static_cast<size_t>(f)];
        bits = on ? bits | kEnableOthers : bits & ~kEnableOthers;
    }
}

void MUnitHelperBot::SetAirDefenceEnabled(bool on) {
    for (int32_t f : kAirDefence) {
        int32_t& bits = enable[static_cast<size_t>(f)];
        bits = on ? bits | kEnablePlanes : bits & ~kEnablePlanes;
    }
}

void MUnitHelperBot::SetTorpedoesEnabled(bool on) {
    enable[kTorpedo] = on ? kEnablePlanes | kEnableOthers : 0;
    fire[kTorpedo] = on;
}

void MUnitHelperBot::SetDepthChargesEnabled(bool on) {
    enable[kDepthCharge] = enable[kDepthChargeLauncher] = on ? kEnablePlanes | kEnableOthers : 0;
    fire[kDepthCharge] = on;
}

void MUnitHelperBot::SetAllFire() {
    for (int32_t f = 0; f < kFunctions; ++f)
        if (f != kTorpedo && f != kDepthCharge) fire[static_cast<size_t>(f)] = true;
}

void MUnitHelperBot::ClearAllFire() {
    for (int32_t f = 0; f < kFunctions; ++f)
        if (f != kTorpedo && f != kDepthCharge) fire[static_cast<size_t>(f)] = false;
    // A plane's crew keeps its own guns.
    if (IsPlane(unit)) fire[kPlaneGun] = fire[kAaMachineGun] = true;
}

void MUnitHelperBot::SetTorpedoAtDesignatedTarget(bool on) {
    if (on == torpedoAtDesignatedTarget) return;
    torpedoAtDesignatedTarget = on;
    if (!on && unit)
        for (MGun* gun : unit->allGuns)
            gun->ClearBotTargets();
}

void MUnitHelperBot::SyncController(bool force) {
    MGameUnit* command = hasController && unit ? GetCommandComponent(unit) : nullptr;
    if (!command) return;
    if (--syncCountdown <= 0 || force) {
        syncCountdown = 10;
        force = true;
    }
    const std::array<bool, 5> now = {command->freeFire, command->torpedoEnabled, command->artilleryEnabled,
                                     command->aaEnabled, command->depthChargeEnabled};
    auto changed = [&](size_t i) {
        if (!force && synced[i] == now[i]) return false;
        synced[i] = now[i];
        return true;
    };
    if (changed(0)) now[0] ? SetAllFire() : ClearAllFire();
    if (changed(1)) SetTorpedoesEnabled(now[1]);
    if (changed(2)) SetSurfaceGunsEnabled(now[2]);
    if (changed(3)) SetAirDefenceEnabled(now[3]);
    if (changed(4)) SetDepthChargesEnabled(now[4]);
}

bool MUnitHelperBot::FunctionAllowed(int32_t function) {
    MSubmarine* submarine = AsSubmarineUnit(unit);
    if (!submarine) return true;
    if (function == kTorpedo) return submarine->IsShallow();
    if (function >= kAaMachineGun && function <= kLightArtilleryFlak) return submarine->IsNearSurface();
    return false;
}

bool MUnitHelperBot::IsTargetPermitted(int32_t function, SEntity* entity) const {
    if (!entity || !entity->CheckStateFlags()) return false;
    const int32_t type = entity->TypeCode();
    if (!IsTargetEnabled(function, type) || PriorityOf(function, entity) == 0) return false;
    if (function == kTorpedo && (!entity->IsType(EntityType::kShip) || entity->IsType(kTorpedoBoatType))) return false;
    if (MSubmarine* submarine = AsSubmarineUnit(entity)) {
        if (function == kTorpedo) return true;
        const bool surfaced = submarine->IsOnSurface();
        return function == kDepthCharge || function == kDepthChargeLauncher ? !surfaced : surfaced;
    }
    return true;
}

bool MUnitHelperBot::IsTargetAllowed(int32_t function, SEntity* entity) const {
    if (!IsTargetPermitted(function, entity)) return false;
    return (enable[static_cast<size_t>(function)] & (IsPlane(entity) ? kEnablePlanes : kEnableOthers)) != 0;
}

bool MUnitHelperBot::IsCandidate(int32_t function, SEntity* entity, float& value) const {
    if (!unit || !IsTargetAllowed(function, entity)) return false;
    value = Distance(unit->GetWorldPosition(), entity->GetWorldPosition());
    if (!(value < unit->gunRange[static_cast<size_t>(function)])) return false;
    if (IsPlane(entity) && IsSquadronLeader(entity)) value += kLeaderDistanceAdd;
    return true;
}

SEntity* MUnitHelperBot::DesignatedTarget() const {
    auto* command = dynamic_cast<MWeaponGameUnit*>(unit ? GetCommandComponent(unit) : nullptr);
    if (!command) return nullptr;
    if (SEntity* target = command->GetFireTarget()) return target;
    SEntity* leader = GetFormationLeader(unit);
    auto* leaderCommand = leader && leader != unit && MShip::FromEntity(leader)
                              ? dynamic_cast<MWeaponGameUnit*>(GetCommandComponent(leader))
                              : nullptr;
    return leaderCommand ? leaderCommand->GetFireTarget() : nullptr;
}

bool MUnitHelperBot::CanEngageWithGuns(SEntity* entity) {
    for (int32_t f : kSurfaceGuns)
        if (fire[static_cast<size_t>(f)] && FunctionAllowed(f) && IsTargetAllowed(f, entity)) return true;
    return false;
}

bool MUnitHelperBot::CanEngageAir(SEntity* entity) {
    for (int32_t f : kAirDefence)
        if (fire[static_cast<size_t>(f)] && FunctionAllowed(f) && IsTargetAllowed(f, entity)) return true;
    return false;
}

bool MUnitHelperBot::CanEngageWithTorpedoes(SEntity* entity) {
    for (int32_t f : kTorpedoes)
        if (fire[static_cast<size_t>(f)] && FunctionAllowed(f) && IsTargetAllowed(f, entity)) return true;
    return false;
}

bool MUnitHelperBot::CanEngageWithDepthCharges(SEntity* entity) {
    for (int32_t f : kDepthCharges)
        if (fire[static_cast<size_t>(f)] && FunctionAllowed(f) && IsTargetAllowed(f, entity)) return true;
    return false;
}

void MUnitHelperBot::GatherSpotted(std::vector<SEntity*>& out) const {
    if (!unit) return;
    // Minimal (issue 41c, recon): units carry recon data but every kind still answers "none", so
    // no party record lists them; until a unit takes part in recon, every living hostile unit of
    // the recon's kinds counts as spotted.
    const MReconData* reconData = GetReconData(unit);
    if (!reconData || reconData->GetReconKind() == ReconKind::kNone) {
        const WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
        if (!world) return;
        for (int32_t code : ReconTypeLists::kClassified)
            for (SEntity* e : world->TypeList(code))
                if (e != unit && e->CheckStateFlags() &&
                    GetPartyRelation(unit->party, e->party) == PartyRelation::kHostile)
                    out.push_back(e);
        return;
    }
    const PartyRecon* recon = GetPartyRecon(unit->party);
    if (!recon) return;
    for (int32_t id : recon->enemyList)
        if (SEntity* entity = EntityFromGameId(id)) out.push_back(entity);
}

void MUnitHelperBot::Update(float dt) {
    if (!enabled || !unit || unit->deadMeat) {
        enabled = false;
        return;
    }
    thinkTime += dt;
    if (thinkTime < Tuning().weaponDirectorThinkTime) return;
    Think();
}

void MUnitHelperBot::Think() {
    // No operation of the unit sets the suspension yet; it only ever ends here.
    searchSuspended = false;
    lineOfSight.Age(thinkTime);
    thinkTime = 0.0f;
    if (hasController) SyncController(false);
    for (auto it = directions.begin(); it != directions.end();) {
        if (!it->second->Target()) {
            it = directions.erase(it);
            continue;
        }
        it->second->Update();
        ++it;
    }
    engagedBefore.swap(engaged);
    engaged.clear();
    spotted.clear();
    GatherSpotted(spotted);
    for (int32_t f = 0; f < kFunctions; ++f)
        if (!unit->gunLists[static_cast<size_t>(f)].empty()) ThinkFunction(f);
}

void MUnitHelperBot::InsertOrdered(const sCandidate& candidate) {
    auto before = [](const sCandidate& a, const sCandidate& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.value < b.value;
    };
    // A new entry goes before the entries it ties with.
    const auto at = std::lower_bound(candidates.begin(), candidates.end(), candidate, before);
    if (static_cast<int32_t>(candidates.size()) == kMaxCandidates) {
        // A full list keeps its best: a worse newcomer is dropped, else the worst goes.
        if (at == candidates.end()) return;
        candidates.pop_back();
    }
    candidates.insert(at, candidate);
}

void MUnitHelperBot::ThinkFunction(int32_t f) {
    candidates.clear();
    extras.clear();
    SEntity* designated = nullptr;
    if (FunctionAllowed(f)) {
        if (fire[static_cast<size_t>(f)] && enable[static_cast<size_t>(f)] != 0 && !searchSuspended && f != kTorpedo) {
            for (SEntity* entity : spotted) {
                sCandidate candidate;
                candidate.entity = entity;
                if (!IsCandidate(f, entity, candidate.value)) continue;
                const SGameEntity* game = entity->AsGameEntity();
                if (game && game->untouchable) continue;
                if (!lineOfSight.IsVisible(entity, game ? game->id : 0)) continue;
                candidate.priority = PriorityOf(f, entity);
                InsertOrdered(candidate);
            }
        }
        designated = DesignatedTarget();
        MGameUnit* command = GetCommandComponent(unit);
        SEntity* commanded = command ? command->GetCurrentTarget().GetEntity() : nullptr;
        float unused = 0.0f;
        if (commanded && commanded != designated && IsCandidate(f, commanded, unused)) AddExtra(commanded);
        if (designated && IsCandidate(f, designated, unused)) AddExtra(designated);
    }
    Assign(f, designated);
}

void MUnitHelperBot::AddExtra(SEntity* entity) {
    if (!lineOfSight.IsVisible(entity)) return;
    sCandidate candidate;
    candidate.entity = entity;
    candidate.value = Distance(unit->GetWorldPosition(), entity->GetWorldPosition());
    extras.push_back(candidate);
}

bool MUnitHelperBot::Skip(int32_t f, MGun* gun, const sCandidate& c, SEntity* designated, float flakMin) const {
    const bool flakFunction = f == kFlak || f == kLightArtilleryFlak;
    if (flakFunction && IsPlane(c.entity) && c.value < flakMin) return true;
    if (!gun->CanBotTarget(c.entity)) return true;
    return f == kTorpedo && c.entity == designated && !torpedoAtDesignatedTarget;
}

void MUnitHelperBot::Assign(int32_t f, SEntity* designated) {
    const bool flakFunction = f == kFlak || f == kLightArtilleryFlak;
    for (MGun* gun : unit->gunLists[static_cast<size_t>(f)]) {
        const float flakMin = flakFunction ? gun->GetFlakMinRange() : 0.0f;
        const sCandidate* chosen = nullptr;
        // The designated target first, then the command's, then the spotted enemies from the
        // most preferred and nearest on.
        for (auto it = extras.rbegin(); it != extras.rend() && !chosen; ++it)
            if (!Skip(f, gun, *it, designated, flakMin)) chosen = &*it;
        for (auto it = candidates.begin(); it != candidates.end() && !chosen; ++it)
            if (!Skip(f, gun, *it, designated, flakMin)) chosen = &*it;
        if (!chosen) {
            gun->ClearBotTargets();
            continue;
        }
        gun->SetBotTarget(chosen->entity, chosen->entity == designated);
        if (IsArtillery(gun->ClassFunction())) {
            std::unique_ptr<FireDirection>& direction = directions[chosen->entity->Id()];
            if (!direction) direction = std::make_unique<FireDirection>(unit, chosen->entity);
            direction->ApplyTo(*gun);
        }
        NoteTarget(chosen->entity);
    }
}

FireDirection* MUnitHelperBot::FindDirection(SEntity* target) const {
    const auto it = target ? directions.find(target->Id()) : directions.end();
    return it == directions.end() ? nullptr : it->second.get();
}

void MUnitHelperBot::NoteTarget(SEntity* target) {
    const int32_t id = target->Id();
    if (std::find(engaged.begin(), engaged.end(), id) != engaged.end()) return;
    engaged.push_back(id);
    if (std::find(engagedBefore.begin(), engagedBefore.end(), id) == engagedBefore.end())
        DebugPrintf("MUnitHelperBot %s: target %s", unit->GetName(), target->GetName());
}
