#include "units/paths/PathCursor.h"

#include "core/math/Matrix4.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "support/GameScript.h"
#include "units/paths/PathEntities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

PointList Line(int32_t n) {
    PointList points;
    for (int32_t i = 0; i < n; ++i)
        points.push_back({100.0f * static_cast<float>(i), 0, 0});
    return points;
}

// A cursor over its own list source.
PathCursor Over(const PointList& points, int32_t mode, int32_t startKind, const cVector3& at) {
    cRefPtr<PathIntf> source;
    source.Attach(MakeSimplePathIntf(points));
    PathCursor cursor;
    cursor.Start(source.Get(), mode, startKind, at);
    return cursor;
}

TEST(PathIntfTest, TheStartIsTheNearestPointOrTheOneAlreadyHeadedFor) {
    cRefPtr<PathIntf> source;
    source.Attach(MakeSimplePathIntf(Line(3)));
    EXPECT_EQ(source->FindNearestIndex({90, 0, 5}), 1);
    EXPECT_EQ(source->FindStartIndex({120, 0, 0}, true), 2);
    EXPECT_EQ(source->FindStartIndex({80, 0, 0}, true), 1);
    EXPECT_EQ(source->FindStartIndex({80, 0, 0}, false), 0);
    EXPECT_EQ(source->FindStartIndex({100, 0, 0}, true), 1) << "standing on a point is not past it";
    // Walking backward from the first point there is nothing behind it to head for.
    PointList shifted = Line(3);
    for (cVector3& point : shifted)
        point.x += 100.0f;
    cRefPtr<PathIntf> further;
    further.Attach(MakeSimplePathIntf(shifted));
    EXPECT_EQ(further->FindStartIndex({50, 0, 0}, false), 0);
    cRefPtr<PathIntf> empty;
    empty.Attach(MakeSimplePathIntf({}));
    EXPECT_EQ(empty->FindNearestIndex({}), -1);
}

TEST(PathCursorTest, NextIndexByMode) {
    struct cCase {
        int32_t mode;
        int32_t startKind;
        int32_t index;
        int32_t next;
        bool forwardAfter;
    };
    // Start kind 6 starts at 0 walking forward; 8 walks backward from the nearest point.
    const cCase cases[] = {
        {PathCursor::kBackAndForth, PathCursor::kStartFirst, 3, 2, false},
        {PathCursor::kBackAndForth, PathCursor::kStartFirst, 0, 1, true},
        {PathCursor::kLoop, PathCursor::kStartBackward, 0, 3, false},
        {PathCursor::kLoop, PathCursor::kStartFirst, 3, 0, true},
        {PathCursor::kOneWay, PathCursor::kStartFirst, 3, 4, true},
    };
    for (const cCase& c : cases) {
        PathCursor cursor = Over(Line(4), c.mode, c.startKind, {0, 0, 0});
        cursor.SetIndex(c.index);
        EXPECT_EQ(cursor.NextIndex(), c.next) << c.mode << " " << c.index;
        EXPECT_EQ(cursor.Forward(), c.forwardAfter);
    }
}

TEST(PathCursorTest, IndicesOutsideTheSourceReadTheZeroVector) {
    PathCursor cursor = Over(Line(4), PathCursor::kOneWay, PathCursor::kStartFirst, {});
    EXPECT_EQ(cursor.SetIndex(7), 7);
    EXPECT_EQ(cursor.Index(), 0);
    EXPECT_EQ(cursor.SetIndex(4), 4);
    EXPECT_EQ(cursor.Index(), 0) << "one past the last point";
    cursor.SetIndex(-1);
    cVector3 p{1, 1, 1};
    cursor.GetPoint(p, -1);
    EXPECT_EQ(p, (cVector3{}));
    cursor.GetPoint(p, 2);
    EXPECT_EQ(p, (cVector3{200, 0, 0}));

    // A path that shrank under an entity source.
    NetPath path;
    for (const cVector3& point : Line(4))
        path.path.AddPoint(point);
    cRefPtr<PathIntf> source;
    source.Attach(MakeEntityPathIntf(&path.path));
    PathCursor onPath;
    onPath.Start(source.Get(), PathCursor::kOneWay, PathCursor::kStartFirst, {});
    onPath.SetIndex(3);
    path.path.DeletePoint(3);
    path.path.DeletePoint(2);
    onPath.GetPoint(p, -1);
    EXPECT_EQ(p, (cVector3{}));
}

