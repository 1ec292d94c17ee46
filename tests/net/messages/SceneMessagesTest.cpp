// The catapult launch, scene scoring and objective messages on the wire: their bit layouts worked
// from the field widths, exact float directions, signed narrow fields, and hostile counts.
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/SessionMsgs.h"

#include "core/BitWriter.h"
#include "support/MessageFields.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

namespace {

// Bits composed field by field, as a hostile peer would send them, padded with set bits.
struct HostileSceneBits {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(1024, 0);
    cBitWriter writer{bytes.data(), 1024};

    std::vector<uint8_t> Finish() {
        for (int32_t i = 0; i < 300; ++i)
            writer.WriteUInt8(0xFF, 8);
        return {bytes.begin(), bytes.begin() + writer.GetBytesUsed()};
    }
};

TEST(SceneMessages, ALaunchCarriesItsRawDirectionAfterTheCommandHeader) {
    for (float direction : {0.0f, std::numbers::pi_v<float> / 2.0f}) {
        MVehicleUnitLaunchMsg launch;
        launch.value = direction;
        const WrittenBits bits = WriteMessage(launch);
        ASSERT_TRUE(bits.written);
        // Type 8, entity id 12, entity flag 1, command flag 1, the float 32.
        EXPECT_EQ(bits.bitCount, 8 + 12 + 1 + 1 + 32);
        std::unique_ptr<MMultiMsg> read = ReadMessage(bits.bytes);
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->type, MT_VEHICLE_UNIT_LAUNCH);
        EXPECT_EQ(static_cast<MVehicleUnitLaunchMsg&>(*read).value, direction);
        EXPECT_TRUE(read->IsKindOf(123));
        EXPECT_TRUE(read->IsKindOf(73));
        EXPECT_TRUE(read->IsKindOf(70));
        EXPECT_FALSE(read->IsKindOf(88));
    }
}

TEST(SceneMessages, ScoringSubKindsCarryTheirSignedFields) {
    MSceneScoringMsg scoring;
    scoring.position = 2;
    scoring.kind = 17;
    scoring.subject = 63;
    scoring.amount = -1;
    const WrittenBits bits = WriteMessage(scoring);
    EXPECT_EQ(bits.bitCount, 8 + 6 + 8 + 6 + 32);
    std::unique_ptr<MMultiMsg> read = ReadMessage(bits.bytes);
    ASSERT_NE(read, nullptr);
    const auto& back = static_cast<const MSceneScoringMsg&>(*read);
    EXPECT_EQ(back.subject, -1);
    EXPECT_EQ(back.amount, -1);
    EXPECT_EQ(back.position, 2);
    EXPECT_TRUE(read->IsKindOf(21));
}

TEST(SceneMessages, ObjectiveCountsCarryTheirBytesAndHostileCountsAreRefused) {
    MSceneObjectiveMsg objective;
    objective.listNumber = 6;
    objective.counts = {1, 2, 0, 0, 0, 0};
    objective.text[0] = 'a';
    objective.text[1] = 'b';
    objective.text[2] = 'c';
    const WrittenBits bits = WriteMessage(objective);
    ASSERT_TRUE(bits.written);
    EXPECT_EQ(bits.bitCount, 8 + 4 + 6 * 8 + 3 * 8);
    std::unique_ptr<MMultiMsg> read = ReadMessage(bits.bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(static_cast<const MSceneObjectiveMsg&>(*read).text, "abc");

    // A negative count from the wire, and counts summing past the buffer.
    for (int8_t first : {int8_t{-1}, int8_t{127}}) {
        HostileSceneBits hostile;
        hostile.writer.WriteUInt8(MT_SCENEOBJECTIVE, 8);
        hostile.writer.WriteInt8(6, 4);
        hostile.writer.WriteInt8(first, 8);
        for (int i = 0; i < 5; ++i)
            hostile.writer.WriteInt8(127, 8);
        EXPECT_EQ(ReadMessage(hostile.Finish()), nullptr) << int(first);
    }
}

} // namespace
