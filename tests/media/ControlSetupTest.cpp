// The control setup over a small KeyboardSetup.lua: application to the action map, editing,
// conflicts, stored settings and the texts of inputs.
#include "media/ControlSetup.h"

#include "core/SingletonRegistry.h"
#include "media/InputDeviceManager.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "support/FakeInputDevice.h"
#include "support/InputDriver.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

namespace {

const char* kSetupKeyboardSetup = R"(
KeyboardSetup = {
    { Name = "Ship", Inputs = {
        "Helm",
        { "Up", { 10 } }, { "Down", { 10 } },
        { "Left", { 11 } }, { "Right", { 12 } },
        { "Fire", { 13 } }, { "Repair", { 14 } },
      },
      Sensitivities = { { "Mouse", 1, { 13, 14 } }, { "Pad", 2, { 13 } }, { "Odd", 7, { 13 } } },
      BaseSensitivities = { [13] = { [1] = 0, [2] = 3 } },
      AxisPairs = { { "Up", "Down" }, { "Left", "Right" } },
      Min1SensHacks = { 14 },
    },
    { Name = "Menu", Inputs = { { "Back", { 75 } } }, Sensitivities = {}, BaseSensitivities = {}, AxisPairs = {} },
}
InputNames = { ["FE_pc.mouse_left"] = { 1, 0 }, ["FE_pc.mouse_x"] = { 1, 8 } }
Conflicts = {
    Groups = { { { "Ship", "Fire" }, { "Ship", "Repair" }, { "Ship", "Up" }, { "Ship", "Down" } },
               { { "Menu", "Back" } } },
    Pairs = { { 1, 2 }, { 0, 1 }, { 2, 9 } },
}
)";

class ControlSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("scripts/datatables/keyboardsetup.lua", kSetupKeyboardSetup);
        folder.Write("scripts/datatables/controllerinputnames.lua",
                     "ControllerInputNames = { Pad = { [0] = 'Cross' } }");
        manager = new cInputDeviceManager();
        for (int32_t type : {0, 2})
            manager->SetRequest(type, 2);
        manager->assignAll = true;
        pads[0] = new cFakeInputDevice(2, "Pad");
        pads[1] = new cFakeInputDevice(2, "Pad");
        pads[1]->keyNames[5] = "Button 6";
        manager->AddDevice(0, pads[0]);
        manager->AddDevice(1, pads[1]);
        manager->Update(0.0f);
        cInputActionMap* map = GetInputManager();
        for (int32_t action : {10, 11, 12, 13, 14, 75, 296})
            map->DefineAction(action, {-1}, false);
    }
    void TearDown() override {
        files.reset();
        DestroySingletons();
    }
    void Start() { controls = GetControlSetup(); }
    float Mul(int32_t action, int32_t slot, cInputRef* out = nullptr) {
        cInputRef input;
        float mul = 0.0f;
        GetInputManager()->GetBinding(action, slot, input, mul);
        if (out) *out = input;
        return mul;
    }
    static cInputRef Key(int32_t key) { return {0, 0, nullptr, key, false}; }

    cInputDriver driver;
    // Before the singletons go: its file system is one of them.
    std::unique_ptr<cScriptFolder> files = std::make_unique<cScriptFolder>();
    cScriptFolder& folder = *files;
    cInputDeviceManager* manager = nullptr;
    cFakeInputDevice* pads[2] = {};
    cControlSetup* controls = nullptr;
};

// Settings with no field at all.
struct cEmptySettings : cPropertyVisitor {
    void EnterTable(cPropertyKey) override {}
    void LeaveTable() override {}
    void ReadOr(cPropertyKey, cTypedRef, cTypedValue) override {}
    void Read(cPropertyKey, cTypedRef) override {}
    bool HasField(cPropertyKey) override { return false; }
    void ReadList(cTypedValueList&) override {}
};

} // namespace

TEST_F(ControlSetupTest, AssignmentsAndSensitivitiesReachTheActionMap) {
    Start();
    const cString ship("ship"); // names compare without case
    controls->SetInput(ship, cString("Fire"), 0, {1, 0, nullptr, 0, false}, 1.0f);
    controls->SetInput(ship, cString("Repair"), 1, {1, 0, nullptr, 1, false}, 1.0f);
    controls->SetSensitivity(ship, cString("Mouse"), 0.5f);
    cTypedValueList none;
    // Nothing reaches the map before settings have been read.
    controls->ApplyUserSetup();
    EXPECT_EQ(GetInputManager()->GetBindingCount(13), 0);
    cEmptySettings empty;
    controls->ReadSettings(empty);
    // A configured base sensitivity of 0 stays apart from a missing one: 1e-8 x 0.5.
    EXPECT_FLOAT_EQ(Mul(13, 0), 1e-8f * 0.5f);
    // Min1SensHacks: 0.5 leaves action 14 alone; -1 flips it.
    EXPECT_FLOAT_EQ(Mul(14, 1), 1.0f);
    controls->SetSensitivity(ship, cString("Mouse"), -1.0f);
    controls->ApplyUserSetup();
    EXPECT_FLOAT_EQ(Mul(14, 1), -1.0f);
}

