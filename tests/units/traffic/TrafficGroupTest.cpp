// A path procession: rows placed again every frame from the traffic time, slots retired off the
// end, holes where figures were lost, the hurry after a loss, loops, and entities that exist only
// while the group is active and come back the same.
#include "units/traffic/TrafficGroup.h"

#include "units/traffic/TrafficTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class FakeGroup : public TrafficGroup {
public:
    FakeGroup(TrafficItem* parent, const TrafficParams& record, TrafficManager* manager)
        : TrafficGroup(parent, record, manager, "fake") {}
    bool IsActive() override { return active; }
    bool active = true;
};

class TrafficGroupTest : public cTrafficTestWorld {};

void ExpectAt(const MSceneObject* entity, float x, float z) {
    ASSERT_NE(entity, nullptr);
    EXPECT_NEAR(entity->localMatrix.Translation().x, x, 1e-3f);
    EXPECT_NEAR(entity->localMatrix.Translation().z, z, 1e-3f);
}

} // namespace

// speed 5, rowGap 40: a row time of 8 s. Rows stand from the end point back: 160, 120 ... 0.
TEST_F(TrafficGroupTest, RowsMoveOneGapPerRowTimeAndTheFirstRowRetiresAtTheEnd) {
    GamePath& path = StraightPath(6, 40.0f);
    TrafficParams record = Record(path, 0, 5);
    record.columns = 2;
    FakeGroup group(root.get(), record, manager);
    ASSERT_TRUE(group.Valid());
    group.Update(0.0f);
    const std::vector<MSceneObject*> first = Listed(group.Entities());
    ASSERT_EQ(first.size(), 10u);
    ExpectAt(first[0], -5.0f, 160.0f);
    ExpectAt(first[1], 5.0f, 160.0f);
    ExpectAt(first[9], 5.0f, 0.0f);
    // Half a row time on: the head stands 20 further, no slot has left.
    group.Update(4.0f);
    EXPECT_EQ(group.FirstSlot(), 0);
    ExpectAt(first[0], -5.0f, 180.0f);
    ExpectAt(first[8], -5.0f, 20.0f);
    // A whole row time: the first row has run off, the second stands where the first started.
    group.Update(4.0f);
    EXPECT_EQ(group.FirstSlot(), 2);
    const std::vector<MSceneObject*> now = Listed(group.Entities());
    ASSERT_EQ(now.size(), 10u);
    EXPECT_EQ(now[0], first[2]);
    ExpectAt(now[0], -5.0f, 160.0f);
    EXPECT_EQ(first[0]->Owner(), nullptr);
    EXPECT_TRUE(first[0]->killed);
    EXPECT_FALSE(first[2]->killed);
    // The last row is new.
    ExpectAt(now[9], 5.0f, 0.0f);
    EXPECT_NE(now[9], first[9]);
}

TEST_F(TrafficGroupTest, ALostFigureLeavesAHoleAndTheProcessionHurriesFor42Seconds) {
    GamePath& path = StraightPath(6, 40.0f);
    TrafficParams record = Record(path, 0, 5);
    record.columns = 2;
    FakeGroup group(root.get(), record, manager);
    group.Update(0.0f);
    std::vector<MSceneObject*> before = Listed(group.Entities());
    GetWorldClock().worldTime = 100.0f;
    // Column 1 of the row starting at slot 6 is slot 7: its removal hook reports the loss.
    MSceneObject* shot = before[7];
    ExpectAt(shot, 5.0f, 40.0f);
    delete shot;
    EXPECT_EQ(group.Holes(), (std::list<int32_t>{7}));
    EXPECT_FLOAT_EQ(group.LastLossTime(), 100.0f);
    group.Update(0.0f);
    std::vector<MSceneObject*> after = Listed(group.Entities());
    ASSERT_EQ(after.size(), 9u) << "the hole is not filled";
    EXPECT_EQ(after[7], before[8]);
    ExpectAt(after[7], -5.0f, 0.0f);
    ExpectAt(after[6], -5.0f, 40.0f);

    // Up by 1 a second to 3, held until 42 s after the loss, then down by 1 a second to 1.
    const struct {
        float now;
        float dt;
        float factor;
    } steps[] = {{100.0f, 1.0f, 2.0f}, {101.0f, 1.0f, 3.0f}, {102.0f, 1.0f, 3.0f}, {141.9f, 1.0f, 3.0f},
                 {142.1f, 1.0f, 2.0f}, {143.1f, 0.5f, 1.5f}, {144.0f, 1.0f, 1.0f}, {145.0f, 1.0f, 1.0f}};
    for (const auto& step : steps) {
        GetWorldClock().worldTime = step.now;
        group.Update(step.dt);
        EXPECT_FLOAT_EQ(group.TimeFactor(), step.factor) << "at " << step.now;
    }
}

