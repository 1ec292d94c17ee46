// The telemetry session over the in-process online service with a signed-in user, a game source
// set by hand, a fixed clock and a scripted HTTP server on loopback as the endpoint.
#include "online/telemetry/MetricsSystem.h"

#include "mission/ScoreRecord.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "online/OnlineService.h"
#include "online/XenonSystemManager.h"
#include "online/stdnet/Runtime.h"
#include "online/telemetry/HttpTransmitter.h"
#include "online/telemetry/Queue.h"
#include "support/DebugLogCapture.h"
#include "support/StillClock.h"
#include "tests/online/stdnet/ScriptedHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

struct sGame {
    int32_t mode = 0;
    int32_t gameMode = 8;
    cString scene = "demo01";
    int32_t difficulty = 1;
    cString name = "abcdefghijklmnopqrstuvwxyz01";
    MScoreRecord record;
    bool hasRecord = true;
    std::vector<std::string> sent;
};

class cFakeSource : public cMetricsGameSource {
public:
    explicit cFakeSource(sGame& game) : game(game) {}
    int32_t MultiplayerMode() const override { return game.mode; }
    void SendToAllClients(MMultiMsg& message) override {
        game.sent.push_back(static_cast<MMetricsSessionMsg&>(message).sessionId.CStr());
    }
    int32_t GameMode() const override { return game.gameMode; }
    cString SceneName() const override { return game.scene; }
    int32_t Difficulty() const override { return game.difficulty; }
    cString PlayerName() const override { return game.name; }
    cString LocalUnitClassName(int32_t, bool) const override { return cString(); }
    const MScoreRecord* LocalScoreRecord() const override { return game.hasRecord ? &game.record : nullptr; }

private:
    sGame& game;
};

std::string Body(const std::string& request) {
    const size_t at = request.find("\r\n\r\n");
    return at == std::string::npos ? "" : request.substr(at + 4);
}

class MMetricsSystemTest : public testing::Test {
protected:
    void SetUp() override {
        clock = new cStillClock();
        auto owned = std::make_unique<cOnlineService>();
        owned->userSigninState = 2;
        owned->userName = "Ann";
        owned->userId = 0x00090000000000AAull;
        cOnlineService::Install(std::move(owned));
        online = new XenonSystemManager([](int32_t) {}, [](int32_t) {});
        online->RequestSignIn(0);
        for (int i = 0; i < 12; ++i)
            online->Update();
        ASSERT_TRUE(online->IsActive());
        ASSERT_TRUE(online->GetSigninInfoFlag());
    }
    void TearDown() override {
        metrics.reset();
        delete online;
        delete clock;
        cOnlineService::Install(nullptr);
    }
    void Make(const std::string& endpoint) {
        metrics =
            std::make_unique<MMetricsSystem>(endpoint, std::make_unique<cFakeSource>(game), [this] { return now; });
    }

    cStillClock* clock = nullptr;
    XenonSystemManager* online = nullptr;
    sGame game;
    MMetricsSystem::sTime now{2026, 12, 20, 11, 37, 5, 130};
    std::unique_ptr<MMetricsSystem> metrics;
};

TEST(MMetricsSystemSymbols, EncodeSymbol) {
    const std::pair<int32_t, char> cases[] = {{0, '0'},  {9, '9'},  {10, 'A'}, {35, 'Z'}, {36, '['}, {37, 'B'},
                                              {52, 'Q'}, {53, '+'}, {54, '-'}, {55, '['}, {56, ']'}, {57, '{'},
                                              {58, '}'}, {59, '_'}, {60, '!'}, {61, '.'}, {62, ','}, {63, '('},
                                              {64, ')'}, {65, '@'}, {-1, '@'}};
    for (const auto& [value, symbol] : cases)
        EXPECT_EQ(MMetricsSystem::EncodeSymbol(value), symbol) << value;
}

