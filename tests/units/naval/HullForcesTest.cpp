// The hull's water forces, thrust, steering and network smoothing, and the compartments' water,
// against numbers worked by hand from the water law and the helm's rules (the working is in the
// comments). The destroyer of ShipFixture: 100 m long, 10 m wide, 9 m high, deck 5 and keel -4
// in its frame, waterline ratio 0.5 (waterline 0.5, draught T = 4.5, depth S = 9), mass M.
#include "ShipFixture.h"
#include "core/math/Matrix4.h"
#include "core/thread/WorkerPool.h"
#include "net/messages/MessageTypes.h"
#include "physics/dynamics/Body.h"
#include "units/net/NetEntity.h"
#include "units/naval/LeakManager.h"
#include "world/update/PriorityList.h"
#include "world/update/StepChunks.h"
#include "world/update/WorldClock.h"
#include "world/update/WorldUpdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

class HullForcesTest : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        M = shipClass->mass;
    }

    sHullPhysicsSet& ShipSet() { return GetShipGlobals()->physics.sets[0]; }

    // Down and up drag told apart (the shipped table has them equal, which hides a wrong choice);
    // the unused forward quadratic term large, so that using it shows.
    void UseDistinctDrag() {
        sHullPhysicsSet& s = ShipSet();
        s.n = 0.05f;
        s.l = 1.0f;
        s.nFel = 0.2f;
        s.lFel = 0.4f;
        s.nOldalra = 0.01f;
        s.lOldalra = 0.05f;
        s.lElore = 0.0025f;
        s.nElore = 7.0f;
        s.kitevo = 1.0f;
    }

    // One section: a pair of points at midships, (+5, 5, 0) and (-5, 5, 0), each of weight
    // M 10 0.5 / 4.5 = M / 0.9 per metre of immersion.
    void OnePairOfPoints() {
        shipClass->buoyancyPoints.clear();
        shipClass->hullSegments = 1;
        shipClass->BuildBuoyancyPoints({{0, 5, -50}, {0, 5, 50}}, {{0, -4, 50}, {0, -4, -50}}, 0.5f);
    }

    // The force and torque of one hull step with the body in that pose and motion.
    void StepForces(const cMatrix4& pose, const cVector3& v, const cVector3& w, Dyn::Vec3& force, Dyn::Vec3& torque) {
        ship->hull->SetTransform(pose);
        ship->hull->SetVelocity(v);
        ship->hull->SetAngularVelocity(w);
        Dyn::Body& body = *ship->hull->GetBody();
        body.SetForce({});
        body.SetTorque({});
        ship->hull->Step(kStep);
        force = body.GetMotion()->force;
        torque = body.GetMotion()->torque;
    }

    static cMatrix4 Pose(float roll, float pitch, float height) {
        cMatrix4 r, p, pose;
        MatrixRotationZ(r, roll);
        MatrixRotationX(p, pitch);
        r.Multiply(p, pose);
        pose.SetTranslation({0.0f, height, 0.0f});
        return pose;
    }

    static cVector3 Row(const Dyn::Vec3& v) { return {v.x, v.y, v.z}; }
    cVector3 Side() { return Row(ship->hull->GetBody()->GetTransform().rotation.r0); }
    cVector3 Up() { return Row(ship->hull->GetBody()->GetTransform().rotation.r1); }
    cVector3 Fwd() { return Row(ship->hull->GetBody()->GetTransform().rotation.r2); }

    float M = 0.0f;
};

