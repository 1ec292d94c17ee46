#include "units/air/PlaneSquadron.h"

#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/PlaneMsgs.h"
#include "script/ScriptLock.h"
#include "script/ScriptTableReader.h"
#include "script/proptree/PropTree.h"
#include "units/GameUnitSnapshot.h"
#include "units/UnitTypeId.h"
#include "units/air/Plane.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/squadron/AutoAttackTarget.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/air/squadron/SquadronStepRecord.h"
#include "units/bases/AirBase.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/net/NetEntity.h"
#include "units/weapons/DummyObject.h"
#include "world/GameWorld.h"
#include "world/TerrainGrid.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/PropRead.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

MPlaneSquadron::MPlaneSquadron(bool lowRange, int32_t wantedId)
    : MVehicle(lowRange, wantedId), stepRecord(std::make_unique<MSquadronStepRecord>(*this)) {
    SetTypeCode(kTypeCode);
}

const char* MPlaneSquadron::GetGuiName() const {
    if (guiName.Length() != 0) return guiName.CStr();
    if (planeClass && planeClass->Name().Length() != 0) return planeClass->Name().CStr();
    return MVehicle::GetGuiName();
}

MPlaneSquadron::~MPlaneSquadron() {
    // The order part leaves the update node's list before the node would delete it.
    gameUnit.reset();
    // The planes outlive their squadron only as planes without one.
    for (int32_t place = 0; place < kPlaces; ++place)
        if (MPlane* plane = PlaneAt(place); plane && plane->SquadronId() == Id()) plane->SetSquadronId(0);
}

MPlaneSquadron* MPlaneSquadron::FromEntity(SEntity* entity) {
    return entity && entity->IsType(kTypeCode) ? dynamic_cast<MPlaneSquadron*>(entity) : nullptr;
}

cCommandObject* MPlaneSquadron::GetCommandObject() {
    return static_cast<MGameUnit*>(gameUnit.get());
}

void MPlaneSquadron::JoinWorldList() {
    MVehicle::JoinWorldList();
    if (!world || inSquadronList) return;
    world->JoinTypeList(kTypeCode, this);
    inSquadronList = true;
}

void MPlaneSquadron::LeaveWorldList() {
    MVehicle::LeaveWorldList();
    if (!world || !inSquadronList) return;
    world->LeaveTypeList(kTypeCode, this);
    inSquadronList = false;
}

// --- Initialisation ------------------------------------------------------------------------------

void MPlaneSquadron::ReadProperties() {
    MVehicle::ReadProperties();
    const SEntityPropertySource* source = PropertySource();
    if (source && source->Kind() == SEntityPropertySource::kKindTree && source->Tree()) CreatePlanes(*source->Tree());
}

void MPlaneSquadron::CreatePlanes(const CPropTree& properties) {
    const int32_t type = PropRead::Int(properties, "Type");
    planeClass = dynamic_cast<MPlaneClass*>(GetVehicleClass(type, true));
    if (!planeClass) {
        DebugPrintf("MPlaneSquadron %s: class %d is no plane class; no planes made", GetName(), type);
        return;
    }
    int32_t wingCount = 3;
    if (PropRead::IsType(properties, "WingCount", kPropInt)) wingCount = PropRead::Int(properties, "WingCount");
    if (wingCount <= 0) wingCount = 1;
    if (wingCount > kPlaces) {
        DebugPrintf("MPlaneSquadron %s: WingCount %d; a squadron flies at most %d planes", GetName(), wingCount,
                    kPlaces);
        wingCount = kPlaces;
    }
    initialSize = wingCount;
    SEntity* planeParent = nullptr;
    if (PropRead::IsType(properties, "PlaneParentID", kPropInt))
        planeParent = EntityFromGameId(PropRead::Int(properties, "PlaneParentID"));
    if (PropRead::IsType(properties, "Behaviour", kPropInt)) behaviour = PropRead::Int(properties, "Behaviour");
    for (int32_t i = 0; i < wingCount; ++i) {
        std::unique_ptr<SEntity> made = planeClass->CreateInstance(0);
        MPlane* plane = MPlane::FromEntity(made.get());
        if (!plane) break;
        // The world owns its entities from here on.
        made.release();
        plane->AddToScene(planeParent, world, planeParent ? cMatrix4::Identity() : localMatrix);
        plane->SetPropertySource(std::make_unique<SEntityPropertySource>(properties));
        char name[160];
        if (wingCount == 1)
            std::snprintf(name, sizeof name, "%s|", GetName());
        else
            std::snprintf(name, sizeof name, "%s|.-%d", GetName(), i + 1);
        plane->SetName(name);
        plane->squadronIndex = i;
        SetPlane(i, plane);
        // The planes of a squadron that the host announces are announced with it.
        if (GetNetEntity()->announceFromScene) plane->GetNetEntity()->announceFromScene = true;
    }
    membershipChanged = true;
}

