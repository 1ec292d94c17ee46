#include "bindings/DebugBindings.h"
#include "bindings/EffectBindings.h"

#include "ai/HighLvlAI.h"
#include "bindings/BindingGame.h"
#include "core/view/FocusControl.h"
#include "environment/Effect.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectRegistry.h"
#include "environment/Environment.h"
#include "environment/WaterEnvironment.h"
#include "environment/sky/CloudInstance.h"
#include "environment/sky/Rain.h"
#include "environment/sky/Sky.h"
#include "files/FileSystemX86.h"
#include "media/InputActionMap.h"
#include "net/NetworkStatistics.h"
#include "net/messages/MessageTypes.h"
#include "render/PostProcessPipeline.h"
#include "scene/Scene.h"
#include "screens/HintSystem.h"
#include "screens/PleaseWait.h"
#include "screens/views/InGameView.h"
#include "script/ScriptWatchList.h"
#include "support/DebugLogCapture.h"
#include "support/HitGeometry.h"
#include "support/TempFolder.h"
#include "units/bases/Airfield.h"
#include "units/AnimClass.h"
#include "units/Cloud.h"
#include "units/PartyRecon.h"
#include "units/Vehicle.h"
#include "units/net/NetEntity.h"
#include "units/traffic/FlotsamField.h"
#include "units/traffic/TempAnimObject.h"
#include "units/traffic/TrafficManager.h"
#include "world/WarningManager.h"
#include "world/scene/EntityModel.h"
#include "world/scene/FishSchool.h"
#include "world/scene/Landscape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class WorldBindingsTest : public ::testing::Test {
protected:
    // The watches are a manager of a loaded scene (the binding game gives it its environment).
    WorldBindingsTest() { script.game.world.scriptWatches = std::make_unique<cScriptWatchList>(); }

    std::string DayTime() {
        return script.Text("(function() local t = GetDayTime() "
                           "return t.hours .. ':' .. t.minutes .. ':' .. t.seconds end)()");
    }

    cBindingGame script;
};

} // namespace

TEST_F(WorldBindingsTest, DayTimeFoldsIntoOneDayAndIgnoresWhatIsNoTime) {
    struct sCase {
        const char* call;
        const char* expected;
    } cases[] = {
        {"SetDayTime(25)", "1:0:0"},
        {"SetDayTime(-1)", "23:0:0"},
        {"SetDayTime(24)", "24:0:0"},
        {"SetDayTime(48)", "24:0:0"},
        {"SetDayTime(-24)", "0:0:0"},
        {"SetDayTime(12, 90)", "13:30:0"},
        {"SetDayTime(6, 30, 15)", "6:30:14"},
        {"SetDayTime(2.9, 0.5)", "2:0:0"},
        // Not a time: the day time stays as the previous case left it.
        {"SetDayTime(math.huge)", "2:0:0"},
        {"SetDayTime(-math.huge)", "2:0:0"},
        {"SetDayTime(0/0)", "2:0:0"},
        {"SetDayTime(1e30)", "<folded>"},
    };
    for (const sCase& c : cases) {
        ASSERT_TRUE(script.Run(c.call)) << c.call;
        if (std::string(c.expected) == "<folded>") {
            const float time = script.game.Environment()->DayTime();
            EXPECT_TRUE(time >= 0.0f && time <= 24.0f) << time;
        } else {
            EXPECT_EQ(DayTime(), c.expected) << c.call;
        }
    }
}

TEST_F(WorldBindingsTest, WeatherDifficultyAndLight) {
    script.game.Environment()->ReconModifierFor(cString("storm")) = 0.5f;
    ASSERT_TRUE(script.Run("SetWeather('storm')"));
    EXPECT_EQ(script.game.Environment()->WeatherReconModifier(), 0.5f);
    ASSERT_TRUE(script.Run("SetWeather('haze')"));
    EXPECT_EQ(script.game.Environment()->WeatherReconModifier(), 0.0f);
    EXPECT_TRUE(script.game.Environment()->HasWeatherReconModifier(cString("haze")));

    script.game.Profile().difficulty = 1;
    EXPECT_EQ(script.Text("GetDifficulty()"), "1");
    script.game.world.session.SetMode(MMultiPlayer::kModeClient);
    EXPECT_EQ(script.Text("GetDifficulty()"), "2");

    WorldParams scene;
    script.game.world.currentScene = &scene;
    ASSERT_TRUE(script.Run("SetLight({Ambient = {255, 128, 0}, Diffuse = {255, 255, 255}, "
                           "HorizontalAngle = 90, VerticalAngle = 45})"));
    script.game.world.currentScene = nullptr;
    EXPECT_FLOAT_EQ(scene.lights.ambient[0], 1.0f);
    EXPECT_NEAR(scene.lights.ambient[1], 0.502f, 0.001f);
    EXPECT_EQ(scene.lights.ambient[2], 0.0f);
    EXPECT_EQ(scene.lights.ambient[3], 1.0f);
    EXPECT_FLOAT_EQ(scene.lights.sun[1], 1.0f);
    EXPECT_FLOAT_EQ(scene.lights.horizontalAngle, 3.1415927f / 2.0f);
    EXPECT_FLOAT_EQ(scene.lights.verticalAngle, 3.1415927f / 4.0f);
}

