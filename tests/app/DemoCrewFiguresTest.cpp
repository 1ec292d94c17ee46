// The demo destroyers carry their class's two sailors: figures of the shipped soldier model hung
// under the ship's model at the frames its model gives, hidden with the ship and gone with it. The
// application runs demo01 headless in this process with "fixfps" (one 50 ms world step a frame).
#include "app/Game.h"

#include "scene/3dNode.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "support/DemoGameFixture.h"
#include "units/naval/Ship.h"
#include "world/ObjectIds.h"
#include "world/scene/EntityModel.h"

#include <gtest/gtest.h>

namespace {

class DemoCrewFiguresTest : public cDemoGameFixture {
protected:
    void Frame() { cDemoGameFixture::Frame(50000); }
    static MShip* FindShip(const char* name) { return MShip::FromEntity(FindEntity(name)); }
    static c3dNode* ModelRoot(MShip* ship) {
        return ship->EntityModel() && ship->EntityModel()->Resource() ? ship->EntityModel()->Resource()->GetRootNode()
                                                                      : nullptr;
    }
};

} // namespace

TEST_F(DemoCrewFiguresTest, DestroyersCarryTwoSailorsThatHideAndGoWithTheShip) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    MShip* escort = FindShip("escort");
    ASSERT_NE(escort, nullptr);
    c3dNode* hull = ModelRoot(escort);
    ASSERT_NE(hull, nullptr);
    ASSERT_EQ(escort->CrewFigureCount(), 2);
    // In key order: the one by the forward gun, the one on the quarterdeck, each facing the bow.
    const cVector3 expected[2] = {{2.5f, 5, 30}, {-2.5f, 5, -35}};
    for (int32_t i = 0; i < 2; ++i) {
        c3dNode* figure = escort->CrewFigureNode(i);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->GetParent(), hull) << i;
        EXPECT_EQ(figure->GetLocalMatrix().Translation(), expected[i]) << i;
        EXPECT_NEAR(figure->GetLocalMatrix().m[2][2], 1.0f, 1e-6f) << i;
        EXPECT_NEAR(figure->GetLocalMatrix().m[1][1], 1.0f, 1e-6f) << i;
        EXPECT_NE(figure->GetFirstChild(), nullptr) << "the sailor model's meshes";
        EXPECT_FLOAT_EQ(figure->GetDissolve(), 1.0f) << i;
    }
    // Deactivated, the ship hides its figures; shown again they return.
    escort->DeactivateTree(false);
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_FLOAT_EQ(escort->CrewFigureNode(i)->GetDissolve(), 0.0f) << i;
    escort->ActivateTree(false);
    escort->ShowCrewFigures(true);
    EXPECT_FLOAT_EQ(escort->CrewFigureNode(1)->GetDissolve(), 1.0f);

    // The submarine's class lists no figure; the rule that a submarine carries none is tested with
    // a class that does (FragileDamageTest).
    MShip* shadow = FindShip("shadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->CrewFigureCount(), 0);

    // The other destroyer leaves the world: its figures go with its model.
    MShip* raider = FindShip("raider");
    ASSERT_NE(raider, nullptr);
    ASSERT_EQ(raider->CrewFigureCount(), 2);
    const cRefPtr<c3dNode> kept(raider->CrewFigureNode(0));
    const uint16_t raiderId = raider->Id();
    raider->Remove(KillReason::kSoft);
    for (int32_t frame = 0; frame < 20 && GetObjectById(raiderId) == raider; ++frame)
        Frame();
    EXPECT_NE(GetObjectById(raiderId), raider);
    EXPECT_TRUE(kept->IsReleased());
    EXPECT_EQ(kept->GetParent(), nullptr);
}
