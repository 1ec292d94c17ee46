#include "core/BitWriter.h"
#include "core/BitReader.h"
#include "core/String.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

namespace {

// Reference encoder, one bit at a time: stream bit k is bit (k mod 8) of byte (k div 8) and each
// field goes least significant bit first.
struct cBitModel {
    std::vector<bool> bits;
    void Put(uint64_t value, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            bits.push_back((value >> i) & 1);
    }
    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> bytes((bits.size() + 7) / 8, 0);
        for (size_t k = 0; k < bits.size(); ++k)
            if (bits[k]) bytes[k / 8] |= static_cast<uint8_t>(1 << (k % 8));
        return bytes;
    }
};

std::vector<uint8_t> Written(const cBitWriter& writer) {
    return {writer.GetData(), writer.GetData() + writer.GetBytesUsed()};
}

} // namespace

TEST(BitWriter, LeastSignificantBitFirst) {
    uint8_t buffer[16];
    std::memset(buffer, 0xEE, sizeof buffer); // stale bytes must not leak into the stream
    cBitWriter writer(buffer, sizeof buffer);
    writer.WriteUInt8(5, 3);
    writer.WriteUInt8(240, 8);
    EXPECT_EQ(Written(writer), (std::vector<uint8_t>{0x85, 0x07}));
    EXPECT_EQ(writer.GetPosition(), 11);
    EXPECT_EQ(writer.GetBytesUsed(), 2);

    cBitReader reader(buffer, writer.GetBytesUsed());
    uint8_t a = 0, b = 0;
    reader.ReadUInt8(a, 3);
    reader.ReadUInt8(b, 8);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 240);
    EXPECT_FALSE(reader.HasReadPastEnd());

    // Only the low n bits of a value are written; signed values as two's complement.
    writer.Reset();
    writer.WriteUInt32(0xFFFFFFF3u, 4);
    writer.WriteInt16(-2, 5);
    writer.WriteBool(true);
    writer.WriteUInt64(0x0123456789ABCDEFull);
    cBitModel model;
    model.Put(0x3, 4);
    model.Put(0x1E, 5);
    model.Put(1, 1);
    model.Put(0x0123456789ABCDEFull, 64);
    EXPECT_EQ(Written(writer), model.Bytes());
}