TEST_F(WorldBindingsTest, OnlyCloudsCanBeWiped) {
    SGameEntity* cloud = script.Add("Cloud", 61);
    SGameEntity* ship = script.Add("Ship", EntityType::kShip);
    for (const char* name : {"ship", "", "nothing"}) {
        ASSERT_TRUE(script.Run(std::string("WipeEntityType('") + name + "')"));
        EXPECT_FALSE(cloud->removalPending || ship->removalPending) << name;
    }
    SGameEntity* frozen = script.Add("Frozen", 61);
    frozen->frozen = true;
    ASSERT_TRUE(script.Run("WipeEntityType('CLOUD')"));
    EXPECT_TRUE(cloud->removalPending);
    EXPECT_EQ(cloud->killReason, KillReason::kSoft);
    EXPECT_FALSE(ship->removalPending);
    EXPECT_FALSE(frozen->removalPending);
}

TEST_F(WorldBindingsTest, CloudVisibilityReachesTheCloudsInsideTheBoxFacesIncluded) {
    struct sCloud {
        const char* name;
        cVector3 position;
        float expected;
    } clouds[] = {
        {"Inside", {50, 50, 50}, 0.25f},   {"OnFace", {100, 0, 100}, 0.25f}, {"Corner", {0, 0, 0}, 0.25f},
        {"Above", {50, 100.5f, 50}, 1.0f}, {"Behind", {50, 50, -1}, 1.0f},
    };
    std::vector<SCloud*> made;
    for (const sCloud& c : clouds) {
        // Clouds are no game entities: scripts never hold their tables.
        auto* cloud = new SCloud();
        cMatrix4 local;
        local.SetTranslation(c.position);
        cloud->AddToScene(nullptr, script.game.world.worldObjects.get(), local);
        made.push_back(cloud);
    }
    SGameEntity* notACloud = script.Add("Ship", EntityType::kShip, {50, 50, 50});
    ASSERT_TRUE(script.Run("SetCloudVisibility({x = 0, y = 0, z = 0}, {x = 100, y = 100, z = 100}, 0.25)"));
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(made[i]->visibility, clouds[i].expected) << clouds[i].name;
    EXPECT_FALSE(notACloud->removalPending);
    // A corner that is no vector is the caller's error.
    EXPECT_FALSE(script.Run("SetCloudVisibility(1, {x = 1}, 0)"));
    EXPECT_NE(script.lastError.find("SetCloudVisibility failed: argument 1"), std::string::npos) << script.lastError;
}

TEST_F(WorldBindingsTest, OldCloudAlphaReachesEveryCloudInstanceOfTheScene) {
    // root (plain) -> child (plain) -> two cloud grandchildren, one with a cloud below it; a
    // second root that is itself a cloud.
    script.game.world.scene.Attach(new cScene(cString("world")));
    cScene* scene = script.game.world.scene.Get();
    auto* root = new c3dNode(cString("root"));
    auto* child = new c3dNode(cString("child"));
    auto* near = new cCloudInstance();
    auto* far = new cCloudInstance();
    auto* below = new cCloudInstance();
    auto* cloudRoot = new cCloudInstance();
    root->SetScene(scene);
    cloudRoot->SetScene(scene);
    child->SetParent(root);
    near->SetParent(child);
    far->SetParent(child);
    below->SetParent(far);
    ASSERT_TRUE(script.Run("SetOldCloudAlpha(0.4)"));
    for (const cCloudInstance* cloud : {near, far, below, cloudRoot})
        EXPECT_EQ(cloud->Alpha(), 0.4f);

    // The helper alone: a plain root passes the alpha to its tree only.
    SetCloudAlphaInTree(child, 0.7f);
    EXPECT_EQ(below->Alpha(), 0.7f);
    EXPECT_EQ(cloudRoot->Alpha(), 0.4f);
    SetCloudAlphaInTree(nullptr, 0.1f);
    script.game.world.scene.Reset();
}

TEST_F(WorldBindingsTest, InterpolatorsMoveTheirEntityOverTheTimeAndEndWithIt) {
    SGameEntity* crane = script.Add("Crane");
    SGameEntity* buoy = script.Add("Buoy");
    WorldOperator& world = *script.game.world.worldObjects;
    SetWorldTime(10.0f);
    ASSERT_TRUE(script.Run("AddMatrixInterpolator(Crane, {x = 10}, {y = math.pi}, 2)"
                           "AddMatrixInterpolator(Buoy, {z = 4}, {}, 0)"));
    ASSERT_EQ(world.InterpolatorCount(), 2);
    SetWorldTime(11.0f);
    world.UpdateInterpolators(11.0f);
    EXPECT_NEAR(crane->localMatrix.Translation().x, 5.0f, 1e-5f);
    EXPECT_NEAR(crane->localMatrix.m[2][2], 0.0f, 1e-5f);
    // Time 0: the whole way at once (the share is not 0/0), and the interpolator ends.
    EXPECT_EQ(buoy->localMatrix.Translation().z, 4.0f);
    EXPECT_EQ(world.InterpolatorCount(), 1);
    world.UpdateInterpolators(12.5f);
    EXPECT_NEAR(crane->localMatrix.Translation().x, 10.0f, 1e-5f);
    EXPECT_NEAR(crane->localMatrix.m[2][2], -1.0f, 1e-5f);
    EXPECT_EQ(world.InterpolatorCount(), 0);

    ASSERT_TRUE(script.Run("AddMatrixInterpolator(Crane, {x = 1}, {}, 5)"));
    delete crane;
    world.UpdateInterpolators(13.0f);
    EXPECT_EQ(world.InterpolatorCount(), 0);
}

