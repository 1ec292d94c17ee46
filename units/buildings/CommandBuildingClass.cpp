#include "units/buildings/CommandBuildingClass.h"

#include "core/String.h"
#include "net/MultiPlayer.h"
#include "script/ScriptValue.h"
#include "units/ground/LandFort.h"
#include "units/buildings/CommandBuilding.h"
#include "units/buildings/CommandBuildingGlobals.h"
#include "world/GameWorld.h"

#include <strings.h>

namespace {

constexpr float kDegreesToRadians = 2.0f * 3.1415927f / 360.0f;

// An integer key (the default when absent) as a float.
float IntegerKey(const cScriptValue& entry, const char* key, int32_t defaultValue) {
    return static_cast<float>(entry.Field(key).ToIntOr(defaultValue));
}

// Replaces value only when the key holds a number.
void FloatKeyIfPresent(const cScriptValue& entry, const char* key, float& value) {
    const cScriptValue field = entry.Field(key);
    if (field.IsNumber()) value = field.ToFloat();
}

} // namespace

MCommandBuildingClass::MCommandBuildingClass() : MLandFortClass(VehicleKind::CommandBuilding) {}

void MCommandBuildingClass::LoadClass(const cScriptValue& entry) {
    MLandFortClass::LoadClass(entry);
    repairTime = IntegerKey(entry, "RepairTime", 200);
    inferiorRepairTime = IntegerKey(entry, "InferiorRepairTime", 200);
    airFieldRepairTime = inferiorRepairTime;
    shipYardRepairTime = inferiorRepairTime;
    const bool session = g_World && g_World->session.Mode() != MMultiPlayer::kModeNone;
    if (!session) FloatKeyIfPresent(entry, "InferiorRepairTimeSingle", inferiorRepairTime);
    FloatKeyIfPresent(entry, "AirFieldRepairTime", airFieldRepairTime);
    FloatKeyIfPresent(entry, "ShipYardRepairTime", shipYardRepairTime);
    const MCommandBuildingGlobals* globals = GetCommandBuildingGlobals();
    invincibleTime = session ? globals->multiInvincibleTime : globals->singleInvincibleTime;
    capturePostDamage = IntegerKey(entry, "CapturePostDamage", 1000);
    cameraDistance = entry.Field("CameraDistance").ToFloatOr(150.0f);
    minCameraAngle = entry.Field("MinCameraAngle").ToFloatOr(-30.0f) * kDegreesToRadians;
    maxCameraAngle = entry.Field("MaxCameraAngle").ToFloatOr(89.0f) * kDegreesToRadians;
    subType = SubType::Plain;
    const cScriptValue sub = entry.Field("SubType");
    if (sub.IsString()) {
        cString text;
        sub.ToStringOr(text, "");
        static constexpr struct {
            const char* name;
            SubType type;
        } kSubTypes[] = {{"CB0", SubType::CB0},
                         {"RadarStation", SubType::RadarStation},
                         {"CB3", SubType::CB3},
                         {"CB2", SubType::CB2}};
        for (const auto& candidate : kSubTypes)
            if (strcasecmp(text.CStr(), candidate.name) == 0) {
                subType = candidate.type;
                break;
            }
    }
}

int32_t MCommandBuildingClass::MapIcon() const {
    switch (subType) {
    case SubType::CB0:
        return 28;
    case SubType::RadarStation:
        return 29;
    case SubType::CB3:
        return 33;
    case SubType::CB2:
        return 32;
    case SubType::Plain:
        break;
    }
    return 31;
}

float MCommandBuildingClass::InstallationRepairTime(const SEntity& installation) const {
    const auto* fort = dynamic_cast<const MLandFort*>(&installation);
    const auto is = [&](int32_t code) { return installation.IsType(code) || (fort && fort->IsSectionOf(code)); };
    if (is(69)) return airFieldRepairTime;
    if (is(70)) return shipYardRepairTime;
    return inferiorRepairTime;
}

std::unique_ptr<SEntity> MCommandBuildingClass::CreateInstance(uint16_t netId) {
    auto building = std::make_unique<MCommandBuilding>(static_cast<int32_t>(netId));
    building->SetVehicleClass(this);
    return building;
}

SEntity* MCommandBuildingClass::CreateUnit() {
    return CreateInstance(0).release();
}
