// The control presets over a player folder on disk: which files the list takes, the built-in
// presets, files written by the preset writer loading back, a partial preset, and hostile files
// (wrong header, a script reaching for the process or looping, a huge file, names that leave the
// folder) that are refused and change nothing.
#include "media/ControlPresetFiles.h"

#include "core/SingletonRegistry.h"
#include "files/FileSystemX86.h"
#include "media/ControlSetup.h"
#include "script/ScriptScramble.h"
#include "script/ScriptScrambledFileWriter.h"
#include "support/PresetFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* kKeyboardSetup = R"(
KeyboardSetup = {
    { Name = "Ship", Inputs = {
        "Helm", { "Up", { 10 } }, { "Down", { 10 } }, { "Fire", { 13 } }, { "Repair", { 14 } } },
      Sensitivities = { { "Mouse", 1, { 13 } }, { "Flip", 3, { 10 } } },
      BaseSensitivities = {}, AxisPairs = { { "Up", "Down" } } },
    { Name = "Menu", Inputs = { { "Back", { 75 } } }, Sensitivities = {}, BaseSensitivities = {}, AxisPairs = {} },
}
)";

const char* kControlPresets = R"(
ControlPresetsOrder = { "Arrows", "Pad", nil, "After the gap" }
ControlPresets = {
    Arrows = { Ship = { inputSettings = { Up = { [0] = { deviceType = 0, deviceIdx = 0, key = 200 } } } } },
    Pad = { Ship = { sensitivitySettings = { Mouse = 2.5 } } },
}
)";

class ControlPresetTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("scripts/datatables/keyboardsetup.lua", kKeyboardSetup);
        folder.Write("scripts/datatables/controlpresets.lua", kControlPresets);
        files = std::make_unique<cFileSystemX86>();
        files->Mount(folder.Path().c_str(), ".", 0, true, -1);
        controls = GetControlSetup();
    }
    void TearDown() override {
        files.reset();
        DestroySingletons();
    }

    // Writes the setup as it stands as a preset file, the way the game's preset writer does.
    void WritePreset(const std::string& name) {
        folder.Write("Presets/.keep", "");
        cScriptScrambledFileWriter writer(cString((folder.Path() + "Presets/" + name + ".preset").c_str()));
        ASSERT_TRUE(writer.IsOpen());
        writer.WriteRawText(cControlPresetFiles::kHeader);
        controls->WritePreset(writer);
    }
    int32_t Key(const char* category, const char* action, int32_t slot) const {
        return std::as_const(*controls)
            .FindCategory(cString(category))
            ->inputs.at(cString(action))[static_cast<size_t>(slot)]
            .key;
    }
    float Sensitivity(const char* name) const { return controls->GetSensitivity(cString("Ship"), cString(name)); }
    static cInputRef KeyRef(int32_t key) { return {0, 0, nullptr, key, false}; }

    cTempFolder folder;
    std::unique_ptr<cFileSystemX86> files;
    cControlSetup* controls = nullptr;
};

} // namespace

TEST_F(ControlPresetTest, TheListTakesNamesOfLettersDigitsAndBlanksWithTheHeaderUpToItsRoom) {
    const std::string good = PresetFileBytes("Preset={}");
    for (const char* name : {"Mine 2", "bad-name", "dot.name", "Other"})
        folder.Write(std::string("Presets/") + name + ".preset", good);
    folder.Write("Presets/Wrong.preset", "CONTROL_PRESET\x02" + good.substr(15));
    folder.Write("Presets/Short.preset", "CONTROL_PRE");
    folder.Write("Presets/Plain.txt", good);
    std::vector<cString> listed = cControlPresetFiles::List(10);
    std::vector<std::string> names;
    // The file system hands its names out in lower case.
    for (const cString& name : listed)
        names.emplace_back(name.CStr());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"mine 2", "other"}));
    EXPECT_EQ(cControlPresetFiles::List(1).size(), 1u);
    EXPECT_TRUE(cControlPresetFiles::List(0).empty());

    // "Presets/" and ".preset" take 15 of the 255 characters a path may have.
    const std::string longest(240, 'a');
    struct Case {
        std::string name;
        std::string path;
    } const cases[] = {
        {"Mine 2", "Presets/Mine 2.preset"},
        {longest, "Presets/" + longest + ".preset"},
        {longest + "a", ""},
        {"a/b", ""},
        {"..", ""},
        {"../x", ""},
        {"a\\b", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const cString path = cControlPresetFiles::PathOf(cString(c.name.c_str()));
        EXPECT_EQ(std::string(path.Length() > 0 ? path.CStr() : ""), c.path) << c.name;
    }
    EXPECT_STREQ(cControlPresetFiles::NameOfPath(cString("Presets/Two.PRESET")).CStr(), "Two");
}

