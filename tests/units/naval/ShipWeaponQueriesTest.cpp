// The weapon queries of the ship planning on the demo's submarine: its torpedo group, the ready
// torpedoes, and a torpedo it fires counted against a ship on its course and not against one
// behind it.
#include "units/naval/ShipWeaponQueries.h"

#include "support/DemoGameFixture.h"
#include "units/Bullet.h"
#include "units/naval/Ship.h"
#include "units/devices/Gun.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ShipWeaponQueriesTest : public cDemoGameFixture {};

TEST_F(ShipWeaponQueriesTest, ARunningTorpedoThreatensTheShipOnItsCourse) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    MShip* shadow = MShip::FromEntity(FindEntity("shadow"));
    MShip* escort = MShip::FromEntity(FindEntity("escort"));
    MShip* carrier = MShip::FromEntity(FindEntity("carrier"));
    ASSERT_TRUE(shadow && escort && carrier);
    EXPECT_EQ(GetWeaponGroup(*carrier, 7), nullptr);
    EXPECT_EQ(ReadyTorpedoes(*carrier), 0);
    EXPECT_EQ(ShotsToDestroy(*escort, GetWeaponGroup(*carrier, 7), 0.0f), 0.0f) << "no group";
    const std::vector<MGun*>* tubes = GetWeaponGroup(*shadow, 7);
    ASSERT_NE(tubes, nullptr);
    ASSERT_EQ(tubes->size(), 2u);
    EXPECT_GT(ShotsToDestroy(*escort, tubes, 0.0f), 0.0f);
    EXPECT_EQ(ShotsToDestroy(*escort, tubes, escort->hp), 0.0f) << "nothing remains after the damage";

    shadow->SetTorpedoStock(2);
    for (MGun* tube : *tubes)
        tube->SetReloadTime(0, 0.0f, false);
    EXPECT_EQ(ReadyTorpedoes(*shadow), 2);
    MGun* bow = tubes->front();
    ASSERT_TRUE(bow->FireIfReady());
    EXPECT_EQ(ReadyTorpedoes(*shadow), 1);
    Frame(50000);
    Frame(50000);

    // The queries walk the world's torpedo list, which the fired torpedo joined in its set-up, credited
    // to the boat whose tube fired it.
    MBullet* torpedo = nullptr;
    for (SEntity* entity : g_World->worldObjects->TypeList(EntityType::kTorpedo)) {
        MBullet* bullet = MBullet::FromEntity(entity);
        if (bullet && bullet->part.Owner() == shadow) torpedo = bullet;
    }
    ASSERT_NE(torpedo, nullptr);
    cVector3 v;
    torpedo->GetVelocity(v);
    const float speed = std::sqrt(v.x * v.x + v.z * v.z);
    ASSERT_GT(speed, 1.0f);
    const cVector3 at = torpedo->GetWorldPosition();
    const cVector3 ahead{at.x + v.x / speed * 400.0f, 0.0f, at.z + v.z / speed * 400.0f};
    const cVector3 behind{at.x - v.x / speed * 400.0f, 0.0f, at.z - v.z / speed * 400.0f};
    escort->SetPosition(ahead);
    EXPECT_EQ(CountProjectilesAt(*shadow, *escort), 1);
    EXPECT_EQ(CountIncomingProjectiles(*escort), 1);
    EXPECT_EQ(CountProjectilesAt(*carrier, *escort), 0) << "not the carrier's";
    EXPECT_EQ(CountIncomingProjectiles(*shadow), 0) << "its own torpedo";
    escort->SetPosition(behind);
    EXPECT_EQ(CountProjectilesAt(*shadow, *escort), 0) << "running away from it";
    shadow->SetPosition(ahead);
    EXPECT_EQ(CountIncomingProjectiles(*shadow), 0) << "its own torpedo, even on its course";
}

} // namespace
