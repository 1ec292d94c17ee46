#pragma once
// Whether game pads report input, as XInputEnable switches it: the window turns pads off while it
// is inactive so that a pad used in another program does not steer the game. The pad layer reads
// the switch.
namespace platform {

void XInputEnable(bool enable);
bool IsXInputEnabled();

} // namespace platform
