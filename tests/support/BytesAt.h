#pragma once
// A value of type T read from a byte buffer at an offset (a vertex field, say).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

template <class T> T At(const std::vector<uint8_t>& bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}
