// The commanded submarine's screen: the larger helm axis steers, dive and rise go out as messages
// with the klaxon at most once in ten seconds, the launch key launches and hands over a held
// second later, and the view key takes the periscope at periscope depth and the binoculars on the
// surface.
#include "screens/hud/Submarine.h"

#include <gtest/gtest.h>

namespace {

GISubmarine::sControlInput Controls(float dt = 0.1f) {
    GISubmarine::sControlInput in;
    in.dt = dt;
    return in;
}

// A boat at periscope depth (-10), its camera on the periscope above the water.
GISubmarine::sViewInput AtPeriscopeDepth() {
    GISubmarine::sViewInput in;
    in.orderedLevel = 1;
    in.onSurface = false;
    in.height = -9.0f;
    in.periscopeHeight = -10.0f;
    in.cameraHeight = 1.5f;
    return in;
}

GISubmarine::sViewInput OnTheSurface() {
    GISubmarine::sViewInput in;
    in.orderedLevel = 0;
    in.onSurface = true;
    in.height = -1.0f;
    return in;
}

} // namespace

TEST(SubmarineScreenTest, TheLargerHelmAxisAloneSteersAndTheOrdersGoOutInSteps) {
    struct sCase {
        const char* name;
        float throttle, rudder;
        float engine, rudderOrder;
        float sentEngine, sentRudder;
    } cases[] = {
        // 0.3 against -0.5: only the rudder moves, by 0.5 x 1 s; floor(0.5 x 6 + 0.49) / 6 = 3 / 6.
        {"rudder wins", 0.3f, -0.5f, 0.0f, 0.5f, 0.0f, 0.5f},
        // -0.8 against 0.2: the engine goes ahead by 0.8 (floor(3.69) / 4 = 0.75).
        {"throttle wins", -0.8f, 0.2f, 0.8f, 0.0f, 0.75f, 0.0f},
        // Far past the stops: -0.5 astern and -1 rudder.
        {"clamped", 2.0f, 0.0f, -0.5f, 0.0f, -0.5f, 0.0f},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        GISubmarine screen;
        GISubmarine::sControlInput in = Controls(1.0f);
        in.throttle = c.throttle;
        in.rudder = c.rudder;
        const GISubmarine::sControlOutput out = screen.StepControls(in);
        EXPECT_TRUE(out.claim);
        ASSERT_TRUE(out.sendHelm);
        EXPECT_FLOAT_EQ(screen.engineOrder, c.engine);
        EXPECT_FLOAT_EQ(screen.rudderOrder, c.rudderOrder);
        EXPECT_FLOAT_EQ(out.engine, c.sentEngine);
        EXPECT_FLOAT_EQ(out.rudder, c.sentRudder);
    }
    // Small axes claim nothing; a dive press does, and the open map gives the helm up again.
    GISubmarine screen;
    GISubmarine::sControlInput in = Controls();
    in.throttle = 0.1f;
    in.rudder = -0.05f;
    EXPECT_FALSE(screen.StepControls(in).claim);
    in.divePressed = true;
    EXPECT_TRUE(screen.StepControls(in).claim);
    in.divePressed = false;
    in.mapOpen = true;
    const GISubmarine::sControlOutput out = screen.StepControls(in);
    EXPECT_TRUE(out.release);
    EXPECT_FALSE(screen.helmHeld);
    // Another player's boat takes nothing.
    GISubmarine other;
    in = Controls();
    in.controllable = false;
    in.rudder = 1.0f;
    in.divePressed = true;
    const GISubmarine::sControlOutput none = other.StepControls(in);
    EXPECT_FALSE(none.claim || none.sendHelm || none.dive);
}

TEST(SubmarineScreenTest, DivingFromTheSurfaceSoundsTheKlaxonOnceInTenSeconds) {
    GISubmarine screen;
    const auto step = [&screen](bool dive, bool rise, int32_t level, bool hullUp) {
        GISubmarine::sControlInput in = Controls(0.5f);
        in.divePressed = dive;
        in.risePressed = rise;
        in.orderedLevel = level;
        in.hullAboveWater = hullUp;
        return screen.StepControls(in);
    };
    GISubmarine::sControlOutput out = step(true, false, 0, true);
    EXPECT_TRUE(out.dive);
    EXPECT_FALSE(out.rise);
    EXPECT_TRUE(out.klaxon);
    // Nine and a half seconds later the second press dives again in silence.
    for (int i = 0; i < 18; ++i)
        step(false, false, 0, true);
    out = step(true, false, 0, true);
    EXPECT_TRUE(out.dive);
    EXPECT_FALSE(out.klaxon);
    // Ten seconds after the first: the klaxon again, but only from the surface with the hull out.
    step(false, false, 0, true);
    EXPECT_FALSE(step(true, false, 1, true).klaxon);
    EXPECT_FALSE(step(true, false, 0, false).klaxon);
    EXPECT_TRUE(step(true, false, 0, true).klaxon);
    // Rise before dive when both come in one frame.
    out = step(true, true, 0, true);
    EXPECT_TRUE(out.rise);
    EXPECT_FALSE(out.dive);
}

