#include "core/text/ChunkedText.h"
#include "core/text/SplitQuoted.h"

#include "core/StringArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Texts(const std::vector<cString>& tokens) {
    std::vector<std::string> texts;
    for (const cString& token : tokens)
        texts.emplace_back(token.CStr());
    return texts;
}

} // namespace

TEST(ChunkedText, AppendsAcrossChunksAndReusesThemAfterAClear) {
    cChunkedText text(4);
    text.Append("abc");
    text.Append("defgh");
    text.Append(nullptr);
    EXPECT_EQ(text.Length(), 8);
    EXPECT_EQ(text.ChunkCount(), 2) << "the second chunk is full, no third yet";
    const char* first = text.GetText();
    EXPECT_STREQ(first, "abcdefgh");
    EXPECT_EQ(text.GetText(), first) << "kept while the length stays";
    text.Append("i");
    EXPECT_STREQ(text.GetText(), "abcdefghi");
    EXPECT_EQ(text.ChunkCount(), 3);

    text.Clear();
    EXPECT_EQ(text.Length(), 0);
    EXPECT_STREQ(text.GetText(), "");
    text.Append("0123456789");
    EXPECT_EQ(text.ChunkCount(), 3) << "the kept chunks are reused";
    EXPECT_STREQ(text.GetText(), "0123456789");
}

TEST(ChunkedText, IntListsEndInAComma) {
    cChunkedText text(3);
    text.Append("old");
    const int32_t values[] = {1, -22, 2147483647};
    FormatIntList(text, values, 3);
    EXPECT_STREQ(text.GetText(), "1,-22,2147483647,");
    FormatIntList(text, values, 0);
    EXPECT_STREQ(text.GetText(), "");
}

TEST(SplitQuoted, QuotesKeepSeparatorsAndStayInTheToken) {
    struct sCase {
        const char* text;
        const char* separators;
        std::vector<std::string> tokens;
    };
    const sCase cases[] = {
        {"a b \"c d\" e", " ", {"a", "b", "\"c d\"", "e"}},
        {"  ,, ", " ,", {}},
        {"x,,y", ",", {"x", "y"}},
        {"open \"quote never closes", " ", {"open", "\"quote never closes"}},
        {"", " ", {}},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(Texts(SplitQuoted(c.text, c.separators)), c.tokens) << c.text;
    EXPECT_TRUE(SplitQuoted(nullptr, " ").empty());

    std::vector<cString> tokens = SplitQuoted("one", " ");
    SplitQuotedAppend(tokens, "two three", " ");
    cStringArray more;
    more.AddText("four");
    AppendStrings(tokens, more);
    EXPECT_EQ(Texts(tokens), (std::vector<std::string>{"one", "two", "three", "four"}));
}
