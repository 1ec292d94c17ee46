// The keyboard setup on its own layouts over a control setup of two categories, with keys pressed
// on the scripted keyboard: the rows of a category, rebinding with its input delays, conflicts on
// both slots, the sensitivity limits and invert toggles, Delete on rows that hold no binding, the
// accept-changes question, and the presets list with its confirmation.
#include "screens/options/KeyboardSetup.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "files/FileSystemX86.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "media/ControlPresetFiles.h"
#include "media/ControlSetup.h"
#include "media/InputActionMap.h"
#include "media/InputDeviceManager.h"
#include "screens/DialogBox.h"
#include "screens/Help.h"
#include "screens/ScreenHelpers.h"
#include "screens/options/KeyboardSetupHost.h"
#include "script/ScriptScramble.h"
#include "support/DataLayout.h"
#include "support/EvenFont.h"
#include "support/InputDriver.h"
#include "support/PresetFile.h"
#include "support/ScriptedRenderer.h"
#include "support/ShownKey.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* kKeyboardSetup = R"(
KeyboardSetup = {
    { Name = "Ship", Inputs = { "Helm", { "Up", { 10 } }, { "Down", { 10 } }, "Combat", { "Fire", { 13 } },
                                { "Repair", { 14 } } },
      Sensitivities = { { "Mouse", 1, { 13 } }, { "Invert Y", 3, { 10 } }, { "Pad", 2, { 13 } },
                        { "Invert Pad", 4, { 10 } } },
      BaseSensitivities = {}, AxisPairs = { { "Up", "Down" } } },
    { Name = "Menu", Inputs = { { "Back", { 75 } } }, Sensitivities = {}, BaseSensitivities = {}, AxisPairs = {} },
    { Name = "Plane", Inputs = { { "Throttle", { 20 } } }, Sensitivities = { { "Speed", 0, { 20 } } },
      BaseSensitivities = {}, AxisPairs = {} },
}
Conflicts = { Groups = { { { "Ship", "Up" }, { "Ship", "Fire" } } }, Pairs = {} }
)";

const char* kControlPresets = R"(
ControlPresetsOrder = { "Arrows", "Pad" }
ControlPresets = {
    Arrows = { Ship = { inputSettings = { Up = { [0] = { deviceType = 0, deviceIdx = 0, key = 200 } } } } },
    Pad = { Ship = { sensitivitySettings = { Mouse = 2.5 } } },
}
)";

// The category list's load-preset item, after "FE_pc.controls_general" and the three categories.
constexpr int32_t kLoadPresetItem = 4;
// Rows of the category "Ship".
enum : int32_t {
    kHelm = 0,
    kUp = 1,
    kDown = 2,
    kFire = 4,
    kRepair = 5,
    kInvertHeading = 7,
    kInvertY = 8,
    kSensitivityHeading = 11,
    kMouse = 12,
};

class cCountingHost : public cKeyboardSetupHost {
public:
    bool PadStyle() const override { return false; }
    void RebuildInputTables() override { ++rebuilds; }
    void SaveProfile() override { ++saves; }
    int32_t rebuilds = 0;
    int32_t saves = 0;
};

class GIKeyboardSetupTest : public ::testing::Test {
protected:
    GIKeyboardSetupTest() {
        AddEvenFont("Main");
        for (const char* name : {"_Common", "FE_controls_PC_listbox", "FE_controls_PC", "_DialogueBox",
                                 "_DialogueFarBlackPlane", "_Help"})
            folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        folder.Write("scripts/datatables/keyboardsetup.lua", kKeyboardSetup);
        folder.Write("scripts/datatables/controlpresets.lua", kControlPresets);
        files = std::make_unique<cFileSystemX86>();
        files->Mount(folder.Path().c_str(), ".", 0, true, -1);
        GetGuiManager()->Init();
        cDirectInputSystem::Init();
        manager = cInputDeviceManager::Instance();
        manager->SetRequest(0, 1);
        manager->Update(0.0f);
        controls = GetControlSetup();
        screen = std::make_unique<GIKeyboardSetup>(&host);
        screen->SetPaused(false);
        screen->Create();
    }
    ~GIKeyboardSetupTest() override {
        if (screen->IsShown()) screen->HideNow();
        screen.reset();
        DestroyDialogBoxScreen();
        DestroyGuiManager();
        if (cFontManager::Instance()) {
            cLockGuard guard(GetSingletonRegistry()->Lock());
            delete cFontManager::Instance();
        }
        texts.reset();
        files.reset();
        DestroySingletons();
    }