// One argument n draws 0 to n, two a to b; a range below zero is shifted up by one, as the draw
// truncates toward zero. Every value of a short range turns up in 2000 draws.
TEST(DebugBindings, RandomStaysInItsRange) {
    std::set<int32_t> upToTwo, belowZero;
    for (int32_t i = 0; i < 2000; ++i) {
        const int32_t any = ScriptRandom(0, 0, 0);
        EXPECT_TRUE(any >= 0 && any <= 32766) << any;
        EXPECT_EQ(ScriptRandom(1, 0, 0), 0);
        EXPECT_EQ(ScriptRandom(2, 3, 3), 3);
        upToTwo.insert(ScriptRandom(1, 2, 0));
        belowZero.insert(ScriptRandom(2, -5, -1));
    }
    EXPECT_EQ(upToTwo, (std::set<int32_t>{0, 1, 2}));
    EXPECT_EQ(belowZero, (std::set<int32_t>{-4, -3, -2, -1, 0}));
}

TEST(DebugBindings, MeasureLine) {
    EXPECT_STREQ(FormatMeasure(100, 2.0).CStr(), "tickcount:100 realtime:2000.000000 ms fps:50.000000\n");
}

TEST_F(WorldBindingsTest, StopMeasureWritesTheFramesSinceTheStartToTheDebugOutput) {
    cDebugLogCapture log;
    script.game.world.frameCounter = 40;
    ASSERT_TRUE(script.Run("StartMeasure()"));
    script.game.world.frameCounter = 140;
    ASSERT_TRUE(script.Run("StopMeasure()"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].rfind("tickcount:100 realtime:", 0), 0u) << log.Lines()[0];
}

TEST_F(WorldBindingsTest, PresentationSettingsReachTheirObjects) {
    EXPECT_EQ(GetFocusState().Rate(), 5.0f);
    EXPECT_EQ(GetFocusState().Exponent(), 0.5f);
    ASSERT_TRUE(script.Run("SetDOF(3, 0.25)"));
    EXPECT_EQ(GetFocusState().Rate(), 3.0f);
    EXPECT_EQ(GetFocusState().Exponent(), 0.25f);

    cPostProcessPipeline pipeline;
    struct sCase {
        const char* call;
        float slope;
    } cases[] = {{"SetMotionBlurParams(10, 30, 4)", 5.0f},
                 {"SetMBP(10, 30, 4)", 5.0f},
                 {"SetMBP(10, 30, 0)", 1.0f},
                 {"SetMBP(10, 30, -2)", 1.0f},
                 {"SetMBP(10, 30, 0/0)", 1.0f}};
    for (const sCase& c : cases) {
        ASSERT_TRUE(script.Run(c.call));
        const auto& record = pipeline.GetMotionBlurSettings();
        EXPECT_EQ(record.maxVelocity, 1.0f) << c.call;
        EXPECT_EQ(record.velocityScale, 0.5f) << c.call;
        EXPECT_EQ(record.minSpeed, 10.0f) << c.call;
        EXPECT_EQ(record.divider, c.slope) << c.call;
    }

    // Only a registered effect is stopped; any other pointer is left alone.
    cEffect* effect = new cEffect();
    GetEffectRegistry()->Add(effect);
    lua_pushlightuserdata(script.State(), effect);
    lua_setglobal(script.State(), "Running");
    lua_pushlightuserdata(script.State(), &pipeline);
    lua_setglobal(script.State(), "Stranger");
    ASSERT_TRUE(script.Run("StopEffect(Stranger) StopEffect(nil) StopEffect(Running)"));
    EXPECT_TRUE(effect->stopped);
    effect->Release();
}

namespace {

class cCountingEffect : public cEffect {
public:
    void UpdateFirst(float time, cCamera* camera) override { steps.push_back(time); }
    std::vector<float> steps;
};

} // namespace

TEST(EffectBindings, PreRunStepsAreShortAndEnd) {
    struct sCase {
        float t;
        size_t steps;
    } cases[] = {{0.5f, 3}, {0.0f, 0}, {-1.0f, 0}, {INFINITY, 0}, {NAN, 0}, {1e30f, 18000}};
    for (const sCase& c : cases) {
        cCountingEffect effect;
        PreRunEffect(effect, c.t);
        EXPECT_NEAR(static_cast<double>(effect.steps.size()), static_cast<double>(c.steps), 5.0) << c.t;
        for (float step : effect.steps)
            EXPECT_LE(step, 0.2f) << c.t;
    }
    cCountingEffect effect;
    PreRunEffect(effect, 0.5f);
    ASSERT_EQ(effect.steps.size(), 3u);
    EXPECT_FLOAT_EQ(effect.steps[2], 0.1f);
}

