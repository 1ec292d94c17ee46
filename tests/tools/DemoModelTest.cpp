// The demo models in data/models are what the model builder makes, and they load, instantiate and
// animate.
#include "core/math/MatrixAngles.h"
#include "tools/model/DemoModels.h"
#include "tools/model/MapModels.h"

#include "support/TestPaths.h"
#include "scene/Camera.h"
#include "scene/Group.h"
#include "scene/ModelResource.h"
#include "scene/Skined3dObject.h"
#include "scene/resources/AnimationResource.h"
#include "scene/resources/BoneResource.h"
#include "scene/resources/ConvexObject.h"
#include "support/ModelChunks.h"
#include "support/ModelFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::vector<uint8_t> ReadData(const std::string& name) {
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(DemoModelTest, DataFilesAreTheBuildersOutput) {
    EXPECT_EQ(ReadData("models/terrain/demo.mmod"), BuildDemoModel()) << "run mkmodel data";
    EXPECT_EQ(ReadData("models/terrain/demo_island.mmod"), BuildDemoIsland());
    EXPECT_EQ(ReadData("units/watermine/watermine.mmod"), BuildWaterMine());
    EXPECT_EQ(ReadData("units/carrier/carrier.mmod"), BuildCarrier());
    EXPECT_EQ(ReadData("units/fort/coastfort.mmod"), BuildCoastFort());
    EXPECT_EQ(ReadData("units/landingship/landingship.mmod"), BuildLandingShip());
    EXPECT_EQ(ReadData("units/cargoship/cargoship.mmod"), BuildCargoShip());
    EXPECT_EQ(ReadData("units/cargoship/thrower.mmod"), BuildDepthChargeThrower());
    EXPECT_EQ(ReadData("units/cargoship/depthcharge.mmod"), BuildLoadedDepthCharge());
    EXPECT_EQ(ReadData("units/drogue/drogue.mmod"), BuildTargetDrogue());
    EXPECT_EQ(ReadData("units/submarine/submarine.mmod"), BuildSubmarine());
    EXPECT_EQ(ReadData("units/destroyer/destroyer.mmod"), BuildDestroyer());
    EXPECT_EQ(ReadData("units/destroyer/destroyer_gun.mmod"), BuildDestroyerGun());
    EXPECT_EQ(ReadData("units/fighter/fighter.mmod"), BuildFighter());
    EXPECT_EQ(ReadData("units/torpedobomber/torpedobomber.mmod"), BuildTorpedoBomber());
    EXPECT_EQ(ReadData("units/divebomber/divebomber.mmod"), BuildDiveBomber());
    EXPECT_EQ(ReadData("units/transport/transport.mmod"), BuildTransport());
    EXPECT_EQ(ReadData("units/fighter/fighter_enemy.mmod"), BuildFighter(true));
    EXPECT_EQ(ReadData("units/transport/transport_enemy.mmod"), BuildTransport(true));
    for (const auto& [name, bytes] : BuildDemoTextures())
        EXPECT_EQ(ReadData(name), bytes) << name;
    for (const auto& [name, bytes] : BuildCrateModels())
        EXPECT_EQ(ReadData(name), bytes) << name;
    for (const auto& [name, bytes] : BuildPropModels())
        EXPECT_EQ(ReadData(name), bytes) << name;
    for (const auto& [name, bytes] : BuildLandVehicleModels())
        EXPECT_EQ(ReadData(name), bytes) << name;
    for (const auto& [name, bytes] : BuildIslandBuildingModels())
        EXPECT_EQ(ReadData(name), bytes) << name;
    for (const auto& [name, bytes] : BuildDecorationModels())
        EXPECT_EQ(ReadData(name), bytes) << name;
    for (const auto& [name, bytes] : BuildMapModels())
        EXPECT_EQ(ReadData(name), bytes) << name;
}

TEST(DemoModelTest, LoadsAnimatesAndSkins) {
    cModelFolder files;
    const std::vector<uint8_t> bytes = BuildDemoModel();
    files.folder.Write("models/terrain/demo.mmod", std::string(bytes.begin(), bytes.end()));
    cRefPtr<cModelResource> model;
    model.Attach(GetResourceManager()->LoadResource("models/terrain/demo.mmod"));
    ASSERT_TRUE(model) << GetModelRefusal().CStr();
    cRefPtr<cModelInstance> instance;
    instance.Attach(model->Instantiate(0));
    c3dNode* root = instance->GetRoot();
    ASSERT_NE(root, nullptr);
    c3dNode* door = root->FindChild("door", true);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(root->PlayAnimationGroup("open", 0.5f), 0);
    EXPECT_NEAR(MatrixToYawPitchRoll(door->GetLocalMatrix()).x, -0.7853982f, 1e-5f);
    EXPECT_NEAR(door->GetLocalMatrix().Translation().x, -2.0f, 1e-5f);
    EXPECT_EQ(door->GetAnimationGroupLength(0), 1.0f);

    auto* pillars = ClassCast<cGroup>(root->FindChild("pillars", true));
    ASSERT_NE(pillars, nullptr);
    EXPECT_EQ(pillars->GetThreshold(), 0.999f);
    EXPECT_EQ(pillars->Members().size(), 2u);

    auto* arm = ClassCast<cSkined3dObject>(root->FindChild("arm", true));
    ASSERT_NE(arm, nullptr);
    ASSERT_EQ(arm->GetBoneCount(), 2);
    EXPECT_EQ(arm->GetBone(1)->node.Get(), root->FindChild("arm_upper", true));
    cMatrix4 expected;
    InverseTransformFromAngles(expected, {0, 1, 0}, {0, 0, 0});
    EXPECT_NEAR(arm->GetBone(1)->bind.m[3][1], expected.m[3][1], 1e-6f);

    auto* camera = ClassCast<cCamera>(root->FindChild("camera", true));
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetTargetNode(), root->FindChild("tower", true));
    root->ReleaseTree();
}

TEST(DemoModelTest, ConvexPartsAreWrittenInTheLayoutOfTheFilesVersion) {
    // A box of 2 x 4 x 6 m centred on (1, 2, 3): eight corners.
    std::vector<cVector3> corners;
    for (int32_t c = 0; c < 8; ++c)
        corners.push_back({c & 1 ? 2.0f : 0.0f, c & 2 ? 4.0f : 0.0f, c & 4 ? 6.0f : 0.0f});
    // From version 12 on the part leads with its value; before, it starts with its vertices.
    for (const uint32_t version : {11u, 12u}) {
        bool written = false;
        cOpenedModelChunk opened(
            cModelFolder::Build([&](cModelWriter& w) { written = w.ConvexObject(corners, 0x51); }, version));
        ASSERT_TRUE(written) << version;
        ASSERT_NE(opened.Object(), nullptr) << version;
        cRefPtr<MConvexObject> part;
        part.Attach(MConvexObject::Create(*opened.Object()));
        ASSERT_TRUE(part) << version;
        EXPECT_FALSE(opened.Object()->HasRemaining(1)) << version;
        EXPECT_EQ(part->flags, version >= 12 ? 0x51u : 0u);
        EXPECT_EQ(part->centre, (cVector3{1.0f, 2.0f, 3.0f})) << version;
        EXPECT_EQ(part->halfExtents, (cVector3{1.0f, 2.0f, 3.0f})) << version;
        EXPECT_EQ(part->points.size(), 8u) << version;
    }
}
