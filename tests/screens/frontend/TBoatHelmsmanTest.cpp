// The torpedo-boat helmsman view: the speed setting integrates a springing throttle and follows an
// engaged lever, the helm goes out in quarter speed steps with the rudder against the stick, small
// deflections do not take the helm. On the running demo's destroyer: the view's camera with its
// pitch limits is the camera-control screen's viewed unit and the view's mover, steering takes the
// helm role and drives the ship, the map gives the helm back, and a deleted camera is made anew.
#include "screens/frontend/TBoatHelmsman.h"

#include "screens/map/Map.h"
#include "support/DemoGameFixture.h"
#include "units/PlayerUnit.h"
#include "units/naval/Ship.h"
#include "units/cameras/ShipCamera.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

namespace {

using H = GITBoatHelmsman;

H::sHelmInput Input(float throttle, float steer, float dt = 0.1f) {
    H::sHelmInput in;
    in.dt = dt;
    in.throttle = throttle;
    in.steer = steer;
    in.ownsUnit = true;
    return in;
}

} // namespace

TEST(TBoatHelmsmanTest, ASpringingThrottleMovesTheSettingByOneASecondBetweenHalfAsternAndFullAhead) {
    const struct {
        const char* what;
        float start, throttle;
        int frames;
        float expected;
    } cases[] = {
        {"forward rises", 0.0f, -1.0f, 5, 0.5f},
        {"and stops at full ahead", 0.5f, -1.0f, 8, 1.0f},
        {"back falls", 0.5f, 1.0f, 3, 0.2f},
        {"and stops at half astern", 0.0f, 1.0f, 8, -0.5f},
        {"a value beyond the stick counts as 1", 0.0f, -3.0f, 2, 0.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        H view;
        view.speedSetting = c.start;
        for (int i = 0; i < c.frames; ++i)
            view.StepHelm(Input(c.throttle, 0.0f));
        EXPECT_NEAR(view.speedSetting, c.expected, 1e-5f);
    }
}

TEST(TBoatHelmsmanTest, AnEngagedLeverWithItsByteSetIsTheSpeedAndWithoutItLeavesTheSetting) {
    const struct {
        float throttle;
        bool byteSet;
        float expected;
    } cases[] = {
        {-1.0f, true, 1.0f}, {1.0f, true, -0.5f}, {0.0f, true, 0.0f},
        {-0.3f, true, 0.3f}, {0.4f, true, -0.2f}, {-1.0f, false, 0.25f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.throttle);
        H view;
        view.speedSetting = 0.25f;
        H::sHelmInput in = Input(c.throttle, 0.0f);
        in.throttleEngaged = true;
        in.throttleByteSet = c.byteSet;
        view.StepHelm(in);
        EXPECT_FLOAT_EQ(view.speedSetting, c.expected);
    }
}

TEST(TBoatHelmsmanTest, TheHelmIsTakenBeyondTheDeadZoneAndDrivenInQuarterStepsWithTheRudderAgainstTheStick) {
    const struct {
        float setting, expected;
    } steps[] = {{0.60f, 0.5f}, {0.65f, 0.75f}, {-0.5f, -0.5f}, {0.1f, 0.0f}, {0.2f, 0.25f}, {1.0f, 1.0f}};
    for (const auto& s : steps)
        EXPECT_FLOAT_EQ(H::QuarterSpeed(s.setting), s.expected) << s.setting;

    const struct {
        const char* what;
        float throttle, steer;
        bool boost, helmFree, ownsUnit, ownsHelm;
        bool take;
    } cases[] = {
        {"still", 0.0f, 0.0f, false, true, true, false, false},
        {"a small stick", 0.1f, -0.1f, false, true, true, false, false},
        {"steering", 0.0f, 0.11f, false, true, true, false, true},
        {"throttle", -0.11f, 0.0f, false, true, true, false, true},
        {"the turbo key", 0.0f, 0.0f, true, true, true, false, true},
        {"a blocked helm", 0.0f, 0.5f, false, false, true, false, false},
        {"another's unit", 0.0f, 0.5f, false, true, false, false, false},
        {"held already", 0.0f, 0.5f, false, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        H view;
        view.speedSetting = 0.6f;
        H::sHelmInput in = Input(c.throttle, c.steer, 0.0f);
        in.boostHeld = c.boost;
        in.helmFree = c.helmFree;
        in.ownsUnit = c.ownsUnit;
        in.ownsHelm = c.ownsHelm;
        const H::sHelmOutput out = view.StepHelm(in);
        EXPECT_EQ(out.takeHelm, c.take);
        EXPECT_EQ(out.drive, c.ownsHelm);
        EXPECT_FLOAT_EQ(out.speed, 0.5f);
        EXPECT_FLOAT_EQ(out.rudder, -c.steer) << "even a small stick steers a held helm";
        EXPECT_EQ(out.boost, c.boost);
        EXPECT_EQ(view.boostHeld, c.boost);
    }
}

namespace {

class DemoHelmsmanTest : public cDemoGameFixture {
protected:
    // The demo's destroyer steered through the helmsman view.
    void StartOnTheDestroyer() {
        ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
        for (int i = 0; i < 10; ++i)
            Frame(50000);
        escort = MShip::FromEntity(FindEntity("escort"));
        ASSERT_NE(escort, nullptr);
        ASSERT_EQ(GetControlledEntity(), escort);
        g_InGameView->SelectInterface(INTF_TBOATHELMSMAN, escort);
        Frame(50000);
        helmsman = g_InGameView->tboatHelmsman.get();
        ASSERT_NE(helmsman, nullptr);
        ASSERT_EQ(g_InGameView->ShownInterface(), INTF_TBOATHELMSMAN);
        ASSERT_TRUE(helmsman->IsShown());
        ASSERT_EQ(helmsman->Unit(), escort);
    }
    // The demo's steering keys: D turns to starboard (action 148 at +1).
    static constexpr int32_t kKeyD = 32;

    MShip* escort = nullptr;
    GITBoatHelmsman* helmsman = nullptr;
};

} // namespace

TEST_F(DemoHelmsmanTest, TheViewsCameraFollowsTheShipAndSteeringTakesTheHelmUntilTheMapOpens) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheDestroyer());
    MShipCamera* camera = helmsman->Camera();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->minPitch, -1.553343f);
    EXPECT_FLOAT_EQ(camera->maxPitch, 1.553343f);
    // Placed at once behind the boat: until its next update keeps that placement the camera
    // answers no followed ship.
    EXPECT_EQ(camera->GetFollowedEntity(), nullptr);
    EXPECT_EQ(g_World->CameraMover(), camera);
    EXPECT_EQ(g_InGameView->cameraControl->GetLinkedUnit(), camera);
    EXPECT_EQ(g_InGameView->gunControl->Camera(), camera);
    EXPECT_FALSE(helmsman->IsHelmHeld());

    // Single play: the turbo key takes the helm at once and sets the helm's boost; steering keys
    // turn it against the stick.
    Frame(50000);
    EXPECT_EQ(camera->GetFollowedEntity(), escort);
    EXPECT_FALSE(helmsman->IsHelmHeld()) << "no input";
    input.HoldAction(GITBoatHelmsman::kBoostAction, true);
    Frame(50000);
    ASSERT_TRUE(helmsman->IsHelmHeld());
    EXPECT_TRUE(escort->helm.Written().boost);
    input.HoldAction(GITBoatHelmsman::kBoostAction, false);
    input.HoldKey(kKeyD, true);
    helmsman->speedSetting = 0.65f;
    Frame(50000);
    EXPECT_FLOAT_EQ(escort->helm.Written().toTurn, -1.0f);
    EXPECT_FLOAT_EQ(escort->helm.Written().thrust, 0.75f);
    EXPECT_FALSE(escort->helm.Written().boost);
    input.HoldKey(kKeyD, false);
    Frame(50000);
    EXPECT_FLOAT_EQ(escort->helm.Written().toTurn, 0.0f) << "the held helm is set every frame";

    // The map gives the helm back.
    g_InGameView->SelectInterface(INTF_MAP, escort);
    for (int i = 0; i < 5 && helmsman->IsHelmHeld(); ++i)
        Frame(50000);
    ASSERT_TRUE(g_InGameView->map && g_InGameView->map->IsShown());
    EXPECT_FALSE(helmsman->IsHelmHeld());
}

TEST_F(DemoHelmsmanTest, ADeletedCameraIsMadeAnewByTheNextUnit) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheDestroyer());
    MShipCamera* first = helmsman->Camera();
    ASSERT_NE(first, nullptr);
    helmsman->SetUnit(escort);
    EXPECT_EQ(helmsman->Camera(), first) << "kept while it lives";
    first->Remove(KillReason::kSoftRemove);
    for (int i = 0; i < 10 && helmsman->Camera(); ++i)
        Frame(50000);
    EXPECT_EQ(helmsman->Camera(), nullptr) << "the scene deleted it";
    helmsman->SetUnit(escort);
    MShipCamera* second = helmsman->Camera();
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->maxPitch, 1.553343f);
    EXPECT_EQ(g_InGameView->cameraControl->GetLinkedUnit(), second);
    Frame(50000);
    EXPECT_EQ(second->GetFollowedEntity(), escort);
}
