#include "units/classes/VehicleClassRegistry.h"

#include "units/classes/IdReplacementTable.h"
#include "world/PlayerRecord.h"
#include "files/FileSystemX86.h"
#include "support/DebugLogCapture.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/air/PlaneGlobals.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassUsage.h"
#include "units/devices/DeviceClassRegistry.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kClasses =
    "VehicleClass = {\n"
    "  [3] = {Name = 'units.destroyer', Type = 'Destroyer', NumEngines = 2},\n"
    "  [5] = {Name = 'units.carrier', Type = 'MotherShip', Catapult = {LaunchedClass = 31}},\n"
    "  [7] = {Name = 'units.lander', Type = 'landingship'},\n"
    "  [8] = {Name = 'units.troopship', Type = 'Cargo', LandingShip = 7},\n"
    "  [9] = {Name = 'units.bomber', Type = 'LevelBomber'},\n"
    "  [10] = {Name = 'units.oldbomber', Type = 'Bomber'},\n"
    "  [11] = {Name = 'units.fort', Type = 'LandFort'},\n"
    "  [12] = {Name = 'units.hq', Type = 'CommandBuilding'},\n"
    "  [13] = {Name = 'units.truck', Type = 'LandVehicle', Catapult = {LaunchedClass = 32}},\n"
    "  [14] = {Name = 'units.loopa', Type = 'Cargo', LandingShip = 15},\n"
    "  [15] = {Name = 'units.loopb', Type = 'Cargo', LandingShip = 14},\n"
    "  [20] = {Name = 'units.haruna', Type = 'BattleShip'},\n"
    "  [31] = {Name = 'units.zero', Type = 'Fighter', Race = 1},\n"
    "  [32] = {Name = 'units.scout', Type = 'LargeReconPlane', Race = 4},\n"
    "  [40] = {Name = 'units.ship', Type = 'Destroyer', Equipments = {{[0] = 1}, {[0] = 2}, {[0] = 3}},\n"
    "          DefaultEquipment = 2},\n"
    "  [41] = {Name = 'units.selfship', Type = 'Cargo', LandingShip = 41},\n"
    "  [684] = {Type = 'Destroyer', LandingShip = 7},\n"
    "  [1000] = {Name = 'units.far', Type = 'Submarine'},\n"
    "}\n"
    "DeviceClass = {[1] = {Type = 'Single_Turning_Gun', Name = 'guns.small'},\n"
    "  [2] = {Type = 'Single_Turning_Gun', Name = 'guns.medium'}, [3] = {Type = 'Single_Turning_Gun', Name = "
    "'guns.big'}}\n";

class VehicleClassRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(script.Run(kClasses)); }
    void TearDown() override {
        ResetVehicleClasses();
        ClearVehicleClassPreload();
        GetIdReplacementTable()->ResetSubstitutions();
        ClearDeviceClasses();
    }

    // Makes the local player a member of the party.
    void SetLocalParty(int32_t party) {
        script.Game().SetLocalPlayerSlot(0);
        ASSERT_NE(script.Game().LocalPlayerRecord(), nullptr);
        script.Game().LocalPlayerRecord()->party = party;
    }

    cScriptErrorCapture errors;
    cGameScript script;
};

// An entity that answers one type id besides the entity's own.
class cTypedEntity : public SEntity {
public:
    explicit cTypedEntity(int32_t type) : type(type) {}
    bool IsType(int32_t code) const override { return code == type || SEntity::IsType(code); }

private:
    int32_t type;
};

} // namespace

