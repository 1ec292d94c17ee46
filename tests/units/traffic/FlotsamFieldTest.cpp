// A flotsam field: each grid cell's object from the cell's hash alone, the cell range of a box,
// objects only where the view sees the field (the same again after hiding and showing), hostile
// gaps and sizes refused, its report, and the manager's tagged and untagged fields.
#include "units/traffic/FlotsamField.h"

#include "support/DebugLogCapture.h"
#include "units/debris/DebrisPiece.h"
#include "units/traffic/TrafficTestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class cFlotsamSea : public cDebrisSurface {
public:
    float WaterHeight(float, float) const override { return 1.5f; }
    float GroundHeight(const cVector3&) const override { return -1000.0f; }
    bool IsShipAtPoint(float, float, float) const override { return false; }
};

class FlotsamFieldTest : public cTrafficTestWorld {
protected:
    void SetUp() override {
        cTrafficTestWorld::SetUp();
        ASSERT_TRUE(script.Run("BuoyClass = { A = {}, B = {} }"));
    }
    // Cells 10 apart from (100, 0, 200), up to 4 to either side, classes A and B weighing 3 and 1.
    static BuoyFieldDesc Desc(float width = 30.0f, float depth = 20.0f, float gap = 10.0f, float dev = 4.0f) {
        BuoyFieldDesc desc;
        desc.minCorner = {100.0f, 0.0f, 200.0f};
        desc.maxCorner = {100.0f + width, 0.0f, 200.0f + depth};
        desc.classNames = {cString("A"), cString("B")};
        desc.typeWeights = {3.0f, 1.0f};
        desc.gap = gap;
        desc.deviation = dev;
        return desc;
    }
    int32_t Shown(const FlotsamField& field) const {
        int32_t n = 0;
        for (int32_t i = 0; i < field.Columns(); ++i)
            for (int32_t j = 0; j < field.Rows(); ++j)
                if (field.Cell(i, j)) ++n;
        return n;
    }

    cFlotsamSea sea;
};

} // namespace

TEST_F(FlotsamFieldTest, ACellsObjectStandsWhereItsHashPutsItWithItsClassAndHeading) {
    FlotsamField field(root.get(), Desc(), cString("bay"), *view, sea);
    ASSERT_TRUE(field.Valid());
    // The hash of (1, 2, k) gives 0.190665, 0.561934, 0.933202 and 0.304470 for k = 0 .. 3.
    const cVector3 at = field.CellPosition(1, 2);
    EXPECT_NEAR(at.x, 110.0f + (0.190665f - 0.5f) * 4.0f, 1e-3f);
    EXPECT_NEAR(at.z, 220.0f + (0.561934f - 0.5f) * 4.0f, 1e-3f);
    EXPECT_EQ(field.CellClass(1, 2), 1) << "0.933 lies above 3/4";
    EXPECT_EQ(field.CellClass(3, 1), 0) << "(3, 1, 2) hashes to 0.691";
    EXPECT_NEAR(field.CellHeading(1, 2), 0.304470f * 6.2831855f, 1e-4f);

    field.Update(0.0f);
    MSceneObject* buoy = field.Cell(1, 2);
    ASSERT_NE(buoy, nullptr);
    EXPECT_EQ(buoy->Owner(), &field);
    EXPECT_STREQ(buoy->ClassRecord()->Name().CStr(), "B");
    EXPECT_NEAR(buoy->localMatrix.m[3][0], at.x, 1e-4f);
    EXPECT_FLOAT_EQ(buoy->localMatrix.m[3][1], 1.5f) << "floats on the sea";
    EXPECT_NEAR(buoy->localMatrix.m[0][0], std::cos(0.304470f * 6.2831855f), 1e-4f);

    // Out of view and back: a new entity, in the same place, of the same class.
    view->visible = false;
    field.Update(0.0f);
    EXPECT_TRUE(buoy->removalPending);
    EXPECT_EQ(Shown(field), 0);
    EXPECT_EQ(field.Root(), nullptr) << "hidden nodes go";
    view->visible = true;
    field.Update(0.0f);
    ASSERT_NE(field.Cell(1, 2), nullptr);
    EXPECT_NE(field.Cell(1, 2), buoy);
    EXPECT_NEAR(field.Cell(1, 2)->localMatrix.m[3][2], at.z, 1e-4f);
    EXPECT_STREQ(field.Cell(1, 2)->ClassRecord()->Name().CStr(), "B");
}

TEST_F(FlotsamFieldTest, TheCellTableAndItsRangesFollowTheGridLinesOfTheBox) {
    const struct {
        float width;
        int32_t columns;
        int32_t shown;
    } cases[] = {
        // A width that is a multiple of the gap takes its last line (the box grows by a tenth).
        {30.0f, 4, 12},
        // Just under a multiple: the last leaf reaches one line past the table, clamped to it.
        {29.5f, 3, 9},
        {5.0f, 1, 3},
    };
    for (const auto& c : cases) {
        FlotsamField field(root.get(), Desc(c.width), cString("bay"), *view, sea);
        EXPECT_EQ(field.Columns(), c.columns) << c.width;
        EXPECT_EQ(field.Rows(), 3);
        field.Update(0.0f);
        EXPECT_EQ(Shown(field), c.shown) << c.width;
        EXPECT_EQ(field.ShownCount(), c.shown);
    }
    FlotsamField field(root.get(), Desc(), cString("bay"), *view, sea);
    int32_t x0, x1, z0, z1;
    cBoundingBox box;
    // Lines at or after the lower bound, strictly before the upper one: x 110 and 120, z 200.
    box.min = {110.0f, 0.0f, 195.0f};
    box.max = {130.0f, 0.0f, 210.0f};
    ASSERT_TRUE(field.GetCellRange(box, x0, x1, z0, z1));
    EXPECT_EQ(x0, 1);
    EXPECT_EQ(x1, 2);
    EXPECT_EQ(z0, 0);
    EXPECT_EQ(z1, 0);
    box.min.x = 111.0f;
    box.max.x = 119.0f;
    EXPECT_FALSE(field.GetCellRange(box, x0, x1, z0, z1)) << "no line between 111 and 119";
}

