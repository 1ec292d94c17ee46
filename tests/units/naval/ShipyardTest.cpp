// The shipyard: its stock and slots, launches through its hangars, its messages (checked against
// the yard's own slots and hangars), its scene set-up and its "_shipyard" table.
#include "units/naval/Shipyard.h"

#include "core/link/LinkRegistry.h"
#include "core/text/TextLexer.h"
#include "net/messages/ShipMsgs.h"
#include "script/ScriptTableWriter.h"
#include "script/proptree/PropTree.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/naval/Ship.h"
#include "units/classes/IdReplacementTable.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/classes/VehicleClassUsage.h"
#include "units/naval/WeaponGameUnit.h"
#include "units/weapons/UnitHelperBot.h"
#include "world/ObjectIds.h"
#include "world/WarningManager.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneLoader.h"
#include "world/scene/SceneMarkers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class HangarBuilding : public SGameEntity {
public:
    HangarBuilding() : SGameEntity(true, 0) { active = true; }
};

std::unique_ptr<CPropTree> Tree(const std::string& text) {
    auto tree = std::make_unique<CPropTree>();
    cTextLexer lexer(text.c_str(), static_cast<int32_t>(text.size()), "{}=:()");
    EXPECT_TRUE(tree->Parse(lexer, false, nullptr));
    return tree;
}

// A yard of two slots and one hangar whose launch path runs 100 m along +z; launched units are
// bare ships made by the test.
class ShipyardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(script.Run("VehicleClass = {\n"
                               "  [3] = {Name = 'units.boat', Type = 'Destroyer',\n"
                               "         Equipments = {{[0] = 1}, {[0] = 2}}, DefaultEquipment = 1},\n"
                               "  [5] = {Name = 'units.sub', Type = 'Submarine'},\n"
                               "}\n"));
        for (cVector3 p : {cVector3{0, 0, 0}, cVector3{0, 0, 100}, cVector3{0, 0, 400}})
            path.path.AddPoint(p);
        path.path.EnsureSegments();
        yard = std::make_unique<MShipyard>();
        yard->hangars.push_back({static_cast<uint16_t>(building.Id()), static_cast<uint16_t>(path.Id()), 0});
        yard->slots.assign(2, ShipyardSlot{});
        yard->creator = [this](MVehicleClass& vehicleClass, const cString& name, const cMatrix4& frame,
                               const CPropTree&) -> SEntity* {
            units.push_back(std::make_unique<MShip>());
            MShip& unit = *units.back();
            unit.SetVehicleClass(&vehicleClass);
            unit.SetName(name.CStr());
            unit.SetLocalMatrix(frame);
            return &unit;
        };
    }
    void TearDown() override {
        yard.reset();
        units.clear();
        ResetVehicleClasses();
        ClearVehicleClassPreload();
        GetIdReplacementTable()->ResetSubstitutions();
    }
    SEntity* UnitOf(int32_t slot) { return GetObjectById(yard->slots[static_cast<size_t>(slot)].entity); }
    // Moves the unit of the slot down its path, past the path's first point.
    void Sail(int32_t slot) {
        cMatrix4 away;
        away.SetTranslation({0.0f, 0.0f, 150.0f});
        UnitOf(slot)->SetLocalMatrix(away);
    }
    ShipyardSlotState State(int32_t slot) { return yard->slots[static_cast<size_t>(slot)].state; }

    cScriptErrorCapture errors;
    cGameScript script;
    GamePath path;
    HangarBuilding building;
    std::unique_ptr<MShipyard> yard;
    std::vector<std::unique_ptr<MShip>> units;
};

