#pragma once
// One rectangle of the horizontal plane where coasts calm the waves: a grey map (at most 128 x 128
// texels, row 0 at the far +z edge) of how much wave is left, white full and black none.
#include <cstdint>
#include <vector>

class c3dNode;

struct cWaveDampRegion {
    static constexpr int32_t kMaxSize = 128;

    // The damping factor at (x, z) when the point lies in the rectangle (edges included); false
    // outside it.
    bool Sample(float x, float z, float& factor) const;
    // Sets the rectangle and its reciprocal sizes.
    void SetBounds(float minX, float minZ, float maxX, float maxZ);

    // The mip level of a damping texture that is at most 128 wide, or -1 when the texture has no
    // such level (width 0, or too few levels).
    static int32_t FindDampLevel(uint32_t width, uint32_t levelCount);

    c3dNode* owner = nullptr; // the registered model root (not counted)
    std::vector<uint8_t> texels;
    float minX = 0.0f, minZ = 0.0f, maxX = 0.0f, maxZ = 0.0f;
    float invSizeX = 0.0f, invSizeZ = 0.0f;
    float width = 0.0f, height = 0.0f;
};
