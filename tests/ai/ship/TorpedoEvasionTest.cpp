#include "ai/ship/NavigatorSteering.h"
#include "ai/ship/SpeedVotes.h"
#include "ai/ship/TorpedoThreat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A 100 m ship of 15 m beam at the origin heading north at 5 m/s (top speed 10, 0.5 m/s^2).
EvasionShip Ship() {
    EvasionShip ship;
    ship.heading = 0;
    ship.forwardSpeed = 5;
    ship.acceleration = 0.5f;
    ship.beam = 15;
    ship.length = 100;
    ship.turnRadius = 300;
    ship.speedScale = 10;
    return ship;
}

// A record without a tracked object, placed by hand (the evasion reads only its fields).
std::unique_ptr<TorpedoThreat> Threat(cVector2 position, float heading, float speed, float runRange = 1000) {
    auto threat = std::make_unique<TorpedoThreat>(5.0f, 12.0f, runRange, nullptr, 0.0f, 0.0f, true, 10.0f);
    threat->position = position;
    threat->heading = heading;
    threat->direction = {std::sin(heading), std::cos(heading)};
    threat->speed = speed;
    return threat;
}

struct Result {
    SpeedVotes votes;
    TorpedoEvasion::Counts counts;
    cVector2 escape;
};

Result Evaluate(TorpedoThreat& threat, const EvasionShip& ship = Ship()) {
    Result r;
    TorpedoEvasion::Evaluate(ship, threat, r.votes, r.counts, r.escape);
    TorpedoEvasion::Conclude(ship, r.counts, r.votes);
    return r;
}

TEST(TorpedoEvasionTest, ATorpedoAbeamForbidsTheSpeedsThatMeetIt) {
    // From (300, 50) heading -1.4 at 20 m/s: it runs 288.3 m to our line in 14.41 s and crosses
    // 101.7 m ahead; the danger window +-75.07 m needs between 0.185 and 1.227 of top speed.
    auto threat = Threat({300, 50}, -1.4f, 20);
    Result r = Evaluate(*threat);
    EXPECT_EQ(r.counts.escapable, 1);
    EXPECT_EQ(r.counts.countA + r.counts.countB, 0);
    EXPECT_EQ(r.votes.GetCount(33), 0);
    EXPECT_EQ(r.votes.GetCount(34), 1);
    EXPECT_EQ(r.votes.GetCount(64), 1);
    EXPECT_FLOAT_EQ(r.escape.x, 0.0f);
    EXPECT_FALSE(threat->finished);
    // A quicker ship (2 m/s^2) reaches 1.353 of top speed by then: still above full ahead.
    EvasionShip quick = Ship();
    quick.acceleration = 2.0f;
    r = Evaluate(*threat, quick);
    EXPECT_EQ(r.votes.GetCount(34), 1);
    // Its run to the danger strip counts 6 m (half its length) short: 288.3 m lies within 291.
    auto justInRange = Threat({300, 50}, -1.4f, 20, 291);
    r = Evaluate(*justInRange);
    EXPECT_EQ(r.counts.escapable, 1);
    // Beyond its dangerous run it is ignored.
    auto spent = Threat({300, 50}, -1.4f, 20, 200);
    r = Evaluate(*spent);
    EXPECT_TRUE(r.votes.IsEmpty());
    EXPECT_EQ(r.counts.escapable, 0);
}

