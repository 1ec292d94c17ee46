// The input setup over small Inputs.lua tables, and over the shipped one.
#include "media/InputSetup.h"

#include "support/TestPaths.h"
#include "app/Options.h"
#include "core/SingletonRegistry.h"
#include "media/ControlSetup.h"
#include "media/InputDeviceManager.h"
#include "screens/hud/ShipCaptain.h"
#include "support/DebugLogCapture.h"
#include "support/FakeInputDevice.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr const char* kInputs = "scripts/datatables/inputs.lua";

class InputSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Options.XboxCompatibilityMode = false;
        manager = new cInputDeviceManager();
        keyboard = new cFakeInputDevice(cInputDevice::kKeyboard);
        manager->AddDevice(0, keyboard);
        manager->SetRequest(0, 1);
    }
    void TearDown() override {
        g_Options.XboxCompatibilityMode = false;
        owned.reset();
        files.reset();
        DestroySingletons();
    }
    cInputRef Binding(int32_t action, int32_t slot, float* mul = nullptr) {
        cInputRef input;
        float m = 0.0f;
        GetInputManager()->GetBinding(action, slot, input, m);
        if (mul) *mul = m;
        return input;
    }

    void WriteShippedTables() {
        for (const char* name : {"inputs.lua", "keyboardsetup.lua", "controlpresets.lua", "controllerinputnames.lua"}) {
            std::ifstream file(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/" + name);
            std::stringstream text;
            text << file.rdbuf();
            ASSERT_FALSE(text.str().empty()) << name;
            folder.Write(std::string("scripts/datatables/") + name, text.str());
        }
    }

    // Before the singletons go: its file system is one of them.
    std::unique_ptr<cScriptFolder> files = std::make_unique<cScriptFolder>();
    cScriptFolder& folder = *files;
    cInputDeviceManager* manager = nullptr;
    cFakeInputDevice* keyboard = nullptr;
    std::unique_ptr<cInputSetup> owned = std::make_unique<cInputSetup>();
    cInputSetup& setup = *owned;
};

const char* kModifiers = R"(
InputModifiers = {
    SwapStickPairs = { { 60, 62 }, { 61, 63 } },
    SwapStickGeneral = { 20 }, SwapStickMap = { 21 },
    InvertCameraY = { 22 }, InvertPlaneY = { 22, 23 },
}
)";

} // namespace

TEST_F(InputSetupTest, BuildsActionsAndBindingsFromTheTable) {
    folder.Write(kInputs, std::string(kModifiers) + R"(
Inputs = {
    [5] = { groups = { 0, 2 }, helper = true, inputs = {
        { press = { 0, 30 } },
        { press = { 0, 31, 1 }, ["and"] = { { 0, 29 } }, ["not"] = { { 0, 42 } }, mul = -0.5 },
    } },
    [22] = { groups = { 1 }, inputs = { { press = { 2, 61 }, mul = 2 } } },
    [23] = { groups = { 1 }, inputs = { { press = { 2, 63 } } } },
}
)");
    setup.SetOptions(false, true, true, false);
    setup.Load();
    cInputActionMap* map = GetInputManager();
    ASSERT_TRUE(map->IsActionDefined(5));
    EXPECT_EQ(map->GetAction(5)->groups, (std::vector<int32_t>{0, 2}));
    EXPECT_NE(map->GetPressState(5), nullptr);
    EXPECT_EQ(Binding(5, 0).key, 30);
    EXPECT_EQ(Binding(5, 0).deviceIdx, 0); // no third element: the first device
    float mul = 0.0f;
    EXPECT_EQ(Binding(5, 1, &mul).deviceIdx, 1);
    EXPECT_EQ(mul, -0.5f);
    EXPECT_EQ(map->GetAction(5)->bindings[1].andInputs.size(), 1u);
    // In both invert lists with both options set, the sign stays; in one list it flips.
    Binding(22, 0, &mul);
    EXPECT_EQ(mul, 2.0f);
    Binding(23, 0, &mul);
    EXPECT_EQ(mul, -1.0f);
    EXPECT_TRUE(map->IsActionDefined(cInputSetup::kLoadedMarkAction));
    EXPECT_EQ(map->GetAction(296)->groups, std::vector<int32_t>{30});

    // Loading again gives the same; the keyboard drives its binding.
    setup.Load();
    EXPECT_EQ(map->GetBindingCount(5), 2);
    map->SetLayerLevel(0, 1);
    keyboard->values = {{30, 1.0f}};
    map->Update(0.016f);
    EXPECT_TRUE(map->IsActionDown(5));
}

