#include "ai/ship/AttackStrategy.h"

#include "ai/map/ZoneGroup.h"
#include "core/math/Scalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

constexpr float kEps = 1e-3f;

AttackStrategy::HitCurve Flat(float v) {
    AttackStrategy::HitCurve curve{};
    curve.fill(v);
    return curve;
}

TEST(AttackStrategyTest, GunBandTakesTheCheapestOfTheRangeCandidates) {
    struct Case {
        const char* what;
        AttackStrategy::HitCurve a;
        AttackStrategy::HitCurve b;
        float expected;
    };
    AttackStrategy::HitCurve onlyFirst{};
    onlyFirst[0] = 4.0f;
    AttackStrategy::HitCurve onlyLast{};
    onlyLast[59] = 4.0f;
    // The enemy hits up to 1000 m: beyond it every candidate costs the same, the farthest wins.
    AttackStrategy::HitCurve enemyNear{};
    for (int i = 0; i < 20; ++i)
        enemyNear[static_cast<size_t>(i)] = 5.0f;
    AttackStrategy::HitCurve enemyTo1200{};
    enemyTo1200[23] = 2.0f;
    const Case cases[] = {
        {"first candidate is 50", onlyFirst, {}, 50.0f},
        {"last candidate is 3000", onlyLast, {}, 3000.0f},
        {"a tie goes to the later range", Flat(1.0f), enemyNear, 3000.0f},
        {"no hit of ours: outside the enemy's reach", Flat(-1.0f), enemyTo1200, 1500.0f},
    };
    for (const Case& c : cases) {
        AttackStrategy s;
        s.curveA = c.a;
        s.curveB = c.b;
        s.ComputeDesiredRange();
        EXPECT_NEAR(s.desiredRange, c.expected, kEps) << c.what;
    }
}

TEST(AttackStrategyTest, DesiredRangeByModeAndTorpedoCap) {
    AttackStrategy s;
    s.curveA = AttackStrategy::HitCurve{};
    s.curveA[59] = 4.0f;
    s.noLeft = s.noRight = true;
    s.ComputeDesiredRange();
    EXPECT_EQ(s.desiredRange, AttackStrategy::kNoRange) << "both route sides blocked";

    s.noLeft = s.noRight = false;
    s.mode = AttackStrategy::kModeSubmarineHunt;
    s.ComputeDesiredRange();
    EXPECT_EQ(s.desiredRange, AttackStrategy::kNoRange);
    s.weights.scriptedRange = 600.0f;
    s.ComputeDesiredRange();
    EXPECT_FLOAT_EQ(s.desiredRange, 600.0f) << "a scripted range holds in every mode";

    // Torpedoes in hand pull the range in to the torpedo range less max(250, 1.5 x 200).
    s.weights.scriptedRange = -1.0f;
    s.mode = AttackStrategy::kModeNormal;
    s.torpedoRangeValid = true;
    s.torpedoRange = 1000.0f;
    s.facts.turnRadius = 200.0f;
    s.facts.hasTorpedoes = true;
    s.ComputeDesiredRange();
    EXPECT_FLOAT_EQ(s.desiredRange, 700.0f);

    // A friendly building: length 200 gives 0.625 .. 0.85 of the capture radius.
    AttackStrategy b;
    b.mode = AttackStrategy::kModeFriendlyBuilding;
    b.facts.buildingTarget = true;
    b.facts.length = 200.0f;
    b.facts.captureRange = 1000.0f;
    b.desiredRange = 700.0f;
    b.ComputeDesiredRange();
    EXPECT_FLOAT_EQ(b.desiredRange, 700.0f) << "kept inside the band";
    b.desiredRange = 900.0f;
    b.ComputeDesiredRange();
    EXPECT_GE(b.desiredRange, 625.0f);
    EXPECT_LE(b.desiredRange, 850.0f);
    b.facts.formationLeader = true;
    b.desiredRange = 900.0f;
    b.ComputeDesiredRange();
    EXPECT_GE(b.desiredRange, 612.0f - kEps);
    EXPECT_LE(b.desiredRange, 680.0f + kEps);
}

