#pragma once
// Minimal: a contact group holds its manifolds; forming the groups and solving them come with the
// collision system.
//
// One group of touching bodies, solved by one solver task.
#include "physics/Array.h"

#include <cstdint>

namespace Dyn {

class Manifold;

struct Group {
    PtrArray<Manifold> manifolds;
    int32_t manifoldCount = 0;
    int32_t reserved = 0;
};

} // namespace Dyn