    void Frame(float dt = 0.05f) {
        manager->Update(dt);
        screen->Update(dt);
    }
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            Frame();
    }
    // Presses and lets go of a key, a frame each.
    void Tap(int32_t key) {
        driver.HoldKey(key, true);
        Frame();
        driver.HoldKey(key, false);
        Frame();
    }
    // Opens the category at its list index (1 Ship, 2 Menu) and lets the level settle.
    void OpenCategory(int32_t index) {
        screen->ChooseItem(index);
        ASSERT_EQ(screen->Level(), GIKeyboardSetup::kSettings);
        Frames(2);
    }
    // Rebinds a slot of a row to a key through level 3.
    void Rebind(int32_t row, int32_t slot, int32_t key) {
        screen->SelectRow(row, slot);
        screen->SetLevel(GIKeyboardSetup::kRebinding);
        Frames(2);
        Tap(key);
    }
    int32_t Key(const char* action, int32_t slot) const {
        return std::as_const(*controls)
            .FindCategory(cString("Ship"))
            ->inputs.at(cString(action))[static_cast<size_t>(slot)]
            .key;
    }
    std::string Text(int32_t row, const char* part) const { return screen->RowText(row, part).CStr(); }

    cInputDriver driver;
    cScriptedRenderer gl;
    cTempFolder folder;
    std::unique_ptr<cFileSystemX86> files;
    std::unique_ptr<cLocText> texts = std::make_unique<cLocText>();
    cCountingHost host;
    cInputDeviceManager* manager = nullptr;
    cControlSetup* controls = nullptr;
    std::unique_ptr<GIKeyboardSetup> screen;
};

} // namespace

