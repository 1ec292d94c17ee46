// Writes the seed corpus of the fuzz target FuzzSquadronMessages. Run by hand with
// --gtest_also_run_disabled_tests.
#include "core/BitWriter.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/PlaneMsgs.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

TEST(SquadronFuzzSeeds, DISABLED_WriteFuzzSeeds) {
    std::vector<uint8_t> bytes(1124, 0);
    cBitWriter writer{bytes.data(), 1124};
    // Every leader index the three bits carry, the ones past the squadron's planes among them,
    // with attack runs on and off between them.
    for (int32_t index : {1, 0, 2, 3, 4, 7}) {
        MPlaneSquadronSetLeaderMsg leader;
        leader.leaderIndex = index;
        leader.Write(writer);
        MPlaneSquadronAttackRunMsg run;
        run.flag = index % 2 == 0;
        run.Write(writer);
    }
    const std::filesystem::path folder =
        std::filesystem::path(VARDECK_SOURCE_DIR) / "tests/fuzz/corpus/FuzzSquadronMessages";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "leaders_and_runs", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), writer.GetBytesUsed());
    // Creation messages: a class id past the registry's, the largest ids and a negative behaviour.
    std::vector<uint8_t> created(1124, 0);
    cBitWriter createWriter{created.data(), 1124};
    for (uint32_t classId : {20u, 1023u, 0u}) {
        MPlaneSquadronCreateMsg create;
        create.squadronWord = classId;
        create.entity = 4095;
        create.small = -1;
        create.flag = classId != 0;
        create.Write(createWriter);
        MPlaneSquadronAttackRunMsg run;
        run.flag = true;
        run.Write(createWriter);
    }
    std::ofstream(folder / "creates", std::ios::binary)
        .write(reinterpret_cast<const char*>(created.data()), createWriter.GetBytesUsed());
    std::vector<uint8_t> ones(64, 0xff);
    std::ofstream(folder / "all-ones", std::ios::binary).write(reinterpret_cast<const char*>(ones.data()), 64);
}
