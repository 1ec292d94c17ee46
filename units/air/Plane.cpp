#include "units/air/Plane.h"

#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "core/helpers/Interpolation.h"
#include "core/math/Scalar.h"
#include "core/random/RandomThreads.h"
#include "net/messages/PlaneMsgs.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/3dNode.h"
#include "scene/MeshSubset.h"
#include "scene/anim/AnimationPlayer.h"
#include "script/ScriptLock.h"
#include "script/ScriptValue.h"
#include "script/proptree/PropTree.h"
#include "script/proptree/PropValue.h"
#include "units/BulletClass.h"
#include "units/air/DamageSmoke.h"
#include "units/air/PartAnims.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneMath.h"
#include "units/air/PlaneShootingList.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/PlaneSync.h"
#include "units/air/PlaneWanderer.h"
#include "units/air/RotorManager.h"
#include "units/bases/AirBaseRunway.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/VehicleClass.h"
#include "units/net/NetEntity.h"
#include "units/weapons/BulletClassRegistry.h"
#include "units/weapons/UnitHelperBot.h"
#include "world/GameWorld.h"
#include "world/NoseArt.h"
#include "world/ScoringEvents.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/PropRead.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

// Every constructed plane takes the next of 0..11, which spreads the full syncs over the steps.
std::atomic<uint8_t>& SequenceCounter() {
    static std::atomic<uint8_t> counter{0};
    return counter;
}

uint8_t NextSequenceNumber() {
    std::atomic<uint8_t>& counter = SequenceCounter();
    uint8_t taken = counter.load();
    while (!counter.compare_exchange_weak(taken, static_cast<uint8_t>(taken >= 11 ? 0 : taken + 1))) {
    }
    return taken;
}

// The model's decal material that carries a player's emblem.
constexpr const char* kNoseArtShader = "pimpdecal.shfx";

int32_t SessionMode() {
    return g_World ? g_World->session.Mode() : 0;
}

} // namespace

float QuantizePlaneControl(float value) {
    if (!std::isfinite(value)) return 0.0f;
    const float scaled = std::clamp(value * 127.0f + 128.5f, -1.0f, 300.0f);
    const int32_t q = static_cast<int32_t>(scaled);
    if (q >= 255) return 1.0f;
    if (q <= 1) return -1.0f;
    return static_cast<float>(q - 128) / 127.0f;
}

MPlane::MPlane(bool lowRange, int32_t wantedId)
    : MVehicle(lowRange, wantedId), sequenceNumber(NextSequenceNumber()),
      dynamics(std::make_unique<MPlaneDynamics>(&flight)), rotorManager(std::make_unique<MRotorManager>(this)),
      damageSmoke(std::make_unique<MDamageSmoke>(this)), wanderer(std::make_unique<PlaneWanderer>(this)) {
    SetTypeCode(EntityType::kPlane);
    flight.water = &worldWater;
    flight.planestate = PlaneState::kNone;
    flight.planeflown = 0.0f;
}

MPlane::~MPlane() {
    // The pilot's commands go first, while the parts they hand back on leaving (the wanderer a
    // final approach switched off) still exist; left to the members' order they would go after them.
    pilotBot.reset();
    if (shootingListIn) RemoveFromShootingList();
    StopShellEffects();
    StopWingEffects();
    StopLowAltitudeEffects();
}

// The director takes the plane's skill level when it is made.
void MPlane::CreateWeaponDirector() {
    if (!helperBot) helperBot = std::make_unique<MUnitHelperBot>(this);
}

void MPlane::AddToShootingList() {
    shootingListIn = true;
    PlaneShootingList::Get().Add(this);
}

void MPlane::RemoveFromShootingList() {
    shootingListIn = false;
    PlaneShootingList::Get().Remove(this);
}

void MPlane::SetKind(int32_t typeCode, int32_t categoryValue) {
    SetTypeCode(typeCode);
    category = categoryValue;
}

bool MPlane::IsType(int32_t code) const {
    return code == 1 || code == 2 || code == 4 || code == 5 || code == EntityType::kPlane || SEntity::IsType(code);
}

void MPlane::JoinWorldList() {
    SGameEntity::JoinWorldList();
    if (!world) return;
    for (int32_t code : {2, 4, 5, 15})
        world->JoinTypeList(code, this);
    if (type != EntityType::kPlane) world->JoinTypeList(type, this);
}