TEST_F(MMetricsSystemTest, SessionIdsFromTheClockAndTheName) {
    Make("");
    metrics->GenerateSessionId();
    EXPECT_STREQ(metrics->GetSessionId(), " ICKBB522"
                                          "37BFJNRVZDHLPX");
    // Milliseconds 64 and 65; bytes above 127 give negative sums ("@"); a short name leaves random
    // symbols after its pairs.
    now.milliseconds = 64;
    game.name = "\xC8\xC8zz";
    metrics->GenerateSessionId();
    std::string id = metrics->GetSessionId();
    EXPECT_EQ(id.substr(7, 4), "00@Q") << id; // -56 - 56 - 64 = -176 keeps its sign; 122 + 122 - 64 = 180 is 52
    now.milliseconds = 65;
    game.name = "\x01!"; // 1 + 33 - 64 is negative too, though the plain sum is not
    metrics->GenerateSessionId();
    id = metrics->GetSessionId();
    EXPECT_EQ(id.substr(7, 3), "11@") << id;
    EXPECT_EQ(id.size(), 23u);
    metrics->MakeTimeStamp();
    EXPECT_STREQ(metrics->GetTimeStamp().CStr(), "2026-12-20 11:37:5");
}

TEST_F(MMetricsSystemTest, OffWithoutAnEndpoint) {
    cDebugLogCapture log;
    const int32_t sockets = xqstdnet::GetSocketStartCount();
    Make("");
    EXPECT_FALSE(metrics->IsInitialised());
    EXPECT_EQ(metrics->GetQueue(), nullptr);
    EXPECT_EQ(metrics->GetTransmitter(), nullptr);
    EXPECT_EQ(xqstdnet::GetSocketStartCount(), sockets);
    metrics->MissionStart(1, false);
    metrics->MissionEnd();
    metrics->Upload(0.0f);
    EXPECT_EQ(metrics->GetUploadIndex(), MMetricsSystem::kRecordCount);
    EXPECT_TRUE(log.HasPrefix("Generated Session id "));
    EXPECT_FALSE(log.HasPrefix("MetricsSystem ... Initialised"));
    EXPECT_FALSE(log.HasPrefix("Metrics_System UpLoading"));
    // Invalid endpoints stay off too.
    metrics.reset();
    Make("ftp://127.0.0.1/m");
    EXPECT_FALSE(metrics->IsInitialised());
    metrics.reset();
    Make("http://127.0.0.1/" + std::string(140, 'x'));
    EXPECT_FALSE(metrics->IsInitialised());
    EXPECT_EQ(xqstdnet::GetSocketStartCount(), sockets);
}

TEST_F(MMetricsSystemTest, MissionStartIsPostedByteForByte) {
    cScriptedHttpServer server({std::string("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")});
    Make(server.Url("/metrics"));
    ASSERT_TRUE(metrics->IsInitialised());
    metrics->MissionStart(1, false);
    ASSERT_TRUE(server.WaitForRequests(1, 5000));
    const std::string request = server.Requests()[0];
    EXPECT_NE(request.find("Content-Type:text/plain;charset=UTF-8\r\n"), std::string::npos);
    EXPECT_EQ(Body(request), "<?xml version=\"1.0\"?><Game><MissionStart CheckPoint=\"0\" Diff=\"1\" Location=\"0\" "
                             "MapName=\"demo01\" Mod=\"83\" ModString=\"Single\" PlayerName=\"90000000000aa\" "
                             "SiD=\"SICKBB52237BFJNRVZDHLPX\" TimeStamp=\"2026-12-20 11:37:5\" Unit=\"none\" "
                             "Version=\"ZKT_PC_RELEASE_v1.2\" /></Game>");
}

TEST_F(MMetricsSystemTest, SessionIdsTravelFromHostToClient) {
    Make("");
    game.mode = 1;
    metrics->MissionStart(9, false);
    ASSERT_EQ(game.sent.size(), 1u);
    EXPECT_EQ(game.sent[0], " ICKBB522"
                            "37BFJNRVZDHLPX"); // sent with the blank at position 0
    // A client keeps the host's id; position 0 follows its own game mode.
    game.mode = 2;
    game.gameMode = 5;
    metrics.reset();
    cScriptedHttpServer server({std::string("HTTP/1.1 200 OK\r\n\r\n")});
    Make(server.Url("/m"));
    metrics->SetSessionId(cString("XHOSTIDHOSTIDHOSTIDHOSTID-cut")); // 30 characters: 23 kept
    EXPECT_STREQ(metrics->GetSessionId(), "XHOSTIDHOSTIDHOSTIDHOST");
    metrics->MissionStart(9, false);
    EXPECT_STREQ(metrics->GetSessionId(), "EHOSTIDHOSTIDHOSTIDHOST");
    EXPECT_EQ(game.sent.size(), 1u);
    metrics->SetSessionId(cString("short"));
    EXPECT_STREQ(metrics->GetSessionId(), "short");
    metrics->SetSessionId(cString("ABCDEFGHIJKLMNOPQRSTUVW")); // exactly 23: whole
    EXPECT_STREQ(metrics->GetSessionId(), "ABCDEFGHIJKLMNOPQRSTUVW");
}