TEST_F(InputSetupTest, SticksSwapOnlyInCompatibilityModeAndStickOptionsReloadOnceLoaded) {
    folder.Write(kInputs, std::string(kModifiers) + R"(
Inputs = { [20] = { groups = { 1 }, inputs = { { press = { 2, 60 } } } } }
)");
    setup.SetOptions(true, false, false, false);
    EXPECT_FALSE(setup.IsLoaded()); // stored, not loaded
    setup.Load();
    EXPECT_EQ(Binding(20, 0).key, 60);
    g_Options.XboxCompatibilityMode = true;
    setup.Load();
    EXPECT_EQ(Binding(20, 0).key, 62);
    g_Options.XboxCompatibilityMode = false;
    setup.SetOptions(false, false, false, false); // a change reloads at once
    EXPECT_EQ(Binding(20, 0).key, 60);
}

TEST_F(InputSetupTest, HostileTablesAreRefusedPieceByPiece) {
    cDebugLogCapture log;
    folder.Write(kInputs, R"(
Inputs = {
    [4096] = { groups = { 1 }, inputs = {} },
    [-3] = { groups = { 1 }, inputs = {} },
    [1e300] = { groups = { 1 }, inputs = {} },
    [7] = { groups = { 1, 99999, -2 }, inputs = { { press = { 0, 70000 } }, { nopress = true } } },
    [8] = { inputs = {} },
    [9] = { groups = { -1 } },
}
)");
    setup.Load();
    cInputActionMap* map = GetInputManager();
    EXPECT_LT(map->ActionCount(), 4096);
    EXPECT_FALSE(map->IsActionDefined(-3));
    ASSERT_TRUE(map->IsActionDefined(7));
    EXPECT_EQ(map->GetAction(7)->groups, std::vector<int32_t>{1});
    EXPECT_EQ(map->GetBindingCount(7), 1);
    map->Update(0.016f); // the key beyond the keyboard reads nothing
    EXPECT_EQ(map->GetActionValue(7), 0.0f);
    EXPECT_TRUE(map->IsActionDefined(8));
    EXPECT_TRUE(map->IsActionDefined(9));
    bool loggedModifiers = false;
    for (const std::string& line : cDebugLogCapture::Lines())
        loggedModifiers = loggedModifiers || line.find("InputModifiers") != std::string::npos;
    EXPECT_TRUE(loggedModifiers);
}

