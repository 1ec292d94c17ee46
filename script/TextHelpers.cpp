#include "script/TextHelpers.h"

#include <cstdio>

bool StringMatchesAt(const cString& s, const cString& t, int32_t p) {
    if (s.Length() == 0 || p < 0 || s.Length() < p) return false;
    const char* a = s.CStr() + p;
    const char* b = t.CStr();
    int32_t left = s.Length() - p;
    int32_t i = 0;
    while (i < t.Length() && i < left && a[i] == b[i])
        ++i;
    return i == t.Length();
}

cString FormatTimeText(float seconds) {
    // Truncated toward zero; out-of-range values saturate instead of overflowing the conversion.
    int32_t n = 0;
    if (seconds >= 2147483647.0f)
        n = INT32_MAX;
    else if (seconds > -2147483648.0f)
        n = static_cast<int32_t>(seconds);
    else if (seconds <= -2147483648.0f)
        n = INT32_MIN;
    char text[64];
    int length = 0;
    const bool hours = n >= 3600;
    if (hours) length += std::snprintf(text + length, sizeof(text) - length, ".%d|.:|", n / 3600);
    const int32_t minutes = (n / 60) % 60;
    length += std::snprintf(text + length, sizeof(text) - length, hours ? ".%02d|.:|" : ".%d|.:|", minutes);
    std::snprintf(text + length, sizeof(text) - length, ".%02d", n % 60);
    return cString(text);
}
