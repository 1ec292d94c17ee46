#include "units/naval/Submarine.h"

#include "ai/map/AiMap.h"

#include "core/properties/PropertySink.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "environment/WaterEnvironment.h"
#include "net/messages/ShipMsgs.h"
#include "render/PostProcessPipeline.h"
#include "render/post/DisplacementEffect.h"
#include "scene/3dNode.h"
#include "script/ScriptValue.h"
#include "script/proptree/PropTree.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/ShipClass.h"
#include "units/classes/CameraPositionList.h"
#include "units/BulletClass.h"
#include "units/devices/CatapultMount.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "units/weapons/BombPlatformEntity.h"
#include "units/naval/ShipHull.h"
#include "units/naval/SubmarineHull.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/WarningManager.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/Landscape.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t kLandscapeType = 68;

// An integer scene value; a value of another type counts as missing.
bool SceneInt(const CPropTree& tree, const char* key, int32_t& out) {
    const CPropValue* value = tree.Find(key);
    if (!value || value->Type() != kPropInt) return false;
    out = value->GetInt();
    return true;
}

int32_t ClampLevel(int32_t level) {
    return std::clamp(level, 0, MSubmarine::kLevels - 1);
}

} // namespace

PeriscopeController::PeriscopeController(MShip* owner, c3dNode* node) : owner(owner), node(node) {
    name = cString("PeriszkopSullyesztoDolog:");
    if (owner) name.Append(cString(owner->GetName()));
    if (node) matrix = node->GetWorldMatrix();
}

void PeriscopeController::Update(float) {
    if (node) matrix = node->GetWorldMatrix();
    if (owner) owner->GetVelocity(velocity);
}

MSubmarine::MSubmarine(bool lowRange, int32_t wantedId) : MShip(kTypeCode, lowRange, wantedId) {}

MSubmarine::~MSubmarine() {
    ReleaseWaterOverlays();
    // The wake plays out without the submarine.
    if (periscopeWaveEffect) {
        periscopeWaveEffect->Stop();
        periscopeWaveEffect->autoRelease = true;
    }
}

void MSubmarine::OnRemoved() {
    if (periscopeWaveEffect) {
        periscopeWaveEffect->Stop();
        periscopeWaveEffect->autoRelease = true;
        periscopeWaveEffect.Reset();
    }
    periscopeController.reset();
    ReleaseWaterOverlays();
    MShip::OnRemoved();
}

int32_t MSubmarine::GetAvoidZoneClass() const {
    const MSubmarineClass* cls = SubmarineClass();
    return cls ? cls->avoidZoneLevels[static_cast<size_t>(std::clamp(depthLevel, 0, kLevels - 1))] : 0;
}

ZoneGroup* MSubmarine::GetAiMapLayer() const {
    return GetAiMap()->FindGroup(GetAvoidZoneClass());
}

const MSubmarineClass* MSubmarine::SubmarineClass() const {
    return dynamic_cast<const MSubmarineClass*>(ShipClass());
}

bool MSubmarine::IsKamikaze() const {
    const MShipClass* cls = ShipClass();
    return cls && cls->HasKamikazeDamage();
}

bool MSubmarine::IsCatapultBusy() const {
    if (!hasCatapult) return false;
    for (const SEntity* child = firstChild; child; child = child->nextSibling) {
        const auto* catapult =
            child->IsType(MCatapultMount::kTypeCode) ? dynamic_cast<const MCatapultMount*>(child) : nullptr;
        if (catapult && catapult->IsLaunching()) return true;
    }
    return false;
}

namespace {

bool IsPlaneMount(const SEntity* child) {
    return child->IsType(37);
}

bool CarriesPlane(const SEntity* mount) {
    for (const SEntity* child = mount->firstChild; child; child = child->nextSibling)
        if (child->IsType(45)) return true;
    return false;
}

} // namespace

int32_t MSubmarine::CountPlaneMounts() const {
    int32_t count = 0;
    for (const SEntity* child = firstChild; child; child = child->nextSibling)
        if (IsPlaneMount(child)) ++count;
    return count;
}

int32_t MSubmarine::CountLoadedPlaneMounts() const {
    int32_t count = 0;
    for (const SEntity* child = firstChild; child; child = child->nextSibling)
        if (IsPlaneMount(child) && CarriesPlane(child)) ++count;
    return count;
}