TEST_F(InputSetupTest, TheShippedTablesDefineEveryActionWithCaptureOnF11) {
    WriteShippedTables();
    setup.Load();
    cInputActionMap* map = GetInputManager();
    for (int32_t action = 0; action <= 296; ++action)
        EXPECT_TRUE(map->IsActionDefined(action)) << action;
    map->SetLayerLevel(1, 1);
    keyboard->values = {{87, 1.0f}};
    map->Update(0.016f);
    EXPECT_TRUE(map->IsActionDown(29));
    // Numpad 5 recentres the view, numpad 0 holds the helmsman's stop.
    keyboard->values = {{76, 1.0f}, {82, 1.0f}};
    map->Update(0.016f);
    EXPECT_TRUE(map->IsActionDown(117));
    EXPECT_TRUE(map->IsActionActive(259));
    EXPECT_GT(map->GetActionValue(259), 0.0f);
    // Tab is the chat key in play.
    keyboard->values = {};
    map->Update(0.016f);
    EXPECT_FALSE(map->IsActionDown(249));
    keyboard->values = {{15, 1.0f}};
    map->Update(0.016f);
    EXPECT_TRUE(map->IsActionDown(249));
    // The menu actions' defaults moved to slot 4 and up.
    EXPECT_EQ(Binding(75, 0).deviceType, -1);
    EXPECT_EQ(Binding(75, 4).key, 1);
    // The default preset applies cleanly and names every keyboard default of the key setup's
    // actions: each key still drives its action, in its direction.
    GetControlSetup()->ApplyDefaultPreset();
    EXPECT_TRUE(GetControlSetup()->AreSettingsRead());
    // The throttle's pair is led by S, its positive (astern) direction; W takes the other sign.
    EXPECT_EQ(Binding(147, 0).key, 31);
    struct sKey {
        int32_t key, action;
        float sign;
    };
    for (const sKey& k : {sKey{17, 147, -1.0f}, sKey{31, 147, 1.0f}, sKey{32, 148, 1.0f}, sKey{30, 148, -1.0f},
                          sKey{5, 190, 1.0f}, sKey{6, 191, 1.0f}, sKey{19, 239, 1.0f}, sKey{24, 236, 1.0f}}) {
        keyboard->values = {{k.key, 1.0f}};
        map->Update(0.016f);
        EXPECT_EQ(map->GetActionValue(k.action) * k.sign, 1.0f) << "key " << k.key << ", action " << k.action;
        keyboard->values = {};
        map->Update(0.016f);
    }
}

namespace {

// A binding as the player meets it: the input, its direction, and the inputs it wants held and free.
using tInput = std::pair<int32_t, int32_t>;
using tBinding = std::tuple<int32_t, int32_t, int32_t, bool, std::vector<tInput>, std::vector<tInput>>;

std::set<tBinding> BindingsOf(const cInputAction& action) {
    const auto inputs = [](const std::vector<cInputRef>& list) {
        std::vector<tInput> out;
        for (const cInputRef& r : list)
            out.emplace_back(r.deviceType, r.key);
        return out;
    };
    std::set<tBinding> out;
    for (const cInputBinding& b : action.bindings)
        if (!b.press.IsEmpty())
            out.emplace(b.press.deviceType, b.press.deviceIdx, b.press.key, b.mul < 0.0f, inputs(b.andInputs),
                        inputs(b.notInputs));
    return out;
}

} // namespace

