#include "world/SpatialGrid.h"
#include "world/update/PriorityList.h"
#include "core/link/LinkRegistry.h"
#include "core/math/BoundingBox.h"
#include "bindings/BindingGame.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/triggers/LineOfSightTrigger.h"
#include "units/triggers/ScriptTrigger.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/HitRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr float kStep = 0.05f;

// An entity with a component host, and optionally a solid box in the spatial grid.
class SHostedEntity : public SGameEntity {
public:
    SHostedEntity() : SGameEntity(true, 0) {}
    ~SHostedEntity() override { GetSpatialGrid()->Remove(&item); }
    cPriorityList* GetUpdateCallback() override { return &host; }
    void* GetGridItem() override { return &item; }

    // A box of the half-size round the entity's position in the grid.
    void MakeSolid(float half) {
        shape.SetBox({-half, -half, -half}, {half, half, half});
        item.AddShape(&shape);
        item.SetLocalBoxFromShapes();
        GetSpatialGrid()->Insert(&item, nullptr, false);
    }

    cPriorityList host{this, 0};

private:
    // The box in the owner's frame, which the tests never turn: a translation only.
    class cBox : public cGridShape {
    public:
        explicit cBox(SHostedEntity& owner) : owner(owner) {}
        bool SegmentTest(const cVector3& start, const cVector3& end, HitRecord& hit) override {
            const cVector3 at = owner.GetWorldPosition();
            return SegmentBoxEntry(hit.hitPoint, boxMin + at, boxMax + at, start, end);
        }
        SHostedEntity& owner;
    };

    cSpatialGridItem item{this};
    cBox shape{*this};
};

// A squadron with a component host.
class SHostedSquadron : public MPlaneSquadron {
public:
    cPriorityList* GetUpdateCallback() override { return &host; }
    cPriorityList host{this, 0};
};

class TriggerBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            script.Run("Calls = {}\n"
                       "function Record(tag) return function(owner, name)\n"
                       "  Calls[#Calls + 1] = tag .. ':' .. (owner and owner.Name or 'nil') .. ':' .. tostring(name)\n"
                       "end end\n"
                       "Mission = {Hit = Record('Mission.Hit')}\n"
                       "First, Second = Record('First'), Record('Second')\n"
                       "function Typed(owner, name) Calls[#Calls + 1] = type(name) .. ':' .. tostring(name) end"));
    }

    SHostedEntity* Hosted(const char* name, cVector3 position = {}) {
        return script.Adopt(new SHostedEntity, name, EntityType::kGameEntity, position);
    }
    void Move(SEntity* entity, cVector3 position) {
        cMatrix4 m;
        m.SetTranslation(position);
        entity->SetLocalMatrix(m);
    }
    // The calls so far, joined with spaces.
    std::string Calls() { return script.Text("table.concat(Calls, ' ')"); }
    void Steps(cPriorityList& host, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            host.RunCallbacks(kStep);
    }

    cBindingGame script;
};

} // namespace

TEST_F(TriggerBindingsTest, ProximityCountsOnlyTheHorizontalDistanceAndFiresOnce) {
    SHostedEntity* boat = Hosted("Boat");
    script.Add("Buoy", EntityType::kGameEntity, {80, 500, 0});
    ASSERT_TRUE(script.Run("AddProximityTrigger(Boat, 'near', 'Mission.Hit', Buoy, 100)\n"
                           "AddProximityTrigger(Boat, nil, 'First', {x = 0, y = 0, z = 150}, 100)"));
    ASSERT_EQ(boat->host.CallbackCount(), 2);
    Steps(boat->host, 1);
    // 500 units above but 80 across: within 100. The point 150 away is not.
    EXPECT_EQ(Calls(), "Mission.Hit:Boat:near");
    EXPECT_EQ(boat->host.CallbackCount(), 1);
    // Still near: the fired trigger is gone and calls nothing again.
    Steps(boat->host, 3);
    EXPECT_EQ(Calls(), "Mission.Hit:Boat:near");
    // The point trigger fires without a name.
    Move(boat, {0, 0, 60});
    Steps(boat->host, 1);
    EXPECT_EQ(Calls(), "Mission.Hit:Boat:near First:Boat:nil");
    EXPECT_EQ(boat->host.CallbackCount(), 0);
}

