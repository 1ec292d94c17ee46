#pragma once
// File names compare without case in ASCII only, never by the process locale, so a lookup finds the
// same entry on every machine.
namespace files_ascii {

inline char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace files_ascii
