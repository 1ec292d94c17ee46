#include "world/scene/FlagCloth.h"

#include "core/random/RandomThreads.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

TEST(FlagCloth, StepsAreCutIntoSubstepsAndCapped) {
    FlagCloth cloth(0.0f);
    EXPECT_EQ(cloth.Step(0.05f, 7), 3);
    EXPECT_EQ(cloth.LastFrame(), 7);
    EXPECT_EQ(cloth.Step(0.02f), 1);
    EXPECT_EQ(cloth.Step(2.0f), 21);
    EXPECT_EQ(cloth.Step(0.0f), 0);
    EXPECT_NEAR(cloth.Wind().Length(), 100.0f, 1e-3f);

    // Two seconds move the cloth exactly as half a second does.
    SeedRandom(0, 38);
    FlagCloth longStep(FlagCloth::kAngles[1]);
    longStep.Step(2.0f);
    SeedRandom(0, 38);
    FlagCloth capped(FlagCloth::kAngles[1]);
    capped.Step(0.5f);
    EXPECT_EQ(longStep.Positions(), capped.Positions());
}

TEST(FlagCloth, PoleStaysAndTheFreeEdgeBlowsWithTheWind) {
    for (float angle : FlagCloth::kAngles) {
        FlagCloth cloth(angle);
        const std::vector<cVector3> start = cloth.Positions();
        const int32_t w = cloth.Desc().w;
        EXPECT_FLOAT_EQ(start[5 * w].z, -0.1f * 11.0f * std::sin(5.0f * 3.1415927f / 16.0f));
        EXPECT_EQ(start[3 * w + 4], (cVector3{0.0f, -3.0f * 11.0f / 15.0f, -4.0f * 11.0f / 15.0f}));
        for (int32_t frame = 0; frame < 40; ++frame)
            cloth.Step(0.05f, frame);
        for (int32_t i = 0; i < static_cast<int32_t>(start.size()); ++i) {
            const cVector3& p = cloth.Positions()[i];
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            if (i % w == 0) {
                EXPECT_EQ(p, start[i]) << "pole particle " << i;
            }
        }
        EXPECT_NE(cloth.Positions()[w - 1], start[w - 1]);
    }
}

// One 0.02 s step from the hanging cloth, worked by hand. The cloth lies in the plane x = 0 with its
// normals along +x, so the wind (at angle 0: (small, 0, -1) x 100) pushes only along x. In row 4 the
// pole particle sits at z = -1.1 sin(pi / 4) = -0.77782, only 0.04448 from particle (4, 1), whose
// spring (rest 11 / 15) pushes it off the pole with 500 x (0.73333 - 0.04448) = 344.4246; its weight
// is 1 / 15. The half step gives it the speed 0.01 / 15 x 344.4246 = 0.229616; at that speed the
// pole spring's damping takes 15 x 0.229616 off, the spring to (4, 2) as much again and the drag
// 0.229616, so the full step moves it by 0.02 x 0.229616 and leaves it with
// 0.02 / 15 x (344.4246 - 2 x 3.444246 - 0.229616) = 0.449742.
// Particle (5, 10), at rest among its springs, only falls: weight 2 / 3, half-step speed
// 0.01 x 2 / 3 x -1.4, position -0.02 x 0.0093333, speed 0.02 x 2 / 3 x (-1.4 + 0.0093333).
TEST(FlagCloth, OneStepMovesTheParticlesAsTheSpringsWindGravityAndDragSay) {
    FlagCloth cloth(0.0f);
    const int32_t w = cloth.Desc().w;
    const std::vector<cVector3> start = cloth.Positions();
    ASSERT_EQ(cloth.Step(0.02f), 1);
    const int32_t nearPole = 4 * w + 1;
    EXPECT_NEAR(cloth.Positions()[nearPole].z, -0.728741f, 1e-5f);
    EXPECT_NEAR(cloth.Velocities()[nearPole].z, 0.449742f, 1e-4f);
    const int32_t free = 5 * w + 10;
    EXPECT_NEAR(cloth.Positions()[free].y - start[free].y, -0.000186667f, 1e-7f);
    EXPECT_NEAR(cloth.Velocities()[free].y, -0.0185422f, 1e-6f);
    EXPECT_EQ(cloth.Positions()[free].z, start[free].z);
    // Along the normal the wind's x: half step 0.01 x 2 / 3 x wx, then the drag takes that off again.
    const float wx = cloth.Wind().x;
    const float half = 0.01f * 2.0f / 3.0f * wx;
    EXPECT_NEAR(cloth.Positions()[free].x, 0.02f * half, 1e-7f);
    EXPECT_NEAR(cloth.Velocities()[free].x, 0.02f * 2.0f / 3.0f * (wx - half), 1e-6f);
    EXPECT_EQ(cloth.Normals()[free], (cVector3{1.0f, 0.0f, 0.0f}));
}

