// The strafing attack flown by a fighter under its pilot: the order builds it, the plane lines up,
// fires its guns along the attack line inside the shoot distance, breaks off before it overflies
// the target and comes round again; a target that is gone ends the attack run. The distances and
// the attack angle come from the pilot's skill level, and the squadron's other planes push the
// approach and the line-up aside.
#include "units/air/bot/PilotBotFixture.h"

#include "script/ScriptContext.h"
#include "support/GameScript.h"
#include "units/BotClass.h"
#include "units/BulletClass.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/bot/StrafeCmd.h"
#include "units/classes/PlaneClass.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/FireMode.h"
#include "world/entity/AimPointSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

class StrafedShip : public SEntity {
public:
    explicit StrafedShip(const cVector3& at) {
        cMatrix4 m;
        m.SetTranslation(at);
        SetLocalMatrix(m);
    }
    bool IsType(int32_t code) const override {
        return code == 0 || code == EntityType::kNetEntity || code == EntityType::kVehicle || code == EntityType::kShip;
    }
};

// A ship that picks its own aim point, a fixed spot in its frame, and keeps what it was asked.
class AimingShip : public StrafedShip, public cAimPointSource {
public:
    AimingShip(const cVector3& at, int32_t extraType = -1) : StrafedShip(at), extraType(extraType) {}
    bool IsType(int32_t code) const override { return code == extraType || StrafedShip::IsType(code); }
    cVector3 PickAimPoint(const cVector3& p, const cVector3&, float s, float w1, float w2, float w3) override {
        precision = p;
        selector = s;
        weights[0] = w1;
        weights[1] = w2;
        weights[2] = w3;
        ++picks;
        return spot;
    }
    bool IsAimPointValid(const cVector3&) override { return true; }

    int32_t extraType;
    cVector3 spot{0.0f, 5.0f, 40.0f};
    cVector3 precision;
    float selector = 0.0f;
    float weights[3] = {};
    int32_t picks = 0;
};

class StrafeCmdTest : public PilotBotTest {
protected:
    // The states' own step, without the choice of state round it.
    static void RunState(StrafeCmd& strafe, const char* state) {
        strafe.SwitchState(state);
        ASSERT_STREQ(strafe.CurrentStateName(), state);
        strafe.CurrentState()->Update(kStep);
    }
};

} // namespace

TEST_F(StrafeCmdTest, AFighterLinesUpFiresAlongTheAttackLineAndBreaksOffBeforeTheTarget) {
    // The pilot's guns reach 500 m and fire in bursts of 0.25 s.
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBaseMath));
    ReleaseBotClasses();
    ASSERT_EQ(context.DoString("Robots = {PilotBot = {SPNormal = {AimDistortAngle = {0.01, 0.002},"
                               " AimDistortChangeSpeed = 0.5, AimDontShootArea = 2, AimShootDistance = 500,"
                               " AimShootTime = {0.25, 0.25}, AimShootDelayTime = {0.5, 0.5}}}}"),
              0);
    LoadRobotsFrom(context.Globals().Field("Robots"));
    StrafedShip ship({0.0f, 0.0f, 3000.0f});
    MPlane* plane = AddFighter({0.0f, 400.0f, 0.0f});
    plane->hasPilotGuns = true;
    MakeSquadron({plane}, nullptr);
    squadron->attackMode = 2;
    squadron->GameUnit()->SetCommand(&g_orderKinds.strafe, OrderTarget(&ship, {}));
    std::set<std::string> states;
    bool fired = false;
    float closestWhileFiring = 1e9f;
    StrafeCmd* strafe = nullptr;
    for (int32_t i = 0; i < 1600; ++i) {
        plane->Step(kStep);
        plane->LateStep(kStep);
        auto* command = dynamic_cast<StrafeCmd*>(plane->PilotBot()->CommandAt(plane->PilotBot()->CommandCount() - 1));
        if (!command) continue;
        strafe = command;
        states.insert(command->CurrentStateName());
        if (plane->gunFire) {
            fired = true;
            closestWhileFiring =
                std::min(closestWhileFiring, (ship.GetWorldPosition() - plane->GetWorldPosition()).Length());
        }
    }
    ASSERT_NE(strafe, nullptr);
    EXPECT_EQ(strafe->MatchesOrder(), 1);
    for (const char* state : {StrafeCmd::kGoTowards, StrafeCmd::kAim, StrafeCmd::kGoAway})
        EXPECT_EQ(states.count(state), 1u) << state;
    EXPECT_TRUE(fired);
    // Guns fire only inside their range, and never once the plane is about to overfly.
    EXPECT_LT(closestWhileFiring, 500.0f);
    EXPECT_GT(closestWhileFiring, 0.85f * strafe->TooCloseDist() * 0.75f);
    // The attack line starts at the angle's height over the attack distance.
    EXPECT_GT(strafe->AttackDist(), strafe->TooCloseDist());
    EXPECT_GT(strafe->AimAlt(), 0.0f);
}

