// Cloud classes from a real "CloudClass" table and the cloud entities made from them: particle
// clouds take an instance of their class's cloud model in the sky's cloud system and apply their
// scene properties once (the last cloud's shared values win); the puff-centre encoding of model
// clouds.
#include "units/Cloud.h"

#include "environment/sky/CloudInstance.h"
#include "environment/sky/CloudModel.h"
#include "environment/sky/CloudSystem.h"
#include "environment/sky/Sky.h"
#include "environment/sky/SkyObjectFactory.h"
#include "script/proptree/PropTree.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/ClassRegistries.h"
#include "units/CloudClass.h"
#include "units/CloudPuffCentres.h"
#include "world/entity/EntityPropertySource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

const char* const kClouds = "CloudClass = {\n"
                            "  Puffs = {Mesh = 'clouds/none.msph', Texture = 'puff.tga', ParticleMultiplier = 0.5},\n"
                            "  Plain = {Mesh = 'clouds/plain.msph'},\n"
                            "  Bank = {CloudType = 1, Mesh = 'bank.mmod', Texture = 'unused.dds'},\n"
                            "  Odd = {CloudType = 3, Mesh = 'odd.mmod'},\n"
                            "}\n";

std::unique_ptr<CPropTree> Colour(float r, float g, float b) {
    auto tree = std::make_unique<CPropTree>();
    tree->SetFloat("R", r).SetFloat("G", g).SetInt("B", static_cast<int32_t>(b));
    return tree;
}

class CloudTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(script.Run(kClouds));
        script.Game().world.sky.Attach(new cSky(nullptr, cString("sky_001")));
    }
    void TearDown() override {
        ClearCloudClasses();
        script.Game().world.sky.Reset();
        delete factory;
    }

    // A cloud of the class with scene properties, through its second phase.
    SCloud* Make(const char* className, std::unique_ptr<CPropTree> properties) {
        auto* cloud = new SCloud(GetCloudClass(cString(className)));
        if (properties) cloud->SetPropertySource(std::make_unique<SEntityPropertySource>(std::move(properties)));
        cloud->Activate();
        return cloud;
    }

    cSkyObjectFactory* factory = new cSkyObjectFactory();
    cScriptErrorCapture errors;
    cGameScript script;
};

TEST_F(CloudTest, ClassesReadTheirTypeAndParticleCloudsGetAModel) {
    MCloudClass* plain = GetCloudClass(cString("Plain"));
    EXPECT_EQ(plain->CloudType(), 0);
    EXPECT_FLOAT_EQ(plain->ParticleMultiplier(), 1.0f);
    EXPECT_STREQ(plain->Texture().CStr(), "");
    ASSERT_NE(plain->CloudModel(), nullptr);
    EXPECT_EQ(plain->CloudModel()->System(), script.Game().world.sky->GetClouds());
    MCloudClass* puffs = GetCloudClass(cString("Puffs"));
    EXPECT_EQ(puffs->CloudModel()->AttemptsPerSphere(), 500);
    EXPECT_STREQ(puffs->CloudModel()->TextureName().CStr(), "puff.tga");
    // A model cloud reads no texture and has no cloud model.
    MCloudClass* bank = GetCloudClass(cString("Bank"));
    EXPECT_EQ(bank->CloudType(), 1);
    EXPECT_STREQ(bank->Texture().CStr(), "");
    EXPECT_EQ(bank->CloudModel(), nullptr);
    EXPECT_EQ(script.Game().world.sky->GetClouds()->Models().size(), 2u);

    SEntity* made = plain->CreateEntity();
    ASSERT_NE(SCloud::FromEntity(made), nullptr);
    EXPECT_EQ(made->TypeCode(), 61);
    made->Release();
}

