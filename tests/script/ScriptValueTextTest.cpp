#include "script/ScriptValueText.h"

#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "support/LuaState.h"

#include <gtest/gtest.h>

namespace {

class ScriptValueTextTest : public ::testing::Test {
protected:
    ScriptValueTextTest() { context.Attach(lua.Get()); }

    cLuaState lua;
    cScriptContext context;
};

} // namespace

TEST_F(ScriptValueTextTest, TypeNames) {
    const char* names[] = {"none",  "nil",      "bool",     "lightuserdata", "number", "string",
                           "table", "function", "userdata", "thread",        "unknown"};
    for (int32_t type = -1; type <= 9; ++type)
        EXPECT_STREQ(ScriptTypeName(type).CStr(), names[type + 1]) << type;
    EXPECT_STREQ(ScriptTypeName(-2).CStr(), "unknown");
}

TEST_F(ScriptValueTextTest, TheTwoRenderings) {
    ASSERT_TRUE(lua.Run("V = { 3.0, 3.5, 'text', true, print, 2^31, -7 }"));
    const cScriptValue globals = context.Globals();
    const cScriptValue values = globals.FieldText("V");
    const struct {
        int32_t index;
        const char* text;
        const char* display;
        const char* typeName;
    } rows[] = {
        {1, "3.000000", "3", "number"},          {2, "3.500000", "3.500000", "number"},
        {3, "text", "text", "string"},           {4, "true", "true", "bool"},
        {5, "function", "function", "function"}, {6, "2147483648.000000", "2147483648", "number"},
        {7, "-7.000000", "-7", "number"},        {8, "nil", "nil", "nil"},
    };
    for (const auto& row : rows) {
        const cScriptValue value = values.Index(row.index);
        EXPECT_STREQ(value.ToText().CStr(), row.text) << row.index;
        EXPECT_STREQ(value.ToDisplayText().CStr(), row.display) << row.index;
        EXPECT_STREQ(value.TypeName().CStr(), row.typeName) << row.index;
    }
    EXPECT_STREQ(values.ToText().CStr(), "table");
    EXPECT_STREQ(globals.ToDisplayText().CStr(), "table");

    int target = 0;
    values.SetIndexPointer(9, &target);
    const cScriptValue pointer = values.Index(9);
    EXPECT_STREQ(pointer.ToText().CStr(), "lightuserdata");
    EXPECT_STREQ(pointer.ToDisplayText().CStr(), "ptr");

    const cScriptValue empty;
    EXPECT_STREQ(empty.ToText().CStr(), "none");
    EXPECT_STREQ(empty.ToDisplayText().CStr(), "none");
}

TEST_F(ScriptValueTextTest, PathTexts) {
    ASSERT_TRUE(lua.Run("a = { b = 7, list = { 'first', 'second' } }"));
    const int top = lua_gettop(lua.Get());
    const cScriptValue globals = context.Globals();
    EXPECT_STREQ(globals.PathToText("a.b").CStr(), "7");
    EXPECT_STREQ(globals.PathToText("a.c").CStr(), "nil");
    EXPECT_STREQ(globals.PathToText("a..b").CStr(), "invalid");
    EXPECT_STREQ(globals.PathToText("a.b.c").CStr(), "invalid");
    EXPECT_STREQ(globals.PathToText("a.list.2").CStr(), "second");
    EXPECT_EQ(lua_gettop(lua.Get()), top);
}
