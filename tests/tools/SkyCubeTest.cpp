// The sea's sky cube from the texture tool: the faces meet without seams, the sky is bluer above
// than below, and the demo's file is the tool's output.
#include "tools/texture/TextureWriter.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

using texturewriter::sPicture;

int Channel(uint32_t argb, int shift) {
    return static_cast<int>((argb >> shift) & 0xFF);
}

int Difference(uint32_t a, uint32_t b) {
    int worst = 0;
    for (const int shift : {16, 8, 0})
        worst = std::max(worst, std::abs(Channel(a, shift) - Channel(b, shift)));
    return worst;
}

constexpr uint32_t kSize = 128;

uint32_t At(const sPicture& face, uint32_t x, uint32_t y) {
    return face.pixels[static_cast<size_t>(y) * face.width + x];
}

TEST(SkyCubeTest, FacesMeetWithoutSeams) {
    const std::vector<sPicture> faces = texturewriter::MakeSkyCube(kSize);
    ASSERT_EQ(faces.size(), 6u);
    constexpr uint32_t last = kSize - 1, middle = kSize / 2;
    // Face order +x, -x, +y, -y, +z, -z; texels beside each other across a shared edge.
    const struct {
        int faceA;
        uint32_t xa, ya;
        int faceB;
        uint32_t xb, yb;
    } edges[] = {
        {0, middle, 0, 2, last, middle},    // +x top, +y right edge
        {1, middle, 0, 2, 0, middle},       // -x top, +y left edge
        {4, middle, 0, 2, middle, last},    // +z top, +y bottom edge
        {5, middle, 0, 2, middle, 0},       // -z top, +y top edge
        {0, middle, last, 3, last, middle}, // +x bottom, -y right edge
        {4, last, middle, 0, 0, middle},    // +z right, +x left
        {0, last, middle, 5, 0, middle},    // +x right, -z left
    };
    for (const auto& e : edges)
        EXPECT_LE(Difference(At(faces[e.faceA], e.xa, e.ya), At(faces[e.faceB], e.xb, e.yb)), 12)
            << "faces " << e.faceA << " and " << e.faceB;
    // The zenith is a deeper blue than the haze at the nadir.
    const uint32_t zenith = At(faces[2], middle, middle), nadir = At(faces[3], middle, middle);
    EXPECT_GT(Channel(zenith, 0) - Channel(zenith, 16), Channel(nadir, 0) - Channel(nadir, 16) + 40);
    EXPECT_TRUE(texturewriter::MakeSkyCube(0).empty());
}

TEST(SkyCubeTest, TheDemoFileIsTheToolsOutput) {
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/sky/demo01_refl_ocean.dds", std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(file, texturewriter::DdsCubeBytes(texturewriter::MakeSkyCube(64)))
        << "run mktex skycube 64 64 data/sky/demo01_refl_ocean.dds";
}

} // namespace
