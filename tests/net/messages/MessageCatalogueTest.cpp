// The whole catalogue: every type with a class fills, writes, is rebuilt by the factory and
// compares field by field; the kinds every type answers; the types that have no class.
#include "net/messages/MessageFactory.h"
#include "net/messages/MessageTypes.h"
#include "support/MessageFields.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

bool InRanges(const Ranges& ranges, int32_t type) {
    for (const auto& [first, last] : ranges)
        if (type >= first && type <= last) return true;
    return false;
}

// The types that no class carries: the bounds, the kinds, 189, 203 and 222.
const Ranges kClassless = {{0, 0},     {54, 54},   {70, 74},   {89, 89},  {98, 98},
                           {189, 189}, {203, 203}, {222, 222}, {234, 255}};

// The kinds each type answers besides its own number.
std::set<int32_t> ExpectedKinds(int32_t type) {
    struct Row {
        std::set<int32_t> kinds;
        Ranges types;
    };
    static const std::vector<Row> rows = {
        {{54}, {{55, 62}}},
        {{70},
         {{112, 112},
          {127, 128},
          {143, 147},
          {149, 149},
          {157, 160},
          {165, 166},
          {179, 179},
          {181, 181},
          {186, 186},
          {190, 191},
          {209, 214}}},
        {{70, 71},
         {{163, 163}, {171, 171}, {182, 184}, {187, 187}, {192, 192}, {205, 205}, {207, 208}, {216, 216}, {223, 223}}},
        {{70, 71, 138}, {{138, 139}, {164, 164}}},
        {{70, 71, 182}, {{185, 185}}},
        {{70, 72}, {{140, 141}, {174, 174}, {193, 193}, {206, 206}, {224, 224}}},
        {{70, 73}, {{75, 76},   {78, 84},   {86, 88},   {97, 97},   {111, 111}, {113, 113}, {118, 120},
                    {122, 124}, {129, 137}, {148, 148}, {150, 156}, {161, 162}, {167, 170}, {172, 173},
                    {175, 178}, {180, 180}, {188, 188}, {195, 202}, {204, 204}, {217, 220}}},
        {{70, 73, 89}, {{90, 96}}},
        {{70, 73, 98}, {{99, 110}, {114, 117}, {125, 126}}},
        {{70, 74}, {{121, 121}, {142, 142}}},
    };
    std::set<int32_t> kinds = {type};
    for (const Row& row : rows)
        if (InRanges(row.types, type)) kinds.insert(row.kinds.begin(), row.kinds.end());
    return kinds;
}

bool HasClass(int32_t type) {
    return !InRanges(kClassless, type);
}

void ExpectSameFields(const std::vector<RecordedField>& sent, const std::vector<RecordedField>& received,
                      int32_t type) {
    ASSERT_EQ(sent.size(), received.size()) << GetMessageTypeName(type);
    for (size_t i = 0; i < sent.size(); ++i) {
        const RecordedField& a = sent[i];
        const RecordedField& b = received[i];
        ASSERT_EQ(a.kind, b.kind) << GetMessageTypeName(type) << " field " << i;
        if (a.kind == RecordedField::kInteger)
            EXPECT_EQ(a.bits, b.bits) << GetMessageTypeName(type) << " field " << i;
        else if (a.kind == RecordedField::kText)
            EXPECT_EQ(a.text, b.text) << GetMessageTypeName(type) << " field " << i;
        else if (a.width >= 32)
            EXPECT_EQ(a.value, b.value) << GetMessageTypeName(type) << " field " << i;
        else
            EXPECT_NEAR(a.value, b.value, QuantisationTolerance(a)) << GetMessageTypeName(type) << " field " << i;
    }
}

} // namespace

TEST(MessageCatalogue, TypeNameTableHasItsBoundsAndGap) {
    EXPECT_STREQ(GetMessageTypeName(0), "MT_INVALID");
    EXPECT_STREQ(GetMessageTypeName(140), "MT_SHIP_SYNC");
    EXPECT_STREQ(GetMessageTypeName(221), "MT_PLAYERUNLOCKUNIT");
    EXPECT_STREQ(GetMessageTypeName(222), "");
    EXPECT_STREQ(GetMessageTypeName(223), "MT_MNETTABLESYNCENTITY_CREATE");
    EXPECT_STREQ(GetMessageTypeName(234), "MT_LAST");
    EXPECT_EQ(GetMessageTypeName(235), nullptr);
    EXPECT_EQ(GetMessageTypeName(-1), nullptr);
}

TEST(MessageCatalogue, EveryTypeAnswersItsKinds) {
    for (int32_t type = 0; type < 256; ++type) {
        std::unique_ptr<MMultiMsg> message = NewMultiMsg(type);
        if (!HasClass(type)) {
            EXPECT_EQ(message, nullptr) << type;
            continue;
        }
        ASSERT_NE(message, nullptr) << GetMessageTypeName(type);
        EXPECT_EQ(message->type, type);
        EXPECT_TRUE(message->channel >= 0 && message->channel <= 2) << GetMessageTypeName(type);
        const std::set<int32_t> kinds = ExpectedKinds(type);
        for (int32_t kind = 0; kind < 256; ++kind)
            EXPECT_EQ(message->IsKindOf(kind), kinds.count(kind) == 1) << GetMessageTypeName(type) << " kind " << kind;
    }
}

