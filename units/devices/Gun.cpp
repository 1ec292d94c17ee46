#include "units/devices/Gun.h"
#include "units/weapons/AAFlakBot.h"
#include "units/weapons/AAGunnerBot.h"
#include "units/weapons/DepthChargeBot.h"
#include "units/weapons/GunBot.h"
#include "units/weapons/TailGunnerBot.h"
#include "units/weapons/TorpedoBot.h"
#include "units/weapons/TorpedoClass.h"

#include "core/properties/PropertySink.h"
#include "core/LockGuard.h"
#include "environment/Effect.h"
#include "environment/EffectLock.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/FailureMsgs.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/WeaponMsgs.h"
#include "scene/3dNode.h"
#include "scene/MeshSubset.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "scene/resources/SceneGeometryResource.h"
#include "units/Bot.h"
#include "units/BotClass.h"
#include "units/BulletClass.h"
#include "units/FiringGroup.h"
#include "units/GameUnit.h"
#include "units/Vehicle.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/TurningGun.h"
#include "units/net/NetEntity.h"
#include "units/net/NetEntityFactory.h"
#include "world/scene/EntityModel.h"
#include "world/update/PriorityList.h"
#include "world/update/PriorityListItem.h"
#include "core/random/RandomThreads.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptValue.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGameUnit.h"
#include "units/classes/PlatformDef.h"
#include "units/classes/VehicleClass.h"
#include "units/naval/Submarine.h"
#include "world/GameWorld.h"
#include "world/PowerupManager.h"
#include "world/entity/ClearingEntityLink.h"
#include "world/entity/EntityPropertySource.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <strings.h>

namespace {

constexpr float kLoadTimeCap = 3600.0f;
// Pass-mask bits of the model's nodes: a camera of pass index n draws the nodes with bit 1 << n.
// The shadow cameras use pass 2 (value 4) and the ocean's reflection camera pass 1 (value 2), the
// same bit the stationary objects' "XOceanReflect" sets.
constexpr uint32_t kShadowFlag = 1u << 2;
constexpr uint32_t kReflectionFlag = 1u << 1;

bool IsDestroyedName(const char* name) {
    return name && strcasecmp(name, "destroyed") == 0;
}

int32_t GroupIndex(int32_t group) {
    return group - 1;
}

// The rapid turning guns tell their observers when continuous fire starts and stops.
constexpr int32_t kRapidTurningGunType = 35;

// The diffuse colour of the mounts' "gun" materials.
constexpr float kGunColour[4] = {0.294f, 0.2255f, 0.1215f, 1.0f};

// How far a mount without a model slot stands above its unit's class height.
constexpr float kMountClearance = 1.0f;

} // namespace

void MTimedEntryList::Update(float dt) {
    for (size_t i = 0; i < entries.size();) {
        entries[i].time -= dt;
        if (entries[i].time < 0.0f) {
            entries[i] = entries.back();
            entries.pop_back();
        } else {
            ++i;
        }
    }
}

float WrapAngle(float angle) {
    if (!std::isfinite(angle)) return 0.0f;
    angle = std::fmod(angle, kTwoPi);
    if (angle <= -std::numbers::pi_v<float>)
        angle += kTwoPi;
    else if (angle > std::numbers::pi_v<float>)
        angle -= kTwoPi;
    return angle;
}

SEntity* AsSubmarine(SEntity* entity) {
    return entity && entity->IsType(EntityType::kSubmarine) ? entity : nullptr;
}

SEntity* AsShip(SEntity* entity) {
    return entity && entity->IsType(EntityType::kShip) ? entity : nullptr;
}

MGun::MGun(int32_t typeCode, bool lowRange, int32_t wantedId) : MDevice(lowRange, wantedId) {
    SetTypeCode(typeCode);
}

// The gun's place in its owner's priority list: the turret's turn, the gun's step and the commit
// of the turn, every world step. The list owns the item; the gun and the item forget each other
// when either goes first.
class MGunStepItem : public cPriorityListItem {
public:
    MGunStepItem(cPriorityList* list, MGun* gun) : cPriorityListItem(list), gun(gun) {}
    ~MGunStepItem() override {
        if (gun) gun->stepItem = nullptr;
    }
    void Update(float dt) override {
        if (!gun || gun->deadMeat) return;
        gun->UpdateGunners(dt);
        gun->StepInWorld(dt);
    }
    MGun* gun;
};

MGun::~MGun() {
    DeleteLoadedShells();
    ReleaseClassModel();
    if (stepItem) {
        stepItem->gun = nullptr;
        stepItem->RequestRemove();
    }
    StopFiringEffect();
    if (firingGroup) firingGroup->Remove(this);
    // The class outlives the gun: its shared rumbles must not keep a pointer to it.
    if (MDeviceClass* deviceClass = DeviceClass())
        for (int32_t i = 0; i < deviceClass->fireModes.Count(); ++i)
            deviceClass->fireModes.At(i)->RemoveContRumbleUser(this);
}

void MGun::Activate() {
    MDevice::Activate();
    InitModel();
    if (!stepItem && parent)
        if (cPriorityList* list = parent->GetUpdateCallback()) stepItem = list->CreateCallback<MGunStepItem>(this);
    if (!IsSessionClient()) CreateBots();
}

void MGun::InitModel() {
    // The entity sits at its mount: shots, the aimer and the under-water test start there.
    SetLocalMatrix(GetMountMatrix());
    if (!modelNode) AttachClassModel();
    if (modelNode) {
        baseNode = modelNode->FindChild(cString("base"), true);
        barrelNode = modelNode->FindChild(cString("barrel"), true);
        FindBarrelFronts();
    }
    aimNode = barrelNode ? barrelNode : baseNode ? baseNode : modelNode;
    for (int32_t i = 0; i < barrelCount; ++i)
        SetReloadTime(i, 0.0f, false);
    // A mount that starts damaged (a carried or saved damage level) starts out of action.
    if (damagedGFXLevel > 0 && !destroyed) SetFlag("destroyed", 0);
    if (modelNode) {
        // The parts drawn only below the surface start hidden.
        std::vector<c3dNode*> underwater;
        modelNode->CollectByName(underwater, cString("underwater"));
        underwaterNode = underwater.empty() ? nullptr : underwater.front();
        if (underwaterNode) underwaterNode->SetDissolve(0.0f, false);
        // The painted metal of every mount has the one gun colour, whatever its model was made with.
        SetColorByShaderName(modelNode, "gun", kGunColour);
    }
    UpdateVisibilityFlags();
}