// Each built-in preset keeps every default of Inputs.lua on the devices it is for and binds nothing
// the defaults lack (an input, a direction, a shoulder rule): a new player's preset keeps them all, so
// that the keyboard, the mouse and a pad all work from the first start.
TEST_F(InputSetupTest, TheShippedPresetsKeepTheDefaultsOfTheirDevices) {
    WriteShippedTables();
    setup.Load(); // no settings read yet: the defaults as they are, the menus' moved to slot 4 and up
    cInputActionMap* map = GetInputManager();
    std::map<int32_t, std::set<tBinding>> defaults;
    for (int32_t n = 0; n <= 296; ++n)
        defaults[n] = BindingsOf(*map->GetAction(n));
    ASSERT_EQ(defaults[193].size(), 2u);
    struct sCase {
        const char* preset; // null: the default preset
        std::set<int32_t> kept;
    } const cases[] = {{nullptr, {0, 1, 2}}, {"Keyboard and mouse", {0, 1}}, {"Controller", {0, 2}}};
    for (const sCase& c : cases) {
        const std::string name = c.preset ? c.preset : "the default preset";
        if (c.preset) {
            ASSERT_TRUE(GetControlSetup()->ApplyBuiltInPreset(cString(c.preset))) << name;
        } else {
            GetControlSetup()->ApplyDefaultPreset();
        }
        for (const auto& [n, before] : defaults) {
            const std::set<tBinding> after = BindingsOf(*map->GetAction(n));
            for (const tBinding& b : after)
                EXPECT_TRUE(before.count(b)) << name << " binds action " << n << " to device " << std::get<0>(b)
                                             << " key " << std::get<2>(b) << (std::get<3>(b) ? " (negative)" : "");
            for (const tBinding& b : before) {
                if (!c.kept.count(std::get<0>(b))) continue;
                EXPECT_TRUE(after.count(b)) << name << " drops device " << std::get<0>(b) << " key "
                                            << std::get<2>(b) << " of action " << n;
            }
        }
    }

    // Played on a pad and the keyboard under the default preset and under "Controller": Back opens
    // the map, Back with the left shoulder the objectives alone, F4 the objectives without the pad.
    auto* pad = new cFakeInputDevice(cInputDevice::kController);
    manager->AddDevice(0, pad);
    manager->SetRequest(2, 1);
    manager->assignAll = true;
    map->Update(0.0f);
    map->SetLayerLevel(1, 1);
    constexpr int32_t kBack = 15, kLeftShoulder = 10, kF4 = 62;
    struct sPress {
        std::map<int32_t, float> pad, keys;
        int32_t action;
        float value;
        int32_t quiet; // an action the press must leave alone, or -1
    } const presses[] = {
        {{{11, 1.0f}}, {}, 193, 1.0f, -1},                            // right shoulder: fire
        {{{13, 1.0f}}, {}, 147, -1.0f, -1},                           // right trigger: ahead
        {{{12, 1.0f}}, {}, 147, 1.0f, -1},                            // left trigger: astern
        {{{60, -1.0f}}, {}, 148, -1.0f, -1},                          // left stick left: rudder left
        {{{3, 1.0f}}, {}, 239, 1.0f, -1},                             // Y: repair
        {{{2, 1.0f}}, {}, 236, 1.0f, -1},                             // X: orders
        {{{kLeftShoulder, 1.0f}}, {}, 212, 1.0f, -1},                 // left shoulder: the order on the map
        {{{kBack, 1.0f}}, {}, 213, 1.0f, 200},                        // Back: the map
        {{{kBack, 1.0f}, {kLeftShoulder, 1.0f}}, {}, 200, 1.0f, 213}, // and with the shoulder: objectives
        {{}, {{kF4, 1.0f}}, 200, 1.0f, -1},
        {{}, {{30, 1.0f}}, 148, -1.0f, -1}, // A: rudder left
    };
    for (const char* preset : {"Keyboard, mouse and controller", "Controller"}) {
        ASSERT_TRUE(GetControlSetup()->ApplyBuiltInPreset(cString(preset)));
        for (const sPress& p : presses) {
            pad->values = p.pad;
            keyboard->values = p.keys;
            map->Update(0.016f);
            EXPECT_FLOAT_EQ(map->GetActionValue(p.action), p.value) << preset << ", action " << p.action;
            if (p.quiet >= 0) {
                EXPECT_FALSE(map->IsActionDown(p.quiet)) << preset << ", action " << p.quiet;
            }
            pad->values = {};
            keyboard->values = {};
            map->Update(0.016f);
        }
    }
}

