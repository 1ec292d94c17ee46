#include "world/scene/FishSchool.h"
#include "platform/graphics/PixelFormat.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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
        EXPECT_EQ(fish.position, school.Homes()[i]);
        EXPECT_EQ(fish.direction, (cVector3{0, 0, 1}));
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
