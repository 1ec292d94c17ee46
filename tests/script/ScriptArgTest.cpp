#include "script/ScriptArg.h"

#include "script/ScriptArgList.h"
#include "script/ScriptState.h"

#include <gtest/gtest.h>

namespace {

class ScriptArgTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(state.Create()); }

    // The text of the value pushed by arg, as a script sees it.
    std::string Pushed(const cScriptArg& arg) {
        const int32_t top = state.GetTop();
        arg.Push(state);
        EXPECT_EQ(state.GetTop(), top + 1) << "every argument pushes exactly one value";
        lua_setglobal(state.Get(), "pushed");
        cString error;
        cScriptArgList results;
        EXPECT_EQ(state.DoString("return Describe(pushed)", &results, &error, 2), 0) << error.CStr();
        return results.Count() == 1 ? results[0].String().CStr() : "";
    }

    cScriptState state;
};

} // namespace

TEST_F(ScriptArgTest, EveryTypePushesOneValue) {
    ASSERT_EQ(state.DoString("thisTable = {['37'] = {name = 'ship'}, ['0'] = {name = 'none'}}\n"
                             "function Describe(v)\n"
                             "  if type(v) == 'table' then\n"
                             "    local keys = {}\n"
                             "    for k, x in pairs(v) do keys[#keys + 1] = type(k) .. ':' .. tostring(k) .. '=' .. "
                             "Describe(x) end\n"
                             "    table.sort(keys)\n"
                             "    return '{' .. table.concat(keys, ',') .. '}'\n"
                             "  end\n"
                             "  return type(v) .. ':' .. tostring(v)\n"
                             "end",
                             nullptr, nullptr, 2),
              0);
    cScriptMap inner;
    inner[cScriptKey::FromString("z")] = cScriptArg::FromNumber(1);
    cScriptMap map;
    map[cScriptKey::FromInt(1)] = cScriptArg::FromNumber(2.5f);
    map[cScriptKey::FromString("s")] = cScriptArg::FromString("text");
    map[cScriptKey::FromString("sub")] = cScriptArg::FromMap(inner);
    map[cScriptKey::FromString("skipped")] = cScriptArg::FromBool(true);

    EXPECT_EQ(Pushed(cScriptArg::FromNumber(3)), "number:3");
    EXPECT_EQ(Pushed(cScriptArg::FromString("hi")), "string:hi");
    EXPECT_EQ(Pushed(cScriptArg::FromString(cString())), "string:");
    EXPECT_EQ(Pushed(cScriptArg::FromBool(false)), "boolean:false");
    EXPECT_EQ(Pushed(cScriptArg::FromEntityId(37)), "{string:name=string:ship}");
    EXPECT_EQ(Pushed(cScriptArg::FromEntityId(0)), "nil:nil") << "id 0 is no entity, whatever thisTable holds";
    EXPECT_EQ(Pushed(cScriptArg::FromEntityId(5)), "nil:nil");
    EXPECT_EQ(Pushed(cScriptArg::Nil()), "nil:nil");
    EXPECT_EQ(Pushed(cScriptArg()), "nil:nil");
    EXPECT_EQ(Pushed(cScriptArg::FromPointer(nullptr)).rfind("userdata:", 0), 0u);
    EXPECT_EQ(Pushed(cScriptArg::FromMap(map)),
              "{number:1=number:2.5,string:s=string:text,string:sub={string:z=number:1}}");

    // Without a table "thisTable" an entity pushes nil instead of raising.
    ASSERT_EQ(state.DoString("thisTable = 4", nullptr, nullptr, 2), 0);
    EXPECT_EQ(Pushed(cScriptArg::FromEntityId(37)), "nil:nil");
    EXPECT_EQ(state.GetTop(), 0);
}

