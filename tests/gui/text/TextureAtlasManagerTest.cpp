#include "gui/text/TextureAtlasManager.h"
#include "gui/text/ParticleDefReader.h"

#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::string Atlas(const std::string& texture, const std::string& items) {
    return "TextureAtlas " + texture + "\nignored\n{\n" + items + "}\n";
}

std::string Item(const std::string& name, float u1, float v1, float u2, float v2) {
    return "TextureItem " + name + "\n{\nParam U1 " + std::to_string(u1) + "\nParam V1 " + std::to_string(v1) +
           "\nParam U2 " + std::to_string(u2) + "\nParam V2 " + std::to_string(v2) + "\n}\n";
}

} // namespace

TEST(TextureAtlasManagerTest, AtlasFilesMatchThemselvesAndTheirPages) {
    const struct {
        const char* requested;
        const char* candidate;
        bool matches;
    } cases[] = {
        {"ui/common.ats", "ui/common.ats", true},    {"UI\\Common.ats", "ui/common.ats", true},
        {"ui/common.ats", "ui/common_1.ats", true},  {"ui/common.ats", "ui/common_page.ats", true},
        {"ui/common.ats", "ui/commonx.ats", false},  {"ui/common.ats", "other/common_1.ats", false},
        {"ui/common.ats", "ui/common_1.tga", false}, {"ui/common_1.ats", "ui/common.ats", false},
        {"common.ats", "common_2.ats", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cTextureAtlasManager::AtlasFileMatches(c.requested, c.candidate), c.matches)
            << c.requested << " " << c.candidate;
}

TEST(TextureAtlasManagerTest, LoadsPagesFindsItemsAndUnloads) {
    cScriptFolder folder;
    folder.Write("ui/common.ats", Atlas("common.tga", Item("icons/arrow.tga", 0.0f, 0.0f, 0.5f, 0.25f) +
                                                          Item("gui/Arrow", 0.5f, 0.5f, 1.0f, 1.0f)));
    folder.Write("ui/common_1.ats", Atlas("page.tga", "TextureItem partial\n{\nParam U2 0.75\nParam W 1\nother\n}\n"));
    folder.Write("ui/commonx.ats", Atlas("x.tga", Item("extra", 0, 0, 1, 1)));
    folder.Write("ui/other.ats", Atlas("o.tga", Item("other/thing", 0, 0, 1, 1) + Item("icons/arrow", 0, 0, 1, 1)));
    folder.Write("ui/notatlas.ats", "Something else\n{\nTextureItem nope\n}\n");
    cTextureAtlasManager atlases;
    atlases.LoadAtlas("ui/common.ats");
    atlases.LoadAtlas("ui/common.tga");
    EXPECT_EQ(atlases.Items().size(), 3u);
    EXPECT_EQ(atlases.FindItem("extra"), nullptr);
    EXPECT_FALSE(atlases.LoadAtlasFile("ui/notatlas.ats"));
    EXPECT_FALSE(atlases.LoadAtlasFile("ui/missing.ats"));

    const cTextureAtlasItem* arrow = atlases.FindItem("\\Icons\\Arrow.dds");
    ASSERT_NE(arrow, nullptr);
    EXPECT_STREQ(arrow->Name().CStr(), "icons/arrow");
    EXPECT_EQ(arrow->fixedU2, 32767);
    EXPECT_EQ(arrow->fixedWidth, 32767);
    EXPECT_EQ(arrow->fixedHeight, 16383);
    EXPECT_EQ(atlases.FindItem("arrow"), arrow);
    EXPECT_EQ(atlases.FindItem("gui/arrow")->Name().CStr(), std::string("gui/Arrow"));
    EXPECT_EQ(atlases.FindItem("x/icons/arrow"), arrow) << "the part after the last slash";
    EXPECT_EQ(atlases.FindItem(""), nullptr);
    EXPECT_EQ(atlases.FindItem(nullptr), nullptr);
    const cTextureAtlasItem* partial = atlases.FindItem("partial");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->u2, 0.75f);
    EXPECT_EQ(partial->v2, 0.0f);

    atlases.LoadAtlas("ui/other.ats");
    EXPECT_EQ(atlases.FindItem("arrow"), arrow) << "the first loaded wins";
    atlases.UnloadAtlas("ui/common.ats");
    EXPECT_EQ(atlases.Items().size(), 2u);
    EXPECT_NE(atlases.FindItem("other/thing"), nullptr);
    ASSERT_NE(atlases.FindItem("arrow"), nullptr);
    EXPECT_EQ(atlases.FindItem("arrow")->AtlasFile().CStr(), std::string("ui/other.ats"));
}

TEST(TextureAtlasManagerTest, HostileAtlasFilesStayInBounds) {
    const char* texts[] = {
        "",
        "TextureAtlas",
        "TextureAtlas t.tga\n{\nTextureItem\n{\nParam\nParam U1\nParam V1 1e39\nParam U2 -5\n",
        "TextureAtlas t.tga\n{\nTextureItem a.b.c\n",
        "\xFF\xFE\x00TextureAtlas\n{\n}",
    };
    for (const char* text : texts) {
        cTextureAtlasManager atlases;
        cParticleDefReader reader;
        reader.SetText(text, std::strlen(text));
        atlases.ParseAtlas(reader, "x/y.ats");
        for (const auto& item : atlases.Items())
            EXPECT_LE(item->fixedV1, 65535);
    }
}
