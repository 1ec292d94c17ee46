// The pilots' gun aim in a small world of fighters: the aim error's walk, the two-pass lead on a
// crossing target, bursts and pauses, the firing window round the gun axis, the friend in the line
// of fire, the nose turned onto the target by a real flight, and the pilot's trigger reaching the
// guns that the class marks as the pilot's.
#include "units/air/bot/PilotBotFixture.h"

#include "support/GameScript.h"
#include "units/BotClass.h"
#include "units/BulletClass.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotGunAim.h"
#include "units/air/squadron/PlaneAwareness.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/FireMode.h"
#include "units/devices/Gun.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A command that grants the gun aim a steering tolerance at every update, as the attack commands
// do, and otherwise flies straight on.
class AimingCmd : public PilotBotCmd {
public:
    explicit AimingCmd(MPilotBot* bot) : PilotBotCmd(bot, PilotCmdType::kDogfight) {}
    void Update(float dt) override {
        controls.SetRoll(0.0f);
        controls.SetPitch(0.0f);
        controls.SetYaw(0.0f);
        controls.SetThrottle(1.0f);
        gunAim.steeringTolerance = tolerance;
    }
    float tolerance = 1.0f;
};

// The angle between the plane's nose and the point.
float OffNose(MPlane* plane, const cVector3& point) {
    cVector3 d = point - plane->GetWorldPosition();
    d = d * (1.0f / d.Length());
    return std::acos(std::clamp(cVector3::Dot(d, plane->GetWorldMatrix().Axis(2)), -1.0f, 1.0f));
}

} // namespace

class PilotGunAimTest : public PilotBotTest {
protected:
    void SetUp() override {
        PilotBotTest::SetUp();
        ReleaseBotClasses();
        // One skill level read by every pilot: a 500 m gun range searched out to 1,150 m, bursts of
        // 0.25 s and pauses of 0.5 s.
        ASSERT_EQ(context.DoString("Robots = {PilotBot = {SPNormal = {AimDistortAngle = {0.01, 0.002},"
                                   " AimDistortChangeSpeed = 0.5, AimDontShootArea = 2, AimShootDistance = 500,"
                                   " AimShootTime = {0.25, 0.25}, AimShootDelayTime = {0.5, 0.5}}}}"),
                  0);
        LoadRobotsFrom(context.Globals().Field("Robots"));
    }
    void TearDown() override {
        for (auto& plane : planes)
            if (plane) plane->LeaveWorldList();
        planes.clear();
        squadron.reset();
        ReleaseBotClasses();
        PilotBotTest::TearDown();
    }
    // A fighter of the party in the world, flying the heading at its travel speed (120 m/s).
    MPlane* Fighter(const cVector3& at, float heading, int32_t party = 0) {
        MPlane* plane = AddFighter(at, heading);
        plane->party = party;
        plane->AddToScene(nullptr, &world, plane->localMatrix);
        plane->hasPilotGuns = true;
        return plane;
    }
    // A command of the plane's pilot whose aim has found its lists (the first refresh).
    std::unique_ptr<AimingCmd> Command(MPlane* plane) {
        plane->PilotBot()->Awareness().Update(0.0f);
        return std::make_unique<AimingCmd>(plane->PilotBot());
    }

    WorldOperator world;
};

