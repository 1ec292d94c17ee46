// A quick match tries every suitable session once, in the session manager's order, and knows the
// tried ones by their session (not by the record, which every new search result replaces).
#include "screens/multiplayer/QuickMatchTries.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

FoundSession Online(uint8_t id, int32_t players = 1) {
    FoundSession session;
    session.connectInfo = std::make_unique<SessionConnectInfo>();
    session.connectInfo->sessionId[0] = id;
    session.hostName = u"host";
    session.players = players;
    session.maxPlayers = 4;
    session.mapIndex = 1;
    return session;
}

FoundSession Lan(uint8_t hostIndex) {
    FoundSession session = Online(0);
    session.connectInfo.reset();
    session.hostIndex = hostIndex;
    return session;
}

} // namespace

TEST(QuickMatchTriesTest, TriesEverySuitableSessionOnceInOrder) {
    SessionJoiner joiner;
    joiner.rank = 3;
    std::vector<FoundSession> found;
    found.push_back(Online(1));
    found.push_back(Online(2, 4)); // full
    found.push_back(Online(3));
    found.push_back(Lan(0));
    found.push_back(Lan(1));
    QuickMatchTries tries;
    std::vector<const FoundSession*> order;
    while (const FoundSession* next = tries.TakeNextCandidate(found, joiner))
        order.push_back(next);
    EXPECT_EQ(order, (std::vector<const FoundSession*>{&found[0], &found[2], &found[3], &found[4]}));
    EXPECT_FALSE(tries.WasTried(found[1]));
    tries.Clear();
    EXPECT_EQ(tries.TakeNextCandidate(found, joiner), &found[0]);
}

TEST(QuickMatchTriesTest, ATriedSessionStaysTriedAcrossNewResultsAndAReusedRecordDoesNot) {
    SessionJoiner joiner;
    joiner.rank = 3;
    QuickMatchTries tries;
    {
        std::vector<FoundSession> first;
        first.push_back(Online(1));
        ASSERT_EQ(tries.TakeNextCandidate(first, joiner), &first[0]);
    }
    // New results: the same session in a new record, and another session.
    std::vector<FoundSession> second;
    second.push_back(Online(2));
    second.push_back(Online(1));
    EXPECT_TRUE(tries.WasTried(second[1]));
    EXPECT_FALSE(tries.WasTried(second[0]));
    // The record of session 1 now holds session 3: it has not been tried.
    second[1].connectInfo->sessionId[0] = 3;
    EXPECT_FALSE(tries.WasTried(second[1]));
    // Online ids and local-network host positions never mix: host 1 is no online session 1.
    tries.Clear();
    tries.MarkTried(Online(1));
    EXPECT_FALSE(tries.WasTried(Lan(1)));
    tries.MarkTried(Lan(1));
    EXPECT_TRUE(tries.WasTried(Lan(1)));
    EXPECT_FALSE(tries.WasTried(Lan(2)));
}
