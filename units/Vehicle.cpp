#include "units/Vehicle.h"

#include "script/proptree/PropTree.h"
#include "units/GameUnit.h"

#include "core/properties/PropertySink.h"
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "media/InputActionMap.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/FailureMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/ShipMsgs.h"
#include "render/FocusNode.h"
#include "scene/3dNode.h"
#include "scene/anim/3dNodeAnimator.h"
#include "scene/anim/AnimGroupTable.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "scene/resources/SceneGeometryResource.h"
#include "script/ScriptValue.h"
#include "units/Formation.h"
#include "units/GameUnit.h"
#include "units/HudSelection.h"
#include "units/HudTarget.h"
#include "units/KillEvent.h"
#include "units/ground/LandFort.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/PlayerUnit.h"
#include "units/naval/ShipGlobals.h"
#include "units/UnitOperations.h"
#include "units/classes/IdReplacementTable.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "units/net/NetEntity.h"
#include "units/weapons/DummyObject.h"
#include "units/weapons/UnitHelperBot.h"
#include "world/GameWorld.h"
#include "world/DecalManager.h"
#include "world/Globals.h"
#include "world/ObjectIds.h"
#include "world/WarningManager.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/EntityModel.h"
#include "world/scene/PropRead.h"
#include "world/update/WorldClock.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

constexpr int32_t kTypeBuilding = 27;
constexpr int32_t kTypeAirfield = 69;
constexpr int32_t kTypeShipyard = 70;
// The land fort's entity type; the model instance mode that copies the materials.
constexpr int32_t kLandFortType = MLandFort::kTypeCode;
constexpr uint32_t kOwnMaterials = 6;
// The hull number of a unit whose scene entry gives none.
constexpr int32_t kDefaultHullNumber = 1;
// Pass-mask bit of the model nodes that the ocean's reflection camera draws.
constexpr uint32_t kOceanReflectionPass = 1u << 1;

bool IsSinglePlay() {
    return !g_World || g_World->session.Mode() == MMultiPlayer::kModeNone;
}

bool IsInferiorFailureName(const char* name) {
    return name && strcasecmp(name, "InferiorFailure") == 0;
}

MEntityModel* VehicleModelOf(SEntity* entity) {
    auto* vehicle = dynamic_cast<MVehicle*>(entity);
    return vehicle ? vehicle->EntityModel() : nullptr;
}

} // namespace

float VehicleWorldTime() {
    return GetWorldClock().worldTime;
}

MVehicle::MVehicle(bool lowRange, int32_t wantedId) : MFragile(lowRange, wantedId) {
    // A mounted device's model hangs under a vehicle's: from the first vehicle on, the models can
    // find them.
    SetEntityModelLookup(&VehicleModelOf);
    SetTypeCode(EntityType::kVehicle);
    gunRange.fill(kMinGunRange);
}

// A unit leaves its formation when it goes: the last member takes the formation with it.
MVehicle::~MVehicle() {
    if (inUnitList && world) LeaveWorldList();
    SetClassEffect(false);
    if (formation) formation->RemoveUnit(this);
    ClearFlags();
    ReleaseModelTree();
    ReleaseRef(vehicleClass);
}

void MVehicle::ReleaseModelTree() {
    if (!ownsModelTree) return;
    ownsModelTree = false;
    c3dNode* root = modelRoot;
    modelRoot = nullptr;
    // The entity model's parts stop the effects on its nodes and its volumes point at them: it
    // goes before the tree does.
    SetEntityModel(nullptr);
    if (!root) return;
    if (root == GetFocusNode()) SetFocusNode(nullptr);
    root->Detach();
}

void MVehicle::JoinWorldList() {
    MFragile::JoinWorldList();
    if (!world || inUnitList) return;
    world->JoinTypeList(EntityType::kVehicle, this);
    inUnitList = true;
}

void MVehicle::LeaveWorldList() {
    MFragile::LeaveWorldList();
    if (!world || !inUnitList) return;
    world->LeaveTypeList(EntityType::kVehicle, this);
    inUnitList = false;
}

const char* MVehicle::GetClassName() const {
    return vehicleClass ? vehicleClass->Name().CStr() : "";
}

const char* MVehicle::GetGuiName() const {
    if (guiName.Length() != 0) return guiName.CStr();
    if (vehicleClass && vehicleClass->Name().Length() != 0) return vehicleClass->Name().CStr();
    return name.CStr();
}

void MVehicle::SetVehicleClass(MVehicleClass* newClass) {
    SetRef(vehicleClass, newClass);
}

void MVehicle::StartScriptAnim(const cString& animation, float offset) {
    damageAnimActive = true;
    if (&animation != &damageAnimName) damageAnimName = animation;
    damageAnimStart = VehicleWorldTime() - offset;
}

