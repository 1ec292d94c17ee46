#pragma once
// Reads little-endian values from a received buffer one after another; every read that would
// pass the buffer's end fails and leaves the position where it was.
#include <cstddef>
#include <cstdint>
#include <cstring>

class cByteReader {
public:
    cByteReader(const uint8_t* data, size_t size) : data(data), size(data ? size : 0) {}

    bool Bytes(void* out, size_t count) {
        if (count > size - at) return false;
        if (count) std::memcpy(out, data + at, count);
        at += count;
        return true;
    }
    bool U8(uint8_t* value) { return Bytes(value, 1); }
    bool U32(uint32_t* value) {
        uint8_t b[4];
        if (!Bytes(b, 4)) return false;
        *value = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
                 static_cast<uint32_t>(b[3]) << 24;
        return true;
    }
    bool U64(uint64_t* value) {
        uint32_t low = 0, high = 0;
        if (!U32(&low) || !U32(&high)) return false;
        *value = static_cast<uint64_t>(high) << 32 | low;
        return true;
    }
    // The next four bytes are the mark.
    bool Mark(const uint8_t (&mark)[4]) {
        uint8_t read[4];
        return Bytes(read, 4) && std::memcmp(read, mark, 4) == 0;
    }
    size_t Left() const { return size - at; }
    size_t Used() const { return at; }
    const uint8_t* Here() const { return data + at; }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};
