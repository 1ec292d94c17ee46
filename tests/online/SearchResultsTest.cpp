// The session search's results read from the service's buffer: the fields and settings of a
// published session, and hostile buffers (cut, lying counts, texts past the end, unknown kinds).
#include "online/SearchResults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class cReplyBytes {
public:
    cReplyBytes& U8(uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    cReplyBytes& U32(uint32_t v) {
        for (int32_t i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    cReplyBytes& U64(uint64_t v) { return U32(static_cast<uint32_t>(v)).U32(static_cast<uint32_t>(v >> 32)); }
    // A result's fixed part: id bytes all `tag`, the address with IPv4 127.0.0.tag, key bytes tag+1.
    cReplyBytes& Head(uint8_t tag, std::array<uint32_t, 4> slots, uint32_t properties) {
        for (int32_t i = 0; i < 8; ++i)
            U8(tag);
        for (int32_t i = 0; i < 36; ++i)
            U8(i >= 4 && i < 8 ? std::array<uint8_t, 4>{127, 0, 0, tag}[static_cast<size_t>(i - 4)] : 0);
        for (int32_t i = 0; i < 16; ++i)
            U8(static_cast<uint8_t>(tag + 1));
        for (uint32_t s : slots)
            U32(s);
        return U32(properties);
    }
    cReplyBytes& Int(uint32_t id, uint32_t value) { return U32(id).U8(kPropertyKindInt32).U32(value); }
    cReplyBytes& Long(uint32_t id, uint64_t value) { return U32(id).U8(kPropertyKindInt64).U64(value); }
    cReplyBytes& Text(const std::string& text) {
        U32(0x40008000u).U8(kPropertyKindText).U32(static_cast<uint32_t>(text.size()));
        for (char c : text)
            U8(static_cast<uint8_t>(c)).U8(0);
        return *this;
    }
    // From a block of exactly the buffer's size, so that a read past its end is seen.
    std::vector<SearchResultEntry> Parse() const {
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        return ParseSearchResults(exact.get(), bytes.size());
    }
    std::vector<uint8_t> bytes;
};

std::u16string Name(const SearchResultEntry& e) {
    return std::u16string(e.hostName.data());
}

} // namespace

TEST(SearchResults, APublishedSessionGivesItsFieldsAndSettings) {
    cReplyBytes reply;
    reply.U32(2)
        .Head(7, {2, 1, 3, 0}, 13)
        .Text("Harbour Master of the North")
        .Int(kPropertyMap, 12)
        .Int(kPropertyMapSize, 3)
        .Int(kPropertyDuel, 1)
        .Int(kPropertyTimeLimit, 900)
        .Int(kPropertyMinRank, 2)
        .Int(kPropertyMaxRank, 9)
        .Int(kPropertyDropRateB, 44)
        .Int(kPropertyPointLimit, 500)
        .Int(kPropertyUnitType, 5)
        .Long(kPropertyRequiredContent, 0x0000000500000003ull)
        .Long(kPropertyExtraValue, 77)
        .Int(kPropertyRoundLimit, 3)
        .Head(8, {1, 1, 0, 0}, 3)
        .Int(kPropertyIslandCapture, 1)
        .Int(kPropertyMapSize, 2)
        .Text("Bo");
    const std::vector<SearchResultEntry> entries = reply.Parse();
    ASSERT_EQ(entries.size(), 2u);
    const SearchResultEntry& a = entries[0];
    EXPECT_EQ(a.maxPlayers, 6);
    EXPECT_EQ(Name(a), u"Harbour Master o"); // 16 units
    EXPECT_EQ(a.mapIndex, 12);
    EXPECT_EQ(a.minRank, 2);
    EXPECT_EQ(a.maxRank, 9);
    EXPECT_EQ(a.dropRateA, 0);
    EXPECT_EQ(a.dropRateB, 44);
    EXPECT_EQ(a.requiredContent, 0x0000000500000003ull);
    EXPECT_EQ(a.extraValue, 77u);
    EXPECT_EQ(a.settings, (std::array<int32_t, 14>{0, 12, 4, 3, 5, 0, 900, 900, 500, 3, 0, 0, 0, 0}));
    EXPECT_EQ(a.sessionId[7], 7);
    EXPECT_EQ(a.key[0], 8);
    EXPECT_EQ(a.hostAddress.bytes[7], 7);
    EXPECT_EQ(a.slotCounts, (std::array<uint32_t, 4>{2, 1, 3, 0}));
    // Island capture gives 0, which the map size then replaces.
    EXPECT_EQ(entries[1].settings[2], 2);
    EXPECT_EQ(Name(entries[1]), u"Bo");
}

TEST(SearchResults, HostileBuffersKeepOnlyTheSoundResults) {
    cReplyBytes one;
    one.Head(1, {4, 0, 0, 0}, 1).Int(kPropertyMap, 5);
    auto with = [&](uint32_t count, const cReplyBytes& tail, int32_t copies = 1) {
        cReplyBytes r;
        r.U32(count);
        for (int32_t i = 0; i < copies; ++i)
            r.bytes.insert(r.bytes.end(), one.bytes.begin(), one.bytes.end());
        r.bytes.insert(r.bytes.end(), tail.bytes.begin(), tail.bytes.end());
        return r.Parse().size();
    };
    cReplyBytes none;
    EXPECT_EQ(with(1000, none, 30), 25u); // at most 25, whatever the count says
    EXPECT_EQ(with(0, none), 0u);
    cReplyBytes cut = one;
    cut.bytes.pop_back();
    EXPECT_EQ(with(2, cut), 1u);
    cReplyBytes longText;
    longText.Head(2, {1, 0, 0, 0}, 1).U32(0x40008000u).U8(kPropertyKindText).U32(1000).U8('a').U8(0);
    EXPECT_EQ(with(2, longText), 1u);
    cReplyBytes hugeText;
    hugeText.Head(2, {1, 0, 0, 0}, 1).U32(0x40008000u).U8(kPropertyKindText).U32(0xFFFFFFFFu);
    EXPECT_EQ(with(2, hugeText), 1u);
    cReplyBytes wrongKind;
    wrongKind.Head(2, {1, 0, 0, 0}, 1).U32(kPropertyMap).U8(3).U32(5);
    EXPECT_EQ(with(2, wrongKind), 1u);
    cReplyBytes manyProperties;
    manyProperties.Head(2, {1, 0, 0, 0}, 0x10000000u).Int(kPropertyMap, 1);
    EXPECT_EQ(with(2, manyProperties), 1u);
    cReplyBytes shortHead;
    shortHead.U8(1).U8(2);
    EXPECT_EQ(with(2, shortHead), 1u);
    EXPECT_TRUE(ParseSearchResults(nullptr, 10).empty());
    const uint8_t three[3] = {1, 0, 0};
    EXPECT_TRUE(ParseSearchResults(three, 3).empty());
}
