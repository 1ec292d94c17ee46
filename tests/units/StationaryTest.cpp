// Stationary objects: their classes from the script table, the damage rule, the destruction with
// its explosion point and fake explosion, the network message and the saved damage.
#include "units/Stationary.h"

#include "net/MultiPlayer.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/MissionMsgs.h"
#include "physics/PhysicsScene.h"
#include "physics/shapes/Shape.h"
#include "scene/resources/ConvexObject.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "script/ScriptValue.h"
#include "script/proptree/PropTree.h"
#include "support/GameScript.h"
#include "units/classes/StationaryClass.h"
#include "units/traffic/TrafficManager.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class StationaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        MStationaryClass::ClearRegistry();
        game().world.worldObjects = std::make_unique<WorldOperator>();
        game().world.traffic = std::make_unique<TrafficManager>();
        ASSERT_TRUE(script.Run("StationaryClass = {\n"
                               "  FuelTank = {HPBlack = 100, Armor = 5, Height = 12, FakeExplosionGroup = 0},\n"
                               "  Hut = {},\n"
                               "  [7] = {HPBlack = 40},\n"
                               "}\n"));
    }
    void TearDown() override {
        game().world.worldObjects.reset();
        MStationaryClass::ClearRegistry();
    }
    GGame& game() { return script.Game(); }

    // An object of the class at the position, through its first phases.
    MStationary* Place(const char* className, const cVector3& at = {}) {
        MStationaryClass* objectClass = MStationaryClass::Get(cString(className));
        EXPECT_NE(objectClass, nullptr);
        MStationary* object = objectClass->CreateEntity();
        cMatrix4 local;
        local.SetTranslation(at);
        object->AddToScene(nullptr, game().world.worldObjects.get(), local);
        SEntity::InitOne(object, false);
        return object;
    }
    static HitRecord Direct(float damage) {
        HitRecord hit;
        hit.value = 0;
        hit.damage = damage;
        return hit;
    }

    cGameScript script;
};

} // namespace

TEST_F(StationaryTest, ClassesComeFromTheTableByNameWithoutCase) {
    MStationaryClass* tank = MStationaryClass::Get(cString("FuelTank"));
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(MStationaryClass::Get(cString("fueltank")), tank);
    EXPECT_EQ(tank->hitPoints, 100.0f);
    EXPECT_EQ(tank->armour, 5.0f);
    EXPECT_EQ(tank->height, 12.0f);
    EXPECT_EQ(tank->fakeExplosionGroup, 0);
    // Missing keys: 0, and no fake explosion; a read table has no height of 15.
    MStationaryClass* hut = MStationaryClass::Get(cString("Hut"));
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(hut->hitPoints, 0.0f);
    EXPECT_EQ(hut->height, 0.0f);
    EXPECT_EQ(hut->fakeExplosionGroup, -1);
    // An entry that is missing is refused.
    EXPECT_EQ(MStationaryClass::Get(cString("Barn")), nullptr);
    EXPECT_EQ(MStationaryClass::RegistryCount(), 2);
    // Without a model the explosion is at the origin.
    EXPECT_EQ(tank->explosionPoint, cVector3{});

    MStationaryClass::ReleaseTable();
    EXPECT_EQ(script.Text("StationaryClass"), "nil");
    EXPECT_EQ(MStationaryClass::Get(cString("FuelTank")), tank);
    MStationaryClass::ClearRegistry();
    EXPECT_EQ(MStationaryClass::RegistryCount(), 0);
    EXPECT_EQ(MStationaryClass::Get(cString("FuelTank")), nullptr);
}

TEST_F(StationaryTest, DamageBeyondArmourAddsUpToTheHitPoints) {
    struct Case {
        float invincible;
        std::vector<float> hits;
        float damage;
        bool destroyed;
    };
    // Armour 5, hit points 100.
    const Case cases[] = {
        {0.0f, {5.0f, 4.0f}, 0.0f, false},
        {0.0f, {50.0f, 30.0f}, 70.0f, false},
        {0.0f, {55.0f, 55.0f}, 100.0f, true},
        {0.0f, {105.0f}, 100.0f, true},
        {0.0f, {200.0f}, 100.0f, true},
        // Invincible 0.25: never above 75 and never destroyed.
        {0.25f, {60.0f, 60.0f}, 75.0f, false},
    };
    for (const Case& c : cases) {
        MStationary* tank = Place("FuelTank");
        tank->invincible = c.invincible;
        for (float damage : c.hits) {
            HitRecord hit = Direct(damage);
            EXPECT_TRUE(tank->HandleHit(hit));
        }
        EXPECT_FLOAT_EQ(tank->damage, c.damage) << c.hits.front();
        EXPECT_EQ(tank->destroyed, c.destroyed) << c.hits.front();
        EXPECT_EQ(tank->killed, c.destroyed) << c.hits.front();
        SEntity::ProcessKillsAndRemovals();
    }
}

