#include "world/scene/DebrisManager.h"

#include "physics/PhysicsScene.h"
#include "physics/dynamics/Body.h"
#include "physics/dynamics/TaskScheduler.h"
#include "scene/3dNode.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "world/GameWorld.h"
#include "world/scene/EntityModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class DebrisManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scheduler.Init(1);
        scene = std::make_unique<Dyn::Scene>(Dyn::SceneDesc{}, scheduler);
        manager = std::make_unique<MDebrisManager>(scene.get());
        manager->SetSplashFunction([this](int32_t id, const cVector3&) { splashes.push_back(id); });
    }
    void TearDown() override {
        manager.reset();
        // Nodes the manager did not retire still hold the reference of their (absent) tree.
        for (const auto& node : nodes)
            if (node->RefCount() > 1) node->Release();
        nodes.clear();
        scene.reset();
    }

    // A piece whose node is a box of the given size with its origin at the given point.
    Dyn::Body* AddPiece(const cVector3& at, const cVector3& size, float lifetime = 30.0f, float divisor = 1.0f,
                        const cVector3& velocity = {}, bool scaleVelocity = false) {
        auto* node = new c3dNode("debris");
        nodes.emplace_back(node);
        cBoundingBox box;
        box.min = size * -0.5f;
        box.max = size * 0.5f;
        node->SetBoundingBox(box);
        node->SetPosition(at);
        MDebrisPieceDesc desc;
        desc.node = node;
        desc.lifetime = lifetime;
        desc.linearVelocity = velocity;
        desc.buoyancyDivisor = divisor;
        manager->AddPiece(desc, scaleVelocity);
        return manager->Pieces().back().body;
    }

    static void MoveBody(Dyn::Body* body, float y, float fall) {
        Dyn::Matrix34 t = body->GetTransform();
        t.translation.y = y;
        body->SetTransform(t);
        body->SetLinearVelocity({0.0f, fall, 0.0f});
    }

    Dyn::TaskScheduler scheduler;
    std::unique_ptr<Dyn::Scene> scene;
    std::unique_ptr<MDebrisManager> manager;
    std::vector<cRefPtr<c3dNode>> nodes;
    std::vector<int32_t> splashes;
};

TEST_F(DebrisManagerTest, ANodeWithoutBoundsFliesAsAMetreCubeAndOwnedClonesGoWithTheManager) {
    // A clone nobody else holds: the manager takes its reference, and lets it go when cleared.
    auto* clone = new c3dNode("fizika_03");
    clone->SetPosition({0.0f, 4.0f, 0.0f});
    MDebrisPieceDesc desc;
    desc.node = clone;
    desc.lifetime = 15.0f;
    desc.linearVelocity = {0.0f, 25.0f, 0.0f};
    desc.ownsNode = true;
    manager->AddPiece(desc, true);
    ASSERT_EQ(manager->Pieces().size(), 1u);
    Dyn::Body* body = manager->Pieces().back().body;
    EXPECT_TRUE(std::isfinite(body->GetMass()));
    EXPECT_GT(body->GetMass(), 0.0f);
    EXPECT_GT(body->GetLinearVelocity().y, 25.0f);
    // Without a physics scene an owned clone is let go at once (AddressSanitizer sees any leak).
    MDebrisManager idle(nullptr);
    desc.node = new c3dNode("fizika_04");
    idle.AddPiece(desc, true);
    EXPECT_TRUE(idle.Pieces().empty());
    manager->Clear();
    EXPECT_TRUE(manager->Pieces().empty());
}

} // namespace

TEST_F(DebrisManagerTest, DampingAndLiftFollowTheSubmergedFraction) {
    Dyn::Body* above = AddPiece({0, 10, 0}, {2, 2, 2});
    Dyn::Body* half = AddPiece({5, -0.5f, 0}, {2, 2, 2});
    Dyn::Body* under = AddPiece({10, -5, 0}, {2, 2, 2});
    Dyn::Body* sinking = AddPiece({15, -5, 0}, {2, 2, 2}, 30.0f, 1.5f);
    EXPECT_EQ(above->GetLinearDamping(), 0.0f);
    EXPECT_EQ(half->GetAngularDamping(), 2.0f);
    EXPECT_FLOAT_EQ(under->GetMass(), 0.8f);
    EXPECT_FLOAT_EQ(under->GetInertia().x, 0.8f / 5.0f * 8.0f);

    manager->StepBuoyancy(0.05f);
    EXPECT_EQ(above->GetLinearDamping(), 0.0f);
    EXPECT_EQ(above->GetMotion()->force.y, 0.0f);
    EXPECT_FLOAT_EQ(half->GetLinearDamping(), 0.75f);
    EXPECT_FLOAT_EQ(half->GetAngularDamping(), 0.75f);
    EXPECT_FLOAT_EQ(half->GetMotion()->force.y, 0.8f * 10.0f * 0.75f);
    EXPECT_FLOAT_EQ(under->GetMotion()->force.y, 0.8f * 10.0f);
    EXPECT_FLOAT_EQ(sinking->GetMotion()->force.y, 0.8f * 10.0f / 1.5f);

    // A flat piece has no height to be partly under water: all under or all out, never 0 / 0.
    Dyn::Body* flatUnder = AddPiece({20, -1, 0}, {2, 0, 2});
    Dyn::Body* flatAbove = AddPiece({25, 1, 0}, {2, 0, 2});
    manager->StepBuoyancy(0.05f);
    EXPECT_EQ(flatUnder->GetLinearDamping(), 1.0f);
    EXPECT_EQ(flatAbove->GetLinearDamping(), 0.0f);
    EXPECT_TRUE(std::isfinite(flatUnder->GetMotion()->force.y));
}

