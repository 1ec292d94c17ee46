#include "units/classes/PlatformDef.h"

#include "support/DebugLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

MFiringWindow Window(uint8_t flags, float minH, float maxH, float minV, float maxV) {
    MFiringWindow w;
    w.flags = flags;
    w.minHorz = minH;
    w.maxHorz = maxH;
    w.minVert = minV;
    w.maxVert = maxV;
    return w;
}

// The windows as "flags:min..max" items, the angles to four places.
std::string Layout(const MPlatformDef& platform) {
    std::string text;
    char item[64];
    for (const MFiringWindow& w : platform.Windows()) {
        std::snprintf(item, sizeof item, "%s%d:%.4f..%.4f", text.empty() ? "" : " ", w.flags,
                      static_cast<double>(w.minHorz), static_cast<double>(w.maxHorz));
        text += item;
    }
    return text;
}

// Closed outside, firing from minH to maxH.
void AddFiring(MPlatformDef& platform, float minH, float maxH, float minV = -0.1f, float maxV = 0.5f) {
    platform.AddWindow(Window(3, minH, maxH, minV, maxV));
}

} // namespace

TEST(PlatformDef, ANewDefinitionIsTheClosedCircle) {
    MPlatformDef platform;
    EXPECT_TRUE(platform.HasNoWindows());
    EXPECT_EQ(Layout(platform), "0:-3.1414..3.1414");
    for (const float h : {-3.2f, -1.0f, 0.0f, 2.0f, 3.2f}) {
        EXPECT_FALSE(platform.CanAimAt(h, 0.0f));
        EXPECT_FALSE(platform.CanFireAt(h, 0.0f));
        EXPECT_EQ(platform.FindOpenWindow(h, 0.0f), nullptr);
        EXPECT_EQ(platform.NearestFiringAngle(h, 10.0f), MPlatformDef::kNoAngle);
    }
}

TEST(PlatformDef, AddWindowSplitsTheWindowItFallsIn) {
    MPlatformDef platform;
    AddFiring(platform, -1.0f, 1.0f, 0.0f, 0.5f);
    EXPECT_FALSE(platform.HasNoWindows());
    EXPECT_EQ(Layout(platform), "0:-3.1414..-1.0000 3:-1.0000..1.0000 0:1.0000..3.1414");
    EXPECT_TRUE(platform.CanFireAt(0.5f, 0.25f));
    EXPECT_FALSE(platform.CanFireAt(1.2f, 0.25f));
    // Half a degree of tolerance on every edge, also vertically.
    EXPECT_TRUE(platform.CanFireAt(1.005f, 0.25f));
    EXPECT_TRUE(platform.CanFireAt(-1.005f, 0.25f));
    EXPECT_TRUE(platform.CanFireAt(0.0f, 0.505f));
    EXPECT_TRUE(platform.CanFireAt(0.0f, -0.005f));
    EXPECT_FALSE(platform.CanFireAt(0.0f, 0.52f));
    const MFiringWindow* open = platform.FindOpenWindow(0.3f, 0.1f);
    ASSERT_NE(open, nullptr);
    EXPECT_FLOAT_EQ(open->minHorz, -1.0f);

    // A window whose edge meets the edge of the window it falls in leaves no sliver there.
    platform.AddWindow(Window(1, 1.0f, 2.0f, 0.0f, 0.2f));
    EXPECT_EQ(Layout(platform), "0:-3.1414..-1.0000 3:-1.0000..1.0000 1:1.0000..2.0000 0:2.0000..3.1414");
    EXPECT_TRUE(platform.CanAimAt(1.5f, 0.1f));
    EXPECT_FALSE(platform.CanFireAt(1.5f, 0.1f));

    // Angles beyond half the circle count as its ends, which the set reaches within half a degree.
    MPlatformDef seam;
    seam.AddWindow(Window(3, 2.5f, -2.5f, 0.0f, 0.5f));
    EXPECT_TRUE(seam.CanFireAt(3.3f, 0.1f));
    EXPECT_TRUE(seam.CanFireAt(-3.3f, 0.1f));
    EXPECT_FALSE(seam.CanFireAt(0.0f, 0.1f));

    // Two windows of which the first is closed: the set is no longer the bare closed circle.
    MPlatformDef half;
    half.AddWindow(Window(3, 0.0f, MPlatformDef::kHorizontalLimit, 0.0f, 0.5f));
    ASSERT_EQ(Layout(half), "0:-3.1414..0.0000 3:0.0000..3.1414");
    EXPECT_FALSE(half.HasNoWindows());
}

