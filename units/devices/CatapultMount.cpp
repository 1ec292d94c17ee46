#include "units/devices/CatapultMount.h"

#include "core/math/Scalar.h"
#include "core/properties/PropertySink.h"
#include "core/properties/TypedValue.h"
#include "net/NetworkPeer.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/PlaneMsgs.h"
#include "net/messages/WeaponMsgs.h"
#include "scene/3dNode.h"
#include "script/ScriptValue.h"
#include "script/proptree/PropTree.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/Vehicle.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/PlaneSession.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/PlatformDef.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/devices/DeviceKinds.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/entity/ClearingEntityLink.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.14159265358979f;

// Into (-pi, pi].
float Wrap(float angle) {
    if (!std::isfinite(angle)) return 0.0f;
    angle = std::fmod(angle, 2.0f * kPi);
    if (angle > kPi) angle -= 2.0f * kPi;
    if (angle <= -kPi) angle += 2.0f * kPi;
    return angle;
}

// A rotation that turns +z to the heading yaw (from +z toward +x) raised by pitch.
cMatrix4 RailRotation(float yaw, float pitch) {
    cMatrix4 m;
    const cVector3 forward{std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    m.SetAxis(2, forward);
    m.SetAxis(1, {0.0f, 1.0f, 0.0f});
    MatrixOrthonormalizeForward(m);
    return m;
}

// The world's own spawn: the squadron of the table, named, placed at the matrix and activated.
SEntity* SpawnInWorld(MCatapultMount&, const CPropTree& table, const cMatrix4& at, const char* name) {
    WorldOperator* world = g_World ? g_World->worldObjects.get() : nullptr;
    if (!world) return nullptr;
    auto* squadron = new MPlaneSquadron();
    squadron->SetName(name);
    squadron->SetPropertySource(std::make_unique<SEntityPropertySource>(table));
    squadron->Insert(nullptr, world, at);
    return squadron;
}

int32_t CurrentStep() {
    return GetWorldClock().stepCounter;
}

} // namespace

MCatapultMount::PlaneSpawner& MCatapultMount::Spawner() {
    static PlaneSpawner spawner = SpawnInWorld;
    return spawner;
}

MCatapultMount::MCatapultMount(bool lowRange, int32_t wantedId) : MGun(kTypeCode, lowRange, wantedId) {}

MCatapultMount::~MCatapultMount() {
    // The ship's tree holds the made node too: it leaves the tree unless the tree went first.
    if (ownNode && !ownNode->IsReleased()) ownNode->Detach();
}

const MCatapult* MCatapultMount::CatapultClass() const {
    return dynamic_cast<const MCatapult*>(DeviceClass());
}

// --- Readiness ---

bool MCatapultMount::CanFire(bool) const {
    if (IsDestroyed() || ammo < 1) return false;
    const MVehicle* ship = Owner();
    const MVehicleClass* shipClass = ship ? ship->VehicleClass() : nullptr;
    const int32_t limit = shipClass ? shipClass->catapultMaxLaunchedPlanes : 0;
    if (!ship || ship->CountLaunchedUnits() >= limit) return false;
    return !reloadTime.empty() && reloadTime[0] <= 0.0f;
}

void MCatapultMount::SetLaunchHeading(float heading) {
    launchHeading = std::isfinite(heading) ? heading : 0.0f;
}

void MCatapultMount::Launch(float heading) {
    if (!CanFire()) return;
    startLaunch = true;
    SetLaunchHeading(heading);
}

void MCatapultMount::Refill() {
    ammo = orgAmmo;
    for (float& time : reloadTime)
        if (time >= kNoReload) time = 0.0f;
}

bool MCatapultMount::FireIfReady() {
    if (!CanFire()) return false;
    SEntity* unit = SpawnPlane();
    if (PlaneSessionMode() == 1) {
        MCatapultFireMsg message;
        message.entityId = static_cast<uint16_t>(Id());
        message.launchedId = unit ? unit->Id() : 0;
        message.value = launchHeading;
        MNetEntity::SendUpdate(this, message);
    }
    return true;
}

// --- The launched plane ---

void MCatapultMount::SetLaunched(SEntity* unit) {
    launched = unit ? std::make_unique<cClearingEntityLink>(unit) : nullptr;
}

SEntity* MCatapultMount::LaunchedUnit() const {
    return launched ? launched->Target() : nullptr;
}

SEntity* MCatapultMount::GetPlaneOnCatapult() const {
    if (launchTick < 0) return nullptr;
    SEntity* unit = LaunchedUnit();
    if (!unit) return nullptr;
    if (unit->IsType(EntityType::kPlane)) return unit;
    if (MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(unit)) return squadron->Leader();
    for (SEntity* child = unit->firstChild; child; child = child->nextSibling)
        if (child->IsType(EntityType::kPlane)) return child;
    return nullptr;
}