void MSubmarine::UseCatapult(float heading, int32_t player) {
    if (IsOnSurface()) {
        if (hasCatapult) MShip::UseCatapult(heading, player);
        return;
    }
    if (deepLaunched || GetWorldPosition().y >= depthHeights[1] + 2.0f) return;
    deepLaunched = true;
    // The plane to come takes the slot of one already lost.
    for (std::unique_ptr<cClearingEntityLink>& slot : launchSlots) {
        SEntity* launched = slot ? slot->Target() : nullptr;
        if (launched && !launched->CheckStateFlags()) {
            slot.reset();
            break;
        }
    }
    for (SEntity* child = firstChild; child; child = child->nextSibling) {
        if (!IsPlaneMount(child) || !CarriesPlane(child)) continue;
        if (auto* mount = MBombPlatformEntity::FromEntity(child)) mount->DropBombs(0.0f);
        break;
    }
}

void MSubmarine::FindCatapult() {
    hasCatapult = false;
    for (const SEntity* child = firstChild; child && !hasCatapult; child = child->nextSibling)
        hasCatapult = child->IsType(MCatapultMount::kTypeCode);
}

void MSubmarine::CreateHull(Dyn::Scene* scene) {
    if (ShipClass() && !maxSpeed) maxSpeed = ShipClass()->maxSpeed;
    hull = std::make_unique<MSubmarineHull>(this, scene);
    leakManager.Init(this);
    ResetWakeAndTrack();
}

void MSubmarine::ComputeDepthHeights() {
    const MSubmarineClass* cls = SubmarineClass();
    const MShipGlobals* globals = GetShipGlobals();
    const float depths[3] = {cls ? cls->periscopeDepth : -1.0f, cls ? cls->swimDepth2 : -1.0f,
                             cls ? cls->swimDepth3 : -1.0f};
    const float tuning[3] = {globals->submarinePeriscopeLevel, globals->submarine.mediumLevel,
                             globals->submarine.deepLevel};
    depthHeights[0] = 0.0f;
    for (size_t i = 0; i < 3; ++i)
        depthHeights[i + 1] = depths[i] >= 0.0f ? -depths[i] : -tuning[i];
}

void MSubmarine::Activate() {
    MShip::Activate();
    FindWaterFlowNode();
    cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance();
    cDisplacementEffect* displacement = pipeline ? pipeline->GetDisplacementEffect() : nullptr;
    FindWaterDistortionNode(displacement ? displacement->GetScene() : nullptr);
    // The periscope.
    periscopeNode = nullptr;
    periscopeController.reset();
    if (!IsKamikaze() && modelRoot) periscopeNode = modelRoot->FindChild(cString("periszkop"), true);
    if (periscopeNode) {
        periscopeState = kPeriscopeDown;
        periscopeY = periscopeNode->GetLocalMatrix().Translation().y;
        periscopeController = std::make_unique<PeriscopeController>(this, periscopeNode);
        periscopeSight = FindPeriscopeSight();
    }
    // The depth part.
    sullyesztoEro = 0.0f;
    depthReset = true;
    ComputeDepthHeights();
    depthLevel = IsKamikaze() ? 1 : 0;
    floorLimit = cycleFloor = depthHeights[3];
    climbDemandFront = climbDemandRear = cycleDemandFront = cycleDemandRear = 0.0f;
    const SEntityPropertySource* source = PropertySource();
    const CPropTree* tree = source && source->Kind() == SEntityPropertySource::kKindTree ? source->Tree() : nullptr;
    int32_t dive = 0;
    int32_t targetDive = 0;
    const bool hasDive = tree && SceneInt(*tree, "Dive", dive);
    const bool hasTarget = tree && SceneInt(*tree, "TargetDive", targetDive);
    if (hasDive) {
        // A level beyond the four is taken as the nearest one.
        depthLevel = IsKamikaze() ? 1 : ClampLevel(dive);
        cMatrix4 m = localMatrix;
        cVector3 at = m.Translation();
        at.y = depthHeights[static_cast<size_t>(depthLevel)];
        m.SetTranslation(at);
        SetLocalMatrix(m);
        if (hull) hull->SetTransform(GetWorldMatrix());
        StoreTransform();
    }
    if (hasTarget) depthLevel = IsKamikaze() ? 1 : ClampLevel(targetDive);
    if (!hasDive && !hasTarget && !IsKamikaze()) {
        const float y = GetWorldPosition().y;
        float best = std::fabs(y);
        depthLevel = 0;
        for (int32_t i = 1; i < kLevels; ++i) {
            const float d = std::fabs(y - depthHeights[static_cast<size_t>(i)]);
            if (d < best) {
                best = d;
                depthLevel = i;
            }
        }
    }
    PublishCameraState();
}

