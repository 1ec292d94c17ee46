#include "app/CloudPlacement.h"

#include "core/text/TextLexer.h"
#include "support/ScriptFolder.h"
#include "world/WorldParams.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Remembers the hidden cloud it was copied from and whether it was placed.
class cCloudEntity : public SEntity {
public:
    explicit cCloudEntity(std::string source) : source(std::move(source)) {}
    void SyncVisual() override { placed = true; }

    std::string source;
    bool placed = false;
};

SEntity* CreateCloud(int32_t, const char* name, SEntity* parent, const cMatrix4& frame, CPropTree& properties,
                     int32_t) {
    cString source;
    if (const CPropValue* value = properties.Find("Source")) value->GetText(source);
    auto* cloud = new cCloudEntity(source.CStr());
    cloud->AddToScene(parent, GetSceneLoader()->World(), frame);
    cloud->SetName(name);
    return cloud;
}

class CloudPlacementTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Init(0);
        loader->Reset();
        loader->SetWorld(&world);
        loader->RegisterEntityType("TestCloud", 61, CreateCloud, nullptr);
        HideClouds();
    }
    void TearDown() override {
        loader->Reset();
        loader->SetWorld(nullptr);
    }

    // The scene's hidden clouds of the three sizes, each a template the placement copies.
    void HideClouds() {
        for (const sCloudSizeClass& size : CloudSizeClasses) {
            const std::string text = std::string(size.templateName) +
                                     " ( TestCloud ) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ; "
                                     "properties { Hidden = B true ; Source = S \"" +
                                     size.templateName + "\" ; } }";
            cTextLexer lexer(text.data(), static_cast<int32_t>(text.size()), ";{}=:(,)");
            loader->ReadEntity(lexer, nullptr, 0, cString(), cMatrix4(), true, false);
        }
    }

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
    std::vector<cCloudEntity*> Clouds() const {
        std::vector<cCloudEntity*> clouds;
        for (SEntity* e = world.FirstEntity(); e; e = e->nextInWorld)
            clouds.push_back(static_cast<cCloudEntity*>(e));
        return clouds;
    }

    WorldOperator world;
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
        world.Init(0);
        params.cloudAreaCount = 1;
        params.cloudAreas[0] = Area(6, c.small, c.medium, c.big);
        params.PlaceClouds();
        const std::vector<cCloudEntity*> clouds = Clouds();
        ASSERT_EQ(clouds.size(), 6u);
        for (cCloudEntity* cloud : clouds) {
            EXPECT_EQ(cloud->source, c.only);
            EXPECT_STREQ(cloud->GetName(), "Cloud");
            EXPECT_TRUE(cloud->placed);
        }
        for (cCloudEntity* cloud : clouds)
            delete cloud;
    }
}

TEST_F(CloudPlacementTest, CloudsOfAnAreaKeepTheirRadiiApartInsideTheBox) {
    params.cloudAreaCount = 1;
    params.cloudAreas[0] = Area(20, 1, 1, 1, 20000.0f);
    params.PlaceClouds();
    const std::vector<cCloudEntity*> clouds = Clouds();
    ASSERT_EQ(clouds.size(), 20u);
    const auto Cloud = [&](int32_t i) { return clouds[static_cast<size_t>(i)]; };
    auto radius = [](const cCloudEntity* cloud) {
        for (const sCloudSizeClass& size : CloudSizeClasses)
            if (cloud->source == size.templateName) return size.radius;
        return -1.0f;
    };
    for (int32_t i = 0; i < 20; ++i) {
        cVector3 p = Cloud(i)->localMatrix.Translation();
        for (float v : {p.x, p.y, p.z}) {
            EXPECT_GE(v, -20000.0f);
            EXPECT_LE(v, 20000.0f);
        }
        EXPECT_EQ(Cloud(i)->localMatrix.m[0][0], 1.0f);
        EXPECT_EQ(Cloud(i)->localMatrix.m[3][3], 1.0f);
        for (int32_t k = 0; k < i; ++k)
            EXPECT_GE((p - Cloud(k)->localMatrix.Translation()).Length(), radius(Cloud(i)) + radius(Cloud(k)));
    }
}

