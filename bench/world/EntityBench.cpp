// Scene entities: world matrices of 10,000 entities in trees four deep with every root moved each
// step, against a plain parent-first multiply loop over arrays; the cached world matrix of an
// unchanged entity; and creating, adding and deleting 10,000 entities against new and delete of
// equally large nodes on an intrusive list.
#include "core/math/Matrix4.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Trees of 1 + 3 + 9 + 27 entities: 250 of them make 10,000.
constexpr int32_t kFanOut = 3;
constexpr int32_t kDepth = 4;
constexpr int32_t kTrees = 250;
constexpr int32_t kEntities = 10000;

cMatrix4 Turn(float angle, float x) {
    cMatrix4 m;
    MatrixRotationY(m, angle);
    m.SetTranslation({x, 0.0f, 1.0f});
    return m;
}

void AddTree(WorldOperator& world, SEntity* parent, int32_t level, std::vector<SEntity*>& roots) {
    auto* entity = new SEntity;
    entity->AddToScene(parent, &world, Turn(0.1f * static_cast<float>(level), 2.0f));
    if (!parent) roots.push_back(entity);
    if (level + 1 < kDepth)
        for (int32_t i = 0; i < kFanOut; ++i)
            AddTree(world, entity, level + 1, roots);
}

void BM_EntityWorldMatrices(benchmark::State& state) {
    WorldOperator world;
    std::vector<SEntity*> roots;
    for (int32_t t = 0; t < kTrees; ++t)
        AddTree(world, nullptr, 0, roots);
    // The entities in the order they joined the world (parent first), as the callers that read
    // world matrices hold them.
    std::vector<SEntity*> all;
    for (SEntity* e = world.FirstEntity(); e; e = e->nextInWorld)
        all.push_back(e);
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.01f;
        const cMatrix4 moved = Turn(angle, 5.0f);
        for (SEntity* root : roots)
            root->SetLocalMatrix(moved);
        for (SEntity* e : all)
            benchmark::DoNotOptimize(e->GetWorldMatrix().m[3][0]);
    }
    state.SetItemsProcessed(state.iterations() * world.EntityCount());
}
BENCHMARK(BM_EntityWorldMatrices)->Unit(benchmark::kMicrosecond);

// The baseline: the same trees as arrays in parent-first order, every world matrix multiplied anew.
void BM_EntityWorldMatricesBaseline(benchmark::State& state) {
    std::vector<cMatrix4> local;
    std::vector<cMatrix4> worldMatrices;
    std::vector<int32_t> parentOf;
    std::vector<int32_t> roots;
    local.reserve(kEntities);
    for (int32_t t = 0; t < kTrees; ++t) {
        // Depth-first like the entity trees, so each parent precedes its children.
        std::vector<std::pair<int32_t, int32_t>> stack{{-1, 0}};
        while (!stack.empty()) {
            const auto [parent, level] = stack.back();
            stack.pop_back();
            const int32_t index = static_cast<int32_t>(local.size());
            local.push_back(Turn(0.1f * static_cast<float>(level), 2.0f));
            parentOf.push_back(parent);
            if (parent < 0) roots.push_back(index);
            if (level + 1 < kDepth)
                for (int32_t i = 0; i < kFanOut; ++i)
                    stack.push_back({index, level + 1});
        }
    }
    worldMatrices.resize(local.size());
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.01f;
        const cMatrix4 moved = Turn(angle, 5.0f);
        for (int32_t root : roots)
            local[static_cast<size_t>(root)] = moved;
        for (size_t i = 0; i < local.size(); ++i) {
            const int32_t parent = parentOf[i];
            if (parent < 0)
                worldMatrices[i] = local[i];
            else
                local[i].Multiply(worldMatrices[static_cast<size_t>(parent)], worldMatrices[i]);
            benchmark::DoNotOptimize(worldMatrices[i].m[3][0]);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(local.size()));
}
BENCHMARK(BM_EntityWorldMatricesBaseline)->Unit(benchmark::kMicrosecond);

void BM_EntityUnchangedWorldMatrix(benchmark::State& state) {
    WorldOperator world;
    std::vector<SEntity*> roots;
    AddTree(world, nullptr, 0, roots);
    SEntity* leaf = world.FirstEntity();
    while (leaf->firstChild)
        leaf = leaf->firstChild;
    leaf->GetWorldMatrix();
    for (auto _ : state)
        benchmark::DoNotOptimize(leaf->GetWorldMatrix().m[3][1]);
}
BENCHMARK(BM_EntityUnchangedWorldMatrix);

void BM_EntityCreateAddDelete(benchmark::State& state) {
    WorldOperator world;
    std::vector<SEntity*> entities(kEntities);
    for (auto _ : state) {
        for (SEntity*& e : entities) {
            e = new SEntity;
            e->AddToScene(nullptr, &world, cMatrix4::Identity());
        }
        for (SEntity* e : entities)
            delete e;
    }
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_EntityCreateAddDelete)->Unit(benchmark::kMicrosecond);

// The baseline: nodes as large as an entity, appended to and unlinked from an intrusive list.
struct PlainNode {
    PlainNode* prev = nullptr;
    PlainNode* next = nullptr;
    alignas(16) unsigned char payload[sizeof(SEntity) - 2 * sizeof(void*)] = {};
};

void BM_EntityCreateAddDeleteBaseline(benchmark::State& state) {
    PlainNode* first = nullptr;
    PlainNode* last = nullptr;
    std::vector<PlainNode*> nodes(kEntities);
    for (auto _ : state) {
        for (PlainNode*& n : nodes) {
            n = new PlainNode;
            n->prev = last;
            if (last)
                last->next = n;
            else
                first = n;
            last = n;
        }
        for (PlainNode* n : nodes) {
            if (n->prev)
                n->prev->next = n->next;
            else
                first = n->next;
            if (n->next)
                n->next->prev = n->prev;
            else
                last = n->prev;
            delete n;
        }
    }
    benchmark::DoNotOptimize(first);
    state.SetItemsProcessed(state.iterations() * kEntities);
}
BENCHMARK(BM_EntityCreateAddDeleteBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