void MSubmarine::PublishCameraState() {
    referenceDepth = depthHeights[1];
    subStateValue = static_cast<float>(depthLevel);
    subStateFlag = needAir || IsCatapultBusy();
}

void MSubmarine::SetDepthLevel(int32_t level) {
    level = IsKamikaze() ? 1 : ClampLevel(level);
    if (level == depthLevel) return;
    depthLevel = level;
    MSubmarineDipRiseSyncMsg message;
    message.entityId = Id();
    message.depthLevel = static_cast<uint32_t>(level);
    MNetEntity::SendUpdate(this, message);
}

bool MSubmarine::HandleMessage(const MNetEntMsg& message) {
    if (const auto* dipRise = dynamic_cast<const MSubmarineDipRiseMsg*>(&message)) {
        if (dipRise->rise && depthLevel > 0) SetDepthLevel(depthLevel - 1);
        if (!dipRise->rise && depthLevel < kLevels - 1) SetDepthLevel(depthLevel + 1);
        return true;
    }
    if (const auto* sync = dynamic_cast<const MSubmarineDipRiseSyncMsg*>(&message)) {
        SetDepthLevel(static_cast<int32_t>(sync->depthLevel));
        return true;
    }
    return MShip::HandleMessage(message);
}

bool MSubmarine::CheckDeviceDepth(const SEntity* device) {
    const auto* gun = dynamic_cast<const MGun*>(device);
    const MDeviceClass* deviceClass = gun ? gun->DeviceClass() : nullptr;
    const MBulletClass* bulletClass = deviceClass ? deviceClass->GetDefaultBulletClass() : nullptr;
    if (!bulletClass || bulletClass->kind != ProjectileType::kDummySubmarine) return false;
    return GetWorldPosition().y < depthHeights[1] + 2.0f;
}

bool MSubmarine::IsShallow() {
    return GetWorldPosition().y > depthHeights[1] - 3.0f;
}

bool MSubmarine::IsNearSurface() {
    return GetWorldPosition().y > depthHeights[0] - 3.0f;
}

bool MSubmarine::IsOnSurface() {
    return GetWorldPosition().y > (depthHeights[0] + depthHeights[1]) / 3.0f;
}

int32_t MSubmarine::GetDepthBand() {
    const float y = GetWorldPosition().y;
    if (y > (depthHeights[0] + depthHeights[1]) / 3.0f) return 1;
    if (y >= depthHeights[1] - 5.0f) return periscopeOut ? 3 : 2;
    return y < (depthHeights[2] + depthHeights[3]) / 2.0f ? 5 : 4;
}

void MSubmarine::Step(float dt) {
    MShip::Step(dt);
    if (removalPending) return;
    ProbeSeaFloor();
    UpdateAir(dt);
    UpdateDepthDamage(dt);
    PublishCameraState();
}

void MSubmarine::UpdateAir(float dt) {
    const MSubmarineClass* cls = SubmarineClass();
    const MShipGlobals* globals = GetShipGlobals();
    const float refill = std::max(depthHeights[1] + 3.0f, -4.0f);
    if (GetWorldPosition().y > refill) {
        const float reload = cls ? cls->airReloadTime : 5.0f;
        air += reload > 0.0f ? dt / reload : 1.0f;
    } else if (!unlimitedAir) {
        const float runOut = cls ? cls->airRunOutTime : 120.0f;
        const float old = air;
        air -= runOut > 0.0f ? dt / runOut : 1.0f;
        // Each limit is reported as the air falls through it.
        const char* warning = nullptr;
        if (air <= globals->submarine.airNeedLimit && old > globals->submarine.airNeedLimit)
            warning = "submarineaircritical";
        else if (air <= globals->submarine.airWarningLimit && old > globals->submarine.airWarningLimit)
            warning = "submarineairlow";
        if (warning)
            if (WarningManager* warnings = WarningManager::Instance()) warnings->OnUnitEvent(warning, this);
    }
    air = std::min(air, 1.0f);
    if (air < 0.0f) {
        air = 0.0f;
        if (!deadMeat && !killed) {
            killReason = KillReason::kHarm;
            Kill(true);
        }
    }
    if (air < globals->submarine.airNeedLimit)
        needAir = true;
    else if (air > globals->submarine.airEnoughLimit)
        needAir = false;
}

