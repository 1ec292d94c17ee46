#pragma once
// The UTF-16 text of a screen as narrow text, each code unit cut to its low byte (tests compare
// plain ASCII).
#include <string>

inline std::string Narrow(const std::u16string& text) {
    return std::string(text.begin(), text.end());
}