// The unit rule that every kind keeps (a ship follows a ship of its own party into its formation);
// the kinds add the orders they take.
bool MVehicle::AcceptsOrder(const char* orderName, const SEntity* target) const {
    return MNetEntity::CanFollow(this, orderName, target);
}

// --- Initialisation -------------------------------------------------------------------------

void MVehicle::InitModel() {
    const SEntityPropertySource* source = PropertySource();
    const CPropTree* tree = source && source->Kind() == SEntityPropertySource::kKindTree ? source->Tree() : nullptr;
    const bool shadowFactor = tree && PropRead::Has(*tree, "XStaticShadowFactor");
    // A camouflaged ship swaps textures on its model's materials: shared, they would repaint
    // every ship of its class.
    const bool camouflaged = tree && PropRead::Has(*tree, "CamoColor") && PropRead::Int(*tree, "CamoColor") != 0;
    if (vehicleClass) {
        InitFromClass(*vehicleClass);
        // The model instance of the class's mesh, whose damage variants the damage levels show. A
        // land fort's model, and any that takes a shadow factor of its own, gets its own copies of
        // the materials, as does a camouflaged one; the others share the model's.
        if (cSceneGeometryResource* mesh = vehicleClass->Model(); mesh && !EntityModel()) {
            const bool fort = IsType(kLandFortType);
            cRefPtr<cSceneGeometryInstance> instance;
            instance.Attach(mesh->BuildInstance(fort || shadowFactor || camouflaged ? kOwnMaterials : 0, fort ? 0.95f : 0.0f));
            if (instance && instance->GetRootNode()) {
                SetEntityModel(std::make_unique<MEntityModel>(this, instance.Get()));
                ownsModelTree = true;
            }
        }
    }
    if (EntityModel() && EntityModel()->Resource()) modelRoot = EntityModel()->Resource()->GetRootNode();
    // The hull number the scene gives the unit, 1 without one; a unit without a model shows none.
    if (EntityModel())
        SetHullNumber(tree && PropRead::Has(*tree, "Numbering") ? PropRead::Int(*tree, "Numbering") : kDefaultHullNumber);
    UpdateWorldMatrix();
    if (modelRoot && ownsModelTree && !modelRoot->GetParent() && !modelRoot->GetScene()) {
        // A unit carried by another one hangs under its model; any other joins the game's scene.
        c3dNode* under = parent ? parent->GetSceneNode() : nullptr;
        if (under && under != modelRoot)
            modelRoot->SetParent(under);
        else if (g_World && g_World->scene)
            modelRoot->SetScene(g_World->scene.Get());
    }
    if (modelRoot && ownsModelTree && modelRoot->GetParent())
        ApplyTransformToModel();
    else if (modelRoot)
        modelRoot->SetLocalMatrix(GetWorldMatrix());
    if (vehicleClass) SetScriptClass(vehicleClass->ClassIndex(), GetName());
    // Shells that strike the unit leave their marks in its own list.
    if (cDecalManager* decals = cDecalManager::Instance())
        if (!DecalList()) SetDecalList(decals->CreateList());
    // The scene says whether the ocean mirrors the unit: the whole model tree takes or loses the
    // reflection camera's pass bit.
    if (modelRoot && tree && PropRead::Has(*tree, "XOceanReflect")) {
        if (PropRead::Bool(*tree, "XOceanReflect"))
            modelRoot->SetFlagsRecursive(kOceanReflectionPass);
        else
            modelRoot->ClearFlagsRecursive(kOceanReflectionPass);
    }
    if (shadowFactor) {
        staticShadowFactor = PropRead::Float(*tree, "XStaticShadowFactor");
        if (ownsModelTree) MLandFort::SetShadowFactor(modelRoot, staticShadowFactor);
    }
    launchSelected = false;
}

void MVehicle::Activate() {
    MFragile::Activate();
    // The network part's properties of a unit placed with a property table: its resource usage,
    // then its owner player and invincibility.
    if (MNetEntity* net = GetNetEntity()) {
        net->ReadResourceUsage();
        net->InitNetProperties();
    }
    InitModel();
}

