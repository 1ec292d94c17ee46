// The navigator bot's command machine on a live destroyer (and a submarine for the attack
// commands): which command an order selects, the decision intervals, the debug lines of a switch and
// of a finished order, and the small rules of the commands.
#include "../../units/naval/ShipFixture.h"

#include "ai/NavigatorBot.h"
#include "ai/map/AiMap.h"
#include "ai/map/ZoneGroup.h"
#include "ai/ship/AttackMoveCommand.h"
#include "ai/ship/FollowCommand.h"
#include "ai/ship/KamikazeAttackCommand.h"
#include "ai/ship/LandCommand.h"
#include "ai/ship/NavigatorCommand.h"
#include "ai/ship/NavigatorCore.h"
#include "ai/ship/SubAttackCommand.h"
#include "core/DebugLog.h"
#include "core/math/Scalar.h"
#include "core/thread/Job.h"
#include "core/thread/WorkerPool.h"
#include "units/Formation.h"
#include "units/UnitOrderType.h"
#include "units/naval/Mothership.h"
#include "units/naval/Submarine.h"
#include "world/OrderTarget.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex logMutex;
std::string logText;

void AppendLogLine(const char* line) {
    std::lock_guard<std::mutex> guard(logMutex);
    logText += line;
}

class NavigatorBotTest : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        logText.clear();
        SetDebugLogSink(&AppendLogLine);
    }
    void TearDown() override {
        SetDebugLogSink(nullptr);
        sub.reset();
        ShipFixture::TearDown();
    }
    // A clean AI map with one zone of our depth.
    void PlaceLand(std::vector<cVector2> corners) {
        auto land = std::make_unique<ZoneOutline>(shipClass->avoidZoneGeneral);
        land->Build(std::move(corners), {-5000, -5000, 5000, 5000});
        GetAiMap()->Reset();
        GetAiMap()->GetOrCreateGroup(shipClass->avoidZoneGeneral)->AddOutline(std::move(land));
    }
    // A ship cruising north at full speed on a held heading for the time, its land avoidance
    // switched as asked. The order starts in the ship's step and takes the ship's own controls as
    // its cruise.
    MDestroyerShip& CruiseNorth(bool avoidLand, float seconds) {
        MDestroyerShip& s = Launch();
        s.gameUnit->landCollisionAvoidance = avoidLand;
        s.gameUnit->SetCommand(&g_orderKinds.cruise, OrderTarget(cVector3{0.0f, 0.0f, 0.0f}));
        Run(kStep);
        s.gameUnit->SetCruise(0.0f, 0.0f, 1.0f);
        Run(seconds);
        return s;
    }
    // A submarine of a class with the kamikaze damages given; it only needs to choose commands.
    MSubmarine& Submarine(float kamikazeDamage, float blastDamage) {
        subClass.Attach(new MSubmarineClass());
        subClass->length = 60.0f;
        subClass->kamikazeDamage = kamikazeDamage;
        subClass->kamikazeBlastDamage = blastDamage;
        sub = std::make_unique<MSubmarine>();
        sub->SetVehicleClass(subClass.Get());
        sub->CreateCommandPart();
        return *sub;
    }

    // An enemy destroyer of the fixture's class 1.5 km ahead, with its hull in the scene.
    void PlaceEnemy(MDestroyerShip& enemy) {
        enemy.SetVehicleClass(shipClass.Get());
        cMatrix4 pose;
        pose.SetTranslation({0.0f, -0.5f, 1500.0f});
        enemy.SetLocalMatrix(pose);
        enemy.maxHP = enemy.hp = 1000.0f;
        enemy.active = true;
        enemy.party = 1;
        enemy.CreateHull(scene.get());
        enemy.StoreTransform();
    }

    cRefPtr<MSubmarineClass> subClass;
    std::unique_ptr<MSubmarine> sub;
};

TEST_F(NavigatorBotTest, EachOrderTypeSelectsItsCommand) {
    MDestroyerShip& s = Launch();
    MNavigatorBot& bot = *s.navigator;
    UnitOrderKinds& k = g_orderKinds;
    const struct {
        const UnitOrderType* order;
        const char* command;
    } cases[] = {
        {&k.moveto, "movetopos"}, {&k.land, "land"},
        {&k.stop, "stop"},        {&k.moveonpath, "moveonpath"},
        {&k.follow, "follow"},    {&k.attackmove, "attackmove"},
        {&k.cruise, "cruise"},    {&k.artillery, "attackmove"},
        {&k.settarget, "stop"},   {&k.moveto, "movetopos"},
        {nullptr, "stop"},
    };
    for (const auto& c : cases) {
        bot.ChooseCommand(c.order);
        EXPECT_STREQ(bot.GetStateName(), c.command) << (c.order ? c.order->GetName() : "none");
    }
    // The current command chosen again is kept: not left, entered or logged again.
    logText.clear();
    bot.ChooseCommand(&k.settarget);
    EXPECT_EQ(logText, "");
    // A submarine attacks with its tubes, or rams when its class does damage by ramming.
    EXPECT_STREQ((Submarine(0.0f, 0.0f).navigator->ChooseCommand(&k.artillery), sub->navigator->GetStateName()),
                 "sub_attack");
    EXPECT_STREQ((Submarine(0.0f, 5.0f).navigator->ChooseCommand(&k.attackmove), sub->navigator->GetStateName()),
                 "kamikaze_attack");
    EXPECT_STREQ((Submarine(5.0f, 0.0f).navigator->ChooseCommand(&k.attackmove), sub->navigator->GetStateName()),
                 "kamikaze_attack");
    EXPECT_TRUE(sub->navigator->CurrentCommand()->KeepsSubmerged());
}