void MSubmarine::UpdateDepthDamage(float dt) {
    depthDamageTimer += dt;
    if (depthDamageTimer <= 1.0f) return;
    const MShipGlobals* globals = GetShipGlobals();
    if (GetWorldPosition().y < -globals->submarine.damageDepth) {
        TakeDamage(globals->submarine.depthDamage * depthDamageTimer);
        if (WarningManager* warnings = WarningManager::Instance()) warnings->OnUnitEvent("submarinedepthdamage", this);
    }
    depthDamageTimer = 0.0f;
}

float MSubmarine::FloorHeightAt(float x, float z) const {
    const WorldOperator* worldOps = world ? world : (g_World ? g_World->worldObjects.get() : nullptr);
    float best = cTerrain::kNoGround;
    if (!worldOps) return best;
    for (SEntity* entity : worldOps->TypeList(kLandscapeType))
        if (const auto* landscape = dynamic_cast<const MLandscape*>(entity))
            best = std::max(best, landscape->GetWorldHeightAt(x, z));
    return best;
}

void MSubmarine::ProbeSeaFloor() {
    const MShipClass* cls = ShipClass();
    if (!cls) return;
    if (probePhase == 0) {
        floorLimit = cycleFloor;
        climbDemandFront = cycleDemandFront;
        climbDemandRear = cycleDemandRear;
        cycleDemandFront = cycleDemandRear = 0.0f;
        cycleFloor = depthHeights[3];
    }
    const float L = cls->length;
    const float W = cls->width;
    const float H = cls->height;
    const float v = GetForwardSpeed();
    const float ratio = GetMaxSpeed() > 0.0f ? v / GetMaxSpeed() : 0.0f;
    const float turn = GetCurrentTurnRate();
    // Local points (x across, z forward); groups 0 front, 1 rear, 2 along the turn ahead.
    struct Probe {
        float x, z;
        int32_t group;
    };
    Probe p{};
    const float ahead9 = v >= 0.0f ? L + 9.0f * v : 9.0f * v - L;
    const float ahead10 = v >= 0.0f ? L + 10.0f * v : 10.0f * v - L;
    switch (probePhase) {
    case 0:
        p = {W, 0.6f * L, 0};
        break;
    case 1:
        p = {-W, 0.6f * L, 0};
        break;
    case 2:
        p = {W, -0.6f * L, 1};
        break;
    case 3:
        p = {-W, -0.6f * L, 1};
        break;
    case 4:
        p = {2.0f * W, L, 0};
        break;
    case 5:
        p = {0.0f, L, 0};
        break;
    case 6:
        p = {-2.0f * W, L, 0};
        break;
    case 7:
        p = {2.0f * W, -L, 1};
        break;
    case 8:
        p = {0.0f, -L, 1};
        break;
    case 9:
        p = {-2.0f * W, -L, 1};
        break;
    // Along the turn: the turn term widens the probe on the side the ship turns to.
    case 10:
        p = {2.0f * W * (1.0f + 3.0f * turn * ratio), ahead9, 2};
        break;
    case 11:
        p = {0.0f, ahead10, 2};
        break;
    default:
        p = {-2.0f * W * (1.0f + 1.5f * turn * ratio), ahead9, 2};
        break;
    }
    cVector3 world;
    cVector3{p.x, 0.0f, p.z}.Transform(GetWorldMatrix(), world);
    const float ground = FloorHeightAt(world.x, world.z);
    if (ground != 0.0f) {
        const float floor = ground + H + 3.0f;
        cycleFloor = std::max(cycleFloor, floor);
        const float y = GetWorldPosition().y;
        if (probePhase < 10 && floor > y) {
            const float reach = std::max(std::hypot(p.x, p.z) - 0.6f * L, 0.1f) / std::max(std::fabs(v), 1.0f);
            const float demand = (floor - y) / reach;
            float& group = p.group == 0 ? cycleDemandFront : cycleDemandRear;
            group = std::max(group, demand);
        }
    }
    probePhase = probePhase >= 12 ? 0 : probePhase + 1;
}