TEST(PathCursorTest, TheReachStepUsesTheHeadingAndFinishesAtTheEnd) {
    // A point 10 ahead (heading 0 faces +z) with radius 15 and factor 0.5 does not count; abeam it does.
    PathCursor ahead = Over({{0, 0, 10}, {0, 0, 100}}, PathCursor::kOneWay, PathCursor::kStartFirst, {});
    EXPECT_FALSE(ahead.AdvanceWhenReached(0, 0, 15, false, 0.0f, 0.5f, false));
    EXPECT_EQ(ahead.Index(), 0);
    PathCursor abeam = Over({{10, 0, 0}, {0, 0, 100}}, PathCursor::kOneWay, PathCursor::kStartFirst, {});
    EXPECT_FALSE(abeam.AdvanceWhenReached(0, 0, 15, false, 0.0f, 0.5f, false));
    EXPECT_EQ(abeam.Index(), 1);

    // Look-ahead skips to the point after the reached one.
    PathCursor look = Over(Line(5), PathCursor::kOneWay, PathCursor::kStartFirst, {});
    EXPECT_FALSE(look.AdvanceWhenReached(205, 0, 10, true, 0.0f, 0.0f, false));
    EXPECT_EQ(look.Index(), 3);

    // At the last point of a one-way walk, within reach: finished, the index stays.
    PathCursor last = Over(Line(3), PathCursor::kOneWay, PathCursor::kStartFirst, {});
    last.SetIndex(2);
    EXPECT_TRUE(last.AdvanceWhenReached(200, 0, 10, false, 0.0f, 0.0f, false));
    EXPECT_EQ(last.Index(), 2);
    EXPECT_TRUE(last.IsFinished());
    ASSERT_TRUE(last.GetFinalPoint().has_value());
    EXPECT_EQ(last.GetFinalPoint()->x, 200.0f);

    PathCursor empty;
    EXPECT_TRUE(empty.AdvanceWhenReached(0, 0, 10, true, 0, 0, true));
    EXPECT_FALSE(empty.GetFinalPoint().has_value());
}

// The reach step's limits, on points 100 apart along x with radius 10 and no heading factor.
TEST(PathCursorTest, TheReachStepLooksOnlyAsFarAsItMayAndStopsAtTheEnd) {
    struct cCase {
        const char* what;
        int32_t points;
        int32_t mode;
        int32_t index;
        float x;
        bool lookAhead;
        bool advanceWhenNone;
        bool finished;
        int32_t indexAfter;
    };
    const cCase cases[] = {
        {"without look-ahead only the point headed for", 4, PathCursor::kOneWay, 0, 100, false, false, false, 0},
        {"nothing reached: one step on when asked", 4, PathCursor::kOneWay, 0, 5000, true, true, false, 1},
        {"a loop looks two points short of a lap", 4, PathCursor::kLoop, 0, 200, true, false, false, 0},
        {"the end stops the advance, not finished yet", 3, PathCursor::kOneWay, 1, 200, true, false, false, 2},
    };
    for (const cCase& c : cases) {
        PathCursor cursor = Over(Line(c.points), c.mode, PathCursor::kStartFirst, {});
        cursor.SetIndex(c.index);
        EXPECT_EQ(cursor.AdvanceWhenReached(c.x, 0, 10, c.lookAhead, 0.0f, 0.0f, c.advanceWhenNone), c.finished)
            << c.what;
        EXPECT_EQ(cursor.Index(), c.indexAfter) << c.what;
    }
}

