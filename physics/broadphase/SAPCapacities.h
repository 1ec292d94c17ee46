#pragma once
// The room both sweep-and-prune managers reserve up front, so a typical scene never grows the lists.
#include <cstdint>

namespace Dyn {

inline constexpr uint32_t kSapInitialPairCapacity = 10;
inline constexpr uint32_t kSapPendingCapacity = 500;

} // namespace Dyn