void MGun::AttachClassModel() {
    MDeviceClass* deviceClass = DeviceClass();
    cSceneGeometryResource* mesh = deviceClass ? deviceClass->Model() : nullptr;
    MVehicle* owner = Owner();
    c3dNode* under = owner ? owner->GetSceneNode() : nullptr;
    if (!mesh || !under || EntityModel()) return;
    cRefPtr<cSceneGeometryInstance> instance;
    instance.Attach(mesh->BuildInstance(0));
    if (!instance || !instance->GetRootNode()) return;
    SetEntityModel(std::make_unique<MEntityModel>(this, instance.Get()));
    modelNode = instance->GetRootNode();
    modelNode->SetLocalMatrix(GetMountMatrix());
    // The owner's model tree holds the node from here: it turns and breaks with the owner.
    modelNode->SetParent(under);
    ownsClassModel = true;
}

void MGun::ReleaseClassModel() {
    if (!ownsClassModel) return;
    ownsClassModel = false;
    // The rounds hang under the model's aim node.
    DropLoadedShellNodes();
    c3dNode* node = modelNode;
    modelNode = baseNode = barrelNode = aimNode = underwaterNode = nullptr;
    // The entity model's parts point at the nodes: it goes before the tree does.
    SetEntityModel(nullptr);
    if (node) node->Detach();
}

cMatrix4 MGun::AimMatrix() {
    if (aimNode) return aimNode->GetWorldMatrix();
    return GetWorldMatrix();
}

bool MGun::IsType(int32_t code) const {
    if (code == kTypeCode) return true;
    if (code == 34 && (type == 35 || type == 36 || type == 39)) return true;
    if ((code == 36 && type == 39) || (code == 37 && type == 38)) return true;
    return MDevice::IsType(code);
}

void MGun::SetSkillLevel(int32_t level) {
    for (const std::unique_ptr<MBot>& bot : gunners)
        if (bot) bot->SetLevel(level);
}

MVehicle* MGun::Owner() const {
    return parent && parent->IsType(EntityType::kVehicle) ? dynamic_cast<MVehicle*>(parent) : nullptr;
}

int32_t MGun::ClassFunction() const {
    return DeviceClass() ? DeviceClass()->function : -1;
}

void MGun::InitFromClass() {
    const MDeviceClass* deviceClass = DeviceClass();
    barrelCount = deviceClass ? deviceClass->BarrelCount() : 0;
    nextFireBarrel = 0;
    reloadTime.assign(static_cast<size_t>(barrelCount), 0.0f);
    fullReloadTime.assign(static_cast<size_t>(barrelCount), 0.0f);
    DeleteLoadedShells();
    if (deviceClass && deviceClass->loadedBulletMesh) loadedShells.resize(static_cast<size_t>(barrelCount));
    fireModeStates.clear();
    if (!deviceClass) return;
    const int32_t modes = deviceClass->fireModes.Count();
    fireModeStates.resize(static_cast<size_t>(modes));
    for (int32_t i = 0; i < modes; ++i) {
        const MFireMode& mode = *deviceClass->fireModes.At(i);
        MGunFireModeState& state = fireModeStates[static_cast<size_t>(i)];
        state.ammo = static_cast<uint16_t>(mode.ammo);
        const int32_t groupSize = std::max(delayGroupSize, 1);
        state.tracerInterval =
            std::max(1, static_cast<int32_t>(std::floor(static_cast<float>(mode.tracerRatio) / groupSize + 0.49f)));
        state.tracerCounters.resize(static_cast<size_t>(barrelCount));
        for (int32_t j = 0; j < barrelCount; ++j)
            state.tracerCounters[static_cast<size_t>(j)] = j * state.tracerInterval / barrelCount;
    }
    if (modes > 0) SetFireMode(0, true);
    CreateAaAimer();
}

// --- Barrels ---

int32_t MGun::NextReadyBarrel(int32_t start) const {
    const int32_t n = static_cast<int32_t>(reloadTime.size());
    if (n <= 0) return start;
    int32_t barrel = ((start % n) + n) % n;
    for (int32_t step = 0; step < n; ++step) {
        if (reloadTime[static_cast<size_t>(barrel)] <= 0.0f) return barrel;
        barrel = (barrel + 1) % n;
    }
    return start;
}

float MGun::ShortestLoadTime() const {
    float shortest = kLoadTimeCap;
    for (float t : reloadTime)
        shortest = std::min(shortest, t);
    return shortest;
}

bool MGun::AnyBarrelCounting() const {
    return std::any_of(reloadTime.begin(), reloadTime.end(), [](float t) { return t < kNoReload; });
}

int32_t MGun::BarrelWithShortestLoad() const {
    if (reloadTime.empty()) return 0;
    return static_cast<int32_t>(std::min_element(reloadTime.begin(), reloadTime.end()) - reloadTime.begin());
}

bool MGun::AnyBarrelLoadedBy(float time) const {
    return std::any_of(reloadTime.begin(), reloadTime.end(), [time](float t) { return t <= time; });
}

int32_t MGun::CountBarrelsLoadedBy(float time) const {
    return static_cast<int32_t>(
        std::count_if(reloadTime.begin(), reloadTime.end(), [time](float t) { return t <= time; }));
}

void MGun::SetReloadTime(int32_t barrel, float seconds, bool alsoFull) {
    if (barrel < 0 || barrel >= static_cast<int32_t>(reloadTime.size())) return;
    // Kind 8 speeds reloading up; "never" stays never.
    if (seconds < kNoReload) {
        const float multiplier = MPowerupManager::GetMultiplierChecked(8, Owner());
        if (multiplier > 0.0f) seconds /= multiplier;
    }
    StoreReloadTime(barrel, seconds, alsoFull);
}

void MGun::StoreReloadTime(int32_t barrel, float seconds, bool alsoFull) {
    if (barrel < 0 || barrel >= static_cast<int32_t>(reloadTime.size())) return;
    reloadTime[static_cast<size_t>(barrel)] = seconds;
    if (alsoFull) fullReloadTime[static_cast<size_t>(barrel)] = seconds;
    UpdateLoadedShell(barrel);
}

