// The GUI's common atlas as the game ships it: every "common/..." picture a screen layout names
// has an item in common.ats, the tracked picture is the texture writer's, and the items show what
// they are named for (a round disc, an arrow pointer, ten different digits, pictograms on clear
// ground), not the white squares that an item over the wrong cells would show.
#include "tools/texture/TextureWriter.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

struct sItem {
    float u1 = 0.0f, v1 = 0.0f, u2 = 0.0f, v2 = 0.0f;
};

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The items of common.ats by name without folder and extension ("circle", "digit_4").
std::map<std::string, sItem> ReadItems() {
    const std::string text = ReadText(VARDECK_SOURCE_PATH("/data/interface/textures/common.ats"));
    std::map<std::string, sItem> items;
    const std::regex item(R"(TextureItem common/([a-z_0-9]+)\.tga\s*\{([^}]*)\})");
    const std::regex param(R"(Param (U1|V1|U2|V2) ([0-9.]+))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), item); it != std::sregex_iterator(); ++it) {
        sItem entry;
        const std::string body = (*it)[2];
        for (auto p = std::sregex_iterator(body.begin(), body.end(), param); p != std::sregex_iterator(); ++p) {
            const float value = std::stof((*p)[2]);
            const std::string key = (*p)[1];
            (key == "U1" ? entry.u1 : key == "V1" ? entry.v1 : key == "U2" ? entry.u2 : entry.v2) = value;
        }
        items[(*it)[1]] = entry;
    }
    return items;
}

class GuiAtlasTest : public ::testing::Test {
protected:
    // The alpha of the atlas texel at (u, v) of an item, u and v from 0 to 1 across it.
    uint32_t Alpha(const sItem& item, float u, float v) const { return Texel(item, u, v) >> 24; }
    uint32_t Texel(const sItem& item, float u, float v) const {
        const float x = (item.u1 + (item.u2 - item.u1) * u) * 128.0f;
        const float y = (item.v1 + (item.v2 - item.v1) * v) * 128.0f;
        const uint32_t px = std::min(static_cast<uint32_t>(x), 127u), py = std::min(static_cast<uint32_t>(y), 127u);
        return atlas.pixels[static_cast<size_t>(py) * 128 + px];
    }
    // The item's texels, row by row.
    std::vector<uint32_t> Cells(const sItem& item) const {
        std::vector<uint32_t> out;
        for (uint32_t y = static_cast<uint32_t>(item.v1 * 128.0f); y < static_cast<uint32_t>(item.v2 * 128.0f); ++y)
            for (uint32_t x = static_cast<uint32_t>(item.u1 * 128.0f); x < static_cast<uint32_t>(item.u2 * 128.0f); ++x)
                out.push_back(atlas.pixels[static_cast<size_t>(y) * 128 + x]);
        return out;
    }

    const std::map<std::string, sItem> items = ReadItems();
    const texturewriter::sPicture atlas = texturewriter::MakePattern("guiatlas", 128, 128);
};

} // namespace

TEST_F(GuiAtlasTest, EveryCommonPictureALayoutNamesHasAnItemAndTheTrackedPictureIsTheWriters) {
    ASSERT_EQ(atlas.pixels.size(), 128u * 128u);
    const std::vector<uint8_t> tracked = [] {
        const std::string bytes = ReadText(VARDECK_SOURCE_PATH("/data/interface/textures/common.tga"));
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }();
    EXPECT_TRUE(tracked == texturewriter::TgaBytes(atlas)) << "run tools/gui/make-gui-data.sh";

    // Names built in Lua ("common/digit_" .. digit, "common/arrow_" .. direction, "common/rank" ..
    // grade) are expanded.
    std::set<std::string> named;
    const std::regex literal(R"re("common/([a-z_0-9]+)")re");
    for (const auto& entry : std::filesystem::directory_iterator(VARDECK_SOURCE_PATH("/data/interface"))) {
        if (entry.path().extension() != ".lua") continue;
        const std::string text = ReadText(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it)
            named.insert((*it)[1]);
        if (text.find("\"common/digit_\" ..") != std::string::npos)
            for (int digit = 0; digit < 10; ++digit)
                named.insert("digit_" + std::to_string(digit));
        if (text.find("\"common/arrow_\" ..") != std::string::npos)
            for (const char* direction : {"up", "down", "left", "right"})
                named.insert(std::string("arrow_") + direction);
        if (text.find("\"common/rank\" ..") != std::string::npos)
            for (int grade = 1; grade <= 5; ++grade)
                named.insert("rank" + std::to_string(grade));
    }
    named.erase("digit_");
    named.erase("arrow_");
    named.erase("rank");
    // Loose files beside the atlas, not items of it.
    for (const char* file : {"transparent", "whiteGui", "binoculars"})
        named.erase(file);
    ASSERT_GT(named.size(), 20u);
    for (const std::string& name : named)
        EXPECT_TRUE(items.count(name)) << "no atlas item for common/" << name;
}

