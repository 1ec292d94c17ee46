#include "units/classes/PlaneClass.h"

#include "core/DebugLog.h"
#include "core/helpers/Interpolation.h"
#include "scene/resources/Aux.h"
#include "scene/resources/SceneGeometryResource.h"
#include "script/ScriptValue.h"
#include "units/FragileClass.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneKinds.h"
#include "units/classes/VehicleClassUsage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

float Number(const cScriptValue& entry, const char* key) {
    return entry.Field(key).ToFloat();
}

// The elements 1, 2, ... of an array of numbers, up to the first nil.
std::vector<int32_t> IntegerArray(const cScriptValue& array) {
    std::vector<int32_t> out;
    if (!array.IsTable()) return out;
    for (int32_t i = 1; i < 4096; ++i) {
        const cScriptValue element = array.Index(i);
        if (element.IsNil()) break;
        out.push_back(element.ToInt());
    }
    return out;
}

void ReadPartAnim(const cScriptValue& table, const char* key, MPlanePartAnimDef& out) {
    const cScriptValue entry = table.Field(key);
    out = MPlanePartAnimDef{};
    if (!entry.IsTable()) return;
    out.present = true;
    out.firstFrame = entry.Index(1).ToFloat();
    out.lastFrame = entry.Index(2).ToFloat();
    const cScriptValue count = entry.Index(3);
    out.time = count.IsNil() ? std::fabs(out.lastFrame - out.firstFrame) : count.ToFloat();
}

// The first object of the name in the model's list order, or null.
const MAux* FirstAux(const cSceneGeometryResource& model, const char* name) {
    for (const MAux* aux : model.AuxObjects())
        if (aux && std::strcmp(aux->identifier.CStr(), name) == 0) return aux;
    return nullptr;
}

// The frame of a point set: its three-point frame, or the first point with no rotation.
cMatrix4 AuxFrame(const MAux& aux) {
    if (aux.points.size() >= 3) return FrameFromModelPoints(aux.points[0], aux.points[1], aux.points[2]);
    cMatrix4 frame;
    if (!aux.points.empty()) frame.SetTranslation(aux.points[0]);
    return frame;
}

} // namespace

MPlaneClass::MPlaneClass(VehicleKind kind) : MVehicleClass(kind) {}

MPlaneClass::~MPlaneClass() = default;

void MPlaneClass::Prepare(bool enemyVariant) {
    // IsEnemyVehicleClass is false without a local player.
    MVehicleClass::Prepare(enemyVariant || IsEnemyVehicleClass(ClassIndex()));
}

