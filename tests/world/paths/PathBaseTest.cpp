#include "world/paths/PathBase.h"

#include "core/text/TextLexer.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "script/proptree/PropTree.h"
#include "support/DebugLogCapture.h"
#include "support/GameScript.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<CPropTree> Tree(const std::string& text) {
    auto tree = std::make_unique<CPropTree>();
    cTextLexer lexer(text.data(), static_cast<int32_t>(text.size()), "{}=:()");
    EXPECT_TRUE(tree->Parse(lexer, false, nullptr)) << text;
    return tree;
}

void AddAll(PathBase& path, std::initializer_list<cVector3> points) {
    for (const cVector3& p : points)
        path.AddPoint(p);
    path.EnsureSegments();
}

TEST(PathBaseTest, OpenPathsCountTheLapBackAndClosedPathsDoNot) {
    PathBase open(nullptr);
    AddAll(open, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}});
    EXPECT_FALSE(open.IsClosed());
    EXPECT_FLOAT_EQ(open.GetLastPointDistance(), 200.0f);
    EXPECT_NEAR(open.GetTotalLength(), 200.0f + 141.42136f, 0.01f);

    PathBase closed(nullptr);
    AddAll(closed, {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 0.5f}});
    EXPECT_TRUE(closed.IsClosed());
    // No closing segment: the lap ends at the last point.
    EXPECT_NEAR(closed.GetTotalLength(), 200.0f + 141.0682f, 0.01f);
    // The last point's segment leads to point 1.
    EXPECT_NEAR(closed.GetPointRecord(3)->direction.x, 1.0f, 1e-4f);

    cVector3 p;
    cVector3 d;
    open.GetPointAtDistance(150.0f, p, &d);
    EXPECT_EQ(p, (cVector3{100, 0, 50}));
    EXPECT_EQ(d, (cVector3{0, 0, 1}));
    EXPECT_EQ(open.GetSegmentAtDistance(150.0f), 1);
    // Beyond the path: clamped, never past the records.
    open.GetPointAtDistance(1e9f, p, &d);
    EXPECT_NEAR(p.x, 0.0f, 0.01f);
    open.GetSplinePointAtDistance(-5.0f, p, nullptr, true);
    EXPECT_EQ(p, (cVector3{0, 0, 0}));
    open.GetSplinePointAtDistance(100.0f, p, &d, true);
    EXPECT_NEAR(p.x, 100.0f, 0.01f);
}

TEST(PathBaseTest, ZeroLengthSegmentsAndSinglePointsAreSafe) {
    PathBase path(nullptr);
    AddAll(path, {{5, 0, 5}, {5, 0, 5}, {10, 0, 5}});
    EXPECT_EQ(path.GetPointRecord(0)->length, 0.0f);
    EXPECT_EQ(path.GetPointRecord(0)->direction, (cVector3{}));
    cVector3 p;
    path.GetPointAtDistance(0.0f, p, nullptr);
    EXPECT_EQ(p, (cVector3{5, 0, 5}));

    PathBase one(nullptr);
    AddAll(one, {{1, 2, 3}});
    EXPECT_EQ(one.GetPointRecord(0)->direction, (cVector3{0, 1, 0}));
    EXPECT_EQ(one.GetTotalLength(), 0.0f);
    PathBase none(nullptr);
    EXPECT_EQ(none.GetNearestPointIndex({}, nullptr), -1);
    EXPECT_EQ(none.GetDistanceToPoint({}), PathBase::kNoDistance);
    none.GetPointAtDistance(3.0f, p, nullptr);
    EXPECT_EQ(p, (cVector3{}));
}

TEST(PathBaseTest, EditsOutsideThePointsChangeNothing) {
    PathBase path(nullptr);
    AddAll(path, {{0, 0, 0}, {10, 0, 0}});
    EXPECT_FALSE(path.SetPoint(2, {}));
    EXPECT_FALSE(path.SetPoint(-1, {}));
    EXPECT_FALSE(path.DeletePoint(2));
    EXPECT_FALSE(path.InsertPoint(3, {}));
    EXPECT_TRUE(path.IsSegmentsValid());
    EXPECT_TRUE(path.InsertPoint(2, {20, 0, 0})); // the count appends
    EXPECT_FALSE(path.IsSegmentsValid());
    EXPECT_EQ(path.GetPointCount(), 3);
}

