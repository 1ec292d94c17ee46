// Every text key the demo's hint table names has an English text, so that no hint box or tips
// page shows a bare key.
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(HintTextsTest, EveryKeyOfTheHintTableHasItsEnglishText) {
    const std::string table = ReadText(VARDECK_SOURCE_PATH("/data/scripts/datatables/hintsystemmessages.lua"));
    const std::string texts = ReadText(VARDECK_SOURCE_PATH("/tools/gui/texts/english.txt"));
    ASSERT_FALSE(table.empty());
    std::set<std::string> known;
    std::istringstream lines(texts);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string group, key;
        if (words >> group >> key && group == "hints") known.insert(key);
    }
    const std::regex keyPattern("\"hints\\.([a-z0-9_]+)\"");
    size_t keys = 0;
    for (auto it = std::sregex_iterator(table.begin(), table.end(), keyPattern); it != std::sregex_iterator(); ++it) {
        ++keys;
        EXPECT_TRUE(known.count((*it)[1].str())) << "hints." << (*it)[1].str();
    }
    EXPECT_GT(keys, 20u);
}