void MPlane::LeaveWorldList() {
    SGameEntity::LeaveWorldList();
    if (!world) return;
    for (int32_t code : {2, 4, 5, 15})
        world->LeaveTypeList(code, this);
    if (type != EntityType::kPlane) world->LeaveTypeList(type, this);
}

void MPlane::AttachClass(MPlaneClass* cls) {
    SetVehicleClass(cls);
    planeClass = cls;
    dynamics->SetClass(cls);
}

uint8_t MPlane::CurrentSequencePhase() {
    return SequenceCounter().load();
}

SEntity* MPlane::Squadron() const {
    if (squadronId == 0) return nullptr;
    return MPlaneSquadron::FromEntity(EntityFromGameId(squadronId));
}

SEntity* MPlane::GetTopUnit() {
    SEntity* squadron = Squadron();
    return squadron ? squadron : this;
}

// --- Initialisation ---

void MPlane::Activate() {
    MVehicle::Activate();
    const bool first = !planeInitialised;
    InitPlane();
    PrepareModelParts();
    // A plane made from spawn properties mounts its weapons here, so that the initialisation
    // pass that activates the plane also activates and loads its new platforms: the spawn's
    // equipment (none for an index of 0 or below, or one the class does not have), then on every
    // platform still empty its default weapon.
    const SEntityPropertySource* source = PropertySource();
    if (!first || !source || source->Kind() != SEntityPropertySource::kKindTree) return;
    const CPropTree* properties = source->Tree();
    if (properties && PropRead::IsType(*properties, "Equipment", kPropInt))
        originalEquipmentIndex = PropRead::Int(*properties, "Equipment");
    const MVehicleClass* unitClass = VehicleClass();
    const MEquipment* entry =
        unitClass && originalEquipmentIndex > 0 ? unitClass->GetEquipment(originalEquipmentIndex) : nullptr;
    CreatePlatforms(entry ? *entry : MEquipment{}, true, nullptr);
}

void MPlane::InitPlane() {
    if (planeInitialised) return;
    planeInitialised = true;
    gearsCommand = 0;
    turboCharge = planeClass && planeClass->turboTime > 0.0f ? 1.0f : 0.0f;
    flight.sessionMode = SessionMode();
    flight.matrix = flight.previousMatrix = GetWorldMatrix();
    if (planeClass) {
        // The plane has fixed slots for its collision probes and contrails; a class with more
        // keeps the first ones.
        collisionParts = planeClass->collisionPoints;
        if (collisionParts.size() > kMaxCollisionParts) {
            DebugPrintf("MPlane: class %s has %zu collision points; the first %zu are used", planeClass->Name().CStr(),
                        collisionParts.size(), kMaxCollisionParts);
            collisionParts.resize(kMaxCollisionParts);
        }
        contrailCount = std::min(planeClass->contrailPoints.size(), kContrailSlots);
        if (planeClass->contrailPoints.size() > kContrailSlots)
            DebugPrintf("MPlane: class %s has %zu contrail points; the first %zu are used", planeClass->Name().CStr(),
                        planeClass->contrailPoints.size(), kContrailSlots);
        for (size_t i = 0; i < contrailCount; ++i)
            contrailPoints[i] = planeClass->contrailPoints[i];
        wingTipPoints.clear();
        for (const MPlaneEffectPoint& tip : planeClass->wingTips)
            wingTipPoints.push_back(tip.position);
        StopLowAltitudeEffects();
        lowAltitudeEffects.clear();
        for (const MPlaneEffectPoint& wave : planeClass->bowWaves)
            lowAltitudeEffects.push_back(LowAltitudeEffect{wave.effect, wave.position, nullptr});
    }
    kamikazeBullet = planeClass ? GetBulletClass(planeClass->kamikazeBulletClass) : nullptr;
    flight.yawBoost = 1.0f;
    dynamics->Reset();
    partAnims = std::make_unique<MPartAnims>();
    if (planeClass) partAnims->Setup(planeClass->gearsAnim, planeClass->wingsAnim, planeClass->bayDoorAnim);
    // The frames show on the model's animation "default"; a plane without its model yet shows
    // them once it has one.
    partAnims->SetFrameSink([this](float frame) {
        if (!modelRoot) return false;
        cAnimationPlayer player(modelRoot);
        player.SetFrame(player.FindAnimation("default"), frame, 1);
        return true;
    });
    rollFactor = pitchFactor = pwrFactor = 1.0f;
    engFactors = {1.0f, 1.0f, 1.0f, 1.0f};
    rollShake = pitchShake = pwrShake = 0.0f;
    rotorManager->Init(flight.planestate == PlaneState::kFlying);
    UpdateAttitude();
    UpdateHudFlags();
}

