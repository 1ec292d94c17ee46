#pragma once
// Small helpers that every unit kind shares.
#include "core/math/Vector3.h"

#include <cstdint>

// True for the artillery gun functions: 2 "LIGHTARTILLERY", 3 "MEDIUMARTILLERY", 4 "HEAVYARTILLERY"
// and 6 "LIGHTARTILLERYFLAK".
bool IsArtilleryFunction(int32_t function);

// The order of positions as map keys: by x, then y, then z; a comparison with NaN counts as
// neither less nor equal.
bool PositionKeyLess(const cVector3& a, const cVector3& b);

struct PositionKeyOrder {
    bool operator()(const cVector3& a, const cVector3& b) const { return PositionKeyLess(a, b); }
};