// Every type with a class, filled from several seeds, arrives with the same fields and writes the
// same bits again.
TEST(MessageCatalogue, EveryTypeRoundTrips) {
    for (int32_t type = 0; type < kMessageTypeCount; ++type) {
        if (!HasClass(type)) continue;
        int32_t written = 0;
        for (uint32_t seed = 0; seed < 24; ++seed) {
            std::unique_ptr<MMultiMsg> sent = FilledMessage(type, seed);
            const WrittenBits bits = WriteMessage(*sent);
            if (!bits.written) continue;
            ++written;
            int32_t bitsRead = 0;
            std::unique_ptr<MMultiMsg> received = ReadMessage(bits.bytes, &bitsRead);
            ASSERT_NE(received, nullptr) << GetMessageTypeName(type) << " seed " << seed;
            EXPECT_EQ(bitsRead, bits.bitCount) << GetMessageTypeName(type) << " seed " << seed;
            EXPECT_EQ(received->type, type);
            ExpectSameFields(RecordFields(*sent), RecordFields(*received), type);
            const WrittenBits again = WriteMessage(*received);
            EXPECT_EQ(again.bitCount, bits.bitCount) << GetMessageTypeName(type);
            EXPECT_EQ(again.bytes, bits.bytes) << GetMessageTypeName(type);
        }
        EXPECT_GT(written, 0) << GetMessageTypeName(type);
    }
}

// A body that ends before the message does is refused, whatever byte it ends at.
TEST(MessageCatalogue, TruncatedBodiesAreRefused) {
    for (int32_t type = 0; type < kMessageTypeCount; ++type) {
        if (!HasClass(type)) continue;
        for (uint32_t seed = 0; seed < 4; ++seed) {
            std::unique_ptr<MMultiMsg> sent = FilledMessage(type, seed);
            const WrittenBits bits = WriteMessage(*sent);
            if (!bits.written) continue;
            for (size_t size = 0; size < bits.bytes.size(); ++size) {
                const std::vector<uint8_t> cut(bits.bytes.begin(), bits.bytes.begin() + static_cast<ptrdiff_t>(size));
                EXPECT_EQ(ReadMessage(cut), nullptr) << GetMessageTypeName(type) << " cut at byte " << size;
            }
        }
    }
}

TEST(MessageCatalogue, ClasslessTypesAreRefused) {
    for (int32_t type = 0; type < 256; ++type) {
        if (HasClass(type)) continue;
        // The type followed by plenty of bits: the factory must not guess a format.
        std::vector<uint8_t> bytes(64, 0xA5);
        bytes[0] = static_cast<uint8_t>(type);
        EXPECT_EQ(ReadMessage(bytes), nullptr) << type;
    }
    EXPECT_EQ(ReadMessage({}), nullptr);
}

// Random bits behind every type: each message is read or refused, never read out of bounds, and
// what is read writes itself again.
TEST(MessageCatalogue, RandomBodiesAreReadOrRefused) {
    std::mt19937 random(2027);
    for (int32_t type = 0; type < 256; ++type) {
        for (int32_t round = 0; round < 24; ++round) {
            std::vector<uint8_t> bytes(1 + random() % 200);
            for (uint8_t& byte : bytes)
                byte = static_cast<uint8_t>(random());
            bytes[0] = static_cast<uint8_t>(type);
            cBitReader reader(bytes.data(), static_cast<int32_t>(bytes.size()));
            while (reader.GetPosition() + 8 <= static_cast<int32_t>(bytes.size()) * 8) {
                std::unique_ptr<MMultiMsg> message = CreateMultiMsg(reader);
                if (!message) break;
                EXPECT_FALSE(reader.HasReadPastEnd());
                WriteMessage(*message, 8192);
            }
        }
    }
}

// Writes the seed corpus of the fuzz target FuzzMultiMsg: one filled message of every type with a
// class, and one packet body of several. Run by hand with --gtest_also_run_disabled_tests.
TEST(MessageCatalogue, DISABLED_WriteFuzzSeeds) {
    const std::filesystem::path folder = std::filesystem::path(VARDECK_SOURCE_DIR) / "tests/fuzz/corpus/FuzzMultiMsg";
    std::filesystem::create_directories(folder);
    std::vector<uint8_t> packet(1124, 0);
    cBitWriter packetWriter(packet.data(), static_cast<int32_t>(packet.size()));
    for (int32_t type = 0; type < kMessageTypeCount; ++type) {
        if (!HasClass(type)) continue;
        for (uint32_t seed = 0; seed < 24; ++seed) {
            std::unique_ptr<MMultiMsg> message = FilledMessage(type, seed);
            const WrittenBits bits = WriteMessage(*message);
            if (!bits.written || bits.bytes.size() > 256) continue;
            std::ofstream(folder / GetMessageTypeName(type), std::ios::binary)
                .write(reinterpret_cast<const char*>(bits.bytes.data()),
                       static_cast<std::streamsize>(bits.bytes.size()));
            if (type == MT_SHIP_SYNC || type == MT_PLANE_SYNC || type == MT_GUN_FIRE || type == MT_SHIP_CREATE)
                message->Write(packetWriter);
            break;
        }
    }
    std::ofstream(folder / "packet_mix", std::ios::binary)
        .write(reinterpret_cast<const char*>(packet.data()), packetWriter.GetBytesUsed());
}