// The readers that walk many points read a second, contiguous copy of the positions: every edit
// must leave it equal to the point records.
TEST(PathBaseTest, EveryEditKeepsThePointReadersAndTheRecordsAlike) {
    PathBase path(nullptr);
    AddAll(path, {{0, 0, 0}, {10, 0, 0}, {20, 5, 0}});
    auto alike = [&path](const char* step) {
        const PointColumns& columns = path.LocalPoints();
        ASSERT_EQ(columns.Count(), path.GetPointCount()) << step;
        for (int32_t i = 0; i < path.GetPointCount(); ++i) {
            EXPECT_EQ(path.GetPoint(i), path.GetPointRecord(i)->position) << step << " " << i;
            EXPECT_EQ(columns.Get(i), path.GetPointRecord(i)->position) << step << " " << i;
        }
    };
    path.InsertPoint(1, {5, 1, 2});
    alike("insert");
    path.SetPoint(3, {30, 3, 3});
    alike("set");
    path.DeletePoint(0);
    alike("delete");
    path.SetPoint(9, {99, 9, 9}); // refused
    path.AddPoint({40, 4, 4});
    alike("add");
    path.SetHeight(7.0f);
    alike("height");
    EXPECT_EQ(path.GetNearestPointIndex({30, 7, 3}, nullptr), 2);
    path.Clear();
    alike("clear");
    path.LoadFromList({{1, 2, 3}, {4, 5, 6}});
    alike("list");
}

TEST(PathBaseTest, ScenePointsStopAtTheFirstGapAndNeedTheirLists) {
    PathBase path(nullptr);
    path.LoadFromProperties(*Tree("{ Group = I 4; PathPoints { Point00 { Pos = V3 1 0 1; } "
                                  "Point01 { Pos = V3 2 0 2; } Point03 { Pos = V3 9 9 9; } } }"));
    EXPECT_EQ(path.group, 4);
    EXPECT_EQ(path.GetPointCount(), 2);
    EXPECT_TRUE(path.IsSegmentsValid());

    cDebugLogCapture log;
    PathBase missing(nullptr);
    missing.LoadFromProperties(*Tree("{ Group = I 1; }"));
    EXPECT_EQ(missing.GetPointCount(), 0);
    PathBase noPos(nullptr);
    noPos.LoadFromProperties(*Tree("{ PathPoints { Point00 { Where = V3 1 0 1; } } }"));
    EXPECT_EQ(noPos.GetPointCount(), 0);
    EXPECT_TRUE(log.Has("Path <null entity>: no PathPoints"));

    CameraPathPoints camera(nullptr);
    camera.LoadFromProperties(*Tree("{ PathPoints { Point00 { Pos = V3 0 0 0; Speed = I 12; "
                                    "RotRefRot = V3 0.5 0.25 9; } Point01 { Pos = V3 5 0 0; } } }"));
    ASSERT_EQ(camera.GetPointCount(), 2);
    EXPECT_EQ(camera.GetCameraPoint(0)->speed, 12.0f);
    EXPECT_EQ(camera.GetCameraPoint(0)->rotRefRot[1], 0.25f);
    EXPECT_EQ(camera.GetCameraPoint(1)->sustainBefore, 0.3f);
}