void MVehicle::Load() {
    MFragile::Load();
    const SEntityPropertySource* source = PropertySource();
    if (source && source->Kind() == SEntityPropertySource::kKindSaved) {
        const cScriptValue saved = GetSaveTable().Field("_vehicle");
        LoadVehicle(&saved);
    } else {
        LoadVehicle(nullptr);
    }
    // A unit made in play (a decoy's, a catapult's) names what it replaces and what it launches.
    if (const CPropTree* tree =
            source && source->Kind() == SEntityPropertySource::kKindTree ? source->Tree() : nullptr) {
        if (PropRead::IsType(*tree, "DummyObjectID", kPropInt))
            TakeOverDummyObject(*this, PropRead::Int(*tree, "DummyObjectID"));
        if (PropRead::IsType(*tree, "LaunchClassID", kPropInt)) launchClassId = PropRead::Int(*tree, "LaunchClassID");
        if (PropRead::IsType(*tree, "LaunchEquipment", kPropInt))
            launchEquipment = PropRead::Int(*tree, "LaunchEquipment");
    }
    if (WarningManager* warnings = WarningManager::Instance()) warnings->OnGenerate(this);
}

void MVehicle::LoadVehicle(const cScriptValue* savedVehicle) {
    SetSkillLevel(skillLevel);
    BuildFlags();
    RebuildGunLists();
    if (savedVehicle) ReadSavedVehicle(*savedVehicle);
    if (vehicleClass) launchesLeft = vehicleClass->catapultLaunchStock;
    ComputeAntiAirSummary();
    placedPosition = GetWorldPosition();
}

void MVehicle::ReadSavedVehicle(const cScriptValue& saved) {
    const cScriptValue bots = saved.Field("_botLevelHandler");
    int32_t level = 0;
    if (bots.Field("skilllevel").GetWholeNumber(level)) SetSkillLevel(level);
    exitTimer = saved.Field("exitTimer").ToFloatOr(kSavedExitTimerDefault);
    lastFireTime = saved.Field("lastFireTime").ToFloatOr(kSavedTimeDefault);
    lastSmokeTime = saved.Field("lastSmokeTime").ToFloatOr(kSavedTimeDefault);
    const cScriptValue steer = saved.Field("enablePlayerSteer");
    if (steer.IsBool()) enablePlayerSteer = steer.ToBool();
    int32_t state = 0;
    if (saved.Field("fireState").GetWholeNumber(state)) fireState = state;
    torpedoDeviation = saved.Field("torpedoDeviation").ToFloatOr(torpedoDeviation);
    if (!saved.Field("weaponDirector").IsNil()) CreateWeaponDirector();
}

void MVehicle::Save(cPropertySink& visitor) const {
    MFragile::Save(visitor);
    int32_t savedId = 0;
    if (vehicleClass) {
        cIdReplacementTable* table = GetIdReplacementTable();
        savedId = table ? table->Reverse(vehicleClass->ClassIndex()) : vehicleClass->ClassIndex();
    }
    visitor.WriteField("vehicleclass", cTypedValue::Int(savedId));
    visitor.BeginTable("_vehicle");
    visitor.BeginTable("_botLevelHandler");
    visitor.WriteField("skilllevel", cTypedValue::Int(skillLevel));
    visitor.EndTable();
    if (exitTimer != kSavedExitTimerDefault) visitor.WriteField("exitTimer", cTypedValue::Float(exitTimer));
    if (lastFireTime != kSavedTimeDefault) visitor.WriteField("lastFireTime", cTypedValue::Float(lastFireTime));
    if (lastSmokeTime != kSavedTimeDefault) visitor.WriteField("lastSmokeTime", cTypedValue::Float(lastSmokeTime));
    visitor.WriteField("enablePlayerSteer", cTypedValue::Bool(enablePlayerSteer));
    visitor.WriteField("fireState", cTypedValue::Int(fireState));
    visitor.WriteField("torpedoDeviation", cTypedValue::Float(torpedoDeviation));
    if (WeaponDirector()) visitor.WriteField("weaponDirector", cTypedValue::Bool(true));
    visitor.EndTable();
}

void MVehicle::SetSkillLevel(int32_t level) {
    if (deadMeat) return;
    MBotLevelHandler::SetSkillLevel(level);
    if (MUnitHelperBot* director = WeaponDirector()) director->SetSkillLevel(level);
    // Each gun mount hands the level on to its gunner bots.
    for (SEntity* child = firstChild; child; child = child->nextSibling)
        if (child->IsType(MGun::kTypeCode)) static_cast<MGun*>(child)->SetSkillLevel(level);
}

// --- Update ---------------------------------------------------------------------------------

void MVehicle::UpdateFrame(float frameTime) {
    MVehicle::Update(frameTime);
    UpdateUnitFrame(frameTime);
}

void MVehicle::Update(float dt) {
    UpdateThrow(dt);
    heldMarker = 0;
    if (artilleryPause > 0.0f) artilleryPause -= dt;
    if (torpedoPause > 0.0f) torpedoPause -= dt;
    // The player controlling role 0; only a player slot has a record (9, "anyone", has none).
    const int32_t controller = MNetEntity::RoleOwnerSlot(*this, MNetEntity::kRoleControllerBase);
    if (MNetEntity::IsPlayerSlot(controller) && !MNetEntity::GetPlayerSlotFlag(controller)) playerControl = false;
    if (!playerControl) ControlledStep(dt);
    if (MNetEntity* net = GetNetEntity(); net && net->removalTime != 0.0f) net->UpdateSold();
}