TEST_F(FlotsamFieldTest, OnlyTheVisibleQuartersHoldObjectsAndAFieldOutOfViewHasNone) {
    // The view sees the boxes that begin before x 120 (boxes grown by dev + 5 = 9 on x). The box
    // of x 100 .. 171 splits at 135.5, then at 117.75 and 153.25: the leaves from 100 and 117.75
    // show, with the grid lines 100 to 130.
    view->boxTest = [](const cBoundingBox& box) { return box.min.x < 111.0f; };
    FlotsamField field(root.get(), Desc(70.0f, 20.0f), cString("bay"), *view, sea);
    field.Update(0.0f);
    for (int32_t i = 0; i < field.Columns(); ++i)
        for (int32_t j = 0; j < field.Rows(); ++j)
            EXPECT_EQ(field.Cell(i, j) != nullptr, i < 4) << i << "," << j;
    EXPECT_GT(field.ShownCount(), 0);
    EXPECT_LT(field.ShownCount(), field.Columns() * field.Rows());

    view->boxTest = [](const cBoundingBox&) { return false; };
    FlotsamField away(root.get(), Desc(), cString("far"), *view, sea);
    away.Update(0.0f);
    EXPECT_EQ(away.Root(), nullptr);
    EXPECT_EQ(Shown(away), 0);
}

TEST_F(FlotsamFieldTest, GapsThatCannotLayAGridAndOversizedFieldsAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float width;
        float gap;
    } cases[] = {{30.0f, 0.0f}, {30.0f, -10.0f}, {30.0f, nan}, {30.0f, inf}, {1e7f, 1.0f}, {-50.0f, 10.0f}};
    for (const auto& c : cases) {
        FlotsamField field(root.get(), Desc(c.width, 20.0f, c.gap), cString("bad"), *view, sea);
        EXPECT_FALSE(field.Valid()) << c.width << " " << c.gap;
        field.Update(1.0f);
        EXPECT_EQ(field.Columns(), 0);
    }
    // Without class names nothing is made; more weights than classes pick within the classes.
    BuoyFieldDesc none = Desc();
    none.classNames.clear();
    FlotsamField empty(root.get(), none, cString("none"), *view, sea);
    empty.Update(0.0f);
    EXPECT_EQ(Shown(empty), 0);
    BuoyFieldDesc extra = Desc();
    extra.classNames = {cString("A")};
    extra.typeWeights = {1.0f, 1.0f, 1.0f};
    FlotsamField clamped(root.get(), extra, cString("one"), *view, sea);
    clamped.Update(0.0f);
    EXPECT_EQ(Shown(clamped), 12);
}

TEST_F(FlotsamFieldTest, TheManagerKeepsTaggedFieldsByNameAndAnUntaggedOneToTheEnd) {
    cDebugLogCapture log;
    TrafficItem* untagged = manager->AddBuoyField(Desc(), cString());
    TrafficItem* tagged = manager->AddBuoyField(Desc(), cString("demo_flotsam"));
    ASSERT_NE(untagged, nullptr);
    EXPECT_EQ(untagged->Parent(), manager->GetRootItem());
    EXPECT_EQ(manager->FindTemp(cString("demo_flotsam")), tagged);
    // Shown once a second while any buoy shows.
    manager->Update(0.5f);
    EXPECT_TRUE(log.Has("FlotsamField demo_flotsam: 12 cells, 12 buoys shown"));
    log.Clear();
    manager->Update(0.5f);
    EXPECT_FALSE(log.Has("FlotsamField demo_flotsam: 12 cells, 12 buoys shown"));
    manager->Update(0.5f);
    EXPECT_TRUE(log.Has("FlotsamField demo_flotsam: 12 cells, 12 buoys shown"));

    MSceneObject* buoy = static_cast<FlotsamField*>(tagged)->Cell(0, 0);
    ASSERT_NE(buoy, nullptr);
    manager->RemoveTemp(cString("demo_flotsam"));
    EXPECT_TRUE(buoy->removalPending) << "the field's objects go in the same call";
    EXPECT_TRUE(log.Has("FlotsamField demo_flotsam: removed"));
    EXPECT_EQ(manager->FindTemp(cString("demo_flotsam")), nullptr);
    manager->RemoveTemp(cString("demo_flotsam"));
    manager->RemoveTemp(cString());
    ASSERT_EQ(manager->GetRootItem()->Children().size(), 1u);
    EXPECT_EQ(manager->GetRootItem()->Children().front(), untagged);
}
