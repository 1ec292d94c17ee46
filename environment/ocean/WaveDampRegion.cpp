#include "environment/ocean/WaveDampRegion.h"

#include "core/math/FloatToInt.h"

#include <algorithm>
#include <cmath>

namespace {

// trunc(value) as an unsigned index no larger than last; a value that is not a number or below 0
// reads 0 (a degenerate rectangle gives 0 x infinity).
uint32_t TexelIndex(float value, uint32_t last) {
    return FloatToInt<uint32_t>(value, 0, last);
}

} // namespace

void cWaveDampRegion::SetBounds(float x0, float z0, float x1, float z1) {
    minX = x0;
    minZ = z0;
    maxX = x1;
    maxZ = z1;
    invSizeX = 1.0f / (maxX - minX);
    invSizeZ = 1.0f / (maxZ - minZ);
}

bool cWaveDampRegion::Sample(float x, float z, float& factor) const {
    if (!(minX <= x && x <= maxX && minZ <= z && z <= maxZ)) return false;
    const uint32_t columns = FloatToInt<uint32_t>(width);
    const uint32_t rows = FloatToInt<uint32_t>(height);
    if (columns == 0 || rows == 0 || texels.size() < static_cast<size_t>(columns) * rows) {
        factor = 1.0f;
        return true;
    }
    const uint32_t col = TexelIndex(width * invSizeX * (x - minX), columns - 1);
    const uint32_t row = TexelIndex(height * (1.0f - invSizeZ * (z - minZ)), rows - 1);
    factor = std::clamp(static_cast<float>(texels[row * columns + col]) / 255.0f, 0.0f, 1.0f);
    return true;
}

int32_t cWaveDampRegion::FindDampLevel(uint32_t width, uint32_t levelCount) {
    int32_t level = 0;
    while (width > static_cast<uint32_t>(kMaxSize)) {
        width >>= 1;
        ++level;
    }
    if (width == 0 || static_cast<uint32_t>(level) >= levelCount) return -1;
    return level;
}
