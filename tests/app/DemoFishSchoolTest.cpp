// The demo's school of fish (placed by demo01.lua under the water off the island) is stepped by
// the world's drawing, and stays hidden and still while the game camera looks from above the water.
// The application runs demo01 headless in this process with "fixfps" (one 50 ms step a frame).
#include "app/Game.h"

#include "camera/CameraEntity.h"
#include "environment/WaterEnvironment.h"
#include "environment/ocean/UnderwaterBeams.h"
#include "environment/ocean/WaterParticles.h"
#include "scene/Camera.h"
#include "scene/Scene.h"
#include "support/DemoGameFixture.h"
#include "world/scene/FishSchool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A camera that stays where it was put: the view of a diver in front of the school.
class UnderwaterCamera : public MCameraEntity {};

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

// Under the water, 20 units in front of the school, the game camera sees the school swim: it is
// shown, its leader moves at its speeds (4 to 7 units a second), and the followers with it; the
// sunlight shafts and the specks are shown around the camera.
TEST_F(DemoFishSchoolTest, TheSchoolSwimsInFrontOfAnUnderwaterCamera) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    FishSchoolNode* node = FindSchool();
    ASSERT_NE(node, nullptr);
    cMatrix4 place = cMatrix4::Identity();
    place.SetTranslation({40.0f, -15.0f, 100.0f});
    auto* camera = new UnderwaterCamera();
    camera->Insert(nullptr, g_World->worldObjects.get(), place);
    g_Game->SetCameraMover(camera);
    Frame(50000);
    ASSERT_EQ(g_World->CameraMover(), camera);
    const int32_t steps = node->Steps();
    const float start = g_World->gameTime;
    const std::vector<FishSchool::Fish> before = node->School().FishStates();
    for (int i = 0; i < 10; ++i)
        Frame(50000);
    ASSERT_EQ(g_World->CameraMover(), camera);
    const cVector3 eye = g_World->camera->WorldMatrix().Translation();
    EXPECT_EQ(eye.y, -15.0f);
    EXPECT_EQ(node->Steps(), steps + 10);
    EXPECT_EQ(node->GetDissolve(), 1.0f);
    const float elapsed = g_World->gameTime - start;
    ASSERT_GT(elapsed, 0.0f);
    const std::vector<FishSchool::Fish>& after = node->School().FishStates();
    ASSERT_EQ(after.size(), before.size());
    const cVector3 d = after[0].position - before[0].position;
    const float moved = std::sqrt(cVector3::Dot(d, d));
    EXPECT_GT(moved, 0.0f);
    EXPECT_LE(moved, 7.0f * elapsed + 1e-3f);
    int32_t swimming = 0;
    for (size_t i = 1; i < after.size(); ++i)
        if (!(after[i].position == before[i].position)) ++swimming;
    EXPECT_EQ(swimming, static_cast<int32_t>(after.size()) - 1);

    // The demo's sunlight shafts and specks show under the water: the 20 beams are born (the first
    // frame's time is their birth) and the specks' box travels with the camera, 15 to each side.
    cWaterEnvironment* water = g_World->waterEnvironment.Get();
    ASSERT_NE(water, nullptr);
    ASSERT_NE(water->GetBeams(), nullptr);
    EXPECT_TRUE(water->GetBeams()->IsVisible());
    ASSERT_EQ(water->GetBeams()->Records().size(), 20u);
    for (const cBeamRecord& beam : water->GetBeams()->Records())
        EXPECT_GE(beam.birthTime, 0.0f);
    ASSERT_NE(water->GetParticles(), nullptr);
    EXPECT_TRUE(water->GetParticles()->visible);
    EXPECT_EQ(water->GetParticles()->volumeCorner, (std::array<float, 4>{25.0f, -30.0f, 85.0f, 1.0f}));
}

} // namespace
