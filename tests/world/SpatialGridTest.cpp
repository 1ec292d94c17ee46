#include "world/SpatialGrid.h"
#include "core/math/BoundingBox.h"
#include "core/math/Matrix4.h"
#include "core/thread/WorkerPool.h"
#include "support/DebugLogCapture.h"
#include "world/entity/Entity.h"
#include "world/entity/HitRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

// A box in its entry's owner frame, hit where the segment enters it.
class BoxShape : public cGridShape {
public:
    explicit BoxShape(const cSpatialGridItem& item) : item(item) {}

    bool SegmentTest(const cVector3& start, const cVector3& end, HitRecord& hit) override {
        ++tests;
        cVector3 localStart, localEnd, entry;
        TransformPoint(localStart, start, item.GetInverseWorldMatrix());
        TransformPoint(localEnd, end, item.GetInverseWorldMatrix());
        if (!SegmentBoxEntry(entry, boxMin, boxMax, localStart, localEnd)) return false;
        TransformPoint(hit.hitPoint, entry, item.GetWorldMatrix());
        return true;
    }
    // Touched when the box's nearest point lies within the radius; reports itself as one part.
    bool SphereTest(const cVector3& centre, float radius, HitRecord& hit) override {
        ++sphereTests;
        cVector3 local;
        TransformPoint(local, centre, item.GetInverseWorldMatrix());
        const cVector3 nearest{std::clamp(local.x, boxMin.x, boxMax.x), std::clamp(local.y, boxMin.y, boxMax.y),
                               std::clamp(local.z, boxMin.z, boxMax.z)};
        const float distance = (nearest - local).Length();
        if (distance > radius) return false;
        hit.parts.push_back(HitPart{0, 0, 0, distance});
        return true;
    }

    const cSpatialGridItem& item;
    int32_t tests = 0;
    int32_t sphereTests = 0;
};

// An entity with one grid entry holding one box shape.
struct Thing {
    explicit Thing(const cVector3& lo, const cVector3& hi, int32_t type = EntityType::kShip) {
        entity.SetTypeCode(type);
        shape.SetBox(lo, hi);
        item.AddShape(&shape);
        item.SetLocalBoxFromShapes();
    }
    void MoveTo(const cVector3& position) {
        cMatrix4 m;
        m.SetTranslation(position);
        entity.SetLocalMatrix(m);
    }

    SEntity entity;
    cSpatialGridItem item{&entity};
    BoxShape shape{item};
};

cVector3 V(float x, float y, float z) {
    return {x, y, z};
}

TEST(SpatialGrid, CellIndexOfCoordinates) {
    struct Case {
        float v;
        int32_t cell;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c :
         {Case{0.0f, 75}, Case{-0.5f, 74}, Case{399.9f, 75}, Case{400.0f, 76}, Case{-30000.0f, 0}, Case{-30000.5f, -1},
          Case{29999.0f, 149}, Case{30000.0f, 150}, Case{1e30f, 150}, Case{-1e30f, -1}, Case{nan, -1}}) {
        EXPECT_EQ(cSpatialGrid::CellIndex(c.v), c.cell) << c.v;
    }
}

TEST(SpatialGrid, EntriesOfFourCellsAreLinkedAndLargerOnesListedApart) {
    cSpatialGrid grid;
    // Two cells on each axis: cells 75 and 76 along x and z.
    Thing small(V(10, 0, 10), V(790, 5, 790));
    // Three cells along x; another three along z.
    Thing large(V(10, 0, 10), V(1190, 5, 300));
    Thing deep(V(-300, 0, 10), V(-10, 5, 1190));
    grid.Insert(&small.item, nullptr, false);
    grid.Insert(&large.item, nullptr, false);
    grid.Insert(&deep.item, nullptr, false);
    EXPECT_EQ(grid.LargeEntryCount(), 2);
    grid.Remove(&deep.item);

    EXPECT_EQ(small.item.GetCellLinkCount(), 4);
    for (int32_t x : {75, 76})
        for (int32_t z : {75, 76})
            EXPECT_EQ(grid.CellEntries(x, z), std::vector<cSpatialGridItem*>{&small.item});
    EXPECT_TRUE(grid.CellEntries(77, 75).empty());
    EXPECT_EQ(large.item.GetCellLinkCount(), 0);
    EXPECT_EQ(grid.LargeEntryCount(), 1);
    EXPECT_TRUE(large.item.InGrid());

    grid.Remove(&small.item);
    grid.Remove(&large.item);
    grid.Remove(&large.item);
    EXPECT_FALSE(small.item.InGrid());
    EXPECT_TRUE(grid.CellEntries(75, 75).empty());
    EXPECT_EQ(grid.LargeEntryCount(), 0);
    HitRecord hit;
    EXPECT_FALSE(grid.QuerySegment(V(0, 1, 100), V(2000, 1, 100), nullptr, hit));
}

