#include "physics/Array.h"

#include <cstdio>

namespace Dyn {

void OutOfMemory(const char* what) {
    std::fprintf(stderr, "Physics: out of memory for a new %s.\n", what);
    std::fflush(stderr);
    std::abort();
}

} // namespace Dyn
