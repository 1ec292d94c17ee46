// A destroyer-like hull on a flat sea at height 0: it settles at its waterline, runs at full
// thrust and turns at its class's rate, with the shipped tuning table.
#include "ShipFixture.h"
#include "physics/dynamics/Body.h"
#include "units/Formation.h"
#include "world/PowerupManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr float kStep = 0.05f;

class ShipMotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("Scripts/datatables/ShipGlobals.lua", ShippedShipTuning());
        DestroyShipGlobals();
        GetShipGlobals();
        scheduler.Init(1);
        scene = std::make_unique<Dyn::Scene>(Dyn::SceneDesc{}, scheduler);
        shipClass.Attach(new MDestroyer());
        MDestroyer& c = *shipClass.Get();
        SetUpTestDestroyerClass(c);
        ASSERT_TRUE(c.Validate());
    }
    void TearDown() override {
        ship.reset();
        scene.reset();
        DestroyShipGlobals();
    }

    // A ship with its origin at the height, heading along +z.
    void Launch(float height) {
        ship = std::make_unique<MDestroyerShip>();
        ship->SetVehicleClass(shipClass.Get());
        cMatrix4 pose;
        pose.SetTranslation({0.0f, height, 0.0f});
        ship->SetLocalMatrix(pose);
        ship->maxSpeed = shipClass->maxSpeed;
        ship->CreateHull(scene.get());
        ship->StoreTransform();
    }

    void Run(float seconds) {
        for (int32_t i = 0; i < static_cast<int32_t>(seconds / kStep + 0.5f); ++i) {
            ship->StepTransform(kStep);
            ship->StoreTransform();
            ship->Step(kStep);
            scene->Simulate(kStep);
        }
        ship->StepTransform(kStep);
    }

    cScriptFolder folder;
    Dyn::TaskScheduler scheduler;
    std::unique_ptr<Dyn::Scene> scene;
    cRefPtr<MDestroyer> shipClass;
    std::unique_ptr<MDestroyerShip> ship;
};

} // namespace

TEST_F(ShipMotionTest, DroppedHullSettlesAtItsWaterline) {
    // The buoyancy points carry the whole weight at the design waterline.
    float total = 0.0f;
    for (const ShipBuoyancyPoint& p : shipClass->buoyancyPoints)
        total += p.weight * (p.waterline - p.keel);
    EXPECT_NEAR(total, shipClass->mass * 10.0f, shipClass->mass * 1e-4f);

    Launch(-0.5f + 2.0f);
    Run(30.0f);
    EXPECT_NEAR(ship->GetWorldMatrix().Translation().y, -0.5f, 0.1f);
    EXPECT_NEAR(ship->GetWorldMatrix().Axis(1).y, 1.0f, 1e-3f);
    EXPECT_GT(ship->hull->GetReserveBuoyancy(), 0.0f);
}

TEST_F(ShipMotionTest, FullThrustReachesButNeverPassesMaxSpeed) {
    Launch(-0.5f);
    ship->helm.SetThrustAll(1.0f);
    float highest = 0.0f;
    for (int32_t second = 0; second < 60; ++second) {
        Run(1.0f);
        highest = std::max(highest, ship->GetForwardSpeed());
    }
    EXPECT_NEAR(ship->GetForwardSpeed(), 15.0f, 15.0f * 0.05f);
    EXPECT_LE(highest, 15.0f);
    EXPECT_GT(ship->GetWorldMatrix().Translation().z, 500.0f);
}