TEST(TorpedoEvasionTest, ATorpedoNoSpeedEscapesPushesAndVotesHeavily) {
    // From (40, 0) it arrives in 1.22 s; the window needs -5.58 to 6.71 of top speed.
    auto threat = Threat({40, 0}, -1.4f, 20);
    Result r = Evaluate(*threat);
    EXPECT_EQ(r.counts.escapable, 0);
    EXPECT_EQ(r.counts.countB, 1);
    // Outside the turning band: pushed along the torpedo's run, twice its direction.
    EXPECT_NEAR(r.escape.x, 2.0f * std::sin(-1.4f), 1e-4f);
    EXPECT_NEAR(r.escape.y, 2.0f * std::cos(-1.4f), 1e-4f);
    // (countB - countA) / 4 = 0.25 is not above our 0.5: everything below 0.98 forbidden, weight 10.
    EXPECT_EQ(r.votes.GetCount(0), 10);
    EXPECT_EQ(r.votes.GetCount(47), 10);
    EXPECT_EQ(r.votes.GetCount(48), 0);
    // Standing still the same threat forbids the speeds from -0.48 up instead.
    EvasionShip still = Ship();
    still.forwardSpeed = 0;
    auto again = Threat({40, 0}, -1.4f, 20);
    r = Evaluate(*again, still);
    EXPECT_EQ(r.votes.GetCount(24), 10);
    EXPECT_EQ(r.votes.GetCount(23), 0);
}

TEST(TorpedoEvasionTest, ParallelTracksOnlyPushAndPassedTorpedoesFinish) {
    // Head-on 10 m to starboard of our track: pushed to port, no votes.
    auto ahead = Threat({10, 400}, 3.1415927f, 20);
    Result r = Evaluate(*ahead);
    EXPECT_TRUE(r.votes.IsEmpty());
    EXPECT_NEAR(r.escape.x, -1.0f, 1e-4f);
    EXPECT_NEAR(r.escape.y, 0.0f, 1e-4f);
    // 80 m off the track (beyond beam + 40): nothing.
    auto wide = Threat({80, 400}, 3.1415927f, 20);
    r = Evaluate(*wide);
    EXPECT_TRUE(r.votes.IsEmpty());
    EXPECT_FLOAT_EQ(r.escape.x, 0.0f);
    // Running away on the side it is heading for: finished.
    auto away = Threat({300, 50}, 1.4f, 20);
    r = Evaluate(*away);
    EXPECT_TRUE(away->finished);
    EXPECT_TRUE(r.votes.IsEmpty());
    // The same to port.
    auto awayToPort = Threat({-300, 50}, -1.4f, 20);
    Evaluate(*awayToPort);
    EXPECT_TRUE(awayToPort->finished);
}

TEST(TorpedoEvasionTest, ThePassDropsDeadRecordsAndExaminesTheOneMovedIn) {
    NavigatorSteering steering;
    // Three records whose torpedoes are gone: each deletion moves the last into the slot, which
    // must be examined in the same pass.
    for (int i = 0; i < 3; ++i)
        steering.threats.push_back(Threat({300, 50}, -1.4f, 20));
    steering.EvadeTorpedoes(0.1f, Ship(), true);
    EXPECT_TRUE(steering.threats.empty());
    EXPECT_TRUE(steering.speedVotes.IsEmpty());
    // The evasion timer runs down and stays just below zero.
    steering.evasionTimer = 0.05f;
    steering.EvadeTorpedoes(0.1f, Ship(), true);
    EXPECT_NEAR(steering.evasionTimer, -0.05f, 1e-6f);
    steering.EvadeTorpedoes(0.1f, Ship(), true);
    EXPECT_NEAR(steering.evasionTimer, -0.05f, 1e-6f);
}

} // namespace