TEST(SubmarineScreenTest, TheLaunchKeyLaunchesTwiceOnAPressAndFollowsOnlyWhenHeldPastASecond) {
    GISubmarine screen;
    GISubmarine::sControlInput in = Controls(0.25f);
    in.launchPressed = true;
    in.launchHeld = true;
    EXPECT_EQ(screen.StepControls(in).launches, 2);
    in.launchPressed = false;
    // Held three more frames (1 s in all) with the unit ready: not yet past the second.
    in.launchedReady = true;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(screen.StepControls(in).follow) << i;
    EXPECT_FLOAT_EQ(screen.launch.Timer(), 1.0f);
    EXPECT_TRUE(screen.StepControls(in).follow);
    EXPECT_TRUE(screen.launch.Idle());
    // Let go before the second: no hand-over, and the key held again without a press does nothing.
    cLaunchFollow launch;
    EXPECT_TRUE(launch.Step(true, true, 0.5f, true).launch);
    EXPECT_FALSE(launch.Step(false, false, 0.5f, true).follow);
    EXPECT_TRUE(launch.Idle());
    const cLaunchFollow::sActions held = launch.Step(false, true, 2.0f, true);
    EXPECT_FALSE(held.launch || held.follow);
    // Held long enough but the unit is not out yet: the timer runs on until it is.
    EXPECT_TRUE(launch.Step(true, true, 0.5f, false).launch);
    EXPECT_FALSE(launch.Step(false, true, 1.0f, false).follow);
    EXPECT_TRUE(launch.Step(false, true, 0.1f, true).follow);
}

TEST(SubmarineScreenTest, TheViewKeyEntersAndLeavesThePeriscopeAtPeriscopeDepthOnly) {
    GISubmarine screen;
    GISubmarine::sViewInput in = AtPeriscopeDepth();
    EXPECT_FALSE(screen.StepView(in).raisePeriscope);
    in.viewReleased = true;
    GISubmarine::sViewOutput out = screen.StepView(in);
    EXPECT_TRUE(out.raisePeriscope);
    EXPECT_EQ(screen.view, GISubmarine::kViewPeriscope);
    in.viewReleased = false;
    EXPECT_TRUE(screen.StepView(in).cameraPeriscope);
    // The next release leaves, and the same release does not enter again.
    in.viewReleased = true;
    out = screen.StepView(in);
    EXPECT_TRUE(out.lowerPeriscope);
    EXPECT_FALSE(out.raisePeriscope);
    EXPECT_FALSE(out.cameraPeriscope);
    EXPECT_EQ(screen.view, GISubmarine::kViewNormal);

    // No periscope view more than 2 from periscope depth, with the periscope broken or without a
    // sight; the zoom axis pushed down asks as the key does.
    struct sCase {
        const char* name;
        float height;
        bool broken, sight;
        float zoomAxis;
        bool enters;
    } cases[] = {
        {"2 above", -8.0f, false, true, 0.0f, true},     {"2.5 above", -7.5f, false, true, 0.0f, false},
        {"broken", -10.0f, true, true, 0.0f, false},     {"no sight", -10.0f, false, false, 0.0f, false},
        {"zoom axis", -10.0f, false, true, -0.6f, true},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        GISubmarine fresh;
        GISubmarine::sViewInput ask = AtPeriscopeDepth();
        ask.height = c.height;
        ask.periscopeBroken = c.broken;
        ask.hasSight = c.sight;
        ask.zoomAxis = c.zoomAxis;
        ask.viewReleased = c.zoomAxis == 0.0f;
        fresh.StepView(ask);
        EXPECT_EQ(fresh.view == GISubmarine::kViewPeriscope, c.enters);
    }

    // Ordered away from periscope depth, the periscope view ends by itself.
    in.viewReleased = true;
    screen.StepView(in);
    ASSERT_EQ(screen.view, GISubmarine::kViewPeriscope);
    in.viewReleased = false;
    in.orderedLevel = 2;
    EXPECT_TRUE(screen.StepView(in).lowerPeriscope);
    EXPECT_EQ(screen.view, GISubmarine::kViewNormal);
}