TEST_F(GuiAtlasTest, TheItemsShowTheirShapesOnClearGround) {
    for (const char* name : {"white", "frame"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(items.count(name));
        for (const uint32_t texel : Cells(items.at(name)))
            ASSERT_EQ(texel, 0xFFFFFFFFu) << "plain white that the elements tint";
    }
    // The disc: opaque in the middle, clear in the corners, half way along its rim's radius.
    const sItem& circle = items.at("circle");
    EXPECT_EQ(Alpha(circle, 0.5f, 0.5f), 255u);
    EXPECT_EQ(Alpha(circle, 0.5f, 0.03f), 255u) << "the rim reaches the item's edge";
    EXPECT_EQ(Alpha(circle, 0.03f, 0.03f), 0u);
    EXPECT_EQ(Alpha(circle, 0.97f, 0.97f), 0u);
    EXPECT_EQ(Alpha(circle, 0.8f, 0.8f), 255u) << "inside: 0.85 of the radius out along the diagonal";
    EXPECT_EQ(Alpha(circle, 0.95f, 0.95f), 0u) << "outside: 1.27 of the radius";

    // The ring: open in the middle, lit near its rim.
    EXPECT_EQ(Alpha(items.at("ring"), 0.5f, 0.5f), 0u);
    EXPECT_EQ(Alpha(items.at("ring"), 0.5f, 0.05f), 255u);
    EXPECT_EQ(Alpha(items.at("ring"), 0.03f, 0.03f), 0u);

    // The pointer: its tip at the top left, clear to the top right, a black rim round white.
    for (const char* name : {"pointer", "pointer_active"}) {
        SCOPED_TRACE(name);
        const std::vector<uint32_t> texels = Cells(items.at(name));
        EXPECT_NE(std::count(texels.begin(), texels.end(), 0xFFFFFFFFu), 0);
        EXPECT_NE(std::count(texels.begin(), texels.end(), 0xFF000000u), 0);
        EXPECT_EQ(Alpha(items.at(name), 0.9f, 0.1f), 0u);
        EXPECT_EQ(Alpha(items.at(name), 0.2f, 0.5f), 255u);
    }
    const std::vector<uint32_t> active = Cells(items.at("pointer_active")), plain = Cells(items.at("pointer"));
    EXPECT_GT(std::count(active.begin(), active.end(), 0xFF000000u),
              std::count(plain.begin(), plain.end(), 0xFF000000u))
        << "the active pointer's rim is wider";

    // The digits: ten different pictures; a 1 is lit in its middle column only, an 8 across its middle row.
    std::set<std::vector<uint32_t>> digits;
    for (int digit = 0; digit < 10; ++digit)
        digits.insert(Cells(items.at("digit_" + std::to_string(digit))));
    EXPECT_EQ(digits.size(), 10u);
    const sItem& one = items.at("digit_1");
    EXPECT_EQ(Alpha(one, 0.5f, 0.7f), 255u);
    EXPECT_EQ(Alpha(one, 0.25f, 0.7f), 0u);
    EXPECT_EQ(Alpha(items.at("digit_8"), 0.5f, 0.5f), 255u);
    EXPECT_EQ(Alpha(items.at("digit_0"), 0.5f, 0.5f), 0u) << "a 0 is open in the middle";
    // A 2 turns right at the top (its second row lit at the right only), a 5 left.
    EXPECT_EQ(Alpha(items.at("digit_2"), 0.75f, 0.3f), 255u);
    EXPECT_EQ(Alpha(items.at("digit_2"), 0.25f, 0.3f), 0u);
    EXPECT_EQ(Alpha(items.at("digit_5"), 0.25f, 0.3f), 255u);

    // The pictograms: each partly lit and partly clear, white where lit, and no two alike.
    std::set<std::vector<uint32_t>> pictures;
    for (const char* name : {"torpedo", "plane", "boat", "flag", "order_cruise", "order_land", "mount", "order_attack",
                             "order_move", "leader", "follower", "warning"}) {
        SCOPED_TRACE(name);
        const std::vector<uint32_t> texels = Cells(items.at(name));
        const auto lit = std::count_if(texels.begin(), texels.end(), [](uint32_t t) { return (t >> 24) == 255u; });
        const auto clear = std::count_if(texels.begin(), texels.end(), [](uint32_t t) { return (t >> 24) == 0u; });
        EXPECT_GT(lit, 6);
        EXPECT_GT(clear, 40);
        EXPECT_TRUE(std::all_of(texels.begin(), texels.end(), [](uint32_t t) { return (t & 0xFFFFFFu) == 0xFFFFFFu; }));
        pictures.insert(texels);
    }
    EXPECT_EQ(pictures.size(), 12u);
    // The warning sign: its rim lit at the point and along the base, open inside, the mark lit.
    const sItem& warning = items.at("warning");
    EXPECT_EQ(Alpha(warning, 0.5f, 0.2f), 255u);
    EXPECT_EQ(Alpha(warning, 0.5f, 0.86f), 255u);
    EXPECT_EQ(Alpha(warning, 0.4f, 0.65f), 0u);
    EXPECT_EQ(Alpha(warning, 0.5f, 0.5f), 255u) << "the exclamation mark's bar";
    EXPECT_EQ(Alpha(warning, 0.05f, 0.12f), 0u);
}

TEST(BinocularsMaskTest, TheViewShowsThroughTwoRoundFieldsAndTheRestIsBlack) {
    const texturewriter::sPicture mask = texturewriter::MakePattern("binoculars", 128, 64);
    ASSERT_EQ(mask.pixels.size(), 128u * 64u);
    const auto alpha = [&](uint32_t x, uint32_t y) { return mask.pixels[static_cast<size_t>(y) * 128 + x] >> 24; };
    EXPECT_TRUE(std::all_of(mask.pixels.begin(), mask.pixels.end(), [](uint32_t p) { return (p & 0xFFFFFFu) == 0u; }));
    // The fields' centres lie 0.3 of the screen's height either side of the middle: on a 16:9
    // screen 0.169 of its width, columns 42 and 85.
    EXPECT_EQ(alpha(42, 32), 0u);
    EXPECT_EQ(alpha(85, 32), 0u);
    EXPECT_EQ(alpha(64, 32), 0u) << "the fields overlap in the middle";
    EXPECT_EQ(alpha(0, 0), 255u);
    EXPECT_EQ(alpha(127, 63), 255u);
    EXPECT_EQ(alpha(64, 1), 255u) << "above the fields' overlap";
    EXPECT_EQ(alpha(2, 32), 255u) << "beyond the left field";
}