const cMatrix4* MVehicle::StorePreviousTransform() {
    previousWorldMatrix = useAdjustedMatrix ? adjustedMatrix : localMatrix;
    return &previousWorldMatrix;
}

void MVehicle::OnWeaponFired(SEntity* weapon, int32_t) {
    lastFireTime = VehicleWorldTime();
    const auto* device = dynamic_cast<const MDevice*>(weapon);
    const MDeviceClass* deviceClass = device ? device->DeviceClass() : nullptr;
    if (deviceClass && IsArtilleryFunction(deviceClass->function)) lastArtilleryFireTime = lastFireTime;
}

void MVehicle::UpdateThrow(float dt) {
    constexpr int32_t kFireAction = 193;
    // Held: pressed with a positive value.
    const cInputActionMap* input = cInputActionMap::Instance();
    UpdateThrowWith(dt, input && input->IsActionActive(kFireAction), HudHasTarget());
}

void MVehicle::UpdateThrowWith(float dt, bool fireHeld, bool hudHasTarget) {
    if (!IsOwnedByLocalPlayer(4)) {
        throwFactor = 1.0f;
        return;
    }
    const MShipGlobals* tuning = GetShipGlobals();
    const float now = VehicleWorldTime();
    float elapsed = 0.0f;
    if (fireHeld && (throwFiring || lastArtilleryFireTime >= lastThrowTime)) {
        lastThrowTime = now;
        throwFiring = true;
    } else {
        throwFiring = false;
        elapsed = now - lastThrowTime;
    }
    if (elapsed > tuning->afterShotFireTime) {
        if (elapsed > tuning->afterShotFireTime + tuning->afterShotWaitTime && throwFactor > 0.0f)
            throwFactor = std::max(0.0f, throwFactor - dt * tuning->throwDecrementTime);
        return;
    }
    if (throwFactor < 1.0f) {
        const float rate = hudHasTarget ? tuning->throwIncrementTimeHasTarget : tuning->throwIncrementTimeNoTarget;
        throwFactor = std::min(1.0f, throwFactor + dt * rate);
    }
}

void MVehicle::UpdateDamageLevels(float dt) {
    aliveTime += dt;
    if (inferiorFailureTime > 0.0f) inferiorFailureTime = std::max(0.0f, inferiorFailureTime - dt);
    damageLevelTimer -= dt;
    if (damageLevelTimer < 0.0f && vehicleClass && !vehicleClass->fakeExplosionEffects.empty()) {
        damageLevelTimer = kDamageLevelInterval;
        const float fraction = GetHpFraction();
        if (damageLevelFraction > fraction) {
            const std::vector<cVector3>& points = vehicleClass->fakeExplosionPoints;
            for (const MFakeExplosionEffect& level : vehicleClass->fakeExplosionEffects) {
                if (!(fraction <= level.threshold && level.threshold < damageLevelFraction)) continue;
                cVector3 position;
                if (level.point >= 0 && level.point < static_cast<int32_t>(points.size()))
                    TransformPoint(position, points[static_cast<size_t>(level.point)], GetWorldMatrix());
                else
                    position = GetWorldPosition();
                OnDamageLevelFired(level, position);
            }
            damageLevelFraction = fraction;
        }
    }
    PlayDamageAnimation();
    // The model fades towards its target at a fixed rate.
    if (visibility < targetVisibility)
        visibility = std::clamp(visibility + dt * kVisibilityRate, 0.0f, targetVisibility);
    else if (visibility > targetVisibility)
        visibility = std::clamp(visibility - dt * kVisibilityRate, targetVisibility, 1.0f);
    if (modelRoot) {
        const bool full = forced3dVisibilityAll || alwaysVisible;
        modelRoot->SetDissolve(full ? 1.0f : visibility, false);
    }
}

bool MVehicle::ReportsKillWhenRemoved() const {
    return !IsType(EntityType::kShip) && !IsType(MPlane::kKamikazeTypeCode);
}