SEntity* MCatapultMount::SpawnPlane() {
    MVehicle* ship = Owner();
    const MVehicleClass* shipClass = ship ? ship->VehicleClass() : nullptr;
    if (!ship || !shipClass) return nullptr;
    const int32_t classId = ship->launchClassId >= 0 ? ship->launchClassId : shipClass->catapultLaunchedClass;
    const int32_t equipment = ship->launchEquipment >= 0 ? ship->launchEquipment : shipClass->catapultEquipment;
    MVehicleClass* planeClass = classId >= 0 ? GetVehicleClassIfDefined(classId) : nullptr;

    CPropTree table;
    table.SetInt("Type", classId);
    table.SetInt("WingCount", 1);
    table.SetInt("Skill", ship->GetSkillLevel());
    table.SetInt("Race", ship->race);
    table.SetInt("Party", ship->party);
    table.SetInt("OwnerPlayer", MNetEntity::RoleOwnerSlot(*ship, 0));
    table.SetInt("State", 3);
    table.SetInt("PlaneParentID", ship->Id());
    table.SetInt("Equipment", equipment);
    table.SetInt("Behaviour", 1);
    table.SetFloat("ResourceUsage", planeClass ? static_cast<float>(planeClass->cost) : 0.0f);

    const char* name = planeClass ? planeClass->Name().CStr() : "";
    SEntity* unit = Spawner() ? Spawner()(*this, table, GetWorldMatrix(), name) : nullptr;
    SetLaunched(unit);
    StartLaunch(CurrentStep());
    return unit;
}

void MCatapultMount::StartLaunch(int32_t k) {
    launchTick = k;
    SetReloadTime(0, kCycleTime - static_cast<float>(CurrentStep() - k) * kStepTime, false);
    --ammo;
}

// --- Messages ---

bool MCatapultMount::HandleMessage(const MNetEntMsg& message) {
    if (message.type != MT_CATAPULT_FIRE) return MGun::HandleMessage(message);
    const auto* fire = dynamic_cast<const MCatapultFireMsg*>(&message);
    if (!fire) return true;
    SetLaunched(fire->launchedId ? GetObjectById(fire->launchedId) : nullptr);
    SetLaunchHeading(fire->value);
    // The message carries the host's 16-bit tick: the launch began that many steps ago, never in
    // the future and never further back than one cycle (an older launch is over anyway).
    const int32_t now = CurrentStep();
    const int32_t cycleSteps = static_cast<int32_t>(kCycleTime / kStepTime);
    const int32_t late =
        message.tick ? std::clamp(WrapTickDelta((now & 0xFFFF) - (message.tick & 0xFFFF)), 0, cycleSteps) : 0;
    StartLaunch(now - late);
    return true;
}

// --- The sequence ---

float MCatapultMount::ClampToArcs(float heading) const {
    const float h = Wrap(heading);
    const MVehicle* ship = Owner();
    const MVehicleClass* shipClass = ship ? ship->VehicleClass() : nullptr;
    const MPlatformDef* platform = shipClass ? shipClass->GetPlatform(platformIndex) : nullptr;
    if (!platform || platform->HasNoWindows()) return restYaw;
    bool any = false;
    float best = restYaw;
    float bestOff = 0.0f;
    for (const MFiringWindow& window : platform->Windows()) {
        if (!window.AllowsFire()) continue;
        if (h >= window.minHorz && h <= window.maxHorz) return h;
        for (float bound : {window.minHorz, window.maxHorz}) {
            const float off = std::fabs(AngleDiff(bound, h));
            if (!any || off < bestOff) {
                any = true;
                best = bound;
                bestOff = off;
            }
        }
    }
    return best;
}

MCatapultMount::Timing MCatapultMount::LaunchTiming(float c) const {
    const MCatapult* cls = CatapultClass();
    const float horzRate = cls ? cls->horzRotSpeed : 0.0f;
    const float vertRate = cls ? cls->vertRotSpeed : 0.0f;
    const float raise = cls ? cls->vertRotAngle : 0.0f;
    Timing t;
    t.h = horzRate > 0.0f ? std::fabs(c - restYaw) / horzRate : 0.0f;
    t.v = (vertRate > 0.0f ? std::fabs(raise) / vertRate : 0.0f) + 1.0f;
    t.l = std::clamp(std::max(t.h, t.v), 1.0f, 4.0f);
    t.s = t.l + 1.5f;
    return t;
}

