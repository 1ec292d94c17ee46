// The award evaluations of a score record (unit badges, action awards, campaign, career and rank
// awards) and the progress counters a session brings in, on an achievement catalogue written for
// the test and a stand-in for the game's profile.
#include "mission/Achievements.h"
#include "mission/ScoreFiles.h"
#include "mission/Scoring.h"
#include "mission/ScoringContext.h"
#include "net/MultiPlayer.h"
#include "net/NetworkClient.h"
#include "net/NetworkPeer.h"
#include "net/messages/MessageTypes.h"
#include "support/DebugLogCapture.h"
#include "support/ScriptFolder.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kRules = "Scoring = {CommandVienTimeLimit = 30}\n";

constexpr const char* kAwardAchievements =
    "Achievements = {\n"
    "  BU_DM = {Params = {3}}, BU_FA = {Params = {1}}, BU_SM = {Score = 5},\n"
    "  BO_KSS = {Params = {5}}, BO_KSP = {Params = {2}}, BO_SC = {Params = {1}}, BO_EE = {Params = {4}},\n"
    "  BO_CV = {Params = {3}}, BO_DCM = {Params = {1}}, BW_TM = {Params = {2}},\n"
    "  RUA_FU = {Params = {3, 10}}, RUA_CU = {Params = {60}}, RUA_SU = {Params = {2}}, GA_SH = {Params = {1}},\n"
    "  GA_DB = {Params = {1}}, GA_AO = {Params = {1}}, RUA_TBU = {Params = {3}},\n"
    "  CA_SA = {Params = {0}}, CA_CUM = {Params = {2}}, CA_OF = {Params = {0}}, CA_CJM = {Params = {7}},\n"
    "  CA_IC = {Params = {3, 1}}, CA_VR = {Params = {45, 15}},\n"
    "  CA_HOS = {Params = {5}}, CA_USV = {Params = {3}}, CA_USE = {Params = {10}}, CA_WOG = {Params = {1}},\n"
    "  CA_AA = {Params = {1}}, CA_FA = {Params = {2}},\n"
    "  RANK = {Params = {0, 1000, 5000, 20000}}, RANK_FR = {Params = {3}, XLastAchievementID = 7},\n"
    "  RANK_SR = {Params = {4}}, RUA_MU = {Params = {2}},\n"
    "}\n";

// The profile and the game as the scoring sees them.
class FakeContext : public cScoringContext {
public:
    cString MissionName() const override { return mission; }
    bool IsOnlineSessionKindZero() const override { return sessionKindZero; }
    bool IsRankedMatch() const override { return ranked; }
    bool IsRankLocked() const override { return false; }
    int32_t GetProfileAward(const cString& code) const override {
        const auto found = awards.find(code);
        return found != awards.end() ? found->second : 0;
    }
    int32_t GetRankEntry() override { return awards[cString("RANK")]; }
    void StoreAchievement(const cString& code, int32_t value) override { awards[code] = value; }
    MScoreFiles& ScoreFiles() override { return files; }

    cString mission;
    bool sessionKindZero = false;
    bool ranked = false;
    cStringNoCaseMap<int32_t> awards;
    MScoreFiles files;
};

std::string Text(const MScoreRecord::TextCounts& map) {
    std::string text;
    for (const auto& [code, value] : map)
        text += std::string(code.CStr()) + "=" + std::to_string(value) + " ";
    return text;
}

class AwardEvaluationTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("Scripts/datatables/Scoring.lua", kRules);
        folder.Write("Scripts/datatables/Achievements.lua", kAwardAchievements);
        LoadAchievements();
        scoring.Load();
        auto owned = std::make_unique<FakeContext>();
        context = owned.get();
        scoring.SetContext(std::move(owned));
        scoring.StartMission();
    }
    void TearDown() override { ReleaseAchievements(); }

    MScoreRecord& Record() { return *scoring.GetRecord(0); }
    // A mission of the profile with the completed counts of its three difficulties and its won modes.
    void Stored(const char* name, int32_t rookie, int32_t regular, int32_t veteran, int32_t wonModes = 0) {
        MScoreRecord& sum = context->files.missionScores[cString(name)].sum;
        sum.completedPerDifficulty[0] = rookie;
        sum.completedPerDifficulty[1] = regular;
        sum.completedPerDifficulty[2] = veteran;
        sum.gameModesWon = wonModes;
    }

    cScriptFolder folder;
    MScoring scoring;
    FakeContext* context = nullptr;
};

