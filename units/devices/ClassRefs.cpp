#include "units/devices/ClassRefs.h"

#include <cstdio>

int32_t FormatInt(char* buffer, size_t size, const char* format, int32_t value) {
    if (!buffer || size == 0) return -1;
    buffer[0] = '\0';
    if (!format) return -1;
    const int written = std::snprintf(buffer, size, format, value);
    if (written < 0 || static_cast<size_t>(written) >= size) {
        buffer[0] = '\0';
        return -1;
    }
    return written;
}