// The helm's throttle counts negative as ahead: W and the right trigger, held for a second from
// stop, bring the bridge to full ahead (1); S and the left trigger reach half astern (-0.5) in half
// a second. Under each shipped preset, and after the key setup rebinds "throttle up" to another
// key, which must then drive ahead as well.
TEST_F(InputSetupTest, TheThrottleKeysDriveTheBridgeAheadAndAsternUnderEveryPreset) {
    WriteShippedTables();
    setup.Load();
    cInputActionMap* map = GetInputManager();
    auto* pad = new cFakeInputDevice(cInputDevice::kController);
    manager->AddDevice(0, pad);
    manager->SetRequest(2, 1);
    manager->assignAll = true;
    map->Update(0.0f);
    map->SetLayerLevel(1, 1);
    constexpr int32_t kW = 17, kS = 31, kO = 24, kLeftTrigger = 12, kRightTrigger = 13;
    struct sHold {
        const char* what;
        std::map<int32_t, float> keys, pad;
        int32_t frames; // of 0.1 s
        float engine;
    } const holds[] = {
        {"W for 1 s", {{kW, 1.0f}}, {}, 10, 1.0f},
        {"W for 0.5 s", {{kW, 1.0f}}, {}, 5, 0.5f},
        {"S for 0.5 s", {{kS, 1.0f}}, {}, 5, -0.5f},
        {"S for 1 s", {{kS, 1.0f}}, {}, 10, -0.5f},
        {"right trigger for 1 s", {}, {{kRightTrigger, 1.0f}}, 10, 1.0f},
        {"left trigger for 1 s", {}, {{kLeftTrigger, 1.0f}}, 10, -0.5f},
    };
    const auto drive = [&](const sHold& h) {
        GIShipCaptain captain;
        captain.TakeOver(0.0f, 0.0f, 0.0f);
        GIShipCaptain::sHelmOutput out;
        for (int32_t frame = 0; frame < h.frames; ++frame) {
            keyboard->values = h.keys;
            pad->values = h.pad;
            map->Update(0.1f);
            GIShipCaptain::sHelmInput in;
            in.dt = 0.1f;
            in.throttle = map->GetActionValue(147);
            out = captain.StepHelm(in);
        }
        keyboard->values = {};
        pad->values = {};
        map->Update(0.1f);
        return out.engine;
    };
    for (const char* preset : {"Keyboard, mouse and controller", "Keyboard and mouse", "Controller"}) {
        ASSERT_TRUE(GetControlSetup()->ApplyBuiltInPreset(cString(preset)));
        for (const sHold& h : holds) {
            if (!h.pad.empty() && std::string(preset) == "Keyboard and mouse") continue;
            EXPECT_NEAR(drive(h), h.engine, 1e-5f) << preset << ", " << h.what;
        }
    }
    // The player binds "throttle up" to O: O drives ahead, S still astern.
    cControlSetup* controls = GetControlSetup();
    const cString ship("FE_pc.cs_cat_ship");
    cInputRef key;
    key.deviceType = cInputDevice::kKeyboard;
    key.key = kO;
    controls->SetInput(ship, cString("FE_pc.cs_throttle_up"), 0, key, 1.0f);
    controls->ApplyUserSetup();
    EXPECT_NEAR(drive({"O for 1 s", {{kO, 1.0f}}, {}, 10, 1.0f}), 1.0f, 1e-5f);
    EXPECT_NEAR(drive({"S for 1 s", {{kS, 1.0f}}, {}, 10, -0.5f}), -0.5f, 1e-5f);
}