// Effect starts the library's effect (its name in any letter case) at the world point, pre-runs it
// in steps of at most 0.2 s, lets it end by itself and hands back {Pointer}, which StopEffect
// takes. A name the library lacks, or an entity table that names nothing, gives no value at all.
TEST_F(WorldBindingsTest, EffectStartsTheNamedEffectAndHandsBackItsPointer) {
    GetEffectLibrary()->ForgetNames();
    GetEffectRegistry()->Clear();
    ASSERT_TRUE(script.Run("Effects = {[5] = {Name = 'Flash', Q = {Type = 'Flare'}}}"));
    ASSERT_TRUE(script.Run("h = Effect('flash', {x = 10, y = 2, z = -4}, nil, 0.5)"));
    ASSERT_EQ(script.Text("type(h.Pointer)"), "userdata");
    ASSERT_EQ(GetEffectRegistry()->EffectCount(), 1);
    cEffect* effect = GetEffectRegistry()->EffectAt(0);
    lua_getglobal(script.State(), "h");
    lua_getfield(script.State(), -1, "Pointer");
    EXPECT_EQ(lua_touserdata(script.State(), -1), effect);
    lua_pop(script.State(), 2);
    EXPECT_TRUE(effect->autoRelease);
    EXPECT_FALSE(effect->stopped);
    EXPECT_EQ(effect->UpdateCount(), 3);
    const cVector3 at = effect->LocalMatrix().Translation();
    EXPECT_FLOAT_EQ(at.x, 10.0f);
    EXPECT_FLOAT_EQ(at.y, 2.0f);
    EXPECT_FLOAT_EQ(at.z, -4.0f);
    // Without a pre-run time it starts as it is.
    ASSERT_TRUE(script.Run("g = Effect('Flash', {x = 0, y = 0, z = 0})"));
    ASSERT_EQ(GetEffectRegistry()->EffectCount(), 2);
    EXPECT_EQ(GetEffectRegistry()->EffectAt(1)->UpdateCount(), 0);

    EXPECT_EQ(script.Text("select('#', Effect('NoSuchFlash', {x = 0, y = 0, z = 0}))"), "0");
    EXPECT_EQ(script.Text("select('#', Effect('Flash', {x = 0, y = 0, z = 0}, {ID = 4000}))"), "0");
    EXPECT_EQ(GetEffectRegistry()->EffectCount(), 2);

    ASSERT_TRUE(script.Run("StopEffect(h.Pointer)"));
    EXPECT_TRUE(effect->stopped);

    // DestroyEffect kills the effect its handle names and leaves the others; a handle of no live
    // effect kills nothing; without a handle (or with a table) every live effect goes.
    // Two more, run a moment so that their parts have started.
    ASSERT_TRUE(script.Run("j = Effect('Flash', {x = 5, y = 0, z = 5}, nil, 0.1) "
                           "k = Effect('Flash', {x = 6, y = 0, z = 5}, nil, 0.1)"));
    ASSERT_EQ(GetEffectRegistry()->EffectCount(), 4);
    cEffect* second = GetEffectRegistry()->EffectAt(2);
    cEffect* third = GetEffectRegistry()->EffectAt(3);
    ASSERT_TRUE(second->HasParts());
    ASSERT_TRUE(third->HasParts());
    ASSERT_TRUE(script.Run("DestroyEffect(j.Pointer)")) << script.lastError;
    EXPECT_FALSE(second->HasParts());
    EXPECT_TRUE(third->HasParts());
    lua_pushlightuserdata(script.State(), &script);
    lua_setglobal(script.State(), "Stranger");
    ASSERT_TRUE(script.Run("DestroyEffect(Stranger)"));
    EXPECT_TRUE(third->HasParts());
    ASSERT_TRUE(script.Run("DestroyEffect({})"));
    EXPECT_FALSE(third->HasParts());
    GetEffectRegistry()->Clear();
    GetEffectLibrary()->ForgetNames();
}

namespace {

// A game entity drawn by a scene node of its own.
class cNodeEntity : public SGameEntity {
public:
    cNodeEntity() : SGameEntity(true, 0) {}
    c3dNode* GetSceneNode() override { return node.Get(); }
    cRefPtr<c3dNode> node;
};

} // namespace

// With an entity the effect rides on the entity's node, the point taken in the node's frame (the
// node stands at (100, 0, 50): a point carried in from the world would read (-99, 2, -47)). A table
// of an entity without a node starts nothing.
TEST_F(WorldBindingsTest, EffectOnAnEntityFollowsItsNodeAtThePointInItsFrame) {
    GetEffectLibrary()->ForgetNames();
    GetEffectRegistry()->Clear();
    ASSERT_TRUE(script.Run("Effects = {[5] = {Name = 'Flash', Q = {Type = 'Flare'}}}"));
    auto* ship = script.Adopt(new cNodeEntity(), "ship", EntityType::kGameEntity, {});
    ship->node.Attach(new c3dNode(cString("hull")));
    cMatrix4 placed;
    placed.SetTranslation({100.0f, 0.0f, 50.0f});
    ship->node->SetLocalMatrix(placed);
    script.Add("bare");

    ASSERT_TRUE(script.Run("h = Effect('Flash', {x = 1, y = 2, z = 3}, ship)"));
    ASSERT_EQ(script.Text("type(h.Pointer)"), "userdata");
    ASSERT_EQ(GetEffectRegistry()->EffectCount(), 1);
    cEffect* effect = GetEffectRegistry()->EffectAt(0);
    EXPECT_EQ(effect->AttachedNode(), ship->node.Get());
    const cVector3 at = effect->LocalMatrix().Translation();
    EXPECT_FLOAT_EQ(at.x, 1.0f);
    EXPECT_FLOAT_EQ(at.y, 2.0f);
    EXPECT_FLOAT_EQ(at.z, 3.0f);
    EXPECT_TRUE(effect->autoRelease);

    EXPECT_EQ(script.Text("select('#', Effect('Flash', {x = 0, y = 0, z = 0}, bare))"), "0");
    EXPECT_EQ(GetEffectRegistry()->EffectCount(), 1);
    GetEffectRegistry()->Clear();
    GetEffectLibrary()->ForgetNames();
}