TEST(AttackStrategyTest, RangeTermCentresOnTheRouteOrTurnsAway) {
    struct Case {
        float gap; // currentRange - desiredRange, in units of e = 300
        int sector;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 0, 4.0f},     {0.0f, 3, 3.92f},    // inside the 25 degree width: a fifth of the angle counts
        {0.0f, 30, 0.4444f},                      // behind: pi less 0.8 of the width
        {-1.0f, 30, 4.0f},                        // far too close: straight away
        {-1.0f, 0, 0.1333f}, {-0.5f, 0, 1.6057f}, // half too close: centred 123.75 degrees either side
    };
    for (const Case& c : cases) {
        AttackStrategy s;
        s.facts.turnRadius = 200.0f;
        s.desiredRange = 1000.0f;
        s.currentRange = 1000.0f + c.gap * 300.0f;
        s.ScoreRange();
        EXPECT_NEAR(s.sectors[static_cast<size_t>(c.sector)].range, c.expected, 2e-3f)
            << "gap " << c.gap << " sector " << c.sector;
    }
}

TEST(AttackStrategyTest, ThrottleLimitByHeadingErrorModeAndStance) {
    struct Case {
        const char* what;
        int mode;
        int stance;
        float heading;
        float current;
        float desired;
        float hold;
        float expected;
    };
    const Case cases[] = {
        {"on course", 0, 0, 0.0f, 1000, 800, -1, 1.0f},
        {"50 degrees off", 0, 0, 0.8726646f, 1000, 800, -1, 0.75f},
        {"stance 1 inside the range", 0, 1, 0.0f, 1000, 950, -1, 0.0f},
        {"stance 1 well outside", 0, 1, 0.0f, 1000, 900, -1, 1.0f},
        {"stance 2 closing 130", 0, 2, 0.0f, 1130, 1000, -1, 1.0f},
        {"stance 2 closing 90", 0, 2, 0.0f, 1090, 1000, -1, 0.5f},
        {"stance 2 too close backs off", 0, 2, 0.0f, 850, 1000, -1, -0.5f},
        {"friendly building", 2, 1, 0.0f, 1175, 1000, -1, 0.7f},
        {"building approach on hold", 4, 1, 0.0f, 3000, 1000, 5, 0.0f},
    };
    for (const Case& c : cases) {
        AttackStrategy s;
        s.mode = c.mode;
        s.stance = c.stance;
        s.facts.heading = c.heading;
        s.facts.holdTimer = c.hold;
        s.finalHeading = 0.0f;
        s.currentRange = c.current;
        s.desiredRange = c.desired;
        s.throttleLimit = AttackStrategy::kUnsetLimit;
        s.ComputeThrottleLimit();
        EXPECT_NEAR(s.throttleLimit, c.expected, kEps) << c.what;
    }
}

TEST(AttackStrategyTest, WanderTurnsHalfACircleAwayAfterFortySeconds) {
    AttackStrategy s;
    s.facts.holdTimer = 1.0f;
    s.chosenHeading = 0.0f;
    // The timer only runs while the ship's hold timer does.
    s.wanderTimer = 39.5f;
    s.facts.holdTimer = -1.0f;
    s.ScoreBearingAndWander(1.0f);
    EXPECT_FLOAT_EQ(s.wanderTimer, 39.5f);
    EXPECT_FLOAT_EQ(s.sectors[0].wander, 0.25f);

    s.facts.holdTimer = 1.0f;
    s.ScoreBearingAndWander(1.0f);
    EXPECT_EQ(s.wanderSector, 30);
    EXPECT_FLOAT_EQ(s.sectors[30].wander, 1.25f) << "five times the weight at the reference";
    EXPECT_FLOAT_EQ(s.sectors[0].wander, 0.0f);
    EXPECT_FLOAT_EQ(s.sectors[0].bearing, 1.0f);
    EXPECT_NEAR(s.sectors[30].bearing, 0.0f, kEps);

    // The wander ends once the target sector comes within 12 sectors of it (11 ends it, 12 not).
    for (int gap : {11, 12}) {
        AttackStrategy w;
        w.facts.holdTimer = 1.0f;
        w.wanderTimer = 50.0f;
        w.wanderSector = 30;
        w.chosenHeading = ManoeuvreSector::HeadingOf(30 - gap) + 0.01f;
        w.ScoreBearingAndWander(0.5f);
        EXPECT_EQ(w.wanderSector, gap == 11 ? 60 : 30) << gap;
        EXPECT_FLOAT_EQ(w.sectors[30].wander, 1.25f) << "this decision still wanders";
    }
}