void MPlaneSquadron::ResetSpeedRequest() {
    if (travelSpeedHold) return;
    if (planeClass && travelSpeedTimer < 0.0f && !newTravelSpeed)
        travelSpeed.store(planeClass->travelSpeed, std::memory_order_relaxed);
    newTravelSpeed = false;
}

void MPlaneSquadron::SetScriptTravelSpeed(float speed, bool hold) {
    travelSpeed.store(speed, std::memory_order_relaxed);
    travelSpeedTimer = 0.5f;
    travelSpeedHold = hold;
    newTravelSpeed = true;
}

void MPlaneSquadron::RestoreTravelSpeed() {
    SetScriptTravelSpeed(planeClass ? planeClass->travelSpeed : travelSpeed.load(std::memory_order_relaxed), false);
}

void MPlaneSquadron::Activate() {
    MVehicle::Activate();
    attackMode = 1;
    if (planeClass) travelSpeed.store(planeClass->travelSpeed, std::memory_order_relaxed);
    travelSpeedTimer = 0.5f;
    newTravelSpeed = true;
    if (!gameUnit) gameUnit = std::make_unique<MSquadronGameUnit>(this, &updateNode);
    if (receivedCommandSettings) {
        receivedCommandSettings->Apply(*gameUnit);
        receivedCommandSettings.reset();
    }
    if (receivedHomeBase) {
        if (MAirBase* base = MAirBase::FromEntity(EntityFromGameId(receivedHomeBase))) SetHomeBase(base, false);
        receivedHomeBase = 0;
    }
    const SEntityPropertySource* source = PropertySource();
    const CPropTree* tree = source ? source->Tree() : nullptr;
    for (int32_t place = 0; place < kPlaces; ++place)
        if (MPlane* plane = PlaneAt(place)) plane->SetPartyAndRace(party, race, nullptr);
    if (!tree) return;
    // A squadron of the scene climbs at its class's reduced climb angle.
    if (planeClass && source->Kind() == SEntityPropertySource::kKindTree)
        ChooseAvoidLayers(std::tan(planeClass->reducedClimbAngle));
    if (PropRead::IsType(*tree, "FireStance", kPropInt)) {
        const int32_t stance = PropRead::Int(*tree, "FireStance");
        if (stance >= 0) gameUnit->SetStanceMode(stance != 0 ? 1 : 0);
    }
    const bool commands =
        !PropRead::Has(*tree, "PlayerCommandsEnabled") || PropRead::Int(*tree, "PlayerCommandsEnabled") != 0;
    gameUnit->playerCommandMask = commands ? 511 : 0;
    if (PropRead::IsType(*tree, "ReloadEnabled", kPropBool)) reloadEnabled = PropRead::Bool(*tree, "ReloadEnabled");
}

void MPlaneSquadron::ChooseAvoidLayers(float tangent) {
    // A tangent from a file or a peer: NaN would choose the first layer anyway; keep it out of
    // the save.
    climbAngleTangent = std::isfinite(tangent) ? tangent : 0.0f;
    const TerrainGrid* grid = GetTerrainGrid();
    avoidGridClimb = grid->FindLayerIndex(climbAngleTangent, false);
    avoidGridSteep = grid->FindLayerIndex(1.5f, true);
}

