#include "script/ScriptTableText.h"

#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptEntityCallbacks.h"
#include "script/ScriptTextTarget.h"
#include "support/LuaState.h"

#include <gtest/gtest.h>

namespace {

class ScriptTableTextTest : public ::testing::Test {
protected:
    // The value of a Lua expression written as ScriptTableWriteValue writes it.
    std::string ValueText(const std::string& expression) {
        EXPECT_EQ(luaL_dostring(lua.Get(), ("return " + expression).c_str()), 0) << expression;
        std::string out;
        ScriptTableWriteValueAt(out, lua.Get(), -1);
        lua_settop(lua.Get(), 0);
        return out;
    }
    // The table of a Lua expression written as the mission save writes a global: "X =\n" and the table.
    std::string TableText(const std::string& expression, int32_t budget) {
        buffer.Clear();
        EXPECT_EQ(luaL_dostring(lua.Get(), ("return " + expression).c_str()), 0) << expression;
        cScriptTextTarget::Get().Write("X =\n");
        ScriptTableWriteAt(lua.Get(), -1, 0, budget);
        lua_settop(lua.Get(), 0);
        return buffer.Text();
    }

    cScriptTextBuffer buffer;
    cScriptTextCapture capture{&buffer};
    cLuaState lua;
};

} // namespace

TEST_F(ScriptTableTextTest, ValueTexts) {
    const struct {
        const char* expression;
        const char* text;
    } rows[] = {
        {"nil", "nil"},
        {"false", "false"},
        {"7", "7"},
        {"-2.0", "-2"},
        {"0.1", "0.100000"},
        {"2^31", "2147483648"},
        {"-2^40", "-1099511627776"},
        {"1/0", "1/0"},
        {"0/0", "0/0"},
        {"'a\"b\\\\c\\n'", "\"a\\\"b\\\\c\\010\""},
        {"coroutine.create(function() end)", "\"_other_type:_thread_\""},
        {"{}", "\"_other_type:_table_\""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ValueText(row.expression), row.text) << row.expression;

    lua_pushlightuserdata(lua.Get(), nullptr);
    std::string nullPointer;
    ScriptTableWriteValueAt(nullPointer, lua.Get(), -1);
    EXPECT_EQ(nullPointer, "\"_ptr_x_\"");
    lua_settop(lua.Get(), 0);

    // The function marker carries the whole pointer, not its low 32 bits.
    ASSERT_EQ(luaL_dostring(lua.Get(), "return print"), 0);
    const std::string expected =
        "\"_function_" + std::to_string(reinterpret_cast<uintptr_t>(lua_topointer(lua.Get(), -1))) + "_\"";
    lua_settop(lua.Get(), 0);
    EXPECT_EQ(ValueText("print"), expected);
}

TEST_F(ScriptTableTextTest, TableLayout) {
    EXPECT_EQ(TableText("{}", 16), "X =\n{\n}\n");
    EXPECT_EQ(TableText("{ 1, { c = 's' } }", 16), "X =\n"
                                                   "{\n"
                                                   "\t[1] = 1,\n"
                                                   "\t[2] =\n"
                                                   "\t{\n"
                                                   "\t\t[\"c\"] = \"s\",\n"
                                                   "\t},\n"
                                                   "}\n");
    EXPECT_EQ(TableText("{ { 1 } }", 0), "X =\n"
                                         "{\n"
                                         "\t[1] =\n"
                                         "\t\tnil, -- too deep recursion\n"
                                         "}\n");
    EXPECT_EQ(TableText("{ }", -1), "X =\n\tnil -- too deep recursion\n");
}

TEST_F(ScriptTableTextTest, TablesRoundTripThroughTheRunner) {
    ASSERT_TRUE(lua.Run("T = { name = 'quote\" back\\\\ line\\n \\1\\127', [3] = 2.5, [-7] = false, "
                        "['key \"]'] = { x = 16777216, y = -0.25 }, big = 3000000000, inf = -1/0 }\n"
                        "Deep = { } local t = Deep for i = 1, 20 do t.next = { level = i } t = t.next end"));
    std::string text = TableText("T", 16);
    text += "D =\n";
    lua_getglobal(lua.Get(), "Deep");
    buffer.Clear();
    ScriptTableWriteAt(lua.Get(), -1, 0, 16);
    lua_settop(lua.Get(), 0);
    text += buffer.Text();

    cLuaState restored;
    cSavedTextRunner runner;
    ASSERT_TRUE(runner.Run(restored.Get(), text.data(), text.size())) << runner.ErrorText().CStr() << "\n" << text;
    EXPECT_EQ(restored.String("X.name"), "quote\" back\\ line\n \x01\x7f");
    EXPECT_EQ(restored.Eval("X[3] .. tostring(X[-7]) .. X['key \"]'].x .. X['key \"]'].y"), "2.5false16777216-0.25");
    EXPECT_EQ(restored.Eval("X.big == 3e9 and X.inf < -1e308"), "true");
    // Sixteen levels below the top are kept; the seventeenth comes back as nil.
    std::string path = "D";
    for (int i = 0; i < 16; ++i)
        path += ".next";
    EXPECT_EQ(restored.Eval(path + ".level"), "16");
    EXPECT_EQ(restored.Eval(path + ".next"), "nil");
}

TEST_F(ScriptTableTextTest, ScriptValueForms) {
    static int entity = 0;
    SetScriptEntityCallbacks(nullptr, nullptr, [](void* e) { return e == &entity ? 37 : 0; });
    cScriptContext context;
    context.Attach(lua.Get());
    ASSERT_TRUE(lua.Run("T = { n = 2.5 }"));
    const cScriptValue globals = context.Globals();
    globals.SetFieldPointer("P", &entity);
    cString text;
    EXPECT_STREQ(ScriptTableWriteValue(text, globals.FieldText("P")).CStr(), "\"_ptr_37_\"");
    EXPECT_STREQ(ScriptTableWriteValue(text, globals.FieldText("T").FieldText("n")).CStr(), "2.500000");
    EXPECT_STREQ(ScriptTableWriteValue(text, cScriptValue()).CStr(), "\"_other_type:_none_\"");
    SetScriptEntityCallbacks(nullptr, nullptr, nullptr);

    buffer.Clear();
    ScriptTableWrite(globals.FieldText("T"), 0, 16);
    EXPECT_EQ(buffer.Text(), "{\n\t[\"n\"] = 2.500000,\n}\n");
    EXPECT_EQ(lua_gettop(lua.Get()), 0);
}
