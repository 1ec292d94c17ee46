// The target drogue: its fall under the opening parachute, the end of its life at the sea or at
// the first hit, and its start from the decoy's velocity.
#include "units/weapons/DummyTargetVehicle.h"
#include "bindings/BindingGame.h"
#include "scene/3dNode.h"
#include "scene/ModelResource.h"
#include "script/proptree/PropTree.h"
#include "support/ModelFiles.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/HitRecord.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr float kDummyTargetStep = 0.05f;

class DummyTargetVehicleTest : public ::testing::Test {
protected:
    void SetUp() override {
        cls.Attach(new MDummyTargetVehicleClass());
        cls->openTime = 2.0f;
        cls->slowingFactor = 2.0f;
    }

    MDummyTargetVehicle* Add(const char* name, const cVector3& at) {
        auto* made = static_cast<MDummyTargetVehicle*>(cls->CreateUnit());
        return script.Adopt(made, name, MDummyTargetVehicle::kTypeCode, at);
    }

    cRefPtr<MDummyTargetVehicleClass> cls;
    cBindingGame script;
};

TEST_F(DummyTargetVehicleTest, ItFallsAndSlowsAsItsParachuteOpens) {
    MDummyTargetVehicle* target = Add("drogue", {0.0f, 300.0f, 0.0f});
    EXPECT_EQ(target->VehicleClass(), cls.Get());
    EXPECT_STREQ(target->GetGuiName(), "drogue");
    target->velocity = {20.0f, 0.0f, 0.0f};
    // Closed: openState 0.025 after one step, so the drag is 0.05 x 0.025 x 2 = 0.0025.
    target->Step(kDummyTargetStep);
    EXPECT_FLOAT_EQ(target->openState, 0.025f);
    EXPECT_FLOAT_EQ(target->velocity.x, 20.0f * 0.9975f);
    EXPECT_FLOAT_EQ(target->velocity.y, -9.81f * kDummyTargetStep * 0.9975f);
    const cVector3 moved = target->localMatrix.Translation();
    EXPECT_FLOAT_EQ(moved.x, 20.0f * 0.9975f * kDummyTargetStep);
    EXPECT_FLOAT_EQ(moved.y, 300.0f - 9.81f * kDummyTargetStep * 0.9975f * kDummyTargetStep);
    // Open (SlowingFactor 2): a tenth of the speed lost per step, e = 0.05 x 1 x 2.
    target->openState = 1.0f;
    target->velocity = {10.0f, -5.0f, 0.0f};
    target->Step(kDummyTargetStep);
    EXPECT_FLOAT_EQ(target->velocity.x, 9.0f);
    EXPECT_FLOAT_EQ(target->velocity.y, (-5.0f - 9.81f * kDummyTargetStep) * 0.9f);
    // The parachute opens fully in OpenTime and stays so.
    for (int32_t i = 0; i < 60; ++i)
        target->Step(kDummyTargetStep);
    EXPECT_FLOAT_EQ(target->openState, 1.0f);
    // The drogue hangs upright whatever its matrix was.
    cMatrix4 tilted;
    MatrixRotationZ(tilted, 0.7f);
    tilted.SetTranslation({0.0f, 100.0f, 0.0f});
    target->SetLocalMatrix(tilted);
    target->Step(kDummyTargetStep);
    const cVector3 up = target->localMatrix.Axis(1);
    EXPECT_NEAR(up.y, 1.0f, 1e-5f);
    // Under the sea it is gone.
    EXPECT_FALSE(target->removalPending);
    cMatrix4 sunk;
    sunk.SetTranslation({0.0f, -0.1f, 0.0f});
    target->SetLocalMatrix(sunk);
    target->Step(kDummyTargetStep);
    EXPECT_TRUE(target->removalPending);
    EXPECT_EQ(target->killReason, KillReason::kSoft);
}

TEST_F(DummyTargetVehicleTest, TheFirstHitEndsItWithoutDamage) {
    MDummyTargetVehicle* target = Add("drogue", {0.0f, 200.0f, 0.0f});
    target->maxHP = target->hp = 50.0f;
    HitRecord hit;
    EXPECT_FALSE(target->HandleHit(hit));
    EXPECT_TRUE(target->removalPending);
    EXPECT_EQ(target->killReason, KillReason::kSoft);
    EXPECT_FLOAT_EQ(target->hp, 50.0f);
    EXPECT_EQ(script.Text("drogue.HitOnTheFly"), "true");
}

TEST_F(DummyTargetVehicleTest, ItStartsWithTheDecoysVelocity) {
    auto* target = static_cast<MDummyTargetVehicle*>(cls->CreateUnit());
    CPropTree properties;
    properties.SetVector("Vel3D", 3.0f, -12.0f, 4.0f);
    target->SetPropertySource(std::make_unique<SEntityPropertySource>(properties));
    script.Adopt(target, "drogue", MDummyTargetVehicle::kTypeCode, {0.0f, 150.0f, 0.0f});
    EXPECT_FLOAT_EQ(target->velocity.x, 3.0f);
    EXPECT_FLOAT_EQ(target->velocity.y, -12.0f);
    EXPECT_FLOAT_EQ(target->velocity.z, 4.0f);
    EXPECT_FLOAT_EQ(target->GetSpeed(), 13.0f);
}

} // namespace

TEST(DummyTargetVehicleModel, ItsModelShowsTheParachuteOpeningAsItOpens) {
    // The opening: the canopy rises 4 m over the first animation's 2 s.
    cModelFolder files;
    files.Write("units/drogue.mmod", [](cModelWriter& w) {
        w.Begin("Resource");
        w.Animation({{"open", {{"Position.Y", 1, 1, {{3, 0.0f, 0.0f}, {3, 4.0f, 2.0f}}}}}});
        w.End();
        w.Hierarchy({{-1, "drogue", {}, {}, 0, {}}, {0, "canopy", {}, {0}, 0, {}}});
    });
    cRefPtr<cModelResource> model;
    model.Attach(GetResourceManager()->LoadResource("units/drogue.mmod"));
    ASSERT_TRUE(model) << GetModelRefusal().CStr();
    cRefPtr<cModelInstance> instance;
    instance.Attach(model->Instantiate(0));
    c3dNode* canopy = instance->GetNode(1);
    ASSERT_TRUE(canopy && canopy->GetAnimator());

    cRefPtr<MDummyTargetVehicleClass> cls;
    cls.Attach(new MDummyTargetVehicleClass());
    cls->openTime = 2.0f;
    std::unique_ptr<MDummyTargetVehicle> target(static_cast<MDummyTargetVehicle*>(cls->CreateUnit()));
    cMatrix4 high;
    high.SetTranslation({0.0f, 300.0f, 0.0f});
    target->SetLocalMatrix(high);
    target->modelRoot = instance->GetRoot();
    // OpenTime 2: after one step the parachute is 0.025 open, posed 0.05 s into the 2 s opening.
    target->Step(kDummyTargetStep);
    EXPECT_NEAR(canopy->GetLocalMatrix().Translation().y, 0.1f, 1e-5f);
    for (int32_t i = 0; i < 19; ++i)
        target->Step(kDummyTargetStep);
    EXPECT_FLOAT_EQ(target->openState, 0.5f);
    EXPECT_NEAR(canopy->GetLocalMatrix().Translation().y, 2.0f, 1e-4f);
    target->modelRoot = nullptr;
    target.reset();
    instance->GetRoot()->ReleaseTree();
}
