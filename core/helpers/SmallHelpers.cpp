#include "core/helpers/SmallHelpers.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void* AllocZeroed(size_t n) {
    return std::calloc(n == 0 ? 1 : n, 1);
}

int FormatText128(char (&buffer)[kFormatText128Size], const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, kFormatText128Size, format, args);
    va_end(args);
    if (length < 0) buffer[0] = '\0';
    return length;
}
