// The strategic AI's view of a small world: party presence around a point, the units a party can
// field as value records, move orders, capture weights, attack priorities and power-up ratings.
// The units are stand-ins that answer the type codes they are given; the parameter block weighs a
// destroyer 3, a cargo ship 2, a land fort 4 and a command building 5.
#include "ai/AiGroup.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/strategy/AiUnitDesc.h"
#include "ai/strategy/CaptureWeight.h"
#include "ai/strategy/PowerupValue.h"
#include "ai/strategy/UnitCollection.h"
#include "ai/strategy/VehicleVsTable.h"

#include "core/math/Matrix4.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/naval/ShipGlobals.h"
#include "units/Vehicle.h"
#include "units/buildings/CommandBuilding.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/PowerupManager.h"
#include "world/entity/Entity.h"
#include "world/entity/TargetingRules.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneMarkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr const char* kWorldParams =
    "local m = { UnitWeights = { Destroyer = 3, Cargo = 2, Landfort = 4, CommandBuilding = 5, TBoat = 1 },\n"
    "  AttackerVSTarget = { ValueRandomMul = {1, 1} },\n"
    "  Constants = { Capture_ArriveToRangeTime = %s } }\n"
    "HighLvlAIGlobals = { IslandCaptureParams_Rookie = m, IslandCaptureParams_Regular = m }";

constexpr int32_t kDestroyer = 7;
constexpr int32_t kCargo = 11;
constexpr int32_t kLandVehicle = 25;

// A unit that answers the vehicle code and the codes it is given (the first is its own).
class StandInUnit : public MVehicle {
public:
    StandInUnit(std::vector<int32_t> codeList, int32_t side, const cVector3& at) : codes(std::move(codeList)) {
        SetTypeCode(codes.front());
        party = side;
        Place(at);
    }
    bool IsType(int32_t code) const override {
        return code == 0 || code == EntityType::kVehicle || std::find(codes.begin(), codes.end(), code) != codes.end();
    }
    float GetHealth() override { return health; }
    void Place(const cVector3& at) {
        cMatrix4 m = cMatrix4::Identity();
        m.SetTranslation(at);
        SetWorldMatrix(m);
    }

    float health = 1.0f;

private:
    std::vector<int32_t> codes;
};

// Keeps everything it makes in the world's list of game entities.
class StrategicWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.worldObjects = std::make_unique<WorldOperator>();
        Load("30");
        ASSERT_TRUE(script.Run("ship = {HP = 1000, MaxSpeed = 10, CapturePower = 5}\n"
                               "raft = {HP = 100}\n"
                               "boat = {HP = 100}"));
        destroyerClass = MakeClass(VehicleKind::Destroyer, "ship");
    }
    void TearDown() override {
        for (auto& unit : units)
            world.worldObjects->LeaveTypeList(EntityType::kGameEntity, unit.get());
        units.clear();
        ClearVehicleVsTable();
        ResetVehicleClasses();
        DestroyHighLvlAIGlobalsStore();
        DestroyShipGlobals();
    }

    void Load(const char* arriveTime) {
        char text[1024];
        std::snprintf(text, sizeof text, kWorldParams, arriveTime);
        folder.Write("Scripts/datatables/HighLvlAIGlobals.lua", text);
        DestroyHighLvlAIGlobalsStore();
        GetHighLvlAIGlobalsStore();
    }

    cRefPtr<MVehicleClass> MakeClass(VehicleKind kind, const char* entry) {
        cRefPtr<MVehicleClass> made;
        made.Attach(CreateVehicleClassOfKind(kind));
        made->LoadClass(script.Context().Globals().Field(entry));
        return made;
    }

    StandInUnit* Add(std::vector<int32_t> codes, int32_t side, const cVector3& at) {
        units.push_back(std::make_unique<StandInUnit>(codes, side, at));
        world.worldObjects->JoinTypeList(EntityType::kGameEntity, units.back().get());
        return units.back().get();
    }
    StandInUnit* AddDestroyer(int32_t side, const cVector3& at) {
        StandInUnit* unit = Add({kDestroyer, EntityType::kShip}, side, at);
        unit->SetVehicleClass(destroyerClass.Get());
        return unit;
    }

    cScriptFolder folder;
    cGameScript script;
    // Made after the game object's own world, so that it is the world the code under test reads.
    GameWorld world;
    cRefPtr<MVehicleClass> destroyerClass;
    std::vector<std::unique_ptr<StandInUnit>> units;
};

