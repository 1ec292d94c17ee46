// Rockets: the class read through real Lua, the fall and ignition, thrust up to top speed, the time
// to a distance, guidance onto a moving target and the proximity fuse.
#include "units/weapons/Rocket.h"
#include "units/weapons/RocketClass.h"

#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/Matrix4.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "script/ScriptContext.h"
#include "support/LuaState.h"
#include "units/Fragile.h"
#include "world/entity/WorldOperator.h"
#include "support/QuietEffectDef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kRocketStep = 0.05f;

// A unit (a vehicle, or a plane with kind 15) that flies straight at a fixed velocity.
class MovingUnit : public SEntity {
public:
    MovingUnit(int32_t kind, const cVector3& position, const cVector3& speed) : kind(kind), speed(speed) {
        cMatrix4 at;
        at.SetTranslation(position);
        SetLocalMatrix(at);
    }
    bool IsType(int32_t code) const override { return code == 0 || code == kind || code == EntityType::kVehicle; }
    void GetVelocity(cVector3& out) override { out = speed; }
    void Move(float dt) {
        cMatrix4 at = localMatrix;
        at.SetTranslation(at.Translation() + speed * dt);
        SetLocalMatrix(at);
    }

private:
    int32_t kind;
    cVector3 speed;
};

std::unique_ptr<MRocketClass> MakeClass(float v0, float vMax, float acceleration, float delay) {
    auto rocketClass = std::make_unique<MRocketClass>(0, cString("TestRocket"));
    rocketClass->v0 = v0;
    rocketClass->vMax = vMax;
    rocketClass->acceleration = acceleration;
    rocketClass->ignitionDelay = delay;
    return rocketClass;
}

// The projectile part's share of a step: the rocket moves along its velocity.
void Fly(MRocket& rocket, float dt) {
    rocket.Step(dt, {}, false);
    cMatrix4 at = rocket.localMatrix;
    at.SetTranslation(at.Translation() + rocket.part.velocity * dt);
    rocket.SetLocalMatrix(at);
}

} // namespace

