#pragma once
// Characters reach the game as bytes of the Windows-1252 code page, as they did from the system
// the game was written for; the desktop hands us UTF-8 text.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Windows-1252 byte of a Unicode code point, or -1 when the code page has none.
int32_t CodePointToWindows1252(uint32_t codePoint);

// Decodes UTF-8 and keeps the characters Windows-1252 can hold; malformed sequences and other
// characters are dropped.
std::string Utf8ToWindows1252(std::string_view utf8);

} // namespace platform
