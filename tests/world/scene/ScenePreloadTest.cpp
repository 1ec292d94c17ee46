// The precache pass of the scene loader collects the vehicle classes a mission needs into the
// preload list, and the game hands their block archives to the file system.
#include "files/CachedLoadRecorder.h"
#include "files/FileSystemX86.h"
#include "support/GameScript.h"
#include "support/TempFolder.h"
#include "units/SceneUnits.h"
#include "units/classes/IdReplacementTable.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/classes/VehicleClassUsage.h"
#include "world/WorldParams.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kClasses = "VehicleClass = {\n"
                             "  [3] = {Type = 'Destroyer'},\n"
                             "  [5] = {Type = 'MotherShip', Catapult = {LaunchedClass = 31}},\n"
                             "  [7] = {Type = 'LandingShip'},\n"
                             "  [8] = {Type = 'Cargo', LandingShip = 7},\n"
                             "  [11] = {Type = 'LandFort'},\n"
                             "  [12] = {Type = 'landvehicle'},\n"
                             "  [13] = {Type = 'LandVehicle', Catapult = {LaunchedClass = 31}},\n"
                             "  [20] = {Type = 'BattleShip'},\n"
                             "  [31] = {Type = 'Fighter', Race = 1},\n"
                             "  [40] = {Type = 'Submarine'},\n"
                             "  [50] = {Type = 'Shipyard'},\n"
                             "  [684] = {Type = 'Destroyer', LandingShip = 7},\n"
                             "}\n";

SEntity* CreateNothing(int32_t, const char*, SEntity*, const cMatrix4&, CPropTree&, int32_t) {
    return nullptr;
}

class ScenePreloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(script.Run(kClasses));
        fileSystem.Mount(folder.Path().c_str(), ".", 0, true, -1);
        world.Init(0);
        loader->Reset();
        loader->SetWorld(&world);
        loader->SetUnitSource(&units);
        // The templates of the units: a generator of each kind, the ground units the precache
        // pass skips, a shipyard and a spawn point.
        loader->RegisterEntityType("ShipGen", 7, CreateNothing, nullptr);
        loader->RegisterEntityType("LandFort", 27, CreateNothing, nullptr);
        loader->RegisterEntityType("LandVehicle", 25, CreateNothing, nullptr);
        loader->RegisterEntityType("Shipyard", 70, CreateNothing, nullptr);
        loader->RegisterEntityType("SpawnPoint", 77, CreateNothing, nullptr);
        ClearVehicleClassPreload();
    }
    void TearDown() override {
        loader->Reset();
        loader->SetWorld(nullptr);
        loader->SetUnitSource(nullptr);
        ClearVehicleClassPreload();
        ResetVehicleClasses();
        GetIdReplacementTable()->ResetSubstitutions();
    }

    bool Precache(const std::string& text) {
        folder.Write("maps/bay.scn", text);
        return loader->Load(cString("maps/bay.scn"), 0, false, scene, cString(), true);
    }

    static std::string Unit(const char* name, const char* type, const std::string& properties) {
        return std::string("entity ") + name + " (" + type + ") { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; " +
               "properties { " + properties + " } } ";
    }

    cGameScript script;
    cTempFolder folder;
    cFileSystemX86 fileSystem;
    WorldOperator world;
    WorldParams scene;
    cSceneUnits units;
    MSceneLoader* loader = GetSceneLoader();
};

TEST_F(ScenePreloadTest, ThePrecachePassCollectsTheClassesOfTheScene) {
    struct sCase {
        const char* what;
        std::string text;
        std::vector<int32_t> preload;
    };
    const sCase cases[] = {
        {"a ship, then the landing-ship class before its transport",
         Unit("d", "ShipGen", "Type = I 3;") + Unit("t", "ShipGen", "Type = I 8;"),
         {3, 7, 8}},
        {"a carrier adds the class its catapult launches after itself", Unit("c", "ShipGen", "Type = I 5;"), {5, 31}},
        {"ground units and the never-preloaded class add nothing",
         Unit("f", "LandFort", "Type = I 11;") + Unit("v", "LandVehicle", "Type = I 13;") +
             Unit("x", "ShipGen", "Type = I 684;"),
         {}},
        {"a class met twice keeps its first place",
         Unit("a", "ShipGen", "Type = I 20;") + Unit("b", "ShipGen", "Type = I 3;") +
             Unit("c", "ShipGen", "Type = I 20;"),
         {20, 3}},
        // Requests join at the end of the pass, after every unit of the scene.
        {"the stocks of a shipyard follow the units",
         Unit("y", "Shipyard", "Type = I 50; \"Stock 1\" { Type = I 40; } \"Stock 2\" { Type = I 5; }") +
             Unit("d", "ShipGen", "Type = I 3;"),
         {50, 3, 40, 5, 31}},
        // The first traffic section ends the pass: the requests are collected there.
        {"nothing after the traffic section",
         Unit("y", "Shipyard", "Type = I 50; \"Stock 1\" { Type = I 40; }") + "traffic { } " +
             Unit("d", "ShipGen", "Type = I 3;"),
         {50, 40}},
        {"hostile class ids are skipped",
         Unit("a", "ShipGen", "Type = I -1;") + Unit("b", "ShipGen", "Type = I 2048;") +
             Unit("c", "ShipGen", "Type = I 1000000000;"),
         {}},
    };
    for (const sCase& c : cases) {
        ClearVehicleClassPreload();
        ASSERT_TRUE(Precache(c.text)) << c.what;
        EXPECT_EQ(GetVehicleClassPreloadList(), c.preload) << c.what;
    }
}