void MGun::UpdateLoadedShell(int32_t barrel) {
    if (barrel < 0 || barrel >= static_cast<int32_t>(loadedShells.size())) return;
    sLoadedShell& shell = loadedShells[static_cast<size_t>(barrel)];
    const bool loaded = reloadTime[static_cast<size_t>(barrel)] <= 0.0f;
    if (loaded == (shell.root.Get() != nullptr)) return;
    // Guns load on the world step's workers, while other jobs release shared models.
    cLockGuard guard(GetEffectLock()->Lock());
    if (!loaded) {
        if (!shell.root->IsReleased()) shell.root->Detach();
        shell = sLoadedShell{};
        return;
    }
    const MDeviceClass* deviceClass = DeviceClass();
    cSceneGeometryResource* mesh = deviceClass ? deviceClass->loadedBulletMesh : nullptr;
    if (!mesh || !aimNode) return;
    shell.instance.Attach(mesh->BuildInstance(0));
    if (!shell.instance || !shell.instance->GetRootNode()) {
        shell = sLoadedShell{};
        return;
    }
    shell.root = cRefPtr<c3dNode>(shell.instance->GetRootNode());
    cMatrix4 at;
    if (barrel < deviceClass->MuzzlePointCount())
        at.SetTranslation(deviceClass->muzzlePoints[static_cast<size_t>(barrel)]);
    shell.root->SetLocalMatrix(at);
    shell.root->SetParent(aimNode);
}

void MGun::DropLoadedShellNodes() {
    for (sLoadedShell& shell : loadedShells) {
        if (shell.root && !shell.root->IsReleased()) shell.root->Detach();
        shell = sLoadedShell{};
    }
}

void MGun::DeleteLoadedShells() {
    DropLoadedShellNodes();
    loadedShells.clear();
}

c3dNode* MGun::LoadedShellNode(int32_t barrel) const {
    if (barrel < 0 || barrel >= static_cast<int32_t>(loadedShells.size())) return nullptr;
    return loadedShells[static_cast<size_t>(barrel)].root.Get();
}

// --- Firing ---

bool MGun::CanFire(bool checkReload) const {
    if (firingGroup && !firingGroup->controller) return false;
    if (destroyed) return false;
    if (damagedGFXLevel > 0) return false;
    if (checkReload && (barrelDelay > 0.0f || contFireStartDelay > 0.0f)) return false;
    const int32_t function = ClassFunction();
    if (const MVehicle* owner = Owner()) {
        if (DeviceFunction::IsArtillery(function) && owner->artilleryPause > 0.0f) return false;
        if (function == DeviceFunction::kTorpedo && owner->torpedoPause > 0.0f) return false;
    }
    if ((DeviceFunction::IsAntiAircraft(function) || DeviceFunction::IsArtillery(function)) &&
        const_cast<MGun*>(this)->GetWorldPosition().y < 1.0f)
        return false;
    // A submarine's decoy launcher fires only deep enough under water.
    if (auto* submarine = dynamic_cast<MSubmarine*>(parent)) {
        const MFireMode* mode = DeviceClass() ? DeviceClass()->fireModes.At(fireModeIndex) : nullptr;
        if (mode && mode->bulletClass && mode->bulletClass->kind == ProjectileType::kDummySubmarine &&
            !submarine->CheckDeviceDepth(this))
            return false;
    }
    if (barrelCount <= 0) return false;
    // A class without fire modes has no current one: such a gun never fires.
    if (fireModeIndex < 0) return false;
    if (!checkReload) return true;
    return AnyBarrelLoadedBy(0.0f);
}

bool MGun::FireIfReady() {
    if (!CanFire(true)) return false;
    FireBarrel(false, 0.0f, 0.0f);
    return true;
}

bool MGun::CanTarget(SEntity* entity) {
    const MDeviceClass* deviceClass = DeviceClass();
    const int32_t function = ClassFunction();
    const int32_t modeIndex =
        function == DeviceFunction::kLightArtilleryFlak && entity && entity->IsType(EntityType::kPlane) ? 1 : 0;
    if (!entity || !deviceClass) return false;
    if (entity->IsType(EntityType::kVehicle) && entity->party == Party::kNeutral) return false;
    const MFireMode* mode = deviceClass->fireModes.At(modeIndex);
    const MBulletClass* bullet = mode ? mode->bulletClass : nullptr;
    if (!bullet) return false;
    const cVector3 delta = GetWorldPosition() - entity->GetWorldPosition();
    if (std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z) > bullet->maxRange) return false;
    int32_t group = 0;
    const int32_t kind = bullet->kind;
    if (kind >= 4 && kind <= 7)
        group = 3;
    else if (kind >= 1 && kind <= 3)
        group = 1;
    else if (kind == 16)
        group = 2;
    else if (kind == 10)
        group = 4;
    else if (kind == 11)
        group = function == DeviceFunction::kDepthChargeLauncher ? 6 : 5;
    else
        return false;
    MBot* bot = gunners[static_cast<size_t>(GroupIndex(group))].get();
    return bot && bot->CanTarget(entity);
}

void MGun::ForEachGunner(int32_t value) {
    for (int32_t group : {2, 1, 3, 5, 6, 4})
        if (MBot* bot = gunners[static_cast<size_t>(GroupIndex(group))].get()) bot->Notify(value);
}

void MGun::AssignTarget(SEntity* entity, int32_t argument) {
    auto bot = [this](int32_t group) { return gunners[static_cast<size_t>(GroupIndex(group))].get(); };
    for (int32_t group : {1, 5, 6})
        if (MBot* b = bot(group)) b->SetTargetEntity(entity);
    if (MBot* b = bot(4)) {
        b->SetTargetEntity(entity);
        b->SetIsFireTarget(argument != 0);
    }
    const bool plane = entity && entity->IsType(EntityType::kPlane);
    // Artillery leaves planes to the other gunners: it lets go of whatever it aimed at before.
    if (MBot* b = bot(3)) {
        if (plane)
            b->ClearTarget();
        else
            b->SetTargetEntity(entity);
    }
    if (MBot* b = bot(2)) {
        if (plane || (entity && entity->IsType(14)))
            b->SetTargetEntity(entity);
        else
            b->Idle();
    }
}

void MGun::UpdateGunners(float dt) {
    for (std::unique_ptr<MBot>& bot : gunners)
        if (bot) bot->Update(dt);
}

void MGun::ClearBotTargets() {
    for (std::unique_ptr<MBot>& bot : gunners)
        if (bot) bot->ClearTarget();
}

float MGun::GetFlakMinRange() const {
    const MDeviceClass* deviceClass = DeviceClass();
    const int32_t function = ClassFunction();
    if (!deviceClass || (function != DeviceFunction::kFlak && function != DeviceFunction::kLightArtilleryFlak))
        return 0.0f;
    // Light artillery flak fires its flak mode (1) at planes.
    const MFireMode* mode = deviceClass->fireModes.At(function == DeviceFunction::kLightArtilleryFlak ? 1 : 0);
    return mode && mode->bulletClass ? mode->bulletClass->minRange : 0.0f;
}