TEST_F(ShipMotionTest, FullRudderTurnsAtTheClassRate) {
    Launch(-0.5f);
    ship->helm.SetThrustAll(1.0f);
    Run(30.0f);
    ship->helm.SetToTurnAll(1.0f);
    const float before = ship->heading;
    Run(10.0f);
    const float rate = std::fabs(ship->hull->GetAngularVelocity().y);
    EXPECT_NEAR(rate, std::fabs(ship->GetTurnRate(1.0f)), 0.01f);
    EXPECT_GT(std::fabs(ship->heading - before), 0.3f);
    // The captain camera's motion values: the rate of turn, signed as the heading moves, and the
    // forward speed (taken in the last step, before the scene moved the body on); a wreck has
    // neither.
    EXPECT_NEAR(ship->motionA, ship->hull->GetAngularVelocity().y, 0.01f);
    EXPECT_GT(ship->motionA * (ship->heading - before), 0.0f);
    EXPECT_NEAR(ship->motionB, ship->GetForwardSpeed(), 0.05f);
    EXPECT_GT(ship->motionB, 10.0f);
    ship->hitPoints = 0.0f;
    ship->MakeDeadMeat();
    EXPECT_EQ(ship->motionA, 0.0f);
    EXPECT_EQ(ship->motionB, 0.0f);
    // Without speed the rudder turns nothing.
    EXPECT_FLOAT_EQ(shipClass->GetTurnRate(1.0f, 0.0f, 1.0f), 0.0f);
}

TEST_F(ShipMotionTest, FrozenHullStopsAndTakesNoForce) {
    Launch(1.5f);
    ship->hull->frozen = true;
    ship->hull->SetVelocity({1.0f, 2.0f, 3.0f});
    Run(1.0f);
    EXPECT_FLOAT_EQ(ship->hull->GetVelocity().y, 0.0f);
    EXPECT_NEAR(ship->GetWorldMatrix().Translation().y, 1.5f, 1e-4f);
}

// A script, a formation or the network that places or turns a ship moves its hull's body too:
// the steps that follow keep it where it was put instead of taking it back to the body's pose.
TEST_F(ShipMotionTest, APlacedOrTurnedShipStaysWhereItWasPut) {
    Launch(-0.5f);
    Run(1.0f);
    ship->SetPosition({500.0f, -0.5f, 300.0f});
    EXPECT_FLOAT_EQ(ship->syncTimer, 1.25f);
    Run(1.0f);
    cVector3 at = ship->GetWorldMatrix().Translation();
    EXPECT_NEAR(at.x, 500.0f, 0.5f);
    EXPECT_NEAR(at.z, 300.0f, 0.5f);
    ship->SetHeading(1.0f);
    Run(0.5f);
    EXPECT_NEAR(ship->GetWorldHeading(), 1.0f, 0.01f);
    // The compass heading is the other way round.
    EXPECT_NEAR(ship->heading, -1.0f, 0.01f);
    EXPECT_NEAR(ship->GetWorldMatrix().Translation().x, 500.0f, 0.5f);
    cMatrix4 pose;
    pose.SetTranslation({-200.0f, -0.5f, 100.0f});
    ship->SetTransform(pose);
    Run(1.0f);
    at = ship->GetWorldMatrix().Translation();
    EXPECT_NEAR(at.x, -200.0f, 0.5f);
    EXPECT_NEAR(at.z, 100.0f, 0.5f);
    EXPECT_NEAR(ship->GetWorldHeading(), 0.0f, 0.01f);
}

// A leader that is placed calls its follower into the station it holds beside it; the follower
// itself takes no other point.
TEST_F(ShipMotionTest, APlacedLeaderTakesItsFollowerToItsStation) {
    Launch(-0.5f);
    std::unique_ptr<MDestroyerShip> follower = std::make_unique<MDestroyerShip>();
    follower->SetVehicleClass(shipClass.Get());
    cMatrix4 pose;
    pose.SetTranslation({100.0f, -0.5f, 0.0f});
    follower->SetLocalMatrix(pose);
    follower->maxSpeed = shipClass->maxSpeed;
    follower->CreateHull(scene.get());
    follower->StoreTransform();
    MFormation* formation = MFormation::Create(ship.get());
    ASSERT_NE(formation, nullptr);
    ASSERT_TRUE(formation->AddUnit(follower.get()));
    follower->SetPosition({-3000.0f, 0.0f, -3000.0f});
    EXPECT_NEAR(follower->GetWorldMatrix().Translation().x, 100.0f, 1e-3f);
    ship->SetPosition({1000.0f, -0.5f, 2000.0f});
    const cVector3 at = follower->GetWorldMatrix().Translation();
    EXPECT_NEAR(at.x, 1100.0f, 1.0f);
    EXPECT_NEAR(at.z, 2000.0f, 1.0f);
    // It sails the leader's course, +z.
    EXPECT_NEAR(follower->GetWorldMatrix().Axis(2).z, 1.0f, 1e-3f);
    formation->RemoveUnit(follower.get());
    formation->RemoveUnit(ship.get());
}