// Both points deep under water (origin at -30): each is immersed its whole depth, d = S = 9,
// A = d / S = 1, and carries B = (M / 0.9) 9 (0.5 9 / 4.5 + 0.5) = 15 M, 30 M together, straight
// up. The drag of a point moving at pv (speed w, direction u) is -scale (up (u.up) cu + side
// (u.side) cs + fwd (u.fwd) cf) with scale = (M / 2) A 10 = 5 M, cu = w^2 N + w L when the point
// moves down in the world, else w^2 NFel + w LFel, cs = w^2 NSide + w LSide, cf = w LFwd; in one
// step it may take at most 1/2 (1/n) of the point's velocity along an axis.
TEST_F(HullForcesTest, DragOfADeepHullFollowsTheWaterLaw) {
    UseDistinctDrag();
    OnePairOfPoints();
    Launch();
    struct Case {
        const char* name;
        float roll;
        // The velocity in the hull's axes: along side, up and fwd.
        float vSide, vUp, vFwd;
        // The drag of both points in the hull's axes, in units of M.
        float dSide, dUp, dFwd;
    };
    // w = sqrt 5 for the heeled rows; with roll 30 degrees side.y = 0.5 and up.y = 0.866.
    const float w5 = std::sqrt(5.0f);
    const Case cases[] = {
        // cu = 0.05 + 1 = 1.05: 2 x 5 M x 1.05, up.
        {"sinking at 1 m/s: N and L", 0.0f, 0.0f, -1.0f, 0.0f, 0.0f, 10.5f, 0.0f},
        // cu = 0.2 + 0.4: 2 x 5 M x 0.6, down.
        {"rising at 1 m/s: NFel and LFel", 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -6.0f, 0.0f},
        // cu / w = 2 x 0.05 + 1 = 1.1 per m/s: 2 x 5 M x 1.1 x 2.
        {"sinking at 2 m/s: the quadratic term", 0.0f, 0.0f, -2.0f, 0.0f, 0.0f, 22.0f, 0.0f},
        // cf = 4 x 0.0025 and nothing quadratic: 2 x 5 M x 0.01, astern.
        {"ahead at 4 m/s: LFwd only", 0.0f, 0.0f, 0.0f, 4.0f, 0.0f, 0.0f, -0.1f},
        // cs = 9 x 0.01 + 3 x 0.05 = 0.24: 2 x 5 M x 0.24.
        {"sideways at 3 m/s", 0.0f, 3.0f, 0.0f, 0.0f, -2.4f, 0.0f, 0.0f},
        // Heeled: pv = up - 2 side, world y 0.866 - 1 < 0, so down: N and L although it rises
        // along the mast. Up: -2 x 5 M (w N + L) = -10 M (0.05 sqrt 5 + 1); side: 2 x 5 M x 2
        // (w NSide + LSide) = 20 M (0.01 sqrt 5 + 0.05).
        {"heeled, up the mast but down in the world", 0.5235988f, -2.0f, 1.0f, 0.0f,
         20.0f * (0.01f * w5 + 0.05f), -10.0f * (0.05f * w5 + 1.0f), 0.0f},
        // The mirror: pv = 2 side - up, world y > 0, so up: NFel and LFel although it sinks along
        // the mast.
        {"heeled, down the mast but up in the world", 0.5235988f, 2.0f, -1.0f, 0.0f,
         -20.0f * (0.01f * w5 + 0.05f), 10.0f * (0.2f * w5 + 0.4f), 0.0f},
        // cu = 900 x 0.05 + 30 = 75 would take 5 M x 75 x 0.05 / M = 18.75 of each point's 30
        // m/s; held to 15 = 30 / 2, a force of 15 M / 0.05 = 300 M each.
        {"dropping at 30 m/s: held to 1/n", 0.0f, 0.0f, -30.0f, 0.0f, 0.0f, 600.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cMatrix4 pose = Pose(c.roll, 0.0f, -30.0f);
        const cVector3 side = pose.Axis(0), up = pose.Axis(1), fwd = pose.Axis(2);
        Dyn::Vec3 force, torque;
        StepForces(pose, side * c.vSide + up * c.vUp + fwd * c.vFwd, {}, force, torque);
        const cVector3 drag = Row(force) - cVector3{0.0f, 30.0f * M, 0.0f};
        const float tolerance = 1e-4f * M;
        EXPECT_NEAR(cVector3::Dot(drag, side), c.dSide * M, tolerance);
        EXPECT_NEAR(cVector3::Dot(drag, up), c.dUp * M, tolerance);
        EXPECT_NEAR(cVector3::Dot(drag, fwd), c.dFwd * M, tolerance);
        // Two equal forces at opposite points: no torque.
        EXPECT_NEAR(Row(torque).Length(), 0.0f, 1e-3f * M);
    }
}

// The hull floats where its points carry its weight. Each of the 20 points weighs M0 / 9 per
// metre (M0 the mass they were drawn for) and carries (M0 / 9) v(d) with v(d) = d (d / 9 + 0.5)
// at immersion d = 4 - y (deck 5 above the origin at y): a mass M settles where 20 (M0 / 9) v(d)
// = 10 M, v(d) = 4.5 M / M0. M = M0: d = 4.5, y = -0.5. M = 2 M0: d^2 + 4.5 d - 81 = 0, d =
// 7.02702, y = -3.02702. M = M0 / 2: d^2 + 4.5 d - 20.25 = 0, d = 2.78115, y = 1.21885.
TEST_F(HullForcesTest, AHullSettlesAtTheDraughtItsMassAndPointsGive) {
    struct Case {
        float massFactor;
        float height;
    };
    const float drawnFor = shipClass->mass;
    for (const Case c : {Case{1.0f, -0.5f}, Case{2.0f, -3.02702f}, Case{0.5f, 1.21885f}}) {
        SCOPED_TRACE(c.massFactor);
        shipClass->mass = drawnFor * c.massFactor;
        Launch({0.0f, 1.0f, 0.0f});
        Run(40.0f);
        EXPECT_NEAR(Position().y, c.height, 0.01f);
        EXPECT_NEAR(ship->GetWorldMatrix().Axis(2).y, 0.0f, 1e-4f);
        EXPECT_NEAR(ship->GetWorldMatrix().Axis(0).y, 0.0f, 1e-4f);
        EXPECT_NEAR(ship->hull->GetVelocity().Length(), 0.0f, 1e-3f);
    }
}

// A push on a hull at rest: with the quadratic drag taken out the motion is linear. Pitch: the
// points' lift changes by (M / 9) 1.5 per metre (v'(4.5) = 1.5), each at its z, a stiffness K =
// 1.5 (M / 9) 2 sum z^2 = 3395.06 M (the ten z from -50 to 50 give sum z^2 = 10185.2); the
// vertical drag of each point, scale L pv = (M / 20) 0.5 10 pv = 0.25 M z omega, damps with c =
// 0.25 M 20370.4 = 5092.6 M; the inertia is I = M / 12 (9^2 + 100^2) = 840.08 M. Roll: K = 1.5
// (M / 9) 20 x 25 = 83.333 M, c = 0.25 M 500 = 125 M, I = M / 12 (10^2 + 9^2) = 15.083 M. Both
// are overdamped (c^2 > 4 K I). Stepped as the scene steps, every 0.05 s omega += -(c omega +
// K theta) / I 0.05 and then theta += omega 0.05, a push of 0.02 rad/s peaks at 0.0019374 rad
// in pitch and 0.0012384 in roll, and leaves 0.00031141 and 0.00019128 after 3 s.
TEST_F(HullForcesTest, APushedHullSwingsBackWithoutOvershootAndStops) {
    sHullPhysicsSet& s = ShipSet();
    s.n = s.nFel = 0.0f;
    s.l = s.lFel = 1.0f;
    struct Case {
        const char* name;
        // The push about the side axis (pitch) or the forward axis (roll).
        bool pitch;
        float peak, atThree;
    };
    for (const Case& c : {Case{"pitch", true, 0.0019374f, 0.00031141f}, Case{"roll", false, 0.0012384f, 0.00019128f}}) {
        SCOPED_TRACE(c.name);
        Launch();
        // An angular velocity about +side turns the bow down; about +fwd, the +x side up.
        const cVector3 axis = c.pitch ? Side() : Fwd();
        ship->hull->SetAngularVelocity(axis * 0.02f);
        const auto angle = [&] { return c.pitch ? -Fwd().y : Side().y; };
        float peak = 0.0f, lowest = 0.0f;
        for (int32_t i = 0; i < 60; ++i) {
            Run(kStep);
            peak = std::max(peak, angle());
            lowest = std::min(lowest, angle());
        }
        EXPECT_NEAR(peak, c.peak, 0.02f * c.peak);
        EXPECT_NEAR(angle(), c.atThree, 0.03f * c.atThree);
        // No swing past level.
        EXPECT_GT(lowest, -0.02f * c.peak);
        Run(12.0f);
        EXPECT_LT(std::fabs(angle()), 2e-6f);
        EXPECT_LT(ship->hull->GetAngularVelocity().Length(), 1e-5f);
    }
}

// Water in one compartment pulls the hull down and over toward it. 0.02 M of water at the +x bow
// compartment's point (10, 0, 50) weighs 0.2 M: with the heave stiffness 20 (M / 9) 1.5 = 3.333 M
// per metre the hull sinks 0.06 m; its moment 0.2 M x 50 = 10 M against the pitch stiffness
// 3395.06 M trims the bow down by 0.0029454 rad; its moment 0.2 M x 10 = 2 M against the roll
// stiffness 83.333 M lists the +x side down by 0.024 rad. (To first order: the list and trim
// lift the hull by a few millimetres more.)
TEST_F(HullForcesTest, WaterInTheBowCompartmentTrimsAndListsTowardIt) {
    MDestroyerShip& s = Launch();
    // Half the hit points lost and no repair: the bound on the water (0.5 x 0.8 x M) is far away.
    s.hp = 500.0f;
    s.damageControl.SetBodyRepairEnabled(false);
    s.leakManager.water[5] = 0.02f * M;
    Run(25.0f);
    EXPECT_NEAR(Position().y, -0.56f, 0.005f);
    EXPECT_NEAR(std::asin(Fwd().y), -0.0029454f, 0.0029454f * 0.03f);
    EXPECT_NEAR(std::asin(Side().y), -0.024f, 0.024f * 0.03f);
    EXPECT_FLOAT_EQ(s.leakManager.GetTotalWater(), 0.02f * M);
}

// The compartments of the destroyer: its reserve buoyancy is 20 points x (M / 9) x 2 x 4.5 - 10 M
// = 10 M (depth over draught 9 / 4.5 = 2, Kitevo 1), the base of the capacity M; fullLeak = 2 x
// 0.8 x M / 60; a hit's damage over damageToDeath 200 raised to the exponent log(sqrt D) / log 2
// gives the share of fullLeak (D = DologSzorzo: 4 gives 1, 16 gives 2).
TEST_F(HullForcesTest, LeaksFindTheirCompartmentAndFollowTheLeakLaw) {
    MDestroyerShip& s = Launch();
    s.deadMeat = true;
    MLeakManager& leaks = s.leakManager;
    EXPECT_NEAR(s.hull->GetReserveBuoyancy(), 10.0f * M, 1e-4f * M);
    EXPECT_NEAR(leaks.capacityBase, M, 1e-4f * M);
    const float fullLeak = 2.0f * 0.8f * M / 60.0f;
    EXPECT_NEAR(leaks.fullLeak, fullLeak, 1e-4f * fullLeak);
    // 0.01 M is below fullLeak, which becomes the most a compartment takes in.
    EXPECT_NEAR(leaks.maxLeakRate, fullLeak, 1e-4f * fullLeak);

    struct Place {
        cVector3 local;
        int32_t compartment;
    };
    // Bands of 100 / 3 from the stern; the +x side is 3 up.
    for (const Place& p : {Place{{3, 0, 40}, 5}, Place{{-3, 0, -40}, 0}, Place{{0, 0, 10}, 1}, Place{{2, 0, 80}, 5},
                           Place{{2, 0, -80}, 3}, Place{{-4, 2, 0}, 1}}) {
        leaks.Clear();
        leaks.Update(0.0f);
        leaks.AddLeakAtLocal(10.0f, p.local);
        for (int32_t i = 0; i < MLeakManager::kCount; ++i)
            EXPECT_EQ(leaks.leak[static_cast<size_t>(i)] > 0.0f, i == p.compartment) << p.compartment << " " << i;
    }

    struct Law {
        float dologSzorzo;
        std::vector<float> hits;
        float share;
    };
    for (const Law& c : {Law{4.0f, {100.0f}, 0.5f}, Law{4.0f, {100.0f, 100.0f}, 1.0f}, Law{16.0f, {100.0f}, 0.25f},
                         Law{16.0f, {100.0f, 100.0f}, 1.0f}, Law{16.0f, {50.0f, 50.0f}, 0.25f}}) {
        GetShipGlobals()->water.dologSzorzo = c.dologSzorzo;
        leaks.Init(&s);
        leaks.Update(0.0f);
        for (float hit : c.hits)
            leaks.AddLeakAtLocal(hit, {3, 0, 40});
        EXPECT_NEAR(leaks.GetTotalLeak(), c.share * fullLeak, 1e-4f * fullLeak) << c.dologSzorzo << " " << c.hits.size();
    }

    // A dead ship fills at its leak rate: fullLeak for one second, then without a bound.
    GetShipGlobals()->water.dologSzorzo = 4.0f;
    leaks.Init(&s);
    leaks.Update(0.0f);
    leaks.AddLeakAtLocal(200.0f, {3, 0, 40});
    for (int32_t i = 0; i < 20; ++i)
        leaks.Update(kStep);
    EXPECT_NEAR(leaks.GetTotalWater(), fullLeak, 1e-3f * fullLeak);
    EXPECT_NEAR(leaks.water[5], fullLeak, 1e-3f * fullLeak);
    // Its weight's moment about the origin at (10, 0, 50) of the level hull: (10 w 50, 0, -10 w 10).
    const cVector3 torque = leaks.GetWaterTorque();
    EXPECT_NEAR(torque.x, 500.0f * leaks.water[5], 1e-4f * torque.x);
    EXPECT_NEAR(torque.z, -100.0f * leaks.water[5], 1e-4f * torque.x);

    // Alive at three quarters of its hit points it holds at most 0.25 x 0.8 x M, and reaching
    // that closes every leak.
    s.deadMeat = false;
    s.hp = 750.0f;
    leaks.water[5] = 0.5f * M;
    leaks.Update(kStep);
    EXPECT_NEAR(leaks.GetTotalWater(), 0.2f * M, 1e-4f * M);
    EXPECT_FLOAT_EQ(leaks.leak[5], 0.0f);
}

// The thrust drives the horizontal forward speed s toward the order a (times 1 - |f.y|) by at
// most one step's acceleration: twice MaxAccel (1) when braking below 3 m/s, the braking value
// (Retardation 2, times ((StopSpdMul - 1) stopBoost + 1)) when braking ahead or from astern,
// MaxAccel otherwise.
TEST_F(HullForcesTest, ThrustMovesTheForwardSpeedByTheRightAcceleration) {
    GetShipGlobals()->avoidanceCheat.stopSpdMul = 2.0f;
    struct Case {
        const char* name;
        float pitch, speed, order, stopBoost;
        float after;
    };
    const Case cases[] = {
        {"stopping from 2 m/s: 2 MaxAccel", 0.0f, 2.0f, 0.0f, 0.0f, 2.0f - 2.0f * 0.05f},
        {"stopping from 10 m/s: braking", 0.0f, 10.0f, 0.0f, 0.0f, 10.0f - 2.0f * 0.05f},
        {"ahead from astern: braking", 0.0f, -5.0f, 10.0f, 0.0f, -5.0f + 2.0f * 0.05f},
        {"ahead from 1 m/s: MaxAccel", 0.0f, 1.0f, 10.0f, 0.0f, 1.0f + 1.0f * 0.05f},
        {"faster astern: MaxAccel", 0.0f, -5.0f, -10.0f, 0.0f, -5.0f - 1.0f * 0.05f},
        {"within a step: the order", 0.0f, 2.98f, 3.0f, 0.0f, 3.0f},
        {"stop boost 0.5: 1.5 x braking", 0.0f, 10.0f, 0.0f, 0.5f, 10.0f - 1.5f * 2.0f * 0.05f},
        // Bow 30 degrees up: the order 15 reaches 7.5 only, so 7.6 brakes to it.
        {"bow 30 degrees up: half the order", -0.5235988f, 7.6f, 15.0f, 0.0f, 7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        ship->stopBoost = c.stopBoost;
        ship->hull->SetTransform(Pose(0.0f, c.pitch, -0.5f));
        ASSERT_GE(Fwd().y, 0.0f);
        // Horizontal along the heading, with a vertical part that must stay.
        ship->hull->SetVelocity({0.0f, 0.3f, c.speed});
        ship->hull->ApplyThrust(c.order, kStep);
        const cVector3 v = ship->hull->GetVelocity();
        EXPECT_NEAR(v.z, c.after, 1e-5f);
        EXPECT_NEAR(v.y, 0.3f, 1e-6f);
        EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    }
}

// The yaw rate the rudder asks for: -MaxRotAngle / m(|s|) s rudder with s the forward speed over
// MaxSpeed (15) and m the shipped multiplier curve (0, 1.5), (0.5, 1.2), (1, 1); a positive order
// turns the heading down (to port). The rudder moves toward its order by 0.5 per second, the yaw
// rate toward its target by at most 2 rad/s^2; pitch and roll rates are kept.
TEST_F(HullForcesTest, SteeringSetsTheYawRateOfTheTurnTable) {
    struct Case {
        const char* name;
        float speed, rudderBefore, order, maxRotAngle;
        float yaw;
    };
    const Case cases[] = {
        {"full speed, full port", 15.0f, 1.0f, 1.0f, 0.1f, -0.1f},
        // m(0.5) = 1.2: 0.1 / 1.2 x 0.5.
        {"half speed, full port", 7.5f, 1.0f, 1.0f, 0.1f, -0.1f / 1.2f * 0.5f},
        // m(0.25) = 1.35: 0.1 / 1.35 x 0.25.
        {"quarter speed, full starboard", 3.75f, -1.0f, -1.0f, 0.1f, 0.1f / 1.35f * 0.25f},
        // m(0.75) = 1.1: 0.1 / 1.1 x 0.75 x 0.5.
        {"three quarters, half port", 11.25f, 0.5f, 0.5f, 0.1f, -0.1f / 1.1f * 0.75f * 0.5f},
        {"astern at half speed, full port", -7.5f, 1.0f, 1.0f, 0.1f, 0.1f / 1.2f * 0.5f},
        // The rudder only reaches 0.5 x 0.05 of its order in the step.
        {"full speed, rudder just put over", 15.0f, 0.0f, 1.0f, 0.1f, -0.1f * 0.025f},
        // The turn rate 0.5 is reached at 2 rad/s^2: 0.1 in one step.
        {"a fast turner", 15.0f, 1.0f, 1.0f, 0.5f, -0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shipClass->maxRotAngle = c.maxRotAngle;
        Launch();
        ship->hull->SetForwardSpeed(c.speed);
        ship->hull->rudder = c.rudderBefore;
        ship->hull->SetAngularVelocity(Side() * 0.03f + Fwd() * -0.02f);
        ship->hull->ApplySteering(c.order, kStep);
        const cVector3 w = ship->hull->GetAngularVelocity();
        EXPECT_NEAR(cVector3::Dot(w, Up()), c.yaw, 1e-6f);
        EXPECT_NEAR(cVector3::Dot(w, Side()), 0.03f, 1e-6f);
        EXPECT_NEAR(cVector3::Dot(w, Fwd()), -0.02f, 1e-6f);
    }
}

// The turning values of the class: turnDistance = MaxSpeed / MaxRotAngle = 15 / 0.1 = 150, turnTime
// = MaxRotAngle / MaxRotAngleChangeRatio / 2 = 1; the radius at a speed ratio is turnDistance times
// the multiplier there, the curve clamped past its ends; a ship's full-speed radius takes the
// max-speed multiplier, a torpedo boat's none.
TEST_F(HullForcesTest, TurnRadiiFollowTheMultiplierCurve) {
    EXPECT_FLOAT_EQ(shipClass->turnDistance, 150.0f);
    EXPECT_FLOAT_EQ(shipClass->turnTime, 1.0f);
    struct Case {
        float ratio, multiplier;
    };
    for (const Case c : {Case{0.0f, 1.5f}, Case{0.25f, 1.35f}, Case{0.5f, 1.2f}, Case{0.75f, 1.1f}, Case{1.0f, 1.0f},
                         Case{1.5f, 1.0f}}) {
        EXPECT_NEAR(shipClass->GetTurnMultiplier(c.ratio), c.multiplier, 1e-6f) << c.ratio;
        EXPECT_NEAR(shipClass->GetTurnRadiusAt(c.ratio), 150.0f * c.multiplier, 1e-3f) << c.ratio;
    }
    GetShipGlobals()->navigator.turnMultiplierMaxSpeed = {1.0f, 0.9f};
    EXPECT_NEAR(shipClass->GetTurnRadius(), 135.0f, 1e-3f);
    MTorpedoBoat boat;
    boat.maxSpeed = 15.0f;
    boat.maxRotAngle = 0.1f;
    boat.maxRotAngleChangeRatio = 0.05f;
    boat.Validate();
    EXPECT_NEAR(boat.GetTurnRadius(), 150.0f, 1e-3f);
    // Two equal ratios: the segment's first multiplier.
    GetShipGlobals()->navigator.turnMultiplierMaxSpeed = {0.5f, 0.7f};
    EXPECT_NEAR(shipClass->GetTurnMultiplier(0.8f), 1.2f, 1e-6f);
}

// The navigator's turn boost b raises a rate r below TurnSpdLimit by b min(|r|, (limit - |r|)
// TurnSpdMul), away from 0; it follows the time left from above at once and from below by 2 per
// second.
TEST_F(HullForcesTest, TheTurnBoostRaisesSlowTurnsOnly) {
    MDestroyerShip& s = Launch();
    GetShipGlobals()->avoidanceCheat.turnSpdLimit = 5.0f;
    GetShipGlobals()->avoidanceCheat.turnSpdMul = 0.6f;
    struct Case {
        float boost, rate, boosted;
    };
    for (const Case c : {Case{1.0f, 1.0f, 2.0f}, Case{1.0f, -1.0f, -2.0f}, Case{1.0f, 5.0f, 5.0f},
                         Case{1.0f, 4.0f, 4.6f}, Case{0.5f, 1.0f, 1.5f}, Case{0.0f, 1.0f, 1.0f}}) {
        s.turnBoost = c.boost;
        EXPECT_NEAR(s.ApplyTurnBoost(c.rate), c.boosted, 1e-6f) << c.boost << " " << c.rate;
    }
    s.turnBoost = 0.0f;
    s.turnBoostTime = 0.3f;
    for (float level : {0.1f, 0.2f, 0.15f}) {
        Run(kStep);
        EXPECT_NEAR(s.turnBoost, level, 1e-6f);
    }
}

// A launch from a yard lasts five steps and ends with the message that ends it everywhere; a
// script's turbo runs the rest of the step on the unit's own time (1 s of cooldown: 0.2 s a step
// at 4 times, 0.05 s at 1, and a slowing factor slows it).
TEST_F(HullForcesTest, AYardLaunchEndsInItsFifthStepAndATurboRunsTheShipsOwnTime) {
    MDestroyerShip& s = Launch();
    s.shipYardLaunch = 5;
    for (int32_t step = 1; step <= 5; ++step) {
        MNetEntity::lastPostedType = MT_INVALID;
        Run(kStep);
        EXPECT_EQ(s.shipYardLaunch, 5 - step);
        EXPECT_EQ(MNetEntity::lastPostedType.load() == MT_VEHICLE_SHIPYARD_LAUNCH, step == 5) << step;
    }
    MNetEntity::lastPostedType = MT_INVALID;
    Run(kStep);
    EXPECT_NE(MNetEntity::lastPostedType.load(), MT_VEHICLE_SHIPYARD_LAUNCH) << "once";
    for (const auto& [factor, left] : {std::pair{4.0f, 0.8f}, std::pair{1.0f, 0.95f}, std::pair{0.5f, 0.975f}}) {
        s.turboFactor = factor;
        s.landingShipCooldown = 1.0f;
        Run(kStep);
        EXPECT_NEAR(s.landingShipCooldown, left, 1e-5f) << factor;
    }
}

// Driven by its helm, a ship at speed with its rudder to port turns its heading down at the rate
// of the table (the water's drag on the turning hull takes a little of it between two steps).
TEST_F(HullForcesTest, ARudderToPortTurnsTheShipToPort) {
    struct Case {
        float thrust, rudder;
        float rate;
    };
    for (const Case c : {Case{1.0f, 1.0f, -0.1f}, Case{1.0f, -0.5f, 0.05f}, Case{0.5f, 1.0f, -0.1f / 1.2f * 0.5f}}) {
        SCOPED_TRACE(c.rudder);
        MDestroyerShip& s = Launch();
        // At the helm: the navigator leaves it alone.
        s.playerControl = true;
        s.helm.SetThrustAll(c.thrust);
        Run(30.0f);
        s.helm.SetToTurnAll(c.rudder);
        Run(5.0f);
        // The rate the steering sets, read before the scene moves the body.
        s.StepTransform(kStep);
        s.StoreTransform();
        s.Step(kStep);
        EXPECT_NEAR(cVector3::Dot(s.hull->GetAngularVelocity(), Up()), c.rate, 2e-3f * std::fabs(c.rate));
        scene->Simulate(kStep);
        const float before = std::atan2(Fwd().x, Fwd().z);
        Run(2.0f);
        const float turned = std::atan2(Fwd().x, Fwd().z) - before;
        EXPECT_NEAR(turned / 2.0f, c.rate, 0.1f * std::fabs(c.rate));
    }
}

// A remote ship is bent toward its last sync: one second ahead, the sync's point (10 m ahead of
// the own prediction) pulls with 0.8 of the gap, and half the heading gap goes into the yaw rate.
TEST_F(HullForcesTest, NetSyncBendsTheRemoteShipTowardTheSync) {
    MDestroyerShip& s = Launch();
    s.hull->SetVelocity({0.0f, 0.0f, 5.0f});
    // Own prediction: z 0 + 5 = 5; the sync's: 10 + 5 = 15, heading 0.2.
    s.hull->SetNetSync({0.0f, 5.0f, 0.0f, 10.0f, 0.2f, 0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(s.hull->netSync[7], 8.0f, 1e-5f);
    EXPECT_NEAR(s.hull->GetVelocity().z, 13.0f, 1e-5f);
    EXPECT_NEAR(s.hull->GetAngularVelocity().y, 0.1f, 1e-6f);
    // A step later the sync has moved 0.25 on: 15.25 against 0 + 13, and the heading gap 0.2 -
    // 0.1 is halved again.
    s.hull->ApplyNetSync(false);
    EXPECT_NEAR(s.hull->netSync[7], 0.8f * 2.25f, 1e-5f);
    EXPECT_NEAR(s.hull->GetVelocity().z, 13.0f + 1.8f, 1e-5f);
    EXPECT_NEAR(s.hull->GetAngularVelocity().y, 0.15f, 1e-6f);
}

// A torpedo boat (mass below 100: the "TBoat" set). At 10 m/s of its 20, level at its waterline:
// its last point (bow, d / S = 0.5) planes with U = Width 4 x Length 20 x 0.5 x 10 = 400, a torque
// of Length / 2 x 400 = 4000 lifting the bow (about -side); the rudder banks it with fwd (1 - 0)
// x 0.5 x toTurn x TBoatNyomatekSzorzo x 50^2 / 10000.
TEST_F(HullForcesTest, ATorpedoBoatPlanesAndBanksInItsTurn) {
    cRefPtr<MTorpedoBoat> boatClass;
    boatClass.Attach(new MTorpedoBoat());
    MTorpedoBoat& c = *boatClass.Get();
    c.length = 20.0f;
    c.width = 4.0f;
    c.height = 3.0f;
    c.mass = 50.0f;
    c.maxSpeed = 20.0f;
    c.maxAccel = 2.0f;
    c.retardation = 2.0f;
    c.maxRotAngle = 0.3f;
    c.maxRotAngleChangeRatio = 0.3f;
    c.hullSegments = 4;
    c.BuildBuoyancyPoints({{0, 5, -10}, {0, 5, 10}}, {{0, -4, 10}, {0, -4, -10}}, 0.5f);
    ASSERT_TRUE(c.Validate());
    const float nyomatek = GetShipGlobals()->physics.tBoatNyomatekSzorzo;
    struct Case {
        const char* name;
        float speed, toTurn;
        bool dead;
        float lift, bank;
    };
    const Case cases[] = {
        {"ahead, rudder amidships", 10.0f, 0.0f, false, 4000.0f, 0.0f},
        {"ahead, rudder half over", 10.0f, 0.5f, false, 4000.0f, 0.5f * 0.5f * nyomatek * 0.25f},
        {"astern: no planing", -10.0f, -1.0f, false, 0.0f, 0.5f * -1.0f * nyomatek * 0.25f},
        {"dead", 10.0f, 1.0f, true, 0.0f, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto boat = std::make_unique<MShip>(14, true, 0);
        boat->SetVehicleClass(boatClass.Get());
        cMatrix4 pose;
        pose.SetTranslation({0.0f, -0.5f, 0.0f});
        boat->SetLocalMatrix(pose);
        boat->maxSpeed = c.maxSpeed;
        boat->maxHP = boat->hp = 100.0f;
        boat->active = true;
        boat->CreateHull(scene.get());
        ASSERT_EQ(boat->hull->PhysicsSetIndex(), 1);
        boat->deadMeat = k.dead;
        boat->helm.toTurn = k.toTurn;
        boat->hull->SetVelocity({0.0f, 0.0f, k.speed});
        Dyn::Body& body = *boat->hull->GetBody();
        body.SetForce({});
        body.SetTorque({});
        boat->hull->Step(kStep);
        const Dyn::Vec3 torque = body.GetMotion()->torque;
        const float tolerance = 1e-3f * (4000.0f + std::fabs(k.bank));
        EXPECT_NEAR(-torque.x, k.lift, tolerance);
        EXPECT_NEAR(torque.z, k.bank, tolerance);
        boat->hull->RemoveBody();
    }
}

// A torpedo boat pitched 20 degrees nose up has its pitch rate turned back by (0.349 - 0.262) x 10
// dt each step; within 15 degrees it is left alone.
TEST_F(HullForcesTest, ATorpedoBoatsPitchIsHeldWithinFifteenDegrees) {
    shipClass->mass = 50.0f;
    auto boat = std::make_unique<MShip>(14, true, 0);
    boat->SetVehicleClass(shipClass.Get());
    boat->maxSpeed = 15.0f;
    boat->CreateHull(scene.get());
    struct Case {
        float pitch, rate;
    };
    for (const Case c : {Case{-0.3490659f, (0.3490659f - 0.2617994f) * 10.0f * kStep},
                         Case{0.3490659f, -(0.3490659f - 0.2617994f) * 10.0f * kStep}, Case{-0.25f, 0.0f}}) {
        boat->hull->SetTransform(Pose(0.0f, c.pitch, -0.5f));
        boat->hull->SetAngularVelocity({});
        boat->hull->ApplySteering(0.0f, kStep);
        const Dyn::Matrix34& m = boat->hull->GetBody()->GetTransform();
        EXPECT_NEAR(Dyn::Dot(boat->hull->GetBody()->GetAngularVelocity(), m.rotation.r0), c.rate, 1e-6f) << c.pitch;
    }
    boat->hull->RemoveBody();
}

} // namespace

namespace {

// A stand-in for a ship's late step and a gunner aboard it, in list 0 of the world step: it thrusts
// its own hull toward 10 m/s and loses 10 hit points, as the ship's late step and its explosion
// events do, and notes the other ship's velocity and hit points, as a gunner leading its shot and
// a navigator weighing its target read them.
class cThrustAndWatch : public SEntity {
public:
    class cNode : public cPriorityList {
    public:
        explicit cNode(cThrustAndWatch* owner) : cPriorityList(owner, 0), owner(owner) {}
        void AdvanceLate(float dt) override {
            owner->own->hull->ApplyThrust(10.0f, dt);
            owner->own->hp -= 10.0f;
            owner->other->GetVelocity(owner->seenVelocity);
            owner->seenHitPoints = owner->other->hull->SharedHitPoints();
        }
        cThrustAndWatch* owner;
    };
    cThrustAndWatch(MShip* own, MShip* other) : own(own), other(other) {}
    MShip* own;
    MShip* other;
    cVector3 seenVelocity;
    float seenHitPoints = 0.0f;
    cNode node{this};
};

} // namespace

// Two ships at 4 and 6 m/s with 1,000 hit points each thrust in the late pass (MaxAccel 1: +0.05
// m/s a step) and lose 10 hit points while each reads the other's velocity and hit points. Inside the batch each sees the other as it stood before the batch, in
// either list order and on one, two, four or eight workers: in the first step 6 and 4, in the
// second 6.05 and 4.05, with 1,000 and then 990 hit points. Outside a batch both are read as they
// are.
TEST_F(HullForcesTest, ShipsReadEachOthersMotionAsPublishedBeforeTheBatch) {
    for (const int32_t participants : {1, 2, 4, 8})
        for (const bool aFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << participants << " participants, ship A first: " << aFirst);
            MDestroyerShip& a = Launch({0.0f, -0.5f, 0.0f});
            std::unique_ptr<MDestroyerShip> shipA = std::move(ship);
            MDestroyerShip& b = Launch({200.0f, -0.5f, 0.0f});
            a.hull->SetForwardSpeed(4.0f);
            b.hull->SetForwardSpeed(6.0f);
            auto watchA = std::make_unique<cThrustAndWatch>(&a, &b);
            auto watchB = std::make_unique<cThrustAndWatch>(&b, &a);
            (aFirst ? watchA : watchB)->Activate();
            (aFirst ? watchB : watchA)->Activate();
            AddPendingUpdateNodes();
            std::unique_ptr<cWorkerPool> pool;
            if (participants > 1) pool = std::make_unique<cWorkerPool>(participants - 1);
            SetWorldJobPool(pool.get());
            GetWorldClock().multiThreaded = participants > 1;
            for (int32_t step = 1; step <= 2; ++step) {
                // Each watcher alone costs a grain, so that the late pass spreads them.
                watchA->node.passCosts[2] = watchB->node.passCosts[2] = kStepGrain;
                RunStepPasses();
                const float sinceA = 4.0f + 0.05f * static_cast<float>(step - 1);
                const float sinceB = 6.0f + 0.05f * static_cast<float>(step - 1);
                EXPECT_NEAR(watchA->seenVelocity.z, sinceB, 1e-5f) << "step " << step;
                EXPECT_NEAR(watchB->seenVelocity.z, sinceA, 1e-5f) << "step " << step;
                EXPECT_NEAR(watchB->seenVelocity.x, 0.0f, 1e-6f);
                const float hitPoints = 1000.0f - 10.0f * static_cast<float>(step - 1);
                EXPECT_EQ(watchA->seenHitPoints, hitPoints);
                EXPECT_EQ(watchB->seenHitPoints, hitPoints);
            }
            cVector3 live;
            a.GetVelocity(live);
            EXPECT_NEAR(live.z, 4.1f, 1e-5f);
            b.GetVelocity(live);
            EXPECT_NEAR(live.z, 6.1f, 1e-5f);
            EXPECT_EQ(b.hull->SharedHitPoints(), 980.0f);
            watchA.reset();
            watchB.reset();
            SetWorldJobPool(nullptr);
            GetWorldClock().multiThreaded = true;
            shipA.reset();
            ship.reset();
        }
}

namespace {

// A torpedo boat heavy enough to roll (the demo's: 2,100 t, 106 x 10.5 m, only 3 m high, so its
// roll inertia M / 12 (10.5^2 + 3^2) is small). At full speed with the rudder hard over the light
// boats' law gives c toTurn 30000 M^2 / 10000 = 1.3e13 Nm, which spun it at 28,000 rad/s after one
// step and made its position NaN within three seconds. The torque is held to a tenth of its weight
// at its beam, M 10 x 10.5 x 0.1 = 2.205e7 Nm: against the roll stiffness of its twenty points,
// 20 (M 10 0.5 / 4.5 / 10) 1.5 x 5.25^2 = 91.9 M per radian, it leans about 0.1 rad into the turn
// and keeps floating.
TEST_F(HullForcesTest, AHeavyTorpedoBoatBanksInItsTurnWithoutCapsizing) {
    cRefPtr<MTorpedoBoat> boatClass;
    boatClass.Attach(new MTorpedoBoat());
    MTorpedoBoat& c = *boatClass.Get();
    c.length = 106.0f;
    c.width = 10.5f;
    c.height = 3.0f;
    c.mass = 2100000.0f;
    c.maxSpeed = 20.0f;
    c.maxAccel = 1.5f;
    c.retardation = 2.0f;
    c.maxRotAngle = 0.12f;
    c.maxRotAngleChangeRatio = 0.08f;
    c.hullSegments = 10;
    c.BuildBuoyancyPoints({{0, 5, -53}, {0, 5, 53}}, {{0, -4, 53}, {0, -4, -53}}, 0.5f);
    ASSERT_TRUE(c.Validate());
    auto boat = std::make_unique<MShip>(14, true, 0);
    boat->SetVehicleClass(boatClass.Get());
    cMatrix4 pose;
    pose.SetTranslation({0.0f, -0.5f, 0.0f});
    boat->SetLocalMatrix(pose);
    boat->maxSpeed = c.maxSpeed;
    boat->maxHP = boat->hp = 100.0f;
    boat->active = true;
    boat->CreateHull(scene.get());
    boat->CreateCommandPart();
    boat->StoreTransform();
    ASSERT_EQ(boat->hull->PhysicsSetIndex(), 0);

    // Level at full speed, rudder hard over: the bank torque alone about the forward axis.
    boat->helm.toTurn = 1.0f;
    boat->hull->SetVelocity({0.0f, 0.0f, 20.0f});
    Dyn::Body& body = *boat->hull->GetBody();
    body.SetForce({});
    body.SetTorque({});
    boat->hull->Step(kStep);
    EXPECT_NEAR(body.GetMotion()->torque.z, 2.205e7f, 2.205e4f);

    float lean = 0.0f;
    for (int32_t i = 0; i < 600; ++i) {
        boat->helm.toTurn = 1.0f;
        boat->StepTransform(kStep);
        boat->StoreTransform();
        boat->GetUpdateCallback()->RunCallbacks(kStep);
        boat->Step(kStep);
        scene->Simulate(kStep);
        lean = std::max(lean, std::fabs(boat->GetWorldMatrix().Axis(0).y));
    }
    const cVector3 at = boat->hull->GetPosition();
    ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    // Still afloat near its waterline, leaning into the turn but far from over.
    EXPECT_NEAR(at.y, -0.5f, 1.0f);
    EXPECT_GT(lean, 0.05f);
    EXPECT_LT(lean, 0.2f);
    boat->hull->RemoveBody();
}

} // namespace
