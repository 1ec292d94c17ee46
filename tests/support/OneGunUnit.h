#pragma once
// An allied unit at the origin carrying one gun of device class 1 whose fire mode 0 shoots `shell`,
// served by a gunner bot of type Bot without a class (no error draws from a level record): the
// fixture of the gunner bots' tests. A test's SetUp fills `shell` and calls MakeGun with the device
// class table; Settle puts the turret where the bot last asked it to stand; PlaceTurretNode gives
// the gun a model whose root (the node the turret turns about) stands away from the gun itself.
#include "core/RefCounted.h"
#include "scene/3dNode.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/BulletClass.h"
#include "units/Vehicle.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/FireMode.h"
#include "units/devices/TurningGun.h"
#include "world/SpatialGrid.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

template <class Bot> class OneGunUnitTest : public ::testing::Test {
protected:
    // deviceClassBody: the fields of DeviceClass[1], for example
    // "Type = 'Rapid_Turning_Gun', Function = 'AAMACHINEGUN', Bullet = {{ReloadTime = 0.1}}".
    void MakeGun(const std::string& deviceClassBody) {
        ClearDeviceClasses();
        ASSERT_TRUE(script.Run("DeviceClass = {[1] = {" + deviceClassBody + "}}"));
        deviceClass = GetDeviceClass(1, false);
        ASSERT_NE(deviceClass, nullptr);
        deviceClass->fireModes.At(0)->bulletClass = &shell;
        std::unique_ptr<SEntity> made = deviceClass->CreateEntity(0);
        gun = dynamic_cast<MTurningGun*>(made.get());
        ASSERT_NE(gun, nullptr);
        made.release()->SetParent(&unit);
        gun->party = Party::kAllied;
        unit.party = Party::kAllied;
        unit.active = true;
        bot.AttachToGun(gun);
    }
    void TearDown() override {
        if (gun) gun->modelNode = nullptr;
        if (deviceClass) deviceClass->Release();
        ClearDeviceClasses();
    }
    void Settle() {
        gun->horizontalAngle = gun->targetHorz;
        gun->verticalAngle = gun->targetVert;
    }
    void PlaceTurretNode(const cVector3& at) {
        turretNode.Attach(new c3dNode(cString("turret")));
        cMatrix4 placed;
        placed.m[3][0] = at.x;
        placed.m[3][1] = at.y;
        placed.m[3][2] = at.z;
        turretNode->SetLocalMatrix(placed);
        gun->modelNode = turretNode.Get();
    }

    // The anti-aircraft aimer's line test asks the grid (empty: every line is clear).
    cSpatialGrid grid;
    cRefPtr<c3dNode> turretNode;
    cScriptErrorCapture errors;
    cGameScript script;
    MVehicle unit;
    MBulletClass shell{1, "Shell"};
    MDeviceClass* deviceClass = nullptr;
    MTurningGun* gun = nullptr;
    Bot bot{nullptr};
};

// An Axis unit at (x, y, z) moving at the given velocity: the gunners' target.
class MovingTarget : public MVehicle {
public:
    MovingTarget(float x, float y, float z, const cVector3& velocity = {}) : velocity(velocity) {
        party = Party::kAxis;
        active = true;
        SetPosition({x, y, z});
    }
    void GetVelocity(cVector3& out) override { out = velocity; }
    cVector3 velocity;
};
