// The free attack of squadrons: the preference lists read from their data table (text keys, names
// matched exactly, the first match counting), the shipped file, the stance a squadron takes by its
// head order and switches, the list an attack order selects, the names of the stances, the margin
// a new target must beat, and the script's stance values against the squadron's two switches.
#include "units/air/squadron/FreeAttackController.h"
#include "units/air/squadron/FreeAttackTargetLists.h"

#include "support/TestPaths.h"
#include "ai/AiGroup.h"
#include "bindings/BindingGame.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "support/ScriptFolder.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Lists = FreeAttackTargetLists;

// The lists of the Lua text that defines AttackLists.
void LoadText(Lists& lists, const std::string& text) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBaseMath));
    ASSERT_EQ(context.DoString(text.c_str()), 0) << text;
    lists.LoadFrom(context.Globals().Field("AttackLists"));
}

std::string DataFile(const std::string& name) {
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An entity of the type that is also of the general kinds above it: a ship for the ship types
// (6 .. 14), a plane for the plane types (15 .. 23).
class TypedEntity : public SEntity {
public:
    explicit TypedEntity(int32_t typeCode) : code(typeCode) {}
    bool IsType(int32_t asked) const override {
        if (asked == code) return true;
        if (asked == EntityType::kShip) return code > 6 && code <= 14;
        if (asked == EntityType::kPlane) return code > 15 && code <= 23;
        return false;
    }

private:
    int32_t code;
};

int32_t PriorityOf(const Lists& lists, int32_t kind, int32_t typeCode) {
    TypedEntity entity(typeCode);
    return lists.Priority(kind, &entity);
}

} // namespace

