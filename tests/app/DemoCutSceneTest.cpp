// The demo mission opens with its in-engine cut-scene (universe/scenes/demo01.ema): the mission's
// stage hooks wait for it, the cut-scene's camera drives the view while it plays, it opens from
// black between wide bars, and skipping it or playing it to its end runs the held-back start
// exactly once, silences the scene and brings its sound back as the cut-scene goes. The game's side
// of the actions reaches the demo's own units.
#include "camera/EngineMovie.h"
#include "camera/EngineMovieCameraAnimation.h"
#include "core/pool/PoolAllocator.h"
#include "core/text/TextLexer.h"
#include "gui/core/GuiLayer.h"
#include "media/SoundSystem.h"
#include "scene/Camera.h"
#include "screens/Messages.h"
#include "screens/MovieCameraNew.h"
#include "screens/hud/Submarine.h"
#include "screens/views/InGameView.h"
#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"
#include "units/GameUnit.h"
#include "units/naval/Ship.h"
#include "units/devices/TurningGun.h"
#include "units/naval/WeaponGameUnit.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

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

    // A cut-scene of the escort's actions (the lines of its action list), read and rewound.
    static std::unique_ptr<EngineMovie> EscortActions(const std::string& actions) {
        const std::string text = "Animations { Movielen: 5 AspectR: \"\"\n"
                                 "Animation { Entitypath: \"escort\" PointList { } ActionList {\n" +
                                 actions + "} } }\n";
        auto movie = std::make_unique<EngineMovie>(&g_Game->movieHost);
        cTextLexer lexer(text.c_str(), static_cast<int32_t>(text.size()), EngineMovie::kSeparators);
        movie->Read(lexer);
        return movie;
    }

    static float SceneFade() { return cSoundSystem::Instance()->sceneFade; }
    static const cBlackoutFader& Blackout() { return g_InGameView->messages->blackout; }

    static constexpr int64_t kTicks = 50000;
};

TEST_F(DemoCutSceneTest, SkippingRunsTheHeldBackStartOnceAndHandsTheGameBack) {
    cDebugLogCapture log;
    Start();
    // The cut-scene started nearly black (0.99), and its first frame began lifting that over 1.5 s.
    Frame(kTicks);
    EXPECT_EQ(Blackout().target, 0.0f);
    EXPECT_GT(Blackout().level, 0.9f);
    EXPECT_LT(Blackout().level, 0.99f);
    EXPECT_GE(LineOf(log, "EngineMovie::Load universe/scenes/demo01.ema: 2 animations, 6 actions"), 0);
    while (g_Game->engineMovie && g_Game->engineMovie->Time() < 1.0f)
        Frame(kTicks);
    ASSERT_NE(g_Game->engineMovie, nullptr);
    EXPECT_EQ(Global("demo01Stages"), "nil");
    ASSERT_NE(GIMovieCameraNew::Get(), nullptr);
    EXPECT_TRUE(GIEngineMovieCamera::Get()->BarsIn());
    EXPECT_TRUE(GIEngineMovieCamera::Get()->IsShown());
    // The cut-scene's escort takes a hit: the mission's escort, made afresh from the scene when the
    // cut-scene's world gives way, starts whole (the mission's own hit below finds 1200).
    ASSERT_EQ(g_Game->Context().DoString("AddDamage(FindEntity(\"escort\"), 300)\n"), 0);
    EXPECT_GE(LineOf(log, "AddDamage escort 300.0: hp 1200.0 -> 900.0"), 0);
    // A pool left with an empty block: the end of the cut-scene gives it back.
    Vorn::cPoolAllocator<16, 8> pool;
    pool.Free(pool.Alloc());
    ASSERT_EQ(pool.BlockCount(), 1);
    input.HoldAction(3, true);
    Frame(kTicks);
    input.HoldAction(3, false);
    EXPECT_EQ(g_Game->engineMovie, nullptr);
    EXPECT_EQ(pool.BlockCount(), 0);
    EXPECT_EQ(Global("demo01Stages"), "precache;init;");
    EXPECT_EQ(g_Game->GetGameMode(), 8);
    // The world holds the mission's escort alone.
    int32_t escorts = 0;
    for (SEntity* entity = g_World->worldObjects->FirstEntity(); entity; entity = entity->nextInWorld)
        escorts += std::strcmp(entity->GetName(), "escort") == 0 ? 1 : 0;
    EXPECT_EQ(escorts, 1);
    const int64_t finish = LineOf(log, "EngineMovie::Finish");
    ASSERT_GE(finish, 0);
    EXPECT_GT(LineOf(log, "AddDamage escort 100.0: hp 1200.0 -> 1100.0"), finish);
    // The end silenced the scene; the skipped cut-scene is gone and the sound comes back at one
    // level a second, while the blackout goes on lifting.
    EXPECT_LT(SceneFade(), 0.1f);
    for (int i = 0; i < 10; ++i)
        Frame(kTicks);
    EXPECT_NEAR(SceneFade(), 0.5f, 0.11f);
    for (int i = 0; i < 30; ++i)
        Frame(kTicks);
    EXPECT_EQ(SceneFade(), 1.0f);
    EXPECT_EQ(Blackout().level, 0.0f);
    EXPECT_EQ(Global("demo01Stages"), "precache;init;");
    // The mission's view took over and hid the cut-scene's screen, which takes its bars (skipped
    // at full height) off the picture.
    EXPECT_FALSE(GIEngineMovieCamera::Get()->IsShown());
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
    // The bars went out at 7 s; the end silenced the scene.
    EXPECT_FALSE(GIEngineMovieCamera::Get()->BarsIn());
    EXPECT_EQ(SceneFade(), 0.0f);
    // The mission's view replaces the cut-scene's camera: the ended cut-scene goes with it, and
    // the scene's sound comes back.
    Frame(kTicks);
    EXPECT_EQ(g_Game->engineMovie, nullptr);
    for (int i = 0; i < 20; ++i)
        Frame(kTicks);
    EXPECT_GT(SceneFade(), 0.9f);
    EXPECT_EQ(Global("demo01Stages"), "precache;init;");
    // Ending the scene does not run it again.
    g_Game->EndScene(true);
    Frame(kTicks);
    EXPECT_EQ(Global("demo01Stages"), "precache;init;");
}

