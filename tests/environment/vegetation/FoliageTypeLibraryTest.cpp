// The catalogue of foliage types: variants read in order until the first missing percent, model
// variants with their fixed sizes, textured variants, numbers truncated through a float.
#include "environment/vegetation/FoliageTypeLibrary.h"

#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

TEST(FoliageTypeLibraryTest, ReadsTypesAndTheirVariants) {
    cScriptFolder folder;
    // The library asks for the name with a trailing blank; the data stores it without.
    folder.Write("Effects/foliage/FoliageTypes.lua",
                 "Foliages = {\n"
                 "  { name = 'palms', model1 = 'palm.mmod', modeltype1 = 0, percent1 = 49.9,\n"
                 "    scale1 = 7, height1 = 8, topheight1 = 9, uptexture1 = 'ignored.dds',\n"
                 "    uptexture2 = 'top.dds', sidetexture2 = 'side.dds', scale2 = 2.5, height2 = 3,\n"
                 "    topheight2 = 1.25, percent2 = 50,\n"
                 "    model4 = 'after_a_gap.mmod', percent4 = 1 },\n"
                 "  { name = 'no percent', model1 = 'coral.mmod', modeltype1 = 1 },\n"
                 "  { name = 'invalid first', percent1 = 30, model2 = 'weed.mmod', modeltype2 = 2.7, percent2 = 70 },\n"
                 "}\n");
    cFoliageTypeLibrary library;
    library.Load();
    const std::vector<FoliageType>& types = library.Types();
    ASSERT_EQ(types.size(), 3u);

    EXPECT_STREQ(types[0].name.CStr(), "palms");
    ASSERT_EQ(types[0].variants.size(), 2u); // variant 3 has no percent: variant 4 is never read
    const FoliageVariant& model = types[0].variants[0];
    EXPECT_EQ(model.isModel, 1);
    EXPECT_EQ(model.percent, 49);
    EXPECT_EQ(model.modelType, 0);
    EXPECT_STREQ(model.model.CStr(), "palm.mmod");
    EXPECT_EQ(model.scale, 1.0f);
    EXPECT_EQ(model.height, 1.0f);
    EXPECT_EQ(model.topHeight, 0.5f);
    EXPECT_EQ(model.topTexture.Length(), 0);
    const FoliageVariant& textured = types[0].variants[1];
    EXPECT_EQ(textured.isModel, 0);
    EXPECT_EQ(textured.percent, 50);
    EXPECT_STREQ(textured.topTexture.CStr(), "top.dds");
    EXPECT_STREQ(textured.sideTexture.CStr(), "side.dds");
    EXPECT_EQ(textured.scale, 2.5f);
    EXPECT_EQ(textured.height, 3.0f);
    EXPECT_EQ(textured.topHeight, 1.25f);
    EXPECT_EQ(textured.model.Length(), 0);

    EXPECT_TRUE(types[1].variants.empty());
    // A variant with neither model nor top texture is skipped; the next one is still read.
    ASSERT_EQ(types[2].variants.size(), 1u);
    EXPECT_STREQ(types[2].variants[0].model.CStr(), "weed.mmod");
    EXPECT_EQ(types[2].variants[0].modelType, 2);
}

TEST(FoliageTypeLibraryTest, MissingFileOrTableLeavesItEmpty) {
    cScriptFolder folder;
    cFoliageTypeLibrary library;
    library.Load();
    EXPECT_TRUE(library.Types().empty());
    folder.Write("Effects/foliage/FoliageTypes.lua", "Something = {}\n");
    library.Load();
    EXPECT_TRUE(library.Types().empty());
}
