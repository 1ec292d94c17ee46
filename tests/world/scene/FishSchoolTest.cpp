#include "world/scene/FishSchool.h"
#include "core/random/RandomThreads.h"
#include "platform/graphics/PixelFormat.h"
#include "render/RenderContext.h"
#include "scene/Camera.h"
#include "support/ScriptedRenderer.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// A school of `count` fish with its node at the origin; the leader (at the origin, heading +z)
// holds still and keeps its course for ten seconds, so one step shows the followers alone.
cRefPtr<FishSchoolNode> StillLeaderSchool(int32_t count) {
    FishSchoolDesc desc;
    desc.count = count;
    auto school = std::make_unique<FishSchool>();
    school->Init(desc);
    school->FishStates()[0].speed = 0.0f;
    school->SetWanderTimer(10.0f);
    cRefPtr<FishSchoolNode> node;
    node.Attach(new FishSchoolNode(std::move(school)));
    return node;
}

cRefPtr<c3dNode> CameraAt(const cVector3& position) {
    cRefPtr<c3dNode> camera;
    camera.Attach(new c3dNode(cString("camera")));
    camera->SetPosition(position);
    return camera;
}

} // namespace

TEST(FishSchool, KindsNameTheirTexturesAndEachFishGetsAQuad) {
    struct sCase {
        int32_t kind;
        const char* texture;
    };
    for (const sCase& c :
         {sCase{1, "Fish_01.tga"}, sCase{3, "Fish_03.tga"}, sCase{5, "Fish_05.tga"}, sCase{0, ""}, sCase{9, ""}}) {
        cRefPtr<FishSchoolNode> node;
        node.Attach(CreateFishSchool(c.kind, {10.0f, -20.0f, 30.0f}));
        ASSERT_TRUE(node);
        EXPECT_STREQ(node->GetName().CStr(), "FishSchool");
        EXPECT_EQ(node->GetPosition(), (cVector3{10.0f, -20.0f, 30.0f}));
        const FishSchool& school = node->School();
        EXPECT_STREQ(school.Desc().texture.CStr(), c.texture) << c.kind;
        EXPECT_EQ(school.Desc().position, (cVector3{10.0f, -20.0f, 30.0f}));
        EXPECT_EQ(school.Vertices().size(), 10000u);
        EXPECT_EQ(school.TriangleCount(), 5000);
    }
}

TEST(FishSchool, LayoutAndMeshFollowTheDescription) {
    FishSchoolDesc desc;
    desc.count = 100;
    FishSchool school;
    school.Init(desc);
    ASSERT_EQ(school.FishStates().size(), 100u);
    for (int32_t i = 0; i < 100; ++i) {
        const FishSchool::Fish& fish = school.FishStates()[i];
        const float a = static_cast<float>(i) / 100.0f * 3.1415927f;
        EXPECT_LE(std::fabs(fish.position.x), 0.5f * 25.0f * std::sin(a) + 1e-4f);
        EXPECT_LE(std::fabs(fish.position.y), 0.5f * 25.0f * std::sin(a) + 1e-4f);
        EXPECT_FLOAT_EQ(fish.position.z, (std::cos(a) - 1.0f) * 30.0f);
        EXPECT_EQ(fish.position, school.Offsets()[i]);
        EXPECT_EQ(fish.heading, (cVector3{0, 0, 1}));
        EXPECT_EQ(fish.speed, i == 0 ? 5.5f : 4.0f);
    }
    EXPECT_FLOAT_EQ(school.BoundingRadius(), std::sqrt(50.0f * 50.0f + 10.0f * 10.0f + 50.0f * 50.0f));
    // Quad 7: vertices 28..31, triangles (28, 29, 30) and (28, 30, 31), corners (0,1) (1,1) (1,0) (0,0).
    const auto& indices = school.Indices();
    EXPECT_EQ(std::vector<uint16_t>(indices.begin() + 42, indices.begin() + 48),
              (std::vector<uint16_t>{28, 29, 30, 28, 30, 31}));
    const auto& v = school.Vertices();
    EXPECT_EQ(v[29].u, 1.0f);
    EXPECT_EQ(v[29].v, 1.0f);
    EXPECT_EQ(v[31].u, 0.0f);
    EXPECT_EQ(v[31].v, 0.0f);
    EXPECT_EQ(v[30].colour, 0xFFFFFFFFu);
}

