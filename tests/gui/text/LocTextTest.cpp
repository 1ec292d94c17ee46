#include "gui/text/LocText.h"

#include "script/ScriptContext.h"
#include "support/ByteString.h"
#include "support/ScriptFolder.h"
#include "support/DebugLogCapture.h"
#include "support/ScriptText.h"
#include "tools/gui/LanWriter.h"

#include <gtest/gtest.h>

namespace {

std::string Narrow(const std::u16string& text) {
    std::string out;
    for (const char16_t unit : text)
        out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    return out;
}

std::string Shown(const cLocText& texts, const char* key) {
    std::u16string out;
    texts.GetText(out, key);
    return Narrow(out);
}

std::string LanOf(const std::string& source) {
    std::vector<sLanRecord> records;
    EXPECT_TRUE(ParseLanSource(source, records, nullptr));
    return Bytes(LanBytes(records));
}

} // namespace

TEST(LocTextTest, KeysJoinLiteralsUpperCaseAndMissingKeys) {
    cLocText texts;
    texts.SetEntry("globals.pleasewait", u"Please wait");
    texts.SetEntry("globals.quit", u"Quit");
    texts.SetEntry("FE.two", u"one##two");
    texts.SetEntry("FE.hash", u"Score#:#");
    texts.SetEntry("FE.breaks", u"####");
    texts.SetEntry("FE.unpaired", u"a#b");
    texts.SetEntry("FE.empty", u"");
    const struct {
        const char* key;
        const char* shown;
    } cases[] = {
        {"GLOBALS.Quit", "Quit"},
        {"globals.unknown", "globals.unknown"},
        {"^globals.unknown", "GLOBALS.UNKNOWN"},
        {".<|globals.pleasewait|.>", "<Please wait>"},
        {"globals.quit|.\n|", "Quit\n"},
        {"globals.quit||globals.quit", "QuitQuit"},
        {"|", ""},
        {"^globals.quit", "QUIT"},
        {"^.|.|^.", ""},
        {"", ""},
        {"FE.two", "one\ntwo"},
        {"FE.hash", "Score#"},
        {"FE.breaks", "\n\n"},
        {"FE.unpaired", "a#b"},
        {"FE.empty", ""},
        // Literal parts are never scanned for escapes.
        {".a##b", "a##b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(texts, c.key), c.shown) << c.key;
}

TEST(LocTextTest, CaseTableGoesFirstThenTheOrdinaryConversion) {
    cLocText texts;
    std::u16string out;
    texts.GetText(out, cString("^.\xE9"));
    EXPECT_EQ(out, std::u16string(1, char16_t(0xC9)));
    // A table pair wins over the ordinary conversion; a table of odd size stops below 4 bytes.
    const uint8_t table[] = {0xFF, 0xFE, 0xE9, 0x00, 0x45, 0x00, 0x61, 0x00};
    texts.ParseCaseTable(table, sizeof table);
    EXPECT_EQ(texts.CasePairs(), 1u);
    EXPECT_EQ(texts.UpperChar(0xE9), u'E');
    EXPECT_EQ(texts.UpperChar(u'a'), u'A');
}

TEST(LocTextTest, ScriptEscapesTranslateGlobalsAndStopWhenTheyHoldThemselves) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    ASSERT_TRUE(RunScriptText(context, "fps = 42 player = { name = 'FE.captain' } loop = 'ingame.loop'"));
    cLocText texts;
    texts.SetScriptContext(&context);
    texts.SetEntry("FE.captain", u"Captain");
    texts.SetEntry("FE.rate", u"#fps# fps");
    texts.SetEntry("FE.who", u"[#player.name#]");
    texts.SetEntry("FE.none", u"#nothing.here#");
    texts.SetEntry("ingame.loop", u"x#loop#");
    EXPECT_EQ(Shown(texts, "FE.rate"), "42 fps");
    EXPECT_EQ(Shown(texts, "^FE.who"), "[CAPTAIN]");
    EXPECT_EQ(Shown(texts, "FE.none"), "invalid");
    // A "#" put in by an escape is not read as the start of another one.
    texts.SetEntry("FE.marks", u"a#:#b#:#c");
    EXPECT_EQ(Shown(texts, "FE.marks"), "a#b#c");
    // A variable whose text holds its own escape nests eight times, then stops.
    EXPECT_EQ(Shown(texts, "ingame.loop"), std::string(cLocText::kMaxEscapeDepth + 1, 'x'));
}

TEST(LocTextTest, RecordsReplaceEarlierOnesAndBadFilesStopCleanly) {
    cLocText texts;
    const std::string lan = LanOf("globals quit Quit\nglobals quit Leave\nFE empty \nFE accent caf\xC3\xA9\n");
    EXPECT_EQ(texts.ParseTextFile(reinterpret_cast<const uint8_t*>(lan.data()), lan.size()), 4);
    EXPECT_EQ(texts.EntryCount(), 3);
    EXPECT_EQ(Shown(texts, "globals.quit"), "Leave");
    ASSERT_NE(texts.Find("fe.EMPTY"), nullptr);
    EXPECT_TRUE(texts.Find("fe.EMPTY")->empty());
    EXPECT_EQ(*texts.Find("FE.accent"), u"caf\u00e9");

    const std::string good = LanOf("a b c\n");
    const std::string overlong = std::string(200, 'g') + " " + std::string(200, 'k') + " " +
                                 std::string(2 * 12000, 'u') + std::string("\x00\x0A\x00\x0D", 4);
    const struct {
        const char* name;
        std::string bytes;
        int32_t stored;
    } cases[] = {
        {"ends in the group", good + "grp", 1},
        {"ends in the key", good + "grp ke", 1},
        {"ends in the text", good + "grp key t\x00", 1},
        {"half an end mark", good + std::string("g k \x00\x0A\x00", 7), 1},
        {"odd text byte", good + std::string("g k x", 5), 1},
        {"over the limits", overlong, 1},
    };
    for (const auto& c : cases) {
        cLocText table;
        EXPECT_EQ(table.ParseTextFile(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.stored)
            << c.name;
    }
    cLocText cut;
    cut.ParseTextFile(reinterpret_cast<const uint8_t*>(overlong.data()), overlong.size());
    const std::string key = std::string(200, 'g') + "." + std::string(200, 'k');
    const std::u16string* text = cut.Find(key.substr(0, cLocText::kMaxKeyBytes));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->size(), cLocText::kMaxTextUnits);
}

TEST(LocTextTest, LanguageFilesVariantsNumberedFilesAndForcedLoads) {
    cScriptFolder folder;
    folder.Write("lockit/english.lan", LanOf("globals quit Quit\nglobals ok OK\n"));
    folder.Write("lockit/english.lanx", Bytes(LanxBytes({})));
    folder.Write("lockit/english.lan0", LanOf("globals more More\n"));
    folder.Write("lockit/english.lan1", LanOf("globals one One\n"));
    folder.Write("lockit/english.lan2", LanOf("globals two Two\n"));
    folder.Write("lockit/english.lan4", LanOf("globals skipped Skipped\n"));
    // A content variant is read before its base file, so the base wins where both have a key.
    folder.Write("lockit/english_extra.lan", LanOf("globals quit Leave\nglobals bonus Bonus\n"));
    folder.FileSystem()->AddContentName("extra");
    folder.Write("lockit/german.lan", LanOf("globals quit Ende\n"));
    cLocText texts;
    texts.SetLanguage("german");
    EXPECT_EQ(texts.EntryCount(), 0) << "no text files named yet";
    texts.AddTextFile("globals");
    texts.AddTextFile("GLOBALS");
    EXPECT_EQ(texts.Files().size(), 1u);
    texts.Load();
    EXPECT_EQ(Shown(texts, "globals.quit"), "Ende");
    texts.SetEntry("FE.kept", u"Kept");
    texts.SetLanguage("GERMAN");
    EXPECT_EQ(Shown(texts, "globals.quit"), "Ende");
    EXPECT_EQ(Shown(texts, "FE.kept"), "Kept") << "the same language: the table is not emptied";
    texts.SetLanguage("english");
    EXPECT_EQ(texts.EntryCount(), 6) << "lan0 to lan2 read, lan3 missing ends the sequence";
    EXPECT_EQ(Shown(texts, "globals.more"), "More");
    EXPECT_EQ(Shown(texts, "globals.two"), "Two");
    EXPECT_EQ(Shown(texts, "globals.skipped"), "globals.skipped");
    EXPECT_EQ(Shown(texts, "globals.quit"), "Quit") << "the base file over its variant";
    EXPECT_EQ(Shown(texts, "globals.bonus"), "Bonus");

    texts.SetEntry("FE.own", u"Own");
    texts.Load();
    EXPECT_EQ(texts.EntryCount(), 7) << "no forced read while texts are loaded";
    texts.SetEntry("globals.quit", u"Changed");
    texts.Load(true);
    EXPECT_EQ(Shown(texts, "globals.quit"), "Quit");
    EXPECT_EQ(Shown(texts, "FE.own"), "Own") << "a forced read removes nothing";
    texts.Clear();
    EXPECT_EQ(texts.EntryCount(), 0);
    EXPECT_TRUE(texts.Files().empty());
}

TEST(LocTextTest, HashFollowsTheTableRule) {
    EXPECT_EQ(cLocText::HashKey("Ab"), cLocText::HashKey("aB"));
    EXPECT_EQ(cLocText::HashKey("ab"), (97u * 131u + 98u) % 4096u);
    // Bytes above 0x7F count as negative.
    EXPECT_EQ(cLocText::HashKey("\xFF"), static_cast<uint32_t>(-1) % 4096u);
}

// A loaded table names each key it has no text for in the log once, however often the key is
// asked for; texts that are no keys (a blank in them, or no dot) pass without a line.
TEST(LocTextTest, AMissingKeyIsLoggedOnce) {
    cScriptFolder folder;
    folder.Write("lockit/english.lan", LanOf("globals quit Quit\n"));
    cLocText texts;
    texts.SetLanguage("english");
    texts.AddTextFile("globals");
    texts.Load();
    cDebugLogCapture log;
    EXPECT_EQ(Shown(texts, "globals.quit"), "Quit");
    EXPECT_EQ(Shown(texts, "FE.gone"), "FE.gone");
    EXPECT_EQ(Shown(texts, "FE.gone"), "FE.gone");
    EXPECT_EQ(Shown(texts, "^FE.other"), "FE.OTHER");
    EXPECT_EQ(Shown(texts, "plain words. here"), "plain words. here");
    EXPECT_EQ(Shown(texts, "3.5"), "3.5");
    const auto count = [](const std::string& prefix) {
        int n = 0;
        for (const std::string& line : cDebugLogCapture::Lines())
            if (line.compare(0, prefix.size(), prefix) == 0) ++n;
        return n;
    };
    EXPECT_EQ(count("GUI: no text for FE.gone"), 1);
    EXPECT_EQ(count("GUI: no text for FE.other"), 1);
    EXPECT_EQ(count("GUI: no text for"), 2);
}