TEST(Rocket, TheClassReadsItsKeysAndAbsentOnesAreZero) {
    cLuaState lua;
    cScriptContext context;
    context.Attach(lua.Get());
    ASSERT_EQ(context.DoString("Full = {V0 = 80, Blast = {BlastRange = 12}, VMax = 300, Acceleration = 150, "
                               "IgnitionDelay = 0.5, AntiAir = true} Bare = {V0 = 50}"),
              0);
    MRocketClass full(0, cString("Full"));
    full.Load(context.Globals().Field("Full"));
    EXPECT_FLOAT_EQ(full.v0, 80.0f);
    EXPECT_FLOAT_EQ(full.blastRange, 12.0f);
    EXPECT_FLOAT_EQ(full.vMax, 300.0f);
    EXPECT_FLOAT_EQ(full.acceleration, 150.0f);
    EXPECT_FLOAT_EQ(full.ignitionDelay, 0.5f);
    EXPECT_TRUE(full.antiAir);
    EXPECT_FLOAT_EQ(full.GetDropHeight(), 0.25f * 9.81f);
    MRocketClass bare(1, cString("Bare"));
    bare.Load(context.Globals().Field("Bare"));
    EXPECT_EQ(bare.vMax, 0.0f);
    EXPECT_EQ(bare.acceleration, 0.0f);
    EXPECT_EQ(bare.ignitionDelay, 0.0f);
    EXPECT_FALSE(bare.antiAir);
    EXPECT_EQ(bare.GetDropHeight(), 0.0f);

    // A new rocket leaves along the direction at V0, its nose along it.
    std::unique_ptr<MRocket> rocket = full.CreateEntity(1, {10.0f, 400.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_EQ(rocket->TypeCode(), EntityType::kRocket);
    EXPECT_STREQ(rocket->GetClassName(), "Rocket");
    for (int32_t code : {0, 1, 2, 42, 51})
        EXPECT_TRUE(rocket->IsType(code)) << code;
    EXPECT_FALSE(rocket->IsType(5));
    EXPECT_EQ(rocket->party, 1);
    EXPECT_FLOAT_EQ(rocket->part.velocity.z, 80.0f);
    EXPECT_FLOAT_EQ(rocket->localMatrix.Axis(2).z, 1.0f);
    // It drops 9.81 x 0.5 x 0.5 m before its motor fires; a class without a delay not at all.
    EXPECT_FLOAT_EQ(rocket->GetIgnitionDrop(), 2.4525f);
    EXPECT_EQ(bare.CreateEntity(1, {}, {0.0f, 0.0f, 1.0f})->GetIgnitionDrop(), 0.0f);
    EXPECT_FLOAT_EQ(rocket->localMatrix.Translation().y, 400.0f);
}

TEST(Rocket, ItFallsForTheIgnitionDelayThenMakesTheFallUp) {
    // Without a delay the motor fires in the first step and the rocket never falls.
    {
        auto rocketClass = MakeClass(100.0f, 100.0f, 0.0f, 0.0f);
        std::unique_ptr<MRocket> rocket = rocketClass->CreateEntity(0, {}, {0.0f, 0.0f, 1.0f});
        rocket->Step(kRocketStep, {}, false);
        EXPECT_TRUE(rocket->Ignited());
        for (int32_t i = 0; i < 20; ++i)
            rocket->Step(kRocketStep, {}, false);
        EXPECT_EQ(rocket->part.velocity.y, 0.0f);
    }
    // Half a second: ten steps of fall, ignition, then the vertical speed comes back.
    auto rocketClass = MakeClass(100.0f, 100.0f, 0.0f, 0.5f);
    std::unique_ptr<MRocket> rocket = rocketClass->CreateEntity(0, {}, {0.0f, 0.0f, 1.0f});
    for (int32_t i = 0; i < 9; ++i)
        rocket->Step(kRocketStep, {}, false);
    EXPECT_FALSE(rocket->Ignited());
    rocket->Step(kRocketStep, {}, false);
    EXPECT_NEAR(rocket->part.velocity.y, -4.905f, 1e-3f);
    rocket->Step(kRocketStep, {}, false);
    EXPECT_TRUE(rocket->Ignited());
    float lowest = rocket->part.velocity.y;
    for (int32_t i = 0; i < 12; ++i) {
        rocket->Step(kRocketStep, {}, false);
        EXPECT_GE(rocket->part.velocity.y, lowest - 1e-4f);
        lowest = rocket->part.velocity.y;
    }
    EXPECT_NEAR(rocket->part.velocity.y, 0.0f, 1e-3f);
    EXPECT_NEAR(rocket->FallTime(), 0.0f, 1e-6f);
    EXPECT_TRUE(rocket->Ignited());
}

TEST(Rocket, TheMotorSpeedsItUpToTopSpeedAndNoFurther) {
    auto rocketClass = MakeClass(100.0f, 200.0f, 50.0f, 0.0f);
    std::unique_ptr<MRocket> rocket = rocketClass->CreateEntity(0, {}, {0.0f, 0.0f, 1.0f});
    for (int32_t i = 0; i < 20; ++i)
        rocket->Step(kRocketStep, {}, false);
    EXPECT_NEAR(rocket->part.velocity.z, 150.0f, 1e-3f);
    // Steps of 3.5 m/s each, which do not land on the top speed: held at 200 all the same.
    for (int32_t i = 0; i < 60; ++i)
        rocket->Step(0.07f, {}, false);
    EXPECT_FLOAT_EQ(rocket->part.velocity.z, 200.0f);
    // Top speed below the launch speed: no thrust at all.
    auto slow = MakeClass(100.0f, 60.0f, 50.0f, 0.0f);
    std::unique_ptr<MRocket> coasting = slow->CreateEntity(0, {}, {0.0f, 0.0f, 1.0f});
    for (int32_t i = 0; i < 20; ++i)
        coasting->Step(kRocketStep, {}, false);
    EXPECT_FLOAT_EQ(coasting->part.velocity.z, 100.0f);
    EXPECT_FLOAT_EQ(coasting->GetTimeToDistance(500.0f), 5.0f);
}

TEST(Rocket, TheTimeToADistanceCoversEveryPhaseAndNeverDividesByZero) {
    const struct {
        float x, s0, vMax, acceleration, seconds;
    } cases[] = {
        {500.0f, 100.0f, 60.0f, 50.0f, 5.0f},       // top speed below the present speed
        {1000.0f, 100.0f, 200.0f, 50.0f, 5.5f},     // 300 m to top speed in 2 s, 700 m at 200
        {75.0f, 100.0f, 200.0f, 50.0f, 0.6457513f}, // still accelerating
        {100.0f, 0.0f, 200.0f, 50.0f, 2.0f},        // from rest
        {300.0f, 100.0f, 200.0f, 0.0f, 3.0f},       // no motor: x / s0
        {300.0f, 0.0f, 200.0f, 0.0f, -1.0f},        // no motor and at rest: no time
        {300.0f, 0.0f, 0.0f, 0.0f, -1.0f},
    };
    for (const auto& c : cases) {
        const float t = MRocket::TimeToDistance(c.x, c.s0, c.vMax, c.acceleration);
        EXPECT_TRUE(std::isfinite(t));
        EXPECT_NEAR(t, c.seconds, 1e-4f) << c.x << " " << c.s0 << " " << c.vMax << " " << c.acceleration;
    }
    // A rocket at rest counts from its own speed: from rest with a motor, or never without one.
    auto rocketClass = MakeClass(0.0f, 300.0f, 100.0f, 0.0f);
    std::unique_ptr<MRocket> rocket = rocketClass->CreateEntity(0, {}, {0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(rocket->GetTimeToDistance(300.0f), std::sqrt(6.0f), 1e-4f);
    rocketClass->acceleration = 0.0f;
    EXPECT_FLOAT_EQ(rocket->GetTimeToDistance(300.0f), -1.0f);
}

TEST(Rocket, GuidanceLeadsAMovingShipAndAWeakOrNearTargetIsNotSteeredFor) {
    auto rocketClass = MakeClass(100.0f, 250.0f, 100.0f, 0.0f);
    struct Run {
        float strength;
        cVector3 start;
        float missBelow, missAbove;
    } runs[] = {
        {1.0f, {0.0f, 0.0f, 0.0f}, 0.0f, 5.0f},      // steers onto the crossing ship
        {0.0f, {0.0f, 0.0f, 0.0f}, 100.0f, 1e9f},    // strength 0: straight on
        {1.0f, {0.0f, 0.0f, 1960.0f}, 100.0f, 1e9f}, // starts within 50 m: no steering
    };
    for (const Run& run : runs) {
        MovingUnit ship(EntityType::kShip, {-300.0f, 0.0f, 2000.0f}, {15.0f, 0.0f, 0.0f});
        std::unique_ptr<MRocket> rocket = rocketClass->CreateEntity(0, run.start, {0.0f, 0.0f, 1.0f});
        rocket->SetTarget(&ship, {0.0f, 0.0f, 0.0f}, run.strength);
        ASSERT_EQ(rocket->TargetEntity(), &ship);
        float closest = 1e9f;
        for (int32_t i = 0; i < 400; ++i) {
            Fly(*rocket, kRocketStep);
            ship.Move(kRocketStep);
            closest = std::min(closest, (rocket->localMatrix.Translation() - ship.localMatrix.Translation()).Length());
        }
        EXPECT_GE(closest, run.missBelow) << run.strength;
        EXPECT_LE(closest, run.missAbove) << run.strength;
    }
}

// One guided step worked by hand. The rocket at the origin flies +z at its top speed 100 (no
// thrust), the aim point 1000 m ahead: it needs 1000 / 100 = 10 s.
//  - A ship standing at (40, 20, 1000), strength 1: the offset over 0.5 x max(1000, 100) = 500 is
//    (0.08, 0.04), x clamped to 0.05: forward (0.05, 0.04, 1) normalised.
//  - A ship there closing at 50 m/s, strength 4: led by 10 s it stands 500 m ahead, the offset over
//    250 is (0.16, 0.08) within the limit 0.2: forward (0.16, 0.08, 1) normalised.
//  - A ship standing 60 m ahead at (10, 5), strength 20: the top speed is the larger, the offset
//    over 0.5 x 100 = 50 is (0.2, 0.1).
// The velocity keeps its speed along the old forward axis (100) on the new one; a sideways drift of
// 30 m/s goes with the turn.
TEST(Rocket, OneGuidedStepTurnsByTheLedOffsetWithinTheStrengthsLimit) {
    auto rocketClass = MakeClass(100.0f, 100.0f, 50.0f, 0.0f);
    struct Case {
        cVector3 shipPosition, shipVelocity;
        float strength;
        float drift;
        cVector3 forward;
    } cases[] = {
        {{40.0f, 20.0f, 1000.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, 30.0f, {0.05f, 0.04f, 1.0f}},
        {{40.0f, 20.0f, 1000.0f}, {0.0f, 0.0f, -50.0f}, 4.0f, 0.0f, {0.16f, 0.08f, 1.0f}},
        {{10.0f, 5.0f, 60.0f}, {0.0f, 0.0f, 0.0f}, 20.0f, 0.0f, {0.2f, 0.1f, 1.0f}},
    };
    for (const Case& c : cases) {
        MovingUnit ship(EntityType::kShip, c.shipPosition, c.shipVelocity);
        std::unique_ptr<MRocket> rocket = rocketClass->CreateEntity(0, {}, {0.0f, 0.0f, 1.0f});
        rocket->part.velocity.x = c.drift;
        rocket->SetTarget(&ship, {}, c.strength);
        rocket->Step(kRocketStep, {}, false);
        const cVector3 want = c.forward * (1.0f / c.forward.Length());
        const cVector3 got = rocket->localMatrix.Axis(2);
        EXPECT_NEAR(got.x, want.x, 1e-5f) << c.strength;
        EXPECT_NEAR(got.y, want.y, 1e-5f) << c.strength;
        EXPECT_NEAR(got.z, want.z, 1e-5f) << c.strength;
        EXPECT_NEAR(rocket->part.velocity.x, 100.0f * want.x, 1e-3f) << c.strength;
        EXPECT_NEAR(rocket->part.velocity.z, 100.0f * want.z, 1e-3f) << c.strength;
    }
}

TEST(Rocket, TargetsThatAreNoVehicleOrThatAreGoneLeaveTheRocketFlyingStraight) {
    auto rocketClass = MakeClass(100.0f, 250.0f, 100.0f, 0.0f);
    std::unique_ptr<MRocket> rocket = rocketClass->CreateEntity(0, {}, {0.0f, 0.0f, 1.0f});
    SEntity scenery;
    rocket->SetTarget(&scenery, {1.0f, 2.0f, 3.0f}, 1.0f);
    EXPECT_EQ(rocket->TargetEntity(), nullptr);
    EXPECT_EQ(rocket->TargetStrength(), 0.0f);
    EXPECT_EQ(rocket->TargetOffset(), (cVector3{}));
    {
        auto ship = std::make_unique<MovingUnit>(EntityType::kShip, cVector3{300.0f, 0.0f, 1000.0f}, cVector3{});
        rocket->SetTarget(ship.get(), {}, 1.0f);
        Fly(*rocket, kRocketStep);
        EXPECT_GT(rocket->localMatrix.Axis(2).x, 0.0f);
        ship->NotifyRemoved();
    }
    EXPECT_EQ(rocket->TargetEntity(), nullptr);
    const cVector3 heading = rocket->localMatrix.Axis(2);
    for (int32_t i = 0; i < 10; ++i)
        Fly(*rocket, kRocketStep);
    EXPECT_EQ(rocket->localMatrix.Axis(2), heading);
}

TEST(Rocket, TheAntiAirFuseBurstsBesideAPlaneWithinTheStep) {
    auto rocketClass = MakeClass(300.0f, 300.0f, 0.0f, 0.0f);
    rocketClass->blastRange = 10.0f;
    struct Case {
        bool antiAir;
        int32_t launcher;
        bool client;
        float planeX;
        bool bursts;
    } cases[] = {
        {true, 7, false, 5.0f, true},   // passes 5 m beside the plane in this step
        {true, 7, false, 20.0f, false}, // 20 m: outside the burst radius
        {false, 7, false, 5.0f, false}, // not an anti-air rocket (air and ground kept apart)
        {true, 0, false, 5.0f, false},  // no launcher
        {true, 7, true, 5.0f, false},   // a client's rocket waits for the host
    };
    for (const Case& c : cases) {
        rocketClass->antiAir = c.antiAir;
        std::unique_ptr<MRocket> rocket = rocketClass->CreateEntity(0, {}, {0.0f, 0.0f, 1.0f});
        // The launcher: an entity that fired it, or none.
        SEntity launcher;
        if (c.launcher != 0) rocket->part.SetOwner(&launcher);
        // The plane sits 8 m ahead: 300 m/s covers it within the step, closest at 8/300 s.
        MovingUnit plane(EntityType::kPlane, {c.planeX, 0.0f, 8.0f}, {});
        rocket->Step(kRocketStep, {&plane}, c.client);
        EXPECT_EQ(rocket->burst, c.bursts) << c.planeX << " " << c.antiAir << " " << c.launcher;
        EXPECT_EQ(rocket->removalPending, c.bursts);
        if (c.bursts) {
            EXPECT_NEAR(rocket->localMatrix.Translation().z, 8.0f, 1e-3f);
            EXPECT_EQ(rocket->killReason, KillReason::kHarm);
        }
    }
    // A ship is no fuse target.
    rocketClass->antiAir = true;
    std::unique_ptr<MRocket> rocket = rocketClass->CreateEntity(0, {}, {0.0f, 0.0f, 1.0f});
    SEntity launcher;
    rocket->part.SetOwner(&launcher);
    MovingUnit ship(EntityType::kShip, {2.0f, 0.0f, 8.0f}, {});
    EXPECT_FALSE(rocket->StepFuse(kRocketStep, {&ship}));
}

TEST(Rocket, TheMotorTrailsSmokeAndTheBurstStrikesWithTheClassBlast) {
    auto rocketClass = MakeClass(300.0f, 300.0f, 0.0f, 0.1f);
    rocketClass->antiAir = true;
    rocketClass->hasBlast = true;
    rocketClass->blastRange = 10.0f;
    rocketClass->blastDamageMin = rocketClass->blastDamageMax = 100.0f;
    cRefPtr<cEffectDef> smoke, flash;
    smoke.Attach(NewQuietEffectDef());
    flash.Attach(NewQuietEffectDef());
    rocketClass->travelEffect = smoke.Get();
    rocketClass->airEffect = flash.Get();

    WorldOperator world;
    auto place = [&world](const cVector3& at) {
        auto unit = std::make_unique<MFragile>();
        cMatrix4 pose;
        pose.SetTranslation(at);
        unit->AddToScene(nullptr, &world, pose);
        unit->active = true;
        unit->maxHP = unit->hp = 1000.0f;
        return unit;
    };
    std::unique_ptr<MFragile> launcher = place({0.0f, 0.0f, 0.0f});
    std::unique_ptr<MFragile> near = place({0.0f, 0.0f, 14.0f});
    std::unique_ptr<MRocket> rocket = rocketClass->CreateEntity(0, {}, {0.0f, 0.0f, 1.0f});
    rocket->AddToScene(nullptr, &world, rocket->localMatrix);
    rocket->part.SetOwner(launcher.get());

    // No smoke while it falls; the motor lights it.
    Fly(*rocket, kRocketStep);
    EXPECT_EQ(rocket->Trail(), nullptr);
    for (int32_t i = 0; i < 2 && !rocket->Ignited(); ++i)
        Fly(*rocket, kRocketStep);
    ASSERT_TRUE(rocket->Ignited());
    ASSERT_NE(rocket->Trail(), nullptr);
    cRefPtr<cEffect> trail(rocket->Trail());
    EXPECT_FALSE(trail->keepAlive);
    EXPECT_EQ(trail->Definition(), smoke.Get());

    // A plane 3 m beside its path ahead: the burst strikes the unit 4 m off and spares the launcher.
    const float z = rocket->localMatrix.Translation().z;
    MovingUnit plane(EntityType::kPlane, {3.0f, 0.0f, z + 10.0f}, {});
    near->SetLocalMatrix([&] {
        cMatrix4 pose;
        pose.SetTranslation({0.0f, 0.0f, z + 14.0f});
        return pose;
    }());
    ASSERT_TRUE(rocket->StepFuse(kRocketStep, {&plane}));
    EXPECT_TRUE(rocket->burst);
    EXPECT_EQ(rocket->Trail(), nullptr);
    EXPECT_TRUE(trail->stopped);
    EXPECT_TRUE(trail->autoRelease);
    EXPECT_NEAR(trail->WorldMatrix().Translation().z, z + 10.0f, 1e-2f);
    SEntity::ProcessHits();
    // The fall before ignition leaves the rocket a few centimetres low: about 4 m off.
    EXPECT_NEAR(near->hp, 1000.0f - 100.0f * (1.0f - 4.0f / 10.0f), 0.1f);
    const float struck = near->hp;
    EXPECT_FLOAT_EQ(launcher->hp, 1000.0f);
    // Once only.
    rocket->Burst();
    SEntity::ProcessHits();
    EXPECT_EQ(near->hp, struck);
}

TEST(Rocket, PastItsFlightTimeItEndsWithoutABlast) {
    auto rocketClass = MakeClass(100.0f, 100.0f, 0.0f, 0.0f);
    rocketClass->flyTime = 0.12f;
    rocketClass->hasBlast = true;
    rocketClass->blastRange = 1000.0f;
    rocketClass->blastDamageMin = rocketClass->blastDamageMax = 100.0f;
    std::unique_ptr<MRocket> rocket = rocketClass->CreateEntity(0, {}, {0.0f, 0.0f, 1.0f});
    SEntity launcher;
    rocket->part.SetOwner(&launcher);
    for (int32_t step = 1; step <= 3; ++step) {
        Fly(*rocket, kRocketStep);
        EXPECT_EQ(rocket->ended, step == 3) << step;
    }
    EXPECT_TRUE(rocket->removalPending);
    EXPECT_FALSE(rocket->burst);
    EXPECT_EQ(rocket->killReason, KillReason::kSoft);
    // A client's rocket waits for the host.
    std::unique_ptr<MRocket> remote = rocketClass->CreateEntity(0, {}, {0.0f, 0.0f, 1.0f});
    for (int32_t step = 0; step < 5; ++step)
        remote->Step(kRocketStep, {}, true);
    EXPECT_FALSE(remote->ended);
}
