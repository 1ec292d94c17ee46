#include "units/FixedTextBuffer.h"

#include "core/String.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

cFixedTextBuffer::cFixedTextBuffer(int32_t capacityWanted) : capacity(capacityWanted < 0 ? 0 : capacityWanted) {
    buffer = static_cast<char*>(std::malloc(static_cast<size_t>(capacity) + 1));
    if (!buffer) capacity = 0;
    // Terminated at once, so a buffer read before its first append holds the empty text.
    else
        buffer[0] = '\0';
}

cFixedTextBuffer::~cFixedTextBuffer() {
    std::free(buffer);
}

bool cFixedTextBuffer::AppendBytes(const char* bytes, int32_t count) {
    if (!buffer || count < 0 || count > capacity - length) return false;
    if (count > 0) std::memcpy(buffer + length, bytes, static_cast<size_t>(count));
    length += count;
    buffer[length] = '\0';
    return true;
}

bool cFixedTextBuffer::Append(const char* text) {
    if (!text) return AppendBytes("", 0);
    const size_t count = std::strlen(text);
    if (count > static_cast<size_t>(capacity)) return false;
    return AppendBytes(text, static_cast<int32_t>(count));
}

bool cFixedTextBuffer::AppendInt(int32_t value) {
    char digits[16];
    const int count = std::snprintf(digits, sizeof(digits), "%d", value);
    return AppendBytes(digits, count);
}

bool cFixedTextBuffer::AppendString(const cString& text) {
    return AppendBytes(text.CStr(), text.Length());
}
