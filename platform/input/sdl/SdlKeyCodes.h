#pragma once
// SDL scan codes and DirectInput keyboard codes, both ways.
#include <SDL.h>

#include <cstdint>

namespace platform {

// The DirectInput code of a scan code, or 0 for a key without one.
int32_t SdlScancodeToDik(SDL_Scancode scancode);
// The scan code of a DirectInput code, or SDL_SCANCODE_UNKNOWN.
SDL_Scancode DikToSdlScancode(int32_t dik);

} // namespace platform
