// Decorative scene objects: their class's fire effect and fire point, their visibility by size on
// screen and view, their flash matrix, and the kinds the ambient classes make.
#include "units/SceneObject.h"
#include "core/math/PlaneSet.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectRegistry.h"
#include "scene/3dNode.h"
#include "scene/resources/Aux.h"
#include "support/DemoDataMount.h"
#include "support/GameScript.h"
#include "support/QuietEffectDef.h"
#include "support/ScriptFolder.h"
#include "units/AnimObject.h"
#include "units/Buoy.h"
#include "units/ClassRegistries.h"
#include "units/SceneObjectClass.h"
#include "units/VehicleModel.h"
#include "units/VehicleModelClass.h"
#include "units/classes/LandVehicleClass.h"
#include "units/classes/VehicleClass.h"
#include "world/entity/HitRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// An entity of one type code that shows the given node as its model.
class cNodeHolder : public SEntity {
public:
    cNodeHolder(int32_t code, c3dNode* node) : code(code), node(node) {}
    bool IsType(int32_t asked) const override { return asked == code || SEntity::IsType(asked); }
    c3dNode* GetSceneNode() override { return node; }

private:
    int32_t code;
    c3dNode* node;
};

class SceneObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(script.Run("Effects = {[5] = {Name = 'A', Type = 'Light'}, [6] = {Name = 'B', Type = 'Light'}}\n"
                               "AnimClass = {Flag = {FakeFireEfx = 5}, Plain = {}}\n"
                               "BuoyClass = {Red = {}}\n"));
        // Everything in front of the eye (z >= 0) is in view.
        front.SetCount(0);
        front.AddPlane(cPlane{{0.0f, 0.0f, 1.0f}, 0.0f, 0}, 1);
        view.hasCamera = true;
        view.sinFov = 0.5f;
        view.frustum = &front;
        view.clipDistance = 10.0f;
        view.fireClipDistance = 100.0f;
    }
    void TearDown() override {
        ClearAnimClasses();
        ClearBuoyClasses();
        ClearVehicleModelClasses();
    }

    std::unique_ptr<MSceneObject> Prop(const char* className) {
        std::unique_ptr<MSceneObject> prop(static_cast<MSceneObject*>(GetAnimClass(className)->CreateEntity()));
        prop->SetClipJitter(0.0f);
        return prop;
    }

    cScriptErrorCapture errors;
    cGameScript script;
    cPlaneSet front;
    sSceneObjectView view;
};

} // namespace

TEST_F(SceneObjectTest, AFireEffectIdOfZeroKeepsTheHeldEffectAndAReloadHoldsOneReference) {
    MAnimClass* flag = GetAnimClass("Flag");
    cEffectDef* first = flag->FakeFireEffect();
    ASSERT_NE(first, nullptr);
    // The test's own reference keeps the definition to look at once the class lets go.
    const cRefPtr<cEffectDef> keep(first);
    const int32_t held = first->RefCount();

    // Absent and 0 leave the effect and its reference as they were.
    flag->Load(script.Context().Globals().Field("AnimClass").Field("Plain"));
    ASSERT_TRUE(script.Run("AnimClass.Zero = {FakeFireEfx = 0}"));
    flag->Load(script.Context().Globals().Field("AnimClass").Field("Zero"));
    EXPECT_EQ(flag->FakeFireEffect(), first);
    EXPECT_EQ(first->RefCount(), held);

    // Another id: the new definition is held once, the old one lets go.
    ASSERT_TRUE(script.Run("AnimClass.Other = {FakeFireEfx = 6}"));
    flag->Load(script.Context().Globals().Field("AnimClass").Field("Other"));
    cEffectDef* second = flag->FakeFireEffect();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->RefCount(), held - 1);
    const int32_t secondHeld = second->RefCount();
    flag->Load(script.Context().Globals().Field("AnimClass").Field("Other"));
    EXPECT_EQ(second->RefCount(), secondHeld);
    EXPECT_EQ(GetAnimClass("Plain")->FakeFireEffect(), nullptr);
}

