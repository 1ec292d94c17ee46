#include "units/devices/DeviceClass.h"

#include "script/GameScriptContext.h"
#include "core/String.h"
#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/DeviceKinds.h"
#include "scene/resources/Aux.h"
#include "scene/SceneGeometryFactory.h"
#include "scene/resources/SceneGeometryResource.h"
#include "units/BulletClass.h"
#include "units/weapons/BulletClassRegistry.h"
#include "world/entity/Entity.h"

#include <algorithm>

namespace DeviceFunction {

int32_t FromName(const char* name) {
    static constexpr const char* kNames[kCount] = {
        "PLANEGUN",           "AAMACHINEGUN", "LIGHTARTILLERY", "MEDIUMARTILLERY",     "HEAVYARTILLERY", "FLAK",
        "LIGHTARTILLERYFLAK", "TORPEDO",      "DEPTHCHARGE",    "DEPTHCHARGELAUNCHER", "BOMBPLATFORM",   "CATAPULT"};
    if (!name) return -1;
    const cString text(name);
    for (int32_t i = 0; i < kCount; ++i)
        if (text.EqualsNoCase(kNames[i])) return i;
    return -1;
}

bool IsArtillery(int32_t function) {
    return function == kLightArtillery || function == kMediumArtillery || function == kHeavyArtillery ||
           function == kLightArtilleryFlak;
}

bool IsAntiAircraft(int32_t function) {
    return function == kAaMachineGun || function == kFlak || function == kLightArtilleryFlak;
}

} // namespace DeviceFunction

MDeviceBaseClass::~MDeviceBaseClass() {
    // Set grows the list when a clear step has emptied it since the class was listed.
    if (registryIndex >= 0) GetDeviceClassRegistry()->Set(registryIndex, nullptr);
    ReleaseRef(explosionEffect);
}

void MDeviceBaseClass::Prepare(bool enemyVariant) {
    if (!IsPrepared()) MFragileClass::Prepare(enemyVariant);
}

std::unique_ptr<SEntity> MDeviceBaseClass::CreateEntity(int32_t, int32_t) {
    return nullptr;
}

void MDeviceBaseClass::LoadClass(const cScriptValue& entry) {
    MFragileClass::LoadClass(entry);
    const cScriptValue effect = entry.Field("ExplosionEfx");
    cEffectDef* loaded = effect.IsNumber() ? GetEffectById(effect.ToInt(), false) : nullptr;
    ReleaseRef(explosionEffect);
    explosionEffect = loaded;
}

MDeviceClass::~MDeviceClass() {
    ReleaseRef(loadedBulletMesh);
}

void MDeviceClass::LoadClass(const cScriptValue& table) {
    MDeviceBaseClass::LoadClass(table);
    const cScriptValue functionName = table.Field("Function");
    if (functionName.IsString()) {
        const int32_t named = DeviceFunction::FromName(functionName.ToString());
        if (named >= 0) function = named;
    }
    reflectionEnable = table.Field("ReflectionEnable").ToBoolOr(false);
    shadowCastEnable = table.Field("ShadowCastEnable").ToBoolOr(true);
    horzRotSpeed = table.Field("HorzRotSpeed").ToFloatOr(0.0f);
    vertRotSpeed = table.Field("VertRotSpeed").ToFloatOr(0.0f);
    slowRotLimit = table.Field("SlowRotLimit").ToFloatOr(0.0f);
    // Each shot creates this many projectiles: a count from data beyond any real gun would stall
    // the step that fires it.
    oneTimeBulletAmount = std::clamp(table.Field("OneTimeBulletAmount").ToIntOr(1), 1, kMaxBulletsPerShot);
    multiBulletConeAngle = table.Field("MultiBulletConeAngle").ToFloatOr(0.0f);
    const cScriptValue loadedMesh = table.Field("LoadedBulletMesh");
    ReleaseRef(loadedBulletMesh);
    if (loadedMesh.IsString()) loadedBulletMesh = ToResource(cString(loadedMesh.ToString()));
    firePower = std::max(table.Field("FirePower").ToIntOr(1), 0);
    aimFeedback = table.Field("AimFeedback").ToBoolOr(false);
    addsSpeed = table.Field("AddsSpeed").ToBoolOr(false);
    const cScriptValue bullets = table.Field("Bullet");
    if (bullets.IsTable()) {
        cScriptValue key;
        cScriptValue value;
        for (bool more = bullets.First(key, value); more; more = bullets.Next(key, value)) {
            MFireMode mode;
            if (value.IsTable()) mode.Read(value);
            fireModes.Append(mode);
        }
    }
    const cScriptValue recoil = table.Field("BarrelRecoil");
    if (recoil.IsTable()) {
        backSpeedStart = recoil.Field("BackSpeedStart").ToFloatOr(0.0f);
        backSpeedFact = recoil.Field("BackSpeedFact").ToFloatOr(0.0f);
        distMax = recoil.Field("DistMax").ToFloatOr(0.0f);
        frontSpeedStart = recoil.Field("FrontSpeedStart").ToFloatOr(0.0f);
    } else {
        distMax = 0.0f;
    }
    const cScriptValue heat = table.Field("OverHeat");
    if (heat.IsTable()) {
        const float heatUp = heat.Field("HeatUpTime").ToFloatOr(0.0f);
        const float coolDown = heat.Field("CoolDownTime").ToFloatOr(0.0f);
        heatUpRate = heatUp != 0.0f ? 1.0f / heatUp : 0.0f;
        coolDownRate = coolDown != 0.0f ? 1.0f / coolDown : 0.0f;
    }
}