TEST_F(NavigatorBotTest, TheAttacksHoldASubmarineAtPeriscopeDepthInItsAttackMode) {
    MSubmarine& boat = Submarine(0.0f, 0.0f);
    // At periscope depth: level 1 and within 2.5 m of its height (the boat lies at 0).
    boat.depthLevel = 1;
    boat.depthHeights[1] = -2.0f;
    UnitOrderKinds& k = g_orderKinds;
    const struct {
        const UnitOrderType* order;
        int32_t mode;
    } cases[] = {{&k.cruise, 0}, {&k.moveto, 0}, {&k.artillery, 1}};
    for (const auto& c : cases) {
        boat.navigator->ChooseCommand(c.order);
        boat.navigator->Plan(0.25f);
        EXPECT_EQ(boat.attackMode, c.mode) << boat.navigator->GetStateName();
    }
}

TEST_F(NavigatorBotTest, ASubmarinesGapAndItsDepthRightUnderAShip) {
    // The 60 m boat at the origin attacking the fixture's 100 m destroyer.
    MSubmarine& boat = Submarine(0.0f, 0.0f);
    boat.navigator->ChooseCommand(&g_orderKinds.attackmove);
    ASSERT_STREQ(boat.navigator->GetStateName(), "sub_attack");
    NavigatorCore& core = *boat.navigator->Core();
    auto& command = static_cast<SubAttackCommand&>(*core.Command(NavigatorCommandId::kSubAttack));
    EXPECT_EQ(command.TargetGap(), 0.0f);
    const struct { float z, gap; } gaps[] = {{500.0f, 420.0f}, {80.0f, 0.0f}, {60.0f, 0.0f}};
    for (const auto& g : gaps) {
        MDestroyerShip& target = Launch({0.0f, 0.0f, g.z});
        core.targetEntity = &target;
        EXPECT_NEAR(command.TargetGap(), g.gap, 1e-3f) << g.z;
    }
    // 40 m off, inside 50: the fire task is very close and the boat goes deep under the ship, to
    // its deepest level only when its settings allow it.
    for (const bool allowed : {false, true}) {
        MDestroyerShip& target = Launch({0.0f, 0.0f, 40.0f});
        core.targetEntity = &target;
        boat.navigatorSettings->allowMaxDepth = allowed;
        boat.depthLevel = 0;
        for (int32_t i = 0; i < 3; ++i)
            command.Update(1.0f);
        ASSERT_TRUE(command.InFire());
        EXPECT_EQ(boat.GetDepthLevel(), allowed ? 3 : 2);
    }
}

// Periscope depth 6 m down: "near" needs the boat up (level 1, or above -4 m) and above -8 m.
TEST(SubAttackDepthRulesTest, ShallowAndNearPeriscopeDepthAndTheSurfaceAttackWish) {
    const struct {
        int32_t level;
        float height;
        bool shallow, near;
    } depths[] = {{1, -7.9f, true, true},   {1, -8.1f, true, false},  {2, -3.5f, true, true},
                  {2, -4.0f, false, false}, {2, -5.0f, false, false}, {0, -4.5f, false, false}};
    for (const auto& d : depths) {
        EXPECT_EQ(SubAttackCommand::IsSurfacedOrShallow(d.level, d.height), d.shallow) << d.level << " " << d.height;
        EXPECT_EQ(SubAttackCommand::IsNearPeriscopeDepth(d.level, d.height, -6.0f), d.near)
            << d.level << " " << d.height;
    }
    const struct {
        int32_t mode;
        bool wanted, near, surfaceTarget;
        int32_t result;
    } wishes[] = {{0, true, true, true, 1},  {1, true, true, false, 0},   {1, false, true, true, 0},
                  {0, true, false, true, 0}, {2, false, false, false, 2}, {2, true, true, true, 2}};
    for (const auto& w : wishes)
        EXPECT_EQ(SubAttackCommand::SurfaceAttackMode(w.mode, w.wanted, w.near, w.surfaceTarget), w.result)
            << w.mode << w.wanted << w.near << w.surfaceTarget;
}

TEST_F(NavigatorBotTest, ASurfaceAttackHoldsAgainstAShipNotASubmarineAndNeverOverwritesModeTwo) {
    // The boat lies at 0 m with its periscope depth at -2 m: up and near it.
    MSubmarine& boat = Submarine(0.0f, 0.0f);
    boat.depthLevel = 2;
    boat.depthHeights[1] = -2.0f;
    boat.navigator->ChooseCommand(&g_orderKinds.attackmove);
    NavigatorCore& core = *boat.navigator->Core();
    auto& command = static_cast<SubAttackCommand&>(*core.Command(NavigatorCommandId::kSubAttack));
    ASSERT_TRUE(command.IsNearPeriscopeDepth());
    core.targetEntity = &Launch({0.0f, 0.0f, 800.0f});
    command.SetSurfaceAttack(true);
    EXPECT_EQ(boat.attackMode, 1);
    command.SetSurfaceAttack(false);
    EXPECT_EQ(boat.attackMode, 0);
    MSubmarine& other = *new MSubmarine();
    std::unique_ptr<MSubmarine> owned(&other);
    core.targetEntity = &other;
    command.SetSurfaceAttack(true);
    EXPECT_EQ(boat.attackMode, 0);
    boat.attackMode = 2;
    core.targetEntity = &Launch({0.0f, 0.0f, 900.0f});
    command.SetSurfaceAttack(false);
    EXPECT_EQ(boat.attackMode, 2);
    core.targetEntity = nullptr;
}

TEST_F(NavigatorBotTest, ANewBotDecidesAtOnceAndThenAtItsCommandsInterval) {
    MDestroyerShip& s = Launch();
    MNavigatorBot& bot = *s.navigator;
    EXPECT_STREQ(bot.GetStateName(), "");
    Run(kStep);
    EXPECT_STREQ(bot.GetStateName(), "stop");
    EXPECT_NEAR(bot.DecisionInterval(), 0.25f, 1e-6f);
    bot.ChooseCommand(&g_orderKinds.cruise);
    EXPECT_EQ(bot.CurrentCommand()->GetDecisionSteps(), 2);
    s.gameUnit->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 0.0f, 3000.0f}));
    Run(kStep);
    EXPECT_STREQ(bot.GetStateName(), "movetopos");
    EXPECT_EQ(bot.CurrentCommand()->GetDecisionSteps(), 5);
    // The switches were logged, once each.
    EXPECT_NE(logText.find(": command movetopos\n"), std::string::npos) << logText;
    EXPECT_EQ(logText.find("command movetopos"), logText.rfind("command movetopos")) << logText;
}

