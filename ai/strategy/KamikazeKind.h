#pragma once
// The vehicle kind code of kamikaze planes, which the strategies count and match apart from other planes.
#include <cstdint>

namespace ai_strategy {

inline constexpr int32_t kKamikazePlane = 23;

} // namespace ai_strategy