TEST(FreeAttackTargetListsTest, EntriesAreReadUnderTextKeysByExactNameAndTheFirstMatchGivesTheRank) {
    Lists lists(false);
    LoadText(lists, R"lua(
AttackLists = {
  DepthCharge = { ["0"] = "SUBMARINE", ["1"] = "SUBMARIN", ["3"] = "DESTROYER", ["2"] = 14 },
  Strike = { "SUBMARINE", "DESTROYER" },
  DiveBomb = { ["0"] = "CRUISER", ["1"] = "SHIP", ["2"] = "BATTLESHIP", ["3"] = "DESTROYER", ["23"] = "CARGO",
               ["24"] = "MOTHERSHIP" },
  LevelBomb = { ["0"] = "ship", ["1"] = "LANDFORT" },
  FighterGun = { ["5"] = "FIGHTER" },
}
)lua");
    // A misspelt name keeps its place as -1; numbers are type codes; keys run "0" .. "23".
    EXPECT_EQ(lists.List(Lists::kDepthCharge), (std::vector<int32_t>{8, -1, 14, 7}));
    // Numeric Lua indices are no entries.
    EXPECT_TRUE(lists.List(Lists::kStrike).empty());
    // Names are matched with their case.
    EXPECT_EQ(lists.List(Lists::kLevelBomb), (std::vector<int32_t>{-1, 27}));
    EXPECT_EQ(lists.List(Lists::kFighterGun), (std::vector<int32_t>{19}));
    EXPECT_TRUE(lists.List(Lists::kTorpedoBomb).empty());
    EXPECT_EQ(lists.List(Lists::kDiveBomb).size(), 5u);

    const struct {
        int32_t kind;
        int32_t typeCode;
        int32_t priority;
    } rows[] = {
        {Lists::kDepthCharge, 8, 4},  // first of four
        {Lists::kDepthCharge, 14, 2}, // third of four
        {Lists::kDepthCharge, 7, 1},  // last of four
        {Lists::kDepthCharge, 13, 0}, // in no entry
        // A cruiser is a ship: its own entry (the first) counts, not the later "SHIP".
        {Lists::kDiveBomb, 10, 5},
        // A destroyer meets "SHIP" (second) before its own (fourth).
        {Lists::kDiveBomb, 7, 4},
        {Lists::kDiveBomb, 11, 4},
        {Lists::kDiveBomb, 9, 4}, // "MOTHERSHIP" under "24" was not read; "SHIP" matches it
        {Lists::kStrike, 8, 0},
        {-1, 8, 0},
        {Lists::kKindCount, 8, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PriorityOf(lists, row.kind, row.typeCode), row.priority) << row.kind << " / " << row.typeCode;
    EXPECT_EQ(lists.Priority(Lists::kDepthCharge, nullptr), 0);

    // A table that is not there leaves every list empty.
    LoadText(lists, "AttackLists = 5");
    EXPECT_TRUE(lists.List(Lists::kDepthCharge).empty());
}

TEST(FreeAttackTargetListsTest, TheSharedListsComeFromTheShippedFile) {
    cScriptFolder folder;
    folder.Write("Scripts/global/luaQK_init.lua", DataFile("global/luaqk_init.lua"));
    folder.Write("Scripts/datatables/SquadronFreeAttackTargets.lua",
                 DataFile("datatables/squadronfreeattacktargets.lua"));
    const Lists* lists = GetFreeAttackTargetLists();
    ASSERT_NE(lists, nullptr);
    for (int32_t kind = 0; kind < Lists::kKindCount; ++kind) {
        EXPECT_FALSE(lists->List(kind).empty()) << Lists::KindKey(kind);
        for (int32_t code : lists->List(kind))
            EXPECT_GT(code, 0) << Lists::KindKey(kind);
    }
    EXPECT_EQ(PriorityOf(*lists, Lists::kDepthCharge, 8), 1);
    EXPECT_GT(PriorityOf(*lists, Lists::kTorpedoBomb, 13), PriorityOf(*lists, Lists::kTorpedoBomb, 7));
    EXPECT_EQ(GetFreeAttackTargetLists(), lists);
}

TEST(FreeAttackControllerTest, TheStanceFollowsTheHeadOrderTheWeaponsAndTheSwitches) {
    using C = FreeAttackController;
    const UnitOrderKinds& k = g_orderKinds;
    const struct {
        C::StanceInputs in;
        C::Stance stance;
    } rows[] = {
        {{false, &k.moveto, false, true, true, true}, C::kFreeFire},
        {{false, &k.stop, false, true, true, false}, C::kPatrol},
        {{false, &k.moveonpath, false, true, true, false}, C::kPatrol},
        // Any other head order holds fire, as does an empty queue; the head order decides also
        // while an internal order drives.
        {{false, &k.divebomb, false, true, true, true}, C::kHoldFire},
        {{false, &k.dogfight, true, true, true, true}, C::kHoldFire},
        {{false, nullptr, false, true, true, true}, C::kHoldFire},
        {{false, &k.moveto, true, true, true, true}, C::kFreeFire},
        // Nothing to attack with, or no free switch.
        {{false, &k.moveto, false, false, true, true}, C::kHoldFire},
        {{false, &k.moveto, false, true, false, true}, C::kHoldFire},
        // A kamikaze without pilot guns always attacks freely.
        {{true, &k.divebomb, true, false, false, false}, C::kFreeFire},
    };
    int32_t i = 0;
    for (const auto& row : rows)
        EXPECT_EQ(C::ChooseStance(row.in), row.stance) << "row " << i++;
}

TEST(FreeAttackControllerTest, AnAttackOrderSelectsItsListAndTheGunsGoByTheLeadersKind) {
    using C = FreeAttackController;
    const UnitOrderKinds& k = g_orderKinds;
    const struct {
        const UnitOrderType* order;
        bool fighterLike;
        int32_t list;
    } rows[] = {
        {&k.levelbomb, false, Lists::kLevelBomb},
        {&k.divebomb, false, Lists::kDiveBomb},
        {&k.torpedo, false, Lists::kTorpedoBomb},
        {&k.depthcharge, false, Lists::kDepthCharge},
        {&k.kamikaze, false, Lists::kKamikaze},
        {&k.dropkamikaze, true, Lists::kKamikaze},
        {&k.rocket, false, Lists::kStrike},
        {&k.dogfight, true, Lists::kFighterGun},
        {&k.strafe, true, Lists::kFighterGun},
        {&k.dogfight, false, Lists::kNonFighterGun},
        {&k.strafe, false, Lists::kNonFighterGun},
        {&k.moveto, true, -1},
        {nullptr, true, -1},
    };
    for (const auto& row : rows)
        EXPECT_EQ(C::ListForOrder(row.order, row.fighterLike), row.list) << (row.order ? row.order->GetName() : "none");
}

TEST(FreeAttackControllerTest, OnlyItsOwnStancesHaveNamesAndANewTargetMustBeatTheKeptOneByMoreThanTheMargin) {
    FreeAttackController controller(nullptr, nullptr);
    using C = FreeAttackController;
    EXPECT_STREQ(controller.FireStanceName(&controller.StanceObject(C::kFreeFire)), "FreeFire");
    EXPECT_STREQ(controller.FireStanceName(&controller.StanceObject(C::kHoldFire)), "HoldFire");
    EXPECT_STREQ(controller.FireStanceName(&controller.StanceObject(C::kPatrol)), "FreeFire_Patrol");
    // A stance of the same kind that is not the controller's own has no name.
    HoldFireStance other;
    EXPECT_STREQ(controller.FireStanceName(&other), "Impossible");
    EXPECT_STREQ(controller.FireStanceName(nullptr), "Impossible");
    // Hold fire never picks.
    EXPECT_STREQ(controller.FireStanceName(controller.CurrentStance()), "HoldFire");
    EXPECT_FALSE(controller.StanceObject(C::kHoldFire).IsActive());
    EXPECT_EQ(controller.PickTarget(), nullptr);
    EXPECT_TRUE(controller.StanceObject(C::kFreeFire).PrefersAttack());
    EXPECT_FALSE(controller.StanceObject(C::kPatrol).PrefersAttack());

    EXPECT_FALSE(C::Replaces(3.25f, 3.25f));
    EXPECT_FALSE(C::Replaces(3.25f + C::kKeepMargin, 3.25f));
    EXPECT_TRUE(C::Replaces(3.4f, 3.25f));
    EXPECT_FALSE(C::Replaces(3.2f, 3.25f));
}

TEST(FreeAttackControllerTest, TheScriptsStanceValuesSetAndReadTheSquadronsTwoSwitches) {
    cBindingGame script;
    auto* squadron = script.Adopt(new MPlaneSquadron(), "patrol", EntityType::kPlaneSquadron, {0, 400, 0});
    squadron->Activate();
    MSquadronGameUnit* unit = squadron->GameUnit();
    ASSERT_NE(unit, nullptr);
    // Not a fighter class and no "Behaviour" 0: the chase switch alone.
    EXPECT_FALSE(unit->fireStanceFree);
    EXPECT_TRUE(unit->fireStanceChase);
    const struct {
        int32_t value;
        bool free;
        bool chase;
        int32_t readBack;
    } rows[] = {
        {2, true, true, 2}, {1, true, false, 1}, {3, false, true, 3}, {0, false, true, 3}, {7, false, false, 0},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(script.Run("UnitSetFireStance(patrol, " + std::to_string(row.value) + ")")) << script.lastError;
        EXPECT_EQ(unit->fireStanceFree, row.free) << row.value;
        EXPECT_EQ(unit->fireStanceChase, row.chase) << row.value;
        ASSERT_TRUE(script.Run("stance = UnitGetFireStance(patrol)")) << script.lastError;
        ASSERT_TRUE(script.Run("assert(stance == " + std::to_string(row.readBack) + ", tostring(stance))"))
            << row.value << ": " << script.lastError;
    }
    // The named hold fire reads the stance the squadron's way too: the chase switch stays.
    ASSERT_TRUE(script.Run("UnitFreeAttack(patrol) UnitHoldFire(patrol)")) << script.lastError;
    EXPECT_FALSE(unit->fireStanceFree);
    EXPECT_TRUE(unit->fireStanceChase);
    // A plain entity has no command part: left alone, no answer.
    script.Add("buoy");
    ASSERT_TRUE(script.Run("UnitSetFireStance(buoy, 2); assert(UnitGetFireStance(buoy) == nil)")) << script.lastError;
}

TEST(FreeAttackControllerTest, ThePatrolGuardsTheHeadOrdersPointAndWeighsTheWayBackToIt) {
    cBindingGame script;
    auto* squadron = script.Adopt(new MPlaneSquadron(), "patrol", EntityType::kPlaneSquadron, {0, 400, 0});
    squadron->Activate();
    MSquadronGameUnit* unit = squadron->GameUnit();
    ASSERT_NE(unit, nullptr);
    GetPlaneGlobals()->pilot.general.guardDist = 800.0f;
    unit->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{1000.0f, 0.0f, 0.0f}));
    ASSERT_EQ(unit->orders[0].type, &g_orderKinds.moveto);
    FreeAttackController& controller = unit->FreeAttack();
    const FireStance& patrol = controller.StanceObject(FreeAttackController::kPatrol);
    const FireStance& freeFire = controller.StanceObject(FreeAttackController::kFreeFire);
    const FireStance& holdFire = controller.StanceObject(FreeAttackController::kHoldFire);
    const struct {
        float x;
        bool accepted;
    } rows[] = {{1500.0f, true}, {1799.0f, true}, {1800.0f, false}, {1900.0f, false}, {400.0f, true}};
    for (const auto& row : rows) {
        SEntity* ship = script.Add(("ship" + std::to_string(static_cast<int>(row.x))).c_str(), EntityType::kShip,
                                   {row.x, 0.0f, 0.0f});
        EXPECT_EQ(patrol.Accept(ship), row.accepted) << row.x;
        // Without the guard only the group's exclusion counts.
        EXPECT_TRUE(freeFire.Accept(ship)) << row.x;
    }
    // 1000 across, 400 down, 600 aside: sqrt(1520000) from the squadron, 600 more to the point.
    SEntity* cruiser = script.Add("cruiser", EntityType::kShip, {1000.0f, 0.0f, 600.0f});
    const float away = std::sqrt(1520000.0f);
    EXPECT_NEAR(static_cast<const ListFireStance&>(freeFire).TargetDistance(cruiser), away, 0.01f);
    EXPECT_NEAR(static_cast<const ListFireStance&>(patrol).TargetDistance(cruiser), away + 300.0f, 0.01f);
    // A group kept out of free attacks is accepted by no stance.
    AiGroup group;
    group.excludedFromAttack = true;
    cruiser->aiGroup = &group;
    EXPECT_FALSE(patrol.Accept(cruiser));
    EXPECT_FALSE(freeFire.Accept(cruiser));
    EXPECT_FALSE(holdFire.Accept(cruiser));
    cruiser->aiGroup = nullptr;
    // Without a head order there is no point to guard: the way back is the way out again.
    unit->ClearAllOrders();
    ASSERT_EQ(unit->orders[0].type, nullptr);
    EXPECT_TRUE(patrol.Accept(script.Add("far", EntityType::kShip, {9000.0f, 0.0f, 0.0f})));
    EXPECT_NEAR(static_cast<const ListFireStance&>(patrol).TargetDistance(cruiser), 1.5f * away, 0.01f);
}
