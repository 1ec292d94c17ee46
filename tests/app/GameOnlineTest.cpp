// The game object's online bookkeeping: the statistics of a finished match, the presence, the
// leaderboard reads, the ranked-match counters, and the units of players who left.
#include "ai/SupportManager.h"
#include "app/Game.h"
#include "app/GameLeaderboardHost.h"
#include "app/GameScoringContext.h"
#include "app/Options.h"
#include "core/SingletonRegistry.h"
#include "mission/Scoring.h"
#include "net/NetworkPeer.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"
#include "platform/clock/PerformanceCounter.h"
#include "screens/DialogBox.h"
#include "screens/frontend/LeaderboardDefinitions.h"
#include "screens/frontend/Leaderboards.h"
#include "screens/views/MainMenuView.h"
#include "support/DebugLogCapture.h"
#include "support/ScriptFolder.h"
#include "units/Vehicle.h"
#include "units/net/NetEntity.h"
#include "world/WarningManager.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using tViews = std::vector<sOnlineStatsView>;

class GameOnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        cOnlineService::Install(nullptr);
        GGame::ForgetWrittenStats();
        GGame::ResetPresenceMemory();
        ForgetLeaderboardDefinitions();
        platform::UseFakePerformanceCounter(1000, 0);
    }
    void TearDown() override {
        game.reset();
        DestroySingletons();
        cOnlineService::Install(nullptr);
        GGame::ForgetWrittenStats();
        GGame::ResetPresenceMemory();
        ForgetLeaderboardDefinitions();
        platform::UseRealPerformanceCounter();
    }
    static cOnlineService& Service() { return cOnlineService::Get(); }
    static CSessionManager::tStatsRecord Record(uint64_t id, int32_t e) {
        CSessionManager::tStatsRecord record;
        record.onlineId = id;
        record.first = 3;
        record.second = 0;
        record.values = {0, e, 0, 0, 0, 0};
        return record;
    }
    // The first record of the manager's queue, started as the session starts it.
    void StartQueue() {
        const auto& r = CSessionManager::Instance()->statsQueue.front();
        game->WriteStatsRecord(r.onlineId, r.first, r.second, r.flag, r.values[0], r.values[1], r.values[2],
                               r.values[3], r.values[4]);
    }

    std::unique_ptr<GGame> game = std::make_unique<GGame>(cString());
};

} // namespace

TEST_F(GameOnlineTest, AQueueOfThreeRecordsIsWrittenOneAfterAnotherAndAClientThenTellsTheHost) {
    MSessionTransportFactories factories;
    factories.host = [](MMultiPlayer& s) { return std::make_unique<MNetworkHostClient>(&s); };
    factories.client = [](MMultiPlayer& s) { return std::make_unique<MNetworkJoinClient>(&s); };
    MMultiPlayer::SetTransportFactories(std::move(factories));
    for (int32_t mode : {MMultiPlayer::kModeClient, MMultiPlayer::kModeHost}) {
        game = std::make_unique<GGame>(cString());
        GGame::ForgetWrittenStats();
        cOnlineService::Install(nullptr);
        MMultiPlayer& session = game->world.session;
        session.SetMode(mode);
        MNetworkClient* transport = session.Transport();
        ASSERT_NE(transport, nullptr);
        MNetworkPeer* server = transport->AddPeer(MNetworkPeer::Create());
        MNetworkPeer* other = transport->AddPeer(MNetworkPeer::Create());
        const auto sent = [&] {
            return transport->GetPendingBytes(*server, 3) + transport->GetPendingBytes(*other, 3);
        };
        CSessionManager* manager = CreateSessionManager(game.get());
        manager->statsQueue = {Record(11, 5), Record(12, 6), Record(13, 7)};
        StartQueue();
        for (int32_t write = 1; write <= 3; ++write) {
            ASSERT_EQ(Service().statsWrites.size(), static_cast<size_t>(write)) << mode;
            EXPECT_EQ(Service().statsWrites.back().userId, 10u + static_cast<uint64_t>(write));
            EXPECT_EQ(Service().statsWrites.back().views[0].properties[0].second, 4 + write);
            EXPECT_EQ(sent(), 0);
            game->WriteOnlineStats();
        }
        EXPECT_TRUE(manager->statsQueue.empty());
        EXPECT_FALSE(game->statsWritePending);
        // One MT_SESSION_MANAGER of command 4 (8 + 3 + 4 bits) to the server; a host sends nothing.
        if (mode == MMultiPlayer::kModeClient) {
            EXPECT_GT(transport->GetPendingBytes(*server, 1), 0);
            EXPECT_EQ(transport->GetPendingBytes(*other, 3), 0);
        } else {
            EXPECT_EQ(sent(), 0);
            EXPECT_EQ(session.sentToAll.Count(), 0);
        }
        // Nothing runs any more: further frames do nothing.
        game->WriteOnlineStats();
        EXPECT_EQ(Service().statsWrites.size(), 3u);
        game.reset();
        DestroySingletons();
    }
    MMultiPlayer::SetTransportFactories({});
}

TEST_F(GameOnlineTest, AWriteStillRunningWaitsAndAFailedWriteIsRetriedWithTheSameRecord) {
    game->world.session.SetMode(MMultiPlayer::kModeClient);
    CSessionManager* manager = CreateSessionManager(game.get());
    manager->statsQueue = {Record(21, 5), Record(22, 6)};
    // The first write will fail; it runs on for a while.
    Service().holdOperations = true;
    Service().statsWriteFinishError = kOnlineFunctionFailed;
    StartQueue();
    game->WriteOnlineStats();
    EXPECT_TRUE(game->statsWritePending);
    EXPECT_EQ(manager->statsQueue.size(), 2u);
    Service().holdOperations = false;
    Service().statsWriteFinishError = kOnlineSuccess;
    game->WriteOnlineStats();
    ASSERT_EQ(Service().statsWrites.size(), 2u);
    EXPECT_EQ(Service().statsWrites[1].userId, 21u);
    EXPECT_EQ(manager->statsQueue.size(), 2u);
    game->WriteOnlineStats();
    ASSERT_EQ(Service().statsWrites.size(), 3u);
    EXPECT_EQ(Service().statsWrites[2].userId, 22u);
    EXPECT_EQ(manager->statsQueue.size(), 1u);
}