TEST_F(SceneObjectTest, TheFirePointIsTheFirstPointOfTheFireList) {
    cRefPtr<cSceneGeometryResource> model;
    model.Attach(new cSceneGeometryResource());
    cRefPtr<MAux> other, fire, later;
    for (cRefPtr<MAux>* aux : {&other, &fire, &later})
        aux->Attach(new MAux());
    other->identifier = cString("smoke");
    other->points = {{9, 9, 9}};
    fire->identifier = cString("FIRE");
    fire->points = {{1, 2, 3}, {4, 5, 6}};
    later->identifier = cString("fire");
    later->points = {{7, 7, 7}};
    for (MAux* aux : {other.Get(), fire.Get(), later.Get()})
        model->AddObject(aux);

    MAnimClass* flag = GetAnimClass("Flag");
    EXPECT_FALSE(flag->HasFirePoint());
    flag->SetMesh(model.Get());
    ASSERT_TRUE(flag->HasFirePoint());
    EXPECT_EQ(flag->FirePoint(), (cVector3{1, 2, 3}));
    flag->SetMesh(nullptr);
    EXPECT_FALSE(flag->HasFirePoint());
}

TEST_F(SceneObjectTest, VisibilityComparesSizeOnScreenStrictlyAndNeedsTheView) {
    auto prop = Prop("Plain");
    prop->Activate();
    ASSERT_TRUE(prop->active);

    // Without a model the radius is 10: at 200 m the measure is 200 / 10 x 0.5 = 10, the limit.
    EXPECT_FALSE(prop->UpdateVisibility({0, 0, 200}, view));
    EXPECT_FALSE(prop->active);
    EXPECT_TRUE(prop->UpdateVisibility({0, 0, 199.9f}, view));
    EXPECT_TRUE(prop->active);
    // The jitter moves the limit.
    prop->SetClipJitter(1.0f);
    EXPECT_TRUE(prop->UpdateVisibility({0, 0, 210}, view));
    EXPECT_FALSE(prop->UpdateVisibility({0, 0, 230}, view));
    // Near but behind the eye: out of view.
    EXPECT_FALSE(prop->UpdateVisibility({0, 0, -20}, view));
    // A camera entity without a camera shows nothing.
    sSceneObjectView blind = view;
    blind.frustum = nullptr;
    EXPECT_FALSE(prop->UpdateVisibility({0, 0, 10}, blind));

    // Without a camera entity nothing changes, shown or hidden.
    sSceneObjectView none;
    EXPECT_FALSE(prop->UpdateVisibility({0, 0, 10}, none));
    EXPECT_FALSE(prop->active);
    prop->Show();
    EXPECT_TRUE(prop->UpdateVisibility({0, 0, 1e6f}, none));
    EXPECT_TRUE(prop->active);
}

