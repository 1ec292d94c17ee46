// The map's arithmetic with values worked by hand: zoom tables of two playfields and a flat one, the
// screen bands, the edge arrow, popup corners and icon rows, the distance text, the leader arrow, the
// stick codes, the zoom about the cursor, the ring widths by zoom and the minimap's rim, pings and
// radar shot.
#include "screens/map/MapGeometry.h"

#include "core/math/Scalar.h"
#include "support/TestPaths.h"
#include "world/GameModes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

using namespace map_geometry;

namespace {

const std::array<float, 4> kTable = {48000.0f, 18000.0f, 8000.0f, 3000.0f};

} // namespace

TEST(MapGeometryTest, ThePlayfieldFitsTheZoomTableAndAFlatOneKeepsIt) {
    const struct {
        const char* name;
        sMapPlayfield field;
        int32_t first;
        std::array<float, 4> widths;
    } cases[] = {
        // d = max(5000 / 0.75 * 1.1, 7000 * 1.1) = 7700.
        {"7000 x 5000", {-3500, 3500, 2500, -2500}, 2, {48000, 18000, 7700, 3000}},
        // d = 44000 from either side: 44000, 0.375 d, 0.166 d.
        {"40000 x 30000", {-20000, 20000, 15000, -15000}, 0, {44000, 16500, 7304, 3000}},
        // d = 22000 from x: 22000 and 0.4 d.
        {"20000 x 10000", {0, 20000, 10000, 0}, 1, {48000, 22000, 8800, 3000}},
        // d = 15000 / 0.75 x 1.1 = 22000 from z, above x's 11000.
        {"10000 x 15000", {0, 10000, 15000, 0}, 1, {48000, 22000, 8800, 3000}},
        // No extent: every conversion divides by the widths, so the table stays.
        {"no extent", {100, 100, 50, 50}, 2, {48000, 18000, 8000, 3000}},
    };
    for (const auto& c : cases) {
        const sMapZoomTable table = ComputeZoomTable(c.field, kTable);
        EXPECT_EQ(table.firstLevel, c.first) << c.name;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(table.widths[i], c.widths[i], 0.05f) << c.name << " level " << i;
    }
}

TEST(MapGeometryTest, TheVisibleMapAndTheEdgeArrowBands) {
    const struct {
        float x, y;
        bool wide, inside;
    } points[] = {
        {0.0604f, 0.5f, false, false},
        {0.0605f, 0.5f, false, true},
        {0.9395f, 0.5f, false, true},
        {0.9396f, 0.5f, false, false},
        {0.5f, 0.05f, false, false},
        {0.5f, 0.051f, false, true},
        {0.5f, 0.95f, false, false},
        {1.09f, 0.5f, true, true},
        {1.1f, 0.5f, true, false},
        {-0.09f, 0.5f, true, true},
        {0.0f, 0.5f, false, false},
        // The bounds themselves lie outside.
        {58.0f / 960.0f, 0.5f, false, false},
        {902.0f / 960.0f, 0.5f, false, false},
        {-0.1f, 0.5f, true, false},
    };
    for (const auto& p : points)
        EXPECT_EQ(IsInsideMapScreen(p.x, p.y, p.wide), p.inside) << p.x << ", " << p.y << " wide " << p.wide;

    const struct {
        float x, y;
        bool wide;
        float ex, ey, angle;
    } arrows[] = {
        {1.5f, 0.5f, false, 0.95f - 1.0f / 48.0f, 0.5f, -kPi / 2},
        {-1.0f, 0.5f, false, 0.05f + 1.0f / 48.0f, 0.5f, kPi / 2},
        {0.5f, -1.0f, false, 0.5f, 56.0f / 720.0f, 0.0f},
        {0.5f, 2.0f, false, 0.5f, 664.0f / 720.0f, kPi},
        {3.0f, 0.5f, true, 1.1f - 1.0f / 48.0f, 0.5f, -kPi / 2},
    };
    for (const auto& a : arrows) {
        float x = 0.0f, y = 0.0f, angle = 0.0f;
        EdgeArrow(a.x, a.y, a.wide, x, y, angle);
        EXPECT_NEAR(x, a.ex, 1e-5f) << a.x << ", " << a.y;
        EXPECT_NEAR(y, a.ey, 1e-5f) << a.x << ", " << a.y;
        EXPECT_NEAR(angle, a.angle, 1e-4f) << a.x << ", " << a.y;
    }
}

