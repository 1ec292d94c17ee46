#pragma once
// Text keys and keywords match without case in ASCII only, never by the process locale, so the same
// text finds the same entry on every machine.
namespace gui_ascii {

inline char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace gui_ascii
