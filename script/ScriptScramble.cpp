#include "script/ScriptScramble.h"

#include <cstring>

namespace {

constexpr uint8_t kInnerKey = 0x6C;
constexpr uint8_t kOuterKey = 0x63;
constexpr uint8_t kHeaderEnd = 1;

uint8_t RotateLeft(uint8_t byte, int32_t n) {
    return static_cast<uint8_t>((byte << n) | (byte >> (8 - n)));
}

} // namespace

uint8_t ScrambleScriptByte(uint8_t byte) {
    return static_cast<uint8_t>(RotateLeft(static_cast<uint8_t>(byte ^ kInnerKey), 3) ^ kOuterKey);
}

uint8_t DescrambleScriptByte(uint8_t byte) {
    return static_cast<uint8_t>(RotateLeft(static_cast<uint8_t>(byte ^ kOuterKey), 5) ^ kInnerKey);
}

void DescrambleScriptText(char* bytes, size_t size) {
    if (!bytes || size == 0) return;
    size_t start = 0;
    if (const void* end = std::memchr(bytes, kHeaderEnd, size)) {
        start = static_cast<size_t>(static_cast<const char*>(end) - bytes) + 1;
        std::memset(bytes, ' ', start);
    }
    for (size_t i = start; i < size; ++i)
        bytes[i] = static_cast<char>(DescrambleScriptByte(static_cast<uint8_t>(bytes[i])));
}
