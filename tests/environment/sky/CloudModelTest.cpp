// Cloud sphere files made by the sphere writer (and damaged copies of them), and the cloud models
// built from them: placement without overlap, the puff limit of 16-bit indices, the per-channel
// lighting with self-shadowing, smoothing and the height gradient, sorting and the vertices.
#include "environment/sky/CloudModel.h"
#include "environment/sky/CloudSphereFile.h"
#include "environment/sky/SkyObjectFactory.h"

#include "support/FileHelpers.h"
#include "tools/cloud/CloudSphereWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using cloudwriter::sSphere;

cRefPtr<cFile> FileOf(const std::vector<uint8_t>& bytes) {
    return MemoryOf(std::string(bytes.begin(), bytes.end()));
}

// A chunk as the reader expects it: name length, name, body size, body.
std::string CloudChunk(const std::string& name, const std::string& body) {
    return Le32(static_cast<uint32_t>(name.size())) + name + Le32(static_cast<uint32_t>(body.size())) + body;
}

std::string Floats(std::initializer_list<float> values) {
    std::string out;
    for (float v : values) {
        char bytes[4];
        std::memcpy(bytes, &v, 4);
        out.append(bytes, 4);
    }
    return out;
}

class CloudModelTest : public ::testing::Test {
protected:
    void TearDown() override { delete factory; }

    // A model without spheres, to be filled with PlacePuff.
    cRefPtr<cCloudModel> Empty() {
        return Adopt(new cCloudModel(nullptr, nullptr, sCloudSpheres{}, cString("puff.tga"), 1.0f));
    }

    cSkyObjectFactory* factory = new cSkyObjectFactory();
};

TEST_F(CloudModelTest, SphereFilesReadEveryCloudSystemOfEveryResourceInOrder) {
    const std::vector<uint8_t> bytes =
        cloudwriter::BuildSphereFile({{{1, 2, 3, 40}, {5, 6, 7, 90}}, {{-1, -2, -3, 30}, {0, 0, 0, 20}}});
    sCloudSpheres read;
    ASSERT_EQ(ReadCloudSpheres(FileOf(bytes).Get(), read), eCloudSphereRead::kOk);
    ASSERT_EQ(read.spheres.size(), 4u);
    EXPECT_EQ(read.spheres[1].radius, 90.0f);
    EXPECT_EQ(read.spheres[2].x, -1.0f);
    // The largest radius is the last chunk's.
    EXPECT_EQ(read.largestRadius, 30.0f);

    // Chunks of other names are passed over, at both levels.
    const std::string system = CloudChunk("CloudSystem", Le32(1) + Floats({9, 8, 7, 6}));
    const std::string mixed =
        CloudChunk("Clouds", CloudChunk("Other", system) + CloudChunk("Resource", CloudChunk("Note", "x") + system));
    sCloudSpheres skipped;
    ASSERT_EQ(ReadCloudSpheres(MemoryOf(mixed).Get(), skipped), eCloudSphereRead::kOk);
    ASSERT_EQ(skipped.spheres.size(), 1u);
    EXPECT_EQ(skipped.spheres[0].z, 7.0f);
}

TEST_F(CloudModelTest, HostileSphereFilesSkipWhatTheyCannotHold) {
    const std::string good = CloudChunk("CloudSystem", Le32(1) + Floats({1, 1, 1, 5}));
    struct sCase {
        const char* what;
        std::string bytes;
        eCloudSphereRead result;
        size_t spheres;
    } cases[] = {
        {"count past the chunk",
         CloudChunk("R",
                    CloudChunk("Resource", CloudChunk("CloudSystem", Le32(0x10000000) + Floats({0, 0, 0, 9})) + good)),
         eCloudSphereRead::kDamaged, 1},
        {"count of 2^32 - 1", CloudChunk("R", CloudChunk("Resource", CloudChunk("CloudSystem", Le32(0xFFFFFFFFu)))),
         eCloudSphereRead::kDamaged, 0},
        {"values not finite",
         CloudChunk("R", CloudChunk("Resource",
                                    CloudChunk("CloudSystem", Le32(3) + Floats({NAN, 0, 0, 1}) +
                                                                  Floats({0, 0, 0, INFINITY}) + Floats({2, 2, 2, 2})))),
         eCloudSphereRead::kDamaged, 1},
        {"cut short", CloudChunk("R", CloudChunk("Resource", good)).substr(0, 30), eCloudSphereRead::kNoFile, 0},
        {"empty", std::string(), eCloudSphereRead::kNoFile, 0},
        {"no cloud system", CloudChunk("R", CloudChunk("Resource", CloudChunk("Mesh", "abcd"))), eCloudSphereRead::kOk,
         0},
    };
    for (const sCase& c : cases) {
        sCloudSpheres read;
        EXPECT_EQ(ReadCloudSpheres(MemoryOf(c.bytes).Get(), read), c.result) << c.what;
        EXPECT_EQ(read.spheres.size(), c.spheres) << c.what;
    }
    sCloudSpheres none;
    EXPECT_EQ(LoadCloudSpheres(cString("clouds/none.msph"), none), eCloudSphereRead::kNoFile);
    // A model of a file that is not there stands, without puffs.
    auto model = Adopt(new cCloudModel(nullptr, nullptr, cString("clouds/none.msph"), cString("p.tga"), 1.0f));
    EXPECT_EQ(model->PuffCount(), 0);
    EXPECT_EQ(model->Radius(), 0.0f);
}

