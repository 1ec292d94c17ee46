#include "units/naval/LandingShip.h"

#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "core/math/Vector3Checks.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "core/random/RandomThreads.h"
#include "net/MultiPlayer.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/ShipMsgs.h"
#include "scene/3dNode.h"
#include "scene/resources/Aux.h"
#include "scene/resources/SceneGeometryResource.h"
#include "script/ScriptLock.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptValue.h"
#include "script/proptree/PropTree.h"
#include "units/GameUnit.h"
#include "units/UnitOrderType.h"
#include "units/buildings/CommandBuilding.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "units/classes/ShipClass.h"
#include "units/naval/ShipGameUnit.h"
#include "units/naval/ShipHull.h"
#include "units/net/NetEntity.h"
#include "units/traffic/TrafficManager.h"
#include "world/CaptureWarnings.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/OrderTarget.h"
#include "world/WarningManager.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/PropRead.h"
#include "world/scene/SceneMarkers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Ground contact within this long counts as lying on the ground.
constexpr float kGroundMemory = 1.0f;
// The party of a building that nobody holds.
constexpr int32_t kNeutralParty = 2;

template <class T> const T* As(const MNetEntMsg& message) {
    return dynamic_cast<const T*>(&message);
}

// A number that is finite replaces the field; anything else leaves it.
void ReadFloat(const cScriptValue& record, const char* key, float& field) {
    const float value = record.Field(key).ToFloatOr(field);
    if (std::isfinite(value)) field = value;
}

// The landing point of the id, or null when the id names anything else.
LandingPoint* AsLandingPoint(SEntity* entity) {
    return entity && entity->IsType(LandingPoint::kTypeCode) ? dynamic_cast<LandingPoint*>(entity) : nullptr;
}

MCommandBuilding* AsCommandBuilding(SEntity* entity) {
    return entity && entity->IsType(MCommandBuilding::kTypeCode) ? dynamic_cast<MCommandBuilding*>(entity) : nullptr;
}

void SetScriptFlag(const SEntity& ship, const char* name) {
    cRecursiveLock* scriptLock = GetScriptLock();
    cLockGuard guard(scriptLock);
    if (const cScriptValue table = ship.GetScriptTable(); table.IsTable()) table.SetFieldBool(name, true);
}

} // namespace

MLandingShip::MLandingShip(bool lowRange, int32_t wantedId) : MShip(kTypeCode, lowRange, wantedId) {}

MLandingShip::~MLandingShip() = default;

const MLandingShipClass* MLandingShip::LandingClass() const {
    return dynamic_cast<const MLandingShipClass*>(ShipClass());
}

LandingPoint* MLandingShip::GetLandingPoint() const {
    return landingPointId ? AsLandingPoint(GetObjectById(landingPointId)) : nullptr;
}

MCommandBuilding* MLandingShip::GetCommandBuilding() const {
    return commandBuildingId ? AsCommandBuilding(GetObjectById(commandBuildingId)) : nullptr;
}

void MLandingShip::AssignLandingPoint(LandingPoint* point, MCommandBuilding* building) {
    landingPointId = point ? static_cast<uint16_t>(point->Id()) : 0;
    commandBuildingId = building ? static_cast<uint16_t>(building->Id()) : 0;
}

// --- Initialisation and save data --------------------------------------------------------------

void MLandingShip::Activate() {
    MShip::Activate();
    InitLandingParts(modelRoot);
}

void MLandingShip::InitLandingParts(c3dNode* root) {
    nyitva = horgony = partraszallas = gyorsPartraszallas = partraszalltunk = false;
    rampOpenTime = 2.0f;
    rampParts.clear();
    if (root)
        for (int32_t n = 1;; ++n) {
            char name[24];
            std::snprintf(name, sizeof name, "rampa%d", n);
            c3dNode* node = root->FindChild(cString(name), true);
            if (!node) break;
            rampParts.push_back({node, node->GetLocalMatrix(), 0.0f, -1.5707964f});
        }
    rampaElfordulas = 0.0f;
    nyitzarTimer = 0.0f;
    lastTalaj = -1e10f;
    nyitzarTimerStart = 2.0f;
    const MLandingShipClass* cls = LandingClass();
    const cSceneGeometryResource* model = cls ? cls->Model() : nullptr;
    auto first = [&](int32_t kind) {
        const MAux* aux = model ? model->GetAux(cString("soldierbox"), kind) : nullptr;
        return aux && !aux->points.empty() ? aux->points.front() : cVector3{};
    };
    soldierBoxPoint1 = first(1);
    soldierBoxPoint2 = first(2);
}

