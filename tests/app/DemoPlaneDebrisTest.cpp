// A plane of the demo's patrol shot down over the sea breaks up into the break-up rules' falling
// parts (wings and tail planes of data/scripts/datatables/autoload): each becomes a plane-part
// entity of the world, falls, and goes with the emitter once all have ended.
#include "net/MultiPlayer.h"
#include "support/DemoGameFixture.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/debris/PlaneDebrisEmitter.h"
#include "units/debris/PlanePart.h"
#include "units/traffic/TrafficManager.h"

#include <gtest/gtest.h>

namespace {

class DemoPlaneDebrisTest : public cDemoGameFixture {
protected:
    static int32_t PartsInWorld() {
        int32_t parts = 0;
        for (SEntity* entity = g_World->worldObjects->FirstEntity(); entity; entity = entity->nextInWorld)
            parts += entity->IsType(MPlanePart::kTypeCode) && !entity->removalPending ? 1 : 0;
        return parts;
    }
};

} // namespace

TEST_F(DemoPlaneDebrisTest, AShotDownPatrolPlaneBreaksUpAndItsPartsFallAndGo) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    MPlaneSquadron* patrol = MPlaneSquadron::FromEntity(FindEntity("patrol"));
    ASSERT_NE(patrol, nullptr);
    MPlane* plane = patrol->PlaneAt(1);
    ASSERT_NE(plane, nullptr);
    for (int i = 0; i < 20; ++i)
        Frame(50000);
    ASSERT_GT(plane->GetWorldPosition().y, 100.0f);
    ASSERT_EQ(PartsInWorld(), 0);
    // The failure is a message: it takes effect in the walk of the session's queue, which a frame
    // runs; here it is walked at once.
    plane->SetFailure("explosion");
    g_World->session.DrainQueue();
    ASSERT_TRUE(plane->IsDestroyed());
    const PlaneDebrisEmitter* debris = FindPlaneDebris(*GetTrafficManager(), plane);
    ASSERT_NE(debris, nullptr);
    // A fighter is a small plane: 2 to 4 parts.
    const size_t count = debris->Pieces().size();
    EXPECT_GE(count, 2u);
    EXPECT_LE(count, 4u);
    Frame(50000);
    EXPECT_EQ(PartsInWorld(), static_cast<int32_t>(count));
    // The parts live 5 to 10 s, less when they reach the sea first: all are gone within 11 s.
    for (int i = 0; i < 220; ++i)
        Frame(50000);
    EXPECT_EQ(PartsInWorld(), 0);
    for (TrafficItem* item : GetTrafficManager()->GetRootItem()->Children())
        EXPECT_NE(item->Kind(), TrafficItem::kPlaneDebris);
}