TEST_F(StrafeCmdTest, TheOrderNeedsATargetAndADeadTargetEndsTheAttack) {
    StrafedShip ship({0.0f, 0.0f, 1500.0f});
    MPlane* plane = AddFighter({0.0f, 400.0f, 0.0f});
    MakeSquadron({plane}, nullptr);
    MPilotBot& bot = *plane->PilotBot();
    squadron->GameUnit()->SetCommand(&g_orderKinds.strafe, OrderTarget(cVector3{0.0f, 0.0f, 1500.0f}));
    bot.CreateCommandFromOrder();
    EXPECT_EQ(bot.CommandCount(), 0);
    squadron->GameUnit()->ClearCommands();
    squadron->GameUnit()->SetCommand(&g_orderKinds.strafe, OrderTarget(&ship, {}));
    bot.CreateCommandFromOrder();
    ASSERT_EQ(bot.CommandCount(), 1);
    auto* strafe = dynamic_cast<StrafeCmd*>(bot.TopCommand());
    ASSERT_NE(strafe, nullptr);
    EXPECT_STREQ(strafe->GetName(), "strafe");
    EXPECT_EQ(strafe->GetKind(), StrafeCmd::kKind);
    strafe->Update(1.0f);
    EXPECT_TRUE(strafe->InRange());
    EXPECT_TRUE(std::string(strafe->CurrentStateName()) != StrafeCmd::kMoveTo);
    ship.deadMeat = true;
    strafe->Update(1.0f);
    EXPECT_FALSE(strafe->InRange());
    EXPECT_STREQ(strafe->CurrentStateName(), StrafeCmd::kMoveTo);
    EXPECT_FALSE(strafe->controls.gunFire);
}

TEST_F(StrafeCmdTest, TheDistancesAndTheAttackAngleComeFromThePilotsSkillLevel) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBaseMath));
    // Loaded before the plane, whose pilot takes the class as it is made.
    ReleaseBotClasses();
    ASSERT_EQ(context.DoString("Robots = {PilotBot = {SPNormal = {StrafeGoAwayDistance = 900, AimShootDistance = 450,"
                               " StrafeTooCloseDistance = 320, StrafeAttackAngle = 0.2}}}"),
              0);
    LoadRobotsFrom(context.Globals().Field("Robots"));
    StrafedShip ship({0.0f, 0.0f, 3000.0f});
    MPlane* plane = AddFighter({0.0f, 400.0f, 0.0f});
    MakeSquadron({plane}, nullptr);
    MPilotBot& bot = *plane->PilotBot();
    ASSERT_EQ(bot.level, 1);
    const StrafeParams skill = StrafeParams::OfPilot(&bot);
    EXPECT_FLOAT_EQ(skill.goAwayDistance, 900.0f);
    EXPECT_FLOAT_EQ(skill.shootDistance, 450.0f);
    EXPECT_FLOAT_EQ(skill.tooCloseDistance, 320.0f);
    EXPECT_FLOAT_EQ(skill.attackAngle, 0.2f);
    // The command draws its distances round them, scaled for a plane faster than the reference.
    const sPilotTuning& tuning = GetPlaneGlobals()->pilot;
    const float factor = std::max(cls->maxSpd / tuning.strafe.referenceSpeed, 1.0f);
    StrafeCmd strafe(&bot, &ship);
    EXPECT_GE(strafe.ShootDist(), 0.9f * 450.0f * factor - 0.01f);
    EXPECT_LE(strafe.ShootDist(), 1.1f * 450.0f * factor + 0.01f);
    EXPECT_GE(strafe.TooCloseDist(), 0.9f * 320.0f * factor - 0.01f);
    EXPECT_LE(strafe.TooCloseDist(), 1.1f * 320.0f * factor + 0.01f);
    EXPECT_LE(strafe.AttackDist(), factor * std::min(1.05f * 900.0f, 0.8f * tuning.strafe.attackDist) + 0.01f);
    // A level the table leaves out keeps the built-in values.
    bot.level = 2;
    const StrafeParams bare = StrafeParams::OfPilot(&bot);
    EXPECT_FLOAT_EQ(bare.goAwayDistance, StrafeParams{}.goAwayDistance);
    EXPECT_FLOAT_EQ(bare.shootDistance, StrafeParams{}.shootDistance);
    EXPECT_FLOAT_EQ(bare.tooCloseDistance, StrafeParams{}.tooCloseDistance);
    EXPECT_FLOAT_EQ(bare.attackAngle, StrafeParams{}.attackAngle);
}

