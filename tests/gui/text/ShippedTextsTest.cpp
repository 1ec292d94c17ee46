// The texts the game ships: English and German hold the same keys with the same format markers,
// data/lockit holds what mklan writes from them, the pixel font draws every character of them, and
// every key that the shipped layouts, scripts and code name has a text in both languages.
#include "files/FileSystemX86.h"
#include "gui/text/Font.h"
#include "script/ScriptContext.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptValue.h"
#include "support/TestPaths.h"
#include "tools/gui/LanWriter.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// Named, not anonymous: the unity build puts other text tests' helpers of the same names beside
// these.
namespace shipped_texts {

constexpr const char* kLanguages[] = {"english", "german"};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// One language's table as the game looks keys up: "group.key" without regard to case.
struct sTable {
    std::vector<sLanRecord> records;
    std::vector<std::string> keys; // in file order
    std::map<std::string, std::u16string> texts;
    std::set<std::string> groups;
};

sTable ReadTable(const std::string& language) {
    sTable table;
    const std::string source = ReadFile(VARDECK_SOURCE_PATH("/tools/gui/texts/") + language + ".txt");
    int32_t badLine = 0;
    EXPECT_TRUE(ParseLanSource(source, table.records, &badLine)) << language << " line " << badLine;
    for (const sLanRecord& record : table.records) {
        const std::string key = Lower(record.group + "." + record.key);
        EXPECT_TRUE(table.texts.emplace(key, record.text).second) << language << ": " << key << " twice";
        table.keys.push_back(key);
        table.groups.insert(record.group);
    }
    return table;
}

std::string Narrow(const std::u16string& text) {
    std::string out;
    for (const char16_t unit : text)
        out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    return out;
}

// What a text must keep in every language: its "#...#" escapes (line breaks and script values, in
// order), its printf and numbered markers, and a blank at either end that joins it to what follows.
std::vector<std::u16string> Markers(const std::u16string& text) {
    std::vector<std::u16string> markers;
    for (size_t open = text.find(u'#'); open != std::u16string::npos;) {
        const size_t close = text.find(u'#', open + 1);
        if (close == std::u16string::npos) break;
        markers.push_back(text.substr(open, close - open + 1));
        open = text.find(u'#', close + 1);
    }
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'%' && text[i + 1] != u' ') markers.push_back(text.substr(i, 2));
        if (text[i] == u'{') markers.push_back(text.substr(i, text.find(u'}', i) - i + 1));
    }
    if (!text.empty() && text.front() == u' ') markers.push_back(u"<blank first>");
    if (!text.empty() && text.back() == u' ') markers.push_back(u"<blank last>");
    return markers;
}

// The key parts of a text key as the text tables resolve it: parts between "|", "^" dropped, and
// literal parts (".text") left out.
std::vector<std::string> KeyParts(const std::string& key) {
    std::vector<std::string> parts;
    std::stringstream in(key);
    for (std::string part; std::getline(in, part, '|');) {
        if (!part.empty() && part[0] == '^') part.erase(0, 1);
        if (part.empty() || part[0] == '.') continue;
        parts.push_back(part);
    }
    return parts;
}

// A part names a text when it reads "group.name" with a group the tables have.
bool NamesText(const std::string& part, const std::set<std::string>& groups) {
    const size_t dot = part.find('.');
    if (dot == std::string::npos || dot + 1 == part.size()) return false;
    if (!groups.count(part.substr(0, dot))) return false;
    for (size_t i = dot + 1; i < part.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(part[i])) && part[i] != '_') return false;
    return true;
}

// Every string value of a layout table, at any depth.
void CollectStrings(const cScriptValue& table, int32_t depth, std::set<std::string>& out) {
    if (depth > 32) return;
    cScriptValue key, value;
    for (bool more = table.First(key, value); more; more = table.Next(key, value)) {
        if (value.IsString())
            out.insert(value.ToString());
        else if (value.IsTable())
            CollectStrings(value, depth + 1, out);
    }
}

// Where a key was found, for the failure message.
using KeyUses = std::map<std::string, std::set<std::string>>;