TEST(AttackStrategyTest, GunTermsNormaliseByTheLargestButAtLeastOne) {
    AttackStrategy s;
    s.gunsReady = true;
    s.gunValue = [](float) { return 0.5f; };
    s.ScoreGuns();
    EXPECT_FLOAT_EQ(s.sectors[7].gun, 5.0f);
    s.gunValue = [](float h) { return std::fabs(AngleDiff(h, kHalfPi)) < 0.01f ? 4.0f : 1.0f; };
    s.ScoreGuns();
    EXPECT_FLOAT_EQ(s.sectors[15].gun, 10.0f);
    EXPECT_FLOAT_EQ(s.sectors[0].gun, 2.5f);
    // No gun term while hunting a submarine, landing or with both route sides blocked.
    s.mode = AttackStrategy::kModeSubmarineHunt;
    s.ScoreGuns();
    EXPECT_FLOAT_EQ(s.sectors[15].gun, 0.0f);
}

TEST(AttackStrategyTest, TermWriters) {
    ManoeuvreSector sector;
    sector.Init(55); // -30 degrees
    sector.SetEscapeTerm(0.0f, 3.0f);
    EXPECT_FLOAT_EQ(sector.escape, 3.0f) << "the negative side gets the full weight";
    sector.Init(15);
    sector.SetEscapeTerm(0.0f, 3.0f);
    EXPECT_NEAR(sector.escape, 1.5f, kEps);
    sector.SetBroadsideTerm(0.0f);
    EXPECT_FLOAT_EQ(sector.gun, 1.0f);
    sector.Init(5);
    sector.SetBroadsideTerm(0.0f);
    EXPECT_NEAR(sector.gun, 0.5235988f / 1.2f, kEps);
    sector.Init(25); // 150 degrees folds to 30
    sector.SetBroadsideTerm(0.0f);
    EXPECT_NEAR(sector.gun, 0.5235988f / 1.2f, kEps);
}

class AttackFieldTest : public ::testing::Test {
protected:
    AttackFieldTest() : zones(1) {
        // Land 400 to 600 m astern, 200 m wide.
        auto outline = std::make_unique<ZoneOutline>(1);
        outline->Build({{-100, -400}, {100, -400}, {100, -600}, {-100, -600}}, {-5000, -5000, 5000, 5000});
        zones.AddOutline(std::move(outline));
        s.zones = &zones;
        s.freeWaterLength = 1000.0f;
        for (ManoeuvreSector& sector : s.sectors) {
            sector.checkTimer = 0.5f;
            sector.range = 1.0f;
            sector.gun = sector.wander = sector.escape = 1.0f;
        }
    }
    ZoneGroup zones;
    AttackStrategy s;
};