TEST(BitWriter, RandomMixedFieldsRoundTrip) {
    enum Kind { kU8, kI8, kU16, kI16, kU32, kI32, kBool, kU64, kBits, kKinds };
    struct Field {
        Kind kind;
        int32_t n;
        uint64_t value;
    };
    std::mt19937 rng(1234);
    std::vector<uint8_t> buffer(1124 + 16, 0xEE); // stale bytes, and each round writes over the last
    for (int round = 0; round < 50; ++round) {
        std::vector<Field> fields;
        cBitModel model;
        // Short packets too, so that fields end right at the end of the buffer.
        const size_t target = round % 2 ? 8000 : 1 + rng() % 200;
        while (model.bits.size() < target) {
            const Kind kind = static_cast<Kind>(rng() % kKinds);
            const int32_t width[] = {8, 8, 16, 16, 32, 32, 1, 64, 61};
            const int32_t n =
                kind == kBool || kind == kU64 ? width[kind] : 1 + static_cast<int32_t>(rng() % width[kind]);
            const uint64_t value = (uint64_t{rng()} << 32 | rng()) & (n == 64 ? ~0ull : (1ull << n) - 1);
            fields.push_back({kind, n, value});
            model.Put(value, n);
        }
        // Exactly the bytes the fields need; the ones after must stay as they were.
        const int32_t capacity = static_cast<int32_t>(model.Bytes().size());
        std::fill(buffer.begin() + capacity, buffer.end(), 0xEE);
        cBitWriter writer(buffer.data(), capacity);
        for (const Field& f : fields) {
            const uint64_t value = f.value;
            const int32_t n = f.n;
            switch (f.kind) {
            case kU8:
                writer.WriteUInt8(static_cast<uint8_t>(value), n);
                break;
            case kI8:
                writer.WriteInt8(static_cast<int8_t>(value), n);
                break;
            case kU16:
                writer.WriteUInt16(static_cast<uint16_t>(value), n);
                break;
            case kI16:
                writer.WriteInt16(static_cast<int16_t>(value), n);
                break;
            case kU32:
                writer.WriteUInt32(static_cast<uint32_t>(value), n);
                break;
            case kI32:
                writer.WriteInt32(static_cast<int32_t>(value), n);
                break;
            case kBool:
                writer.WriteBool(value != 0);
                break;
            case kU64:
                writer.WriteUInt64(value);
                break;
            default:
                writer.WriteBits(&value, n);
                break;
            }
        }
        EXPECT_TRUE(std::all_of(buffer.begin() + capacity, buffer.end(), [](uint8_t b) { return b == 0xEE; }));
        ASSERT_FALSE(writer.HasOverflowed());
        ASSERT_EQ(Written(writer), model.Bytes());

        cBitReader reader(buffer.data(), writer.GetBytesUsed());
        for (const Field& f : fields) {
            // Signed reads extend bit n - 1 when n is below the type's width.
            auto extended = [&](int32_t width) {
                const uint64_t sign = f.n < width && (f.value >> (f.n - 1)) & 1 ? ~0ull << f.n : 0;
                return f.value | sign;
            };
            uint64_t got = 0;
            switch (f.kind) {
            case kU8: {
                uint8_t v;
                reader.ReadUInt8(v, f.n);
                got = v;
                break;
            }
            case kI8: {
                int8_t v;
                reader.ReadInt8(v, f.n);
                got = static_cast<uint64_t>(int64_t{v});
                break;
            }
            case kU16: {
                uint16_t v;
                reader.ReadUInt16(v, f.n);
                got = v;
                break;
            }
            case kI16: {
                int16_t v;
                reader.ReadInt16(v, f.n);
                got = static_cast<uint64_t>(int64_t{v});
                break;
            }
            case kU32: {
                uint32_t v;
                reader.ReadUInt32(v, f.n);
                got = v;
                break;
            }
            case kI32: {
                int32_t v;
                reader.ReadInt32(v, f.n);
                got = static_cast<uint64_t>(int64_t{v});
                break;
            }
            case kBool: {
                bool v;
                reader.ReadBool(v);
                got = v;
                break;
            }
            case kU64:
                reader.ReadUInt64(got);
                break;
            default:
                reader.ReadBits(&got, f.n);
                break;
            }
            uint64_t expected = f.value;
            if (f.kind == kI8) expected = static_cast<uint64_t>(int64_t{static_cast<int8_t>(extended(8))});
            if (f.kind == kI16) expected = static_cast<uint64_t>(int64_t{static_cast<int16_t>(extended(16))});
            if (f.kind == kI32) expected = static_cast<uint64_t>(int64_t{static_cast<int32_t>(extended(32))});
            ASSERT_EQ(got, expected) << "kind " << f.kind << " n " << f.n;
        }
        EXPECT_EQ(reader.GetPosition(), writer.GetPosition());
        EXPECT_FALSE(reader.HasReadPastEnd());
    }
}

