#pragma once
// The bytes of a buffer as a string, for comparing them with text.
#include <cstdint>
#include <string>
#include <vector>

inline std::string Bytes(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}
