#include "mission/PingList.h"

#include "net/MultiPlayer.h"
#include "net/NetworkPeer.h"
#include "net/messages/SessionMsgs.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

class PingListTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int32_t slot = 0; slot < GameWorld::kSlots; ++slot) {
            world.players[static_cast<size_t>(slot)] = &world.ownPlayers[static_cast<size_t>(slot)];
            world.ownPlayers[static_cast<size_t>(slot)].party = slot < 4 ? 0 : 1;
        }
        std::strcpy(world.ownPlayers[0].name, "Kate");
        world.SetLocalPlayerSlot(0);
        world.gameTime = 10.0f;
    }
    static void Fill(MPlayerPingMsg& message, uint32_t player, uint32_t kind) {
        message.position = player;
        message.kind = kind;
        message.x = 100.0f;
        message.z = 200.0f;
    }

    GameWorld world;
    MPingList list;
};

TEST(PingText, NamesTheSquareTruncatedTowardZeroAndTheKind) {
    const struct {
        int32_t kind;
        float x, z;
        const char* text;
    } cases[] = {
        {0, -150.0f, 199.9f, "Kate has pinged on <-1,1>"},
        {1, 1234.0f, -99.0f, "Kate has pinged on <12,0> (attack)"},
        {2, 0.0f, 500.0f, "Kate has pinged on <0,5> (defend)"},
        {3, 0.0f, 0.0f, "Kate has pinged on <0,0>"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(MPingList::PingText("Kate", c.kind, c.x, c.z).CStr(), c.text);
}

// One accepted ping in 8 s of game time: 7.9 s later the next is refused with the error cue, 8.0 s
// later it is accepted. Single play keeps the local player's ping at once.
TEST_F(PingListTest, OnePingInEightSeconds) {
    EXPECT_TRUE(list.SendMapPing(1, 100.0f, 200.0f));
    ASSERT_EQ(list.Pings().size(), 1u);
    EXPECT_EQ(list.Pings()[0].player, 0);
    EXPECT_EQ(list.Pings()[0].kind, 1);
    EXPECT_EQ(list.Pings()[0].expiry, 18.0f);
    world.gameTime = 17.9f;
    EXPECT_FALSE(list.SendMapPing(0, 0.0f, 0.0f));
    EXPECT_EQ(list.CueRequests(MPingList::kCueError), 1);
    EXPECT_EQ(list.Pings().size(), 1u);
    // A script's ping is not limited.
    list.AddFakePing(2, 5.0f, 6.0f);
    EXPECT_EQ(list.Pings().size(), 2u);
    world.gameTime = 18.0f;
    EXPECT_TRUE(list.SendMapPing(0, 0.0f, 0.0f));
    EXPECT_EQ(list.CueRequests(MPingList::kCueStart), 3);
    // The first ping is gone at its expiry, the others stay.
    list.RemoveExpired();
    ASSERT_EQ(list.Pings().size(), 2u);
    EXPECT_EQ(list.Pings()[0].kind, 2);
    world.gameTime = 25.8f;
    list.RemoveExpired();
    EXPECT_EQ(list.Pings().size(), 2u);
    list.ResetMapPingTimer();
    EXPECT_TRUE(list.SendMapPing(0, 0.0f, 0.0f));
}

TEST_F(PingListTest, PingsOfTheOtherPartyAreNotKept) {
    MPlayerPingMsg ping;
    Fill(ping, 5, 0);
    list.ReceiveMapPing(ping);
    EXPECT_TRUE(list.Pings().empty());
    Fill(ping, 3, 2);
    list.ReceiveMapPing(ping);
    ASSERT_EQ(list.Pings().size(), 1u);
    EXPECT_EQ(list.Pings()[0].player, 3);
}

// A host takes the player of a client's ping from the sending peer, whatever slot the ping names;
// a peer without a slot pings nothing.
TEST_F(PingListTest, AHostTakesThePlayerFromTheSender) {
    world.session.StartHosting();
    std::unique_ptr<MNetworkPeer> client = MNetworkPeer::Create();
    std::unique_ptr<MNetworkPeer> stranger = MNetworkPeer::Create();
    ASSERT_TRUE(client && stranger);
    world.ownPlayers[2].peer = client.get();
    MPlayerPingMsg claimed;
    Fill(claimed, 6, 1);
    claimed.sender = client.get();
    list.ReceiveMapPing(claimed);
    ASSERT_EQ(list.Pings().size(), 1u);
    EXPECT_EQ(list.Pings()[0].player, 2);
    MPlayerPingMsg unknown;
    Fill(unknown, 1, 1);
    unknown.sender = stranger.get();
    list.ReceiveMapPing(unknown);
    EXPECT_EQ(list.Pings().size(), 1u);
    world.ownPlayers[2].peer = nullptr;
    world.session.SetMode(MMultiPlayer::kModeNone);
}

} // namespace