TEST(TorpedoEvasionTest, TheSpeedBoundsCountTheShipsAccelerationAndATorpedoCloseByArrivesInOneSecond) {
    // Heading -1.5 at 20 m/s from 300 m abeam: 284.7 m to run, 14.24 s; the window's far edge lies
    // 96.29 m ahead. Held at 5 m/s that needs 0.676 of top speed, but accelerating at 0.5 m/s^2
    // from 5 the ship covers it holding the root 7.062 of u^2 - 2u(5 + 0.5 t) + 25 + 2 x 0.5 x
    // 96.29 = 0: forbidden up to 0.706 (cell 43, not 42). The near edge 53.74 m astern needs
    // -0.377 (cell 25): the ship cannot brake that far back in time.
    auto ahead = Threat({300, 0}, -1.5f, 20);
    Result r = Evaluate(*ahead);
    EXPECT_EQ(r.counts.escapable, 1);
    EXPECT_EQ(r.votes.GetCount(24), 0);
    EXPECT_EQ(r.votes.GetCount(25), 1);
    EXPECT_EQ(r.votes.GetCount(43), 1);
    EXPECT_EQ(r.votes.GetCount(44), 0);
    // A ship standing still, the window 15 m further on: going astern at 0.5 m/s^2 it reaches the
    // near edge 38.74 m astern holding the larger root -3.664 of u^2 + 2u 0.5 t + 2 x 0.5 x 38.74 =
    // 0: forbidden from -0.366 (cell 26, not 27 as -0.272 would give) up to 0.782 (cell 44).
    EvasionShip still = Ship();
    still.forwardSpeed = 0;
    auto later = Threat({300, 15}, -1.5f, 20);
    r = Evaluate(*later, still);
    EXPECT_EQ(r.votes.GetCount(25), 0);
    EXPECT_EQ(r.votes.GetCount(26), 1);
    EXPECT_EQ(r.votes.GetCount(44), 1);
    EXPECT_EQ(r.votes.GetCount(45), 0);
    // From 150 m abeam (6.72 s) the window runs from -1.33 to 0.903: everything up to 0.903 is
    // forbidden, and as that is within reach of full ahead (above 0.85) the ship is also pushed
    // along the torpedo's run, twice its direction.
    auto close = Threat({150, -25}, -1.5f, 20);
    r = Evaluate(*close);
    EXPECT_EQ(r.counts.escapable, 1);
    EXPECT_EQ(r.votes.GetCount(0), 1);
    EXPECT_EQ(r.votes.GetCount(46), 1);
    EXPECT_EQ(r.votes.GetCount(47), 0);
    EXPECT_NEAR(r.escape.x, 2.0f * std::sin(-1.5f), 1e-4f);
    EXPECT_NEAR(r.escape.y, 2.0f * std::cos(-1.5f), 1e-4f);
    // 12 m abeam it has nothing left to run: it arrives in one second, not at once, which asks
    // -7.42 to 7.59 of top speed, no escape by speed and no favoured side.
    auto upon = Threat({12, 0}, -1.5f, 20);
    r = Evaluate(*upon);
    EXPECT_EQ(r.counts.escapable, 0);
    EXPECT_EQ(r.counts.countA, 0);
    EXPECT_EQ(r.counts.countB, 1);
}

TEST(TorpedoEvasionTest, WithAnEscapableThreatBesideAnInescapableOneTheHeavyVoteFollowsTheNearestFreeSpeed) {
    // The threat from 300 m abeam forbids a band round the ship's own speed; the one 12 m abeam
    // cannot be escaped by speed. Moving at 0.5 the nearest free speed lies above the band (0.75):
    // everything up to 0.98 is forbidden with weight 10. At rest it lies below (-0.44): everything
    // from -0.48 up is.
    const struct {
        float speed;
        cVector2 far;
        int32_t slow;
        int32_t fast;
    } rows[] = {{5.0f, {300, 0}, 10, 0}, {0.0f, {300, 15}, 0, 10}};
    for (const auto& row : rows) {
        EvasionShip ship = Ship();
        ship.forwardSpeed = row.speed;
        auto band = Threat(row.far, -1.5f, 20);
        auto upon = Threat({12, 0}, -1.5f, 20);
        Result r;
        TorpedoEvasion::Evaluate(ship, *band, r.votes, r.counts, r.escape);
        TorpedoEvasion::Evaluate(ship, *upon, r.votes, r.counts, r.escape);
        TorpedoEvasion::Conclude(ship, r.counts, r.votes);
        EXPECT_EQ(r.counts.escapable, 1) << row.speed;
        EXPECT_EQ(r.counts.countB, 1) << row.speed;
        EXPECT_EQ(r.votes.GetCount(0), row.slow) << row.speed;
        EXPECT_EQ(r.votes.GetCount(63), row.fast) << row.speed;
    }
}