TerrainGridLayer* MPlaneSquadron::ClimbLayer() const {
    return GetTerrainGrid()->LayerOrNull(avoidGridClimb);
}

TerrainGridLayer* MPlaneSquadron::SteepLayer() const {
    return GetTerrainGrid()->LayerOrNull(avoidGridSteep);
}

void MPlaneSquadron::Load() {
    MVehicle::Load();
    initialSize = Count();
    if (MPlane* leader = Leader()) unitTypeId = leader->TypeCode();
    formation = 1;
    AssignFormationSlots();
    const SEntityPropertySource* source = PropertySource();
    if (source && source->Kind() == SEntityPropertySource::kKindSaved) {
        cScriptTableReader reader(GetSaveTable());
        reader.EnterTable("_planeSquadron");
        ReadSaveRecord(reader);
        return;
    }
    travelAltitude = GetWorldPosition().y;
    const CPropTree* tree = source && source->Kind() == SEntityPropertySource::kKindTree ? source->Tree() : nullptr;
    // A decoy's squadron: its leader is the plane that stands in for the decoy.
    if (tree && PropRead::IsType(*tree, "DummyObjectID", kPropInt))
        if (MPlane* leader = Leader()) TakeOverDummyObject(*leader, PropRead::Int(*tree, "DummyObjectID"));
    if (tree) ReadHomeBase(*tree);
    if (!isInsideHomeBase) PlaceInFormation();
    if (tree) ReadAutoAttackTarget(*this, *tree);
}

void MPlaneSquadron::ReadHomeBase(const CPropTree& tree) {
    int32_t state = PlaneState::kFlying;
    if (PropRead::IsType(tree, "State", kPropInt)) state = PropRead::Int(tree, "State");
    const CPropValue* value = tree.Find("HomeBase");
    if (!value || (value->Type() != kPropString && value->Type() != kPropRef)) return;
    const cString name = PropRead::Text(tree, "HomeBase");
    if (name.Length() == 0) return;
    SEntity* home = FindEntityInLists(world, name.CStr());
    MAirBase* base = MAirBase::FromEntity(home);
    if (!base) {
        DebugPrintLine("MPlaneSquadron %s: home base \"%s\" is no air base", GetName(), name.CStr());
        return;
    }
    SetHomeBase(base, state < PlaneState::kLocked);
}

// --- Membership ----------------------------------------------------------------------------------

void MPlaneSquadron::SetPlane(int32_t place, SEntity* plane) {
    if (place < 0 || place >= kPlaces) return;
    if (MPlane* old = MPlane::FromEntity(Plane(place)); old && old->SquadronId() == Id()) old->SetSquadronId(0);
    planeIds[place] = plane ? plane->Id() : 0;
    if (MPlane* joined = MPlane::FromEntity(plane)) joined->SetSquadronId(Id());
    membershipChanged = true;
}

SEntity* MPlaneSquadron::Plane(int32_t place) const {
    if (place < 0 || place >= kPlaces || planeIds[place] == 0) return nullptr;
    return EntityFromGameId(planeIds[place]);
}

MPlane* MPlaneSquadron::PlaneAt(int32_t place) const {
    return MPlane::FromEntity(Plane(place));
}

int32_t MPlaneSquadron::Count() const {
    int32_t n = 0;
    for (int32_t place = 0; place < kPlaces; ++place)
        if (Plane(place)) ++n;
    return n;
}

bool MPlaneSquadron::AddPlane(MPlane* plane, int32_t index) {
    if (!plane) return false;
    const int32_t n = Count();
    if (n >= kPlaces) {
        DebugPrintf("MPlaneSquadron %s: full; plane %s refused", GetName(), plane->GetName());
        return false;
    }
    int32_t at = 0;
    while (at < n && PlaneAt(at) && PlaneAt(at)->squadronIndex <= index)
        ++at;
    for (int32_t place = n; place > at; --place)
        planeIds[place] = planeIds[place - 1];
    planeIds[at] = 0;
    SetPlane(at, plane);
    plane->squadronIndex = index;
    return true;
}

