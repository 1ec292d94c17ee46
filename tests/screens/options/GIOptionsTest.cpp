// The options screen over a real options object: every page's steps, ranges and value texts, the
// defaults, the rows that a scene or the pad style holds, the accept, discard and default flows,
// the resolution confirmation with its 15 s countdown, the settings record and the clan tag over a
// scripted keyboard over the online service's keyboard call and the service's verification.
#include "screens/options/Options.h"

#include "app/GameOptionsHost.h"
#include "core/AppClock.h"
#include "core/SingletonRegistry.h"
#include "media/InputActionMap.h"
#include "media/InputSetup.h"
#include "media/PlayerSettings.h"
#include "online/OnlineKeyboard.h"
#include "online/OnlineService.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"
#include "screens/DialogBox.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiListbox.h"
#include "screens/ScreenHelpers.h"
#include "support/DataLayout.h"
#include "support/DebugLogCapture.h"
#include "support/EvenFont.h"
#include "support/ScriptFolder.h"
#include "support/ShownKey.h"

#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <functional>
#include <string>
#include <vector>

namespace {

using Host = cGameOptionsHost;
constexpr int32_t kGame = cOptionsHost::kGamePage;
constexpr int32_t kAudio = cOptionsHost::kAudioPage;
constexpr int32_t kVideo = cOptionsHost::kVideoPage;
constexpr int32_t kControl = cOptionsHost::kControlPage;

// Two display modes and three sample counts, as the options file lists the device's.
void GiveDeviceLists(MOptions& options) {
    options.displayModes = {{800, 600}, {1280, 720}};
    options.multisampleTypes = {0, 2, 4};
    options.modeIndex = 0;
    options.resolutionWidth = 800;
    options.resolutionHeight = 600;
}

class GIOptionsTest : public ::testing::Test {
protected:
    void TearDown() override {
        screen.reset();
        cOnlineKeyboard::Install(nullptr);
        cOnlineService::Install(nullptr);
        DestroySingletons();
    }

    void Open(bool scene = false) {
        host = std::make_unique<Host>(active, [scene] { return scene; });
        screen = std::make_unique<GIOptions>(host.get());
        screen->SetInGame(false);
        screen->Create();
        GIOptions::pageNumber = 0;
        screen->Show();
    }

    static void Press(int32_t action) {
        cInputActionMap* input = GetInputManager();
        input->DefineAction(action, {-1}, false);
        input->InjectActionPress(action, 1.0f, cString());
    }