TEST_F(TriggerBindingsTest, TriggersFireInTheOrderTheyWereAddedAndNumbersNameThem) {
    SHostedEntity* boat = Hosted("Boat");
    ASSERT_TRUE(script.Run("AddProximityTrigger(Boat, 7, 'Typed', {x = 10, y = 0, z = 0}, 50)\n"
                           "AddProximityTrigger(Boat, 'b', 'First', {x = 0, y = 0, z = 0}, 50)\n"
                           "AddProximityTrigger(Boat, 2.5, 'Second', {x = 0, y = 0, z = 0}, 50)"));
    Steps(boat->host, 1);
    // The number reaches the function as its text.
    EXPECT_EQ(Calls(), "string:7 First:Boat:b Second:Boat:2.5");
}

TEST_F(TriggerBindingsTest, RemoveTriggerMatchesNamesWithoutRegardToCase) {
    SHostedEntity* boat = Hosted("Boat");
    ASSERT_TRUE(script.Run("AddProximityTrigger(Boat, 'Alpha', 'First', {x = 0, y = 0, z = 0}, 10)\n"
                           "AddProximityTrigger(Boat, 'alpha', 'First', {x = 0, y = 0, z = 0}, 10)\n"
                           "AddProximityTrigger(Boat, nil, 'Second', {x = 0, y = 0, z = 0}, 10)\n"
                           "AddProximityTrigger(Boat, 'Beta', 'Second', {x = 0, y = 0, z = 0}, 10)"));
    EXPECT_EQ(script.Text("RemoveTrigger(Boat, 'ALPHA')"), "true");
    EXPECT_EQ(script.Text("RemoveTrigger(Boat, 'Gamma')"), "false");
    // The unnamed trigger is never matched, not even by an empty name or nil.
    EXPECT_EQ(script.Text("RemoveTrigger(Boat, '')"), "false");
    EXPECT_EQ(script.Text("RemoveTrigger(Boat, nil)"), "false");
    Steps(boat->host, 1);
    EXPECT_EQ(Calls(), "Second:Boat:nil Second:Boat:Beta");
    EXPECT_EQ(boat->host.CallbackCount(), 0);
    // Once gone it is not found again.
    EXPECT_EQ(script.Text("RemoveTrigger(Boat, 'alpha')"), "false");
}

TEST_F(TriggerBindingsTest, ATargetThatGoesEndsTheTriggerWithoutACall) {
    SHostedEntity* boat = Hosted("Boat");
    SGameEntity* told = script.Add("Told", EntityType::kGameEntity, {10, 0, 0});
    SGameEntity* silent = script.Add("Silent", EntityType::kGameEntity, {10, 0, 0});
    ASSERT_TRUE(script.Run("AddProximityTrigger(Boat, 'a', 'First', Told, 5)\n"
                           "AddLineOfSightTrigger(Boat, 'b', 'First', Told, 5)\n"
                           "AddProximityTrigger(Boat, 'c', 'First', Silent, 5)\n"
                           "AddLineOfSightTrigger(Boat, 'd', 'First', Silent, 5)"));
    ASSERT_EQ(boat->host.CallbackCount(), 4);
    // One target tells its observers that it goes; the other is deleted without a word.
    GetLinkRegistry()->NotifyDeleted(told);
    delete silent;
    // Both would be in range now.
    Move(boat, {10, 0, 0});
    Steps(boat->host, 1);
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(boat->host.CallbackCount(), 0);
}

TEST_F(TriggerBindingsTest, LineOfSightIsBlockedByAnIslandAndRetestedEveryHalfSecond) {
    cSpatialGrid* grid = GetSpatialGrid();
    SHostedEntity* lookout = Hosted("Lookout", {0, 10, 0});
    SHostedEntity* raider = Hosted("Raider", {1000, 10, 0});
    SHostedEntity* island = Hosted("Island", {500, 0, 0});
    lookout->MakeSolid(5.0f);
    raider->MakeSolid(5.0f);
    island->MakeSolid(50.0f);
    ASSERT_TRUE(script.Run("AddLineOfSightTrigger(Lookout, 'seen', 'First', Raider, 1500)"));
    auto* trigger = static_cast<LineOfSightTrigger*>(lookout->host.FirstCallback());
    ASSERT_NE(trigger, nullptr);
    EXPECT_FLOAT_EQ(trigger->RangeSquared(), 1500.0f * 1500.0f);

    // Out of range the timer waits.
    Move(raider, {2000, 10, 0});
    grid->Update();
    Steps(lookout->host, 3);
    EXPECT_EQ(trigger->CheckTimer(), 0.0f);
    // The range counts the height too: 1000 m off and 1190 m up is 1554 m away.
    Move(raider, {1000, 1200, 0});
    grid->Update();
    Steps(lookout->host, 3);
    EXPECT_EQ(trigger->CheckTimer(), 0.0f);

    // Within range, behind the island: tested at once, then not again for half a second.
    Move(raider, {1000, 10, 0});
    grid->Update();
    Steps(lookout->host, 1);
    EXPECT_EQ(Calls(), "");
    EXPECT_NEAR(trigger->CheckTimer(), 0.45f, 1e-5f);
    // The island sails off; the view is free, but the next test is not due yet.
    Move(island, {500, 0, 3000});
    grid->Update();
    Steps(lookout->host, 8);
    EXPECT_EQ(Calls(), "");
    Steps(lookout->host, 3);
    EXPECT_EQ(Calls(), "First:Lookout:seen");
    EXPECT_EQ(lookout->host.CallbackCount(), 0);
}

