// The player's squadron ends in the running demo (demo01 headless in this process, one 50 ms step
// a frame): the view goes to limbo in the frame the squadron goes, with the way it went (shot down,
// left the map), and the player commands nothing until the next unit is taken. While the view shows
// a camera of its own (the free camera) the loss leaves the camera where it is.
#include "app/Game.h"

#include "support/DemoGameFixture.h"
#include "units/PlayerUnit.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DemoSquadronLossTest : public cDemoGameFixture {
protected:
    // The player takes the patrol's fighters; true once the view flies the leading plane.
    static MPlaneSquadron* FlyFighters() {
        auto* squadron = MPlaneSquadron::FromEntity(FindEntity("fighters"));
        if (!squadron || !g_InGameView || !g_InGameView->selector) return nullptr;
        g_InGameView->selector->SetSelectedUnit(squadron);
        return squadron;
    }
    // demo01 under way with the player on the patrol's fighters, three frames on.
    void StartOnTheFighters(MPlaneSquadron*& squadron) {
        ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
        Frame(50000);
        squadron = FlyFighters();
        ASSERT_NE(squadron, nullptr);
        for (int i = 0; i < 3; ++i)
            Frame(50000);
    }
    static std::vector<MPlane*> Planes(MPlaneSquadron& squadron) {
        std::vector<MPlane*> planes;
        for (int32_t place = 0; place < MPlaneSquadron::kPlaces; ++place)
            if (MPlane* plane = MPlane::FromEntity(squadron.Plane(place))) planes.push_back(plane);
        return planes;
    }
};

TEST_F(DemoSquadronLossTest, TheLastPlaneShotDownSendsTheViewToLimboWithTheHarmReason) {
    MPlaneSquadron* squadron = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartOnTheFighters(squadron));
    ASSERT_EQ(GetControlledEntity(), squadron);
    ASSERT_EQ(g_InGameView->ShownInterface(), INTF_PLANE);
    const std::vector<MPlane*> planes = Planes(*squadron);
    ASSERT_EQ(planes.size(), 3u);

    // Two of three down: the squadron flies on and stays the player's.
    planes[2]->Remove(KillReason::kHarm);
    planes[1]->Remove(KillReason::kHarm);
    Frame(50000);
    EXPECT_EQ(GetControlledEntity(), squadron);
    EXPECT_NE(g_InGameView->ShownInterface(), INTF_LIMBO);

    // The last one: the view is in limbo as the squadron leaves the scene, before its entity goes.
    planes[0]->Remove(KillReason::kHarm);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_EQ(GetControlledEntity(), nullptr);
    EXPECT_EQ(g_InGameView->ShownInterface(), INTF_LIMBO);
    EXPECT_EQ(g_InGameView->limbo->Reason(), KillReason::kHarm);
}

TEST_F(DemoSquadronLossTest, AOnePlaneSquadronThatLeavesTheMapShowsTheExitReason) {
    MPlaneSquadron* squadron = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartOnTheFighters(squadron));
    std::vector<MPlane*> planes = Planes(*squadron);
    ASSERT_EQ(planes.size(), 3u);
    planes[2]->Remove(KillReason::kHarm);
    planes[1]->Remove(KillReason::kHarm);
    for (int i = 0; i < 3; ++i)
        Frame(50000);
    ASSERT_EQ(GetControlledEntity(), squadron);
    ASSERT_EQ(squadron->Count(), 1);

    squadron->OnPlaneExitedMap(planes[0], 1, MPlane::PlayfieldBounds());
    SEntity::ProcessKillsAndRemovals();
    EXPECT_EQ(GetControlledEntity(), nullptr);
    EXPECT_EQ(g_InGameView->ShownInterface(), INTF_LIMBO);
    EXPECT_EQ(g_InGameView->limbo->Reason(), KillReason::kExitZone);
}

TEST_F(DemoSquadronLossTest, UnderTheFreeCameraTheLossClearsTheUnitButKeepsTheCamera) {
    MPlaneSquadron* squadron = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartOnTheFighters(squadron));
    g_InGameView->SelectInterface(INTF_FREECAMERA, nullptr);
    Frame(50000);
    ASSERT_EQ(g_InGameView->ShownInterface(), INTF_FREECAMERA);

    squadron->Remove(KillReason::kHarm);
    // Until the squadron's entity is gone.
    for (int i = 0; i < 10; ++i)
        Frame(50000);
    EXPECT_EQ(GetControlledEntity(), nullptr);
    EXPECT_EQ(g_InGameView->ShownInterface(), INTF_FREECAMERA);
    EXPECT_EQ(g_InGameView->limbo->Reason(), 0);
}

} // namespace