TEST_F(WorldBindingsTest, SupportManagerSwitches) {
    SGameEntity* base = script.Add("Base");
    EXPECT_EQ(script.Text("IsSMVisible()"), "false");
    ASSERT_TRUE(script.Run("SetQzCsodaSquadMereteHack(5) SupportManagerEnable(Base, false)"));

    g_InGameView = std::make_unique<GVInGame>();
    g_InGameView->supportManager = std::make_unique<GISupportManager>();
    GISupportManager& screen = *g_InGameView->supportManager;
    EXPECT_EQ(screen.MaxLaunchSquadron(), 3);
    // Single play without a base or spawn group of the player's: the toggle refuses, "unavailable".
    ASSERT_TRUE(script.Run("ShowHideSupportManager()"));
    EXPECT_EQ(script.Text("IsSMVisible()"), "false");
    EXPECT_EQ(screen.LastSound(), GISupportManager::kUnavailable);
    screen.shouldBeVisible = true;
    EXPECT_EQ(script.Text("IsSMVisible()"), "true");
    ASSERT_TRUE(script.Run("ShowHideSupportManager()"));
    EXPECT_EQ(script.Text("IsSMVisible()"), "false");
    ASSERT_TRUE(script.Run("SetQzCsodaSquadMereteHack(5)"));
    EXPECT_EQ(screen.MaxLaunchSquadron(), 5);
    // Each exclusion appends; one permission removes them all.
    ASSERT_TRUE(script.Run("SupportManagerEnable(Base, false) SupportManagerEnable(Base, false)"));
    EXPECT_EQ(screen.DisabledBases(), (std::vector<uint16_t>{base->Id(), base->Id()}));
    ASSERT_TRUE(script.Run("SupportManagerEnable(Base, true)"));
    EXPECT_TRUE(screen.DisabledBases().empty());
    ASSERT_TRUE(script.Run("SetForceSellableUnits(true)"));
    EXPECT_TRUE(g_InGameView->overlayShortcut->ForceSellable());
    ASSERT_TRUE(script.Run("SetForceSellableUnits()"));
    EXPECT_FALSE(g_InGameView->overlayShortcut->ForceSellable());
    g_InGameView.reset();
    ASSERT_TRUE(script.Run("SetForceSellableUnits(true)"));

    // Only a host tells its peers; a client and single play ban or permit here alone.
    MMultiPlayer& session = script.game.world.session;
    struct sCase {
        int32_t mode;
        int32_t sentEach;
    } cases[] = {{MMultiPlayer::kModeNone, 0}, {MMultiPlayer::kModeClient, 0}, {MMultiPlayer::kModeHost, 1}};
    for (const sCase& c : cases) {
        session.SetMode(c.mode);
        const int32_t sent = session.sentToAll.Count();
        ASSERT_TRUE(script.Run("BannSupportmanager()"));
        EXPECT_TRUE(HighLvlAI::IsSpawnBanned());
        ASSERT_TRUE(script.Run("PermitSupportmanager()"));
        EXPECT_FALSE(HighLvlAI::IsSpawnBanned());
        EXPECT_EQ(session.sentToAll.Count() - sent, 2 * c.sentEach) << c.mode;
        if (c.sentEach) {
            EXPECT_EQ(session.lastSentToAllType, MT_HIGHLVLAI_SPAWNBANN);
        }
    }
    session.SetMode(MMultiPlayer::kModeNone);
}

TEST_F(WorldBindingsTest, LoadingFinishesOnlyOnceTheSceneIsLoaded) {
    GGame& game = script.game;
    game.pleaseWait = std::make_unique<GIPleaseWait>();
    game.pleaseWait->Show();
    game.SetPause(true, false, true);
    game.loadingDepth = 1;
    ASSERT_TRUE(script.Run("Loading_Finish()"));
    EXPECT_TRUE(game.paused);
    EXPECT_TRUE(game.pleaseWait->IsShown());
    game.loadingDepth = 0;
    ASSERT_TRUE(script.Run("Loading_Finish()"));
    EXPECT_FALSE(game.paused);
    EXPECT_FALSE(game.pleaseWait->IsShown());
}

TEST_F(WorldBindingsTest, RainAndForcedVisibility) {
    ASSERT_TRUE(script.Run("SetRainDropNumPercent(50)"));
    EXPECT_EQ(GetRainDropFactor(), 0.5f);

    SGameEntity* ship = script.Add("Ship");
    struct sCase {
        const char* call;
        bool all;
        bool ship;
    } cases[] = {
        {"Force3dVisibility(true)", true, false},
        {"Force3dVisibility(Ship, true)", true, true},
        // One false argument clears only the global flag.
        {"Force3dVisibility(false)", false, true},
        {"Force3dVisibility(nil, true)", true, true},
        {"Force3dVisibility({}, false)", false, true},
        {"Force3dVisibility(Ship, false)", false, false},
    };
    for (const sCase& c : cases) {
        ASSERT_TRUE(script.Run(c.call)) << c.call;
        EXPECT_EQ(SGameEntity::forced3dVisibilityAll, c.all) << c.call;
        EXPECT_EQ(ship->forced3dVisibility, c.ship) << c.call;
    }
}