// A cross on interface layer 3 raises its input groups 24 and 25 to level 3 (the game's requester
// 29 with them): the repair and orders keys, the back key and the pointing axes stay live, the
// helm, the camera and the fire key rest, and a held repair key is not released by the switch.
TEST_F(InputSetupTest, TheShippedCrossGroupsKeepOnlyTheCrossInputsLiveOnLevelThree) {
    std::ifstream file(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/inputs.lua");
    std::stringstream text;
    text << file.rdbuf();
    folder.Write(kInputs, text.str());
    setup.Load();
    cInputActionMap* map = GetInputManager();
    map->SetLayerLevel(1, 1);
    map->SetLayerLevel(4, 1);
    constexpr int32_t kR = 19;
    keyboard->values = {{kR, 1.0f}};
    map->Update(0.05f);
    ASSERT_TRUE(map->IsActionActive(239));
    for (int32_t requester : {24, 25, 29})
        map->SetLayerLevel(requester, 3);
    map->Update(0.05f);
    for (int32_t action : {239, 236, 265, 243, 244, 75, 260, 261, 284, 285, 294, 295})
        EXPECT_TRUE(map->GetAction(action)->enabled) << action;
    for (int32_t action : {147, 148, 156, 157, 193, 224, 200})
        EXPECT_FALSE(map->GetAction(action)->enabled) << action;
    EXPECT_TRUE(map->IsActionActive(239));
    EXPECT_FALSE(map->WasReleased(239)) << "the key is still held";
    keyboard->values = {};
    map->Update(0.05f);
    EXPECT_TRUE(map->WasReleased(239)) << "its release is seen on level 3";
    // The ping cross's list holds only the keys: the pointing rests.
    map->SetLayerLevel(25, 0);
    for (int32_t action : {243, 244, 265, 75})
        EXPECT_TRUE(map->GetAction(action)->enabled) << action;
    for (int32_t action : {284, 294})
        EXPECT_FALSE(map->GetAction(action)->enabled) << action;
}

// An open question raises the dialog box's requester 28 to level 5 over the menus: the keys the box
// reads (accept, back, left and right, confirm and the pad's answer buttons) must stay live there,
// and the menu's own up and down with them, while play rests.
TEST_F(InputSetupTest, TheShippedDialogGroupKeepsTheBoxsKeysLiveOnLevelFive) {
    std::ifstream file(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/inputs.lua");
    std::stringstream text;
    text << file.rdbuf();
    folder.Write(kInputs, text.str());
    setup.Load();
    cInputActionMap* map = GetInputManager();
    map->SetLayerLevel(0, 1);
    map->SetLayerLevel(28, 5);
    map->Update(0.05f);
    for (int32_t action : {74, 75, 76, 77, 85, 245, 246, 247, 248}) {
        ASSERT_NE(map->GetAction(action), nullptr) << action;
        EXPECT_TRUE(map->GetAction(action)->enabled) << action;
    }
    for (int32_t action : {1, 147, 148, 210})
        EXPECT_FALSE(map->GetAction(action)->enabled) << action;
    // Closed, the menus have their keys back.
    map->SetLayerLevel(28, 0);
    map->Update(0.05f);
    for (int32_t action : {74, 75, 76, 77, 85})
        EXPECT_TRUE(map->GetAction(action)->enabled) << action;
}

TEST_F(InputSetupTest, TheShippedFormationGroupKeepsTheOverlaysOwnInputsLiveOnLevelThree) {
    std::ifstream file(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/inputs.lua");
    std::stringstream text;
    text << file.rdbuf();
    folder.Write(kInputs, text.str());
    setup.Load();
    cInputActionMap* map = GetInputManager();
    map->SetLayerLevel(1, 1);
    map->SetLayerLevel(4, 1);
    // The pointer button and the left stick are bound.
    for (int32_t action : {216, 221, 222})
        EXPECT_FALSE(map->GetAction(action)->bindings.empty()) << action;
    // The formation overlay's list: the cross keys, the formation group and the pointing.
    for (int32_t requester : {24, 15, 25, 29})
        map->SetLayerLevel(requester, 3);
    map->Update(0.05f);
    // Leave, lead change, pick, stick, the two menus, the unit list and the menus' pointing.
    for (int32_t action : {75, 80, 216, 221, 222, 236, 239, 282, 283, 74, 260, 261, 284, 285, 294, 295})
        EXPECT_TRUE(map->GetAction(action)->enabled) << action;
    // The unit's helm, camera, fire and map rest.
    for (int32_t action : {147, 148, 156, 193, 200, 210})
        EXPECT_FALSE(map->GetAction(action)->enabled) << action;
    // Without group 15 (the orders cross) the overlay's own inputs rest too.
    map->SetLayerLevel(15, 0);
    map->Update(0.05f);
    for (int32_t action : {80, 216, 221, 282})
        EXPECT_FALSE(map->GetAction(action)->enabled) << action;
}

TEST_F(InputSetupTest, MenuHooksReadTheMenuActions) {
    cInputActionMap* map = GetInputManager();
    for (int32_t action : {74, 76, 77, 85}) {
        map->DefineAction(action, {-1}, false);
        map->AddBinding(action, {0, 0, nullptr, action, false}, {}, {}, 1.0f);
    }
    map->ResolveBindings();
    keyboard->values = {{85, 1.0f}, {77, 1.0f}, {74, 1.0f}};
    map->Update(0.016f);
    EXPECT_TRUE(MenuConfirmPressed());
    EXPECT_TRUE(MenuConfirmTriggered());
    bool up = true, down = false, accept = false;
    MenuListNavigation(1, up, down, accept);
    EXPECT_FALSE(up);
    EXPECT_TRUE(down);
    EXPECT_TRUE(accept);
    MenuListNavigation(0, up, down, accept); // 70 and 71 are not defined
    EXPECT_FALSE(down);
    map->Update(0.016f);
    EXPECT_FALSE(MenuConfirmPressed());
}
