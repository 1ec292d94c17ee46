// Matchmaking over the local online service: the query numbers of the mode sets, the properties a
// query carries, a hosted session found by a search with its name, settings and ping, searches
// that find nothing or cannot start, and hostile replies on the system-link port.
#include "online/MatchmakingPackets.h"
#include "online/ModeQueryTable.h"

#include "platform/online/ServiceSocket.h"
#include "support/OnlineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(MatchmakingModeCode, EachSetOfModesHasItsQuery) {
    struct Case {
        uint64_t flags;
        uint32_t query;
    };
    const Case cases[] = {
        {0x00, 0},  {0x80, 3},  {0x10, 1},  {0x20, 2},  {0x40, 4},  {0x01, 5},  {0x02, 5},  {0x08, 5},  {0x90, 15},
        {0x41, 8},  {0x30, 6},  {0x60, 7},  {0x21, 9},  {0x11, 10}, {0x50, 11}, {0xA0, 12}, {0xC0, 13}, {0x84, 14},
        {0x61, 16}, {0x51, 17}, {0x31, 18}, {0x70, 19}, {0xC1, 20}, {0xA1, 21}, {0xE0, 22}, {0x91, 23}, {0xD0, 24},
        {0xB0, 25}, {0x71, 26}, {0xE1, 27}, {0xD1, 28}, {0xB1, 29}, {0xF0, 30}, {0xF1, 0},  {0xFF, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchmakingModeCode(c.flags), c.query) << std::hex << c.flags;
    EXPECT_EQ(ModeQueryTable()[31].letters, "SessID");
    EXPECT_EQ(ModeQueryTable()[31].query, 32u);
}

// A machine on the loopback network that hears the system-link port beside the service.
class cFakeHost {
public:
    cFakeHost() { socket.Open(0x7F000009u, platform::SystemLinkPort(), false); }
    std::optional<sSearchQuery> NextQuery(platform::sSockAddr* from) {
        uint8_t buffer[2048];
        for (;;) {
            const int32_t length = socket.Receive(buffer, sizeof(buffer), from);
            if (length < 0) return std::nullopt;
            if (auto query = ParseSearchQuery(buffer, static_cast<size_t>(length))) return query;
        }
    }
    void Send(const std::vector<uint8_t>& bytes, const platform::sSockAddr& to) {
        socket.SendTo(bytes.data(), static_cast<int32_t>(bytes.size()), to);
    }
    platform::cServiceSocket socket;
};

class Matchmaking : public cOnlineFixture {
protected:
    // A hosted session of Ann's for a game of the mode, created and listening.
    void Host(int32_t gameMode) {
        sGameDescription description;
        description.name = "Ann's game";
        description.maxPlayers = 8;
        description.players = 1;
        description.privateSlots = 2;
        description.minRank = 3;
        description.maxRank = 9;
        description.settings = {0, 4, gameMode, 2, 1, 500, 15, 15, 300, 3, 1, 0, 1, 0};
        description.localMap = 4;
        ASSERT_TRUE(sessions->CreateSession(description));
        Frames(1);
        ASSERT_EQ(sessions->Session().state, CSession::kStateCreated);
    }
    bool Search(uint32_t modeFlags) {
        SessionSearchRequest request;
        request.modeFlags = modeFlags;
        return sessions->StartSearch(request);
    }
    // Frames until the search window is over and the probes are answered.
    void Wait() { Frames(40); }
};

