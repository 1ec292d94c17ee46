// The entity model: damage variants collected from the node names and switched by moving the
// hidden nodes out of the scene, hit volumes from the collision geometry and the model's place in
// the spatial grid, under the model of a mounted device's nearest ancestor in the grid.
#include "world/scene/EntityModel.h"

#include "core/SingletonRegistry.h"
#include "environment/EffectRegistry.h"
#include "scene/3dNode.h"
#include "scene/resources/GeomMesh.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "support/GameScript.h"
#include "support/HitGeometry.h"
#include "units/Vehicle.h"
#include "world/SpatialGrid.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// An entity of a type code; every code given answers IsType, as does the vehicle code.
class cUnit : public MVehicle {
public:
    explicit cUnit(int32_t code) { SetTypeCode(code); }
    bool IsType(int32_t code) const override { return code == TypeCode() || MVehicle::IsType(code); }
};

class EntityModelTest : public ::testing::Test {
protected:
    void TearDown() override { DestroySingletons(); }
    WorldOperator world;
};

} // namespace

TEST_F(EntityModelTest, VariantsComeFromDamageNamesAndFaultyNumbersAreSkipped) {
    const struct {
        std::vector<std::string> names;
        // Per variant, the names of its nodes.
        std::vector<std::vector<std::string>> variants;
    } cases[] = {
        {{"damage1", "hull", "damage2fore", "damage2", "damage1mast"},
         {{"damage1", "damage1mast"}, {"damage2fore", "damage2"}}},
        {{"damage3"}, {{}, {}, {"damage3"}}},
        // No number, 0, a negative one, one past the cap, a huge one and a capital D name nothing.
        {{"damage", "damage0", "damage-1", "damage65", "damage999999", "damage99999999999", "Damage1", "damagex"}, {}},
        {{"damage64"}, std::vector<std::vector<std::string>>(63)},
    };
    for (auto& c : cases) {
        TestModelTree model(c.names);
        MEntityModel entityModel(nullptr, model.instance.Get());
        std::vector<std::vector<std::string>> expected = c.variants;
        if (c.names[0] == "damage64") expected.push_back({"damage64"});
        ASSERT_EQ(entityModel.GetVariantCount(), static_cast<int32_t>(expected.size())) << c.names[0];
        for (size_t k = 0; k < expected.size(); ++k) {
            std::vector<std::string> got;
            for (c3dNode* node : entityModel.VariantNodes(static_cast<int32_t>(k)))
                got.push_back(node->GetName().CStr());
            EXPECT_EQ(got, expected[k]) << c.names[0] << " variant " << k;
        }
        EXPECT_FALSE(entityModel.IsShown()) << "no entity, no grid";
    }
}

TEST_F(EntityModelTest, SelectVariantHidesTheOthersOnceAndIgnoresIndicesOutOfRange) {
    TestModelTree model({"damage1", "damage2", "damage3"});
    c3dNode* first = model.Node("damage1");
    c3dNode* second = model.Node("damage2");
    c3dNode* third = model.Node("damage3");
    second->SetPosition({1, 2, 3});
    MEntityModel entityModel(nullptr, model.instance.Get());

    entityModel.SelectVariant(0);
    EXPECT_EQ(first->GetDissolve(), 1.0f);
    EXPECT_EQ(first->GetPosition().y, 0.0f);
    EXPECT_EQ(second->GetDissolve(), 0.0f);
    EXPECT_EQ(second->GetPosition().y, 100002.0f);
    EXPECT_EQ(third->GetPosition().y, 100000.0f);
    // The same variant again moves nothing twice.
    entityModel.SelectVariant(0);
    EXPECT_EQ(second->GetPosition().y, 100002.0f);

    entityModel.SelectVariant(1);
    EXPECT_EQ(first->GetDissolve(), 0.0f);
    EXPECT_EQ(first->GetPosition().y, 100000.0f);
    EXPECT_EQ(second->GetDissolve(), 1.0f);
    EXPECT_EQ(second->GetPosition().y, 2.0f);
    EXPECT_EQ(third->GetPosition().y, 100000.0f);

    for (int32_t bad : {-1, 3, 1000})
        entityModel.SelectVariant(bad);
    EXPECT_EQ(entityModel.GetVariant(), 1);
    EXPECT_EQ(second->GetDissolve(), 1.0f);
    EXPECT_EQ(first->GetPosition().y, 100000.0f);

    // One variant only: shown, nothing hidden; none at all: nothing happens.
    TestModelTree single({"damage1", "hull"});
    MEntityModel singleModel(nullptr, single.instance.Get());
    singleModel.SelectVariant(0);
    EXPECT_EQ(single.Node("damage1")->GetDissolve(), 1.0f);
    EXPECT_EQ(single.Node("damage1")->GetPosition().y, 0.0f);
    MEntityModel empty;
    empty.SelectVariant(0);
    EXPECT_EQ(empty.GetVariant(), -1);
}

