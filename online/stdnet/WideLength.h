#pragma once
// The length of a zero-terminated UTF-16 text in units; 0 for null.
#include <cstdint>

namespace xqstdnet::wide_text {

inline int32_t WideLength(const char16_t* text) {
    int32_t length = 0;
    if (text)
        while (text[length])
            ++length;
    return length;
}

} // namespace xqstdnet::wide_text
