#pragma once
// Writes bit-packed fields into a caller's buffer: the wire encoding of every multiplayer message.
// Stream bit k is bit (k mod 8) of byte (k div 8); a field of n bits goes least significant bit
// first from wherever the previous field ended. Nothing is tagged or aligned, so reader and writer
// must use the same sequence of operations with the same widths, flags and ranges.
//
// The writer never writes outside its buffer: a write that does not fit is refused whole and sets
// the overflow flag, and every later write is refused too until Reset, so the stream never holds a
// field after a gap. The caller checks HasOverflowed after writing.
#include "core/BitField.h"
#include "core/IdList.h"

#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>

class cString;

class cBitWriter {
public:
    // The buffer stays the caller's; the writer starts empty (and clears the first byte).
    cBitWriter(uint8_t* data, int32_t capacity);

    // Empties the stream and clears the overflow flag.
    void Reset();

    // Appends n bits of the source bytes, least significant bit of each byte first.
    void WriteBits(const void* source, int32_t n);
    // The low n bits (at most 32) of the value; signed values give their two's-complement bits.
    void WriteUInt8(uint8_t value, int32_t n) { Put(value, n); }
    void WriteInt8(int8_t value, int32_t n) { Put(static_cast<uint32_t>(int32_t{value}), n); }
    void WriteUInt16(uint16_t value, int32_t n) { Put(value, n); }
    void WriteInt16(int16_t value, int32_t n) { Put(static_cast<uint32_t>(int32_t{value}), n); }
    void WriteUInt32(uint32_t value, int32_t n) { Put(value, n); }
    void WriteInt32(int32_t value, int32_t n) { Put(static_cast<uint32_t>(value), n); }
    void WriteBool(bool value) { Put(value ? 1u : 0u, 1); }
    // 64 bits, low 32-bit word first.
    void WriteUInt64(uint64_t value);
    void WriteUInt16Array(const uint16_t* values, int32_t count, int32_t n);

    // A float quantised to n bits over [-range, range] (signed) or [0, range]: with the zero flag a
    // first bit tells an exact 0 (and nothing follows it); n = 32 sends the float's own bits
    // (after division by the range unless the range is FLT_MAX). With fewer bits, values outside
    // the field's range are clamped and NaN is sent as 0.
    void WriteFloat(float value, bool useZeroFlag, bool isSigned, float range, int32_t n);
    void WriteFloatArray(const float* values, int32_t count, bool useZeroFlag, bool isSigned, float range, int32_t n);

    // Texts go as an 8-bit length L = (length mod 256) and their first L bytes; a null text is empty.
    void WriteText(const char* text);
    void WriteString(const cString& text);
    // The 64-bit id, the record count mod 256 in 8 bits, then that many records of 80 bits.
    void WriteIdList(const cIdList& list);

    // Moves the position back by n bits (not below the start); the bits stay in the buffer.
    void Rewind(int32_t n);
    // Copies the stream bits [first, first + count) into destination, most significant bit of each
    // destination byte first; (count + 7) / 8 bytes are written. The position does not change.
    void CopyBits(uint8_t* destination, int32_t first, int32_t count) const;
    // Appends count bits taken as CopyBits packed them, so the appended run equals the copied one.
    void WriteCopiedBits(const uint8_t* source, int32_t count);

    int32_t GetPosition() const { return position; }
    // Bytes that hold written bits: the last one may be partly filled.
    int32_t GetBytesUsed() const { return (position + 7) / 8; }
    int32_t GetCapacity() const { return capacity; }
    const uint8_t* GetData() const { return data; }
    bool HasOverflowed() const { return overflowed; }

private:
    // Whether n more bits fit; if not, the overflow flag is set.
    bool Reserve(int32_t n);
    // Appends the low n bits (0 to 32) of value after a successful Reserve.
    void PutReserved(uint32_t value, int32_t n);
    void Put(uint32_t value, int32_t n);
    // Stores the 64-bit word that starts at byte index, or its bytes inside the buffer near the end.
    void StoreWord(int32_t index, uint64_t word);
    // Rebuilds the pending word from the buffer after the position moved back.
    void LoadPendingWord();

    uint8_t* data;
    int32_t capacity;
    // In bits; never beyond capacity * 8.
    int32_t position = 0;
    // The highest position a write may reach: capacity * 8, or -1 once a write was refused.
    int32_t limit = 0;
    // The stream bits of the 64-bit word that holds the position (bytes (position / 64) * 8 on), as
    // they stand in the buffer; the bytes above the cursor byte are 0.
    uint64_t pending = 0;
    bool overflowed = false;
};

// The field writers are inline: a packet is written field by field, many times per frame.

inline cBitWriter::cBitWriter(uint8_t* data, int32_t capacity)
    : data(data), capacity(capacity < 0 || !data ? 0 : (capacity > INT32_MAX / 8 ? INT32_MAX / 8 : capacity)) {
    Reset();
}

inline void cBitWriter::Reset() {
    position = 0;
    limit = capacity * 8;
    pending = 0;
    overflowed = false;
    if (capacity > 0) data[0] = 0;
}

inline bool cBitWriter::Reserve(int32_t n) {
    if (n > limit - position) {
        overflowed = true;
        limit = -1;
        return false;
    }
    return true;
}

inline void cBitWriter::StoreWord(int32_t index, uint64_t word) {
    if (index + 8 <= capacity) {
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        std::memcpy(data + index, &word, 8);
        return;
    }
    for (int32_t i = index; i < capacity; ++i, word >>= 8)
        data[i] = static_cast<uint8_t>(word);
}

// Fields gather in the pending word, which goes to the buffer whole after every field, so the
// buffer always holds the stream (a store needs no load of what it overwrites). A field that
// crosses the word's end leaves its high bits as the start of the next word, which is stored too:
// that assigns the new cursor byte, keeping its bits above the offset 0. The bytes after the
// cursor byte inside the stored words are not part of the stream.
inline void cBitWriter::PutReserved(uint32_t value, int32_t n) {
    if (n <= 0) return;
    if (n < 32) value &= (1u << n) - 1;
    const int32_t at = position;
    const int32_t used = at & 63;
    const int32_t word = (at >> 6) << 3;
    uint64_t bits = pending | uint64_t{value} << used;
    StoreWord(word, bits);
    if (used + n >= 64) {
        bits = used + n > 64 ? uint64_t{value} >> (64 - used) : 0;
        StoreWord(word + 8, bits);
    }
    pending = bits;
    position = at + n;
}

inline void cBitWriter::Put(uint32_t value, int32_t n) {
    n = ClampFieldBits(n);
    if (Reserve(n)) PutReserved(value, n);
}