TEST(MapGeometryTest, PopupCornersPointAtTheCentreAndRowsHoldAtLeastOneIcon) {
    // World x and z: a unit right of and above the centre opens its popup to the left and down.
    EXPECT_EQ(ChooseCorner(100, 200, 0, 0), 1);
    EXPECT_EQ(ChooseCorner(100, -200, 0, 0), 3);
    EXPECT_EQ(ChooseCorner(-100, 200, 0, 0), 0);
    EXPECT_EQ(ChooseCorner(-100, -200, 0, 0), 2);
    const struct {
        int32_t corner;
        float dx, dy;
    } offsets[] = {{0, 0.02f, 0.03f}, {1, -0.12f, 0.03f}, {2, 0.02f, -0.08f}, {3, -0.12f, -0.08f}};
    for (const auto& o : offsets) {
        float dx = 0.0f, dy = 0.0f;
        CornerOffset(o.corner, 0.1f, 0.05f, dx, dy);
        EXPECT_NEAR(dx, o.dx, 1e-6f) << o.corner;
        EXPECT_NEAR(dy, o.dy, 1e-6f) << o.corner;
    }
    // (100 + 38) / (960 x 0.025) = 5.75 icons a row; an icon wider than the popup still makes a row.
    EXPECT_EQ(PopupIconsPerRow(100.0f, 0.025f), 5);
    EXPECT_EQ(PopupIconsPerRow(100.0f, 0.5f), 1);
    EXPECT_FLOAT_EQ(PopupIconRowsHeight(7, 5), 2 * 38.0f + 4.0f);
    EXPECT_FLOAT_EQ(PopupIconRowsHeight(3, 1), 3 * 38.0f + 4.0f);
    EXPECT_FLOAT_EQ(PopupIconRowsHeight(0, 5), 0.0f);
}