void MPlaneClass::LoadClass(const cScriptValue& entry) {
    MVehicleClass::LoadClass(entry);
    MPlaneGlobals* tuning = GetPlaneGlobals();
    sPlaneDynamicsTuning& mirror = MutablePlaneDynamicsMirror();

    entry.Field("ShortName").ToStringOr(shortName, "");
    numEngines = entry.Field("NumEngines").ToInt();
    jetEngines = entry.Field("JetEngines").ToBool();
    accel = Number(entry, "Accel");
    if (tuning->dynamics.accelCheatMul > 1.0f) {
        accel *= tuning->dynamics.accelCheatMul * tuning->dynamics.accelCheatMulMul;
    } else {
        tuning->dynamics.accelCheatMul = 1.0f;
        mirror.accelCheatMul = 1.0f;
    }
    yDrag = Number(entry, "YDrag");
    xDrag = Number(entry, "XDrag");
    extRotAccel = Number(entry, "ExtRotAccel");
    stallRotAccel = Number(entry, "StallRotAccel");
    waterRotAccel = Number(entry, "WaterRotAccel");
    airBrakeDrag = Number(entry, "AirBrakeDrag");
    wheelBrake = Number(entry, "WheelBrake");
    bombControlLimit = Number(entry, "BombControlLimit");
    bombDelay = Number(entry, "BombDelay");
    stallSpd = Number(entry, "StallSpd");
    maxSpd = Number(entry, "MaxSpd");
    travelSpeed = Number(entry, "TravelSpeed");
    swimHeight = Number(entry, "SwimHeight");
    minWaterSpd = Number(entry, "MinWaterSpd");
    maxWaterSpd = Number(entry, "MaxWaterSpd");
    waterDecel = Number(entry, "WaterDecel");
    waterUnSpring = Number(entry, "WaterUnSpring");
    rollSpd = Number(entry, "RollSpd");
    pitchSpd = Number(entry, "PitchSpd");
    yawSpd = Number(entry, "YawSpd");
    turnRollSpd = Number(entry, "TurnRollSpd");
    yawLimitAngle = Number(entry, "YawLimitAngle");
    pitchLimitAngle = Number(entry, "PitchLimitAngle");
    yawRollRatio = Number(entry, "YawRollRatio");
    slideRatio = Number(entry, "SlideRatio");
    rollAccel = Number(entry, "RollAccel");
    pitchAccel = Number(entry, "PitchAccel");
    yawAccel = Number(entry, "YawAccel");
    cameraDistance = entry.Field("KameraMogotte").ToFloatOr(10.0f);
    cameraHeight = entry.Field("KameraFolotte").ToFloatOr(2.5f);
    dragPitchRatio = Number(entry, "DragPitchRatio");
    negativePitchRatio = Number(entry, "NegativePitchRatio");
    turnRoll = Number(entry, "TurnRoll");
    turnRollLeader = Number(entry, "TurnRollLeader");
    rollMaxforceLimit = Number(entry, "RollMaxforceLimit");
    pitchMaxforceLimit = Number(entry, "PitchMaxforceLimit");
    turnCircleRadius = Number(entry, "TurnCircleRadius");
    {
        const cScriptValue height = entry.Field("WheelHeight");
        const cScriptValue pitch = entry.Field("GroundPitch");
        hasWheels = !height.IsNil() && !pitch.IsNil();
        if (hasWheels) {
            wheelHeight = height.ToFloat();
            groundPitch = pitch.ToFloat();
        }
    }
    waterPitch = Number(entry, "WaterPitch");
    glideRate = Number(entry, "GlideRate");
    carrierBased = entry.Field("CarrierBased").ToBool();
    dropAngle = Number(entry, "DropAngle");
    kamikazeBulletClass = entry.Field("KamikazeBulletClass").ToInt();
    entry.Field("Wreck").ToStringOr(wreck, "");
    explosionEfx = entry.Field("ExplosionEfx").ToInt();
    shellsEfx = entry.Field("ShellsEfx").ToInt();
    engineEfxes = IntegerArray(entry.Field("EngineEfxes"));
    engineEfxFrames.assign(engineEfxes.size(), cMatrix4{});
    engineFireEfx = entry.Field("EngineFireEfx").ToInt();
    damageSmokeEfx = IntegerArray(entry.Field("DamageSmokeEfx"));
    wingTipEfx = entry.Field("WingTipEfx").ToInt();
    {
        const cScriptValue door = entry.Field("BayDoor");
        if (door.IsTable()) {
            bayDoorOpenAngle = Number(door, "OpenAngle");
            bayDoorClosedAngle = Number(door, "ClosedAngle");
            bayDoorTimeToOpen = Number(door, "TimeToOpen");
        }
    }
    bowWaves.clear();
    for (const int32_t effect : IntegerArray(entry.Field("BowWaves")))
        bowWaves.push_back({effect, cVector3{}});
    {
        const float reload = Number(entry, "ParaReload");
        paraReload = reload != 0.0f ? 1.0f / reload : 0.0f;
    }
    {
        const bool large = Kind() == VehicleKind::LevelBomber || Kind() == VehicleKind::LargeReconPlane;
        gearsPullTime = entry.Field("GearsPullTime").ToFloatOr(large ? 4.0f : 2.5f);
    }
    {
        const cScriptValue anims = entry.Field("PartAnims");
        ReadPartAnim(anims, "Gears", gearsAnim);
        ReadPartAnim(anims, "Wings", wingsAnim);
        ReadPartAnim(anims, "BayDoor", bayDoorAnim);
    }
    turboTime = entry.Field("TurboTime").ToFloatOr(0.0f);
    turboRechargingTime = entry.Field("TurboRechargingTime").ToFloatOr(0.0f);
    turboStrength = entry.Field("TurboStrength").ToFloatOr(1.0f);
    turboControlLimit = entry.Field("TurboControlLimit").ToFloatOr(1.0f);
    if (turboStrength <= 1.0f) turboTime = 0.0f;
}