TEST_F(EntityModelTest, GeometryOfLaterVariantsIsNoPermanentVolumeAndTheModelJoinsTheGrid) {
    TestModelTree model({"damage1", "damage2", "hull"});
    cRefPtr<MGeomMesh> hull = WallMesh(5.0f), first = WallMesh(6.0f), second = WallMesh(7.0f);
    ASSERT_TRUE(hull && first && second);
    model.AddGeometry(hull, model.Node("hull"));
    model.AddGeometry(first, model.Node("damage1"));
    model.AddGeometry(second, model.Node("damage2"));
    auto* ship = new cUnit(6);
    ship->Insert(nullptr, &world, cMatrix4::Identity());
    ship->SetEntityModel(std::make_unique<MEntityModel>(ship, model.instance.Get()));
    MEntityModel* entityModel = ship->EntityModel();

    ASSERT_EQ(entityModel->PermanentVolumes().size(), 2u);
    EXPECT_EQ(entityModel->PermanentVolumes().front().Mesh(), hull.Get());
    EXPECT_EQ(entityModel->PermanentVolumes().back().Mesh(), first.Get());
    ASSERT_EQ(entityModel->VariantVolumes().size(), 1u);
    EXPECT_EQ(entityModel->VariantVolumes().front().Mesh(), second.Get());
    EXPECT_EQ(entityModel->GetShapeCount(), 2);
    EXPECT_TRUE(entityModel->IsShown());
    EXPECT_TRUE(entityModel->InGrid());
    EXPECT_FALSE(entityModel->IsStatic());
    EXPECT_STREQ(model.root->GetName().CStr(), ship->GetName());
    cVector3 low, high;
    entityModel->GetLocalBox(low, high);
    EXPECT_EQ(low.x, 5.0f);
    EXPECT_EQ(high.x, 7.0f);

    // A shot along x meets the hull wall first; the second variant's wall is never asked.
    HitRecord hit;
    ASSERT_TRUE(GetSpatialGrid()->QuerySegment({0, 0, 0}, {10, 0, 0}, nullptr, hit));
    EXPECT_EQ(hit.hitEntity, ship);
    EXPECT_FLOAT_EQ(hit.hitPoint.x, 5.0f);
    EXPECT_EQ(hit.part, &hull->Parts()[0]);
    EXPECT_EQ(hit.zone, 9); // "body"
    EXPECT_EQ(hit.value, 1);
    HitRecord behind;
    EXPECT_FALSE(GetSpatialGrid()->QuerySegment({6.5f, 0, 0}, {10, 0, 0}, nullptr, behind));

    // Spheres: the box test on all three axes first, then every volume.
    HitRecord sphere;
    EXPECT_TRUE(entityModel->SphereTest({5.5f, 0, 0}, 1.0f, nullptr, sphere));
    ASSERT_EQ(sphere.parts.size(), 2u);
    for (const HitPart& part : sphere.parts) {
        EXPECT_EQ(part.zone, 9);
        EXPECT_EQ(part.value, 1);
        EXPECT_FLOAT_EQ(part.distance, 0.5f); // the walls at x = 5 and 6
    }
    HitRecord above;
    EXPECT_FALSE(entityModel->SphereTest({5.5f, 3.5f, 0}, 1.0f, nullptr, above));
    EXPECT_TRUE(above.parts.empty());

    entityModel->Hide();
    EXPECT_FALSE(entityModel->InGrid());
    HitRecord hidden;
    EXPECT_FALSE(GetSpatialGrid()->QuerySegment({0, 0, 0}, {10, 0, 0}, nullptr, hidden));
    entityModel->Show();
    EXPECT_TRUE(entityModel->InGrid());
    ship->SetEntityModel(nullptr);
}

