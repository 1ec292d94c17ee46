// The session's talker table: eight talkers at most and a mute relation that holds both ways.
#include "net/VoiceTalkers.h"

#include <gtest/gtest.h>

TEST(VoiceTalkersTest, AMuteSilencesBothDirectionsAndLeavesOthersAlone) {
    MVoiceTalkers talkers;
    for (uint64_t id : {10u, 20u, 30u})
        talkers.Add(id);
    talkers.SetMute(10, 20);
    EXPECT_TRUE(talkers.GetMute(10, 20));
    EXPECT_FALSE(talkers.GetMute(20, 10));
    EXPECT_TRUE(talkers.IsMuted(10, 20));
    EXPECT_TRUE(talkers.IsMuted(20, 10));
    EXPECT_FALSE(talkers.IsMuted(10, 30));
    EXPECT_FALSE(talkers.IsMuted(30, 20));
    // Nobody mutes himself, and an unknown talker has no relation.
    talkers.SetMute(30, 30);
    EXPECT_FALSE(talkers.GetMute(30, 30));
    talkers.SetMute(10, 99);
    EXPECT_FALSE(talkers.IsMuted(10, 99));
    talkers.ClearMute(10, 20);
    EXPECT_FALSE(talkers.IsMuted(20, 10));
}

TEST(VoiceTalkersTest, ANinthTalkerIsNotAddedAndAFreedEntryStartsClean) {
    MVoiceTalkers talkers;
    // A talker added twice keeps one entry, so the others still find room.
    talkers.Add(1);
    talkers.Add(1);
    EXPECT_EQ(talkers.Count(), 1);
    for (uint64_t id = 1; id <= 9; ++id)
        talkers.Add(id);
    EXPECT_EQ(talkers.Count(), 8);
    EXPECT_EQ(talkers.Find(9), -1);
    EXPECT_EQ(talkers.Find(8), 7);
    talkers.Add(3); // present already
    EXPECT_EQ(talkers.Count(), 8);
    talkers.Remove(42); // absent
    EXPECT_EQ(talkers.Count(), 8);

    talkers.SetMute(1, 4);
    talkers.SetMute(4, 2);
    talkers.Remove(4);
    EXPECT_EQ(talkers.Find(4), -1);
    EXPECT_FALSE(talkers.IsMuted(1, 4));
    // The ninth takes the freed entry, without the mutes of the one before.
    talkers.Add(9);
    EXPECT_EQ(talkers.Find(9), 3);
    EXPECT_FALSE(talkers.IsMuted(1, 9));
    EXPECT_FALSE(talkers.IsMuted(9, 2));
    talkers.Clear();
    EXPECT_EQ(talkers.Count(), 0);
    EXPECT_EQ(talkers.Find(1), -1);
}
