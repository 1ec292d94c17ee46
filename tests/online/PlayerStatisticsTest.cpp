// The online player list and the statistics writes: the list from the game's slots, its refresh,
// the match-end entries sorted by score with positions and outcomes, and the single-player write.
#include "support/OnlineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct sWrite {
    int32_t handle;
    uint64_t id;
    int32_t statsId;
    int32_t mode;
    bool ranked;
    int32_t awards;
    int32_t outcome;
    int32_t position;
    int32_t scoreB;
    int32_t score;
};

class PlayerStatistics : public cOnlineFixture {
protected:
    void SetUp() override {
        cOnlineFixture::SetUp();
        sessions->playerSlots = [this] { return slots; };
        sessions->gameMode = [] { return 6; };
        sessions->leaderboardWrite = [this](int32_t handle, uint64_t id, int32_t statsId, int32_t mode, bool ranked,
                                            int32_t awards, int32_t outcome, int32_t position, int32_t, int32_t scoreB,
                                            int32_t score) {
            writes.push_back({handle, id, statsId, mode, ranked, awards, outcome, position, scoreB, score});
        };
    }
    void Player(size_t slot, uint64_t id, const char* name, int32_t team, int32_t score) {
        slots[slot] = {true, id, name, team, score, score / 2, 1};
    }
    void HostSession() {
        sessions->multiPlayerMode = [] { return 1; };
        sGameDescription d;
        d.maxPlayers = 8;
        ASSERT_TRUE(sessions->CreateSession(d));
        Frames(1);
    }

    std::array<sOnlinePlayerSlot, 8> slots{};
    std::vector<sWrite> writes;
};

TEST_F(PlayerStatistics, ARankedMatchGivesPositionsByScoreAndTheFirstSideWins) {
    Player(0, 1, "Ann", 0, 10);
    Player(2, 2, "Bob", 1, 30);
    Player(3, 3, "Cy", 0, 20);
    Player(5, 4, "Dee", 1, 30);
    slots[6] = {false, 9, "computer", 0, 99, 0, 0};
    sessions->RebuildPlayerList();
    ASSERT_EQ(sessions->playerList.size(), 4u);
    HostSession();
    sessions->ranked = true;
    sessions->missionStatsId = 12;
    sessions->WriteMatchStatistics();
    const std::vector<OnlinePlayerRecord>& entries = sessions->StatisticsList();
    ASSERT_EQ(entries.size(), 4u);
    std::vector<int32_t> positions;
    for (const OnlinePlayerRecord& e : entries) {
        positions.push_back(e.position);
        EXPECT_EQ(e.outcome, e.team == 1 ? 1 : 2) << e.name.CStr();
        EXPECT_EQ(e.missionStatsId, 12);
        EXPECT_EQ(e.gameMode, 6);
        EXPECT_EQ(e.sessionHandle, sessions->Session().handle);
    }
    EXPECT_EQ(positions, (std::vector<int32_t>{3, 2, 1, 0}));
    EXPECT_EQ(entries[2].playerIdCopy, 3u);
    EXPECT_EQ(entries[3].playerIdCopy, 1u);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].id, entries[0].playerIdCopy);
    EXPECT_EQ(writes[0].score, 30);
    EXPECT_EQ(writes[0].scoreB, 15);
    EXPECT_EQ(writes[0].awards, 1);
    EXPECT_EQ(writes[0].position, 3);
    EXPECT_TRUE(writes[0].ranked);
    // The record the clients get carries the same entry.
    const CSessionManager::tStatsRecord record = CSessionManager::StatsRecordOf(entries[3]);
    EXPECT_EQ(record.onlineId, 1u);
    EXPECT_EQ(record.values[1], 2);
    EXPECT_EQ(record.values[2], 0);
}

TEST_F(PlayerStatistics, AnUnrankedMatchHasNoPositionsAndSystemLinkWritesNothing) {
    Player(0, 1, "Ann", 0, 10);
    Player(1, 2, "Bob", 1, 30);
    sessions->RebuildPlayerList();
    HostSession();
    sessions->WriteMatchStatistics();
    for (const OnlinePlayerRecord& e : sessions->StatisticsList())
        EXPECT_EQ(e.position, 0);
    ASSERT_EQ(writes.size(), 1u);
    sessions->SetOnlineMode(CSessionManagerBase::kModeSystemLink);
    sessions->endTimer = 5.0f;
    sessions->WriteMatchStatistics();
    EXPECT_EQ(writes.size(), 1u);
    EXPECT_FLOAT_EQ(sessions->endTimer, -1.0f);
}

TEST_F(PlayerStatistics, ARefreshMatchesIdAndNameWithoutCaseAndKeepsTheScoresOfPlayersWhoLeft) {
    Player(0, 1, "Ann", 0, 10);
    Player(1, 2, "Bob", 1, 30);
    sessions->RebuildPlayerList();
    EXPECT_EQ(sessions->GetPlayerList()[0].score, 10);
    slots[0] = {true, 1, "ANN", 0, 40, 0, 0};
    slots[1] = {};
    sessions->playerListFresh = false;
    const std::vector<OnlinePlayerRecord>& list = sessions->GetPlayerList();
    EXPECT_EQ(list[0].score, 40);
    EXPECT_EQ(list[1].score, 30);
    // A player of the same name with another id is someone else.
    slots[0] = {true, 5, "Ann", 0, 77, 0, 0};
    sessions->RefreshPlayerList();
    EXPECT_EQ(sessions->playerList[0].score, 40);
}

TEST_F(PlayerStatistics, ASinglePlayerMissionIsWrittenThroughAShortSessionOfItsOwn) {
    sessions->singlePlayerScore = [](int32_t statsId) {
        return sSinglePlayerScore{statsId == 4, 3, 1, 250, 7};
    };
    sessions->missionStatsId = 0;
    sessions->OnSinglePlayerGameEnded();
    EXPECT_TRUE(writes.empty());
    sessions->missionStatsId = 5;
    sessions->OnSinglePlayerGameEnded();
    EXPECT_TRUE(writes.empty()) << "no group holds 5";
    sessions->missionStatsId = 4;
    sessions->OnSinglePlayerGameEnded();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].mode, -1);
    EXPECT_FALSE(writes[0].ranked);
    EXPECT_EQ(writes[0].outcome, 2);
    EXPECT_EQ(writes[0].awards, 3);
    EXPECT_EQ(writes[0].score, 250);
    EXPECT_EQ(writes[0].scoreB, 7);
    EXPECT_EQ(writes[0].position, 0);
    const cOnlineService::sSession* shortSession = service->Session(writes[0].handle);
    ASSERT_NE(shortSession, nullptr);
    EXPECT_EQ(shortSession->flags, 0x706u);
    EXPECT_EQ(shortSession->publicSlots, 4);
    EXPECT_EQ(shortSession->privateSlots, 2);
    EXPECT_EQ(shortSession->starts, 1);
    EXPECT_EQ(shortSession->ends, 1);
    EXPECT_TRUE(shortSession->deleted);
    EXPECT_EQ(service->UserContext(kContextGameType), 1u);
    EXPECT_EQ(sessions->SinglePlayerGamesEnded(), 3);
}

} // namespace
