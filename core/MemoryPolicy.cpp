#include "core/MemoryPolicy.h"

cMemoryPolicy* GetMemoryPolicy() {
    return cMemoryPolicy::GetOrCreate();
}