TEST(FishSchool, TheMeshGoesIntoTheRenderersBuffers) {
    cScriptedRenderer s;
    cRefPtr<FishSchoolNode> node;
    node.Attach(CreateFishSchool(2, {0.0f, -20.0f, 0.0f}));
    const FishSchool& school = node->School();
    ASSERT_NE(school.VertexBuffer(), nullptr);
    ASSERT_NE(school.IndexBuffer(), nullptr);
    EXPECT_EQ(school.VertexBuffer()->GetVertexCount(), 10000u);
    EXPECT_EQ(school.VertexBuffer()->GetStride(), 24u);
    const platform::cGraphicsBuffer* vertices = school.VertexBuffer()->GetDeviceBuffer();
    const platform::cGraphicsBuffer* indices = school.IndexBuffer()->GetDeviceBuffer();
    ASSERT_EQ(vertices->GetLength(), 10000u * 24u);
    ASSERT_EQ(indices->GetLength(), 15000u * 2u);
    EXPECT_EQ(indices->GetFormat(), D3DFMT_INDEX16);
    EXPECT_EQ(std::memcmp(vertices->Data(), school.Vertices().data(), vertices->GetLength()), 0);
    EXPECT_EQ(std::memcmp(indices->Data(), school.Indices().data(), indices->GetLength()), 0);

    // A new device gets the same bytes back.
    s.renderer->RecreateDevice();
    vertices = school.VertexBuffer()->GetDeviceBuffer();
    ASSERT_NE(vertices, nullptr);
    EXPECT_EQ(std::memcmp(vertices->Data(), school.Vertices().data(), vertices->GetLength()), 0);
}

TEST(FishSchool, WithoutADeviceTheMeshStaysOnTheProcessorSide) {
    cRefPtr<FishSchoolNode> node;
    node.Attach(CreateFishSchool(1, {}));
    EXPECT_EQ(node->School().VertexBuffer(), nullptr);
    EXPECT_EQ(node->School().Vertices().size(), 10000u);
}

// Hidden and frozen from above the water or beyond 300 units of the leader (in world space);
// the surface itself and exactly 300 units still count. A zero step changes nothing.
TEST(FishSchool, TheGameCameraDecidesWhetherTheSchoolMoves) {
    struct sCase {
        cVector3 camera;
        bool shown;
    };
    // The node stands at (100, -20, 0): the leader is there in the world.
    for (const sCase& c : {sCase{{100.0f, -20.0f, 300.0f}, true}, sCase{{100.0f, 0.0f, 10.0f}, true},
                           sCase{{100.0f, -20.0f, 300.01f}, false}, sCase{{100.0f, 0.01f, 10.0f}, false}}) {
        cRefPtr<FishSchoolNode> node = StillLeaderSchool(3);
        node->SetPosition({100.0f, -20.0f, 0.0f});
        node->SetDissolve(0.5f, false);
        FishSchool& school = node->School();
        const cVector3 before = school.FishStates()[1].position;
        cRefPtr<c3dNode> camera = CameraAt(c.camera);
        school.Step(0.1f, camera.Get());
        EXPECT_EQ(node->GetDissolve(), c.shown ? 1.0f : 0.0f) << c.camera.y << " " << c.camera.z;
        EXPECT_EQ(school.FishStates()[1].position != before, c.shown);
        EXPECT_FLOAT_EQ(school.WanderTimer(), c.shown ? 9.9f : 10.0f);
    }
    cRefPtr<FishSchoolNode> node = StillLeaderSchool(3);
    node->SetDissolve(0.5f, false);
    const std::vector<FishSchool::Fish> before = node->School().FishStates();
    node->School().Step(0.0f, nullptr);
    EXPECT_EQ(node->GetDissolve(), 0.5f);
    EXPECT_EQ(node->School().WanderTimer(), 10.0f);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(node->School().FishStates()[i].position, before[i].position);
        EXPECT_EQ(node->School().FishStates()[i].heading, before[i].heading);
    }
    // Without a game camera the school hides.
    node->School().Step(0.1f, nullptr);
    EXPECT_EQ(node->GetDissolve(), 0.0f);
}

