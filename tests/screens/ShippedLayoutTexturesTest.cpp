// Every picture a shipped layout names is there: a file of the interface's texture folder (the
// layouts may leave out the ".tga" or name a ".dds" the tools write as ".tga") or an item of the
// common atlas. A missing one draws as a blank square where the player expects a picture.
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The atlas's item names, with and without their ".tga".
std::set<std::string> AtlasItems(const fs::path& atlas) {
    std::set<std::string> items;
    const std::string text = ReadText(atlas);
    const std::regex item(R"(TextureItem\s+(\S+))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), item); it != std::sregex_iterator(); ++it) {
        std::string name = (*it)[1];
        items.insert(name);
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tga") == 0) items.insert(name.substr(0, name.size() - 4));
    }
    return items;
}

bool PictureFileExists(const fs::path& textures, const std::string& name) {
    // A name from the data folder's top ("interface/textures/...") or one inside the texture folder.
    const bool fromTop = name.rfind("interface/", 0) == 0;
    const fs::path path = fromTop ? textures.parent_path().parent_path() / name : textures / name;
    if (fs::exists(path)) return true;
    fs::path stem = path;
    stem.replace_extension();
    for (const char* extension : {".tga", ".dds"}) {
        if (fs::exists(fs::path(path).concat(extension))) return true;
        if (path.has_extension() && fs::exists(fs::path(stem).concat(extension))) return true;
    }
    return false;
}

} // namespace

TEST(ShippedLayoutTexturesTest, EveryPictureALayoutNamesIsAFileOrAnAtlasItem) {
    const fs::path interface = VARDECK_SOURCE_PATH("/data/interface");
    const fs::path textures = interface / "textures";
    const std::set<std::string> atlas = AtlasItems(textures / "common.ats");
    ASSERT_GT(atlas.size(), 10u);
    const std::regex named(R"|(Texture\s*=\s*"([^"]+)"(\s*\.\.)?)|");
    std::vector<std::string> missing;
    size_t checked = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(interface)) {
        if (entry.path().extension() != ".lua") continue;
        const std::string text = ReadText(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), named); it != std::sregex_iterator(); ++it) {
            const std::string name = (*it)[1];
            // Stems that a script or a screen completes ("common/rank" .. grade, "digit_" 0 to 9).
            if (name.empty() || name.back() == '_' || (*it)[2].matched) continue;
            ++checked;
            if (!atlas.count(name) && !PictureFileExists(textures, name))
                missing.push_back(entry.path().filename().string() + ": " + name);
        }
    }
    EXPECT_GT(checked, 30u);
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}