TEST_F(EntityModelTest, ActivatingEveryDamageNodeHandsTheGridAllVolumesAsFarAsItHoldsThem) {
    // A hull wall and the second variant's walls: one at x = 4 ahead of the hull, ten behind it.
    TestModelTree model({"damage1", "damage2", "hull"});
    cRefPtr<MGeomMesh> hull = WallMesh(5.0f);
    model.AddGeometry(hull, model.Node("hull"));
    std::vector<cRefPtr<MGeomMesh>> ruin{WallMesh(4.0f)};
    for (int32_t i = 0; i < 10; ++i)
        ruin.push_back(WallMesh(6.0f + static_cast<float>(i)));
    for (const cRefPtr<MGeomMesh>& wall : ruin)
        model.AddGeometry(wall, model.Node("damage2"));
    auto* fort = new cUnit(27);
    fort->Insert(nullptr, &world, cMatrix4::Identity());
    fort->SetEntityModel(std::make_unique<MEntityModel>(fort, model.instance.Get()));
    MEntityModel* entityModel = fort->EntityModel();
    ASSERT_EQ(entityModel->GetShapeCount(), 1);
    HitRecord before;
    ASSERT_TRUE(GetSpatialGrid()->QuerySegment({0, 0, 0}, {20, 0, 0}, nullptr, before));
    EXPECT_FLOAT_EQ(before.hitPoint.x, 5.0f);

    // The permanent volume first, then the later variants' in order, ten in all.
    entityModel->ActivateAllDamageNodes();
    ASSERT_EQ(entityModel->GetShapeCount(), cSpatialGridItem::kMaxShapes);
    EXPECT_EQ(static_cast<cModelCollisionShape*>(entityModel->GetShape(0))->Mesh(), hull.Get());
    for (int32_t i = 1; i < cSpatialGridItem::kMaxShapes; ++i)
        EXPECT_EQ(static_cast<cModelCollisionShape*>(entityModel->GetShape(i))->Mesh(),
                  ruin[static_cast<size_t>(i - 1)].Get());
    HitRecord after;
    ASSERT_TRUE(GetSpatialGrid()->QuerySegment({0, 0, 0}, {20, 0, 0}, nullptr, after));
    EXPECT_FLOAT_EQ(after.hitPoint.x, 4.0f);
    // Again: the same ten, not twenty.
    entityModel->ActivateAllDamageNodes();
    EXPECT_EQ(entityModel->GetShapeCount(), cSpatialGridItem::kMaxShapes);
    fort->SetEntityModel(nullptr);
}

TEST_F(EntityModelTest, AModelWithoutGeometryKeepsTheInitialBoxAndStaysOutOfTheGrid) {
    TestModelTree model({"hull"});
    auto* fort = new cUnit(27);
    fort->Insert(nullptr, &world, cMatrix4::Identity());
    MEntityModel entityModel(fort, model.instance.Get());
    EXPECT_FALSE(entityModel.IsShown());
    cVector3 low, high;
    entityModel.GetLocalBox(low, high);
    EXPECT_EQ(low.x, 3.4028235e38f);
    EXPECT_EQ(high.y, -3.4028235e38f);
}

TEST_F(EntityModelTest, AMountedDeviceFindsTheNearestAncestorModelInTheGrid) {
    TestModelTree shipModel({"hull"}), towerModel({"tower"}), deviceModel({"gun"});
    shipModel.AddGeometry(WallMesh(1.0f), shipModel.Node("hull"));
    towerModel.AddGeometry(WallMesh(2.0f), towerModel.Node("tower"));

    auto* ship = new cUnit(6);
    ship->Insert(nullptr, &world, cMatrix4::Identity());
    ship->SetEntityModel(std::make_unique<MEntityModel>(ship, shipModel.instance.Get()));
    // An entity without a model between the ship and the tower.
    auto* bare = new cUnit(61);
    bare->Insert(ship, &world, cMatrix4::Identity());
    auto* tower = new cUnit(61);
    tower->Insert(bare, &world, cMatrix4::Identity());
    tower->SetEntityModel(std::make_unique<MEntityModel>(tower, towerModel.instance.Get()));
    auto* gun = new cUnit(30);
    gun->Insert(tower, &world, cMatrix4::Identity());
    MEntityModel gunModel(gun, deviceModel.instance.Get());
    auto* other = new cUnit(61);
    other->Insert(tower, &world, cMatrix4::Identity());
    MEntityModel otherModel(other, deviceModel.instance.Get());

    EXPECT_EQ(gunModel.FindParentGridItem(), tower->EntityModel());
    // A hidden ancestor model is passed over; past a bare entity the ship's model is found.
    tower->EntityModel()->Hide();
    EXPECT_EQ(gunModel.FindParentGridItem(), ship->EntityModel());
    EXPECT_EQ(otherModel.FindParentGridItem(), nullptr) << "not a mounted device";
    ship->EntityModel()->Hide();
    EXPECT_EQ(gunModel.FindParentGridItem(), nullptr);
    ship->SetEntityModel(nullptr);
    tower->SetEntityModel(nullptr);
}