TEST_F(StationaryTest, AnAreaHitTakesItsBestPartAndADeadObjectAbsorbsHits) {
    MStationary* tank = Place("FuelTank");
    HitRecord blast;
    blast.value = -1;
    blast.range = 10.0f;
    blast.areaDamage = 45.0f;
    blast.fullDamageInRange = true;
    blast.parts = {HitPart{0, 0, 0, 2.0f}, HitPart{0, 0, 0, 8.0f}};
    EXPECT_TRUE(tank->HandleHit(blast));
    EXPECT_FLOAT_EQ(tank->damage, 40.0f);
    tank->Kill(true);
    SEntity::ProcessKillsAndRemovals();
    HitRecord hit = Direct(500.0f);
    EXPECT_TRUE(tank->HandleHit(hit));
    EXPECT_FLOAT_EQ(tank->damage, 40.0f);
}

TEST_F(StationaryTest, DestructionExplodesAtTheWorldPointAndStartsTheFakeGroup) {
    MStationary* tank = Place("FuelTank", {100.0f, 2.0f, -50.0f});
    tank->explosionPoint = {1.0f, 3.0f, 0.0f};
    HitRecord hit = Direct(150.0f);
    tank->HandleHit(hit);
    EXPECT_EQ(GetTrafficManager(game().world)->SpawnedItemCount(), 0);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_TRUE(tank->deadMeat);
    ASSERT_EQ(GetTrafficManager(game().world)->SpawnedItemCount(), 1);
    const TrafficManager::DebrisRequest& spawned = GetTrafficManager(game().world)->LastSpawnedItem();
    EXPECT_EQ(spawned.index, 0);
    EXPECT_EQ(spawned.position, (cVector3{101.0f, 5.0f, -50.0f}));
    EXPECT_EQ(spawned.velocity, cVector3{});

    // A kill without full damage, and a class without a fake group: no fake explosion.
    MStationary* hut = Place("Hut");
    MStationary* other = Place("FuelTank");
    other->Kill(true);
    HitRecord small = Direct(1.0f);
    hut->HandleHit(small);
    EXPECT_TRUE(hut->destroyed);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_TRUE(other->deadMeat);
    EXPECT_FALSE(other->destroyed);
    EXPECT_EQ(GetTrafficManager(game().world)->SpawnedItemCount(), 1);
}

// The scene's "DamageLevel" above 0 leaves the object dead from the start, but it was never shot
// to its hit points: no explosion, no fake group.
TEST_F(StationaryTest, ASceneDamageLevelKillsTheObjectWithoutAnExplosion) {
    MStationaryClass* tankClass = MStationaryClass::Get(cString("FuelTank"));
    ASSERT_NE(tankClass, nullptr);
    std::vector<MStationary*> placed;
    for (const int32_t level : {0, 2}) {
        MStationary* object = tankClass->CreateEntity();
        auto tree = std::make_unique<CPropTree>();
        tree->SetInt("DamageLevel", level);
        object->SetPropertySource(std::make_unique<SEntityPropertySource>(std::move(tree)));
        object->AddToScene(nullptr, game().world.worldObjects.get(), cMatrix4{});
        SEntity::InitOne(object, false);
        placed.push_back(object);
    }
    SEntity::ProcessKillsAndRemovals();
    EXPECT_FALSE(placed[0]->deadMeat);
    EXPECT_TRUE(placed[1]->deadMeat);
    EXPECT_FALSE(placed[1]->destroyed);
    EXPECT_EQ(GetTrafficManager(game().world)->SpawnedItemCount(), 0);
}

TEST_F(StationaryTest, TheDeadMeatMessageReachesOnlyListedObjects) {
    MStationary* first = Place("Hut");
    MStationary* second = Place("FuelTank");
    EXPECT_EQ(second->Index(), first->Index() + 1);
    EXPECT_EQ(MStationary::At(second->Index()), second);
    MStationarySetDeadMeatMsg message;
    // Beyond the list (the field's largest index among them): nothing.
    message.stationaryIndex = MStationary::kMaxMessageIndex;
    message.dead = true;
    MStationary::OnSetDeadMeat(message);
    EXPECT_FALSE(first->killed);
    EXPECT_FALSE(second->killed);
    EXPECT_EQ(MStationary::At(MStationary::kMaxMessageIndex), nullptr);
    // The second one, destroyed: it is killed and explodes with its fake group.
    message.stationaryIndex = static_cast<uint32_t>(second->Index());
    MStationary::OnSetDeadMeat(message);
    EXPECT_TRUE(second->destroyed);
    EXPECT_TRUE(second->killed);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_EQ(GetTrafficManager(game().world)->SpawnedItemCount(), 1);
    // Again, once dead: the hook runs directly.
    MStationary::OnSetDeadMeat(message);
    EXPECT_EQ(GetTrafficManager(game().world)->SpawnedItemCount(), 2);
    EXPECT_FALSE(first->killed);
}