TEST_F(ControlSetupTest, AxisPairsShareAnAxisAndMergedPartnersWriteTheirButtonsOpposite) {
    Start();
    const cString ship("Ship"), up("Up"), down("Down");
    EXPECT_TRUE(controls->IsMergedAxisPartner(ship, down));
    EXPECT_FALSE(controls->IsMergedAxisPartner(ship, cString("Right"))); // lists differ
    const cInputRef stick{2, 0, nullptr, 61, false};
    controls->SetInput(ship, up, 0, stick, -0.8f);
    // The partner takes the same axis the other way round.
    EXPECT_STREQ(controls->GetInputText(ship, up, 0).CStr(), "|.-");
    EXPECT_STREQ(controls->GetInputText(ship, down, 0).CStr(), "|.+");
    cString conflict;
    EXPECT_FALSE(controls->FindConflict(ship, up, 0, &conflict)); // the pair's own axis
    controls->SetInput(ship, down, 1, Key(31), 1.0f);
    controls->SetInput(ship, up, 1, Key(17), 1.0f);
    cEmptySettings empty;
    controls->ReadSettings(empty);
    cInputRef input;
    // Up writes slots 0 and 1; Down's axis is left out of slot 2, its key goes to slot 3 negated.
    EXPECT_FLOAT_EQ(Mul(10, 0, &input), -1.0f);
    EXPECT_EQ(input.key, 61);
    EXPECT_FLOAT_EQ(Mul(10, 1, &input), 1.0f);
    EXPECT_EQ(input.key, 17);
    Mul(10, 2, &input);
    EXPECT_EQ(input.deviceType, -1);
    EXPECT_FLOAT_EQ(Mul(10, 3, &input), -1.0f);
    EXPECT_EQ(input.key, 31);
    // A key assigned to Up removes the axis from Down's slot.
    controls->SetInput(ship, up, 0, Key(200), 1.0f);
    EXPECT_STREQ(controls->GetInputText(ship, down, 0).CStr(), "FE_pc.cs_na");
}

TEST_F(ControlSetupTest, ConflictsFollowGroupsLinksAndReverseFlags) {
    Start();
    const cString ship("Ship"), fire("Fire"), repair("Repair");
    controls->SetInput(ship, fire, 0, Key(57), 1.0f);
    controls->SetInput(ship, repair, 1, Key(57), 1.0f);
    cString text;
    EXPECT_TRUE(controls->FindConflict(ship, fire, 0, &text));
    EXPECT_STREQ(text.CStr(), "Repair|. (|Ship|.)|");
    controls->SetInput(ship, repair, 1, Key(57), -1.0f); // the other direction
    EXPECT_FALSE(controls->FindConflict(ship, fire, 0, nullptr));
    // Linked group: Menu's Back.
    controls->SetInput(cString("Menu"), cString("Back"), 0, Key(57), 1.0f);
    EXPECT_TRUE(controls->FindConflict(ship, fire, 0, &text));
    EXPECT_STREQ(text.CStr(), "Back|. (|Menu|.)|");
    // The same input in both slots of one action.
    controls->SetInput(ship, fire, 1, Key(57), 1.0f);
    controls->SetInput(cString("Menu"), cString("Back"), 0, Key(1), 1.0f);
    EXPECT_TRUE(controls->FindConflict(ship, fire, 0, &text));
}

