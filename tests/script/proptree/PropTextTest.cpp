#include "script/proptree/PropText.h"

#include <gtest/gtest.h>

#include <string>

// The three escapes of S texts become their characters; any other pair vanishes whole, and a
// lone backslash at the end is dropped.
TEST(PropText, UnescapeTable) {
    struct Case {
        const char* text;
        std::string expected;
    } const cases[] = {
        {nullptr, ""},
        {"", ""},
        {"plain text", "plain text"},
        {"a\\qb", "a\"b"},
        {"line\\nbreak", "line\nbreak"},
        {"a\\\\b", "a\\b"},
        {"a\\tb", "ab"},
        {"a\\Nb\\Qc", "abc"},
        {"\\\\n", "\\n"},
        {"end\\", "end"},
        {"\\", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnescapePropText(c.text), c.expected) << (c.text ? c.text : "(null)");
}

// Each call has its own result: a second call leaves the first one's text as it was.
TEST(PropText, UnescapeResultsAreIndependent) {
    const std::string first = UnescapePropText("one\\q");
    const std::string second = UnescapePropText("two");
    EXPECT_EQ(first, "one\"");
    EXPECT_EQ(second, "two");
}
