#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "core/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

TEST(BitReader, SignExtension) {
    const uint8_t ones[] = {0x1F}; // five 1 bits
    struct Case {
        int32_t width;
        int64_t expected;
    };
    const Case cases[] = {{8, -1}, {16, -1}, {32, -1}};
    for (const Case& c : cases) {
        cBitReader reader(ones, 1);
        int64_t got = 0;
        if (c.width == 8) {
            int8_t v;
            reader.ReadInt8(v, 5);
            got = v;
        } else if (c.width == 16) {
            int16_t v;
            reader.ReadInt16(v, 5);
            got = v;
        } else {
            int32_t v;
            reader.ReadInt32(v, 5);
            got = v;
        }
        EXPECT_EQ(got, c.expected) << c.width;
    }
    cBitReader reader(ones, 1);
    uint32_t unsignedValue;
    reader.ReadUInt32(unsignedValue, 5);
    EXPECT_EQ(unsignedValue, 31u);

    // The full width needs no extension; a clear top bit none either.
    const uint8_t bytes[] = {0xFF, 0xFF, 0xFF, 0x7F, 0x0F};
    cBitReader full(bytes, sizeof bytes);
    int32_t i32;
    full.ReadInt32(i32, 32);
    EXPECT_EQ(i32, INT32_MAX);
    int8_t i8;
    full.ReadInt8(i8, 4);
    EXPECT_EQ(i8, -1);
    full.ReadInt8(i8, 4);
    EXPECT_EQ(i8, 0);
}

TEST(BitReader, ReadsPastTheEndGiveZeroAndAFlag) {
    // A buffer of exactly its size on the heap, so a read beyond it would be caught.
    auto data = std::make_unique<uint8_t[]>(2);
    data[0] = 0xAB;
    data[1] = 0xFF;
    cBitReader reader(data.get(), 2);
    uint16_t v;
    reader.ReadUInt16(v, 12);
    EXPECT_EQ(v, 0xFAB);
    EXPECT_FALSE(reader.HasReadPastEnd());
    reader.ReadUInt16(v, 8); // 4 bits left: the rest reads as 0
    EXPECT_EQ(v, 0x0F);
    EXPECT_TRUE(reader.HasReadPastEnd());
    EXPECT_EQ(reader.GetPosition(), 20);
    EXPECT_EQ(reader.GetBytesUsed(), 3); // beyond the size: the packet is exhausted

    uint64_t wide = 1;
    reader.ReadUInt64(wide);
    EXPECT_EQ(wide, 0u);
    EXPECT_EQ(reader.GetPosition(), 84);

    // A string whose length byte promises more than the packet holds.
    const uint8_t truncated[] = {200, 'a', 'b'};
    cBitReader text(truncated, sizeof truncated);
    cString s;
    text.ReadString(s);
    EXPECT_STREQ(s.CStr(), "ab");
    EXPECT_TRUE(text.HasReadPastEnd());

    // An id list with a count past the end gets its records, zero-filled.
    uint8_t list[9] = {};
    list[8] = 3;
    cBitReader ids(list, sizeof list);
    cIdList back;
    ids.ReadIdList(back);
    EXPECT_EQ(back.records.size(), 3u);
    EXPECT_EQ(back.records[2], cIdRecord{});

    cBitReader nothing(nullptr, 10);
    bool flag = true;
    nothing.ReadBool(flag);
    EXPECT_FALSE(flag);
    EXPECT_TRUE(nothing.HasReadPastEnd());
}