TEST_F(TrafficGroupTest, ALoopHoldsItsRowsAllRoundAndWrapsTheirPlaces) {
    // A square of 50: an open length of 150, a loop of 200.
    GamePath& path = Path({{0, 0, 0}, {50, 0, 0}, {50, 0, 50}, {0, 0, 50}});
    TrafficParams record = Record(path, 0, 3);
    record.cyclic = true;
    FakeGroup group(root.get(), record, manager);
    EXPECT_FLOAT_EQ(group.PathLength(), 200.0f);
    group.Update(0.0f);
    std::vector<MSceneObject*> rows = Listed(group.Entities());
    ASSERT_EQ(rows.size(), 5u) << "rows 40 apart up to just short of a full turn";
    ExpectAt(rows[0], 0.0f, 0.0f);
    // 160 along: on the closing side.
    ExpectAt(rows[1], 0.0f, 40.0f);
    ExpectAt(rows[4], 40.0f, 0.0f);
    // One second at speed 5 moves every row 5 on.
    group.Update(1.0f);
    ExpectAt(rows[0], 5.0f, 0.0f);
    ExpectAt(rows[1], 0.0f, 35.0f);
    EXPECT_EQ(group.FirstSlot(), 0);
}

TEST_F(TrafficGroupTest, RowCountSpreadsTheRowsAndColumnsStandAcrossTheRow) {
    GamePath& path = StraightPath(4, 100.0f);
    TrafficParams record = Record(path, 0, 3);
    record.rowCount = 4;
    record.columns = 3;
    FakeGroup group(root.get(), record, manager);
    EXPECT_FLOAT_EQ(group.Params().rowGap, 75.0f);
    // Half the width: the soldiers' 2 plus two gaps of 10 halved.
    EXPECT_FLOAT_EQ(group.HalfWidth(), 12.0f);
    group.Update(0.0f);
    const std::vector<MSceneObject*> slots = Listed(group.Entities());
    ASSERT_EQ(slots.size(), 12u) << "rows at 225, 150, 75 and 0";
    ExpectAt(slots[0], -10.0f, 225.0f);
    ExpectAt(slots[1], 0.0f, 225.0f);
    ExpectAt(slots[2], 10.0f, 225.0f);
    ExpectAt(slots[11], 10.0f, 0.0f);
}

TEST_F(TrafficGroupTest, AReversedGroupRunsFromTheHigherPointAndFacesBack) {
    GamePath& path = StraightPath(6, 40.0f);
    FakeGroup group(root.get(), Record(path, 5, 0), manager);
    EXPECT_TRUE(group.Reversed());
    group.Update(0.0f);
    const std::vector<MSceneObject*> rows = Listed(group.Entities());
    ASSERT_EQ(rows.size(), 5u);
    ExpectAt(rows[0], 0.0f, 40.0f);
    ExpectAt(rows[4], 0.0f, 200.0f);
    EXPECT_NEAR(rows[0]->localMatrix.Axis(2).z, -1.0f, 1e-5f);
    group.Update(4.0f);
    ExpectAt(rows[0], 0.0f, 20.0f);
}