void MVehicle::OnRemoved() {
    playerControl = false;
    MFragile::OnRemoved();
    const bool inPlay = GetGameFlow() && GetGameFlow()->State() == cGameFlow::kStateInGame;
    if (inPlay && VehicleWorldTime() > 1.0f && killReason == KillReason::kHarm) {
        for (SEntity* child = firstChild; child; child = child->nextSibling)
            if (child->IsType(MGun::kTypeCode)) static_cast<MGun*>(child)->SetContinuousFire(false);
        if (ReportsKillWhenRemoved()) RaiseKillEvent(this);
    }
    if (GetControlledEntity() != this) return;
    // A squadron that still flies with other planes stays the player's.
    if (const MPlane* plane = MPlane::FromEntity(this)) {
        const auto* squadron = dynamic_cast<const MPlaneSquadron*>(plane->Squadron());
        int32_t members = 0;
        if (squadron)
            for (int32_t place = 0; place < MPlaneSquadron::kPlaces; ++place)
                if (squadron->Plane(place)) ++members;
        if (members > 1) return;
    }
    SetPlayerUnit(nullptr);
}

void MVehicle::SetClassEffect(bool on) {
    if (!on) {
        if (!classEffect) return;
        classEffect->Stop();
        classEffect->autoRelease = true;
        ReleaseRef(classEffect);
        return;
    }
    if (classEffect || !modelRoot) return;
    classEffect = AttachEffectAt(modelRoot, ClassLoopEffect(), cVector3(), true, false, 0);
}

void MVehicle::StopEffects() {
    SetClassEffect(false);
    ClearFlags();
}

void MVehicle::PlayDamageAnimation() {
    if (!damageAnimActive || !modelRoot) return;
    const c3dNodeAnimator* animator = modelRoot->GetAnimator();
    const cAnimGroupTable* table = animator ? animator->GetGroupTable() : nullptr;
    if (!table || table->GroupCount() == 0) return;
    // No name plays the model's first (default) group.
    const int32_t group = damageAnimName.Length() == 0 ? 0 : table->Find(damageAnimName);
    if (group < 0) return;
    float time = VehicleWorldTime() - damageAnimStart;
    const float length = table->GetLength(group);
    if (length > 0.0f && std::isfinite(time)) {
        time = std::fmod(time, length);
        if (time < 0.0f) time += length;
    }
    modelRoot->Animate(group, time, true);
}

void MVehicle::OnDamageLevelFired(const MFakeExplosionEffect& level, const cVector3& position) {
    FireFakeExplosion(level, position);
}

void MVehicle::SetVisible(bool on) {
    visible = on;
    if (!modelRoot) return;
    if (MEntityModel* model = EntityModel()) {
        if (on)
            model->Show();
        else
            model->Hide();
    }
    modelRoot->SetDissolve(on ? 1.0f : 0.0f, false);
}

// --- Inferior failure -----------------------------------------------------------------------

int32_t MVehicle::HighestDamageLevel() const {
    const int32_t count = EntityModel() ? EntityModel()->GetVariantCount() : damageStateCount;
    return std::max(count - 1, 0);
}

void MVehicle::UpdateInferiorFailure() {
    if (!commandBuilding) {
        if (hp <= 0.0f) Die(true);
        return;
    }
    const bool yard = IsType(kTypeShipyard) || IsType(kTypeAirfield);
    const float duration = yard ? shipYardRepairTime : inferiorRepairTime;
    if (hp <= 0.0f && !inferiorFailure) {
        SetInferiorFailureByName("InferiorFailure");
        SetDamagedGFXLevel(HighestDamageLevel());
        inferiorFailureTime = duration;
        if (IsType(kTypeBuilding) && capturePost) commandBuilding->TakeDamage(capturePostDamage);
        return;
    }
    if (hp <= 0.0f && inferiorFailure && damagedGFXLevel == 0 && inferiorFailureTime <= 0.0f) {
        SetDamagedGFXLevel(HighestDamageLevel());
        inferiorFailureTime = duration;
        return;
    }
    if (!inferiorFailure) return;
    if (inferiorFailureTime <= 0.0f) SetDamagedGFXLevel(0);
    if (hp >= repairThreshold && hp > 0.0f) {
        ClearInferiorFailureByName("InferiorFailure");
        if (inferiorFailureTime > 0.0f) {
            inferiorFailureTime = 0.0f;
            SetDamagedGFXLevel(0);
        }
    }
}