int32_t MGun::QueryGunners() {
    int32_t answer = 0;
    for (int32_t group : {3, 2, 1, 4, 5})
        if (MBot* bot = gunners[static_cast<size_t>(GroupIndex(group))].get()) answer = bot->Idle();
    return answer;
}

float MGun::GunnerValue(int32_t function) const {
    const MBot* bot = gunners[static_cast<size_t>(GroupIndex(4))].get();
    return function == DeviceFunction::kTorpedo && bot ? bot->GetAccuracy() : 1.0f;
}

void MGun::SetFireMode(int32_t index, bool keepReload) {
    const MDeviceClass* deviceClass = DeviceClass();
    if (index == fireModeIndex || !deviceClass) return;
    // A mode the class does not have (from a message or a save) is ignored.
    if (index < 0 || index >= deviceClass->fireModes.Count()) return;
    fireModeIndex = index;
    // Changing the ammunition empties the barrels: each is charged again from the owner's stock.
    if (!keepReload)
        for (int32_t i = 0; i < barrelCount; ++i) {
            if (CanReloadDevice())
                ConsumeDeviceReload();
            else
                SetReloadTime(i, kNoReload, false);
        }
    if (g_World && g_World->session.Mode() == MMultiPlayer::kModeHost) {
        MGunSetFireModeMsg message;
        message.entityId = static_cast<uint16_t>(Id());
        message.fireMode = static_cast<uint32_t>(index);
        MNetEntity::PostMessage(this, message, MNetEntity::kDeliverToObservers);
    }
}

bool MGun::CanReloadDevice() const {
    const auto* ship = dynamic_cast<const MShip*>(parent);
    return !ship || ship->HasAmmunition(DeviceClass());
}

void MGun::ConsumeDeviceReload() {
    if (auto* ship = dynamic_cast<MShip*>(parent)) ship->TakeAmmunition(DeviceClass());
}

void MGun::StartReload(int32_t barrel, bool reload) {
    if (!CanReloadDevice()) {
        SetReloadTime(barrel, kNoReload, false);
        return;
    }
    ConsumeDeviceReload();
    if (!reload) return;
    const MFireMode* mode = DeviceClass() ? DeviceClass()->fireModes.At(fireModeIndex) : nullptr;
    if (!mode) return;
    const float t = mode->reloadMax > mode->reloadMin ? RandomFloat(1, mode->reloadMin, mode->reloadMax)
                                                      : mode->reloadMin;
    SetReloadTime(barrel, t, true);
}

void MGun::Step(float dt) {
    UpdateAaAimer(dt);
    contFireStartDelay -= dt;
    barrelDelay -= dt;
    const MVehicle* owner = Owner();
    if (!owner || owner->deadMeat || destroyed || frozen) return;
    for (int32_t i = 0; i < static_cast<int32_t>(reloadTime.size()); ++i)
        if (reloadTime[static_cast<size_t>(i)] >= 0.0f && reloadTime[static_cast<size_t>(i)] < kNoReload)
            // The power-up shortened the reload when it started; dividing the rest again at every
            // step would load the barrel in a few steps.
            StoreReloadTime(i, reloadTime[static_cast<size_t>(i)] - dt, false);
    if (continuousFire) {
        const SEntity* target = FireTarget();
        MGunFireMsg message(static_cast<uint16_t>(target ? target->Id() : 0));
        message.entityId = static_cast<uint16_t>(Id());
        MNetEntity::PostMessage(this, message, MNetEntity::kDeliverLocal);
    }
}

cMatrix4 MGun::GetMountMatrix() const {
    const MVehicle* owner = Owner();
    const MVehicleClass* ownerClass = owner ? owner->VehicleClass() : nullptr;
    const MPlatformDef* platform = ownerClass ? ownerClass->GetPlatform(platformIndex) : nullptr;
    if (!platform) return cMatrix4::Identity();
    // A platform whose model has no slot for it would leave the mount at the unit's origin, inside
    // the hull and below the water, where no gun may fire and every shell would strike its own
    // ship: such a mount stands clear above the class's height.
    if (platform->mountMatrix == cMatrix4::Identity() && ownerClass->height > 0.0f) {
        cMatrix4 above = cMatrix4::Identity();
        above.m[3][1] = std::max(ownerClass->height, ownerClass->totalHeight) + kMountClearance;
        return above;
    }
    return platform->mountMatrix;
}

float MGun::GetTorpedoSwimDepth() const {
    constexpr float kDefault = MTorpedoGenParam::kDefaultSwimDepth;
    const MGun& gun = *this;
    if (!AsSubmarine(parent) || ClassFunction() != DeviceFunction::kTorpedo) return kDefault;
    MBot* torpedoBot = gun.gunners[static_cast<size_t>(GroupIndex(4))].get();
    const MFireMode* mode = DeviceClass() ? DeviceClass()->GetDefaultFireMode() : nullptr;
    if (!torpedoBot || !mode || !mode->bulletClass || mode->bulletClass->kind != ProjectileType::kTorpedo)
        return kDefault;
    auto* target = dynamic_cast<MSubmarine*>(AsSubmarine(torpedoBot->GetTargetEntity()));
    // Without a submarine for the gunner, the submarine the boat was ordered at.
    if (!target)
        if (const auto* boat = dynamic_cast<const MShip*>(parent); boat && boat->gameUnit)
            target = dynamic_cast<MSubmarine*>(AsSubmarine(boat->gameUnit->GetCurrentTarget().GetEntity()));
    if (!target) return kDefault;
    // The time the torpedo runs to the target at its speed in the water.
    const MTorpedo* torpedoClass = AsTorpedoClass(mode->bulletClass);
    const float speed = torpedoClass ? torpedoClass->waterTravelSpeed : 0.0f;
    if (!(speed > 0.0f)) return kDefault;
    const cVector3 delta = const_cast<MGun*>(this)->GetWorldPosition() - target->GetWorldPosition();
    const float distance = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    return target->PredictHeight(distance / speed);
}