class EastOf : public AiAreaFilter {
public:
    explicit EastOf(float x) : x(x) {}
    bool Excludes(const cVector3& p) const override { return p.x > x; }

private:
    float x;
};

} // namespace

// Around the origin: a destroyer (3) at 4000 counts fully, one at 7000 half (halfway to 10000),
// one at 10000 not at all, and a land vehicle (no weight entry: 1) on the spot fully: 5.5. The
// other side's cargo ship (2) at 5000 counts 5/6: 5/3.
TEST_F(StrategicWorldTest, PresenceFadesBetweenTheTwoDistances) {
    AddDestroyer(0, {4000, 0, 0});
    AddDestroyer(0, {0, 0, 7000});
    AddDestroyer(0, {10000, 0, 0});
    Add({kLandVehicle}, 0, {0, 0, 0});
    Add({kCargo, EntityType::kShip}, 1, {0, 0, -5000});
    const struct {
        cVector3 point;
        int32_t party;
        float presence;
        float balance;
    } cases[] = {
        {{0, 0, 0}, 0, 5.5f, 5.5f - 5.0f / 3.0f},
        {{0, 0, 0}, 1, 5.0f / 3.0f, 5.0f / 3.0f - 5.5f},
        // Party 2 is weighed against party 0.
        {{0, 0, 0}, 2, 0.0f, -5.5f},
        {{50000, 0, 0}, 0, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(GetPartyPresence(c.point, c.party), c.presence, 1e-4f) << c.party << " at " << c.point.x;
        EXPECT_NEAR(GetPresenceBalance(c.point, c.party), c.balance, 1e-4f) << c.party << " at " << c.point.x;
    }
}

// Ships, land forts, airfields (which are land forts too) of the party, in list order; land
// vehicles, removed units and the other side are left out.
TEST_F(StrategicWorldTest, APartyCollectsItsShipsAndBases) {
    AddDestroyer(0, {100, 0, 0});
    Add({kLandVehicle}, 0, {200, 0, 0});
    Add({EntityType::kLandFort}, 0, {300, 0, 0});
    AddDestroyer(0, {400, 0, 0})->deadMeat = true;
    AddDestroyer(1, {500, 0, 0});
    Add({EntityType::kAirfield, EntityType::kLandFort}, 0, {6000, 0, 0});
    AddDestroyer(0, {7000, 0, 0});
    const EastOf east(5000.0f);
    const struct {
        const char* what;
        const AiAreaFilter* area;
        bool excludeBases;
        std::vector<float> xs;
    } cases[] = {
        {"all", nullptr, false, {100, 300, 6000, 7000}},
        {"without bases", nullptr, true, {100, 7000}},
        {"west only", &east, false, {100, 300}},
    };
    for (const auto& c : cases) {
        std::vector<AiUnitDesc> descs;
        CollectPartyUnits(0, descs, c.area, c.excludeBases);
        std::vector<float> xs;
        for (const AiUnitDesc& d : descs)
            xs.push_back(d.x);
        EXPECT_EQ(xs, c.xs) << c.what;
    }
    // The record of a destroyer: its class, its place, its unit weight and the party's side.
    std::vector<AiUnitDesc> descs;
    CollectForSide(0, true, true, descs, nullptr, AiSpawnKind::kAny);
    ASSERT_EQ(descs.size(), 4u);
    EXPECT_EQ(descs[0].vehicleClass, destroyerClass.Get());
    EXPECT_TRUE(descs[0].hasPosition);
    EXPECT_FLOAT_EQ(descs[0].weight, 3.0f);
    EXPECT_EQ(descs[0].neutral, 0);
}

// The classes the side's active spawn points still offer, by kind, before the side's units.
TEST_F(StrategicWorldTest, SpawnPointsOfferTheirClassesByKind) {
    ASSERT_TRUE(script.Run("VehicleClass = { [3] = {Type = 'Destroyer', HP = 100},\n"
                           "  [4] = {Type = 'Cruiser', HP = 100, HeavyCruiser = true},\n"
                           "  [5] = {Type = 'Cruiser', HP = 100}, [6] = {Type = 'Fighter', HP = 100} }"));
    SpawnPoint allied;
    allied.party = 0;
    allied.alliedStocks = {{3, 1, 1}, {4, 1, 1}, {5, 1, 1}, {6, 1, 1}, {40, 1, 1}};
    allied.japanStocks = {{5, 1, 1}};
    SpawnPoint closed;
    closed.party = 0;
    closed.alliedStocks = {{3, 1, 1}};
    closed.SetActive(false);
    SpawnPoint japanese;
    japanese.party = 1;
    japanese.japanStocks = {{6, 1, 1}};
    japanese.alliedStocks = {{3, 1, 1}};
    for (SpawnPoint* point : {&allied, &closed, &japanese})
        world.worldObjects->JoinTypeList(SpawnPoint::kTypeCode, point);
    const struct {
        int32_t side;
        int32_t kind;
        std::vector<int32_t> classes;
    } cases[] = {
        {0, AiSpawnKind::kAny, {3, 4, 5, 6}}, {0, AiSpawnKind::kDestroyer, {3}}, {0, AiSpawnKind::kHeavyCruiser, {4}},
        {0, AiSpawnKind::kLightCruiser, {5}}, {0, AiSpawnKind::kPlane, {6}},     {0, AiSpawnKind::kSubmarine, {}},
        {1, AiSpawnKind::kAny, {6}},
    };
    for (const auto& c : cases) {
        std::vector<AiUnitDesc> descs;
        CollectSpawnableClasses(c.side, descs, nullptr, c.kind);
        std::vector<int32_t> classes;
        for (const AiUnitDesc& d : descs) {
            classes.push_back(d.vehicleClass->ClassIndex());
            EXPECT_FALSE(d.hasPosition);
        }
        EXPECT_EQ(classes, c.classes) << c.side << " kind " << c.kind;
    }
    AddDestroyer(0, {100, 0, 0});
    std::vector<AiUnitDesc> descs;
    CollectForSide(0, true, true, descs, nullptr, AiSpawnKind::kDestroyer);
    ASSERT_EQ(descs.size(), 2u);
    EXPECT_FALSE(descs[0].hasPosition);
    EXPECT_TRUE(descs[1].hasPosition);
    for (SpawnPoint* point : {&allied, &closed, &japanese})
        world.worldObjects->LeaveTypeList(SpawnPoint::kTypeCode, point);
}

// Ships move when they are 80 m or more away; land units never.
TEST_F(StrategicWorldTest, MoveOrdersGoOnlyToShipsThatAreNotThere) {
    StandInUnit* ship = AddDestroyer(0, {0, 0, 0});
    StandInUnit* truck = Add({kLandVehicle}, 0, {0, 0, 0});
    const struct {
        SEntity* unit;
        cVector3 point;
        int32_t posted;
    } cases[] = {
        {ship, {79, 0, 0}, 0},    {ship, {0, 50, 80}, 1},     {ship, {-60, 0, 60}, 1},
        {truck, {1000, 0, 0}, 0}, {nullptr, {1000, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        const int32_t before = MNetEntity::postedCommands.Count();
        MoveUnitTo(c.unit, c.point);
        EXPECT_EQ(MNetEntity::postedCommands.Count() - before, c.posted) << c.point.x << ", " << c.point.z;
    }
}

// Members that leave the world leave the group; a group without members is worth nothing.
TEST_F(StrategicWorldTest, GroupsAreValuedByTheirMembers) {
    ASSERT_TRUE(script.Run("cargo = {HP = 500}"));
    const cRefPtr<MVehicleClass> cargoClass = MakeClass(VehicleKind::Cargo, "cargo");
    // A destroyer takes 0.5 of a cargo ship (weight 2) per unit.
    SetVehicleVsValue(destroyerClass.Get(), 0, cargoClass.Get(), 0, 1.0f);
    AiGroup attackers;
    AiGroup targets;
    attackers.AddMember(AddDestroyer(0, {0, 0, 0}));
    auto gone =
        std::make_unique<StandInUnit>(std::vector<int32_t>{kDestroyer, EntityType::kShip}, 0, cVector3{0, 0, 0});
    attackers.AddMember(gone.get());
    StandInUnit* cargo = Add({kCargo, EntityType::kShip}, 1, {1000, 0, 0});
    cargo->SetVehicleClass(cargoClass.Get());
    targets.AddMember(cargo);
    EXPECT_EQ(attackers.MemberCount(), 2);
    // The world's removal notice, as a deleted unit sends it.
    gone->NotifyRemoved();
    gone.reset();
    EXPECT_EQ(attackers.MemberCount(), 1);
    // One attacker, one target at 1000 m: sum = maxes = 1 (0.5 x weight 2): base (0.25 + 1) / 10;
    // the speed bonus is min(10, 0.5 x base).
    EXPECT_NEAR(AiGroupVsAiGroupValue(attackers, targets, false, -1.0f, nullptr, false, 1.0f), 0.1875f, 1e-5f);
    EXPECT_FLOAT_EQ(GetAiGroupSlowestSpeed(attackers), 10.0f);
    AiGroup empty;
    EXPECT_EQ(AiGroupVsAiGroupValue(attackers, empty, false, -1.0f, nullptr, false, 1.0f), 0.0f);
    EXPECT_EQ(AiGroupVsAiGroupValue(empty, targets, false, -1.0f, nullptr, false, 1.0f), 0.0f);
}

TEST_F(StrategicWorldTest, CaptureWeightsGoByKind) {
    ASSERT_TRUE(script.Run("carrier = {HP = 100} big = {HP = 100, BigLandingShip = true}"));
    const cRefPtr<MVehicleClass> smallLanding = MakeClass(VehicleKind::LandingShip, "boat");
    const cRefPtr<MVehicleClass> bigLanding = MakeClass(VehicleKind::LandingShip, "big");
    const cRefPtr<MVehicleClass> carrier = MakeClass(VehicleKind::Cargo, "carrier");
    const cRefPtr<MVehicleClass> emptyCargo = MakeClass(VehicleKind::Cargo, "raft");
    auto* carrierShip = const_cast<MShipClass*>(carrier->AsShipClass());
    ASSERT_NE(carrierShip, nullptr);
    smallLanding->AddRef();
    carrierShip->landingShipClass = smallLanding.Get();
    carrierShip->landingShipAmount = 2;
    const struct {
        std::vector<int32_t> codes;
        const MVehicleClass* vehicleClass;
        float weight;
    } cases[] = {
        {{7, 6}, nullptr, 2.0f},           {{8, 6}, nullptr, 1.0f},
        {{14, 6}, nullptr, 1.0f},          {{9, 6}, nullptr, 3.0f},
        {{10, 6}, nullptr, 4.0f},          {{11, 6}, carrier.Get(), 3.0f},
        {{11, 6}, emptyCargo.Get(), 0.0f}, {{12, 6}, smallLanding.Get(), 0.1f},
        {{12, 6}, bigLanding.Get(), 1.0f}, {{13, 6}, nullptr, 5.0f},
        {{kLandVehicle}, nullptr, 0.0f},   {{27}, nullptr, 0.0f},
    };
    for (const auto& c : cases) {
        StandInUnit unit(c.codes, 0, {0, 0, 0});
        unit.SetVehicleClass(const_cast<MVehicleClass*>(c.vehicleClass));
        EXPECT_FLOAT_EQ(CaptureWeight(&unit), c.weight) << c.codes.front();
    }
    // A command building without a script value weighs 1.
    MCommandBuilding building;
    EXPECT_FLOAT_EQ(CaptureWeight(&building), 1.0f);
    EXPECT_EQ(CaptureWeight(nullptr), 0.0f);
}

// The building's capture range is 500; a destroyer (weight 2) makes 10 m/s; the block gives 30 s.
TEST_F(StrategicWorldTest, CaptureGainFallsWithTheTimeToTheRange) {
    MCommandBuilding building;
    StandInUnit* ship = AddDestroyer(0, {0, 0, 0});
    // Weighs as a destroyer but has no ship's speed.
    StandInUnit* truck = Add({kDestroyer}, 0, {0, 0, 0});
    const struct {
        const char* what;
        StandInUnit* unit;
        const char* arriveTime;
        float x;
        float gain;
    } cases[] = {
        {"at the range", ship, "30", 500.0f, 2.0f},
        {"15 s of 30 s: half the weight", ship, "30", 650.0f, 1.0f},
        {"at the time limit", ship, "30", 800.0f, 0.0f},
        {"a limit below 1 s counts as 1 s", ship, "0.2", 505.0f, 1.0f},
        {"a land unit outside the range", truck, "30", 501.0f, 0.0f},
        {"a land unit inside", truck, "30", 499.0f, 2.0f},
    };
    for (const auto& c : cases) {
        Load(c.arriveTime);
        c.unit->Place({c.x, 0, 0});
        EXPECT_NEAR(CaptureGainAt(c.unit, &building), c.gain, 1e-5f) << c.what;
    }
}

// Against a target worth 0.5 per unit (weight 3): an objective counts ten times, a damaged target
// more (2 - its health), a land fort a hundredth and a command building a tenth.
TEST_F(StrategicWorldTest, AttackPriorityFavoursObjectivesAndDamagedTargets) {
    static const SEntity* objective = nullptr;
    cTargetingRules::Register(nullptr, [](const SEntity* entity, int32_t) { return entity == objective; });
    StandInUnit* attacker = AddDestroyer(0, {0, 0, 0});
    StandInUnit* target = AddDestroyer(1, {1000, 0, 0});
    SetVehicleVsValue(destroyerClass.Get(), 0, destroyerClass.Get(), 0, 1.5f);
    const struct {
        const char* what;
        bool isObjective;
        float health;
        int32_t extraCode;
        float priority;
    } cases[] = {
        {"plain", false, 1.0f, 0, 1.5f},
        {"objective", true, 1.0f, 0, 15.0f},
        {"a quarter down", false, 0.75f, 0, 1.875f},
        {"land fort", false, 1.0f, EntityType::kLandFort, 0.015f},
    };
    for (const auto& c : cases) {
        objective = c.isObjective ? target : nullptr;
        target->health = c.health;
        StandInUnit fort({kDestroyer, EntityType::kShip, c.extraCode}, 1, {0, 0, 0});
        fort.SetVehicleClass(destroyerClass.Get());
        SEntity* aimed = c.extraCode ? static_cast<SEntity*>(&fort) : target;
        EXPECT_NEAR(AttackPriority(attacker, aimed), c.priority, 1e-5f) << c.what;
    }
    StandInUnit building({EntityType::kCommandBuilding, EntityType::kLandFort}, 1, {0, 0, 0});
    building.SetVehicleClass(destroyerClass.Get());
    // A command building weighs 5 here: 0.5 x 5 x 0.1.
    EXPECT_NEAR(AttackPriority(attacker, &building), 0.25f, 1e-5f);
    cTargetingRules::Register(nullptr, nullptr);
}

// A unit's record: its class, its place, its type weight times its hint weight, neutral from party
// 2 on, and a random factor that is the same on every call: the unit's address modulo 79 placed
// between the two ends of "ValueRandomMul" (here 0.5 at 0 and 2 at 78). A neutral command
// building harms nothing, however its class rates.
TEST_F(StrategicWorldTest, AUnitsRecordCarriesItsPlaceWeightSideAndAStableFactor) {
    folder.Write("Scripts/datatables/HighLvlAIGlobals.lua",
                 "HighLvlAIGlobals = { IslandCaptureParams_Rookie = { UnitWeights = { Destroyer = 3 },\n"
                 "  AttackerVSTarget = { ValueRandomMul = {0.5, 2} } } }");
    DestroyHighLvlAIGlobalsStore();
    GetHighLvlAIGlobalsStore();
    ClearHintWeights();
    StandInUnit* own = AddDestroyer(0, {100, 5, -300});
    StandInUnit* neutral = AddDestroyer(2, {0, 0, 0});
    SetHintWeight(own, 2.0f);
    const AiUnitDesc a = MakeAiUnitDesc(own, 1);
    EXPECT_EQ(a.vehicleClass, destroyerClass.Get());
    EXPECT_TRUE(a.hasPosition);
    EXPECT_FLOAT_EQ(a.x, 100.0f);
    EXPECT_FLOAT_EQ(a.z, -300.0f);
    EXPECT_EQ(a.equipment, 0);
    EXPECT_FLOAT_EQ(a.weight, 6.0f);
    EXPECT_EQ(a.neutral, 0);
    EXPECT_EQ(MakeAiUnitDesc(neutral, 1).neutral, 1);
    for (const StandInUnit* unit : {own, neutral}) {
        const float step = static_cast<float>(reinterpret_cast<uintptr_t>(unit) % 79u);
        const float factor = MakeAiUnitDesc(const_cast<StandInUnit*>(unit), 1).randomFactor;
        EXPECT_NEAR(factor, 0.5f + 1.5f * step / 78.0f, 1e-5f);
        EXPECT_EQ(MakeAiUnitDesc(const_cast<StandInUnit*>(unit), 1).randomFactor, factor);
    }
    ClearHintWeights();

    ASSERT_TRUE(script.Run("hq = {HP = 1000}"));
    const cRefPtr<MVehicleClass> hq = MakeClass(VehicleKind::CommandBuilding, "hq");
    SetVehicleVsValue(hq.Get(), 0, destroyerClass.Get(), 0, 3.0f);
    AiUnitDesc building;
    SetAiUnitDesc(building, hq.Get(), 0, 1.0f, 0, 2.0f, false, 0.0f, 0.0f);
    AiUnitDesc ship;
    SetAiUnitDesc(ship, destroyerClass.Get(), 0, 3.0f, 0, 1.5f, false, 0.0f, 0.0f);
    // 3 / 3 stored; x 2 x 1.5 randomised, x 3 weight.
    EXPECT_NEAR(UnitVsUnitValue(building, ship, nullptr, true), 9.0f, 1e-5f);
    EXPECT_NEAR(UnitVsUnitValue(building, ship, nullptr, false), 3.0f, 1e-5f);
    building.neutral = 1;
    EXPECT_EQ(UnitVsUnitValue(building, ship, nullptr, true), 0.0f);
}

// A destroyer (weight 3) at half health: each changed multiplier adds m - 1, or 1 - m when the
// power-up is aimed at enemies, weighed as its kind says.
TEST_F(StrategicWorldTest, PowerupsAreRatedByWhatTheirMultipliersChange) {
    StandInUnit* ship = AddDestroyer(0, {0, 0, 0});
    ship->health = 0.5f;
    const struct {
        const char* what;
        int32_t kind;
        float multiplier;
        int32_t targetType;
        float health;
        float value;
    } cases[] = {
        {"nothing changes", 0, 1.0f, 1, 0.5f, 0.0f},
        {"plain kind", 0, 1.5f, 1, 0.5f, 1.5f},
        {"the same aimed at enemies", 0, 1.5f, 2, 0.5f, -1.5f},
        {"kind 1 counts twice", 1, 1.5f, 1, 0.5f, 3.0f},
        {"repair of a damaged unit", 2, 1.5f, 1, 0.5f, 1.5f},
        {"repair of a whole unit", 2, 1.5f, 1, 1.0f, 0.0f},
        {"kind 3 by the missing health", 3, 1.5f, 1, 0.25f, 1.125f},
        {"kind 7 turns the sign", 7, 1.5f, 1, 0.5f, -1.5f},
        {"capture by a ship that captures", 10, 1.5f, 1, 0.5f, 1.5f},
        {"kind 11 only for command buildings", 11, 1.5f, 1, 0.5f, 0.0f},
    };
    for (const auto& c : cases) {
        MPowerupClass powerup;
        powerup.targetType = c.targetType;
        powerup.multipliers[static_cast<size_t>(c.kind)] = c.multiplier;
        ship->health = c.health;
        EXPECT_NEAR(GetPowerupUnitValue(ship, powerup), c.value, 1e-5f) << c.what;
    }
}

// The player's share is a quarter, the party's an eighth, of the units the power-up applies to:
// two destroyers of slot 1 (3 x 0.5 each) and one of slot 2; a submarine filter leaves none.
TEST_F(StrategicWorldTest, PowerupSumsCountTheUnitsTheyApplyTo) {
    AddDestroyer(0, {0, 0, 0})->ownerSlot = 1;
    AddDestroyer(0, {0, 0, 0})->ownerSlot = 1;
    AddDestroyer(0, {0, 0, 0})->ownerSlot = 2;
    AddDestroyer(1, {0, 0, 0})->ownerSlot = 5;
    MPowerupClass powerup;
    powerup.targetType = 1;
    powerup.multipliers[0] = 1.5f;
    EXPECT_NEAR(GetPowerupPlayerValue(1, powerup), 0.25f * 3.0f, 1e-5f);
    EXPECT_NEAR(GetPowerupPartyValue(0, powerup), 0.125f * 4.5f, 1e-5f);
    powerup.targetFilter = MPowerupClass::kFilterSubmarines;
    EXPECT_EQ(GetPowerupPartyValue(0, powerup), 0.0f);
}

// Speed and its companion kind (4, 5) do nothing for small craft fast enough to outrun torpedoes.
TEST_F(StrategicWorldTest, SpeedPowerupsPassOverFastSmallCraft) {
    ASSERT_TRUE(script.Run("fast = {HP = 100, MaxSpeed = 9} slow = {HP = 100, MaxSpeed = 8.9}"));
    const cRefPtr<MVehicleClass> fast = MakeClass(VehicleKind::TorpedoBoat, "fast");
    const cRefPtr<MVehicleClass> slow = MakeClass(VehicleKind::TorpedoBoat, "slow");
    StandInUnit boat({14, EntityType::kShip}, 0, {0, 0, 0});
    for (int32_t kind : {4, 5}) {
        MPowerupClass powerup;
        powerup.targetType = 1;
        powerup.multipliers[static_cast<size_t>(kind)] = 2.0f;
        boat.SetVehicleClass(fast.Get());
        EXPECT_EQ(GetPowerupUnitValue(&boat, powerup), 0.0f) << kind;
        // A torpedo boat weighs 1.
        boat.SetVehicleClass(slow.Get());
        EXPECT_FLOAT_EQ(GetPowerupUnitValue(&boat, powerup), 1.0f) << kind;
    }
}

// The unit a power-up brings to the side facing the group, against the group: side 0's class 3
// takes 0.5 of a destroyer (weight 3): sum = maxes = 1.5, base 0.1875, speed bonus 0.09375. Side 1
// brings nothing here.
TEST_F(StrategicWorldTest, ABroughtUnitIsRatedAgainstTheGroup) {
    ASSERT_TRUE(script.Run("VehicleClass = { [3] = {Type = 'Destroyer', HP = 100, MaxSpeed = 10} }"));
    const MVehicleClass* brought = GetVehicleClass(3, false);
    ASSERT_NE(brought, nullptr);
    SetVehicleVsValue(brought, 0, destroyerClass.Get(), 0, 1.5f);
    MPowerupClass powerup;
    powerup.sides[0].unitClassIndex = 3;
    // The enemy group a player of party 0 would set the brought unit on: side 0's class rates.
    AiGroup group;
    group.party = 1;
    group.AddMember(AddDestroyer(1, {500, 0, 0}));
    EXPECT_NEAR(GetPowerupUnitVsGroup(group, powerup), 0.28125f, 1e-5f);
    // A group of party 0 faces party 1, whose entry brings nothing here.
    group.party = 0;
    EXPECT_EQ(GetPowerupUnitVsGroup(group, powerup), 0.0f);
}