// A ship a cut-scene drives is left alone: its navigator neither chooses a command nor steers
// until the cut-scene lets the ship go.
TEST_F(NavigatorBotTest, ACutScenesShipIsLeftAloneByItsNavigator) {
    MDestroyerShip& s = Launch();
    s.externallyDriven = true;
    s.gameUnit->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 0.0f, 2000.0f}));
    Run(3.0f);
    EXPECT_STREQ(s.navigator->GetStateName(), "");
    EXPECT_EQ(s.helm.Written().thrust, 0.0f);
    s.externallyDriven = false;
    Run(3.0f);
    EXPECT_STREQ(s.navigator->GetStateName(), "movetopos");
    EXPECT_GT(s.helm.Written().thrust, 0.5f);
}

TEST_F(NavigatorBotTest, MoveToPosFinishesOnArrivalAndReportsTheOrderDone) {
    MDestroyerShip& s = Launch();
    // A point 40 m ahead lies inside the 100 m ship's arrival radius: done at the first decision.
    s.gameUnit->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 0.0f, 40.0f}));
    Run(0.5f);
    EXPECT_NE(logText.find(": order moveto done\n"), std::string::npos) << logText;
    EXPECT_NE(s.gameUnit->GetCurrentOrder(), &g_orderKinds.moveto);

    // A point 2 km off is not reached in a second, and the ship gets under way towards it.
    logText.clear();
    s.gameUnit->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 0.0f, 2000.0f}));
    Run(3.0f);
    EXPECT_EQ(logText.find("order moveto done"), std::string::npos) << logText;
    EXPECT_STREQ(s.navigator->GetStateName(), "movetopos");
    EXPECT_GT(s.helm.Written().thrust, 0.5f);
}

TEST_F(NavigatorBotTest, AStoppingShipKeepsClearWhileItHasWayOnAndThenOnlyEvadesTorpedoes) {
    MDestroyerShip& s = Launch();
    s.navigator->ChooseCommand(&g_orderKinds.stop);
    NavigatorCore& core = *s.navigator->Core();
    NavigatorCommand& stop = *core.Command(NavigatorCommandId::kStop);
    NavigatorSteering& steering = core.steering;
    steering.ship.heading = 0.7f;
    // Still at 0.5 m/s: it holds its heading with the engines stopped and keeps clear of land and
    // of every ship; at 0.3 m/s it has stopped, and from then on only torpedoes move it.
    const struct {
        float speed;
        bool avoidLand;
        int32_t shipClass;
    } steps[] = {{0.5f, true, NavigatorSteering::kAvoidEveryShip},
                 {0.3f, false, NavigatorSteering::kNoShips},
                 {0.5f, false, NavigatorSteering::kNoShips}};
    for (const auto& step : steps) {
        steering.ship.forwardSpeed = step.speed;
        stop.Update(0.25f);
        EXPECT_EQ(steering.goal.mode, NavigatorGoal::kHeading) << step.speed;
        EXPECT_NEAR(steering.goal.heading, 0.7f, 1e-6f);
        EXPECT_FLOAT_EQ(steering.goal.throttle, 0.0f);
        EXPECT_EQ(steering.landAvoidance, step.avoidLand) << step.speed;
        EXPECT_EQ(steering.shipAvoidanceClass, step.shipClass) << step.speed;
        EXPECT_TRUE(steering.torpedoEvasion);
    }
    // Entering the command again starts a new stop.
    stop.OnEnter();
    steering.ship.forwardSpeed = 0.5f;
    stop.Update(0.25f);
    EXPECT_TRUE(steering.landAvoidance);
}

TEST_F(NavigatorBotTest, ACruiseHoldsItsHeadingOnlyWithThrustOrWayOnAndOtherwiseRightsTheRudder) {
    MDestroyerShip& s = Launch();
    s.navigator->ChooseCommand(&g_orderKinds.cruise);
    NavigatorCore& core = *s.navigator->Core();
    NavigatorCommand& cruise = *core.Command(NavigatorCommandId::kCruise);
    NavigatorSteering& steering = core.steering;
    const struct {
        float steer, thrust, speed;
        int32_t mode;
        float heading, rudder;
    } cases[] = {
        // A cruise heading of 0.4: held with more than 0.05 of thrust or more than 1 m/s of way on.
        {0.0f, 0.06f, 0.0f, NavigatorGoal::kHeading, 0.4f, 0.0f},
        {0.0f, 0.04f, 1.5f, NavigatorGoal::kHeading, 0.4f, 0.0f},
        {0.0f, 0.04f, 0.9f, NavigatorGoal::kRudder, 0.0f, 0.0f},
        // A cruise rudder of 0.3 is set as it is.
        {0.3f, 0.5f, 5.0f, NavigatorGoal::kRudder, 0.0f, 0.3f},
    };
    for (const auto& c : cases) {
        s.gameUnit->SetCruise(c.steer, 0.4f, c.thrust);
        steering.ship.forwardSpeed = c.speed;
        steering.goal.heading = 0.0f;
        cruise.Update(0.1f);
        EXPECT_EQ(steering.goal.mode, c.mode) << c.thrust << ' ' << c.speed;
        if (c.mode == NavigatorGoal::kHeading) EXPECT_NEAR(steering.goal.heading, c.heading, 1e-6f);
        else EXPECT_NEAR(steering.goal.rudder, c.rudder, 1e-6f);
        EXPECT_NEAR(steering.goal.throttle, c.thrust, 1e-6f);
        EXPECT_TRUE(steering.torpedoEvasion && steering.landAvoidance);
        EXPECT_EQ(steering.shipAvoidanceClass, NavigatorSteering::kAvoidEveryShip);
    }
}

