// The messages the ship HUD and the order cross post: the repair priority (160), the sale (81)
// and the squadron's attack run (188) read back as written, and a body cut short is refused.
#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/PlaneMsgs.h"
#include "net/messages/ShipMsgs.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

template <class T> std::vector<uint8_t> Bytes(T& message) {
    std::vector<uint8_t> bytes(64, 0);
    cBitWriter writer(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_TRUE(message.Write(writer));
    bytes.resize(static_cast<size_t>(writer.GetBytesUsed()));
    return bytes;
}

template <class T> bool ReadBack(const std::vector<uint8_t>& bytes, size_t size, T& out) {
    cBitReader reader(bytes.data(), static_cast<int32_t>(size));
    // The receive path refuses a message whose fields ran past the body's end.
    return out.Read(reader) && !reader.HasReadPastEnd();
}

} // namespace

TEST(HudMessagesTest, EachMessageReadsBackAsWrittenAndACutBodyIsRefused) {
    MShipRepairRepairPriorityMsg priority;
    priority.entityId = 4095;
    priority.priority = 3;
    const std::vector<uint8_t> priorityBytes = Bytes(priority);
    MShipRepairRepairPriorityMsg priorityBack;
    ASSERT_TRUE(ReadBack(priorityBytes, priorityBytes.size(), priorityBack));
    EXPECT_EQ(priorityBack.type, MT_SHIPREPAIR_REPAIRPRIORITY);
    EXPECT_EQ(priorityBack.entityId, 4095);
    EXPECT_EQ(priorityBack.priority, 3);
    EXPECT_FALSE(ReadBack(priorityBytes, priorityBytes.size() - 1, priorityBack));

    MUnitSoldMsg sold;
    sold.entityId = 17;
    sold.playerCommand = true;
    const std::vector<uint8_t> soldBytes = Bytes(sold);
    MUnitSoldMsg soldBack;
    ASSERT_TRUE(ReadBack(soldBytes, soldBytes.size(), soldBack));
    EXPECT_EQ(soldBack.type, MT_UNITSOLD);
    EXPECT_EQ(soldBack.entityId, 17);
    EXPECT_TRUE(soldBack.playerCommand);
    EXPECT_FALSE(ReadBack(soldBytes, soldBytes.size() - 1, soldBack));

    // Two bits after the header: the player-command flag, then the attack run on or off.
    for (const bool on : {true, false}) {
        MPlaneSquadronAttackRunMsg run;
        run.entityId = 300;
        run.flag = on;
        const std::vector<uint8_t> runBytes = Bytes(run);
        MPlaneSquadronAttackRunMsg runBack;
        ASSERT_TRUE(ReadBack(runBytes, runBytes.size(), runBack));
        EXPECT_EQ(runBack.type, MT_PLANESQUADRON_ATTACKRUN);
        EXPECT_EQ(runBack.flag, on);
        EXPECT_FALSE(runBack.playerCommand);
        EXPECT_FALSE(ReadBack(runBytes, runBytes.size() - 1, runBack));
    }
}

// Writes the seed corpus of the fuzz target FuzzHudMessages. Run by hand with
// --gtest_also_run_disabled_tests.
TEST(HudMessagesTest, DISABLED_WriteFuzzSeeds) {
    const std::filesystem::path folder =
        std::filesystem::path(VARDECK_SOURCE_DIR) / "tests/fuzz/corpus/FuzzHudMessages";
    std::filesystem::create_directories(folder);
    const auto write = [&folder](const char* name, uint8_t selector, const std::vector<uint8_t>& body) {
        std::ofstream out(folder / name, std::ios::binary);
        out.put(static_cast<char>(selector));
        out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    };
    MShipRepairRepairPriorityMsg priority;
    priority.entityId = 12;
    priority.priority = 15;
    write("priority_15", 0, Bytes(priority));
    MUnitSoldMsg sold;
    sold.entityId = 4095;
    write("sold", 1, Bytes(sold));
    MPlaneSquadronAttackRunMsg run;
    run.entityId = 1;
    run.flag = true;
    write("attack_run_on", 2, Bytes(run));
    // A body cut to its first byte.
    std::vector<uint8_t> cut = Bytes(priority);
    cut.resize(1);
    write("priority_cut", 0, cut);
}