// Gunners aim at where a ship will be: a ship in a steady turn is predicted on its arc, which the
// hull then sails nearer than the straight line; a ship that
// barely moves, or turns by no more than 0.1 rad in the time, is predicted on its velocity.
TEST_F(ShipMotionTest, APredictionFollowsTheArcOfTheRudderInEffect) {
    Launch(-0.5f);
    ship->helm.SetThrustAll(1.0f);
    Run(30.0f);
    ship->helm.SetToTurnAll(1.0f);
    Run(20.0f);
    const cVector3 from = ship->GetWorldMatrix().Translation();
    ASSERT_GT(std::fabs(ship->GetTurnRate(1.0f)) * 6.0f, 0.1f);
    cVector3 predicted;
    ship->PredictPosition(predicted, 6.0f);
    cVector3 velocity;
    ship->GetVelocity(velocity);
    const cVector3 straight = from + velocity * 6.0f;
    EXPECT_FLOAT_EQ(predicted.y, from.y) << "the height stays";
    Run(6.0f);
    const cVector3 to = ship->GetWorldMatrix().Translation();
    const auto across = [&](const cVector3& p) { return std::hypot(p.x - to.x, p.z - to.z); };
    // 90 m on a 0.6 rad arc: the chord's bearing is off only by the hull's drift and its slower
    // turn than the rudder's rate; the straight line misses by the whole bend.
    EXPECT_LT(across(predicted), 10.0f);
    EXPECT_GT(across(straight), 17.0f);
    EXPECT_LT(across(predicted), 0.6f * across(straight));

    // Slower than 0.8333334 m/s the rudder is not looked at.
    ship->hull->SetVelocity({0.0f, 0.0f, 0.0f});
    ship->hull->SetForwardSpeed(0.8f);
    ship->GetVelocity(velocity);
    const cVector3 here = ship->GetWorldMatrix().Translation();
    ship->PredictPosition(predicted, 30.0f);
    EXPECT_NEAR(predicted.x, here.x + velocity.x * 30.0f, 1e-3f);
    EXPECT_NEAR(predicted.z, here.z + velocity.z * 30.0f, 1e-3f);
    // A turn of no more than 0.1 rad in the time: the velocity's line too.
    ship->helm.toTurn = 1.0f;
    ship->hull->SetForwardSpeed(10.0f);
    ship->GetVelocity(velocity);
    ASSERT_LT(std::fabs(ship->GetTurnRate(1.0f)), 0.1f);
    ASSERT_GT(std::fabs(ship->GetTurnRate(1.0f)), 0.03f);
    ship->PredictPosition(predicted, 1.0f);
    EXPECT_NEAR(predicted.x, here.x + velocity.x, 1e-3f);
    EXPECT_NEAR(predicted.z, here.z + velocity.z, 1e-3f);
    // Rudder amidships: the velocity's line.
    ship->helm.toTurn = 0.0f;
    ship->hull->SetForwardSpeed(10.0f);
    ship->GetVelocity(velocity);
    ship->PredictPosition(predicted, 5.0f);
    EXPECT_NEAR(predicted.x, here.x + velocity.x * 5.0f, 1e-3f);
    EXPECT_NEAR(predicted.z, here.z + velocity.z * 5.0f, 1e-3f);
}