void MDeviceClass::Prepare(bool enemyVariant) {
    if (IsPrepared()) return;
    MDeviceBaseClass::Prepare(enemyVariant);
    for (int32_t i = 0; i < fireModes.Count(); ++i) {
        MFireMode* mode = fireModes.At(i);
        if (mode->bulletIndex >= 0) mode->bulletClass = GetPreparedBulletClass(mode->bulletIndex);
    }
}

bool MDeviceClass::LoadResources() {
    // Device models have no enemy variant.
    LoadMesh(false);
    return true;
}

void MDeviceClass::InitModelPoints() {
    MDeviceBaseClass::InitModelPoints();
    muzzlePoints.clear();
    const cSceneGeometryResource* model = Model();
    if (!model) return;
    const cString fire("fire");
    if (const MAux* all = model->GetAux(fire, 0)) {
        muzzlePoints = all->points;
        return;
    }
    for (int32_t number = 1;; ++number) {
        const MAux* one = model->GetAux(fire, number);
        if (!one) break;
        // An object without a point keeps its place at the barrel's origin, so later barrels keep
        // their numbers.
        muzzlePoints.push_back(one->points.empty() ? cVector3() : one->points.front());
    }
}

MBulletClass* MDeviceClass::GetDefaultBulletClass() const {
    const MFireMode* mode = GetDefaultFireMode();
    return mode ? mode->bulletClass : nullptr;
}

float MDeviceClass::GetDefaultBulletMaxRange() const {
    const MFireMode* mode = GetDefaultFireMode();
    if (!mode) return 1.0f;
    return mode->bulletClass ? mode->bulletClass->maxRange : 0.0f;
}

MDeviceClass* CreateDeviceClass(int32_t index, bool addReference) {
    // A negative index would name no slot: refused like one beyond the registry's range.
    if (!MDeviceClassRegistry::IsValidIndex(index)) return nullptr;
    MDeviceClassRegistry* registry = GetDeviceClassRegistry();
    if (index >= registry->Count()) registry->Resize(index + 1);
    if (MDeviceClass* existing = registry->At(index)) {
        if (addReference) existing->AddRef();
        return existing;
    }
    cScriptContext* context = GetGameScriptContext();
    if (!context) return nullptr;
    const cScriptValue entry = context->Globals().Field("DeviceClass").Index(index);
    if (!entry.IsTable()) return nullptr;
    cString type;
    entry.Field("Type").ToStringOr(type, "");
    // Marked before the type is known, so an unknown type is kept as well.
    entry.SetFieldBool("Got", true);
    MDeviceClass* created = MakeDeviceClassOfType(type.CStr());
    if (!created) return nullptr;
    created->LoadClass(entry);
    created->SetRegistryIndex(index);
    registry->Set(index, created);
    return created;
}

MDeviceClass* GetDeviceClass(int32_t index, bool addReference) {
    MDeviceClass* deviceClass = CreateDeviceClass(index, addReference);
    if (deviceClass && !deviceClass->IsPrepared()) {
        deviceClass->Prepare(false);
        deviceClass->Validate();
    }
    return deviceClass;
}
