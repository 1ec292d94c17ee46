#include "units/naval/Ship.h"

#include "ai/NavigatorBot.h"
#include "ai/map/AiMap.h"
#include "core/math/Scalar.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/WaterEnvironment.h"
#include "net/MultiPlayer.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/ShipMsgs.h"
#include "physics/PhysicsScene.h"
#include "scene/3dNode.h"
#include "script/proptree/PropTree.h"
#include "units/GameUnit.h"
#include "units/PlayerUnit.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/ShipClass.h"
#include "units/naval/ShipGameUnit.h"
#include "units/naval/ShipHull.h"
#include "units/net/NetEntity.h"
#include "units/traffic/TrafficManager.h"
#include "units/weapons/UnitHelperBot.h"
#include "world/GameWorld.h"
#include "world/PowerupManager.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/PropRead.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t kSubmarineType = 8;

bool IsClient() {
    return g_World && g_World->session.Mode() == MMultiPlayer::kModeClient;
}

float WaterHeightAt(float x, float z) {
    const cWaterEnvironment* water = g_World ? g_World->waterEnvironment.Get() : nullptr;
    return water ? water->GetWaterHeight(x, z) : 0.0f;
}

// The last node of the tree (depth first, in child order) whose name holds the text.
c3dNode* FindLastNodeContaining(c3dNode* node, const char* text) {
    if (!node) return nullptr;
    c3dNode* found = std::strstr(node->GetName().CStr(), text) ? node : nullptr;
    for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        if (c3dNode* inner = FindLastNodeContaining(child, text)) found = inner;
    return found;
}

} // namespace

MShip::MShip(bool lowRange, int32_t wantedId) : MVehicle(lowRange, wantedId) {
    SetTypeCode(EntityType::kShip);
    Construct();
}

MShip::MShip(int32_t typeCode, bool lowRange, int32_t wantedId) : MVehicle(lowRange, wantedId) {
    SetTypeCode(typeCode);
    Construct();
}

MShip::~MShip() {
    // The running effects play out without the ship and the registry drops them.
    StopAllEffects();
    StopDeathEffects();
    // They leave the component list before it goes.
    helperBot.reset();
    navigator.reset();
    gameUnit.reset();
    hull.reset();
}

void MShip::Construct() {
    helm.Init();
    helmsmanControl = HelmCommand{};
}

bool MShip::IsType(int32_t code) const {
    if (code == 0 || code == 1 || code == type) return true;
    for (int32_t family : kFamilyCodes)
        if (code == family) return true;
    return MVehicle::IsType(code);
}

void MShip::JoinWorldList() {
    SGameEntity::JoinWorldList();
    if (!world) return;
    for (int32_t code : kFamilyCodes)
        world->JoinTypeList(code, this);
    if (type != EntityType::kShip) world->JoinTypeList(type, this);
}

void MShip::LeaveWorldList() {
    SGameEntity::LeaveWorldList();
    if (!world) return;
    for (int32_t code : kFamilyCodes)
        world->LeaveTypeList(code, this);
    if (type != EntityType::kShip) world->LeaveTypeList(type, this);
}

const MShipClass* MShip::ShipClass() const {
    const MVehicleClass* cls = VehicleClass();
    return cls ? cls->AsShipClass() : nullptr;
}

bool MShip::IsNavigable(const cVector3& point) const {
    const MShipClass* shipClass = ShipClass();
    const ZoneGroup* zones = shipClass ? shipClass->GetAiMapLayer(0) : GetAiMap()->FindGroup(0);
    return !zones || !zones->FindZoneContaining({point.x, point.z});
}

