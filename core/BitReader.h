#pragma once
// Reads the bit-packed fields that cBitWriter wrote, in the same order with the same widths. The
// data comes from the network: no byte at or beyond the end is ever read. Bits past the end read
// as 0 and set the past-end flag, while the position still advances, so a caller that compares
// the bytes used with the size sees that the data is exhausted.
#include "core/BitField.h"
#include "core/IdList.h"

#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

class cString;

class cBitReader {
public:
    // The buffer stays the caller's and must outlive the reader.
    cBitReader(const void* data, int32_t size);

    // Copies the next n bits into destination, least significant bit first; (n + 7) / 8 bytes are
    // written, the unused high bits of the last one cleared.
    void ReadBits(void* destination, int32_t n);
    // Read n bits (at most 32) into the zeroed destination; the signed forms extend the sign from
    // bit n - 1 when n is below the destination's width. A width beyond the destination's keeps
    // its low bits (the stream still advances by n).
    void ReadUInt8(uint8_t& value, int32_t n) { value = static_cast<uint8_t>(Take(n)); }
    void ReadInt8(int8_t& value, int32_t n) { value = static_cast<int8_t>(TakeSigned(n)); }
    void ReadUInt16(uint16_t& value, int32_t n) { value = static_cast<uint16_t>(Take(n)); }
    void ReadInt16(int16_t& value, int32_t n) { value = static_cast<int16_t>(TakeSigned(n)); }
    void ReadUInt32(uint32_t& value, int32_t n) { value = Take(n); }
    void ReadInt32(int32_t& value, int32_t n) { value = TakeSigned(n); }
    void ReadBool(bool& value) { value = Take(1) != 0; }
    // 64 bits, low 32-bit word first.
    void ReadUInt64(uint64_t& value);
    void ReadUInt16Array(uint16_t* values, int32_t count, int32_t n);

    // The counterpart of cBitWriter::WriteFloat with the same parameters.
    void ReadFloat(float& value, bool useZeroFlag, bool isSigned, float range, int32_t n);
    void ReadFloatArray(float* values, int32_t count, bool useZeroFlag, bool isSigned, float range, int32_t n);

    // Texts arrive as an 8-bit length L and L bytes.
    // A new zero-terminated array of L + 1 bytes.
    void ReadNewString(std::unique_ptr<char[]>& text);
    // Into the caller's buffer of size bytes (256 hold any text), cut to fit and zero-terminated.
    void ReadStringBuffer(char* buffer, int32_t size);
    // Into an engine string, up to the first 0 byte of the text.
    void ReadString(cString& text);
    // The id, an 8-bit count C, then C records of 80 bits; the list ends with exactly C records.
    void ReadIdList(cIdList& list);

    // Moves the position back by n bits, not below the start.
    void Rewind(int32_t n);

    int32_t GetPosition() const { return windowEnd - windowBits; }
    int32_t GetBytesUsed() const { return (GetPosition() + 7) / 8; }
    int32_t GetSize() const { return size; }
    // A read past the end leaves the window below 0 bits until a rewind, which keeps the flag.
    bool HasReadPastEnd() const { return readPastEnd || windowBits < 0; }

private:
    // A refilled window: the stream bits from a position on, how many of them are valid, and the
    // position just past them.
    struct cWindow {
        uint64_t bits;
        int32_t count;
        int32_t end;
    };

    // The next n bits (0 to 32, clamped), advancing the position.
    uint32_t Take(int32_t n);
    // Take's path when the window holds fewer than n bits: loads the window from the position.
    void Refill(int32_t n);
    // The window at a position less than eight bytes before the end, or past it, for a read of n
    // bits. A read past the end gets a window of -1 - n bits that ends 1 + n bits before where the
    // read leaves the position: below 0 bits after the read, which marks it. A function of its
    // arguments alone, so that calling it leaves the compiler free to keep the reader's members in
    // registers.
    static cWindow LoadNearEnd(const uint8_t* data, int32_t size, int32_t position, int32_t n);
    int32_t TakeSigned(int32_t n);
    void ReadTextBytes(char (&text)[256], int32_t& length);

    // The position stops short of overflowing at kMaxPosition, which stays beyond the end of the
    // largest data, so that a position past the end is always seen as one.
    static constexpr int32_t kMaxPosition = INT32_MAX - 64;
    static constexpr int32_t kMaxSize = (kMaxPosition - 64) / 8;

    const uint8_t* data;
    int32_t size;
    // The stream bits from the position on, least significant first: windowBits of them, never
    // beyond the end of the data. Loaded eight bytes at a time. The position (in bits) is
    // windowEnd - windowBits, so a field read from the window moves two numbers, as a plain word
    // unpacker does. It may pass the end of the data, but stops short of overflowing; there the
    // window is empty and windowBits may be negative.
    uint64_t window = 0;
    int32_t windowBits = 0;
    int32_t windowEnd = 0;
    bool readPastEnd = false;
};

// The field readers are inline: a packet is read field by field, many times per frame.

inline cBitReader::cBitReader(const void* data, int32_t size)
    : data(static_cast<const uint8_t*>(data)), size(size < 0 || !data ? 0 : (size > kMaxSize ? kMaxSize : size)) {}

inline void cBitReader::Refill(int32_t n) {
    const int32_t position = windowEnd - windowBits;
    const int32_t first = position >> 3;
    cWindow loaded;
    if (first + 8 <= size) [[likely]] {
        std::memcpy(&loaded.bits, data + first, 8);
        if constexpr (std::endian::native == std::endian::big) loaded.bits = __builtin_bswap64(loaded.bits);
        loaded.bits >>= position & 7;
        loaded.count = 64 - (position & 7);
        loaded.end = position + loaded.count;
    } else {
        loaded = LoadNearEnd(data, size, position, n);
    }
    window = loaded.bits;
    windowBits = loaded.count;
    windowEnd = loaded.end;
}

inline uint32_t cBitReader::Take(int32_t n) {
    n = ClampFieldBits(n);
    if (n > windowBits) [[unlikely]]
        Refill(n);
    const auto value = static_cast<uint32_t>(window & ((uint64_t{1} << n) - 1));
    window >>= n;
    windowBits -= n;
    return value;
}

inline int32_t cBitReader::TakeSigned(int32_t n) {
    n = ClampFieldBits(n);
    const uint32_t value = Take(n);
    // Extend bit n - 1 over the rest of the 32 bits. A destination narrower than the field keeps
    // only bits below n, which the extension leaves alone; the full 32 bits need none.
    const int32_t shift = (32 - n) & 31;
    return static_cast<int32_t>(value << shift) >> shift;
}
