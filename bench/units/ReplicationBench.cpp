// The host's replication pass over 1,000 entities observed by 7 players (7,000 urgency
// computations), beside a plain version: the same levels computed into a vector of entries that
// std::stable_sort orders by falling level. Target: no slower than the plain version, and no heap
// allocation in a pass.
#include "../support/HeapAllocations.h"
#include "net/MultiPlayer.h"
#include "net/NetworkClient.h"
#include "net/NetworkPeer.h"
#include "net/PlayerRecord.h"
#include "units/net/NetEntity.h"
#include "units/net/NetSyncQueue.h"
#include "world/entity/GameEntity.h"
#include "world/update/WorldClock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kEntities = 1000;
constexpr int32_t kObservers = 7;
constexpr MNetEntity::SyncStep kTable[] = {{0.0f, 1}, {600.0f, 3}, {1400.0f, 4}, {4000.0f, 5}, {FLT_MAX, 6}};

// An entity with the ship's distance table whose state message costs nothing.
class cBenchNetEntity : public SGameEntity, public MNetEntity {
public:
    explicit cBenchNetEntity() : SGameEntity(true, 0), MNetEntity(this) { active = true; }
    MNetEntity* GetNetEntity() override { return this; }
    void ComputeSync(MNetObserver& observer) override { ComputeSyncLevel(*this, observer, false, kTable, 5); }
    void SendSync(MNetObserver& observer, int32_t segment) override {
        observer.lastSyncTick = GetCurrentTick();
        sends += segment + 1;
    }
    static inline int64_t sends = 0;
};

class cBenchHost : public MNetworkHostClient {
public:
    explicit cBenchHost(cNetworkClientOwner* owner) : MNetworkHostClient(owner) {}
    void SendDatagram(MNetworkPeer&, cBitWriter&, int32_t) override {}
};

// A hosting session with seven connected players and the entities spread over 8 km.
class cReplicationWorld {
public:
    cReplicationWorld() {
        MSessionTransportFactories factories;
        factories.host = [](MMultiPlayer& s) { return std::make_unique<cBenchHost>(&s); };
        MMultiPlayer::SetTransportFactories(std::move(factories));
        session.SetMode(MMultiPlayer::kModeHost);
        MNetEntity::UseSession(&session);
        for (int32_t i = 0; i < kObservers; ++i) {
            players[i].peer = session.HostTransport()->AddPeer(MNetworkPeer::Create());
            players[i].peer->state = 8;
            players[i].cameraPosition = {static_cast<float>(i) * 1000.0f, 50.0f, 0.0f};
        }
        uint32_t seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int32_t i = 0; i < kEntities; ++i) {
            auto entity = std::make_unique<cBenchNetEntity>();
            entity->SetLocalPosition(cVector3{next() * 8000.0f, 0.0f, next() * 8000.0f});
            for (PlayerRecord& player : players) {
                entity->AddObserver(&player);
                entity->Observers().back().lastSyncTick = -static_cast<int32_t>(next() * 12.0f);
            }
            entities.push_back(std::move(entity));
        }
    }
    ~cReplicationWorld() {
        entities.clear();
        MNetEntity::UseSession(nullptr);
        session.SetMode(MMultiPlayer::kModeNone);
        MMultiPlayer::SetTransportFactories({});
    }

    MMultiPlayer session;
    std::array<PlayerRecord, kObservers> players{};
    std::vector<std::unique_ptr<cBenchNetEntity>> entities;
};

void BM_ReplicateAll(benchmark::State& state) {
    cReplicationWorld world;
    int64_t allocated = 0;
    for (auto _ : state) {
        ++GetWorldClock().stepCounter;
        const int64_t before = HeapAllocations();
        MNetEntity::ReplicateAll();
        allocated += HeapAllocations() - before;
    }
    state.counters["allocs"] = static_cast<double>(allocated);
    state.counters["sends"] = static_cast<double>(cBenchNetEntity::sends);
}
BENCHMARK(BM_ReplicateAll)->Unit(benchmark::kMicrosecond);

// The plain pass: the same levels and the same refusals of full levels, every entry kept in a
// vector and ordered with std::stable_sort.
void BM_ReplicatePlain(benchmark::State& state) {
    cReplicationWorld world;
    struct sEntry {
        int32_t level;
        MNetEntity* entity;
        MNetObserver* observer;
    };
    for (auto _ : state) {
        ++GetWorldClock().stepCounter;
        std::vector<sEntry> entries;
        MNetSyncQueue::Get().Clear();
        for (const auto& entity : world.entities)
            for (MNetObserver& observer : entity->Observers()) {
                if (MNetEntity::ComputeSyncLevel(*entity, observer, false, kTable, 5))
                    entries.push_back({entity->syncLevel, entity.get(), &observer});
            }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const sEntry& a, const sEntry& b) { return a.level > b.level; });
        for (const sEntry& entry : entries) entry.entity->SendSync(*entry.observer, 0);
        benchmark::DoNotOptimize(entries.data());
    }
}
BENCHMARK(BM_ReplicatePlain)->Unit(benchmark::kMicrosecond);

} // namespace