TEST_F(GIKeyboardSetupTest, ACategoryShowsItsBindingsThenItsInvertAndSensitivityRows) {
    screen->Show();
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kCategories);
    std::vector<std::string> items;
    for (const cString& item : screen->LevelItems())
        items.emplace_back(item.CStr());
    EXPECT_EQ(items, (std::vector<std::string>{"FE_pc.controls_general", "Ship", "Menu", "Plane",
                                               "FE_pc.controls_loadpreset"}));
    ASSERT_NE(screen->LevelList(), nullptr);
    EXPECT_EQ(screen->LevelList()->GetItemList().size(), 5u);

    OpenCategory(1);
    using K = GIKeyboardSetup;
    struct Row {
        int32_t kind;
        const char* main;
        const char* value;
    } const expected[] = {
        {K::kHeadingRow, "^Helm", ""},
        {K::kBindingRow, "Up", "FE_pc.cs_na"},
        {K::kBindingRow, "Down", "FE_pc.cs_na"},
        {K::kHeadingRow, "^Combat", ""},
        {K::kBindingRow, "Fire", "FE_pc.cs_na"},
        {K::kBindingRow, "Repair", "FE_pc.cs_na"},
        {K::kBlankRow, "", ""},
        {K::kHeadingRow, "^FE_pc.cs_invert", ""},
        {K::kInvertRow, "Invert Y", "FE.opt_normal"},
        {K::kInvertRow, "Invert Pad", "FE.opt_normal"},
        {K::kBlankRow, "", ""},
        {K::kHeadingRow, "^FE_pc.controls_sensitivities", ""},
        {K::kSensitivityRow, "Mouse", ""},
        {K::kSensitivityRow, "Pad", ""},
    };
    const auto& rows = screen->Rows();
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t row = static_cast<int32_t>(i);
        EXPECT_EQ(rows[i].kind, expected[i].kind) << i;
        EXPECT_EQ(Text(row, "main_Text"), expected[i].main) << i;
        EXPECT_EQ(rows[i].selectable, expected[i].kind != K::kHeadingRow && expected[i].kind != K::kBlankRow) << i;
        if (rows[i].kind == K::kBindingRow) {
            EXPECT_EQ(Text(row, "var_1_Text"), expected[i].value) << i;
            EXPECT_EQ(Text(row, "var_2_Text"), expected[i].value) << i;
        }
        if (rows[i].kind == K::kInvertRow) {
            EXPECT_EQ(Text(row, "var_Text"), expected[i].value) << i;
        }
        if (rows[i].kind == K::kSensitivityRow) {
            EXPECT_EQ(screen->RowSlider(row), 3) << i; // 4 x 1 - 1
        }
    }

    // A category without sensitivities has neither heading.
    screen->Back();
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kCategories);
    OpenCategory(2);
    ASSERT_EQ(screen->Rows().size(), 1u);
    EXPECT_EQ(screen->Rows()[0].kind, GIKeyboardSetup::kBindingRow);

    // Sensitivities without an invert toggle: the one heading after the blank row names them.
    screen->Back();
    OpenCategory(3);
    ASSERT_EQ(screen->Rows().size(), 4u);
    EXPECT_EQ(screen->Rows()[1].kind, GIKeyboardSetup::kBlankRow);
    EXPECT_EQ(Text(2, "main_Text"), "^FE_pc.controls_sensitivities");
    EXPECT_EQ(screen->Rows()[3].kind, GIKeyboardSetup::kSensitivityRow);
}

TEST_F(GIKeyboardSetupTest, ReturnWithinHalfASecondOfTheAcceptQuestionStartsNoRebinding) {
    screen->Show();
    OpenCategory(1);
    Rebind(kFire, 0, 57);
    EXPECT_EQ(Key("Fire", 0), 57);
    EXPECT_TRUE(screen->Changed());
    screen->Back();
    ASSERT_STREQ(ShownKey(), "FE.opt_acceptchanges");
    std::vector<std::string> answers;
    for (const cString& item : GetDialogBoxScreen()->OptionItems())
        answers.emplace_back(item.CStr());
    EXPECT_EQ(answers, (std::vector<std::string>{"globals.accept", "FE.opt_discard", "FE.opt_cancel"}));

    GetDialogBoxScreen()->Answer(GIKeyboardSetup::kAnswerAccept);
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kCategories);
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(host.rebuilds, 1);
    EXPECT_FLOAT_EQ(screen->InputDelay(), 0.5f);
    EXPECT_EQ(Key("Fire", 0), 57);

    screen->ChooseItem(1);
    screen->SelectRow(kRepair, 1);
    Frame(); // the frame after a level change is skipped
    Tap(GIKeyboardSetup::kReturnKey);
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kSettings) << "0.1 s after the answer";
    Frames(8);
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kSettings);
    Tap(GIKeyboardSetup::kReturnKey);
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kRebinding) << "0.6 s after the answer";
}

TEST_F(GIKeyboardSetupTest, TheOtherAnswersDiscardOrKeepTheCategoryOpen) {
    screen->Show();
    OpenCategory(1);
    Rebind(kFire, 0, 57);
    screen->Back();
    GetDialogBoxScreen()->Answer(GIDialogBox::kAnswerNo); // cancel
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kSettings);
    EXPECT_EQ(Key("Fire", 0), 57);
    screen->Back();
    GetDialogBoxScreen()->Answer(GIKeyboardSetup::kAnswerDiscard);
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kCategories);
    EXPECT_NE(Key("Fire", 0), 57);
    EXPECT_EQ(host.saves, 0);
    EXPECT_EQ(host.rebuilds, 2);
    // Without a change, back asks nothing.
    screen->ChooseItem(1);
    screen->Back();
    EXPECT_STREQ(ShownKey(), "");
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kCategories);
}