TEST_F(CloudTest, ClassesReadBeforeTheSkyGetTheirModelInTheSkyThatComesLater) {
    // The mission reads its class tables before the world (and its sky) exists.
    script.Game().world.sky.Reset();
    MCloudClass* plain = GetCloudClass(cString("Plain"));
    EXPECT_EQ(plain->CloudModel(), nullptr);
    script.Game().world.sky.Attach(new cSky(nullptr, cString("sky_001")));
    cCloudSystem* clouds = script.Game().world.sky->GetClouds();
    ASSERT_NE(plain->CloudModel(), nullptr);
    EXPECT_EQ(plain->CloudModel()->System(), clouds);
    EXPECT_EQ(plain->CloudModel(), plain->CloudModel());
    SCloud* cloud = Make("Plain", nullptr);
    EXPECT_NE(cloud->GetParticleInstance(), nullptr);
    EXPECT_EQ(clouds->Instances().size(), 1u);
    cloud->Release();
    // A new sky (the next mission) gets a model of its own.
    script.Game().world.sky.Attach(new cSky(nullptr, cString("sky_001")));
    ASSERT_NE(plain->CloudModel(), nullptr);
    EXPECT_EQ(plain->CloudModel()->System(), script.Game().world.sky->GetClouds());
}

TEST_F(CloudTest, ParticleCloudsApplyTheirPropertiesOnceAndTheLastOneWins) {
    auto first = std::make_unique<CPropTree>();
    first->SetTree("Ambient", Colour(0.1f, 0.2f, 0.3f)).SetTree("Diffuse", Colour(1, 1, 1));
    first->SetFloat("Density", 0.4f).SetInt("BlurRadius", 2).SetFloat("Scale", 3.0f);
    first->SetInt("AffectedByWind", 1);
    auto second = std::make_unique<CPropTree>();
    second->SetTree("Ambient", Colour(0.7f, 0.6f, 0.5f)).SetTree("InsideColor", Colour(0.9f, 0.8f, 1.0f));
    second->SetBool("AffectedByWind", true).SetFloat("Alpha", 0.25f);
    SCloud* a = Make("Plain", std::move(first));
    cCloudSystem* clouds = script.Game().world.sky->GetClouds();
    ASSERT_NE(a->GetParticleInstance(), nullptr);
    EXPECT_STREQ(a->GetName(), "Plain");
    EXPECT_FLOAT_EQ(SharedCloudParams().blurRadius, 2.0f);
    EXPECT_FLOAT_EQ(a->GetParticleInstance()->Scale(), 3.0f);
    // The integer 1 is no boolean: the cloud ignores the wind.
    EXPECT_FALSE(a->GetParticleInstance()->WindAffected());

    SCloud* b = Make("Plain", std::move(second));
    EXPECT_FLOAT_EQ(SharedCloudParams().ambientScale[0], 0.7f);
    EXPECT_FLOAT_EQ(SharedCloudParams().ambientScale[3], 1.0f);
    // "B" is given as an integer.
    EXPECT_FLOAT_EQ(SharedCloudParams().inside[2], 1.0f);
    // Required values that are missing read 0; optional ones leave the instance alone.
    EXPECT_FLOAT_EQ(SharedCloudParams().density, 0.0f);
    EXPECT_FLOAT_EQ(SharedCloudParams().diffuse[0], 0.0f);
    EXPECT_FLOAT_EQ(b->GetParticleInstance()->Scale(), 1.0f);
    EXPECT_FLOAT_EQ(b->GetParticleInstance()->Alpha(), 0.25f);
    EXPECT_TRUE(b->GetParticleInstance()->WindAffected());
    EXPECT_EQ(clouds->Instances().size(), 2u);
    EXPECT_EQ(clouds->ExtraNodes().size(), 2u);

    // Applied once: marked, a second phase keeps the current values.
    a->MarkApplied();
    SharedCloudParams().blurRadius = 9.0f;
    a->Activate();
    EXPECT_FLOAT_EQ(SharedCloudParams().blurRadius, 9.0f);

    // Moving the entity moves and relights its instance; destroying it takes the instance out.
    cMatrix4 local;
    local.SetTranslation(cVector3{10, 20, 30});
    b->SetLocalMatrix(local);
    EXPECT_EQ(b->GetParticleInstance()->GetPosition(), (cVector3{10, 20, 30}));
    EXPECT_TRUE(b->GetParticleInstance()->IsLit());
    b->Release();
    a->Release();
    EXPECT_TRUE(clouds->Instances().empty());
    EXPECT_TRUE(clouds->ExtraNodes().empty());
}

TEST_F(CloudTest, ACloudOutlivesTheSkyThatHeldItsInstance) {
    // The scene's teardown deletes the sky before the world's objects: the cloud keeps its
    // instance alive and, finding no system left, only lets go of it.
    SCloud* cloud = Make("Plain", nullptr);
    cCloudInstance* instance = cloud->GetParticleInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(instance->System(), nullptr);
    script.Game().world.sky.Reset();
    EXPECT_EQ(instance->System(), nullptr);
    EXPECT_EQ(instance->Model(), nullptr);
    cloud->Release();
}