void MCatapultMount::Advance(int32_t step) {
    startLaunch = false;
    if (launchTick < 0) return;
    const MCatapult* cls = CatapultClass();
    const float home = cls ? cls->planeStartPosZ : 0.0f;
    const float raise = cls ? cls->vertRotAngle : 0.0f;
    const float m = static_cast<float>(step - launchTick) * kStepTime;
    const float c = ClampToArcs(launchHeading);
    const Timing t = LaunchTiming(c);
    const float s = t.s;

    MVehicle* ship = Owner();
    if (m > 1.0f && LaunchedUnit() && !announced && PlaneSessionMode() != 2) {
        announced = true;
        if (ship) {
            MVehicleAddLaunchedMsg message;
            message.entityId = static_cast<uint16_t>(ship->Id());
            message.launchedId = LaunchedUnit()->Id();
            MNetEntity::PostMessage(ship, message,
                                    MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer |
                                        MNetEntity::kDeliverToObservers);
        }
    }

    if (m < 1.0f) {
        targetYaw = restYaw;
        targetPitch = restPitch;
        carriage = home;
        carriageSpeed = 0.0f;
    } else if (m < 2.0f) {
        targetYaw = c;
        targetPitch = restPitch;
        carriage = home;
        carriageSpeed = 0.0f;
    } else if (m < s + 0.5f) {
        targetYaw = c;
        targetPitch = restPitch + raise;
        if (m > s) carriageSpeed = (m - s) * 70.0f + 10.0f;
    } else {
        if (SEntity* plane = GetPlaneOnCatapult()) {
            if (auto* flying = dynamic_cast<MPlane*>(plane)) {
                flying->Dynamics().SetWorldVelocity(flying->GetWorldMatrix().Axis(2) * carriageSpeed);
            }
            MPlaneTakeoffMsg takeoff;
            takeoff.entityId = plane->Id();
            takeoff.flag = true;
            MNetEntity::PostMessage(plane, takeoff, MNetEntity::kDeliverLocal);
            launched.reset();
        }
        carriageSpeed = -4.0f;
        if (m > s + 1.0f) {
            targetYaw = restYaw;
            targetPitch = restPitch;
        }
    }

    if (!reloadTime.empty() && reloadTime[0] <= 0.0f && carriage <= home) {
        launchTick = -1;
        announced = false;
        carriageSpeed = 0.0f;
    }
}

void MCatapultMount::Move(float dt) {
    const MCatapult* cls = CatapultClass();
    const float horzRate = cls ? cls->horzRotSpeed : 0.0f;
    const float vertRate = cls ? cls->vertRotSpeed : 0.0f;
    const float home = cls ? cls->planeStartPosZ : 0.0f;
    yaw = prevYaw;
    pitch = prevPitch;
    targetYaw = Wrap(targetYaw);
    targetPitch = Wrap(targetPitch);
    const auto turn = [dt](float current, float target, float rate) {
        if (rate <= 0.0f) return target;
        const float diff = AngleDiff(target, current);
        const float most = rate * dt;
        return Wrap(current + std::clamp(diff, -most, most));
    };
    if (std::fabs(AngleDiff(targetYaw, yaw)) < kSnapAngle && std::fabs(AngleDiff(targetPitch, pitch)) < kSnapAngle) {
        yaw = targetYaw;
        pitch = targetPitch;
    } else {
        yaw = turn(yaw, targetYaw, horzRate);
        pitch = turn(pitch, targetPitch, vertRate);
    }
    carriage = std::max(home, prevCarriage + carriageSpeed * dt);
}

void MCatapultMount::StorePrevious() {
    prevYaw = yaw;
    prevPitch = pitch;
    prevCarriage = carriage;
}

void MCatapultMount::StepInWorld(float dt) {
    if (startLaunch && dt > 0.0f) {
        if (CanFire()) {
            MGunFireMsg message;
            message.entityId = static_cast<uint16_t>(Id());
            MNetEntity::PostMessage(this, message, MNetEntity::kDeliverLocal);
        } else if (IsDestroyed() || ammo <= 0) {
            startLaunch = false;
        }
    }
    MGun::StepInWorld(dt);
    if (launchTick >= 0) Advance(CurrentStep());
    StorePrevious();
    Move(dt);
}

// --- Pose ---

cMatrix4 MCatapultMount::PlaneMatrixOnRail() {
    const MCatapult* cls = CatapultClass();
    const float height = cls ? cls->planeStartPosY : 2.0f;
    cMatrix4 local = RailRotation(yaw, pitch);
    cVector3 offset;
    TransformPoint(offset, {0.0f, height, carriage}, local);
    local.SetTranslation(offset);
    cMatrix4 world;
    local.Multiply(GetWorldMatrix(), world);
    return world;
}

