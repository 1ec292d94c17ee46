#include "script/ScriptTextFileWriter.h"

#include "files/FileSystemX86.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptScramble.h"
#include "script/ScriptScrambledFileWriter.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTextTarget.h"
#include "support/LuaState.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Writes a small preset-like state through any writer.
void WriteState(cPropertySink& writer) {
    writer.BeginTable("Keys");
    writer.WriteField("name", cTypedValue::Text("My  Preset\tone"));
    writer.WriteField("fire", cTypedValue::Int(32));
    writer.BeginTable("axis");
    writer.WriteField(cPropertyKey::Index(1), cTypedValue::Float(-0.5f));
    writer.EndTable();
    writer.EndTable();
    writer.WriteField("Count", cTypedValue::Int(2));
}

} // namespace

TEST(ScriptTextFileWriter, FileTextMatchesTheSaveText) {
    cTempFolder folder;
    cScriptTextBuffer buffer;
    cScriptTextCapture capture(&buffer);
    {
        cScriptTextFileWriter fileWriter(cString((folder.Path() + "plain.txt").c_str()));
        ASSERT_TRUE(fileWriter.IsOpen());
        WriteState(fileWriter);
        // A writer of the save text used between the file writer's calls is not affected by them.
        cScriptTextWriter textWriter;
        textWriter.WriteField("Between", cTypedValue::Bool(true));
    }
    EXPECT_EQ(buffer.Text(), "Between = true\n");
    buffer.Clear();
    cScriptTextWriter textWriter;
    WriteState(textWriter);
    EXPECT_EQ(folder.Read("plain.txt"), buffer.Text());

    cScriptTextFileWriter missing(cString((folder.Path() + "no/such/folder/x.txt").c_str()));
    EXPECT_FALSE(missing.IsOpen());
    WriteState(missing);
}

TEST(ScriptTextFileWriter, ScrambledFileReadsBackWithDescrambling) {
    cTempFolder folder;
    cFileSystemX86 fileSystem;
    fileSystem.Mount(folder.Path().c_str(), ".", 0, true, -1);
    std::filesystem::create_directories(folder.Path() + "Presets");
    {
        cScriptScrambledFileWriter writer(cString((folder.Path() + "Presets/test.preset").c_str()));
        writer.WriteRawText("CONTROL_PRESET\x01");
        WriteState(writer);
    }
    std::string bytes = folder.Read("Presets/test.preset");
    ASSERT_EQ(bytes.compare(0, 15, "CONTROL_PRESET\x01"), 0);
    // The byte that ends the header never occurs in the scrambled text behind it.
    EXPECT_EQ(bytes.find('\x01', 15), std::string::npos);
    DescrambleScriptText(bytes.data(), bytes.size());
    EXPECT_EQ(bytes, std::string(15, ' ') + "Keys={[\"name\"]=\"My\\032\\032Preset\\009one\",[\"fire\"]=32,"
                                            "[\"axis\"]={[1]=-0.500000,},}Count=2");

    // Through the saved-text runner and through the data scripts' own file runner alike.
    cLuaState lua;
    cSavedTextRunner runner;
    ASSERT_TRUE(runner.RunFile(lua.Get(), "presets/TEST.preset", true)) << runner.ErrorText().CStr();
    EXPECT_EQ(lua.String("Keys.name"), "My  Preset\tone");
    EXPECT_EQ(lua.Eval("Keys.fire + Keys.axis[1] + Count"), "33.5");
    EXPECT_FALSE(runner.RunFile(lua.Get(), "presets/missing.preset", true));

    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    EXPECT_EQ(context.RunFile("Presets/test.preset", true), 0);
    cString name;
    cScriptTableReader reader(context.Globals());
    reader.EnterTable("Keys");
    reader.Read("name", cTypedRef::String(&name));
    EXPECT_STREQ(name.CStr(), "My  Preset\tone");
}