TEST_F(VehicleClassRegistryTest, TheKindTable) {
    struct Case {
        const char* type;
        const char* className;
        int32_t typeId;
        int32_t category;
        std::vector<int32_t> kindOf;
    };
    const Case cases[] = {
        {"Destroyer", "MDestroyer", 7, 1, {4, 5, 6, 7}},
        {"cruiser", "MCruiser", 10, 4, {4, 5, 6, 10}},
        {"SUBMARINE", "MSubmarine", 8, 13, {4, 5, 6, 8}},
        {"MotherShip", "MMothership", 9, 0, {4, 5, 6, 9}},
        {"SmallReconPlane", "MSmallReconPlane", 21, 11, {4, 5, 15, 20, 21}},
        {"Fighter", "MPlaneFighter", 19, 10, {4, 5, 15, 19}},
        {"LevelBomber", "MPlaneBomber", 16, 7, {4, 5, 15, 16}},
        {"AirField", "MAirfield", 69, 16, {4, 5, 69}},
        {"CommandBuilding", "MCommandBuilding", 28, 15, {4, 5, 27, 28}},
        {"DummyTargetVehicle", "MDummyTarget", 53, 19, {4, 5, 53}},
    };
    for (const Case& c : cases) {
        const VehicleKind kind = FindVehicleKind(c.type);
        ASSERT_NE(kind, VehicleKind::None) << c.type;
        cRefPtr<MVehicleClass> made;
        made.Attach(CreateVehicleClassOfKind(kind));
        EXPECT_STREQ(made->GetClassName(), c.className);
        EXPECT_EQ(made->GetTypeId(), c.typeId) << c.type;
        EXPECT_EQ(made->GetCategory(), c.category) << c.type;
        std::vector<int32_t> kindOf;
        for (int32_t id = 0; id < 100; ++id)
            if (made->IsKindOf(id)) kindOf.push_back(id);
        EXPECT_EQ(kindOf, c.kindOf) << c.type;
    }
    EXPECT_EQ(FindVehicleKind("Bomber"), VehicleKind::None);
    EXPECT_EQ(FindVehicleKind(""), VehicleKind::None);
    // The family bases built without a kind answer their family.
    MShipClass ship(VehicleKind::None);
    EXPECT_EQ(ship.GetTypeId(), 6);
    EXPECT_TRUE(ship.IsKindOf(6));
    EXPECT_EQ(ship.GetCategory(), 19);
    MPlaneClass plane(VehicleKind::None);
    EXPECT_EQ(plane.GetTypeId(), 15);
    EXPECT_FALSE(plane.IsKindOf(6));
}

TEST_F(VehicleClassRegistryTest, AClassIsBuiltOnceAndMarksItsEntry) {
    MVehicleClass* destroyer = GetVehicleClass(3, true);
    ASSERT_NE(destroyer, nullptr);
    EXPECT_EQ(destroyer->ClassIndex(), 3);
    EXPECT_STREQ(destroyer->TypeName().CStr(), "Destroyer");
    EXPECT_EQ(destroyer->EngineCount(), 2);
    EXPECT_STREQ(destroyer->Name().CStr(), "units.destroyer");
    EXPECT_TRUE(destroyer->IsPrepared());
    EXPECT_EQ(destroyer->RefCount(), 1);
    EXPECT_EQ(script.Text("VehicleClass[3].ID"), "3");
    EXPECT_EQ(script.Text("VehicleClass[3].Got"), "true");
    // The second request does not read the table again.
    ASSERT_TRUE(script.Run("VehicleClass[3] = nil"));
    EXPECT_EQ(GetVehicleClass(3, true), destroyer);

    // "LevelBomber" is a kind; "Bomber" is none, though its entry is marked all the same.
    MVehicleClass* bomber = GetVehicleClass(9, false);
    ASSERT_NE(bomber, nullptr);
    EXPECT_STREQ(bomber->GetClassName(), "MPlaneBomber");
    EXPECT_EQ(GetVehicleClass(10, true), nullptr);
    EXPECT_EQ(script.Text("VehicleClass[10].Got"), "true");
    // A missing entry gives none.
    EXPECT_EQ(GetVehicleClass(4, true), nullptr);
    EXPECT_EQ(GetVehicleClassIfDefined(4), nullptr);
    EXPECT_EQ(GetVehicleClassIfDefined(20)->GetTypeId(), 13);
    // An entry without "NumEngines" has none.
    EXPECT_EQ(GetVehicleClass(20, true)->EngineCount(), 0);

    // Dropping the slot releases the class; the next request builds a new one.
    DropVehicleClass(9);
    EXPECT_EQ(GetIdReplacementTable()->GetClassSlot(9), nullptr);
    ASSERT_NE(GetVehicleClass(9, false), nullptr);
}