TEST_F(NavigatorBotTest, AFarFollowerAheadOfItsStationComesRoundFromTheSideAndIsNearOnlyWellInside) {
    MDestroyerShip& s = Launch();
    MDestroyerShip leader;
    PlaceEnemy(leader);
    leader.party = s.party;
    MFormation* formation = MFormation::Create(&leader);
    ASSERT_TRUE(formation->AddUnit(&s));
    s.navigator->ChooseCommand(&g_orderKinds.follow);
    NavigatorCore& core = *s.navigator->Core();
    auto& follow = static_cast<FollowCommand&>(*core.Command(NavigatorCommandId::kFollow));
    // Corner clearance 40: far beyond 2.5 x 40 x sqrt 2 = 141.4 m, near again inside 100 m.
    core.steering.ship.cornerClearance = 40.0f;
    follow.Update(0.25f);
    // The follow point lies half the 100 m length ahead of the slot, along the slot's direction u.
    const cVector2 u = follow.slotDirection;
    const cVector2 n{-u.y, u.x};
    const cVector2 station = Add2(follow.slotPoint, Scale2(u, 50.0f));
    const struct {
        float ahead, across;
        bool far;
        float goalAcross;
    } steps[] = {
        // 350 m ahead of it and 30 m to one side: far; the point moves 1.5 x min(350, 40) = 60 m
        // across, past the ship's own line.
        {350.0f, -30.0f, true, -60.0f},
        // 120 m short of it: still far (not yet inside 100 m), and ahead of the ship: not moved.
        {-120.0f, 0.0f, true, 0.0f},
        // 90 m short of it: near.
        {-90.0f, 0.0f, false, 0.0f},
        // Back at 120 m: still near (not yet beyond 141.4 m).
        {-120.0f, 0.0f, false, 0.0f},
    };
    for (const auto& step : steps) {
        const cVector2 at = Add2(station, Add2(Scale2(u, step.ahead), Scale2(n, step.across)));
        cMatrix4 pose;
        pose.SetTranslation({at.x, -0.5f, at.y});
        s.SetLocalMatrix(pose);
        s.UpdateWorldMatrix();
        core.steering.ship.cornerClearance = 40.0f;
        follow.Update(0.25f);
        EXPECT_EQ(core.stationFar, step.far) << step.ahead;
        const cVector2 goal = Sub2(core.steering.goal.point, station);
        EXPECT_NEAR(Dot2(goal, n), step.goalAcross, 0.01f) << step.ahead;
        EXPECT_NEAR(Dot2(goal, u), 0.0f, 0.01f) << step.ahead;
    }
    formation->RemoveUnit(&s);
    formation->RemoveUnit(&leader);
}

TEST_F(NavigatorBotTest, AKamikazeRunAimsWhereTheTargetWillBeAndAvoidsOnlyItsOwnSide) {
    MDestroyerShip& s = Launch();
    s.party = 1;
    s.navigator->ChooseCommand(&g_orderKinds.attackmove);
    NavigatorCore& core = *s.navigator->Core();
    NavigatorCommand& run = *core.Command(NavigatorCommandId::kKamikazeAttack);
    run.OnEnter();
    MDestroyerShip target;
    PlaceEnemy(target);
    core.targetEntity = &target;
    const struct {
        float z;
        cVector3 velocity;
        cVector2 aim;
    } cases[] = {
        // 1 km ahead running away at 10: closing at -10 (taken as 0.4), the lead held at 12 s.
        {1000.0f, {0.0f, 0.0f, 10.0f}, {0.0f, 1120.0f}},
        // 40 m ahead, coming at 5: a lead of 40 / 5 - 2 = 6 s, 30 m nearer.
        {40.0f, {0.0f, 0.0f, -5.0f}, {0.0f, 10.0f}},
    };
    for (const auto& c : cases) {
        cMatrix4 pose;
        pose.SetTranslation({0.0f, -0.5f, c.z});
        target.SetLocalMatrix(pose);
        target.UpdateWorldMatrix();
        target.hull->GetBody()->SetLinearVelocity({c.velocity.x, c.velocity.y, c.velocity.z});
        run.Update(0.25f);
        EXPECT_NEAR(core.steering.goal.point.x, c.aim.x, 0.01f) << c.z;
        EXPECT_NEAR(core.steering.goal.point.y, c.aim.y, 0.01f) << c.z;
        EXPECT_EQ(core.steering.shipAvoidanceClass, 1);
        EXPECT_TRUE(core.steering.landAvoidance);
    }
    core.targetEntity = nullptr;
}

TEST_F(NavigatorBotTest, TheThrustsEvasionValuesBecomeTheHullsTurnAndStopBoostTimes) {
    MDestroyerShip& s = Launch();
    s.gameUnit->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 0.0f, 3000.0f}));
    Run(2.0f);
    NavigatorHelm& helm = s.navigator->Core()->helm;
    ASSERT_EQ(helm.travelMode, NavigatorHelm::kAhead);
    ASSERT_EQ(s.turnBoostTime, 0.0f);
    ASSERT_EQ(s.stopBoostTime, 0.0f);
    // The way-clear check is held off: the test gives its answers itself. Land in the turn: the
    // back-off raises both values to 0.5; the ship's step that follows the navigator's runs them
    // down by one step and starts both boosts (2 per second).
    helm.wayClearCountdown = 1e9f;
    helm.blockedLevel = 3;
    Run(kStep);
    EXPECT_NEAR(s.turnBoostTime, 0.45f, 1e-5f);
    EXPECT_NEAR(s.stopBoostTime, 0.45f, 1e-5f);
    EXPECT_NEAR(s.turnBoost, 0.1f, 1e-5f);
    EXPECT_NEAR(s.stopBoost, 0.1f, 1e-5f);
    // A longer time the ship already runs is kept.
    s.turnBoostTime = 1.2f;
    Run(kStep);
    EXPECT_NEAR(s.turnBoostTime, 1.15f, 1e-5f);
    EXPECT_NEAR(s.stopBoostTime, 0.45f, 1e-5f);

    // Clear of a blocked turn but an obstacle one beam off: the danger level rises to 1 and raises
    // only the first value, to its most of 1.5; the second runs out.
    helm.blockedLevel = 0;
    helm.clearance = s.ShipClass()->width;
    // (The back-off's end has restarted the check.)
    helm.wayClearCountdown = 1e9f;
    Run(3.0f);
    EXPECT_NEAR(s.turnBoostTime, 1.45f, 1e-5f);
    EXPECT_NEAR(s.turnBoost, 1.0f, 1e-5f);
    EXPECT_LE(s.stopBoostTime, 0.0f);
    EXPECT_EQ(s.stopBoost, 0.0f);
}

