#include "core/BitReader.h"

#include "core/BitField.h"
#include "core/String.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

cBitReader::cWindow cBitReader::LoadNearEnd(const uint8_t* data, int32_t size, int32_t position, int32_t n) {
    const int64_t left = int64_t{size} * 8 - position;
    // Bytes at or beyond the end are never touched.
    uint64_t bits = 0;
    for (int32_t i = position >> 3; i < size; ++i)
        bits |= uint64_t{data[i]} << (8 * (i - (position >> 3)));
    bits >>= position & 7;
    if (n <= left) return {bits, static_cast<int32_t>(left), size * 8};
    // The field runs past the end: its missing bits read as 0, and the position advances only so
    // far that it can never overflow.
    const int32_t after = position < kMaxPosition - n ? position + n : kMaxPosition;
    return {bits, -1, after - n - 1};
}

void cBitReader::ReadBits(void* destination, int32_t n) {
    auto* bytes = static_cast<uint8_t*>(destination);
    for (; n > 0; n -= 32, bytes += 4) {
        const int32_t take = n < 32 ? n : 32;
        const uint32_t value = Take(take);
        for (int32_t i = 0; i * 8 < take; ++i)
            bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

void cBitReader::ReadUInt64(uint64_t& value) {
    const uint64_t low = Take(32);
    value = low | uint64_t{Take(32)} << 32;
}

void cBitReader::ReadUInt16Array(uint16_t* values, int32_t count, int32_t n) {
    for (int32_t i = 0; i < count; ++i)
        ReadUInt16(values[i], n);
}

void cBitReader::ReadFloat(float& value, bool useZeroFlag, bool isSigned, float range, int32_t n) {
    if (useZeroFlag && Take(1) != 0) {
        value = 0.0f;
        return;
    }
    n = ClampFieldBits(n);
    float result;
    if (n == 32) {
        const uint32_t raw = Take(32);
        std::memcpy(&result, &raw, sizeof result);
    } else {
        const double q = isSigned ? static_cast<double>(TakeSigned(n)) : static_cast<double>(Take(n));
        const double steps = QuantisationSteps(isSigned, n);
        // A one-bit signed field has no steps: it only ever carries 0.
        result = steps > 0.0 ? static_cast<float>(q / steps) : 0.0f;
    }
    if (range != FLT_MAX) result = range * result;
    value = result;
}

void cBitReader::ReadFloatArray(float* values, int32_t count, bool useZeroFlag, bool isSigned, float range, int32_t n) {
    for (int32_t i = 0; i < count; ++i)
        ReadFloat(values[i], useZeroFlag, isSigned, range, n);
}

void cBitReader::ReadTextBytes(char (&text)[256], int32_t& length) {
    length = static_cast<int32_t>(Take(8));
    ReadBits(text, length * 8);
    text[length] = '\0';
}

void cBitReader::ReadNewString(std::unique_ptr<char[]>& text) {
    char bytes[256];
    int32_t length;
    ReadTextBytes(bytes, length);
    text = std::make_unique<char[]>(length + 1);
    std::memcpy(text.get(), bytes, length + 1);
}

void cBitReader::ReadStringBuffer(char* buffer, int32_t bufferSize) {
    char bytes[256];
    int32_t length;
    ReadTextBytes(bytes, length);
    if (bufferSize <= 0) return;
    const int32_t kept = length < bufferSize ? length : bufferSize - 1;
    std::memcpy(buffer, bytes, kept);
    buffer[kept] = '\0';
}

void cBitReader::ReadString(cString& text) {
    char bytes[256];
    int32_t length;
    ReadTextBytes(bytes, length);
    // A text with an embedded 0 keeps only what comes before it.
    const int32_t kept = static_cast<int32_t>(std::strlen(bytes));
    // A failed resize leaves the old text, whose size is not ours to fill.
    if (text.Resize(kept, false) && text.Data()) std::memcpy(text.Data(), bytes, kept);
}

void cBitReader::ReadIdList(cIdList& list) {
    ReadUInt64(list.id);
    const int32_t count = static_cast<int32_t>(Take(8));
    list.records.resize(count);
    for (cIdRecord& record : list.records) {
        ReadUInt32(record.part0, 32);
        ReadUInt32(record.part1, 32);
        ReadUInt16(record.part2, 16);
    }
}

void cBitReader::Rewind(int32_t n) {
    if (n <= 0) return;
    readPastEnd = HasReadPastEnd();
    const int32_t position = GetPosition();
    windowEnd = n > position ? 0 : position - n;
    window = 0;
    windowBits = 0;
}
