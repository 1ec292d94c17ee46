// The AI map's queries against brute force over the same data: the spatial grid's segment and
// sphere queries over 2,000 entries on 60 km x 60 km against a loop over every entry; the zone
// queries (AiMap::SegmentHitZone and ZoneEdgeCache::FirstHit) on 20 islands of 200 corners against
// a loop over every edge; and the convex decomposition of island outlines against ear clipping
// merged by Hertel-Mehlhorn. Each pair gives the same answers (checked before timing); the piece
// counts of the decompositions are reported as counters.
#include "ai/map/AiMap.h"
#include "ai/map/AiPolygon.h"
#include "ai/map/ZoneEdgeCache.h"
#include "bench/support/IslandOutline.h"
#include "core/math/BoundingBox.h"
#include "world/SpatialGrid.h"
#include "world/entity/Entity.h"
#include "world/entity/HitRecord.h"

#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

// A box in the owner's frame (the owners stand unrotated), hit where the segment enters it.
class BoxShape : public cGridShape {
public:
    explicit BoxShape(const cVector3& offset) : offset(offset) {}
    bool SegmentTest(const cVector3& start, const cVector3& end, HitRecord& hit) override {
        cVector3 entry;
        if (!SegmentBoxEntry(entry, boxMin + offset, boxMax + offset, start, end)) return false;
        hit.hitPoint = entry;
        return true;
    }
    bool SphereTest(const cVector3& centre, float radius, HitRecord&) override {
        const cVector3 lo = boxMin + offset, hi = boxMax + offset;
        const float dx = std::fmax(std::fmax(lo.x - centre.x, 0.0f), centre.x - hi.x);
        const float dy = std::fmax(std::fmax(lo.y - centre.y, 0.0f), centre.y - hi.y);
        const float dz = std::fmax(std::fmax(lo.z - centre.z, 0.0f), centre.z - hi.z);
        return dx * dx + dy * dy + dz * dz <= radius * radius;
    }
    cVector3 offset;
};

struct GridEntry {
    explicit GridEntry(const cVector3& at) : shape(at) {
        cMatrix4 m;
        m.SetTranslation(at);
        entity.SetLocalMatrix(m);
        shape.SetBox({-20, 0, -60}, {20, 15, 60});
        item.AddShape(&shape);
        item.SetLocalBoxFromShapes();
    }
    SEntity entity;
    BoxShape shape;
    cSpatialGridItem item{&entity};
};

struct GridScene {
    cSpatialGrid grid;
    std::vector<std::unique_ptr<GridEntry>> entries;
    std::vector<cVector3> starts;
    GridScene() {
        std::mt19937 random(5);
        std::uniform_real_distribution<float> across(-30000.0f, 30000.0f);
        for (int i = 0; i < 2000; ++i) {
            entries.push_back(std::make_unique<GridEntry>(cVector3{across(random), 0.0f, across(random)}));
            grid.Insert(&entries.back()->item, nullptr, false);
        }
        // Half the queries start next to an entry, so that they find something.
        for (int i = 0; i < 256; ++i)
            starts.push_back(i % 2 ? cVector3{across(random), 5.0f, across(random)}
                                   : entries[static_cast<size_t>(i) * 7]->item.GetWorldMatrix().Translation() +
                                         cVector3{-200.0f, 5.0f, 0.0f});
    }
    ~GridScene() {
        for (auto& e : entries)
            grid.Remove(&e->item);
    }
    // Brute force: every entry's box, then its shape, the nearest hit kept.
    bool BruteSegment(const cVector3& start, const cVector3& end, HitRecord& hit) const {
        bool found = false;
        cVector3 current = end;
        for (const auto& e : entries) {
            cVector3 lo, hi;
            e->item.GetWorldBox(lo, hi);
            if (!SegmentBoxOverlap(lo, hi, start, current)) continue;
            if (e->shape.SegmentTest(start, current, hit)) {
                hit.hitEntity = &e->entity;
                current = hit.hitPoint;
                found = true;
            }
        }
        return found;
    }
    size_t BruteSphere(const cVector3& centre, float radius) const {
        size_t count = 0;
        HitRecord hit;
        for (const auto& e : entries)
            if (e->shape.SphereTest(centre, radius, hit)) ++count;
        return count;
    }
};

GridScene& Grid() {
    static GridScene scene;
    return scene;
}

bool SameGridAnswers(GridScene& s) {
    for (const cVector3& start : s.starts) {
        const cVector3 end = start + cVector3{400.0f, 0.0f, 0.0f};
        HitRecord a, b;
        const bool ga = s.grid.QuerySegment(start, end, nullptr, a);
        const bool gb = s.BruteSegment(start, end, b);
        if (ga != gb || (ga && a.hitEntity != b.hitEntity)) return false;
        std::vector<HitRecord> hits;
        s.grid.QuerySphere(start, 300.0f, nullptr, hits);
        if (hits.size() != s.BruteSphere(start, 300.0f)) return false;
    }
    return true;
}

