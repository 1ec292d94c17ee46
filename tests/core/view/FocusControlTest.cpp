#include "core/view/FocusControl.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct RecordingSink : cDepthOfFieldSink {
    void SetDepthOfField(bool newOn, float newNear, float newFocus, float newFar, float newStrength,
                         bool newLast) override {
        on = newOn;
        nearDistance = newNear;
        focus = newFocus;
        farDistance = newFar;
        strength = newStrength;
        last = newLast;
        ++calls;
    }
    bool on = true;
    float nearDistance = -1.0f, focus = -1.0f, farDistance = -1.0f, strength = -1.0f;
    bool last = true;
    int32_t calls = 0;
};

// Looking level along +z from 10 m, at something straight ahead.
SFocusSight SightAt(float distance) {
    SFocusSight sight;
    sight.position = {0.0f, 10.0f, 0.0f};
    sight.forward = {0.0f, 0.0f, 1.0f};
    sight.hit = true;
    sight.hitPoint = {3.0f, 10.0f, distance};
    return sight;
}

} // namespace

TEST(FocusControl, SightDistances) {
    SFocusSight sky;
    sky.position = {0.0f, 20.0f, 0.0f};
    sky.forward = {0.0f, 0.6f, 0.8f};
    SFocusSight sea = sky;
    sea.forward = {0.0f, -0.5f, std::sqrt(0.75f)};
    SFocusSight entity = sky;
    entity.entityInCone = true;
    SFocusSight close = SightAt(0.25f);
    SFocusSight grazing = sea;
    grazing.forward = {0.0f, -1e-7f, 1.0f};

    EXPECT_EQ(cFocusControl::SightDistance(SightAt(250.0f)), 250.0f); // off-axis part of the hit ignored
    EXPECT_EQ(cFocusControl::SightDistance(sky), 10000.0f);
    EXPECT_NEAR(cFocusControl::SightDistance(sea), 20.0f / std::sin(0.5f), 1e-3f); // about 41.7
    EXPECT_EQ(cFocusControl::SightDistance(entity), 100000.0f);
    EXPECT_EQ(cFocusControl::SightDistance(close), 1.0f);
    EXPECT_EQ(cFocusControl::SightDistance(grazing), 100000.0f);
}

TEST(FocusControl, EntityClosestToTheViewCentreWithinAQuarterOfTheFieldOfView) {
    const cVector3 eye{0.0f, 0.0f, 0.0f}, forward{0.0f, 0.0f, 1.0f};
    const cVector3 entities[] = {
        {0.0f, 0.0f, 0.0f},    // at the eye
        {10.0f, 0.0f, 10.0f},  // 45 degrees off
        {1.0f, 0.0f, 10.0f},   // about 5.7 degrees off
        {0.0f, -0.5f, 100.0f}, // about 0.3 degrees off, the best
        {0.0f, 0.0f, -100.0f}, // behind
    };
    EXPECT_EQ(cFocusControl::FindEntityInCone(eye, forward, 1.0f, entities, 5), 3);
    EXPECT_EQ(cFocusControl::FindEntityInCone(eye, forward, 1.0f, entities, 3), 2);
    // A quarter of 0.2 rad is about 2.9 degrees: only the last ahead remains.
    EXPECT_EQ(cFocusControl::FindEntityInCone(eye, forward, 0.2f, entities, 3), -1);
    EXPECT_EQ(cFocusControl::FindEntityInCone(eye, forward, 1.0f, entities, 0), -1);
}

TEST(FocusControl, SettlesOnTheDistanceLookedAt) {
    cFocusControl control;
    control.SetParameters(2.0f, 1.0f);
    RecordingSink sink;
    for (int32_t frame = 0; frame < 2000; ++frame)
        control.Update(0.02f, 1.0f, SightAt(250.0f), sink);
    EXPECT_TRUE(sink.on);
    EXPECT_TRUE(sink.last);
    EXPECT_NEAR(sink.focus, 250.0f, 1e-2f);
    EXPECT_EQ(sink.nearDistance, sink.focus);
    EXPECT_EQ(sink.farDistance, sink.focus);
    EXPECT_EQ(sink.strength, 1.0f);
}

TEST(FocusControl, SmoothingRunsInWarpedSpace) {
    // One frame of one stage step each (dt * rate = 0.5) from 100 towards 10000.
    struct Case {
        float exponent, focus;
    };
    const Case cases[] = {
        {1.0f, 100.0f + 0.25f * 9900.0f},              // linear: 2575
        {0.5f, std::pow(10.0f + 0.25f * 90.0f, 2.0f)}, // on square roots: 1056.25
    };
    for (const Case& c : cases) {
        cFocusControl control;
        control.SetParameters(0.5f, c.exponent);
        control.Jump(100.0f);
        EXPECT_NEAR(control.Focus(), 100.0f, 1e-3f);
        RecordingSink sink;
        control.Update(1.0f, 1.0f, SightAt(10000.0f), sink);
        EXPECT_NEAR(sink.focus, c.focus, c.focus * 1e-5f) << c.exponent;
    }

    // The second frame, once the stages differ: near 5050 + 0.5 x (10000 - 5050) = 7525, far
    // 2575 + 0.5 x (7525 - 2575) = 5050.
    {
        cFocusControl linear;
        linear.SetParameters(0.5f, 1.0f);
        linear.Jump(100.0f);
        RecordingSink sink;
        linear.Update(1.0f, 1.0f, SightAt(10000.0f), sink);
        linear.Update(1.0f, 1.0f, SightAt(10000.0f), sink);
        EXPECT_NEAR(sink.focus, 5050.0f, 0.05f);
    }

    cFocusControl control;
    control.SetParameters(1.0f, 0.5f);
    control.Jump(-16.0f);
    EXPECT_NEAR(control.Focus(), 16.0f, 1e-4f);
    control.Jump(0.0f);
    EXPECT_EQ(control.Focus(), 0.0f);
}

TEST(FocusControl, UnderTheSeaOrDisabledSwitchesTheEffectOff) {
    cFocusControl control;
    control.SetParameters(1.0f, 1.0f);
    control.Jump(50.0f);
    RecordingSink sink;
    SFocusSight under = SightAt(250.0f);
    under.position.y = 0.0f;
    control.Update(0.1f, 1.0f, under, sink);
    EXPECT_FALSE(sink.on);
    EXPECT_EQ(sink.focus, 0.0f);
    EXPECT_EQ(sink.strength, 0.0f);
    EXPECT_FALSE(sink.last);
    EXPECT_NEAR(control.Focus(), 50.0f, 1e-4f); // the stages stay where they were

    RecordingSink other;
    control.SetEnabled(true, other);
    EXPECT_TRUE(control.IsEnabled());
    EXPECT_EQ(other.calls, 0);
    control.SetEnabled(false, other);
    EXPECT_FALSE(control.IsEnabled());
    EXPECT_EQ(other.calls, 1);
    EXPECT_FALSE(other.on);
}

TEST(FocusControl, StrengthWeakensAsTheViewZoomsIn) {
    cFocusControl control;
    control.SetZoomRange(0.25f);
    EXPECT_EQ(control.Strength(1.0f), 1.0f);
    EXPECT_NEAR(control.Strength(4.0f), 0.3f, 1e-6f);
    EXPECT_NEAR(control.Strength(2.5f), 0.65f, 1e-6f);
    control.SetZoomRange(1.0f);
    EXPECT_EQ(control.Strength(3.0f), 1.0f);
    control.SetZoomRange(0.0f);
    EXPECT_EQ(control.Strength(3.0f), 1.0f);
}
