#pragma once
// Parts that the options page and the keyboard setup page both take from their layouts.
#include <cstdint>

namespace settings_page {

// The group of notches beside a slider row.
constexpr const char* kNotchGroup = "dodgeListboxAutoControl_Group";
// The front end's picture (the demo's background set holds one).
constexpr int32_t kFrontEndBackground = 0;

} // namespace settings_page