int32_t MPlaneSquadron::IndexOfPlane(const SEntity* plane) const {
    if (!plane) return -1;
    for (int32_t place = 0; place < kPlaces; ++place)
        if (planeIds[place] != 0 && planeIds[place] == plane->Id()) return place;
    return -1;
}

bool MPlaneSquadron::RemovePlane(MPlane* plane, bool landed) {
    const int32_t at = IndexOfPlane(plane);
    if (at < 0) return false;
    int32_t reason = plane->killReason;
    // A plane that leaves its squadron by dying before its removal counts as harm.
    if (reason == KillReason::kNone && plane->deadMeat) reason = KillReason::kHarm;
    CountKill(landed ? KillReason::kLanded : reason, 1);
    for (int32_t place = at; place + 1 < kPlaces; ++place)
        planeIds[place] = planeIds[place + 1];
    planeIds[kPlaces - 1] = 0;
    if (plane->SquadronId() == Id()) plane->SetSquadronId(0);
    AssignFormationSlots();
    membershipChanged = true;
    if (Count() > 0) return false;
    // Set before the removal, whose end reads it.
    suppressLossWarning = !landed && plane->SuppressesLossWarning();
    Remove(reason);
    return suppressLossWarning;
}

bool MPlaneSquadron::ReportsKillWhenRemoved() const {
    return MVehicle::ReportsKillWhenRemoved() && !(unitTypeId == UnitType::kKamikaze && suppressLossWarning);
}

void MPlaneSquadron::OnRemoved() {
    MVehicle::OnRemoved();
    const int32_t reason = killReason;
    CountKill(reason, Count());
    for (int32_t place = kPlaces - 1; place >= 0; --place) {
        MPlane* plane = PlaneAt(place);
        planeIds[place] = 0;
        if (!plane) continue;
        // Out of the squadron first: a plane that leaves a squadron that is gone counts no
        // second time.
        if (plane->SquadronId() == Id()) plane->SetSquadronId(0);
        plane->Remove(reason);
    }
    membershipChanged = true;
}

void MPlaneSquadron::AssignFormationSlots() {
    std::array<bool, kPlaces> taken{};
    int32_t place = 0;
    for (int32_t i = 0; i < kPlaces; ++i) {
        MPlane* plane = PlaneAt(i);
        if (!plane) continue;
        plane->squadronIndex = place;
        const int32_t previous = plane->formationIndex;
        int32_t slot = 0;
        if (place > 0) {
            int32_t odd = -1, even = -1;
            for (int32_t s = 1; s < kPlaces; s += 2)
                if (!taken[s]) {
                    odd = s;
                    break;
                }
            for (int32_t s = 2; s < kPlaces; s += 2)
                if (!taken[s]) {
                    even = s;
                    break;
                }
            if (odd < 0)
                slot = even;
            else if (even < 0)
                slot = odd;
            else if (even == odd + 1 && previous > 0 && previous % 2 == 0)
                slot = even;
            else
                slot = std::min(odd, even);
        }
        if (slot >= 0) taken[slot] = true;
        plane->formationIndex = std::max(slot, 0);
        ++place;
    }
}

void MPlaneSquadron::SetLeaderIndex(int32_t i) {
    if (i <= 0 || i >= Count()) return;
    const int32_t moved = planeIds[i];
    for (int32_t place = i; place > 0; --place)
        planeIds[place] = planeIds[place - 1];
    planeIds[0] = moved;
    AssignFormationSlots();
    if (MPlane* leader = Leader()) unitTypeId = leader->TypeCode();
}

void MPlaneSquadron::RequestLeader(MPlane* plane) {
    if (Count() < 2 || !plane || plane == Leader() || IsSessionClient()) return;
    int32_t at = -1;
    for (int32_t place = kPlaces - 1; place > 0; --place)
        if (planeIds[place] != 0 && planeIds[place] == plane->Id()) {
            at = place;
            break;
        }
    if (at < 0) return;
    MPlaneSquadronSetLeaderMsg message;
    message.entityId = Id();
    message.leaderIndex = at;
    MNetEntity::PostMessage(this, message, MNetEntity::kDeliverLocal | MNetEntity::kDeliverToObservers);
}

