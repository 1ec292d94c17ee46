#include "script/ScriptArgList.h"

#include "script/ScriptGlobalTableReader.h"
#include "script/ScriptState.h"

#include <gtest/gtest.h>

namespace {

class ScriptArgListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(state.Create());
        ASSERT_EQ(state.DoString("Unit = {10, 20, x = 'name', [2.7] = 'two', [true] = 'bool', f = print,"
                                 "deep = {a = {b = {c = 1}}}, co = coroutine.create(function() end)}",
                                 nullptr, nullptr, 2),
                  0);
        list.Attach(&state);
    }

    cScriptState state;
    cScriptArgList list;
};

} // namespace

TEST_F(ScriptArgListTest, ReadsEveryKindOfValue) {
    lua_State* lua = state.Get();
    lua_pushboolean(lua, 1);
    lua_pushboolean(lua, 0);
    lua_pushlightuserdata(lua, &list);
    lua_pushstring(lua, "text");
    lua_getglobal(lua, "print");
    lua_newuserdata(lua, 8);
    lua_pushnil(lua);
    lua_getglobal(lua, "Unit");
    lua_getfield(lua, -1, "co");
    list.ReadStack(-1, 4);
    ASSERT_EQ(list.Count(), 9);
    EXPECT_EQ(list[0].Type(), cScriptArg::kTypeNumber) << "a boolean reads as a number";
    EXPECT_EQ(list[0].Number(), 1.0f);
    EXPECT_EQ(list[1].Number(), 0.0f);
    EXPECT_EQ(list[2].Pointer(), &list);
    EXPECT_STREQ(list[3].String().CStr(), "text");
    EXPECT_STREQ(list[4].String().CStr(), "<Function>");
    EXPECT_EQ(list[5].Type(), cScriptArg::kTypeNil) << "a full userdata";
    EXPECT_EQ(list[6].Type(), cScriptArg::kTypeNil);
    EXPECT_EQ(list[8].Type(), cScriptArg::kTypeUnset) << "a thread";

    const cScriptMap* unit = list[7].Map();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->at(cScriptKey::FromInt(1)).Number(), 10.0f);
    EXPECT_EQ(unit->at(cScriptKey::FromInt(2)).Number(), 20.0f)
        << "the key 2.7 truncates to 2, and the first value read under a key stays";
    EXPECT_STREQ(unit->at(cScriptKey::FromInt(0)).String().CStr(), "bool");
    EXPECT_EQ(unit->count(cScriptKey::FromString("co")), 0u) << "entries read as unset are left out";
    EXPECT_EQ(lua_gettop(lua), 9);
}

TEST_F(ScriptArgListTest, DepthLimitCutsDeepTables) {
    lua_getglobal(state.Get(), "Unit");
    lua_getfield(state.Get(), -1, "deep");
    list.ReadResults(1, 2);
    ASSERT_EQ(list.Count(), 1);
    const cScriptArg& a = list[0].Map()->at(cScriptKey::FromString("a"));
    ASSERT_NE(a.Map(), nullptr);
    EXPECT_TRUE(a.Map()->empty());

    list.ReadResults(1, 0);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[1].Type(), cScriptArg::kTypeUnset) << "depth 0 reads nothing but still appends";
}

TEST_F(ScriptArgListTest, RangesOfTheStack) {
    for (int i = 1; i <= 3; ++i)
        lua_pushnumber(state.Get(), i);
    list.ReadResults(0, 4);
    EXPECT_EQ(list.Count(), 3);
    list.Attach(&state);
    EXPECT_EQ(list.Count(), 0) << "re-attaching clears";
    list.ReadResults(2, 4);
    EXPECT_EQ(list[0].Number(), 2.0f);
    list.ReadRange(-4, 0, 4);
    EXPECT_EQ(list.Count(), 5);
    list.ReadStack(5, 4);
    EXPECT_EQ(list.Count(), 10);
    EXPECT_EQ(list[9].Type(), cScriptArg::kTypeUnset) << "an index above the top";
    list.Detach();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.State(), nullptr);
}

TEST_F(ScriptArgListTest, GlobalTableReaderFetchesFieldsAndPopsThem) {
    lua_pushnumber(state.Get(), 99);
    {
        cScriptGlobalTableReader reader("Unit", list);
        EXPECT_TRUE(reader.IsValid());
        reader.Get("x");
        reader.Get("missing");
        reader.Get("1");
    }
    ASSERT_EQ(list.Count(), 3);
    EXPECT_STREQ(list[0].String().CStr(), "name");
    EXPECT_EQ(list[1].Type(), cScriptArg::kTypeNil);
    EXPECT_EQ(list[2].Type(), cScriptArg::kTypeNil) << "keys are strings";
    EXPECT_EQ(state.GetTop(), 1);
    {
        cScriptGlobalTableReader missing("NoTable", list);
        EXPECT_FALSE(missing.IsValid());
        missing.Get("x");
        cScriptGlobalTableReader notTable("print", list);
        EXPECT_FALSE(notTable.IsValid());
    }
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(state.GetTop(), 1);
}

TEST(ScriptValueArrayTest, GrowsByDoublingAndKeepsStorageWhenCleared) {
    cScriptValueArray array;
    array.Reserve(4);
    EXPECT_EQ(array.Capacity(), 4);
    for (int i = 0; i < 4; ++i)
        array.Add(cScriptArg::FromNumber(i));
    array.Add(array[0]);
    EXPECT_EQ(array.Capacity(), 8);
    EXPECT_EQ(array[4].Number(), 0.0f);
    array.Clear();
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.Capacity(), 8);
    array.Resize(10);
    EXPECT_EQ(array.Capacity(), 10);
    EXPECT_EQ(array[9].Type(), cScriptArg::kTypeUnset);

    cScriptValueArray copy;
    copy.Add(cScriptArg::FromString("old"));
    copy = array;
    EXPECT_EQ(copy.Count(), 10);
    cScriptValueArray empty;
    empty.Add(cScriptArg());
    EXPECT_EQ(empty.Capacity(), 1);
}