void MGun::SetContinuousFire(bool on) {
    const MVehicle* owner = Owner();
    if (!owner || owner->deadMeat || frozen) {
        on = false;
        fireTargetLink.reset();
    }
    if (on == continuousFire) return;
    if (type == kRapidTurningGunType && g_World && g_World->session.Mode() == MMultiPlayer::kModeHost) {
        MRTGunSetContFiringMsg message;
        message.entityId = static_cast<uint16_t>(Id());
        message.continuousFire = on;
        MNetEntity::PostMessage(this, message, MNetEntity::kDeliverToObservers);
    }
    continuousFire = on;
    if (on) {
        // Guns switched on together do not all fire in the same step.
        contFireStartDelay = RandomFloat(1, 0.0f, kContFireStartDelayMax);
    } else {
        StopFiringEffect();
        if (DeviceClass())
            if (MFireMode* mode = DeviceClass()->fireModes.At(fireModeIndex)) mode->RemoveContRumbleUser(this);
    }
}

void MGun::SetFireTarget(SEntity* target) {
    if (target == FireTarget()) return;
    fireTargetLink = target ? std::make_unique<cClearingEntityLink>(target) : nullptr;
}

SEntity* MGun::FireTarget() const {
    return fireTargetLink ? fireTargetLink->Target() : nullptr;
}

bool MGun::SetControlAngles(float pitch, float yaw) {
    control.targetPitch = pitch;
    control.targetYaw = yaw;
    const MVehicle* owner = Owner();
    const MVehicleClass* ownerClass = owner ? owner->VehicleClass() : nullptr;
    const MPlatformDef* platform = ownerClass ? ownerClass->GetPlatform(platformIndex) : nullptr;
    return !platform || platform->CanAimAt(yaw, pitch);
}

void MGun::SetControlFire(bool on) {
    control.fire = on;
    SetContinuousFire(on);
}

bool MGun::LaunchTorpedoAlong(float heading, float swimDepth) {
    if (!CanFire(true)) return false;
    control.launchOrder = true;
    control.launchHeading = heading;
    auto param = std::make_unique<MTorpedoGenParam>();
    param->heading = heading;
    param->swimDepth = swimDepth;
    SetGenParam(std::move(param));
    if (auto* single = dynamic_cast<MSTGunEntity*>(this)) {
        single->RequestFire();
        return true;
    }
    return FireIfReady();
}

void MGun::HandBackToCrew() {
    SetRoleOwner(0, SGameEntity::kNoOwner);
    SetControlFire(false);
    control.launchOrder = false;
    SetTargetToDefault();
}

void MGun::CreateAaAimer() {
    if (!aaAimer && DeviceFunction::IsAntiAircraft(ClassFunction()))
        aaAimer = std::make_unique<MLineOfFireCache>(*this);
}

bool MGun::CanFireAt(SEntity* target) {
    return !aaAimer || aaAimer->CanFireAt(target);
}

bool MGun::AaAimerBlocked(SEntity* target) {
    UpdateWorldMatrix();
    return !CanFireAt(target);
}

void MGun::UpdateAaAimer(float dt) {
    if (aaAimer) aaAimer->Update(dt);
}

// --- Destroyed state ---