TEST(BitWriter, NeverWritesPastItsCapacity) {
    uint8_t buffer[4] = {0xEE, 0xEE, 0xAB, 0xCD};
    cBitWriter writer(buffer, 2);
    writer.WriteUInt8(0x12, 8);
    writer.WriteUInt8(0x34, 8); // fills the buffer exactly: the byte after it stays untouched
    EXPECT_FALSE(writer.HasOverflowed());
    EXPECT_EQ(buffer[2], 0xAB);
    writer.WriteBool(true);
    EXPECT_TRUE(writer.HasOverflowed());
    EXPECT_EQ(writer.GetPosition(), 16);
    EXPECT_EQ(buffer[2], 0xAB);

    // After an overflow nothing more is appended, even what would fit after a rewind.
    writer.Rewind(8);
    writer.WriteUInt8(0x56, 8);
    EXPECT_EQ(writer.GetPosition(), 8);
    EXPECT_EQ(buffer[1], 0x34);

    writer.Reset();
    EXPECT_FALSE(writer.HasOverflowed());
    writer.WriteUInt8(3, 2);
    writer.WriteUInt16(0x3FFF, 14);
    EXPECT_EQ(writer.GetPosition(), 16);
    EXPECT_EQ(buffer[0], 0xFF);
    EXPECT_EQ(buffer[1], 0xFF);
    EXPECT_EQ(buffer[2], 0xAB);
    writer.WriteText("x"); // the length fits nowhere
    EXPECT_TRUE(writer.HasOverflowed());
    EXPECT_EQ(buffer[2], 0xAB);

    // A writer without a buffer refuses everything.
    cBitWriter none(nullptr, 16);
    none.WriteBool(true);
    EXPECT_TRUE(none.HasOverflowed());
    EXPECT_EQ(none.GetPosition(), 0);
}

TEST(BitWriter, QuantisedFloats) {
    struct Case {
        float value;
        bool zeroFlag, isSigned;
        float range;
        int32_t n;
        int32_t bits;  // bits written
        uint32_t code; // the field after the zero flag
        float readBack;
    };
    const float pi = 3.1415927f;
    const Case cases[] = {
        {1.0f, false, true, pi, 10, 10, 163, 1.00211f},          // 511 / pi = 162.66 rounds to 163
        {-0.3f, false, true, 1.0f, 8, 8, 0xDA, -38.0f / 127.0f}, // -38.1 rounds away from zero
        {-0.5f, false, true, 1.0f, 8, 8, 0xC0, -64.0f / 127.0f}, // -63.5 too: -64, not -63
        {200.0f, false, true, 100.0f, 12, 12, 2047, 100.0f},     // twice the range: clamped
        {-200.0f, false, true, 100.0f, 12, 12, 0x801, -100.0f},
        {0.0f, true, false, 1.0f, 8, 1, 1, 0.0f}, // the zero flag alone
        {-0.0f, true, false, 1.0f, 8, 1, 1, 0.0f},
        {0.0f, false, false, 1.0f, 8, 8, 0, 0.0f},                  // without the flag: the whole field
        {0.5f, true, false, 1.0f, 8, 9, 128 << 1, 128.0f / 255.0f}, // flag bit 0, then 127.5 -> 128
        {1.0f, false, false, 1.0f, 7, 7, 127, 1.0f},
        {-0.5f, false, false, 1.0f, 8, 8, 0, 0.0f},          // unsigned field: negative clamps to 0
        {std::nanf(""), false, true, 1.0f, 10, 10, 0, 0.0f}, // NaN goes as 0
        {INFINITY, false, true, FLT_MAX, 10, 10, 511, 1.0f}, // unscaled: clamped to the field
        {-INFINITY, false, true, 50.0f, 16, 16, 0x8001, -50.0f},
        {12000.0f, false, true, 24000.0f, 22, 22, 1048576, 12000.0f}, // 2097151 / 2 rounds up
    };
    for (const Case& c : cases) {
        uint8_t buffer[8] = {};
        cBitWriter writer(buffer, sizeof buffer);
        writer.WriteFloat(c.value, c.zeroFlag, c.isSigned, c.range, c.n);
        EXPECT_EQ(writer.GetPosition(), c.bits) << c.value;
        cBitReader raw(buffer, sizeof buffer);
        uint32_t code = 0;
        raw.ReadUInt32(code, c.bits);
        EXPECT_EQ(code, c.code) << c.value;
        cBitReader reader(buffer, writer.GetBytesUsed());
        float back = -1.0f;
        reader.ReadFloat(back, c.zeroFlag, c.isSigned, c.range, c.n);
        EXPECT_NEAR(back, c.readBack, 1e-5f * std::fabs(c.readBack) + 1e-7f) << c.value;
        EXPECT_EQ(reader.GetPosition(), c.bits);
    }
}

