#pragma once
// One sprite of a particle cloud: where it sits in its model, how it is turned and sized, and the
// light of its two channels (0 the sun, 1 the light from below) that its vertices carry.
#include "core/RefCounted.h"
#include "core/math/Vector3.h"

#include <cstdint>

// The puff vertex ("cloud.mvfm"): position, colour (ARGB: alpha the variation, red the sun light,
// green the light from below), corner offset and texture coordinates.
struct sCloudPuffVertex {
    float position[3];
    uint32_t colour;
    float corner[2];
    float uv[2];
};
static_assert(sizeof(sCloudPuffVertex) == 32);

class cCloudPuff : public cRefCounted {
public:
    static constexpr int32_t kVertexCount = 4;
    static constexpr int32_t kBytes = kVertexCount * static_cast<int32_t>(sizeof(sCloudPuffVertex));

    cCloudPuff(int32_t index, const cVector3& position, float angle, float size)
        : index(index), position(position), angle(angle), size(size) {}

    // Writes the four corner vertices at destination (kBytes bytes).
    virtual void WriteVertices(void* destination) const;

    // The creation number within the model: the puff's vertices are 4 x index to 4 x index + 3.
    const int32_t index;
    const cVector3 position;
    // Turn about the view axis, radians.
    const float angle;
    // Half the sprite's width, and the puff's radius in the lighting.
    const float size;

    float rawLight[2] = {0.0f, 0.0f};
    float light[2] = {0.0f, 0.0f};
    uint8_t variation = 0;
    float sortKey = 0.0f;
};
