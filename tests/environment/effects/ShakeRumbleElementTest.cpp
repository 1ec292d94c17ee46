// The felt effect elements: the camera jolt of "Shake" by distance, and the three rumble elements
// starting their vibrations on the first controller, finishing when it lets them go.
#include "environment/effects/RumbleElement.h"
#include "environment/effects/ShakeElement.h"

#include "core/SingletonRegistry.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectManager.h"
#include "environment/EffectRegistry.h"
#include "environment/EffectWorld.h"
#include "media/GameController.h"
#include "media/InputDeviceManager.h"
#include "media/Vibration.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include "support/FileHelpers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace {

class cRecordingController : public cGameController {
public:
    bool Poll(float) override { return true; }
    bool IsDown(int32_t) const override { return false; }
    float GetValue(int32_t) const override { return 0.0f; }
    void SetMotor(int32_t motor, float strength) override { last[motor & 1] = strength; }
    float last[2] = {};
};

// A world whose camera stands at a point and sums its jolts.
class cJoltedViewer : public cEffectWorld {
public:
    cJoltedViewer() { SetCurrent(this); }
    ~cJoltedViewer() override { SetCurrent(nullptr); }
    cOceanSurface* Ocean() const override { return nullptr; }
    bool CameraPosition(cVector3& out) const override {
        out = position;
        return true;
    }
    void AddCameraShake(float value) override { shake += value; }
    cVector3 position;
    float shake = 0.0f;
};

class ShakeRumbleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
        manager = new cInputDeviceManager();
        manager->SetRequest(2, 1);
        pad = new cRecordingController();
        manager->AddDevice(0, pad);
        manager->TryAssign(2, 0);
    }
    void TearDown() override {
        GetEffectRegistry()->Clear();
        ClearVibration();
        context.Close();
        DestroySingletons();
    }
    cRefPtr<cEffectDef> Load(const char* lua) {
        EXPECT_EQ(context.DoString(lua), 0);
        cRefPtr<cEffectDef> def = Adopt(new cEffectDef());
        def->Load(context.Globals().Field("E"));
        return def;
    }
    cScriptContext context;
    cInputDeviceManager* manager = nullptr;
    cRecordingController* pad = nullptr;
};

} // namespace

TEST_F(ShakeRumbleTest, AShakeJoltsTheCameraByDistanceAndTakesNoSlot) {
    cJoltedViewer viewer;
    auto def =
        Load(R"(E = { S = { Type = "Shake", Autostart = true, NoFilterDist = 1000, Radius = 10, Strength = 2 } })");
    const struct {
        cVector3 at;
        float added;
    } cases[] = {{{5, 0, 0}, 1.0f}, {{0, 3, 4}, 1.0f}, {{10, 0, 0}, 0.0f}, {{0, 0, 25}, 0.0f}, {{1, 0, 0}, 1.8f}};
    for (const auto& c : cases) {
        viewer.shake = 0.0f;
        cEffect* effect = CreateEffectAt(def.Get(), c.at);
        ASSERT_NE(effect, nullptr);
        EXPECT_NEAR(viewer.shake, c.added, 1e-5f) << c.at.x << " " << c.at.z;
        EXPECT_EQ(effect->Part(0), nullptr);
        effect->Release();
    }
    // A persistent shake does nothing; one with a delay jolts when the update count reaches it.
    viewer.shake = 0.0f;
    def = Load(R"(E = { S = { Type = "Shake", Autostart = true, NoFilterDist = 1000, Persistent = true, Radius = 10,
        Strength = 2 }, T = { Type = "Shake", Delay = 2, Radius = 10, Strength = 4 } })");
    cEffect* effect = CreateEffectAt(def.Get(), {5, 0, 0});
    EXPECT_EQ(viewer.shake, 0.0f);
    GetEffectRegistry()->Update(0.1f, nullptr);
    GetEffectRegistry()->Update(0.1f, nullptr);
    EXPECT_EQ(viewer.shake, 0.0f);
    GetEffectRegistry()->Update(0.1f, nullptr);
    EXPECT_FLOAT_EQ(viewer.shake, 2.0f);
    GetEffectRegistry()->Update(0.1f, nullptr);
    EXPECT_FLOAT_EQ(viewer.shake, 2.0f);
    effect->Release();
}