void MLandingShip::Load() {
    MShip::Load();
    const SEntityPropertySource* source = PropertySource();
    const int32_t kind = source ? source->Kind() : 0;
    if (kind == SEntityPropertySource::kKindSaved) ReadSaveRecord(GetSaveTable().Field("_landingship"));
    if (kind == SEntityPropertySource::kKindNetwork) {
        if (createPointId && createBuildingId)
            SetLandingTarget(GetObjectById(createPointId), GetObjectById(createBuildingId));
        return;
    }
    const CPropTree* tree = source ? source->Tree() : nullptr;
    landingCommanderPlayer = kNoCommander;
    if (!tree) return;
    if (PropRead::IsType(*tree, "LandingCommanderPlayer", kPropInt)) {
        const int32_t slot = PropRead::Int(*tree, "LandingCommanderPlayer");
        // Only a player slot is credited; anything else names nobody.
        landingCommanderPlayer = slot >= 0 && slot < kNoCommander ? slot : kNoCommander;
    }
    if (PropRead::IsType(*tree, "SpawnPhase", kPropInt)) spawnPhase = PropRead::Int(*tree, "SpawnPhase");
    if (PropRead::Has(*tree, "LandingPoint") && PropRead::Has(*tree, "CommandBuilding"))
        SetLandingTarget(GetObjectById(static_cast<uint16_t>(PropRead::Int(*tree, "LandingPoint"))),
                         GetObjectById(static_cast<uint16_t>(PropRead::Int(*tree, "CommandBuilding"))));
}

void MLandingShip::ReadSaveRecord(const cScriptValue& saved) {
    if (!saved.IsTable()) return;
    for (auto [key, field] : {std::pair<const char*, bool*>{"nyitva", &nyitva},
                              {"horgony", &horgony},
                              {"partraszallas", &partraszallas},
                              {"gyorsPartraszallas", &gyorsPartraszallas},
                              {"partraszalltunk", &partraszalltunk}})
        *field = saved.Field(key).ToBoolOr(*field);
    ReadFloat(saved, "rampaElfordulas", rampaElfordulas);
    rampaElfordulas = std::clamp(rampaElfordulas, 0.0f, 1.0f);
    ReadFloat(saved, "lastTalaj", lastTalaj);
    ReadFloat(saved, "nyitzarTimer", nyitzarTimer);
    // The timer only ever counts down from its start: a larger one would keep the ramp shut.
    nyitzarTimer = std::min(nyitzarTimer, nyitzarTimerStart);
    if (!horgony) return;
    cScriptTableReader reader(saved);
    cVector3 point = horgonyPont;
    cMatrix4 matrix = horgonyMatrix;
    reader.ReadOr("horgonyPont", cTypedRef::Vector3(&point), cTypedValue::Pointer(kTypeVector3, &point));
    reader.ReadOr("horgonyMatrix", cTypedRef::Matrix4(&matrix), cTypedValue::Pointer(kTypeMatrix4, &matrix));
    bool finite = IsFinite(point);
    for (const auto& row : matrix.m)
        for (const float value : row)
            finite = finite && std::isfinite(value);
    if (finite) {
        horgonyPont = point;
        horgonyMatrix = matrix;
    } else {
        // An anchor that is no place holds the ship where it lies.
        horgonyPont = GetWorldPosition();
        horgonyMatrix = localMatrix;
    }
}

