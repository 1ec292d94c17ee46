#pragma once
// Up to eight pairs of points kept in place, without allocation; pairs beyond the eighth are
// ignored.
#include "core/math/Vector3.h"

#include <cstdint>

struct PointPairList8 {
    static constexpr int32_t kCapacity = 8;

    struct sPair {
        cVector3 first;
        cVector3 second;
    };

    // Stores the pair after the others while there is room.
    void Add(const cVector3& a, const cVector3& b) {
        if (count >= kCapacity) return;
        pairs[count] = {a, b};
        ++count;
    }

    sPair pairs[kCapacity];
    int32_t count = 0;
};