TEST(SubmarineScreenTest, OnTheSurfaceTheViewKeyTakesTheBinocularsUntilTheBoatDives) {
    GISubmarine screen;
    GISubmarine::sViewInput in = OnTheSurface();
    in.viewReleased = true;
    screen.StepView(in);
    EXPECT_EQ(screen.view, GISubmarine::kViewBinoculars);
    in.viewReleased = false;
    screen.StepView(in);
    EXPECT_EQ(screen.view, GISubmarine::kViewBinoculars);
    in.onSurface = false;
    screen.StepView(in);
    EXPECT_EQ(screen.view, GISubmarine::kViewNormal);
    // Too deep for the binoculars; and a suppressed request is dropped once.
    GISubmarine deep;
    in = OnTheSurface();
    in.height = -4.5f;
    in.viewReleased = true;
    deep.StepView(in);
    EXPECT_EQ(deep.view, GISubmarine::kViewNormal);
    deep.suppressBinoculars = true;
    in.height = 0.0f;
    deep.StepView(in);
    EXPECT_EQ(deep.view, GISubmarine::kViewNormal);
    EXPECT_FALSE(deep.suppressBinoculars);
    deep.StepView(in);
    EXPECT_EQ(deep.view, GISubmarine::kViewBinoculars);
    // The zoom axis pushed up at zoom 1 puts them down.
    in.viewReleased = false;
    in.zoomAxis = 0.6f;
    deep.StepView(in);
    EXPECT_EQ(deep.view, GISubmarine::kViewNormal);
}