TEST_F(NavigatorBotTest, TheAttackMoveDecisionTakesTheWeightsAndRangeOfTheShipsSettings) {
    MDestroyerShip& s = Launch();
    // An enemy destroyer 1.5 km ahead.
    MDestroyerShip enemy;
    PlaceEnemy(enemy);
    // A script's weights, each unlike the tuning's and the others, and an engagement range.
    MNavigatorSettings& settings = s.gameUnit->NavigatorSettings();
    settings.attackMove = {21.0f, 22.0f, 23.0f, 24.0f, 25.0f, 26.0f, 0.27f};
    settings.engagementRange = 1234.0f;
    s.gameUnit->SetCommand(&g_orderKinds.attackmove, OrderTarget(static_cast<SEntity*>(&enemy)));
    Run(0.5f);
    ASSERT_STREQ(s.navigator->GetStateName(), "attackmove");
    auto& command = static_cast<AttackMoveCommand&>(*s.navigator->Core()->Command(NavigatorCommandId::kAttackMove));
    ASSERT_EQ(command.CurrentState(), AttackMoveChoice::kMove);
    const AttackStrategy::Weights& w = command.strategy.weights;
    EXPECT_EQ(w.gun, 21.0f);
    EXPECT_EQ(w.range, 22.0f);
    EXPECT_EQ(w.nearbyEnemy, 23.0f);
    EXPECT_EQ(w.nearbyEnemyReference, 24.0f);
    EXPECT_EQ(w.bearing, 25.0f);
    EXPECT_EQ(w.wander, 26.0f);
    EXPECT_EQ(w.wanderRange, 0.27f);
    EXPECT_EQ(w.scriptedRange, 1234.0f);
}

TEST_F(NavigatorBotTest, ALoneCarrierFinishesItsAttackMoveAtOnceOneWithAnotherCarrierAttacks) {
    MDestroyerShip enemy;
    PlaceEnemy(enemy);
    MMothership carrier;
    carrier.SetVehicleClass(shipClass.Get());
    carrier.CreateCommandPart();
    MMothership second;
    second.SetVehicleClass(shipClass.Get());
    MDestroyerShip& escort = Launch({200.0f, -0.5f, 0.0f});
    // In a group with a second carrier, with only an escort, alone.
    MShip* const companions[] = {&second, &escort, nullptr};
    for (MShip* companion : companions) {
        if (companion) {
            MFormation* formation = MFormation::Create(&carrier);
            ASSERT_TRUE(formation->AddUnit(companion));
        }
        const bool alone = companion != &second;
        logText.clear();
        carrier.gameUnit->ClearCommands();
        carrier.gameUnit->SetCommand(&g_orderKinds.attackmove, OrderTarget(static_cast<SEntity*>(&enemy)));
        carrier.navigator->ChooseCommand(&g_orderKinds.attackmove);
        NavigatorCommand& command = *carrier.navigator->Core()->Command(NavigatorCommandId::kAttackMove);
        command.Update(0.25f);
        EXPECT_EQ(logText.find(": order attackmove done\n") != std::string::npos, alone) << logText;
        EXPECT_EQ(carrier.gameUnit->GetCurrentOrder() == &g_orderKinds.attackmove, !alone);
        EXPECT_EQ(logText.find("AttackMoveCommand") != std::string::npos, !alone) << logText;
        if (companion) {
            carrier.formation->RemoveUnit(companion);
            carrier.formation->RemoveUnit(&carrier);
        }
    }
}

TEST_F(NavigatorBotTest, AHeldHeadingIsTurnedOffLandAheadOnceTheHelmHasChosenItsRun) {
    // Cruising north at full speed on a held heading with land of our depth across the course 120 m
    // ahead: the helm's correction runs after the travel mode and the run (1 km on a heading)
    // are chosen, and its heading probe turns the commanded heading off the land; with land
    // avoidance off the ship holds north.
    PlaceLand({{-60, 120}, {100, 120}, {100, 320}, {-60, 320}});
    for (const bool avoidLand : {true, false}) {
        MDestroyerShip& s = CruiseNorth(avoidLand, 4.0f);
        ASSERT_STREQ(s.navigator->GetStateName(), "cruise");
        ASSERT_GT(s.GetForwardSpeed(), 1.0f);
        const NavigatorHelm& helm = s.navigator->Core()->helm;
        EXPECT_EQ(helm.travelMode, NavigatorHelm::kAhead);
        EXPECT_FLOAT_EQ(helm.distanceToRun, NavigatorHelm::kGoalDistance);
        // The nearer end of the land is its west corner: the probe turns to port of it.
        if (avoidLand)
            EXPECT_LT(AngleDiff(helm.desiredHeading, 0.0f), -0.05f);
        else
            EXPECT_NEAR(AngleDiff(helm.desiredHeading, 0.0f), 0.0f, 1e-4f);
    }
    GetAiMap()->Reset();
}

