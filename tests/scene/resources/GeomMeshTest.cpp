#include "scene/resources/GeomMesh.h"

#include "core/DebugDraw.h"
#include "core/math/Intersection.h"
#include "support/ModelChunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

struct sTri {
    int32_t part;
    int32_t a, b, c;
};

struct sMeshData {
    std::vector<std::pair<std::string, int32_t>> parts;
    std::vector<cVector3> vertices;
    std::vector<sTri> triangles;
    // Written in place of the real counts when set.
    int32_t partCount = -2, vertexCount = -2, extraCount = 0, triangleCount = -2;
};

std::string WriteMesh(const sMeshData& data, uint32_t version) {
    cModelChunkFile file(version);
    file.Begin("GeomMesh");
    file.Int(data.partCount != -2 ? data.partCount : static_cast<int32_t>(data.parts.size()));
    for (const auto& [name, value] : data.parts) {
        file.String(name);
        file.Int(value);
    }
    file.Int(data.vertexCount != -2 ? data.vertexCount : static_cast<int32_t>(data.vertices.size()));
    for (const cVector3& v : data.vertices)
        file.Floats({v.x, v.y, v.z});
    file.Int(data.extraCount);
    for (int32_t i = 0; i < std::max(data.extraCount, 0) && i < 4; ++i) {
        file.Int(i);
        file.Int(i);
    }
    file.Int(data.triangleCount != -2 ? data.triangleCount : static_cast<int32_t>(data.triangles.size()));
    for (const sTri& t : data.triangles) {
        file.Int(t.part);
        if (version >= 7) file.Int(99);
        file.Int(t.a);
        file.Int(t.b);
        file.Int(t.c);
        file.Int(1);
        file.Int(2);
        file.Int(3);
    }
    file.End();
    return file.Bytes();
}

cRefPtr<MGeomMesh> LoadMesh(const std::string& bytes) {
    cOpenedModelChunk chunk(bytes);
    cRefPtr<MGeomMesh> mesh;
    if (chunk.Object()) mesh.Attach(MGeomMesh::Create(*chunk.Object()));
    return mesh;
}

// A triangle in the plane x = at, covering y and z in [-1, 1] around (centreY, centreZ).
void AddWall(sMeshData& data, int32_t part, float at, float centreY = 0.0f, float centreZ = 0.0f) {
    const int32_t base = static_cast<int32_t>(data.vertices.size());
    data.vertices.push_back({at, centreY - 1, centreZ - 1});
    data.vertices.push_back({at, centreY + 3, centreZ - 1});
    data.vertices.push_back({at, centreY - 1, centreZ + 3});
    data.triangles.push_back({part, base, base + 1, base + 2});
}

// A mesh of one triangle per part named by names, in part order.
sMeshData OneTrianglePerPart(const std::vector<std::string>& names) {
    sMeshData data;
    for (size_t i = 0; i < names.size(); ++i) {
        data.parts.push_back({names[i], static_cast<int32_t>(100 + i)});
        AddWall(data, static_cast<int32_t>(i), static_cast<float>(i));
    }
    return data;
}

} // namespace

