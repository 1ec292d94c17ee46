// Writes the seed corpora of the fuzz targets FuzzUnitMessages (the order messages) and
// FuzzPathMessages (the path messages). Run by hand with --gtest_also_run_disabled_tests.
#include "core/BitWriter.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/GroundMsgs.h"
#include "units/UnitOrderType.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

struct cSeedFile {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(1124, 0);
    cBitWriter writer{bytes.data(), 1124};

    void Add(MMultiMsg& message) { message.Write(writer); }
    void Save(const char* target, const char* name) {
        const std::filesystem::path folder = std::filesystem::path(VARDECK_SOURCE_DIR) / "tests/fuzz/corpus" / target;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), writer.GetBytesUsed());
    }
};

TEST(OrderFuzzSeeds, DISABLED_WriteFuzzSeeds) {
    {
        cSeedFile orders;
        MGameUnitAttrMsg mask;
        mask.attribute = 2;
        mask.value = 300;
        orders.Add(mask);
        for (int32_t i = 0; i < 3; ++i) {
            MGameUnitSetCmdMsg set;
            set.flag = i != 1;
            set.orderId = static_cast<uint32_t>(i == 2 ? g_orderKinds.cruise.Id() : g_orderKinds.moveto.Id());
            set.target.SetPoint({100.0f * static_cast<float>(i), 0, 50});
            set.value = 2.5f;
            orders.Add(set);
        }
        for (float x : {0.0f, 300.0f, 600.0f}) {
            MGameUnitAddUserPathPointMsg point;
            point.hasPoint = true;
            point.point = {x, 0, x};
            orders.Add(point);
        }
        MGameUnitSetCurPathIndexMsg index;
        index.pathIndex = 1;
        orders.Add(index);
        MGameUnitMoveOnPathMsg move(4097, 3, 6);
        orders.Add(move);
        MGameUnitClearCmdMsg clear;
        clear.flag = true;
        clear.value = 15;
        orders.Add(clear);
        clear.value = 1;
        orders.Add(clear);
        clear.flag = false;
        orders.Add(clear);
        orders.Save("FuzzUnitMessages", "order_messages");
    }
    {
        cSeedFile paths;
        MPathCreateMsg create;
        create.points = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}};
        paths.Add(create);
        MPathAddMsg add;
        add.point = {0, 0, 100};
        paths.Add(add);
        MPathInsertMsg insert;
        insert.pointIndex = 1;
        insert.point = {50, 0, -10};
        paths.Add(insert);
        MPathSetMsg set;
        set.pointIndex = 4;
        set.point = {0, 0, 0};
        paths.Add(set);
        MPathDeleteMsg erase;
        erase.pointIndex = 0x80000000u;
        paths.Add(erase);
        erase.pointIndex = 2;
        paths.Add(erase);
        paths.Save("FuzzPathMessages", "path_edits");
    }
}

} // namespace
