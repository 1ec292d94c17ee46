// Which files load smaller at a texture detail shift, and at what size.
#include "render/resources/TextureDetail.h"

#include <gtest/gtest.h>

TEST(TextureDetailTest, FilesWithMipChainsLoadShiftedLevelsDownExceptTheKeptNames) {
    struct sCase {
        const char* name;
        uint32_t width, height, levels, shift;
        uint32_t wantWidth, wantHeight, wantLevels;
        bool reduced;
    };
    const sCase cases[] = {
        {"textures/hull.dds", 1024, 256, 11, 2, 256, 64, 9, true},
        {"textures/small.dds", 4, 4, 3, 2, 1, 1, 1, true},
        {"textures/hull.dds", 1024, 256, 11, 1, 512, 128, 10, true},
        {"textures/hull.dds", 1024, 256, 11, 0, 1024, 256, 11, false},
        {"textures/single.dds", 512, 512, 1, 2, 512, 512, 1, false},
        {"textures/single.tga", 64, 32, 1, 2, 64, 32, 1, false},
        {"planes/NoseArt_07.dds", 256, 256, 9, 2, 256, 256, 9, false},
        {"planes/my_noseart.dds", 256, 256, 9, 2, 256, 256, 9, false},
        {"Interface\\Textures\\GUI\\Units\\ship.dds", 128, 128, 8, 2, 128, 128, 8, false},
        {"terrain/rock_detail.dds", 512, 512, 10, 2, 512, 512, 10, false},
        {"terrain/detail.dds", 512, 512, 10, 1, 512, 512, 10, false},
        // A chain shorter than the shift still leaves one level.
        {"textures/short.dds", 64, 64, 2, 2, 16, 16, 1, true},
        // A side that runs out first stays at 1.
        {"textures/strip.dds", 256, 2, 9, 2, 64, 1, 7, true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const sTextureRequest request = ReduceTextureDetail(cString(c.name), c.width, c.height, c.levels, c.shift);
        EXPECT_EQ(request.imageWidth, c.wantWidth);
        EXPECT_EQ(request.imageHeight, c.wantHeight);
        EXPECT_EQ(request.levels, c.wantLevels);
        // The file's own size is asked for as "whatever the file has".
        EXPECT_EQ(request.width, c.reduced ? c.wantWidth : 0u);
        EXPECT_EQ(request.height, c.reduced ? c.wantHeight : 0u);
    }
}
