#include "app/CloudPlacement.h"

#include "world/SceneLoader.h"
#include "world/WorldParams.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Remembers its template, its matrix and whether it was placed.
class cCloudEntity : public SEntity {
public:
    explicit cCloudEntity(std::string source) : source(std::move(source)) {}
    void SetLocalMatrix(const cMatrix4& matrix) override {
        SEntity::SetLocalMatrix(matrix);
        local = matrix;
    }
    void SyncVisual() override { placed = true; }

    std::string source;
    cMatrix4 local;
    bool placed = false;
};

class CloudPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        loader->Clear();
        for (const sCloudSizeClass& size : CloudSizeClasses) {
            std::string name = size.templateName;
            loader->AddTemplate(cString(name.c_str()), [name] { return std::make_unique<cCloudEntity>(name); });
        }
    }
    void TearDown() override { loader->Clear(); }

    static WorldParams::sCloudArea Area(int32_t count, float small, float medium, float big, float size = 100000.0f) {
        WorldParams::sCloudArea area;
        area.count = count;
        area.weights[0] = small;
        area.weights[1] = medium;
        area.weights[2] = big;
        for (int32_t i = 0; i < 3; ++i) {
            area.boxMin[i] = -size;
            area.boxMax[i] = size;
        }
        return area;
    }
    cCloudEntity* Cloud(int32_t i) const { return static_cast<cCloudEntity*>(loader->CreatedAt(i)); }

    MSceneLoader* loader = GetSceneLoader();
    WorldParams params;
};

} // namespace

TEST_F(CloudPlacementTest, WeightsChooseTheSizeClass) {
    struct sCase {
        float small, medium, big;
        const char* only;
    };
    const sCase cases[] = {
        {0, 0, 0, "CloudSmall"},
        {0, 1, 0, "CloudMedium"},
        {0, 0, 5, "CloudBig"},
        {2, 0, 0, "CloudSmall"},
    };
    for (const sCase& c : cases) {
        loader->Clear();
        SetUp();
        params.cloudAreaCount = 1;
        params.cloudAreas[0] = Area(6, c.small, c.medium, c.big);
        params.PlaceClouds();
        ASSERT_EQ(loader->CreatedCount(), 6);
        for (int32_t i = 0; i < 6; ++i) {
            EXPECT_EQ(Cloud(i)->source, c.only);
            EXPECT_STREQ(Cloud(i)->GetName(), "Cloud");
            EXPECT_TRUE(Cloud(i)->placed);
        }
    }
}

TEST_F(CloudPlacementTest, CloudsOfAnAreaKeepTheirRadiiApartInsideTheBox) {
    params.cloudAreaCount = 1;
    params.cloudAreas[0] = Area(20, 1, 1, 1, 20000.0f);
    params.PlaceClouds();
    ASSERT_EQ(loader->CreatedCount(), 20);
    auto radius = [](const cCloudEntity* cloud) {
        for (const sCloudSizeClass& size : CloudSizeClasses)
            if (cloud->source == size.templateName) return size.radius;
        return -1.0f;
    };
    for (int32_t i = 0; i < 20; ++i) {
        cVector3 p = Cloud(i)->local.Translation();
        for (float v : {p.x, p.y, p.z}) {
            EXPECT_GE(v, -20000.0f);
            EXPECT_LE(v, 20000.0f);
        }
        EXPECT_EQ(Cloud(i)->local.m[0][0], 1.0f);
        EXPECT_EQ(Cloud(i)->local.m[3][3], 1.0f);
        for (int32_t k = 0; k < i; ++k)
            EXPECT_GE((p - Cloud(k)->local.Translation()).Length(), radius(Cloud(i)) + radius(Cloud(k)));
    }
}

TEST_F(CloudPlacementTest, BoxTooSmallStillCreatesEveryCloud) {
    params.cloudAreaCount = 1;
    params.cloudAreas[0] = Area(3, 1, 0, 0, 0.0f);
    params.cloudAreas[0].boxMin[1] = params.cloudAreas[0].boxMax[1] = 700.0f;
    params.PlaceClouds();
    ASSERT_EQ(loader->CreatedCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Cloud(i)->local.Translation().y, 700.0f);
}

TEST_F(CloudPlacementTest, EmptyAreasAndMissingTemplatesCreateNothing) {
    params.cloudAreaCount = 2;
    params.cloudAreas[0] = Area(0, 1, 1, 1);
    params.cloudAreas[1] = Area(-3, 1, 1, 1);
    params.PlaceClouds();
    EXPECT_EQ(loader->CreatedCount(), 0);

    loader->Clear();
    params.cloudAreaCount = 1;
    params.cloudAreas[0] = Area(4, 1, 0, 0);
    params.PlaceClouds();
    EXPECT_EQ(loader->CreatedCount(), 0);
}