TEST_F(AwardEvaluationTest, UnitBadgesCountEnemyKillsInPersonAndAreAwardedOnce) {
    MScoreRecord& record = Record();
    record.playerKills[1][1][3] = 2; // a destroyer's kills of enemies, whatever they were
    record.playerKills[1][1][10] = 1;
    record.playerKills[0][10][1] = 5; // own and neutral units count for no badge
    record.playerKills[2][10][1] = 5;
    record.playerKills[1][13][3] = 9; // "BU_SM" has no threshold
    record.playerKills[1][5][3] = 4;  // cargo ships earn no badge
    record.killsPerShip = {{12, 2}, {40, 5}};
    record.killsPerPlane = {{7, 1}};
    record.islandCaptures = 1;
    record.enemyHits = 3;
    record.commandTime = {{1, 31.0f}, {2, 30.0f}, {3, 45.0f}};
    record.weaponHits[cString("BW_TM")] = 2;
    record.EvaluateUnitAwards(scoring);

    EXPECT_EQ(Text(record.unitStatistics),
              "BO_CV=2 BO_DCM=0 BO_EE=3 BO_KSP=1 BO_KSS=5 BO_SC=1 BU_DM=3 BU_SM=9 BW_TM=2 ");
    EXPECT_EQ(Text(record.awards), "BO_KSS=1 BO_SC=1 BU_DM=1 BW_TM=1 ");
    ASSERT_EQ(scoring.awardNotices.size(), 4u);
    EXPECT_STREQ(scoring.awardNotices[2].CStr(), "BU_DM");

    // A fourth kill and the next pass give nothing new.
    record.playerKills[1][1][4] = 1;
    record.EvaluateUnitAwards(scoring);
    EXPECT_EQ(record.unitStatistics.at(cString("BU_DM")), 4);
    EXPECT_EQ(Text(record.awards), "BO_KSS=1 BO_SC=1 BU_DM=1 BW_TM=1 ");
    EXPECT_EQ(scoring.awardNotices.size(), 4u);
}

TEST_F(AwardEvaluationTest, ActionAwardsReadTheEngagementsOfThePlayer) {
    using E = MScoreRecord::Engagement;
    // attacker category, target category, attacker player, killer player, friendly, with the field
    // that matters.
    const auto make = [](int32_t attacker, int32_t target, int32_t killer, uint8_t friendly = 0) {
        E e;
        e.attackerCategory = attacker;
        e.targetCategory = target;
        e.attackerPlayer = killer;
        e.killerPlayer = killer;
        e.friendly = friendly;
        return e;
    };
    const auto fighterKills = [&](std::vector<float> times) {
        std::vector<std::pair<uint32_t, E>> list;
        uint32_t target = 100;
        for (float time : times) {
            E e = make(10, 7, 0);
            e.lastHitTime = time;
            list.emplace_back(target++ * 65536u + 5u, e);
        }
        return list;
    };
    const auto cruiser = [&](float engaged, uint8_t destroyed, int32_t target, uint8_t friendly) {
        E e = make(4, target, 0, friendly);
        e.engagedTime = engaged;
        e.destroyedMark = destroyed;
        return std::vector<std::pair<uint32_t, E>>{{200u * 65536u + 6u, e}};
    };
    E battleship = make(3, 0, 0);
    battleship.startHealth = 1000.0f;
    battleship.damage = 1000.5f;
    E torpedoA = make(9, 3, 0);
    torpedoA.torpedoMark = 2;
    E torpedoB = torpedoA;
    torpedoB.torpedoMark = 1;
    E submarine = make(13, 13, 1);
    submarine.killingBlowKind = 10;
    const struct {
        std::vector<std::pair<uint32_t, E>> engagements;
        const char* awards;
    } cases[] = {
        {fighterKills({10, 40, 45, 47}), "RUA_FU=3 "}, // 47 - 40 <= 10
        {fighterKills({47, 10, 45, 40}), "RUA_FU=3 "}, // in any order
        {fighterKills({10, 40, 50, 61}), ""},          // 50 - 10 and 61 - 40 are more than 10
        {fighterKills({61, 10, 50, 40}), ""},          // sorted first: 50 - 61 is no window
        {fighterKills({10, 20}), ""},
        {cruiser(59.5f, 1, 1, 0), "RUA_CU=61 "},
        {cruiser(60.0f, 1, 1, 0), ""},
        {cruiser(10.0f, 0, 1, 0), ""},
        {cruiser(10.0f, 1, 7, 0), ""},
        {cruiser(10.0f, 1, 0, 1), ""}, // friendly engagements never count
        {cruiser(10.0f, 1, 0, 0), "GA_AO=1 RUA_CU=61 "},
        {{{1, make(13, 3, 0)}, {2, make(13, 3, 0)}}, "RUA_SU=2 "},
        {{{1, make(13, 3, 0)}, {2, make(13, 3, 1)}}, ""}, // one of them is another player's kill
        {{{1, battleship}}, "GA_DB=1 "},
        {{{1u * 65536u + 9u, torpedoA}, {2u * 65536u + 9u, torpedoB}}, "RUA_TBU=3 "},
        {{{1u * 65536u + 9u, torpedoA}, {2u * 65536u + 8u, torpedoB}}, ""}, // two bombers
        {{{1, submarine}}, "GA_SH=1 "},
        {{{1, make(1, 0, 0)}, {2, make(2, 4, 1)}}, "GA_AO=1 "},
        {{{1, make(1, 1, 0)}, {2, make(4, 4, 0)}}, "RUA_CU=61 "}, // no "GA_AO" for these two,
    };
    for (const auto& c : cases) {
        scoring.StartMission();
        MScoreRecord& record = Record();
        for (const auto& [key, engagement] : c.engagements)
            record.engagements[key] = engagement;
        record.EvaluateActionAwards(scoring);
        EXPECT_EQ(Text(record.awards), c.awards) << c.engagements.size() << " " << c.awards;
    }
}