bool MPlaneClass::Validate() {
    if (!(kamikazeBulletClass > 0)) {
        DebugPrintf("ERROR : 'KamikazeBulletClass' wrong/undefined!");
        return false;
    }
    if (bombControlLimit == 0.0f) {
        DebugPrintf("ERROR : BombControlLimit == 0");
        return false;
    }
    if (!(dropAngle > 0.0f)) {
        DebugPrintf("ERROR : DropAngle <= 0");
        return false;
    }
    // Every flight step divides by the stall speed and the drag by the maximum speed.
    if (!(stallSpd > 0.0f)) {
        DebugPrintf("ERROR : StallSpd <= 0");
        return false;
    }
    if (!(maxSpd > 0.0f)) {
        DebugPrintf("ERROR : MaxSpd <= 0");
        return false;
    }
    if (yDrag == 0.0f) yDrag = 1.0f;
    if (xDrag == 0.0f) xDrag = 1.0f;
    if (extRotAccel == 0.0f) extRotAccel = 0.5235988f;
    if (rollAccel == 0.0f) rollAccel = 2.0f * rollSpd;
    if (pitchAccel == 0.0f) pitchAccel = 2.0f * pitchSpd;
    if (yawAccel == 0.0f) yawAccel = 2.0f * yawSpd;

    dragFactor = accel / maxSpd / maxSpd;
    {
        const float denominator = dragFactor * (airBrakeDrag + 1.0f);
        airBrakeDiveSpeed = denominator > 0.0f ? std::sqrt(kGravity / denominator) : 0.0f;
    }
    fixedOne[0] = fixedOne[1] = 1.0f;

    sinYawLimit = std::sin(yawLimitAngle);
    sinPitchLimit = std::sin(pitchLimitAngle);
    tanDropAngle = std::tan(dropAngle);
    tanReducedDropAngle = std::tan(0.7f * dropAngle);

    groundAttitude = cVector3{0.0f, std::cos(groundPitch), std::sin(groundPitch)};
    waterAttitude = cVector3{0.0f, std::cos(waterPitch), std::sin(waterPitch)};
    fixedZero = 0.0f;
    fixedTransform.SetIdentity();
    fixedValues[0] = 0.0f;
    fixedValues[1] = 1.3f;
    fixedValues[2] = 3.0f;

    const sPlaneDynamicsTuning& tuning = GetPlaneGlobals()->dynamics;
    climbAngleAtLevelFlight = MaxClimbPitch(tuning.spd.levelFlight * stallSpd);
    climbAngleAtTravelSpeed = MaxClimbPitch(travelSpeed);
    reducedClimbAngle = 0.6f * climbAngleAtLevelFlight;

    turnRadius = TurnRadius();
    turnCircleRadius = std::max(GetPlaneGlobals()->pilot.general.minTurnCircle, 1.1f * turnRadius);

    maxWaterSpd = std::min(maxWaterSpd, GetStallSpeed() * (minWaterSpd != 0.0f ? 1.5f : 2.2f));
    {
        const float s = tuning.spd.levelFlight * stallSpd;
        waterDecel = s != 0.0f ? accel / (1.6f * s * s) : 0.0f;
    }

    floatOffset = -boxMin.y - swimHeight;
    modelExtent = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = axis == 0 ? boxMin.x : axis == 1 ? boxMin.y : boxMin.z;
        const float high = axis == 0 ? boxMax.x : axis == 1 ? boxMax.y : boxMax.z;
        modelExtent = std::max(modelExtent, std::max(-low, high));
    }
    return true;
}

