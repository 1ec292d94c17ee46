// The AI command kinds that carry nothing: their kind numbers, kind tests, names, intervals and
// clones.
#include "ai/AiCommand.h"

#include "support/GameScript.h"

#include <gtest/gtest.h>

#include <memory>

TEST(AiCommandTest, KindsAnswerTheirOwnTypeAndTheirFamily) {
    AiGroup* group = reinterpret_cast<AiGroup*>(0x10);
    const std::unique_ptr<AiCommand> commands[] = {
        std::make_unique<AiCommandNonControl>(group), std::make_unique<AiCommandIdle>(group),
        std::make_unique<AiCommandDefendPosition>(group), std::make_unique<AiCommandRetreat>(group),
        std::make_unique<AiCommandSelling>(group)};
    const struct {
        int32_t type;
        const char* name;
        bool defend;
    } expected[] = {{0, "NONCONTROL", false},
                    {1, "IDLE", false},
                    {11, "DEFENDPOSITION", true},
                    {13, "RETREAT", true},
                    {14, "SELLING", false}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        const AiCommand& c = *commands[i];
        EXPECT_EQ(c.GetType(), expected[i].type);
        EXPECT_STREQ(AiCommandTypeName(c.GetType()), expected[i].name);
        EXPECT_TRUE(c.IsType(expected[i].type));
        EXPECT_EQ(c.IsType(AiCommandType::kDefend), expected[i].defend) << expected[i].name;
        EXPECT_FALSE(c.IsType(AiCommandType::kMove)) << expected[i].name;
        EXPECT_FALSE(c.CanMergeWith(nullptr));
        float minDelay = 0.0f;
        float maxDelay = 0.0f;
        c.GetUpdateInterval(minDelay, maxDelay);
        EXPECT_EQ(minDelay, 2.0f);
        EXPECT_EQ(maxDelay, 4.0f);
        AiGroup* other = reinterpret_cast<AiGroup*>(0x20);
        const std::unique_ptr<AiCommand> clone(c.CloneForGroup(other));
        EXPECT_EQ(clone->GetType(), c.GetType());
        EXPECT_EQ(clone->Group(), other);
        EXPECT_EQ(c.Group(), group);
    }
    EXPECT_STREQ(AiCommandTypeName(AiCommandType::kCautiousAttack), "CAUTIOUSATTACK");
    EXPECT_STREQ(AiCommandTypeName(15), "");
    EXPECT_STREQ(AiCommandTypeName(-1), "");
}

TEST(AiCommandTest, SaveWritesTheKindByName) {
    cGameScript script;
    ASSERT_TRUE(script.Run("saved = {}"));
    AiCommandRetreat retreat(nullptr);
    retreat.Save(script.Context().Globals().Field("saved"));
    EXPECT_TRUE(script.Context().Globals().Field("saved").Field("commandType").Equals("RETREAT"));
}
