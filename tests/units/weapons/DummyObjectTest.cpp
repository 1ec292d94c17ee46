// Decoys: the ids they take (wrapping after 250, shared by jobs that run at once), the three kinds'
// opening (after their time, the target decoy only when falling fast enough, never while carried)
// with the values each hands to the unit it opens into, and the hand-over to that unit.
#include "units/weapons/DummyObject.h"
#include "bindings/BindingGame.h"
#include "core/thread/Job.h"
#include "core/thread/WorkerPool.h"
#include "script/proptree/PropTree.h"
#include "support/InGameFlow.h"
#include "units/HudSelection.h"
#include "units/Vehicle.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/VehicleClass.h"
#include "units/weapons/ProjectileSegment.h"
#include "world/entity/GameEntity.h"
#include "world/scene/PropRead.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Takes ids and counts each into the array its argument names.
class IdJob : public cJob {
public:
    static constexpr int32_t kIds = DummyObjectIds::kCount * 40;
    void Run(uintptr_t argument) override {
        auto& counts = *reinterpret_cast<std::array<int32_t, DummyObjectIds::kCount + 1>*>(argument);
        for (int32_t i = 0; i < kIds; ++i) {
            const int32_t id = DummyObjectIds::Next();
            ++counts[id >= 0 && id < DummyObjectIds::kCount ? id : DummyObjectIds::kCount];
        }
    }
};

TEST(DummyObjectIdsTest, TheIdsRunToTwoHundredFiftyAndStartAgain) {
    DummyObjectIds::Reset();
    for (int32_t i = 0; i < 251; ++i)
        ASSERT_EQ(DummyObjectIds::Next(), i);
    // The 252nd decoy gets 0 again.
    EXPECT_EQ(DummyObjectIds::Next(), 0);
    EXPECT_EQ(DummyObjectIds::Next(), 1);
}

// Eight jobs of the world passes take ids at once: every id is handed out as often as the others
// and the count ends where one thread alone would have left it.
TEST(DummyObjectIdsTest, EightJobsAtOnceShareTheCounter) {
    DummyObjectIds::Reset();
    cWorkerPool pool(8);
    IdJob job;
    std::vector<std::array<int32_t, DummyObjectIds::kCount + 1>> counts(8);
    for (auto& perJob : counts) {
        perJob.fill(0);
        pool.Push(&job, reinterpret_cast<uintptr_t>(&perJob));
    }
    pool.Run(true);
    for (int32_t id = 0; id <= DummyObjectIds::kCount; ++id) {
        int32_t total = 0;
        for (const auto& perJob : counts)
            total += perJob[static_cast<size_t>(id)];
        EXPECT_EQ(total, id < DummyObjectIds::kCount ? 8 * 40 : 0) << id;
    }
    EXPECT_EQ(DummyObjectIds::Next(), 0);
}

// What the decoys opened into: the tree, name and matrix handed over, and a unit for each.
struct Opening {
    std::unique_ptr<CPropTree> tree;
    std::string name;
    cMatrix4 at;
    int32_t count = 0;
    std::vector<std::unique_ptr<SGameEntity>> units;
};
Opening* opening = nullptr;

SEntity* Record(const char* name, const cMatrix4& at, const CPropTree& tree) {
    opening->tree = tree.Clone();
    opening->name = name;
    opening->at = at;
    ++opening->count;
    opening->units.push_back(std::make_unique<SGameEntity>(true, 0));
    return opening->units.back().get();
}