TEST_F(GameOnlineTest, AStatsRecordWritesTheViewsOfItsRowAndKind) {
    struct sCase {
        const char* what;
        bool ranked;
        int32_t type;
        int32_t row;
        bool skill;
        int32_t d, e, f;
        tViews views;
    };
    const sCase cases[] = {
        {"row 0, plain", true, 3, 0, false, 0, 9, 0, {{13, {{0x2000008e, 9}}}}},
        {"row 7 with skill, d and f",
         true,
         3,
         7,
         true,
         4,
         2,
         6,
         {{0xffff0000u, {{0x1000800a, 70}, {0x1000800b, 80}}},
          {6, {{0x20000082, 2}}},
          {4, {{0x20000084, 6}}},
          {1, {{0x200000bc, 4}}}}},
        {"e below 1 writes no row view", true, 3, 5, false, 0, 0, 1, {{4, {{0x20000084, 1}}}}},
        {"a row outside the table writes no row view", true, 3, 8, false, 2, 9, 0, {{1, {{0x200000bc, 2}}}}},
        {"a negative row", true, 3, -1, false, 0, 9, 0, {}},
        {"unranked, types 1 to 14", false, 14, 0, false, 3, 5, 3, {{2, {{0x20000080, 5}}}}},
        {"unranked, other types", false, 15, 0, false, 0, -2, 0, {{3, {{0x2000008f, -2}}}}},
        {"ranked type outside the list", true, 0, 0, false, 0, 4, 0, {{3, {{0x2000008f, 4}}}}},
        {"unranked without e", false, 3, 0, false, 5, 0, 5, {}},
    };
    CSessionManager* manager = CreateSessionManager(game.get());
    for (const sCase& c : cases) {
        cOnlineService::Install(nullptr);
        manager->ranked = c.ranked;
        game->WriteStatsRecord(1, c.type, c.row, c.skill, c.d, c.e, c.f, 70, 80);
        if (c.views.empty()) {
            EXPECT_TRUE(Service().statsWrites.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(Service().statsWrites.size(), 1u) << c.what;
        const tViews& views = Service().statsWrites[0].views;
        ASSERT_EQ(views.size(), c.views.size()) << c.what;
        for (size_t i = 0; i < views.size(); ++i) {
            EXPECT_EQ(views[i].viewId, c.views[i].viewId) << c.what << i;
            EXPECT_EQ(views[i].properties, c.views[i].properties) << c.what << i;
        }
        // Outside a session the write finishes at once: nothing is pending.
        EXPECT_FALSE(game->statsWritePending) << c.what;
    }
}

TEST_F(GameOnlineTest, InASessionAPlayersRecordIsWrittenOncePerMatch) {
    game->world.session.SetMode(MMultiPlayer::kModeHost);
    CreateSessionManager(game.get());
    game->WriteStatsRecord(5, 3, 0, false, 0, 4, 0, 0, 0);
    game->WriteStatsRecord(5, 3, 0, false, 0, 4, 0, 0, 0);
    EXPECT_EQ(Service().statsWrites.size(), 1u);
    EXPECT_TRUE(game->statsWritePending);
    // The next match writes again.
    GGame::ForgetWrittenStats();
    game->WriteStatsRecord(5, 3, 0, false, 0, 4, 0, 0, 0);
    EXPECT_EQ(Service().statsWrites.size(), 2u);
}

// The match end on the host of a ranked LIVE match: the list the scoring built at the start is
// refreshed with the final scores, sorted, and the top scorer's entry is written through the online
// session; the entries go to the clients once, with the session manager's own step 3.
TEST_F(GameOnlineTest, AtTheHostsMatchEndTheTopScorerIsWrittenThroughTheOnlineSession) {
    MMultiPlayer& session = game->world.session;
    session.SetMode(MMultiPlayer::kModeHost);
    game->world.SetGameMode(6, true);
    game->scoring = std::make_unique<MScoring>();
    game->scoring->SetContext(std::make_unique<GGameScoringContext>(*game));
    CSessionManager* manager = CreateSessionManager(game.get());
    manager->multiPlayer = &session;
    GGame::InstallStatisticsHooks(*manager);
    manager->SetOnlineMode(CSessionManagerBase::kModeLive);
    manager->Session().handle = 7;
    manager->ranked = true;
    manager->missionStatsId = 3;
    struct sSeat {
        const char* name;
        bool computer;
        int32_t party;
        uint32_t idLow;
    };
    const sSeat seats[] = {{"Ann", false, 0, 11}, {"Bob", false, 1, 12}, {"Cpu", true, 1, 13}};
    for (size_t i = 0; i < 3; ++i) {
        PlayerRecord& record = game->world.sessionPlayers[i];
        record.used = true;
        record.computer = seats[i].computer;
        record.party = seats[i].party;
        std::strncpy(record.name, seats[i].name, sizeof(record.name) - 1);
        record.playerIdLow = seats[i].idLow;
        record.playerIdHigh = 1;
        game->world.players[i] = &record;
    }
    game->scoring->StartMission();
    ASSERT_EQ(manager->playerList.size(), 2u) << "the match's humans, from the scoring's start";
    manager->GetPlayerList();
    ASSERT_TRUE(manager->playerListFresh);
    // The final scores: Bob leads with two badges (the counter is no badge).
    MScoreRecord& ann = *game->scoring->GetRecord(0);
    MScoreRecord& bob = *game->scoring->GetRecord(1);
    ann.totals[MScoreRecord::kTotalAll] = 10;
    bob.totals[MScoreRecord::kTotalAll] = 30;
    bob.ranking = 4;
    bob.awards[cString("BU_Ace")] = 1;
    bob.awards[cString("BWx")] = 2;
    bob.awards[cString("Counter_RUA_DU")] = 5;
    // The award makes the list stale, so the write takes the final scores.
    game->scoring->SetAward(1, cString("BMy"), 1, false);
    EXPECT_FALSE(manager->playerListFresh);
    game->OnSessionClosingStep(3);
    ASSERT_EQ(Service().statsWrites.size(), 1u);
    const cOnlineService::sStatsWrite& write = Service().statsWrites[0];
    EXPECT_EQ(write.handle, 7);
    EXPECT_EQ(write.userId, (uint64_t{1} << 32) | 12u);
    // Match type 3 ranked with the skill flag: the skill view (second score 4, score 30), row 6's
    // view B with the outcome 1 (Bob's side won), the position 1 of two, the three badges.
    const tViews expected = {{0xffff0000u, {{0x1000800a, 4}, {0x1000800b, 30}}},
                             {8, {{0x20000083, 1}}},
                             {4, {{0x20000084, 1}}},
                             {1, {{0x200000bc, 3}}}};
    ASSERT_EQ(write.views.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(write.views[i].viewId, expected[i].viewId) << i;
        EXPECT_EQ(write.views[i].properties, expected[i].properties) << i;
    }
    const std::vector<OnlinePlayerRecord>& entries = manager->StatisticsList();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].outcome, 2);
    EXPECT_EQ(entries[1].position, 0);
    EXPECT_EQ(session.sentToAll.Count(), 1) << "one step 3, the manager's";
}