TEST_F(CloudModelTest, PlacementMakesItsAttemptsAndKeepsPuffsApart) {
    sCloudSpheres spheres;
    spheres.spheres = {{0, 0, 0, 100}, {120, 30, 0, 80}};
    spheres.largestRadius = 100.0f;
    for (const auto& [multiplier, attempts] : {std::pair{0.5f, 500}, {1.0f, 1000}, {0.0f, 0}, {NAN, 0}, {-2.0f, 0}}) {
        auto model = Adopt(new cCloudModel(nullptr, nullptr, spheres, cString("p.tga"), multiplier));
        EXPECT_EQ(model->AttemptsPerSphere(), attempts) << multiplier;
        EXPECT_EQ(model->Attempts(), 2 * attempts) << multiplier;
    }
    auto model = Adopt(new cCloudModel(nullptr, nullptr, spheres, cString("p.tga"), 1.0f));
    const float size = 100.0f / 2.7f;
    ASSERT_GT(model->PuffCount(), 10);
    float radius = 0.0f;
    for (int32_t i = 0; i < model->PuffCount(); ++i) {
        const cCloudPuff* a = model->Puff(i);
        EXPECT_EQ(a->index, i);
        EXPECT_FLOAT_EQ(a->size, size);
        radius = std::max(radius, a->position.Length() + size * 0.5f);
        for (int32_t j = 0; j < i; ++j) {
            const cVector3 d = a->position - model->Puff(j)->position;
            EXPECT_GT(d.LengthSquared(), (size * 0.95f) * (size * 0.95f));
        }
    }
    EXPECT_FLOAT_EQ(model->Radius(), radius);
    EXPECT_LE(model->Box().max.x, 200.0f + size * 0.5f);
}

TEST_F(CloudModelTest, PlacementStopsAtThePuffsSixteenBitIndicesCanReach) {
    auto model = Empty();
    int32_t placed = 0;
    for (int32_t i = 0; i < 130 && placed < cCloudModel::kMaxPuffs + 5; ++i)
        for (int32_t j = 0; j < 130; ++j)
            placed += model->PlacePuff(cVector3{static_cast<float>(i), 0.0f, static_cast<float>(j)}, 0.0f, 0.5f);
    EXPECT_EQ(placed, cCloudModel::kMaxPuffs);
    EXPECT_EQ(model->PuffCount(), 16383);
    // The last puff's four vertices end below 65,536.
    EXPECT_LE(4 * model->Puff(model->PuffCount() - 1)->index + 3, 65535);
}

TEST_F(CloudModelTest, LightingShadowsSmoothsAndGradesByHeight) {
    // Two puffs in line with a light from straight above: the lower one gets the density.
    auto model = Empty();
    ASSERT_TRUE(model->PlacePuff(cVector3{0, 0, 0}, 0.0f, 1.0f));
    ASSERT_TRUE(model->PlacePuff(cVector3{0, -10, 0}, 0.0f, 1.0f));
    model->Light(0, cVector3{0, 1, 0}, 0.5f, 0.0f);
    const cCloudPuff* top = model->Puff(0)->index == 0 ? model->Puff(0) : model->Puff(1);
    const cCloudPuff* bottom = model->Puff(0)->index == 1 ? model->Puff(0) : model->Puff(1);
    // The light from straight above looks along +y with (0, 0, 1) as up: the values are finite.
    EXPECT_FLOAT_EQ(top->rawLight[0], 1.0f);
    EXPECT_FLOAT_EQ(bottom->rawLight[0], 0.5f);
    // The upper puff is above the middle: no light from below, the sun channel unchanged (a blur
    // radius of 0 smooths nothing in).
    EXPECT_FLOAT_EQ(top->light[0], 1.0f);
    EXPECT_FLOAT_EQ(top->light[1], 0.0f);
    // The box spans -10.5 to 0.5: mid -5, half 5.5; the lower puff is 5 below the middle.
    EXPECT_FLOAT_EQ(bottom->light[1], 5.0f / 5.5f);
    EXPECT_FLOAT_EQ(bottom->light[0], 0.5f * (1.0f - 5.0f / 5.5f));
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_GE(model->Puff(i)->variation, static_cast<int>(0.6f * 255));
        EXPECT_LE(model->Puff(i)->variation, static_cast<int>(0.75f * 255));
    }

    // A light from the side over three puffs in a row: smoothing counts every puff within size x
    // blur radius, the puff itself included (so twice).
    auto row = Empty();
    for (float x : {0.0f, -1.0f, -2.0f})
        ASSERT_TRUE(row->PlacePuff(cVector3{x, 0, 0}, 0.0f, 0.25f));
    row->Light(0, cVector3{1, 0, 0}, 0.5f, 5.0f);
    // Raw lights by distance from the light: 1, 0.5 + 0 held to 0.5, then 0.5 x 0.5.
    float raws[3];
    for (int32_t i = 0; i < 3; ++i)
        raws[row->Puff(i)->index] = row->Puff(i)->rawLight[0];
    EXPECT_FLOAT_EQ(raws[0], 1.0f);
    EXPECT_FLOAT_EQ(raws[1], 0.5f);
    EXPECT_FLOAT_EQ(raws[2], 0.25f);
    // Reach 0.25 x 5 = 1.25: the middle puff sees all three, the ends their neighbour.
    for (int32_t i = 0; i < 3; ++i) {
        const cCloudPuff* p = row->Puff(i);
        const float expected[3] = {(1.0f + 1.0f + 0.5f) / 3.0f, (0.5f + 1.0f + 0.5f + 0.25f) / 4.0f,
                                   (0.25f + 0.5f + 0.25f) / 3.0f};
        EXPECT_FLOAT_EQ(p->light[0], expected[p->index]) << p->index;
    }
}