TEST(GeomMesh, MergesPartsOfOneZoneExceptFizikaAndBullet) {
    struct sCase {
        std::vector<std::string> names;
        // Per resulting part: zone, value, triangle numbers.
        std::vector<std::tuple<int32_t, int32_t, std::vector<uint16_t>>> expected;
    };
    const sCase cases[] = {
        {{"engine", "Engine"}, {{3, 100, {0, 1}}}},
        {{"body", "steering"}, {{9, 100, {0, 1}}}},
        {{"steering"}, {{9, 100, {0}}}},
        {{"fizika", "fizika"}, {{13, 100, {0}}, {13, 101, {1}}}},
        {{"bullet", "bullet", "body"}, {{14, 100, {0}}, {14, 101, {1}}, {9, 102, {2}}}},
        {{"lwing", "rwing", "lwing"}, {{0, 100, {0, 2}}, {1, 101, {1}}}},
        {{"lwing", "rwing", "LWing", "fuselage"}, {{0, 100, {0, 2}}, {1, 101, {1}}, {2, 103, {3}}}},
        {{"what", "", "else"}, {{-1, 100, {0, 1, 2}}}},
    };
    for (const sCase& c : cases) {
        cRefPtr<MGeomMesh> mesh = LoadMesh(WriteMesh(OneTrianglePerPart(c.names), 7));
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->Parts().size(), c.expected.size()) << c.names[0];
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const MGeomMeshPart& part = mesh->Parts()[i];
            EXPECT_EQ(part.zone, std::get<0>(c.expected[i])) << c.names[0] << " part " << i;
            EXPECT_EQ(part.value, std::get<1>(c.expected[i])) << c.names[0] << " part " << i;
            EXPECT_EQ(part.triangles, std::get<2>(c.expected[i])) << c.names[0] << " part " << i;
            EXPECT_EQ(part.mesh, mesh.Get());
        }
    }
}

TEST(GeomMesh, TreesSplitFromTwentyOneTrianglesAndCoverTheirRuns) {
    for (int32_t count : {0, 20, 21, 200}) {
        sMeshData data;
        data.parts.push_back({"hangar", 1});
        for (int32_t i = 0; i < count; ++i)
            AddWall(data, 0, static_cast<float>((i * 7) % count), 0.0f, static_cast<float>(i % 3));
        cRefPtr<MGeomMesh> mesh = LoadMesh(WriteMesh(data, 7));
        ASSERT_TRUE(mesh);
        const MGeomMeshPart& part = mesh->Parts()[0];
        EXPECT_EQ(part.nodeCount, count / 5 + 1);
        ASSERT_EQ(part.nodeMin.size(), static_cast<size_t>(part.nodeCount));
        std::vector<uint16_t> sorted = part.triangles;
        std::sort(sorted.begin(), sorted.end());
        for (int32_t i = 0; i < count; ++i)
            ASSERT_EQ(sorted[i], i) << "the tree order is a permutation";

        // Every node box holds its run; unused entries stay empty (x only).
        std::vector<bool> used(part.nodeCount, false);
        struct sRun {
            int32_t node, first, n;
        };
        std::vector<sRun> runs{{0, 0, count}};
        while (!runs.empty()) {
            const sRun run = runs.back();
            runs.pop_back();
            used[run.node] = true;
            for (int32_t i = run.first; i < run.first + run.n; ++i)
                for (uint16_t v : mesh->Triangles()[part.triangles[i]].index) {
                    const cVector3& p = mesh->Vertices()[v];
                    const cVector3& lo = part.nodeMin[run.node];
                    const cVector3& hi = part.nodeMax[run.node];
                    EXPECT_TRUE(p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z);
                }
            if (run.n >= 21) {
                runs.push_back({2 * run.node + 1, run.first, run.n / 2});
                runs.push_back({2 * run.node + 2, run.first + run.n / 2, run.n - run.n / 2});
            }
        }
        for (int32_t k = 0; k < part.nodeCount; ++k)
            if (!used[k] || count == 0) {
                EXPECT_EQ(part.nodeMin[k].x, 3.4028235e38f) << count << " node " << k;
                EXPECT_EQ(part.nodeMax[k].x, -3.4028235e38f) << count << " node " << k;
            }
        if (count == 21) {
            EXPECT_TRUE(used[0] && used[1] && used[2] && !used[3] && !used[4]);
        }
        if (count == 20) {
            EXPECT_TRUE(used[0] && !used[1]);
        }
    }
}