TEST_F(WorldBindingsTest, AirBaseOrdersArePostedOnlyWhenTheyChange) {
    MAirBase* base = &script.Adopt(new MAirfield(), "Field", EntityType::kAirfield, {})->AirBasePart();
    script.Add("Buoy");
    EXPECT_EQ(script.Text("select('#', GetAirbaseOrders(Field))"), "3");
    EXPECT_EQ(script.Text("select('#', GetAirbaseOrders(Buoy))"), "0");
    const int32_t posted = MNetEntity::postedMessages.Count();
    struct sCase {
        const char* call;
        int32_t posts;
    } cases[] = {
        {"SetAirbaseOrders(Field, true, false, 2)", 1},
        {"SetAirbaseOrders(Field, true, false, 2)", 0},
        {"SetAirbaseOrders(Field, true, false, 3)", 1},
        {"SetAirbaseOrders(Buoy, false, true, 1)", 0},
    };
    int32_t expected = posted;
    for (const sCase& c : cases) {
        ASSERT_TRUE(script.Run(c.call)) << c.call;
        expected += c.posts;
        EXPECT_EQ(MNetEntity::postedMessages.Count(), expected) << c.call;
    }
    EXPECT_EQ(script.Text("(function() local a, b, v = GetAirbaseOrders(Field) "
                          "return tostring(a) .. tostring(b) .. v end)()"),
              "truefalse3");
    EXPECT_TRUE(base->FirstOrder());
}

TEST_F(WorldBindingsTest, HintsCloseTheShownBoxAndSkipNamesAreArmed) {
    ASSERT_TRUE(script.Run("HideHint()"));
    GIHintSystem hints;
    hints.Create();
    hints.ShowHintPanel(false, cString("d"), cString(), 5);
    ASSERT_TRUE(hints.normalGroupShown);
    ASSERT_TRUE(script.Run("HideHint()"));
    EXPECT_FALSE(hints.normalGroupShown);
    EXPECT_EQ(hints.GetRemainingTime(), 0);

    struct sCase {
        const char* call;
        const char* name;
    } cases[] = {{"SetSkipMovie('OnSkip')", "OnSkip"},
                 {"SetSkipMovie()", ""},
                 {"SetSkipMovie(7)", "7"},
                 {"SetSkipMovie({})", ""}};
    for (const sCase& c : cases) {
        ASSERT_TRUE(script.Run(c.call)) << c.call;
        EXPECT_STREQ(GetWarningManager()->skipMovieFunction.CStr(), c.name) << c.call;
    }
}

TEST_F(WorldBindingsTest, WatchesKeepOneEntryPerNameInTheOrderLastAdded) {
    ASSERT_TRUE(script.Run("AddWatch('Alpha') AddWatch('beta') AddWatch('ALPHA') AddWatch(nil) RemoveWatch('gamma')"));
    const auto names = [&] {
        std::vector<std::string> out;
        for (const cString& name : script.game.ScriptWatches()->Watches())
            out.emplace_back(name.CStr());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"beta", "ALPHA"}));
    ASSERT_TRUE(script.Run("RemoveWatch('Beta')"));
    EXPECT_EQ(names(), (std::vector<std::string>{"ALPHA"}));
}

TEST_F(WorldBindingsTest, MoviesEndTheSceneOnlyWhenTheThirdArgumentSaysSo) {
    GGame& game = script.game;
    game.state = GGame::kStateInGame;
    struct sCase {
        const char* call;
        const char* path;
        bool endScene;
    } cases[] = {
        {"PlayBinkMovie('intro', true)", "movies/intro", false},
        {"PlayBinkMovie('outro', nil, true)", "movies/outro", true},
        {"PlayBinkMovie('credits', true, false)", "movies/credits", false},
    };
    for (const sCase& c : cases) {
        game.ClearStateRequests();
        ASSERT_TRUE(script.Run(c.call)) << script.lastError;
        ASSERT_NE(game.postMission, nullptr);
        EXPECT_STREQ(game.postMission->name.CStr(), c.path);
        EXPECT_EQ(game.postMission->endScene, c.endScene) << c.call;
        // The scene's end is asked for at once, not only when the movie starts.
        EXPECT_EQ(!game.StateRequests().empty(), c.endScene) << c.call;
    }
}

TEST_F(WorldBindingsTest, RemoveWrecksTakesEveryWreckAndNothingElse) {
    SGameEntity* first = script.Add("WreckA", 59);
    SGameEntity* second = script.Add("WreckB", 59);
    SGameEntity* ship = script.Add("Afloat", EntityType::kShip);
    ASSERT_TRUE(script.Run("RemoveWrecks()"));
    EXPECT_TRUE(first->removalPending && second->removalPending);
    EXPECT_EQ(first->killReason, KillReason::kHarm);
    EXPECT_FALSE(ship->removalPending);
}

