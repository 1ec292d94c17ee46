#include "physics/shapes/HullBuilder.h"
#include "physics/shapes/ConvexHull.h"
#include "physics/shapes/HullHelpers.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using Dyn::Vec3;

std::vector<Vec3> Cleanup(const std::vector<Vec3>& points, float tolerance, Vec3* scale) {
    std::vector<Vec3> out(std::max<size_t>(points.size(), 8));
    int32_t count = -1;
    EXPECT_TRUE(Dyn::HullBuilder::CleanupPoints(out.data(), static_cast<int32_t>(points.size()), points.data(), 12,
                                                count, tolerance, scale));
    out.resize(static_cast<size_t>(count));
    return out;
}

Dyn::HullResult Hull(const std::vector<Vec3>& points, uint32_t flags = 1, int32_t* status = nullptr) {
    Dyn::HullRequest request;
    request.flags = flags;
    request.pointCount = static_cast<int32_t>(points.size());
    request.points = points.empty() ? nullptr : &points[0].x;
    Dyn::HullResult result;
    const int32_t s = Dyn::HullBuilder::CreateHull(request, result);
    if (status) *status = s;
    return result;
}

std::vector<Vec3> BoxCorners(const Vec3& low, const Vec3& high) {
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z});
    return corners;
}

// A closed, outward-wound convex surface holding every point: each directed edge once and its
// reverse once, every point on or below every face.
void ExpectClosedHullAround(const Dyn::HullResult& hull, const std::vector<Vec3>& points, float tolerance) {
    ASSERT_TRUE(hull.triangles);
    ASSERT_EQ(hull.indices.Count(), static_cast<uint32_t>(3 * hull.faceCount));
    std::set<std::pair<int32_t, int32_t>> edges;
    for (uint32_t t = 0; t < hull.indices.Count(); t += 3)
        for (uint32_t k = 0; k < 3; ++k)
            EXPECT_TRUE(edges.insert({hull.indices[t + k], hull.indices[t + (k + 1) % 3]}).second);
    for (const auto& e : edges)
        EXPECT_TRUE(edges.count({e.second, e.first})) << e.first << "-" << e.second;
    // Euler: V - E + F = 2 for a closed surface of genus 0.
    EXPECT_EQ(static_cast<int32_t>(hull.vertices.Count()) - static_cast<int32_t>(edges.size() / 2) + hull.faceCount, 2);
    for (uint32_t t = 0; t < hull.indices.Count(); t += 3) {
        const Vec3 a = hull.vertices[static_cast<uint32_t>(hull.indices[t])];
        const Vec3 b = hull.vertices[static_cast<uint32_t>(hull.indices[t + 1])];
        const Vec3 c = hull.vertices[static_cast<uint32_t>(hull.indices[t + 2])];
        Vec3 n = Dyn::Cross(b - a, c - a);
        n.Normalize();
        for (const Vec3& p : points)
            EXPECT_LE(Dyn::Dot(n, p - a), tolerance);
    }
}

} // namespace

TEST(HullCleanup, DegenerateCloudsBecomeBoxesAndNearPointsWeld) {
    // Two points: x spans 2, y and z get 0.05 of it around the centre.
    std::vector<Vec3> box = Cleanup({{0, 0, 0}, {2, 0, 0}}, 0.01f, nullptr);
    ASSERT_EQ(box.size(), 8u);
    EXPECT_FLOAT_EQ(box[0].x, -1.0f);
    EXPECT_FLOAT_EQ(box[6].x, 3.0f);
    EXPECT_FLOAT_EQ(box[0].y, -0.1f);
    EXPECT_FLOAT_EQ(box[6].z, 0.1f);
    // One point: 0.01 every way.
    box = Cleanup({{5, 5, 5}}, 0.01f, nullptr);
    ASSERT_EQ(box.size(), 8u);
    EXPECT_FLOAT_EQ(box[0].x, 4.99f);
    EXPECT_FLOAT_EQ(box[6].y, 5.01f);
    // The point farther from the centre wins a weld.
    std::vector<Vec3> welded = Cleanup({{0, 0, 0}, {-0.001f, 0, 0}, {1, 1, 1}, {0, 1, 0}}, 0.01f, nullptr);
    ASSERT_EQ(welded.size(), 3u);
    EXPECT_FLOAT_EQ(welded[0].x, -0.001f);
    welded = Cleanup({{0, 0, 0}, {0.001f, 0, 0}, {1, 1, 1}, {0, 1, 0}}, 0.01f, nullptr);
    ASSERT_EQ(welded.size(), 3u);
    EXPECT_FLOAT_EQ(welded[0].x, 0.0f);
    // With a scale the cloud is measured in its unit box: 0.05 apart along x of 10 is 0.005.
    Vec3 scale;
    const std::vector<Vec3> scaled = Cleanup({{0, 0, 0}, {10, 2, 4}, {0.05f, 0, 0}, {5, 1, 3}}, 0.01f, &scale);
    EXPECT_FLOAT_EQ(scale.x, 10.0f);
    EXPECT_FLOAT_EQ(scale.y, 2.0f);
    EXPECT_FLOAT_EQ(scale.z, 4.0f);
    ASSERT_EQ(scaled.size(), 3u);
    EXPECT_FLOAT_EQ(scaled[1].x, 1.0f);
    EXPECT_FLOAT_EQ(scaled[1].z, 1.0f);
    // The weld measures from the scaled centre (0.5, 0.5, 0.5): (0.504, 0, 0) lies farther from it
    // than (0.5, 0, 0) and takes its place (from the unscaled centre (5, 1, 2) it would be nearer).
    const std::vector<Vec3> far = Cleanup({{0, 0, 0}, {10, 2, 4}, {5, 0, 0}, {5.04f, 0, 0}, {5, 1, 3}}, 0.01f, &scale);
    ASSERT_EQ(far.size(), 4u);
    EXPECT_FLOAT_EQ(far[2].x, 0.504f);
}

