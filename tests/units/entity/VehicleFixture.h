#pragma once
// A unit of a class without kind and the gun mounts a test puts on it: DeviceClass[f + 1] is a
// single turning gun of gun function f (0..11), whose two fire modes shoot the fixture's shells.
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/BulletClass.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class VehicleFixture : public ::testing::Test {
protected:
    static constexpr const char* kFunctions[] = {
        "PLANEGUN",           "AAMACHINEGUN", "LIGHTARTILLERY", "MEDIUMARTILLERY",     "HEAVYARTILLERY", "FLAK",
        "LIGHTARTILLERYFLAK", "TORPEDO",      "DEPTHCHARGE",    "DEPTHCHARGELAUNCHER", "BOMBPLATFORM",   "CATAPULT"};

    void SetUp() override {
        ClearDeviceClasses();
        std::string text = "DeviceClass = {";
        for (int32_t f = 0; f < 12; ++f)
            text += "[" + std::to_string(f + 1) + "] = {Type = 'Single_Turning_Gun', Function = '" + kFunctions[f] +
                    "', Bullet = {{ReloadTime = 4, Ammo = 30}, {ReloadTime = 6, Ammo = 8}}},\n";
        text += "}";
        ASSERT_TRUE(script.Run(text));
        first.maxRange = 2000.0f;
        first.v0 = 400.0f;
        first.damageMin = 10.0f;
        first.damageMax = 30.0f;
        first.kind = 5;
        second.maxRange = 5000.0f;
        second.v0 = 800.0f;
        second.damageMin = 100.0f;
        second.damageMax = 200.0f;
        second.kind = 16;
        vehicleClass = new MVehicleClass(3, cString("Testboat"));
        unit.SetVehicleClass(vehicleClass);
    }
    void TearDown() override {
        for (MDeviceClass* held : classes)
            held->Release();
        ClearDeviceClasses();
        if (vehicleClass) vehicleClass->Release();
    }

    // A mount of the gun function on the unit (created, not yet filed into the gun lists).
    MGun* AddGun(int32_t function, int32_t platform = 0) {
        MDeviceClass* deviceClass = GetDeviceClass(function + 1, true);
        if (!deviceClass) return nullptr;
        classes.push_back(deviceClass);
        if (MFireMode* mode = deviceClass->fireModes.At(0)) mode->bulletClass = &first;
        if (MFireMode* mode = deviceClass->fireModes.At(1)) mode->bulletClass = &second;
        std::unique_ptr<SEntity> made = deviceClass->CreateEntity(platform);
        auto* gun = dynamic_cast<MGun*>(made.get());
        if (!gun) return nullptr;
        made.release()->SetParent(&unit);
        return gun;
    }

    cScriptErrorCapture errors;
    cGameScript script;
    MBulletClass first{1, cString("shell")};
    MBulletClass second{2, cString("flak")};
    MVehicleClass* vehicleClass = nullptr;
    std::vector<MDeviceClass*> classes;
    MVehicle unit;
};