bool MVehicle::SetInferiorFailureByName(const char* name) {
    if (!IsInferiorFailureName(name)) return false;
    MVehicleSetInferiorFailureMsg message;
    message.entityId = Id();
    MNetEntity::PostMessage(this, message,
                            MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
    return true;
}

bool MVehicle::GetInferiorFailureByName(const char* name, bool& out) const {
    if (!IsInferiorFailureName(name)) return false;
    out = inferiorFailure;
    return true;
}

bool MVehicle::ClearInferiorFailureByName(const char* name) {
    if (!IsInferiorFailureName(name)) return false;
    MVehicleClearInferiorFailureMsg message;
    message.entityId = Id();
    MNetEntity::PostMessage(this, message,
                            MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
    return true;
}

void MVehicle::TakeDamage(float amount) {
    if (commandBuilding && inferiorFailureTime > 0.0f) return;
    if (IsSinglePlay() && IsOwnedByLocalPlayer(0)) {
        float factor = MGlobals::ForDifficulty(GetGlobals()->playerDamageDivisors, GetDifficultyIndex());
        // A missing table entry reads as 0, whose reciprocal is no factor at all.
        if (!std::isfinite(factor)) factor = 1.0f;
        amount *= factor;
    }
    MFragile::TakeDamage(amount);
}

// --- Messages -------------------------------------------------------------------------------

bool MVehicle::HandleMessage(const MNetEntMsg& message) {
    switch (message.type) {
    case MT_ROLEOWNER:
        ApplyRoleOwner(message);
        return true;
    case MT_ROLEAVAILABLE:
        return true;
    case MT_VEHICLE_GUN_CONTROL:
        if (const auto* control = dynamic_cast<const MVehicleGunControlMsg*>(&message)) ApplyGunControl(*control);
        return true;
    case MT_VEHICLE_SET_INFERIORFAILURE:
        inferiorFailure = true;
        RebuildGunLists();
        return true;
    case MT_VEHICLE_CLEAR_INFERIORFAILURE:
        inferiorFailure = false;
        inferiorFailureTime = 0.0f;
        RebuildGunLists();
        return true;
    case MT_VEHICLE_ADD_LAUNCHED:
        // A launch of this unit (a catapult's plane, an opened decoy's submarine) counts against
        // its limit once the unit it names exists here.
        if (const auto* added = dynamic_cast<const MVehicleAddLaunchedMsg*>(&message))
            if (SEntity* unit = added->launchedId ? GetObjectById(added->launchedId) : nullptr) AddLaunchedUnit(unit);
        return true;
    case MT_VEHICLE_SET_PARTY:
        if (const auto* set = dynamic_cast<const MVehicleSetPartyMsg*>(&message))
            SetPartyAndRace(set->party, race, nullptr);
        return true;
    case MT_VEHICLE_SET_RACE:
        if (const auto* set = dynamic_cast<const MVehicleSetRaceMsg*>(&message))
            SetPartyAndRace(party, set->race, nullptr);
        return true;
    default:
        // Order messages go to the unit's command component.
        if (message.IsKindOf(MT_GAMEUNITMSG))
            if (MGameUnit* command = GetCommandComponent(this)) return command->HandleMessage(message);
        return MFragile::HandleMessage(message);
    }
}

void MVehicle::ApplyRoleOwner(const MNetEntMsg& base) {
    const auto* message = dynamic_cast<const MRoleOwnerMsg*>(&base);
    if (!message) return;
    if (message->entityWide) {
        // The value comes from the network: a player slot, 8 (none) or 9 (anyone), nothing else.
        const uint32_t value = message->playerIndex;
        if (value > static_cast<uint32_t>(kOwnerAnyone)) return;
        const int32_t owner = static_cast<int32_t>(value);
        SetOwner(owner);
        SetRoleOwners(kAllRoles, owner);
        ownerSlot = owner;
        return;
    }
    const uint32_t bits = message->roleMask;
    const uint32_t state = message->take;
    const int32_t owner = message->playerIndex <= 63 ? static_cast<int32_t>(message->playerIndex) : kNoOwner;
    if ((bits & 2u) && state == 1) roleOwnerFlag = true;
    static constexpr int32_t kTorpedoes[] = {DeviceFunction::kTorpedo, kGunFunctions};
    static constexpr int32_t kDepthCharges[] = {DeviceFunction::kDepthCharge, DeviceFunction::kDepthChargeLauncher,
                                                kGunFunctions};
    if ((bits & 4u) || bits == 8u) {
        if (state == 0) ReleaseAirDefence(owner);
    } else if (bits & 16u) {
        for (SEntity* child = firstChild; child; child = child->nextSibling) {
            auto* mount = child->IsType(MGun::kTypeCode) ? dynamic_cast<MGun*>(child) : nullptr;
            if (!mount || !DeviceFunction::IsArtillery(mount->ClassFunction())) continue;
            if (state == 1) {
                mount->SetRoleOwner(0, owner);
                if (mount->ClassFunction() == DeviceFunction::kLightArtilleryFlak) mount->SetFireMode(0, true);
            } else {
                mount->HandBackToCrew();
            }
        }
    } else if (bits & 32u) {
        HandOverGuns(kTorpedoes, state, owner);
    } else if (bits & 128u) {
        HandOverGuns(kDepthCharges, state, owner);
    }
}

void MVehicle::ReleaseAirDefence(int32_t releasedOwner) {
    // The artillery role's controller keeps the dual-purpose mounts.
    const int32_t artilleryController = MNetEntity::RoleOwnerSlot(*this, MNetEntity::kRoleControllerBase + 4);
    for (SEntity* child = firstChild; child; child = child->nextSibling) {
        auto* mount = child->IsType(MGun::kTypeCode) ? dynamic_cast<MGun*>(child) : nullptr;
        if (!mount) continue;
        const int32_t function = mount->ClassFunction();
        if (!DeviceFunction::IsAntiAircraft(function)) continue;
        if (function == DeviceFunction::kLightArtilleryFlak && releasedOwner == artilleryController) continue;
        mount->HandBackToCrew();
    }
}

void MVehicle::HandOverGuns(const int32_t* functions, uint32_t state, int32_t owner) {
    GunIterator it;
    for (GunsFirst(functions, it); !GunsAtEnd(it); GunsNext(functions, it)) {
        it.current->SetRoleOwner(0, state == 1 ? owner : kNoOwner);
        // A mount given back stops the fire the player left on.
        if (state != 1) it.current->SetControlFire(false);
    }
}

// --- Placement ------------------------------------------------------------------------------

void MVehicle::PredictPosition(cVector3& out, float t) {
    PredictCarriedPoint(GetWorldPosition(), t, out);
}

void MVehicle::PredictCarriedPoint(const cVector3& point, float t, cVector3& out) {
    cVector3 v;
    GetVelocity(v);
    const cVector3 p = GetWorldPosition();
    const float speedSquared = v.x * v.x + v.y * v.y + v.z * v.z;
    const float speed = std::sqrt(speedSquared);
    if (speedSquared > 1e-10f && speed > 1.0f) {
        const cVector3 u{v.x / speed, v.y / speed, v.z / speed};
        const float along = acceleration.x * u.x + acceleration.y * u.y + acceleration.z * u.z;
        const cVector3 side{acceleration.x - u.x * along, acceleration.y - u.y * along, acceleration.z - u.z * along};
        const float sideLength = std::sqrt(side.x * side.x + side.y * side.y + side.z * side.z);
        const float omega = sideLength / speed;
        if (omega > 0.008726646f) {
            const cVector3 n{side.x / sideLength, side.y / sideLength, side.z / sideLength};
            const float radius = speed / omega;
            const cVector3 centre{p.x + n.x * radius, p.y + n.y * radius, p.z + n.z * radius};
            const cVector3 axis{n.y * u.z - n.z * u.y, n.z * u.x - n.x * u.z, n.x * u.y - n.y * u.x};
            RotatePointAroundAxis(out, centre, axis, point, -omega * t);
            return;
        }
    }
    out = cVector3{point.x + v.x * t, point.y + v.y * t, point.z + v.z * t};
}

void RotatePointAroundAxis(cVector3& out, const cVector3& centre, const cVector3& axis, const cVector3& point,
                           float angle) {
    const cVector3 offset{point.x - centre.x, point.y - centre.y, point.z - centre.z};
    cVector3 turned;
    RotatePointAboutAxis(turned, offset, axis, angle);
    out = cVector3{centre.x + turned.x, centre.y + turned.y, centre.z + turned.z};
}

void MVehicle::DecayImpulse(float dt) {
    impulseTime -= dt;
    if (impulseTime > 0.0f) {
        impulseLinear = cVector3{impulseLinearStart.x * impulseTime, impulseLinearStart.y * impulseTime,
                                 impulseLinearStart.z * impulseTime};
        impulseAngular = cVector3{impulseAngularStart.x * impulseTime, impulseAngularStart.y * impulseTime,
                                  impulseAngularStart.z * impulseTime};
        return;
    }
    impulseLinear = impulseAngular = impulseLinearStart = impulseAngularStart = cVector3{};
    impulseTime = 0.0f;
}

void MVehicle::ResetImpulse() {
    impulseActive = false;
    impulseLinear = impulseAngular = impulseLinearStart = impulseAngularStart = cVector3{};
    impulseTime = 0.0f;
}

void MVehicle::SetPosition(const cVector3& position) {
    // The host tells the observers where it put the unit; ships and planes send their own.
    if (!IsType(6) && !IsType(15)) {
        const MEntityRelocateMsg relocate(position);
        MNetEntity::SendToObservers(this, relocate, nullptr);
    }
    cMatrix4 local = localMatrix;
    local.SetTranslation(position);
    SetLocalMatrix(local);
    placedPosition = position;
    InvalidateWorldMatrix();
    ApplyTransformToModel();
}

void MVehicle::SetHeading(float heading) {
    // The host tells the observers how it turned the unit; ships and planes send their own.
    if (!IsType(6) && !IsType(15)) {
        MEntityRelocateMsg relocate;
        relocate.hasHeading = true;
        relocate.heading = heading;
        MNetEntity::SendToObservers(this, relocate, nullptr);
    }
    SetLocalHeading(heading);
    InvalidateWorldMatrix();
    ApplyTransformToModel();
}

void MVehicle::SetTransform(const cMatrix4& matrix) {
    SetLocalMatrix(matrix);
    placedPosition = cVector3{matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]};
    InvalidateWorldMatrix();
    ApplyTransformToModel();
}

void MVehicle::SetLocalMatrix(const cMatrix4& matrix) {
    MFragile::SetLocalMatrix(matrix);
    ApplyTransformToModel();
}

void MVehicle::ApplyTransformToModel() {
    if (!modelRoot) return;
    // Under a parent unit's model the node is placed relative to it; a unit whose parent shows no
    // model is a root of the scene and is placed in the world.
    const bool relative = parent && (!ownsModelTree || modelRoot->GetParent());
    modelRoot->SetLocalMatrix(relative ? localMatrix : GetWorldMatrix());
}

void MVehicle::ApplyImpulse() {
    impulseActive = true;
    const auto isZero = [](const cVector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; };
    if (isZero(impulseLinear) && isZero(impulseAngular)) {
        impulseActive = false;
        return;
    }
    cMatrix4 local = localMatrix;
    if (isZero(impulseAngular)) {
        const cVector3 at{local.m[3][0] + impulseLinear.x, local.m[3][1] + impulseLinear.y,
                          local.m[3][2] + impulseLinear.z};
        local.SetTranslation(at);
    } else {
        cVector3 angles;
        MatrixToAngles(local, angles);
        constexpr float kLimit = 1.5f;
        angles.x += std::clamp(impulseAngular.x, -kLimit, kLimit);
        angles.y += std::clamp(impulseAngular.y, -kLimit, kLimit);
        angles.z += std::clamp(impulseAngular.z, -kLimit, kLimit);
        const cVector3 at{local.m[3][0] + impulseLinear.x, local.m[3][1] + impulseLinear.y,
                          local.m[3][2] + impulseLinear.z};
        MatrixFromAngles(local, at, angles, {1.0f, 1.0f, 1.0f});
    }
    SetLocalMatrix(local);
    InvalidateWorldMatrix();
    ApplyTransformToModel();
}

void MVehicle::AddLaunchedUnit(SEntity* launched) {
    for (int32_t i = 0; i < kLaunchSlots; ++i) {
        std::unique_ptr<cClearingEntityLink>& slot = launchSlots[static_cast<size_t>(i)];
        if (slot && slot->Target()) continue;
        slot = std::make_unique<cClearingEntityLink>(launched);
        lastLaunchSlot = i;
        launchSelected = false;
        break;
    }
    if (launchesLeft > 0) --launchesLeft;
}

int32_t MVehicle::CountLaunchedUnits() const {
    int32_t count = 0;
    for (const std::unique_ptr<cClearingEntityLink>& slot : launchSlots)
        if (slot && slot->Target()) ++count;
    return count;
}

SEntity* MVehicle::GetLastLaunchedUnit() const {
    if (lastLaunchSlot < 0 || lastLaunchSlot >= kLaunchSlots) return nullptr;
    const std::unique_ptr<cClearingEntityLink>& slot = launchSlots[static_cast<size_t>(lastLaunchSlot)];
    return slot ? slot->Target() : nullptr;
}

namespace {

bool IsPlayableUnit(const SEntity& unit) {
    return unit.active && !unit.deadMeat && !unit.removalPending && !unit.frozen;
}

} // namespace

bool MVehicle::IsLaunchedUnitReady() const {
    const SEntity* launched = GetLastLaunchedUnit();
    if (!launched) return false;
    if (launched->IsType(MPlaneSquadron::kTypeCode)) {
        const auto* squadron = dynamic_cast<const MPlaneSquadron*>(launched);
        const MPlane* leader = squadron ? squadron->Leader() : nullptr;
        return leader && IsPlayableUnit(*leader);
    }
    return IsPlayableUnit(*launched);
}

bool MVehicle::SelectLastLaunchedUnit() {
    if (!IsLaunchedUnitReady()) return false;
    return HudSelectUnit(GetLastLaunchedUnit());
}

void MVehicle::SetLaunchesLeft(int32_t count) {
    const int32_t stock = vehicleClass ? vehicleClass->catapultLaunchStock : 0;
    if (stock <= 0) return;
    launchesLeft = count < 0 ? 0 : std::min(count, stock);
}