TEST_F(DebrisManagerTest, ScaledVelocityDependsOnMass) {
    // 10 x 1 x 1 weighs 1 and keeps its speed; 20 weighs 2 and starts slower, 1 weighs 0.1 faster.
    EXPECT_FLOAT_EQ(AddPiece({0, 5, 0}, {10, 1, 1}, 30, 1, {0, 0, 11}, true)->GetLinearVelocity().z, 11.0f);
    EXPECT_FLOAT_EQ(AddPiece({0, 5, 0}, {20, 1, 1}, 30, 1, {0, 0, 11}, true)->GetLinearVelocity().z,
                    11.0f / (2.1f / 1.1f));
    EXPECT_FLOAT_EQ(AddPiece({0, 5, 0}, {1, 1, 1}, 30, 1, {0, 0, 11}, true)->GetLinearVelocity().z,
                    11.0f / (0.2f / 1.1f));
    EXPECT_FLOAT_EQ(AddPiece({0, 5, 0}, {20, 1, 1}, 30, 1, {0, 0, 11}, false)->GetLinearVelocity().z, 11.0f);
    // A 10 x 2 x 1 box weighs 2; its inertia is m / 5 times the sums of the other two sides'
    // squares: (4 + 1) x 0.4, (100 + 1) x 0.4, (100 + 4) x 0.4.
    const Dyn::Vec3 inertia = AddPiece({0, 5, 0}, {10, 2, 1})->GetInertia();
    EXPECT_NEAR(inertia.x, 2.0f, 1e-4f);
    EXPECT_NEAR(inertia.y, 40.4f, 1e-3f);
    EXPECT_NEAR(inertia.z, 41.6f, 1e-3f);
}

TEST_F(DebrisManagerTest, FallingThroughTheSurfaceSplashesBySpeed) {
    struct sCase {
        float fall;
        float from;
        float to;
        std::vector<int32_t> expected;
    };
    const sCase cases[] = {
        {-25.0f, 1.0f, -1.0f, {52}}, {-10.0f, 1.0f, -1.0f, {9}}, {-2.0f, 1.0f, -1.0f, {}},
        {25.0f, -1.0f, 1.0f, {}},    {-25.0f, 3.0f, 1.0f, {}},    {-25.0f, -1.0f, -3.0f, {}},
    };
    for (const sCase& c : cases) {
        splashes.clear();
        Dyn::Body* body = AddPiece({0, c.from, 0}, {1, 1, 1});
        MoveBody(body, c.to, c.fall);
        manager->Update(0.02f, 1.0f);
        EXPECT_EQ(splashes, c.expected) << c.fall << " from " << c.from;
        EXPECT_FLOAT_EQ(nodes.back()->WorldMatrix().Axis(3).y, c.to);
        manager->Clear();
    }
}

// The body stands at the node's centre (its origin plus the offset in its own axes); the node
// follows the body back to where its origin lies from that centre.
TEST_F(DebrisManagerTest, TheCentreOffsetPlacesTheBodyAndBringsTheNodeBack) {
    auto* node = new c3dNode("offset");
    nodes.emplace_back(node);
    cBoundingBox box;
    box.min = {-1.0f, -1.0f, -1.0f};
    box.max = {1.0f, 1.0f, 1.0f};
    node->SetBoundingBox(box);
    cMatrix4 turned = cMatrix4::Identity(); // a quarter turn about y: local +z is world +x
    turned.m[0][0] = 0.0f;
    turned.m[0][2] = -1.0f;
    turned.m[2][0] = 1.0f;
    turned.m[2][2] = 0.0f;
    turned.SetTranslation({4.0f, 5.0f, 6.0f});
    node->SetLocalMatrix(turned);
    MDebrisPieceDesc desc;
    desc.node = node;
    desc.lifetime = 30.0f;
    desc.centreOffset = {0.0f, 0.0f, 2.0f};
    manager->AddPiece(desc, false);
    const Dyn::Vec3 centre = manager->Pieces().back().body->GetTransform().translation;
    EXPECT_NEAR(centre.x, 6.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 5.0f, 1e-5f);
    EXPECT_NEAR(centre.z, 6.0f, 1e-5f);
    manager->Update(0.02f, 1.0f);
    const cVector3 origin = node->WorldMatrix().Axis(3);
    EXPECT_NEAR(origin.x, 4.0f, 1e-4f);
    EXPECT_NEAR(origin.z, 6.0f, 1e-4f);
}