TEST(FlagCloth, BuffersHoldBothSides) {
    FlagCloth cloth(0.0f);
    const int32_t n = 16 * 16;
    EXPECT_EQ(cloth.TriangleCount(), (4 * 16 - 4) * 15);
    ASSERT_EQ(cloth.Indices().size(), 3u * cloth.TriangleCount());
    ASSERT_EQ(cloth.Vertices().size(), 2u * n);
    // Cell (1, 2): n = 18, front (18, 19, 35) (18, 35, 34); back with m = 274: (274, 291, 275) (274, 290, 291).
    const size_t front = 6 * (15 + 2);
    EXPECT_EQ(std::vector<uint16_t>(cloth.Indices().begin() + front, cloth.Indices().begin() + front + 6),
              (std::vector<uint16_t>{18, 19, 35, 18, 35, 34}));
    const size_t back = 3 * cloth.TriangleCount() / 2 + front;
    EXPECT_EQ(std::vector<uint16_t>(cloth.Indices().begin() + back, cloth.Indices().begin() + back + 6),
              (std::vector<uint16_t>{274, 291, 275, 274, 290, 291}));
    EXPECT_FLOAT_EQ(cloth.Vertices()[n + 18].u, 2.0f / 15.0f);
    EXPECT_FLOAT_EQ(cloth.Vertices()[n + 18].v, 1.0f / 15.0f);

    cloth.Step(0.05f);
    cloth.UpdateVertices(nullptr);
    const cVector3 normal = cloth.Normals()[40];
    EXPECT_EQ(cloth.Vertices()[40].position, cloth.Positions()[40]);
    EXPECT_EQ(cloth.Vertices()[n + 40].position, cloth.Positions()[40]);
    EXPECT_EQ(cloth.Vertices()[40].normal, normal * -0.5f);
    EXPECT_EQ(cloth.Vertices()[n + 40].normal, normal * 0.5f);
}

TEST(FlagCloth, VertexUpdatesFillTheRenderersBuffers) {
    cScriptedRenderer s;
    FlagCloth cloth(FlagCloth::kAngles[2]);
    EXPECT_EQ(cloth.VertexBuffer(), nullptr);
    cloth.UpdateVertices(s.renderer);
    ASSERT_NE(cloth.VertexBuffer(), nullptr);
    ASSERT_NE(cloth.IndexBuffer(), nullptr);
    EXPECT_EQ(cloth.VertexBuffer()->GetVertexCount(), 512u);
    EXPECT_EQ(cloth.VertexBuffer()->GetStride(), 36u);
    const platform::cGraphicsBuffer* indices = cloth.IndexBuffer()->GetDeviceBuffer();
    ASSERT_EQ(indices->GetLength(), cloth.Indices().size() * 2);
    EXPECT_EQ(std::memcmp(indices->Data(), cloth.Indices().data(), indices->GetLength()), 0);

    // Each later update rewrites the same buffer with the moved cloth.
    const platform::cGraphicsBuffer* vertices = cloth.VertexBuffer()->GetDeviceBuffer();
    const uint32_t version = vertices->Version();
    cloth.Step(0.05f);
    cloth.UpdateVertices(s.renderer);
    EXPECT_EQ(cloth.VertexBuffer()->GetDeviceBuffer(), vertices);
    EXPECT_GT(vertices->Version(), version);
    ASSERT_EQ(vertices->GetLength(), cloth.Vertices().size() * sizeof(FlagCloth::Vertex));
    EXPECT_EQ(std::memcmp(vertices->Data(), cloth.Vertices().data(), vertices->GetLength()), 0);
}