// A single-play mission whose scene number the scoring rules put in a statistics group is written
// through the manager's short session when it ends; the record's badges, its completion (1 done,
// 2 not) and the scoring's score (below 1 counts as 0) and ranking are the values. Another number
// writes nothing.
TEST_F(GameOnlineTest, ASinglePlayMissionOfAStatisticsGroupIsWrittenWhenItEnds) {
    cScriptFolder folder;
    folder.Write("Scripts/datatables/Scoring.lua", "Scoring = {StatisticsGroups = {{5, 1001}, {77}}}\n");
    game->scoring = std::make_unique<MScoring>();
    game->scoring->Load();
    XenonSystemManager* online = new XenonSystemManager();
    online->SetSignedInUser(cString("Ann"));
    CSessionManager* manager = CreateSessionManager(game.get());
    GGame::InstallStatisticsHooks(*manager);
    MScoreRecord& record = game->scoring->GetActiveRecord();
    record.awards[cString("BU_Ace")] = 1;
    record.awards[cString("BO_x")] = 3;
    record.awards[cString("Counter_RUA_DU")] = 5;
    record.ranking = 6;
    const struct {
        int32_t total;
        int32_t completed;
        int32_t score;
        int32_t outcomeValue;
    } cases[] = {{250, 1, 250, 0}, {-40, 0, 0, 1}, {0, 2, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        record.totals[MScoreRecord::kTotalAll] = c.total;
        record.missionCompleted = c.completed;
        const sSinglePlayerScore score = game->SinglePlayerScoreOf(1001);
        EXPECT_TRUE(score.hasGroup);
        EXPECT_EQ(score.valueA, 2) << "two badges; the counter is none";
        EXPECT_EQ(score.valueB, c.outcomeValue);
        EXPECT_EQ(score.groupScore, c.score);
        EXPECT_EQ(score.groupScoreB, 6);
    }
    EXPECT_FALSE(game->SinglePlayerScoreOf(1002).hasGroup);
    EXPECT_TRUE(game->SinglePlayerScoreOf(77).hasGroup);

    manager->missionStatsId = 1002;
    manager->OnSinglePlayerGameEnded();
    EXPECT_TRUE(Service().statsWrites.empty());
    // An uncompleted play: outcome 2 in the unranked view of a statistics number above 14.
    record.missionCompleted = 0;
    manager->missionStatsId = 1001;
    manager->OnSinglePlayerGameEnded();
    ASSERT_EQ(Service().statsWrites.size(), 1u);
    const cOnlineService::sStatsWrite& write = Service().statsWrites[0];
    EXPECT_EQ(write.userId, online->GetUserXuid());
    ASSERT_EQ(write.views.size(), 1u);
    EXPECT_EQ(write.views[0].viewId, 3u);
    EXPECT_EQ(write.views[0].properties, (std::vector<std::pair<uint32_t, int64_t>>{{0x2000008f, 2}}));
}

// The single-play write also enters the player into the leaderboards of the definitions: the
// score into the board of the mission's statistics group, the campaign total into the board of
// the mission's campaign. The leaderboards screen then reads the player's rows back.
TEST_F(GameOnlineTest, AFinishedSinglePlayMissionEntersThePlayerIntoItsBoardsWhichTheScreenReadsBack) {
    cScriptFolder folder;
    folder.Write("Scripts/datatables/Scoring.lua", "Scoring = {StatisticsGroups = {{5, 1001}, {77}}}\n");
    folder.Write("Scripts/datatables/Leaderboards.lua",
                 "Leaderboards = { Boards = {\n"
                 "  { Name = 'FE.lb_board_missions', View = 20, Property = 0x20000100, Group = 1 },\n"
                 "  { Name = 'FE.lb_board_other', View = 23, Property = 0x20000100, Group = 2 },\n"
                 "  { Name = 'FE.lb_board_usn', View = 21, Property = 0x20000101, Campaign = 'USN' },\n"
                 "  { Name = 'FE.lb_board_ijn', View = 22, Property = 0x20000101, Campaign = 'IJN' },\n"
                 "  { View = 30, Property = 1 },\n"
                 "  { Name = 'FE.lb_board_zero', View = 31 } },\n"
                 "  CampaignUSN = { 'USN01', 'USN02', 'USN03' }, CampaignIJN = { 'IJN01' } }\n");
    game->scoring = std::make_unique<MScoring>();
    game->scoring->Load();
    XenonSystemManager* online = new XenonSystemManager();
    online->SetSignedInUser(cString("Ann"));
    CSessionManager* manager = CreateSessionManager(game.get());
    GGame::InstallStatisticsHooks(*manager);
    const cLeaderboardDefinitions& definitions = GetLeaderboardDefinitions();
    ASSERT_EQ(definitions.boards.size(), 4u) << "the board without a name and the one without a property are skipped";
    EXPECT_STREQ(definitions.boards[2].campaign.CStr(), "USN");
    EXPECT_EQ(definitions.boards[0].property, 0x20000100u);

    // The campaign so far: USN01 done (best of its three scores 300), USN03 played but never won.
    MScoreFiles& scores = game->Profile().Scores();
    const auto played = [&](const char* name, int32_t completed, std::array<int32_t, 3> best) {
        MScoreRecord& sum = scores.missionScores[cString(name)].sum;
        sum.playTime = 10.0f;
        sum.missionCompleted = completed;
        std::copy(best.begin(), best.end(), std::begin(sum.scorePerDifficulty));
    };
    played("USN01", 1, {100, 300, 200});
    played("USN03", 0, {900, 0, 0});
    // This play of USN02: won with 250, which its stored result holds as its best.
    played("USN02", 1, {0, 250, 0});
    game->SetMissionName(cString("USN02"));
    MScoreRecord& record = game->scoring->GetActiveRecord();
    record.totals[MScoreRecord::kTotalAll] = 250;
    record.missionCompleted = 1;
    manager->missionStatsId = 1001;
    manager->OnSinglePlayerGameEnded();
    ASSERT_EQ(Service().statsWrites.size(), 2u);
    const cOnlineService::sStatsWrite& boards = Service().statsWrites[1];
    EXPECT_EQ(boards.userId, online->GetUserXuid());
    ASSERT_EQ(boards.views.size(), 2u);
    EXPECT_EQ(boards.views[0].viewId, 20u);
    EXPECT_EQ(boards.views[0].properties, (std::vector<std::pair<uint32_t, int64_t>>{{0x20000100, 250}}));
    EXPECT_EQ(boards.views[1].viewId, 21u);
    EXPECT_EQ(boards.views[1].properties, (std::vector<std::pair<uint32_t, int64_t>>{{0x20000101, 300 + 250}}));

    // A second, poorer play (-40 counts as 0) leaves the best; a mission of the second group and of
    // no campaign writes that group's board alone.
    record.totals[MScoreRecord::kTotalAll] = -40;
    manager->OnSinglePlayerGameEnded();
    ASSERT_EQ(Service().statsWrites.size(), 4u);
    EXPECT_EQ(Service().statsWrites[3].views[0].properties[0].second, 0);
    game->SetMissionName(cString("demo01"));
    manager->missionStatsId = 77;
    manager->OnSinglePlayerGameEnded();
    ASSERT_EQ(Service().statsWrites.size(), 6u);
    ASSERT_EQ(Service().statsWrites[5].views.size(), 1u);
    EXPECT_EQ(Service().statsWrites[5].views[0].viewId, 23u);

    // The screen reads the boards: rank, name and score of the player's row.
    g_MainMenuView = std::make_unique<GVMainMenu>();
    GILeaderboards& screen = *g_MainMenuView->Leaderboards();
    screen.SetHost(&GameLeaderboardHost());
    for (const auto& [view, rating] : {std::pair<uint32_t, uint32_t>{20, 250}, {21, 550}}) {
        SCOPED_TRACE(view);
        EXPECT_EQ(screen.StartRead(GILeaderboards::kModeAroundUser, view, 0, 0), kOnlineIoPending);
        g_MainMenuView->Update(0.1f);
        EXPECT_STREQ(screen.StatusKey().CStr(), "FE.lb_players|. 1");
        ASSERT_EQ(screen.Entries().size(), 1u);
        EXPECT_EQ(screen.Entries()[0].rank, 1u);
        EXPECT_EQ(screen.Entries()[0].name, L"Ann");
        EXPECT_EQ(screen.Entries()[0].rating, rating);
        EXPECT_EQ(screen.Entries()[0].playerId, online->GetUserId());
    }
    g_MainMenuView.reset();
}

// A client writes a received entry as the host writes its own: the last two of the six values are
// the two skill values (the fourth is always 0).
TEST_F(GameOnlineTest, AClientWritesAReceivedEntryWithItsSecondScoreAndScoreAsTheSkillValues) {
    game->world.session.SetMode(MMultiPlayer::kModeClient);
    CSessionManager* manager = CreateSessionManager(game.get());
    manager->ranked = true;
    MSessionManagerMsg message;
    message.step = 3;
    CSessionManager::tStatsRecord record;
    record.onlineId = 9;
    record.first = 3;
    record.second = 7;
    record.flag = true;
    record.values = {0, 2, 0, 0, 45, 120};
    message.results.push_back(record);
    game->OnSessionResults(message);
    ASSERT_EQ(Service().statsWrites.size(), 1u);
    const tViews& views = Service().statsWrites[0].views;
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].properties, (std::vector<std::pair<uint32_t, int64_t>>{{0x1000800a, 45}, {0x1000800b, 120}}));
    EXPECT_EQ(views[1].viewId, 6u);
}