TEST(PathBaseTest, PointsSaveAndLoadInOrder) {
    cGameScript script;
    ASSERT_TRUE(script.Run("Saved = {}"));
    PathBase path(nullptr);
    AddAll(path, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    {
        cScriptTableWriter writer(script.Context().Globals().Field("Saved"));
        path.SavePathSection(writer);
    }
    PathBase loaded(nullptr);
    cScriptTableReader reader(script.Context().Globals().Field("Saved"));
    loaded.LoadPathSection(reader);
    ASSERT_EQ(loaded.GetPointCount(), 3);
    EXPECT_EQ(loaded.GetPoint(2), (cVector3{7, 8, 9}));
}

// The samplers worked by hand. The open path (0,0,0) (10,0,0) (10,0,10) has directions (1,0,0),
// (0,0,1) and, for its lap back, (-0.7071,0,-0.7071); at the middle of a segment (t = 0.5) the
// Hermite weights are 0.5, 0.5, 0.125 and -0.125. Segment 0 with open ends: T0 = 10 (1,0,0),
// T1 = 5 ((1,0,0) + (0,0,1)), so (5,0,0) + 0.125 (T0 - T1) = (5.625, 0, -0.625), and the tangent
// -0.25 (T0 + T1) + 1.5 (P1 - P0) = (11.25, 0, -1.25). Without open ends T0 takes the lap back's
// direction as the previous one: T0 = 5 ((1,0,0) + (-0.7071,0,-0.7071)). Segment 1 with open ends
// ends on T1 = 10 (0,0,1). The closed square's first segment takes point 3's direction (0,0,-1)
// as the previous one (point n - 2; the last point is the first again).
TEST(PathBaseTest, SplineAndLinearSamplesOfWorkedPaths) {
    PathBase open(nullptr);
    AddAll(open, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    PathBase square(nullptr);
    AddAll(square, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, {0, 0, 0}});
    ASSERT_TRUE(square.IsClosed());
    EXPECT_FLOAT_EQ(square.GetTotalLength(), 40.0f);
    const struct {
        const PathBase* path;
        float s;
        bool openEnds;
        cVector3 expected;
    } splines[] = {
        {&open, 5.0f, true, {5.625f, 0.0f, -0.625f}},  {&open, 5.0f, false, {4.558058f, 0.0f, -1.066942f}},
        {&open, 15.0f, true, {10.625f, 0.0f, 4.375f}}, {&open, 10.0f, true, {10.0f, 0.0f, 0.0f}},
        {&square, 5.0f, false, {5.0f, 0.0f, -1.25f}},
    };
    for (const auto& c : splines) {
        cVector3 p;
        c.path->GetSplinePointAtDistance(c.s, p, nullptr, c.openEnds);
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.s << " " << c.openEnds;
        EXPECT_NEAR(p.y, c.expected.y, 1e-4f) << c.s << " " << c.openEnds;
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f) << c.s << " " << c.openEnds;
    }
    cVector3 p, tangent;
    open.GetSplinePointAtDistance(5.0f, p, &tangent, true);
    EXPECT_NEAR(tangent.x, 11.25f, 1e-4f);
    EXPECT_NEAR(tangent.z, -1.25f, 1e-4f);

    // The linear sampler runs the lap back of the open path: its middle at 20 + 7.0711.
    open.GetPointAtDistance(20.0f + 7.0710678f, p, &tangent);
    EXPECT_NEAR(p.x, 5.0f, 1e-4f);
    EXPECT_NEAR(p.z, 5.0f, 1e-4f);
    EXPECT_NEAR(tangent.x, -0.7071068f, 1e-5f);
    // Distances to a point count no closing segment and end at the segments' ends; of two equally
    // near points the first wins.
    EXPECT_FLOAT_EQ(open.GetDistanceToPoint({30, 0, 0}), 20.0f);
    EXPECT_FLOAT_EQ(open.GetDistanceToPoint({5, 0, 5}), 5.0f);
    float nearest = 0.0f;
    EXPECT_EQ(open.GetNearestPointIndex({5, 0, 0}, &nearest), 0);
    EXPECT_FLOAT_EQ(nearest, 5.0f);
}

} // namespace

// The lap of a 10 m square (the last point leads back to the first) owned by an entity whose
// local matrix maps x to 2z, y to 2y and z to -2x, then moves by 100 along x: a point (x, y, z)
// lands at (100 - 2z, 2y, 2x) and the directions come back to unit length.
TEST(PathBaseTest, PointsAtADistanceComeInTheOwnersParentFrame) {
    SEntity owner;
    owner.localMatrix.SetAxis(0, {0.0f, 0.0f, 2.0f});
    owner.localMatrix.SetAxis(1, {0.0f, 2.0f, 0.0f});
    owner.localMatrix.SetAxis(2, {-2.0f, 0.0f, 0.0f});
    owner.localMatrix.SetTranslation({100.0f, 0.0f, 0.0f});
    PathBase owned(&owner);
    PathBase free(nullptr);
    for (PathBase* path : {&owned, &free})
        AddAll(*path, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    ASSERT_FLOAT_EQ(owned.GetTotalLength(), 40.0f);
    const struct {
        const PathBase* path;
        float s;
        cVector3 position;
        cVector3 direction;
    } cases[] = {
        {&free, 15.0f, {10.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 1.0f}},
        {&owned, 15.0f, {90.0f, 0.0f, 20.0f}, {-1.0f, 0.0f, 0.0f}},
        // On the way back to the first point.
        {&owned, 35.0f, {90.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {&owned, 0.0f, {100.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        cVector3 position;
        cVector3 direction;
        c.path->GetPointAt(c.s, position, direction);
        EXPECT_NEAR(position.x, c.position.x, 1e-4f) << c.s;
        EXPECT_NEAR(position.y, c.position.y, 1e-4f) << c.s;
        EXPECT_NEAR(position.z, c.position.z, 1e-4f) << c.s;
        EXPECT_NEAR(direction.x, c.direction.x, 1e-5f) << c.s;
        EXPECT_NEAR(direction.y, c.direction.y, 1e-5f) << c.s;
        EXPECT_NEAR(direction.z, c.direction.z, 1e-5f) << c.s;
    }
}
