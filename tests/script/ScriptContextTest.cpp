#include "script/ScriptContext.h"

#include "script/ScriptScramble.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// The type name of the global name in the context's state.
std::string GlobalType(cScriptContext& context, const char* name) {
    lua_State* state = context.State();
    lua_getglobal(state, name);
    const std::string type = lua_typename(state, lua_type(state, -1));
    lua_pop(state, 1);
    return type;
}

std::string GlobalText(cScriptContext& context, const char* name) {
    const cScriptValue value = context.Globals().Field(name);
    const char* text = value.IsString() ? value.ToString() : nullptr;
    return text ? text : "<none>";
}

class ScriptContextTest : public ::testing::Test {
protected:
    cScriptFolder folder;
    cScriptErrorCapture errors;
};

} // namespace

TEST_F(ScriptContextTest, LibraryMasksOpenTheirLibrariesOnly) {
    struct cCase {
        int32_t mask;
        const char* present;
        const char* absent;
    };
    const cCase cases[] = {
        {0, "coroutine", "table os string math package io debug require"},
        {1, "coroutine", "table os string math package io debug require"},
        {4, "table", "os string math package"},
        {65, "math", "table os string"},
        {101, "table string math", "os io debug package"},
        {255, "package io os debug require", ""},
    };
    for (const cCase& c : cases) {
        cScriptContext context;
        ASSERT_TRUE(context.Open(c.mask));
        EXPECT_EQ(GlobalType(context, "print"), "function") << c.mask;
        std::istringstream present(c.present);
        for (std::string name; present >> name;)
            EXPECT_NE(GlobalType(context, name.c_str()), "nil") << c.mask << " " << name;
        std::istringstream absent(c.absent);
        for (std::string name; absent >> name;)
            EXPECT_EQ(GlobalType(context, name.c_str()), "nil") << c.mask << " " << name;
        EXPECT_EQ(context.GetTop(), 0);
    }
}

TEST_F(ScriptContextTest, OpenRunsTheFixedChunksAndThePrelude) {
    folder.Write("Scripts/Fundamentals.lua", "FromPrelude = 'yes'\n");
    struct cCase {
        bool compat;
        const char* region;
        const char* expected;
    };
    const cCase cases[] = {{false, "usa", "USA"},   {true, "Eu", "EU"},    {false, "JAP", "JAP"},
                           {false, "UK", "<none>"}, {false, "", "<none>"}, {false, nullptr, "<none>"}};
    for (const cCase& c : cases) {
        cScriptContext::SetControllerCompat(c.compat);
        cScriptContext::SetRegion(c.region);
        cScriptContext context;
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
        EXPECT_TRUE(context.Globals().Field("PC").ToBoolOr(false));
        EXPECT_EQ(context.Globals().Field("X360COMP").ToBoolOr(!c.compat), c.compat);
        EXPECT_EQ(GlobalText(context, "REGION"), c.expected);
        EXPECT_EQ(GlobalType(context, "DoFile"), "function");
        EXPECT_EQ(GlobalText(context, "FromPrelude"), "yes");
        EXPECT_EQ(context.GetTop(), 0);
    }
    EXPECT_EQ(errors.Count(), 0);
}

TEST_F(ScriptContextTest, AFailingPreludeIsReportedAndTheStateStillOpens) {
    folder.Write("scripts/fundamentals.lua", "Before = 1\nerror('prelude broke')\nAfter = 1\n");
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    EXPECT_TRUE(errors.Has("Scripts\\fundamentals.lua", "prelude broke"));
    EXPECT_EQ(context.Globals().Field("Before").ToIntOr(0), 1);
    EXPECT_TRUE(context.Globals().Field("After").IsNil());
    EXPECT_EQ(GlobalType(context, "DoFile"), "function");
    EXPECT_EQ(context.GetTop(), 0);
}

TEST_F(ScriptContextTest, MissingAndEmptyFilesRunNothing) {
    folder.Write("Scripts/Empty.lua", "");
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    EXPECT_EQ(context.RunFile("Scripts\\Missing.lua", false), 0);
    EXPECT_EQ(context.RunFile("scripts\\empty.LUA", false), 0);
    EXPECT_EQ(context.GetTop(), 0);
    EXPECT_EQ(errors.Count(), 0);
}

TEST_F(ScriptContextTest, RunFileAllRunsTheBaseFileThenItsContentVariants) {
    folder.Write("Scripts/DataTables/Units.lua", "Order = (Order or '') .. 'base '\n");
    folder.Write("Scripts/DataTables/Units_PackA.lua", "Order = Order .. 'A '\n");
    folder.FileSystem()->AddContentName("PackA");
    folder.FileSystem()->AddContentName("PackB");
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    context.RunFileAll("Scripts\\DataTables\\Units.lua", false);
    EXPECT_EQ(GlobalText(context, "Order"), "base A ");
}

TEST_F(ScriptContextTest, DoFileRunsAFileAndReturnsNothing) {
    folder.Write("Scripts/Data/Defs.lua", "X = 1\nreturn 5, 6\n");
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    ASSERT_EQ(context.DoString("Count = select('#', DoFile('Scripts\\\\Data\\\\DEFS.lua'))"), 0);
    EXPECT_EQ(context.Globals().Field("X").ToIntOr(0), 1);
    EXPECT_EQ(context.Globals().Field("Count").ToIntOr(-1), 0);
    EXPECT_EQ(context.GetTop(), 0);
}

