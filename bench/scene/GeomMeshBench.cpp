// Hit meshes of 20,000 triangles: segment queries through the box trees against testing every
// triangle, and building one part's tree with the radix sort against the same build with
// std::stable_sort of the centroids at every node.
#include "core/math/Intersection.h"
#include "files/ChunkNode.h"
#include "files/ChunkReader.h"
#include "files/MemoryFile.h"
#include "scene/resources/GeomMesh.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kTriangles = 20000;
constexpr int32_t kSegments = 1000;

void Put(std::string& out, const void* bytes, size_t size) {
    out.append(static_cast<const char*>(bytes), size);
}
void PutInt(std::string& out, int32_t value) {
    Put(out, &value, 4);
}
void PutFloat(std::string& out, float value) {
    Put(out, &value, 4);
}
std::string Chunk(const std::string& name, const std::string& body) {
    std::string out;
    PutInt(out, static_cast<int32_t>(name.size()));
    out += name;
    PutInt(out, static_cast<int32_t>(body.size()));
    return out + body;
}

// Small random triangles scattered through a 200 m box, one part per 5,000, as a version-7 model.
std::string MeshFile() {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> position(-100.0f, 100.0f);
    std::uniform_real_distribution<float> corner(-2.0f, 2.0f);
    std::string body;
    const char* names[] = {"body", "engineroom", "magazine", "hangar"};
    PutInt(body, 4);
    for (const char* name : names) {
        PutInt(body, static_cast<int32_t>(std::strlen(name)));
        body += name;
        PutInt(body, 0);
    }
    PutInt(body, 3 * kTriangles);
    for (int32_t i = 0; i < kTriangles; ++i) {
        const float x = position(random), y = position(random), z = position(random);
        for (int32_t k = 0; k < 3; ++k) {
            PutFloat(body, x + corner(random));
            PutFloat(body, y + corner(random));
            PutFloat(body, z + corner(random));
        }
    }
    PutInt(body, 0);
    PutInt(body, kTriangles);
    for (int32_t i = 0; i < kTriangles; ++i) {
        PutInt(body, i / (kTriangles / 4));
        PutInt(body, 0);
        for (int32_t k = 0; k < 3; ++k)
            PutInt(body, 3 * i + k);
        for (int32_t k = 0; k < 3; ++k)
            PutInt(body, 0);
    }
    std::string root;
    PutInt(root, 7);
    return Chunk("Model", root + Chunk("GeomMesh", body));
}

cRefPtr<MGeomMesh> LoadMesh() {
    const std::string bytes = MeshFile();
    cRefPtr<cFile> file;
    file.Attach(MemoryFileFromBytes(bytes.data(), static_cast<int32_t>(bytes.size())));
    cChunkReader reader(file.Get());
    cRefPtr<cChunkNode> root = reader.OpenRoot();
    root->ReadUIntStored();
    cRefPtr<cChunkNode> child = root->OpenChild();
    cRefPtr<MGeomMesh> mesh;
    mesh.Attach(MGeomMesh::Create(*child));
    return mesh;
}

std::vector<std::pair<cVector3, cVector3>> Segments() {
    std::mt19937 random(9);
    std::uniform_real_distribution<float> position(-120.0f, 120.0f);
    std::vector<std::pair<cVector3, cVector3>> segments;
    for (int32_t i = 0; i < kSegments; ++i)
        segments.push_back({{position(random), position(random), position(random)},
                            {position(random), position(random), position(random)}});
    return segments;
}

void BM_GeomMeshSegmentTree(benchmark::State& state) {
    const cRefPtr<MGeomMesh> mesh = LoadMesh();
    const auto segments = Segments();
    for (auto _ : state)
        for (const auto& [start, end] : segments) {
            cVector3 hit;
            benchmark::DoNotOptimize(mesh->IntersectSegment(start, end, hit));
        }
    state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_GeomMeshSegmentTree)->Unit(benchmark::kMillisecond);

