#pragma once
// Type codes of the weapons in the water that the map draws and picks apart from units.
#include <cstdint>

namespace map_type_codes {

constexpr int32_t kTorpedo = 43;
constexpr int32_t kMine = 52;

} // namespace map_type_codes