TEST(AimErrorWalk, TheErrorStaysInItsDiscAndOutOfItsInnerRing) {
    struct Case {
        float px, py, vx, vy, inner, dt;
        float wantPx, wantPy, wantVx, wantVy;
    };
    // Without kicks (change speed 0): a point that leaves the disc turns back at once; one inside
    // the inner ring is pushed out along its course, at most to the edge.
    const Case cases[] = {
        {0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 0.4f, 0.6f, 0.0f, 0.5f, 0.0f},
        {0.9f, 0.0f, 1.0f, 0.0f, 0.0f, 0.4f, 1.1f, 0.0f, -1.1f, 0.0f},
        {0.0f, 0.1f, 0.0f, 0.2f, 0.5f, 1.0f, 0.0f, 0.5f, 0.0f, 0.2f},
        {0.0f, 0.1f, 0.0f, 0.6f, 0.5f, 1.0f, 0.0f, 1.0f, 0.0f, 0.6f},
    };
    for (const Case& c : cases) {
        AimErrorWalk walk;
        walk.changeSpeed = 0.0f;
        walk.angle = 0.02f;
        walk.innerRatio = c.inner;
        walk.position = {c.px, c.py};
        walk.velocity = {c.vx, c.vy};
        walk.Step(c.dt);
        EXPECT_NEAR(walk.position[0], c.wantPx, 1e-6f) << c.px << " " << c.py;
        EXPECT_NEAR(walk.position[1], c.wantPy, 1e-6f) << c.px << " " << c.py;
        EXPECT_NEAR(walk.velocity[0], c.wantVx, 1e-6f) << c.px << " " << c.py;
        EXPECT_NEAR(walk.velocity[1], c.wantVy, 1e-6f) << c.px << " " << c.py;
        // Horizontal errors are 0.8 of vertical ones.
        EXPECT_NEAR(walk.Output()[0], 0.8f * walk.position[0] * 0.02f, 1e-7f);
        EXPECT_NEAR(walk.Output()[1], walk.position[1] * 0.02f, 1e-7f);
    }

    // A restart puts the point on the disc's edge, on the right, moving at the change speed.
    PilotGunAim aim(nullptr);
    aim.SetAimParameters(0.7f, 0.01f, 0.0095f, 3.0f);
    EXPECT_FLOAT_EQ(aim.errorWalk.innerRatio, 0.9f);
    EXPECT_FLOAT_EQ(aim.dontShootRadius, 3.0f);
    const auto& p = aim.errorWalk.position;
    const auto& v = aim.errorWalk.velocity;
    EXPECT_NEAR(std::hypot(p[0], p[1]), 1.0f, 1e-5f);
    EXPECT_GT(p[0], 0.0f);
    EXPECT_NEAR(std::hypot(v[0], v[1]), 0.7f, 1e-5f);
    aim.SetAimParameters(0.5f, 0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(aim.errorWalk.angle, AimErrorWalk::kMinAngle);
    aim.SetAimParameters(0.5f, 0.02f, 0.005f, 0.0f);
    EXPECT_FLOAT_EQ(aim.errorWalk.innerRatio, 0.25f);
}

TEST_F(PilotGunAimTest, TheSkillRecordSetsTheConesAndRanges) {
    auto command = Command(Fighter({0.0f, 1000.0f, 0.0f}, 0.0f));
    const PilotGunAim& aim = command->gunAim;
    EXPECT_FLOAT_EQ(aim.shootRange, 500.0f);
    EXPECT_FLOAT_EQ(aim.searchRange, 1150.0f);
    EXPECT_FLOAT_EQ(aim.searchCone, 0.4f);
    // Three times the aim error, but never below 0.08.
    EXPECT_FLOAT_EQ(aim.fireCone, 0.08f);
    EXPECT_FLOAT_EQ(aim.errorWalk.angle, 0.01f);
    EXPECT_FLOAT_EQ(aim.errorWalk.innerRatio, 0.2f);
    EXPECT_FLOAT_EQ(aim.dontShootRadius, 2.0f);
}

TEST_F(PilotGunAimTest, ACrossingTargetIsLedInTwoPassesOfTheBulletsFlightTime) {
    cGameScript script;
    ClearDeviceClasses();
    ASSERT_TRUE(script.Run("DeviceClass = {[1] = {Type = 'Rapid_Fixed_Slave_Gun', Function = 'AAMACHINEGUN',"
                           " Bullet = {{ReloadTime = 1}}}}"));
    MBulletClass bullet(1, cString("bullet"));
    bullet.v0 = 500.0f;
    GetDeviceClass(1, false)->fireModes.At(0)->bulletClass = &bullet;
    MPlane* plane = Fighter({0.0f, 1000.0f, 0.0f}, 0.0f);
    GetDeviceClass(1, false)->CreateEntity(0).release()->SetParent(plane);
    // 600 m ahead, 50 m to the right, flying right at 120 m/s.
    MPlane* target = Fighter({50.0f, 1000.0f, 600.0f}, 1.5707964f, 1);
    auto command = Command(plane);
    command->gunAim.ComputeLead(0.1f);
    ASSERT_EQ(command->gunAim.GunTarget(), target);
    // t1 = 602.08 / 500 s puts it at x = 194.50; t2 = 630.74 / 500 s at x = 201.38. One pass
    // would aim at 194.5, none at 50.
    EXPECT_NEAR(command->gunAim.AimPoint().x, 201.377f, 0.05f);
    EXPECT_NEAR(command->gunAim.AimPoint().z, 600.0f, 0.05f);
    EXPECT_NEAR(command->gunAim.AimDistance(), std::hypot(201.377f, 600.0f), 0.1f);
    // The lead point lies 18 degrees off the nose and beyond the 500 m gun range: outside the
    // firing window.
    EXPECT_FALSE(command->gunAim.WantFire());
    EXPECT_FALSE(command->controls.gunFire);
    plane->LeaveWorldList();
    std::erase_if(planes, [&](const auto& p) { return p.get() == plane; });
    ClearDeviceClasses();
}

TEST_F(PilotGunAimTest, FreeFireAlongTheCourseComesInBurstsWithPausesBetween) {
    MPlane* plane = Fighter({0.0f, 1000.0f, 0.0f}, 0.0f);
    auto command = Command(plane);
    PilotGunAim& aim = command->gunAim;
    aim.freeFireTime = 5.0f;
    std::string fired;
    for (int32_t i = 0; i < 10; ++i) {
        aim.ReleaseFire();
        aim.ComputeLead(0.125f);
        fired += aim.WantFire() ? 'F' : '.';
        EXPECT_EQ(command->controls.gunFire, aim.WantFire()) << i;
    }
    // Bursts of 0.25 s and pauses of 0.5 s at 0.125 s steps: the timer runs on through the
    // pause, and the first step after it fires at once.
    EXPECT_EQ(fired, "FFFF....FF");
    // Without a squadron the plane aims the gun range along its own course.
    EXPECT_NEAR(aim.AimPoint().x, 0.0f, 0.01f);
    EXPECT_NEAR(aim.AimPoint().y, 1000.0f, 0.01f);
    EXPECT_NEAR(aim.AimPoint().z, 500.0f, 0.01f);
    // The fire flag the aim set is taken back before the command decides again.
    aim.ReleaseFire();
    EXPECT_FALSE(command->controls.gunFire);
    // Free fire runs out: nothing to aim at, nothing fired.
    aim.freeFireTime = 0.0f;
    aim.ComputeLead(0.125f);
    EXPECT_FALSE(aim.WantFire());
    EXPECT_EQ(aim.AimDistance(), PilotGunAim::kNoDistance);
}

TEST_F(PilotGunAimTest, APointOnTheGunAxisIsNotFiredAtAndAFriendInTheLineOfFireHoldsFire) {
    struct Case {
        const char* what;
        cVector3 target;
        bool friendAhead;
        bool fires;
        // The sign of the pitch input the aim gives with its steering granted.
        float pitch;
    };
    const Case cases[] = {
        // Straight ahead at 400 m: inside the don't-shoot radius (2 m / 1.8 with a target).
        {"on the axis", {0.0f, 1000.0f, 400.0f}, false, false, 0.0f},
        {"below the axis", {0.0f, 990.0f, 400.0f}, false, true, -1.0f},
        {"beyond the gun range", {0.0f, 990.0f, 700.0f}, false, false, -1.0f},
        {"outside the fire cone", {0.0f, 940.0f, 400.0f}, false, false, -1.0f},
        // A friend 300 m ahead: no fire, and the nose pulls up instead of down.
        {"behind a friend", {0.0f, 990.0f, 400.0f}, true, false, 1.0f},
    };
    for (const Case& c : cases) {
        MPlane* plane = Fighter({0.0f, 1000.0f, 0.0f}, 0.0f);
        // Flying straight away from the shooter: the lead does not move the point off the axis.
        MPlane* target = Fighter(c.target, 0.0f, 1);
        if (c.friendAhead) Fighter({0.0f, 1000.0f, 300.0f}, 0.0f);
        auto command = Command(plane);
        PilotGunAim& aim = command->gunAim;
        // No steering granted: the aim never touches the controls, yet fires in the window.
        const int32_t modeBefore = command->controls.verticalMode;
        aim.ComputeLead(0.1f);
        EXPECT_EQ(aim.GunTarget(), target) << c.what;
        EXPECT_FALSE(aim.Steered()) << c.what;
        EXPECT_EQ(command->controls.verticalMode, modeBefore) << c.what;
        EXPECT_EQ(command->controls.pitch.Value(), 0.0f) << c.what;
        EXPECT_EQ(aim.WantFire(), c.fires && !c.friendAhead) << c.what;
        // Steering granted.
        aim.ReleaseFire();
        aim.steeringTolerance = 1.0f;
        command->controls.SetPitch(0.0f);
        aim.ComputeLead(0.1f);
        EXPECT_EQ(aim.WantFire(), c.fires) << c.what;
        if (c.pitch != 0.0f) {
            EXPECT_TRUE(aim.Steered()) << c.what;
            EXPECT_EQ(command->controls.pitch.Value() > 0.0f ? 1.0f : -1.0f, c.pitch) << c.what;
        }
        for (auto& p : planes)
            p->LeaveWorldList();
        planes.clear();
    }
}

TEST_F(PilotGunAimTest, TheAimTurnsTheNoseOntoATargetInRealFlight) {
    // A target 800 m ahead, 150 m to the right and 60 m up, flying the same way; the pilot's
    // command grants steering, the plane flies its pilot's records.
    for (const float side : {150.0f, -150.0f}) {
        MPlane* plane = Fighter({0.0f, 1000.0f, 0.0f}, 0.0f);
        MPlane* target = Fighter({side, 1060.0f, 800.0f}, 0.0f, 1);
        target->PilotBot()->PushCommand(std::make_unique<AimingCmd>(target->PilotBot()));
        dynamic_cast<AimingCmd*>(target->PilotBot()->TopCommand())->tolerance = 0.0f;
        MPilotBot& bot = *plane->PilotBot();
        bot.PushCommand(Command(plane));
        const float before = OffNose(plane, target->GetWorldPosition());
        for (int32_t i = 0; i < 40; ++i) {
            plane->Step(kStep);
            target->Step(kStep);
        }
        const float after = OffNose(plane, target->GetWorldPosition());
        EXPECT_LT(after, 0.5f * before) << side;
        for (auto& p : planes)
            p->LeaveWorldList();
        planes.clear();
    }
}

TEST_F(PilotGunAimTest, ThePilotsTriggerReachesOnlyTheGunsOfThePilotsPlatforms) {
    cGameScript script;
    ClearDeviceClasses();
    ASSERT_TRUE(script.Run("DeviceClass = {[1] = {Type = 'Rapid_Fixed_Slave_Gun', Function = 'AAMACHINEGUN',"
                           " Bullet = {{ReloadTime = 1}}}}"));
    cRefPtr<MPlaneClass> armed;
    armed.Attach(MakeClass(std::string(kFighterKeys) +
                           ", Platforms = {[0] = {Name = 'Nose', Gun = {1}}, [1] = {Name = 'Wings', PilotFires = true,"
                           " Gun = {1}}}"));
    std::unique_ptr<MPlane> plane = MakePlane(armed.Get(), 1000.0f, 120.0f);
    plane->FindPilotGuns();
    EXPECT_FALSE(plane->hasPilotGuns);
    std::vector<MGun*> guns;
    for (int32_t platform : {0, 1}) {
        auto* gun = dynamic_cast<MGun*>(GetDeviceClass(1, false)->CreateEntity(platform).release());
        ASSERT_NE(gun, nullptr);
        gun->platformIndex = platform;
        gun->SetParent(plane.get());
        guns.push_back(gun);
    }
    plane->FindPilotGuns();
    EXPECT_TRUE(plane->hasPilotGuns);
    plane->SetGunFire(true);
    EXPECT_FALSE(guns[0]->continuousFire);
    EXPECT_TRUE(guns[1]->continuousFire);
    plane->SetGunFire(false);
    EXPECT_FALSE(guns[1]->continuousFire);
    // Through the plane's step: the record's trigger, latched.
    PlaneNetControlRecord record;
    record.gunFire = true;
    plane->SetControlRecord(record);
    plane->Step(kStep);
    EXPECT_TRUE(plane->latchedGunFire);
    EXPECT_TRUE(guns[1]->continuousFire);
    EXPECT_FALSE(guns[0]->continuousFire);
    plane.reset();
    ClearDeviceClasses();
}

TEST_F(PilotGunAimTest, TheNoseTurnsByEightTimesTheErrorOverTheRampAndEasesOffAsTheErrorCloses) {
    // Yaw: speed 1, ramp 1 s; pitch: speed 1, ramp 0.5 s.
    cls->yawSpd = 1.0f;
    cls->yawAccel = 1.0f;
    cls->pitchSpd = 1.0f;
    cls->pitchAccel = 2.0f;
    GetPlaneGlobals()->pilot.dogfight.fighterAimMulVersusAI = 1.8f;
    GetPlaneGlobals()->pilot.dogfight.fighterAimMulVersusPlayer = 1.2f;
    for (const bool player : {false, true}) {
        MPlane* plane = Fighter({0.0f, 1000.0f, 0.0f}, 0.0f);
        ASSERT_TRUE(plane->IsType(19));
        // 8 m right, 4 m below and 400 m ahead, flying along: e = (8, -4) / 400.1 = (0.019995, -0.009998).
        MPlane* target = Fighter({8.0f, 996.0f, 400.0f}, 0.0f, 1);
        // A player in the target's pilot seat.
        if (player) target->SetRoleOwner(MPilotBot::kPilotSeat, 1);
        auto command = Command(plane);
        PilotGunAim& aim = command->gunAim;
        // The aim error held still at half its radius 0.01 to the right: 0.8 x 0.5 x 0.01 = 0.004,
        // divided by 1.8 against the computer (0.00222), by 1.2 against a player (0.00333).
        aim.errorWalk.changeSpeed = 0.0f;
        aim.errorWalk.angle = 0.01f;
        aim.errorWalk.innerRatio = 0.0f;
        aim.errorWalk.position = {0.5f, 0.0f};
        aim.errorWalk.velocity = {0.0f, 0.0f};
        aim.steeringTolerance = 1.0f;
        aim.ComputeLead(0.1f);
        ASSERT_EQ(aim.GunTarget(), target);
        ASSERT_TRUE(aim.Steered());
        const PilotControls& s = command->controls;
        const float ex = player ? 0.023328f : 0.022217f;
        EXPECT_EQ(s.yawMode, 0);
        EXPECT_EQ(s.verticalMode, 0);
        EXPECT_NEAR(s.yaw.Value(), 8.0f * ex, 2e-4f) << player;
        EXPECT_NEAR(s.pitch.Value(), -8.0f * 0.009998f / 0.5f, 2e-4f) << player;
        // The next aimed step 0.1 s on, the error down to (0.0022, -0.001): it closes at
        // ((ex - 0.0022) / 0.1, 0.08998) per second, so it is gone in tx and 0.01111 s; the inputs
        // are held to 0.35 x that over the ramp: yaw 0.35 x 0.0022 / (ex - 0.0022) x 0.1, pitch
        // -0.35 x 0.01111 / 0.5 = -0.00778 (undamped they would be 0.0176 and -0.016).
        aim.SteerTowards({0.0022f, -0.001f}, 0.1f);
        EXPECT_NEAR(s.yaw.Value(), 0.35f * 0.0022f * 0.1f / (ex - 0.0022f), 2e-5f) << player;
        EXPECT_NEAR(s.pitch.Value(), -0.00778f, 2e-5f) << player;
        for (auto& p : planes)
            p->LeaveWorldList();
        planes.clear();
    }
}