TEST_F(WorldBindingsTest, GameOverShieldsPartyZerosUnitsSilencesWarningsAndRestrictsInput) {
    SGameEntity* own = script.Add("Own", EntityType::kShip);
    SGameEntity* enemy = script.Add("Enemy", EntityType::kShip);
    SGameEntity* wrecked = script.Add("Wrecked", EntityType::kShip);
    SGameEntity* unknown = script.Add("Unknown", EntityType::kShip);
    wrecked->deadMeat = true;
    PartyRecon& recon = *GetPartyRecon(0);
    recon.ownList = {own->Id(), wrecked->Id()};
    recon.enemyList = {enemy->Id()};
    WarningManager* warnings = GetWarningManager();
    warnings->Texts().messages[cString("underAttack")] = {cString("under attack")};
    warnings->Report(std::make_unique<TextWarning>(cString("underAttack")));
    ASSERT_EQ(warnings->WaitingIds().size(), 1u);

    ASSERT_TRUE(script.Run("GameOver()"));
    EXPECT_EQ(own->invincible, 1.0f);
    EXPECT_EQ(enemy->invincible, 1.0f);
    EXPECT_EQ(wrecked->invincible, 0.0f);
    EXPECT_EQ(unknown->invincible, 0.0f);
    EXPECT_TRUE(warnings->WaitingIds().empty());
    EXPECT_FALSE(warnings->ReportingGateOpen());
    EXPECT_EQ(GetInputManager()->GetLayerLevel(30), 5);

    GetInputManager()->SetLayerLevel(30, 0);
    warnings->disabled = false;
    warnings->disableAll = false;
    warnings->Texts().messages.clear();
    DeleteAllPartyRecon();
}

TEST_F(WorldBindingsTest, NetworkLogOpensAndClosesTheTrafficLogsNamedByOneArgument) {
    cTempFolder folder;
    auto files = std::make_unique<cFileSystemX86>();
    files->Mount(folder.Path().c_str(), ".", 0, true, -1);
    auto* statistics = new cNetworkStatistics();

    EXPECT_EQ(script.Text("NetworkLog('../run/1')"), "true");
    // A script names the log, never a folder.
    EXPECT_STREQ(statistics->LogName().CStr(), "___run_1");
    int32_t logs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        const bool sent = name.rfind("ns____run_1_client_send_", 0) == 0;
        const bool received = name.rfind("ns____run_1_client_recv_", 0) == 0;
        EXPECT_TRUE((sent || received) && name.size() > 4 && name.substr(name.size() - 4) == ".csv") << name;
        ++logs;
    }
    EXPECT_EQ(logs, 2);
    // With no argument, or two, the name stays; each call turns the log over.
    EXPECT_EQ(script.Text("NetworkLog()"), "false");
    EXPECT_EQ(script.Text("NetworkLog('a', 'b')"), "true");
    EXPECT_EQ(script.Text("NetworkLog('a', 'b')"), "false");
    EXPECT_STREQ(statistics->LogName().CStr(), "___run_1");

    std::tm when{};
    when.tm_mon = 0;
    when.tm_mday = 5;
    when.tm_hour = 7;
    when.tm_min = 0;
    when.tm_sec = 9;
    EXPECT_STREQ(cNetworkStatistics::LogFileName(cString("x"), true, false, when).CStr(),
                 "ns_x_server_recv_1-5-7-0-9.csv");
    delete statistics;
}

TEST_F(WorldBindingsTest, SetSkyReplacesTheSkyboxOfTheScenesSky) {
    ASSERT_TRUE(script.Run("SetSky('sky_night')"));
    script.game.world.sky.Attach(new cSky(nullptr, cString("sky_001")));
    ASSERT_TRUE(script.Run("SetSky('HDR_sky_storm')"));
    EXPECT_STREQ(script.game.world.sky->SkyboxName().CStr(), "HDR_sky_storm");
    script.game.world.sky.Reset();
}