TEST(MapGeometryTest, TheDistanceTextRoundsUpOnlyAboveOneHalfAndCarriesTenTenths) {
    const struct {
        float distance;
        bool miles;
        const char* text;
    } cases[] = {
        {1234.0f, false, ". 1.2 |globals.kilometer|. "}, // 12.34 tenths
        {1296.0f, false, ". 1.3 |globals.kilometer|. "}, // 12.96 rounds up
        {1250.0f, false, ". 1.2 |globals.kilometer|. "}, // one half stays
        {2400.0f, false, ". 2.4 |globals.kilometer|. "},
        {996.0f, false, ". 1.0 |globals.kilometer|. "}, // 9.96: ten tenths carry
        {1852.0f, true, ". 1.0 |globals.mile|. "},
        {0.0f, false, ". 0.0 |globals.kilometer|. "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DistanceText(c.distance, c.miles), c.text) << c.distance;
}

TEST(MapGeometryTest, TheLeaderArrowLeavesAGapOfAtMostSeventyFiveAtEachEnd) {
    cVector3 at;
    float yaw = 0.0f, length = 0.0f;
    // L = 500 along (0.6, 0.8): gap 50.
    ASSERT_TRUE(LeaderArrow({0, 0, 0}, {300, 0, 400}, at, yaw, length));
    EXPECT_NEAR(at.x, 30.0f, 1e-3f);
    EXPECT_NEAR(at.y, 1200.0f, 1e-3f);
    EXPECT_NEAR(at.z, 40.0f, 1e-3f);
    EXPECT_NEAR(yaw, -std::acos(0.6f), 1e-5f);
    EXPECT_NEAR(length, 40.0f, 1e-3f);
    // L = 5000: the gap stops at 75.
    ASSERT_TRUE(LeaderArrow({0, 10, 0}, {3000, 0, 4000}, at, yaw, length));
    EXPECT_NEAR(at.x, 45.0f, 1e-3f);
    EXPECT_NEAR(at.y, 1210.0f, 1e-3f);
    EXPECT_NEAR(at.z, 60.0f, 1e-3f);
    EXPECT_NEAR(length, 485.0f, 1e-2f);
    // Towards -x (u.z = 0): the positive sign, pi.
    ASSERT_TRUE(LeaderArrow({0, 0, 0}, {-100, 0, 0}, at, yaw, length));
    EXPECT_NEAR(yaw, kPi, 1e-5f);
    EXPECT_NEAR(at.x, -10.0f, 1e-4f);
    EXPECT_NEAR(length, 8.0f, 1e-4f);
    // Leader and follower on one point: no arrow (the direction would divide by 0).
    EXPECT_FALSE(LeaderArrow({5, 0, 5}, {5, 100, 5}, at, yaw, length));
}

TEST(MapGeometryTest, StickCodesSelectTheDirectionsOfTheirTable) {
    const struct {
        float v, h;
        bool snaps;
        int32_t c1, c2;
    } cases[] = {
        {0.5f, -0.5f, true, 1, 5},  {0.5f, 0.5f, true, 0, 4},  {0.5f, 0.0f, true, 4, 5},
        {-0.5f, -0.5f, true, 3, 7}, {-0.5f, 0.5f, true, 2, 6}, {-0.5f, 0.0f, true, 6, 7},
        {0.0f, -0.5f, true, 1, 3},  {0.0f, 0.5f, true, 0, 2},  {0.25f, 0.25f, false, 0, 0},
    };
    for (const auto& c : cases) {
        int32_t c1 = -1, c2 = -1;
        EXPECT_EQ(StickCodes(c.v, c.h, c1, c2), c.snaps) << c.v << ", " << c.h;
        if (!c.snaps) continue;
        EXPECT_EQ(c1, c.c1) << c.v << ", " << c.h;
        EXPECT_EQ(c2, c.c2) << c.v << ", " << c.h;
    }
    // Map y grows downwards: mainly right 0, mainly below 4, left and above 3, mainly above and left 7.
    EXPECT_EQ(DirectionCode(0.1f, 0.05f), 0);
    EXPECT_EQ(DirectionCode(0.0f, 0.1f), 4);
    EXPECT_EQ(DirectionCode(-0.1f, -0.05f), 3);
    EXPECT_EQ(DirectionCode(-0.05f, -0.1f), 7);
}

TEST(MapGeometryTest, PulseAndFilterTextFollowTheirTimes) {
    float pulse = 1.0f;
    bool rising = false;
    PulseStep(pulse, rising, 0.5f);
    EXPECT_FLOAT_EQ(pulse, 0.25f);
    PulseStep(pulse, rising, 0.2f);
    EXPECT_FLOAT_EQ(pulse, 0.0f);
    EXPECT_TRUE(rising);
    PulseStep(pulse, rising, 0.4f);
    EXPECT_NEAR(pulse, 0.6f, 1e-6f);

    EXPECT_FLOAT_EQ(FilterTextAlpha(10.5f, 10.0f, true), 1.0f);
    EXPECT_FLOAT_EQ(FilterTextAlpha(11.25f, 10.0f, true), 0.75f);
    EXPECT_FLOAT_EQ(FilterTextAlpha(12.0f, 10.0f, true), 0.0f);
    EXPECT_FLOAT_EQ(FilterTextAlpha(10.5f, 10.0f, false), 0.0f);
}

TEST(MapGeometryTest, ZoomingKeepsTheWorldPointUnderTheCursor) {
    // In from 8000 x 6000 to 3000 with the cursor on the top right corner (4000, 3000).
    float x = 0.0f, z = 0.0f;
    ZoomCentre(true, 8000, 3000, 6000, 0, 0, 4000, 3000, x, z);
    EXPECT_NEAR(x, 2500.0f, 1e-2f);
    EXPECT_NEAR(z, 1875.0f, 1e-2f);
    EXPECT_NEAR(0.5f + (4000.0f - x) / 3000.0f, 1.0f, 1e-5f);
    EXPECT_NEAR(0.5f + (z - 3000.0f) / 2250.0f, 0.0f, 1e-5f);
    // Out from 3000 x 2250 to 8000 with the cursor on the bottom right corner.
    ZoomCentre(false, 3000, 8000, 2250, 0, 0, 1500, -1125, x, z);
    EXPECT_NEAR(x, -2500.0f, 1e-2f);
    EXPECT_NEAR(z, 1875.0f, 1e-2f);
}

TEST(MapGeometryTest, RingWidthsShrinkWithTheZoom) {
    // The outer ring of a 2000 range: 5000 x (w + 2000 / 5000), w the ring width factor.
    const struct {
        float zoom, outside;
    } cases[] = {{1.0f, 100.0f}, {1.5f, 75.0f}, {2.5f, 37.5f}, {3.5f, 18.75f}, {4.0f, 12.5f}};
    for (const auto& c : cases) {
        const float w = ZoomLerp(0.02f, 0.01f, 0.005f, 0.0025f, c.zoom);
        EXPECT_NEAR(5000.0f * (w + 2000.0f / 5000.0f) - 2000.0f, c.outside, 1e-2f) << c.zoom;
    }
}

TEST(MapGeometryTest, TheMinimapPutsFarUnitsOnTheRimAndTurnsWithTheCamera) {
    float x = 0.0f, y = 0.0f;
    MinimapPosition({500, 0, 0}, {0, 0, 0}, 1000.0f, 0.0f, x, y);
    EXPECT_NEAR(x, 40.0f / 1024.0f, 1e-6f);
    EXPECT_NEAR(y, 0.0f, 1e-6f);
    // 1.5 R away: on the rim, 80 units out.
    MinimapPosition({1500, 0, 0}, {0, 0, 0}, 1000.0f, 0.0f, x, y);
    EXPECT_NEAR(x, 80.0f / 1024.0f, 1e-6f);
    MinimapPosition({100, 0, 600}, {100, 0, 100}, 1000.0f, 0.0f, x, y);
    EXPECT_NEAR(y, -40.0f / 768.0f, 1e-6f);
    // Turned a quarter: north becomes east.
    MinimapPosition({0, 0, 500}, {0, 0, 0}, 1000.0f, kPi / 2, x, y);
    EXPECT_NEAR(x, 40.0f / 1024.0f, 1e-5f);
    EXPECT_NEAR(y, 0.0f, 1e-5f);
    // A range of 0 counts as 1 (the position divides by it).
    MinimapPosition({0.5f, 0, 0}, {0, 0, 0}, 0.0f, 0.0f, x, y);
    EXPECT_NEAR(x, 40.0f / 1024.0f, 1e-6f);
    MinimapPosition({5, 0, 0}, {0, 0, 0}, -3.0f, 0.0f, x, y);
    EXPECT_NEAR(x, 80.0f / 1024.0f, 1e-6f);

    EXPECT_EQ(PingState(2, false), 3);
    EXPECT_EQ(PingState(2, true), 1);
    EXPECT_EQ(PingState(1, false), 2);
    EXPECT_EQ(PingState(0, false), 0);
    EXPECT_FLOAT_EQ(PingAlpha(10.0f, 9.0f), 0.5f);
    EXPECT_FLOAT_EQ(PingAlpha(10.0f, 7.0f), 1.0f);
    EXPECT_FLOAT_EQ(PingAlpha(10.0f, 11.0f), 0.0f);
}

TEST(MapGeometryTest, TheRadarShotIsTheSceneNameCutToTwentyWithTheModesSuffix) {
    const struct {
        const char* path;
        int32_t mode;
        const char* texture;
    } cases[] = {
        {"Scenes/HarborNightAssaultMissionB.scn", 1, "HarborNightAssaultMi_ICM"},
        {"scenes\\demo01.scn", 8, "demo01"},
        {"a/b/demo01.scn", 0, "demo01_ICS"},
        {"a/b/demo01.scn", 3, "demo01_ICH"},
        {"a/b/demo01.scn", 4, "demo01_D"},
        {"a/b/demo01.scn", 7, "demo01_C"},
        {"a/b/demo01.scn", 9, "demo01"},
        {"a/b/demo01.scn", 42, "demo01_xxx"},
        // Without a separator the whole path is the name.
        {"demo01.scn", 5, "demo01.scn_E"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RadarShotTexture(c.path, c.mode),
                  std::string("interface/textures/gui/radarshots/") + c.texture + ".dds")
            << c.path << " " << c.mode;
}

// Every scene shipped for single play has the radar shot its minimap and map read (a scene
// without one shows the missing texture's checks in the minimap).
TEST(MapGeometryTest, EveryShippedSceneHasItsSinglePlayRadarShot) {
    int32_t scenes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VARDECK_SOURCE_PATH("/data/universe/scenes"))) {
        if (entry.path().extension() != ".scn") continue;
        ++scenes;
        const std::string shot = RadarShotTexture("universe/scenes/" + entry.path().filename().string(), kGameModeSingle);
        EXPECT_TRUE(std::filesystem::exists(VARDECK_SOURCE_PATH("/data/") + shot)) << shot;
    }
    EXPECT_GE(scenes, 2);
}