TEST(SpatialGrid, EntriesBeyondTheSquareFallIntoBorderCells) {
    cSpatialGrid grid;
    Thing far(V(40000, 0, 10), V(40010, 5, 20));
    grid.Insert(&far.item, nullptr, true);
    EXPECT_EQ(grid.CellEntries(149, 75), std::vector<cSpatialGridItem*>{&far.item});
}

TEST(SpatialGrid, SegmentQueryReportsTheNearestHitWhateverTheCellOrder) {
    // Along -x the nearer box lies in a higher cell, which the query visits last.
    for (bool reversed : {false, true}) {
        cSpatialGrid grid;
        Thing nearBox(V(100, 0, -10), V(120, 10, 10));
        Thing farBox(V(900, 0, -10), V(920, 10, 10));
        grid.Insert(&nearBox.item, nullptr, false);
        grid.Insert(&farBox.item, nullptr, false);
        const cVector3 a = V(0, 5, 0), b = V(1000, 5, 0);
        HitRecord hit;
        ASSERT_TRUE(reversed ? grid.QuerySegment(b, a, nullptr, hit) : grid.QuerySegment(a, b, nullptr, hit));
        EXPECT_EQ(hit.hitEntity, reversed ? &farBox.entity : &nearBox.entity);
        EXPECT_FLOAT_EQ(hit.hitPoint.x, reversed ? 920.0f : 100.0f);

        HitRecord ignored;
        ASSERT_TRUE(grid.QuerySegment(a, b, &nearBox.item, ignored));
        EXPECT_EQ(ignored.hitEntity, &farBox.entity);
        grid.Remove(&nearBox.item);
        grid.Remove(&farBox.item);
    }
}

TEST(SpatialGrid, SegmentBeyondTheSquareStillTestsLargeEntries) {
    cSpatialGrid grid;
    Thing wide(V(30500, 0, -2000), V(32000, 10, 2000));
    Thing border(V(29900, 0, -10), V(40000, 10, 10));
    grid.Insert(&wide.item, nullptr, false);
    grid.Insert(&border.item, nullptr, false);
    // Clamped to the border column, the second spans two cells and stays a cell entry.
    ASSERT_EQ(grid.LargeEntryCount(), 1);
    EXPECT_EQ(grid.CellEntries(149, 74), std::vector<cSpatialGridItem*>{&border.item});
    HitRecord hit;
    ASSERT_TRUE(grid.QuerySegment(V(31000, 5, -3000), V(31000, 5, 3000), nullptr, hit));
    EXPECT_EQ(hit.hitEntity, &wide.entity);
    EXPECT_FLOAT_EQ(hit.hitPoint.z, -2000.0f);
    grid.Remove(&wide.item);
    grid.Remove(&border.item);

    // Reaching from inside the square to beyond it visits the border cell.
    Thing edge(V(29950, 0, -10), V(29990, 10, 10));
    grid.Insert(&edge.item, nullptr, false);
    HitRecord edgeHit;
    EXPECT_TRUE(grid.QuerySegment(V(29000, 5, 0), V(35000, 5, 0), nullptr, edgeHit));
    EXPECT_EQ(edgeHit.hitEntity, &edge.entity);
    grid.Remove(&edge.item);
}