TEST(BitWriter, RawFloatsTravelUnchanged) {
    const float values[] = {std::nanf("0x12345"), -0.0f, INFINITY, 1.5e-42f, -3.25f};
    uint8_t buffer[32] = {};
    cBitWriter writer(buffer, sizeof buffer);
    writer.WriteBool(true); // off the byte boundary
    writer.WriteFloatArray(values, 5, false, false, FLT_MAX, 32);
    cBitReader reader(buffer, writer.GetBytesUsed());
    bool flag;
    reader.ReadBool(flag);
    float back[5];
    reader.ReadFloatArray(back, 5, false, false, FLT_MAX, 32);
    EXPECT_EQ(std::memcmp(back, values, sizeof values), 0);

    // With a finite range the quotient's bits travel and are scaled back.
    writer.Reset();
    writer.WriteFloat(3.0f, false, true, 4.0f, 32);
    uint32_t bits;
    cBitReader quotient(buffer, 4);
    quotient.ReadUInt32(bits, 32);
    float sent;
    std::memcpy(&sent, &bits, sizeof sent);
    EXPECT_EQ(sent, 0.75f);
}

TEST(BitWriter, TextsAndIdLists) {
    std::vector<uint8_t> buffer(2048);
    cBitWriter writer(buffer.data(), static_cast<int32_t>(buffer.size()));
    const std::string longText(300, 'q');
    writer.WriteBool(false);
    writer.WriteText(longText.c_str()); // 300 mod 256: its first 44 characters behind a length of 44
    EXPECT_EQ(writer.GetPosition(), 1 + 8 + 44 * 8);
    writer.WriteText(nullptr);
    {
        // A length above 127 keeps its high bit.
        std::vector<uint8_t> other(256);
        cBitWriter wide(other.data(), static_cast<int32_t>(other.size()));
        wide.WriteText(std::string(200, 'r').c_str());
        EXPECT_EQ(wide.GetPosition(), 8 + 200 * 8);
        EXPECT_EQ(other[0], 200);
    }
    writer.WriteString(cString());
    writer.WriteString(cString("engine"));
    EXPECT_EQ(writer.GetPosition(), 1 + 8 + 44 * 8 + 8 + 8 + 8 + 6 * 8);

    cIdList list;
    list.id = 0x1122334455667788ull;
    list.records = {{0x04030201u, 0x08070605u, 0x0A09}, {1, 2, 3}};
    const int32_t listStart = writer.GetPosition();
    writer.WriteIdList(list);
    EXPECT_EQ(writer.GetPosition() - listStart, 64 + 8 + 2 * 80);

    cBitReader reader(buffer.data(), writer.GetBytesUsed());
    bool flag;
    reader.ReadBool(flag);
    std::unique_ptr<char[]> text;
    reader.ReadNewString(text);
    EXPECT_EQ(std::string(text.get()), longText.substr(0, 44));
    char small[4];
    reader.ReadStringBuffer(small, sizeof small);
    EXPECT_STREQ(small, "");
    cString empty("old");
    reader.ReadString(empty);
    EXPECT_EQ(empty.Length(), 0);
    reader.ReadStringBuffer(small, sizeof small); // cut to fit; the stream stays in step
    EXPECT_STREQ(small, "eng");

    // The records lie on the wire as their little-endian memory image: 01 02 ... 0A.
    cBitReader image(buffer.data(), writer.GetBytesUsed());
    uint8_t skipped[64];
    image.ReadBits(skipped, listStart + 64 + 8);
    uint8_t bytes[10];
    image.ReadBits(bytes, 80);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(bytes[i], i + 1);

    cIdList back;
    back.records.resize(5, {9, 9, 9});
    reader.ReadIdList(back);
    EXPECT_EQ(back.id, list.id);
    EXPECT_EQ(back.records, list.records);
    EXPECT_EQ(reader.GetPosition(), writer.GetPosition());

    // More than 255 records: the count goes mod 256 and the receiver reads what was sent.
    list.records.assign(300, {7, 8, 9});
    writer.Reset();
    writer.WriteIdList(list);
    cBitReader many(buffer.data(), writer.GetBytesUsed());
    many.ReadIdList(back);
    EXPECT_EQ(back.records.size(), 44u);
    EXPECT_EQ(many.GetPosition(), writer.GetPosition());
}