TEST_F(GIKeyboardSetupTest, AKeyHeldWhileALevelOpensIsIgnoredUntilReleasedOrHalfASecondPassed) {
    screen->Show();
    OpenCategory(1);
    screen->SelectRow(kFire, 0);
    driver.HoldKey(57, true);
    Frame();
    screen->SetLevel(GIKeyboardSetup::kRebinding);
    Frames(8); // 0.4 s
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kRebinding);
    EXPECT_EQ(Text(kFire, "var_1_Text"), "FE_pc.cs_na");
    driver.HoldKey(57, false);
    Frames(2);
    Tap(30);
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kSettings);
    EXPECT_EQ(Key("Fire", 0), 30);

    // Held on past the half second, the key is taken.
    screen->SelectRow(kRepair, 1);
    driver.HoldKey(44, true);
    Frame();
    screen->SetLevel(GIKeyboardSetup::kRebinding);
    Frames(12);
    driver.HoldKey(44, false);
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kSettings);
    EXPECT_EQ(Key("Repair", 1), 44);

    // Escape keeps the old binding.
    Frames(2);
    Rebind(kFire, 0, GIKeyboardSetup::kEscapeKey);
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kSettings);
    EXPECT_EQ(Key("Fire", 0), 30);
}

// The Return that starts a rebinding is never bound itself, even when a slow frame uses up the
// settle time while it is held: the slot waits for the next press.
TEST_F(GIKeyboardSetupTest, TheReturnThatStartsARebindingIsNotTakenAsItsInput) {
    screen->Show();
    OpenCategory(1);
    Frames(6);
    screen->SelectRow(kFire, 0);
    driver.HoldKey(GIKeyboardSetup::kReturnKey, true);
    Frame();
    ASSERT_EQ(screen->Level(), GIKeyboardSetup::kRebinding);
    Frame(0.6f);
    Frames(2);
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kRebinding);
    driver.HoldKey(GIKeyboardSetup::kReturnKey, false);
    Frames(2);
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kRebinding);
    Tap(30);
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kSettings);
    EXPECT_EQ(Key("Fire", 0), 30);
}

TEST_F(GIKeyboardSetupTest, TheSecondSlotBoundToTheFirstSlotsInputShowsAConflictOnBoth) {
    screen->Show();
    OpenCategory(1);
    Rebind(kUp, 0, 30);
    EXPECT_FALSE(screen->RowShowsConflict(kUp, 0));
    Frames(2);
    Rebind(kUp, 1, 30);
    EXPECT_TRUE(screen->RowShowsConflict(kUp, 0));
    EXPECT_TRUE(screen->RowShowsConflict(kUp, 1));
    EXPECT_FALSE(screen->RowShowsConflict(kFire, 0));
    ASSERT_NE(screen->ConflictText(), nullptr);
    EXPECT_TRUE(screen->ConflictText()->IsShown());
    EXPECT_STREQ(screen->ConflictText()->GetTextKey().CStr(), "FE_pc.controls_conflict|.: |Up|. (|Ship|.)|");
    // Fire, in the same group, on the same key conflicts with Up.
    Frames(2);
    Rebind(kFire, 1, 30);
    EXPECT_TRUE(screen->RowShowsConflict(kFire, 1));
}