TEST_F(AwardEvaluationTest, CampaignAwardsWantEveryMissionOfASide) {
    for (int32_t number = 1; number <= 14; ++number) {
        char name[16];
        std::snprintf(name, sizeof(name), "USN%02d", number);
        // Every other mission done once, the fifth only at rookie level.
        Stored(name, number == 5 ? 1 : 0, 0, number == 5 ? 0 : 1);
        std::snprintf(name, sizeof(name), "IJN%02d", number);
        Stored(name, 1, 1, 1);
    }
    const struct {
        const char* mission;
        int32_t completed, difficulty;
        const char* awards;
    } cases[] = {
        // "CA_CUM" wants every mission at veteran level; "CA_CJM" names a level there is not.
        {"USN07", 1, 2, "CA_OF=1 CA_SA=1 "},
        {"usn07_b", 1, 1, "CA_OF=1 CA_SA=1 "},
        {"USN07", 0, 2, "CA_OF=1 "},
        {"IJN03", 1, 0, "CA_OF=1 CA_SA=1 "},
        {"Demo01", 1, 2, ""},
    };
    for (const auto& c : cases) {
        scoring.StartMission();
        context->mission = cString(c.mission);
        Record().missionCompleted = c.completed;
        Record().difficulty = c.difficulty;
        Record().EvaluateCampaignAwards(scoring);
        EXPECT_EQ(Text(Record().awards), c.awards) << c.mission << " " << c.completed;
    }
    // With the fifth mission done at veteran level too, every US mission is. The trace names each
    // mission with the profile's counts of its three difficulties.
    Stored("USN05", 2, 0, 1);
    scoring.StartMission();
    context->mission = cString("USN07");
    Record().missionCompleted = 1;
    Record().difficulty = 2;
    cDebugLogCapture log;
    Record().EvaluateCampaignAwards(scoring);
    EXPECT_EQ(Text(Record().awards), "CA_CUM=1 CA_OF=1 CA_SA=1 ");
    EXPECT_TRUE(log.Has("Campaign Finish USN05 201"));
    EXPECT_TRUE(log.Has("Campaign Finish IJN14 111"));
}

TEST_F(AwardEvaluationTest, WonModesAddTheirMaskUntilTheSumEqualsTheThreshold) {
    context->mission = cString("m4");
    Stored("m1", 0, 0, 0, 0b1111);
    Stored("m2", 0, 0, 0, 0b1111);
    Stored("m3", 0, 0, 0, 0b11111);
    Stored("m4", 0, 0, 0, 0b1110);
    Record().EvaluateCampaignAwards(scoring);
    // "CA_IC": three entries hold bit 0; "CA_VR": three hold all of 15 and each adds 15.
    EXPECT_EQ(Text(Record().awards), "CA_IC=3 CA_VR=45 ");

    Stored("m5", 0, 0, 0, 0b1111);
    scoring.StartMission();
    Record().EvaluateCampaignAwards(scoring);
    EXPECT_EQ(Text(Record().awards), "");

    // The running mission counts with the mode it is played in; other names need the bits stored.
    GameWorld world;
    world.SetGameMode(0, true);
    Stored("m5", 0, 0, 0, 0);
    Stored("m2", 0, 0, 0, 0b1110);
    scoring.StartMission();
    Record().EvaluateCampaignAwards(scoring);
    EXPECT_EQ(Text(Record().awards), "CA_IC=3 CA_VR=45 ");
}

