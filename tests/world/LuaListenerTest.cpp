// A listener matches an argument list only of its own length: an event raised with a longer or
// shorter list than the listener's kind reaches nobody.
#include "world/LuaListener.h"

#include "script/ScriptValue.h"

#include <gtest/gtest.h>

TEST(LuaListenerTest, AnArgumentListOfAnotherLengthMatchesNothing) {
    // Without a table every matcher takes every value.
    const auto listener = LuaListener::Create(cString("INPUT"), cScriptValue());
    ASSERT_NE(listener, nullptr);
    ASSERT_EQ(listener->matchers.size(), 1u);
    EXPECT_TRUE(listener->Match({EventArg::Integer(3)}));
    EXPECT_FALSE(listener->Match({EventArg::Integer(3), EventArg::Integer(4)}));
    EXPECT_FALSE(listener->Match({}));
    EXPECT_EQ(LuaListener::Create(cString("inputs"), cScriptValue()), nullptr);
}