TEST_F(WorldBindingsTest, InsertFishSchoolPutsASchoolIntoTheScenesTree) {
    // Without a scene there is nowhere to put it.
    ASSERT_TRUE(script.Run("InsertFishSchool(3, DoVector3(40, -20, 120))"));

    script.game.world.scene.Attach(new cScene(cString("world")));
    cScene* scene = script.game.world.scene.Get();
    const struct {
        const char* call;
        const char* texture;
    } cases[] = {
        {"InsertFishSchool(3, DoVector3(40, -20, 120))", "Fish_03.tga"},
        {"InsertFishSchool(7, DoVector3(40, -20, 120))", ""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(script.Run(c.call)) << c.call;
        auto* node = dynamic_cast<FishSchoolNode*>(scene->GetFirstRoot());
        ASSERT_NE(node, nullptr) << c.call;
        EXPECT_STREQ(node->GetName().CStr(), "FishSchool");
        EXPECT_EQ(node->GetPosition(), cVector3(40.0f, -20.0f, 120.0f));
        EXPECT_STREQ(node->School().Desc().texture.CStr(), c.texture) << c.call;
    }
    // The schools go with the scene.
    script.game.world.scene.Reset();
}

TEST_F(WorldBindingsTest, TemporaryTrafficItemsAreKeptAndRemovedByTheirTag) {
    script.game.world.traffic = std::make_unique<TrafficManager>();
    const TrafficManager& traffic = *GetTrafficManager(script.game.world);
    ASSERT_TRUE(script.Run("TempAddFloatsam({topBox = {minCorner = {x = 1, y = 2, z = 3}, maxCorner = {x = 4}},"
                           " buoyClassNames = {'BuoyA', 'BuoyB', nil, 'Ignored'}, buoyTypeWeights = {2, 1},"
                           " buoyGap = 30, buoyDev = 5, tempID = 'harbour'})"));
    ASSERT_TRUE(script.Run("TempAddAnim({AnimClassName = 'Crane', Position = {x = 7, z = 9}, tempID = 'crane'})"));
    // Without a tag nothing can name the item again.
    ASSERT_TRUE(script.Run("TempAddAnim({AnimClassName = 'Gull', Position = {x = 1}})"));

    const auto* field = dynamic_cast<const FlotsamField*>(traffic.FindTemp(cString("harbour")));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->Box().min, cVector3(1.0f, 2.0f, 3.0f));
    // The far corner grows by a tenth of the gap on x and z.
    EXPECT_EQ(field->Box().max, cVector3(7.0f, 0.0f, 3.0f));
    ASSERT_EQ(field->Classes().size(), 2u);
    EXPECT_STREQ(field->Classes()[1]->Name().CStr(), "BuoyB");
    ASSERT_EQ(field->Weights().size(), 2u);
    EXPECT_FLOAT_EQ(field->Weights()[0], 2.0f / 3.0f);
    EXPECT_EQ(field->Gap(), 30.0f);
    EXPECT_EQ(field->Deviation(), 5.0f);
    const auto* crane = dynamic_cast<const TempAnimObject*>(traffic.FindTemp(cString("crane")));
    ASSERT_NE(crane, nullptr);
    EXPECT_STREQ(crane->AnimClass()->Name().CStr(), "Crane");
    EXPECT_EQ(crane->Matrix().Translation(), cVector3(7.0f, 0.0f, 9.0f));

    ASSERT_TRUE(script.Run("RemoveTempAddedStuff('unknown')"));
    ASSERT_TRUE(script.Run("RemoveTempAddedStuff('crane')"));
    EXPECT_EQ(traffic.FindTemp(cString("crane")), nullptr);
    EXPECT_NE(traffic.FindTemp(cString("harbour")), nullptr);
    // A description that is no table is refused.
    EXPECT_FALSE(script.Run("TempAddAnim('Crane')"));
    EXPECT_NE(script.lastError.find("TempAddAnim failed: argument 1"), std::string::npos) << script.lastError;
}

TEST_F(WorldBindingsTest, SetShallowWaterReachesOnlyALandscapeWithAPatch) {
    auto* withPatch = script.Adopt(new MLandscape, "Island", EntityType::kLandscape, {});
    auto* without = script.Adopt(new MLandscape, "Reef", EntityType::kLandscape, {});
    script.game.world.waterEnvironment.Attach(new cWaterEnvironment());
    cWaterEnvironment& water = *script.game.world.waterEnvironment;
    withPatch->shallowWaterHandle = water.CreateShallowWaterPatch(cString("reef"), 0.0f, 0.0f, 100.0f, 100.0f);
    const int32_t other = water.CreateShallowWaterPatch(cString("other"), 0.0f, 0.0f, 100.0f, 100.0f);
    ASSERT_TRUE(script.Run("SetShallowWater('lagoon')"));
    EXPECT_STREQ(water.FindShallowWaterPatch(withPatch->shallowWaterHandle)->texture.CStr(), "lagoon");
    EXPECT_STREQ(water.FindShallowWaterPatch(other)->texture.CStr(), "other");
    EXPECT_EQ(without->shallowWaterHandle, 0);
    // The landscapes give their patches back before the water environment goes.
    script.game.world.worldObjects.reset();
    EXPECT_EQ(water.ShallowWaterPatchCount(), 1);
}

// The named effect plays on the animated part of the vehicle's model with the index (the model's
// "part_" nodes in order: the funnel 0, the mast 1), the name in any letter case; a name the
// library lacks, an index outside the parts and an entity without a model get nothing.
TEST_F(WorldBindingsTest, AnimatedPartEffectsGoToTheIndexedPartOfTheVehiclesModel) {
    // The library reads the effects' names once: from this table, not an earlier test's.
    GetEffectLibrary()->ForgetNames();
    ASSERT_TRUE(script.Run("Effects = {[5] = {Name = 'FunnelSmoke', Q = {Type = 'Flare'}}}"));
    TestModelTree model({"part_funnel", "hull", "part_mast"});
    MVehicle* boat = script.Adopt(new MVehicle(), "boat", EntityType::kVehicle, {});
    boat->SetEntityModel(std::make_unique<MEntityModel>(boat, model.instance.Get()));
    MEntityModel* entityModel = boat->EntityModel();
    ASSERT_EQ(entityModel->GetPartCount(), 2);
    script.Add("bare");
    ASSERT_TRUE(script.Run("AddAnimatedPartEffect(boat, 1, 'funnelsmoke')\n"
                           "AddAnimatedPartEffect(boat, 0, 'NoSuchSmoke')\n"
                           "AddAnimatedPartEffect(boat, 2, 'FunnelSmoke')\n"
                           "AddAnimatedPartEffect(boat, -1, 'FunnelSmoke')\n"
                           "AddAnimatedPartEffect(bare, 0, 'FunnelSmoke')"));
    EXPECT_TRUE(entityModel->GetPart(0)->Effects().empty());
    ASSERT_EQ(entityModel->GetPart(1)->Effects().size(), 1u);
    EXPECT_EQ(entityModel->GetPart(1)->Effects()[0]->AttachedNode(), model.Node("part_mast"));
    boat->SetEntityModel(nullptr);
    GetEffectRegistry()->Clear();
    GetEffectLibrary()->ForgetNames();
}
