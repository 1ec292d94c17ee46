// A plane's model through its failures, on the demo fighter the model builder makes: the parts a
// new plane shows, a wing breaking off with the burst at the wing, what the plane keeps showing
// after it, and the class's explosion where the plane blows up.
#include "bindings/BindingGame.h"
#include "environment/Effect.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectRegistry.h"
#include "net/messages/FailureMsgs.h"
#include "scene/3dNode.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "scene/resources/SceneGeometryResource.h"
#include "support/ModelFiles.h"
#include "tools/model/DemoModels.h"
#include "units/air/Plane.h"
#include "units/air/PlaneKinds.h"
#include "units/classes/PlaneClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/debris/PlaneDebrisEmitter.h"
#include "units/traffic/TrafficManager.h"
#include "world/scene/EntityModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

constexpr float kGone = 100000.0f;

class PlaneWingLossTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Run("Effects = {[11] = {Name = 'WingBurst', Q = {Type = 'Flare'}},\n"
                             "  [12] = {Name = 'PlaneBlast', Q = {Type = 'Flare'}}}"));
        GetEffectLibrary()->ForgetNames();
        const std::vector<uint8_t> bytes = BuildFighter();
        files.folder.Write("units/fighter/fighter.mmod", std::string(bytes.begin(), bytes.end()));
        model.Attach(GetResourceManager()->LoadResource("units/fighter/fighter.mmod"));
        ASSERT_TRUE(model);
        cls.Attach(new MPlaneClass(VehicleKind::Fighter));
        cls->explosionEfx = 12;
        game.game.world.traffic = std::make_unique<TrafficManager>();
    }
    void TearDown() override {
        GetTrafficManager(game.game.world)->ClearDebrisItems();
        game.game.world.traffic.reset();
        planes.clear();
        for (cRefPtr<cSceneGeometryInstance>& instance : instances) {
            c3dNode* root = instance->GetRootNode();
            instance.Reset();
            if (root) root->ReleaseTree();
        }
        GetEffectRegistry()->Clear();
        GetEffectLibrary()->ForgetNames();
    }

    // A flying fighter with its own copy of the model, the model's root standing at the frame.
    MPlane* Fighter(const cMatrix4& frame, const std::function<void(c3dNode*)>& addToModel = {}) {
        cRefPtr<cModelInstance> made;
        made.Attach(model->Instantiate(0));
        cRefPtr<cSceneGeometryInstance> instance;
        instance.Attach(new cSceneGeometryInstance());
        instance->SetRootNode(made->GetRoot());
        instances.push_back(instance);
        std::unique_ptr<MPlane> plane = CreatePlaneOfKind(VehicleKind::Fighter, 0);
        plane->AttachClass(cls.Get());
        plane->Insert(nullptr, game.game.world.worldObjects.get(), frame);
        plane->InitPlane();
        plane->SetStateRaw(7);
        plane->SetEntityModel(std::make_unique<MEntityModel>(plane.get(), instance.Get()));
        plane->InitModel();
        plane->ModelRoot()->SetLocalMatrix(frame);
        if (addToModel) addToModel(plane->ModelRoot());
        plane->PrepareModelParts();
        planes.push_back(std::move(plane));
        return planes.back().get();
    }
    static c3dNode* Part(MPlane* plane, const char* name) { return plane->ModelRoot()->FindChild(cString(name), true); }
    static bool Hidden(c3dNode* node) { return node->GetDissolve() == 0.0f && node->GetPosition().x == kGone; }
    static void Spin(MPlane* plane, bool right) {
        MSpinningFailureMsg spin;
        spin.entityId = static_cast<uint16_t>(plane->Id());
        spin.level = 1000.0f;
        spin.flag = right;
        plane->OnFailureMessage(spin);
    }
    static cEffect* Newest() {
        cEffectRegistry* effects = GetEffectRegistry();
        return effects->EffectCount() ? effects->EffectAt(effects->EffectCount() - 1) : nullptr;
    }

    // The folder's renderer takes the process's singletons with it: it goes last.
    cModelFolder files;
    cBindingGame game;
    cRefPtr<cModelResource> model;
    cRefPtr<MPlaneClass> cls;
    std::vector<cRefPtr<cSceneGeometryInstance>> instances;
    std::vector<std::unique_ptr<MPlane>> planes;
};

// The plane turned a quarter round about the vertical and standing at (100, 50, 20): the wing's
// mean position is worked in the world and brought back into the model's frame.
cMatrix4 TurnedFrame() {
    cMatrix4 frame;
    MatrixRotationY(frame, 1.5707964f);
    frame.SetTranslation({100.0f, 50.0f, 20.0f});
    return frame;
}

} // namespace

