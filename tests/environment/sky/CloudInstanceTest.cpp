// Cloud instances in a sky's cloud system: lighting on first update, the fade with distance, the
// wind drift of far clouds and the jump back of near ones, the view-dependent re-sort and its
// index list, and the system's visibility switch.
#include "environment/sky/CloudInstance.h"
#include "environment/sky/CloudModel.h"
#include "environment/sky/CloudSystem.h"
#include "environment/sky/Sky.h"
#include "environment/sky/SkyObjectFactory.h"
#include "scene/Group.h"

#include "support/FileHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class CloudInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky.Attach(new cSky(nullptr, cString("sky_001")));
        system = sky->GetClouds();
        model = Adopt(new cCloudModel(nullptr, system, sCloudSpheres{}, cString("p.tga"), 1.0f));
        for (float x : {-100.0f, 0.0f, 100.0f})
            model->PlacePuff(cVector3{x, 0.0f, x * 0.5f}, 0.0f, 40.0f);
        instance = system->AddInstance(model.Get());
    }
    void TearDown() override {
        sky.Reset();
        model.Reset();
        delete factory;
    }

    // The camera on the +z side of the instance, gap units beyond the model's radius.
    cVector3 CameraAt(float gap) const { return instance->GetPosition() + cVector3{0.0f, 0.0f, model->Radius() + gap}; }

    cSkyObjectFactory* factory = new cSkyObjectFactory();
    cRefPtr<cSky> sky;
    cCloudSystem* system = nullptr;
    cRefPtr<cCloudModel> model;
    cCloudInstance* instance = nullptr;
};

TEST_F(CloudInstanceTest, SkyStartsWithItsWindAndCloudSystemDefaults) {
    EXPECT_NEAR(sky->GetWindDirection().x, 0.928f, 0.001f);
    EXPECT_NEAR(sky->GetWindDirection().z, 0.371f, 0.001f);
    EXPECT_FLOAT_EQ(sky->GetWindSpeed(), 0.6f);
    EXPECT_FLOAT_EQ(system->GetBottomColour()[2], 98.0f / 255.0f);
    EXPECT_EQ(system->GetVisible(), 1);
    EXPECT_STREQ(system->GetGroup()->GetName().CStr(), "cloud group");
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->GetParent(), system->GetGroup());
    EXPECT_FLOAT_EQ(instance->GetLocalBoundingSphere().w, model->Radius());
    EXPECT_EQ(instance->Indices().size(), 18u);
    EXPECT_FLOAT_EQ(SharedCloudParams().density, 0.5f);
}