TEST_F(GameOnlineTest, PresenceIsSentOnAChangeAndOtherwiseOnceEveryThreeSeconds) {
    XenonSystemManager* online = new XenonSystemManager();
    game->AddMissionScene(cString("Scenes/Multi/m1.scn"), false, cString());
    game->SelectMissionScene(0);
    game->world.currentScene->uniqueId = 42;
    game->world.SetGameMode(6, true);
    game->world.session.SetMode(MMultiPlayer::kModeHost);
    game->AddMissionScene(cString("Scenes/Multi/m1.scn"), false, cString());
    game->SelectMissionScene(0);
    game->world.currentScene->uniqueId = 42;
    game->state = GGame::kStateInGame;
    // Nobody signed in: nothing.
    game->UpdatePresence();
    EXPECT_EQ(Service().UserContext(0x8001), 0xffffffffu);

    online->SetSignedInUser(cString("Ann"));
    game->UpdatePresence();
    EXPECT_EQ(Service().UserContext(0), 2u);  // multiplayer, in a session
    EXPECT_EQ(Service().UserContext(1), 42u); // the mission number
    EXPECT_EQ(Service().UserContext(15), 3u); // siege
    EXPECT_EQ(Service().UserContext(0x8001), 3u);
    // Unchanged: no calls until more than 3 s have passed, then one forced round.
    Service().SetUserContext(0, 1, 0);
    platform::AdvanceFakePerformanceCounter(3000);
    game->UpdatePresence();
    EXPECT_EQ(Service().UserContext(1), 0u);
    platform::AdvanceFakePerformanceCounter(1);
    game->UpdatePresence();
    EXPECT_EQ(Service().UserContext(1), 42u);
    Service().SetUserContext(0, 1, 0);
    game->UpdatePresence();
    EXPECT_EQ(Service().UserContext(1), 0u);
    // A new mission number is sent at once.
    game->world.currentScene->uniqueId = 43;
    game->UpdatePresence();
    EXPECT_EQ(Service().UserContext(1), 43u);

    // Out of play only the forced round sets the idle presence.
    game->state = GGame::kStateFrontEnd;
    game->UpdatePresence();
    EXPECT_EQ(Service().UserContext(0x8001), 3u);
    platform::AdvanceFakePerformanceCounter(3001);
    game->UpdatePresence();
    EXPECT_EQ(Service().UserContext(0x8001), 5u);
    game->SetMenuPresence();
    EXPECT_EQ(Service().UserContext(0x8001), 4u);
    EXPECT_TRUE(game->presenceSet);
}