void MPlane::Load() {
    MVehicle::Load();
    ApplyNoseArt();
    const SEntityPropertySource* source = PropertySource();
    if (source && source->Kind() == SEntityPropertySource::kKindTree) {
        ReadCreationProperties(source->Tree());
    } else if (source && source->Kind() == SEntityPropertySource::kKindSaved) {
        InitPlane();
        // The pilot first: the record holds its command stack.
        pilotBot = std::make_unique<MPilotBot>(this);
        ReadSaveRecord(GetSaveTable().Field("_plane"));
    }
    FinishLoad();
}

void MPlane::FinishLoad() {
    // The scripts find a plane's squadron by its network id.
    if (const SEntity* wing = Squadron()) {
        cLockGuard guard(GetScriptLock());
        const cScriptValue table = GetScriptTable();
        if (table.IsTable()) table.SetFieldInt("SquadronID", static_cast<int32_t>(wing->Id()));
    }
}

void MPlane::ApplyNoseArt() {
    if (SessionMode() == 0 || ownerSlot < 0 || ownerSlot >= GameWorld::kSlots) return;
    const PlayerRecord* player = g_World->PositionRecord(ownerSlot);
    c3dNode* root = GetSceneNode();
    if (!player || !root) return;
    const cString name = PlayerNoseArtPath(*player);
    cRenderer* renderer = cRenderer::Instance();
    if (name.Length() == 0 || !renderer) return;
    // The material keeps its own reference; the one the fetch gave is released here.
    cRefPtr<cTexture> texture;
    texture.Attach(renderer->GetTexture(name));
    if (texture) SetTextureByShaderName(root, kNoseArtShader, texture.Get(), 0);
}

void MPlane::ReadCreationProperties(const CPropTree* properties) {
    InitPlane();
    const float travel = planeClass ? planeClass->travelSpeed : 0.0f;
    if (properties) {
        if (PropRead::Has(*properties, "ShipYardLaunch"))
            launchTimer = PropRead::Bool(*properties, "ShipYardLaunch") ? 5.0f : -1.0f;
        if (PropRead::Has(*properties, "Velocity"))
            dynamics->SetForwardSpeed(std::min(PropRead::Float(*properties, "Velocity") / 3.6f, travel));
        if (PropRead::Has(*properties, "VelocitySI"))
            dynamics->SetForwardSpeed(std::min(PropRead::Float(*properties, "VelocitySI"), travel));
        if (const CPropValue* v = properties->Find("Vel3D"); v && v->Type() == kPropVector)
            dynamics->SetWorldVelocity(v->GetVector());
    }
    int32_t state = PlaneState::kFlying;
    if (properties && PropRead::IsType(*properties, "State", kPropInt)) state = PropRead::Int(*properties, "State");
    SetStateRaw(state);
    FindPilotGuns();
    if (SessionMode() != 2) {
        if (HasGunnerGuns()) CreateWeaponDirector();
        pilotBot = std::make_unique<MPilotBot>(this);
    }
    if (properties && PropRead::IsType(*properties, "SubType", kPropInt))
        category = PropRead::Int(*properties, "SubType");
}

// --- Controls ---

void MPlane::SetControlRecord(const PlaneNetControlRecord& record) {
    netControlRecord = record;
    netControlPending = true;
}

void MPlane::ApplyControlRecord() {
    if (externallyDriven || !netControlPending) return;
    PlaneNetControlRecord record = netControlRecord;
    if (flight.planestate < 4 || flight.planestate > 7) record.airBrake = 1.0f;
    if (IsType(23) && !hasPilotGuns) record.power = 1.0f;
    ApplyControlValues(record);
    netControlPending = false;
}