TEST_F(ControlPresetTest, BuiltInPresetsFollowTheirOrderToTheFirstGap) {
    const std::vector<cString> order = controls->PresetOrder();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_STREQ(order[0].CStr(), "Arrows");
    EXPECT_STREQ(order[1].CStr(), "Pad");
    EXPECT_TRUE(controls->ApplyBuiltInPreset(cString("Arrows")));
    EXPECT_EQ(Key("Ship", "Up", 0), 200);
    EXPECT_TRUE(controls->ApplyBuiltInPreset(cString("Pad")));
    EXPECT_FLOAT_EQ(Sensitivity("Mouse"), 2.5f);
    EXPECT_EQ(Key("Ship", "Up", 0), 200); // a preset without input settings keeps the bindings
    EXPECT_FALSE(controls->ApplyBuiltInPreset(cString("After the gap")));
}

TEST_F(ControlPresetTest, AFileOfThePresetWriterLoadsBackEveryCategory) {
    const cString ship("Ship");
    controls->SetInput(ship, cString("Fire"), 0, KeyRef(57), 1.0f);
    controls->SetInput(ship, cString("Fire"), 1, {1, 0, nullptr, 0, false}, 1.0f);
    controls->SetInput(ship, cString("Repair"), 1, {2, 1, nullptr, 61, true}, -0.5f);
    controls->SetInput(cString("Menu"), cString("Back"), 0, KeyRef(1), 1.0f);
    controls->SetSensitivity(ship, cString("Mouse"), 1.75f);
    controls->SetSensitivity(ship, cString("Flip"), -1.0f);
    WritePreset("Round Trip");

    controls->SetInput(ship, cString("Fire"), 0, KeyRef(30), 1.0f);
    controls->ClearInput(ship, cString("Repair"), 1);
    controls->SetInput(cString("Menu"), cString("Back"), 0, KeyRef(14), 1.0f);
    controls->SetSensitivity(ship, cString("Mouse"), 0.25f);
    controls->SetSensitivity(ship, cString("Flip"), 1.0f);

    cControlPresetFiles presets;
    ASSERT_TRUE(presets.Apply(cString("Presets/Round Trip.preset"), *controls)) << presets.ErrorText().CStr();
    EXPECT_EQ(Key("Ship", "Fire", 0), 57);
    EXPECT_EQ(Key("Ship", "Fire", 1), 0);
    const ControlCategory* category = std::as_const(*controls).FindCategory(ship);
    const cInputRef& repair = category->inputs.at(cString("Repair"))[1];
    EXPECT_EQ(repair.deviceType, 2);
    EXPECT_EQ(repair.deviceIdx, 1);
    EXPECT_EQ(repair.key, 61);
    EXPECT_TRUE(repair.slider);
    EXPECT_TRUE(category->reverse.at(cString("Repair"))[1]);
    EXPECT_FALSE(category->reverse.at(cString("Fire"))[0]);
    EXPECT_EQ(Key("Menu", "Back", 0), 1);
    EXPECT_FLOAT_EQ(Sensitivity("Mouse"), 1.75f);
    EXPECT_FLOAT_EQ(Sensitivity("Flip"), -1.0f);
}