// The ship tuning's speeds and ids replace the defaults: with 2 and 8 m/s and effects 3 and 4, a
// fall of 10 m/s is the fast splash, 5 the slow one, 1 none.
TEST_F(DebrisManagerTest, TheShipTuningSetsTheSplashSpeedsAndEffects) {
    manager->SetSplashTuning({2.0f, 8.0f}, {3.0f, 4.0f});
    const std::pair<float, std::vector<int32_t>> cases[] = {{-10.0f, {4}}, {-5.0f, {3}}, {-1.0f, {}}};
    for (const auto& [fall, expected] : cases) {
        splashes.clear();
        Dyn::Body* body = AddPiece({0, 1, 0}, {1, 1, 1});
        MoveBody(body, -1.0f, fall);
        manager->Update(0.02f, 1.0f);
        EXPECT_EQ(splashes, expected) << fall;
        manager->Clear();
    }
}

TEST_F(DebrisManagerTest, RetiredPiecesLeaveAndTheMovedOneIsStillUpdated) {
    AddPiece({0, 5, 0}, {1, 1, 1}, 0.05f);
    AddPiece({0, 5, 0}, {1, 1, 1}, 0.05f);
    Dyn::Body* under = AddPiece({0, 5, 0}, {1, 1, 1}, 10.0f);
    MoveBody(under, -40.0f, 0.0f); // under the surface, above the depth where pieces go
    Dyn::Body* deep = AddPiece({0, 5, 0}, {1, 1, 1}, 10.0f);
    MoveBody(deep, -60.0f, 0.0f);
    AddPiece({0, 5, 0}, {1, 1, 1}, 4.0f, 0.5f);
    manager->Update(0.1f, 1.0f);
    ASSERT_EQ(manager->Pieces().size(), 2u);
    // The fading piece moved into slot 0 and was updated there; the long-lived one into slot 1.
    EXPECT_FLOAT_EQ(manager->Pieces()[0].lifetime, 3.9f);
    EXPECT_FLOAT_EQ(manager->Pieces()[1].lifetime, 9.9f);
    EXPECT_EQ(manager->Pieces()[0].buoyancyDivisor, 1.5f);
    EXPECT_FLOAT_EQ(manager->Pieces()[0].node->GetDissolve(), 3.9f / 5.0f);
    EXPECT_EQ(nodes[0]->RefCount(), 1) << "a retired node leaves its tree";
}

TEST_F(DebrisManagerTest, VariantSwitchesRunOutAndShowTheLastVariant) {
    // Models with three, none and two damage variants.
    struct sModel {
        explicit sModel(int32_t variants) {
            instance.Attach(new cSceneGeometryInstance());
            instance->SetRootNode(root);
            for (int32_t k = variants; k >= 1; --k)
                root->AddChild(new c3dNode(cString(("damage" + std::to_string(k)).c_str())));
            model = std::make_unique<MEntityModel>(nullptr, instance.Get());
        }
        ~sModel() {
            model.reset();
            instance.Reset();
            root->Detach();
        }
        c3dNode* root = new c3dNode(cString("root"));
        cRefPtr<cSceneGeometryInstance> instance;
        std::unique_ptr<MEntityModel> model;
    };
    sModel threeModel(3), noneModel(0), laterModel(2);
    MEntityModel& three = *threeModel.model;
    MEntityModel& none = *noneModel.model;
    MEntityModel& later = *laterModel.model;
    none.SelectVariant(5);
    manager->VariantSwitches().push_back({&three, 0.05f});
    manager->VariantSwitches().push_back({&none, 0.01f});
    manager->VariantSwitches().push_back({&later, 1.0f});
    manager->Update(0.1f);
    EXPECT_EQ(three.GetVariant(), 2);
    EXPECT_EQ(none.GetVariant(), -1);
    EXPECT_EQ(later.GetVariant(), -1);
    ASSERT_EQ(manager->GetVariantSwitchCount(), 1);
    EXPECT_FLOAT_EQ(manager->VariantSwitches()[0].delay, 0.9f);
    AddPiece({0, 5, 0}, {1, 1, 1});
    manager->Clear();
    EXPECT_EQ(manager->GetVariantSwitchCount(), 0);
    EXPECT_TRUE(manager->Pieces().empty());
}

// The game's manager splashes through the effect system; the manager alone starts nothing.
TEST(DebrisManagerWiring, TheGameWorldsManagerStartsSplashEffects) {
    EXPECT_FALSE(MDebrisManager().HasSplashFunction());
    GameWorld world;
    ASSERT_NE(world.timedEntities, nullptr);
    EXPECT_TRUE(world.timedEntities->HasSplashFunction());
}