TEST_F(CloudModelTest, ADeepColumnHalvesItsLightUntilNoNormalFloatHoldsIt) {
    // 200 puffs in line under a light from above: puff k gets 0.5 to the k, exactly, while that is
    // a normal float (k up to 126), and 0 below it.
    auto column = Empty();
    for (int32_t k = 0; k < 200; ++k)
        ASSERT_TRUE(column->PlacePuff(cVector3{0.0f, -2.0f * static_cast<float>(k), 0.0f}, 0.0f, 1.0f));
    column->Light(0, cVector3{0, 1, 0}, 0.5f, 0.0f);
    std::vector<float> raw(200);
    for (int32_t i = 0; i < 200; ++i)
        raw[static_cast<size_t>(column->Puff(i)->index)] = column->Puff(i)->rawLight[0];
    for (int32_t k = 0; k < 200; ++k)
        ASSERT_EQ(raw[static_cast<size_t>(k)], k <= 126 ? std::ldexp(1.0f, -k) : 0.0f) << k;
}

TEST_F(CloudModelTest, SortingPutsTheFarSideFirstAndVerticesLandByIndex) {
    auto model = Empty();
    ASSERT_TRUE(model->PlacePuff(cVector3{10, 0, 0}, 0.0f, 2.0f));
    ASSERT_TRUE(model->PlacePuff(cVector3{-10, 0, 0}, 0.5f, 2.0f));
    ASSERT_TRUE(model->PlacePuff(cVector3{0, 0, 0}, 0.0f, 2.0f));
    model->SortPuffs(cVector3{100, 0, 0});
    EXPECT_EQ(model->PuffIndex(0), 1);
    EXPECT_EQ(model->PuffIndex(1), 2);
    EXPECT_EQ(model->PuffIndex(2), 0);
    EXPECT_FLOAT_EQ(model->Puff(0)->sortKey, 21.0f);

    model->Puff(0)->light[0] = 0.5f;
    model->Puff(0)->light[1] = 2.0f;
    model->Puff(0)->variation = 160;
    std::vector<uint8_t> bytes(3 * cCloudPuff::kBytes, 0xEE);
    model->WriteVertices(bytes.data());
    sCloudPuffVertex v[4];
    std::memcpy(v, bytes.data() + 1 * cCloudPuff::kBytes, sizeof(v));
    EXPECT_EQ(v[0].position[0], -10.0f);
    // ARGB: the variation, the sun light, the light from below held to 255, no blue.
    EXPECT_EQ(v[0].colour, 0xA07FFF00u);
    // Corner (-1, 1) x size 2 turned by 0.5 rad.
    EXPECT_FLOAT_EQ(v[0].corner[0], std::cos(0.5f) * -2.0f - std::sin(0.5f) * 2.0f);
    EXPECT_FLOAT_EQ(v[0].corner[1], std::sin(0.5f) * -2.0f + std::cos(0.5f) * 2.0f);
    EXPECT_EQ(v[2].uv[0], 1.0f);
    EXPECT_EQ(v[2].uv[1], 1.0f);
    EXPECT_EQ(v[3].uv[0], 0.0f);
}

TEST_F(CloudModelTest, TheDemoCloudShapesGiveCloudsOfTheirSize) {
    for (const auto& [length, height] : {std::pair{600.0f, 200.0f}, {2000.0f, 450.0f}}) {
        sCloudSpheres read;
        const std::vector<uint8_t> bytes =
            cloudwriter::BuildSphereFile({cloudwriter::CloudShape(length, height, 3, 7)});
        ASSERT_EQ(ReadCloudSpheres(FileOf(bytes).Get(), read), eCloudSphereRead::kOk);
        auto model = Adopt(new cCloudModel(nullptr, nullptr, read, cString("p.tga"), 0.2f));
        EXPECT_GT(model->PuffCount(), 20);
        EXPECT_GT(model->Radius(), length * 0.4f);
        EXPECT_LT(model->Radius(), length);
    }
}

} // namespace