void MShip::Activate() {
    CreateCommandPart();
    const MShipClass* cls = ShipClass();
    maxSpeed = cls ? cls->maxSpeed : 0.0f;
    MVehicle::Activate();
    heading = 0.0f;
    {
        const cMatrix4& m = GetWorldMatrix();
        heading = std::atan2(m.m[2][0], m.m[2][2]);
    }
    torpedoStock = -1;
    shipYardLaunch = 0;
    repairPreferences = {RepairTeamCount(), 0, 0, 0, 0, 0};
    if (!hull) CreateHull(g_World ? g_World->physicsScene : nullptr);
    if (cls) damageSmoke.Init(this, cls->damageSmokeMaxNumber, cls->damageSmokeEffects);
    thrustMod = 1.0f;
    turnEfficiency = 1.0f;
    engineJam = steeringJam = false;
    ReadCreationProperties();
    // A ship placed by the scene mounts its weapons: the scene's "Equipment" (the class's default
    // for none or one the class does not have), then on every platform still empty its default
    // gun. Every machine of a session mounts them alike, so the mounts take the same ids
    // everywhere; a saved ship brings its mounts with it, and those of a ship made from the
    // network come from the host.
    if (const SEntityPropertySource* source = PropertySource();
        source && source->Kind() == SEntityPropertySource::kKindTree && cls) {
        const CPropTree* tree = source->Tree();
        const int32_t number =
            tree && PropRead::IsType(*tree, "Equipment", kPropInt) ? PropRead::Int(*tree, "Equipment") : -1;
        const MEquipment* equipment = cls->GetEquipment(number);
        CreatePlatforms(equipment ? *equipment : MEquipment{}, true, nullptr);
    }
    // Ships from the scene or a save run their bots; a network copy, and every ship of a client,
    // runs none.
    if (const SEntityPropertySource* source = PropertySource();
        source && !IsSessionClient() &&
        (source->Kind() == SEntityPropertySource::kKindTree || source->Kind() == SEntityPropertySource::kKindSaved))
        CreateBots();
    if (g_World && g_World->waterEnvironment) FindPropellerNodes();
    CreateSounds();
    waterclipNode = FindLastNodeContaining(modelRoot, "waterclip");
    if (const SEntityPropertySource* source = PropertySource();
        source && source->Kind() == SEntityPropertySource::kKindTree && source->Tree())
        ReadSceneSettings(*source->Tree());
    StoreTransform();
    if (TrafficManager* traffic = CheckStateFlags() && HasDeckTraffic() ? GetTrafficManager() : nullptr)
        traffic->RegisterShip(this);
    CreateWakeEffects();
}

void MShip::ReadSceneSettings(const CPropTree& tree) {
    SetCrewSkill(GetSkill());
    if (navigator && PropRead::IsType(tree, "Navigator", kPropBool) && !PropRead::Bool(tree, "Navigator"))
        navigator->enabled = false;
    if (!gameUnit) return;
    // Every switch a scene leaves out is on.
    const auto on = [&tree](const char* key) { return !PropRead::Has(tree, key) || PropRead::Bool(tree, key); };
    MShipGameUnit& command = *gameUnit;
    command.artilleryEnabled = on("ArtilleryDirector");
    command.torpedoEnabled = on("TorpedoDirector") || IsType(kSubmarineType);
    command.aaEnabled = on("AADirector");
    command.depthChargeEnabled = on("DCDirector");
    command.torpedoAvoidance = on("TorpedoEvasion");
    command.shipCollisionAvoidance = on("ShipCollAvoid");
    command.landCollisionAvoidance = on("LandCollAvoid");
    command.playerCommandMask = on("PlayerCommandsEnabled") ? 511 : 0;
    command.NavigatorSettings().allowMaxDepth = on("NavigatorAllowMaxDepth");
    int32_t stance = PropRead::IsType(tree, "FireStance", kPropInt) ? PropRead::Int(tree, "FireStance") : 1;
    if (stance < 0) stance = 1;
    // The stances as the order screens set them: 1 and 2 fire at will, 2 and 3 attack at will.
    command.SetFreeFire(stance == 1 || stance == 2);
    command.SetFreeAttack(stance == 2 || stance == 3);
}

