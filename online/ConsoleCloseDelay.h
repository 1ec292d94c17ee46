#pragma once
// Seconds that a console connection stays open after its last words, so they still reach the peer.

namespace online_console {

inline constexpr double kCloseSeconds = 2.0;

} // namespace online_console