TEST_F(AwardEvaluationTest, CareerCountersAddThePlayToTheProfileAndAwardOnEquality) {
    const struct {
        int32_t hosted, fromProfile;
        bool sessionKindZero;
        const char* awards;
    } cases[] = {
        {1, 4, true, "CA_HOS=1 Counter_CA_HOS=5 "},
        {1, 5, true, "Counter_CA_HOS=6 "},
        {1, 3, true, "Counter_CA_HOS=4 "},
        {0, 4, true, ""},
        {1, 4, false, ""},
    };
    for (const auto& c : cases) {
        scoring.StartMission();
        context->sessionKindZero = c.sessionKindZero;
        context->awards = {{cString("Counter_CA_HOS"), c.fromProfile}};
        Record().gamesHosted = c.hosted;
        Record().EvaluateCampaignAwards(scoring);
        EXPECT_EQ(Text(Record().awards), c.awards) << c.hosted << " " << c.fromProfile;
    }

    scoring.StartMission();
    context->sessionKindZero = true;
    context->awards = {{cString("Counter_CA_US"), 1}};
    Record().gamesUnitedStates = 2;
    Record().gamesWon = 1;
    Record().noPersonalCombat = 1;
    Record().EvaluateCampaignAwards(scoring);
    // Flags count only in island capture, and single play is not.
    EXPECT_EQ(Text(Record().awards), "CA_USV=1 CA_WOG=1 Counter_CA_US=3 Counter_CA_WOG=1 ");

    GameWorld world;
    world.SetGameMode(2, true);
    scoring.StartMission();
    context->awards = {{cString("Counter_CA_FA"), 1}};
    Record().noPersonalCombat = 1;
    Record().noMap = 1;
    Record().EvaluateCampaignAwards(scoring);
    EXPECT_EQ(Text(Record().awards), "CA_AA=1 CA_FA=1 Counter_CA_AA=1 Counter_CA_FA=2 ");
}

TEST_F(AwardEvaluationTest, TheRankCountsTheThresholdsTheSummedScoreReaches) {
    GameWorld world;
    world.session.SetMode(MMultiPlayer::kModeHost);
    world.localPlayer = 5; // the host's own counters go to its own record
    context->sessionKindZero = true;
    context->files.multiScores = {{cString("a"), 1500}, {cString("b"), 2500}};
    const struct {
        int32_t storedRank, total;
        bool ranked;
        const char* awards;
    } cases[] = {
        {1, 1500, true, "RANK=3 RANK_FR=1 "}, // 5500 reaches 0, 1000 and 5000
        {3, 1500, true, ""},
        {0x101, 1500, true, "RANK=3 RANK_FR=1 "}, // the rank is the counter's low byte
        {1, 999, true, "RANK=2 "},
        {1, 1000, true, "RANK=3 RANK_FR=1 "}, // 5000 reaches its threshold
        {1, 16000, true, "RANK=4 RANK_SR=1 "},
        {1, 1500, false, ""},
    };
    for (const auto& c : cases) {
        scoring.StartMission();
        context->ranked = c.ranked;
        context->awards = {{cString("RANK"), c.storedRank}};
        Record().totals[MScoreRecord::kTotalAll] = c.total;
        Record().EvaluateCampaignAwards(scoring);
        EXPECT_EQ(Text(Record().awards), c.awards) << c.storedRank << " " << c.total;
    }
    world.session.SetMode(MMultiPlayer::kModeNone);
}

TEST_F(AwardEvaluationTest, TheHostTakesItsProfileCountersAtMissionStart) {
    context->awards = {{cString("Counter_RUA_DU"), 2}, {cString("Counter_RUA_DBU"), 7}};
    scoring.StartMission();
    EXPECT_EQ(Text(Record().awards), ""); // single play brings none in

    GameWorld world;
    world.session.SetMode(MMultiPlayer::kModeHost);
    world.localPlayer = 3;
    scoring.StartMission();
    EXPECT_EQ(Text(scoring.GetRecord(3)->awards), "Counter_RUA_DBU=7 Counter_RUA_DU=2 Counter_RUA_MU=0 ");
    EXPECT_TRUE(context->awards.count(cString("Counter_RUA_MU")) == 0); // counters never reach the profile
    world.session.SetMode(MMultiPlayer::kModeNone);
}