TEST(HullFaces, CyclesAndNeighbourSlots) {
    EXPECT_TRUE(Dyn::IndexTriple::SameCycle({1, 2, 3}, {3, 1, 2}));
    EXPECT_TRUE(Dyn::IndexTriple::SameCycle({1, 2, 3}, {2, 3, 1}));
    EXPECT_FALSE(Dyn::IndexTriple::SameCycle({1, 2, 3}, {1, 3, 2}));
    Dyn::HullFace face;
    face.v[0] = 4, face.v[1] = 7, face.v[2] = 9;
    EXPECT_EQ(&face.Neighbour(9, 7), &face.n[0]);
    EXPECT_EQ(&face.Neighbour(4, 7), &face.n[2]);
    EXPECT_EQ(&face.Neighbour(9, 4), &face.n[1]);
    EXPECT_EQ(face.Neighbour(4, 5), -1);
}

// Two back-to-back faces s = (0, 1, 2) and t = (0, 2, 1) between six outer faces, one on each
// side of each edge: once they are linked past s and t, each outer face of s borders the outer
// face of t across the same edge.
TEST(HullFaces, BackToBackFacesLinkTheirOuterFacesToEachOther) {
    std::vector<Dyn::HullFace> faces(8);
    auto set = [&](int32_t i, int32_t a, int32_t b, int32_t c) {
        faces[static_cast<size_t>(i)].v[0] = a, faces[static_cast<size_t>(i)].v[1] = b;
        faces[static_cast<size_t>(i)].v[2] = c;
    };
    set(0, 0, 1, 2);
    set(1, 0, 2, 1);
    // Outer faces: across (0, 1) 2 of s and 3 of t, across (1, 2) 4 and 5, across (2, 0) 6 and 7;
    // each has that edge as its first one, so its slot n[2] holds s or t.
    set(2, 1, 0, 8), set(3, 0, 1, 9), set(4, 2, 1, 10), set(5, 1, 2, 11), set(6, 0, 2, 12), set(7, 2, 0, 13);
    Dyn::PtrArray<Dyn::HullFace> table;
    for (Dyn::HullFace& f : faces)
        table.PushBack(&f);
    faces[0].n[2] = 2, faces[0].n[0] = 4, faces[0].n[1] = 6;
    faces[1].n[1] = 3, faces[1].n[0] = 5, faces[1].n[2] = 7;
    for (int32_t i = 2; i < 8; ++i)
        faces[static_cast<size_t>(i)].n[2] = i % 2 == 0 ? 0 : 1;
    Dyn::HullFace::FixBackToBack(table, faces[0], faces[1]);
    const int32_t across[] = {3, 2, 5, 4, 7, 6};
    for (int32_t i = 2; i < 8; ++i) {
        EXPECT_EQ(faces[static_cast<size_t>(i)].n[2], across[i - 2]) << i;
        EXPECT_EQ(faces[static_cast<size_t>(i)].n[0], -1) << i;
        EXPECT_EQ(faces[static_cast<size_t>(i)].n[1], -1) << i;
    }
}

