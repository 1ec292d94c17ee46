#include "core/text/AppendFormat.h"

#include <cstdio>

void AppendFormatV(std::string& out, const char* format, va_list args) {
    // The list is read twice: once to measure, once to write.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) return;
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(length) + 1);
    std::vsnprintf(out.data() + at, static_cast<size_t>(length) + 1, format, args);
    out.resize(at + static_cast<size_t>(length));
}

void AppendFormat(std::string& out, const char* format, ...) {
    va_list args;
    va_start(args, format);
    AppendFormatV(out, format, args);
    va_end(args);
}