TEST_F(ControlPresetTest, APartialPresetChangesOnlyTheControlsItNames) {
    const cString ship("Ship");
    controls->SetInput(ship, cString("Fire"), 0, KeyRef(57), 1.0f);
    controls->SetInput(ship, cString("Repair"), 0, KeyRef(19), 1.0f);
    controls->SetInput(cString("Menu"), cString("Back"), 0, KeyRef(1), 1.0f);
    controls->SetSensitivity(ship, cString("Mouse"), 1.5f);
    // Fire names only its second slot: the first is cleared; Repair, Menu and Mouse are not named.
    folder.Write(
        "Presets/Part.preset",
        PresetFileBytes("Preset = { Ship = { inputSettings = { Fire = { [1] = { deviceType = 0, deviceIdx = 0, "
                        "key = 44 } } }, sensitivitySettings = { Flip = -1 } } }"));
    cControlPresetFiles presets;
    ASSERT_TRUE(presets.Apply(cString("Presets/Part.preset"), *controls)) << presets.ErrorText().CStr();
    EXPECT_EQ(Key("Ship", "Fire", 0), -1);
    EXPECT_EQ(Key("Ship", "Fire", 1), 44);
    EXPECT_EQ(Key("Ship", "Repair", 0), 19);
    EXPECT_EQ(Key("Menu", "Back", 0), 1);
    EXPECT_FLOAT_EQ(Sensitivity("Mouse"), 1.5f);
    EXPECT_FLOAT_EQ(Sensitivity("Flip"), -1.0f);
}

TEST_F(ControlPresetTest, HostilePresetsAreRefusedAndChangeNothing) {
    const cString ship("Ship");
    controls->SetInput(ship, cString("Fire"), 0, KeyRef(57), 1.0f);
    const std::string sets = "Preset = { Ship = { inputSettings = { Fire = { [0] = { deviceType = 0, key = 2 } } } } }";
    std::string huge = PresetFileBytes(sets);
    huge.append(cControlPresetFiles::kMaxFileSize, static_cast<char>(ScrambleScriptByte(' ')));
    struct Case {
        const char* what;
        std::string bytes;
    } const cases[] = {
        {"wrong header", "CONTROL_PRESET\x02" + PresetFileBytes(sets).substr(15)},
        // Any other 15 bytes ending in the byte 1 would descramble the rest just as well.
        {"another header", "CONTROL_PRESEX\x01" + PresetFileBytes(sets).substr(15)},
        {"no header", PresetFileBytes(sets).substr(15)},
        {"plain text behind the header", std::string(cControlPresetFiles::kHeader) + sets},
        {"calls os.execute", PresetFileBytes("os.execute('touch " + folder.Path() + "ran') " + sets)},
        {"opens a file", PresetFileBytes("io.open('" + folder.Path() + "ran', 'w') " + sets)},
        {"loads more code", PresetFileBytes("loadstring('x = 1')() " + sets)},
        {"loops", PresetFileBytes(sets + " while true do end")},
        {"grows without end", PresetFileBytes("local t = {} local i = 1 while true do t[i] = {i, i} i = i + 1 end")},
        {"huge", huge},
        {"no Preset table", PresetFileBytes("Other = { Ship = {} }")},
        {"Preset is a function", PresetFileBytes("Preset = function() end")},
        {"empty", std::string()},
    };
    for (const Case& c : cases) {
        folder.Write("Presets/Bad.preset", c.bytes);
        cControlPresetFiles presets;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(presets.Apply(cString("Presets/Bad.preset"), *controls)) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << c.what;
        EXPECT_GT(presets.ErrorText().Length(), 0) << c.what;
        EXPECT_EQ(Key("Ship", "Fire", 0), 57) << c.what;
        EXPECT_FALSE(folder.Exists("ran")) << c.what;
    }
    cControlPresetFiles presets;
    EXPECT_FALSE(presets.Apply(cString("Presets/Missing.preset"), *controls));
}