TEST_F(StrafeCmdTest, APlaneBesideItTurnsTheApproachAndTheLineUpAway) {
    // The wingman 40 m out along the leader's own x axis, level with it.
    MPlane* lead = AddFighter({0.0f, 400.0f, 0.0f});
    MPlane* wing = AddFighter(lead->GetWorldPosition() + lead->GetWorldMatrix().Axis(0) * 40.0f);
    MakeSquadron({lead, wing}, nullptr);
    squadron->attackMode = 2;
    const struct {
        float targetAhead;
        const char* state;
        float heading;
    } cases[] = {
        // Far out: the approach, box (100, 60, 120): balance.x = 1 - 40/100, peak.y = peak.z = 1,
        // so -0.6 x 30 degrees.
        {40000.0f, StrafeCmd::kAttackRun, -0.6f * 0.5235988f},
        // In range: the line-up, box (150, 150, 500): -(1 - 40/150) x 50 degrees.
        {1000.0f, StrafeCmd::kGoTowards, -(1.0f - 40.0f / 150.0f) * 0.87266463f},
    };
    for (const auto& c : cases) {
        StrafedShip ship({0.0f, 0.0f, c.targetAhead});
        StrafeCmd strafe(lead->PilotBot(), &ship);
        strafe.Update(kStep);
        ASSERT_STREQ(strafe.CurrentStateName(), c.state);
        EXPECT_NEAR(AngleDiff(strafe.controls.desiredHeading, 0.0f), c.heading, 1e-4f) << c.state;
        // With the wingman far behind, the plane flies straight at the target.
        const cVector3 beside = wing->GetWorldPosition();
        wing->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {0.0f, 400.0f, -3000.0f}));
        StrafeCmd alone(lead->PilotBot(), &ship);
        alone.Update(kStep);
        ASSERT_STREQ(alone.CurrentStateName(), c.state);
        EXPECT_NEAR(AngleDiff(alone.controls.desiredHeading, 0.0f), 0.0f, 1e-4f) << c.state;
        wing->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, beside));
    }
}

TEST_F(StrafeCmdTest, FarOutTheApproachClimbsTheFasterTheMoreRoomIsLeftBelowTheCeiling) {
    const MPlaneGlobals& globals = *GetPlaneGlobals();
    ASSERT_FLOAT_EQ(globals.dynamics.ceiling, 3000.0f);
    ASSERT_FLOAT_EQ(globals.pilot.strafe.attackDist, 1200.0f);
    ASSERT_FLOAT_EQ(globals.pilot.general.climbDist, 400.0f);
    // The rate is 0.3 up to a room of a tenth of the attack distance, 1.0 from half of it; the room
    // is what is left below 0.9 x the ceiling (2700 m), at most 400 m. So far out the height ahead
    // is capped at the ceiling less 50 m, and the climb asked is the class's climb angle x rate.
    const struct {
        float altitude;
        float rate;
    } cases[] = {
        {2690.0f, 0.3f},                                      // room 10 m: 0.008 of 1200
        {2340.0f, 0.3f + (0.3f - 0.1f) / 0.4f * 0.7f},        // room 360 m: 0.3 of 1200
        {2100.0f, 0.3f + (1.0f / 3.0f - 0.1f) / 0.4f * 0.7f}, // room 600 m, held at 400
    };
    for (const auto& c : cases) {
        StrafedShip ship({0.0f, 0.0f, 400000.0f});
        MPlane* plane = AddFighter({0.0f, c.altitude, 0.0f});
        MakeSquadron({plane}, nullptr);
        squadron->attackMode = 2;
        squadron->travelAltitude = 0.0f;
        StrafeCmd strafe(plane->PilotBot(), &ship);
        // The height ahead reaches past the cap.
        ASSERT_GT(c.rate * (400000.0f - strafe.ShootDist()) * cls->tanDropAngle, 3000.0f);
        RunState(strafe, StrafeCmd::kAttackRun);
        EXPECT_EQ(strafe.controls.verticalMode, 2) << c.altitude;
        EXPECT_NEAR(strafe.controls.desiredPitch, cls->reducedClimbAngle * c.rate, 1e-5f) << c.altitude;
        EXPECT_FLOAT_EQ(strafe.controls.power.target, 0.98f) << c.altitude;
    }
}