void MPlane::ApplyControlValues(const PlaneNetControlRecord& record) {
    yawInput = QuantizePlaneControl(record.yaw);
    pitchInput = QuantizePlaneControl(record.pitch);
    rollInput = QuantizePlaneControl(record.roll);
    float power = 0.0f;
    if (!(IsType(23) && !hasPilotGuns)) {
        if (record.turboButton) {
            turboActive = turboCharge > 0.0f && !turboLocked;
            power = 1.0f;
        } else {
            turboActive = false;
            turboLocked = false;
            power = QuantizePlaneControl(record.power);
        }
    } else {
        if (record.turboButton && turboCharge > 0.0f) turboActive = true;
        if (turboCharge <= 0.0f) turboActive = false;
        power = turboActive ? 1.0f : 0.0f;
    }
    pwrInput = power;
    airBrakeInput = QuantizePlaneControl(record.airBrake);
    gunFire = deadMeat ? false : record.gunFire;
    turboInput = record.turboInput;
}

void MPlane::LatchControls() {
    flight.yawF = yawInput;
    flight.pitchF = pitchInput;
    flight.rollF = rollInput;
    flight.pwrF = pwrInput;
    flight.airBrakeF = airBrakeInput;
    flight.turboEngaged = turboActive;
    flight.turboInput = turboInput;
    latchedGunFire = gunFire;
    flight.yawInput = yawInput;
    flight.pitchInput = pitchInput;
    flight.pwrInput = pwrInput;
}

void MPlane::SetPlayerControllable(bool on) {
    if (on && !playerControllable) pwrInput = flight.planestate == PlaneState::kFlying ? 1.0f : 0.0f;
    playerControllable = on;
}

bool MPlane::IsReadyForPlayer() const {
    if (!playerControllable || launchTimer > 0.0f || deadMeat) return false;
    if (partAnims && partAnims->wings.present && partAnims->wings.currentState != 1.0f) return false;
    const int32_t state = flight.planestate;
    return state == PlaneState::kLifting || state == PlaneState::kWater || state == PlaneState::kFlying ||
           (state == PlaneState::kRunway && !flight.planelanded);
}

void MPlane::SetGears(int32_t command, bool force) {
    gearsCommand = command;
    if (!force || command == 0) return;
    gearsDownCommanded = command == 1;
    if (partAnims) partAnims->gears.Jump(command == 1 ? 1 : 0);
}

void MPlane::ObserveTransform(const cVector3& position, const cVector3& forward, const cVector3& up, float time) {
    controlEstimator.Observe(position, forward, up, time, planeClass);
}

void MPlane::SetLocalFrame(float px, float py, float pz, float fx, float fy, float fz, float ux, float uy, float uz,
                           float time) {
    MVehicle::SetLocalFrame(px, py, pz, fx, fy, fz, ux, uy, uz, time);
    ObserveTransform(localMatrix.Translation(), localMatrix.Axis(2), localMatrix.Axis(1), time);
}

// --- States ---

int32_t MPlane::RequestState(int32_t newState, bool force) {
    const int32_t current = flight.planestate;
    const int32_t mode = SessionMode();
    if (current == PlaneState::kLocked && newState == PlaneState::kRunway && mode == 2) return current;
    if (!force && newState == current) return current;
    if (mode == 2) {
        const bool flightStates = current >= 4 && current <= 7 && newState >= 4 && newState <= 7;
        if (newState == PlaneState::kLifting || flightStates) SetStateLocal(newState);
        return 0;
    }
    // Single play and host: the state-change message, whose handler makes the change on every
    // machine (this one included).
    PostChangeState(newState);
    return 0;
}

void MPlane::RequestLock() {
    if (flight.planestate != PlaneState::kLocked && SessionMode() != 2) PostChangeState(PlaneState::kLocked);
}

void MPlane::RequestInside() {
    if (flight.planestate != PlaneState::kInside && SessionMode() != 2) PostChangeState(PlaneState::kInside);
}

bool MPlane::SetStateLocal(int32_t newState) {
    if (newState == PlaneState::kLocked) pwrInput = 0.0f;
    const int32_t old = flight.planestate;
    if (newState == old) return false;
    flight.planestate = newState;
    landingCheckTimer = -1.0f;
    switch (newState) {
    case PlaneState::kLifting:
        pwrInput = 1.0f;
        break;
    case PlaneState::kRunway:
    case PlaneState::kRunwayOnPath:
        if (planeClass && planeClass->minWaterSpd != 0.0f) {
            flight.planelanded = flight.planeflown > 5.0f;
            runwayCounter = 3;
        }
        break;
    case PlaneState::kWater:
        landingRollDone = false;
        flight.planelanded = false;
        flight.planewaterfill = 0.0f;
        break;
    case PlaneState::kFlying:
        landingRollDone = false;
        flight.planelanded = false;
        flight.planeflown = (old == PlaneState::kLifting || old == PlaneState::kRunway) ? 0.0f : 3600.0f;
        break;
    default:
        break;
    }
    ApplyStateEffects(false);
    return true;
}

