#include "script/ScriptArgReaders.h"

#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ScriptArgReadersTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(context.Open(cScriptContext::kMaskBase)); }
    cScriptValue Global(const char* name) { return context.Globals().Field(name); }

    cScriptContext context;
};

TEST_F(ScriptArgReadersTest, PositionTables) {
    ASSERT_EQ(context.DoString("cases = {\n"
                               "  {x = 1, y = 2, z = 3},\n"
                               "  {X = 1, Y = 2, Z = 3},\n"
                               "  {x = 1, y = 2, z = 3, w = 4},\n"
                               "  {x = 1, y = 2},\n"
                               "  {x = '1', y = 2, z = 3},\n"
                               "  {},\n"
                               "  {1, 2, 3},\n"
                               "  {x = 1, y = 2, [3] = 3},\n"
                               "  7,\n"
                               "  {x = 1, y = 2, z = 3, X = 4},\n"
                               "}"),
              0);
    // The last: four pairs that all name a component ignoring case are still no position.
    const bool expected[] = {true, true, false, false, false, false, false, false, false, false};
    const cScriptValue cases = Global("cases");
    for (int32_t i = 0; i < 10; ++i) {
        const cScriptValue value = cases.Index(i + 1);
        EXPECT_EQ(IsScriptVector(value), expected[i]) << "case " << i + 1;
    }
    // Only the handle of the cases stays on the stack.
    EXPECT_EQ(context.GetTop(), 1);

    EXPECT_EQ(GetScriptVector(cases.Index(1)), (cVector3{1, 2, 3}));
    // Upper-case keys make a position table whose components the reader does not see.
    EXPECT_EQ(GetScriptVector(cases.Index(2)), (cVector3{0, 0, 0}));
    EXPECT_EQ(GetScriptVector(cases.Index(4)), (cVector3{1, 2, 0}));
    EXPECT_EQ(GetScriptVector(cases.Index(5)), (cVector3{1, 2, 3}));
    EXPECT_EQ(GetScriptVector(cases.Index(9)), (cVector3{0, 0, 0}));
    EXPECT_EQ(context.GetTop(), 1);

    context.Globals().SetFieldNewTable("out");
    PushScriptVector(Global("out"), 1.5f, -2, 0.25f);
    ASSERT_EQ(context.DoString("assert(out.x == 1.5 and out.y == -2 and out.z == 0.25)"), 0);
}

TEST_F(ScriptArgReadersTest, EntityTablesAndLists) {
    int first = 0, second = 0;
    ASSERT_EQ(context.DoString("a = {ID = 1}; b = {ID = 2}; none = {ID = 3}; plain = {Ptr = 'text'}\n"
                               "list = {a, b, none, plain}"),
              0);
    Global("a").SetFieldPointer("Ptr", &first);
    Global("b").SetFieldPointer("Ptr", &second);
    Global("none").SetFieldPointer("Ptr", nullptr);

    EXPECT_EQ(static_cast<void*>(GetScriptEntity(Global("a"))), &first);
    EXPECT_TRUE(IsScriptEntity(Global("b")));
    EXPECT_FALSE(IsScriptEntity(Global("none")));
    EXPECT_FALSE(IsScriptEntity(Global("plain")));
    EXPECT_EQ(GetScriptEntity(Global("plain")), nullptr);

    std::vector<SEntity*> entities(1, nullptr);
    GetScriptEntityList(entities, Global("list"));
    ASSERT_EQ(entities.size(), 5u);
    EXPECT_EQ(static_cast<void*>(entities[1]), &first);
    EXPECT_EQ(static_cast<void*>(entities[2]), &second);
    EXPECT_EQ(entities[3], nullptr);
    EXPECT_EQ(entities[4], nullptr);
    EXPECT_EQ(context.GetTop(), 0);
}

} // namespace