// 22 walls 10 apart along one axis, written in a shuffled order: the root splits along that axis
// (the longest of its box), so its first child holds the 11 nearer walls and its second the rest.
TEST(GeomMesh, TheRootSplitsAlongTheLongestAxisOfItsBox) {
    for (int32_t axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        sMeshData data;
        data.parts.push_back({"hangar", 1});
        for (int32_t i = 0; i < 22; ++i) {
            const float at = 10.0f * static_cast<float>((i * 7) % 22);
            AddWall(data, 0, axis == 0 ? at : 0.0f, axis == 1 ? at : 0.0f, axis == 2 ? at : 0.0f);
        }
        cRefPtr<MGeomMesh> mesh = LoadMesh(WriteMesh(data, 7));
        ASSERT_TRUE(mesh);
        const MGeomMeshPart& part = mesh->Parts()[0];
        const auto component = [axis](const cVector3& v) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
        // Walls 0..10 reach 100 (+3 across y and z), walls 11..21 start at 110 (-1 across y and z).
        EXPECT_EQ(component(part.nodeMax[1]), axis == 0 ? 100.0f : 103.0f);
        EXPECT_EQ(component(part.nodeMin[2]), axis == 0 ? 110.0f : 109.0f);
    }
}

TEST(GeomMesh, SegmentQueriesReturnTheNearestCrossing) {
    // Part 0 "engine" holds walls at x = 5 (listed first) and x = 2; part 1 "body" a wall at x = 1.
    sMeshData data;
    data.parts = {{"engine", 7}, {"body", 8}};
    AddWall(data, 0, 5.0f);
    AddWall(data, 0, 2.0f);
    cVector3 hit;
    {
        cRefPtr<MGeomMesh> mesh = LoadMesh(WriteMesh(data, 7));
        const MGeomMeshPart* part = mesh->IntersectSegment({0, 0, 0}, {10, 0, 0}, hit);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->zone, 3);
        EXPECT_FLOAT_EQ(hit.x, 2.0f);
        // A segment that ends exactly on the wall reports that point; one short of it misses.
        EXPECT_TRUE(mesh->IntersectSegment({0, 0, 0}, {2, 0, 0}, hit));
        EXPECT_FLOAT_EQ(hit.x, 2.0f);
        EXPECT_FALSE(mesh->IntersectSegment({0, 0, 0}, {1.99f, 0, 0}, hit));
    }
    AddWall(data, 1, 1.0f);
    cRefPtr<MGeomMesh> mesh = LoadMesh(WriteMesh(data, 7));
    const MGeomMeshPart* part = mesh->IntersectSegment({0, 0, 0}, {10, 0, 0}, hit);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->zone, 9);
    EXPECT_FLOAT_EQ(hit.x, 1.0f);

    // In world space: the mesh moved by (100, 0, 0).
    cMatrix4 world;
    world.SetTranslation({100, 0, 0});
    cMatrix4 inverse;
    inverse.SetTranslation({-100, 0, 0});
    MGeomMesh::SegmentHit record;
    ASSERT_TRUE(mesh->IntersectSegmentWorld(world, inverse, {110, 0, 0}, {100, 0, 0}, record));
    EXPECT_FLOAT_EQ(record.point.x, 105.0f);
    EXPECT_EQ(record.zone, 3);
    EXPECT_EQ(record.value, 7);
    EXPECT_EQ(record.part, &mesh->Parts()[0]);
    EXPECT_FALSE(mesh->IntersectSegmentWorld(world, inverse, {110, 5, 0}, {100, 5, 0}, record));
}

