// The class archives the 3-D unit view reads, as tools/make-class-archives.py makes them from the
// demo data (tools/make-demo-media.sh runs it): every class the units library lists has one, read
// by the game's own archive reader, holding the class's model and the model of each gun its
// platforms mount, byte for byte as the model files on disk (an archive left from an older model
// would show that model). The class tables are run by the real Lua, so the tool's own reading of
// them is checked too.
#include "support/FileHelpers.h"
#include "support/TestPaths.h"
#include "files/FileSystemX86.h"
#include "files/PakArchive.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadDataFile(const std::string& name) {
    std::ifstream file(VARDECK_SOURCE_PATH("/data/") + name, std::ios::binary);
    std::ostringstream all;
    all << file.rdbuf();
    return file ? all.str() : std::string("<none>");
}

} // namespace

TEST(ClassArchivesTest, EveryListedUnitHasAnArchiveOfItsCurrentModelAndGuns) {
    cScriptContext lua;
    ASSERT_TRUE(lua.Open(cScriptContext::kMaskBaseTable));
    for (const char* script : {"scripts/datatables/unitlib.lua", "scripts/datatables/autoload/vehicleclass.lua",
                               "scripts/datatables/autoload/deviceclass.lua"})
        ASSERT_EQ(lua.DoString(ReadDataFile(script).c_str()), 0) << script;
    const cScriptValue vehicles = lua.Globals().Field("VehicleClass");
    const cScriptValue devices = lua.Globals().Field("DeviceClass");

    // The classes the library lists, group by group.
    std::set<int32_t> listed;
    const cScriptValue library = lua.Globals().Field("UnitLib");
    ASSERT_TRUE(library.IsTable());
    cScriptValue groupKey, group;
    for (bool more = library.First(groupKey, group); more; more = library.Next(groupKey, group)) {
        if (!group.IsTable()) continue;
        cScriptValue itemKey, item;
        for (bool items = group.First(itemKey, item); items; items = group.Next(itemKey, item))
            if (item.IsTable() && item.Field("VehicleClass").IsNumber()) listed.insert(item.Field("VehicleClass").ToInt());
    }
    // The demo's library: ships, the submarine, aircraft, installations and land vehicles.
    ASSERT_GE(listed.size(), 10u);
    ASSERT_TRUE(listed.count(3) && listed.count(9) && listed.count(12) && listed.count(20));

    cFileSystemX86 files;
    files.AddDeviceFactory(cPakArchiveFactory::GetOrCreate());
    ASSERT_NE(files.Mount(cString(VARDECK_SOURCE_PATH("/data/")), cString("."), 0, true, -1), nullptr);
    int32_t deviceId = 40;
    for (const int32_t classId : listed) {
        SCOPED_TRACE("class " + std::to_string(classId));
        const cScriptValue entry = vehicles.Index(classId);
        ASSERT_TRUE(entry.IsTable());
        std::vector<std::string> models = {entry.Field("Mesh").ToString()};
        const cScriptValue platforms = entry.Field("Platforms");
        cScriptValue slot, platform;
        if (platforms.IsTable())
            for (bool more = platforms.First(slot, platform); more; more = platforms.Next(slot, platform)) {
                const cScriptValue gun = platform.Field("Gun");
                int32_t device = 0;
                if (!gun.IsTable() || !gun.Index(1).GetWholeNumber(device)) continue;
                if (devices.Index(device).Field("Mesh").IsString())
                    models.push_back(devices.Index(device).Field("Mesh").ToString());
            }
        const std::string path = "mpak/Class_" + std::to_string(classId) + ".mpak";
        auto* archive =
            static_cast<cPakArchive*>(files.Mount(cString(path.c_str()), cString("."), 101, false, deviceId++));
        ASSERT_NE(archive, nullptr) << path << " (tools/make-demo-media.sh makes it)";
        for (const std::string& model : models) {
            cRefPtr<cFile> file = Adopt(archive->OpenFile(cString(model.c_str()), cFileArchive::kModeRead));
            ASSERT_NE(file.Get(), nullptr) << model;
            EXPECT_TRUE(ContentOf(file.Get()) == ReadDataFile(model)) << model << " differs from the file on disk";
        }
        // Nothing else: the archive is the class's models and no stale leftovers.
        EXPECT_LE(archive->EntryCount(), static_cast<int32_t>(models.size()));
    }
    lua.Close();
}
