// The strategic AI lets a bomber squadron pick its own target: the demo's airborne torpedo
// bombers "strike", taken off their scene order and left cruising with free attack, are sent by
// the AI at the enemy they see (the torpedo run on the raider), while a squadron already on an
// attack run, one with a plane not flying, one holding its fire, a fighter squadron and every squadron while free
// attacks are switched off get nothing. The application runs demo01 headless in this process with "fixfps".
#include "ai/HighLvlAI.h"
#include "app/Game.h"
#include "units/GameUnit.h"
#include "units/PartyRecon.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/UnitOrderType.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/net/NetEntity.h"
#include "world/entity/WorldOperator.h"

#include "support/DemoGameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class DemoSquadronFreeAttackTest : public cDemoGameFixture {
protected:
    void TearDown() override {
        HighLvlAI::freeAttacksOff = false;
        cDemoGameFixture::TearDown();
    }

    // Whether the call issued an attack, checked against the commands posted by it.
    static bool Attacks(MPlaneSquadron* squadron) {
        const int32_t before = MNetEntity::postedCommands.Count();
        const bool issued = HighLvlAI::TrySquadronFreeAttack(squadron);
        EXPECT_EQ(MNetEntity::postedCommands.Count() - before, issued ? 1 : 0);
        return issued;
    }

    // Off its scene order, cruising to a point 2 km north-west and holding its fire: the order
    // reaches the unit in the frame's message walk.
    void Cruise(MPlaneSquadron* squadron) {
        MSquadronGameUnit* unit = squadron->GameUnit();
        unit->ClearAllOrders();
        unit->fireStanceFree = false;
        unit->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{-5000.0f, 150.0f, 1000.0f}));
        Frame(50000);
    }
    // The stance switches as the free-attack stance leaves them (set between frames: in a frame the
    // squadron's own free attack would act on them first).
    static void FreeToAttack(MPlaneSquadron* squadron, bool free) {
        squadron->GameUnit()->fireStanceFree = free;
        squadron->GameUnit()->fireStanceChase = true;
    }
};

} // namespace

TEST_F(DemoSquadronFreeAttackTest, OnlyACruisingBomberSquadronFreeToAttackIsSentAtTheEnemyItSees) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    Frame(50000);
    MPlaneSquadron* strike = MPlaneSquadron::FromEntity(FindEntity("strike"));
    MPlaneSquadron* fighters = MPlaneSquadron::FromEntity(FindEntity("fighters"));
    SEntity* raider = FindEntity("raider");
    ASSERT_NE(strike, nullptr);
    ASSERT_NE(fighters, nullptr);
    ASSERT_NE(raider, nullptr);
    MSquadronGameUnit* unit = strike->GameUnit();
    ASSERT_NE(unit, nullptr);

    // On its torpedo run from the scene: already attacking.
    ASSERT_EQ(unit->GetCurrentOrder(), &g_orderKinds.torpedo);
    EXPECT_FALSE(Attacks(strike));

    // Cruising and holding its fire: the stance picks nothing. Party 0 knows the raider (its
    // sightings list holds it; the squadron's own recon range decides whether it sees it).
    Cruise(strike);
    ASSERT_EQ(unit->orders[0].type, &g_orderKinds.moveto);
    PartyRecon* recon = GetPartyRecon(0);
    ASSERT_NE(recon, nullptr);
    if (std::find(recon->allList.begin(), recon->allList.end(), raider->Id()) == recon->allList.end())
        recon->allList.push_back(raider->Id());
    EXPECT_FALSE(Attacks(strike));

    // Free to attack, but free attacks are off game-wide.
    FreeToAttack(strike, true);
    HighLvlAI::freeAttacksOff = true;
    EXPECT_FALSE(Attacks(strike));
    HighLvlAI::freeAttacksOff = false;

    // A wingman not airborne (state 6, not yet flying) keeps the squadron from it.
    MPlane* wingman = strike->PlaneAt(1);
    ASSERT_NE(wingman, nullptr);
    ASSERT_EQ(wingman->State(), 7);
    wingman->SetStateRaw(6);
    EXPECT_FALSE(Attacks(strike));
    wingman->SetStateRaw(7);

    // Free to attack: the torpedo bombers go for the raider, the one enemy ship out at sea.
    ASSERT_TRUE(Attacks(strike));
    FreeToAttack(strike, false);
    Frame(50000);
    EXPECT_EQ(unit->orders[0].type, &g_orderKinds.torpedo);
    EXPECT_EQ(unit->orders[0].target.GetEntity(), raider);
    // And now on that run, a second call issues nothing.
    FreeToAttack(strike, true);
    EXPECT_FALSE(Attacks(strike));

    // Fighters free to attack are left to their own free attack.
    Cruise(fighters);
    FreeToAttack(fighters, true);
    EXPECT_FALSE(Attacks(fighters));
    EXPECT_FALSE(Attacks(nullptr));
}
