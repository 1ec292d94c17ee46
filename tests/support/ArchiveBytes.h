#pragma once
// Helpers of the archive tests: sample contents that deflate like game data, and patches of the
// little-endian fields of archive bytes.
#include <cstddef>
#include <cstdint>
#include <string>

// size bytes of text-like data: words drawn from a small vocabulary by a fixed generator.
inline std::string SampleText(size_t size, uint32_t seed = 1) {
    static const char* const kWords[] = {"ship ",    "plane ",    "torpedo ", "radar ",          "island ",
                                         "carrier ", "squadron ", "1942 ",    "{x=12.5, y=-3} ", "\n"};
    std::string text;
    text.reserve(size + 16);
    uint32_t state = seed;
    while (text.size() < size) {
        state = state * 1664525u + 1013904223u;
        text += kWords[(state >> 16) % (sizeof(kWords) / sizeof(kWords[0]))];
    }
    text.resize(size);
    return text;
}

inline void PatchU16(std::string& bytes, size_t offset, uint32_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

inline void PatchU32(std::string& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
