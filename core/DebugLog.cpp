#include "core/DebugLog.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>

namespace {

std::atomic<DebugLogSink> g_sink{nullptr};

// Formats at most limit characters, then the line end when asked, and hands the text to the sink.
void PrintLimited(int limit, bool lineEnd, const char* format, va_list args) {
    const DebugLogSink sink = g_sink.load(std::memory_order_acquire);
    if (!sink || !format) return;
    std::string line(static_cast<size_t>(limit) + 1, '\0');
    const int written = std::vsnprintf(line.data(), line.size(), format, args);
    line.resize(written < 0 ? 0 : std::min<size_t>(static_cast<size_t>(written), static_cast<size_t>(limit)));
    if (lineEnd) line += '\n';
    sink(line.c_str());
}

} // namespace

void DebugPrintf(const char* format, ...) {
    const DebugLogSink sink = g_sink.load(std::memory_order_acquire);
    if (!sink || !format) return;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line(needed > 0 ? static_cast<size_t>(needed) : 0, '\0');
    if (needed > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
    va_end(args);
    sink(line.c_str());
}

void SetDebugLogSink(DebugLogSink sink) {
    g_sink.store(sink, std::memory_order_release);
}

bool HasDebugLogSink() {
    return g_sink.load(std::memory_order_acquire) != nullptr;
}

void DebugPrintLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    PrintLimited(kDebugLineLimit, true, format, args);
    va_end(args);
}

void DebugPrintLong(const char* format, ...) {
    va_list args;
    va_start(args, format);
    PrintLimited(kDebugLongLimit, true, format, args);
    va_end(args);
}

void DebugPrintShort(const char* format, ...) {
    va_list args;
    va_start(args, format);
    PrintLimited(kDebugLineLimit, false, format, args);
    va_end(args);
}