TEST_F(GIKeyboardSetupTest, SensitivitiesStopAtTheirLimitsAndInvertTogglesFlipOnEveryStep) {
    screen->Show();
    OpenCategory(1);
    screen->SelectRow(kMouse, 1);
    struct Case {
        int32_t step, times;
        float value;
        int32_t slider;
    } const cases[] = {{1, 1, 1.25f, 4}, {1, 12, 2.75f, 10}, {-1, 1, 2.5f, 9}, {-1, 20, 0.25f, 0}, {1, 2, 0.75f, 2}};
    for (const Case& c : cases) {
        for (int32_t i = 0; i < c.times; ++i)
            screen->ChangeValue(c.step);
        EXPECT_FLOAT_EQ(controls->GetSensitivity(cString("Ship"), cString("Mouse")), c.value) << c.value;
        EXPECT_EQ(screen->RowSlider(kMouse), c.slider) << c.value;
        // Notches below the position show frame 1, the one at it frame 2.
        const auto* third = ClassCast<cGuiIcon>(FindBelow(screen->Rows()[kMouse].element, "slider03_Icon"));
        ASSERT_NE(third, nullptr);
        EXPECT_EQ(third->GetCurrentState(), c.slider > 3 ? 1 : (c.slider == 3 ? 2 : 0)) << c.value;
    }
    EXPECT_TRUE(screen->Changed());
    // Either step flips the toggle: 1 to -1, back to 1, and to -1 again.
    screen->SelectRow(kInvertY, 1);
    struct Flip {
        int32_t step;
        float value;
        const char* text;
    } const flips[] = {{1, -1.0f, "FE.opt_inverted"}, {-1, 1.0f, "FE.opt_normal"}, {1, -1.0f, "FE.opt_inverted"}};
    for (const Flip& f : flips) {
        screen->ChangeValue(f.step);
        EXPECT_FLOAT_EQ(controls->GetSensitivity(cString("Ship"), cString("Invert Y")), f.value) << f.step;
        EXPECT_EQ(Text(kInvertY, "var_Text"), f.text) << f.step;
    }
}

TEST_F(GIKeyboardSetupTest, DeleteClearsABindingAndDoesNothingOnOtherRows) {
    screen->Show();
    OpenCategory(1);
    Rebind(kRepair, 0, 19);
    Frames(2);
    screen->Back();
    GetDialogBoxScreen()->Answer(GIKeyboardSetup::kAnswerAccept);
    OpenCategory(1);
    for (int32_t row : {kHelm, kInvertHeading, kSensitivityHeading, kMouse, kInvertY}) {
        screen->SelectRow(row, 0);
        Tap(GIKeyboardSetup::kDeleteKey);
        EXPECT_FALSE(screen->Changed()) << row;
        EXPECT_EQ(screen->Level(), GIKeyboardSetup::kSettings) << row;
    }
    EXPECT_EQ(Key("Repair", 0), 19);
    screen->SelectRow(kRepair, 0);
    Tap(GIKeyboardSetup::kDeleteKey);
    EXPECT_TRUE(screen->Changed());
    EXPECT_EQ(Key("Repair", 0), -1);
    EXPECT_EQ(Text(kRepair, "var_1_Text"), "FE_pc.cs_na");
}

