// A torpedo from the demo submarine's tube: it belongs to the submarine (so the boat's own torpedo
// never counts as one coming at it, and a hit is put down to it), and it joins the world's torpedo
// list, which the ships' navigators and weapon queries walk, in the world step's serial part: not
// while the tube fires from a step job, but by the end of that step. It leaves the list when it is
// removed. The application runs demo01 in this process without display.
#include "support/DemoGameFixture.h"
#include "units/Bullet.h"
#include "units/naval/Ship.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/Gun.h"
#include "units/naval/Submarine.h"
#include "units/weapons/TorpedoEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>

namespace {

class DemoTubeTorpedoTest : public cDemoGameFixture {};

bool Listed(SEntity* entity) {
    const std::list<SEntity*>& list = g_World->worldObjects->TypeList(EntityType::kTorpedo);
    return std::find(list.begin(), list.end(), entity) != list.end();
}

} // namespace

TEST_F(DemoTubeTorpedoTest, TheTubesTorpedoIsTheSubmarinesAndJoinsTheTorpedoListByTheStepsEnd) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    auto* shadow = dynamic_cast<MSubmarine*>(MShip::FromEntity(FindEntity("shadow")));
    ASSERT_NE(shadow, nullptr);
    MGun* tube = nullptr;
    for (SEntity* child = shadow->firstChild; child && !tube; child = child->nextSibling)
        if (auto* gun = dynamic_cast<MGun*>(child); gun && gun->ClassFunction() == DeviceFunction::kTorpedo) tube = gun;
    ASSERT_NE(tube, nullptr);
    EXPECT_EQ(tube->Owner(), shadow);

    const cVector3 at = shadow->GetWorldPosition() + cVector3{0.0f, -3.0f, 0.0f};
    SEntity* made = tube->CreateProjectile(at, {0.0f, 0.0f, 1.0f}, false);
    auto* torpedo = dynamic_cast<MTorpedoEntity*>(made);
    ASSERT_NE(torpedo, nullptr);
    EXPECT_EQ(torpedo->part.Owner(), shadow);
    // Made, as from a step job: not listed until the step's serial part has set it up.
    EXPECT_FALSE(Listed(torpedo));
    Frame(50000);
    EXPECT_TRUE(Listed(torpedo));
    EXPECT_TRUE(torpedo->InTorpedoList());

    torpedo->Remove(1);
    Frame(50000);
    EXPECT_FALSE(Listed(torpedo));
    // Deleted two steps after its removal, with nothing of it left in the list.
    Frame(50000);
    Frame(50000);
    for (SEntity* entity : g_World->worldObjects->TypeList(EntityType::kTorpedo))
        EXPECT_TRUE(dynamic_cast<MTorpedoEntity*>(entity) != nullptr);
}
