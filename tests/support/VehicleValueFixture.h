#pragma once
// The vehicle value table's tests: the AI tuning and the class tables they name are written into
// a script folder and read; every registry the table draws from is emptied again afterwards.
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/strategy/VehicleVsTable.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/BulletClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/naval/ShipGlobals.h"
#include "units/weapons/BulletClassRegistry.h"

#include <gtest/gtest.h>

class cVehicleValueFixture : public ::testing::Test {
protected:
    // Writes the tuning table and runs the class script; call through ASSERT_NO_FATAL_FAILURE.
    void Load(const char* params, const char* classes) {
        folder.Write("Scripts/datatables/HighLvlAIGlobals.lua", params);
        DestroyHighLvlAIGlobalsStore();
        GetHighLvlAIGlobalsStore();
        ClearVehicleVsTable();
        ASSERT_TRUE(script.Run(classes));
    }
    void TearDown() override {
        ClearVehicleVsTable();
        ResetVehicleClasses();
        ClearDeviceClasses();
        ClearBulletClasses();
        DestroyHighLvlAIGlobalsStore();
        DestroyShipGlobals();
    }

    cScriptFolder folder;
    cGameScript script;
};