// A follower steers toward its slot in the leader's frame and wants a speed that grows with the
// distance: 4.003 on its slot (distance 0.005), the most, 7, from 5 units on. A half-second step
// at turn rate 2 blends fully.
TEST(FishSchool, AFollowerSteersToItsSlotAtASpeedOfItsDistance) {
    struct sCase {
        float behind; // distance along -z from the slot, plus 0.005 = the wanted speed's distance
        float speed;
    };
    for (const sCase& c : {sCase{0.0f, 4.003f}, sCase{4.995f, 7.0f}, sCase{9.0f, 7.0f}, sCase{1.995f, 5.2f}}) {
        cRefPtr<FishSchoolNode> node = StillLeaderSchool(2);
        FishSchool& school = node->School();
        // Heading +z: right is +x and up +y, so the slot is the leader's position plus the offset.
        const cVector3 slot = school.Offsets()[1];
        FishSchool::Fish& follower = school.FishStates()[1];
        follower.position = slot - cVector3{0.0f, 0.0f, c.behind};
        follower.heading = {1.0f, 0.0f, 0.0f};
        cRefPtr<c3dNode> camera = CameraAt({0.0f, -10.0f, 0.0f});
        school.Step(0.5f, camera.Get());
        EXPECT_NEAR(follower.speed, c.speed, 1e-5f) << c.behind;
        if (c.behind > 0.0f) {
            EXPECT_NEAR(follower.heading.z, 1.0f, 1e-6f);
            EXPECT_NEAR(follower.position.z, slot.z - c.behind + c.speed * 0.5f, 1e-4f);
        }
    }
    // A leader on a new course turns its frame: heading +x puts the slot's x on -z (right = up x
    // heading) and its z on +x.
    cRefPtr<FishSchoolNode> node = StillLeaderSchool(2);
    FishSchool& school = node->School();
    school.FishStates()[0].heading = {1.0f, 0.0f, 0.0f};
    school.SetWanderDirection({1.0f, 0.0f, 0.0f});
    const cVector3 o = school.Offsets()[1];
    FishSchool::Fish& follower = school.FishStates()[1];
    const cVector3 slot{o.z, o.y, -o.x};
    follower.position = slot - cVector3{3.0f, 0.0f, 0.0f};
    cRefPtr<c3dNode> camera = CameraAt({0.0f, -10.0f, 0.0f});
    school.Step(0.5f, camera.Get());
    EXPECT_NEAR(follower.heading.x, 1.0f, 1e-6f);
    EXPECT_NEAR(follower.position.y, slot.y, 1e-4f);
    EXPECT_NEAR(follower.position.z, slot.z, 1e-4f);
}

// The leader heads for its wander direction at its own speed; a quarter-second step at turn rate 2
// goes half way there.
TEST(FishSchool, TheLeaderTurnsHalfWayInAQuarterSecond) {
    cRefPtr<FishSchoolNode> node = StillLeaderSchool(2);
    FishSchool& school = node->School();
    FishSchool::Fish& leader = school.FishStates()[0];
    leader.speed = 4.0f;
    school.SetWanderDirection({1.0f, 0.0f, 0.0f});
    cRefPtr<c3dNode> camera = CameraAt({0.0f, -10.0f, 0.0f});
    school.Step(0.25f, camera.Get());
    const float h = std::sqrt(0.5f);
    EXPECT_NEAR(leader.heading.x, h, 1e-6f);
    EXPECT_NEAR(leader.heading.z, h, 1e-6f);
    EXPECT_NEAR(leader.position.x, h, 1e-5f);
    EXPECT_NEAR(leader.position.z, h, 1e-5f);
}

// The choice draws, from stream 0, the run length and start of the slots that rotate, the timer,
// then x and z of a horizontal direction when the leader is inside the box (faces included), else
// it turns back to the origin.
TEST(FishSchool, TheLeaderPicksADirectionAndShufflesARun) {
    cRefPtr<FishSchoolNode> node = StillLeaderSchool(101);
    FishSchool& school = node->School();
    school.FishStates()[0].position = {50.0f, -10.0f, 50.0f};
    const std::vector<cVector3> before = school.Offsets();
    SeedRandom(0, 1234);
    school.PickWanderDirection();
    SeedRandom(0, 1234);
    const auto run = static_cast<int32_t>(100.0f * RandomFloat(0, 0.3f, 0.75f));
    const auto start = static_cast<int32_t>(RandomFloat(0, 1.0f, static_cast<float>(101 - run)));
    const float timer = RandomFloat(0, 1.0f, 2.0f);
    const float x = RandomFloat(0, -1.0f, 1.0f);
    const float z = RandomFloat(0, -1.0f, 1.0f);
    ASSERT_GE(run, 30);
    std::vector<cVector3> expected = before;
    std::rotate(expected.begin() + start, expected.begin() + start + 1, expected.begin() + start + run);
    EXPECT_TRUE(school.Offsets() == expected);
    EXPECT_FALSE(school.Offsets() == before);
    EXPECT_EQ(school.Offsets()[0], before[0]);
    EXPECT_EQ(school.Offsets()[start + run - 1], before[start]);
    EXPECT_EQ(school.WanderTimer(), timer);
    const float length = std::sqrt(x * x + z * z);
    EXPECT_NEAR(school.WanderDirection().x, x / length, 1e-6f);
    EXPECT_EQ(school.WanderDirection().y, 0.0f);
    EXPECT_NEAR(school.WanderDirection().z, z / length, 1e-6f);

    // Just outside the box: back toward the origin.
    school.FishStates()[0].position = {0.0f, -10.01f, 0.0f};
    school.PickWanderDirection();
    EXPECT_EQ(school.WanderDirection(), (cVector3{0.0f, 1.0f, 0.0f}));

    // Below five fish the formation stays.
    cRefPtr<FishSchoolNode> small = StillLeaderSchool(4);
    const std::vector<cVector3> kept = small->School().Offsets();
    // Checked after each choice: two swaps of a pair would hide one another.
    for (int32_t i = 0; i < 50; ++i) {
        small->School().PickWanderDirection();
        ASSERT_TRUE(small->School().Offsets() == kept) << i;
    }
}

