#include "script/LuaText.h"
#include "support/LuaState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

std::string Quoted(const std::string& bytes) {
    std::string out;
    AppendLuaQuoted(out, bytes.data(), bytes.size());
    return out;
}

} // namespace

TEST(LuaText, QuotedStringsEscapeQuotesBackslashesAndControlBytes) {
    const struct {
        std::string bytes;
        const char* text;
    } rows[] = {
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"line\nnext", "\"line\\010next\""},
        {std::string("\x01"
                     "2",
                     2),
         "\"\\0012\""},
        {"\x7f\t\r", "\"\\127\\009\\013\""},
        {std::string("a\0b", 3), "\"a\\000b\""},
        {"caf\xc3\xa9 ok", "\"caf\xc3\xa9 ok\""},
        {"", "\"\""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Quoted(row.bytes), row.text);
    std::string nullText;
    AppendLuaQuoted(nullText, nullptr);
    EXPECT_EQ(nullText, "\"\"");
}

TEST(LuaText, EveryByteReadsBackThroughLua) {
    std::string all;
    for (int c = 0; c < 256; ++c)
        all.push_back(static_cast<char>(c));
    all += "\"]] end os.exit() --";
    cLuaState lua;
    ASSERT_TRUE(lua.Run("s = " + Quoted(all)));
    EXPECT_EQ(lua.String("s"), all);
}

TEST(LuaText, NumbersReadBackAsNumbers) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        const char* text;
    } floats[] = {
        {0.5f, "0.500000"}, {-2.25f, "-2.250000"}, {inf, "1/0"}, {-inf, "-1/0"}, {NAN, "0/0"}, {0.0f, "0.000000"},
    };
    for (const auto& row : floats) {
        std::string out;
        AppendLuaFloat(out, row.value);
        EXPECT_EQ(out, row.text);
    }
    const struct {
        double value;
        const char* text;
    } numbers[] = {
        {7.0, "7"},
        {-2.0, "-2"},
        {0.1, "0.100000"},
        {2.5, "2.500000"},
        {16777217.0, "16777216"},
        {2147483648.0, "2147483648"},
        {-2147483648.0, "-2147483648"},
        {-3e9, "-3000000000"},
        {1e300, "1/0"},
        {-1e300, "-1/0"},
        {std::nan(""), "0/0"},
    };
    for (const auto& row : numbers) {
        std::string out;
        AppendLuaNumber(out, row.value);
        EXPECT_EQ(out, row.text) << row.value;
    }

    cLuaState lua;
    ASSERT_TRUE(lua.Run("t = { 1/0, -1/0, 0/0, 2147483648, 0.500000 }"));
    EXPECT_EQ(lua.Eval("t[1] > 1e308"), "true");
    EXPECT_EQ(lua.Eval("t[2] < -1e308"), "true");
    EXPECT_EQ(lua.Eval("t[3] ~= t[3]"), "true");
    EXPECT_EQ(lua.Eval("t[4] == 2^31"), "true");
}

TEST(LuaText, LuaNames) {
    for (const char* name : {"PlayerProfile", "ZKT_Chk_Save", "_x1", "a"})
        EXPECT_TRUE(IsLuaName(name)) << name;
    for (const char* name : {"", "1a", "a b", "a\"", "end", "nil", "a.b", "x=os"})
        EXPECT_FALSE(IsLuaName(name)) << name;
    EXPECT_FALSE(IsLuaName(nullptr));
}