void BM_GridQuerySegment400(benchmark::State& state) {
    GridScene& s = Grid();
    if (!SameGridAnswers(s)) state.SkipWithError("the grid and the loop disagree");
    size_t i = 0;
    for (auto _ : state) {
        const cVector3& start = s.starts[i++ % s.starts.size()];
        HitRecord hit;
        benchmark::DoNotOptimize(s.grid.QuerySegment(start, start + cVector3{400.0f, 0.0f, 0.0f}, nullptr, hit));
    }
}
BENCHMARK(BM_GridQuerySegment400);

// Baseline: the same segment against every entry.
void BM_BruteSegment400(benchmark::State& state) {
    GridScene& s = Grid();
    size_t i = 0;
    for (auto _ : state) {
        const cVector3& start = s.starts[i++ % s.starts.size()];
        HitRecord hit;
        benchmark::DoNotOptimize(s.BruteSegment(start, start + cVector3{400.0f, 0.0f, 0.0f}, hit));
    }
}
BENCHMARK(BM_BruteSegment400);

void BM_GridQuerySphere300(benchmark::State& state) {
    GridScene& s = Grid();
    size_t i = 0;
    std::vector<HitRecord> hits;
    for (auto _ : state) {
        hits.clear();
        benchmark::DoNotOptimize(s.grid.QuerySphere(s.starts[i++ % s.starts.size()], 300.0f, nullptr, hits));
    }
}
BENCHMARK(BM_GridQuerySphere300);

// Baseline: the same sphere against every entry.
void BM_BruteSphere300(benchmark::State& state) {
    GridScene& s = Grid();
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(s.BruteSphere(s.starts[i++ % s.starts.size()], 300.0f));
}
BENCHMARK(BM_BruteSphere300);

struct ZoneScene {
    AiMap map;
    std::vector<std::pair<cVector2, cVector2>> segments;
    ZoneEdgeCache cache;
    ZoneScene() {
        ZoneGroup* group = map.GetOrCreateGroup(0);
        for (int32_t i = 0; i < 20; ++i) {
            auto outline = std::make_unique<ZoneOutline>(0);
            const float cx = -8000.0f + 4000.0f * static_cast<float>(i % 5);
            const float cz = -6000.0f + 4000.0f * static_cast<float>(i / 5);
            outline->Build(Island(200, cx, cz, 900.0f, static_cast<uint32_t>(i) + 1), {-20000, -20000, 20000, 20000});
            group->AddOutline(std::move(outline));
        }
        std::mt19937 random(9);
        std::uniform_real_distribution<float> near(-1500.0f, 1500.0f);
        for (int i = 0; i < 256; ++i) {
            const cVector2 from{near(random), near(random)};
            segments.push_back({from, {from.x + near(random) * 2.0f, from.y + near(random) * 2.0f}});
        }
        // A ship's cache: the edges in the 8 km square round it.
        std::vector<const ZoneOutline*> outlines;
        for (int32_t i = 0; i < group->GetOutlineCount(); ++i)
            outlines.push_back(group->GetOutline(i));
        cache.RebuildFrom(outlines, {-4000, -4000, 4000, 4000});
    }
    // Baseline: every edge of every outline.
    bool Brute(const cVector2& from, const cVector2& to, cVector2& hit) const {
        const ZoneGroup* group = map.GetGroup(0);
        hit = to;
        bool found = false;
        for (int32_t o = 0; o < group->GetOutlineCount(); ++o) {
            const ZoneOutline* outline = group->GetOutline(o);
            for (int32_t i = 0; i < outline->GetCount(); ++i) {
                cVector2 crossing;
                if (SegmentsIntersect2(from, hit, outline->GetVertex(i)->Position(),
                                       outline->GetVertex(i + 1)->Position(), crossing)) {
                    hit = crossing;
                    found = true;
                }
            }
        }
        return found;
    }
};

ZoneScene& Zones() {
    static ZoneScene scene;
    return scene;
}

bool Near(const cVector2& a, const cVector2& b) {
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
}

void BM_AiMapSegmentHitZone(benchmark::State& state) {
    ZoneScene& s = Zones();
    for (const auto& [from, to] : s.segments) {
        cVector2 a, b;
        const bool ha = s.map.SegmentHitPoint(0, from, to, a);
        if (ha != s.Brute(from, to, b) || (ha && !Near(a, b))) state.SkipWithError("the map and the loop disagree");
    }
    size_t i = 0;
    for (auto _ : state) {
        const auto& [from, to] = s.segments[i++ % s.segments.size()];
        ZoneOutline* zone = nullptr;
        int32_t edge = -1;
        benchmark::DoNotOptimize(s.map.SegmentHitZone(0, from, to, &zone, &edge));
    }
}
BENCHMARK(BM_AiMapSegmentHitZone);

