#pragma once
// One splash that an effect put on the water: drawn as a triangle into the ocean's height map
// until its creator removes it.
#include "core/math/Vector3.h"

struct cSplash {
    static constexpr float kTwoPi = 6.2831855f;

    cSplash(const cVector3& position, float size, float param1, float param2, float birthTime)
        : position(position), size(size), param1(param1), param2(param2), birthTime(birthTime),
          phase((size - kTwoPi) / param2), phaseRef(phase) {}

    cVector3 position;
    float size = 0.0f;
    float param1 = 0.0f;
    float param2 = 0.0f;
    float birthTime = 0.0f;
    float phase = 0.0f;
    float phaseRef = 0.0f;
};
