#include "environment/sky/CloudPuff.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A light value as a colour byte; values outside [0, 1] (and NaN) are held to the byte's range.
uint32_t LightByte(float value) {
    if (!(value > 0.0f)) return 0;
    return static_cast<uint32_t>(std::min(value, 1.0f) * 255.0f);
}

} // namespace

void cCloudPuff::WriteVertices(void* destination) const {
    static constexpr float kCorners[4][2] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}};
    static constexpr float kUvs[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    const uint32_t colour =
        (static_cast<uint32_t>(variation) << 24) | (LightByte(light[0]) << 16) | (LightByte(light[1]) << 8);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    sCloudPuffVertex vertices[kVertexCount];
    for (int32_t i = 0; i < kVertexCount; ++i) {
        sCloudPuffVertex& v = vertices[i];
        v.position[0] = position.x;
        v.position[1] = position.y;
        v.position[2] = position.z;
        v.colour = colour;
        const float cx = kCorners[i][0] * size;
        const float cy = kCorners[i][1] * size;
        v.corner[0] = c * cx - s * cy;
        v.corner[1] = s * cx + c * cy;
        v.uv[0] = kUvs[i][0];
        v.uv[1] = kUvs[i][1];
    }
    std::memcpy(destination, vertices, sizeof(vertices));
}