void BM_ZoneEdgeCacheFirstHit(benchmark::State& state) {
    ZoneScene& s = Zones();
    for (const auto& [from, to] : s.segments) {
        cVector2 a, b;
        const bool ha = s.cache.FirstHit(from, to, a) != nullptr;
        if (ha != s.Brute(from, to, b) || (ha && !Near(a, b))) state.SkipWithError("the cache and the loop disagree");
    }
    size_t i = 0;
    for (auto _ : state) {
        const auto& [from, to] = s.segments[i++ % s.segments.size()];
        cVector2 hit;
        benchmark::DoNotOptimize(s.cache.FirstHit(from, to, hit));
    }
}
BENCHMARK(BM_ZoneEdgeCacheFirstHit);

// Baseline: every edge of the 20 islands.
void BM_BruteZoneEdges(benchmark::State& state) {
    ZoneScene& s = Zones();
    size_t i = 0;
    for (auto _ : state) {
        const auto& [from, to] = s.segments[i++ % s.segments.size()];
        cVector2 hit;
        benchmark::DoNotOptimize(s.Brute(from, to, hit));
    }
}
BENCHMARK(BM_BruteZoneEdges);

void BM_AiPolygon(benchmark::State& state) {
    const std::vector<cVector2> ring = Island(static_cast<int32_t>(state.range(0)), 0, 0, 1000.0f, 3);
    int32_t pieces = 0;
    for (auto _ : state) {
        const AiPolygon polygon(ring, 0.017453292f);
        pieces = polygon.GetPieceCount();
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["pieces"] = pieces;
}
BENCHMARK(BM_AiPolygon)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);

// Baseline: ear clipping, then Hertel-Mehlhorn: drop every diagonal whose removal leaves both of
// its corners convex (at most four times the fewest convex pieces).
int32_t EarClipHertelMehlhorn(const std::vector<cVector2>& ring) {
    const int32_t n = static_cast<int32_t>(ring.size());
    auto cross = [&](int32_t a, int32_t b, int32_t c) {
        return Cross2(Sub2(ring[static_cast<size_t>(b)], ring[static_cast<size_t>(a)]),
                      Sub2(ring[static_cast<size_t>(c)], ring[static_cast<size_t>(a)]));
    };
    std::vector<std::vector<int32_t>> polygons;
    std::vector<int32_t> left(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        left[static_cast<size_t>(i)] = i;
    while (left.size() > 3) {
        const size_t m = left.size();
        bool clipped = false;
        for (size_t i = 0; i < m && !clipped; ++i) {
            const int32_t a = left[(i + m - 1) % m], b = left[i], c = left[(i + 1) % m];
            if (cross(a, b, c) <= 0.0f) continue;
            bool empty = true;
            for (const int32_t p : left) {
                if (p == a || p == b || p == c) continue;
                if (cross(a, b, p) >= 0.0f && cross(b, c, p) >= 0.0f && cross(c, a, p) >= 0.0f) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            polygons.push_back({a, b, c});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) break;
    }
    polygons.push_back(left);
    // Merge across shared diagonals while the union stays convex.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t p = 0; p < polygons.size() && !merged; ++p)
            for (size_t q = p + 1; q < polygons.size() && !merged; ++q) {
                const auto& A = polygons[p];
                const auto& B = polygons[q];
                for (size_t i = 0; i < A.size() && !merged; ++i) {
                    const int32_t u = A[i], v = A[(i + 1) % A.size()];
                    for (size_t j = 0; j < B.size() && !merged; ++j) {
                        if (B[j] != v || B[(j + 1) % B.size()] != u) continue;
                        // The union: A from v round to u, then B from u round to v.
                        std::vector<int32_t> joined;
                        for (size_t k = 0; k < A.size(); ++k)
                            joined.push_back(A[(i + 1 + k) % A.size()]);
                        for (size_t k = 2; k < B.size(); ++k)
                            joined.push_back(B[(j + k) % B.size()]);
                        bool convex = true;
                        for (size_t k = 0; k < joined.size() && convex; ++k)
                            convex = cross(joined[k], joined[(k + 1) % joined.size()],
                                           joined[(k + 2) % joined.size()]) >= 0.0f;
                        if (!convex) continue;
                        polygons[p] = joined;
                        polygons.erase(polygons.begin() + static_cast<std::ptrdiff_t>(q));
                        merged = true;
                    }
                }
            }
    }
    return static_cast<int32_t>(polygons.size());
}

void BM_EarClipHertelMehlhorn(benchmark::State& state) {
    const std::vector<cVector2> ring = Island(static_cast<int32_t>(state.range(0)), 0, 0, 1000.0f, 3);
    int32_t pieces = 0;
    for (auto _ : state) {
        pieces = EarClipHertelMehlhorn(ring);
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["pieces"] = pieces;
}
BENCHMARK(BM_EarClipHertelMehlhorn)->Arg(50)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
