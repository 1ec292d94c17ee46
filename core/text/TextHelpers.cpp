#include "core/text/TextHelpers.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

int32_t LowerAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

} // namespace

int32_t StrCmpNoCaseNull(const char* a, const char* b) {
    if (a == b) return 0;
    if (!a) return -1;
    if (!b) return 1;
    // Our own loop rather than strcasecmp: the comparison must not follow the process locale.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    for (;; ++p, ++q) {
        int32_t d = LowerAscii(*p) - LowerAscii(*q);
        if (d != 0 || *p == 0) return d;
    }
}

std::unique_ptr<char[]> StrDup(const char* text) {
    if (!text) return nullptr;
    size_t size = std::strlen(text) + 1;
    std::unique_ptr<char[]> copy(new char[size]);
    std::memcpy(copy.get(), text, size);
    return copy;
}

int32_t FormatText100(char* buffer, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, kFormatText100Size, format, args);
    va_end(args);
    return written;
}

namespace {

// The Windows-1252 lower-case letters above 0x7F and, at the same place, their upper-case forms.
constexpr unsigned char kLowerHigh[] = {0x9A, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE7, 0xE8, 0xE9,
                                        0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF1, 0xF2, 0xF3, 0xF4,
                                        0xF5, 0xF6, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFF};
constexpr unsigned char kUpperHigh[] = {0x8A, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC7, 0xC8, 0xC9,
                                        0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD1, 0xD2, 0xD3, 0xD4,
                                        0xD5, 0xD6, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0x9F};
static_assert(sizeof(kLowerHigh) == 28 && sizeof(kUpperHigh) == 28);

} // namespace

void UpperCaseText(char* text) {
    if (!text) return;
    for (unsigned char* p = reinterpret_cast<unsigned char*>(text); *p; ++p) {
        if (*p >= 'a' && *p <= 'z') {
            *p = static_cast<unsigned char>(*p - 'a' + 'A');
        } else if (*p >= 0x80) {
            for (size_t i = 0; i < sizeof(kLowerHigh); ++i) {
                if (kLowerHigh[i] == *p) {
                    *p = kUpperHigh[i];
                    break;
                }
            }
        }
    }
}

std::string CutUtf8(std::string_view text, size_t limit) {
    if (text.size() <= limit) return std::string(text);
    size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end));
}
