#include "units/devices/DeviceKinds.h"

#include "core/String.h"
#include "script/ScriptValue.h"
#include "units/devices/CatapultMount.h"
#include "units/devices/DepthChargeLauncherEntity.h"
#include "units/devices/Gun.h"
#include "units/devices/TurningGun.h"
#include "core/DebugLog.h"
#include "script/ScriptValue.h"
#include "units/weapons/BombPlatformEntity.h"

#include <cmath>
#include <new>

namespace {

// The mount of a firing kind: a gun entity G of the class's type code.
template <class G>
std::unique_ptr<SEntity> MakeGun(MDeviceClass* deviceClass, int32_t platformIndex, int32_t wantedId) {
    auto gun = std::make_unique<G>(deviceClass->GetTypeId(), true, wantedId);
    gun->SetDeviceClass(deviceClass);
    gun->platformIndex = platformIndex;
    gun->InitFromClass();
    return gun;
}

} // namespace

std::unique_ptr<SEntity> MRFSGun::CreateEntity(int32_t platformIndex, int32_t wantedId) {
    return MakeGun<MRFSGunEntity>(this, platformIndex, wantedId);
}

std::unique_ptr<SEntity> MRTGun::CreateEntity(int32_t platformIndex, int32_t wantedId) {
    return MakeGun<MRTGunEntity>(this, platformIndex, wantedId);
}

std::unique_ptr<SEntity> MSTGun::CreateEntity(int32_t platformIndex, int32_t wantedId) {
    return MakeGun<MSTGunEntity>(this, platformIndex, wantedId);
}

std::unique_ptr<SEntity> MBombPlatform::CreateEntity(int32_t platformIndex, int32_t wantedId) {
    return MakeGun<MBombPlatformEntity>(this, platformIndex, wantedId);
}

std::unique_ptr<SEntity> MMultipleBombPlatform::CreateEntity(int32_t platformIndex, int32_t wantedId) {
    return MakeGun<MMultipleBombPlatformEntity>(this, platformIndex, wantedId);
}

void MBombPlatform::LoadClass(const cScriptValue& entry) {
    MDeviceClass::LoadClass(entry);
    const cScriptValue launch = entry.Field("LaunchSpeed");
    if (launch.IsNumber() && std::isfinite(launch.ToFloat())) launchSpeed = launch.ToFloat();
    const cScriptValue repeat = entry.Field("RepeatTime");
    if (repeat.IsNumber() && std::isfinite(repeat.ToFloat())) repeatTime = repeat.ToFloat();
    const cScriptValue hide = entry.Field("HideAmmo");
    if (hide.IsBool()) hideAmmo = hide.ToBool();
    platforms.clear();
    const cScriptValue list = entry.Field("Platforms");
    if (!list.IsTable()) return;
    for (int32_t i = 1;; ++i) {
        const cScriptValue item = list.Index(i);
        if (!item.IsTable()) break;
        if (static_cast<int32_t>(platforms.size()) >= kMaxPlatforms) {
            DebugPrintf("MultiBombPlatform: more than %d Platforms, the rest are ignored", kMaxPlatforms);
            break;
        }
        int32_t index = 0;
        item.Field("platform").GetWholeNumber(index);
        platforms.push_back(index);
    }
}

std::unique_ptr<SEntity> MDepthChargeLauncher::CreateEntity(int32_t platformIndex, int32_t wantedId) {
    return MakeGun<MDepthChargeLauncherEntity>(this, platformIndex, wantedId);
}

void MCatapult::LoadClass(const cScriptValue& table) {
    MDeviceClass::LoadClass(table);
    vertRotAngle = table.Field("VertRotAngle").ToFloatOr(0.0f);
    planeStartPosZ = table.Field("PlaneStartPosZ").ToFloatOr(0.0f);
    planeStartPosY = table.Field("PlaneStartPosY").ToFloatOr(2.0f);
}

std::unique_ptr<SEntity> MCatapult::CreateEntity(int32_t platformIndex, int32_t wantedId) {
    auto catapult = std::make_unique<MCatapultMount>(true, wantedId);
    catapult->SetDeviceClass(this);
    catapult->platformIndex = platformIndex;
    catapult->InitFromClass();
    return catapult;
}

MDeviceClass* MakeDeviceClassOfType(const char* type) {
    const cString text(type ? type : "");
    if (text.EqualsNoCase("Rapid_Fixed_Slave_Gun")) return new (std::nothrow) MRFSGun();
    if (text.EqualsNoCase("Rapid_Turning_Gun")) return new (std::nothrow) MRTGun();
    if (text.EqualsNoCase("Single_Turning_Gun")) return new (std::nothrow) MSTGun();
    if (text.EqualsNoCase("BombPlatform")) return new (std::nothrow) MBombPlatform();
    if (text.EqualsNoCase("MultiBombPlatform")) return new (std::nothrow) MMultipleBombPlatform();
    if (text.EqualsNoCase("Depth_Charge_Launcher")) return new (std::nothrow) MDepthChargeLauncher();
    if (text.EqualsNoCase("Catapult")) return new (std::nothrow) MCatapult();
    return nullptr;
}