TEST(SpatialGrid, KindFilterSkipsOtherKindsAndChildren) {
    cSpatialGrid grid;
    Thing plane(V(100, 0, -10), V(110, 10, 10), EntityType::kPlane);
    Thing ship(V(300, 0, -10), V(310, 10, 10), EntityType::kShip);
    cSpatialGridItem ownerless;
    BoxShape ownerlessShape(ownerless);
    ownerlessShape.SetBox(V(500, 0, -10), V(510, 10, 10));
    ownerless.AddShape(&ownerlessShape);
    ownerless.SetLocalBoxFromShapes();
    // A part of the ship beyond the ship's own box, nearer the start.
    Thing gun(V(200, 0, -10), V(210, 10, 10), EntityType::kShip);
    grid.Insert(&plane.item, nullptr, false);
    grid.Insert(&ship.item, nullptr, false);
    grid.Insert(&ownerless, nullptr, false);
    grid.Insert(&gun.item, &ship.item, false);

    HitRecord withKind;
    ASSERT_TRUE(grid.QuerySegment(V(0, 5, 0), V(600, 5, 0), nullptr, withKind, EntityType::kShip));
    EXPECT_EQ(withKind.hitEntity, &ship.entity);
    EXPECT_EQ(gun.shape.tests, 0);

    HitRecord ownerlessOnly;
    ASSERT_TRUE(grid.QuerySegment(V(400, 5, 0), V(600, 5, 0), nullptr, ownerlessOnly, EntityType::kShip));
    EXPECT_EQ(ownerlessOnly.hitEntity, nullptr);
    EXPECT_FLOAT_EQ(ownerlessOnly.hitPoint.x, 500.0f);

    HitRecord any;
    ASSERT_TRUE(grid.QuerySegment(V(0, 5, 0), V(600, 5, 0), nullptr, any));
    EXPECT_EQ(any.hitEntity, &plane.entity);
    HitRecord child;
    ASSERT_TRUE(grid.QuerySegment(V(150, 5, 0), V(600, 5, 0), nullptr, child));
    EXPECT_EQ(child.hitEntity, &gun.entity);
    grid.Remove(&gun.item);
    grid.Remove(&plane.item);
    grid.Remove(&ship.item);
    grid.Remove(&ownerless);
}

TEST(SpatialGrid, SegmentListTestsOnlyTheSecondToLast) {
    cSpatialGrid grid;
    Thing box(V(100, 0, -10), V(110, 10, 10));
    grid.Insert(&box.item, nullptr, false);
    cGridSegments list;
    list.segments[0] = {V(0, 5, 0), V(200, 5, 0)};
    list.segments[1] = {V(0, 5, 100), V(200, 5, 100)};
    HitRecord hit;
    list.count = 0;
    EXPECT_FALSE(grid.QuerySegments(list, nullptr, hit));
    list.count = 1;
    EXPECT_TRUE(grid.QuerySegments(list, nullptr, hit));
    list.count = 2;
    EXPECT_FALSE(grid.QuerySegments(list, nullptr, hit));
    list.segments[2] = list.segments[0];
    list.count = 3;
    EXPECT_TRUE(grid.QuerySegments(list, nullptr, hit));
    list.count = 1000;
    EXPECT_TRUE(grid.QuerySegments(list, nullptr, hit));
    grid.Remove(&box.item);
}

TEST(SpatialGrid, ChildrenGrowTheParentBoxAndLeaveBySwap) {
    cSpatialGrid grid;
    Thing hull(V(-10, 0, -10), V(10, 5, 10));
    Thing a(V(0, 0, 0), V(1, 1, 1)), b(V(0, 0, 0), V(1, 1, 1)), c(V(0, 0, 0), V(1, 1, 1));
    a.MoveTo(V(0, 0, 50));
    b.MoveTo(V(0, 20, 0));
    grid.Insert(&hull.item, nullptr, false);
    for (Thing* part : {&a, &b, &c})
        grid.Insert(&part->item, &hull.item, false);

    cVector3 lo, hi;
    hull.item.GetLocalBox(lo, hi);
    EXPECT_EQ(lo, V(-10, 0, -10));
    EXPECT_EQ(hi, V(10, 21, 51));
    ASSERT_EQ(hull.item.GetChildCount(), 3);

    grid.Remove(&a.item);
    ASSERT_EQ(hull.item.GetChildCount(), 2);
    EXPECT_EQ(hull.item.GetChild(0), &c.item);
    EXPECT_EQ(a.item.GetParent(), nullptr);
    // c now sits in slot 0: removing it must not take b.
    grid.Remove(&c.item);
    ASSERT_EQ(hull.item.GetChildCount(), 1);
    EXPECT_EQ(hull.item.GetChild(0), &b.item);
    // The parent's box does not shrink.
    hull.item.GetLocalBox(lo, hi);
    EXPECT_EQ(hi, V(10, 21, 51));
    grid.Remove(&b.item);
    grid.Remove(&hull.item);
}