TEST(PlatformDef, AddWindowNormalisesDataWindows) {
    struct Case {
        const char* what;
        MFiringWindow window;
        const char* layout;
    };
    const Case cases[] = {
        {"four zero angles add nothing", Window(3, 0, 0, 0, 0), "0:-3.1414..3.1414"},
        {"a zero-width window is widened", Window(1, 0, 0, 0, 0.2f),
         "0:-3.1414..-0.0100 1:-0.0100..0.0100 0:0.0100..3.1414"},
        {"a window across the seam is split", Window(3, 2.5f, -2.5f, 0, 0.5f),
         "3:-3.1414..-2.5000 0:-2.5000..2.5000 3:2.5000..3.1414"},
        {"ends beyond the limits are clamped", Window(3, -4.0f, 0.5f, 0, 0.5f), "3:-3.1414..0.5000 0:0.5000..3.1414"},
        {"a zero-width window at the seam wraps", Window(3, 3.1415927f, 3.1415927f, 0, 0.5f),
         "3:-3.1414..-3.1316 0:-3.1316..3.1316 3:3.1316..3.1414"},
    };
    for (const Case& c : cases) {
        MPlatformDef platform;
        platform.AddWindow(c.window);
        EXPECT_EQ(Layout(platform), c.layout) << c.what;
    }
}