TEST(GeomMesh, TreeQueriesAgreeWithTestingEveryTriangle) {
    std::mt19937 random(38);
    std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
    std::uniform_real_distribution<float> small(-3.0f, 3.0f);
    sMeshData data;
    data.parts = {{"body", 0}, {"magazine", 1}};
    for (int32_t i = 0; i < 3000; ++i) {
        const cVector3 centre{coordinate(random), coordinate(random), coordinate(random)};
        const int32_t base = static_cast<int32_t>(data.vertices.size());
        for (int32_t k = 0; k < 3; ++k)
            data.vertices.push_back({centre.x + small(random), centre.y + small(random), centre.z + small(random)});
        data.triangles.push_back({i % 2, base, base + 1, base + 2});
    }
    cRefPtr<MGeomMesh> mesh = LoadMesh(WriteMesh(data, 6));
    ASSERT_TRUE(mesh);
    for (int32_t q = 0; q < 300; ++q) {
        const cVector3 start{coordinate(random), coordinate(random), coordinate(random)};
        const cVector3 end{coordinate(random), coordinate(random), coordinate(random)};
        float bestFraction = 2.0f;
        const cVector3 direction = end - start;
        for (const auto& t : mesh->Triangles()) {
            cVector3 point;
            if (SegmentTriangleHit(start, end, mesh->Vertices()[t.index[0]], mesh->Vertices()[t.index[1]],
                                   mesh->Vertices()[t.index[2]], point))
                bestFraction =
                    std::min(bestFraction, cVector3::Dot(point - start, direction) / direction.LengthSquared());
        }
        cVector3 hit;
        const bool found = mesh->IntersectSegment(start, end, hit) != nullptr;
        ASSERT_EQ(found, bestFraction <= 1.0f) << q;
        if (found) {
            EXPECT_NEAR(cVector3::Dot(hit - start, direction) / direction.LengthSquared(), bestFraction, 1e-4f);
        }
    }
}

TEST(GeomMesh, TreesBuiltOnSeveralThreadsAtOnceMatchOneBuild) {
    sMeshData data;
    data.parts = {{"body", 0}};
    for (int32_t i = 0; i < 2000; ++i)
        AddWall(data, 0, static_cast<float>((i * 37) % 101), static_cast<float>((i * 11) % 13),
                static_cast<float>(i % 17));
    const std::string bytes = WriteMesh(data, 7);
    const std::vector<uint16_t> reference = LoadMesh(bytes)->Parts()[0].triangles;
    std::vector<uint16_t> results[4];
    {
        std::vector<std::thread> threads;
        for (auto& result : results)
            threads.emplace_back([&bytes, &result] {
                for (int32_t round = 0; round < 5; ++round)
                    result = LoadMesh(bytes)->Parts()[0].triangles;
            });
        for (std::thread& thread : threads)
            thread.join();
    }
    for (const auto& result : results)
        EXPECT_EQ(result, reference);
}

TEST(GeomMesh, SphereQueryCountsOnlyPartsStrictlyWithinTheRadius) {
    sMeshData data;
    data.parts = {{"fueltank", 3}, {"bullet", 4}};
    AddWall(data, 0, 1.0f);
    AddWall(data, 1, 10.0f);
    cRefPtr<MGeomMesh> mesh = LoadMesh(WriteMesh(data, 7));
    const cMatrix4 identity;
    std::vector<MGeomMesh::PartInRange> parts;
    EXPECT_FALSE(mesh->QuerySphere(identity, identity, {0, 0, 0}, 1.0f, parts));
    EXPECT_TRUE(parts.empty());
    ASSERT_TRUE(mesh->QuerySphere(identity, identity, {0, 0, 0}, 1.5f, parts));
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].zone, 6);
    EXPECT_EQ(parts[0].value, 3);
    EXPECT_FLOAT_EQ(parts[0].distance, 1.0f);
    ASSERT_TRUE(mesh->QuerySphere(identity, identity, {0, 0, 0}, 11.0f, parts));
    EXPECT_EQ(parts.size(), 3u);

    cVector3 centre;
    mesh->Parts()[0].GetCentre(centre);
    EXPECT_EQ(centre, (cVector3{1.0f, 1.0f, 1.0f}));
    cVector3 lo, hi;
    mesh->GetBounds(lo, hi);
    EXPECT_EQ(lo, (cVector3{1, -1, -1}));
    EXPECT_EQ(hi, (cVector3{10, 3, 3}));

    TakeDebugBoxes();
    cMatrix4 turned;
    turned.m[0][0] = 0.0f;
    turned.m[0][1] = 1.0f;
    turned.m[1][0] = -1.0f;
    turned.m[1][1] = 0.0f;
    mesh->DrawPartBoxes(turned);
    const std::vector<cDebugBox> boxes = TakeDebugBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].halfExtents, (cVector3{2, 0, 2}));
    EXPECT_EQ(boxes[0].colour, (cVector4{1, 1, 1, 1}));
    EXPECT_EQ(boxes[1].colour, (cVector4{1, 1, 0, 1}));
}

