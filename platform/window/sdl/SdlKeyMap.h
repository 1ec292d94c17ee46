#pragma once
// Key codes of SDL key events as Windows virtual-key codes and the characters a key makes on its
// own (Backspace, Tab, Enter, Escape and Ctrl with a letter), which the desktop's text events
// leave out.
#include <SDL.h>

#include <cstdint>

namespace platform {

// The virtual-key code of a key, or 0 for a key that has none. Letters, digits and punctuation
// follow the keyboard layout (SDL's key code); the other keys their position (the scan code).
uint32_t SdlKeyToVirtualKey(SDL_Keycode key, SDL_Scancode scancode);

// The control character a key press makes with these modifiers, or -1 for none.
int32_t SdlKeyToControlCharacter(SDL_Keycode key, uint16_t modifiers);

} // namespace platform