// Decoys flying free at the world time of the clock; the units they open into are recorded.
class DecoyTest : public ::testing::Test {
protected:
    void SetUp() override {
        opening = &opened;
        savedSquadron = MDummyOpening::createSquadron;
        savedVehicle = MDummyOpening::createVehicle;
        MDummyOpening::createSquadron = [](const char* name, const cMatrix4& at, const CPropTree& tree) {
            return Record(name, at, tree);
        };
        MDummyOpening::createVehicle = [](MVehicleClass&, const char* name, const cMatrix4& at, const CPropTree& tree) {
            return Record(name, at, tree);
        };
        savedTime = GetWorldClock().worldTime;
        GetWorldClock().worldTime = 0.0f;
        planeClass.Attach(new MPlaneClass(VehicleKind::Kamikaze));
        planeClass->SetClassIndex(12);
        planeClass->shortName = cString("Oka");
    }
    void TearDown() override {
        decoys.clear();
        MDummyOpening::createSquadron = savedSquadron;
        MDummyOpening::createVehicle = savedVehicle;
        GetWorldClock().worldTime = savedTime;
        opening = nullptr;
    }

    // A decoy of the class at 300 m flying along the direction at the speed (no gravity unless
    // the class has it), of the party.
    template <class Entity> Entity& Launch(MDummyObjectClass& cls, const cVector3& velocity, int32_t party = 0) {
        auto decoy = std::make_unique<Entity>();
        const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y + velocity.z * velocity.z);
        cls.v0 = speed;
        decoy->Place(cls, party, {10.0f, 300.0f, 20.0f}, speed > 0.0f ? velocity * (1.0f / speed) : cVector3{0, 0, 1},
                     nullptr);
        decoy->flying = true;
        decoys.push_back(std::move(decoy));
        return static_cast<Entity&>(*decoys.back());
    }

    // One world step of the decoy at the clock's time, then the clock moves on by `clock`.
    void Step(MDummyObjectEntity& decoy, float clock) {
        ProjectileScene scene;
        decoy.BeforeFlight();
        decoy.Move(kStep);
        decoy.StorePrevious();
        decoy.AdvanceIn(kStep, scene);
        decoy.AfterFlight();
        GetWorldClock().worldTime += clock;
    }

    static constexpr float kStep = 0.05f;
    // The decoys' messages about themselves take effect.
    cInGameFlow inGame;
    Opening opened;
    cRefPtr<MPlaneClass> planeClass;
    std::vector<std::unique_ptr<MDummyObjectEntity>> decoys;
    SEntity* (*savedSquadron)(const char*, const cMatrix4&, const CPropTree&) = nullptr;
    SEntity* (*savedVehicle)(MVehicleClass&, const char*, const cMatrix4&, const CPropTree&) = nullptr;
    float savedTime = 0.0f;
};

TEST_F(DecoyTest, AKamikazeDecoyOpensAfterItsTimeIntoASquadronFlyingOn) {
    MDummyKamikazePlane cls(5, cString("Kamikaze decoy"));
    cls.noGravity = true;
    cls.openClass = planeClass.Get();
    EXPECT_FLOAT_EQ(cls.openAfterTime, 1.0f);
    auto& decoy = Launch<MDummyKamikazePlaneEntity>(cls, {0.0f, 0.0f, 120.0f}, 1);
    decoy.part.playerIndex = 3;
    // The clock in quarter seconds: at 1.0 s it has not opened (only later than OpenAfterTime).
    for (int32_t i = 0; i <= 4; ++i)
        Step(decoy, 0.25f);
    EXPECT_FLOAT_EQ(decoy.openStartTime, 0.0f);
    EXPECT_EQ(opened.count, 0);
    Step(decoy, 0.25f);
    ASSERT_EQ(opened.count, 1);
    EXPECT_TRUE(decoy.opened);
    EXPECT_NE(decoy.Spawned(), nullptr);
    const CPropTree& tree = *opened.tree;
    EXPECT_EQ(PropRead::Int(tree, "Type"), 12);
    EXPECT_EQ(PropRead::Int(tree, "WingCount"), 1);
    EXPECT_EQ(PropRead::Int(tree, "State"), 7);
    EXPECT_EQ(PropRead::Int(tree, "Party"), 1);
    EXPECT_EQ(PropRead::Int(tree, "OwnerPlayer"), 3);
    EXPECT_EQ(PropRead::Int(tree, "FireStance"), 2);
    EXPECT_EQ(PropRead::Int(tree, "DummyObjectID"), decoy.dummyObjectID);
    EXPECT_FLOAT_EQ(PropRead::Float(tree, "VelocitySI"), 120.0f);
    EXPECT_FLOAT_EQ(tree.Find("Vel3D")->GetVector().z, 120.0f);
    EXPECT_FALSE(tree.HasKey("AutoAttackTarget"));
    // Named by the plane class's short name, flying on from the decoy's matrix.
    EXPECT_EQ(opened.name, "Oka");
    EXPECT_FLOAT_EQ(opened.at.Translation().z, decoy.localMatrix.Translation().z);
    EXPECT_FLOAT_EQ(opened.at.Axis(2).z, 1.0f);
    // It opens once and flies on as a bomb.
    Step(decoy, 0.25f);
    EXPECT_EQ(opened.count, 1);
    EXPECT_FALSE(decoy.removalPending);
    // The decoys hold their class: they go before it.
    decoys.clear();
}