// Turned by 30 degrees either way about y, a hull 40 long, 10 high and 10 wide (centre 5 up) at
// (1000, 0, 200) spans along x cos 30 x 20 + sin 30 x 5 = 19.8205 and along z sin 30 x 20 +
// cos 30 x 5 = 14.3301 to each side of its centre; its height stays 0..10.
TEST(SpatialGrid, ATurnedEntrysWorldBoxSumsItsAbsoluteAxesTimesTheHalfExtents) {
    for (const float yaw : {0.5235988f, -0.5235988f}) {
        cSpatialGrid grid;
        Thing hull(V(-20, 0, -5), V(20, 10, 5));
        cMatrix4 m;
        MatrixRotationY(m, yaw);
        m.SetTranslation(V(1000, 0, 200));
        hull.entity.SetLocalMatrix(m);
        grid.Insert(&hull.item, nullptr, false);
        cVector3 lo, hi;
        hull.item.GetWorldBox(lo, hi);
        EXPECT_NEAR(lo.x, 980.1795f, 1e-3f) << yaw;
        EXPECT_NEAR(hi.x, 1019.8205f, 1e-3f) << yaw;
        EXPECT_NEAR(lo.y, 0.0f, 1e-4f) << yaw;
        EXPECT_NEAR(hi.y, 10.0f, 1e-4f) << yaw;
        EXPECT_NEAR(lo.z, 185.6699f, 1e-3f) << yaw;
        EXPECT_NEAR(hi.z, 214.3301f, 1e-3f) << yaw;
        grid.Remove(&hull.item);
    }
}

// A barrel on a turret on a hull: the barrel widens the turret's box and, one level up, the hull's.
TEST(SpatialGrid, APartOfAPartWidensEveryAncestorsBox) {
    cSpatialGrid grid;
    Thing hull(V(-10, 0, -10), V(10, 5, 10));
    Thing turret(V(0, 0, 0), V(2, 2, 2));
    Thing barrel(V(0, 0, 0), V(1, 1, 1));
    turret.MoveTo(V(0, 5, 0));
    barrel.MoveTo(V(0, 6, 30));
    grid.Insert(&hull.item, nullptr, false);
    grid.Insert(&turret.item, &hull.item, false);
    grid.Insert(&barrel.item, &turret.item, false);

    cVector3 lo, hi;
    turret.item.GetLocalBox(lo, hi);
    EXPECT_EQ(lo, V(0, 0, 0));
    EXPECT_EQ(hi, V(2, 2, 31));
    hull.item.GetLocalBox(lo, hi);
    EXPECT_EQ(lo, V(-10, 0, -10));
    EXPECT_EQ(hi, V(10, 7, 31));
    grid.Remove(&barrel.item);
    grid.Remove(&turret.item);
    grid.Remove(&hull.item);
}

