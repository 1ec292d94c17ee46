// The warning table: ids made of the keys on the path, escape sections, and the least-used choice
// of a variant with its two awkward cases (no variants, a draw past the last candidate).
#include "world/WarningTexts.h"

#include "support/TestPaths.h"
#include "script/ScriptContext.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

WarningTexts LoadText(cScriptFolder& folder, const std::string& text) {
    folder.Write(WarningTexts::kFileName, text);
    WarningTexts texts;
    texts.Load();
    return texts;
}

std::string Joined(const std::vector<cString>& list) {
    std::string out;
    for (const cString& text : list) out += std::string(text.CStr()) + ";";
    return out;
}

} // namespace

TEST(WarningTextsTest, IdsAreThePathsKeysRunTogetherAndOnlyTablesWithStringsGetOne) {
    cScriptFolder folder;
    const WarningTexts texts = LoadText(folder,
                                        "Warnings = { messages = {\n"
                                        "  leak = {'l1', 'l2'},\n"
                                        "  failure = { Explosion = {'boom'}, Deep = { Two = {'d'} } },\n"
                                        "  mixed = { 'm1', sub = {'s'}, 'm2' },\n"
                                        "  [7] = {'seven'}, [true] = {'never'},\n"
                                        "}, escapecharacters = { entity = { ['$'] = { ENEMY = { ship = 'es' },"
                                        " OWN = 'o' } }, playerunit_section = { ['#'] = { X = 'x' } } } }\n");
    const struct {
        const char* id;
        const char* variants;
    } cases[] = {
        {"leak", "l1;l2;"},       {"LEAK", "l1;l2;"},      {"failureExplosion", "boom;"},
        {"failureDeepTwo", "d;"}, {"failure", ""},         {"failureDeep", ""},
        {"mixed", "m1;m2;"},      {"mixedsub", "s;"},      {"7", "seven;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Joined(texts.Variants(cString(c.id))), c.variants) << c.id;
        EXPECT_EQ(texts.IsKnownId(cString(c.id)), *c.variants != '\0') << c.id;
    }
    EXPECT_EQ(texts.messages.size(), 6u);
    EXPECT_STREQ(texts.entityEscapes.characters.CStr(), "$");
    EXPECT_STREQ(texts.entityEscapes.replacements.at(cString("$ENEMYship")).CStr(), "es");
    EXPECT_STREQ(texts.entityEscapes.replacements.at(cString("$OWN")).CStr(), "o");
    EXPECT_STREQ(texts.playerUnitEscapes.replacements.at(cString("#X")).CStr(), "x");
}

TEST(WarningTextsTest, AMissingOrBrokenFileLeavesTheTableEmptyAndTheShippedOneLoads) {
    cScriptFolder folder;
    for (const char* text : {"", "Warnings = 5", "Warnings = { messages = 'x', escapecharacters = 3 }",
                             "error('no')", "t = {} t.t = t Warnings = { messages = t }"}) {
        const WarningTexts texts = LoadText(folder, text);
        EXPECT_TRUE(texts.messages.empty()) << text;
    }
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/warnings.lua");
    std::stringstream shipped;
    shipped << in.rdbuf();
    const WarningTexts texts = LoadText(folder, shipped.str());
    for (const char* id : {"leak", "fire", "failureExplosion", "failureSteeringJam", "submarineairlow", "exitzone",
                           "exitzoneenterplayership", "killenemyshipshipplayer", "reconidentifiedENEMYother"})
        EXPECT_TRUE(texts.IsKnownId(cString(id))) << id;
    EXPECT_STREQ(texts.entityEscapes.characters.CStr(), "$");
}

TEST(WarningTextsTest, UnusedVariantsComeFirstThenTheLeastUsedButNeverTheLastOne) {
    WarningTexts texts;
    const std::vector<cString> abc = {cString("a"), cString("b"), cString("c")};
    // Worked by hand from the counts and times before each pick.
    const struct {
        uint32_t draw;
        float now;
        const char* chosen;
    } steps[] = {
        {4, 1.0f, "b"}, // none used: 3 candidates, 4 % 3 = 1 -> the second, b
        {1, 2.0f, "c"}, // a and c unused: 1 % 2 = 1 -> c
        {7, 3.0f, "a"}, // only a unused
        {3, 4.0f, "c"}, // each used once, a last (3.0): b and c qualify, 3 % 2 = 1 -> c
        {5, 5.0f, "b"}, // a and b at one use, a (3.0) after b (1.0): only b qualifies, n = 1
        {0, 6.0f, "a"}, // a alone at one use
    };
    for (const auto& step : steps)
        EXPECT_STREQ(texts.PickLeastUsed(abc, step.draw, step.now).CStr(), step.chosen) << step.now;
    EXPECT_EQ(texts.useCount.at(cString("A")), 2);
    EXPECT_FLOAT_EQ(texts.lastUse.at(cString("b")), 5.0f);
    // One variant: always it, its count still rising.
    const std::vector<cString> one = {cString("solo")};
    for (int32_t i = 0; i < 3; ++i) EXPECT_STREQ(texts.PickLeastUsed(one, 9, 7.0f).CStr(), "solo");
    EXPECT_EQ(texts.useCount.at(cString("solo")), 3);
}

TEST(WarningTextsTest, NoVariantsChooseNothingAndADrawPastTheCandidatesTakesTheFirst) {
    WarningTexts texts;
    EXPECT_STREQ(texts.PickLeastUsed({}, 3, 1.0f).CStr(), "");
    EXPECT_TRUE(texts.useCount.empty());
    // a and b share the latest use (5.0), c was used before: of 3 tied texts only c qualifies,
    // while the draw counts 2 candidates.
    texts.useCount = {{cString("a"), 1}, {cString("b"), 1}, {cString("c"), 1}};
    texts.lastUse = {{cString("a"), 5.0f}, {cString("b"), 5.0f}, {cString("c"), 3.0f}};
    const std::vector<cString> abc = {cString("a"), cString("b"), cString("c")};
    EXPECT_STREQ(texts.PickLeastUsed(abc, 1, 6.0f).CStr(), "c");
}