bool MGun::SetFlag(const char* name, int32_t) {
    if (!IsDestroyedName(name)) return false;
    MGunSetDestroyedFailureMsg message;
    message.entityId = static_cast<uint16_t>(Id());
    MNetEntity::PostMessage(this, message,
                            MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
    return true;
}

bool MGun::ClearFlag(const char* name, int32_t) {
    if (!IsDestroyedName(name)) return false;
    MGunClearDestroyedFailureMsg message;
    message.entityId = static_cast<uint16_t>(Id());
    MNetEntity::PostMessage(this, message,
                            MNetEntity::kDeliverLocal | MNetEntity::kDeliverToServer | MNetEntity::kDeliverToObservers);
    return true;
}

bool MGun::GetFlag(const char* name, int32_t, bool& out) {
    if (!IsDestroyedName(name)) return false;
    out = destroyed;
    return true;
}

void MGun::HandleSetDestroyed(const MNetEntMsg& message) {
    if (message.type == MT_GUN_SET_DESTROYEDFAILURE) {
        destroyed = true;
        damagedGFXLevel = std::max(damageStateCount - 1, 0);
        SetContinuousFire(false);
    }
    MVehicle* owner = Owner();
    if ((owner && owner->inferiorFailure) || destroyed || deadMeat) {
        StopFiringEffect();
        if (owner) owner->RebuildGunLists();
    }
}

void MGun::HandleClearDestroyed(const MNetEntMsg& message) {
    if (message.type == MT_GUN_CLEAR_DESTROYEDFAILURE) {
        destroyed = false;
        damagedGFXLevel = 0;
        if (modelNode) modelNode->SetDissolve(1.0f, true);
        for (SEntity* child = firstChild; child; child = child->nextSibling)
            if (child->IsType(EntityType::kFragile))
                if (c3dNode* node = dynamic_cast<MDevice*>(child) ? static_cast<MDevice*>(child)->modelNode : nullptr)
                    node->SetDissolve(1.0f, true);
        Revive();
    }
    if (MVehicle* owner = Owner()) owner->RebuildGunLists();
}

void MGun::StopFiringEffect() {
    if (firingEffect) {
        firingEffect->Stop();
        firingEffect->keepAlive = false;
        firingEffect->Release();
        firingEffect = nullptr;
    }
    if (notifyGroup) {
        if (firingGroup) firingGroup->Remove(this);
        notifyGroup = false;
    }
}

void MGun::SetFiringEffectLevel(bool quiet) {
    if (firingEffect) firingEffect->SetLevel(quiet ? 0.0f : 1.0f);
}

void MGun::OnDeath() {
    MDevice::OnDeath();
    MVehicle* owner = Owner();
    if (!owner) return;
    if (owner->deadMeat || owner->killed)
        owner->RemoveGunFromLists(this);
    else
        owner->RebuildGunLists();
}

void MGun::TakeDamage(float amount) {
    if (destroyed) return;
    MDevice::TakeDamage(amount);
}

// --- Delay group and salvo patterns ---

void MGun::SetDelayGroup(int32_t size, int32_t index) {
    // A group of no gun would divide the tracer slots by zero.
    delayGroupSize = std::max(size, 1);
    delayGroupIndex = index;
}

std::vector<int32_t> BuildSalvoPattern(int32_t groupSize, int32_t groupIndex, int32_t shotsPerCycle) {
    if (groupSize <= 0 || shotsPerCycle <= 0) return {};
    const int32_t n = groupSize * shotsPerCycle;
    if (groupIndex < 0 || groupIndex >= groupSize) return std::vector<int32_t>(static_cast<size_t>(n), 0);
    std::vector<std::vector<int32_t>> grid(static_cast<size_t>(groupSize),
                                           std::vector<int32_t>(static_cast<size_t>(n), 0));
    for (int32_t k = 0; k < groupSize; ++k)
        grid[static_cast<size_t>(k)][static_cast<size_t>(k * shotsPerCycle)] = 3;
    for (int32_t c = 0; c < n; ++c) {
        if (c % shotsPerCycle == 0) continue;
        const int32_t block = c / groupSize * groupSize;
        for (int32_t r = 0; r < groupSize; ++r) {
            const std::vector<int32_t>& row = grid[static_cast<size_t>(r)];
            const bool free =
                std::all_of(row.begin() + block, row.begin() + block + groupSize, [](int32_t v) { return v == 0; });
            if (free) {
                grid[static_cast<size_t>(r)][static_cast<size_t>(c)] = 1;
                break;
            }
        }
    }
    return grid[static_cast<size_t>(groupIndex)];
}

void MGun::BuildGroupPatterns() {
    if (delayGroupIndex < 0) return;
    for (MGunFireModeState& state : fireModeStates)
        state.groupPattern = BuildSalvoPattern(delayGroupSize, delayGroupIndex, state.tracerInterval);
}

void MGun::SetGenParam(std::unique_ptr<MBulletGenParam> param) {
    if (param) genParam = std::move(param);
}

void MGun::UpdateVisibilityFlags() {
    const MDeviceClass* deviceClass = DeviceClass();
    if (!modelNode || !deviceClass) return;
    uint32_t mask = modelNode->GetPassMask();
    mask = deviceClass->shadowCastEnable ? mask | kShadowFlag : mask & ~kShadowFlag;
    mask = deviceClass->reflectionEnable ? mask | kReflectionFlag : mask & ~kReflectionFlag;
    std::vector<c3dNode*> nodes;
    modelNode->CollectByName(nodes, cString());
    modelNode->SetPassMask(mask);
    for (c3dNode* node : nodes) {
        uint32_t flags = node->GetPassMask();
        flags = deviceClass->shadowCastEnable ? flags | kShadowFlag : flags & ~kShadowFlag;
        flags = deviceClass->reflectionEnable ? flags | kReflectionFlag : flags & ~kReflectionFlag;
        node->SetPassMask(flags);
    }
}

// --- Frame ---

void MGun::UpdateRecoil(float frameTime) {
    const MDeviceClass* deviceClass = DeviceClass();
    if (!deviceClass) return;
    for (MBarrelRecoil& barrel : recoil) {
        if (barrel.speed == 0.0f) continue;
        barrel.moving = true;
        barrel.DT += frameTime;
        while (barrel.DT >= kRecoilStep) {
            barrel.DT -= kRecoilStep;
            if (barrel.speed < 0.0f) {
                barrel.dist += barrel.speed;
                barrel.speed *= deviceClass->backSpeedFact;
                if (barrel.dist <= deviceClass->distMax) barrel.speed = deviceClass->frontSpeedStart;
            } else {
                barrel.dist += barrel.speed;
                if (barrel.dist >= 0.0f) {
                    barrel.dist = barrel.speed = barrel.DT = 0.0f;
                    barrel.moving = false;
                }
            }
        }
    }
    // The barrels of turning guns are drawn where their recoil has put them.
    if (IsType(34)) PlaceBarrelFronts();
}

void MGun::FindBarrelFronts() {
    MDeviceClass* deviceClass = DeviceClass();
    recoil.clear();
    if (!modelNode || !deviceClass || deviceClass->distMax == 0.0f) return;
    if (!modelNode->FindChild(cString("barrel"), true)) return;
    for (int32_t n = 1;; ++n) {
        c3dNode* front = modelNode->FindChild(cString("barrelfront_").ConcatInt(n), true);
        if (!front) break;
        if (deviceClass->barrelFrontRest.size() < static_cast<size_t>(n))
            deviceClass->barrelFrontRest.resize(static_cast<size_t>(n));
        deviceClass->barrelFrontRest[static_cast<size_t>(n - 1)] = front->GetPosition();
        MBarrelRecoil barrel;
        barrel.node = front;
        recoil.push_back(barrel);
    }
}

void MGun::PlaceBarrelFronts() {
    const MDeviceClass* deviceClass = DeviceClass();
    if (!deviceClass) return;
    const std::vector<cVector3>& rest = deviceClass->barrelFrontRest;
    for (size_t i = 0; i < recoil.size() && i < rest.size(); ++i) {
        c3dNode* node = recoil[i].node;
        if (!node) continue;
        cMatrix4 local = node->GetLocalMatrix();
        const float dist = recoil[i].dist;
        local.m[3][0] = rest[i].x + dist * local.m[2][0];
        local.m[3][1] = rest[i].y + dist * local.m[2][1];
        local.m[3][2] = rest[i].z + dist * local.m[2][2];
        node->SetLocalMatrix(local);
    }
}

void MGun::UpdateFrame(float frameTime) {
    const SEntity* owner = parent;
    if (modelNode && modelNode->GetChildCount() > 0 && owner &&
        (owner->IsType(EntityType::kSubmarine) || owner->deadMeat)) {
        const float height = modelNode->WorldMatrix().Translation().y;
        if (height < 0.0f) {
            const bool intact = damagedGFXLevel == 0;
            modelNode->SetDissolve(intact ? 1.0f : 0.0f, false);
            for (c3dNode* child = modelNode->GetFirstChild(); child; child = child->GetNextSibling())
                child->SetDissolve(intact ? 0.0f : 1.0f, true);
        } else {
            modelNode->SetDissolve(0.0f, false);
            if (c3dNode* first = modelNode->GetFirstChild())
                for (c3dNode* child = first->GetFirstChild(); child; child = child->GetNextSibling())
                    child->SetDissolve(child->GetName().EqualsNoCase("MeshHolder") ? 1.0f : 0.0f, true);
        }
    }
    MDevice::UpdateFrame(frameTime);
    UpdateRecoil(frameTime);
}

// --- Save ---

void MGun::Save(cPropertySink& visitor) const {
    MDevice::Save(visitor);
    visitor.BeginTable("_gun");
    visitor.BeginTable("fireModeAmmo");
    for (size_t i = 0; i < fireModeStates.size(); ++i)
        visitor.WriteField(cPropertyKey::Index(static_cast<int32_t>(i)), cTypedValue::Int(fireModeStates[i].ammo));
    visitor.EndTable();
    visitor.WriteField("fireMode", cTypedValue::Int(fireModeIndex));
    visitor.WriteField("destroyed", cTypedValue::Bool(destroyed));
    visitor.BeginTable("barrelRecoilVec");
    for (size_t i = 0; i < recoil.size(); ++i) {
        visitor.BeginTable(cPropertyKey::Index(static_cast<int32_t>(i)));
        visitor.WriteField("dist", cTypedValue::Float(recoil[i].dist));
        visitor.WriteField("speed", cTypedValue::Float(recoil[i].speed));
        visitor.WriteField("DT", cTypedValue::Float(recoil[i].DT));
        visitor.EndTable();
    }
    visitor.EndTable();
    visitor.WriteField("throwA", cTypedValue::Float(throwAzimuth));
    visitor.WriteField("throwB", cTypedValue::Float(throwRadius));
    visitor.BeginTable("loadTime");
    for (size_t i = 0; i < reloadTime.size(); ++i)
        visitor.WriteField(cPropertyKey::Index(static_cast<int32_t>(i)), cTypedValue::Float(reloadTime[i]));
    visitor.EndTable();
    visitor.WriteField("barrelDelayTime", cTypedValue::Float(barrelDelay));
    if (genParam) {
        visitor.BeginTable("genParam");
        genParam->Save(visitor);
        visitor.EndTable();
    }
    visitor.WriteField("delayGroupSize", cTypedValue::Int(delayGroupSize));
    visitor.WriteField("delayGroupIndex", cTypedValue::Int(delayGroupIndex));
    visitor.WriteField("delayGroupCnt", cTypedValue::Int(delayGroupCounter));
    visitor.WriteField("contFiring", cTypedValue::Bool(continuousFire));
    visitor.WriteField("nextFireBarrel", cTypedValue::Int(nextFireBarrel));
    visitor.WriteField("barrelNum", cTypedValue::Int(barrelCount));
    // Each gunner's own section under its slot: a loaded game keeps the gunners' errors and delays.
    visitor.BeginTable("gunners");
    for (size_t i = 0; i < gunners.size(); ++i) {
        if (!gunners[i]) continue;
        visitor.BeginTable(cPropertyKey::Index(static_cast<int32_t>(i)));
        gunners[i]->Save(visitor);
        visitor.EndTable();
    }
    visitor.EndTable();
    visitor.EndTable();
}

void MGun::Load() {
    MDevice::Load();
    const SEntityPropertySource* source = PropertySource();
    if (source && source->Kind() == SEntityPropertySource::kKindSaved) LoadSavedGun(GetSaveTable());
}

namespace {

// The saved number at key when it is a finite number.
bool SavedFloat(const cScriptValue& table, const char* key, float& out) {
    const cScriptValue value = table.Field(key);
    if (!value.IsNumber()) return false;
    const float read = value.ToFloat();
    if (!std::isfinite(read)) return false;
    out = read;
    return true;
}

bool SavedInt(const cScriptValue& table, const char* key, int32_t& out) {
    return table.Field(key).GetWholeNumber(out);
}

} // namespace

void MGun::LoadSavedGun(const cScriptValue& entityTable) {
    const cScriptValue saved = entityTable.Field("_gun");
    if (!saved.IsTable()) return;
    // Only the class's fire modes and barrels are read; a save listing more has its extras ignored.
    const cScriptValue ammo = saved.Field("fireModeAmmo");
    for (size_t i = 0; i < fireModeStates.size(); ++i) {
        int32_t value = 0;
        if (ammo.Index(static_cast<int32_t>(i)).GetWholeNumber(value))
            fireModeStates[i].ammo = static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF));
    }
    int32_t mode = 0;
    if (SavedInt(saved, "fireMode", mode)) SetFireMode(mode, true);
    const cScriptValue destroyedValue = saved.Field("destroyed");
    if (destroyedValue.IsBool()) destroyed = destroyedValue.ToBoolOr(destroyed);
    const cScriptValue recoilSaved = saved.Field("barrelRecoilVec");
    for (size_t i = 0; i < recoil.size(); ++i) {
        const cScriptValue entry = recoilSaved.Index(static_cast<int32_t>(i));
        if (!entry.IsTable()) continue;
        SavedFloat(entry, "dist", recoil[i].dist);
        SavedFloat(entry, "speed", recoil[i].speed);
        SavedFloat(entry, "DT", recoil[i].DT);
    }
    SavedFloat(saved, "throwA", throwAzimuth);
    SavedFloat(saved, "throwB", throwRadius);
    // The saved load times are read for their count only: every barrel comes back loaded.
    for (int32_t i = 0; i < barrelCount; ++i)
        SetReloadTime(i, 0.0f, false);
    SavedFloat(saved, "barrelDelayTime", barrelDelay);
    const cScriptValue param = saved.Field("genParam");
    if (param.IsTable()) genParam = LoadBulletGenParam(param);
    int32_t value = 0;
    // A group of no gun would divide the tracer slots by zero.
    if (SavedInt(saved, "delayGroupSize", value)) delayGroupSize = std::max(value, 1);
    if (SavedInt(saved, "delayGroupIndex", value)) delayGroupIndex = value < 0 || value >= delayGroupSize ? -1 : value;
    if (SavedInt(saved, "delayGroupCnt", value)) delayGroupCounter = value;
    const cScriptValue contFiring = saved.Field("contFiring");
    if (contFiring.IsBool()) continuousFire = contFiring.ToBoolOr(continuousFire);
    if (SavedInt(saved, "nextFireBarrel", value)) nextFireBarrel = std::clamp(value, 0, std::max(barrelCount - 1, 0));
    // "barrelNum" is the class's: a save from another class's gun does not resize the barrels.
    // The counter indexes the current mode's pattern row.
    if (fireModeIndex >= 0 && fireModeIndex < static_cast<int32_t>(fireModeStates.size())) {
        const int32_t cycle = fireModeStates[static_cast<size_t>(fireModeIndex)].tracerInterval * delayGroupSize;
        delayGroupCounter = cycle > 0 ? ((delayGroupCounter % cycle) + cycle) % cycle : 0;
    }
    BuildGroupPatterns();
    party = parent ? parent->party : party;
    // The gunners a gun makes when it starts, made now so that their saved sections find them.
    const cScriptValue savedGunners = saved.Field("gunners");
    if (savedGunners.IsTable() && !IsSessionClient()) {
        CreateBots();
        for (size_t i = 0; i < gunners.size(); ++i) {
            const cScriptValue entry = savedGunners.Index(static_cast<int32_t>(i));
            if (!gunners[i] || !entry.IsTable()) continue;
            cScriptTableReader reader(entry);
            gunners[i]->Load(reader);
        }
    }
}