// A ship-speed power-up (kind 4) raises the top speed the engine drives toward, a ship-turn one
// (kind 5) the turn rate, and shrinks the turn radius by its factor; switched off they give 1.
TEST_F(ShipMotionTest, ShipSpeedAndTurnPowerUpsRaiseTopSpeedAndTurnRate) {
    Launch(-0.5f);
    ship->party = 1;
    shipClass->turnDistance = 300.0f;
    MPowerupManager* powerups = GetPowerupManager();
    powerups->Clear();
    for (const auto& [kind, value] : {std::pair{4, 1.5f}, std::pair{5, 2.0f}}) {
        MPowerupEffect effect;
        effect.kind = kind;
        effect.value = value;
        effect.party = 1;
        powerups->InsertEffect(effect);
    }
    EXPECT_FLOAT_EQ(ship->GetMaxSpeed(), 22.5f);
    ship->hull->SetForwardSpeed(7.5f);
    // The class's rate at half speed, doubled.
    const float plain = shipClass->GetTurnRate(1.0f, 7.5f, 1.0f);
    EXPECT_NEAR(ship->GetTurnRate(1.0f), 2.0f * plain, 1e-6f);
    EXPECT_NEAR(ship->GetTurnRadiusAt(0.5f), shipClass->GetTurnRadiusAt(0.5f) / 2.0f, 1e-4f);
    ship->hull->SetForwardSpeed(0.0f);
    ship->helm.SetThrustAll(1.0f);
    Run(60.0f);
    EXPECT_NEAR(ship->GetForwardSpeed(), 22.5f, 22.5f * 0.05f);

    powerups->enabled = false;
    EXPECT_FLOAT_EQ(ship->GetMaxSpeed(), 15.0f);
    EXPECT_NEAR(ship->GetTurnRadiusAt(0.5f), shipClass->GetTurnRadiusAt(0.5f), 1e-4f);
    powerups->enabled = true;
    powerups->Clear();
}

namespace {

struct WaterForces {
    Dyn::Vec3 force;
    Dyn::Vec3 torque;
    // Some point's drag was held to 1/n of its velocity along an axis.
    bool limited = false;
};

// The water law point by point in the world frame, on a flat sea at 0 with no water aboard.
WaterForces PerPointLaw(const MShipClass& c, const sHullPhysicsSet& set, const Dyn::Body& body, float dt) {
    const Dyn::Matrix34& M = body.GetTransform();
    const Dyn::Vec3 &side = M.rotation.r0, &up = M.rotation.r1, &fwd = M.rotation.r2;
    const Dyn::Vec3 V = body.GetLinearVelocity();
    const Dyn::Vec3 W = body.GetAngularVelocity();
    const float n = static_cast<float>(c.buoyancyPoints.size());
    const float K = dt / c.mass;
    WaterForces out;
    for (const ShipBuoyancyPoint& p : c.buoyancyPoints) {
        const Dyn::Vec3 P = M.TransformPoint({p.x, p.y, p.z});
        const Dyn::Vec3 r = M.TransformPoint({p.x, 0.0f, p.z}) - M.translation;
        const float S = p.deck - p.keel, T = p.waterline - p.keel;
        const float d = S - std::clamp(P.y, 0.0f, S);
        const float B = p.weight * d * (0.5f * d / T + 0.5f);
        const Dyn::Vec3 pv = V + Dyn::Cross(W, r);
        const float w = pv.Length();
        Dyn::Vec3 D;
        if (d > 0.0f && w > 0.0f) {
            const float scale = c.mass / n * std::pow(d / S, set.kitevo) * 10.0f;
            const Dyn::Vec3 u = pv / w;
            // Down is the world's.
            const float cu = u.y < 0.0f ? w * w * set.n + w * set.l : w * w * set.nFel + w * set.lFel;
            const float cs = w * w * set.nOldalra + w * set.lOldalra;
            const float cf = w * set.lElore;
            D = -(up * (Dyn::Dot(u, up) * cu) + side * (Dyn::Dot(u, side) * cs) + fwd * (Dyn::Dot(u, fwd) * cf)) * scale;
            Dyn::Vec3 held;
            for (const Dyn::Vec3* axis : {&fwd, &side, &up}) {
                const float along = Dyn::Dot(pv, *axis);
                float e = Dyn::Dot(D, *axis) * K;
                if (along != 0.0f && e / along < -1.0f / n) {
                    e = along * (-1.0f / n);
                    out.limited = true;
                }
                held += *axis * e;
            }
            D = held / K;
        }
        const Dyn::Vec3 F = D + Dyn::Vec3{0.0f, B, 0.0f};
        out.force += F;
        out.torque += Dyn::Cross(r, F);
    }
    return out;
}

} // namespace

