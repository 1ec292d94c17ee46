// The hit shock of the commanded ship: a recent hit adds its class's blur and zoom once per tenth
// of a second (the heaviest recent class first) while the player aims, the blur swings back on its
// spring, the zoom decays by a power of itself, and the field of view narrows by the zoom.
#include "screens/hud/HitShock.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

cHitShock::sTuning Tuning(float zoomDrag) {
    cHitShock::sTuning t;
    t.blurAdd = {0.6f, 0.4f, 0.15f};
    t.zoomAdd = {0.3f, 0.2f, 0.05f};
    t.zoomAaAdd = 0.02f;
    t.blurSpring = 40.0f;
    t.blurDrag = 6.0f;
    t.blurRate = 0.5f;
    t.zoomSpring = 3.0f;
    t.zoomDrag = zoomDrag;
    t.zoomRate = 0.4f;
    return t;
}

cHitShock::sFrame Frame(float now, std::array<float, 3> hits, bool aiming = true, bool aa = false) {
    cHitShock::sFrame f;
    f.dt = 0.05f;
    f.now = now;
    f.aiming = aiming;
    f.lastHit = hits;
    f.antiAircraftRole = aa;
    return f;
}

constexpr float kNone = -1e10f;

} // namespace

TEST(HitShockTest, AHeavyHitBlursAndZoomsAndBothSwingBack) {
    cHitShock shock;
    const cHitShock::sResult out = shock.Step(Frame(10.0f, {9.97f, kNone, kNone}), Tuning(0.5f));
    EXPECT_EQ(out.hitClass, 0);
    EXPECT_FLOAT_EQ(shock.lastShockHitTime, 9.97f);
    // Blur 0.6: velocity 0.05 x (-40 x 0.6) = -1.2, blur 0.6 - 0.06 = 0.54.
    EXPECT_FLOAT_EQ(shock.blurVelocity, -1.2f);
    EXPECT_FLOAT_EQ(shock.blur, 0.54f);
    EXPECT_FLOAT_EQ(out.blurStrength, 3.0f - 2.0f * 0.54f);
    EXPECT_FLOAT_EQ(out.blurScale, 0.27f);
    EXPECT_TRUE(out.blurOn);
    // Zoom 0.3 less 0.05 x 3 x 0.3^0.5; the view narrows by 0.4 of it.
    const float zoom = 0.3f - 0.05f * 3.0f * std::sqrt(0.3f);
    EXPECT_NEAR(shock.zoom, zoom, 1e-6f);
    EXPECT_NEAR(out.fovScale, 1.0f - 0.4f * zoom, 1e-6f);

    // The next frame: the drag slows the swing, the blur keeps falling.
    shock.Step(Frame(10.05f, {9.97f, kNone, kNone}), Tuning(0.5f));
    const float velocity = -1.2f + 0.05f * (6.0f * 1.2f - 40.0f * 0.54f);
    EXPECT_NEAR(shock.blurVelocity, velocity, 1e-5f);
    EXPECT_NEAR(shock.blur, 0.54f + 0.05f * velocity, 1e-5f);
}

TEST(HitShockTest, TheHeaviestRecentClassCountsAndOnlyWhileAiming) {
    const struct {
        std::array<float, 3> hits;
        bool aiming;
        int32_t hitClass;
        float blur;
    } cases[] = {
        {{10.0f, 10.0f, 10.0f}, true, 0, 0.6f},
        {{9.5f, 10.0f, 10.0f}, true, 1, 0.4f},
        {{kNone, 9.5f, 9.95f}, true, 2, 0.15f},
        // A hit 0.1 s old is no longer recent.
        {{9.9f, kNone, kNone}, true, -1, 0.0f},
        {{10.0f, 10.0f, 10.0f}, false, -1, 0.0f},
    };
    for (const auto& c : cases) {
        cHitShock shock;
        // Without spring or drag the added blur stays as it is for the frame.
        cHitShock::sTuning tuning = Tuning(1.0f);
        tuning.blurSpring = 0.0f;
        const cHitShock::sResult out = shock.Step(Frame(9.975f + 0.025f, c.hits, c.aiming), tuning);
        EXPECT_EQ(out.hitClass, c.hitClass) << c.hitClass;
        EXPECT_FLOAT_EQ(shock.blur, c.blur) << c.hitClass;
    }
}

TEST(HitShockTest, ASecondClassWithinATenthCountsOnlyOnceTheTenthIsOver) {
    cHitShock shock;
    const cHitShock::sTuning tuning = Tuning(1.0f);
    // Heavy at 20, medium at 20.0625.
    EXPECT_EQ(shock.Step(Frame(20.0f, {20.0f, kNone, kNone}), tuning).hitClass, 0);
    EXPECT_EQ(shock.Step(Frame(20.0625f, {20.0f, 20.0625f, kNone}), tuning).hitClass, -1);
    EXPECT_EQ(shock.Step(Frame(20.125f, {20.0f, 20.0625f, kNone}), tuning).hitClass, 1);
    EXPECT_FLOAT_EQ(shock.lastShockHitTime, 20.0625f);
    // Reset (the screen shown again) forgets the shock.
    shock.Reset();
    EXPECT_EQ(shock.blur, 0.0f);
    EXPECT_EQ(shock.zoom, 0.0f);
    EXPECT_EQ(shock.lastShockHitTime, 0.0f);
    // Exactly a tenth after the last shock counts again; a hit exactly a tenth old no longer does.
    EXPECT_EQ(shock.Step(Frame(0.1f, {0.0f, 0.05f, kNone}), tuning).hitClass, 1);
}

TEST(HitShockTest, AnAntiAircraftRolePullsTheZoomBackEveryFrame) {
    cHitShock plain;
    cHitShock aa;
    plain.Step(Frame(10.0f, {10.0f, kNone, kNone}), Tuning(1.0f));
    aa.Step(Frame(10.0f, {10.0f, kNone, kNone}, true, true), Tuning(1.0f));
    // 0.3 - 0.05 x 3 x 0.3 against (0.3 - 0.02) - 0.05 x 3 x 0.28.
    EXPECT_NEAR(plain.zoom, 0.255f, 1e-6f);
    EXPECT_NEAR(aa.zoom, 0.238f, 1e-6f);
    // Without a zoom the role's pull leaves nothing below 0.
    cHitShock idle;
    const cHitShock::sResult out = idle.Step(Frame(10.0f, {kNone, kNone, kNone}, true, true), Tuning(1.0f));
    EXPECT_EQ(idle.zoom, 0.0f);
    EXPECT_EQ(out.fovScale, 1.0f);
    EXPECT_FALSE(out.blurOn);
    EXPECT_EQ(out.blurStrength, 3.0f);
}

TEST(HitShockTest, ABlurThatSwingsBelowZeroEnds) {
    cHitShock shock;
    shock.blur = 0.00004f;
    const cHitShock::sResult out = shock.Step(Frame(10.0f, {kNone, kNone, kNone}), Tuning(1.0f));
    EXPECT_EQ(shock.blur, 0.0f);
    EXPECT_FALSE(out.blurOn);
    EXPECT_EQ(out.blurScale, 0.0f);
}
