// Ships of a 700-ship session: the host's sync of every ship at level 0 (the message built, written,
// read back and applied to the ship) against copying the same fields into a plain bit buffer and
// back; and one world step of 700 burning, leaking, smoking destroyers (20 buoyancy points each)
// with the physics step, against a naive loop that applies the same per-point buoyancy and drag
// to bare bodies. Neither the sync nor the world step may touch the heap; the frame update's
// damage smoke, run beside the step, makes its effects through the effect system.
#include "environment/EffectRegistry.h"
#include "bench/support/HeapAllocations.h"
#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "net/messages/ShipMsgs.h"
#include "physics/PhysicsScene.h"
#include "physics/dynamics/Body.h"
#include "physics/dynamics/TaskScheduler.h"
#include "physics/geometry/Conversions.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/classes/ShipClass.h"
#include "units/naval/ShipHull.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kShips = 700;
constexpr float kStep = 0.05f;
// The damaged fleet: half of the demo destroyer's hit points left, fire and leaks for ten minutes
// more, and a hit every five seconds that reopens the leak and keeps the smoke relighting.
constexpr float kHitPoints = 1200.0f;
constexpr float kDamageSeconds = 600.0f;
constexpr int32_t kStepsBetweenHits = 100;

struct cFleet {
    Dyn::TaskScheduler scheduler;
    std::unique_ptr<Dyn::Scene> scene;
    cRefPtr<MDestroyer> shipClass;
    std::vector<std::unique_ptr<MDestroyerShip>> ships;
    std::vector<ShipSyncState> sync;
    cRefPtr<cEffectDef> smoke;
    bool damaged = false;
    int32_t steps = 0;
    // Heap allocations made inside the world step (not the smoke's).
    int64_t stepAllocations = 0;

    explicit cFleet(bool burning) : damaged(burning) {
        MShipGlobals* globals = GetShipGlobals();
        // The shipped tuning's tick damages: with the body repair at its default the hit points
        // drift down by 0.2 a second, so nobody dies during a run.
        globals->waterTickDamage = 2.0f;
        globals->fireTickDamage = 3.0f;
        smoke.Attach(new cEffectDef());
        smoke->SetName(cString("DamageSmoke"));
        scheduler.Init(1);
        scene = std::make_unique<Dyn::Scene>(Dyn::SceneDesc{}, scheduler);
        shipClass.Attach(new MDestroyer());
        MDestroyer& c = *shipClass.Get();
        c.length = 100.0f;
        c.width = 10.0f;
        c.height = 9.0f;
        c.mass = 2100000.0f;
        c.maxSpeed = 15.0f;
        c.maxAccel = 1.0f;
        c.retardation = 2.0f;
        c.maxRotAngle = 0.1f;
        c.maxRotAngleChangeRatio = 0.05f;
        c.hullSegments = 10;
        c.repairable = true;
        c.BuildBuoyancyPoints({{0, 5, -50}, {0, 5, 50}}, {{0, -4, 50}, {0, -4, -50}}, 0.5f);
        c.Validate();
        for (int32_t i = 0; i < kShips; ++i) {
            auto ship = std::make_unique<MDestroyerShip>();
            ship->SetVehicleClass(shipClass.Get());
            cMatrix4 pose;
            pose.SetTranslation({300.0f * static_cast<float>(i % 30), -0.5f, 300.0f * static_cast<float>(i / 30)});
            ship->SetLocalMatrix(pose);
            ship->maxSpeed = c.maxSpeed;
            ship->maxHP = ship->hp = kHitPoints;
            ship->active = true;
            ship->CreateHull(scene.get());
            ship->StoreTransform();
            ship->helm.SetThrustAll(0.8f);
            ship->helm.SetToTurnAll(0.3f);
            if (damaged) {
                ship->hp = kHitPoints / 2.0f;
                ship->damageControl.AddFire(kDamageSeconds);
                ship->damageControl.AddLeak(kDamageSeconds);
                ship->damageSmoke.Init(ship.get(), 3, {smoke});
            }
            ships.push_back(std::move(ship));
        }
        sync.resize(kShips);
        // Settle the steps' first-time work outside the timing.
        for (int32_t i = 0; i < 3; ++i)
            Step();
    }
    ~cFleet() {
        ships.clear();
        scene.reset();
        GetEffectRegistry()->Clear();
    }
    // What a hit leaves: a leak in the forward starboard compartment and fresh smoke.
    static void Hit(MDestroyerShip& ship) {
        ship.leakManager.AddLeakAtLocal(50.0f, {2.0f, -2.0f, 20.0f});
        ship.damageSmoke.sinceHit = 0.0f;
    }
    void Step() {
        if (damaged)
            for (size_t i = static_cast<size_t>(steps % kStepsBetweenHits); i < ships.size(); i += kStepsBetweenHits)
                Hit(*ships[i]);
        ++steps;
        const int64_t before = HeapAllocations();
        for (auto& ship : ships) {
            ship->StepTransform(kStep);
            ship->StoreTransform();
            ship->Step(kStep);
        }
        scene->Simulate(kStep);
        stepAllocations += HeapAllocations() - before;
        // The frame update's damage smoke.
        for (auto& ship : ships)
            ship->damageSmoke.Update(kStep);
    }
};