// A mission whose cut-scene file has gone by the time it starts plays without one, and the pools
// give back the blocks loading left empty.
TEST_F(DemoCutSceneTest, ACutSceneThatFailsToLoadIsDroppedAndThePoolsGiveBackTheirEmptyBlocks) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(kTicks));
    const cString scene = g_World->currentScene->path;
    g_World->currentScene->path = cString("universe/scenes/nosuchscene.scn");
    Vorn::cPoolAllocator<16, 8> pool;
    pool.Free(pool.Alloc());
    ASSERT_EQ(pool.BlockCount(), 1);
    g_Game->StartSceneMovie();
    g_World->currentScene->path = scene;
    EXPECT_EQ(g_Game->engineMovie, nullptr);
    EXPECT_EQ(pool.BlockCount(), 0);
}

// The binocular action switches the periscope screen's two sights: the binoculars or the periscope
// with the screen's root, the other hidden; off hides both and leaves the root as it was. A word of
// no choice changes nothing.
TEST_F(DemoCutSceneTest, TheBinocularActionSwitchesThePeriscopeScreensSights) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(kTicks));
    GISubmarine* screen = g_InGameView->submarine.get();
    ASSERT_NE(screen, nullptr);
    cGuiElement* root = screen->Root();
    cGuiElement* binocular = screen->BinocularModel();
    cGuiElement* periscope = screen->PeriscopeModel();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(binocular, nullptr);
    ASSERT_NE(periscope, nullptr);
    root->SetVisible(false);
    const std::unique_ptr<EngineMovie> movie =
        EscortActions("Action { Type: cBinocular ActivateTime: 0.1 Comment: \"\" Enum: binocular }\n"
                      "Action { Type: cBinocular ActivateTime: 0.3 Comment: \"\" Enum: Periscope }\n"
                      "Action { Type: cBinocular ActivateTime: 0.5 Comment: \"\" Enum: Binoculars }\n"
                      "Action { Type: cBinocular ActivateTime: 0.7 Comment: \"\" Enum: OFF }\n"
                      "Action { Type: cBinocular ActivateTime: 0.9 Comment: \"\" Enum: OFF }\n");
    movie->SetTime(0.2f);
    EXPECT_TRUE(root->IsShown());
    EXPECT_TRUE(binocular->IsShown());
    EXPECT_FALSE(periscope->IsShown());
    root->SetVisible(false);
    movie->SetTime(0.4f);
    EXPECT_TRUE(root->IsShown());
    EXPECT_TRUE(periscope->IsShown());
    EXPECT_FALSE(binocular->IsShown());
    movie->SetTime(0.6f);
    EXPECT_TRUE(periscope->IsShown());
    EXPECT_FALSE(binocular->IsShown());
    movie->SetTime(0.8f);
    EXPECT_TRUE(root->IsShown());
    EXPECT_FALSE(periscope->IsShown());
    EXPECT_FALSE(binocular->IsShown());
    // Off on a hidden screen leaves it hidden.
    root->SetVisible(false);
    movie->SetTime(1.0f);
    EXPECT_FALSE(root->IsShown());
}