TEST_F(VehicleClassRegistryTest, AReplacedIndexGivesTheReplacementAndSavesTheRequest) {
    ASSERT_TRUE(GetIdReplacementTable()->Replace(3, 20));
    MVehicleClass* replaced = GetVehicleClass(3, true);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->ClassIndex(), 20);
    EXPECT_EQ(replaced->GetTypeId(), 13);
    EXPECT_EQ(GetVehicleClassSavedId(replaced), 3);
    EXPECT_EQ(GetVehicleClass(20, true), replaced);
    EXPECT_EQ(GetVehicleClassSavedId(nullptr), 0);
}

TEST_F(VehicleClassRegistryTest, IndicesOutsideTheIdArraysGiveNone) {
    for (const int32_t index : {-1, 2048, 1000000000, INT32_MIN}) {
        EXPECT_EQ(GetVehicleClass(index, true), nullptr) << index;
        EXPECT_EQ(GetVehicleClassIfDefined(index), nullptr) << index;
        MarkVehicleClassUsed(index, 0);
        DropVehicleClass(index);
        RequestVehicleClassPreload(index);
        CollectVehicleClassPreload(index);
        AddVehicleClassToPreload(index);
        EXPECT_FALSE(IsEnemyVehicleClass(index));
    }
    EXPECT_LE(GetIdReplacementTable()->ClassSlots().Count(), 1);
    EXPECT_TRUE(GetIdReplacementTable()->UsageFlags().empty());
    EXPECT_TRUE(GetVehicleClassPreloadList().empty());
    EXPECT_TRUE(GetVehicleClassPreloadRequests().empty());
    // The highest valid index works.
    ASSERT_TRUE(script.Run("VehicleClass[2047] = {Type = 'Cargo'}"));
    EXPECT_NE(GetVehicleClass(2047, true), nullptr);
}

TEST_F(VehicleClassRegistryTest, LandingShipChains) {
    // The landing ship loads first; a chain back to a class being built is cut.
    MVehicleClass* troopship = GetVehicleClass(8, true);
    ASSERT_NE(troopship, nullptr);
    EXPECT_NE(GetIdReplacementTable()->GetClassSlot(7), nullptr);

    cDebugLogCapture log;
    MVehicleClass* a = GetVehicleClass(14, true);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(GetIdReplacementTable()->GetClassSlot(15), nullptr);
    EXPECT_NE(GetVehicleClass(41, true), nullptr);
    EXPECT_TRUE(log.Has("VehicleClass 14: its landing-ship chain returns to it; no class\n"));
    EXPECT_TRUE(log.Has("VehicleClass 41: its landing-ship chain returns to it; no class\n"));
    EXPECT_TRUE(GetIdReplacementTable()->ClassLoads().building.empty());
    EXPECT_EQ(GetIdReplacementTable()->ClassLoads().nesting, 0);
}

namespace {

// The file-block lines of the captured log (the ship classes of the table also report refusals).
std::vector<std::string> FileBlockLines() {
    std::vector<std::string> blocks;
    for (const std::string& line : cDebugLogCapture::Lines())
        if (line.find("FileBlock") != std::string::npos) blocks.push_back(line);
    return blocks;
}

} // namespace