TEST_F(ScriptArgTest, TextForms) {
    cScriptMap map;
    map[cScriptKey::FromString("x")] = cScriptArg::FromString("s");
    map[cScriptKey::FromInt(2)] = cScriptArg::FromNumber(20);
    map[cScriptKey::FromInt(1)] = cScriptArg::FromNumber(10);
    map[cScriptKey::FromString("n")] = cScriptArg::Nil();
    struct cCase {
        cScriptArg arg;
        const char* shortText;
        const char* fullText;
    };
    const cCase cases[] = {
        {cScriptArg::FromNumber(1.5f), "1.500000", "1.500000"},
        {cScriptArg::FromString("a"), "\"a\"", "\"a\""},
        {cScriptArg::FromBool(true), "", ""},
        {cScriptArg::FromEntityId(3), "", ""},
        {cScriptArg::FromPointer(nullptr), "", " <C Ptr>"},
        {cScriptArg::Nil(), "", "<NIL>"},
        {cScriptArg(), "", ""},
        {cScriptArg::FromMap(map), "{Map}", "{1=10.000000;2=20.000000;n=<NIL>;x=\"s\";}"},
    };
    for (const cCase& c : cases) {
        EXPECT_STREQ(c.arg.GetText().CStr(), c.shortText);
        cString full("|");
        c.arg.AppendText(full);
        EXPECT_STREQ(full.CStr(), (std::string("|") + c.fullText).c_str());
    }
}

TEST_F(ScriptArgTest, KeysSortIntegersFirstThenBytes) {
    const cScriptKey keys[] = {cScriptKey::FromInt(-5),     cScriptKey::FromInt(3),
                               cScriptKey::FromString(""),  cScriptKey::FromString("B"),
                               cScriptKey::FromString("a"), cScriptKey::FromString("\xe9")};
    for (size_t i = 0; i < std::size(keys); ++i)
        for (size_t j = 0; j < std::size(keys); ++j)
            EXPECT_EQ(keys[i] < keys[j], i < j) << i << " " << j;
    EXPECT_STREQ(cScriptKey::FromInt(-5).GetText().CStr(), "-5");
}

TEST_F(ScriptArgTest, CopiesAreDeepAndSettersReplace) {
    cScriptMap map;
    map[cScriptKey::FromInt(1)] = cScriptArg::FromString("kept");
    cScriptArg original = cScriptArg::FromMap(map);
    cScriptArg copy = original;
    original.SetNumber(4);
    ASSERT_NE(copy.Map(), nullptr);
    EXPECT_STREQ(copy.Map()->at(cScriptKey::FromInt(1)).String().CStr(), "kept");
    EXPECT_EQ(original.Map(), nullptr);
    EXPECT_EQ(original.Number(), 4.0f);

    // A value taken from inside the argument's own map.
    copy = copy.Map()->at(cScriptKey::FromInt(1));
    EXPECT_STREQ(copy.String().CStr(), "kept");
    // Assigned to itself, through a second name (the compiler would take a plain `copy = copy` for a slip).
    const cScriptArg& same = copy;
    copy = same;
    EXPECT_STREQ(copy.String().CStr(), "kept");
    copy.SetString(copy.String());
    EXPECT_STREQ(copy.String().CStr(), "kept");
    copy.SetEntity(nullptr);
    EXPECT_EQ(copy.Type(), cScriptArg::kTypeEntity);
    EXPECT_EQ(copy.EntityId(), 0);
}

TEST(ScriptArgNil, SetNilFreesTheValueAndMakesNil) {
    cScriptArg text = cScriptArg::FromString(cString("freed"));
    text.SetNil();
    EXPECT_EQ(text.Type(), cScriptArg::kTypeNil);
    EXPECT_EQ(text.String().Length(), 0);

    cScriptMap map;
    map[cScriptKey::FromInt(1)] = cScriptArg::FromNumber(2.0f);
    cScriptArg table = cScriptArg::FromMap(map);
    table.SetNil();
    EXPECT_EQ(table.Type(), cScriptArg::kTypeNil);
    EXPECT_EQ(table.Map(), nullptr);

    cScriptArg nil = cScriptArg::Nil();
    nil.SetNil();
    EXPECT_EQ(nil.Type(), cScriptArg::kTypeNil);
    // Assigning a nil keeps the target nil and drops what it held.
    cScriptArg target = cScriptArg::FromString(cString("old"));
    target = nil;
    EXPECT_EQ(target.Type(), cScriptArg::kTypeNil);
    EXPECT_EQ(target.String().Length(), 0);
}
