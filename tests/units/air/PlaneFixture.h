#pragma once
// What the plane tests share: the game's plane tuning and start-up script in a data folder, and
// plane classes read from real Lua entries (the demo fighter by default).
#include "core/SingletonRegistry.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "support/InGameFlow.h"
#include "support/ScriptFolder.h"
#include "support/TestPaths.h"
#include "units/air/Plane.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneKinds.h"
#include "units/classes/PlaneClass.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

inline std::string ReadSourceFile(const std::string& relative) {
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The demo fighter's entry, the "[20]" entry of the demo's class table, as a Lua table text.
inline const char* kFighterKeys =
    "Type = 'Fighter', NumEngines = 1, Accel = 15, StallSpd = 40, MaxSpd = 160, TravelSpeed = 120,"
    "YDrag = 1.5, XDrag = 1.5, StallRotAccel = 1.2, WaterRotAccel = 1, AirBrakeDrag = 1.5, WheelBrake = 4,"
    "BombControlLimit = 0.8, SwimHeight = 0.6, MaxWaterSpd = 30, RollSpd = 2.2, PitchSpd = 1.0, YawSpd = 0.5,"
    "TurnRollSpd = 0.6, YawRollRatio = 0.3, SlideRatio = 0.1, DragPitchRatio = 0.05, NegativePitchRatio = 0.7,"
    "TurnRoll = 1.0, TurnRollLeader = 0.8, WheelHeight = 1.6, GroundPitch = 0.18, GlideRate = 0.6,"
    "DropAngle = 0.5, KamikazeBulletClass = 1, PartAnims = { Gears = { 20, 0, 2.5 }, Wings = { 20, 40, 3 } }";

// Turns the world's state-buffer index over as a world step does, and back at the end.
class StateBufferFlip {
public:
    StateBufferFlip() : saved(GetWorldClock().stateBufferIndex) {}
    ~StateBufferFlip() { GetWorldClock().stateBufferIndex = saved; }
    void Next() { GetWorldClock().stateBufferIndex = static_cast<int16_t>(1 - GetWorldClock().stateBufferIndex); }

private:
    int16_t saved;
};

class PlaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("Scripts/global/luaqk_init.lua", ReadSourceFile("data/scripts/global/luaqk_init.lua"));
        folder.Write("Scripts/datatables/planeglobals.lua", ReadSourceFile("data/scripts/datatables/planeglobals.lua"));
        GetPlaneGlobals();
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBaseTable));
    }
    void TearDown() override {
        context.Close();
        DestroyPlaneGlobals();
    }

    // A class of the entry's keys (a Lua table body), read and validated; the caller owns it.
    MPlaneClass* MakeClass(const std::string& keys, VehicleKind kind = VehicleKind::Fighter, bool validate = true) {
        EXPECT_EQ(context.DoString(("Entry = {" + keys + "}").c_str()), 0);
        auto* cls = new MPlaneClass(kind);
        {
            const cScriptValue entry = context.Globals().Field("Entry");
            cls->LoadClass(entry);
        }
        if (validate) cls->Validate();
        return cls;
    }

    // A plane of the class flying level at the height with the forward speed.
    std::unique_ptr<MPlane> MakePlane(MPlaneClass* cls, float height, float speed) {
        std::unique_ptr<MPlane> plane = CreatePlaneOfKind(cls->Kind(), 0);
        plane->AttachClass(cls);
        cMatrix4 at;
        at.SetTranslation({0.0f, height, 0.0f});
        plane->SetLocalMatrix(at);
        plane->InitPlane();
        plane->SetStateRaw(7);
        plane->Dynamics().SetForwardSpeed(speed);
        return plane;
    }

    // The planes' messages about themselves take effect.
    cInGameFlow inGame;
    cScriptFolder folder;
    cScriptContext context;
};