TEST_F(GameOnlineTest, RankedMatchesCountTowardsTheDropRate) {
    CSessionManager* manager = CreateSessionManager(game.get());
    MPlayerProfile& profile = game->Profile();
    // Outside a ranked session nothing changes and nothing is saved.
    game->CountRankedMatch(true);
    EXPECT_EQ(profile.matchesStarted, 0);
    EXPECT_EQ(game->rankedProfileSaves, 0);
    manager->ranked = true;
    game->CountRankedMatch(true);
    game->CountRankedMatch(true);
    EXPECT_EQ(profile.matchesStarted, 2);
    EXPECT_EQ(profile.matchesUnfinished, 2);
    game->CountRankedMatch(false);
    EXPECT_EQ(profile.matchesStarted, 2);
    EXPECT_EQ(profile.matchesUnfinished, 1);
    game->CountRankedMatch(false);
    game->CountRankedMatch(false);
    EXPECT_EQ(profile.matchesUnfinished, 0);
    EXPECT_EQ(game->rankedProfileSaves, 5);
}

// The profile's drop-rate counters meet the stored ones in the manager's online update: a finished
// read gives each the larger of the two (TC 5 against 3, DC 1 against 2), and storage without the
// item clears both.
TEST_F(GameOnlineTest, TheProfilesDropRatesTakeTheLargerOfTheStoredOnesAndNoItemClearsThem) {
    XenonSystemManager* online = new XenonSystemManager();
    CSessionManager* manager = CreateSessionManager(game.get());
    GGame::InstallStatisticsHooks(*manager);
    manager->SetOnlineMode(CSessionManagerBase::kModeLive);
    MPlayerProfile& profile = game->Profile();
    profile.DropRateTC = 5;
    profile.DropRateDC = 1;
    online->storageState = 4;
    online->dropRateTc = 3;
    online->dropRateDc = 2;
    // The join record carries the larger of each pair at bytes 80 and 84 from the start.
    MJoinInfo join;
    game->FillJoinInfo(join);
    EXPECT_EQ(join.onlineWords[0], 5u);
    EXPECT_EQ(join.onlineWords[1], 2u);
    // A host announces the same pair, and the id the multiplayer menu gave the profile.
    profile.onlinePlayerId = 0x5C00000100000002ull;
    MSessionInfo announced;
    game->FillHostAnnouncement(announced);
    EXPECT_EQ(announced.dropRateA, 5);
    EXPECT_EQ(announced.dropRateB, 2);
    EXPECT_EQ(announced.extraWord1, 2u);
    EXPECT_EQ(announced.extraWord2, 0x5C000001u);
    // The options' clan tag rides along, cut to its 4 characters (byte 36 stays 0).
    const cString clan = g_Options.ClanText;
    for (const auto& [tag, sent] : {std::pair{"ABCDEF", "ABCD"}, {"XY", "XY"}, {"", ""}}) {
        g_Options.ClanText = tag;
        MJoinInfo tagged;
        game->FillJoinInfo(tagged);
        EXPECT_STREQ(tagged.code, sent);
        EXPECT_EQ(tagged.code[4], 0);
    }
    g_Options.ClanText = clan;
    manager->Update(0.0f);
    EXPECT_EQ(profile.DropRateTC, 5);
    EXPECT_EQ(profile.DropRateDC, 2);
    // The merged pair differs from the stored one, so it is what the manager writes back.
    EXPECT_EQ(online->dropRateTc, 5u);
    EXPECT_EQ(online->dropRateDc, 2u);

    online->storageState = 10;
    manager->Update(0.0f);
    EXPECT_EQ(profile.DropRateTC, 0);
    EXPECT_EQ(profile.DropRateDC, 0);
}

// A friend-list notice runs the manager's mute refresh; the game hands it the present humans of
// its eight slots and passes each answer to the session, so that only the muted human present is
// silenced for the local player (not the absent one, not the computer player).
TEST_F(GameOnlineTest, AFriendNoticeMutesThePresentHumansTheMuteListSilences) {
    MMultiPlayer& session = game->world.session;
    session.SetMode(MMultiPlayer::kModeHost);
    XenonSystemManager* online = new XenonSystemManager();
    online->SetSignedInUser(cString("Ann"));
    CSessionManager* manager = CreateSessionManager(game.get());
    manager->multiPlayer = &session;
    GGame::InstallVoiceHooks(*manager);
    struct sSeat {
        bool computer;
        bool present;
        uint32_t idLow;
    };
    const sSeat seats[] = {
        {false, true, 11}, {false, true, 12}, {false, false, 13}, {true, true, 14}, {false, true, 15}};
    for (size_t i = 0; i < std::size(seats); ++i) {
        PlayerRecord& record = game->world.sessionPlayers[i];
        record.used = true;
        record.computer = seats[i].computer;
        record.present = seats[i].present;
        record.playerIdLow = seats[i].idLow;
        record.playerIdHigh = 1;
        game->world.players[i] = &record;
        session.talkers.Add((1ull << 32) | seats[i].idLow);
    }
    game->world.SetLocalPlayerSlot(0);
    auto id = [](uint32_t low) { return (1ull << 32) | low; };
    Service().mutedIds = {id(12), id(13), id(14)};
    // Muted before the notice: the refresh also lifts a mute the list no longer holds.
    session.talkers.SetMute(id(11), id(15));

    Service().PushNotification(kNotifyFriendsChanged, 0);
    online->Update();
    EXPECT_TRUE(session.AreMuted(id(11), id(12)));
    EXPECT_FALSE(session.AreMuted(id(11), id(13)));
    EXPECT_FALSE(session.AreMuted(id(11), id(14)));
    EXPECT_FALSE(session.AreMuted(id(11), id(15)));
}

