// The ship navigator's route search (NavRouteSearch, stepped until settled) against a brute-force
// visibility graph on the same AI map: 20 islands of 200 corners, 1,000 start and goal pairs in
// open water. The baseline builds the graph of every corner pair that sees the other (each pair
// tested against the edges of every island whose bounding box the segment meets), joins start and
// goal to every corner they see, and runs Dijkstra. The route search's lengths are compared with
// the graph's shortest paths: counters give the mean and largest ratio (the target is 1.25 at most)
// and the number of pairs the search found no route for.
#include "ai/map/AiMap.h"
#include "ai/map/ZoneGroup.h"
#include "ai/map/ZoneOutline.h"
#include "ai/ship/NavRouteNode.h"
#include "bench/support/IslandOutline.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <queue>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kDepth = 5;
constexpr size_t kPairs = 1000;

float Distance(const cVector2& a, const cVector2& b) {
    return std::sqrt(LengthSq2(Sub2(a, b)));
}

struct RouteMap {
    std::vector<std::vector<cVector2>> islands;
    std::vector<cBox2> boxes;
    std::vector<std::pair<cVector2, cVector2>> pairs;

    RouteMap() {
        AiMap* map = GetAiMap();
        map->Reset();
        ZoneGroup* group = map->GetOrCreateGroup(kDepth);
        for (int32_t i = 0; i < 20; ++i) {
            const float cx = -8000.0f + 4000.0f * static_cast<float>(i % 5);
            const float cz = -6000.0f + 4000.0f * static_cast<float>(i / 5);
            islands.push_back(Island(200, cx, cz, 900.0f, static_cast<uint32_t>(i) + 1));
            cBox2 box{1e9f, 1e9f, -1e9f, -1e9f};
            for (const cVector2& p : islands.back()) {
                box.minX = std::min(box.minX, p.x);
                box.minY = std::min(box.minY, p.y);
                box.maxX = std::max(box.maxX, p.x);
                box.maxY = std::max(box.maxY, p.y);
            }
            boxes.push_back(box);
            auto outline = std::make_unique<ZoneOutline>(kDepth);
            outline->Build(islands.back(), {-20000, -20000, 20000, 20000});
            group->AddOutline(std::move(outline));
        }
        std::mt19937 random(17);
        std::uniform_real_distribution<float> x(-10000.0f, 10000.0f);
        std::uniform_real_distribution<float> z(-8000.0f, 8000.0f);
        while (pairs.size() < kPairs) {
            const cVector2 a{x(random), z(random)};
            const cVector2 b{x(random), z(random)};
            if (group->FindZoneContaining(a) || group->FindZoneContaining(b)) continue;
            pairs.push_back({a, b});
        }
    }

    // Whether a-b crosses no island edge; corners a and b (island, index; -1 for none) skip their
    // own edges, and a chord between two corners of one island must not run inside it.
    bool Sees(const cVector2& a, const cVector2& b, int32_t ia, int32_t va, int32_t ib, int32_t vb) const {
        const cBox2 seg{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        for (size_t i = 0; i < islands.size(); ++i) {
            const cBox2& box = boxes[i];
            if (seg.maxX < box.minX || seg.minX > box.maxX || seg.maxY < box.minY || seg.minY > box.maxY) continue;
            const std::vector<cVector2>& ring = islands[i];
            const int32_t n = static_cast<int32_t>(ring.size());
            for (int32_t k = 0; k < n; ++k) {
                const int32_t k1 = (k + 1) % n;
                const auto touches = [&](int32_t island, int32_t v) {
                    return island == static_cast<int32_t>(i) && (v == k || v == k1);
                };
                if (touches(ia, va) || touches(ib, vb)) continue;
                cVector2 cut;
                if (SegmentsIntersect2(a, b, ring[static_cast<size_t>(k)], ring[static_cast<size_t>(k1)], cut))
                    return false;
            }
        }
        if (ia >= 0 && ia == ib) {
            const int32_t n = static_cast<int32_t>(islands[static_cast<size_t>(ia)].size());
            if ((va + 1) % n == vb || (vb + 1) % n == va) return true;
            return !GetAiMap()->FindGroup(kDepth)->FindZoneContaining(Scale2(Add2(a, b), 0.5f));
        }
        return true;
    }
};

RouteMap& Map() {
    static RouteMap map;
    return map;
}

// The visibility graph over every corner, built once per run of the baseline.
struct Graph {
    std::vector<cVector2> points;
    std::vector<std::pair<int32_t, int32_t>> ids;
    std::vector<std::vector<std::pair<int32_t, float>>> edges;