TEST_F(NavigatorBotTest, ATurnOntoLandOfOurDepthIsReportedBlockedToTheThrust) {
    // Cruising north with land of our depth 60 m to starboard, the ship is told to hold east: the
    // way-clear check sweeps the turn to starboard into the land and reports it blocked, which the
    // thrust answers with a back-off; with land avoidance off the turn is not checked against land.
    PlaceLand({{60, -200}, {600, -200}, {600, 800}, {60, 800}});
    for (const bool avoidLand : {true, false}) {
        MDestroyerShip& s = CruiseNorth(avoidLand, 2.0f);
        const NavigatorHelm& helm = s.navigator->Core()->helm;
        EXPECT_EQ(helm.blockedLevel, WayClearCheck::kClear) << "along the shore";
        s.gameUnit->SetCruise(0.0f, 0.5f * kPi, 1.0f);
        int32_t highest = WayClearCheck::kClear;
        for (int32_t step = 0; step < 20; ++step) {
            Run(kStep);
            highest = std::max(highest, helm.blockedLevel);
        }
        EXPECT_EQ(highest, avoidLand ? WayClearCheck::kBlocked : WayClearCheck::kClear) << avoidLand;
        if (avoidLand) {
            EXPECT_TRUE(s.navigator->Core()->speed.thrust.reversing);
        }
    }
    GetAiMap()->Reset();
}

TEST_F(NavigatorBotTest, AnEnemyShipOnLandOfOurDepthIsAttackedFromJustOffTheShore) {
    // The enemy 1.5 km ahead lies 50 m inside the south shore of a zone of our depth.
    auto shoal = std::make_unique<ZoneOutline>(shipClass->avoidZoneGeneral);
    shoal->Build({{-100, 1450}, {100, 1450}, {100, 1700}, {-100, 1700}}, {-5000, -5000, 5000, 5000});
    GetAiMap()->Reset();
    GetAiMap()->GetOrCreateGroup(shipClass->avoidZoneGeneral)->AddOutline(std::move(shoal));
    MDestroyerShip& s = Launch();
    MDestroyerShip enemy;
    PlaceEnemy(enemy);
    // A navigated enemy whose route has not come to our depth (none yet) may sit where we cannot
    // follow: the goal is its position pushed out of the zone across the nearer shore, 25 m along
    // the shore's normal blended from its corners' (0.7071 of it at the shore's middle).
    enemy.navigator = CreateNavigatorBot(&enemy);
    s.gameUnit->SetCommand(&g_orderKinds.attackmove, OrderTarget(static_cast<SEntity*>(&enemy)));
    Run(0.5f);
    auto& command = static_cast<AttackMoveCommand&>(*s.navigator->Core()->Command(NavigatorCommandId::kAttackMove));
    ASSERT_EQ(command.CurrentState(), AttackMoveChoice::kMove);
    const cVector2 goal = s.navigator->Core()->steering.goal.point;
    EXPECT_NEAR(goal.x, 0.0f, 0.01f);
    EXPECT_NEAR(goal.y, 1432.3223f, 0.01f);
    GetAiMap()->Reset();
}

TEST_F(NavigatorBotTest, ASubmarineHuntDoesNotStartOverADetourRoundOurLand) {
    MDestroyerShip& s = Launch();
    MSubmarine& boat = Submarine(0.0f, 0.0f);
    // On the surface one turning radius ahead: close enough to hunt (below 1.9 of it).
    const float turn = shipClass->GetTurnRadius();
    cMatrix4 pose;
    pose.SetTranslation({0.0f, 5.0f, turn});
    boat.SetLocalMatrix(pose);
    boat.maxHP = boat.hp = 500.0f;
    boat.active = true;
    boat.party = 1;
    boat.StoreTransform();
    s.gameUnit->SetCommand(&g_orderKinds.attackmove, OrderTarget(static_cast<SEntity*>(&boat)));
    Run(0.5f);
    auto& command = static_cast<AttackMoveCommand&>(*s.navigator->Core()->Command(NavigatorCommandId::kAttackMove));
    ASSERT_EQ(command.CurrentState(), AttackMoveChoice::kMove);
    EXPECT_EQ(command.strategy.mode, AttackStrategy::kModeSubmarineHunt);
    // The boat turns out to lie in a shoal of our depth: the goal moves off it, and no hunt.
    auto shoal = std::make_unique<ZoneOutline>(shipClass->avoidZoneGeneral);
    shoal->Build({{-60, turn - 40}, {60, turn - 40}, {60, turn + 80}, {-60, turn + 80}}, {-5000, -5000, 5000, 5000});
    GetAiMap()->Reset();
    GetAiMap()->GetOrCreateGroup(shipClass->avoidZoneGeneral)->AddOutline(std::move(shoal));
    Run(0.5f);
    EXPECT_EQ(command.strategy.mode, AttackStrategy::kModeNormal);
    EXPECT_LT(s.navigator->Core()->steering.goal.point.y, turn - 40.0f);
    GetAiMap()->Reset();
}

TEST_F(NavigatorBotTest, ASubmarineHuntStartsBelow1Point9TurningRadiiAndEndsOnlyBeyond2Point1) {
    MDestroyerShip& s = Launch();
    MSubmarine& boat = Submarine(0.0f, 0.0f);
    const float turn = shipClass->GetTurnRadius();
    boat.maxHP = boat.hp = 500.0f;
    boat.active = true;
    boat.party = 1;
    auto place = [&](float radii) {
        cMatrix4 pose;
        pose.SetTranslation({0.0f, 5.0f, radii * turn});
        boat.SetLocalMatrix(pose);
        boat.StoreTransform();
    };
    place(2.0f);
    s.gameUnit->SetCommand(&g_orderKinds.attackmove, OrderTarget(static_cast<SEntity*>(&boat)));
    Run(0.5f);
    auto& command = static_cast<AttackMoveCommand&>(*s.navigator->Core()->Command(NavigatorCommandId::kAttackMove));
    ASSERT_EQ(command.CurrentState(), AttackMoveChoice::kMove);
    // Two turning radii off: too far to start a hunt, near enough to keep one going.
    const struct {
        float radii;
        int32_t mode;
    } steps[] = {{2.0f, AttackStrategy::kModeNormal},
                 {1.5f, AttackStrategy::kModeSubmarineHunt},
                 {2.0f, AttackStrategy::kModeSubmarineHunt},
                 {2.2f, AttackStrategy::kModeNormal}};
    for (const auto& step : steps) {
        place(step.radii);
        Run(0.3f);
        EXPECT_EQ(command.strategy.mode, step.mode) << step.radii;
    }
}

