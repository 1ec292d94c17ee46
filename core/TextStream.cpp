#include "core/TextStream.h"

#include <cinttypes>
#include <cstdio>

namespace {

// Numbers are formatted on the stack, never on the heap; longer results are cut.
constexpr int kNumberBufferSize = 64;

} // namespace

cTextStream::cTextStream() : intFormat("%d"), floatFormat("%.3f") {}

cTextStream& cTextStream::AppendText(const char* piece) {
    if (piece) text.Append(cString(piece));
    return *this;
}

cTextStream& cTextStream::AppendString(const cString& s) {
    text.Append(s);
    return *this;
}

cTextStream& cTextStream::AppendInt(int32_t value) {
    char buffer[kNumberBufferSize];
    std::snprintf(buffer, sizeof(buffer), intFormat.CStr(), value);
    return AppendText(buffer);
}

cTextStream& cTextStream::AppendUInt(uint32_t value) {
    return AppendInt(static_cast<int32_t>(value));
}

cTextStream& cTextStream::AppendFloat(float value) {
    char buffer[kNumberBufferSize];
    std::snprintf(buffer, sizeof(buffer), floatFormat.CStr(), static_cast<double>(value));
    return AppendText(buffer);
}

cTextStream& cTextStream::AppendPointer(const void* pointer) {
    // glibc's "%p" already writes "0x" (and "(nil)" for null), so the digits are written directly.
    char buffer[kNumberBufferSize];
    std::snprintf(buffer, sizeof(buffer), "0x%016" PRIXPTR, reinterpret_cast<uintptr_t>(pointer));
    return AppendText(buffer);
}