float MSubmarine::PredictHeight(float t) {
    const MSubmarineClass* cls = SubmarineClass();
    t = std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, 30.0f);
    float target = std::max(depthHeights[static_cast<size_t>(depthLevel)], floorLimit);
    if (needAir || IsCatapultBusy()) target = 0.0f;
    const float y = GetWorldPosition().y;
    const float s = sullyesztoEro;
    const float accel = cls && cls->upDownAccel > 0.0f ? cls->upDownAccel : 0.25f;
    float result = y;
    const auto travel = [&](float speed) {
        const float tA = std::min(std::fabs(speed - s) / accel, t);
        const float a = speed >= s ? accel : -accel;
        return y + s * tA + 0.5f * a * tA * tA + speed * (t - tA);
    };
    if (target > y + 2.0f)
        result = std::min(travel(cls ? cls->upSpeed : 1.2f), target + 2.0f);
    else if (target < y - 2.0f)
        result = std::max(travel(-(cls ? cls->downSpeed : 1.2f)), target - 2.0f);
    return std::min(std::max(result, floorLimit), -2.5f);
}

void MSubmarine::Update(float dt) {
    MShip::Update(dt);
    // Before the overlays: they take this frame's height as the last one.
    SpawnDiveBubbles();
    UpdateCameraWaterEntry();
    UpdateWaterDistortion();
    UpdateWaterFlow(dt);
    UpdatePeriscope(dt);
}

int32_t MSubmarine::SpawnDiveBubbles() {
    const float height = GetWorldPosition().y;
    if (!hull || !(height > -15.0f && height < -3.0f) || !(height < previousHeight)) return 0;
    if (RandomUInt(1) % 15 != 0) return 0;
    return hull->SpawnSinkEffect();
}

void MSubmarine::BreakPeriscope() {
    if (periscopeState == kPeriscopeBroken) return;
    periscopeState = kPeriscopeBroken;
    repairTime = 0.0f;
    repairEndTime = GetShipGlobals()->submarine.periscopeRepairTime;
}

void MSubmarine::UpdatePeriscope(float dt) {
    if (periscopeController) periscopeController->Update(dt);
    periscopeOut = false;
    if (!periscopeNode) return;
    UpdatePeriscopeWake();
    const MSubmarineClass* cls = SubmarineClass();
    if (periscopeState == kPeriscopeBroken) {
        const bool repairing = repairPreferences[5] > 0;
        repairTime += dt * (repairing ? GetShipGlobals()->failureRepairMultiplier : 1.0f);
        if (repairTime >= repairEndTime) {
            if (hull) hull->RestorePeriscope();
            periscopeState = kPeriscopeDown;
        }
    } else if (periscopeForced && depthLevel == 1) {
        const float y = GetWorldPosition().y;
        if (y > depthHeights[1] - 2.5f && y < depthHeights[1] + 2.5f) periscopeState = kPeriscopeUp;
    }
    cMatrix4 m = periscopeNode->GetLocalMatrix();
    cVector3 at = m.Translation();
    if (periscopeState == kPeriscopeUp) {
        const float top = periscopeY + (cls ? cls->periscopeMoveRange : 10.0f);
        at.y = std::min(at.y + 5.0f * dt, top);
        periscopeOut = at.y >= top - 1.0f;
    } else {
        at.y = std::max(at.y - 3.0f * dt, periscopeY);
    }
    m.SetTranslation(at);
    periscopeNode->SetLocalMatrix(m);
    if (auto* subHull = dynamic_cast<MSubmarineHull*>(hull.get())) subHull->RaisePeriscopeShape(at.y - periscopeY);
}

void MSubmarine::Save(cPropertySink& visitor) const {
    MShip::Save(visitor);
    visitor.BeginTable("_submarine");
    visitor.BeginTable("airSupply");
    visitor.WriteField("air", cTypedValue::Float(air));
    visitor.WriteField("needAir", cTypedValue::Bool(needAir));
    visitor.WriteField("unlimitedAir", cTypedValue::Bool(unlimitedAir));
    visitor.EndTable();
    visitor.WriteField("depthLevel", cTypedValue::Int(depthLevel));
    visitor.WriteField("periscopeState", cTypedValue::Int(periscopeState));
    visitor.WriteField("periscopeY", cTypedValue::Float(periscopeY));
    visitor.WriteField("periscopeOut", cTypedValue::Bool(periscopeOut));
    visitor.WriteField("sullyesztoEro", cTypedValue::Float(sullyesztoEro));
    visitor.EndTable();
}