TEST_F(AttackFieldTest, ShortFreeWaterDropsTheSectorsTerms) {
    s.ChooseHeading(1.0f);
    const ManoeuvreSector& astern = s.sectors[30];
    EXPECT_TRUE(astern.hit);
    EXPECT_NEAR(astern.freeDistance, 400.0f, 1.0f);
    EXPECT_FLOAT_EQ(astern.range, -4.0f);
    EXPECT_FLOAT_EQ(astern.gun + astern.wander + astern.escape, 0.0f);
    EXPECT_NEAR(s.sectors[28].freeDistance, 409.0f, 2.0f);
    // Beside the land and ahead (along the route the ray is not cast at all) the water is free.
    EXPECT_FALSE(s.sectors[25].hit);
    EXPECT_FALSE(s.sectors[0].hit);
    EXPECT_FLOAT_EQ(s.sectors[25].range, 1.0f);
    // The next check waits 2 s.
    EXPECT_FLOAT_EQ(astern.checkTimer, 2.0f);
}

TEST_F(AttackFieldTest, BlockedRouteSideAndLandingMode) {
    s.noLeft = true;
    s.ChooseHeading(0.1f);
    EXPECT_FLOAT_EQ(s.sectors[50].range, -4.0f) << "left of the route is blocked";
    EXPECT_FLOAT_EQ(s.sectors[10].range, 1.0f);

    AttackStrategy landing;
    landing.zones = &zones;
    landing.mode = AttackStrategy::kModeLanding;
    for (ManoeuvreSector& sector : landing.sectors) {
        sector.checkTimer = 0.5f;
        sector.range = 1.0f;
    }
    landing.ChooseHeading(1.0f);
    EXPECT_FALSE(landing.sectors[30].hit);
    EXPECT_FLOAT_EQ(landing.sectors[30].range, 1.0f) << "no free-water check while landing";
    EXPECT_FLOAT_EQ(landing.sectors[30].checkTimer, 0.5f);
}

TEST(AttackStrategyTest, TurnDirectionAvoidsCrossingBlockedSectors) {
    struct Case {
        const char* what;
        float target;
        bool blockRight;
        float expected;
    };
    const Case cases[] = {
        {"short way to starboard", 1.0f, false, 1.0f},
        {"beyond 150 degrees: 150 that way", 3.0f, false, 2.617994f},
        {"land to starboard: the long way round", 3.0f, true, -2.617994f},
    };
    for (const Case& c : cases) {
        AttackStrategy s;
        s.ownHeading = 0.0f;
        s.ownSector = 0;
        for (int i = 1; i <= 5; ++i)
            s.sectors[static_cast<size_t>(i)].hit = c.blockRight;
        s.ChooseTurn(c.target);
        EXPECT_NEAR(s.finalHeading, c.expected, kEps) << c.what;
    }
}

TEST(AttackStrategyTest, ResetFieldRestoresFreeDistanceAndDropsThreats) {
    AttackStrategy s;
    s.sectors[4].freeDistance = 12.0f;
    s.sectors[4].hit = true;
    s.threats.push_back(std::make_unique<GunThreat>(nullptr));
    s.escapeCountdown = 2.5f;
    s.ResetField();
    for (const ManoeuvreSector& sector : s.sectors) {
        EXPECT_FLOAT_EQ(sector.freeDistance, 1000.0f);
        EXPECT_FALSE(sector.hit);
        EXPECT_GE(sector.checkTimer, 0.0f);
        EXPECT_LT(sector.checkTimer, 2.0f);
    }
    EXPECT_TRUE(s.threats.empty());
    EXPECT_FLOAT_EQ(s.escapeCountdown, -1.0f) << "the first escape update scans the recon";
}