// --- Messages ---

bool MGun::HandleMessage(const MNetEntMsg& message) {
    switch (message.type) {
    case MT_GUN_SET_DESTROYEDFAILURE:
        HandleSetDestroyed(message);
        return true;
    case MT_GUN_CLEAR_DESTROYEDFAILURE:
        HandleClearDestroyed(message);
        return true;
    case MT_GUN_SET_FIRE_MODE:
        if (const auto* fireMode = dynamic_cast<const MGunSetFireModeMsg*>(&message))
            SetFireMode(static_cast<int32_t>(fireMode->fireMode), false);
        return true;
    case MT_GUN_FIRE:
        FireIfReady();
        return true;
    case MT_R_T_GUN_SET_CONTFIRING:
        if (const auto* contFiring = dynamic_cast<const MRTGunSetContFiringMsg*>(&message))
            SetContinuousFire(contFiring->continuousFire);
        return true;
    default:
        break;
    }
    return MDevice::HandleMessage(message);
}

void MGun::ApplyCreateMessage(const MGunCreateMsg& message) {
    platformIndex = static_cast<int32_t>(message.gunByte);
    if (fireModeStates.size() > 0) fireModeStates[0].ammo = static_cast<uint16_t>(message.firstWord);
    if (fireModeStates.size() > 1) fireModeStates[1].ammo = static_cast<uint16_t>(message.secondWord);
    SetFireMode(static_cast<int32_t>(message.value), true);
    if (message.hasAngles && IsType(34)) {
        horizontalAngle = WrapAngle(message.firstAngle);
        verticalAngle = WrapAngle(message.secondAngle);
        // The turret starts at the host's angles rather than its rest angles.
        if (auto* turret = dynamic_cast<MTurningGun*>(this)) turret->hasCreateAngles = true;
    }
    destroyed = message.gunFlag;
}