TEST_F(CloudInstanceTest, OpacityFollowsTheGapBeyondTheRadius) {
    const struct {
        float gap;
        float opacity;
    } cases[] = {{-500.0f, 1.0f}, {0.0f, 1.0f}, {2000.0f, 1.0f}, {2300.0f, 0.5f}, {2600.0f, 0.0f}, {9000.0f, 0.0f}};
    for (const auto& c : cases) {
        instance->UpdateFrom(CameraAt(c.gap), cVector3{0, 0, -1}, 0.0f);
        EXPECT_NEAR(instance->GetDissolve(), c.opacity, 1e-4f) << c.gap;
    }
    EXPECT_TRUE(instance->IsLit());
    EXPECT_EQ(instance->Vertices().size(), 3u * cCloudPuff::kBytes);

    // A fading cloud rewrites its constants: the ambient colour is the system's, channel by channel
    // times the shared cloud scale.
    system->SetAmbientColour(0.5f, 0.6f, 0.7f, 1.0f);
    sSharedCloudParams& shared = SharedCloudParams();
    const sSharedCloudParams kept = shared;
    const float scale[4] = {2.0f, 1.0f, 0.5f, 1.0f};
    std::copy(std::begin(scale), std::end(scale), shared.ambientScale);
    instance->UpdateFrom(CameraAt(2300.0f), cVector3{0, 0, -1}, 0.0f);
    shared = kept;
    const float expected[4] = {1.0f, 0.6f, 0.35f, 1.0f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(instance->AmbientColour()[i], expected[i]) << i;
}

TEST_F(CloudInstanceTest, FarCloudsDriftAndNearOnesJumpBackOnceTheirPlaceIsOutOfSight) {
    const cVector3 start = instance->GetPosition();
    // Near: no drift at all.
    instance->UpdateFrom(CameraAt(1500.0f), cVector3{0, 0, -1}, 30.0f);
    EXPECT_EQ(instance->GetPosition(), start);

    // Far: wind x frame time x speed x 30.
    instance->UpdateFrom(CameraAt(3000.0f), cVector3{0, 0, -1}, 30.0f);
    const cVector3 expected = sky->GetWindDirection() * (30.0f * 0.6f * 30.0f);
    EXPECT_NEAR(instance->Drift().x, expected.x, 1e-3f);
    EXPECT_NEAR(instance->GetPosition().z, start.z + expected.z, 1e-3f);

    // Near again, the placed position 1,540 beyond the radius: it stays where the wind took it.
    const cVector3 away = sky->GetWindDirection();
    const cVector3 moved = instance->GetPosition();
    instance->UpdateFrom(moved + away * (model->Radius() + 1000.0f), cVector3{0, 0, 1}, 30.0f);
    EXPECT_EQ(instance->GetPosition(), moved);
    // At 1,990 from where it is, its placed position is 2,530 away: it goes back there.
    instance->UpdateFrom(moved + away * (model->Radius() + 1990.0f), cVector3{0, 0, 1}, 30.0f);
    EXPECT_NEAR((instance->GetPosition() - start).Length(), 0.0f, 1e-3f);
    EXPECT_EQ(instance->Drift(), cVector3{});

    // Clouds told to ignore the wind, or a system without wind, stay put.
    for (bool perInstance : {true, false}) {
        instance->SetWindAffected(!perInstance);
        system->SetWindAffected(perInstance ? 1 : 0);
        instance->UpdateFrom(CameraAt(3000.0f), cVector3{0, 0, -1}, 30.0f);
        EXPECT_EQ(instance->Drift(), cVector3{}) << perInstance;
    }
}

TEST_F(CloudInstanceTest, PuffsResortOnlyWhenFarEnoughAndTurnedEnough) {
    instance->UpdateFrom(CameraAt(0.0f), cVector3{0, 0, -1}, 0.0f);
    EXPECT_FALSE(instance->Sort(instance->GetPosition() + cVector3{0, 0, 50}, cVector3{0, 0, -1}));
    ASSERT_TRUE(instance->Sort(cVector3{1000, 0, 0}, cVector3{-1, 0, 0}));
    // From +x the puff at +100 is nearest: it comes last.
    EXPECT_EQ(model->PuffIndex(2), 2);
    const std::vector<uint16_t>& indices = instance->Indices();
    const uint16_t firstQuad[6] = {0, 1, 2, 2, 3, 0};
    const int32_t firstBase = 4 * model->PuffIndex(0);
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(indices[i], static_cast<uint16_t>(firstBase + firstQuad[i])) << i;
    // 20 degrees of turn is not enough; 90 is.
    const float a = 20.0f * 3.14159265f / 180.0f;
    EXPECT_FALSE(instance->Sort(cVector3{1000, 0, 0}, cVector3{-std::cos(a), 0, std::sin(a)}));
    EXPECT_TRUE(instance->Sort(cVector3{0, 0, -1000}, cVector3{0, 0, 1}));
    EXPECT_EQ(model->PuffIndex(2), 0);
    instance->SetDissolve(0.0f, false);
    EXPECT_FALSE(instance->Sort(cVector3{-1000, 0, 0}, cVector3{1, 0, 0}));
}

TEST_F(CloudInstanceTest, HiddenCloudsLeaveTheirInstancesAlone) {
    auto* extra = new cGroup(cString("model cloud"));
    system->AddNode(extra);
    system->SetVisible(0);
    EXPECT_EQ(system->GetGroup()->GetDissolve(), 0.0f);
    EXPECT_EQ(extra->GetDissolve(), 0.0f);
    system->Update(nullptr, 1.0f);
    EXPECT_FALSE(instance->IsLit());
    system->SetVisible(1);
    EXPECT_EQ(extra->GetDissolve(), 1.0f);
    EXPECT_EQ(system->GetGroup()->GetDissolve(), 1.0f);
    // A removed instance leaves the lists, the extra nodes included.
    system->AddNode(instance);
    system->RemoveInstance(instance);
    EXPECT_TRUE(system->Instances().empty());
    EXPECT_EQ(system->ExtraNodes().size(), 1u);
    extra->Release();
}

} // namespace