    MOptions active;
    std::unique_ptr<Host> host;
    std::unique_ptr<GIOptions> screen;
};

TEST_F(GIOptionsTest, EveryStepKeepsItsRangeAndShowsItsText) {
    struct Case {
        const char* what;
        int32_t page, row;
        std::function<void(MOptions&)> before;
        int32_t direction;
        const char* text; // after the step
        int32_t slider;   // after the step, for slider rows; -1 otherwise
    } const cases[] = {
        {"hints left from none wraps to full", kGame, 3, [](MOptions& o) { o.hints = 0; }, -1, "globals.full", -1},
        {"hints right from full wraps to none", kGame, 3, [](MOptions& o) { o.hints = 2; }, 1, "globals.none", -1},
        {"units toggle", kGame, 1, [](MOptions& o) { o.imperial = true; }, 1, "FE.opt_game_metric", -1},
        {"marker alpha stays at 0.5", kGame, 6, [](MOptions& o) { o.markerAlpha = 0.5f; }, 1, "", 10},
        {"marker alpha from 0 by 0.05", kGame, 6, [](MOptions& o) { o.markerAlpha = 0.0f; }, 1, "", 1},
        {"marker alpha stays at 0", kGame, 6, [](MOptions& o) { o.markerAlpha = 0.0f; }, -1, "", 0},
        {"master volume stays at 1", kAudio, 0, [](MOptions& o) { o.masterVolume = 1.0f; }, 1, "", 10},
        {"speech volume down by 0.1", kAudio, 2, [](MOptions& o) { o.speechVol = 0.5f; }, -1, "", 4},
        {"effects volume stays at 0", kAudio, 3, [](MOptions& o) { o.sfxVol = 0.0f; }, -1, "", 0},
        {"gamma stays at -10", kVideo, 4, [](MOptions& o) { o.gamma = -10.0f; }, -1, ".-10.00", -1},
        {"gamma from -10 up by 1", kVideo, 4, [](MOptions& o) { o.gamma = -10.0f; }, 1, ".-9.00", -1},
        {"gamma stays at 10", kVideo, 4, [](MOptions& o) { o.gamma = 10.0f; }, 1, ".10.00", -1},
        {"antialias to 2 samples", kVideo, 2, GiveDeviceLists, 1, ".2 X", -1},
        {"antialias wraps to the last entry", kVideo, 2, GiveDeviceLists, -1, ".4 X", -1},
        {"resolution wraps to the last mode", kVideo, 0, GiveDeviceLists, -1, ".1280x720", -1},
        {"resolution without modes stays", kVideo, 0, [](MOptions& o) { o.displayModes.clear(); }, 1, ".640x480", -1},
        {"antialias without a list stays off", kVideo, 2, [](MOptions& o) { o.multisampleTypes.clear(); }, 1,
         "FE.opt_disabled", -1},
        {"full screen shows yes and no", kVideo, 1, [](MOptions& o) { o.fullscreen = true; }, 1, "globals.no", -1},
        {"texture detail wraps high to low", kVideo, 5, [](MOptions& o) { o.textureDetail = 2; }, 1, "FE.opt_low", -1},
        {"object detail wraps low to high", kVideo, 6, [](MOptions& o) { o.objectDetail = 0; }, -1, "FE.opt_high", -1},
        {"old film 3 steps right to off", kVideo, 12, [](MOptions& o) { o.oldFilmEffect = 3; }, 1,
         "FE.opt_oldfilmeffect_off", -1},
        {"old film wraps left to always", kVideo, 12, [](MOptions& o) { o.oldFilmEffect = 0; }, -1,
         "FE.opt_oldfilmeffect_always", -1},
        {"old film 3 steps left to always", kVideo, 12, [](MOptions& o) { o.oldFilmEffect = 3; }, -1,
         "FE.opt_oldfilmeffect_always", -1},
        {"render scale from 50 up by 10", kVideo, 13, [](MOptions& o) { o.renderScale = 50; }, 1, ".60 %", -1},
        {"render scale stays at 100", kVideo, 13, [](MOptions& o) { o.renderScale = 100; }, 1, ".100 %", -1},
        {"render scale stays at 50", kVideo, 13, [](MOptions& o) { o.renderScale = 50; }, -1, ".50 %", -1},
        {"render scale from 100 down by 10", kVideo, 13, [](MOptions& o) { o.renderScale = 100; }, -1, ".90 %", -1},
        {"render scale 75 up to the next step", kVideo, 13, [](MOptions& o) { o.renderScale = 75; }, 1, ".80 %", -1},
        {"render scale 75 down to the step below", kVideo, 13, [](MOptions& o) { o.renderScale = 75; }, -1, ".70 %",
         -1},
        {"sea detail low to high", kVideo, 14, [](MOptions& o) { o.oceanDetail = 0; }, 1, "FE.opt_high", -1},
        {"sea detail high to low", kVideo, 14, [](MOptions& o) { o.oceanDetail = 1; }, -1, "FE.opt_low", -1},
        {"vibration off shows disabled", kControl, 1, [](MOptions& o) { o.rumbleOff = false; }, 1, "FE.opt_disabled",
         -1},
        {"inverted camera", kControl, 2, [](MOptions& o) { o.invertCameraY = false; }, 1, "FE.opt_inverted", -1},
        {"sticks swapped back to the right stick", kControl, 4, [](MOptions& o) { o.swapSticks = true; }, 1,
         "FE.opt_button_right_stick", -1},
        {"pad style on", kControl, 0, [](MOptions& o) { o.XboxCompatibilityMode = false; }, 1, "FE.opt_enabled", -1},
    };
    for (const Case& c : cases) {
        MOptions options;
        c.before(options);
        Host h(options, [] { return false; });
        h.Step(c.page, c.row, c.direction);
        if (c.slider >= 0)
            EXPECT_EQ(h.SliderValue(c.page, c.row), c.slider) << c.what;
        else
            EXPECT_STREQ(h.ValueText(c.page, c.row).CStr(), c.text) << c.what;
    }
}

TEST_F(GIOptionsTest, StoredValuesShowTheirTextsAndTheWorkingCopyFollowsTheSteps) {
    MOptions options;
    GiveDeviceLists(options);
    options.oldFilmEffect = 3;
    options.antialias = 0;
    Host h(options, [] { return false; });
    EXPECT_STREQ(h.ValueText(kVideo, 12).CStr(), "FE.opt_oldfilmeffect_alwaysfull");
    EXPECT_STREQ(h.ValueText(kVideo, 2).CStr(), "FE.opt_disabled");
    EXPECT_STREQ(h.ValueText(kVideo, 0).CStr(), ".800x600");
    EXPECT_STREQ(h.ValueText(kControl, 1).CStr(), "FE.opt_enabled");
    h.Step(kVideo, 0, 1);
    h.Step(kVideo, 2, 1);
    h.Step(kVideo, 2, 1);
    EXPECT_EQ(h.Working().modeIndex, 1);
    EXPECT_EQ(h.Working().resolutionWidth, 1280);
    EXPECT_EQ(h.Working().resolutionHeight, 720);
    EXPECT_EQ(h.Working().antialiasIndex, 2);
    EXPECT_EQ(h.Working().antialias, 4);
    EXPECT_EQ(options.resolutionWidth, 800);
    // The marker alpha and the volumes as notches: v x 20 and v x 10, plus a half, cut.
    EXPECT_EQ(Host::MarkerNotches(0.5f), 10);
    EXPECT_EQ(Host::MarkerNotches(0.024f), 0);
    EXPECT_EQ(Host::MarkerNotches(0.026f), 1);
    EXPECT_EQ(Host::VolumeNotches(0.44f), 4);
    EXPECT_EQ(Host::VolumeNotches(0.46f), 5);
}

TEST_F(GIOptionsTest, EachPagesDefaultRestoresItsValuesAndKeepsTheRest) {
    MOptions options;
    GiveDeviceLists(options);
    options.modeIndex = 1;
    options.resolutionWidth = 1280;
    options.resolutionHeight = 720;
    options.languageIndex = 0;
    Host h(options, [] { return false; });
    MOptions& w = h.Working();
    w.imperial = false;
    w.hints = 0;
    w.cameraShake = false;
    w.markerAlpha = 0.3f;
    w.CockpitMode = false;
    w.masterVolume = w.musicVol = w.speechVol = w.sfxVol = 0.9f;
    w.fullscreen = false;
    w.gamma = 4.0f;
    w.textureDetail = 0;
    w.oldFilmEffect = 3;
    w.renderScale = 50;
    w.oceanDetail = 0;
    w.shaderModel = 2;
    w.viewAngle = 1.0f;
    w.swapSticks = false;
    w.swapMapSticks = false;
    w.rumbleOff = true;
    w.invertPlaneY = true;
    w.XboxCompatibilityMode = true;

    h.ResetPage(kGame);
    EXPECT_TRUE(w.imperial);
    EXPECT_EQ(w.hints, 2);
    EXPECT_TRUE(w.cameraShake);
    EXPECT_EQ(w.markerAlpha, 0.0f);
    EXPECT_TRUE(w.CockpitMode);
    EXPECT_EQ(w.masterVolume, 0.9f);

    h.ResetPage(kAudio);
    for (float v : {w.masterVolume, w.musicVol, w.speechVol, w.sfxVol})
        EXPECT_EQ(v, 0.5f);

    h.ResetPage(kVideo);
    EXPECT_EQ(w.resolutionWidth, 1280);
    EXPECT_EQ(w.modeIndex, 1);
    EXPECT_TRUE(w.fullscreen);
    EXPECT_EQ(w.gamma, 0.0f);
    EXPECT_EQ(w.textureDetail, 2);
    EXPECT_EQ(w.oldFilmEffect, 1);
    EXPECT_EQ(w.renderScale, 100);
    EXPECT_EQ(w.oceanDetail, 1);
    EXPECT_EQ(w.shaderModel, 1);
    EXPECT_FLOAT_EQ(w.viewAngle, 0.6981317f);
    EXPECT_FALSE(w.swapSticks);

    h.ResetPage(kControl);
    EXPECT_TRUE(w.swapSticks);
    EXPECT_TRUE(w.swapMapSticks);
    EXPECT_FALSE(w.rumbleOff);
    EXPECT_FALSE(w.invertPlaneY);
    // Pad style is kept.
    EXPECT_TRUE(w.XboxCompatibilityMode);
}

TEST_F(GIOptionsTest, ASceneAndThePadStyleHoldTheirRows) {
    struct Case {
        bool scene, padStyle;
        int32_t page, row;
        bool active;
    } const cases[] = {
        {false, false, kVideo, 0, true},   {true, false, kVideo, 0, false},    {true, false, kVideo, 1, false},
        {true, false, kVideo, 5, false},   {true, false, kVideo, 6, true},     {true, false, kGame, 0, false},
        {false, false, kControl, 1, true}, {false, false, kControl, 2, false}, {false, false, kControl, 5, false},
        {false, true, kControl, 2, true},  {false, true, kControl, 5, true},
    };
    for (const Case& c : cases) {
        MOptions options;
        options.XboxCompatibilityMode = c.padStyle;
        Host h(options, [&c] { return c.scene; });
        EXPECT_EQ(h.IsRowActive(c.page, c.row), c.active) << c.page << " " << c.row << " scene " << c.scene;
    }
    // Without languages the language row neither takes input nor steps.
    MOptions options;
    Host h(options, [] { return false; });
    EXPECT_FALSE(h.IsRowActive(kGame, 0));
    h.Step(kGame, 0, 1);
    EXPECT_EQ(h.Working().languageIndex, 0);
}

TEST_F(GIOptionsTest, BackWithoutChangesReturnsAndChangesAskFirst) {
    Open();
    EXPECT_EQ(screen->MainItemCount(), 7);
    // The controller layout is greyed without pad style; without packages, the content.
    EXPECT_TRUE(screen->MainItemGreyed()[4]);
    EXPECT_TRUE(screen->MainItemGreyed()[6]);
    EXPECT_FALSE(screen->MainItemGreyed()[0]);
    screen->ChooseMainItem(4);
    EXPECT_EQ(screen->Page(), 0);

    screen->ChooseMainItem(0);
    EXPECT_EQ(screen->Page(), kGame);
    // Without a second language the language row is passed over: the units row is highlighted, so
    // that the arrows change something at once.
    EXPECT_EQ(screen->HighlightedRow(), 1);
    EXPECT_STREQ(screen->HelpText().CStr(), "FE.opt_game_impmetric_help");
    screen->HighlightRow(1);
    EXPECT_STREQ(screen->HelpText().CStr(), "FE.opt_game_impmetric_help");
    screen->Discard();
    EXPECT_EQ(screen->Page(), 0);
    EXPECT_STREQ(ShownKey(), "");

    screen->ChooseMainItem(0);
    screen->HighlightRow(3);
    screen->ChangeValue(-1);
    EXPECT_TRUE(screen->IsDirty());
    screen->Discard();
    EXPECT_STREQ(ShownKey(), "FE.opt_discardchanges");
    GetDialogBoxScreen()->Answer(GIDialogBox::kAnswerNo);
    EXPECT_EQ(screen->Page(), kGame);
    screen->Discard();
    GetDialogBoxScreen()->Answer(GIDialogBox::kAnswerYes);
    EXPECT_EQ(screen->Page(), 0);
    EXPECT_EQ(active.hints, 2);
}

TEST_F(GIOptionsTest, AcceptCommitsTheWorkingCopyAndReportsTheMachineOnce) {
    cDebugLogCapture log;
    const char* record = "GIOptions: settings record, 13 fields";
    Open();
    screen->ChooseMainItem(1);
    screen->HighlightRow(1);
    screen->ChangeValue(-1);
    EXPECT_FALSE(active.hardwareReported);
    screen->Accept(false);
    EXPECT_STREQ(ShownKey(), "");
    EXPECT_FLOAT_EQ(active.musicVol, 0.4f);
    EXPECT_TRUE(active.hardwareReported);
    EXPECT_TRUE(log.Has(record));
    EXPECT_EQ(screen->Page(), 0);
    log.Clear();

    // With pad style on and no online layer the accept commits without asking.
    screen->ChooseMainItem(0);
    screen->HighlightRow(1);
    screen->ChangeValue(1);
    host->Working().XboxCompatibilityMode = true;
    screen->Accept(false);
    EXPECT_STREQ(ShownKey(), "");
    EXPECT_FALSE(active.imperial);
    EXPECT_TRUE(active.XboxCompatibilityMode);
    // Reported already and the mode unchanged: no record.
    EXPECT_FALSE(log.Has(record));
}

TEST_F(GIOptionsTest, ANewDisplayModeIsKeptOnlyWhenConfirmedWithinFifteenSeconds) {
    GiveDeviceLists(active);
    active.hardwareReported = true;
    lua_State* state = luaL_newstate();
    cScriptContext context;
    context.Attach(state);
    SetGameScriptContext(&context);
    auto* clock = new cAppClock();
    clock->SetFixedStep(1000);
    clock->Tick();

    struct Case {
        const char* what;
        std::function<void()> change;
        int32_t answer; // -1: the time runs out
        int32_t modeIndexAfter;
        bool fullscreenAfter;
    } const cases[] = {
        {"answered yes", [this] { screen->ChangeValue(1); }, 1, 1, true},
        {"answered no", [this] { screen->ChangeValue(1); }, 0, 0, true},
        {"full screen only, timed out", [this] { screen->HighlightRow(1), screen->ChangeValue(1); }, -1, 0, true},
    };
    for (const Case& c : cases) {
        active.modeIndex = 0;
        active.fullscreen = true;
        active.hardwareReported = true;
        cDebugLogCapture log;
        Open();
        screen->ChooseMainItem(2);
        ASSERT_EQ(screen->Page(), kVideo) << c.what;
        c.change();
        screen->SetInputDelay(0.0f);
        screen->Accept(true);
        ASSERT_STREQ(ShownKey(), "FE.opt_vid_res_confirm") << c.what;
        const sDialogRequest* request = GetDialogBoxScreen()->Current();
        EXPECT_EQ(request->timeout, 15.0f);
        EXPECT_EQ(request->timeoutAnswer, 0);
        EXPECT_STREQ(request->countdownVariable.CStr(), "ResolutionRevertTimer");
        if (c.answer >= 0) {
            GetDialogBoxScreen()->Answer(c.answer);
        } else {
            std::vector<int> counted;
            for (int second = 0; second < 20 && GetDialogBoxScreen()->IsShown(); ++second) {
                GetDialogBoxScreen()->Update(1.0f);
                lua_getfield(state, LUA_GLOBALSINDEX, "ResolutionRevertTimer");
                counted.push_back(static_cast<int>(lua_tointeger(state, -1)));
                lua_pop(state, 1);
                clock->Tick();
            }
            EXPECT_EQ(counted.front(), 15) << c.what;
            EXPECT_EQ(counted[15], 0) << c.what;
        }
        EXPECT_EQ(active.modeIndex, c.modeIndexAfter) << c.what;
        EXPECT_EQ(active.fullscreen, c.fullscreenAfter) << c.what;
        // A revert gives the working copy the active mode back and the page stays open.
        if (c.answer != 1) {
            EXPECT_EQ(screen->Page(), kVideo) << c.what;
            EXPECT_EQ(host->Working().modeIndex, 0) << c.what;
            EXPECT_TRUE(host->Working().fullscreen) << c.what;
        } else {
            EXPECT_EQ(screen->Page(), 0) << c.what;
            EXPECT_EQ(active.resolutionWidth, 1280) << c.what;
        }
        // A kept new mode is reported although the machine was reported before.
        EXPECT_EQ(log.Has("GIOptions: settings record, 13 fields"), c.answer == 1) << c.what;
        screen.reset();
        DestroySingletons();
        SetGameScriptContext(&context);
        clock = new cAppClock();
        clock->SetFixedStep(1000);
        clock->Tick();
    }

    // The accept glyph commits a new mode without asking; an unchanged mode commits at once.
    for (bool changeMode : {true, false}) {
        active.modeIndex = 0;
        Open();
        screen->ChooseMainItem(2);
        if (changeMode) screen->ChangeValue(1);
        screen->SetInputDelay(0.0f);
        screen->Accept(!changeMode);
        EXPECT_STREQ(ShownKey(), "") << changeMode;
        EXPECT_EQ(active.modeIndex, changeMode ? 1 : 0) << changeMode;
        screen.reset();
    }
    SetGameScriptContext(nullptr);
    lua_close(state);
}

TEST_F(GIOptionsTest, TheSettingsRecordNamesTheMachineAndTheActiveMode) {
    active.resolutionWidth = 1280;
    active.resolutionHeight = 720;
    Host h(active, [] { return false; });
    const cOptionsHost::Pairs pairs = h.SettingsRecord();
    const std::vector<std::string> names = {
        "GameId", "PlayerID",  "LandID",           "D3D",       "D3DID", "OSVerzion", "Sound", "CPU", "CPUSpeed",
        "Memory", "VideoCard", "VGADriverVersion", "Resolution"};
    ASSERT_EQ(pairs.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_STREQ(pairs[i].first.CStr(), names[i].c_str()) << i;
    EXPECT_STREQ(pairs[0].second.CStr(), "qz");
    // Signed out of the online service.
    EXPECT_STREQ(pairs[1].second.CStr(), "none");
    EXPECT_STREQ(pairs[2].second.CStr(), "1033");
    EXPECT_STREQ(pairs[12].second.CStr(), "1280 x 720");

    // Signed in: the user's id in lower-case hexadecimal without leading zeros.
    cOnlineService::Install(std::make_unique<cOnlineService>());
    cOnlineService::Get().userId = 0x0009000006F2A1BCull;
    auto* online = new XenonSystemManager();
    online->SetSignedInUser(cString("Ann"));
    ASSERT_TRUE(online->IsActive());
    EXPECT_STREQ(h.SettingsRecord()[1].second.CStr(), "9000006f2a1bc");
}

// A keyboard that answers what the test sets; the service's own verification answers the rest.
class cScriptedKeyboard : public cOnlineKeyboard {
public:
    bool Open(int32_t, const std::u16string& text, const std::u16string&, const std::u16string&,
              int32_t maxChars) override {
        ++opened;
        defaultText = text;
        room = maxChars;
        state = eState::kOpen;
        return true;
    }
    eState Step() override { return state; }
    std::u16string Text() const override { return typed; }
    void Close() override { state = eState::kCancelled; }

    eState state = eState::kCancelled;
    std::u16string typed;
    std::u16string defaultText;
    int32_t room = 0;
    int32_t opened = 0;
};

// The service with a link and a user signed in online, as the clan tag needs them.
cOnlineService& FreshService() {
    cOnlineService::Install(std::make_unique<cOnlineService>());
    // The registry owns both (DestroySingletons).
    new CSessionManager(nullptr);
    (new XenonSystemManager())->SetSignedInUser(cString("Ann"));
    return cOnlineService::Get();
}

// Without a link, or without a user signed in online, choosing the clan tag only shows why.
TEST_F(GIOptionsTest, TheClanTagNeedsTheLinkAndAnOnlineSignIn) {
    cOnlineService& service = FreshService();
    cScriptedKeyboard keyboard;
    active.hardwareReported = true;
    Open();
    cOnlineKeyboard::Install(&keyboard);
    screen->SetInputDelay(0.0f);
    service.linkUp = false;
    screen->ChooseMainItem(5);
    EXPECT_STREQ(ShownKey(), "FE.multi_cablelost_live");
    EXPECT_EQ(keyboard.opened, 0) << "no keyboard";
    service.linkUp = true;
    XenonSystemManager::Instance()->SetSignedInUser(cString());
    screen->ChooseMainItem(5);
    EXPECT_STREQ(ShownKey(), "FE_pc.xsm_requireslive");
    EXPECT_EQ(keyboard.opened, 0);
}

TEST_F(GIOptionsTest, TheClanTagIsCheckedVerifiedAndCommitted) {
    cOnlineService& service = FreshService();
    cScriptedKeyboard keyboard;
    active.ClanText = cString("XY");
    active.hardwareReported = true;
    Open();
    cOnlineKeyboard::Install(&keyboard);
    screen->SetInputDelay(0.0f);

    // A refused character becomes a blank; the retry reopens the keyboard with the old text.
    screen->ChooseMainItem(5);
    EXPECT_EQ(keyboard.defaultText, u"XY");
    EXPECT_EQ(keyboard.room, 3);
    keyboard.typed = u"A_B";
    keyboard.state = cOnlineKeyboard::eState::kDone;
    screen->Update(0.0f);
    EXPECT_EQ(screen->ClanTagBuffer().substr(0, 3), u"A B");
    EXPECT_STREQ(ShownKey(), "fe.clantag_chars");
    EXPECT_EQ(GetDialogBoxScreen()->ActiveSlot(), 2);
    EXPECT_TRUE(service.verifiedStrings.empty());
    GetDialogBoxScreen()->Answer(GIDialogBox::kAnswerAccept);
    EXPECT_EQ(keyboard.opened, 2);
    EXPECT_EQ(keyboard.defaultText, u"XY");

    // "abc" accepted: stored and committed at once.
    keyboard.typed = u"abc";
    keyboard.state = cOnlineKeyboard::eState::kDone;
    screen->Update(0.0f);
    ASSERT_EQ(service.verifiedStrings.size(), 1u);
    EXPECT_EQ(service.verifiedStrings[0].first, u"abc");
    EXPECT_EQ(service.verifiedStrings[0].second, "en-US");
    screen->Update(0.0f);
    EXPECT_STREQ(active.ClanText.CStr(), "abc");

    // Refused by the service.
    screen->SetInputDelay(0.0f);
    screen->ChooseMainItem(5);
    keyboard.typed = u"zz";
    service.verifyRefusal = 5;
    keyboard.state = cOnlineKeyboard::eState::kDone;
    screen->Update(0.0f);
    screen->Update(0.0f);
    EXPECT_STREQ(ShownKey(), "fe.clantag_filter");
    GetDialogBoxScreen()->Answer(GIDialogBox::kAnswerAccept);
    EXPECT_STREQ(active.ClanText.CStr(), "abc");

    // The empty tag passes and is stored empty.
    service.verifyRefusal = 0;
    keyboard.typed = u"";
    keyboard.state = cOnlineKeyboard::eState::kDone;
    screen->Update(0.0f);
    screen->Update(0.0f);
    EXPECT_STREQ(active.ClanText.CStr(), "");

    // A cancelled keyboard changes nothing.
    screen->SetInputDelay(0.0f);
    screen->ChooseMainItem(5);
    keyboard.state = cOnlineKeyboard::eState::kCancelled;
    const size_t verifications = service.verifiedStrings.size();
    screen->Update(0.0f);
    EXPECT_FALSE(screen->ClanTagKeyboardPending());
    EXPECT_EQ(service.verifiedStrings.size(), verifications);
}

TEST_F(GIOptionsTest, AVerificationWithoutResultIsRepeatedUntilTenSecondsPass) {
    cOnlineService& service = FreshService();
    cScriptedKeyboard keyboard;
    Open();
    cOnlineKeyboard::Install(&keyboard);
    screen->SetInputDelay(0.0f);
    screen->ChooseMainItem(5);
    keyboard.typed = u"abc";
    service.verifyWithoutResults = true;
    keyboard.state = cOnlineKeyboard::eState::kDone;
    screen->Update(0.0f);
    EXPECT_EQ(service.verifiedStrings.size(), 1u);
    for (int frame = 0; frame < 9; ++frame)
        screen->Update(1.0f);
    EXPECT_EQ(service.verifiedStrings.size(), 10u);
    EXPECT_STREQ(ShownKey(), "");
    // 9.5 s: still repeated; past 10 s: given up.
    screen->Update(0.5f);
    EXPECT_EQ(service.verifiedStrings.size(), 11u);
    EXPECT_STREQ(ShownKey(), "");
    screen->Update(0.51f);
    EXPECT_STREQ(ShownKey(), "FE.clantag_verto");
    EXPECT_FALSE(screen->ClanTagVerificationPending());
    EXPECT_STREQ(active.ClanText.CStr(), "");
}

TEST_F(GIOptionsTest, BackDuringTheVerificationStoresNothing) {
    cOnlineService& service = FreshService();
    cScriptedKeyboard keyboard;
    Open();
    cOnlineKeyboard::Install(&keyboard);
    screen->SetInputDelay(0.0f);
    screen->ChooseMainItem(5);
    keyboard.typed = u"abc";
    keyboard.state = cOnlineKeyboard::eState::kDone;
    screen->Update(0.0f);
    ASSERT_TRUE(screen->ClanTagVerificationPending());
    Press(GIOptions::kBackAction);
    screen->Update(0.0f);
    EXPECT_FALSE(screen->ClanTagVerificationPending());
    EXPECT_EQ(service.cancelledOperations, 1);
    screen->Update(0.0f);
    EXPECT_STREQ(active.ClanText.CStr(), "");
}

// The program's own keyboard: the dialog box's edit field, typed on as the window queues keys.
TEST_F(GIOptionsTest, TheClanTagTypedInTheDialogBoxIsStored) {
    FreshService();
    active.ClanText = cString("Q");
    active.hardwareReported = true;
    Open();
    ASSERT_EQ(cOnlineKeyboard::Installed(), &screen->KeyboardEntry());
    screen->SetInputDelay(0.0f);
    screen->ChooseMainItem(5);
    cKeyboardEntryBox& entry = screen->KeyboardEntry();
    ASSERT_TRUE(entry.IsOpen());
    EXPECT_STREQ(ShownKey(), "FE.keyboard_prompt|.: Q_");
    // Backspace, four letters (the fourth finds the field full) and Enter.
    for (uint16_t code : {uint16_t{8}, uint16_t{'k'}, uint16_t{'7'}, uint16_t{' '}, uint16_t{'z'}})
        entry.HandleInput(code, false);
    EXPECT_STREQ(ShownKey(), "FE.keyboard_prompt|.: k7 _");
    entry.HandleInput(13, false);
    EXPECT_FALSE(entry.IsOpen());
    // The same Enter reaches the main list, before and after the tag's check starts: it opens
    // nothing over the tag.
    screen->ChooseMainItem(5);
    screen->Update(0.0f);
    screen->ChooseMainItem(5);
    EXPECT_FALSE(entry.IsOpen());
    screen->Update(0.0f);
    EXPECT_STREQ(active.ClanText.CStr(), "k7 ");
    // Escape leaves the tag as it was.
    screen->SetInputDelay(0.0f);
    screen->ChooseMainItem(5);
    EXPECT_STREQ(ShownKey(), "FE.keyboard_prompt|.: k7 _");
    entry.HandleInput(27, false);
    screen->Update(0.0f);
    screen->Update(0.0f);
    EXPECT_FALSE(screen->ClanTagKeyboardPending());
    EXPECT_STREQ(active.ClanText.CStr(), "k7 ");
}

TEST_F(GIOptionsTest, ANotchStepsTowardsItselfAndTheEndNotchesStepOutward) {
    struct Case {
        int32_t notch, frame, step;
    } const cases[] = {
        {1, 0, 0}, {5, 0, 1}, {9, 0, 1}, {5, 1, -1}, {9, 1, 0}, {1, 1, -1}, {1, 2, -1}, {9, 2, 1}, {5, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GIOptions::NotchStep(c.notch, c.frame), c.step) << c.notch << " " << c.frame;
    EXPECT_EQ(GIOptions::SliderHitDirection(nullptr, true, nullptr), 0);
}

// A script's change of the stick flags: the active options are applied and saved at once, or with
// pad style and the online layer up only after a yes; a no puts the four previous flags back.
TEST_F(GIOptionsTest, AScriptsStickChangeIsSavedAtOnceOrAfterTheConfirmation) {
    struct CountingHost : Host {
        using Host::Host;
        void ApplyActive() override { ++applied; }
        void Save(bool restartNeeded) override { saved += restartNeeded ? 100 : 1; }
        int applied = 0, saved = 0;
    };
    // online: 0 no online layer, 1 one without a signed-in user (not active), 2 a signed-in user.
    struct Case {
        bool padStyle;
        int online;
        int32_t answer;    // -1: no question expected
        int stored;        // applied and saved this many times
        const char* flags; // swap, invert camera, invert plane, swap map after the answer
    } const cases[] = {
        {false, 0, -1, 1, "1100"}, {true, 0, -1, 1, "1100"}, {true, 1, -1, 1, "1100"}, {false, 2, -1, 1, "1100"},
        {true, 2, 1, 1, "1100"},   {true, 2, 0, 0, "0011"},  {true, 2, 2, 0, "0011"},
    };
    sPlayerSettings& settings = g_Options;
    const sPlayerSettings saved = settings;
    cOptionsHost* const before = cOptionsHost::Installed();
    for (const Case& c : cases) {
        CountingHost counting(active);
        cOptionsHost::Install(&counting);
        std::unique_ptr<XenonSystemManager> online;
        if (c.online > 0) online = std::make_unique<XenonSystemManager>();
        if (c.online > 1) online->SetSignedInUser("Ann");
        settings.XboxCompatibilityMode = c.padStyle;
        settings.swapSticks = false;
        settings.invertCameraY = false;
        settings.invertPlaneY = true;
        settings.swapMapSticks = true;
        sPlayerSettings::SetInputModifiers(true, true, false);
        settings.swapMapSticks = false;
        DestroyDialogBoxScreen();
        GIOptions::SaveOptions();
        if (c.answer < 0) {
            EXPECT_STREQ(ShownKey(), "") << c.padStyle << c.online;
        } else {
            EXPECT_STREQ(ShownKey(), "FE_xbox.xsm_saveconfirm");
            EXPECT_EQ(GIDialogBox::Instance()->Current()->optionSet, sDialogRequest::kYesNo);
            EXPECT_EQ(counting.saved, 0);
            GIDialogBox::Instance()->Answer(c.answer);
        }
        EXPECT_EQ(counting.applied, c.stored) << c.padStyle << c.online << c.answer;
        EXPECT_EQ(counting.saved, c.stored) << c.padStyle << c.online << c.answer;
        const std::string flags = {char('0' + settings.swapSticks), char('0' + settings.invertCameraY),
                                   char('0' + settings.invertPlaneY), char('0' + settings.swapMapSticks)};
        EXPECT_EQ(flags, c.flags) << c.padStyle << c.online << c.answer;
        DestroyDialogBoxScreen();
        cOptionsHost::Install(before);
    }
    settings = saved;
}

} // namespace

// On the demo's own layouts: the category list has the focus on the main page and hands it to the
// page's rows, the arrows move the highlight and step the highlighted row, the Enter that opened a
// page does not accept it in the same frame, and accepting commits the stepped value.
TEST_F(GIOptionsTest, TheListsTakeTheFocusInTurnAndTheArrowsStepTheRows) {
    AddEvenFont("Main");
    cScriptFolder folder;
    for (const char* name : {"_Common", "_Options", "FE_options"})
        folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
    folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
    folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
    GetGuiManager()->Init();
    // The lists read the menu's up, down and accept as the game installs them.
    cGuiListbox::SetNavigationQuery([](bool& up, bool& down, bool& accept) { MenuListNavigation(0, up, down, accept); });
    active.musicVol = 0.5f;
    Open();
    cGuiManager* gui = GetGuiManager();
    auto* categories = ClassCast<cGuiListbox>(FindBelow(gui->FindLayer(cString("_Options")), "Main_Listbox"));
    auto* settings = ClassCast<cGuiListbox>(FindBelow(gui->FindLayer(cString("FE_options")), "Settings_Listbox"));
    ASSERT_NE(categories, nullptr);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(categories->IsSelected()) << "the main page's list reads the keys";
    EXPECT_EQ(categories->GetSelectedIndex(), 0);
    const auto frame = [](cGuiElement* element, int32_t action) {
        Press(action);
        element->Update(0.02f);
        GetInputManager()->Update(0.0f);
    };
    frame(categories, 71); // down
    EXPECT_EQ(categories->GetSelectedIndex(), 1);
    screen->SetInputDelay(0.0f);
    screen->OnItemActivated(categories->GetSelectedItem(), categories);
    ASSERT_EQ(screen->Page(), kAudio);
    EXPECT_FALSE(categories->IsSelected());
    EXPECT_TRUE(settings->IsSelected()) << "the page's rows read the keys now";
    EXPECT_GT(screen->InputDelay(), 0.0f) << "the opening Enter must not accept the page";
    screen->OnItemActivated(settings->GetSelectedItem(), settings);
    EXPECT_EQ(screen->Page(), kAudio);
    EXPECT_FLOAT_EQ(active.musicVol, 0.5f);

    frame(settings, 71);
    EXPECT_EQ(screen->HighlightedRow(), 1);
    screen->SetInputDelay(0.0f);
    Press(76); // left: the music a notch down, shown at once
    screen->Update(0.02f);
    GetInputManager()->Update(0.0f);
    EXPECT_EQ(host->SliderValue(kAudio, 1), 4);
    EXPECT_FLOAT_EQ(active.musicVol, 0.5f) << "the working copy changes, the active options wait";
    screen->SetInputDelay(0.0f);
    screen->OnItemActivated(settings->GetSelectedItem(), settings);
    EXPECT_EQ(screen->Page(), 0);
    EXPECT_NEAR(active.musicVol, 0.4f, 1e-6f);
    EXPECT_TRUE(categories->IsSelected());
    EXPECT_FALSE(settings->IsSelected());
    cGuiListbox::SetNavigationQuery(nullptr);
}

// Over the paused game the screens are updated with its game time, which stands: the delay that
// keeps the opening press from acting counts frames of 0.03 s there (Enter and Escape reach the
// options again); in the front end it waits for the time that runs.
TEST_F(GIOptionsTest, OverThePausedGameTheInputDelayCountsFrames) {
    Open();
    struct sCase {
        bool inGame;
        int frames;
        float left;
    } const cases[] = {{false, 4, 0.1f}, {true, 3, 0.01f}, {true, 4, 0.0f}};
    for (const sCase& c : cases) {
        screen->SetInGame(c.inGame);
        screen->SetInputDelay(0.1f);
        for (int i = 0; i < c.frames; ++i)
            screen->Update(0.0f);
        EXPECT_NEAR(screen->InputDelay(), c.left, 1e-5f) << "in game " << c.inGame << ", " << c.frames << " frames";
    }
}