void MPlane::SetStateRaw(int32_t newState) {
    flight.planestate = newState;
    flight.planelanded = false;
    landingRollDone = false;
    flight.planewaterfill = 0.0f;
    flight.planeflown = newState == PlaneState::kFlying ? 3600.0f : 0.0f;
    ApplyStateEffects(true);
}

void MPlane::ApplyStateEffects(bool init) {
    const int32_t state = flight.planestate;
    const bool gearsDown = state != PlaneState::kWater && !(state == PlaneState::kFlying && flight.planeflown > 5.0f);
    const bool wingsOut = state >= 4 && state <= 7;
    if (partAnims) {
        if (init) {
            partAnims->gears.Jump(gearsDown ? 1 : 0);
            partAnims->wings.Jump(wingsOut ? 1 : 0);
        } else {
            partAnims->gears.SetTarget(gearsDown ? 1 : 0);
            partAnims->wings.SetTarget(wingsOut ? 1 : 0);
            partAnims->SetActive();
        }
        partAnims->ApplyFrame(flight.dead, stepTime);
    }
    if (init) {
        rotorManager->Reset(state == PlaneState::kFlying);
    } else if (state <= PlaneState::kLocked) {
        pwrInput = 0.0f;
        dynamics->V = dynamics->Om = cVector3{};
        dynamics->Reset();
        rotorManager->Reset(false);
    }
    if (state == PlaneState::kLifting || state == PlaneState::kWater || state == PlaneState::kFlying)
        playerControllable = true;
    if (state <= PlaneState::kInside || !active) UpdateActivation();
}

void MPlane::UpdateActivation() {
    if (!modelRoot) return;
    if (flight.planestate <= PlaneState::kInside) {
        DeactivateTree(false);
        modelRoot->SetDissolve(0.0f, false);
        return;
    }
    if (!active) ActivateTree(false);
    modelRoot->SetDissolve(1.0f, false);
    // Out of the hangar the plane shows fully again.
    if (MNetEntity* net = GetNetEntity()) net->InheritVisibility(1.0f);
}

bool MPlane::IsDeployed() const {
    return flight.planestate == PlaneState::kFlying || flight.planestate == PlaneState::kWater ||
           (flight.planestate == PlaneState::kRunway && onRunway);
}

void MPlane::StartRunwayPath() {
    if (flight.planestate != PlaneState::kRunway) return;
    SetStateLocal(PlaneState::kRunwayOnPath);
    constexpr int32_t kKamikazeType = 23;
    constexpr int32_t kKamikazeLaunch = 1;
    if (active && !deadMeat && !killed && !removalPending && IsType(kKamikazeType) && baseEntity &&
        baseEntity->Party() == party)
        ReportToScoring(kKamikazeLaunch);
}

void MPlane::ReportToScoring(int32_t code) {
    lastScoringCode = code;
    if (cScoringEvents* scoring = g_World ? g_World->Scoring() : nullptr)
        scoring->OnPlaneEvent(static_cast<uint16_t>(Id()), ownerSlot, code);
}

void MPlane::EndRunwayPath() {
    if (flight.planestate == PlaneState::kRunwayOnPath) SetStateLocal(PlaneState::kRunway);
}

// --- The world step ---

void MPlane::UpdateAttitude() {
    pitch = PlanePitch(flight.matrix);
    roll = PlaneRoll(flight.matrix);
    const cVector3 forward = flight.matrix.Axis(2);
    float h = std::atan2(forward.x, forward.z);
    if (h < 0.0f) h += kTwoPi;
    heading = h;
}

void MPlane::Step(float dt) {
    StepControls(dt);
    StepMotion(dt);
}

void MPlane::StepControls(float dt) {
    stepTime += dt;
    flight.sessionMode = SessionMode();
    // On its base the plane's local matrix is relative to the base, which has moved since: the
    // step starts from where the base carried it and its velocity is the one over the base.
    flight.matrix = flight.previousMatrix = GetWorldMatrix();
    flight.hasParent = parent != nullptr;
    flight.parentVelocity = ParentVelocity();
    UpdateSurfaceContact();
    flight.dead = deadMeat;
    flight.spinning = failures[0];
    flight.rightWingLost = failures[1];
    flight.leftWingLost = failures[2];
    // The pilot only fills its control record here: the controls themselves, which other pilots
    // read (their guns among them), change in the motion's part.
    if (!externallyDriven && pilotBot && IsInMotionState()) pilotBot->Update(dt);
}

