#pragma once
// Writes bit-packed fields into a caller's buffer: the wire encoding of every multiplayer message.
// Stream bit k is bit (k mod 8) of byte (k div 8); a field of n bits goes least significant bit
// first from wherever the previous field ended. Nothing is tagged or aligned, so reader and writer
// must use the same sequence of operations with the same widths, flags and ranges.
//
// The writer never writes outside its buffer: a write that does not fit is refused whole and sets
// the overflow flag, and every later write is refused too until Reset, so the stream never holds a
// field after a gap. The caller checks HasOverflowed after writing.
//
// The integer fields gather in a 64-bit word that goes to the buffer when it is full; the rest of
// the stream reaches the buffer when anything asks the writer about it (position, size, data,
// overflow, copies), at the end of every writer that is not inline, at Rewind and Reset, and when
// the writer is destroyed. A caller that reads the buffer while writing asks one of them first.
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

    // The queries bring the buffer up to date first (see StoreTail), so that the caller can send or
    // inspect the buffer after any of them.
    int32_t GetPosition() const {
        StoreTail();
        return WordBits() + used;
    }
    // Bytes that hold written bits: the last one may be partly filled.
    int32_t GetBytesUsed() const { return (GetPosition() + 7) / 8; }
    int32_t GetCapacity() const { return capacity; }
    const uint8_t* GetData() const {
        StoreTail();
        return data;
    }
    bool HasOverflowed() const {
        StoreTail();
        return left < 0;
    }

    // Leaves the stream whole in the buffer.
    ~cBitWriter() { StoreTail(); }

private:
    // Whether n more bits fit; if not, the overflow flag is set and every later write is refused.
    bool Reserve(int32_t n);
    void Put(uint32_t value, int32_t n);
    // WriteFloat without bringing the buffer up to date.
    void PutFloat(float value, bool useZeroFlag, bool isSigned, float range, int32_t n);
    // Appends a field of n bits (0 to 32, nothing above them set) after a successful Reserve.
    void PutReserved(uint64_t bits, int32_t n);
    // Stores the bits of the pending word that the buffer does not hold yet.
    void StoreTail() const;
    // Stores a 64-bit word, least significant byte first.
    static void StoreWord(uint8_t* at, uint64_t word);
    // Stores the low count (fewer than 8) bytes of a word near the end of the buffer. A function of
    // its arguments alone, so that calling it leaves the compiler free to keep the writer's members
    // in registers.
    static void StoreBytes(uint8_t* at, int32_t count, uint64_t word);
    // Rebuilds the pending word from the buffer after the position moved back.
    void LoadPendingWord();
    // The stream position of the pending word's first bit.
    int32_t WordBits() const { return static_cast<int32_t>(wordAt - data) * 8; }

    uint8_t* data;
    int32_t capacity;
    // Where the pending word goes: a multiple of 8 bytes into the buffer. The position is
    // WordBits() + used, never beyond capacity * 8.
    uint8_t* wordAt = nullptr;
    int32_t used = 0;
    // The bits from wordAt to the end of the buffer, or -1 once a write was refused (the overflow
    // flag).
    int32_t left = 0;
    // min(64, left): a field that leaves used below it fits and fills no word, so the common write
    // tests one number. At the end of the buffer and after an overflow it is smaller.
    int32_t room = 0;
    // The stream bits from wordAt on, least significant first; the bits above used are 0, except
    // the high bits of the cursor byte after a rewind, which later fields OR into as before.
    uint64_t pending = 0;
    // The position up to which the buffer holds the stream: fields gather in the pending word and
    // reach the buffer when the word is full or when anything looks at the stream.
    mutable int32_t stored = 0;
};

// The field writers are inline: a packet is written field by field, many times per frame. A field
// that stays inside the pending word costs a compare, a shift and an OR; only a full word is
// stored, so the members can stay in registers while a message writes its fields.

inline cBitWriter::cBitWriter(uint8_t* data, int32_t capacity)
    : data(data), capacity(capacity < 0 || !data ? 0 : (capacity > INT32_MAX / 8 ? INT32_MAX / 8 : capacity)),
      wordAt(data) {
    Reset();
}

inline void cBitWriter::Reset() {
    // The previous stream stays in the buffer as it was written.
    StoreTail();
    wordAt = data;
    used = 0;
    left = capacity * 8;
    room = left < 64 ? left : 64;
    stored = 0;
    pending = 0;
    if (capacity > 0) data[0] = 0;
}

inline bool cBitWriter::Reserve(int32_t n) {
    if (n > left - used) {
        left = -1;
        room = -1;
        return false;
    }
    return true;
}

inline void cBitWriter::StoreWord(uint8_t* at, uint64_t word) {
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    std::memcpy(at, &word, 8);
}

inline void cBitWriter::PutReserved(uint64_t bits, int32_t n) {
    uint64_t word = pending | bits << used;
    int32_t end = used + n;
    if (end >= 64) {
        // As in Put.
        StoreWord(wordAt, word);
        wordAt += 8;
        left -= 64;
        room = left < 64 ? left : 64;
        word = bits >> (64 - used);
        end -= 64;
    }
    pending = word;
    used = end;
}

inline void cBitWriter::Put(uint32_t value, int32_t n) {
    n = ClampFieldBits(n);
    // A 64-bit mask is defined for every width from 0 to 32.
    const uint64_t bits = value & ((uint64_t{1} << n) - 1);
    uint64_t word = pending | bits << used;
    int32_t end = used + n;
    uint8_t* at = wordAt;
    int32_t bitsLeft = left;
    int32_t nextRoom = room;
    // At the end of the word or of the buffer, or after an overflow.
    if (end >= room) [[unlikely]] {
        if (end > bitsLeft) {
            // Refused, and so is every later write.
            bitsLeft = -1;
            nextRoom = -1;
            word = pending;
            end = used;
        } else if (end >= 64) {
            // The field fits and fills the word, so the whole word lies inside the buffer. Its
            // high bits start the next word, so the byte the cursor moves to is assigned, its bits
            // above the offset 0. With n <= 32, used is at least 32 here: the shift stays below 64.
            StoreWord(at, word);
            at += 8;
            bitsLeft -= 64;
            nextRoom = bitsLeft < 64 ? bitsLeft : 64;
            word = bits >> (64 - used);
            end -= 64;
        }
    }
    // All of them stored on every path, so that a run of writes keeps them in registers.
    pending = word;
    used = end;
    wordAt = at;
    left = bitsLeft;
    room = nextRoom;
}

inline void cBitWriter::StoreTail() const {
    // Nothing written since the last store: the position only grows between two of them.
    const int32_t position = WordBits() + used;
    if (position == stored) return;
    stored = position;
    const int32_t index = position >> 6 << 3;
    if (index + 8 <= capacity)
        StoreWord(wordAt, pending);
    else
        StoreBytes(wordAt, capacity - index, pending);
}