void MLandingShip::Save(cPropertySink& visitor) const {
    MShip::Save(visitor);
    visitor.BeginTable("_landingship");
    visitor.WriteField("nyitva", cTypedValue::Bool(nyitva));
    visitor.WriteField("horgony", cTypedValue::Bool(horgony));
    visitor.WriteField("partraszallas", cTypedValue::Bool(partraszallas));
    visitor.WriteField("gyorsPartraszallas", cTypedValue::Bool(gyorsPartraszallas));
    visitor.WriteField("partraszalltunk", cTypedValue::Bool(partraszalltunk));
    visitor.WriteField("rampaElfordulas", cTypedValue::Float(rampaElfordulas));
    visitor.WriteField("lastTalaj", cTypedValue::Float(lastTalaj));
    visitor.WriteField("nyitzarTimer", cTypedValue::Float(nyitzarTimer));
    if (horgony) {
        visitor.WriteField("horgonyPont", cTypedValue::Pointer(kTypeVector3, &horgonyPont));
        visitor.WriteField("horgonyMatrix", cTypedValue::Pointer(kTypeMatrix4, &horgonyMatrix));
    }
    visitor.EndTable();
}

void MLandingShip::FillCreateMessage(MLandingShipCreateMsg& message) const {
    MShip::FillCreateMessage(message);
    const LandingPoint* point = GetLandingPoint();
    const MCommandBuilding* building = GetCommandBuilding();
    message.firstId = point ? static_cast<uint16_t>(point->Id() & 0x1FFF) : 0;
    // The field is 12 bits wide: a building beyond it travels as none.
    message.secondId = building && building->Id() < 4096 ? static_cast<uint16_t>(building->Id()) : 0;
    message.value = std::clamp(spawnPhase, -8, 7);
}

void MLandingShip::AnnounceUnitTo(PlayerRecord* player) {
    MLandingShipCreateMsg create;
    FillCreateMessage(create);
    MNetEntity::SendToPlayer(this, player, create);
}

void MLandingShip::ApplyLandingCreate(const MLandingShipCreateMsg& message) {
    createPointId = message.firstId;
    createBuildingId = message.secondId;
    spawnPhase = message.value;
}

// --- The landing sequence ----------------------------------------------------------------------

