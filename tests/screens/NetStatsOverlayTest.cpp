// The network statistics overlay: the transport's byte counters in units of 1,024 bytes (the
// total, then the unreliable and reliable channel's share each way) and the session's reliable
// packet counts, shown only while a transport exists.
#include "screens/NetStatsOverlay.h"

#include "net/MultiPlayer.h"
#include "net/NetworkClient.h"
#include "support/SessionPair.h"

#include <gtest/gtest.h>

TEST(NetStatsOverlay, TheLineSumsEveryPeersCountersInKibibytes) {
    MNetworkJoinClient transport(nullptr);
    // Two peers' pairs {unreliable, reliable}: 1.5 KiB unreliable, 2 KiB reliable sent.
    transport.sentBytes[0] = {1024, 2048};
    transport.sentBytes[3] = {512, 0};
    // Received: 3 KiB on the other channels, 1 KiB reliable.
    transport.receivedBytes = {3072, 1024};
    EXPECT_STREQ(GINetStatsOverlay::FormatLine(transport, 7, 5, 2).CStr(),
                 "UP:_3.5K_(1.50K,2.00K)  DN:_4.0K_(3.00K,1.00K)   GMsg:_7,_5,_2   ");
    MNetworkJoinClient idle(nullptr);
    EXPECT_STREQ(GINetStatsOverlay::FormatLine(idle, 0, 0, 0).CStr(),
                 "UP:_0.0K_(0.00K,0.00K)  DN:_0.0K_(0.00K,0.00K)   GMsg:_0,_0,_0   ");
}

TEST(NetStatsOverlay, AJoinedClientCountsItsReliablePacketsAndTheLineFollowsTheSession) {
    cSessionPair pair;
    MMultiPlayer& client = pair.ClientSession(pair.AddClient());
    GINetStatsOverlay overlay(client);
    ASSERT_TRUE(pair.Join(0));
    pair.Frames(10, 0.1f);
    // The host's records of the session reach the client reliably.
    EXPECT_GT(client.reliablePacketsReceived, 0);
    overlay.Update(0.1f);
    const MNetworkClient& transport = *client.Transport();
    EXPECT_STREQ(overlay.Line().CStr(),
                 GINetStatsOverlay::FormatLine(transport, client.reliablePacketsSent, client.reliablePacketsReceived,
                                               static_cast<int32_t>(client.QueuedCount()))
                     .CStr());
    EXPECT_NE(transport.receivedBytes[1], 0u);
    // The line waits for its interval before it changes again.
    const cString shown = overlay.Line();
    pair.Frames(5, 0.1f);
    overlay.Update(GINetStatsOverlay::kInterval * 0.5f);
    EXPECT_STREQ(overlay.Line().CStr(), shown.CStr());
    // Leaving the session keeps the counts; joining again starts them from nothing.
    const int32_t received = client.reliablePacketsReceived;
    client.SetMode(MMultiPlayer::kModeNone);
    EXPECT_EQ(client.reliablePacketsReceived, received);
    client.SetMode(MMultiPlayer::kModeClient);
    EXPECT_EQ(client.reliablePacketsSent, 0);
    EXPECT_EQ(client.reliablePacketsReceived, 0);
}
