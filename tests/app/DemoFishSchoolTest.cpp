// The demo's school of fish (placed by demo01.lua under the water off the island) is stepped by
// the world's drawing, and stays hidden and still while the game camera looks from above the water.
// The application runs demo01 headless in this process with "fixfps" (one 50 ms step a frame).
#include "app/Game.h"

#include "scene/Camera.h"
#include "scene/Scene.h"
#include "support/DemoGameFixture.h"
#include "world/scene/FishSchool.h"

#include <gtest/gtest.h>

namespace {

class DemoFishSchoolTest : public cDemoGameFixture {
protected:
    static FishSchoolNode* FindSchool() {
        for (c3dNode* node = g_World->scene->GetFirstRoot(); node; node = node->GetNextSibling())
            if (auto* school = dynamic_cast<FishSchoolNode*>(node)) return school;
        return nullptr;
    }
};

TEST_F(DemoFishSchoolTest, TheSchoolIsDrawnAndWaitsBelowTheCameraAboveTheWater) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    FishSchoolNode* node = FindSchool();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetPosition(), (cVector3{40.0f, -20.0f, 120.0f}));
    const int32_t steps = node->Steps();
    const cVector3 leader = node->School().FishStates()[0].position;
    for (int i = 0; i < 10; ++i)
        Frame(50000);
    ASSERT_GT(g_World->camera->WorldMatrix().Translation().y, 0.0f);
    // One step a drawn frame, each hiding the school.
    EXPECT_EQ(node->Steps(), steps + 10);
    EXPECT_EQ(node->GetDissolve(), 0.0f);
    EXPECT_EQ(node->School().FishStates()[0].position, leader);
}

} // namespace