void MPlaneClass::InitModelPoints() {
    MVehicleClass::InitModelPoints();
    const cSceneGeometryResource* model = Model();
    if (!model) return;
    boxMin = model->boundingBox.min;
    boxMax = model->boundingBox.max;

    if (const MAux* cockpit = FirstAux(*model, "cockpitview"); cockpit && !cockpit->points.empty())
        cockpitViewPos = cockpit->points[0];

    sights.clear();
    for (int32_t i = 0; i < kMaxSights; ++i) {
        const MAux* sight = model->GetAux("sight", i);
        if (!sight || sight->points.size() < 3) break;
        sights.push_back(FrameFromModelPoints(sight->points[0], sight->points[1], sight->points[2]));
    }

    if (const MAux* ground = FirstAux(*model, "groundpoint"); ground && ground->points.size() >= 3) {
        const cVector3& a = ground->points[0];
        cVector3 n;
        cVector3::Cross(n, ground->points[1] - a, ground->points[2] - a);
        if (n.y < 0.0f) n = n * -1.0f;
        Vec3NormalizeTo(n, n);
        if (n.y > 0.0f) {
            groundPitch = std::atan2(n.z, n.y);
            wheelHeight = -cVector3::Dot(n, a) / n.y;
            hasWheels = true;
        }
    }

    modelMiddleZ = 0.5f * (boxMin.z + boxMax.z);

    engineFirePoints.clear();
    for (int32_t i = 0; i < numEngines && i < 64; ++i) {
        const MAux* fire = model->GetAux("enginefire", i);
        engineFirePoints.push_back(fire && !fire->points.empty() ? fire->points[0] : cVector3{});
    }
    for (size_t i = 0; i < bowWaves.size(); ++i) {
        const MAux* wave = model->GetAux("wave", static_cast<int32_t>(i + 1));
        if (wave && !wave->points.empty()) bowWaves[i].position = wave->points[0];
    }
    shellFrames.clear();
    for (int32_t i = 1; const MAux* shell = model->GetAux("shell", i); ++i)
        shellFrames.push_back(AuxFrame(*shell));
    for (size_t i = 0; i < engineEfxes.size(); ++i) {
        const MAux* jet = model->GetAux("jet", static_cast<int32_t>(i + 1));
        if (jet) engineEfxFrames[i] = AuxFrame(*jet);
    }
    wingTips.clear();
    contrailPoints.clear();
    if (wingTipEfx != 0) {
        for (int32_t i = 1; const MAux* tip = model->GetAux("wingtip", i); ++i) {
            if (tip->points.empty()) break;
            wingTips.push_back({wingTipEfx, tip->points[0]});
        }
        for (int32_t i = 1; const MAux* trail = model->GetAux("contrail", i); ++i) {
            if (trail->points.empty()) break;
            contrailPoints.push_back(trail->points[0]);
        }
    }
    collisionPoints.clear();
    for (int32_t i = 0; const MAux* probe = model->GetAux("collipos", i); ++i) {
        if (probe->points.empty()) break;
        collisionPoints.push_back(probe->points[0]);
    }
    if (collisionPoints.empty()) {
        const float width = boxMax.x - boxMin.x;
        collisionPoints = {{0.0f, 0.96f * boxMax.y, 0.96f * boxMin.z},
                           {-0.49f * width, 0.0f, 0.0f},
                           {0.49f * width, 0.0f, 0.0f},
                           {0.0f, 0.96f * boxMin.y, 0.96f * boxMax.z}};
    }
}

std::unique_ptr<SEntity> MPlaneClass::CreateInstance(uint16_t netId) {
    std::unique_ptr<MPlane> plane = CreatePlaneOfKind(Kind(), static_cast<int32_t>(netId));
    plane->AttachClass(this);
    return plane;
}

float MPlaneClass::GetStallSpeed() const {
    return GetPlaneGlobals()->dynamics.spd.levelFlight * stallSpd;
}

float MPlaneClass::GetSafeSpeed() const {
    return GetPlaneGlobals()->dynamics.spd.safeSpeedMul * stallSpd;
}

float MPlaneClass::GetStallLimitSpeed() const {
    return GetPlaneGlobals()->dynamics.spd.stallRangeMax * stallSpd;
}

float MPlaneClass::GetNewTravelSpeed() const {
    return travelSpeed * GetPlaneGlobals()->dynamics.spd.newTravelSpeedMul;
}

float MPlaneClass::DragForce(float speed, float power, float pitch, float airBrake, float pitchControl) const {
    const sPlaneDynamicsTuning& d = PlaneDynamicsMirror();
    const float f = std::clamp(1.0f - power, 0.0f, 1.0f);
    const float vmax = LerpClamped(0.0f, maxSpd * d.minDragSpdMul, d.maxDragPitch, maxSpd * d.maxDragSpdMul, pitch);
    const float v = std::max(speed, vmax);
    const float sign = v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f;
    return -sign * v * v * dragFactor * (1.0f + glideRate * f * f + dragPitchRatio * std::fabs(pitchControl)) *
           (1.0f + airBrakeDrag * airBrake);
}