void ShipSync(benchmark::State& state) {
    cFleet fleet(false);
    std::vector<uint8_t> bytes(256);
    MShipSyncMsg out;
    MShipSyncMsg in;
    MShipGunsSyncMsg guns;
    const int64_t before = HeapAllocations();
    for (auto _ : state) {
        for (int32_t i = 0; i < kShips; ++i) {
            MDestroyerShip& ship = *fleet.ships[static_cast<size_t>(i)];
            ship.SendSync(fleet.sync[static_cast<size_t>(i)], 0, out, guns);
            cBitWriter writer(bytes.data(), static_cast<int32_t>(bytes.size()));
            out.Write(writer);
            cBitReader reader(bytes.data(), writer.GetPosition() / 8 + 1);
            in.Read(reader);
            ship.ReceiveSync(in);
        }
    }
    if (HeapAllocations() != before) state.SkipWithError("the sync allocated");
    state.SetItemsProcessed(state.iterations() * kShips);
}

void PlainSyncCopy(benchmark::State& state) {
    cFleet fleet(false);
    std::vector<uint8_t> bytes(256);
    for (auto _ : state) {
        float sum = 0.0f;
        for (auto& ship : fleet.ships) {
            const cVector3 p = ship->GetWorldPosition();
            const cVector3 v = ship->hull->GetVelocity();
            const float fields[8] = {p.x, p.z, ship->heading,     ship->hull->GetAngularVelocity().y,
                                     v.x, v.z, ship->helm.thrust, ship->helm.toTurn};
            static constexpr int32_t kBits[8] = {22, 22, 16, 10, 12, 12, 10, 10};
            static constexpr float kRanges[8] = {24000.0f, 24000.0f, 3.1415927f, 1.5f, 50.0f, 50.0f, 2.0f, 2.0f};
            cBitWriter writer(bytes.data(), static_cast<int32_t>(bytes.size()));
            for (int32_t f = 0; f < 8; ++f)
                writer.WriteFloat(fields[f], false, true, kRanges[f], kBits[f]);
            cBitReader reader(bytes.data(), writer.GetPosition() / 8 + 1);
            for (int32_t f = 0; f < 8; ++f) {
                float value = 0.0f;
                reader.ReadFloat(value, false, true, kRanges[f], kBits[f]);
                sum += value;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kShips);
}

void DamagedShipStep(benchmark::State& state) {
    cFleet fleet(true);
    fleet.stepAllocations = 0;
    const float hpBefore = fleet.ships.front()->hp;
    for (auto _ : state)
        fleet.Step();
    if (fleet.stepAllocations != 0) state.SkipWithError("the step allocated");
    // The run must have done what it names: fire and leaks took hit points, the hull holds water
    // and the smoke burns.
    const MDestroyerShip& ship = *fleet.ships.front();
    if (!(ship.hp < hpBefore) || ship.deadMeat) state.SkipWithError("the fleet did not burn");
    if (!(ship.leakManager.GetTotalWater() > 0.0f)) state.SkipWithError("the fleet did not leak");
    if (ship.damageSmoke.Slots().empty() || !ship.damageSmoke.Slots().front().effect)
        state.SkipWithError("the fleet did not smoke");
    state.SetItemsProcessed(state.iterations() * kShips);
}

// The same bodies driven by a plain loop: per point the immersion's buoyancy and a linear drag.
void NaiveBodyStep(benchmark::State& state) {
    cFleet fleet(false);
    const std::vector<ShipBuoyancyPoint>& points = fleet.shipClass->buoyancyPoints;
    for (auto _ : state) {
        for (auto& ship : fleet.ships) {
            Dyn::Body* body = ship->hull->GetBody();
            const cMatrix4 m = Dyn::ToMatrix44(body->GetTransform());
            const Dyn::Vec3 v = body->GetLinearVelocity();
            for (const ShipBuoyancyPoint& p : points) {
                cVector3 at;
                TransformPoint(at, {p.x, p.waterline, p.z}, m);
                const float depth = std::max(-at.y + (p.waterline - p.keel), 0.0f);
                body->AddForceAtPosition({-v.x * 1000.0f, p.weight * depth - v.y * 1000.0f, -v.z * 1000.0f},
                                         {at.x, at.y, at.z});
            }
        }
        fleet.scene->Simulate(kStep);
    }
    state.SetItemsProcessed(state.iterations() * kShips);
}

} // namespace

BENCHMARK(ShipSync)->Name("Ship/SendAndReceiveSync700");
BENCHMARK(PlainSyncCopy)->Name("Ship/PlainBitCopy700");
BENCHMARK(DamagedShipStep)->Name("Ship/BurningLeakingStep700")->Unit(benchmark::kMillisecond);
BENCHMARK(NaiveBodyStep)->Name("Ship/NaiveBodyStep700")->Unit(benchmark::kMillisecond);