TEST_F(PlaneWingLossTest, ANewPlaneShowsItsWingsAndHidesTheBrokenOnesWhereTheyStand) {
    MPlane* plane = Fighter(TurnedFrame());
    for (const char* name : {"jobbszarny letorik", "balszarny letorik"}) {
        c3dNode* broken = Part(plane, name);
        ASSERT_NE(broken, nullptr) << name;
        EXPECT_EQ(broken->GetDissolve(), 0.0f) << name;
        EXPECT_NE(broken->GetPosition().x, kGone) << name;
    }
    for (const char* name : {"rwing", "lwing", "fuselage", "gear_l"})
        EXPECT_EQ(Part(plane, name)->GetDissolve(), 1.0f) << name;
    // The demo fighter's own cockpits: the inner one is the plane's cockpit node, hidden outside
    // the cockpit view, the outer canopy shown.
    ASSERT_NE(plane->GetCockpitNode(), nullptr);
    EXPECT_TRUE(Hidden(plane->GetCockpitNode()));
    EXPECT_EQ(Part(plane, "kulsocockpit")->GetDissolve(), 1.0f);
    // A model with both cockpits (the model's tree releases them): the inner one is hidden and is
    // the plane's cockpit node, the outer one shown.
    c3dNode* inner = nullptr;
    c3dNode* outer = nullptr;
    MPlane* cockpit = Fighter(TurnedFrame(), [&](c3dNode* root) {
        inner = new c3dNode(cString("belsocockpit"));
        outer = new c3dNode(cString("kulsocockpit"));
        outer->SetDissolve(0.5f, false);
        root->AddChild(inner);
        root->AddChild(outer);
    });
    EXPECT_TRUE(Hidden(inner));
    EXPECT_EQ(outer->GetDissolve(), 1.0f);
    EXPECT_EQ(cockpit->GetCockpitNode(), inner);
}

TEST_F(PlaneWingLossTest, ALostWingGoesWithItsAileronAndTheModelKeepsOnlyItsDamageParts) {
    MPlane* plane = Fighter(TurnedFrame());
    // The right wing in two pieces: the model's, its root at (0.6, -0.3, 0.5), and an outer panel
    // 2 m further out (the model's tree releases it). The burst is at their mean, x = 1.6.
    auto* panel = new c3dNode(cString("rwing"));
    panel->SetPosition({2.6f, -0.3f, 0.5f});
    plane->ModelRoot()->AddChild(panel);
    const int32_t before = GetEffectRegistry()->EffectCount();
    Spin(plane, true);
    EXPECT_TRUE(plane->IsSpinning());
    EXPECT_EQ(plane->SpinDirection(), 1);
    EXPECT_TRUE(Hidden(Part(plane, "rwing")));
    EXPECT_TRUE(Hidden(Part(plane, "aileron_r 20")));
    EXPECT_TRUE(Hidden(panel));
    // The broken wing fell away: the plane sheds its parts from now on.
    EXPECT_NE(FindPlaneDebris(*GetTrafficManager(game.game.world), plane), nullptr);
    // The burst at the wing, following the plane.
    ASSERT_EQ(GetEffectRegistry()->EffectCount(), before + 1);
    cEffect* burst = Newest();
    EXPECT_EQ(burst->AttachedNode(), plane->ModelRoot());
    const cVector3 at = burst->LocalMatrix().Translation();
    EXPECT_NEAR(at.x, 1.6f, 1e-4f);
    EXPECT_NEAR(at.y, -0.3f, 1e-4f);
    EXPECT_NEAR(at.z, 0.5f, 1e-4f);
    // The other wing and the damage parts stay; the gear goes, as everything else would.
    for (const char* name : {"lwing", "aileron_l 20", "fuselage", "elevator", "rudder", "rotor", "rotor_still"}) {
        EXPECT_EQ(Part(plane, name)->GetDissolve(), 1.0f) << name;
        EXPECT_NE(Part(plane, name)->GetPosition().x, kGone) << name;
    }
    for (const char* name : {"gear_l", "gear_r", "jobbszarny letorik", "balszarny letorik"})
        EXPECT_TRUE(Hidden(Part(plane, name))) << name;

    // The same wing a second time: nothing more breaks, the flags stay.
    Spin(plane, true);
    EXPECT_EQ(GetEffectRegistry()->EffectCount(), before + 1);
    EXPECT_EQ(plane->SpinDirection(), 1);
    // The other side breaks too.
    Spin(plane, false);
    EXPECT_EQ(GetEffectRegistry()->EffectCount(), before + 2);
    EXPECT_TRUE(Hidden(Part(plane, "lwing")));
    EXPECT_TRUE(Hidden(Part(plane, "aileron_l 20")));
    EXPECT_NEAR(Newest()->LocalMatrix().Translation().x, -0.6f, 1e-4f);
}

TEST_F(PlaneWingLossTest, AnExplosionShowsTheClasssEffectAtThePlaneUnlessUnderWater) {
    struct Case {
        float height;
        bool shows;
    };
    for (const Case c : {Case{50.0f, true}, Case{-4.0f, true}, Case{-6.0f, false}}) {
        cMatrix4 frame = TurnedFrame();
        frame.SetTranslation({100.0f, c.height, 20.0f});
        MPlane* plane = Fighter(frame);
        const int32_t before = GetEffectRegistry()->EffectCount();
        MExplosionFailureMsg blast;
        blast.entityId = static_cast<uint16_t>(plane->Id());
        blast.level = -1.0f;
        plane->OnFailureMessage(blast);
        EXPECT_TRUE(plane->IsDestroyed()) << c.height;
        ASSERT_EQ(GetEffectRegistry()->EffectCount(), before + (c.shows ? 1 : 0)) << c.height;
        if (!c.shows) continue;
        EXPECT_EQ(Newest()->AttachedNode(), nullptr);
        EXPECT_EQ(Newest()->WorldMatrix().Translation().y, c.height);
        EXPECT_EQ(Newest()->WorldMatrix().Translation().x, 100.0f);
    }
}
