// Ships of a 700-ship session: the host's sync of every ship at level 0 (the message built, written,
// read back and applied to the ship) against copying the same fields into a plain bit buffer and
// back; and one world step of 700 burning, leaking, smoking destroyers (20 buoyancy points each)
// with the physics step, against a naive loop that applies the same per-point buoyancy and drag
// to bare bodies. Neither may touch the heap.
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
#include "units/Ship.h"
#include "units/ShipGlobals.h"
#include "units/classes/ShipClass.h"
#include "units/naval/ShipHull.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kShips = 700;
constexpr float kStep = 0.05f;

struct cFleet {
    Dyn::TaskScheduler scheduler;
    std::unique_ptr<Dyn::Scene> scene;
    cRefPtr<MDestroyer> shipClass;
    std::vector<std::unique_ptr<MDestroyerShip>> ships;
    std::vector<ShipSyncState> sync;

    explicit cFleet(bool damaged) {
        MShipGlobals* globals = GetShipGlobals();
        globals->waterTickDamage = 0.001f;
        globals->fireTickDamage = 0.001f;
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
            ship->maxHP = ship->hp = 1e9f;
            ship->active = true;
            ship->CreateHull(scene.get());
            ship->StoreTransform();
            ship->helm.SetThrustAll(0.8f);
            ship->helm.SetToTurnAll(0.3f);
            if (damaged) {
                ship->damageControl.AddFire(1e6f);
                ship->damageControl.AddLeak(1e6f);
                ship->damageSmoke.Init(ship.get(), 3, {});
                ship->damageSmoke.sinceHit = 0.0f;
                ship->leakManager.AddLeakAtLocal(50.0f, {2.0f, -2.0f, 20.0f});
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
    }
    void Step() {
        for (auto& ship : ships) {
            ship->StepTransform(kStep);
            ship->StoreTransform();
            ship->Step(kStep);
            ship->damageSmoke.Update(kStep);
        }
        scene->Simulate(kStep);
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
    const int64_t before = HeapAllocations();
    for (auto _ : state)
        fleet.Step();
    if (HeapAllocations() != before) state.SkipWithError("the step allocated");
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