// A cut-scene of the escort's actions, run against the demo's own escort after the mission started:
// the hold mask, the fire target, the fire control, one gun turned and one fired by its platform,
// and the escort handed over to the animation.
TEST_F(DemoCutSceneTest, TheActionsReachTheDemosEscort) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(kTicks));
    auto* escort = dynamic_cast<MShip*>(FindEntity("escort"));
    SEntity* raider = FindEntity("raider");
    ASSERT_NE(escort, nullptr);
    ASSERT_NE(raider, nullptr);
    auto* command = dynamic_cast<MWeaponGameUnit*>(GetCommandComponent(escort));
    ASSERT_NE(command, nullptr);
    // The escort's single turning guns by platform: 0 forward, 3 the light flak.
    MSTGunEntity* guns[4] = {};
    for (SEntity* child = escort->firstChild; child; child = child->nextSibling)
        if (auto* gun = dynamic_cast<MSTGunEntity*>(child); gun && gun->platformIndex < 4)
            guns[gun->platformIndex] = gun;
    ASSERT_NE(guns[0], nullptr);
    ASSERT_NE(guns[3], nullptr);
    escort->weaponHoldMask = 0x5A;
    command->SetFreeFire(false);
    command->SetFireTargetLocal(nullptr, true);
    const float forwardHeading = guns[0]->targetHorz;
    guns[0]->fireRequested = false;
    guns[3]->fireRequested = false;
    const std::unique_ptr<EngineMovie> movie =
        EscortActions("Action { Type: aSetGunFireEnabled ActivateTime: 0.1 Comment: \"\" Enum: All }\n"
                      "Action { Type: aSetGunFireDisabled ActivateTime: 0.2 Comment: \"\" Enum: Torpedo }\n"
                      "Action { Type: sForceArtilleryTarget ActivateTime: 0.3 Comment: \"\" ReferPath: \"raider\" }\n"
                      "Action { Type: aSetGunFireTargetOnly ActivateTime: 0.4 Comment: \"\" Enum: AllEnemy }\n"
                      "Action { Type: aTurnGun ActivateTime: 0.5 Comment: \"\" Num1: 3 Num2: 0.5 Num3: 0.2 }\n"
                      "Action { Type: sForceAAFlak ActivateTime: 0.6 Comment: \"\" Num1: 3 }\n");
    movie->SetTime(1.0f);
    EXPECT_EQ(escort->weaponHoldMask, 4u);
    EXPECT_TRUE(command->freeFire);
    EXPECT_FLOAT_EQ(guns[3]->targetHorz, 0.5f);
    EXPECT_FLOAT_EQ(guns[3]->targetVert, 0.2f);
    EXPECT_EQ(guns[0]->targetHorz, forwardHeading);
    EXPECT_TRUE(guns[3]->fireRequested);
    EXPECT_FALSE(guns[0]->fireRequested);
    EXPECT_TRUE(escort->externallyDriven);
    // The fire target travels as the unit's message: it holds once the frame delivered it.
    Frame(kTicks);
    EXPECT_EQ(command->GetFireTarget(), raider);

    // Scripts read the command the escort runs through its "unitcommand" property: the path of
    // its scene orders, then none once they are cleared.
    const auto unitCommand = [this] {
        EXPECT_EQ(g_Game->Context().DoString("demoProbe = GetProperty(FindEntity('escort'), 'unitcommand')\n"), 0);
        return Global("demoProbe");
    };
    const std::string before = unitCommand();
    command->ClearCommands();
    Frame(kTicks);
    EXPECT_EQ(before + " " + unitCommand(), "moveonpath nocommand");
}

} // namespace