// From the first closing step of a match on, ending its online game is owed: the last step clears
// the debt; else the manager's flush (the debriefing, a reset of the online session) carries it out
// once, on a multiplayer map off the local network, as host (step 5 to all) or client (to the
// host).
TEST_F(GameOnlineTest, AMatchsOwedEndOfItsOnlineGameRunsOnceWhenTheManagerFlushes) {
    MSessionTransportFactories factories;
    factories.host = [](MMultiPlayer& s) { return std::make_unique<MNetworkHostClient>(&s); };
    factories.client = [](MMultiPlayer& s) { return std::make_unique<MNetworkJoinClient>(&s); };
    MMultiPlayer::SetTransportFactories(std::move(factories));
    struct Case {
        const char* what;
        int32_t mode;
        bool multiplayerMap, localNetwork, lastStepRan;
        int32_t toAll, toServer;
    };
    const Case cases[] = {
        {"host", MMultiPlayer::kModeHost, true, false, false, 1, 0},
        {"client", MMultiPlayer::kModeClient, true, false, false, 0, 1},
        {"the last step ran", MMultiPlayer::kModeHost, true, false, true, 0, 0},
        {"no multiplayer map", MMultiPlayer::kModeHost, false, false, false, 0, 0},
        {"local network", MMultiPlayer::kModeClient, true, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game = std::make_unique<GGame>(cString());
        MMultiPlayer& session = game->world.session;
        session.SetMode(c.mode);
        ASSERT_NE(session.Transport(), nullptr);
        session.Transport()->AddPeer(MNetworkPeer::Create());
        CSessionManager* manager = CreateSessionManager(game.get());
        manager->multiPlayer = &session;
        GGame::InstallEndOfMatchHooks(*manager);
        manager->SetOnlineMode(c.localNetwork ? CSessionManagerBase::kModeSystemLink : CSessionManagerBase::kModeLive);
        game->wasMultiplayer = c.multiplayerMap;
        EXPECT_FALSE(manager->endOfMatchDeferred);
        game->OnSessionClosingStep(1);
        EXPECT_TRUE(manager->endOfMatchDeferred);
        if (c.lastStepRan) {
            game->OnSessionClosingStep(5);
            EXPECT_FALSE(manager->endOfMatchDeferred);
        }
        const int32_t allBefore = session.sentToAll.Count();
        const int32_t serverBefore = session.sentToServer.Count();
        manager->FlushPending();
        manager->FlushPending();
        EXPECT_FALSE(manager->endOfMatchDeferred);
        EXPECT_EQ(session.sentToAll.Count() - allBefore, c.toAll);
        EXPECT_EQ(session.sentToServer.Count() - serverBefore, c.toServer);
        game.reset();
        DestroySingletons();
    }
    MMultiPlayer::SetTransportFactories({});
}

TEST_F(GameOnlineTest, LeaderboardReadsFillTheScreensEntries) {
    XenonSystemManager* online = new XenonSystemManager();
    online->SetSignedInUser(cString("Ann"));
    g_MainMenuView = std::make_unique<GVMainMenu>();
    GILeaderboards& screen = *g_MainMenuView->Leaderboards();
    screen.SetHost(&GameLeaderboardHost());
    EXPECT_EQ(game->PollLeaderboardRead(), 0x8000ffffu);
    // The local service has no such board: its answer is returned and nothing starts.
    EXPECT_EQ(screen.StartRead(GILeaderboards::kModeAroundUser, 13, 0, 0), kOnlineFunctionFailed);
    EXPECT_EQ(game->leaderboardReadState, 0);
    EXPECT_FALSE(screen.IsReading());

    std::vector<sOnlineStatsRow> board;
    for (uint32_t rank = 1; rank <= 30; ++rank)
        board.push_back({100 + rank, rank, (int64_t{1} << 32) + 1000 - rank, "P" + std::to_string(rank), 3});
    Service().leaderboards[13] = board;
    Service().holdOperations = true;
    EXPECT_EQ(screen.StartRead(GILeaderboards::kModeFromRank, 13, 0, 0, 5), kOnlineIoPending);
    EXPECT_EQ(game->leaderboardReadState, 2);
    g_MainMenuView->Update(0.1f);
    EXPECT_TRUE(screen.IsReading());
    EXPECT_EQ(game->leaderboardReadState, 2);
    EXPECT_TRUE(screen.Entries().empty());
    Service().holdOperations = false;
    // The view's frame polls the screen's read; the game hands the screen the rows.
    g_MainMenuView->Update(0.1f);
    EXPECT_FALSE(screen.IsReading());
    EXPECT_EQ(screen.LastResult(), 0u);
    EXPECT_EQ(game->leaderboardReadState, 0);
    EXPECT_EQ(screen.TotalRows(), 30u);
    ASSERT_EQ(screen.Entries().size(), 17u);
    EXPECT_TRUE(screen.Entries()[0].present);
    EXPECT_EQ(screen.Entries()[0].rank, 5u);
    EXPECT_EQ(screen.Entries()[0].name, L"P5");
    EXPECT_EQ(screen.Entries()[0].rating, 995u); // the low 32 bits
    EXPECT_EQ(screen.Entries()[0].columns, 3);
    EXPECT_EQ(screen.Entries()[16].playerId, 121u);

    // Around the user: the signed-in user (rank 20) stands ninth of the 17 rows, from rank 12.
    Service().leaderboards[13][19].playerId = online->GetUserId();
    EXPECT_EQ(screen.StartRead(GILeaderboards::kModeAroundUser, 13, 0, 0), kOnlineIoPending);
    g_MainMenuView->Update(0.1f);
    ASSERT_EQ(screen.Entries().size(), 17u);
    EXPECT_EQ(screen.Entries()[0].rank, 12u);
    EXPECT_EQ(screen.Entries()[8].playerId, online->GetUserId());

    // A second read frees the first result before it starts; leaving the screen cancels it.
    Service().holdOperations = true;
    screen.StartRead(GILeaderboards::kModeAroundUser, 13, 0, 0);
    screen.Leave();
    EXPECT_FALSE(screen.IsReading());
    EXPECT_EQ(game->leaderboardReadState, 0);
    EXPECT_EQ(game->leaderboardResult, nullptr);
    EXPECT_EQ(Service().cancelledOperations, 1);
    EXPECT_EQ(game->PollLeaderboardRead(), 0x8000ffffu);
    g_MainMenuView.reset();
}

TEST_F(GameOnlineTest, AFriendsReadWithoutFriendsReadsTheLocalUserAlone) {
    XenonSystemManager* online = new XenonSystemManager();
    online->SetSignedInUser(cString("Ann"));
    g_MainMenuView = std::make_unique<GVMainMenu>();
    GILeaderboards& screen = *g_MainMenuView->Leaderboards();
    screen.SetHost(&GameLeaderboardHost());
    EXPECT_EQ(screen.StartRead(GILeaderboards::kModeFriends, 13, 0, 0), kOnlineIoPending);
    ASSERT_EQ(Service().statsReads.size(), 1u);
    EXPECT_EQ(Service().statsReads[0], std::vector<uint64_t>{online->GetUserId()});
    EXPECT_EQ(game->friendsCount, 0);
    // With friends: theirs, then the user's. A read without rows for the view asks for the service.
    Service().friendIds = {7, 8};
    screen.StartRead(GILeaderboards::kModeFriends, 13, 0, 0);
    EXPECT_EQ(Service().statsReads[1], (std::vector<uint64_t>{7, 8, online->GetUserId()}));
    EXPECT_EQ(game->PollLeaderboardRead(), 0u);
    EXPECT_TRUE(screen.Entries().empty());
    // A read without a view: the dialog, and the screen's rows of the last read are taken away.
    screen.SetEntries({GILeaderboards::sEntry{}});
    screen.SetTotalRows(4);
    game->leaderboardResult->views.clear();
    game->leaderboardReadState = 2;
    EXPECT_EQ(game->PollLeaderboardRead(), 0u);
    ASSERT_NE(GetDialogBoxScreen()->Current(), nullptr);
    EXPECT_STREQ(GetDialogBoxScreen()->Current()->key.CStr(), "FE_pc.xsm_requireslive");
    EXPECT_TRUE(screen.Entries().empty());
    EXPECT_EQ(screen.TotalRows(), 4u);
    g_MainMenuView.reset();
}

namespace {

class UnitHandOverTest : public GameOnlineTest {
protected:
    void SetUp() override {
        GameOnlineTest::SetUp();
        game->world.worldObjects = std::make_unique<WorldOperator>();
        game->world.session.SetMode(MMultiPlayer::kModeHost);
        // The match's scene is loaded: the hand-overs posted take effect.
        game->state = cGameFlow::kStateSceneLoaded;
        game->AddMissionScene(cString("Scenes/Multi/m1.scn"), false, cString());
        game->SelectMissionScene(0);
        for (int32_t slot = 0; slot < 8; ++slot) {
            PlayerRecord* record = game->world.players[static_cast<size_t>(slot)];
            record->used = false;
            record->computer = false;
            record->party = slot < 4 ? 0 : 1;
        }
        MNetEntity::postedMessages.Reset();
    }
    void TearDown() override {
        game->world.worldObjects.reset();
        GameOnlineTest::TearDown();
    }
    MVehicle* Unit(const char* name, int32_t party, int32_t owner, float value) {
        auto* unit = new MVehicle();
        unit->SetName(name);
        unit->AddToScene(nullptr, game->world.worldObjects.get(), cMatrix4::Identity());
        unit->active = true;
        unit->party = party;
        if (value != 0.0f) MSupportManager::Instance()->SetUnitValue(unit, value);
        unit->SetRoleAvailability(SGameEntity::kAllRoles, owner);
        return unit;
    }
    // A pending purchase of the slot's worth the points.
    static void Spend(MSupportManager& support, int32_t slot, float points) {
        SpawnRequestRecord record;
        record.player = slot;
        record.members.emplace_back(0, static_cast<MVehicleClass*>(nullptr));
        record.members.back().Properties().SetInt("OwnerPlayer", slot);
        record.members.back().Properties().SetFloat("ResourceUsage", points);
        support.AddRequest(std::move(record));
    }
    void Seat(int32_t slot, bool computer = false, bool on = false) {
        PlayerRecord* record = game->world.players[static_cast<size_t>(slot)];
        record->used = true;
        record->computer = computer;
        record->computerOn = on;
    }
};

} // namespace

TEST_F(UnitHandOverTest, ADroppedPlayersUnitsGoToTheRemainingPlayersWithTheMostBudget) {
    MSupportManager* support = CreateSupportManager();
    Seat(1);
    Seat(2);
    // Party 0's 1200 points shared by the two: 600 each, less what each has on order.
    Spend(*support, 1, 350.0f);
    Spend(*support, 2, 400.0f);
    Unit("plane", 0, 3, 100.0f);
    Unit("ship", 0, 3, 300.0f);
    Unit("unbought", 0, 3, 0.0f);
    MVehicle* enemy = Unit("enemy", 1, 5, 50.0f); // party 1 has nobody left
    cDebugLogCapture log;
    game->ReassignOnPlayerDrop();
    // The ship goes first to the largest budget (250 - 300 = -50), then the plane to the 200.
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"ship(party 0 player 3)=>player 1", "plane(party 0 player 3)=>player 2"}));
    EXPECT_EQ(MNetEntity::postedMessages.Count(), 2);
    EXPECT_EQ(MNetEntity::lastPostedType, MT_GIVEUNIT);
    EXPECT_EQ(MNetEntity::RoleOwnerSlot(*enemy, 0), 8);
    DeleteSupportManager();
}

