#pragma once
// The byte step that hides control-preset files from casual editing: each byte is combined with a
// fixed mask and rotated, one byte in, one byte out, so the file keeps its length and the step is
// undone byte by byte when the file is read.
#include <cstdint>

constexpr uint8_t kScriptScrambleMask = 0x5A;

constexpr uint8_t ScrambleScriptByte(uint8_t b) {
    const uint8_t x = static_cast<uint8_t>(b ^ kScriptScrambleMask);
    return static_cast<uint8_t>((x << 3) | (x >> 5));
}

constexpr uint8_t DescrambleScriptByte(uint8_t s) {
    const uint8_t x = static_cast<uint8_t>((s >> 3) | (s << 5));
    return static_cast<uint8_t>(x ^ kScriptScrambleMask);
}
