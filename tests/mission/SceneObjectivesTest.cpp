// The end-of-mission results a client receives from its host.
#include "mission/SceneObjectives.h"

#include "net/messages/SessionMsgs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

void Texts(MSceneObjectives& results, int32_t list, const char* text) {
    MSceneObjectiveMsg message;
    message.listNumber = list;
    std::strncpy(message.text, text, sizeof(message.text) - 1);
    results.Process(message);
}

void Values(MSceneObjectives& results, std::array<int32_t, 6> counts, const std::string& values) {
    MSceneObjectiveMsg message;
    message.listNumber = 6;
    message.counts = counts;
    std::memcpy(message.text, values.data(), values.size());
    results.Process(message);
}

void Control(MSceneObjectives& results, uint32_t value) {
    MSceneObjectiveMsg message;
    message.listNumber = 7;
    message.value = value;
    results.Process(message);
}

TEST(SceneObjectivesTest, ListsFillInOrderAndAClearKeepsTheLastThreeTextLists) {
    MSceneObjectives results;
    for (int32_t list = 0; list < 6; ++list)
        Texts(results, list, ("objective " + std::to_string(list)).c_str());
    Texts(results, 2, "second");
    // One flag for list 0, two for list 1, none for list 2, then one, one and two bytes.
    Values(results, {1, 2, 0, 1, 1, 2}, std::string("\x00\x05\x01\x07\xff\x02\x03", 7));
    ASSERT_EQ(results.lists[2].texts.size(), 2u);
    EXPECT_STREQ(results.lists[2].texts[1].CStr(), "second");
    EXPECT_STREQ(results.lists[2].ids[0].CStr(), "objective 5");
    EXPECT_EQ(results.lists[0].successes, (std::vector<bool>{false}));
    EXPECT_EQ(results.lists[1].successes, (std::vector<bool>{true, true}));
    EXPECT_TRUE(results.lists[2].successes.empty());
    EXPECT_EQ(results.lists[0].playerIndices, (std::vector<uint8_t>{7}));
    EXPECT_EQ(results.lists[1].playerIndices, (std::vector<uint8_t>{255}));
    EXPECT_EQ(results.lists[2].playerIndices, (std::vector<uint8_t>{2, 3}));

    Control(results, 2);
    Control(results, 1);
    EXPECT_TRUE(results.rebuildRequested);
    EXPECT_EQ(results.lists[0].texts.size(), 1u);
    Control(results, 0);
    for (int32_t list = 0; list < 3; ++list) {
        EXPECT_TRUE(results.TextList(list).empty());
        EXPECT_TRUE(results.lists[list].successes.empty());
        EXPECT_TRUE(results.lists[list].playerIndices.empty());
    }
    for (int32_t list = 3; list < 6; ++list)
        EXPECT_EQ(results.TextList(list).size(), 1u);

    // Counts the buffer cannot hold change nothing.
    Values(results, {200, 57, 0, 0, 0, 0}, "");
    Values(results, {-1, 1, 0, 0, 0, 0}, "\x01");
    Texts(results, 9, "nothing");
    for (int32_t list = 0; list < 3; ++list) {
        EXPECT_TRUE(results.lists[list].successes.empty());
        EXPECT_TRUE(results.lists[list].playerIndices.empty());
    }
}

// A row goes into its category's four lists, in the slots the host's messages fill, and comes
// back whole; a row whose other lists a cut table lacks reads as no player.
TEST(SceneObjectivesTest, RowsLiveInTheirCategorysParallelListsAndReadBackWhole) {
    MSceneObjectives results;
    ObjectiveResultRow first;
    first.text = "Cobj_sink";
    first.success = true;
    first.playerIndex = 3;
    first.id = "sink";
    results.AppendRow(kObjectiveSecondary, first);
    ObjectiveResultRow second;
    second.text = "@obj_hold";
    second.id = "hold";
    results.AppendRow(kObjectiveSecondary, second);
    EXPECT_TRUE(results.lists[kObjectivePrimary].texts.empty());
    EXPECT_EQ(results.lists[1].texts.size(), 2u);
    ASSERT_EQ(results.lists[1].ids.size(), 2u);
    EXPECT_STREQ(results.lists[1].ids[0].CStr(), "sink");
    EXPECT_EQ(results.lists[1].successes, (std::vector<bool>{true, false}));
    EXPECT_EQ(results.lists[1].playerIndices, (std::vector<uint8_t>{3, 0}));
    ASSERT_EQ(results.RowCount(kObjectiveSecondary), 2u);
    const ObjectiveResultRow back = results.Row(kObjectiveSecondary, 0);
    EXPECT_STREQ(back.text.CStr(), "Cobj_sink");
    EXPECT_TRUE(back.success);
    EXPECT_EQ(back.playerIndex, 3);
    EXPECT_STREQ(back.id.CStr(), "sink");
    EXPECT_EQ(results.Row(kObjectiveSecondary, 1).playerIndex, 0);
    EXPECT_EQ(results.Row(kObjectiveSecondary, 2).playerIndex, -1);

    // A client that got the texts of a category but not its values nor its ids.
    Texts(results, 2, "Aobj_cut");
    ASSERT_EQ(results.RowCount(kObjectiveHidden), 1u);
    const ObjectiveResultRow cut = results.Row(kObjectiveHidden, 0);
    EXPECT_STREQ(cut.text.CStr(), "Aobj_cut");
    EXPECT_EQ(cut.playerIndex, -1);
    EXPECT_FALSE(cut.success);
    EXPECT_EQ(cut.id.Length(), 0);
    results.Clear();
    for (int32_t list = 0; list < MSceneObjectives::kTextLists; ++list)
        EXPECT_TRUE(results.TextList(list).empty()) << list;
    EXPECT_EQ(results.RowCount(kObjectiveSecondary), 0u);
}

} // namespace
