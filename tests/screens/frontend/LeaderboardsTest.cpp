// The leaderboard screen's read against a host that records what the screen asks of the game, in
// order: the please-wait box before each start, the mode's arguments, the polls and the cancels.
#include "screens/frontend/Leaderboards.h"

#include "core/SingletonRegistry.h"
#include "online/XenonSystemManager.h"
#include "screens/frontend/LeaderboardHost.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class cFakeLeaderboardHost : public cLeaderboardHost {
public:
    struct sRead {
        std::optional<uint32_t> rankStart;
        uint64_t userId = 0;
        uint32_t viewId = 0;
        uint32_t columns = 0;
        uint32_t extra = 0;
        bool friends = false;
    };

    void DrawPleaseWaitNow() override { calls.emplace_back("draw"); }
    uint32_t ReadLeaderboard(const uint32_t* rankStart, uint64_t userId, uint32_t viewId, uint32_t columns,
                             uint32_t extra, bool friends) override {
        calls.emplace_back("read");
        reads.push_back({rankStart ? std::optional<uint32_t>(*rankStart) : std::nullopt, userId, viewId, columns,
                         extra, friends});
        return readAnswer;
    }
    void CancelLeaderboardRead() override { calls.emplace_back("cancel"); }
    uint32_t PollLeaderboardRead() override {
        calls.emplace_back("poll");
        if (polls.empty()) return 0x8000ffffu;
        const uint32_t answer = polls.front();
        polls.erase(polls.begin());
        return answer;
    }

    std::vector<std::string> calls;
    std::vector<sRead> reads;
    uint32_t readAnswer = GILeaderboards::kPending;
    std::vector<uint32_t> polls;
};

class LeaderboardsTest : public ::testing::Test {
protected:
    void SetUp() override { screen.SetHost(&host); }
    void TearDown() override { DestroySingletons(); }

    cFakeLeaderboardHost host;
    GILeaderboards screen;
};

TEST_F(LeaderboardsTest, EachModeStartsItsReadAfterThePleaseWaitBoxIsDrawn) {
    XenonSystemManager* online = new XenonSystemManager();
    online->SetSignedInUser(cString("Ann"));
    ASSERT_NE(online->GetUserId(), 0u);

    EXPECT_EQ(screen.StartRead(GILeaderboards::kModeFromRank, 13, 7, 9, 41), GILeaderboards::kPending);
    EXPECT_EQ(screen.Mode(), GILeaderboards::kModeFromRank);
    EXPECT_TRUE(screen.IsReading());
    host.calls.clear();
    screen.Leave();
    EXPECT_EQ(screen.StartRead(GILeaderboards::kModeFriends, 14, 7, 9), GILeaderboards::kPending);
    EXPECT_EQ(screen.Mode(), GILeaderboards::kModeFriends);
    screen.Leave();
    EXPECT_EQ(screen.StartRead(GILeaderboards::kModeAroundUser, 15, 7, 9), GILeaderboards::kPending);
    EXPECT_EQ(screen.Mode(), GILeaderboards::kModeAroundUser);

    ASSERT_EQ(host.reads.size(), 3u);
    const struct {
        std::optional<uint32_t> rankStart;
        uint64_t userId;
        uint32_t viewId;
        bool friends;
    } expected[] = {{41u, 0, 13, false}, {std::nullopt, 0, 14, true}, {std::nullopt, online->GetUserId(), 15, false}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(host.reads[i].rankStart, expected[i].rankStart);
        EXPECT_EQ(host.reads[i].userId, expected[i].userId);
        EXPECT_EQ(host.reads[i].viewId, expected[i].viewId);
        EXPECT_EQ(host.reads[i].columns, 7u);
        EXPECT_EQ(host.reads[i].extra, 9u);
        EXPECT_EQ(host.reads[i].friends, expected[i].friends);
    }
    // Each start: the box first, then the read (the cancels are the leaves between them).
    EXPECT_EQ(host.calls, (std::vector<std::string>{"cancel", "draw", "read", "cancel", "draw", "read"}));
}

TEST_F(LeaderboardsTest, TheFramePollsUntilTheReadEnds) {
    screen.Update(0.1f);
    EXPECT_TRUE(host.calls.empty()) << "no read, no poll";
    screen.StartRead(GILeaderboards::kModeFromRank, 13, 0, 0);
    host.polls = {GILeaderboards::kPending, GILeaderboards::kPending, 0x80004005u};
    host.calls.clear();
    screen.Update(0.1f);
    screen.Update(0.1f);
    EXPECT_TRUE(screen.IsReading());
    screen.Update(0.1f);
    EXPECT_FALSE(screen.IsReading());
    EXPECT_EQ(screen.LastResult(), 0x80004005u);
    screen.Update(0.1f);
    screen.Leave();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"poll", "poll", "poll"})) << "an ended read is neither polled nor cancelled";

    // A finished read (0) ends it too.
    screen.StartRead(GILeaderboards::kModeFromRank, 13, 0, 0);
    host.polls = {0};
    screen.Update(0.1f);
    EXPECT_FALSE(screen.IsReading());
    EXPECT_EQ(screen.LastResult(), 0u);
}

TEST_F(LeaderboardsTest, ARestartOrALeaveCancelsTheReadUnderWay) {
    screen.StartRead(GILeaderboards::kModeFromRank, 13, 0, 0);
    screen.StartRead(GILeaderboards::kModeFriends, 13, 0, 0);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"draw", "read", "cancel", "draw", "read"}));
    host.calls.clear();
    screen.Leave();
    screen.Leave();
    EXPECT_EQ(host.calls, std::vector<std::string>{"cancel"});
    EXPECT_FALSE(screen.IsReading());

    // A read that did not start (the service refused it) is not under way: nothing to cancel or poll.
    host.readAnswer = 0x80151101u;
    EXPECT_EQ(screen.StartRead(GILeaderboards::kModeFromRank, 13, 0, 0), 0x80151101u);
    EXPECT_FALSE(screen.IsReading());
    host.calls.clear();
    screen.Update(0.1f);
    screen.Leave();
    EXPECT_TRUE(host.calls.empty());
    // A read whose start already finished (0) is still collected by the poll.
    host.readAnswer = 0;
    screen.StartRead(GILeaderboards::kModeFromRank, 13, 0, 0);
    EXPECT_TRUE(screen.IsReading());

    // Without a host nothing starts.
    GILeaderboards alone;
    EXPECT_EQ(alone.StartRead(GILeaderboards::kModeFromRank, 13, 0, 0), 0x80004005u);
    EXPECT_FALSE(alone.IsReading());
}

} // namespace
