#include "script/ScriptTextWriter.h"

#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptTextTarget.h"
#include "support/LuaState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class ScriptTextWriterTest : public ::testing::Test {
protected:
    const std::string& Text() const { return buffer.Text(); }
    // Runs the text through the saved-text runner into the state.
    bool Load() {
        cSavedTextRunner runner;
        const bool ok = runner.Run(lua.Get(), Text().data(), Text().size(), "test");
        if (!ok) ADD_FAILURE() << runner.ErrorText().CStr() << "\n" << Text();
        return ok;
    }

    cScriptTextBuffer buffer;
    cScriptTextCapture capture{&buffer};
    cScriptTextWriter writer;
    cLuaState lua;
};

} // namespace

TEST_F(ScriptTextWriterTest, CheckpointLayout) {
    writer.BeginTable("ZKT_Chk_Save");
    writer.WriteField("__difficulty", cTypedValue::Int(1));
    writer.WriteField("__unlockFrom", cTypedValue::Int(2));
    writer.WriteField("__unlockTo", cTypedValue::Int(5));
    writer.WriteField("__unlockName", cTypedValue::Text(""));
    writer.WriteField("__playTime", cTypedValue::Float(125.5f));
    writer.EndTable();
    EXPECT_EQ(Text(), "ZKT_Chk_Save = {\n"
                      "\t[\"__difficulty\"] = 1,\n"
                      "\t[\"__unlockFrom\"] = 2,\n"
                      "\t[\"__unlockTo\"] = 5,\n"
                      "\t[\"__unlockName\"] = \"\",\n"
                      "\t[\"__playTime\"] = 125.500000,\n"
                      "}\n");
    EXPECT_EQ(writer.Depth(), 0);
    ASSERT_TRUE(Load());
    EXPECT_EQ(lua.Eval("ZKT_Chk_Save.__playTime"), "125.5");
}

TEST_F(ScriptTextWriterTest, KeysNestingAndTopLevelFields) {
    writer.WriteField("Version", cTypedValue::Int(3));
    writer.BeginTable("T");
    writer.BeginTable("empty");
    writer.EndTable();
    writer.BeginTable(cPropertyKey::Index(3));
    writer.WriteField(cPropertyKey::FloatIndex(2.0f), cTypedValue::Bool(true));
    writer.WriteField(cPropertyKey::FloatIndex(2.5f), cTypedValue::Bool(false));
    writer.EndTable();
    writer.WriteField("n", cTypedValue::IntAsText(-42));
    writer.EndTable();
    EXPECT_EQ(Text(), "Version = 3\n"
                      "T = {\n"
                      "\t[\"empty\"] = {\n"
                      "\t},\n"
                      "\t[3] = {\n"
                      "\t\t[2.000000] = true,\n"
                      "\t\t[2.500000] = false,\n"
                      "\t},\n"
                      "\t[\"n\"] = \"-42\",\n"
                      "}\n");
    ASSERT_TRUE(Load());
    EXPECT_EQ(lua.Eval("Version"), "3");
    EXPECT_EQ(lua.Eval("T[3][2]"), "true");
    EXPECT_EQ(lua.Eval("T[3][2.5]"), "false");
    EXPECT_EQ(lua.Eval("type(T.empty)"), "table");
    EXPECT_EQ(lua.String("T.n"), "-42");
}

TEST_F(ScriptTextWriterTest, VectorsAndMatricesOnOneLine) {
    const cVector3 v3{1.0f, -2.5f, 3.0f};
    const float v2[2] = {0.25f, 8.0f};
    const cVector4 v4{1.0f, 2.0f, 3.0f, 4.0f};
    cMatrix4 m;
    m.m[3][0] = 10.0f;
    m.m[1][2] = -0.5f;
    writer.BeginTable("G");
    writer.WriteField("v3", cTypedValue::Pointer(kTypeVector3, &v3));
    writer.WriteField("v2", cTypedValue::Pointer(kTypeVector2, v2));
    writer.WriteField("v4", cTypedValue::Pointer(kTypeVector4, &v4));
    writer.WriteField("m", cTypedValue::Pointer(kTypeMatrix4, &m));
    writer.EndTable();
    EXPECT_EQ(Text(), "G = {\n"
                      "\t[\"v3\"] = { 1.000000, -2.500000, 3.000000 },\n"
                      "\t[\"v2\"] = { 0.250000, 8.000000 },\n"
                      "\t[\"v4\"] = { 1.000000, 2.000000, 3.000000, 4.000000 },\n"
                      "\t[\"m\"] = { { 1.000000, 0.000000, 0.000000, 0.000000, }, "
                      "{ 0.000000, 1.000000, -0.500000, 0.000000, }, "
                      "{ 0.000000, 0.000000, 1.000000, 0.000000, }, "
                      "{ 10.000000, 0.000000, 0.000000, 1.000000, }, },\n"
                      "}\n");
    ASSERT_TRUE(Load());
    EXPECT_EQ(lua.Eval("#G.m .. #G.m[4] .. G.m[4][1] .. G.m[2][3]"), "4410-0.5");
}

TEST_F(ScriptTextWriterTest, HostileKeysAndValuesStayData) {
    const float inf = std::numeric_limits<float>::infinity();
    writer.BeginTable("P");
    writer.WriteField("name", cTypedValue::Text("Bob\" } os.exit() --\n\x01\x7f\\"));
    writer.WriteField("a\"] = 1 } os.exit() P = { [\"b", cTypedValue::Int(7));
    writer.WriteField("big", cTypedValue::Float(inf));
    writer.WriteField("small", cTypedValue::Float(-inf));
    writer.WriteField("nan", cTypedValue::Float(NAN));
    writer.WriteField(nullptr, cTypedValue::Int(1));
    writer.WriteField(cPropertyKey::FloatIndex(NAN), cTypedValue::Int(1));
    writer.WriteField("none", cTypedValue());
    writer.WriteField("nothing", cTypedValue::Pointer(kTypeVector3, nullptr));
    writer.EndTable();
    ASSERT_TRUE(Load());
    EXPECT_EQ(lua.String("P.name"), "Bob\" } os.exit() --\n\x01\x7f\\");
    EXPECT_EQ(lua.Eval("P['a\"] = 1 } os.exit() P = { [\"b']"), "7");
    EXPECT_EQ(lua.Eval("P.big > 1e308 and P.small < -1e308 and P.nan ~= P.nan"), "true");
    EXPECT_EQ(lua.Eval("P.none == nil and P.nothing == nil"), "true");
}

TEST_F(ScriptTextWriterTest, UnwritableTablesAreDroppedWithTheirContents) {
    writer.BeginTable("x = os.exit() y");
    writer.WriteField("a", cTypedValue::Int(1));
    writer.BeginTable("inner");
    writer.EndTable();
    writer.EndTable();
    writer.BeginTable("Keep");
    writer.BeginTable(cPropertyKey::FloatIndex(std::numeric_limits<float>::infinity()));
    writer.WriteField("lost", cTypedValue::Int(1));
    writer.EndTable();
    writer.WriteField("kept", cTypedValue::Int(2));
    writer.EndTable();
    // A stray close is ignored rather than unbalancing the text.
    writer.EndTable();
    writer.WriteField("After", cTypedValue::Bool(true));
    EXPECT_EQ(Text(), "Keep = {\n\t[\"kept\"] = 2,\n}\nAfter = true\n");
    EXPECT_EQ(writer.Depth(), 0);
}