TEST_F(NavigatorBotTest, ATargetOnLandIsAttackedFromTheNearestWaterWithinGunRange) {
    // Something on an island 1.5 km ahead: land from 1400 to 1600 m, 200 m wide.
    auto island = std::make_unique<ZoneOutline>(shipClass->avoidZoneGeneral);
    island->Build({{-100, 1400}, {100, 1400}, {100, 1600}, {-100, 1600}}, {-5000, -5000, 5000, 5000});
    GetAiMap()->Reset();
    GetAiMap()->GetOrCreateGroup(shipClass->avoidZoneGeneral)->AddOutline(std::move(island));
    MDestroyerShip& s = Launch();
    s.maxGunRange = 2000.0f;
    MVehicle post;
    cMatrix4 pose;
    pose.SetTranslation({0.0f, 10.0f, 1500.0f});
    post.SetLocalMatrix(pose);
    post.party = 1;
    post.maxHP = post.hp = 100.0f;
    post.active = true;
    post.UpdateWorldMatrix();
    s.gameUnit->SetCommand(&g_orderKinds.attackmove, OrderTarget(static_cast<SEntity*>(&post)));
    Run(0.5f);
    ASSERT_STREQ(s.navigator->GetStateName(), "attackmove");
    auto& command = static_cast<AttackMoveCommand&>(*s.navigator->Core()->Command(NavigatorCommandId::kAttackMove));
    ASSERT_EQ(command.CurrentState(), AttackMoveChoice::kMove);
    EXPECT_EQ(command.strategy.mode, AttackStrategy::kModeNormal);
    // The south shore faces the ship: 10 m off it, straight between the ship and the target.
    const cVector2 goal = s.navigator->Core()->steering.goal.point;
    EXPECT_NEAR(goal.x, 0.0f, 0.01f);
    EXPECT_NEAR(goal.y, 1390.0f, 0.01f);
    // Entering the move again (as after a ram) leaves the goal to the first decision there.
    command.OnLeave();
    command.OnEnter();
    EXPECT_FALSE(command.strategy.goalPlanned);
    EXPECT_EQ(command.strategy.replanCountdown, 0.0f);
    s.gameUnit->SetCommand(&g_orderKinds.stop, OrderTarget());
    Run(0.1f);
    GetAiMap()->Reset();
}

// Eight destroyers 40 m apart in two columns, stepped as the world steps them: each ship's navigator
// in a job of its own on the worker pool. Each job also hands every other ship a crossing contact
// from this ship, which reads that ship's close-ship records while that ship's own job ages them;
// every other step is long enough that all records expire and are dropped, then made again.
class NavigatorFormationContactTest : public ShipFixture {
protected:
    struct StepJob : cJob {
        void Run(uintptr_t i) override {
            MShip* me = ships->at(i).get();
            me->navigator->Update(dt);
            for (const auto& other : *ships)
                if (other.get() != me) other->navigator->OnShipContact(me, 1 + static_cast<int32_t>(i % 2));
        }
        std::vector<std::unique_ptr<MDestroyerShip>>* ships = nullptr;
        float dt = 0.05f;
    };

    void TearDown() override {
        ships.clear();
        ShipFixture::TearDown();
    }

    WorldOperator world;
    std::vector<std::unique_ptr<MDestroyerShip>> ships;
};

TEST_F(NavigatorFormationContactTest, ContactsWhileRecordsExpireOnTheWorkerPool) {
    for (int32_t i = 0; i < 8; ++i) {
        auto s = std::make_unique<MDestroyerShip>();
        s->SetVehicleClass(shipClass.Get());
        cMatrix4 pose;
        pose.SetTranslation({40.0f * static_cast<float>(i % 2), -0.5f, -40.0f * static_cast<float>(i / 2)});
        s->SetLocalMatrix(pose);
        s->maxSpeed = shipClass->maxSpeed;
        s->maxHP = s->hp = 1000.0f;
        s->active = true;
        s->CreateHull(scene.get());
        s->CreateCommandPart();
        s->StoreTransform();
        s->AddToScene(nullptr, &world, pose);
        ships.push_back(std::move(s));
    }
    cWorkerPool pool(4);
    StepJob job;
    job.ships = &ships;
    size_t most = 0;
    for (int32_t step = 0; step < 120; ++step) {
        job.dt = step % 2 ? 4.0f : 0.05f;
        for (uintptr_t i = 0; i < ships.size(); ++i)
            pool.Push(&job, i);
        pool.Run(true);
        for (const auto& s : ships) {
            ASSERT_NE(s->navigator->Core(), nullptr);
            most = std::max(most, s->navigator->Core()->steering.nearbyShips.size());
        }
    }
    // The scans found the neighbours: at most the seven others.
    EXPECT_GT(most, 0u);
    EXPECT_LE(most, 7u);
}