void MShip::AttachFlag(c3dNode* flag, int32_t n, const cVector3& at) {
    const MShipClass* cls = ShipClass();
    c3dNode* under = modelRoot;
    if (hull) {
        if (cls)
            for (size_t section = 0; section < cls->damageStates.size(); ++section) {
                const std::vector<int32_t>& listed = cls->damageStates[section].flag;
                if (std::find(listed.begin(), listed.end(), n) == listed.end()) continue;
                hull->sections.attachments[section].nodes.push_back(flag);
                break;
            }
        // The halves part at the ship's centre, as the mounts do when it breaks.
        c3dNode* bow = hull->GetFrontNode();
        c3dNode* stern = hull->GetBackNode();
        if (bow && stern) under = at.z > (cls ? cls->shipCenter.z : 0.0f) ? bow : stern;
    }
    if (under) under->AddChild(flag);
}

void MShip::CreateHull(Dyn::Scene* scene) {
    if (ShipClass() && !maxSpeed) maxSpeed = ShipClass()->maxSpeed;
    if (IsType(14))
        hull = std::make_unique<MTorpedoBoatHull>(this, scene);
    else if (IsType(12))
        hull = std::make_unique<MLandingShipHull>(this, scene);
    else
        hull = std::make_unique<MShipHull>(this, scene);
    leakManager.Init(this);
    ResetWakeAndTrack();
}

void MShip::ReadCreationProperties() {
    const SEntityPropertySource* source = PropertySource();
    const CPropTree* tree = source ? source->Tree() : nullptr;
    bool launched = false;
    if (tree) {
        launched = PropRead::Bool(*tree, "ShipYardLaunch");
        if (const CPropValue* start = tree->Find("StartSpeed")) {
            const float speed = PropRead::Float(start);
            const float top = GetMaxSpeed();
            const float order = top > 0.0f && std::isfinite(speed) ? speed / top : 0.0f;
            helm.SetThrustAll(order);
            if (hull && std::isfinite(speed)) hull->SetForwardSpeed(top > 0.0f ? speed : 0.0f);
        }
        camoColor = PropRead::Int(*tree, "CamoColor");
        repairZoneHost.Init(this, *tree);
    }
    shipYardLaunch = launched ? 5 : 0;
}

void MShip::StepTransform(float dt) {
    // A script's turbo speeds the body up; a slowing factor leaves this step alone.
    if (turboFactor > 1.0f) dt *= turboFactor;
    SetLocalMatrix(storedTransform);
    if (hull) hull->UpdateEntityTransform(dt);
    // Made here, on the ship's own job: the planes on its deck step in the next list and read it,
    // side by side, rather than each make it.
    UpdateWorldMatrix();
    // A ship about to be taken away (a sale, a timed removal) fades out over its last 2 s.
    const MNetEntity* net = GetNetEntity();
    if (net && net->removalTime != 0.0f && g_World && g_World->gameTime + kRemovalFadeTime > net->removalTime)
        targetVisibility = 0.0f;
}

void MShip::SendShipyardLaunchDone() {
    MVehicleShipyardLaunchMsg message;
    message.entityId = Id();
    message.flag = false;
    MNetEntity::PostMessage(this, message, 0);
}

void MShip::StoreTransform() {
    storedTransform = localMatrix;
}

void MShip::StepBoost(float dt, float& time, float& level) const {
    if (time > 0.0f) {
        time -= dt;
        const float v = std::clamp(time, 0.0f, 1.0f);
        level = level >= v ? v : std::min(v, level + 2.0f * dt);
    }
    if (time <= 0.0f) level = 0.0f;
}