TEST_F(ShakeRumbleTest, RumblesRunOnTheFirstControllerUntilItLetsThemGo) {
    cJoltedViewer viewer;
    auto def =
        Load(R"(E = { C = { Type = "ConstRumble", Autostart = true, PowerType = 1, Magnitude = 0.7, TimeTotal = 0.5 },
        S = { Type = "SlopeRumble", Autostart = true, StartMagnitude = 0.8, TimeTotal = 2, Radius = 100 } })");
    cEffect* effect = CreateEffectAt(def.Get(), {0, 0, 50});
    ASSERT_NE(effect, nullptr);
    auto* constant = dynamic_cast<cRumblePart*>(effect->Part(0));
    auto* slope = dynamic_cast<cRumblePart*>(effect->Part(1));
    ASSERT_NE(constant, nullptr);
    ASSERT_NE(slope, nullptr);
    EXPECT_EQ(constant->kind, 6);
    EXPECT_NE(constant->Handle(), 0);
    UpdateVibration(0.0f);
    EXPECT_FLOAT_EQ(pad->last[1], 0.7f);
    // Half the way to the radius: the slope starts at 0.4.
    EXPECT_FLOAT_EQ(pad->last[0], 0.4f);
    UpdateVibration(0.6f);
    GetEffectRegistry()->Update(0.1f, nullptr);
    EXPECT_EQ(effect->Part(0), nullptr);
    EXPECT_NE(effect->Part(1), nullptr);
    effect->Release();

    // An endless constant rumble runs until its effect stops it.
    def = Load(R"(E = { C = { Type = "ConstRumble", Autostart = true, Magnitude = 0.5, TimeTotal = 3.4028235e38 } })");
    effect = CreateEffectAt(def.Get(), {});
    auto* endless = dynamic_cast<cRumblePart*>(effect->Part(0));
    ASSERT_NE(endless, nullptr);
    const int32_t handle = endless->Handle();
    for (int32_t i = 0; i < 10; ++i) {
        UpdateVibration(1000.0f);
        GetEffectRegistry()->Update(0.1f, nullptr);
    }
    EXPECT_TRUE(IsVibrationEffectAlive(handle));
    effect->Stop();
    EXPECT_FALSE(IsVibrationEffectAlive(handle));
    effect->Release();

    // A square rumble pulses by its period; one of no period, and any rumble without the
    // controller, finish at once.
    const struct {
        const char* lua;
        bool assigned;
        bool runs;
    } squares[] = {
        {R"(E = { Q = { Type = "SquareRumble", Autostart = true, MinMagnitude = 0.1, MaxMagnitude = 0.9,
            MinTime = 0.2, MaxTime = 0.3, TimeTotal = 5 } })",
         true, true},
        {R"(E = { Q = { Type = "SquareRumble", Autostart = true, MinMagnitude = 0.1, MaxMagnitude = 0.9,
            TimeTotal = 5 } })",
         true, false},
        {R"(E = { Q = { Type = "ConstRumble", Autostart = true, Magnitude = 1, TimeTotal = 5 } })", false, false},
    };
    for (const auto& c : squares) {
        if (!c.assigned) manager->Unassign(pad);
        def = Load(c.lua);
        effect = CreateEffectAt(def.Get(), {});
        auto* square = dynamic_cast<cRumblePart*>(effect->Part(0));
        ASSERT_NE(square, nullptr) << c.lua;
        EXPECT_EQ(square->Handle() != 0, c.runs) << c.lua;
        EXPECT_EQ(square->IsFinished(), !c.runs) << c.lua;
        effect->Release();
    }
}