// What the host's session asks of the game when a player leaves: in the modes where every unit
// keeps an owner the departed position's units are handed over; in the others they are left to
// nobody, and the units of other positions without a player are still handed over.
TEST_F(UnitHandOverTest, TheSessionsDepartureHooksReleaseOrHandOverThePositionsUnits) {
    CreateSupportManager();
    Seat(1);
    cSessionOwner& session = *game;
    MVehicle* kept = Unit("kept", 0, 3, 100.0f);
    cDebugLogCapture log;
    session.ReleaseUnitsOfPosition(3, true);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"kept(party 0 player 3)=>player 1"}));
    EXPECT_EQ(MNetEntity::postedMessages.Count(), 1);

    log.Clear();
    MNetEntity::postedMessages.Reset();
    MVehicle* left = Unit("left", 0, 2, 100.0f);
    MVehicle* other = Unit("other", 0, 0, 50.0f);
    session.ReleaseUnitsOfPosition(2, false);
    EXPECT_EQ(MNetEntity::RoleOwnerSlot(*left, 0), 8);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"other(party 0 player 0)=>player 1"}));
    (void)kept;
    (void)other;

    // The record of the player who left returns to its empty state.
    PlayerRecord* record = game->AddSessionPlayer(false, nullptr, cString("Ann"), cString(), 1, 2, false, false, 0);
    ASSERT_NE(record, nullptr);
    record->count = 4;
    session.OnPlayerRemoved(*record);
    EXPECT_FALSE(record->used);
    EXPECT_EQ(record->count, -3);
    EXPECT_TRUE(LeftPlayerNames().contains(cString("ann")));
    DeleteSupportManager();
}