TEST_F(ScriptContextTest, AFailingFileIsReportedAndLoadingGoesOn) {
    folder.Write("Scripts/Bad.lua", "Partial = 1\nlocal t = nil\nt.x = 1\nNever = 1\n");
    folder.Write("Scripts/Syntax.lua", "Broken = = 1\n");
    folder.Write("Scripts/Good.lua", "Good = 1\nreturn 7\n");
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    EXPECT_NE(context.RunFile("Scripts\\Bad.lua", false), 0);
    EXPECT_NE(context.RunFile("Scripts\\Syntax.lua", false), 0);
    EXPECT_EQ(context.GetTop(), 0);
    EXPECT_EQ(context.RunFile("Scripts\\Good.lua", false), 0);
    EXPECT_EQ(context.GetTop(), 1) << "a chunk's results stay on the stack";

    EXPECT_EQ(errors.Count(), 2);
    EXPECT_TRUE(errors.Has("Scripts\\Bad.lua", "attempt to index"));
    EXPECT_TRUE(errors.Has("Scripts\\Syntax.lua", "unexpected symbol"));
    EXPECT_EQ(context.Globals().Field("Partial").ToIntOr(0), 1);
    EXPECT_TRUE(context.Globals().Field("Never").IsNil());
    EXPECT_EQ(context.Globals().Field("Good").ToIntOr(0), 1);
}

TEST_F(ScriptContextTest, DoFileHandsItsErrorToTheCallingScript) {
    folder.Write("Scripts/Fails.lua", "error('inner failure')\n");
    folder.Write("Scripts/Outer.lua", "First = 1\nDoFile('Scripts/Fails.lua')\nSecond = 1\n");
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));

    // Inside a script's own pcall the error reaches that pcall, and nothing else sees it.
    ASSERT_EQ(context.DoString("Ok, Message = pcall(DoFile, 'Scripts/Fails.lua')"), 0);
    EXPECT_FALSE(context.Globals().Field("Ok").ToBoolOr(true));
    EXPECT_NE(GlobalText(context, "Message").find("inner failure"), std::string::npos);
    EXPECT_EQ(errors.Count(), 0);

    // At the top of a file it stops that file, which is reported once.
    EXPECT_NE(context.RunFile("Scripts\\Outer.lua", false), 0);
    EXPECT_EQ(errors.Count(), 1);
    EXPECT_TRUE(errors.Has("Scripts\\Outer.lua", "inner failure"));
    EXPECT_EQ(context.Globals().Field("First").ToIntOr(0), 1);
    EXPECT_TRUE(context.Globals().Field("Second").IsNil());
    EXPECT_EQ(context.GetTop(), 0);
}

TEST_F(ScriptContextTest, StringsAndBuffersReportTheirStatus) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    EXPECT_NE(context.DoString("x = "), 0);
    EXPECT_EQ(context.GetTop(), 1);
    EXPECT_TRUE(context.Globals().Field("x").IsNil());
    lua_settop(context.State(), 0);

    const std::string failing = "error('buffer failure')";
    EXPECT_TRUE(context.DoBufferProtected(failing.data(), static_cast<int32_t>(failing.size())));
    EXPECT_EQ(context.GetTop(), 1);
    lua_settop(context.State(), 0);
    EXPECT_EQ(errors.Count(), 0);

    EXPECT_NE(context.DoBuffer(failing.data(), static_cast<int32_t>(failing.size())), 0);
    EXPECT_TRUE(errors.Has("DoBuffer", "buffer failure"));
    EXPECT_EQ(context.GetTop(), 0);

    const std::string good = "Y = 3 return 1, 2";
    EXPECT_EQ(context.DoBuffer(good.data(), static_cast<int32_t>(good.size())), 0);
    EXPECT_EQ(context.GetTop(), 2);
    EXPECT_FALSE(context.DoBufferProtected(good.data(), static_cast<int32_t>(good.size())));
}

TEST_F(ScriptContextTest, ScrambledPresetsLoadDescrambled) {
    std::string file = "CONTROL_PRESET";
    file += '\x01';
    for (const char c : std::string("Preset={Keys={Fire=\"space\"},Count=2}"))
        file += static_cast<char>(ScrambleScriptByte(static_cast<uint8_t>(c)));
    folder.Write("Presets/Mine.preset", file);
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    EXPECT_EQ(context.RunFile("Presets/Mine.preset", true), 0);
    bool found = false;
    cScriptValue value;
    context.Globals().FieldPath(value, "Preset.Keys.Fire", found);
    EXPECT_TRUE(found);
    EXPECT_TRUE(value.Equals("space"));
    value.Release();
    EXPECT_EQ(errors.Count(), 0);
}

TEST_F(ScriptContextTest, CloseEmptiesTheHandlesStillHeld) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    cScriptValue value = context.Globals().Field("print");
    EXPECT_TRUE(value.IsFunction());
    context.Close();
    EXPECT_TRUE(value.IsInvalid());
    EXPECT_EQ(context.State(), nullptr);
}