TEST_F(SceneObjectTest, TheSoldierFlashIsTurnedHalfRoundWithItsOffsetMirrored) {
    constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
    const cVector3 fire{1.0f, 2.0f, 3.0f};
    // RotX(-pi/2) x RotY(pi): right (-1, 0, 0), up (0, 0, 1), forward (0, 1, 0).
    const cMatrix4 soldier = MSceneObject::FireEffectMatrix(fire, 1, true);
    const float expected[4][3] = {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {-1.3f, 2.37f, -3.15f}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(soldier.m[r][c], expected[r][c], 1e-5f) << r << "," << c;
    const cMatrix4 second = MSceneObject::FireEffectMatrix(fire, 2, true);
    EXPECT_NEAR(second.m[3][0], -1.3f, 1e-5f);
    EXPECT_NEAR(second.m[3][1], 1.8f, 1e-5f);
    EXPECT_NEAR(second.m[3][2], -3.2f, 1e-5f);
    EXPECT_NEAR(MSceneObject::FireEffectMatrix(fire, 0, true).m[3][0], -1.0f, 1e-5f);

    // Other kinds: RotX(pi/2) at the fire point itself.
    cMatrix4 turn;
    MatrixRotationX(turn, kHalfPi);
    const cMatrix4 other = MSceneObject::FireEffectMatrix(fire, 1, false);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(other.m[r][c], turn.m[r][c], 1e-6f);
    EXPECT_EQ(other.Translation(), fire);
}

TEST_F(SceneObjectTest, AFlashNeedsAFirePointAndACameraEntity) {
    auto prop = Prop("Flag");
    prop->StartFireEffect(1, view);
    EXPECT_EQ(prop->FireEffect(), nullptr) << "the class has no fire point";
}

TEST_F(SceneObjectTest, PropsLoopFromIndependentPhasesAndStandStillWhilePaused) {
    cRandomThreadScope thread;
    SeedRandom(0, 7);
    auto first = Prop("Plain");
    auto second = Prop("Plain");
    auto* a = static_cast<SAnimObject*>(first.get());
    auto* b = static_cast<SAnimObject*>(second.get());
    a->StartLoop(4.0f);
    b->StartLoop(4.0f);
    EXPECT_NE(a->Phase(), b->Phase());
    for (SAnimObject* prop : {a, b}) {
        EXPECT_GE(prop->Phase(), 0.0f);
        EXPECT_LE(prop->Phase(), 4.0f);
    }
    const float start = a->Phase();
    a->UpdateFrame(0.0f);
    EXPECT_FLOAT_EQ(a->Phase(), start);
    a->UpdateFrame(3.5f);
    EXPECT_FLOAT_EQ(a->Phase(), std::fmod(start + 3.5f, 4.0f));

    // A model without group 0 (here none at all) keeps the phase at 0.
    a->Activate();
    EXPECT_FLOAT_EQ(a->Length(), 0.0f);
    a->UpdateFrame(0.5f);
    EXPECT_FLOAT_EQ(a->Phase(), 0.0f);
    EXPECT_TRUE(a->IsType(62) && a->IsType(55) && a->IsType(0));
}

TEST_F(SceneObjectTest, VehicleModelsGoOnTheHitThatReachesOneHundred) {
    std::unique_ptr<SEntity> made(
        GetVehicleModelClassRegistry()->GetByDescriptor(nullptr, "VehicleClass", 4, cString("truck"))->CreateEntity());
    auto* truck = static_cast<SVehicleModel*>(made.get());
    truck->Activate();
    truck->AddDamage(40.0f);
    truck->AddDamage(-15.0f);
    truck->AddDamage(40.0f);
    EXPECT_FLOAT_EQ(truck->Damage(), 80.0f);
    EXPECT_FALSE(truck->removalPending);
    truck->AddDamage(30.0f);
    EXPECT_FLOAT_EQ(truck->Damage(), 110.0f);
    EXPECT_TRUE(truck->removalPending);
    // Exactly 100 is enough; a held vehicle counts nothing.
    std::unique_ptr<SEntity> other(
        GetVehicleModelClassRegistry()->GetByDescriptor(nullptr, "VehicleClass", 4, cString("truck"))->CreateEntity());
    auto* jeep = static_cast<SVehicleModel*>(other.get());
    jeep->Activate();
    jeep->invincible = 1.0f;
    jeep->AddDamage(500.0f);
    EXPECT_FLOAT_EQ(jeep->Damage(), 0.0f);
    jeep->invincible = 0.0f;
    jeep->AddDamage(60.0f);
    jeep->AddDamage(40.0f);
    EXPECT_TRUE(jeep->removalPending);

    std::unique_ptr<SEntity> buoy(GetBuoyClass("Red")->CreateEntity());
    EXPECT_TRUE(buoy->IsType(0) && buoy->IsType(55) && buoy->IsType(60));
    EXPECT_FALSE(buoy->IsType(56));
}

TEST_F(SceneObjectTest, TheModelHangsUnderTheLandscapeOrTheNearestUnitModelAbove) {
    std::unique_ptr<cFileSystemX86> files(MountDemoData({}));
    ASSERT_TRUE(script.Run("BuoyClass.Harbour = {Mesh = 'decoration/buoy_red.mmod'}"));
    ASSERT_NE(GetBuoyClass("Harbour")->Mesh(), nullptr);
    cRefPtr<c3dNode> ground, hull, mount;
    ground.Attach(new c3dNode(cString("ground")));
    hull.Attach(new c3dNode(cString("hull")));
    mount.Attach(new c3dNode(cString("mount")));
    cNodeHolder landscape(EntityType::kLandscape, ground.Get());
    cNodeHolder ship(EntityType::kFragile, hull.Get());
    cNodeHolder crane(EntityType::kFragile, nullptr);
    cNodeHolder gun(32, mount.Get());
    cNodeHolder bare(EntityType::kFragile, nullptr);
    crane.parent = &ship;
    bare.parent = &gun;

    struct Case {
        const char* what;
        SEntity* parent;
        c3dNode* expected;
    };
    const Case cases[] = {
        {"a landscape's own node", &landscape, ground.Get()},
        {"a unit without a model climbs to the unit above", &crane, hull.Get()},
        {"a unit's model", &ship, hull.Get()},
        // The climb stops at a unit whose parent is no unit: the main scene (none here).
        {"no unit with a model", &bare, nullptr},
        {"a parent of another kind", &gun, nullptr},
        {"no parent", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        std::unique_ptr<MSceneObject> buoy(static_cast<MSceneObject*>(GetBuoyClass("Harbour")->CreateEntity()));
        buoy->parent = c.parent;
        buoy->localMatrix.SetTranslation({1, 2, 3});
        buoy->CreateModel();
        c3dNode* root = buoy->GetSceneNode();
        ASSERT_NE(root, nullptr) << c.what;
        EXPECT_EQ(root->GetParent(), c.expected) << c.what;
        EXPECT_EQ(root->GetLocalMatrix().Translation(), (cVector3{1, 2, 3})) << c.what;
        // The model goes with the object.
        buoy.reset();
        if (c.expected) {
            EXPECT_EQ(c.expected->GetChildCount(), 0) << c.what;
        }
    }
}

TEST_F(SceneObjectTest, VehicleModelHitsCountTheirMarginOverTheClassArmour) {
    ASSERT_TRUE(script.Run("Lorry = {Armour = 25}"));
    MVehicleClass lorry(4, "Lorry");
    lorry.LoadClass(script.Context().Globals().Field("Lorry"));
    std::unique_ptr<SEntity> made(lorry.GetVehicleModelClass()->CreateEntity());
    auto* model = static_cast<SVehicleModel*>(made.get());
    model->Activate();
    HitRecord hit;
    // A direct hit: its damage less the armour.
    hit.damage = 65.0f;
    EXPECT_TRUE(model->HandleHit(hit));
    EXPECT_FLOAT_EQ(model->Damage(), 40.0f);
    // The armour above the damage: the margin is negative and counts nothing.
    hit.damage = 20.0f;
    EXPECT_TRUE(model->HandleHit(hit));
    EXPECT_FLOAT_EQ(model->Damage(), 40.0f);
    // An area hit counts the part that takes most: (0.5 x 90 - 25) at half the range.
    HitRecord blast;
    blast.centre = {0, 0, 0};
    blast.range = 10.0f;
    blast.areaDamage = 90.0f;
    blast.parts = {HitPart{0, 0, 0, 9.0f}, HitPart{0, 0, 0, 5.0f}};
    EXPECT_TRUE(model->HandleHit(blast));
    EXPECT_FLOAT_EQ(model->Damage(), 60.0f);
    ClearVehicleModelClasses();
}

// The hit that blows a model apart plays its class's explosion where the model stands, once; a
// class without one plays nothing.
TEST_F(SceneObjectTest, ADestroyedVehicleModelPlaysItsClassExplosionWhereItStood) {
    cRefPtr<cEffectDef> explosion;
    explosion.Attach(NewQuietEffectDef());
    MLandVehicleClass truckClass;
    truckClass.explosionEffect = explosion;
    MVehicleClass bare(4, "Bare");
    cEffectRegistry* registry = GetEffectRegistry();
    auto played = [&] {
        int32_t count = 0;
        for (int32_t i = 0; i < registry->EffectCount(); ++i) {
            cEffect* effect = registry->EffectAt(i);
            if (effect->Definition() != explosion.Get()) continue;
            ++count;
            EXPECT_TRUE(effect->autoRelease);
            const cVector3 at = effect->WorldMatrix().Translation();
            EXPECT_NEAR(at.x, 30.0f, 1e-4f);
            EXPECT_NEAR(at.y, 2.0f, 1e-4f);
            EXPECT_NEAR(at.z, -40.0f, 1e-4f);
        }
        return count;
    };
    cMatrix4 place = cMatrix4::Identity();
    place.SetTranslation({30.0f, 2.0f, -40.0f});
    std::unique_ptr<SEntity> made(truckClass.GetVehicleModelClass()->CreateEntity());
    auto* truck = static_cast<SVehicleModel*>(made.get());
    truck->Activate();
    truck->SetLocalMatrix(place);
    truck->AddDamage(99.0f);
    EXPECT_EQ(played(), 0);
    truck->AddDamage(1.0f);
    EXPECT_EQ(played(), 1);
    std::unique_ptr<SEntity> other(bare.GetVehicleModelClass()->CreateEntity());
    auto* plain = static_cast<SVehicleModel*>(other.get());
    plain->Activate();
    plain->AddDamage(150.0f);
    EXPECT_TRUE(plain->removalPending);
    EXPECT_EQ(played(), 1);
    registry->Clear();
    ClearVehicleModelClasses();
}