TEST_F(AwardEvaluationTest, AClientSendsTheHostItsThreeProfileCountersAtMissionStart) {
    context->awards = {{cString("Counter_RUA_DU"), 2}, {cString("Counter_RUA_DBU"), 7}};
    MSessionTransportFactories factories;
    factories.client = [](MMultiPlayer& s) { return std::make_unique<MNetworkJoinClient>(&s); };
    MMultiPlayer::SetTransportFactories(std::move(factories));
    {
        GameWorld world;
        world.session.SetMode(MMultiPlayer::kModeClient);
        MNetworkClient* transport = world.session.Transport();
        ASSERT_NE(transport, nullptr);
        MNetworkPeer* host = transport->AddPeer(MNetworkPeer::Create());
        const int32_t pending = transport->GetPendingBytes(*host, 1);
        world.localPlayer = 3;
        const int32_t sent = world.session.sentToServer.Count();
        scoring.StartMission();
        // One sub-kind 19 message per counter, the missing one with 0; the host books them.
        EXPECT_EQ(world.session.sentToServer.Count() - sent, 3);
        EXPECT_EQ(world.session.lastSentToServerType, MT_SCENESCORING);
        EXPECT_GT(transport->GetPendingBytes(*host, 1), pending);
        EXPECT_EQ(Text(scoring.GetRecord(3)->awards), "");
        EXPECT_EQ(scoring.GetCurrentRecord(), 3);
        world.session.SetMode(MMultiPlayer::kModeNone);
    }
    MMultiPlayer::SetTransportFactories({});
}

TEST_F(AwardEvaluationTest, AReportedAchievementEntersTheProfileOnce) {
    scoring.SetAward(0, cString("RANK_FR"), 1, false);
    scoring.SetAward(0, cString("RANK_FR"), 4, false);
    scoring.SetAward(0, cString("RANK_SR"), 1, false); // no online number
    scoring.SetAward(1, cString("RANK_FR"), 1, false); // not the local player
    EXPECT_EQ(Text(context->awards), "RANK_FR=1 ");
}

TEST_F(AwardEvaluationTest, ScoreEventsCountForTheirPlayerAndAwardOnce) {
    scoring.AddCommandTime(0, 4, 31.9f);
    scoring.AddCommandTime(0, 4, 40.0f); // the same plane again: a second entry
    scoring.AddCommandTime(0, 2, 30.9f); // whole seconds: not above the limit of 30
    scoring.AddCommandTime(8, 2, 99.0f);
    Record().EvaluateUnitAwards(scoring);
    EXPECT_EQ(Record().commandTime.size(), 3u);
    EXPECT_EQ(Record().unitStatistics.at(cString("BO_CV")), 2);

    scoring.OnPlaneEvent(7, 0, 1); // a kamikaze never registered
    scoring.OnPlaneEvent(7, 0, 0);
    scoring.OnPlaneEvent(7, 0, 4);
    scoring.OnPlaneEvent(7, 0, 1);
    EXPECT_FALSE(scoring.HasAward(0, cString("SA_IM")));
    scoring.OnPlaneEvent(8, 0, 0);
    scoring.OnPlaneEvent(8, 0, 1);
    scoring.OnPlaneEvent(9, 0, 3);
    EXPECT_EQ(Text(Record().awards), "SA_IM=1 SA_OC=1 ");

    scoring.StartMission();
    scoring.OnCommandBuildingCaptured(0, 55, 55); // both took part: neither number is the one tested
    EXPECT_EQ(Text(Record().awards), "");
    scoring.OnCommandBuildingCaptured(0, 12, 49);
    scoring.OnCommandBuildingCaptured(9, 12, 49);
    EXPECT_EQ(Record().islandCaptures, 2);
    EXPECT_EQ(Text(Record().awards), "GA_AI=1 GA_DN=1 ");

    // Planes count towards "RUA_MU", awarded when the counter equals its threshold.
    scoring.StartMission();
    scoring.OnSupportDelivered(0, 6);
    scoring.OnSupportDelivered(0, 15);
    EXPECT_EQ(Text(Record().awards), "Counter_RUA_MU=1 GA_SL=1 ");
    scoring.OnSupportDelivered(0, 15);
    EXPECT_EQ(Text(Record().awards), "Counter_RUA_MU=2 GA_SL=1 RUA_MU=1 ");
    scoring.StartMission();
    scoring.SetAward(0, cString("Counter_RUA_MU"), 2, false); // set past the threshold by a script
    scoring.OnSupportDelivered(0, 15);
    EXPECT_FALSE(scoring.HasAward(0, cString("RUA_MU")));

    scoring.OnPowerupUsed(0);
    scoring.OnPowerupUsed(-1);
    EXPECT_TRUE(scoring.HasAward(0, cString("GA_AE")));
}

} // namespace