void MPlane::StepMotion(float dt) {
    if (externallyDriven) {
        // An externally driven plane moves its parts by the estimated controls.
        yawInput = controlEstimator.yaw.value;
        pitchInput = controlEstimator.pitch.value;
        rollInput = controlEstimator.roll.value;
        pwrInput = controlEstimator.power.value;
        airBrakeInput = 0.0f;
    } else {
        ApplyControlRecord();
    }
    LatchControls();
    SetGunFire(latchedGunFire);

    const bool wasGearTime = flight.planeflown <= 5.0f;
    // Only time in the air counts: a plane that has rolled or taxied for a while is not one that
    // comes down from a flight, and entering the runway would take it for landed.
    if (flight.planestate == PlaneState::kFlying) flight.planeflown += dt;
    if (flight.dead) flight.deadTime += dt;

    rotorManager->Step(dt);
    flight.engineRpm = rotorManager->rpm;

    bool moved = true;
    switch (flight.planestate) {
    case PlaneState::kFlying:
        dynamics->AirStep(dt);
        break;
    case PlaneState::kRunway:
    case PlaneState::kRunwayOnPath:
        dynamics->GroundOrAirStep(dt, false);
        break;
    case PlaneState::kWater:
        dynamics->WaterStep(dt, flight.planewaterfill);
        break;
    default:
        moved = false;
        break;
    }
    if (moved) {
        if (externallyDriven) {
            dynamics->IntegratePosition(dt);
        } else {
            dynamics->IntegrateTransform(dt);
        }
        PlaceInWorld(flight.matrix);
    }
    UpdateAttitude();

    // The gear goes up five seconds after take-off.
    if (flight.planestate == PlaneState::kFlying && wasGearTime && flight.planeflown > 5.0f) ApplyStateEffects(false);
    if (partAnims && partAnims->IsActive()) partAnims->Update(dt, stepTime);
    if (partAnims) partAnims->ApplyFrame(flight.dead, stepTime);
    FadeSyncCorrection(dt);
}

// --- Answers ---

bool MPlane::AcceptsParentKill(SEntity*) {
    return !(flight.planestate >= PlaneState::kLocked && flight.planestate <= PlaneState::kFlying);
}

int32_t MPlane::GetStallWarning() const {
    if (flight.planestate != PlaneState::kFlying || !planeClass) return 0;
    const float r = planeClass->StallRatio(dynamics->speed);
    const sPlaneDynamicsTuning::sSpdMultipliers& spd = GetPlaneGlobals()->dynamics.spd;
    if (r < spd.stallRangeMin) return 2;
    if (r < spd.stallRangeMax) return 1;
    return 0;
}

float MPlane::GetLandingCircleRadius() const {
    const sPilotTuning::sLanding& landing = GetPlaneGlobals()->pilot.landing;
    const float a = landing.circleMultiplierMin;
    const float b = landing.circleMultiplierMax;
    float multiplier = a;
    if (IsType(16)) {
        multiplier = b;
    } else if (IsType(18) || IsType(17) || IsType(20)) {
        multiplier = 0.4f * b + 0.6f * a;
    }
    return (planeClass ? planeClass->turnCircleRadius : 0.0f) * multiplier;
}

void MPlane::ApplyFailure(const char* name) {
    if (!name || std::strcmp(name, "spinning") != 0 || IsSpinning()) return;
    failures[0] = true;
    // The side a wing breaks on, drawn with even odds.
    const bool right = RandomFloat(1, 0.0f, 1.0f) >= 0.5f;
    failures[1] = right;
    failures[2] = !right;
}

bool MPlane::IsReadyForElevator() const {
    return !partAnims || !partAnims->IsActive();
}

bool MPlane::DropsTargetPassHit(SEntity* struck) {
    const SEntity* target = pilotBot ? pilotBot->GetEngagedEntity() : nullptr;
    // A part of the target (a ship's hull section) is the target struck.
    bool onTarget = false;
    for (const SEntity* at = target ? struck : nullptr; at && !onTarget; at = at->parent)
        onTarget = at == target;
    return targetPasses.OnSegment(onTarget);
}
