// The drop-rate counters in the user's online folder across two runs of the service: the first
// run finds no stored item (the service refuses the read), so the session manager starts the
// counters again from 0 and stores them; the second run reads them back, merges the game's larger
// counters in and stores those, which a third run reads. The leaderboards the statistics writes
// make: ranked by each player's best value, kept in the folder's statistics file and read back by
// the next run, which skips what it cannot read.
#include "online/OnlineUser.h"

#include "support/OnlineFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class OnlineStorage : public ::testing::Test {
protected:
    void SetUp() override {
        setenv(kOnlineUserEnvironment, "Tess", 1);
        platform::InstallSocketBackend(nullptr);
    }
    void TearDown() override {
        Stop();
        unsetenv(kOnlineUserEnvironment);
    }
    // One run: the folder's service, its user signed in, a LIVE session manager over the game's
    // counters.
    void Start(uint32_t readRefusal = 0) {
        auto owned = MakeLocalOnlineService(home.Path());
        service = owned.get();
        service->storageReadRefusal = readRefusal;
        cOnlineService::Install(std::move(owned));
        online = new XenonSystemManager();
        online->SetSignedInUser(cString("Tess"));
        sessions = new CSessionManager(nullptr);
        sessions->SetOnlineMode(CSessionManagerBase::kModeLive);
        sessions->getDropRates = [this] { return game; };
        sessions->setDropRates = [this](std::array<uint32_t, 2> values) { game = values; };
    }
    void Stop() {
        delete sessions;
        delete online;
        sessions = nullptr;
        online = nullptr;
        cOnlineService::Install(nullptr);
    }
    void Frames(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            online->Update();
            sessions->Update(0.02f);
        }
    }
    std::string Stored() const {
        std::ifstream file(home.Path() + "Vardeck-Orelan/online/Tess/DropRates", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    cTempFolder home;
    cOnlineService* service = nullptr;
    XenonSystemManager* online = nullptr;
    CSessionManager* sessions = nullptr;
    std::array<uint32_t, 2> game{};
};

TEST_F(OnlineStorage, TheSecondRunReadsWhatTheFirstStoredAndStoresTheMergedCounters) {
    Start(kStorageReadRefused);
    game = {6, 2};
    ASSERT_EQ(online->storageState, 1);
    online->DropRateRead();
    Frames(1);
    // Refused: the game's counters start again from 0 and 0 and 0 is stored.
    EXPECT_EQ(game, (std::array<uint32_t, 2>{0, 0}));
    Frames(2);
    EXPECT_EQ(online->storageState, 9);
    EXPECT_EQ(Stored(), std::string(9, '\0'));
    Stop();

    Start();
    game = {3, 8};
    online->dropRateTc = 5;
    online->DropRateRead();
    online->Update();
    ASSERT_EQ(online->storageState, 4);
    EXPECT_EQ(online->dropRateTc, 0u);
    EXPECT_EQ(online->dropRateDc, 0u);
    Frames(3);
    EXPECT_EQ(game, (std::array<uint32_t, 2>{3, 8}));
    EXPECT_EQ(Stored(), std::string("\x03\0\0\0\x08\0\0\0\0", 9));
    Stop();

    Start();
    online->DropRateRead();
    online->Update();
    EXPECT_EQ(online->storageState, 4);
    EXPECT_EQ(online->dropRateTc, 3u);
    EXPECT_EQ(online->dropRateDc, 8u);
}

// A board's rows as "rank name rating columns".
std::vector<std::string> Rows(const cOnlineService& service, uint32_t view) {
    std::vector<std::string> rows;
    const auto board = service.leaderboards.find(view);
    if (board == service.leaderboards.end()) return rows;
    for (const sOnlineStatsRow& row : board->second)
        rows.push_back(std::to_string(row.rank) + " " + row.name + " " + std::to_string(row.rating) + " " +
                       std::to_string(row.columns));
    return rows;
}

TEST_F(OnlineStorage, TheBoardsRankEachPlayersBestValueAndTheNextRunReadsThemBack) {
    constexpr uint32_t kScore = 0x20000100;
    Start();
    const uint64_t tess = service->userId;
    const uint64_t other = 0x1234567890abcdefull;
    service->WriteStats(0, tess, {{20, {{kScore, 250}}}, {21, {{kScore, 7}}}}, nullptr);
    service->WriteStats(0, other, {{20, {{kScore, 400}, {5, 1}}}}, nullptr);
    // A lower value keeps the best; a refused write enters nothing.
    service->WriteStats(0, tess, {{20, {{kScore, 180}}}}, nullptr);
    service->statsWriteFinishError = 5;
    service->WriteStats(0, tess, {{20, {{kScore, 900}}}}, nullptr);
    EXPECT_EQ(Rows(*service, 20), (std::vector<std::string>{"1 90abcdef 400 2", "2 Tess 250 1"}));
    EXPECT_EQ(Rows(*service, 21), std::vector<std::string>{"1 Tess 7 1"});
    Stop();

    // Lines the run cannot read are skipped; a new player reaches the board between the two; one
    // who ties the player comes after the player, who was there first.
    {
        std::ofstream file(home.Path() + "Vardeck-Orelan/online/Tess/statistics", std::ios::app);
        file << "zz 20 536871168=5\nff 20\nff 20 536871168=x\nff 20 536871168=300\nee 20 536871168=250\n";
    }
    Start();
    EXPECT_EQ(service->userId, tess);
    EXPECT_EQ(Rows(*service, 20),
              (std::vector<std::string>{"1 90abcdef 400 2", "2 000000ff 300 1", "3 Tess 250 1", "4 000000ee 250 1"}));
    EXPECT_EQ(Rows(*service, 21), std::vector<std::string>{"1 Tess 7 1"});
}

TEST(StoredStatistics, EachLineIsOneWriteAndALongFileIsReadFromItsLastWholeLines) {
    const struct {
        const char* line;
        bool read;
    } cases[] = {
        {"1f 20 5=-3 6=40", true},
        {"1f 20 5=-3\r", true},
        {"ffffffffffffffff 1 5=1", true},
        {"1ffffffffffffffff 1 5=1", false},
        {"1f 20", false},
        {"1f 20 5=", false},
        {"1f  20 5=1", false},
        {"1f 20 5=1 ", false},
        {"g 20 5=1", false},
        {"1f 4294967296 5=1", false},
        {"1f 20 5=99999999999999999999", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<cOnlineService::sStatsWrite> writes = ParseStoredStatistics(std::string(c.line) + "\n");
        ASSERT_EQ(writes.size(), c.read ? 1u : 0u);
    }
    const auto first = ParseStoredStatistics("1f 20 5=-3 6=40\n");
    EXPECT_EQ(first[0].userId, 0x1fu);
    ASSERT_EQ(first[0].views.size(), 1u);
    EXPECT_EQ(first[0].views[0].viewId, 20u);
    EXPECT_EQ(first[0].views[0].properties, (std::vector<std::pair<uint32_t, int64_t>>{{5, -3}, {6, 40}}));
    // 64 properties are read, 65 are not.
    std::string many = "1 2";
    for (int32_t n = 0; n < 64; ++n)
        many += " 5=1";
    EXPECT_EQ(ParseStoredStatistics(many).size(), 1u);
    EXPECT_TRUE(ParseStoredStatistics(many + " 5=1").empty());

    // A long file is read from the last whole line within the limit. The body is the limit's last
    // bytes in lines of 9 and 10 bytes; a head line in front of it lies wholly outside the limit
    // (dropped, nothing else), or the limit cuts through it (what is left of it is dropped too,
    // though it reads as a line).
    const auto body = [](size_t bytes, size_t* lines) {
        const size_t longer = bytes % 9;
        std::string text;
        for (size_t n = 0; n < (bytes - 10 * longer) / 9; ++n)
            text += "3 20 5=3\n";
        for (size_t n = 0; n < longer; ++n)
            text += "4 20 5=44\n";
        *lines = (bytes - 10 * longer) / 9 + longer;
        return text;
    };
    size_t lines = 0;
    std::string text = "1 20 5=1\n" + body(kMaxStatisticsFileSize, &lines);
    EXPECT_EQ(ParseStoredStatistics(text).size(), lines);
    text = "12 20 5=1\n" + body(kMaxStatisticsFileSize - 9, &lines);
    ASSERT_EQ(text.size(), kMaxStatisticsFileSize + 1);
    EXPECT_EQ(ParseStoredStatistics(text).size(), lines);
}

} // namespace