TEST(SubmarineScreenTest, ThePeriscopeBreakingTheSurfaceWetsTheLensOnceAndItClearsIn100Frames) {
    // A periscope already above the water when the view opens stays dry.
    GISubmarine dry;
    GISubmarine::sViewInput up = AtPeriscopeDepth();
    up.viewReleased = true;
    dry.StepView(up);
    up.viewReleased = false;
    EXPECT_FALSE(dry.StepView(up).emerge);
    EXPECT_FLOAT_EQ(dry.lensWater, 0.0f);

    GISubmarine screen;
    GISubmarine::sViewInput in = AtPeriscopeDepth();
    in.viewReleased = true;
    in.cameraHeight = -0.5f;
    screen.StepView(in);
    in.viewReleased = false;
    EXPECT_FALSE(screen.StepView(in).emerge);
    in.cameraHeight = 0.5f;
    GISubmarine::sViewOutput out = screen.StepView(in);
    EXPECT_TRUE(out.emerge);
    EXPECT_FLOAT_EQ(out.blurStrength, 1.0f);
    EXPECT_NEAR(out.blurScale, 0.99f, 1e-6f);
    // 0.01 a frame: dry on the hundredth frame after the one that wetted it.
    bool again = false;
    for (int frame = 2; frame <= 100; ++frame) {
        out = screen.StepView(in);
        again = again || out.emerge;
        if (frame == 50) {
            EXPECT_NEAR(out.blurScale, 0.5f, 1e-4f);
        }
    }
    EXPECT_FALSE(again);
    EXPECT_NEAR(screen.lensWater, 0.0f, 1e-5f);
    EXPECT_NEAR(out.blurScale, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(screen.StepView(in).blurScale, 0.0f);
    // Leaving the periscope clears the blur.
    in.viewReleased = true;
    out = screen.StepView(in);
    EXPECT_TRUE(out.stopEffects);
    EXPECT_FLOAT_EQ(out.blurScale, 0.0f);
}

TEST(SubmarineScreenTest, TheBinocularsZoomFourTimesOnAPressAndZoomingBackOutAtTheSurfaceEndsThem) {
    GISubmarine screen;
    GISubmarine::sViewInput in = OnTheSurface();
    in.dt = 0.1f;
    in.viewReleased = true;
    screen.StepView(in);
    ASSERT_EQ(screen.view, GISubmarine::kViewBinoculars);
    EXPECT_FLOAT_EQ(screen.zoom, 1.0f);
    // A press sends the target to 1/4; the whole travel of 0.75 takes half a second.
    in.viewReleased = false;
    in.viewPressed = true;
    screen.StepView(in);
    EXPECT_FLOAT_EQ(screen.zoomTarget, 0.25f);
    EXPECT_NEAR(screen.zoom, 0.85f, 1e-5f);
    in.viewPressed = false;
    for (int frame = 0; frame < 4; ++frame)
        screen.StepView(in);
    EXPECT_EQ(screen.zoom, 0.25f);
    screen.StepView(in);
    EXPECT_EQ(screen.zoom, 0.25f) << "no further than four times";
    // Pressed again at the surface: back to 1, and the view ends while the key is still down, so
    // its release asks for nothing.
    in.viewPressed = true;
    in.viewHeld = true;
    screen.StepView(in);
    in.viewPressed = false;
    for (int frame = 0; frame < 4; ++frame)
        screen.StepView(in);
    EXPECT_EQ(screen.zoom, 1.0f);
    EXPECT_EQ(screen.view, GISubmarine::kViewBinoculars);
    screen.StepView(in);
    EXPECT_EQ(screen.view, GISubmarine::kViewNormal);
    EXPECT_TRUE(screen.suppressBinoculars);
    in.viewHeld = false;
    in.viewReleased = true;
    screen.StepView(in);
    EXPECT_EQ(screen.view, GISubmarine::kViewNormal);
    screen.StepView(in);
    EXPECT_EQ(screen.view, GISubmarine::kViewBinoculars);
    // Zoomed in and back out by the axis alone (short of half way), they end with no key to let go.
    in.viewReleased = false;
    in.zoomAxis = -1.0f;
    for (int frame = 0; frame < 5; ++frame)
        screen.StepView(in);
    in.zoomAxis = 0.4f;
    for (int frame = 0; frame < 20 && screen.view == GISubmarine::kViewBinoculars; ++frame)
        screen.StepView(in);
    EXPECT_EQ(screen.view, GISubmarine::kViewNormal);
    EXPECT_FALSE(screen.suppressBinoculars);

    // Ordered down while still on the surface, a release at full zoom puts them away; the zoom
    // axis zooms in at the same pace.
    GISubmarine diving;
    GISubmarine::sViewInput down = OnTheSurface();
    down.dt = 0.1f;
    down.viewReleased = true;
    diving.StepView(down);
    down.viewReleased = false;
    down.orderedLevel = 1;
    down.zoomAxis = -1.0f;
    diving.StepView(down);
    diving.StepView(down);
    EXPECT_NEAR(diving.zoom, 0.7f, 1e-5f);
    for (int frame = 0; frame < 5; ++frame)
        diving.StepView(down);
    EXPECT_EQ(diving.zoom, 0.25f);
    down.zoomAxis = 0.0f;
    // Zoomed back out by a press while ordered down, they stay up; the next press zooms in again.
    for (int press = 0; press < 2; ++press) {
        down.viewPressed = true;
        diving.StepView(down);
        down.viewPressed = false;
        for (int frame = 0; frame < 5; ++frame)
            diving.StepView(down);
        EXPECT_EQ(diving.view, GISubmarine::kViewBinoculars) << press;
    }
    EXPECT_EQ(diving.zoom, 0.25f);
    down.viewReleased = true;
    diving.StepView(down);
    EXPECT_EQ(diving.view, GISubmarine::kViewNormal);
    EXPECT_EQ(diving.zoom, 1.0f);
}

TEST(SubmarineScreenTest, ThePeriscopeZoomsByTheAxisOnlyAndTheWeaponRoleStepsOnNearTheSurface) {
    GISubmarine screen;
    GISubmarine::sViewInput in = AtPeriscopeDepth();
    in.dt = 0.1f;
    in.viewReleased = true;
    screen.StepView(in);
    ASSERT_EQ(screen.view, GISubmarine::kViewPeriscope);
    in.viewReleased = false;
    in.viewPressed = true;
    screen.StepView(in);
    EXPECT_EQ(screen.zoom, 1.0f) << "the view key is the periscope's leave key";
    in.viewPressed = false;
    in.zoomAxis = -1.0f;
    for (int frame = 0; frame < 3; ++frame)
        screen.StepView(in);
    EXPECT_NEAR(screen.zoom, 0.55f, 1e-5f);
    // Pushed up, it zooms out and then, at 1, leaves the periscope.
    in.zoomAxis = 1.0f;
    for (int frame = 0; frame < 2; ++frame)
        screen.StepView(in);
    EXPECT_NEAR(screen.zoom, 0.85f, 1e-5f);
    EXPECT_EQ(screen.view, GISubmarine::kViewPeriscope);
    EXPECT_TRUE(screen.StepView(in).lowerPeriscope);
    EXPECT_EQ(screen.view, GISubmarine::kViewNormal);
    EXPECT_EQ(screen.zoom, 1.0f);

    const struct {
        int32_t role;
        float height;
        bool shallow;
        bool steps;
    } roles[] = {
        {0, -3.0f, false, true}, {0, 2.5f, false, true},   {0, -3.5f, false, false},
        {0, -20.0f, true, true}, {3, -1.0f, false, false},
    };
    for (const auto& c : roles) {
        SCOPED_TRACE(c.height);
        EXPECT_EQ(GISubmarine::WantsWeaponRole(c.role, c.height, 0.0f, c.shallow), c.steps);
    }
}