TEST_F(StrafeCmdTest, EachStateGrantsTheGunsItsOwnConeAndTheFiringRunAsksForAGoodTarget) {
    const sPilotTuning::sAutoStrafeAngle& cones = GetPlaneGlobals()->pilot.autoStrafeAngle;
    ASSERT_FLOAT_EQ(cones.angleMoveTo, 0.2f);
    ASSERT_FLOAT_EQ(cones.angleStrafe, 0.25f);
    ASSERT_FLOAT_EQ(cones.angleGoAway, 0.4f);
    const struct {
        const char* state;
        float cone;
        float threshold;
    } cases[] = {
        {StrafeCmd::kAttackRun, 0.2f, -1.0f},
        {StrafeCmd::kGoTowards, 0.25f, -1.0f},
        {StrafeCmd::kAim, 0.25f, 0.6f},
        {StrafeCmd::kGoAway, 0.4f, -1.0f},
    };
    StrafedShip ship({0.0f, 0.0f, 1000.0f});
    MPlane* plane = AddFighter({0.0f, 400.0f, 0.0f});
    MakeSquadron({plane}, nullptr);
    StrafeCmd strafe(plane->PilotBot(), &ship);
    for (const auto& c : cases) {
        strafe.gunAim.steeringTolerance = 0.0f;
        strafe.gunAim.searchThreshold = -1.0f;
        RunState(strafe, c.state);
        EXPECT_NEAR(strafe.gunAim.steeringTolerance, 1.0f - std::cos(c.cone), 1e-6f) << c.state;
        EXPECT_FLOAT_EQ(strafe.gunAim.searchThreshold, c.threshold) << c.state;
    }
    // The firing run aims the guns at the target point: with no gun target about they keep it.
    RunState(strafe, StrafeCmd::kAim);
    strafe.gunAim.ComputeLead(kStep);
    EXPECT_EQ(strafe.gunAim.GunTarget(), nullptr);
    const cVector3 aim = strafe.gunAim.AimPoint();
    EXPECT_NEAR(aim.z, 1000.0f, 1e-3f);
    EXPECT_NEAR(aim.y, 0.0f, 1e-3f);
}

TEST_F(StrafeCmdTest, TheFiringRunLeadsTheSpotByTheBulletsFlightAndBreaksOffATargetBehind) {
    // Each fighter carries one fixed gun whose bullets leave at 700 m/s.
    cGameScript script;
    ClearDeviceClasses();
    ASSERT_TRUE(script.Run("DeviceClass = {[1] = {Type = 'Rapid_Fixed_Slave_Gun', Function = 'AAMACHINEGUN',"
                           " Bullet = {{ReloadTime = 1}}}}"));
    MBulletClass bullet(1, cString("bullet"));
    bullet.v0 = 700.0f;
    GetDeviceClass(1, false)->fireModes.At(0)->bulletClass = &bullet;
    // Inside the turn radius a target more than 0.75 x m off the nose breaks the run too: one
    // 0.8 x its forward offset below, at 0.9 x the radius (0.75 x its distance is 0.96 x forward).
    const float inside = 0.9f * cls->turnRadius;
    const struct {
        float altitude;
        float ahead;
        // m: the larger of the target's forward offset and 0.75 of its distance; 0 when the
        // target is behind.
        float m;
        bool breaks;
    } cases[] = {
        {400.0f, 700.0f, 700.0f, false},                                     // forward 700 > 0.75 x 806
        {1000.0f, 800.0f, 0.75f * std::sqrt(800.0f * 800.0f + 1e6f), false}, // 0.75 x 1280.6 > 800
        {0.8f * inside, inside, inside, true},
        {400.0f, -300.0f, 0.0f, true}, // behind the plane
    };
    for (const auto& c : cases) {
        StrafedShip ship({0.0f, 0.0f, c.ahead});
        MPlane* plane = AddFighter({0.0f, c.altitude, 0.0f});
        MakeSquadron({plane}, nullptr);
        squadron->attackMode = 2;
        GetDeviceClass(1, false)->CreateEntity(0).release()->SetParent(plane);
        // A short too-close distance, so that the target inside the turn radius is not too close.
        StrafeParams params;
        params.tooCloseDistance = 50.0f;
        StrafeCmd strafe(plane->PilotBot(), &ship, params);
        const float muzzle = 700.0f;
        ASSERT_FLOAT_EQ(plane->GetSlowestBulletSpeed(), muzzle);
        ASSERT_LT(cls->turnRadius, 700.0f);
        // Not too close: only the turn-radius test or a target behind can break the run.
        ASSERT_GT(inside, strafe.TooCloseDist());
        RunState(strafe, StrafeCmd::kAim);
        // The next choice keeps the run or breaks it off at once.
        strafe.Update(kStep);
        EXPECT_NEAR(strafe.Tracker().projectionTime, c.m / muzzle, 1e-3f * c.m / muzzle) << c.ahead;
        EXPECT_STREQ(strafe.CurrentStateName(), c.breaks ? StrafeCmd::kGoAway : StrafeCmd::kAim) << c.ahead;
    }
    // The guns go with their planes, before their class.
    squadron.reset();
    planes.clear();
    ClearDeviceClasses();
}

