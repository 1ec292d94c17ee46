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
    ASSERT_EQ(results.texts[2].size(), 2u);
    EXPECT_STREQ(results.texts[2][1].CStr(), "second");
    EXPECT_STREQ(results.texts[5][0].CStr(), "objective 5");
    EXPECT_EQ(results.flags[0], (std::vector<bool>{false}));
    EXPECT_EQ(results.flags[1], (std::vector<bool>{true, true}));
    EXPECT_TRUE(results.flags[2].empty());
    EXPECT_EQ(results.bytes[0], (std::vector<uint8_t>{7}));
    EXPECT_EQ(results.bytes[1], (std::vector<uint8_t>{255}));
    EXPECT_EQ(results.bytes[2], (std::vector<uint8_t>{2, 3}));

    Control(results, 2);
    Control(results, 1);
    EXPECT_TRUE(results.rebuildRequested);
    EXPECT_EQ(results.texts[0].size(), 1u);
    Control(results, 0);
    for (int32_t list = 0; list < 3; ++list) {
        EXPECT_TRUE(results.texts[list].empty());
        EXPECT_TRUE(results.flags[list].empty());
        EXPECT_TRUE(results.bytes[list].empty());
    }
    for (int32_t list = 3; list < 6; ++list)
        EXPECT_EQ(results.texts[list].size(), 1u);

    // Counts the buffer cannot hold change nothing.
    Values(results, {200, 57, 0, 0, 0, 0}, "");
    Values(results, {-1, 1, 0, 0, 0, 0}, "\x01");
    Texts(results, 9, "nothing");
    for (int32_t list = 0; list < 3; ++list) {
        EXPECT_TRUE(results.flags[list].empty());
        EXPECT_TRUE(results.bytes[list].empty());
    }
}

} // namespace