// Baseline: every triangle of the mesh tested, keeping the nearest crossing.
void BM_GeomMeshSegmentEveryTriangle(benchmark::State& state) {
    const cRefPtr<MGeomMesh> mesh = LoadMesh();
    const auto segments = Segments();
    for (auto _ : state)
        for (const auto& [start, end] : segments) {
            cVector3 currentEnd = end;
            bool crossed = false;
            for (const MGeomMesh::Triangle& t : mesh->Triangles()) {
                cVector3 point;
                if (SegmentTriangleHit(start, currentEnd, mesh->Vertices()[t.index[0]], mesh->Vertices()[t.index[1]],
                                       mesh->Vertices()[t.index[2]], point)) {
                    currentEnd = point;
                    crossed = true;
                }
            }
            benchmark::DoNotOptimize(crossed);
        }
    state.SetItemsProcessed(state.iterations() * kSegments);
}
BENCHMARK(BM_GeomMeshSegmentEveryTriangle)->Unit(benchmark::kMillisecond);

// One part of all 20,000 triangles, its list shuffled before each build.
MGeomMeshPart ShuffledPart(const MGeomMesh& mesh) {
    MGeomMeshPart part(9, 0, const_cast<MGeomMesh*>(&mesh));
    for (int32_t i = 0; i < kTriangles; ++i)
        part.triangles.push_back(static_cast<uint16_t>(i));
    std::shuffle(part.triangles.begin(), part.triangles.end(), std::mt19937(3));
    return part;
}

void BM_GeomMeshTreeBuild(benchmark::State& state) {
    const cRefPtr<MGeomMesh> mesh = LoadMesh();
    const MGeomMeshPart shuffled = ShuffledPart(*mesh);
    for (auto _ : state) {
        MGeomMeshPart part = shuffled;
        part.BuildTree();
        benchmark::DoNotOptimize(part.nodeMin.data());
    }
}
BENCHMARK(BM_GeomMeshTreeBuild)->Unit(benchmark::kMicrosecond);

// Baseline: the same tree built with std::stable_sort of the centroids at every node.
struct sCentroid {
    float key[3];
    uint16_t triangle;
};

void StableSortBuild(const MGeomMesh& mesh, std::vector<sCentroid>& run, size_t first, size_t count, int32_t node,
                     std::vector<cVector3>& lo, std::vector<cVector3>& hi) {
    while (true) {
        cVector3 a{3.4e38f, 3.4e38f, 3.4e38f}, b{-3.4e38f, -3.4e38f, -3.4e38f};
        for (size_t i = first; i < first + count; ++i)
            for (uint16_t v : mesh.Triangles()[run[i].triangle].index) {
                const cVector3& p = mesh.Vertices()[v];
                a = {std::min(a.x, p.x), std::min(a.y, p.y), std::min(a.z, p.z)};
                b = {std::max(b.x, p.x), std::max(b.y, p.y), std::max(b.z, p.z)};
            }
        lo[node] = a;
        hi[node] = b;
        if (count < 21) return;
        const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
        int32_t axis = dy > dx ? 1 : 0;
        if (dz > std::max(dx, dy)) axis = 2;
        std::stable_sort(run.begin() + static_cast<std::ptrdiff_t>(first),
                         run.begin() + static_cast<std::ptrdiff_t>(first + count),
                         [axis](const sCentroid& l, const sCentroid& r) { return l.key[axis] < r.key[axis]; });
        StableSortBuild(mesh, run, first, count / 2, 2 * node + 1, lo, hi);
        node = 2 * node + 2;
        first += count / 2;
        count -= count / 2;
    }
}

void BM_GeomMeshCentroidStableSort(benchmark::State& state) {
    const cRefPtr<MGeomMesh> mesh = LoadMesh();
    const MGeomMeshPart shuffled = ShuffledPart(*mesh);
    for (auto _ : state) {
        std::vector<sCentroid> run;
        run.reserve(shuffled.triangles.size());
        for (uint16_t number : shuffled.triangles) {
            const MGeomMesh::Triangle& t = mesh->Triangles()[number];
            const cVector3& a = mesh->Vertices()[t.index[0]];
            const cVector3& b = mesh->Vertices()[t.index[1]];
            const cVector3& c = mesh->Vertices()[t.index[2]];
            run.push_back({{c.x + (a.x + b.x), c.y + (a.y + b.y), c.z + (a.z + b.z)}, number});
        }
        std::vector<cVector3> lo(run.size() / 5 + 1), hi(run.size() / 5 + 1);
        StableSortBuild(*mesh, run, 0, run.size(), 0, lo, hi);
        benchmark::DoNotOptimize(lo.data());
    }
}
BENCHMARK(BM_GeomMeshCentroidStableSort)->Unit(benchmark::kMicrosecond);

} // namespace