TEST_F(ShipyardTest, TwoSlotsShareOneHangarAndNamesComeInTurn) {
    yard->AddStock(3, 5, "One,Two,\"Three, the last\"");
    ASSERT_EQ(yard->stock.size(), 1u);
    EXPECT_EQ(yard->stock[0].names.size(), 3u);
    yard->ChangeSlotClass(0, true);
    yard->ChangeSlotClass(1, true);
    EXPECT_EQ(State(0), ShipyardSlotState::Chosen);
    EXPECT_EQ(yard->slots[0].equIdx, 1);
    EXPECT_EQ(yard->stock[0].count, 3);
    EXPECT_EQ(yard->GetAvailableCount(3), 5);

    // A launch from a free hangar reports the stock left of its class; an order that waits for
    // the hangar does not.
    WarningManager* warnings = GetWarningManager();
    const int32_t stockEvents = warnings->CountUnitEvents("stock", yard.get());
    yard->LaunchSlot(0, false);
    ASSERT_EQ(warnings->CountUnitEvents("stock", yard.get()), stockEvents + 1);
    EXPECT_EQ(warnings->UnitEvents().back().classIndex, 3);
    EXPECT_FLOAT_EQ(warnings->UnitEvents().back().value, static_cast<float>(yard->GetAvailableCount(3)));
    yard->LaunchSlot(1, false);
    EXPECT_EQ(warnings->CountUnitEvents("stock", yard.get()), stockEvents + 1);
    EXPECT_EQ(State(0), ShipyardSlotState::InHangar);
    EXPECT_EQ(State(1), ShipyardSlotState::Ordered);
    ASSERT_NE(UnitOf(0), nullptr);
    EXPECT_STREQ(UnitOf(0)->GetName(), "One");

    // The hangar stays busy while the unit is on the first stretch of its path.
    yard->Step(0.05f);
    EXPECT_EQ(State(1), ShipyardSlotState::Ordered);
    Sail(0);
    yard->Step(0.05f);
    EXPECT_EQ(State(0), ShipyardSlotState::Launched);
    EXPECT_EQ(State(1), ShipyardSlotState::InHangar);
    EXPECT_STREQ(UnitOf(1)->GetName(), "Two");

    // A deleted unit frees its slot; the next launches take the third name, then the first again.
    GetLinkRegistry()->NotifyDeleted(UnitOf(0));
    EXPECT_EQ(State(0), ShipyardSlotState::Empty);
    Sail(1);
    yard->Step(0.05f);
    std::vector<std::string> names;
    for (int32_t round = 0; round < 2; ++round) {
        yard->ChangeSlotClass(0, true);
        yard->LaunchSlot(0, false);
        ASSERT_EQ(State(0), ShipyardSlotState::InHangar) << round;
        names.push_back(UnitOf(0)->GetName());
        Sail(0);
        yard->Step(0.05f);
        GetLinkRegistry()->NotifyDeleted(UnitOf(0));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"\"Three, the last\"", "One"}));
    EXPECT_EQ(yard->stock[0].count, 1);
}

// The screens' and scripts' queries: copies of slots and stock (an empty record outside the lists),
// the living hangars, which a dead building leaves, and the yard's name.
TEST_F(ShipyardTest, QueriesCopySlotsAndStockAndListOnlyLivingHangars) {
    yard->AddStock(3, 2, "One");
    yard->ChangeSlotClass(1, true);
    EXPECT_EQ(yard->GetSlot(1).state, ShipyardSlotState::Chosen);
    EXPECT_EQ(yard->GetStockEntry(0).count, 1);
    EXPECT_EQ(yard->GetStockEntry(0).names.size(), 1u);
    for (int32_t outside : {-1, 2, 1000}) {
        EXPECT_EQ(yard->GetSlot(outside).state, ShipyardSlotState::Empty) << outside;
        EXPECT_EQ(yard->GetSlot(outside).vehicleClass, nullptr) << outside;
        EXPECT_EQ(yard->GetStockEntry(outside).count, 0) << outside;
    }
    // A second hangar without a building comes after the living one.
    yard->hangars.push_back({0, static_cast<uint16_t>(path.Id()), 0});
    std::vector<ShipyardHangar> living;
    yard->CollectLivingHangars(living);
    ASSERT_EQ(living.size(), 1u);
    EXPECT_EQ(living[0].object, building.Id());
    EXPECT_EQ(yard->GetFirstLivingHangarObject(), &building);
    building.deadMeat = true;
    living.clear();
    yard->CollectLivingHangars(living);
    EXPECT_TRUE(living.empty());
    EXPECT_EQ(yard->GetFirstLivingHangarObject(), nullptr);

    // Named by its class until it is given a name of its own.
    yard->SetVehicleClass(GetVehicleClass(3, false));
    EXPECT_STREQ(yard->GetGuiName(), "units.boat");
    yard->SetGuiName(cString("North yard"), 0);
    EXPECT_STREQ(yard->GetGuiName(), "North yard");
}

