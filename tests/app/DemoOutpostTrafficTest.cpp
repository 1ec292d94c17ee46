// The demo's ambient traffic and the northern outpost's capture: the guard on the slope below the
// outpost stands on the island with it, so the outpost's side rules it. While the outpost is neutral
// the guard shows nobody although its path is in view; once the paratroopers have taken it for
// party 0 the guard appears with party 0's soldiers. The column on the island path, which is not the
// island's, shows the side opposite the local player's (party 1's soldiers). The application runs
// demo01 headless in this process with "fixfps" (one 50 ms world step a frame); the game's camera
// looks elsewhere for most of the run, so the traffic is handed a view that also keeps both paths
// in sight.
#include "app/Game.h"

#include "core/random/RandomThreads.h"
#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"
#include "units/SceneObject.h"
#include "units/SceneObjectClass.h"
#include "units/VehicleModelClass.h"
#include "units/buildings/CommandBuilding.h"
#include "units/classes/VehicleClass.h"
#include "units/traffic/SceneTrafficGroup.h"
#include "units/traffic/TrafficManager.h"
#include "world/scene/Landscape.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

class DemoOutpostTrafficTest : public cDemoGameFixture {};

// The game's view, and besides it every box that meets one of the given ones.
class cAlsoSeeing : public cTrafficView {
public:
    explicit cAlsoSeeing(std::vector<cBoundingBox> areas) : areas(std::move(areas)) {}
    bool IsBoxVisible(const cBoundingBox& box) const override {
        for (const cBoundingBox& area : areas)
            if (box.min.x <= area.max.x && box.max.x >= area.min.x && box.min.y <= area.max.y &&
                box.max.y >= area.min.y && box.min.z <= area.max.z && box.max.z >= area.min.z)
                return true;
        return cTrafficView::IsBoxVisible(box);
    }

private:
    std::vector<cBoundingBox> areas;
};

SceneTrafficGroup* FindSceneGroup(const char* name) {
    TrafficManager* traffic = GetTrafficManager();
    if (!traffic || !traffic->GetRootItem()) return nullptr;
    for (TrafficItem* item : traffic->GetRootItem()->Children())
        if (auto* group = dynamic_cast<SceneTrafficGroup*>(item); group && std::string(group->Name().CStr()) == name)
            return group;
    return nullptr;
}

int32_t ShownFigures(const SceneTrafficGroup& group) {
    int32_t shown = 0;
    for (const MSceneObject* figure : group.Entities())
        shown += figure->active ? 1 : 0;
    return shown;
}

// Every figure of the group is of the named class.
bool AllOfClass(const SceneTrafficGroup& group, const char* name) {
    for (const MSceneObject* figure : group.Entities())
        if (!figure->ClassRecord() || std::string(figure->ClassRecord()->Name().CStr()) != name) return false;
    return true;
}

// Every figure of the group stands for the named vehicle class.
bool AllOfVehicle(const SceneTrafficGroup& group, const char* name) {
    for (const MSceneObject* figure : group.Entities()) {
        const auto* model = dynamic_cast<const MVehicleModelClass*>(figure->ClassRecord());
        if (!model || !model->VehicleClass() || std::string(model->VehicleClass()->Name().CStr()) != name) return false;
    }
    return true;
}

int32_t FigureLinesOf(const std::string& group) {
    std::lock_guard<std::mutex> hold(cDebugLogCapture::Lock());
    int32_t count = 0;
    for (const std::string& line : cDebugLogCapture::Lines())
        count += line.rfind("TrafficGroup " + group + ": ", 0) == 0 ? 1 : 0;
    return count;
}

} // namespace

TEST_F(DemoOutpostTrafficTest, TheOutpostsGuardShowsNobodyWhileItIsNeutralAndPartyZerosSoldiersOnceTaken) {
    cDebugLogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
    for (int32_t stream = 0; stream < kRandomStreams; ++stream)
        SeedRandom(stream, 4321u + static_cast<uint32_t>(stream));
    auto* outpost = dynamic_cast<MCommandBuilding*>(FindEntity("cb_north"));
    ASSERT_NE(outpost, nullptr);
    EXPECT_EQ(outpost->parent, FindEntity("demo_island"));
    EXPECT_EQ(outpost->party, 2);
    SceneTrafficGroup* guard = FindSceneGroup("outpost_guard");
    SceneTrafficGroup* column = FindSceneGroup("island_column");
    SceneTrafficGroup* trucks = FindSceneGroup("island_trucks");
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(column, nullptr);
    ASSERT_NE(trucks, nullptr);
    // The guard's path is the island's; the column's path stands apart from the island, so no
    // building is its.
    EXPECT_EQ(static_cast<SEntity*>(guard->Ground()), FindEntity("demo_island"));
    EXPECT_EQ(column->Ground(), nullptr);
    EXPECT_EQ(column->Building(), nullptr);
    TrafficManager* traffic = GetTrafficManager();
    traffic->SetView(
        std::make_unique<cAlsoSeeing>(std::vector<cBoundingBox>{guard->Box(), column->Box(), trucks->Box()}));

    int32_t frame = 0;
    bool columnShown = false;
    bool trucksShown = false;
    for (; frame < 3000 && outpost->party == 2; ++frame) {
        Frame(50000);
        ASSERT_EQ(guard->Entities().size(), 0u) << "frame " << frame;
        // The local player is party 0: the column shows party 1's soldiers and armoured cars (the
        // trucks' pair) whenever it shows.
        if (ShownFigures(*column) > 0) {
            columnShown = true;
            ASSERT_TRUE(AllOfClass(*column, "Rifleman")) << "frame " << frame;
        }
        if (ShownFigures(*trucks) > 0) {
            trucksShown = true;
            ASSERT_TRUE(AllOfVehicle(*trucks, "units.armouredcar")) << "frame " << frame;
        }
    }
    ASSERT_EQ(outpost->party, 0) << "the outpost is not taken after " << frame << " frames";
    EXPECT_TRUE(columnShown);
    EXPECT_TRUE(trucksShown);
    EXPECT_EQ(FigureLinesOf("outpost_guard"), 0);
    // The outpost the game made at its start (the opening movie's one is gone) rules the guard.
    EXPECT_EQ(guard->Building(), outpost);

    // The frame that sees the change (the capture's own or the next) shows nobody yet; the next one
    // makes party 0's soldiers.
    for (int32_t more = 0; more < 2 && guard->Party() != 0; ++more)
        Frame(50000);
    ASSERT_EQ(guard->Party(), 0);
    EXPECT_EQ(ShownFigures(*guard), 0);
    Frame(50000);
    EXPECT_GT(ShownFigures(*guard), 0);
    EXPECT_TRUE(AllOfClass(*guard, "Sailor"));
    EXPECT_EQ(FigureLinesOf("outpost_guard"), 1);
}