// The hull sums its water forces along its own axes; they must be the law's, point by point, for
// a hull heeled, pitched, moving and turning, for one heeled so far that its points move up along
// its mast while they sink in the world, and for one dropping fast enough that the drag of its
// points is held; with the shipped exponent 1 and with 1.5. The up and down drag are told apart.
TEST_F(ShipMotionTest, WaterForcesFollowThePerPointLaw) {
    struct Case {
        const char* name;
        float height, roll, pitch;
        Dyn::Vec3 velocity, spin;
        float exponent;
        bool held;
    };
    const Case cases[] = {
        {"at rest on its waterline", -0.5f, 0.0f, 0.0f, {}, {}, 1.0f, false},
        {"heeled and moving", -1.0f, 0.2f, -0.1f, {3.0f, -1.0f, 8.0f}, {0.05f, 0.1f, -0.08f}, 1.0f, false},
        {"heeled and moving, exponent 1.5", -1.0f, 0.2f, -0.1f, {3.0f, -1.0f, 8.0f}, {0.05f, 0.1f, -0.08f}, 1.5f,
         false},
        {"heeled 30 degrees, sinking while rising along the mast", -1.0f, 0.5235988f, 0.0f, {-2.232f, -0.134f, 1.0f},
         {0.0f, 0.02f, 0.0f}, 1.0f, false},
        {"dropping fast", -4.0f, -0.05f, 0.03f, {0.0f, -30.0f, 5.0f}, {0.0f, 0.0f, 0.02f}, 1.0f, true},
    };
    Launch(0.0f);
    sHullPhysicsSet& set = GetShipGlobals()->physics.sets[0];
    set.nFel = 0.02f;
    set.lFel = 0.4f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set.kitevo = c.exponent;
        cMatrix4 roll, pitch, pose;
        MatrixRotationZ(roll, c.roll);
        MatrixRotationX(pitch, c.pitch);
        roll.Multiply(pitch, pose);
        pose.SetTranslation({0.0f, c.height, 0.0f});
        ship->hull->SetTransform(pose);
        ship->hull->SetVelocity({c.velocity.x, c.velocity.y, c.velocity.z});
        ship->hull->SetAngularVelocity({c.spin.x, c.spin.y, c.spin.z});
        Dyn::Body& body = *ship->hull->GetBody();
        body.SetForce({});
        body.SetTorque({});
        const WaterForces expected = PerPointLaw(*shipClass, set, body, kStep);
        ship->hull->Step(kStep);
        const Dyn::Vec3 force = body.GetMotion()->force;
        const Dyn::Vec3 torque = body.GetMotion()->torque;
        EXPECT_EQ(expected.limited, c.held);
        // Float rounding of sums in another order: a few parts in a million of the forces at play.
        const float forceTolerance = (shipClass->mass * 10.0f + expected.force.Length()) * 1e-5f;
        const float torqueTolerance = forceTolerance * shipClass->length;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(force[axis], expected.force[axis], forceTolerance) << "force axis " << axis;
            EXPECT_NEAR(torque[axis], expected.torque[axis], torqueTolerance) << "torque axis " << axis;
        }
    }
}