TEST(BitWriter, CopiedBitsReappendEqual) {
    std::mt19937 rng(99);
    std::vector<uint8_t> buffer(256), copy(256), target(256);
    cBitWriter writer(buffer.data(), static_cast<int32_t>(buffer.size()));
    cBitModel model;
    for (int i = 0; i < 40; ++i) {
        const uint32_t v = rng();
        writer.WriteUInt32(v, 29);
        model.Put(v & ((1u << 29) - 1), 29);
    }
    struct Case {
        int32_t first, count, prefix;
    };
    const Case cases[] = {{0, 8, 0}, {3, 17, 5}, {13, 300, 7}, {100, 1, 0}, {0, 1160, 3}};
    for (const Case& c : cases) {
        std::memset(copy.data(), 0xFF, copy.size());
        writer.CopyBits(copy.data(), c.first, c.count);
        // Most significant bit first: copied bit i is bit 7 - i mod 8 of byte i div 8.
        for (int32_t i = 0; i < c.count; ++i)
            ASSERT_EQ((copy[i / 8] >> (7 - i % 8)) & 1, model.bits[c.first + i] ? 1 : 0) << i;
        if (c.count % 8) {
            EXPECT_EQ(copy[c.count / 8] & (0xFF >> (c.count % 8)), 0); // the rest of the last byte is clear
        }
        EXPECT_EQ(copy[(c.count + 7) / 8], 0xFF); // nothing beyond

        cBitWriter again(target.data(), static_cast<int32_t>(target.size()));
        again.WriteUInt8(0, c.prefix);
        again.WriteCopiedBits(copy.data(), c.count);
        cBitModel expected;
        expected.Put(0, c.prefix);
        for (int32_t i = 0; i < c.count; ++i)
            expected.bits.push_back(model.bits[c.first + i]);
        EXPECT_EQ(Written(again), expected.Bytes());
    }
    EXPECT_EQ(writer.GetPosition(), 40 * 29); // copying moves nothing
}

namespace {

// The byte-at-a-time writer the word writer replaced: each field ORs into the cursor byte, and each
// byte the cursor moves to is assigned. The buffer has room for one byte past the stream.
struct cByteWriter {
    std::vector<uint8_t> data;
    int32_t position = 0;