TEST_F(StrafeCmdTest, LiningUpPicksASpotByTheStrafingSkillAndAimsTheRocketsAtTheTarget) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBaseMath));
    ReleaseBotClasses();
    ASSERT_EQ(context.DoString("Robots = {PilotBot = {SPNormal = {StrafeTargetPointSelectPrec = 0.7,"
                               " StrafeSectionDamageChance = 0.4, StrafeEngineRoomWeight = 2,"
                               " StrafeMagazineWeight = 3, StrafeFueltankWeight = 4}}}"),
              0);
    LoadRobotsFrom(context.Globals().Field("Robots"));
    AimingShip ship({0.0f, 0.0f, 1000.0f});
    MPlane* plane = AddFighter({0.0f, 400.0f, 0.0f});
    MakeSquadron({plane}, nullptr);
    squadron->attackMode = 2;
    StrafeCmd strafe(plane->PilotBot(), &ship);
    strafe.Update(kStep);
    ASSERT_STREQ(strafe.CurrentStateName(), StrafeCmd::kGoTowards);
    // The line-up asked for a new spot; the tracker picks it at its next update.
    strafe.Update(kStep);
    EXPECT_EQ(ship.precision.x, 0.7f);
    EXPECT_EQ(ship.precision.y, 0.7f);
    EXPECT_EQ(ship.precision.z, 0.7f);
    EXPECT_FLOAT_EQ(ship.selector, 0.4f);
    EXPECT_FLOAT_EQ(ship.weights[0], 2.0f);
    EXPECT_FLOAT_EQ(ship.weights[1], 3.0f);
    EXPECT_FLOAT_EQ(ship.weights[2], 4.0f);
    // The spot rides on the ship: the attack flies at it, not at the ship's origin.
    const cVector3 point = strafe.TargetPoint();
    EXPECT_NEAR(point.y, 5.0f, 1e-3f);
    EXPECT_NEAR(point.z, 1040.0f, 1e-3f);
    EXPECT_EQ(strafe.rocketAttack.Target(), &ship);
    strafe.LeaveState();
    EXPECT_EQ(strafe.rocketAttack.Target(), nullptr);

    // A navigation point is flown at itself.
    AimingShip navPoint({0.0f, 0.0f, 1000.0f}, 65);
    StrafeCmd atPoint(plane->PilotBot(), &navPoint);
    atPoint.Update(kStep);
    atPoint.Update(kStep);
    EXPECT_NEAR(atPoint.TargetPoint().z, 1000.0f, 1e-3f);
    EXPECT_NEAR(atPoint.TargetPoint().y, 0.0f, 1e-3f);
}