TEST_F(DecoyTest, ATargetDecoyOpensOnlyFallingFasterThanItsSpeed) {
    MDummyTarget cls(6, cString("Target decoy"));
    cls.noGravity = true;
    cls.openAtFallingSpeed = 20.0f;
    cls.openClass = planeClass.Get();
    EXPECT_FLOAT_EQ(cls.openAfterTime, 2.0f);
    // Falling at 15 m/s: long past OpenAfterTime it still hangs closed.
    auto& slow = Launch<MDummyTargetEntity>(cls, {5.0f, -15.0f, 0.0f}, 0);
    for (int32_t i = 0; i < 20; ++i)
        Step(slow, 0.25f);
    EXPECT_EQ(opened.count, 0);
    // Before each flight step it is hung upright again, whatever its path.
    slow.BeforeFlight();
    EXPECT_NEAR(slow.localMatrix.Axis(1).y, 1.0f, 1e-5f);
    slow.part.velocity.y = -25.0f;
    Step(slow, 0.25f);
    ASSERT_EQ(opened.count, 1);
    // A party-0 decoy opens into a party-1 drogue of no player, named as the decoy.
    EXPECT_EQ(PropRead::Int(*opened.tree, "Party"), 1);
    EXPECT_EQ(PropRead::Int(*opened.tree, "OwnerPlayer"), 8);
    EXPECT_FLOAT_EQ(opened.tree->Find("Vel3D")->GetVector().y, -25.0f);
    EXPECT_EQ(opened.name, slow.GetName());
    // One of party 2 opens into a party-0 drogue.
    GetWorldClock().worldTime = 0.0f;
    auto& other = Launch<MDummyTargetEntity>(cls, {5.0f, -30.0f, 0.0f}, 2);
    for (int32_t i = 0; i < 10; ++i)
        Step(other, 0.25f);
    ASSERT_EQ(opened.count, 2);
    EXPECT_EQ(PropRead::Int(*opened.tree, "Party"), 0);
    decoys.clear();
}