TEST_F(TriggerBindingsTest, SquadOrdnanceDroppedWaitsForTheLastArmedPlane) {
    auto* squadron = script.Adopt(new SHostedSquadron, "Squadron", EntityType::kPlaneSquadron, {});
    auto* kamikaze = script.Adopt(new MPlane, "Diver", EntityType::kPlane, {});
    auto* bomber = script.Adopt(new MPlane, "Bomber", EntityType::kPlane, {});
    // A kamikaze plane counts as armed; the plain plane carries nothing.
    kamikaze->SetTypeCode(MPlane::kKamikazeTypeCode);
    squadron->SetPlane(0, bomber);
    squadron->SetPlane(1, kamikaze);
    SHostedEntity* boat = Hosted("Boat");
    ASSERT_TRUE(script.Run("AddSquadOrdnanceDroppedTrigger(Squadron, 'empty', 'First')\n"
                           "AddSquadOrdnanceDroppedTrigger(Boat, 'never', 'Second')"));
    // The boat is no squadron: its trigger goes at once without a call.
    Steps(boat->host, 1);
    EXPECT_EQ(boat->host.CallbackCount(), 0);
    Steps(squadron->host, 5);
    EXPECT_EQ(Calls(), "");
    squadron->SetPlane(1, nullptr);
    Steps(squadron->host, 1);
    EXPECT_EQ(Calls(), "First:Squadron:empty");
    EXPECT_EQ(squadron->host.CallbackCount(), 0);
}

TEST_F(TriggerBindingsTest, OwnersWithoutHostAndGoneTargetsMakeNoTrigger) {
    SHostedEntity* boat = Hosted("Boat");
    script.Add("Plain");
    script.Add("Gone");
    ASSERT_TRUE(script.Run("GoneTable = Gone"));
    delete EntityFromGameId(std::stoi(script.Text("Gone.ID")));
    // An owner without a component host makes nothing and answers false.
    EXPECT_EQ(script.Text("AddProximityTrigger(Plain, 'a', 'First', {x = 0, y = 0, z = 0}, 10)"), "false");
    EXPECT_EQ(script.Text("AddSquadOrdnanceDroppedTrigger(Plain, 'a', 'First')"), "false");
    EXPECT_EQ(script.Text("RemoveTrigger(Plain, 'a')"), "false");
    // An entity table naming a gone entity would leave the trigger watching the origin.
    EXPECT_EQ(script.Text("AddProximityTrigger(Boat, 'a', 'First', GoneTable, 10)"), "false");
    // A line-of-sight target must be a live entity: the call fails.
    EXPECT_FALSE(script.Run("AddLineOfSightTrigger(Boat, 'a', 'First', {x = 1, y = 2, z = 3}, 10)"));
    EXPECT_NE(script.lastError.find("AddLineOfSightTrigger failed: argument 4"), std::string::npos) << script.lastError;
    EXPECT_FALSE(script.Run("AddProximityTrigger(Boat, 'a', 'First', 12, 10)"));
    EXPECT_EQ(boat->host.CallbackCount(), 0);
    // Every value is a name, and no call of a missing function breaks the step.
    ASSERT_TRUE(script.Run("AddProximityTrigger(Boat, {}, 'Nowhere.Function', {x = 0, y = 0, z = 0}, 10)"));
    Steps(boat->host, 1);
    EXPECT_EQ(boat->host.CallbackCount(), 0);
}
