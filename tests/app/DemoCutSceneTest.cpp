// The demo mission opens with its in-engine cut-scene (universe/scenes/demo01.ema): the mission's
// stage hooks wait for it, the cut-scene's camera drives the view while it plays, and skipping it
// or playing it to its end runs the held-back start exactly once.
#include "camera/EngineMovie.h"
#include "camera/EngineMovieCameraAnimation.h"
#include "scene/Camera.h"
#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"

#include <algorithm>

namespace {

class DemoCutSceneTest : public cDemoGameFixture {
protected:
    // Loads the demo and presses Space; the cut-scene starts in the first in-game frame.
    void Start() {
        ASSERT_NE(app->Init(0, cString("cachedload fixfps demo01.scn")), nullptr);
        Frame(kTicks);
        ASSERT_EQ(g_Game->State(), GGame::kStateSceneLoaded);
        EXPECT_EQ(g_Game->GetGameMode(), 9);
        EXPECT_EQ(Global("demo01Stages"), "nil");
        input.HoldKey(kSpace, true);
        Frame(kTicks);
        input.HoldKey(kSpace, false);
        Frame(kTicks);
        ASSERT_EQ(g_Game->State(), GGame::kStateInGame);
        ASSERT_NE(g_Game->engineMovie, nullptr);
        ASSERT_EQ(g_Game->engineMovie->State(), EngineMovie::kStatePlaying);
        EXPECT_EQ(g_Game->engineMovie->Animations().size(), 2u);
    }
    std::string Global(const char* name) {
        const cScriptValue value = g_Game->Context().Globals().Field(name);
        const char* text = value.IsString() ? value.ToString() : nullptr;
        return text ? text : "nil";
    }
    // The index of the first log line that begins with the text, or -1.
    static int64_t LineOf(const cDebugLogCapture&, const std::string& begin) {
        std::lock_guard<std::mutex> hold(cDebugLogCapture::Lock());
        const auto& lines = cDebugLogCapture::Lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(begin, 0) == 0) return static_cast<int64_t>(i);
        return -1;
    }

    static constexpr int64_t kTicks = 50000;
};

TEST_F(DemoCutSceneTest, SkippingRunsTheHeldBackStartOnceAndHandsTheGameBack) {
    cDebugLogCapture log;
    Start();
    EXPECT_GE(LineOf(log, "EngineMovie::Load universe/scenes/demo01.ema: 2 animations, 3 actions"), 0);
    while (g_Game->engineMovie && g_Game->engineMovie->Time() < 1.0f)
        Frame(kTicks);
    ASSERT_NE(g_Game->engineMovie, nullptr);
    EXPECT_EQ(Global("demo01Stages"), "nil");
    input.HoldAction(3, true);
    Frame(kTicks);
    input.HoldAction(3, false);
    EXPECT_EQ(g_Game->engineMovie, nullptr);
    EXPECT_EQ(Global("demo01Stages"), "precache;init;");
    EXPECT_EQ(g_Game->GetGameMode(), 8);
    const int64_t finish = LineOf(log, "EngineMovie::Finish");
    ASSERT_GE(finish, 0);
    EXPECT_GT(LineOf(log, "AddDamage escort 100.0: hp 1200.0 -> 1100.0"), finish);
    for (int i = 0; i < 40; ++i)
        Frame(kTicks);
    EXPECT_EQ(Global("demo01Stages"), "precache;init;");
}

TEST_F(DemoCutSceneTest, PlayingToTheEndDrivesTheCameraAndRunsTheStartOnce) {
    Start();
    // While it plays the camera sits at its marker (give or take the shake) and the field of view
    // follows the cFOV key: narrower than 35 degrees around its 4 s.
    while (g_Game->engineMovie->Time() < 4.0f)
        Frame(kTicks);
    SEntity* marker = FindEntity("CameraPosition 01");
    ASSERT_NE(marker, nullptr);
    cCamera* camera = g_World->camera.Get();
    const cMatrix4& view = camera->GetViewMatrix();
    const cVector3 eye = marker->GetWorldPosition();
    for (int c = 0; c < 3; ++c) {
        const float v = eye.x * view.m[0][c] + eye.y * view.m[1][c] + eye.z * view.m[2][c] + view.m[3][c];
        EXPECT_NEAR(v, 0.0f, 2.0f) << c;
    }
    EXPECT_LT(camera->GetFov(), 34.0f * 3.14159265f / 180.0f);
    EXPECT_GT(eye.x, 1.0f);
    EXPECT_EQ(Global("demo01Stages"), "nil");
    int32_t frames = 0;
    while (g_Game->engineMovie->State() == EngineMovie::kStatePlaying && frames++ < 400)
        Frame(kTicks);
    EXPECT_EQ(g_Game->engineMovie->State(), EngineMovie::kStateEnd);
    EXPECT_EQ(Global("demo01Stages"), "precache;init;");
    for (int i = 0; i < 20; ++i)
        Frame(kTicks);
    EXPECT_EQ(Global("demo01Stages"), "precache;init;");
    // Ending the scene does not run it again.
    g_Game->EndScene(true);
    Frame(kTicks);
    EXPECT_EQ(Global("demo01Stages"), "precache;init;");
}

} // namespace