void MShip::Step(float dt) {
    if (syncTimer > 0.0f) syncTimer -= dt;
    // The vehicle's part of the step ends with the border zone.
    UpdateBorderZone(dt);
    StepBoost(dt, turnBoostTime, turnBoost);
    StepBoost(dt, stopBoostTime, stopBoost);
    if (landingLaunchTimer > 0.0f) landingLaunchTimer -= dt;
    helm.Advance(dt, IsClient());
    // The navigator advances its helm record itself, once a step, before it writes it.
    // A heading the navigator ordered last step becomes the rudder order, full over at 0.35 rad.
    if (helmOrder.Swap() && !playerControl)
        SetAiToTurn(std::clamp(-AngleDiff(helmOrder.InEffect().commandedHeading, heading) / 0.35f, -1.0f, 1.0f));
    // The rest of the step runs on the unit's own time (a script's turbo).
    if (turboFactor > 0.0f) dt *= turboFactor;
    landingShipCooldown = std::max(landingShipCooldown - dt, 0.0f);
    UpdateSupply(dt);
    // The launch from the yard ends on every machine with the message of its last step.
    if (shipYardLaunch > 0 && --shipYardLaunch == 0) SendShipyardLaunchDone();
    UpdateDamageControl(dt);
    StepSinking(dt);
    if (removalPending) return;

    const MShipClass* cls = ShipClass();
    if (!cls || !hull) return;
    mass = cls->mass;

    if (externallyDriven) {
        helm.SetThrustAll(controlEstimator.thrustChannel.value);
        helm.SetToTurnAll(controlEstimator.toTurnChannel.value);
    }

    const float engineOn = !engineJam && thrustMod != 0.0f ? 1.0f : 0.0f;
    const cMatrix4& m = GetWorldMatrix();
    const cVector3 forward = m.Axis(2);
    const cVector3 propeller = m.Translation() - forward * (cls->length / 2.0f) - m.Axis(1) * (cls->height / 2.0f);
    const bool inWater = !(propeller.y > WaterHeightAt(propeller.x, propeller.z) / 2.0f);
    float thrustUsed = inWater ? helm.thrust : 0.0f;
    if (IsType(8) && m.Translation().y < -3.0f) thrustUsed *= GetShipGlobals()->submarine.depthSpeedMul;
    if (deadMeat) thrustUsed = 0.0f;
    hull->Step(dt);
    const float speedOrder = BoostSpeedOrder(GetMaxSpeed() * thrustUsed * engineOn, dt);
    // A frozen hull stays asleep: the orders would wake it.
    if (inWater && !hull->frozen) {
        hull->ApplyThrust(speedOrder, dt);
        if (!steeringJam) hull->ApplySteering(helm.toTurn, dt);
    }
    heading = std::atan2(m.m[2][0], m.m[2][2]);
    // The captain camera leans out of a turn by their product, the hull's sideways pull.
    motionA = deadMeat ? 0.0f : hull->GetAngularVelocity().y;
    motionB = deadMeat ? 0.0f : GetForwardSpeed();
    hull->ApplyNetSync(false);
    StepFormation(dt);
}

void MShip::Update(float dt) {
    hitLastFrame = hitThisFrame;
    hitThisFrame = false;
    AnimatePropulsion(dt);
    // The smoke of damage fades with the ship's visibility, and by half over the player's own ship,
    // whose camera sits in it.
    const float visible = forced3dVisibilityAll || alwaysVisible ? 1.0f : visibility;
    damageSmoke.scale = visible * (GetControlledEntity() == this ? 0.5f : 1.0f);
    damageSmoke.Update(dt);
    UpdateEngineSound(dt);
    // The vehicle's frame update: the damage levels passed set off their fake explosions and debris.
    UpdateDamageLevels(dt);
    UpdateEffectVisibility(GetForwardSpeed() >= 0.0f ? 1.0f : 0.0f);
    DropFinishedEffects();
    if (deadMeat) {
        UpdateDeadSound(dt);
        UpdateDead(dt);
    }
}

void MShip::SetHelm(float thrust, float toTurn, bool boost) {
    HelmCommand command;
    command.thrust = std::clamp(thrust, -2.0f, 2.0f);
    command.toTurn = std::clamp(toTurn, command.toTurnMin, command.toTurnMax);
    command.boost = boost;
    PushHelmInput(command);
    // A client steers its own copy at once; the host runs the ship and takes the helm only from
    // the player that holds its helm role.
    const MMultiPlayer* session = MNetEntity::Session();
    if (session && session->Mode() == MMultiPlayer::kModeClient) {
        MShipHelmsmanControlMsg control;
        control.throttle = command.thrust;
        control.rudder = command.toTurn;
        control.flag = command.boost;
        MNetEntity::PostMessage(this, control, 0);
    }
}