TEST_F(UnitHandOverTest, EqualBudgetsFavourTheLowerSlotAndEqualValuesKeepTheirOrder) {
    CreateSupportManager();
    Seat(1);
    Seat(2);
    Unit("a", 0, 0, 60.0f);
    Unit("b", 0, 0, 60.0f);
    cDebugLogCapture log;
    game->ReassignOnPlayerDrop();
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"a(party 0 player 0)=>player 1", "b(party 0 player 0)=>player 2"}));
    DeleteSupportManager();
}

TEST_F(UnitHandOverTest, UnitsOfInactiveSlotsGoRoundRobinToTheirPartysActiveSlots) {
    Seat(0);
    Seat(1, true, false); // a computer player that is off
    Seat(2, true, true);  // and one that is on
    Seat(5);
    Unit("o1", 0, 1, 0.0f);
    Unit("o2", 0, 1, 0.0f);
    Unit("o3", 0, 1, 0.0f);
    Unit("kept", 0, 2, 0.0f); // an active computer slot keeps its unit
    Unit("side1", 1, 6, 0.0f);
    Unit("open", 1, 9, 0.0f); // open to anyone: no slot to hand over from
    cDebugLogCapture log;
    game->AssignUnitsToPlayers(false);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"o1(party 0 player 1)=>player 0", "o2(party 0 player 1)=>player 2",
                                        "o3(party 0 player 1)=>player 0", "side1(party 1 player 6)=>player 5"}));
    // With no active slot left in its party a unit gets no owner; only changed units are looked at
    // when asked.
    game->world.players[5]->used = false;
    MVehicle* orphan = Unit("orphan", 1, 6, 0.0f);
    MVehicle* changed = Unit("changed", 1, 7, 0.0f);
    game->AssignUnitsToPlayers(true);
    EXPECT_EQ(MNetEntity::RoleOwnerSlot(*orphan, 0), 6);
    changed->ownerFlag = true;
    game->AssignUnitsToPlayers(true);
    EXPECT_EQ(MNetEntity::RoleOwnerSlot(*changed, 0), 8);
    EXPECT_EQ(MNetEntity::RoleOwnerSlot(*orphan, 0), 6);
}

TEST_F(UnitHandOverTest, ALeavingPlayersRecordIsEmptiedAndHisNameRemembered) {
    game->managers.TakeWarningManager();
    // The process's manager may come from a game that ended: this match hears its events.
    game->managers.Warnings()->disabled = false;
    cDebugLogCapture log;
    PlayerRecord* record = game->AddSessionPlayer(false, nullptr, cString("Zed"), cString(), 1, 2, false, false, 0);
    ASSERT_NE(record, nullptr);
    record->slotIndex = 3;
    record->count = 4;
    game->BindSessionPlayer(record, 3);
    game->RemoveSessionPlayer(*record);
    EXPECT_FALSE(record->used);
    EXPECT_EQ(record->count, -3);
    EXPECT_EQ(record->sessionValue, -1);
    EXPECT_NE(game->world.players[3], record);
    EXPECT_TRUE(LeftPlayerNames().contains(cString("ZED")));
    // The mission's "player" listeners hear of it.
    EXPECT_TRUE(log.Has("event player 3 leave"));
}

// A player may select only his own side's units: roles open to everybody (owner 9) do not keep the
// other side's player in the match once his last unit is gone.
TEST_F(UnitHandOverTest, ASlotIsOutOfUnitsOnceOnlyTheOtherSidesOpenUnitsRemain) {
    Seat(0);
    Seat(4);
    game->state = GGame::kStateInGame;
    game->world.localPlayer = 0;
    Unit("escort", 0, SGameEntity::kRoleOpen, 0.0f);
    MVehicle* raider = Unit("raider", 1, SGameEntity::kRoleOpen, 0.0f);
    const auto sweep = [&] {
        for (int32_t frame = 0; frame < 8; ++frame)
            game->UpdateUnitOwnership();
    };
    sweep();
    EXPECT_FALSE(game->outOfUnits[0]);
    EXPECT_FALSE(game->outOfUnits[4]);
    raider->active = false;
    sweep();
    EXPECT_FALSE(game->outOfUnits[0]);
    EXPECT_TRUE(game->outOfUnits[4]);
}

// The achievements the scoring reported during the frame go to the upload queue once each; without
// a signed-in user the queue drops them.
TEST_F(GameOnlineTest, TheScoringsReportedAchievementsGoToTheUploadQueue) {
    game->scoring = std::make_unique<MScoring>();
    XenonSystemManager* online = new XenonSystemManager();
    game->scoring->reportedAchievements = {{cString("GA_AO"), 5}, {cString("CA_SA"), 7}};
    game->UploadReportedAchievements();
    EXPECT_TRUE(online->AchievementQueue().empty()) << "nobody signed in";
    EXPECT_TRUE(game->scoring->reportedAchievements.empty());
    online->SetSignedInUser(cString("Ann"));
    game->scoring->reportedAchievements = {{cString("GA_AO"), 5}, {cString("CA_SA"), 7}};
    game->UploadReportedAchievements();
    game->UploadReportedAchievements();
    EXPECT_EQ(online->AchievementQueue(), (std::vector<uint32_t>{5, 7}));
}