TEST_F(CloudTest, CloudsWithoutAVisualApplyNothing) {
    auto properties = std::make_unique<CPropTree>();
    properties->SetTree("xSkyCol", Colour(0.5f, 0.5f, 0.5f));
    ModelCloudParams().rimPower = 7.0f;
    // No model file: no visual, but the shared values are set (a missing "xRimPower" is 1).
    SCloud* bank = Make("Bank", std::move(properties));
    EXPECT_EQ(bank->GetVisualRoot(), nullptr);
    EXPECT_FLOAT_EQ(ModelCloudParams().skyColour[0], 0.5f);
    EXPECT_FLOAT_EQ(ModelCloudParams().rimPower, 1.0f);
    bank->Release();
    // A type-1 cloud without "xSkyCol" resets it to white.
    SCloud* plainBank = Make("Bank", std::make_unique<CPropTree>());
    EXPECT_FLOAT_EQ(ModelCloudParams().skyColour[0], 1.0f);
    plainBank->Release();
    SCloud* odd = Make("Odd", std::make_unique<CPropTree>());
    EXPECT_EQ(odd->GetParticleInstance(), nullptr);
    odd->Release();
}

// Vertices of position (3 floats) and a packed colour (B, G, R, A).
struct sPackedVertex {
    float position[3];
    uint8_t colour[4];
};

sPuffVertexData View(std::vector<sPackedVertex>& vertices) {
    return {reinterpret_cast<uint8_t*>(vertices.data()),
            sizeof(sPackedVertex),
            static_cast<uint32_t>(vertices.size()),
            0,
            12,
            false};
}

TEST_F(CloudTest, PuffCentresReplaceThePuffColours) {
    std::vector<sPackedVertex> mesh = {
        {{0, 0, 0}, {10, 20, 30, 255}},
        {{10, 0, 0}, {10, 20, 30, 255}},
        {{1, 2, 3}, {255, 255, 255, 255}},
        {{-10, -10, 10}, {1, 2, 3, 4}},
    };
    EXPECT_EQ(EncodePuffCentres({View(mesh)}, 10.0f), 2);
    // Centre (5, 0, 0) over radius 10: red 191, green 127, blue 127, alpha 1.
    for (int32_t i = 0; i < 2; ++i) {
        const uint8_t expected[4] = {127, 127, 191, 1};
        EXPECT_EQ(std::memcmp(mesh[i].colour, expected, 4), 0) << i;
    }
    // White keeps its colour; a single vertex is its own centre.
    EXPECT_EQ(mesh[2].colour[0], 255);
    EXPECT_EQ(mesh[3].colour[2], 0);
    EXPECT_EQ(mesh[3].colour[1], 0);
    EXPECT_EQ(mesh[3].colour[0], 255);

    // Radius 0: every centre in the middle. Two meshes share a puff colour: one centre for both.
    std::vector<sPackedVertex> left = {{{0, 0, 0}, {9, 9, 9, 9}}};
    std::vector<sPackedVertex> right = {{{4, 8, 0}, {9, 9, 9, 9}}};
    EXPECT_EQ(EncodePuffCentres({View(left), View(right)}, 0.0f), 1);
    EXPECT_EQ(left[0].colour[2], 127);
    EXPECT_EQ(std::memcmp(left[0].colour, right[0].colour, 4), 0);

    // Float colours: channels through the byte, alpha 1/255.
    struct sFloatVertex {
        float position[3];
        float colour[4];
    } floats[2] = {{{0, 0, 0}, {0.5f, 0.5f, 0.5f, 1.0f}}, {{0, 10, 0}, {0.5f, 0.5f, 0.5f, 1.0f}}};
    EncodePuffCentres({{reinterpret_cast<uint8_t*>(floats), sizeof(sFloatVertex), 2, 0, 12, true}}, 10.0f);
    EXPECT_FLOAT_EQ(floats[0].colour[0], 127.0f / 255.0f);
    EXPECT_FLOAT_EQ(floats[0].colour[1], 191.0f / 255.0f);
    EXPECT_FLOAT_EQ(floats[1].colour[3], 1.0f / 255.0f);
}

} // namespace
