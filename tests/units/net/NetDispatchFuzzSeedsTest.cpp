// Writes the seed corpus of the fuzz target FuzzNetDispatch (run by hand with
// --gtest_also_run_disabled_tests), and feeds the same hostile packets to its fixture.
#include "core/BitWriter.h"
#include "fuzz/NetDispatchPacket.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/WeaponMsgs.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Packet = std::vector<uint8_t>;

// The bytes of the messages that fill writes.
Packet Build(const std::function<void(cBitWriter&)>& fill) {
    Packet bytes(1124, 0);
    cBitWriter writer{bytes.data(), 1124};
    fill(writer);
    bytes.resize(static_cast<size_t>(writer.GetBytesUsed()));
    return bytes;
}

// Hostile packets for the entity ids the fixture's units take in a fresh process (1 to 3).
std::vector<std::pair<std::string, Packet>> Seeds() {
    std::vector<std::pair<std::string, Packet>> seeds;
    seeds.emplace_back("roles-of-players-past-the-records", Build([](cBitWriter& w) {
                           MRoleOwnerMsg role;
                           role.entityId = 1;
                           role.playerIndex = 63;
                           role.roleMask = 0x1FF;
                           role.take = 1;
                           role.last = true;
                           role.Write(w);
                           role.entityWide = true;
                           role.Write(w);
                           MGiveUnitMsg give;
                           give.entityId = 2;
                           give.position = 31;
                           give.Write(w);
                       }));
    seeds.emplace_back("recon-parties-and-commands", Build([](cBitWriter& w) {
                           MReconLevelMsg recon;
                           recon.entityId = 3;
                           recon.party = 7;
                           recon.level = 7;
                           recon.Write(w);
                           MCommandMsg command;
                           command.entityId = 1;
                           command.orderId = 255;
                           command.Write(w);
                       }));
    seeds.emplace_back("creations-without-id-or-class", Build([](cBitWriter& w) {
                           MGrndVehicleCreateMsg create;
                           create.unitId = 0;
                           create.classId = 5;
                           create.Write(w);
                           create.unitId = 4000;
                           create.classId = 1023;
                           create.Write(w);
                           create.unitId = 1;
                           create.Write(w);
                       }));
    seeds.emplace_back("formation-of-too-many-slots-and-deaths", Build([](cBitWriter& w) {
                           MFormationSetMsg set;
                           set.entityId = 2;
                           set.kind = 7;
                           set.first.assign(40, 1.0f);
                           set.second.assign(40, 2.0f);
                           set.Write(w);
                           MDeadMeatMsg dead;
                           dead.entityId = 3;
                           dead.deathReason = 15;
                           dead.Write(w);
                           MDestroyMsg destroy;
                           destroy.entityId = 3;
                           destroy.Write(w);
                           destroy.entityId = 4095;
                           destroy.Write(w);
                       }));
    seeds.emplace_back("projectile-mount-and-path-creations", Build([](cBitWriter& w) {
                           // A bomb of no bullet class under a fixture unit, with motion that is no
                           // number; a torpedo for a target that does not exist.
                           MBombCreateMsg bomb;
                           bomb.unitId = 50;
                           bomb.classId = 1023;
                           bomb.parentId = 1;
                           bomb.motion = {std::nanf(""), 0.0f, 1e30f};
                           bomb.Write(w);
                           MTorpedoCreateMsg torpedo;
                           torpedo.unitId = 51;
                           torpedo.classId = 0;
                           torpedo.Write(w);
                           // A mount of no device class on platform 255.
                           MGunCreateMsg gun;
                           gun.unitId = 52;
                           gun.classId = 1023;
                           gun.parentId = 2;
                           gun.gunByte = 255;
                           gun.Write(w);
                           // A path with points that are no numbers, and one under a fixture unit
                           // whose id is taken.
                           MPathCreateMsg path;
                           path.unitId = 53;
                           path.parentId = 3;
                           path.points = {{std::nanf(""), 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f}};
                           path.Write(w);
                           path.unitId = 1;
                           path.Write(w);
                           MTGunTurnSyncMsg turn;
                           turn.entityId = 1;
                           turn.anglesPresent = true;
                           turn.Write(w);
                       }));
    return seeds;
}

} // namespace

TEST(NetDispatchFuzzSeeds, HostilePacketsLeaveTheFixtureWhole) {
    for (const auto& [name, bytes] : Seeds())
        EXPECT_EQ(RunNetDispatchPacket(bytes.data(), bytes.size()), 0) << name;
    EXPECT_EQ(MNetEntity::PendingCreateCount(), 0u);
}

TEST(NetDispatchFuzzSeeds, DISABLED_WriteFuzzSeeds) {
    const std::filesystem::path folder =
        std::filesystem::path(VARDECK_SOURCE_DIR) / "tests/fuzz/corpus/FuzzNetDispatch";
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : Seeds())
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