TEST_F(GIKeyboardSetupTest, ThePresetListHoldsTenEntriesOrSevenWhilePausedAndLoadsOnYesOnly) {
    for (int32_t i = 1; i <= 9; ++i)
        folder.Write("Presets/Good " + std::to_string(i) + ".preset",
                     PresetFileBytes("Preset = { Ship = { inputSettings = { Fire = { [0] = { deviceType = 0, key = " +
                                     std::to_string(40 + i) + " } } } } }"));
    folder.Write("Presets/bad-name.preset", PresetFileBytes("Preset = {}"));
    folder.Write("Presets/Wrong.preset", "CONTROL_PRESET\x02" + PresetFileBytes("Preset = {}").substr(15));
    screen->Show();
    screen->ChooseItem(kLoadPresetItem);
    ASSERT_EQ(screen->Level(), GIKeyboardSetup::kPresets);
    const auto& items = screen->LevelItems();
    ASSERT_EQ(items.size(), 10u);
    EXPECT_STREQ(items[0].CStr(), "Arrows");
    EXPECT_STREQ(items[1].CStr(), "Pad");
    for (size_t i = 2; i < items.size(); ++i)
        EXPECT_EQ(std::string(items[i].CStr()).rfind("good ", 0), 0u) << items[i].CStr(); // lower case, as listed

    // No leaves every binding as it was; yes loads and saves the profile.
    screen->ChooseItem(0);
    ASSERT_STREQ(ShownKey(), "FE_pc.cs_loadpreset_confirm");
    EXPECT_EQ(GetDialogBoxScreen()->SelectedOption(), 1); // "no" preselected
    GetDialogBoxScreen()->Answer(GIDialogBox::kAnswerNo);
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kPresets);
    EXPECT_NE(Key("Up", 0), 200);
    EXPECT_EQ(host.saves, 0);
    screen->ChooseItem(0);
    GetDialogBoxScreen()->Answer(GIDialogBox::kAnswerYes);
    EXPECT_EQ(Key("Up", 0), 200);
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kCategories);

    // The second built-in preset is one too.
    screen->ChooseItem(kLoadPresetItem);
    screen->ChooseItem(1);
    GetDialogBoxScreen()->Answer(GIDialogBox::kAnswerYes);
    EXPECT_FLOAT_EQ(controls->GetSensitivity(cString("Ship"), cString("Mouse")), 2.5f);

    // A file's preset; a file gone since the listing asks nothing.
    screen->ChooseItem(kLoadPresetItem);
    const std::string first = screen->LevelItems()[2].CStr();
    screen->ChooseItem(2);
    GetDialogBoxScreen()->Answer(GIDialogBox::kAnswerYes);
    EXPECT_EQ(Key("Fire", 0), 40 + std::stoi(first.substr(5)));
    screen->ChooseItem(kLoadPresetItem);
    const std::string second = screen->LevelItems()[3].CStr();
    ASSERT_TRUE(std::filesystem::remove(folder.Path() + "Presets/G" + second.substr(1) + ".preset"));
    screen->ChooseItem(3);
    EXPECT_STREQ(ShownKey(), "");
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kPresets);

    screen->SetPaused(true);
    screen->SetLevel(GIKeyboardSetup::kCategories);
    screen->ChooseItem(kLoadPresetItem);
    EXPECT_EQ(screen->LevelItems().size(), 7u);
}

// Over the paused game the screens get its standing game time: the delays count a frame for 1/30 s
// there, so that Return starts a rebinding again; in the front end they wait for time that runs.
TEST_F(GIKeyboardSetupTest, OverThePausedGameTheDelaysCountFrames) {
    struct sCase {
        bool paused;
        int frames;
        float left;
    } const cases[] = {{false, 8, 0.25f}, {true, 7, 0.25f - 7.0f / 30.0f}, {true, 8, 0.0f}};
    for (const sCase& c : cases) {
        screen->SetPaused(c.paused);
        screen->Show();
        for (int i = 0; i < c.frames; ++i)
            screen->Update(0.0f);
        EXPECT_NEAR(screen->InputDelay(), c.left, 1e-5f) << "paused " << c.paused << ", " << c.frames << " frames";
        screen->HideNow();
    }
}

TEST_F(GIKeyboardSetupTest, AHostilePresetFileChangesNothingAndReturnsToTheCategories) {
    folder.Write("Presets/Loop.preset", PresetFileBytes("Preset = { Ship = { inputSettings = { Fire = { [0] = { "
                                                        "deviceType = 0, key = 2 } } } } } while true do end"));
    folder.Write("Presets/Exec.preset", PresetFileBytes("os.execute('touch " + folder.Path() + "ran') Preset = {}"));
    screen->Show();
    for (const char* name : {"exec", "loop"}) {
        screen->ChooseItem(kLoadPresetItem);
        const auto& items = screen->LevelItems();
        const auto found =
            std::find_if(items.begin(), items.end(), [&](const cString& s) { return std::string(s.CStr()) == name; });
        ASSERT_NE(found, items.end()) << name;
        screen->ChooseItem(static_cast<int32_t>(found - items.begin()));
        GetDialogBoxScreen()->Answer(GIDialogBox::kAnswerYes);
        EXPECT_EQ(screen->Level(), GIKeyboardSetup::kCategories) << name;
        EXPECT_EQ(Key("Fire", 0), 0) << name; // still the unset slot it started as
    }
    EXPECT_FALSE(folder.Exists("ran"));
}

