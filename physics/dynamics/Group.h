#pragma once
// One group of touching bodies, solved by one solver task: the manifolds that join its moving
// bodies, directly or through other moving bodies. Static bodies carry no group across.
#include "physics/Array.h"

#include <cstdint>

namespace Dyn {

class Manifold;

struct Group {
    PtrArray<Manifold> manifolds;
};

} // namespace Dyn