TEST_F(StrafeCmdTest, TheAttackLineRisesAtItsAngleToTheSquadronsHeightAndAnEarlyBreakAwayWeavesOrTurns) {
    StrafedShip ship({0.0f, 0.0f, 1000.0f});
    MPlane* plane = AddFighter({0.0f, 400.0f, 0.0f});
    MakeSquadron({plane}, nullptr);
    MPilotBot& bot = *plane->PilotBot();
    // An attack altitude low enough that its angle, not the pilot's 0.3 rad, sets the line:
    // tan(attack angle) x attack distance then stays within a fifth of 100 m either way.
    squadron->attackAltitude = 100.0f;
    for (int32_t i = 0; i < 20; ++i) {
        StrafeCmd strafe(&bot, &ship);
        const float line = strafe.AimAlt();
        EXPECT_GE(line,
                  -10.0f + std::tan(0.8f * std::atan2(100.0f, strafe.AttackDist())) * strafe.AttackDist() - 0.01f);
        EXPECT_LE(line, 40.0f + std::tan(1.2f * std::atan2(100.0f, strafe.AttackDist())) * strafe.AttackDist() + 0.01f);
    }
    // Activated as the leader's top command, it takes the strafing height for the squadron.
    squadron->attackAltitude = 0.0f;
    squadron->travelAltitude = 0.0f;
    StrafeCmd strafe(&bot, &ship);
    strafe.OnActivate();
    const float cruising = GetPlaneGlobals()->pilot.strafe.cruisingAlt;
    EXPECT_FLOAT_EQ(squadron->attackAltitude, cruising);
    EXPECT_FLOAT_EQ(squadron->travelAltitude, cruising);
    // A script's fresh height stays.
    squadron->SetScriptAttackAltitude(700.0f);
    strafe.OnActivate();
    EXPECT_FLOAT_EQ(squadron->attackAltitude, 700.0f);
    // Taken up once, it is still fresh for half a second.
    strafe.OnActivate();
    EXPECT_FLOAT_EQ(squadron->attackAltitude, 700.0f);

    // Just after the order the break-away starts a weave or a tight turn over the strafe; once the
    // attack has gone on a while it does not.
    const struct {
        float elapsed;
        int32_t pushed;
    } cases[] = {{0.0f, 1}, {30.0f, 0}};
    for (const auto& c : cases) {
        const int32_t before = bot.CommandCount();
        StrafeCmd run(&bot, &ship);
        run.Reset();
        run.Update(c.elapsed);
        run.SwitchState(StrafeCmd::kGoTowards);
        run.SwitchState(StrafeCmd::kGoAway);
        ASSERT_EQ(bot.CommandCount(), before + c.pushed) << c.elapsed;
        if (c.pushed) {
            const std::string name = bot.TopCommand()->GetName();
            EXPECT_TRUE(name == "flikflak" || name == "tightturn") << name;
        }
    }

    // A level bomber of the same class never weaves, and flies 1.4 times the attack line.
    std::unique_ptr<MPlane> bomber = CreatePlaneOfKind(VehicleKind::LevelBomber, 0);
    bomber->AttachClass(cls.Get());
    bomber->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {0.0f, 400.0f, 0.0f}));
    CPropTree properties;
    bomber->ReadCreationProperties(&properties);
    bomber->active = true;
    MPilotBot& bomberBot = *bomber->PilotBot();
    StrafeCmd heavy(&bomberBot, &ship);
    EXPECT_NEAR(heavy.AttackDist(), 1.4f * strafe.AttackDist(), 1e-3f);
    heavy.Reset();
    heavy.Update(0.0f);
    heavy.SwitchState(StrafeCmd::kGoTowards);
    heavy.SwitchState(StrafeCmd::kGoAway);
    EXPECT_EQ(bomberBot.CommandCount(), 0);
}

TEST_F(StrafeCmdTest, TheRangeIsTheLongerOfTheAttackLineAndTheTablesAttackDistanceAndIsJudgedOncePerSecond) {
    // Level with the target the attack line gives 2 x "MaxSpd", far short of the 1200 m of the
    // "Strafe" table: that decides.
    ASSERT_LT(2.0f * cls->maxSpd, 1100.0f);
    StrafedShip ship({0.0f, 500.0f, 0.0f});
    MPlane* plane = AddFighter({0.0f, 500.0f, -1190.0f});
    MakeSquadron({plane}, nullptr);
    StrafeCmd strafe(plane->PilotBot(), &ship);
    strafe.Update(0.0f);
    EXPECT_TRUE(strafe.InRange());
    // Out at 1210 m: still in until the second is up.
    plane->SetLocalMatrix(PlaneMatrixFromAngles({0.0f, 0.0f, 0.0f}, {0.0f, 500.0f, -1210.0f}));
    strafe.Update(0.0f);
    EXPECT_TRUE(strafe.InRange());
    strafe.Update(1.0f);
    EXPECT_FALSE(strafe.InRange());
}
