#include "script/ClassTableRelease.h"

#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ClassTableReleaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBaseTable));
        ASSERT_TRUE(Run("function Keys(t)\n"
                        "  if type(t) ~= 'table' then return type(t) end\n"
                        "  local k = {}\n"
                        "  for key in pairs(t) do k[#k + 1] = tostring(key) end\n"
                        "  table.sort(k)\n"
                        "  return table.concat(k, ',')\n"
                        "end\n"));
    }

    bool Run(const std::string& text) {
        const int32_t top = context.GetTop();
        const bool ran = context.DoString(text.c_str()) == 0;
        lua_settop(context.State(), top);
        return ran;
    }

    std::string Keys(const char* name) {
        const int32_t top = context.GetTop();
        std::string keys = "<error>";
        if (context.DoString((std::string("return Keys(") + name + ")").c_str()) == 0)
            keys = lua_tostring(context.State(), -1);
        lua_settop(context.State(), top);
        return keys;
    }

    cScriptErrorCapture errors;
    cScriptContext context;
};

} // namespace

TEST_F(ClassTableReleaseTest, DropsOnlyWholeNumberKeysOfEntriesWithoutABooleanGot) {
    ASSERT_TRUE(Run("T = {}\n"
                    "T[1] = {Got = true}\n"
                    "T[2] = {}\n"
                    "T[3] = {Got = 'yes'}\n"
                    "T[5] = {Got = false}\n"
                    "T[7] = 42\n"
                    "T[-4] = {}\n"
                    "T[0] = {}\n"
                    "T.foo = {}\n"
                    "T['9'] = {}\n"
                    "T[2.5] = {}\n"
                    // A float keeps 8388608.5 as 8388608, which is built: the fraction must not
                    // drop it.
                    "T[8388608] = {Got = true}\n"
                    "T[8388608.5] = {}\n"
                    "T[2^31] = {}\n"
                    "T[-2^31 - 1] = {}\n"));
    ReleaseUnbuiltEntries(&context, "T");
    EXPECT_EQ(Keys("T"), "-2147483649,1,2.5,2147483648,5,8388608,8388608.5,9,foo");
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(context.GetTop(), 0);
}

TEST_F(ClassTableReleaseTest, AGlobalThatIsNoTableReleasesNothing) {
    for (const char* definition : {"T = nil", "T = 5", "T = 'DeviceClass'", "T = print", "T = {}"}) {
        SCOPED_TRACE(definition);
        ASSERT_TRUE(Run(std::string(definition) + "\nOther = {[1] = {}}"));
        ReleaseUnbuiltEntries(&context, "T");
        EXPECT_EQ(Keys("Other"), "1");
        EXPECT_EQ(context.GetTop(), 0);
    }
    EXPECT_EQ(errors.Count(), 0);
}

TEST_F(ClassTableReleaseTest, WholeTablesGoAndNothingRunsWithoutAState) {
    ASSERT_TRUE(Run("A = {x = {}} B = {y = {}}"));
    ReleaseScriptTable(&context, "A");
    EXPECT_EQ(Keys("A"), "nil");
    EXPECT_EQ(Keys("B"), "y");

    ReleaseScriptTable(nullptr, "B");
    ReleaseUnbuiltEntries(nullptr, "B");
    RunReleaseText(nullptr, "B = nil");
    cScriptContext closed;
    ReleaseScriptTable(&closed, "B");
    ReleaseUnbuiltEntries(&closed, "B");
    EXPECT_EQ(Keys("B"), "y");
}