TEST_F(NavigatorFormationContactTest, AShipAheadFencesTheHelmsHeadingOnlyWhileShipsAreAvoided) {
    // Our ship at the origin heading north, another 100 m ahead on the same heading (its box from
    // z 45): the straight feelers meet it 45 m out, beyond their forward length, so the hit is no
    // contact; the helm's clamp keeps the heading off the other ship's edge and reports it closer
    // than 100 m. With the unit's ship avoidance off the same hit fences nothing.
    for (const float z : {0.0f, 100.0f}) {
        auto s = std::make_unique<MDestroyerShip>();
        s->SetVehicleClass(shipClass.Get());
        cMatrix4 pose;
        pose.SetTranslation({0.0f, -0.5f, z});
        s->SetLocalMatrix(pose);
        s->maxSpeed = shipClass->maxSpeed;
        s->maxHP = s->hp = 1000.0f;
        s->active = true;
        s->CreateHull(scene.get());
        s->CreateCommandPart();
        s->StoreTransform();
        s->AddToScene(nullptr, &world, pose);
        ships.push_back(std::move(s));
    }
    // Told to cruise north at full thrust; the test steps only the navigator, so the ship stays.
    MDestroyerShip& own = *ships[0];
    own.gameUnit->SetCommand(&g_orderKinds.cruise, OrderTarget(cVector3{0.0f, 0.0f, 0.0f}));
    own.navigator->Update(0.05f);
    own.gameUnit->SetCruise(0.0f, 0.0f, 1.0f);
    float nearest = -1.0f;
    bool hitKept = false;
    for (int32_t step = 0; step < 120; ++step) {
        own.navigator->Update(0.05f);
        const NavigatorCore* core = own.navigator->Core();
        ASSERT_NE(core, nullptr);
        for (const Feeler& feeler : core->steering.feelers.feelers)
            hitKept = hitKept || (feeler.hit && feeler.blocker && feeler.hitDistance > 0.0f);
        const float d = core->helm.obstacleDistance;
        if (d >= 0.0f && (nearest < 0.0f || d < nearest)) nearest = d;
    }
    const NavigatorCore* core = own.navigator->Core();
    EXPECT_TRUE(hitKept) << core->steering.nearbyShips.size();
    EXPECT_GT(nearest, 0.0f);
    EXPECT_LT(nearest, 100.0f);
    own.gameUnit->shipCollisionAvoidance = false;
    for (int32_t step = 0; step < 40; ++step) {
        own.navigator->Update(0.05f);
        EXPECT_EQ(core->helm.obstacleDistance, -1.0f) << step;
    }
}

TEST(NavigatorCommandRulesTest, KamikazeLeadIsAtMostTwelveSecondsWithAClosingSpeedOfAtLeastFourTenths) {
    const struct {
        float distance, closing, lead;
    } cases[] = {
        {100.0f, 20.0f, 3.0f},  // 100 / 20 - 2
        {300.0f, 10.0f, 12.0f}, // 28 s capped
        {10.0f, 20.0f, 0.0f},   // negative: none
        {2.0f, 0.1f, 3.0f},     // 2 / 0.4 - 2
        {2.0f, -5.0f, 3.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(KamikazeAttackCommand::LeadTime(c.distance, c.closing), c.lead, 1e-5f)
            << c.distance << " m at " << c.closing;
}

TEST(NavigatorCommandRulesTest, AFollowersSlotSpeedBlendsTheLeadersTurnIntoItsTracksTurnOver400Metres) {
    // At 20 m/s, 10 m to the side: the leader's turn of 0.1 rad/s (radius 200) gives 190 / 200,
    // its track's turn of -0.05 (radius 400) gives 410 / 400.
    const struct {
        float behind, factor;
    } cases[] = {{-100.0f, 0.95f}, {0.0f, 0.95f}, {200.0f, 0.9875f}, {400.0f, 1.025f}, {800.0f, 1.025f}};
    for (const auto& c : cases)
        EXPECT_NEAR(FollowCommand::SlotTurnFactor(0.1f, -0.05f, 20.0f, 10.0f, c.behind), c.factor, 1e-5f) << c.behind;
    // 1.25 x the top speed over the factor, which counts as at least a quarter.
    EXPECT_NEAR(FollowCommand::FollowerSpeedLimit(10.0f, 0.95f), 13.157895f, 1e-4f);
    EXPECT_NEAR(FollowCommand::FollowerSpeedLimit(10.0f, 0.1f), 50.0f, 1e-4f);
}

TEST(NavigatorCommandRulesTest, TheBeachingRunIsAtFullSpeedTo15DegreesAndHalfFrom45) {
    constexpr float kDeg = 0.017453292f;
    const struct {
        float errorDeg, throttle;
    } cases[] = {{0.0f, 1.0f}, {15.0f, 1.0f}, {30.0f, 0.75f}, {-30.0f, 0.75f}, {45.0f, 0.5f}, {90.0f, 0.5f}};
    for (const auto& c : cases)
        EXPECT_NEAR(LandCommand::BeachingThrottle(c.errorDeg * kDeg), c.throttle, 1e-5f) << c.errorDeg;
}

TEST(NavigatorCommandRulesTest, APointIsNearTheGoalWithin50MetresAndNearTheRouteEndWithin80) {
    NavigatorSteering steering;
    steering.MoveTo({1000.0f, 0.0f}, false, true);
    // Not near before the ship came near its goal.
    EXPECT_FALSE(steering.IsNearGoal({1000.0f, 0.0f}));
    steering.goal.nearGoal = true;
    steering.routeEndNear = true;
    steering.routeEnd = {1000.0f, 0.0f};
    EXPECT_TRUE(steering.IsNearGoal({1049.0f, 0.0f}));
    EXPECT_TRUE(steering.IsNearRouteEnd({1079.0f, 0.0f}));
    EXPECT_TRUE(steering.goal.nearGoal);
    EXPECT_TRUE(steering.routeEndNear);
    // Beyond, the flags are forgotten: even the goal point itself is no longer near.
    EXPECT_FALSE(steering.IsNearGoal({1051.0f, 0.0f}));
    EXPECT_FALSE(steering.IsNearGoal({1000.0f, 0.0f}));
    EXPECT_FALSE(steering.IsNearRouteEnd({1081.0f, 0.0f}));
    EXPECT_FALSE(steering.IsNearRouteEnd({1000.0f, 0.0f}));
}

} // namespace
