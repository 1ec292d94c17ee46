#pragma once
// The largest float: where an empty box's bounds start, so its first point replaces them.
namespace scene_bounds {

inline constexpr float kFloatMax = 3.4028235e38f;

} // namespace scene_bounds