int32_t MLandingShip::StartLanding() {
    if (landingPointId) return kAlreadyLanding;
    if (!world) return kNoBuilding;
    int32_t error = 3;
    MCommandBuilding* building =
        MCommandBuilding::FindInRange(*world, GetWorldPosition(), party, MCommandBuilding::kLandingRange, error);
    if (!building) return error - 8;
    LandingPoint* point = building->ReserveNearestLandingPoint(this);
    if (!point) return kNoFreeLandingPoint;
    landingPointId = point->Id();
    MLandingShipStartLandingMsg message;
    message.entityId = Id();
    message.firstId = point->Id();
    message.secondId = building->Id();
    MNetEntity::PostMessage(this, message,
                            MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
    return kStarted;
}

bool MLandingShip::CanStartLanding() {
    if (landingPointId) return false;
    const MLandingShipClass* cls = LandingClass();
    if (!cls || !cls->HasLandingShips() || landingShipCooldown > 0.0f || !world) return false;
    int32_t error = 3;
    MCommandBuilding* building =
        MCommandBuilding::FindInRange(*world, GetWorldPosition(), party, MCommandBuilding::kLandingRange, error);
    if (!building) return false;
    cLockGuard guard(building->Lock());
    return building->HasFreeLandingPoint();
}

void MLandingShip::SetLandingTarget(SEntity* pointEntity, SEntity* buildingEntity) {
    LandingPoint* point = AsLandingPoint(pointEntity);
    MCommandBuilding* building = AsCommandBuilding(buildingEntity);
    if (!point || !building) return;
    cLockGuard guard(building->Lock());
    commandBuildingId = building->Id();
    landingPointId = point->Id();
    building->MoveReservation(this, point);
    DebugPrintf("MLandingShip %s: landing at %s of %s", GetName(), point->GetName(), building->GetName());
    landingDelay = (RandomFloat(0, 0.0f, 0.75f) + static_cast<float>(spawnPhase)) * 1.5f;
    if (TrafficManager* traffic = GetTrafficManager()) {
        const MLandingShipClass* cls = LandingClass();
        traffic->RegisterLanding({point, building, this, cls ? cls->landingTroopType : 0});
    }
    if (IsSessionClient()) return;
    OrderTarget target(point->GetWorldMatrix().Translation(), 0);
    // The landing order replaces what the ship was doing (it came here on an attack on the
    // building, which would otherwise stay ahead of it in the queue for good).
    if (gameUnit) gameUnit->ClearCommands();
    MNetEntity::PostCommand(this, &g_orderKinds.land, target, 1);
}

void MLandingShip::OpenAndAnchor() {
    if (!nyitva) DebugPrintf("MLandingShip %s: aground, ramp open", GetName());
    nyitva = true;
    horgony = true;
    if (!rampParts.empty() && rampParts.front().node)
        horgonyPont = rampParts.front().node->GetWorldMatrix().Translation();
    else
        // A model without a ramp lands its troops from the ship itself.
        horgonyPont = GetWorldPosition();
    horgonyMatrix = localMatrix;
    if (auto* anchoredHull = dynamic_cast<MLandingShipHull*>(hull.get())) anchoredHull->anchored = true;
}

void MLandingShip::FinishLanding() {
    SetScriptFlag(*this, "LandingFinished");
    partraszalltunk = true;
    if (WarningManager* warnings = GetWarningManager()) warnings->OnShipLanded(this);
}

void MLandingShip::WarnIfIdle() {
    if (nyitva || landingPointId) return;
    const UnitOrderType* order = GetActiveOrder();
    if (!order || order->NeedsTarget() || !CanStartLanding()) return;
    WarningManager* warnings = GetWarningManager();
    if (!warnings) return;
    CaptureRange range;
    range.unit = this;
    range.unitOfLocalPlayer = g_World && owner == g_World->LocalPosition();
    OnCapture(*warnings, range, g_World && g_World->session.Mode() != MMultiPlayer::kModeNone);
}

void MLandingShip::OnDeath() {
    if (LandingPoint* point = GetLandingPoint()) {
        if (TrafficManager* traffic = GetTrafficManager()) traffic->WithdrawLanding(point);
        // The lanes' troops lose their ship: the attackers fall one by one.
        point->DisablePaths();
    }
    MShip::OnDeath();
}

void MLandingShip::Step(float dt) {
    MShip::Step(dt);
    bool touched = false;
    if (hull) {
        touched = hull->terrainTouched;
        hull->terrainTouched = false;
    }
    if (horgony) {
        // Anchored: the ship stays exactly where it opened.
        SetLocalMatrix(horgonyMatrix);
        if (hull) hull->SetTransform(horgonyMatrix);
        SetAiThrust(0.0f);
    }
    StepLanding(dt, VehicleWorldTime(), touched);
    UpdateLanded(dt);
}

void MLandingShip::StepLanding(float dt, float now, bool touchedGround) {
    if (!active || deadMeat || removalPending) return;
    if (landingPointId && !IsSessionClient()) {
        const bool previous = lastTalaj > now - kGroundMemory - dt;
        if (touchedGround) lastTalaj = now;
        const bool grounded = lastTalaj > now - kGroundMemory;
        if (grounded != previous) {
            nyitzarTimer = nyitzarTimerStart;
        } else if (nyitzarTimer > 0.0f) {
            nyitzarTimer -= dt;
            if (nyitzarTimer <= 0.0f) {
                if (!nyitva && grounded) {
                    OpenAndAnchor();
                    MLandingShipOpenMsg open;
                    open.entityId = Id();
                    MNetEntity::PostMessage(this, open, MNetEntity::kDeliverToObservers);
                }
            }
        }
    }
    WarnIfIdle();
    const float before = rampaElfordulas;
    if (!nyitva && rampaElfordulas > 0.0f)
        rampaElfordulas = std::max(0.0f, rampaElfordulas - dt / rampOpenTime);
    else if (nyitva && rampaElfordulas < 1.0f)
        rampaElfordulas = std::min(1.0f, rampaElfordulas + dt / rampOpenTime);
    else if (nyitva && !partraszallas && !gyorsPartraszallas)
        StartTroopLanding();
    if (rampaElfordulas != before) TurnRamp();
}

void MLandingShip::TurnRamp() {
    cMatrix4 rotation;
    for (RampPart& part : rampParts) {
        part.angle += (part.openAngle - part.angle) * rampaElfordulas;
        if (!part.node) continue;
        MatrixRotationX(rotation, -part.angle);
        cMatrix4 local;
        rotation.Multiply(part.baseMatrix, local);
        part.node->SetLocalMatrix(local);
    }
}

void MLandingShip::StartTroopLanding() {
    gyorsPartraszallas = true;
    if (LandingPoint* point = GetLandingPoint()) {
        // The troops walk ashore from the bow.
        const cMatrix4& frame = GetWorldMatrix();
        const MLandingShipClass* cls = LandingClass();
        const float halfLength = cls ? cls->length * 0.5f : 0.0f;
        // The lanes' troops come alive first, so that the waves the point adds find them.
        if (TrafficManager* traffic = GetTrafficManager())
            traffic->OnLandingShipArrived(point, GetCommandBuilding(), this);
        point->AttachPathsTo(frame.Translation() + frame.Axis(2) * halfLength);
        if (cls && !cls->bigLandingShip && modelRoot)
            if (c3dNode* soldiers = modelRoot->FindChild(cString("soldiers"), true)) soldiers->SetDissolve(0.0f, true);
    }
    SetScriptFlag(*this, "LandingStarted");
    FinishLanding();
}

void MLandingShip::UpdateLanded(float dt) {
    if (IsSessionClient()) return;
    if (deadMeat) {
        if (partraszalltunk && !removalPending) {
            removedAfterLanding = true;
            Remove(2);
        }
        return;
    }
    MCommandBuilding* building = GetCommandBuilding();
    if (!building || removalPending) return;
    if (building->party == party) {
        removedAfterLanding = true;
        Remove(2);
        return;
    }
    const MLandingShipClass* cls = LandingClass();
    if (!nyitva || !cls || building->party == kNeutralParty) return;
    const float d = static_cast<float>(cls->landedDamage) - building->armour;
    if (d > 0.0f) building->TakeDamage(d * dt);
}

bool MLandingShip::HandleMessage(const MNetEntMsg& message) {
    switch (message.type) {
    case MT_LANDINGSHIP_STARTLANDING:
        if (const auto* start = As<MLandingShipStartLandingMsg>(message)) {
            if (auto* game = AsGameEntity())
                for (int32_t& owner : game->roleAvailable)
                    owner = SGameEntity::kNoOwner;
            SetLandingTarget(GetObjectById(start->firstId), GetObjectById(start->secondId));
        }
        return true;
    case MT_LANDINGSHIP_OPEN:
        OpenAndAnchor();
        return true;
    case MT_SHIP_STARTLANDING:
        // A landing ship lands itself rather than launching landing craft.
        StartLanding();
        return true;
    default:
        return MShip::HandleMessage(message);
    }
}

bool MLandingShip::IsRocketShip() const {
    const MLandingShipClass* cls = LandingClass();
    if (cls && cls->rocketer) return true;
    // The artillery groups: light, medium and heavy guns and the dual-purpose light flak.
    static constexpr int32_t kGroups[] = {2, 3, 4, 6};
    int32_t weapons = 0;
    int32_t rockets = 0;
    for (const int32_t group : kGroups) {
        for (const MGun* mount : gunLists[static_cast<size_t>(group)]) {
            ++weapons;
            const MDeviceClass* mountClass = mount->DeviceClass();
            if (mountClass && std::strncmp(mountClass->Name().CStr(), "Rocket", 6) == 0) ++rockets;
        }
    }
    return CountsAsRocketShip(weapons, rockets);
}
