#include "world/ObjectIds.h"

#include <array>

namespace {

// The first pool holds ids 0 to 4095, the second 4096 to 8191.
constexpr int32_t kObjectIds = 8192;

std::array<SEntity*, kObjectIds>& Objects() {
    static std::array<SEntity*, kObjectIds> objects{};
    return objects;
}

} // namespace

SEntity* GetObjectById(uint16_t id) {
    return id < kObjectIds ? Objects()[id] : nullptr;
}

void SetObjectById(uint16_t id, SEntity* object) {
    if (id < kObjectIds) Objects()[id] = object;
}