TEST(HullRecord, BuildsNeighbourListsStartVerticesAndBounds) {
    const Vec3 tetra[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const int32_t triangles[] = {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2};
    Dyn::ConvexHullData hull;
    hull.Build(4, tetra, 4, triangles);
    // Each triangle (a, b, c) joins b to a, a to b, c to a, a to c, c to b, b to c: vertex 1 meets
    // 0 and 2 in the first triangle and 3 in the second (as its c), vertex 3 meets 0 and 1 in the
    // second and 2 in the third.
    ASSERT_EQ(hull.neighbours.Count(), 16u);
    const uint16_t lists[] = {3, 1, 2, 3, 3, 0, 2, 3, 3, 0, 1, 3, 3, 0, 1, 2};
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(hull.neighbours[i], lists[i]) << i;
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(hull.vertices[i].neighbours, 4u * i);
    EXPECT_EQ(hull.bounds.min.x, 0.0f);
    EXPECT_EQ(hull.bounds.max.z, 1.0f);
    // Shifted and flattened to y = 2 on one side: the box keeps equal ends on that axis.
    const Vec3 wedge[] = {{-1, 2, 0}, {1, 2, 0}, {0, 2, 3}, {0, 2, -4}};
    Dyn::ConvexHullData flat;
    flat.Build(4, wedge, 4, triangles);
    EXPECT_EQ(flat.bounds.min, Vec3(-1, 2, -4));
    EXPECT_EQ(flat.bounds.max, Vec3(1, 2, 3));
    // The start of each cell is its own direction's support: (1, 0, 0) vertex 1, (0, 0, -1)
    // vertex 3, (-1, 0, 1) vertex 2 (3 against vertex 0's 1), (0, 1, 0) all equal: vertex 0.
    EXPECT_EQ(flat.startVertex[2 * 9 + 1 * 3 + 1], 1);
    EXPECT_EQ(flat.startVertex[1 * 9 + 1 * 3 + 0], 3);
    EXPECT_EQ(flat.startVertex[0 * 9 + 1 * 3 + 2], 2);
    EXPECT_EQ(flat.startVertex[1 * 9 + 2 * 3 + 1], 0);

    Dyn::ConvexHullData empty;
    EXPECT_EQ(empty.FindSupportIndex({1, 0, 0}), -1);
    // Equal dot products: the lower index.
    EXPECT_EQ(hull.FindSupportIndex({0, 1, 1}), 2);

    // A cube from the builder: cell (1, 1, 1) starts at (+, +, +); cell (1, 0, 0) at the
    // lowest-numbered corner of largest x.
    Dyn::ConvexHullData* cube = Dyn::ConvexHullData::Create(BoxCorners({-1, -1, -1}, {1, 1, 1}).data(), 8);
    ASSERT_NE(cube, nullptr);
    ASSERT_EQ(cube->VertexCount(), 8u);
    const Vec3 top = cube->vertices[static_cast<uint32_t>(cube->startVertex[26])].Position();
    EXPECT_EQ(top.x + top.y + top.z, 3.0f);
    int32_t lowestPlusX = -1;
    for (uint32_t i = 0; i < 8 && lowestPlusX < 0; ++i)
        if (cube->vertices[i].x == 1.0f) lowestPlusX = static_cast<int32_t>(i);
    EXPECT_EQ(cube->startVertex[2 * 9 + 1 * 3 + 1], lowestPlusX);
    // A cube's corners have three neighbours along edges and up to three across face diagonals.
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_GE(cube->neighbours[cube->vertices[i].neighbours], 3u);
    Dyn::ConvexMeshHolder holder;
    holder.hull = cube;
    holder.DeleteHull();
    EXPECT_EQ(holder.hull, nullptr);
}

TEST(HullBuilder, BoxCornersInnerPointsDuplicatesAndWinding) {
    std::vector<Vec3> points = BoxCorners({-1, -2, -3}, {1, 2, 3});
    Dyn::HullResult hull = Hull(points);
    EXPECT_EQ(hull.vertices.Count(), 8u);
    EXPECT_EQ(hull.faceCount, 12);
    ExpectClosedHullAround(hull, points, 1e-4f);

    // Inner points and near duplicates leave the same eight corners.
    std::vector<Vec3> crowded = points;
    for (int i = 0; i < 20; ++i)
        crowded.push_back({0.04f * static_cast<float>(i) - 0.5f, 0.1f * static_cast<float>(i % 7), 0.3f});
    crowded.push_back({1.0f, 2.0f, 3.0f});
    crowded.push_back({0.99999f, 2.0f, 3.0f});
    Dyn::HullResult same = Hull(crowded);
    EXPECT_EQ(same.vertices.Count(), 8u);
    EXPECT_EQ(same.faceCount, 12);
    ExpectClosedHullAround(same, crowded, 1e-4f);

    // Bit 1 reverses every triangle; without bit 0 each face is written as 3 and its indices.
    Dyn::HullResult reversed = Hull(points, 3);
    Dyn::HullResult polygons = Hull(points, 0);
    ASSERT_EQ(reversed.indices.Count(), hull.indices.Count());
    ASSERT_EQ(polygons.indices.Count(), 4 * hull.indices.Count() / 3);
    for (uint32_t t = 0; t < hull.indices.Count(); t += 3) {
        EXPECT_EQ(reversed.indices[t], hull.indices[t + 2]);
        EXPECT_EQ(reversed.indices[t + 2], hull.indices[t]);
        EXPECT_EQ(polygons.indices[t / 3 * 4], 3);
        EXPECT_EQ(polygons.indices[t / 3 * 4 + 1], hull.indices[t]);
    }
}

TEST(HullBuilder, CloudsWithoutVolume) {
    struct cCase {
        const char* name;
        std::vector<Vec3> points;
        int32_t status;
        uint32_t vertices;
    };
    const cCase cases[] = {
        {"empty", {}, 1, 0},
        {"three points in a tilted plane", {{0, 0, 0}, {1, 1, 0}, {0, 1, 1}}, 1, 0},
        {"tilted square", {{0, 0, 0}, {1, 1, 0}, {0, 1, 1}, {1, 2, 1}, {0.5f, 1, 0.5f}}, 1, 0},
        {"tilted line", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, 1, 0},
        // Flat along an axis plane: the clean-up gives the square a thin box.
        {"square in the xz plane", {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, 0, 8},
    };
    for (const cCase& c : cases) {
        int32_t status = -1;
        const Dyn::HullResult hull = Hull(c.points, 1, &status);
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(hull.vertices.Count(), c.vertices) << c.name;
    }
    Dyn::ConvexMeshHolder holder(3, std::vector<Vec3>{{0, 0, 0}, {1, 1, 0}, {0, 1, 1}}.data());
    EXPECT_EQ(holder.hull, nullptr);
}

TEST(HullBuilder, RandomCloudsGiveClosedHullsWhoseWalkFindsTheBruteForceSupport) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int cloud = 0; cloud < 12; ++cloud) {
        std::vector<Vec3> points;
        const int count = 12 + 40 * cloud;
        const Vec3 stretch{1.0f + static_cast<float>(cloud % 3), 0.5f + static_cast<float>(cloud % 4), 2.0f};
        for (int i = 0; i < count; ++i) {
            Vec3 p{unit(random), unit(random), unit(random)};
            // Half the clouds lie on a ball's surface: every point is a hull vertex.
            if (cloud % 2) p.Normalize();
            points.push_back({p.x * stretch.x, p.y * stretch.y, p.z * stretch.z});
        }
        const Dyn::HullResult hull = Hull(points);
        ASSERT_GE(hull.vertices.Count(), 4u) << cloud;
        ExpectClosedHullAround(hull, points, 0.01f);

        Dyn::ConvexMeshHolder holder(count, points.data());
        ASSERT_NE(holder.hull, nullptr);
        for (int d = 0; d < 50; ++d) {
            Vec3 direction{unit(random), unit(random), unit(random)};
            direction.Normalize();
            const float walked = Dyn::Dot(direction, holder.hull->FindSupportVertex(direction));
            const float brute = Dyn::Dot(direction, holder.hull->FindSupportPointBrute(direction));
            EXPECT_NEAR(walked, brute, 1e-3f) << cloud;
        }
        holder.DeleteHull();
    }
}