TEST(GeomMesh, VersionsDecideTheBodyAndTheTriangleRecord) {
    const sMeshData data = OneTrianglePerPart({"engine", "body"});
    cRefPtr<MGeomMesh> old = LoadMesh(WriteMesh(data, 3));
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->Parts().empty());
    cVector3 hit;
    EXPECT_FALSE(old->IntersectSegment({-1, 0, 0}, {5, 0, 0}, hit));
    const std::string v6 = WriteMesh(data, 6);
    const std::string v7 = WriteMesh(data, 7);
    EXPECT_EQ(v7.size(), v6.size() + 2 * 4);
    for (const std::string* bytes : {&v6, &v7}) {
        cRefPtr<MGeomMesh> mesh = LoadMesh(*bytes);
        ASSERT_TRUE(mesh);
        ASSERT_EQ(mesh->Parts().size(), 2u);
        EXPECT_EQ(mesh->Triangles()[1].index[2], 5);
    }
    // A version-6 body read as version 7 runs out of bytes: refused.
    std::string misread = v6;
    misread[13] = 7;
    EXPECT_FALSE(LoadMesh(misread));
}

TEST(GeomMesh, HostileCountsAndIndicesRefuseTheMesh) {
    struct sCase {
        const char* what;
        sMeshData data;
    };
    std::vector<sCase> cases;
    const sMeshData good = OneTrianglePerPart({"engine", "body"});
    auto with = [&](const char* what, auto change) {
        sMeshData data = good;
        change(data);
        cases.push_back({what, data});
    };
    with("negative parts", [](sMeshData& d) { d.partCount = -1; });
    with("parts beyond the body", [](sMeshData& d) { d.partCount = 0x10000000; });
    with("negative vertices", [](sMeshData& d) { d.vertexCount = -5; });
    with("vertices beyond the body", [](sMeshData& d) { d.vertexCount = 0x7FFFFFFF; });
    with("negative extras", [](sMeshData& d) { d.extraCount = -1; });
    with("extras beyond the body", [](sMeshData& d) { d.extraCount = 1000000; });
    with("negative triangles", [](sMeshData& d) { d.triangleCount = -1; });
    with("triangles beyond the body", [](sMeshData& d) { d.triangleCount = 3; });
    with("over 65,536 triangles", [](sMeshData& d) { d.triangleCount = 65537; });
    with("part number too high", [](sMeshData& d) { d.triangles[1].part = 2; });
    with("part number negative", [](sMeshData& d) { d.triangles[0].part = -1; });
    with("vertex index too high", [](sMeshData& d) { d.triangles[1].c = 6; });
    with("vertex index beyond after the cut", [](sMeshData& d) { d.triangles[0].a = 0x10006; });
    for (const sCase& c : cases)
        EXPECT_FALSE(LoadMesh(WriteMesh(c.data, 7))) << c.what;

    // The 16-bit cut itself is no fault: 0x10001 names vertex 1.
    sMeshData cut = good;
    cut.triangles[0].a = 0x10001;
    cRefPtr<MGeomMesh> mesh = LoadMesh(WriteMesh(cut, 7));
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->Triangles()[0].index[0], 1);
}