    explicit Graph(const RouteMap& map) {
        for (size_t i = 0; i < map.islands.size(); ++i)
            for (size_t v = 0; v < map.islands[i].size(); ++v) {
                points.push_back(map.islands[i][v]);
                ids.push_back({static_cast<int32_t>(i), static_cast<int32_t>(v)});
            }
        edges.resize(points.size() + 2);
        for (size_t a = 0; a < points.size(); ++a)
            for (size_t b = a + 1; b < points.size(); ++b)
                if (map.Sees(points[a], points[b], ids[a].first, ids[a].second, ids[b].first, ids[b].second)) {
                    const float d = Distance(points[a], points[b]);
                    edges[a].push_back({static_cast<int32_t>(b), d});
                    edges[b].push_back({static_cast<int32_t>(a), d});
                }
    }

    float Shortest(const RouteMap& map, const cVector2& from, const cVector2& to) const {
        if (map.Sees(from, to, -1, -1, -1, -1)) return Distance(from, to);
        const int32_t start = static_cast<int32_t>(points.size());
        const int32_t goal = start + 1;
        std::vector<std::vector<std::pair<int32_t, float>>> extra(points.size());
        std::vector<std::pair<int32_t, float>> fromStart;
        for (size_t v = 0; v < points.size(); ++v) {
            if (map.Sees(from, points[v], -1, -1, ids[v].first, ids[v].second))
                fromStart.push_back({static_cast<int32_t>(v), Distance(from, points[v])});
            if (map.Sees(points[v], to, ids[v].first, ids[v].second, -1, -1))
                extra[v].push_back({goal, Distance(points[v], to)});
        }
        std::vector<float> best(points.size() + 2, std::numeric_limits<float>::max());
        using Item = std::pair<float, int32_t>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
        best[static_cast<size_t>(start)] = 0.0f;
        open.push({0.0f, start});
        while (!open.empty()) {
            const auto [d, n] = open.top();
            open.pop();
            if (n == goal) return d;
            if (d > best[static_cast<size_t>(n)]) continue;
            const auto relax = [&](const std::vector<std::pair<int32_t, float>>& list) {
                for (const auto& [m, w] : list)
                    if (d + w < best[static_cast<size_t>(m)]) {
                        best[static_cast<size_t>(m)] = d + w;
                        open.push({d + w, m});
                    }
            };
            if (n == start) {
                relax(fromStart);
            } else {
                relax(edges[static_cast<size_t>(n)]);
                relax(extra[static_cast<size_t>(n)]);
            }
        }
        return -1.0f;
    }
};

std::vector<float>& BruteLengths() {
    static std::vector<float> lengths;
    return lengths;
}

void BM_VisibilityGraphRoutes(benchmark::State& state) {
    RouteMap& map = Map();
    for (auto _ : state) {
        const Graph graph(map);
        BruteLengths().clear();
        for (const auto& [from, to] : map.pairs)
            BruteLengths().push_back(graph.Shortest(map, from, to));
    }
}
BENCHMARK(BM_VisibilityGraphRoutes)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_NavRouteSearchRoutes(benchmark::State& state) {
    RouteMap& map = Map();
    std::vector<float> lengths;
    for (auto _ : state) {
        lengths.clear();
        for (const auto& [from, to] : map.pairs) {
            NavRouteSearch search;
            search.Update(from, to, kDepth);
            for (int i = 0; i < 20000 && search.state != NavRouteSearch::kReady &&
                            search.state != NavRouteSearch::kFinished && search.state != NavRouteSearch::kFailed;
                 ++i)
                search.Step(0.1f);
            lengths.push_back(search.state == NavRouteSearch::kReady && search.HoldsRoute() ? search.RouteLength()
                                                                                            : -1.0f);
        }
    }
    // Against the baseline's shortest paths when it ran first in this run.
    const std::vector<float>& brute = BruteLengths();
    if (brute.size() != lengths.size()) return;
    double sum = 0.0;
    double worst = 0.0;
    int32_t counted = 0;
    int32_t missing = 0;
    for (size_t i = 0; i < lengths.size(); ++i) {
        if (lengths[i] < 0.0f) {
            ++missing;
            continue;
        }
        if (brute[i] <= 0.0f) continue;
        const double ratio = lengths[i] / brute[i];
        sum += ratio;
        worst = std::max(worst, ratio);
        ++counted;
    }
    state.counters["meanRatio"] = counted ? sum / counted : 0.0;
    state.counters["maxRatio"] = worst;
    state.counters["noRoute"] = missing;
}
BENCHMARK(BM_NavRouteSearchRoutes)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