// The nearer part comes first among the parts: its hit shortens the segment, so the farther part
// (whose box the whole segment would cross) is not tested and cannot replace it.
TEST(SpatialGrid, APartsHitShortensTheSegmentForTheLaterParts) {
    cSpatialGrid grid;
    Thing hull(V(-100, 0, -10), V(-90, 10, 10));
    Thing nearPart(V(200, 0, -10), V(210, 10, 10));
    Thing farPart(V(400, 0, -10), V(410, 10, 10));
    grid.Insert(&hull.item, nullptr, false);
    grid.Insert(&nearPart.item, &hull.item, false);
    grid.Insert(&farPart.item, &hull.item, false);
    grid.Update();
    HitRecord hit;
    ASSERT_TRUE(grid.QuerySegment(V(0, 5, 0), V(600, 5, 0), nullptr, hit));
    EXPECT_EQ(hit.hitEntity, &nearPart.entity);
    EXPECT_FLOAT_EQ(hit.hitPoint.x, 200.0f);
    EXPECT_EQ(farPart.shape.tests, 0);
    // With the near part ignored, the segment runs on to the far one.
    HitRecord past;
    ASSERT_TRUE(grid.QuerySegment(V(0, 5, 0), V(600, 5, 0), &nearPart.item, past));
    EXPECT_EQ(past.hitEntity, &farPart.entity);
    EXPECT_FLOAT_EQ(past.hitPoint.x, 400.0f);

    // A sphere below an entry's box, though within its cell and its x and z, asks none of its
    // shapes.
    Thing high(V(1000, 100, 0), V(1010, 110, 10));
    grid.Insert(&high.item, nullptr, false);
    std::vector<HitRecord> touched;
    EXPECT_FALSE(grid.QuerySphere(V(1005, 0, 5), 10.0f, nullptr, touched));
    EXPECT_EQ(high.shape.sphereTests, 0);
    grid.Remove(&high.item);
    grid.Remove(&farPart.item);
    grid.Remove(&nearPart.item);
    grid.Remove(&hull.item);
}

TEST(SpatialGrid, UpdateRelinksMovedEntriesButNotStaticOnes) {
    cSpatialGrid grid;
    Thing moving(V(0, 0, 0), V(10, 10, 10));
    Thing fixed(V(0, 0, 0), V(10, 10, 10));
    grid.Insert(&moving.item, nullptr, false);
    grid.Insert(&fixed.item, nullptr, true);
    moving.MoveTo(V(1000, 0, 0));
    fixed.MoveTo(V(1000, 0, 0));
    grid.Update();
    EXPECT_EQ(grid.Updates().Count(), 1);
    EXPECT_EQ(grid.CellEntries(77, 75), std::vector<cSpatialGridItem*>{&moving.item});
    EXPECT_EQ(grid.CellEntries(75, 75), std::vector<cSpatialGridItem*>{&fixed.item});
    HitRecord hit;
    ASSERT_TRUE(grid.QuerySegment(V(900, 5, 5), V(1100, 5, 5), nullptr, hit));
    EXPECT_EQ(hit.hitEntity, &moving.entity);
    EXPECT_FLOAT_EQ(hit.hitPoint.x, 1000.0f);

    // Grown past four cells, an entry moves to the large entries and stays findable.
    moving.item.SetLocalBox(V(0, 0, 0), V(1300, 10, 10));
    grid.Update();
    EXPECT_EQ(grid.LargeEntryCount(), 1);
    EXPECT_TRUE(grid.CellEntries(77, 75).empty());
    grid.Remove(&moving.item);
    grid.Remove(&fixed.item);
    EXPECT_EQ(grid.LargeEntryCount(), 0);
}

TEST(SpatialGrid, BoxQueryGivesTheEntryPointOfTheNearestBox) {
    cSpatialGrid grid;
    Thing nearBox(V(100, 0, -10), V(120, 10, 10));
    Thing farBox(V(300, 0, -10), V(320, 10, 10));
    grid.Insert(&nearBox.item, nullptr, false);
    grid.Insert(&farBox.item, nullptr, false);
    HitRecord hit;
    ASSERT_TRUE(grid.QuerySegmentBoxes(V(0, 5, 0), V(400, 5, 0), nullptr, nullptr, hit));
    EXPECT_EQ(hit.hitEntity, &nearBox.entity);
    EXPECT_FLOAT_EQ(hit.hitPoint.x, 100.0f);
    EXPECT_EQ(nearBox.shape.tests, 0);
    HitRecord skipped;
    ASSERT_TRUE(grid.QuerySegmentBoxes(V(0, 5, 0), V(400, 5, 0), &nearBox.item, nullptr, skipped));
    EXPECT_EQ(skipped.hitEntity, &farBox.entity);
    grid.Remove(&nearBox.item);
    grid.Remove(&farBox.item);
}

