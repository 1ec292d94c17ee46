// Writes the seed corpus of the fuzz target FuzzAirBaseMessages. Run by hand with
// --gtest_also_run_disabled_tests.
#include "core/BitWriter.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "units/bases/AirBase.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

namespace {

void WriteSeed(const char* name, const std::vector<uint8_t>& bytes, const cBitWriter& writer) {
    const std::filesystem::path folder =
        std::filesystem::path(VARDECK_SOURCE_DIR) / "tests/fuzz/corpus/FuzzAirBaseMessages";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), writer.GetBytesUsed());
}

} // namespace

TEST(AirBaseFuzzSeeds, DISABLED_WriteFuzzSeeds) {
    // A record of 63 slots and stock entries with the largest values, then messages naming slots
    // past the base's, class 1023 and every order bit.
    {
        std::vector<uint8_t> bytes(1124, 0);
        cBitWriter writer{bytes.data(), 1124};
        AirBaseCreateState state;
        state.maxInAirPlanes = 63;
        for (int32_t i = 0; i < 3; ++i)
            state.stock.push_back({1023, 255, 7});
        for (int32_t i = 0; i < 20; ++i)
            state.slots.push_back({1023, 63, 15, 4095, 7});
        state.Write(writer);
        MAirbaseSetSlotMsg set;
        set.slotIndex = 63;
        set.classId = 1023;
        set.planeCount = 63;
        set.Write(writer);
        MAirbaseSlotStatusSyncMsg sync;
        sync.slotIndex = 62;
        sync.status = 15;
        sync.classId = 1023;
        sync.Write(writer);
        MAirbaseDoLaunchSlotMsg launch;
        launch.slotIndex = 255;
        launch.Write(writer);
        MAirbaseSetOrdersMsg orders;
        orders.first = orders.second = true;
        orders.value = 7;
        orders.Write(writer);
        WriteSeed("wide_record_and_hostile_slots", bytes, writer);
    }
    // An empty record, then a slot queued, cancelled, launched and synced back.
    {
        std::vector<uint8_t> bytes(1124, 0);
        cBitWriter writer{bytes.data(), 1124};
        AirBaseCreateState state;
        state.slots.push_back({0, 0, 0, 0, 1});
        state.slots.push_back({0, 0, 0, 0, 5});
        state.Write(writer);
        MAirbaseChangeSlotStatusMsg command;
        command.slotIndex = 1;
        command.status = 2;
        command.value = 9;
        command.Write(writer);
        MAirbaseLaunchSlotMsg request(0, false);
        request.Write(writer);
        MAirbaseLaunchSlotMsg air(1, true);
        air.Write(writer);
        MAirbaseStockItemMsg item;
        item.classId = 20;
        item.amount = 200;
        item.Write(writer);
        MAirbaseDoLaunchSlotMsg launch;
        launch.slotIndex = 0;
        launch.Write(writer);
        WriteSeed("small_record_and_slot_commands", bytes, writer);
    }
    // An empty record, then an airfield's creation message with a runway that is no number and
    // hangars of ids that name nothing, and a carrier's with the widest record.
    {
        std::vector<uint8_t> bytes(1124, 0);
        cBitWriter writer{bytes.data(), 1124};
        AirBaseCreateState().Write(writer);
        MAirfieldCreateMsg field;
        field.firstValue = std::numeric_limits<float>::quiet_NaN();
        field.secondValue = 1.0e30f;
        field.links = {{4095, 8191, 8191}, {1, 2, 3}};
        field.airBase.word = 63;
        field.airBase.slots.push_back({1023, 63, 15, 4095, 7});
        field.Write(writer);
        MMothershipCreateMsg carrier;
        carrier.airBase.word = 63;
        for (int32_t i = 0; i < 4; ++i)
            carrier.airBase.stock.push_back({1023, 255, 7});
        for (int32_t i = 0; i < 8; ++i)
            carrier.airBase.slots.push_back({20, 63, 15, 4095, 7});
        carrier.Write(writer);
        WriteSeed("creation_messages", bytes, writer);
    }
}