TEST_F(GIKeyboardSetupTest, ACategoryOnAMissingControllerWarnsUntilTheWarningIsDismissed) {
    // The scripted pads are not connected.
    controls->SetInput(cString("Ship"), cString("Fire"), 0, {cInputDevice::kController, 0, nullptr, 3, false}, 1.0f);
    screen->Show();
    screen->ChooseItem(1);
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kControllerWarning);
    EXPECT_STREQ(ShownKey(), "FE_pc.cs_touchcontroller");
    EXPECT_EQ(GetDialogBoxScreen()->ActiveSlot(), GIKeyboardSetup::kWarningSlot);
    Frames(3);
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kControllerWarning);
    cInputActionMap* input = GetInputManager();
    input->DefineAction(GIKeyboardSetup::kBackAction, {-1}, false);
    input->InjectActionPress(GIKeyboardSetup::kBackAction, 1.0f, cString());
    Frame();
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kSettings);
    EXPECT_STREQ(ShownKey(), "");
    EXPECT_EQ(screen->Rows().size(), 14u);
    // Dismissed once, the warning stays away; the menu category uses no controller at all.
    screen->Back();
    screen->ChooseItem(1);
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kSettings);
    screen->Back();
    screen->ChooseItem(2);
    EXPECT_EQ(screen->Level(), GIKeyboardSetup::kSettings);
}

// The options page hides the help line as the view switches over: the setup shows it again with
// the keys of its level.
TEST_F(GIKeyboardSetupTest, TheHelpLineComesBackWithTheKeysOfTheLevel) {
    GIHelp help;
    help.Create();
    help.Show();
    help.Hide();
    ASSERT_FALSE(help.IsShown());
    screen->Show();
    EXPECT_TRUE(help.IsShown());
    EXPECT_NE(std::string(help.PlaceText(2).CStr()).find("globals.back"), std::string::npos) << help.PlaceText(2).CStr();
    screen->HideNow();
}

// The category list puts the general control page before the categories of the game's control
// setup: in every language each entry reads apart from the others and from the general page.
TEST(KeyboardSetupCategoryTexts, TheGamesCategoriesReadApartFromTheGeneralPage) {
    std::ifstream setup(VARDECK_SOURCE_PATH("/data/scripts/datatables/keyboardsetup.lua"));
    const std::string table((std::istreambuf_iterator<char>(setup)), std::istreambuf_iterator<char>());
    std::vector<std::string> entries{"FE_pc.controls_general"};
    const std::regex name(R"(\bName\s*=\s*"([^"]+)\")");
    for (auto it = std::sregex_iterator(table.begin(), table.end(), name); it != std::sregex_iterator(); ++it)
        entries.push_back((*it)[1]);
    ASSERT_GE(entries.size(), 3u) << "the general page and the game's categories";
    for (const char* language : {"english", "german"}) {
        std::ifstream file(VARDECK_SOURCE_PATH("/tools/gui/texts/") + std::string(language) + ".txt");
        std::map<std::string, std::string> texts;
        for (std::string line; std::getline(file, line);) {
            std::istringstream in(line);
            std::string group, key, text;
            if (!(in >> group >> key) || group == "--") continue;
            std::getline(in >> std::ws, text);
            texts[group + "." + key] = text;
        }
        std::set<std::string> seen;
        for (const std::string& entry : entries) {
            ASSERT_TRUE(texts.count(entry)) << language << " has no text for " << entry;
            EXPECT_TRUE(seen.insert(texts[entry]).second) << language << ": \"" << texts[entry] << "\" twice";
        }
    }
}