float MPlaneSquadron::GetFollowValue() const {
    if (Count() <= 1 || formation == 0) return 1.0f;
    float value = 1.0f;
    for (int32_t place = 1; place < kPlaces; ++place) {
        const float follow = followValues[place].load(std::memory_order_relaxed);
        if (PlaneAt(place) && follow >= 0.0f) value = std::min(value, follow);
    }
    return value;
}

void MPlaneSquadron::RecountFollowers() {
    numFollowers = 0;
    if (Count() < 2) return;
    for (int32_t place = 1; place < kPlaces; ++place)
        if (PlaneAt(place) && followValues[place].load(std::memory_order_relaxed) >= 0.0f) ++numFollowers;
}

// --- Losses --------------------------------------------------------------------------------------

void MPlaneSquadron::CountKill(int32_t reason, int32_t n) {
    // World steps run on workers: the script state takes one writer at a time.
    cLockGuard guard(GetScriptLock());
    cScriptValue table = GetScriptTable();
    if (table.IsNil()) return;
    cScriptValue reasons = table.Field("PlaneKillReasons");
    if (!reasons.IsTable()) {
        table.SetFieldNewTable("PlaneKillReasons");
        reasons = table.Field("PlaneKillReasons");
    }
    const char* name = KillReasonName(reason);
    const int32_t before = reasons.Field(name).ToIntOr(0);
    reasons.SetFieldInt(name, before + n);
}

void MPlaneSquadron::LeaveMap() {
    retreatInProgress = true;
    for (int32_t place = kPlaces - 1; place >= 0; --place) {
        MPlane* plane = PlaneAt(place);
        if (!plane) continue;
        MUnitExitedMsg message;
        message.entityId = plane->Id();
        message.value = party;
        MNetEntity::PostMessage(plane, message, IsSessionClient() ? MNetEntity::kDeliverToServer : 7);
    }
}

// --- Update --------------------------------------------------------------------------------------

void MPlaneSquadron::Update(float dt) {
    if (dt > 0.0f && membershipChanged) {
        equipmentRatio = ComputeEquipmentRatio();
        membershipChanged = false;
    }
    PublishEquipment();
    spacing += dt * (1.0f - spacing) * 0.25f;
    // A script's altitudes stay fresh for their timers unless held.
    if (!travelAltHold && travelAltTimer >= 0.0f) travelAltTimer -= dt;
    if (!attackAltHold && attackAltTimer >= 0.0f) attackAltTimer -= dt;
    if (!releaseAltHold && releaseAltTimer >= 0.0f) releaseAltTimer -= dt;
    if (!travelSpeedHold && travelSpeedTimer >= 0.0f) travelSpeedTimer -= dt;
    if (followerCountTimer <= dt) {
        followerCountTimer += followerCountPeriod - dt;
        RecountFollowers();
    } else {
        followerCountTimer -= dt;
    }
    landingFlag = landingFlagNext;
    if (MPlane* leader = Leader(); leader && !leader->parent) {
        // The squadron sits where its leader flies.
        SetLocalMatrix(leader->GetWorldMatrix());
    }
    // A squadron about to be taken away (a sale) hides its planes over its last 2 s.
    const MNetEntity* net = GetNetEntity();
    if (net && net->removalTime != 0.0f && g_World && g_World->gameTime + kRemovalFadeTime > net->removalTime)
        for (int32_t place = 0; place < Count(); ++place)
            if (MPlane* plane = PlaneAt(place))
                if (MNetEntity* planeNet = plane->GetNetEntity()) planeNet->InheritVisibility(0.0f);
}

int32_t MPlaneSquadron::ArmamentNumber() const {
    const int32_t count = std::min(Count(), kPlaces);
    for (int32_t place = 0; place < count; ++place)
        if (const MPlane* plane = PlaneAt(place))
            if (const int32_t number = plane->ArmamentNumber(); number != 0) return number;
    return 0;
}