TEST(MapGeometryTest, TheRadarWindowIsThePlayfieldsPartRoundTheCentreOutToTheRim) {
    // The rim lies 0.08335 * 1024 / 80 = 1.066880 ranges out; on a 12 km playfield a 3 km range
    // shows 3200.64 m each way, 0.266720 of the shot.
    const std::array<float, 4> field = {-6000.0f, 6000.0f, 6000.0f, -6000.0f};
    const struct {
        const char* name;
        cVector3 centre;
        float range;
        std::array<float, 4> border;
        std::array<float, 4> window;
    } cases[] = {
        {"the middle", {0, 0, 0}, 3000.0f, field, {0.23328f, 0.23328f, 0.76672f, 0.76672f}},
        // East is right; north is up, where v is small: z -1500 lies below the middle.
        {"east and south", {3000, 12, -1500}, 3000.0f, field, {0.48328f, 0.35828f, 1.01672f, 0.89172f}},
        // A field twice as long in x as in z.
        {"a long field", {0, 0, 1000}, 1000.0f, {-4000, 1000, 4000, -3000}, {0.36664f, -0.26672f, 0.63336f, 0.26672f}},
        {"no field", {5, 0, 5}, 3000.0f, {0, 0, 0, 0}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        const std::array<float, 4> window = RadarWindow(c.centre, c.range, c.border);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(window[i], c.window[i], 1e-4f) << c.name << " " << i;
    }
}
