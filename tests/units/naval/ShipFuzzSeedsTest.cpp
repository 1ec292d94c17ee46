// Writes the seed corpus of the fuzz target FuzzShipMessages. Run by hand with
// --gtest_also_run_disabled_tests.
#include "core/BitWriter.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/FailureMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/ShipMsgs.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

struct cShipSeedFile {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(1124, 0);
    cBitWriter writer{bytes.data(), 1124};

    void Add(MMultiMsg& message) { message.Write(writer); }
    void Save(const char* name) {
        const std::filesystem::path folder =
            std::filesystem::path(VARDECK_SOURCE_DIR) / "tests/fuzz/corpus/FuzzShipMessages";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), writer.GetBytesUsed());
    }
};

} // namespace

TEST(ShipFuzzSeeds, DISABLED_WriteFuzzSeeds) {
    {
        // Two creation messages: one with an order of two targets, a dummy object and a shipyard
        // launch; one with a mode beyond the command modes and an order code past the table.
        cShipSeedFile seed;
        MShipCreateMsg create;
        create.unitId = 12;
        create.hasName = true;
        create.name = cString("Escort");
        create.orderState.targetCount = 2;
        create.orderState.orderCode = 5;
        create.orderState.targetA.hasPosition = true;
        create.orderState.targetA.position = {100.0f, 0.0f, 200.0f};
        create.orderState.targetB.hasEntity = true;
        create.orderState.targetB.entityId = 8191;
        create.shipFlags = {true, false, true, false, true, true, false, true};
        create.firstValue = 3.0f;
        create.flag = true;
        create.small = 7;
        create.lastValue = 255;
        seed.Add(create);
        MShipCreateMsg odd;
        odd.orderState.targetCount = 3;
        odd.orderState.orderCode = 511;
        odd.small = -8;
        seed.Add(odd);
        seed.Save("create");
    }
    {
        // The submarine's depth messages and the shipyard's, with slot and hangar indices beyond
        // the fixture yard's two slots and one hangar.
        cShipSeedFile seed;
        MSubmarineDipRiseMsg rise;
        rise.rise = true;
        seed.Add(rise);
        MSubmarineDipRiseSyncMsg level;
        level.depthLevel = 3;
        seed.Add(level);
        MShipyardChangeSlotClassMsg change;
        change.flag = true;
        seed.Add(change);
        MShipyardChangeSlotEquipmentMsg equipment;
        equipment.slot = 1;
        seed.Add(equipment);
        MShipyardLaunchSlotMsg launch;
        seed.Add(launch);
        MShipyardLaunchSlotMsg far;
        far.slot = 3;
        seed.Add(far);
        MShipyardSpawnMsg spawn;
        spawn.slot = 2;
        spawn.value = 7;
        spawn.spawnedId = 4095;
        seed.Add(spawn);
        seed.Save("submarine-shipyard");
    }
    {
        cShipSeedFile seed;
        MShipLeakMsg leak;
        leak.leakIndex = 7;
        leak.position = {1.0f, -1.0f, 20.0f};
        seed.Add(leak);
        MShipRepairAddDamageMsg fire;
        fire.damage = 5.0f;
        fire.flag = true;
        seed.Add(fire);
        MShipRepairRepairPriorityMsg priority;
        priority.priority = 4;
        seed.Add(priority);
        MShipSetSteeringJamFailureMsg jam;
        seed.Add(jam);
        MShipClearSteeringJamFailureMsg unjam;
        seed.Add(unjam);
        MShipSetExplosionFailureMsg explosion;
        explosion.first = 13;
        explosion.secondValue = 50.0f;
        seed.Add(explosion);
        seed.Save("damage");
    }
    {
        cShipSeedFile seed;
        MShipSyncMsg sync;
        sync.x = 100.0f;
        sync.z = -40.0f;
        sync.heading = 0.5f;
        sync.velocityX = 3.0f;
        sync.firstControl = 1.0f;
        sync.hullFlag = true;
        seed.Add(sync);
        MShipGunsSyncMsg guns;
        guns.anglesPresent = true;
        guns.guns.resize(3);
        seed.Add(guns);
        MShipHelmsmanControlMsg helm;
        helm.throttle = 0.5f;
        helm.rudder = -0.25f;
        seed.Add(helm);
        seed.Save("sync");
    }
    {
        cShipSeedFile seed;
        MShipSinkMsg sink;
        sink.count = 6;
        for (int32_t i = 0; i < 6; ++i)
            sink.values[static_cast<size_t>(i)] = 10.0f * static_cast<float>(i);
        seed.Add(sink);
        MShipAddTorqueMsg torque;
        torque.torque = {1e5f, 0.0f, 0.0f};
        seed.Add(torque);
        MShipExplodeOnePartMsg part;
        part.partIndex = 25;
        seed.Add(part);
        MShipSectionFailureEfxMsg efx;
        efx.effect = 31;
        efx.section = 3;
        efx.flag = true;
        seed.Add(efx);
        MShipWreckedMsg wrecked;
        seed.Add(wrecked);
        MShipExplodeToPartsMsg parts;
        seed.Add(parts);
        MVehicleShipyardLaunchMsg launch;
        launch.flag = true;
        seed.Add(launch);
        seed.Save("breakup");
    }
}