// Attackers aim at a living hangar building, given in the yard's own frame: of two the first is
// drawn (the draw's integer part lies below the count less one), a dead one is passed over, and
// with none left they aim at the yard's origin.
TEST_F(ShipyardTest, AttackersAimAtALivingHangarInTheYardsFrame) {
    HangarBuilding second;
    cMatrix4 at;
    at.SetTranslation({30.0f, 5.0f, -20.0f});
    building.SetLocalMatrix(at);
    at.SetTranslation({-70.0f, 0.0f, 40.0f});
    second.SetLocalMatrix(at);
    at.SetTranslation({100.0f, 0.0f, 200.0f});
    yard->SetLocalMatrix(at);
    yard->hangars.push_back({static_cast<uint16_t>(second.Id()), static_cast<uint16_t>(path.Id()), 0});
    cAimPointSource& source = *yard;
    for (int32_t i = 0; i < 20; ++i) {
        const cVector3 p = source.PickAimPoint({1, 1, 1}, {}, 1.0f, 1.0f, 1.0f, 1.0f);
        EXPECT_NEAR(p.x, -70.0f, 1e-3f);
        EXPECT_NEAR(p.y, 5.0f, 1e-3f);
        EXPECT_NEAR(p.z, -220.0f, 1e-3f);
    }
    building.deadMeat = true;
    const cVector3 p = source.PickAimPoint({}, {}, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(p.x, -170.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
    EXPECT_NEAR(p.z, -160.0f, 1e-3f);
    second.deadMeat = true;
    const cVector3 none = source.PickAimPoint({1, 1, 1}, {}, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(none.LengthSquared(), 0.0f);
    EXPECT_TRUE(source.IsAimPointValid({}));
}

// Orders reach the yard's weapons: a target to fire at, and the orders that clear it.
TEST_F(ShipyardTest, TheYardTakesAFireTargetAndClearsIt) {
    yard->gameUnitPart = std::make_unique<MWeaponGameUnit>(yard.get(), true);
    // A network entity: the order travels as a message naming it.
    MShip enemy;
    yard->ExecuteOrder("settarget", &enemy);
    EXPECT_EQ(yard->gameUnitPart->GetFireTarget(), &enemy);
    EXPECT_TRUE(yard->gameUnitPart->FireTargetIsPrimary());
    yard->ExecuteOrder("moveto", nullptr);
    EXPECT_EQ(yard->gameUnitPart->GetFireTarget(), &enemy);
    for (const char* clearing : {"cleartarget", "clearorders"}) {
        yard->ExecuteOrder("settarget", &enemy);
        yard->ExecuteOrder(clearing, nullptr);
        EXPECT_EQ(yard->gameUnitPart->GetFireTarget(), nullptr) << clearing;
    }
    yard->gameUnitPart.reset();
}

TEST_F(ShipyardTest, ClassesStepThroughTheStockAndEquipmentThroughItsValues) {
    yard->AddStock(3, 1, nullptr);
    yard->AddStock(5, 0, nullptr);
    yard->AddStock(5, 2, "ignored");
    ASSERT_EQ(yard->stock.size(), 2u);
    EXPECT_EQ(yard->stock[1].count, 2);
    EXPECT_TRUE(yard->stock[1].names.empty());
    // Back from Empty starts at the last entry; forward past the last empties the slot.
    yard->ChangeSlotClass(0, false);
    EXPECT_EQ(yard->slots[0].vehicleClass, GetVehicleClass(5, false));
    yard->ChangeSlotClass(0, true);
    EXPECT_EQ(State(0), ShipyardSlotState::Empty);
    EXPECT_EQ(yard->stock[1].count, 2);
    yard->ChangeSlotClass(0, true);
    EXPECT_EQ(yard->slots[0].vehicleClass, GetVehicleClass(3, false));
    std::vector<int32_t> seen;
    for (int32_t i = 0; i < 4; ++i) {
        yard->ChangeSlotEquipment(0, true);
        seen.push_back(yard->slots[0].equIdx);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 0, 1, 2}));
    yard->ChangeSlotEquipment(0, false);
    EXPECT_EQ(yard->slots[0].equIdx, 1);

    yard->RemoveStock(5, 7);
    EXPECT_EQ(yard->stock[1].count, 0);
    yard->RemoveStock(99, 1);
}

TEST_F(ShipyardTest, MessagesOutsideTheYardAndLaunchesWithoutStockOrHangarChangeNothing) {
    yard->AddStock(3, 2, "A");
    // Slot 3 of a two-slot yard, and a spawn into hangar 7 of a one-hangar yard.
    MShipyardChangeSlotClassMsg change;
    change.slot = 3;
    change.flag = true;
    EXPECT_TRUE(yard->HandleMessage(change));
    MShipyardLaunchSlotMsg launch;
    launch.slot = 3;
    EXPECT_TRUE(yard->HandleMessage(launch));
    MShipyardSpawnMsg spawn;
    spawn.slot = 1;
    spawn.value = 7;
    spawn.spawnedId = static_cast<uint16_t>(building.Id());
    EXPECT_TRUE(yard->HandleMessage(spawn));
    for (int32_t slot : {0, 1})
        EXPECT_EQ(State(slot), ShipyardSlotState::Empty);
    EXPECT_EQ(yard->stock[0].count, 2);
    EXPECT_EQ(yard->hangars[0].entity, 0);

    // A class without a stock entry, and a yard without hangars, launch nothing.
    yard->slots[0].state = ShipyardSlotState::Chosen;
    yard->slots[0].vehicleClass = GetVehicleClass(5, false);
    yard->LaunchSlot(0, false);
    EXPECT_EQ(State(0), ShipyardSlotState::Chosen);
    yard->ChangeSlotClass(1, true);
    yard->hangars.clear();
    yard->LaunchSlot(1, false);
    EXPECT_EQ(State(1), ShipyardSlotState::Chosen);
    EXPECT_TRUE(units.empty());
}

TEST_F(ShipyardTest, AYardFromTheSceneRunsItsWeaponDirectorButNotOnAClient) {
    yard->ArmFromScene();
    ASSERT_NE(yard->directorBot, nullptr);
    yard->SetSkillLevel(3);
    EXPECT_EQ(yard->directorBot->SkillLevel(), 3);
    MUnitHelperBot* director = yard->directorBot.get();
    yard->ArmFromScene();
    EXPECT_EQ(yard->directorBot.get(), director);

    script.Game().world.session.SetMode(MMultiPlayer::kModeClient);
    MShipyard copy;
    copy.ArmFromScene();
    EXPECT_EQ(copy.directorBot, nullptr);
    script.Game().world.session.SetMode(MMultiPlayer::kModeNone);
}

TEST_F(ShipyardTest, TheStockClassesAreMarkedUsedByTheYardsPartyAndJoinTheScenesClasses) {
    // Twenty stock subtrees are looked at (the yard itself keeps only twelve); a zero or hostile
    // "Type" is passed over.
    std::unique_ptr<CPropTree> scene = Tree("{ Party = I 1; }");
    scene->SetTree("Stock 1", Tree("{ Count = I 2; Type = I 3; }"));
    scene->SetTree("Stock 2", Tree("{ Count = I 1; Type = I 0; }"));
    scene->SetTree("Stock 4", Tree("{ Count = I 1; Type = I -7; }"));
    scene->SetTree("Stock 15", Tree("{ Count = I 0; Type = I 5; }"));
    MSceneLoader* loader = GetSceneLoader();
    const std::vector<int32_t> before = loader->UsedClasses();
    MShipyard::MarkStockClassesUsed(*scene);

    std::vector<int32_t> added(loader->UsedClasses().begin() + static_cast<std::ptrdiff_t>(before.size()),
                               loader->UsedClasses().end());
    EXPECT_EQ(added, (std::vector<int32_t>{3, 5}));
    auto& flags = GetIdReplacementTable()->UsageFlags();
    ASSERT_GT(flags.size(), 5u);
    EXPECT_EQ(flags[3][1], 1);
    EXPECT_EQ(flags[5][1], 1);
    EXPECT_EQ(flags[3][0], 0);
}

TEST_F(ShipyardTest, SceneSetUpAndTheSaveTable) {
    // A stock entry without units and one of no class are skipped.
    std::unique_ptr<CPropTree> scene = Tree("{ NumSlots = I 1000000; }");
    scene->SetTree("Stock 1", Tree("{ Count = I 2; Type = I 3; Names = S \"A,B,,C\"; }"));
    scene->SetTree("Stock 2", Tree("{ Count = I 0; Type = I 5; }"));
    scene->SetTree("Stock 3", Tree("{ Count = I 4; Type = I 999; }"));
    yard->SetUpManagerCamera(*scene);
    EXPECT_EQ(yard->managerCamera.Translation().x, -30.0f);
    EXPECT_EQ(yard->managerCamera.Translation().y, 50.0f);
    EXPECT_EQ(yard->managerCamera.Translation().z, -100.0f);
    // It looks at the yard.
    const cVector3 forward = yard->managerCamera.Axis(2);
    EXPECT_NEAR(forward.x * 100.0f - forward.z * 30.0f, 0.0f, 1e-3f);
    EXPECT_GT(forward.z, 0.0f);

    yard->ReadStockAndSlots(*scene);
    EXPECT_EQ(yard->slots.size(), static_cast<size_t>(MShipyard::kMaxSlots));
    ASSERT_EQ(yard->stock.size(), 1u);
    ASSERT_EQ(yard->stock[0].names.size(), 3u);
    EXPECT_STREQ(yard->stock[0].names[2].CStr(), "C");

    std::unique_ptr<CPropTree> negative = Tree("{ NumSlots = I -3; }");
    yard->ReadStockAndSlots(*negative);
    EXPECT_TRUE(yard->slots.empty());

    // Saved and read back: the stock, the hangar and the slots.
    yard->AddStock(3, 2, "A,B,C");
    yard->stock[0].nameIdx = 2;
    yard->slots.assign(2, ShipyardSlot{});
    yard->hangars.push_back({static_cast<uint16_t>(building.Id()), static_cast<uint16_t>(path.Id()), 0});
    yard->ChangeSlotClass(1, true);
    yard->LaunchSlot(1, false);
    ASSERT_EQ(State(1), ShipyardSlotState::InHangar);
    // The command part's switches travel in "gameUnit".
    yard->gameUnitPart = std::make_unique<MWeaponGameUnit>(yard.get(), true);
    yard->gameUnitPart->torpedoEnabled = false;
    ASSERT_TRUE(script.Run("Saved = {}"));
    {
        cScriptTableWriter writer(script.Context().Globals().Field("Saved"));
        yard->Save(writer);
    }
    MShipyard copy;
    copy.gameUnitPart = std::make_unique<MWeaponGameUnit>(&copy, true);
    copy.ReadSaved(script.Context().Globals().Field("Saved").Field("_shipyard"));
    EXPECT_FALSE(copy.gameUnitPart->torpedoEnabled);
    EXPECT_TRUE(copy.gameUnitPart->artilleryEnabled);
    ASSERT_EQ(copy.stock.size(), yard->stock.size());
    EXPECT_EQ(copy.stock[0].count, yard->stock[0].count);
    EXPECT_EQ(copy.stock[0].nameIdx, yard->stock[0].nameIdx);
    EXPECT_STREQ(copy.stock[0].names[1].CStr(), "B");
    ASSERT_EQ(copy.slots.size(), 2u);
    EXPECT_EQ(copy.slots[1].state, ShipyardSlotState::InHangar);
    EXPECT_EQ(copy.slots[1].hangar, 0);
    EXPECT_EQ(copy.slots[1].entity, yard->slots[1].entity);
    EXPECT_EQ(copy.hangars[0].path, path.Id());

    // Saved indices outside the yard's lists are refused.
    ASSERT_TRUE(script.Run("Saved._shipyard.slotVec[1].hangarIndex = 5; Saved._shipyard.stockVec[0].nameIdx = 9"));
    MShipyard hostile;
    hostile.ReadSaved(script.Context().Globals().Field("Saved").Field("_shipyard"));
    EXPECT_EQ(hostile.slots[1].hangar, -1);
    EXPECT_EQ(hostile.stock[0].nameIdx, 0);
}

namespace {

// Scene entities found by name: the roots of a world of their own, unlinked again at the end.
class NamedRoots {
public:
    void Add(SEntity& entity, const char* name, const cVector3& at = {}) {
        entity.SetName(name);
        cMatrix4 m;
        m.SetTranslation(at);
        entity.SetLocalMatrix(m);
        entity.world = &world;
        world.AppendRoot(&entity);
        roots.push_back(&entity);
    }
    ~NamedRoots() {
        for (SEntity* entity : roots) {
            world.UnlinkRoot(entity);
            entity->world = nullptr;
        }
    }
    WorldOperator world;

private:
    std::vector<SEntity*> roots;
};

} // namespace

// A yard placed by the scene: its hangars until the first entry naming neither building nor path
// (one naming only a path that does not exist still takes its place), and its slots' first content, each
// taking one unit from the first stock entry of its class.
TEST_F(ShipyardTest, ASceneYardTakesItsHangarsAndItsSlotsFromTheScene) {
    MShip boat;
    NamedRoots scene;
    boat.SetVehicleClass(GetVehicleClass(3, true));
    scene.Add(building, "Dock A");
    scene.Add(path, "Path A");
    scene.Add(boat, "Old boat");
    yard->world = &scene.world;
    yard->hangars.clear();
    yard->slots.assign(4, ShipyardSlot{});
    yard->AddStock(3, 3, "X");
    yard->AddStock(5, 1, "");
    std::unique_ptr<CPropTree> properties = Tree("{}");
    properties->SetTree("Hangar 1", Tree("{ Object = S \"Dock A\"; Path = S \"Path A\"; }"));
    properties->SetTree("Hangar 2", Tree("{ Path = S \"No path\"; }"));
    properties->SetTree("Hangar 3", Tree("{ Object = S \"\"; }"));
    properties->SetTree("Hangar 4", Tree("{ Object = S \"Dock A\"; }"));
    properties->SetTree("Slot 1", Tree("{ Unit = R \"Old boat\"; }"));
    properties->SetTree("Slot 2", Tree("{ UnitClass = I 3; UnitEquipment = I 1; }"));
    properties->SetTree("Slot 3", Tree("{ UnitClass = I 5; }"));
    properties->SetTree("Slot 4", Tree("{ UnitClass = I 999; }"));
    yard->ReadHangarsAndSlots(*properties);

    ASSERT_EQ(yard->hangars.size(), 2u);
    EXPECT_EQ(yard->hangars[0].object, building.Id());
    EXPECT_EQ(yard->hangars[0].path, path.Id());
    EXPECT_EQ(yard->hangars[1].object, 0);
    EXPECT_EQ(yard->hangars[1].path, 0);
    EXPECT_FALSE(yard->IsHangarLiving(yard->hangars[1]));

    EXPECT_EQ(State(0), ShipyardSlotState::Launched);
    EXPECT_EQ(yard->slots[0].entity, boat.Id());
    EXPECT_EQ(yard->slots[0].equIdx, 0);
    EXPECT_EQ(yard->slots[0].hangar, -1);
    EXPECT_EQ(State(1), ShipyardSlotState::Chosen);
    EXPECT_EQ(yard->slots[1].vehicleClass, GetVehicleClass(3, true));
    EXPECT_EQ(yard->slots[1].equIdx, 1);
    EXPECT_EQ(State(2), ShipyardSlotState::Chosen);
    EXPECT_EQ(yard->slots[2].equIdx, 0);
    EXPECT_EQ(State(3), ShipyardSlotState::Empty) << "a class that does not exist";
    // Three boats less the launched one and the chosen one (which still counts as available);
    // the submarine's one is taken.
    EXPECT_EQ(yard->stock[0].count, 1);
    EXPECT_EQ(yard->GetAvailableCount(3), 2);
    EXPECT_EQ(yard->stock[1].count, 0);
    yard->world = nullptr;
}

// The manager camera from two named markers; markers closer than 1 m move the camera 1 m along x.
TEST_F(ShipyardTest, TheManagerCameraLooksFromItsMarkerAtTheOther) {
    HangarBuilding from;
    HangarBuilding to;
    NamedRoots scene;
    scene.Add(from, "Cam");
    scene.Add(to, "Look");
    yard->world = &scene.world;
    cMatrix4 at;
    at.SetTranslation({100.0f, 0.0f, 0.0f});
    yard->SetLocalMatrix(at);
    const struct {
        cVector3 cam, look, position, forward;
    } cases[] = {
        // In the yard's frame: 100 m off along x.
        {{100.0f, 20.0f, -50.0f}, {100.0f, 20.0f, 50.0f}, {0.0f, 20.0f, -50.0f}, {0.0f, 0.0f, 1.0f}},
        {{110.0f, 0.0f, 0.0f}, {110.5f, 0.0f, 0.0f}, {11.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        cMatrix4 m;
        m.SetTranslation(c.cam);
        from.SetLocalMatrix(m);
        m.SetTranslation(c.look);
        to.SetLocalMatrix(m);
        yard->SetUpManagerCamera(*Tree("{ ManagerCameraPos = S \"Cam\"; ManagerLookAtPos = S \"Look\"; }"));
        const cVector3 position = yard->managerCamera.Translation();
        const cVector3 forward = yard->managerCamera.Axis(2);
        EXPECT_NEAR((position - c.position).Length(), 0.0f, 1e-4f) << c.cam.x;
        EXPECT_NEAR((forward - c.forward).Length(), 0.0f, 1e-4f) << c.cam.x;
    }
    yard->world = nullptr;
}

TEST_F(ShipyardTest, ScriptsReadTheStockInOrderAndAYardWithoutHangarsFailsOrDies) {
    yard->AddStock(5, 1, "");
    yard->AddStock(3, 2, "A,B");
    yard->stock.push_back(ShipyardStockEntry{});
    ASSERT_TRUE(script.Run("T = {}"));
    yard->WriteStockTable(script.Context().Globals().Field("T"));
    ASSERT_TRUE(script.Run("assert(T[1].classid == 5 and T[1].count == 1)\n"
                           "assert(T[2].classid == 3 and T[2].count == 2)\n"
                           "assert(T[3].classid == -1 and T[3].count == 0 and T[4] == nil)"));

    // Its last hangar lost, a yard of a command building fails; one of its own dies.
    yard->maxHP = yard->hp = 100.0f;
    yard->active = true;
    MVehicle command;
    yard->commandBuilding = &command;
    yard->CheckHangars();
    EXPECT_FALSE(yard->inferiorFailure);
    building.deadMeat = true;
    yard->CheckHangars();
    EXPECT_TRUE(yard->inferiorFailure);
    EXPECT_FALSE(yard->killed);
    yard->commandBuilding = nullptr;
    yard->CheckHangars();
    EXPECT_TRUE(yard->killed);
}

TEST_F(ShipyardTest, AYardFromTheSceneTakesItsCrewSkill) {
    yard->SetPropertySource(std::make_unique<SEntityPropertySource>(Tree("{ Crew = I 3; }")));
    yard->Activate();
    EXPECT_EQ(yard->GetSkillLevel(), 5);
    ASSERT_NE(yard->directorBot, nullptr);
    EXPECT_EQ(yard->directorBot->SkillLevel(), 5);
}

} // namespace