void MCatapultMount::UpdateFrame(float frameTime) {
    MGun::UpdateFrame(frameTime);
    c3dNode* yawNode = baseNode ? baseNode : barrelNode;
    c3dNode* pitchNode = barrelNode && baseNode ? barrelNode : yawNode;
    if (yawNode == pitchNode && yawNode) {
        cMatrix4 pose = RailRotation(yaw, pitch);
        pose.SetTranslation(yawNode->GetLocalMatrix().Translation());
        yawNode->SetLocalMatrix(pose);
    } else {
        if (yawNode) {
            cMatrix4 pose = RailRotation(yaw, 0.0f);
            pose.SetTranslation(yawNode->GetLocalMatrix().Translation());
            yawNode->SetLocalMatrix(pose);
        }
        if (pitchNode) {
            cMatrix4 pose = RailRotation(0.0f, pitch);
            pose.SetTranslation(pitchNode->GetLocalMatrix().Translation());
            pitchNode->SetLocalMatrix(pose);
        }
    }
    auto* plane = dynamic_cast<MPlane*>(GetPlaneOnCatapult());
    if (plane && plane->State() == PlaneState::kLifting) {
        plane->SetLocalMatrix(PlaneMatrixOnRail());
        plane->InvalidateWorldMatrix();
    }
}

// --- Set-up and saved state ---

void MCatapultMount::InitModel() {
    MGun::InitModel();
    // One barrel that waits for nothing until the first launch.
    reloadTime.assign(1, -1.0f);
    fullReloadTime.assign(1, 0.0f);
    const MCatapult* cls = CatapultClass();
    carriage = prevCarriage = cls ? cls->planeStartPosZ : 0.0f;
    const MVehicle* ship = Owner();
    const MVehicleClass* shipClass = ship ? ship->VehicleClass() : nullptr;
    const MPlatformDef* platform = shipClass ? shipClass->GetPlatform(platformIndex) : nullptr;
    restYaw = platform && platform->restHorzAngle < MPlatformDef::kNoAngle ? platform->restHorzAngle : 0.0f;
    restPitch = platform && platform->restVertAngle < MPlatformDef::kNoAngle ? platform->restVertAngle : 0.0f;
    yaw = prevYaw = targetYaw = restYaw;
    pitch = prevPitch = targetPitch = restPitch;
    // A catapult whose stock no one set carries its ship's launch stock.
    if (ammoFromClass && shipClass) SetAmmo(shipClass->catapultLaunchStock);
    AttachNodes();
}

void MCatapultMount::AttachNodes() {
    // A model of its own: the gun found its base and barrel in it.
    if (modelNode || ownNode) return;
    MVehicle* ship = Owner();
    c3dNode* shipNode = ship ? ship->GetSceneNode() : nullptr;
    if (!shipNode) return;
    const MCatapult* cls = CatapultClass();
    const cMatrix4 mount = GetMountMatrix();
    if (cls && cls->Mesh().Length() == 0) {
        baseNode = shipNode->FindChild(cString("base"), true);
        barrelNode = shipNode->FindChild(cString("barrel"), true);
    }
    if (c3dNode* top = baseNode ? baseNode : barrelNode) {
        top->SetLocalMatrix(mount);
    } else {
        auto* node = new c3dNode(cls && cls->Name().CStr() ? cls->Name() : cString("catapult"));
        node->SetLocalMatrix(mount);
        // One reference for the ship's tree, one held here.
        ownNode.Assign(node);
        shipNode->AddChild(node);
        // It stands for the whole rail: the yaw and the pitch both turn it.
        modelNode = baseNode = node;
    }
    aimNode = barrelNode ? barrelNode : baseNode ? baseNode : modelNode;
}

void MCatapultMount::Save(cPropertySink& visitor) const {
    MGun::Save(visitor);
    visitor.BeginTable("_catapult");
    visitor.WriteField("ammo", cTypedValue::Int(ammo));
    visitor.WriteField("orgAmmo", cTypedValue::Int(orgAmmo));
    visitor.WriteField("startLaunch", cTypedValue::Bool(startLaunch));
    visitor.WriteField("launchTick", cTypedValue::Int(launchTick));
    visitor.EndTable();
}

void MCatapultMount::LoadSavedGun(const cScriptValue& entityTable) {
    MGun::LoadSavedGun(entityTable);
    const cScriptValue saved = entityTable.Field("_catapult");
    if (!saved.IsTable()) return;
    int32_t value = 0;
    if (saved.Field("ammo").GetWholeNumber(value)) ammo = value;
    if (saved.Field("orgAmmo").GetWholeNumber(value)) orgAmmo = value;
    if (saved.Field("startLaunch").IsBool()) startLaunch = saved.Field("startLaunch").ToBoolOr(false);
    if (saved.Field("launchTick").GetWholeNumber(value)) launchTick = value < 0 ? -1 : value;
    ammoFromClass = false;
    if (ammo <= 0 && !reloadTime.empty()) reloadTime[0] = kNoReload;
}