TEST(PlatformDef, AnOverlappingWindowIsIgnoredWithALogLine) {
    cDebugLogCapture log;
    MPlatformDef platform;
    AddFiring(platform, -1.0f, 1.0f);
    const std::string before = Layout(platform);
    // Overlaps the firing window and the closed one after it: no single window holds it.
    EXPECT_FALSE(platform.InsertWindow(Window(1, 0.5f, 2.0f, 0, 0.5f)));
    EXPECT_EQ(Layout(platform), before);
    bool logged = false;
    for (const std::string& line : cDebugLogCapture::Lines())
        logged = logged || line.find("overlaps") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST(PlatformDef, NearestFiringAngle) {
    MPlatformDef platform;
    AddFiring(platform, -1.0f, -0.2f);
    platform.AddWindow(Window(1, -0.2f, 0.2f, -0.1f, 0.5f));
    AddFiring(platform, 0.2f, 1.0f);
    ASSERT_EQ(Layout(platform), "0:-3.1414..-1.0000 3:-1.0000..-0.2000 1:-0.2000..0.2000 3:0.2000..1.0000 "
                                "0:1.0000..3.1414");
    // Firing allowed: the angle itself.
    EXPECT_FLOAT_EQ(platform.NearestFiringAngle(0.5f, 0.0f), 0.5f);
    // A tie between the edges on both sides goes to the backward one.
    EXPECT_FLOAT_EQ(platform.NearestFiringAngle(0.0f, 1.0f), -0.2f);
    EXPECT_FLOAT_EQ(platform.NearestFiringAngle(0.1f, 1.0f), 0.2f);
    // Out of reach.
    EXPECT_EQ(platform.NearestFiringAngle(0.0f, 0.1f), MPlatformDef::kNoAngle);
    // From a closed sector: the nearer edge of the firing window next to it.
    EXPECT_FLOAT_EQ(platform.NearestFiringAngle(2.0f, 10.0f), 1.0f);

    // Both edges of one firing window equally far (from straight behind it): its minimum.
    MPlatformDef ahead;
    ahead.AddWindow(Window(3, -0.5f, 0.5f, 0.0f, 0.5f));
    ahead.AddWindow(Window(1, 0.5f, MPlatformDef::kHorizontalLimit, 0.0f, 0.5f));
    ahead.AddWindow(Window(1, -MPlatformDef::kHorizontalLimit, -0.5f, 0.0f, 0.5f));
    ASSERT_EQ(Layout(ahead), "1:-3.1414..-0.5000 3:-0.5000..0.5000 1:0.5000..3.1414");
    EXPECT_FLOAT_EQ(ahead.NearestFiringAngle(3.14159265f, 10.0f), -0.5f);

    // Closed windows on both sides of an open one stop both walks.
    MPlatformDef blocked;
    blocked.AddWindow(Window(1, -0.5f, 0.5f, 0.0f, 0.5f));
    AddFiring(blocked, 1.0f, 2.0f);
    EXPECT_EQ(blocked.NearestFiringAngle(0.0f, 10.0f), MPlatformDef::kNoAngle);
}

TEST(PlatformDef, GetTraverseTurnsTheLongWayRoundAClosedSector) {
    MPlatformDef platform;
    AddFiring(platform, 1.0f, -1.0f);
    ASSERT_EQ(Layout(platform), "3:-3.1414..-1.0000 0:-1.0000..1.0000 3:1.0000..3.1414");
    float turnH = 0, turnV = 0;
    platform.GetTraverse(1.5f, 0.0f, -1.5f, 0.0f, turnH, turnV);
    EXPECT_NEAR(turnH, 3.0f, 1e-5f);
    EXPECT_FLOAT_EQ(turnV, 0.0f);

    // Within one window: the plain differences.
    platform.GetTraverse(1.5f, 0.0f, 2.0f, 0.3f, turnH, turnV);
    EXPECT_NEAR(turnH, 0.5f, 1e-6f);
    EXPECT_NEAR(turnV, 0.3f, 1e-6f);

    // Starting in no open window: the plain differences too.
    platform.GetTraverse(0.0f, 0.0f, 2.0f, 0.0f, turnH, turnV);
    EXPECT_NEAR(turnH, 2.0f, 1e-6f);
}

TEST(PlatformDef, GetTraverseHoldsTheElevationOfTheWindowsOnTheWay) {
    MPlatformDef platform;
    AddFiring(platform, -3.0f, -1.0f, -0.1f, 0.8f);
    AddFiring(platform, -1.0f, 1.0f, -0.1f, 0.2f);
    AddFiring(platform, 1.0f, 3.0f, -0.1f, 0.8f);
    float turnH = 0, turnV = 0;
    // From 2.0 to -2.0 the short way crosses the seam, through the closed sector: blocked, so the
    // mount turns through the low window [-1, 1], whose limit 0.2 holds the elevation.
    platform.GetTraverse(2.0f, 0.0f, -2.0f, 0.6f, turnH, turnV);
    EXPECT_LT(turnH, 0.0f);
    EXPECT_NEAR(turnV, 0.2f, 1e-6f);
    // Below the starting window's minimum that minimum holds.
    platform.GetTraverse(2.0f, 0.0f, -2.0f, -0.5f, turnH, turnV);
    EXPECT_NEAR(turnV, -0.1f, 1e-6f);
}

TEST(PlatformDef, PreparationDropsOnlyClosedSlivers) {
    MPlatformDef platform;
    AddFiring(platform, -1.0f, 0.5f);
    platform.InsertWindow(Window(0, 0.5f, 0.505f, 0, 0));
    // An open window narrower than half a degree is kept however narrow.
    platform.InsertWindow(Window(1, 2.0f, 2.004f, 0, 0.1f));
    // A closed window just over half a degree wide stays.
    platform.InsertWindow(Window(0, 2.5f, 2.509f, 0, 0));
    ASSERT_EQ(Layout(platform), "0:-3.1414..-1.0000 3:-1.0000..0.5000 0:0.5000..0.5050 0:0.5050..2.0000 "
                                "1:2.0000..2.0040 0:2.0040..2.5000 0:2.5000..2.5090 0:2.5090..3.1414");
    platform.PreparePlatform();
    EXPECT_EQ(Layout(platform), "0:-3.1414..-1.0000 3:-1.0000..0.5000 0:0.5050..2.0000 1:2.0000..2.0040 "
                                "0:2.0040..2.5000 0:2.5000..2.5090 0:2.5090..3.1414");
}