// Nodes named "part_..." become the animated parts, in tree order; effects attach to their nodes,
// follow them, and are stopped with the model.
TEST_F(EntityModelTest, PartsTakeEffectsByIdOrNameAndStopThemAtTheEnd) {
    cGameScript script;
    ASSERT_TRUE(script.Run("Effects = {[5] = {Name = 'FunnelSmoke', Q = {Type = 'Flare'}}}"));
    TestModelTree model({"part_funnel", "part", "parts_x", "Part_mast", "part_", "hull"});
    cMatrix4 at;
    at.SetTranslation({0.0f, 12.0f, 0.0f});
    model.Node("part_funnel")->SetLocalMatrix(at);
    std::vector<cEffect*> watched;
    {
        MEntityModel entityModel(nullptr, model.instance.Get());
        ASSERT_EQ(entityModel.GetPartCount(), 2);
        EXPECT_EQ(entityModel.GetPart(0)->Node(), model.Node("part_funnel"));
        EXPECT_EQ(entityModel.GetPart(1)->Node(), model.Node("part_"));

        entityModel.AddPartEffectById(0, 5);
        entityModel.AddPartEffectByName(0, cString("funnelsmoke"));
        entityModel.AddPartEffectByName(1, cString("NoSuchEffect"));
        entityModel.AddPartEffectById(1, 0);
        for (int32_t index : {-1, 2, 1000})
            entityModel.AddPartEffectById(index, 5);
        EXPECT_EQ(GetEffectRegistry()->EffectCount(), 2);
        const auto& effects = entityModel.GetPart(0)->Effects();
        ASSERT_EQ(effects.size(), 2u);
        EXPECT_TRUE(entityModel.GetPart(1)->Effects().empty());
        for (const cRefPtr<cEffect>& effect : effects) {
            EXPECT_EQ(effect->AttachedNode(), model.Node("part_funnel"));
            EXPECT_EQ(effect->WorldMatrix().Translation().y, 12.0f) << "at the node's own place";
            effect->AddRef();
            watched.push_back(effect.Get());
        }
        EXPECT_FALSE(watched[0]->stopped);
    }
    for (cEffect* effect : watched) {
        EXPECT_TRUE(effect->stopped);
        EXPECT_TRUE(effect->autoRelease);
        effect->Release();
    }
    GetEffectRegistry()->Clear();
}

// Shells' blasts on several workers test the same unit in one batch: a hit volume whose node went
// stale when the unit moved is placed by the moved matrices, and the test fills no cache that
// another worker may be reading or filling too.
TEST_F(EntityModelTest, SphereTestsOnSeveralThreadsPlaceAStaleVolumeWithoutFillingItsCaches) {
    TestModelTree model({"hull"});
    cRefPtr<MGeomMesh> hull = WallMesh(5.0f);
    ASSERT_TRUE(hull);
    c3dNode* node = model.Node("hull");
    model.AddGeometry(hull, node);
    auto* ship = new cUnit(6);
    ship->Insert(nullptr, &world, cMatrix4::Identity());
    ship->SetEntityModel(std::make_unique<MEntityModel>(ship, model.instance.Get()));
    MEntityModel* entityModel = ship->EntityModel();
    ASSERT_EQ(entityModel->GetShapeCount(), 1);
    cGridShape* volume = entityModel->GetShape(0);
    // Current caches first, so that moving the root makes the hull node stale.
    node->WorldMatrix();
    node->GetInvWorldMatrix();
    cMatrix4 moved;
    moved.SetTranslation({10.0f, 0.0f, 0.0f});
    model.root->SetLocalMatrix(moved);
    ASSERT_EQ(node->MatrixFlags() & (c3dNode::kWorldValid | c3dNode::kInverseValid), 0u);

    struct Outcome {
        int32_t hits = 0, misses = 0;
        float distance = 0.0f;
    };
    std::array<Outcome, 4> outcomes{};
    {
        std::vector<std::thread> threads;
        for (Outcome& outcome : outcomes)
            threads.emplace_back([&outcome, volume] {
                for (int32_t i = 0; i < 200; ++i) {
                    // The wall stands at x = 5 + 10; the old place, x = 5, is empty now.
                    HitRecord near, old;
                    if (volume->SphereTest({15.5f, 0.0f, 0.0f}, 1.0f, near) && near.parts.size() == 1) {
                        ++outcome.hits;
                        outcome.distance = near.parts[0].distance;
                    }
                    if (volume->SphereTest({5.5f, 0.0f, 0.0f}, 1.0f, old)) ++outcome.misses;
                }
            });
        for (std::thread& thread : threads)
            thread.join();
    }
    for (const Outcome& outcome : outcomes) {
        EXPECT_EQ(outcome.hits, 200);
        EXPECT_EQ(outcome.misses, 0);
        EXPECT_FLOAT_EQ(outcome.distance, 0.5f);
    }
    EXPECT_EQ(node->MatrixFlags() & (c3dNode::kWorldValid | c3dNode::kInverseValid), 0u);
    EXPECT_EQ(model.root->MatrixFlags() & c3dNode::kWorldValid, 0u);
    // The caching path, asked afterwards, agrees.
    EXPECT_FLOAT_EQ(node->WorldMatrix().Translation().x, 10.0f);
    ship->SetEntityModel(nullptr);
}