TEST(AttackStrategyTest, TorpedoNeedLessTheTorpedoesAlreadyRunning) {
    struct Case {
        const char* what;
        float need;
        int32_t ready, ours, everyone;
        float left;
    };
    const Case cases[] = {
        {"one shot, two of ours running: covered", 1.0f, 1, 2, 2, 0.0f},
        {"a fifth of everyone's when more than half of ours", 3.0f, 1, 2, 10, 1.0f},
        {"half of ours when more than a fifth of everyone's", 3.0f, 1, 2, 4, 2.0f},
        {"ours cover it: everyone's not asked", 1.0f, 1, 4, 50, -1.0f},
        {"nothing ready: nothing counted", 3.0f, 0, 4, 20, 3.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(AttackStrategy::UncoveredTorpedoNeed(c.need, c.ready, c.ours, c.everyone), c.left) << c.what;
}

TEST(AttackStrategyTest, TorpedoRangeLoweredToTheEnemysReach) {
    EXPECT_FLOAT_EQ(AttackStrategy::LimitTorpedoRange(2000.0f, 800.0f, 1.0f), 800.0f);
    EXPECT_FLOAT_EQ(AttackStrategy::LimitTorpedoRange(2000.0f, 100.0f, 1.0f), 300.0f) << "at least 300";
    EXPECT_FLOAT_EQ(AttackStrategy::LimitTorpedoRange(2000.0f, 800.0f, 3.0f), 2000.0f) << "2400 is farther";
    EXPECT_FLOAT_EQ(AttackStrategy::LimitTorpedoRange(600.0f, 0.0f, 1.5f), 450.0f);
}

TEST(AttackStrategyTest, EscapeHeadingAndWeightOfThePush) {
    struct Case {
        const char* what;
        cVector2 push;
        float heading, weight;
    };
    // Reference length 1000, full weight 3.
    const Case cases[] = {
        {"east, short of the reference", {300.0f, 0.0f}, 1.5707964f, 0.9f},
        {"south, beyond the reference", {0.0f, -2000.0f}, kPi, 3.0f},
        {"length 1: none", {1.0f, 0.0f}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        float heading = -9.0f;
        float weight = -9.0f;
        AttackStrategy::EscapeOf(c.push, 1000.0f, 3.0f, heading, weight);
        EXPECT_NEAR(heading, c.heading, 1e-5f) << c.what;
        EXPECT_NEAR(weight, c.weight, 1e-5f) << c.what;
    }
}

// The island of the goal tests: 200 m square round the origin, counter-clockwise.
std::unique_ptr<ZoneOutline> Island() {
    auto outline = std::make_unique<ZoneOutline>(1);
    outline->Build({{-100, -100}, {100, -100}, {100, 100}, {-100, 100}}, {-5000, -5000, 5000, 5000});
    return outline;
}

TEST(AttackStrategyTest, AShipTargetOnOurLandIsSoughtJustOutsideItAndCountsAsADetour) {
    ZoneGroup zones(1);
    zones.AddOutline(Island());
    bool detour = false;
    // 10 m inside the north shore: to the shore and 25 beyond along its normal, which at the
    // shore's middle is blended from its corners' diagonal normals (0.7071 long).
    cVector2 goal = AttackStrategy::ShipTargetGoal({0.0f, 90.0f}, &zones, detour);
    EXPECT_NEAR(goal.x, 0.0f, kEps);
    EXPECT_NEAR(goal.y, 117.6777f, kEps);
    EXPECT_TRUE(detour);
    // In open water, or without zones, the point stays and no detour is made.
    goal = AttackStrategy::ShipTargetGoal({0.0f, 300.0f}, &zones, detour);
    EXPECT_NEAR(goal.y, 300.0f, kEps);
    EXPECT_FALSE(detour);
    goal = AttackStrategy::ShipTargetGoal({0.0f, 90.0f}, nullptr, detour);
    EXPECT_NEAR(goal.y, 90.0f, kEps);
    EXPECT_FALSE(detour);
}

TEST(AttackStrategyTest, ATargetOnLandIsFoughtFromTheNearestSeenWaterWithinReach) {
    const auto island = Island();
    // The target in the island's middle, the ship 1 km south.
    const cVector3 target{0.0f, 50.0f, 0.0f};
    const cVector2 ship{0.0f, -1000.0f};
    std::vector<cVector3> asked;
    const auto open = [&asked](const cVector3& from, const cVector3& to) {
        asked.push_back(from);
        asked.push_back(to);
        return false;
    };
    struct Case {
        float reach;
        // The south candidate's line of sight is cut.
        bool southHidden;
        bool found;
        float x, y;
    };
    // South (sector 30) the shore is 100 m off and its candidate 200 m; the next sectors' candidates
    // lie 200.55 m off and 800.82 m from the ship, the south one 800 m. With the south one hidden the
    // first of its two equal neighbours (sector 29, 174 degrees) wins: shore (10.51, -100), goal 10 m
    // beyond it.
    const Case cases[] = {
        {201.0f, false, true, 0.0f, -110.0f},
        {200.0f, false, false, 7.0f, 7.0f},
        {1000.0f, true, true, 11.5557f, -109.9452f},
    };
    for (const Case& c : cases) {
        asked.clear();
        const auto blocked = [&](const cVector3& from, const cVector3& to) {
            open(from, to);
            return c.southHidden && std::fabs(to.x) < 0.01f && to.z < 0.0f;
        };
        cVector2 goal{7.0f, 7.0f};
        EXPECT_EQ(AttackStrategy::FreePointOutsideZone(target, *island, c.reach, ship, blocked, goal), c.found)
            << c.reach;
        EXPECT_NEAR(goal.x, c.x, 1e-3f) << c.reach;
        EXPECT_NEAR(goal.y, c.y, 1e-3f) << c.reach;
    }
    // The sight line runs from the raised target to the candidate 60 m up: the south one at 200 m.
    ASSERT_FALSE(asked.empty());
    EXPECT_FLOAT_EQ(asked[0].y, 50.0f);
    const cVector3& south = asked[2 * 30 + 1];
    EXPECT_NEAR(south.x, 0.0f, kEps);
    EXPECT_FLOAT_EQ(south.y, 60.0f);
    EXPECT_NEAR(south.z, -200.0f, kEps);
}

TEST(AttackStrategyTest, TheFreePointsReachByRangeValueOrCaptureRange) {
    EXPECT_FLOAT_EQ(AttackStrategy::FreePointReach(2000.0f, false, 0.0f), 1400.0f);
    EXPECT_FLOAT_EQ(AttackStrategy::FreePointReach(1000.0f, false, 0.0f), 600.0f);
    EXPECT_FLOAT_EQ(AttackStrategy::FreePointReach(2000.0f, true, 1500.0f), 900.0f);
}

} // namespace

TEST(AttackStrategyTest, ABuildingsModeByPartyLandingShipsFreePlaceAndRange) {
    using S = AttackStrategy;
    struct Case {
        bool own, neutral, carries, landingShip, free;
        float range, turnRadius;
        int32_t mode;
    };
    // Landing range 500; the reach is 500 + max(2 x turn radius, 300).
    const Case cases[] = {
        {true, false, true, true, true, 100.0f, 300.0f, S::kModeFriendlyBuilding},
        {false, true, false, false, false, 100.0f, 300.0f, S::kModeFriendlyBuilding},
        {false, false, false, false, false, 100.0f, 300.0f, S::kModeNormal},
        {false, false, true, true, true, 1100.0f, 300.0f, S::kModeLanding},
        {false, false, true, true, true, 1101.0f, 300.0f, S::kModeBuildingApproach},
        {false, false, true, true, false, 100.0f, 300.0f, S::kModeBuildingApproach},
        {false, true, true, false, true, 100.0f, 300.0f, S::kModeBuildingApproach},
        // A small turn radius still reaches 300 beyond the landing range.
        {false, false, true, true, true, 800.0f, 100.0f, S::kModeLanding},
        {false, false, true, true, true, 850.0f, 100.0f, S::kModeBuildingApproach},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S::BuildingMode(c.own, c.neutral, c.carries, c.landingShip, c.free, c.range, 500.0f, c.turnRadius),
                  c.mode)
            << c.own << c.neutral << c.carries << c.landingShip << c.free << " " << c.range << " " << c.turnRadius;
    // The landing starts within max(2.5 x turn radius, 300) of the place.
    EXPECT_FLOAT_EQ(S::LandingStartDistance(100.0f), 300.0f);
    EXPECT_FLOAT_EQ(S::LandingStartDistance(200.0f), 500.0f);
}