// A point counts as outside only when it rises more than a thousandth of the cloud's diagonal
// above a face. Over the cube of side 2 with a point above the top face's centre: at z = 1.002
// the diagonal is |(2, 2, 2.002)| = 3.4653, so the tolerance is 0.0034653 and a rise of 0.002 is
// not enough; at z = 1.01 the rise of 0.01 passes 0.00347 and the point becomes the ninth vertex
// (14 triangles). Each round adds one vertex to the starting four: with a limit of 10, a ball
// whose every point is a vertex stops at 10 vertices and 16 triangles.
TEST(HullBuilder, PointsMustRiseAThousandthOfTheDiagonalAndTheLimitCountsTheRounds) {
    struct cCase {
        float top;
        uint32_t vertices;
        int32_t faces;
    };
    for (const cCase& c : {cCase{1.002f, 8, 12}, cCase{1.01f, 9, 14}}) {
        std::vector<Vec3> points = BoxCorners({-1, -1, -1}, {1, 1, 1});
        points.push_back({0, 0, c.top});
        const Dyn::HullResult hull = Hull(points);
        EXPECT_EQ(hull.vertices.Count(), c.vertices) << c.top;
        EXPECT_EQ(hull.faceCount, c.faces) << c.top;
    }
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<Vec3> ball;
    for (int i = 0; i < 200; ++i) {
        Vec3 p{unit(random), unit(random), unit(random)};
        p.Normalize();
        ball.push_back(p);
    }
    Dyn::HullRequest request;
    request.pointCount = static_cast<int32_t>(ball.size());
    request.points = &ball[0].x;
    request.maxVertices = 10;
    Dyn::HullResult limited;
    ASSERT_EQ(Dyn::HullBuilder::CreateHull(request, limited), 0);
    EXPECT_EQ(limited.vertices.Count(), 10u);
    EXPECT_EQ(limited.faceCount, 16);
}