std::string Pairs(const MMetricsSystem::Pairs& pairs, size_t from);

// The game-kind letter that each mission start puts at position 0 of the id; a mission end after a
// start keeps that id (its "Mod" is the letter's code) and reports the start's checkpoint flag.
TEST_F(MMetricsSystemTest, EachMissionStartMarksItsGameKindAndTheMissionEndKeepsIt) {
    struct sCase {
        int32_t kind;
        int32_t gameMode;
        char letter;
    };
    const sCase cases[] = {{1, 8, 'S'}, {5, 8, 'T'}, {3, 8, 'K'}, {9, 0, 'I'}, {9, 3, 'I'}, {9, 4, 'D'},
                           {9, 5, 'E'}, {9, 6, 'G'}, {9, 7, 'C'}, {9, 8, 'X'}, {2, 4, 'A'}, {1, 8, 'S'}};
    cScriptedHttpServer server(std::vector<std::optional<std::string>>(
        std::size(cases) + 1, std::string("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")));
    Make(server.Url("/m"));
    ASSERT_TRUE(metrics->IsInitialised());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const sCase& c = cases[i];
        game.gameMode = c.gameMode;
        metrics->MissionStart(c.kind, i + 1 == std::size(cases));
        EXPECT_EQ(metrics->GetSessionId()[0], c.letter) << c.kind << " " << c.gameMode;
        ASSERT_TRUE(server.WaitForRequests(i + 1, 5000));
        for (int wait = 0; wait < 200 && !metrics->GetQueue()->HasRoom(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string id = metrics->GetSessionId();
    game.record.playTime = 7.9f;
    metrics->MissionEnd();
    const MMetricsSystem::Pairs& summary = metrics->GetRecord(0);
    ASSERT_EQ(summary.size(), 25u);
    EXPECT_STREQ(summary[0].second.CStr(), id.c_str());
    EXPECT_STREQ(summary[1].second.CStr(), "83");
    EXPECT_STREQ(summary[10].first.CStr(), "play_time");
    EXPECT_STREQ(summary[10].second.CStr(), "7");
    EXPECT_STREQ(summary[22].first.CStr(), "CheckPoint");
    EXPECT_STREQ(summary[22].second.CStr(), "1");
}

// A full queue holds the upload where it is, even at a record that is not built (which would
// otherwise only cost its frame).
TEST_F(MMetricsSystemTest, AFullQueueHoldsTheUploadBeforeItSkipsARecord) {
    cScriptedHttpServer server({std::string("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n")});
    Make(server.Url("/m"));
    ASSERT_TRUE(metrics->IsInitialised());
    game.record.soldUnits = {{0, 1}}; // records 0 and 3: 1 and 2 are not built
    metrics->MissionEnd();
    xqmetrics::ZQueue* queue = metrics->GetQueue();
    queue->SetTransmitThreshold(100); // nothing leaves the queue before the end
    metrics->Upload(0.0f);
    EXPECT_EQ(metrics->GetUploadIndex(), 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(queue->Add(queue->CreateMetric("Filler")));
    ASSERT_FALSE(queue->HasRoom());
    metrics->Upload(0.0f);
    metrics->Upload(0.0f);
    EXPECT_EQ(metrics->GetUploadIndex(), 1);
    queue->Flush();
    EXPECT_TRUE(server.WaitForRequests(1, 5000));
}

std::string Pairs(const MMetricsSystem::Pairs& pairs, size_t from) {
    std::string out;
    for (size_t i = from; i < pairs.size(); ++i)
        out += std::string(pairs[i].first.CStr()) + "=" + pairs[i].second.CStr() + ";";
    return out;
}

TEST_F(MMetricsSystemTest, MissionEndBuildsTheRecordsFromTheScoreRecord) {
    cScriptedHttpServer server({std::string("HTTP/1.1 200 OK\r\n\r\n")});
    Make(server.Url("/m"));
    MScoreRecord& r = game.record;
    r.playTime = -0.5f;
    r.missionCompleted = 1;
    r.ranking = 3;
    r.completionTime = 99.9f;
    r.playerSlot = 2;
    r.mapUsage = 7.5f;
    for (int i = 0; i < 7; ++i)
        r.totals[i] = 10 * i - 5;
    r.supportGroups = {{0, 2}, {18, 4}, {19, 1}, {-3, 1}};
    r.unitUsage = {{1, 1.0f}, {3, 1.5f}, {99, 7.0f}};
    r.playerKills[0][3][6] = 1;   // group 0 only: the record holds its header and nothing more
    r.playerDamage[6][1][3] = 40; // a landing craft against a battleship has no pair name
    r.playerDamage[3][1][6] = 12;
    r.playerDamage[3][0][1] = 5;
    r.playerDamage[25][1][1] = 5;
    r.unitsRemaining[0][1] = 4; // only group 0 remains
    r.unitsRemaining[1][2] = 9;
    metrics->MissionEnd();
    // No mission start in this session: an id of its own, with its blank ("Mod" 32).
    const MMetricsSystem::Pairs& summary = metrics->GetRecord(0);
    ASSERT_EQ(summary.size(), 25u);
    EXPECT_EQ(Pairs(summary, 1),
              "Mod=32;Version=ZKT_PC_RELEASE_v1.2;MapName=OMMBIE;PlayerName=90000000000aa;Mode=SINGLEGame;Unit=ladik;"
              "Bandwidth_up=0;Bandwidth_down=0;End_State=Normal;play_time=0;mission_completed=1;ranking=3;"
              "completion_time=99;slot=2;map_usage=7;total_action_score=5;total_ship_score=15;total_plane_score=25;"
              "total_command_score=35;total_badge_score=45;total_score=55;CheckPoint=0;Location=0;"
              "TimeStamp=2026-12-20 11:37:5;");
    EXPECT_EQ(Pairs(metrics->GetRecord(1), 3), "cv=2;");
    EXPECT_EQ(Pairs(metrics->GetRecord(5), 3), "bb=1;");
    EXPECT_TRUE(metrics->IsRecordReady(7));
    EXPECT_EQ(metrics->GetRecord(7).size(), 3u);
    EXPECT_EQ(Pairs(metrics->GetRecord(8), 3), "bb-landing=12;");
    EXPECT_EQ(Pairs(metrics->GetRecord(4), 3), "dd=4;");
    for (int32_t index : {2, 3, 6, 9})
        EXPECT_FALSE(metrics->IsRecordReady(index)) << index;

    // Records 0, 1, 4, 5, 7 and 8 are ready: every index takes a frame.
    int frames = 0;
    while (metrics->GetUploadIndex() < MMetricsSystem::kRecordCount && frames < 40) {
        metrics->Upload(0.0f);
        ++frames;
        // The transmitter empties the queue between frames.
        for (int wait = 0; wait < 200 && !metrics->GetQueue()->HasRoom(); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(frames, 10);
    metrics.reset(); // flushes and posts what is left
    // Without a mission start the queue keeps its threshold of 4: the first four records travel
    // together, the last two with the flush at shut-down.
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const std::string first = Body(requests[0]);
    size_t at = 0;
    for (const char* name : {"<Score_MissionEnd ", "<Score_Spawns ", "<Score_RemainingUnits ", "<Score_UnitUsages "}) {
        at = first.find(name, at);
        EXPECT_NE(at, std::string::npos) << name;
    }
    EXPECT_EQ(Body(requests[1]).find("<?xml version=\"1.0\"?><Game><Score_PlayerKills "), 0u);
    EXPECT_NE(Body(requests[1]).find(" bb-landing=\"12\" "), std::string::npos);
}

TEST_F(MMetricsSystemTest, KindNamesAndPairs) {
    Make("");
    EXPECT_TRUE(metrics->IsUnitKindUsed(17));
    EXPECT_FALSE(metrics->IsUnitKindUsed(18));
    EXPECT_FALSE(metrics->IsUnitKindUsed(19));
    EXPECT_TRUE(metrics->IsKillPairUsed(9, 0));  // tbomb-cv
    EXPECT_FALSE(metrics->IsKillPairUsed(6, 3)); // landing-bb
    EXPECT_TRUE(metrics->IsKillPairUsed(3, 6));  // bb-landing
    for (int32_t silent : {5, 14, 16, 17})
        EXPECT_FALSE(metrics->IsKillPairUsed(silent, 0)) << silent;
    EXPECT_FALSE(metrics->IsKillPairUsed(0, 18));
    EXPECT_STREQ(MMetricsSystem::GameModeName(4), "Duel");
    EXPECT_STREQ(MMetricsSystem::RecordName(9), "");
}

} // namespace