TEST_F(TrafficGroupTest, HiddenRowsKeepTheirEntitiesAndAnInactiveGroupComesBackTheSame) {
    GamePath& path = StraightPath(6, 40.0f);
    TrafficParams record = Record(path, 0, 5);
    record.templates = {{1, 1.0f}, {2, 1.0f}};
    record.columns = 2;
    record.columnDev = 3.0f;
    record.rowDev = 6.0f;
    FakeGroup group(root.get(), record, manager);
    // Rows before 100 are out of view: their entities are made but hidden and not placed.
    view->boxTest = [](const cBoundingBox& box) { return box.max.z > 100.0f; };
    group.Update(0.0f);
    const std::vector<MSceneObject*> first = Listed(group.Entities());
    ASSERT_EQ(first.size(), 10u);
    EXPECT_TRUE(first[0]->active);
    EXPECT_TRUE(first[3]->active);
    EXPECT_FALSE(first[4]->active);
    EXPECT_FALSE(first[9]->active);
    // Row 3 stands near 40 but was never placed.
    EXPECT_EQ(first[6]->localMatrix.Translation().z, 0.0f);
    std::vector<MSceneObjectClass*> classes;
    std::vector<cVector3> places;
    for (MSceneObject* entity : first) {
        classes.push_back(entity->ClassRecord());
        places.push_back(At(entity));
    }
    EXPECT_NE(std::count(classes.begin(), classes.end(), classes[0]), 10) << "both templates are drawn";

    group.active = false;
    group.Update(0.0f);
    EXPECT_TRUE(group.Entities().empty());
    EXPECT_TRUE(first[3]->killed);
    view->boxTest = nullptr;
    group.active = true;
    group.Update(0.0f);
    const std::vector<MSceneObject*> again = Listed(group.Entities());
    ASSERT_EQ(again.size(), 10u);
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_NE(again[i], first[i]);
        EXPECT_EQ(again[i]->ClassRecord(), classes[i]) << i;
        if (i < 4) {
            EXPECT_NEAR((At(again[i]) - places[i]).Length(), 0.0f, 1e-4f) << i;
        }
    }
}

TEST_F(TrafficGroupTest, RecordsThatCannotMakeRowsMakeAGroupThatShowsNothing) {
    GamePath& path = StraightPath(6, 40.0f);
    GamePath& point = StraightPath(1, 0.0f);
    const struct {
        const char* what;
        std::function<void(TrafficParams&)> change;
    } cases[] = {
        {"rowGap 0", [](TrafficParams& r) { r.rowGap = 0.0f; }},
        {"a negative rowGap", [](TrafficParams& r) { r.rowGap = -5.0f; }},
        {"rowCount on a path of length 0",
         [&](TrafficParams& r) { r.path = &point.path, r.endPt = 0, r.rowCount = 3; }},
        {"no template", [](TrafficParams& r) { r.templates.clear(); }},
        {"only a template of no soldier type",
         [](TrafficParams& r) {
             r.templates = {{7, 1.0f}};
         }},
        {"the scene's unset ends", [](TrafficParams& r) { r.startPt = r.endPt = -1; }},
        {"an end beyond the points", [](TrafficParams& r) { r.endPt = 6; }},
        {"no path", [](TrafficParams& r) { r.path = nullptr; }},
        {"no columns", [](TrafficParams& r) { r.columns = 0; }},
        {"rows beyond count", [](TrafficParams& r) { r.rowGap = 0.001f; }},
    };
    for (const auto& c : cases) {
        TrafficParams record = Record(path, 0, 5);
        c.change(record);
        FakeGroup group(root.get(), record, manager);
        EXPECT_FALSE(group.Valid()) << c.what;
        group.Update(1.0f);
        EXPECT_TRUE(group.Entities().empty()) << c.what;
    }
}