TEST_F(VehicleClassRegistryTest, FileBlocksOfClassLoads) {
    cFileSystemX86 fileSystem;
    // The tunings the ship and plane classes read are loaded before the log is watched.
    GetPlaneGlobals();
    GetShipGlobals();
    cDebugLogCapture log;
    // The carrier's block ends before its catapult's plane class loads, untraced.
    SetLocalParty(0);
    ASSERT_NE(GetVehicleClass(5, true), nullptr);
    ASSERT_NE(GetIdReplacementTable()->GetClassSlot(31), nullptr);
    EXPECT_EQ(FileBlockLines(), (std::vector<std::string>{"+FileBlock Class_5", "-FileBlock Class_5"}));
    EXPECT_TRUE(GetVehicleLogFlag());

    // Land vehicles, forts and command buildings load in no block of their own, nor do their
    // catapults.
    log.Clear();
    ASSERT_NE(GetVehicleClass(11, true), nullptr);
    ASSERT_NE(GetVehicleClass(12, true), nullptr);
    ResetVehicleClasses();
    ASSERT_NE(GetVehicleClass(13, true), nullptr);
    EXPECT_EQ(GetIdReplacementTable()->GetClassSlot(31), nullptr);
    EXPECT_TRUE(FileBlockLines().empty());

    // A plane class of side 1 seen by party 0 loads in its enemy block.
    ASSERT_NE(GetVehicleClass(31, true), nullptr);
    EXPECT_EQ(FileBlockLines().front(), "+FileBlock Class_enemy_31");

    // With the log flag off, a block is begun untraced.
    log.Clear();
    SetVehicleLogFlag(false);
    ASSERT_NE(GetVehicleClass(20, true), nullptr);
    SetVehicleLogFlag(true);
    EXPECT_TRUE(FileBlockLines().empty());
}

TEST_F(VehicleClassRegistryTest, FindByName) {
    // An entry's name builds its class; a built class is found first.
    MVehicleClass* haruna = FindVehicleClassByName("UNITS.HARUNA");
    ASSERT_NE(haruna, nullptr);
    EXPECT_EQ(haruna->ClassIndex(), 20);
    EXPECT_EQ(FindVehicleClassByName("units.haruna"), haruna);
    EXPECT_EQ(FindVehicleClassByName("units.nothing"), nullptr);
    EXPECT_EQ(FindVehicleClassByName("units.oldbomber"), nullptr);
}

TEST_F(VehicleClassRegistryTest, Equipments) {
    MVehicleClass* ship = GetVehicleClass(40, true);
    ASSERT_NE(ship, nullptr);
    ASSERT_EQ(ship->GetEquipmentCount(), 3);
    struct Case {
        int32_t number;
        int32_t mountClass;
        const char* name;
    };
    // 0 gives none even with a default; a number past the list gives the default.
    const Case cases[] = {
        {0, -1, ""}, {1, 1, "guns.small"}, {3, 3, "guns.big"}, {7, 2, "guns.medium"}, {-2, 2, "guns.medium"}};
    for (const Case& c : cases) {
        const MEquipment* equipment = ship->GetEquipment(c.number);
        if (c.mountClass < 0) {
            EXPECT_EQ(equipment, nullptr);
        } else {
            ASSERT_NE(equipment, nullptr) << c.number;
            EXPECT_EQ(equipment->front().mountClass, c.mountClass) << c.number;
        }
        EXPECT_STREQ(ship->GetEquipmentName(c.number).CStr(), c.name) << c.number;
    }
    ship->defaultEquipment = 4;
    EXPECT_EQ(ship->GetEquipment(7), nullptr);
}

TEST_F(VehicleClassRegistryTest, EntityType16Or22) {
    cTypedEntity bomber(16), scout(22), fighter(19);
    EXPECT_TRUE(IsEntityType16Or22(&bomber));
    EXPECT_TRUE(IsEntityType16Or22(&scout));
    EXPECT_FALSE(IsEntityType16Or22(&fighter));
    EXPECT_TRUE(IsNotEntityType16Or22(&fighter));
    EXPECT_FALSE(IsEntityType16Or22(nullptr));
}