TEST(BitReader, RewindAndReadBits) {
    const uint8_t bytes[] = {0x2A, 0x5C, 0xF0};
    cBitReader reader(bytes, sizeof bytes);
    uint8_t type, again;
    reader.ReadUInt8(type, 8);
    reader.Rewind(8); // the message factory peeks at the type this way
    reader.ReadUInt8(again, 8);
    EXPECT_EQ(again, type);

    reader.ReadUInt8(type, 2); // byte 1, offset 2
    reader.Rewind(5);          // back across the byte boundary: byte 0, offset 5
    EXPECT_EQ(reader.GetPosition(), 5);
    reader.ReadUInt8(type, 3);
    EXPECT_EQ(type, 0x2A >> 5);
    reader.Rewind(100);
    EXPECT_EQ(reader.GetPosition(), 0);

    // ReadBits fills (n + 7) / 8 bytes and clears the unused top bits of the last.
    uint8_t out[3] = {0xEE, 0xEE, 0xEE};
    reader.Rewind(0);
    reader.ReadBits(out, 4); // 0xA
    reader.ReadBits(out, 12);
    EXPECT_EQ(out[0], 0xC2);
    EXPECT_EQ(out[1], 0x05);
    EXPECT_EQ(out[2], 0xEE);

    uint16_t array[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    cBitReader arrays(bytes, sizeof bytes);
    arrays.ReadUInt16Array(array, 3, 7);
    EXPECT_EQ(array[0], 0x2A);
    EXPECT_EQ(array[1], ((0x2A >> 7) | (0x5C << 1)) & 0x7F);
    EXPECT_EQ(array[2], ((0x5C >> 6) | (0xF0 << 2)) & 0x7F);
}

TEST(BitReader, StringsKeepTextBeforeAnEmbeddedZero) {
    const uint8_t bytes[] = {5, 'a', 'b', 0, 'c', 'd', 2, 'x', 'y'};
    cBitReader reader(bytes, sizeof bytes);
    cString s("previous");
    reader.ReadString(s);
    EXPECT_EQ(s.Length(), 2);
    EXPECT_STREQ(s.CStr(), "ab");
    char buffer[256];
    reader.ReadStringBuffer(buffer, sizeof buffer); // the stream moved past all five bytes
    EXPECT_STREQ(buffer, "xy");

    uint8_t out[64];
    cBitWriter writer(out, sizeof out);
    const uint16_t values[] = {1, 0x7FF, 300};
    writer.WriteUInt16Array(values, 3, 11);
    cBitReader back(out, writer.GetBytesUsed());
    uint16_t read[3];
    back.ReadUInt16Array(read, 3, 11);
    EXPECT_EQ(std::memcmp(read, values, sizeof values), 0);
}

// Random widths over buffers of every small size, with rewinds and reads past the end: the reader's
// window gives the same values, positions and flag as reading one bit at a time.
TEST(BitReader, WindowedReadsMatchBitByBitReads) {
    std::mt19937 random(99);
    for (int32_t size = 0; size <= 24; ++size)
        for (int trial = 0; trial < 20; ++trial) {
            std::vector<uint8_t> data(static_cast<size_t>(size));
            for (uint8_t& b : data)
                b = static_cast<uint8_t>(random());
            cBitReader reader(data.data(), size);
            int32_t position = 0;
            bool pastEnd = false;
            for (int step = 0; step < 40; ++step) {
                if (random() % 7 == 0) {
                    const int32_t back = static_cast<int32_t>(random() % 40);
                    reader.Rewind(back);
                    position = back > position ? 0 : position - back;
                    continue;
                }
                const int32_t n = static_cast<int32_t>(random() % 33);
                uint32_t expected = 0;
                for (int32_t i = 0; i < n; ++i) {
                    const int32_t k = position + i;
                    if (k < size * 8 && (data[k / 8] >> (k % 8)) & 1) expected |= 1u << i;
                }
                pastEnd = pastEnd || position + n > size * 8;
                position += n;
                uint32_t got;
                reader.ReadUInt32(got, n);
                ASSERT_EQ(got, expected) << "size " << size << " step " << step;
                ASSERT_EQ(reader.GetPosition(), position);
                ASSERT_EQ(reader.HasReadPastEnd(), pastEnd);
            }
        }
}