TEST_F(DecoyTest, ASubmarineDecoyIsKickedUpAtReleaseAndItsCarrierCountsTheSubmarine) {
    MDummySubmarine cls(7, cString("Submarine decoy"));
    cls.noGravity = true;
    cls.openClass = planeClass.Get();
    cRefPtr<MVehicleClass> carrierClass;
    carrierClass.Attach(new MVehicleClass());
    MVehicle carrier;
    carrier.SetVehicleClass(carrierClass.Get());
    carrier.party = 1;
    carrier.SetSkillLevel(4);
    auto& decoy = Launch<MDummySubmarineEntity>(cls, {0.0f, -10.0f, 5.0f}, 0);
    decoy.SetParent(&carrier);
    decoy.Load();
    EXPECT_EQ(decoy.party, 1);
    // Carried, it never opens, whatever its age.
    for (int32_t i = 0; i < 12; ++i)
        Step(decoy, 0.25f);
    EXPECT_EQ(opened.count, 0);
    EXPECT_LT(decoy.openStartTime, 0.0f);
    EXPECT_EQ(decoy.RecordedCarrier(), &carrier);
    // Released: 4 m/s up and no hits for 0.5 s.
    decoy.SetParent(nullptr);
    decoy.BeforeFlight();
    EXPECT_FLOAT_EQ(decoy.part.velocity.y, -6.0f);
    EXPECT_FLOAT_EQ(decoy.hitTestDelay, 0.5f);
    for (int32_t i = 0; i < 5; ++i)
        Step(decoy, 0.25f);
    EXPECT_EQ(opened.count, 0);
    Step(decoy, 0.25f);
    ASSERT_EQ(opened.count, 1);
    const CPropTree& tree = *opened.tree;
    EXPECT_EQ(PropRead::Int(tree, "Skill"), 4);
    EXPECT_EQ(PropRead::Int(tree, "TargetDive"), 1);
    EXPECT_FLOAT_EQ(PropRead::Float(tree, "StartSpeed"), std::sqrt(36.0f + 25.0f));
    EXPECT_EQ(carrier.CountLaunchedUnits(), 1);
    EXPECT_EQ(carrier.GetLastLaunchedUnit(), decoy.Spawned());
    decoys.clear();
}

// A kamikaze decoy in the world, the plane that may take its place, and the HUD's selection
// recorded: what it was handed and what the bomb view follows.
class DecoyHandOverTest : public ::testing::Test {
protected:
    void SetUp() override {
        selected = nullptr;
        followed = nullptr;
        decoy->Place(cls, 0, {0.0f, 100.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, world);
        decoy->JoinWorldList();
        SetHudSelection({[](SEntity* unit) { selected = unit; }, [](const SEntity* e) { return e == followed; }});
    }
    void TearDown() override { SetHudSelection({}); }

    static inline SEntity* selected = nullptr;
    static inline const SEntity* followed = nullptr;
    cBindingGame script;
    WorldOperator* world = script.game.world.worldObjects.get();
    MDummyKamikazePlane cls{5, cString("Kamikaze decoy")};
    MDummyKamikazePlaneEntity* decoy = new MDummyKamikazePlaneEntity();
    MVehicle* plane = script.Adopt(new MVehicle(), "kamikaze", 23, {});
};

// The unit a decoy opened into takes its place: the decoy is hidden and taken out of play, and
// GetKamikazeByDummy finds the kamikaze plane by the decoy's id.
TEST_F(DecoyHandOverTest, TheOpenedUnitReplacesItsDecoy) {
    EXPECT_EQ(std::count(world->TypeList(45).begin(), world->TypeList(45).end(), decoy), 1);
    EXPECT_EQ(std::count(world->TypeList(47).begin(), world->TypeList(47).end(), decoy), 1);
    script.Run("id = " + std::to_string(decoy->dummyObjectID));
    EXPECT_EQ(script.Text("GetKamikazeByDummy(id) == nil"), "true");
    // The bomb view follows another bomb: the selection stays.
    followed = plane;
    TakeOverDummyObject(*plane, decoy->dummyObjectID + 1);
    EXPECT_EQ(selected, nullptr);
    TakeOverDummyObject(*plane, decoy->dummyObjectID);
    EXPECT_EQ(selected, nullptr);
    EXPECT_EQ(plane->dummyObjectId, decoy->dummyObjectID);
    EXPECT_FALSE(decoy->IsVisible());
    EXPECT_TRUE(decoy->removalPending);
    EXPECT_EQ(script.Text("GetKamikazeByDummy(id) == kamikaze"), "true");
    EXPECT_EQ(script.Text("GetKamikazeByDummy(id + 1) == nil"), "true");
}

// A decoy the bomb view follows hands the view's selection to the unit it opened into.
TEST_F(DecoyHandOverTest, TheBombViewOnADecoyGoesOnWithItsUnit) {
    followed = decoy;
    TakeOverDummyObject(*plane, decoy->dummyObjectID);
    EXPECT_EQ(selected, plane);
    EXPECT_TRUE(decoy->removalPending);
}

} // namespace
