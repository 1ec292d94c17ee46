#include "script/ScriptTextFileWriter.h"

#include "script/SavedTextRunner.h"
#include "script/ScriptScramble.h"
#include "script/ScriptScrambledFileWriter.h"
#include "script/ScriptTextTarget.h"
#include "support/LuaState.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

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

// What reading with descrambling makes of a file: the header up to and including its first byte of
// value 1 becomes blanks, every later byte is descrambled.
std::string Descramble(const std::string& bytes) {
    std::string text = bytes;
    const size_t header = text.find('\x01');
    const size_t start = header == std::string::npos ? 0 : header + 1;
    for (size_t i = 0; i < start; ++i)
        text[i] = ' ';
    for (size_t i = start; i < text.size(); ++i)
        text[i] = static_cast<char>(DescrambleScriptByte(static_cast<uint8_t>(text[i])));
    return text;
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
    const std::string path = folder.Path() + "test.preset";
    {
        cScriptScrambledFileWriter writer(cString(path.c_str()));
        writer.WriteRawText("CONTROL_PRESET\x01");
        WriteState(writer);
    }
    const std::string bytes = folder.Read("test.preset");
    ASSERT_EQ(bytes.compare(0, 15, "CONTROL_PRESET\x01"), 0);
    // The byte that ends the header never occurs in the scrambled text behind it.
    EXPECT_EQ(bytes.find('\x01', 15), std::string::npos);
    const std::string text = Descramble(bytes);
    EXPECT_EQ(text.substr(15),
              "Keys={[\"name\"]=\"My\\032\\032Preset\\009one\",[\"fire\"]=32,[\"axis\"]={[1]=-0.500000,},}Count=2");

    cLuaState lua;
    cSavedTextRunner runner;
    ASSERT_TRUE(runner.Run(lua.Get(), text.data(), text.size())) << runner.ErrorText().CStr();
    EXPECT_EQ(lua.String("Keys.name"), "My  Preset\tone");
    EXPECT_EQ(lua.Eval("Keys.fire + Keys.axis[1] + Count"), "33.5");
}

TEST(ScriptTextFileWriter, ScrambleStepIsOneByteForOne) {
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(DescrambleScriptByte(ScrambleScriptByte(static_cast<uint8_t>(b))), b);
    EXPECT_NE(ScrambleScriptByte('{'), '{');
}