TEST(SpatialGrid, EntriesThatGoFirstLeaveTheGrid) {
    cSpatialGrid grid;
    auto first = std::make_unique<Thing>(V(0, 0, 0), V(10, 10, 10));
    Thing second(V(0, 0, 0), V(10, 10, 10));
    auto part = std::make_unique<Thing>(V(0, 0, 0), V(1, 1, 1));
    grid.Insert(&first->item, nullptr, false);
    grid.Insert(&second.item, nullptr, false);
    grid.Insert(&part->item, &second.item, false);
    first.reset();
    part.reset();
    EXPECT_EQ(grid.CellEntries(75, 75), std::vector<cSpatialGridItem*>{&second.item});
    EXPECT_EQ(second.item.GetChildCount(), 0);
    grid.Update();
    HitRecord hit;
    EXPECT_TRUE(grid.QuerySegment(V(-5, 5, 5), V(20, 5, 5), nullptr, hit));
    grid.Remove(&second.item);
}

TEST(SpatialGrid, GridThatGoesFirstLetsItsEntriesGo) {
    Thing kept(V(0, 0, 0), V(10, 10, 10));
    auto part = std::make_unique<Thing>(V(0, 0, 0), V(1, 1, 1));
    Thing other(V(0, 0, 0), V(1, 1, 1));
    {
        cSpatialGrid grid;
        grid.Insert(&kept.item, nullptr, false);
        grid.Insert(&part->item, &kept.item, false);
        grid.Insert(&other.item, &kept.item, false);
    }
    EXPECT_FALSE(kept.item.InGrid());
    // A part that goes later still leaves its parent.
    part.reset();
    ASSERT_EQ(kept.item.GetChildCount(), 1);
    EXPECT_EQ(kept.item.GetChild(0), &other.item);
}

std::vector<SEntity*> Owners(const std::vector<HitRecord>& hits);

TEST(SpatialGrid, ElevenShapesAreRefusedWithALogLine) {
    SEntity owner;
    owner.SetName("crowded");
    cSpatialGridItem item(&owner);
    BoxShape shape(item);
    cDebugLogCapture log;
    for (int32_t i = 0; i < cSpatialGridItem::kMaxShapes; ++i)
        EXPECT_TRUE(item.AddShape(&shape));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(item.AddShape(&shape));
    EXPECT_EQ(item.GetShapeCount(), 10);
    EXPECT_TRUE(log.Has("cSpatialGridItem::AddShape: crowded already holds 10 shapes; one more is refused"));
}

