#include "gui/text/TextToken.h"
#include "gui/text/ParticleDefReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(TextTokenTest, WordsOfALine) {
    const struct {
        const char* line;
        int32_t n;
        const char* word; // null: no text
    } cases[] = {
        {"Param U1 0.25", 2, "0.25"},
        {"Param   U1", 1, "U1"},
        {"TextureItem", 1, nullptr},
        {" a b", 0, nullptr},
        {" a b", 1, "a"},
        {"a b ", 2, nullptr},
        {"", 0, nullptr},
        {"\x01"
         "a b",
         1, nullptr}, // a first character outside 32..126 ends the scan at once
        {"ab\x80"
         "cd ef",
         1, nullptr},
        {"ab\x7F"
         "cd",
         0, "ab"},
    };
    for (const auto& c : cases) {
        const cTextToken token = GetWord(c.line, c.n);
        if (c.word)
            EXPECT_STREQ(token.CStr(), c.word) << c.line << " " << c.n;
        else
            EXPECT_FALSE(token.HasText()) << c.line << " " << c.n;
        // The one walk finds every word where GetWord finds it, and no word GetWord lacks.
        const std::vector<const char*> starts = WordStarts(c.line);
        cTextToken fromStart;
        if (static_cast<size_t>(c.n) < starts.size()) FirstWord(starts[static_cast<size_t>(c.n)], fromStart);
        EXPECT_EQ(fromStart.HasText(), token.HasText()) << c.line << " " << c.n;
        if (token.HasText()) {
            EXPECT_STREQ(fromStart.CStr(), token.CStr()) << c.line << " " << c.n;
        }
    }
    const std::vector<const char*> words = WordStarts("  Hermite 3  0 1   50 2 100 3 ");
    ASSERT_EQ(words.size(), 9u) << "the leading blanks open word 0 empty; the trailing ones open none";
    cTextToken last;
    FirstWord(words[8], last);
    EXPECT_STREQ(last.CStr(), "3");
    EXPECT_FLOAT_EQ(GetWord("Param U1 0.25", 2).ToFloat(), 0.25f);
    EXPECT_EQ(GetWord("Param U1 x", 2).ToFloat(), 0.0f);
    EXPECT_TRUE(cTextToken("textureatlas").Equals("TextureAtlas"));
    EXPECT_TRUE(cTextToken("textureatlas").Differs("TextureAtlasX"));
    EXPECT_FALSE(cTextToken().Equals(""));
    cTextToken kept("old");
    EXPECT_EQ(FirstWord(" x", kept), 0);
    EXPECT_STREQ(kept.CStr(), "old");
    EXPECT_EQ(FirstWord("word rest", kept), 4);
    EXPECT_STREQ(kept.CStr(), "word");
    cTextToken copy = kept;
    EXPECT_STREQ(copy.CStr(), "word");
    EXPECT_NE(copy.CStr(), kept.CStr());
}

TEST(TextTokenTest, ReaderDropsLeadingBlanksAndControlCharacters) {
    const std::string text = "  \tTextureAtlas  a.tga\r\n\n{\n\t\tParam\tU1 1 \r\n}";
    cParticleDefReader reader;
    reader.SetText(text.data(), text.size());
    std::vector<std::string> lines;
    std::string line;
    while (reader.NextLine(line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"TextureAtlas  a.tga", "", "{", "ParamU1 1 ", "}"}));
    cParticleDefReader missing;
    EXPECT_FALSE(missing.Open("no/such/file.ats"));
    EXPECT_FALSE(missing.NextLine(line));
}
