#include "core/DebugLog.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {
std::atomic<DebugLogSink> g_sink{nullptr};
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