// Packed tightly on one level, clouds of one size still keep the sum of their radii apart: 200
// between small clouds (radius 100), 600 between medium ones (radius 300).
TEST_F(CloudPlacementTest, ATightBoxStillKeepsTheRadiiApart) {
    const struct {
        float small, medium;
        float half;
        int32_t count;
        float apart;
    } cases[] = {{1, 0, 1000.0f, 20, 200.0f}, {0, 1, 2500.0f, 30, 600.0f}};
    for (const auto& c : cases) {
        world.Init(0);
        params.cloudAreaCount = 1;
        params.cloudAreas[0] = Area(c.count, c.small, c.medium, 0, c.half);
        params.cloudAreas[0].boxMin[1] = params.cloudAreas[0].boxMax[1] = 500.0f;
        params.PlaceClouds();
        const std::vector<cCloudEntity*> clouds = Clouds();
        ASSERT_EQ(clouds.size(), static_cast<size_t>(c.count));
        for (size_t i = 0; i < clouds.size(); ++i)
            for (size_t k = 0; k < i; ++k)
                EXPECT_GE((clouds[i]->localMatrix.Translation() - clouds[k]->localMatrix.Translation()).Length(),
                          c.apart)
                    << c.apart << " " << i << " " << k;
        for (cCloudEntity* cloud : clouds)
            delete cloud;
    }
}

TEST_F(CloudPlacementTest, BoxTooSmallStillCreatesEveryCloud) {
    params.cloudAreaCount = 1;
    params.cloudAreas[0] = Area(3, 1, 0, 0, 0.0f);
    params.cloudAreas[0].boxMin[1] = params.cloudAreas[0].boxMax[1] = 700.0f;
    params.PlaceClouds();
    const std::vector<cCloudEntity*> clouds = Clouds();
    ASSERT_EQ(clouds.size(), 3u);
    for (cCloudEntity* cloud : clouds)
        EXPECT_EQ(cloud->localMatrix.Translation().y, 700.0f);
}

TEST_F(CloudPlacementTest, EmptyAreasAndMissingTemplatesCreateNothing) {
    params.cloudAreaCount = 2;
    params.cloudAreas[0] = Area(0, 1, 1, 1);
    params.cloudAreas[1] = Area(-3, 1, 1, 1);
    params.PlaceClouds();
    EXPECT_TRUE(Clouds().empty());

    loader->ClearHiddenEntities();
    params.cloudAreaCount = 1;
    params.cloudAreas[0] = Area(4, 1, 0, 0);
    params.PlaceClouds();
    EXPECT_TRUE(Clouds().empty());
}

TEST_F(CloudPlacementTest, TheHeadersAreasWaitForTheHiddenCloudsOfTheFullPass) {
    // The hidden clouds come after the header, as in the scene files: only the file brings them.
    loader->Reset();
    cScriptFolder data;
    const std::string box = "BoxMinX = F -5000; BoxMinY = F 800; BoxMinZ = F -5000; BoxMaxX = F 5000; "
                            "BoxMaxY = F 1200; BoxMaxZ = F 5000; SmallWeight = F 1; MediumWeight = F 1; "
                            "BigWeight = F 1;";
    std::string scene = "header { uniqueID 7; properties {\n"
                        "  g_Environment { Area00 { Num = I 2; " +
                        box +
                        " } }\n"
                        "  Cloud { Area01 { Num = I 4; " +
                        box + " } Area02 { Num = I 0; " + box +
                        " } }\n"
                        "} }\n";
    for (const sCloudSizeClass& size : CloudSizeClasses)
        scene += std::string("entity ") + size.templateName +
                 " (TestCloud) { localframe 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1; properties { Hidden = B true; "
                 "Source = S \"" +
                 size.templateName + "\"; } }\n";
    data.Write("demo.scn", scene);
    // The header alone and the precache pass make no cloud; the full pass places both calls'
    // areas once the hidden clouds are read.
    ASSERT_TRUE(loader->Load(cString("demo.scn"), 0, false, params, cString(), false));
    EXPECT_TRUE(Clouds().empty());
    ASSERT_TRUE(loader->Load(cString("demo.scn"), 0, false, params, cString(), true));
    EXPECT_TRUE(Clouds().empty());
    loader->Reset();
    ASSERT_TRUE(loader->Load(cString("demo.scn"), 0, true, params, cString(), false));
    EXPECT_EQ(params.cloudAreaCount, 1);
    const std::vector<cCloudEntity*> clouds = Clouds();
    ASSERT_EQ(clouds.size(), 6u);
    for (cCloudEntity* cloud : clouds) {
        EXPECT_STREQ(cloud->GetName(), "Cloud");
        EXPECT_GE(cloud->GetWorldPosition().y, 800.0f);
        EXPECT_LE(cloud->GetWorldPosition().y, 1200.0f);
    }
}