// Each layout under data/interface run as the GUI runs it (after _Common.lua, in its own state),
// so that keys a layout builds from pieces are seen whole.
void CollectLayoutKeys(const std::set<std::string>& groups, KeyUses& uses) {
    cFileSystemX86 fileSystem;
    ASSERT_NE(fileSystem.Mount(VARDECK_SOURCE_PATH("/data/"), ".", 0, true, -1), nullptr);
    const std::filesystem::path root = VARDECK_SOURCE_PATH("/data/interface");
    size_t layouts = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".lua") continue;
        const std::string name = std::filesystem::relative(entry.path(), root).generic_string();
        if (name == "_Common.lua") continue;
        cScriptContext context;
        ASSERT_TRUE(context.Open(cScriptContext::kMaskInterface, kDataScriptLimits));
        context.RunFileAll("interface/_Common.lua", false);
        context.RunFileAll(cString(("interface/" + name).c_str()), false);
        const cScriptValue screen = context.Globals().Field("GuiScreen");
        std::set<std::string> strings;
        if (screen.IsTable()) CollectStrings(screen, 0, strings);
        context.Close();
        ++layouts;
        for (const std::string& text : strings)
            for (const std::string& part : KeyParts(text))
                if (NamesText(part, groups)) uses[part].insert("interface/" + name);
    }
    EXPECT_GT(layouts, 50u) << "the layouts were found";
}

// Quoted keys in the text of the scripts and the program's sources. A quoted key that ends in "_"
// is the front of keys the code completes (a rank number, say).
void CollectQuotedKeys(const std::string& folder, const std::vector<std::string>& extensions,
                       const std::set<std::string>& groups, KeyUses& uses) {
    const std::filesystem::path root = VARDECK_SOURCE_PATH(("/" + folder).c_str());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string extension = entry.path().extension().string();
        if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) continue;
        const std::string text = ReadFile(entry.path().string());
        const std::string where = folder + "/" + std::filesystem::relative(entry.path(), root).generic_string();
        // Quoted runs on one line (a quote that ends no run on its line starts the next search).
        for (size_t open = text.find('"'); open != std::string::npos;) {
            const size_t close = text.find_first_of("\"\n", open + 1);
            if (close == std::string::npos) break;
            if (text[close] == '\n') {
                open = text.find('"', close);
                continue;
            }
            for (std::string part : KeyParts(text.substr(open + 1, close - open - 1))) {
                // "FE.playerrank_%02d": the part before the format is the key's front.
                const size_t format = part.find('%');
                if (format != std::string::npos) part.resize(format);
                if (NamesText(part, groups)) uses[part].insert(where);
            }
            open = text.find('"', close + 1);
        }
    }
}

bool HasKeyOrFront(const sTable& table, const std::string& key) {
    const std::string lower = Lower(key);
    if (lower.back() != '_') return table.texts.count(lower) != 0;
    const auto next = table.texts.lower_bound(lower);
    return next != table.texts.end() && next->first.rfind(lower, 0) == 0;
}

class ShippedTextsTest : public ::testing::Test {
protected:
    const sTable english = ReadTable("english");
    const sTable german = ReadTable("german");
};

} // namespace shipped_texts

using shipped_texts::ShippedTextsTest;
namespace st = shipped_texts;

// A key of one language missing in the other shows as its bare key there; a key in another place
// of the file makes the two tables hard to keep side by side.
TEST_F(ShippedTextsTest, BothLanguagesHoldTheSameKeysInTheSameOrder) {
    for (const std::string& key : english.keys)
        EXPECT_TRUE(german.texts.count(key)) << "no German text for " << key;
    for (const std::string& key : german.keys)
        EXPECT_TRUE(english.texts.count(key)) << "no English text for " << key;
    ASSERT_EQ(english.keys.size(), german.keys.size());
    for (size_t i = 0; i < english.keys.size(); ++i)
        ASSERT_EQ(english.keys[i], german.keys[i]) << "line of text " << i + 1;
    EXPECT_GT(english.keys.size(), 900u);
}