    void Put(uint32_t value, int32_t n) {
        const uint8_t source[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                   static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        int32_t cursor = position >> 3;
        const int32_t offset = position & 7;
        for (int32_t w = 0; w < n / 8; ++w) {
            data[cursor] |= static_cast<uint8_t>(source[w] << offset);
            data[++cursor] = offset ? static_cast<uint8_t>(source[w] >> (8 - offset)) : 0;
        }
        if (const int32_t r = n % 8) {
            const auto d = static_cast<uint8_t>(source[n / 8] & (0xFF >> (8 - r)));
            data[cursor] |= static_cast<uint8_t>(d << offset);
            if (offset + r > 7) data[cursor + 1] = static_cast<uint8_t>(d >> (8 - offset));
        }
        position += n;
    }
    void Rewind(int32_t n) { position = n > position ? 0 : position - n; }
};

} // namespace

// Random field widths, values with stray high bits, rewinds and stale buffer bytes: the word writer
// lays down the same stream bytes as the byte writer, up to the last bit of a full buffer.
TEST(BitWriter, WordWriterMatchesTheByteWriter) {
    struct Case {
        uint32_t seed;
        int32_t capacity;
        uint8_t stale;
        int32_t rewindOneIn; // 0: never
    };
    const Case cases[] = {{1, 1124, 0x00, 0}, {2, 1124, 0xFF, 0}, {3, 1124, 0xA5, 17}, {4, 13, 0xFF, 5},
                          {5, 8, 0x5A, 0},    {6, 1, 0xFF, 3},    {7, 64, 0xC3, 9}};
    for (const Case& c : cases) {
        std::mt19937 random(c.seed);
        std::vector<uint8_t> buffer(c.capacity + 8, c.stale);
        cBitWriter writer(buffer.data(), c.capacity);
        cByteWriter reference{std::vector<uint8_t>(c.capacity + 1, c.stale)};
        reference.data[0] = 0;
        for (int step = 0; step < 5000; ++step) {
            if (c.rewindOneIn && random() % c.rewindOneIn == 0) {
                const int32_t back = static_cast<int32_t>(random() % 40);
                writer.Rewind(back);
                reference.Rewind(back);
                continue;
            }
            const int32_t n = static_cast<int32_t>(random() % 33);
            const uint32_t value = static_cast<uint32_t>(random());
            if (writer.GetPosition() + n > c.capacity * 8) break;
            writer.WriteUInt32(value, n);
            reference.Put(value & (n == 32 ? ~0u : (1u << n) - 1), n);
            ASSERT_EQ(writer.GetPosition(), reference.position);
        }
        ASSERT_FALSE(writer.HasOverflowed()) << c.seed;
        const std::vector<uint8_t> expected(reference.data.begin(), reference.data.begin() + writer.GetBytesUsed());
        EXPECT_EQ(Written(writer), expected) << "seed " << c.seed;
        EXPECT_TRUE(std::all_of(buffer.begin() + c.capacity, buffer.end(), [&](uint8_t b) { return b == c.stale; }))
            << "wrote past the buffer, seed " << c.seed;
    }
}

// Fields gather in the writer before they reach the buffer: whatever looks at the stream first
// finds all of it there, the last, partly filled word included, at the end of a buffer too.
TEST(BitWriter, TheBufferHoldsTheStreamOnceLookedAt) {
    enum Look { kBytesUsed, kPosition, kOverflowFlag, kData, kCopy, kRewind, kReset, kDestroyed, kLooks };
    for (const int32_t capacity : {64, 13}) {
        for (int look = 0; look < kLooks; ++look) {
            std::vector<uint8_t> buffer(capacity + 8, 0xEE);
            std::optional<cBitWriter> writer(std::in_place, buffer.data(), capacity);
            cBitModel model;
            for (uint32_t i = 0; i < 9; ++i) { // 99 bits: a full word and part of the next
                writer->WriteUInt16(static_cast<uint16_t>(0x5A5 + i * 0x111), 11);
                model.Put((0x5A5 + i * 0x111) & 0x7FF, 11);
            }
            std::vector<uint8_t> expected = model.Bytes();
            uint8_t copy[1];
            switch (look) {
            case kBytesUsed:
                EXPECT_EQ(writer->GetBytesUsed(), 13);
                break;
            case kPosition:
                EXPECT_EQ(writer->GetPosition(), 99);
                break;
            case kOverflowFlag:
                EXPECT_FALSE(writer->HasOverflowed());
                break;
            case kData:
                EXPECT_EQ(writer->GetData(), buffer.data());
                break;
            case kCopy:
                writer->CopyBits(copy, 0, 8);
                break;
            case kRewind:
                writer->Rewind(1);
                break;
            case kReset:
                writer->Reset(); // the old stream stays, bar the first byte
                expected[0] = 0;
                break;
            default:
                writer.reset();
                break;
            }
            EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + 13), expected)
                << "look " << look << ", capacity " << capacity;
            EXPECT_TRUE(std::all_of(buffer.begin() + capacity, buffer.end(), [](uint8_t b) { return b == 0xEE; }));
        }
    }
}