void MShip::PushHelmInput(const HelmCommand& command) {
    helm.PushInput(command);
}

float MShip::GetMaxSpeed() const {
    return maxSpeed * MPowerupManager::GetMultiplierChecked(kPowerupShipSpeedKind, this);
}

float MShip::GetTurnRate(float rudderValue) const {
    const MShipClass* cls = ShipClass();
    if (!cls) return 0.0f;
    return cls->GetTurnRate(rudderValue, GetForwardSpeed(), turnEfficiency) *
           MPowerupManager::GetMultiplierChecked(kPowerupShipTurnKind, this);
}

float MShip::GetTurnRadiusAt(float x) const {
    const MShipClass* cls = ShipClass();
    if (!cls) return 0.0f;
    const float m = MPowerupManager::GetMultiplierChecked(kPowerupShipTurnKind, this);
    return m != 0.0f ? cls->GetTurnRadiusAt(x) / m : cls->GetTurnRadiusAt(x);
}

void MShip::PredictPosition(cVector3& out, float seconds) {
    const cVector3 position = GetWorldPosition();
    cVector3 v;
    GetVelocity(v);
    const float speed = GetForwardSpeed();
    float a = GetTurnRate(helm.toTurn) * seconds;
    if (!(std::fabs(a) > 0.1f) || !(speed > 0.8333334f)) {
        out = position + v * seconds;
        return;
    }
    // Half the turn of the time, taken from the present course, is the chord's direction.
    a = std::clamp(a, -1.0f, 1.0f);
    float h = kPi / 2.0f - std::atan2(v.z, v.x);
    if (h < 0.0f) h += 2.0f * kPi;
    const float c = AngleDiff(h, a / 2.0f);
    out = {position.x + std::sin(c) * speed * seconds, position.y, position.z + std::cos(c) * speed * seconds};
}

float MShip::GetForwardSpeed() const {
    return hull ? hull->GetForwardSpeed() : 0.0f;
}

float MShip::ApplyTurnBoost(float rate) const {
    const auto& cheat = GetShipGlobals()->avoidanceCheat;
    if (!(turnBoost > 0.0f) || !(std::fabs(rate) < cheat.turnSpdLimit)) return rate;
    const float add = turnBoost * std::min(std::fabs(rate), (cheat.turnSpdLimit - std::fabs(rate)) * cheat.turnSpdMul);
    return rate >= 0.0f ? rate + add : rate - add;
}

float MShip::GetRetardation() const {
    const MShipClass* cls = ShipClass();
    const float base = cls ? cls->retardation : 0.0f;
    if (!(stopBoost > 0.0f)) return base;
    return base * ((GetShipGlobals()->avoidanceCheat.stopSpdMul - 1.0f) * stopBoost + 1.0f);
}

// Other units ask, and inside a batch of the world step the ship's own late step may be driving the
// body: they read the velocity the serial point before the batch published.
void MShip::GetVelocity(cVector3& out) {
    out = hull ? hull->SharedVelocity() : cVector3{};
}

void MShip::SetObservedTransform(const cVector3& position, const cVector3& forward, float time) {
    float h = std::atan2(forward.x, forward.z);
    if (h < 0.0f) h += 2.0f * 3.1415927f;
    controlEstimator.Observe(position, h, time, ShipClass());
}

void MShip::SetLocalFrame(float px, float py, float pz, float fx, float fy, float fz, float, float, float,
                          float time) {
    SetObservedTransform({px, py, pz}, {fx, fy, fz}, time);
}

bool MShip::IsInShallowWater() {
    const MShipClass* cls = ShipClass();
    if (!world || !cls || cls->buoyancyPoints.empty()) return false;
    float draught = 0.0f;
    for (const ShipBuoyancyPoint& point : cls->buoyancyPoints)
        draught = std::max(draught, point.draught);
    const cVector3 at = GetWorldPosition();
    const float point[3] = {at.x, at.y, at.z};
    float ground = -1000.0f;
    if (!world->GetHeightAt(point, ground)) return false;
    return ground > WaterHeightAt(at.x, at.z) - draught - kShallowWaterClearance;
}
