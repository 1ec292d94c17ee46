#include "core/BitWriter.h"

#include "core/BitField.h"
#include "core/String.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

void cBitWriter::StoreBytes(uint8_t* at, int32_t count, uint64_t word) {
    for (int32_t i = 0; i < count; ++i, word >>= 8)
        at[i] = static_cast<uint8_t>(word);
}

void cBitWriter::LoadPendingWord() {
    // The cursor byte is taken whole, bits above the offset included: a write after a rewind ORs
    // into what the byte still holds, as it always has.
    const int32_t word = WordBits() >> 3;
    const int32_t cursor = (WordBits() + used) >> 3;
    pending = 0;
    for (int32_t i = word; i <= cursor && i < capacity; ++i)
        pending |= uint64_t{data[i]} << (8 * (i - word));
    // The buffer holds all of it.
    stored = WordBits() + used;
}

void cBitWriter::WriteBits(const void* source, int32_t n) {
    if (n > 0 && !Reserve(n)) n = 0;
    const auto* bytes = static_cast<const uint8_t*>(source);
    for (; n > 0; n -= 32, bytes += 4) {
        const int32_t take = n < 32 ? n : 32;
        uint32_t value = 0;
        for (int32_t i = 0; i * 8 < take; ++i)
            value |= uint32_t{bytes[i]} << (8 * i);
        // The last byte may hold bits beyond the n to copy.
        PutReserved(value & ((uint64_t{1} << take) - 1), take);
    }
    StoreTail();
}

void cBitWriter::WriteUInt64(uint64_t value) {
    if (Reserve(64)) {
        PutReserved(static_cast<uint32_t>(value), 32);
        PutReserved(static_cast<uint32_t>(value >> 32), 32);
    }
    StoreTail();
}

void cBitWriter::WriteUInt16Array(const uint16_t* values, int32_t count, int32_t n) {
    for (int32_t i = 0; i < count; ++i)
        WriteUInt16(values[i], n);
    StoreTail();
}

void cBitWriter::WriteFloat(float value, bool useZeroFlag, bool isSigned, float range, int32_t n) {
    PutFloat(value, useZeroFlag, isSigned, range, n);
    StoreTail();
}

void cBitWriter::PutFloat(float value, bool useZeroFlag, bool isSigned, float range, int32_t n) {
    if (useZeroFlag) {
        const bool zero = value == 0.0f;
        WriteBool(zero);
        if (zero) return;
    }
    float f = value;
    if (range != FLT_MAX) {
        f = value / range;
        // A NaN passes both tests unchanged.
        if (f < -1.0f) f = -1.0f;
        if (f > 1.0f) f = 1.0f;
    }
    n = ClampFieldBits(n);
    if (n == 32) {
        uint32_t raw;
        std::memcpy(&raw, &f, sizeof raw);
        Put(raw, 32);
        return;
    }
    // Out of the field's range the code would not fit (or, for NaN and infinities, not exist).
    if (std::isnan(f)) f = 0.0f;
    const float lowest = isSigned ? -1.0f : 0.0f;
    if (f < lowest) f = lowest;
    if (f > 1.0f) f = 1.0f;
    const double x = QuantisationSteps(isSigned, n) * f;
    // Half away from zero.
    const int64_t q = x > 0.0 ? static_cast<int64_t>(x + 0.5) : static_cast<int64_t>(x - 0.5);
    Put(static_cast<uint32_t>(q), n);
}

void cBitWriter::WriteFloatArray(const float* values, int32_t count, bool useZeroFlag, bool isSigned, float range,
                                 int32_t n) {
    for (int32_t i = 0; i < count; ++i)
        PutFloat(values[i], useZeroFlag, isSigned, range, n);
    StoreTail();
}

void cBitWriter::WriteText(const char* text) {
    const int32_t length = text ? static_cast<int32_t>(std::strlen(text) & 0xFF) : 0;
    WriteUInt8(static_cast<uint8_t>(length), 8);
    WriteBits(text, length * 8);
}

void cBitWriter::WriteString(const cString& text) {
    const int32_t length = text.Length() & 0xFF;
    WriteUInt8(static_cast<uint8_t>(length), 8);
    WriteBits(text.CStr(), length * 8);
}

void cBitWriter::WriteIdList(const cIdList& list) {
    WriteUInt64(list.id);
    const int32_t count = static_cast<int32_t>(list.records.size() & 0xFF);
    WriteUInt8(static_cast<uint8_t>(count), 8);
    for (int32_t i = 0; i < count; ++i) {
        const cIdRecord& record = list.records[i];
        WriteUInt32(record.part0, 32);
        WriteUInt32(record.part1, 32);
        WriteUInt16(record.part2, 16);
    }
    StoreTail();
}

void cBitWriter::Rewind(int32_t n) {
    StoreTail();
    if (n <= 0) return;
    const int32_t position = WordBits() + used;
    const int32_t target = n > position ? 0 : position - n;
    wordAt = data + (target >> 6 << 3);
    used = target & 63;
    // After an overflow every write stays refused.
    if (left >= 0) {
        left = capacity * 8 - (target & ~63);
        room = left < 64 ? left : 64;
    }
    LoadPendingWord();
}

void cBitWriter::CopyBits(uint8_t* destination, int32_t first, int32_t count) const {
    StoreTail();
    const int64_t end = int64_t{capacity} * 8;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t p = int64_t{first} + i;
        const bool bit = p >= 0 && p < end && ((data[p >> 3] >> (p & 7)) & 1) != 0;
        uint8_t& out = destination[i >> 3];
        if ((i & 7) == 0) out = 0;
        if (bit) out |= static_cast<uint8_t>(0x80 >> (i & 7));
    }
}

void cBitWriter::WriteCopiedBits(const uint8_t* source, int32_t count) {
    if (count > 0 && !Reserve(count)) count = 0;
    // Each source byte's bits, most significant first, are its bit-reversed value's bits least
    // significant first.
    const auto reversed = [](uint8_t b) {
        b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
        b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
        return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
    };
    for (int32_t i = 0; count > 0; ++i, count -= 8)
        PutReserved(reversed(source[i]) & (0xFFu >> (count < 8 ? 8 - count : 0)), count < 8 ? count : 8);
    StoreTail();
}