TEST_F(ControlSetupTest, StoredSettingsRoundTripAndPartialTablesKeepWhatTheyLack) {
    Start();
    const cString ship("Ship");
    controls->SetInput(ship, cString("Up"), 0, {2, 1, nullptr, 61, true}, -1.0f);
    controls->SetInput(ship, cString("Fire"), 1, Key(57), 1.0f);
    controls->SetSensitivity(ship, cString("Pad"), 2.5f);
    cScriptContext lua;
    ASSERT_TRUE(lua.Open(1));
    lua.DoString("Stored = {}");
    {
        cScriptTableWriter writer(lua.Globals().Field("Stored"));
        controls->WriteSettings(writer);
    }
    const cString before[] = {controls->GetInputText(ship, cString("Up"), 0),
                              controls->GetInputText(ship, cString("Down"), 0),
                              controls->GetInputText(ship, cString("Fire"), 1)};
    controls->SetInput(ship, cString("Fire"), 1, Key(30), 1.0f);
    controls->SetSensitivity(ship, cString("Pad"), 1.0f);
    {
        cScriptTableReader reader(lua.Globals().Field("Stored"));
        controls->ReadSettings(reader);
    }
    EXPECT_STREQ(controls->GetInputText(ship, cString("Up"), 0).CStr(), before[0].CStr());
    EXPECT_STREQ(controls->GetInputText(ship, cString("Down"), 0).CStr(), before[1].CStr());
    EXPECT_STREQ(controls->GetInputText(ship, cString("Fire"), 1).CStr(), before[2].CStr());
    cInputRef input;
    Mul(13, 1, &input);
    EXPECT_EQ(input.key, 57);
    // Slot 0 of "Up" was stored as slider on the second pad, reversed: the action uses 1.0.
    EXPECT_TRUE(GetInputManager()->HasSliderBinding(10));
    EXPECT_EQ(GetInputManager()->GetAction(10)->bindings[0].press.deviceIdx, 1);
    // Empty slots are not written; an action with only index 1 empties slot 0; absent ones stay.
    lua.DoString("assert(Stored.Ship.inputSettings.Repair[0] == nil)\n"
                 "Stored.Ship.inputSettings.Fire = { [1] = { deviceType = 0, deviceIdx = 0, key = 44 } }\n"
                 "Stored.Ship.inputSettings.Up = nil\n"
                 "Stored.Ship.inputSettings.Repair = { [0] = { deviceType = 0, deviceIdx = 0, key = 70000 } }");
    {
        cScriptTableReader reader(lua.Globals().Field("Stored"));
        controls->ReadSettings(reader);
    }
    EXPECT_STREQ(controls->GetInputText(ship, cString("Fire"), 0).CStr(), "FE_pc.cs_na");
    EXPECT_STREQ(controls->GetInputText(ship, cString("Up"), 0).CStr(), before[0].CStr());
    // A stored key beyond the keyboard binds, but reads nothing.
    GetInputManager()->Update(0.016f);
    EXPECT_EQ(GetInputManager()->GetActionValue(14), 0.0f);
}

TEST_F(ControlSetupTest, TextsOfInputs) {
    driver.State().keyNames = {{28, "INVIO"}, {14, "BACKSPACE"}, {56, "ALT"}, {184, "ALT GR"}, {57, "SPACE"}};
    Start();
    const cString ship("Ship");
    EXPECT_STREQ(GetKeyboardKeyName(14).CStr(), "^.INDIETRO");
    EXPECT_STREQ(GetKeyboardKeyName(184).CStr(), "^.ALT GR");
    EXPECT_STREQ(GetKeyboardKeyName(56).CStr(), "^.ALT");
    EXPECT_STREQ(GetKeyboardKeyName(100).CStr(), "");
    driver.State().keyNames[28] = "ENTER";
    EXPECT_STREQ(GetKeyboardKeyName(14).CStr(), "^.BACKSPACE");

    struct Case {
        cInputRef input;
        float value;
        const char* text;
    };
    const Case cases[] = {
        {{-1, 0, nullptr, -1, false}, 1.0f, "FE_pc.cs_na"},
        {{0, 0, nullptr, 57, false}, 1.0f, "^.SPACE"},
        {{1, 0, nullptr, 0, false}, 1.0f, "FE_pc.mouse_left"},
        {{1, 0, nullptr, 5, false}, 1.0f, "FE_pc.cs_unknown"},
        {{1, 0, nullptr, 10, false}, -1.0f, "|. |^globals.up"},
        {{1, 0, nullptr, 10, false}, 1.0f, "|. |^globals.down"},
        {{1, 0, nullptr, 9, false}, 1.0f, "|.+"},
        {{1, 0, nullptr, 8, false}, -1.0f, "FE_pc.mouse_x|.-"},
        {{2, 0, nullptr, 0, false}, 1.0f, "Cross"},
        {{2, 1, nullptr, 5, false}, 1.0f, ".2#|Button 6"},
    };
    for (const Case& c : cases) {
        controls->SetInput(ship, cString("Fire"), 0, c.input, c.value);
        EXPECT_STREQ(controls->GetInputText(ship, cString("Fire"), 0).CStr(), c.text);
    }
}

TEST_F(ControlSetupTest, DeveloperInputsSwitchTheSetupOff) {
    folder.Write("scripts/datatables/keyboardsetup.lua", std::string(kSetupKeyboardSetup) + "\nDEVINPUTS = true\n");
    Start();
    const cString ship("Ship");
    controls->SetInput(ship, cString("Fire"), 0, Key(57), 1.0f);
    EXPECT_STREQ(controls->GetInputText(ship, cString("Fire"), 0).CStr(), "(DEVINPUTS)");
    EXPECT_TRUE(controls->FindConflict(ship, cString("Repair"), 0, nullptr));
    GetInputManager()->AddBinding(75, Key(1), {}, {}, 1.0f);
    controls->ApplyToActionMap();
    cInputRef input;
    Mul(75, 0, &input);
    EXPECT_EQ(input.key, 1); // the menu default stays where the table put it
}