// Each quad runs from the fish along its heading (fish length 2) and up its side (height 1); its
// grey is 255 - 127 d^2, d the heading along the camera's view axis, truncated.
TEST(FishSchool, QuadsFollowTheFishAndShadeByTheViewAxis) {
    cRefPtr<FishSchoolNode> node = StillLeaderSchool(4);
    FishSchool& school = node->School();
    const cVector3 headings[] = {{1, 0, 0}, {0, 0, 1}, {0.6f, 0.0f, 0.8f}, {0, 0, -1}};
    const uint32_t shades[] = {255, 128, 173, 128};
    for (size_t i = 0; i < 4; ++i) {
        school.FishStates()[i].position = {static_cast<float>(i), -5.0f, 0.0f};
        school.FishStates()[i].heading = headings[i];
    }
    school.UpdateVertices(cMatrix4{}, nullptr);
    const auto& v = school.Vertices();
    EXPECT_EQ(v[0].position, (cVector3{0, -5, 0}));
    EXPECT_EQ(v[1].position, (cVector3{2, -5, 0}));
    EXPECT_EQ(v[2].position, (cVector3{2, -4, 0}));
    EXPECT_EQ(v[3].position, (cVector3{0, -4, 0}));
    EXPECT_EQ(v[5].position, (cVector3{1, -5, 2}));
    EXPECT_EQ(v[6].position, (cVector3{1, -4, 2}));
    for (size_t i = 0; i < 4; ++i)
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(v[4 * i + k].colour, 0xFF000000u | shades[i] * 0x010101u) << i;
}

// A drawing by a camera of a pass other than 0 steps the school by the game time since its last
// step, so once a frame however many cameras draw it; pass 0 neither steps nor draws.
TEST(FishSchool, DrawingStepsTheSchoolOnceAFrame) {
    GameWorld world;
    world.camera.Attach(new cCamera(cString("game")));
    world.camera->SetPosition({0.0f, -10.0f, -30.0f});
    cRefPtr<FishSchoolNode> node = StillLeaderSchool(3);
    cRefPtr<cRenderContext> context;
    context.Attach(new cRenderContext);
    context->camera.Attach(new cCamera(cString("view")));
    const cVector3 start = node->School().FishStates()[1].position;

    world.gameTime = 0.5f;
    context->camera->SetPassIndex(0);
    node->Render(context.Get(), 1.0f, 1.0f, 0);
    EXPECT_EQ(node->Steps(), 0);
    EXPECT_EQ(node->School().FishStates()[1].position, start);
    context->camera->SetPassIndex(1);
    node->Render(context.Get(), 1.0f, 1.0f, 0);
    node->Render(context.Get(), 1.0f, 1.0f, 0);
    EXPECT_EQ(node->Steps(), 1);
    EXPECT_FLOAT_EQ(node->School().WanderTimer(), 9.5f);
    // A paused frame (no time passed) draws without stepping; the next frame steps by its time.
    node->Render(context.Get(), 1.0f, 1.0f, 0);
    EXPECT_EQ(node->Steps(), 1);
    world.gameTime = 0.75f;
    node->Render(context.Get(), 1.0f, 1.0f, 0);
    EXPECT_EQ(node->Steps(), 2);
    EXPECT_FLOAT_EQ(node->School().WanderTimer(), 9.25f);
}

namespace {

// Schools are few: their nodes come from blocks of two, so three live nodes hold two blocks
// (blocks of more slots would hold them in one) and their release leaves no block once the pool
// gives its empty blocks back.
TEST(FishSchool, NodesComeFromBlocksOfTwo) {
    cPoolAllocatorBase& pool = FishSchoolNode::Pool();
    pool.Compact();
    ASSERT_EQ(pool.BlockCount(), 0) << "no school is left from another test";
    {
        std::vector<cRefPtr<FishSchoolNode>> nodes;
        for (int i = 0; i < 3; ++i)
            nodes.push_back(StillLeaderSchool(1));
        pool.Compact();
        EXPECT_EQ(pool.BlockCount(), 2);
        EXPECT_EQ(pool.BlockIndexOf(nodes[0].Get()), pool.BlockIndexOf(nodes[1].Get()));
        EXPECT_NE(pool.BlockIndexOf(nodes[1].Get()), pool.BlockIndexOf(nodes[2].Get()));
    }
    pool.Compact();
    EXPECT_EQ(pool.BlockCount(), 0);
}

} // namespace