// The look-ahead over an entity path reads the path's point columns through the owner's matrix in
// one loop; over a list it reads point by point. Both must reach the same point for every walk,
// including walks that wrap past either end and owners that are turned, tilted and moved.
TEST(PathCursorTest, TheLookAheadOverAPathMatchesTheSamePointsReadOneByOne) {
    EntityPath path;
    cMatrix4 turned;
    MatrixRotationY(turned, 0.7f);
    turned.m[1][0] = 0.05f; // a slight shear: y of the local points moves x in the world
    turned.m[3][0] = 500.0f, turned.m[3][1] = 3.0f, turned.m[3][2] = -250.0f;
    path.SetLocalMatrix(turned);
    constexpr int32_t kPoints = 41; // more than one of the look-ahead's chunks of 32
    for (int32_t i = 0; i < kPoints; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kPoints;
        path.path.AddPoint({1000.0f * std::cos(a), 20.0f * static_cast<float>(i % 3), 800.0f * std::sin(a)});
    }
    path.path.EnsureSegments();
    PointList world;
    for (int32_t i = 0; i < kPoints; ++i)
        world.push_back(path.path.GetWorldPoint(i));

    struct cCase {
        int32_t mode;
        int32_t startKind;
        int32_t index;
        int32_t target; // the point the unit stands beside
        float minFactor;
    };
    const cCase cases[] = {
        {PathCursor::kLoop, PathCursor::kStartFirst, 30, 5, 0.0f},      // forward past the last point
        {PathCursor::kLoop, PathCursor::kStartBackward, 3, 35, 0.0f},   // backward past the first
        {PathCursor::kLoop, PathCursor::kStartFirst, 2, 36, 0.5f},      // with the heading factor
        {PathCursor::kLoop, PathCursor::kStartFirst, 7, 6, 0.0f},       // the point just behind: none
        {PathCursor::kOneWay, PathCursor::kStartFirst, 4, 40, 0.0f},    // to the last point
        {PathCursor::kOneWay, PathCursor::kStartBackward, 38, 1, 0.3f}, // back to the second
        {PathCursor::kBackAndForth, PathCursor::kStartFirst, 10, 12, 0.0f},
    };
    for (const cCase& c : cases) {
        cRefPtr<PathIntf> onPath;
        onPath.Attach(MakeEntityPathIntf(&path.path));
        PathCursor columns;
        columns.Start(onPath.Get(), c.mode, c.startKind, world[static_cast<size_t>(c.index)]);
        PathCursor list = Over(world, c.mode, c.startKind, world[static_cast<size_t>(c.index)]);
        columns.SetIndex(c.index);
        list.SetIndex(c.index);
        ASSERT_EQ(columns.Forward(), list.Forward());
        // Beside the target, offset across the heading so that the factor matters.
        const cVector3 at = world[static_cast<size_t>(c.target)] + cVector3{12.0f, 0.0f, 9.0f};
        const bool endedOnPath = columns.AdvanceWhenReached(at.x, at.z, 40.0f, true, 0.3f, c.minFactor, false);
        const bool endedOnList = list.AdvanceWhenReached(at.x, at.z, 40.0f, true, 0.3f, c.minFactor, false);
        EXPECT_EQ(columns.Index(), list.Index()) << "case from " << c.index << " to " << c.target;
        EXPECT_EQ(endedOnPath, endedOnList);
    }
    // The walk to the point beside the unit moved the cursor in the first case: the test above is
    // not vacuous.
    cRefPtr<PathIntf> onPath;
    onPath.Attach(MakeEntityPathIntf(&path.path));
    PathCursor wrap;
    wrap.Start(onPath.Get(), PathCursor::kLoop, PathCursor::kStartFirst, {});
    wrap.SetIndex(30);
    const cVector3 at = world[5];
    wrap.AdvanceWhenReached(at.x, at.z, 40.0f, true, 0.0f, 0.0f, false);
    EXPECT_EQ(wrap.Index(), 6);
}

TEST(PathCursorTest, ThinningAndTrimmingOfPointLists) {
    PointList points = {{0, 0, 0}, {10, 0, 0}, {50, 0, 0}, {60, 0, 0}};
    PointList all = points;
    ThinPointList(all, 0);
    EXPECT_EQ(all, (PointList{{10, 0, 0}, {60, 0, 0}}));
    PointList fromTwo = points;
    ThinPointList(fromTwo, 2);
    EXPECT_EQ(fromTwo, (PointList{{0, 0, 0}, {10, 0, 0}, {60, 0, 0}}));
    PointList negative = points;
    ThinPointList(negative, -3);
    EXPECT_EQ(negative, all);
    // Without a game object nothing is trimmed.
    PointList far = {{1e6f, 0, 0}};
    TrimPointListToPlayfield(far);
    EXPECT_EQ(far.size(), 1u);
}

TEST(PathCursorTest, CursorsSaveTheirSourceAndLoadListSourcesAsTheirOwn) {
    cGameScript script;
    ASSERT_TRUE(script.Run("Saved = {} Empty = {} Odd = { pathIntf = { type = 'curve' }, index = 2 }"));
    PointList drawn = Line(3);
    cRefPtr<PathIntf> source;
    source.Attach(MakeSimplePathRefIntf(&drawn));
    PathCursor cursor;
    cursor.Start(source.Get(), PathCursor::kLoop, PathCursor::kStartFirst, {});
    cursor.SetIndex(2);
    {
        cScriptTableWriter writer(script.Context().Globals().Field("Saved"));
        cursor.Save(writer);
        cScriptTableWriter emptyWriter(script.Context().Globals().Field("Empty"));
        PathCursor().Save(emptyWriter);
    }
    PathCursor loaded;
    cScriptTableReader reader(script.Context().Globals().Field("Saved"));
    loaded.Load(reader);
    ASSERT_NE(loaded.Source(), nullptr);
    ASSERT_NE(loaded.Source()->GetPointList(), nullptr);
    EXPECT_EQ(*loaded.Source()->GetPointList(), drawn);
    EXPECT_NE(loaded.Source()->GetPointList(), &drawn);
    EXPECT_EQ(loaded.Index(), 2);
    EXPECT_EQ(loaded.Mode(), PathCursor::kLoop);

    PathCursor fromEmpty;
    cScriptTableReader emptyReader(script.Context().Globals().Field("Empty"));
    fromEmpty.Load(emptyReader);
    EXPECT_EQ(fromEmpty.Source(), nullptr);
    PathCursor fromOdd;
    cScriptTableReader oddReader(script.Context().Globals().Field("Odd"));
    fromOdd.Load(oddReader);
    EXPECT_EQ(fromOdd.Source(), nullptr);
    EXPECT_TRUE(fromOdd.IsEmpty());
}

} // namespace