TEST_F(Matchmaking, AQueryCarriesTheFlagsOfItsModesAndTheGameTypeContext) {
    cFakeHost fake;
    struct Case {
        uint32_t modeFlags;
        bool ranked;
        uint32_t query;
        std::vector<tSearchProperty> flags;
    };
    const Case cases[] = {
        {0x10, false, 1, {{kPropertyDuel, 1}}},
        {0x30, true, 6, {{kPropertyCompetitive, 0}, {kPropertySiege, 0}, {kPropertyIslandCapture, 0}}},
        {0x00, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        sessions->ranked = c.ranked;
        SessionSearchRequest request;
        request.modeFlags = c.modeFlags;
        request.minRank = 2;
        request.maxRank = 7;
        ASSERT_TRUE(sessions->StartSearch(request));
        platform::sSockAddr from;
        const std::optional<sSearchQuery> query = fake.NextQuery(&from);
        ASSERT_TRUE(query);
        EXPECT_EQ(query->queryNumber, c.query);
        std::vector<tSearchProperty> expected = {{kPropertyMinRank, 2}, {kPropertyMaxRank, 7}};
        expected.insert(expected.end(), c.flags.begin(), c.flags.end());
        EXPECT_EQ(query->properties, expected);
        const std::vector<tSearchContext> contexts = {{kContextGameType, c.ranked ? 0u : 1u}, {kContextGameMode, 0u}};
        EXPECT_EQ(query->contexts, contexts);
        EXPECT_TRUE(sessions->StopSearch());
    }
    SessionSearchRequest bySession;
    bySession.bySessionNumber = 1;
    bySession.sessionNumber = 0x1122334455667788ull;
    ASSERT_TRUE(sessions->StartSearch(bySession));
    platform::sSockAddr from;
    const std::optional<sSearchQuery> query = fake.NextQuery(&from);
    ASSERT_TRUE(query);
    EXPECT_EQ(query->queryNumber, 32u);
    const std::vector<tSearchProperty> only = {{kPropertySessionNumber, 0x1122334455667788ll}};
    EXPECT_EQ(query->properties, only);
}

TEST_F(Matchmaking, AHostedSessionIsListedWithItsNameSettingsAndThenItsPing) {
    Host(6);
    int32_t refreshes = 0;
    sessions->browserRequest = [&](int32_t request) { refreshes += request == CSessionManager::kBrowserRefresh; };
    ASSERT_TRUE(Search(0x40));
    EXPECT_TRUE(sessions->IsSearching());
    // The first list comes when the replies are read, without probe figures.
    while (sessions->GetFoundSessions().empty() && now < 1002.0)
        Frames(1);
    ASSERT_EQ(sessions->GetFoundSessions().size(), 1u);
    EXPECT_EQ(sessions->GetFoundSessions()[0].pingMs, 0);
    EXPECT_EQ(refreshes, 0);
    // One frame of 20 ms later the probes are answered; the next frame publishes them.
    Frames(2);
    ASSERT_EQ(sessions->GetFoundSessions().size(), 1u);
    const FoundSession& found = sessions->GetFoundSessions()[0];
    EXPECT_EQ(found.hostName, u"Ann");
    EXPECT_EQ(found.hostIndex, 255);
    // 5 public slots (0 private players + 8 - 1 - 2), 2 private; the host fills one public one.
    EXPECT_EQ(found.maxPlayers, 7);
    EXPECT_EQ(found.players, 1);
    EXPECT_EQ(found.minRank, 3);
    EXPECT_EQ(found.maxRank, 9);
    EXPECT_EQ(found.mapIndex, 4);
    const std::array<int32_t, kLobbySettingCount> settings = {0, 4, 6, 2, 1, 500, 15, 15, 300, 3, 1, 0, 1, 0};
    EXPECT_EQ(found.settings, settings);
    EXPECT_EQ(found.pingMs, 20);
    EXPECT_EQ(found.upBitsPerSecond, 8192000);
    ASSERT_TRUE(found.connectInfo);
    EXPECT_EQ(found.connectInfo->sessionId, sessions->Session().info.keyId);
    EXPECT_EQ(found.connectInfo->key, sessions->Session().info.key);
    EXPECT_EQ(refreshes, 1);
    EXPECT_FALSE(sessions->IsSearching());
    EXPECT_EQ(sessions->Search().state, CSessionSearch::kIdle);
}

TEST_F(Matchmaking, SearchesThatFindNothingEndWithAnEmptyList) {
    Host(6);
    struct Case {
        const char* what;
        uint32_t modeFlags;
        int32_t minRank;
        int32_t maxRank;
        bool ranked;
    };
    const Case cases[] = {
        {"another mode", 0x10, 1, 20, false},
        {"ranks above the session's", 0x40, 10, 20, false},
        {"a ranked search for a player match", 0x40, 1, 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sessions->ranked = c.ranked;
        SessionSearchRequest request;
        request.modeFlags = c.modeFlags;
        request.minRank = c.minRank;
        request.maxRank = c.maxRank;
        ASSERT_TRUE(sessions->StartSearch(request));
        Wait();
        EXPECT_TRUE(sessions->GetFoundSessions().empty());
        EXPECT_FALSE(sessions->IsSearching());
    }
    // The same search without the mismatch finds it: the cases above fail for their one reason.
    sessions->ranked = false;
    ASSERT_TRUE(Search(0x40));
    Wait();
    EXPECT_EQ(sessions->GetFoundSessions().size(), 1u);
}

TEST_F(Matchmaking, ASearchThatCannotStartKeepsItsErrorAndASecondStartIsRefused) {
    service->searchAnswer = 1627;
    EXPECT_FALSE(Search(0));
    EXPECT_FALSE(sessions->IsSearching());
    EXPECT_EQ(static_cast<uint32_t>(sessions->errorCode), 0x8000FFFFu);
    EXPECT_EQ(sessions->GetErrorName(), "live_err_unknown");
    service->searchAnswer = kOnlineIoPending;
    Host(0);
    ASSERT_TRUE(Search(0));
    Wait();
    ASSERT_EQ(sessions->GetFoundSessions().size(), 1u);
    ASSERT_TRUE(Search(0));
    EXPECT_FALSE(Search(0));
    EXPECT_TRUE(sessions->GetFoundSessions().empty());
}

// A reply to the query as a host would send it, with its record changed by edit.
std::vector<uint8_t> Reply(const tMatchNonce& nonce, uint8_t tag, const std::u16string& name) {
    sAdvertisedSession session;
    session.sessionId.fill(tag);
    session.key.fill(tag);
    session.hostAddress.SetIPv4(0x0900007Fu);
    session.slotCounts = {3, 0, 1, 0};
    session.properties = {{kPropertyMap, tag}};
    session.hostName = name;
    return FormatSearchReply(nonce, session);
}

TEST_F(Matchmaking, HostileRepliesAreSkippedAndTheSoundOnesKept) {
    cFakeHost fake;
    ASSERT_TRUE(Search(0));
    platform::sSockAddr from;
    const std::optional<sSearchQuery> query = fake.NextQuery(&from);
    ASSERT_TRUE(query);
    const std::vector<uint8_t> good = Reply(query->nonce, 1, u"Bob");
    std::vector<uint8_t> truncated = good;
    truncated.resize(good.size() - 3);
    std::vector<uint8_t> trailing = Reply(query->nonce, 2, u"Cy");
    trailing.push_back(0);
    tMatchNonce otherNonce = query->nonce;
    otherNonce[0] ^= 1;
    // Offsets in a reply: mark 4, nonce 8, id 8, address 36, key 16, slots 16, then the property
    // count at 88 and the first property (the map) at 92; the text property follows it at 101.
    std::vector<uint8_t> countThousand = Reply(query->nonce, 3, u"Dee");
    countThousand[88] = 0xE8;
    countThousand[89] = 0x03;
    std::vector<uint8_t> textPastEnd = Reply(query->nonce, 4, u"Eve");
    textPastEnd[106] = 40;
    std::vector<uint8_t> wrongKind = Reply(query->nonce, 5, u"Fay");
    wrongKind[96] = 9;
    std::vector<uint8_t> wrongMark = Reply(query->nonce, 6, u"Hal");
    wrongMark[1] = 'Q';
    for (const std::vector<uint8_t>* bytes :
         {&truncated, &trailing, &countThousand, &textPastEnd, &wrongKind, &wrongMark}) {
        fake.Send(*bytes, from);
    }
    fake.Send(Reply(otherNonce, 7, u"Gus"), from);
    fake.Send(good, from);
    fake.Send(good, from);
    Wait();
    ASSERT_EQ(sessions->GetFoundSessions().size(), 1u);
    EXPECT_EQ(sessions->GetFoundSessions()[0].hostName, u"Bob");
    EXPECT_EQ(sessions->GetFoundSessions()[0].mapIndex, 1);
}

TEST_F(Matchmaking, AtMostTwentyFiveSessionsAreListedAndLongNamesAreCut) {
    cFakeHost fake;
    ASSERT_TRUE(Search(0));
    platform::sSockAddr from;
    const std::optional<sSearchQuery> query = fake.NextQuery(&from);
    ASSERT_TRUE(query);
    for (uint8_t tag = 1; tag <= 30; ++tag)
        fake.Send(Reply(query->nonce, tag, u"A name of twenty units"), from);
    Wait();
    ASSERT_EQ(sessions->GetFoundSessions().size(), 25u);
    EXPECT_EQ(sessions->GetFoundSessions()[24].mapIndex, 25);
    EXPECT_EQ(sessions->GetFoundSessions()[0].hostName, u"A name of twenty");
}

} // namespace