TEST(SpatialGrid, AnyShipInBoxAsksOnlyShipsInTheCellsUnderTheBox) {
    cSpatialGrid grid;
    Thing ship(V(100, 0, 100), V(140, 10, 120));
    Thing rock(V(300, 0, 300), V(340, 10, 320), EntityType::kLandscape);
    // A ship wider than two cells sits among the large entries, which this test does not visit.
    Thing wide(V(5000, 0, 0), V(6500, 10, 20));
    for (Thing* thing : {&ship, &rock, &wide})
        grid.Insert(&thing->item, nullptr, false);

    struct Case {
        cVector3 lo, hi;
        bool found;
    };
    const Case cases[] = {
        {V(120, 0, 110), V(130, 5, 115), true},
        // Touching the ship's box counts.
        {V(140, 0, 120), V(200, 5, 200), true},
        {V(141, 0, 121), V(200, 5, 200), false},
        // The same cells, but above the ship.
        {V(100, 20, 100), V(140, 30, 120), false},
        {V(290, 0, 290), V(350, 5, 350), false},
        {V(5500, 0, 0), V(5600, 5, 20), false},
        // Wholly beyond the square.
        {V(40000, 0, 0), V(41000, 5, 20), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.AnyShipInBox(c.lo, c.hi), c.found) << c.lo.x << " " << c.lo.y;
    for (Thing* thing : {&ship, &rock, &wide})
        grid.Remove(&thing->item);
}

TEST(SpatialGrid, LargeEntriesGrowPastThirty) {
    cSpatialGrid grid;
    std::vector<std::unique_ptr<Thing>> bases;
    for (int32_t i = 0; i < 31; ++i) {
        const float z = 100.0f * static_cast<float>(i);
        bases.push_back(std::make_unique<Thing>(V(-2000, 0, z), V(2000, 5, z + 10)));
        grid.Insert(&bases.back()->item, nullptr, true);
    }
    EXPECT_EQ(grid.LargeEntryCount(), 31);
    HitRecord hit;
    ASSERT_TRUE(grid.QuerySegment(V(0, 1, 3050), V(0, 1, 2990), nullptr, hit));
    EXPECT_EQ(hit.hitEntity, &bases.back()->entity);
    std::vector<HitRecord> hits;
    ASSERT_TRUE(grid.QuerySphere(V(0, 2, 3005), 1.0f, nullptr, hits));
    EXPECT_EQ(Owners(hits), std::vector<SEntity*>{&bases.back()->entity});
    for (auto& base : bases)
        grid.Remove(&base->item);
}

// Runs the same sphere and segment queries from several worker threads at once, each comparing
// its answers with those of a query run alone.
class ParallelQueries : public cJob {
public:
    ParallelQueries(cSpatialGrid& grid, std::vector<SEntity*> sphereOwners, SEntity* segmentOwner)
        : grid(grid), sphereOwners(std::move(sphereOwners)), segmentOwner(segmentOwner) {}

    void Run(uintptr_t) override {
        for (int32_t i = 0; i < 200; ++i) {
            std::vector<HitRecord> hits;
            grid.QuerySphere(V(0, 5, 0), 30.0f, nullptr, hits);
            if (Owners(hits) != sphereOwners) failures.fetch_add(1);
            HitRecord hit;
            if (!grid.QuerySegment(V(-500, 5, 5), V(500, 5, 5), nullptr, hit) || hit.hitEntity != segmentOwner)
                failures.fetch_add(1);
        }
    }

    std::atomic<int32_t> failures{0};

private:
    cSpatialGrid& grid;
    std::vector<SEntity*> sphereOwners;
    SEntity* segmentOwner;
};

TEST(SpatialGrid, SphereAndSegmentQueriesFromEightWorkerJobsAtOnce) {
    cSpatialGrid grid;
    // Entries across the corner of four cells, each linked into all four.
    std::vector<std::unique_ptr<Thing>> things;
    for (int32_t i = 0; i < 6; ++i) {
        const float x = -10.0f + static_cast<float>(i);
        things.push_back(std::make_unique<Thing>(V(x, 0, -10), V(x + 20, 10, 10)));
        grid.Insert(&things.back()->item, nullptr, false);
        ASSERT_EQ(things.back()->item.GetCellLinkCount(), 4);
    }
    std::vector<HitRecord> alone;
    ASSERT_TRUE(grid.QuerySphere(V(0, 5, 0), 30.0f, nullptr, alone));
    ASSERT_EQ(alone.size(), 6u);
    HitRecord first;
    ASSERT_TRUE(grid.QuerySegment(V(-500, 5, 5), V(500, 5, 5), nullptr, first));
    ASSERT_EQ(first.hitEntity, &things.front()->entity);

    ParallelQueries job(grid, Owners(alone), first.hitEntity);
    cWorkerPool pool(8);
    for (int32_t i = 0; i < 8; ++i)
        pool.Push(&job, 0);
    pool.Run(true);
    EXPECT_EQ(job.failures.load(), 0);
    for (auto& thing : things)
        grid.Remove(&thing->item);
}

// The owners a sphere query reported, in order.
std::vector<SEntity*> Owners(const std::vector<HitRecord>& hits) {
    std::vector<SEntity*> owners;
    for (const HitRecord& hit : hits)
        owners.push_back(hit.hitEntity);
    return owners;
}

TEST(SpatialGrid, SphereQueryReportsEachTouchedEntryOnceWithItsParts) {
    cSpatialGrid grid;
    // Linked into four cells round the origin of cell (75, 75).
    Thing corner(V(-10, 0, -10), V(10, 10, 10));
    Thing far(V(500, 0, 500), V(510, 10, 510));
    // Wider than two cells: among the large entries.
    Thing base(V(-2000, 0, 30), V(2000, 5, 60));
    grid.Insert(&corner.item, nullptr, false);
    grid.Insert(&far.item, nullptr, false);
    grid.Insert(&base.item, nullptr, true);
    ASSERT_EQ(corner.item.GetCellLinkCount(), 4);
    ASSERT_EQ(grid.LargeEntryCount(), 1);

    for (int32_t round = 0; round < 2; ++round) {
        // A second query of the same frame sees the same entries again.
        std::vector<HitRecord> hits;
        ASSERT_TRUE(grid.QuerySphere(V(0, 5, 15), 20.0f, nullptr, hits));
        EXPECT_EQ(Owners(hits), (std::vector<SEntity*>{&corner.entity, &base.entity}));
        ASSERT_EQ(hits[0].parts.size(), 1u);
        EXPECT_FLOAT_EQ(hits[0].parts[0].distance, 5.0f);
        EXPECT_FLOAT_EQ(hits[1].parts[0].distance, 15.0f);
    }
    EXPECT_EQ(far.shape.sphereTests, 0);
    grid.Remove(&corner.item);
    grid.Remove(&far.item);
    grid.Remove(&base.item);
}

TEST(SpatialGrid, SphereQuerySkipsTheIgnoredEntryWithItsPartsButAsksOtherParts) {
    cSpatialGrid grid;
    Thing hull(V(0, 0, 0), V(40, 10, 10));
    Thing gun(V(0, 0, 0), V(2, 2, 2));
    gun.MoveTo(V(30, 10, 0));
    Thing craft(V(0, 0, 0), V(5, 5, 5));
    Thing mount(V(0, 0, 0), V(1, 1, 1));
    craft.MoveTo(V(50, 0, 0));
    mount.MoveTo(V(50, 5, 0));
    grid.Insert(&hull.item, nullptr, false);
    grid.Insert(&gun.item, &hull.item, false);
    grid.Insert(&craft.item, nullptr, false);
    grid.Insert(&mount.item, &craft.item, false);

    std::vector<HitRecord> hits;
    ASSERT_TRUE(grid.QuerySphere(V(45, 5, 5), 20.0f, &craft.item, hits));
    EXPECT_EQ(Owners(hits), (std::vector<SEntity*>{&hull.entity, &gun.entity}));
    EXPECT_EQ(craft.shape.sphereTests + mount.shape.sphereTests, 0);

    // A sphere whose box meets the hull on x and z but not on y asks no shape.
    hits.clear();
    const int32_t asked = hull.shape.sphereTests;
    EXPECT_FALSE(grid.QuerySphere(V(20, 40, 5), 10.0f, &craft.item, hits));
    EXPECT_EQ(hull.shape.sphereTests, asked);
    grid.Remove(&gun.item);
    grid.Remove(&mount.item);
    grid.Remove(&hull.item);
    grid.Remove(&craft.item);
}

TEST(SpatialGrid, SphereQueryWithHostileValuesOrAnEmptyGridFindsNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    {
        cSpatialGrid empty;
        std::vector<HitRecord> hits;
        EXPECT_FALSE(empty.QuerySphere(V(0, 0, 0), 1000.0f, nullptr, hits));
        EXPECT_TRUE(hits.empty());
    }
    cSpatialGrid grid;
    Thing box(V(-10, 0, -10), V(10, 10, 10));
    grid.Insert(&box.item, nullptr, false);
    struct Case {
        cVector3 centre;
        float radius;
    };
    for (const Case& c :
         {Case{V(0, 5, 0), -1.0f}, Case{V(0, 5, 0), nan}, Case{V(0, 5, 0), inf}, Case{V(nan, 5, 0), 10.0f},
          Case{V(0, inf, 0), 10.0f}, Case{V(0, 5, -inf), 10.0f}, Case{V(1e30f, 5, 0), 10.0f}}) {
        std::vector<HitRecord> hits;
        EXPECT_FALSE(grid.QuerySphere(c.centre, c.radius, nullptr, hits)) << c.centre.x << " " << c.radius;
        EXPECT_TRUE(hits.empty());
    }
    // A radius of 0 at the box's face still touches it.
    std::vector<HitRecord> hits;
    EXPECT_TRUE(grid.QuerySphere(V(10, 5, 0), 0.0f, nullptr, hits));
    grid.Remove(&box.item);
}

} // namespace