// A dropped "##" joins two lines, a dropped "#SwapPlayer1#" loses the player's name, a lost blank
// at the end glues the text to the value the code puts after it.
TEST_F(ShippedTextsTest, EveryTextKeepsItsMarkersInBothLanguages) {
    size_t marked = 0;
    for (const auto& [key, text] : english.texts) {
        const auto other = german.texts.find(key);
        if (other == german.texts.end()) continue;
        EXPECT_FALSE(other->second.empty()) << key;
        const std::vector<std::u16string> markers = st::Markers(text);
        EXPECT_EQ(markers, st::Markers(other->second)) << key << ": \"" << st::Narrow(text) << "\" / \""
                                                  << st::Narrow(other->second) << "\"";
        if (!markers.empty()) ++marked;
    }
    EXPECT_GE(marked, 8u) << "the marked texts were seen";
}

// The game reads data/lockit, the tables are edited in tools/gui/texts: a table changed without
// running mklan again ships the old texts.
TEST_F(ShippedTextsTest, TheShippedTextFilesAreWhatMklanWritesFromTheTables) {
    for (const char* language : st::kLanguages) {
        const st::sTable& table = std::string(language) == "english" ? english : german;
        const std::string lan = VARDECK_SOURCE_PATH("/data/lockit/") + std::string(language) + ".lan";
        const std::vector<uint8_t> bytes = LanBytes(table.records);
        EXPECT_TRUE(st::ReadFile(lan) == std::string(bytes.begin(), bytes.end())) << lan << " is out of date";
        const std::vector<uint8_t> cases = LanxBytes(table.records);
        EXPECT_TRUE(st::ReadFile(lan + "x") == std::string(cases.begin(), cases.end())) << lan << "x is out of date";
    }
}

// A character the font lacks draws as nothing (or the missing box): every character of every text,
// and its capital where a text is shown upper-cased, must be in the shipped pixel font.
TEST_F(ShippedTextsTest, ThePixelFontDrawsEveryCharacterOfBothLanguages) {
    const std::string glyphs = st::ReadFile(VARDECK_SOURCE_PATH("/data/fonts/pixel.fnt"));
    cFont font("Main", 1.0f, 1.0f, false);
    ASSERT_TRUE(font.ParseGlyphData(reinterpret_cast<const uint8_t*>(glyphs.data()), glyphs.size()));
    for (const st::sTable* table : {&english, &german}) {
        for (const auto& [key, text] : table->texts) {
            for (const char16_t unit : text) {
                EXPECT_TRUE(font.HasGlyph(unit)) << key << ": U+" << std::hex << static_cast<int>(unit);
                // The Latin-1 small letters' capitals sit 32 below them (not the sharp s).
                if (unit >= 0xE0 && unit <= 0xFE && unit != 0xF7) {
                    EXPECT_TRUE(font.HasGlyph(static_cast<uint16_t>(unit - 32)))
                        << key << ": capital of U+" << std::hex << static_cast<int>(unit);
                }
            }
        }
    }
}

// A key the data or the code names without a text shows as the key itself.
TEST_F(ShippedTextsTest, EveryKeyTheLayoutsScriptsAndCodeNameHasATextInBothLanguages) {
    st::KeyUses uses;
    st::CollectLayoutKeys(english.groups, uses);
    st::CollectQuotedKeys("data/scripts", {".lua"}, english.groups, uses);
    st::CollectQuotedKeys("data/movies", {".qks"}, english.groups, uses);
    for (const char* folder :
         {"ai", "app", "bindings", "camera", "environment", "gui", "media", "mission", "net", "online", "scene", "screens",
          "units", "world"})
        st::CollectQuotedKeys(folder, {".cpp", ".h"}, english.groups, uses);
    // Compared with, never shown: the lobby's live mark and a class the support manager tells apart.
    for (const char* name : {"globals.live", "globals.unitclass_kamikazeboat"})
        EXPECT_EQ(uses.erase(name), 1u) << name << " is still named in the code";
    // Keys a layout builds from pieces, seen whole.
    for (const char* whole : {"FE.cl_plane_lvert", "FE.cl_sub_rclick"})
        EXPECT_TRUE(uses.count(whole)) << whole;
    EXPECT_GT(uses.size(), 400u);
    for (const auto& [key, where] : uses)
        for (const st::sTable* table : {&english, &german}) {
            EXPECT_TRUE(st::HasKeyOrFront(*table, key))
                << (table == &english ? "English" : "German") << " has no text for " << key << " (" << *where.begin()
                << ")";
        }
}
