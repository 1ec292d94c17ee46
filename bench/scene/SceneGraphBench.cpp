// A scene tree of 10,000 nodes (each node with up to seven children, six levels) in which 1% of the
// nodes move every frame, after which every node's world matrix and world bounding sphere are read:
// the nodes' lazy caches against recomputing every world matrix and sphere each frame (the same
// nodes and arithmetic, parents before children). And node allocation from the class pool against
// the global heap, with the same construction.
#include "scene/3dNode.h"

#include <benchmark/benchmark.h>

#include <new>
#include <random>
#include <vector>

namespace {

constexpr int kNodes = 10000;
constexpr int kBranching = 7;
constexpr int kMovesPerFrame = kNodes / 100;

// Nodes in parent-before-child order; node i hangs under node (i - 1) / kBranching.
class cTree {
public:
    cTree() {
        nodes.reserve(kNodes);
        for (int i = 0; i < kNodes; ++i) {
            c3dNode* node = new c3dNode("n");
            node->SetBoundingSphere({0.0f, 0.0f, 0.0f, 1.0f});
            cMatrix4 local;
            local.SetTranslation({static_cast<float>(i % 13), 1.0f, static_cast<float>(i % 7)});
            node->SetLocalMatrix(local);
            if (i > 0) node->SetParent(nodes[static_cast<size_t>((i - 1) / kBranching)]);
            nodes.push_back(node);
        }
    }
    ~cTree() { nodes[0]->Detach(); }

    void MoveSome(std::mt19937& random, float t) {
        std::uniform_int_distribution<int> pick(0, kNodes - 1);
        for (int m = 0; m < kMovesPerFrame; ++m) {
            c3dNode* node = nodes[static_cast<size_t>(pick(random))];
            cMatrix4 local = node->GetLocalMatrix();
            local.m[3][1] = t;
            node->SetLocalMatrix(local);
        }
    }

    std::vector<c3dNode*> nodes;
};

// Keeps what was read alive without one long chain of dependent additions, which would time the
// adder rather than the reads.
class cReadSums {
public:
    void Add(float a, float b) {
        sums[next & 7] += a;
        sums[(next + 4) & 7] += b;
        ++next;
    }
    float Total() const {
        float total = 0.0f;
        for (float s : sums)
            total += s;
        return total;
    }

private:
    float sums[8] = {};
    uint32_t next = 0;
};

void BM_LazyWorldCaches(benchmark::State& state) {
    cTree tree;
    std::mt19937 random(42);
    float t = 0.0f;
    for (auto _ : state) {
        tree.MoveSome(random, t += 0.01f);
        cReadSums sums;
        for (c3dNode* node : tree.nodes)
            sums.Add(node->WorldMatrix().m[3][0], node->GetWorldBoundingSphere().w);
        benchmark::DoNotOptimize(sums.Total());
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}

void BM_RecomputeEveryFrame(benchmark::State& state) {
    cTree tree;
    std::mt19937 random(42);
    float t = 0.0f;
    for (auto _ : state) {
        tree.MoveSome(random, t += 0.01f);
        cReadSums sums;
        for (c3dNode* node : tree.nodes) {
            // GetWorldMatrix always recomputes from the parent's (already recomputed) matrix.
            const float x = node->GetWorldMatrix().m[3][0];
            node->InvalidateWorldBounds();
            sums.Add(x, node->GetWorldBoundingSphere().w);
        }
        benchmark::DoNotOptimize(sums.Total());
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}

void BM_NodeAllocPool(benchmark::State& state) {
    std::vector<c3dNode*> nodes(kNodes);
    for (auto _ : state) {
        for (c3dNode*& node : nodes)
            node = new c3dNode("n");
        for (c3dNode* node : nodes)
            node->Release();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}

void BM_NodeAllocHeap(benchmark::State& state) {
    std::vector<c3dNode*> nodes(kNodes);
    for (auto _ : state) {
        for (c3dNode*& node : nodes)
            node = ::new (::operator new(sizeof(c3dNode))) c3dNode("n");
        for (c3dNode* node : nodes) {
            node->~c3dNode();
            ::operator delete(node);
        }
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}

} // namespace

BENCHMARK(BM_LazyWorldCaches)->Name("SceneTree10k/MovePercent/LazyCaches");
BENCHMARK(BM_RecomputeEveryFrame)->Name("SceneTree10k/MovePercent/RecomputeAll");
BENCHMARK(BM_NodeAllocPool)->Name("SceneNodes10k/Alloc/ClassPool");
BENCHMARK(BM_NodeAllocHeap)->Name("SceneNodes10k/Alloc/NewDelete");