TEST_F(StationaryTest, SavedDamageIsLoadedAndDestroysAgainAtFullDamage) {
    MStationary* worn = Place("FuelTank");
    MStationary* wrecked = Place("FuelTank");
    worn->damage = 30.0f;
    wrecked->damage = 100.0f;
    ASSERT_TRUE(script.Run("saved = {}"));
    const cScriptValue table = script.Context().Globals().Field("saved");
    {
        cScriptTableWriter writer(table);
        MStationary::SaveDamage(writer);
    }
    // An object the save does not know keeps no damage.
    MStationary* later = Place("FuelTank");
    worn->damage = wrecked->damage = later->damage = 55.0f;
    {
        cScriptTableReader reader(table);
        MStationary::LoadDamage(reader);
    }
    EXPECT_FLOAT_EQ(worn->damage, 30.0f);
    EXPECT_FALSE(worn->destroyed);
    EXPECT_FLOAT_EQ(wrecked->damage, 100.0f);
    EXPECT_TRUE(wrecked->destroyed);
    EXPECT_FLOAT_EQ(later->damage, 0.0f);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_TRUE(wrecked->deadMeat);
    EXPECT_FALSE(worn->killed);
    EXPECT_EQ(GetTrafficManager(game().world)->SpawnedItemCount(), 1);
}

TEST(StationaryBody, EveryHullPartBecomesAShapeOfOneStaticBody) {
    GGame game("");
    ASSERT_NE(game.world.physicsScene, nullptr);
    // 31 cubes of 2 m along x: more than the 30 a body of the old storage held.
    cRefPtr<cSceneGeometryInstance> instance;
    instance.Attach(new cSceneGeometryInstance);
    std::vector<Dyn::Vec3> corners;
    for (int32_t corner = 0; corner < 8; ++corner)
        corners.push_back({corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f});
    for (int32_t i = 0; i < 31; ++i) {
        auto* part = new MConvexObject;
        part->hull.Rebuild(static_cast<int32_t>(corners.size()), corners.data());
        part->centre = {3.0f * static_cast<float>(i), 1.0f, 0.0f};
        instance->AddObject(part, nullptr);
        part->Release();
    }
    SEntity owner;
    cMatrix4 world;
    world.SetTranslation({10.0f, 0.0f, 20.0f});
    Dyn::Body* body = MStationary::CreateCollisionBody(*game.world.physicsScene, *instance, world, &owner);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsStatic());
    EXPECT_EQ(body->GetUserData(), &owner);
    EXPECT_EQ(body->GetPosition().x, 10.0f);
    int32_t shapes = 0;
    for (const Dyn::Shape* shape = body->GetShape(); shape; shape = shape->Next()) {
        ++shapes;
        EXPECT_EQ(shape->GetKind(), Dyn::kShapeConvexMesh);
        EXPECT_EQ(shape->GetGroupBits(), 1u);
        EXPECT_EQ(shape->GetMaskBits(), 13u);
        EXPECT_EQ(shape->GetFriction(), 1.0f);
    }
    EXPECT_EQ(shapes, 31);
    game.world.physicsScene->RemoveBody(body);
    game.world.physicsScene->FlushRemovedBodies();

    // A model without hull parts makes no body.
    cRefPtr<cSceneGeometryInstance> empty;
    empty.Attach(new cSceneGeometryInstance);
    EXPECT_EQ(MStationary::CreateCollisionBody(*game.world.physicsScene, *empty, world, &owner), nullptr);
}

TEST_F(StationaryTest, AHostTellsThePeersOfADestructionItsMessageCanName) {
    game().world.session.StartHosting();
    MStationary* tank = Place("FuelTank");
    const int32_t before = game().world.session.sentToAll.Count();
    tank->Kill(true);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_EQ(game().world.session.sentToAll.Count(), before + 1);
    EXPECT_EQ(game().world.session.lastSentToAllType, MT_STATIONARY_SET_DEADMEAT);
    // Index 2048 does not fit the message: the clients would mark another object.
    std::vector<std::unique_ptr<MStationary>> filler;
    while (MStationary::ListCount() <= MStationary::kMaxMessageIndex)
        filler.push_back(std::make_unique<MStationary>());
    MStationary* beyond = Place("FuelTank");
    EXPECT_EQ(beyond->Index(), MStationary::kMaxMessageIndex + 1);
    beyond->Kill(true);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_TRUE(beyond->deadMeat);
    EXPECT_EQ(game().world.session.sentToAll.Count(), before + 1);
    game().world.session.SetMode(MMultiPlayer::kModeNone);
}