TEST_F(VehicleClassRegistryTest, UsedFlagsAndBlockNames) {
    // Without a local player every plane is own.
    EXPECT_FALSE(IsEnemyVehicleClass(31));
    EXPECT_STREQ(GetVehicleClassBlockName(31).CStr(), "Class_own_31");
    EXPECT_STREQ(GetVehicleClassBlockName(3).CStr(), "Class_3");

    SetLocalParty(0);
    ResetVehicleClasses();
    // Race 4 is side 1: asking for the block name marks side 1 only.
    EXPECT_STREQ(GetVehicleClassBlockName(32).CStr(), "Class_enemy_32");
    EXPECT_EQ(GetIdReplacementTable()->UsageFlags()[32][1], 1);
    MarkVehicleClassUsed(32, 0);
    EXPECT_STREQ(GetVehicleClassBlockName(32).CStr(), "Class_own_32");
    // Sides other than 0 and 1 do nothing.
    MarkVehicleClassUsed(31, 2);
    EXPECT_TRUE(IsEnemyVehicleClass(31));
    // A local player of party 2 finds no plane used by its party.
    SetLocalParty(2);
    EXPECT_TRUE(IsEnemyVehicleClass(32));
    // Building a class with markUsed marks its side.
    SetLocalParty(1);
    ASSERT_NE(GetVehicleClass(9, true), nullptr);
    EXPECT_TRUE(IsEnemyVehicleClass(9));
    SetLocalParty(0);
    EXPECT_FALSE(IsEnemyVehicleClass(9));
    // The reset empties the flags.
    ResetVehicleClasses();
    EXPECT_TRUE(IsEnemyVehicleClass(9));
    // A ship built without markUsed leaves its side's byte alone; with it, side 0 (no Race) is marked.
    ASSERT_NE(GetVehicleClass(20, false), nullptr);
    EXPECT_TRUE(IsEnemyVehicleClass(20));
    ASSERT_NE(GetVehicleClass(3, true), nullptr);
    EXPECT_FALSE(IsEnemyVehicleClass(3));
}

TEST_F(VehicleClassRegistryTest, PreloadLists) {
    ASSERT_TRUE(script.Run("VehicleClass[20].Catapult = {LaunchedClass = 31}"));
    RequestVehicleClassPreload(684);
    RequestVehicleClassPreload(8);
    RequestVehicleClassPreload(20);
    RequestVehicleClassPreload(13);
    RequestVehicleClassPreload(8);
    EXPECT_EQ(GetVehicleClassPreloadRequests(), (std::vector<int32_t>{684, 8, 20, 13}));
    ExpandVehicleClassPreloadRequests();
    // 684 adds nothing, not even its landing ship; the troopship adds its landing ship first; the
    // battleship its catapult's class; the truck only itself.
    EXPECT_EQ(GetVehicleClassPreloadList(), (std::vector<int32_t>{7, 8, 20, 31, 13}));
    CollectVehicleClassPreload(7);
    EXPECT_EQ(GetVehicleClassPreloadList().size(), 5u);
    const std::vector<cString> names = GetVehicleClassPreloadBlockNames();
    ASSERT_EQ(names.size(), 5u);
    EXPECT_STREQ(names[3].CStr(), "Class_own_31");
    ClearVehicleClassPreload();
    EXPECT_TRUE(GetVehicleClassPreloadList().empty());
    EXPECT_TRUE(GetVehicleClassPreloadRequests().empty());
}

TEST_F(VehicleClassRegistryTest, ReleaseKeepsOnlyTheLoadedEntries) {
    ASSERT_NE(GetVehicleClass(3, true), nullptr);
    ASSERT_NE(GetVehicleClass(8, true), nullptr);
    ASSERT_TRUE(script.Run("VehicleClass[50] = {Type = 'Cargo', Got = 'yes'}"));
    ReleaseUnloadedVehicleClasses();
    EXPECT_EQ(script.Keys("VehicleClass"), "3,7,8");
    // A removed entry can no longer be built.
    EXPECT_EQ(GetVehicleClass(20, true), nullptr);
}