void MGun::BuildCreateMessage(MGunCreateMsg& message) const {
    // The common fields of a unit's creation: the mount's unit as its parent, its placement,
    // party, race and roles.
    MNetEntityFactory::FillFrom(message, DeviceClass() ? DeviceClass()->RegistryIndex() : 0, const_cast<MGun*>(this),
                                false);
    message.entityId = static_cast<uint16_t>(Id());
    message.gunByte = static_cast<uint32_t>(platformIndex);
    message.firstWord = fireModeStates.size() > 0 ? fireModeStates[0].ammo : 0;
    message.secondWord = fireModeStates.size() > 1 ? fireModeStates[1].ammo : 0;
    message.value = static_cast<uint32_t>(std::max(fireModeIndex, 0));
    message.hasAngles = IsType(34);
    message.firstAngle = WrapAngle(horizontalAngle);
    message.secondAngle = WrapAngle(verticalAngle);
    message.gunFlag = destroyed;
}

void MGun::AnnounceUnitTo(PlayerRecord* player) {
    MGunCreateMsg message;
    BuildCreateMessage(message);
    MNetEntity::SendToPlayer(this, player, message);
}

// --- Target priorities ---

TargetPriorityTable BuildTargetPriorityTable() {
    TargetPriorityTable table{};
    auto fill = [&table](int32_t row, std::initializer_list<int32_t> codes) {
        int32_t priority = 0;
        for (int32_t code : codes)
            if (code != 0 && code < 97) table[static_cast<size_t>(row)][static_cast<size_t>(code)] = ++priority;
    };
    fill(1, {23, 17, 18, 21, 22, 16, 19, 14, 12, 11, 8, 65});
    fill(2, {7, 12, 11, 14, 10, 8, 9, 13, 28, 27, 69, 70, 25, 65});
    fill(3, {7, 10, 8, 9, 12, 11, 14, 13, 28, 27, 69, 70, 25, 65});
    fill(4, {13, 10, 7, 9, 12, 11, 8, 14, 28, 27, 69, 70, 25, 65});
    fill(5, {23, 17, 18, 21, 22, 20, 16, 19, 14});
    fill(6, {23, 17, 18, 22, 21, 20, 16, 19, 14, 7, 8, 11, 12, 9, 10, 13, 28, 27, 69, 70, 25, 65});
    fill(7, {9, 13, 10, 7, 12, 11, 8, 65});
    fill(8, {8, 65});
    fill(9, {8, 65});
    return table;
}

const TargetPriorityTable TargetPriority = BuildTargetPriorityTable();

// --- Gunner bots ---

void MGun::CreateBots() {
    using namespace DeviceFunction;
    const int32_t function = ClassFunction();
    const MVehicle* owner = Owner();
    auto fill = [this](int32_t group, const char* kind) {
        std::unique_ptr<MBot>& slot = gunners[static_cast<size_t>(GroupIndex(group))];
        if (slot) return;
        const MBotClass* botClass = FindBotClass(kind);
        auto make = [&](auto bot) {
            bot->AttachToGun(this);
            slot = std::move(bot);
        };
        if (std::strcmp(kind, "ArtilleryGunnerBot") == 0)
            make(std::make_unique<MGunBot>(botClass));
        else if (std::strcmp(kind, "AAGunnerBot") == 0)
            make(std::make_unique<MAAGunnerBot>(botClass));
        else if (std::strcmp(kind, "TailGunnerBot") == 0)
            make(std::make_unique<MTailGunnerBot>(botClass));
        else if (std::strcmp(kind, "AAFlakBot") == 0)
            make(std::make_unique<MAAFlakBot>(botClass));
        else if (std::strcmp(kind, "TorpedoBot") == 0)
            make(std::make_unique<MTorpedoBot>(botClass));
        else if (std::strcmp(kind, "DepthChargeBot") == 0)
            make(std::make_unique<MDepthChargeBot>(botClass));
    };
    if (function == kAaMachineGun && IsType(34))
        fill(1, owner && owner->IsType(EntityType::kPlane) ? "TailGunnerBot" : "AAGunnerBot");
    if (function == kFlak || function == kLightArtilleryFlak) fill(2, "AAFlakBot");
    if (IsArtillery(function)) fill(3, "ArtilleryGunnerBot");
    if (function == kTorpedo) fill(4, "TorpedoBot");
    if (function == kDepthCharge) fill(5, "DepthChargeBot");
    if (function == kDepthChargeLauncher) fill(6, "ArtilleryGunnerBot");
    // A gun is no vehicle: its bots start at level 1 and take their unit's level here.
    if (owner) SetSkillLevel(owner->GetSkillLevel());
}