void MSubmarine::Load() {
    MShip::Load();
    LoadSaved();
    FindCatapult();
}

void MSubmarine::LoadSaved() {
    const SEntityPropertySource* source = PropertySource();
    if (!source || source->Kind() != SEntityPropertySource::kKindSaved) return;
    const cScriptValue saved = GetSaveTable().Field("_submarine");
    if (!saved.IsTable()) return;
    const cScriptValue supply = saved.Field("airSupply");
    const float savedAir = supply.Field("air").ToFloatOr(air);
    air = std::isfinite(savedAir) ? std::clamp(savedAir, 0.0f, 1.0f) : air;
    needAir = supply.Field("needAir").ToBoolOr(needAir);
    unlimitedAir = supply.Field("unlimitedAir").ToBoolOr(unlimitedAir);
    // Saved levels outside the four are taken as the nearest one.
    depthLevel = IsKamikaze() ? 1 : ClampLevel(saved.Field("depthLevel").ToIntOr(depthLevel));
    const int32_t state = saved.Field("periscopeState").ToIntOr(periscopeState);
    periscopeState = state >= kPeriscopeDown && state <= kPeriscopeBroken ? state : kPeriscopeDown;
    const float y = saved.Field("periscopeY").ToFloatOr(periscopeY);
    if (std::isfinite(y)) periscopeY = y;
    periscopeOut = saved.Field("periscopeOut").ToBoolOr(periscopeOut);
    const float force = saved.Field("sullyesztoEro").ToFloatOr(sullyesztoEro);
    if (std::isfinite(force)) sullyesztoEro = force;
}

cVector3 MSubmarine::FindPeriscopeSight() const {
    const MVehicleClass* cls = VehicleClass();
    if (cls && cls->movieCameraPositions)
        for (const MMovieCameraPosition& place : cls->movieCameraPositions->positions)
            if (place.present && place.name.EqualsNoCase("periscope_sight")) return place.frame.Translation();
    return {0.0f, 10.0f, 0.0f};
}

void MSubmarine::UpdatePeriscopeWake() {
    // The periscope's view line from 10 m below its sight up to it, in the world.
    const cMatrix4& frame = periscopeNode->WorldMatrix();
    cVector3 a;
    cVector3 b;
    TransformPoint(a, periscopeSight - cVector3{0.0f, 10.0f, 0.0f}, frame);
    TransformPoint(b, periscopeSight, frame);
    const cWaterEnvironment* water = g_World ? g_World->waterEnvironment.Get() : nullptr;
    const float w = water ? water->GetWaterHeight(a.x, a.z) : 0.0f;
    if (!(w > a.y && w < b.y)) {
        if (periscopeWaveEffect) {
            periscopeWaveEffect->Stop();
            periscopeWaveEffect->autoRelease = true;
            periscopeWaveEffect.Reset();
        }
        return;
    }
    const cVector3 crossing = a + (b - a) * ((w - a.y) / (b.y - a.y));
    if (!periscopeWaveEffect) {
        const MSubmarineClass* cls = SubmarineClass();
        cRefPtr<cEffectDef> def;
        if (cls && cls->periscopeWave > 0) def.Attach(GetEffectById(cls->periscopeWave, false));
        if (!def) return;
        periscopeWaveEffect.Attach(CreateEffect(def.Get(), cMatrix4()));
        if (!periscopeWaveEffect) return;
    }
    // The wake runs along the submarine's heading at its speed.
    cMatrix4 pose;
    const float s = std::sin(heading);
    const float c = std::cos(heading);
    pose.SetAxis(0, {c, 0.0f, -s});
    pose.SetAxis(1, {0.0f, 1.0f, 0.0f});
    pose.SetAxis(2, {s, 0.0f, c});
    pose.SetTranslation(crossing);
    periscopeWaveEffect->SetLocalMatrix(pose);
    periscopeWaveEffect->SetLevel(GetForwardSpeed());
    // Scaled to the ship's top speed like its bow wave (none for a boat that cannot move).
    const float top = WaveReferenceSpeed();
    periscopeWaveEffect->SetScale(top > 0.0f ? 1.0f / top : 0.0f);
}