// The prepare operations of the scene's own templates mark the classes they bring in as used by
// the template's party (a spawn point: its Japanese stocks by side 1, its allied ones, numbered
// after them, by side 0), which is what later tells own planes from enemy ones.
TEST_F(ScenePreloadTest, PreparedClassesAreMarkedUsedByTheTemplatesParty) {
    WorldParams::RegisterEntityTypes();
    auto& flags = GetIdReplacementTable()->UsageFlags();
    flags.clear();
    ASSERT_TRUE(Precache(Unit("d", "DestroyerGen", "Type = I 3; Party = I 1;") +
                         Unit("c", "MotherShipGen", "Type = I 5; Party = I 0; \"PlaneStock 2\" { Type = I 13; }") +
                         Unit("q", "PlaneSquadronGen", "Type = I 20; Party = I 1;") +
                         Unit("s", "SpawnPoint",
                              "JapanList { \"Stock 1\" { Type = I 7; Count = I 1; } } "
                              "AlliedList { \"Stock 1\" { Type = I 12; Count = I 1; } "
                              "\"Stock 2\" { Type = I 40; Count = I 1; } }")));
    ASSERT_GT(flags.size(), 40u);
    const auto used = [&](int32_t id) { return std::vector<int>{flags[static_cast<size_t>(id)][0], flags[static_cast<size_t>(id)][1]}; };
    EXPECT_EQ(used(3), (std::vector<int>{1, 1})) << "its race's side and the generator's party";
    EXPECT_EQ(used(31)[0], 1) << "the carrier's catapult class (of side 1), for the carrier's party";
    EXPECT_EQ(used(13)[0], 1) << "a plane stock";
    EXPECT_EQ(used(20)[1], 1) << "a squadron's class";
    EXPECT_EQ(used(7)[1], 1) << "a Japanese stock";
    EXPECT_EQ(used(40), (std::vector<int>{1, 0})) << "an allied stock numbered after the Japanese";
    EXPECT_EQ(used(12), (std::vector<int>{0, 0})) << "allied stock 1 is not read while the Japanese list has one";
    flags.clear();
}

TEST_F(ScenePreloadTest, UsedClassesOfGroundUnitsAreNotPreloaded) {
    // The used-class list (classes of a single-play scene's units and of hidden generators' stocks)
    // is collected at the end of the precache pass, except ground units' classes.
    loader->AddUsedClass(12);
    loader->AddUsedClass(11);
    loader->AddUsedClass(40);
    loader->AddUsedClass(99);
    loader->PreloadUsedClasses();
    EXPECT_EQ(GetVehicleClassPreloadList(), (std::vector<int32_t>{40}));
}

TEST_F(ScenePreloadTest, SubstitutedClassesArePreloadedUnderTheirNewIndex) {
    ASSERT_TRUE(GetIdReplacementTable()->Replace(3, 20));
    ASSERT_TRUE(Precache(Unit("d", "ShipGen", "Type = I 3;")));
    EXPECT_EQ(GetVehicleClassPreloadList(), (std::vector<int32_t>{20}));
}

TEST_F(ScenePreloadTest, TheGameHandsTheBlockArchivesToTheFileSystem) {
    // An archive for the destroyer's block exists; the plane's does not.
    folder.Write("Class_3.mpak", "");
    ASSERT_TRUE(Precache(Unit("c", "ShipGen", "Type = I 5;") + Unit("d", "ShipGen", "Type = I 3;")));
    cCachedLoadRecorder* recorder = GetCachedLoadRecorder();
    recorder->FindClassArchives(GetVehicleClassPreloadBlockNames());
    std::vector<std::string> names;
    for (const cString& name : recorder->ClassArchives())
        names.push_back(name.CStr());
    // In the order of the preload list, as the file system names them; without a local player
    // every plane class is its own side's.
    EXPECT_EQ(names, (std::vector<std::string>{"class_5.mpak", "class_own_31.mpak", "class_3.mpak"}));
    // The next scene starts afresh.
    recorder->FindClassArchives({});
    EXPECT_TRUE(recorder->ClassArchives().empty());
}

} // namespace
