#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "files/FileSystemX86.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/GroundMsgs.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MessageTypes.h"
#include "scene/3dNode.h"
#include "scene/SceneGeometryFactory.h"
#include "scene/resources/Aux.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "scene/resources/SceneGeometryResource.h"
#include "support/DemoDataMount.h"
#include "support/GameScript.h"
#include "support/ReceivedMessage.h"
#include "support/ScriptFolder.h"
#include "units/Fragile.h"
#include "units/FragileClass.h"
#include "units/debris/SoldierClass.h"
#include "units/net/NetEntity.h"
#include "units/traffic/TrafficManager.h"
#include "world/Globals.h"
#include "world/WarningManager.h"
#include "world/entity/HitRecord.h"
#include "world/scene/EntityModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

// A class whose underwater armour is its own value, as ship classes answer.
class cTestClass : public MFragileClass {
public:
    const char* GetClassName() const override { return "MTestFragile"; }
    float GetArmour() const override { return underwaterArmour; }
    // Gives the class a model of point sets without a file.
    void UseModel(cSceneGeometryResource* model) { SetRef(meshResource, model); }
    float underwaterArmour = 50.0f;
};

// A damageable entity of a chosen kind that makes its crew figures on request.
class cCrewedEntity : public MFragile {
public:
    explicit cCrewedEntity(int32_t typeCode) { SetTypeCode(typeCode); }
    void MakeCrew() { CreateCrewFigures(); }
};

class FragileDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(script.Run("Entry = {Name = 'Target', HP = 100, Armour = 5, ExplosionType = 3,"
                               " Damage = {Sections = {{MshCategory = 'engineroom', Index = 2},"
                               "                       {MshCategory = 'magazine', Index = 1}}}}"));
        fragileClass = new cTestClass;
        fragileClass->LoadClass(script.Context().Globals().Field("Entry"));
        entity.InitFromClass(*fragileClass);
    }
    void TearDown() override {
        script.Game().world.session.SetMode(MMultiPlayer::kModeNone);
        fragileClass->Release();
    }
    void SetMode(int32_t mode) { script.Game().world.session.SetMode(mode); }

    cScriptErrorCapture errors;
    cGameScript script;
    cTestClass* fragileClass = nullptr;
    MFragile entity;
};

TEST_F(FragileDamageTest, TheClassGivesHitPointsArmourAndSections) {
    EXPECT_FLOAT_EQ(entity.maxHP, 100.0f);
    EXPECT_FLOAT_EQ(entity.hp, 100.0f);
    EXPECT_FLOAT_EQ(entity.armour, 5.0f);
    ASSERT_NE(entity.FindSection(5, 2), nullptr);
    EXPECT_EQ(entity.FindSection(5, 2), fragileClass->FindSection(5, 2));
    EXPECT_EQ(entity.FindSection(8, 2), nullptr);
    EXPECT_EQ(fragileClass->FindSectionOrFirst(8, 2), &fragileClass->Sections().front());
    // Without sections there is no first one to fall back on.
    cTestClass bare;
    EXPECT_EQ(bare.FindSectionOrFirst(0, 0), nullptr);
    // No maximum: the ratio is 0, not 0/0.
    MFragile empty;
    EXPECT_EQ(empty.GetHPRatio(), 0.0f);
    EXPECT_EQ(empty.GetHpFraction(), 0.0f);
}

TEST_F(FragileDamageTest, InvincibilityKeepsItsFloorAndRepairStillWorks) {
    entity.invincible = 0.5f;
    entity.hp = 60.0f;
    entity.AddDamage(30.0f);
    EXPECT_FLOAT_EQ(entity.hp, 50.0f);
    entity.AddDamage(30.0f);
    EXPECT_FLOAT_EQ(entity.hp, 50.0f);
    entity.Repair(20.0f);
    EXPECT_FLOAT_EQ(entity.hp, 70.0f);
    entity.invincible = 1.0f;
    entity.RestoreHP();
    entity.AddDamage(1.0f);
    EXPECT_FLOAT_EQ(entity.hp, 100.0f);
    // Frozen: neither damage nor repair.
    entity.invincible = 0.0f;
    entity.frozen = true;
    entity.AddDamage(10.0f);
    EXPECT_FLOAT_EQ(entity.hp, 100.0f);
}

TEST_F(FragileDamageTest, ChangesRaiseTheHpEvent) {
    WarningManager* warnings = WarningManager::GetOrCreate();
    const int32_t before = warnings->HpEventCount();
    entity.AddDamage(25.0f);
    EXPECT_EQ(warnings->HpEventCount(), before + 1);
    EXPECT_EQ(warnings->LastHpEvent().entity, &entity);
    EXPECT_STREQ(warnings->LastHpEvent().kind.CStr(), "damage");
    EXPECT_FLOAT_EQ(warnings->LastHpEvent().oldFraction, 1.0f);
    EXPECT_FLOAT_EQ(warnings->LastHpEvent().newFraction, 0.75f);
    entity.Repair(5.0f);
    EXPECT_STREQ(warnings->LastHpEvent().kind.CStr(), "repair");
    // No change, no event.
    entity.RestoreHP();
    const int32_t count = warnings->HpEventCount();
    entity.Repair(5.0f);
    EXPECT_EQ(warnings->HpEventCount(), count);
}

TEST_F(FragileDamageTest, SpentHitPointsKillOnlyWhereDamageIsDecided) {
    SetMode(MMultiPlayer::kModeClient);
    entity.SetHP(150.0f);
    EXPECT_FLOAT_EQ(entity.hp, 100.0f);
    entity.AddDamage(10.0f); // a client never deals damage
    EXPECT_FLOAT_EQ(entity.hp, 100.0f);
    entity.SetHP(-5.0f);
    EXPECT_FLOAT_EQ(entity.hp, 0.0f);
    EXPECT_FALSE(entity.killed);
    SetMode(MMultiPlayer::kModeHost);
    entity.SetHP(50.0f);
    entity.SetHP(-5.0f);
    EXPECT_TRUE(entity.killed);
    // Damage to a spent entity does nothing.
    entity.AddDamage(5.0f);
    EXPECT_FLOAT_EQ(entity.hp, 0.0f);
}

TEST_F(FragileDamageTest, AHostSendsTheHitPointByteOnlyWhenItChanges) {
    const struct {
        float fraction;
        uint32_t byte;
    } bytes[] = {{1.0f, 255}, {0.999f, 255}, {0.995f, 254}, {0.5f, 128}, {0.0f, 0}, {-1.0f, 0}, {7.0f, 255}};
    for (const auto& c : bytes)
        EXPECT_EQ(MFragile::HPByteOf(c.fraction), c.byte) << c.fraction;
    EXPECT_EQ(MFragile::HPByteOf(std::numeric_limits<float>::quiet_NaN()), 0u);

    // Single play sends nothing.
    int32_t posted = MNetEntity::postedMessages.Count();
    entity.SetHP(90.0f);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted);

    SetMode(MMultiPlayer::kModeHost);
    entity.SetHP(100.0f);
    EXPECT_EQ(entity.lastSentHPByte, 255);
    posted = MNetEntity::postedMessages.Count();
    entity.SetHP(99.9f);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted);
    entity.SetHP(99.5f);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted + 1);
    EXPECT_EQ(MNetEntity::lastPostedType, MT_FRAGILE_SETHP);
    EXPECT_EQ(MNetEntity::lastPostedFlags, MNetEntity::kDeliverToObservers);
    EXPECT_EQ(entity.lastSentHPByte, 254);
}

TEST_F(FragileDamageTest, HostileHitPointBytesFromAPeer) {
    // On a host (or in single play) a peer's byte changes nothing: the host decides hit points.
    SetMode(MMultiPlayer::kModeHost);
    MFragileSetHPMsg set;
    set.hitPoints = 0;
    EXPECT_TRUE(entity.HandleMessage(*Received<MFragileSetHPMsg>(set)));
    EXPECT_FLOAT_EQ(entity.hp, 100.0f);
    EXPECT_FALSE(entity.killed);

    SetMode(MMultiPlayer::kModeClient);
    for (uint32_t byte = 0; byte < 256; ++byte) {
        set.hitPoints = byte;
        EXPECT_TRUE(entity.HandleMessage(*Received<MFragileSetHPMsg>(set)));
        EXPECT_FLOAT_EQ(entity.hp, 100.0f * (static_cast<float>(byte) / 255.0f)) << byte;
        EXPECT_GE(entity.hp, 0.0f);
        EXPECT_LE(entity.hp, entity.maxHP);
    }
    EXPECT_EQ(entity.hp, entity.maxHP); // 255 is exactly full
    set.hitPoints = 128;
    entity.HandleMessage(*Received<MFragileSetHPMsg>(set));
    EXPECT_NEAR(entity.hp, 50.196f, 0.001f);
    // A client never kills by itself, not even at 0.
    set.hitPoints = 0;
    entity.HandleMessage(*Received<MFragileSetHPMsg>(set));
    EXPECT_FALSE(entity.killed);
    // Any byte beyond 8 bits cannot travel; a direct call is clamped.
    entity.SetHPFromByte(1000);
    EXPECT_EQ(entity.hp, entity.maxHP);
}

TEST_F(FragileDamageTest, HostileDamageLevelsFromAPeer) {
    SetMode(MMultiPlayer::kModeClient);
    MDamagedGfxLevelMsg level;
    for (uint32_t value = 0; value < 4; ++value) {
        level.level = value;
        EXPECT_TRUE(entity.HandleMessage(*Received<MDamagedGfxLevelMsg>(level)));
        EXPECT_EQ(entity.damagedGFXLevel, static_cast<int32_t>(value));
    }
    // A value past the two bits reads back as its low bits.
    level.level = 5;
    entity.HandleMessage(*Received<MDamagedGfxLevelMsg>(level));
    EXPECT_EQ(entity.damagedGFXLevel, 1);
    // A host keeps its own level.
    SetMode(MMultiPlayer::kModeHost);
    level.level = 3;
    EXPECT_TRUE(entity.HandleMessage(*Received<MDamagedGfxLevelMsg>(level)));
    EXPECT_EQ(entity.damagedGFXLevel, 1);
}

TEST_F(FragileDamageTest, RisingLevelsSetOffTheExplosionAndAHostTellsTheObservers) {
    script.Game().world.traffic = std::make_unique<TrafficManager>();
    const TrafficManager& traffic = *GetTrafficManager(script.Game().world);
    entity.SetDamagedGFXLevel(2);
    EXPECT_EQ(entity.spawnedAmbientItems, 1);
    // The scene's traffic manager throws the class's explosion debris from the entity, at rest.
    EXPECT_EQ(traffic.SpawnedItemCount(), 1);
    EXPECT_EQ(traffic.LastSpawnedItem().index, 3);
    EXPECT_EQ(traffic.LastSpawnedItem().velocity, cVector3());
    EXPECT_FALSE(TrafficManager().SpawnItem({1, 2, 3}, {}, -1));
    entity.SetDamagedGFXLevel(1);
    EXPECT_EQ(entity.spawnedAmbientItems, 1);
    entity.SetDamagedGFXLevel(2);
    EXPECT_EQ(entity.spawnedAmbientItems, 2);
    entity.SetDamagedGFXLevel(2);
    EXPECT_EQ(entity.spawnedAmbientItems, 2);

    SetMode(MMultiPlayer::kModeHost);
    const int32_t posted = MNetEntity::postedMessages.Count();
    entity.SetDamagedGFXLevel(5);
    EXPECT_EQ(entity.damagedGFXLevel, 5);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted + 1);
    EXPECT_EQ(MNetEntity::lastPostedType, MT_DAMAGEDGFXLEVEL);

    // Without an explosion type the level changes quietly.
    cTestClass quiet;
    MFragile other;
    other.InitFromClass(quiet);
    other.SetDamagedGFXLevel(3);
    EXPECT_EQ(other.spawnedAmbientItems, 0);
    EXPECT_EQ(other.damagedGFXLevel, 3);
}

TEST_F(FragileDamageTest, ArmourMeetsDirectAndBlastDamage) {
    HitRecord hit;
    hit.damage = 30.0f;
    hit.value = 0;
    hit.hitPoint = {0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(entity.HandleHit(hit));
    EXPECT_FLOAT_EQ(entity.hp, 75.0f);
    EXPECT_FLOAT_EQ(hit.damageDealt, 25.0f);
    // Not a ship: the point below the sea changes nothing.
    hit.hitPoint.y = -0.1f;
    entity.HandleHit(hit);
    EXPECT_FLOAT_EQ(entity.hp, 50.0f);
    // A ship's hit below the sea meets the underwater armour (50): nothing.
    entity.SetTypeCode(6);
    entity.RestoreHP();
    hit.damageDealt = -1.0f;
    entity.HandleHit(hit);
    EXPECT_FLOAT_EQ(entity.hp, 100.0f);
    EXPECT_FLOAT_EQ(hit.damageDealt, -1.0f);
    hit.hitPoint.y = 0.0f;
    entity.HandleHit(hit);
    EXPECT_FLOAT_EQ(entity.hp, 75.0f);

    // Blast: the greatest part wins, the first of equals; an underwater part meets 50.
    entity.RestoreHP();
    HitRecord blast;
    blast.areaDamage = 60.0f;
    blast.range = 10.0f;
    blast.parts = {{4, 0, 0, 0.0f}, {9, -1, 0, 0.0f}, {9, 1, 0, 5.0f}, {2, 2, 0, 5.0f}};
    entity.HandleHit(blast);
    // Part 0: 60 - 50 = 10; part 1 is empty; parts 2 and 3: 30 - 5 = 25.
    EXPECT_FLOAT_EQ(blast.damageDealt, 25.0f);
    EXPECT_FLOAT_EQ(entity.hp, 75.0f);
    // A range of 0 deals no blast damage.
    blast.range = 0.0f;
    blast.damageDealt = 0.0f;
    entity.HandleHit(blast);
    EXPECT_FLOAT_EQ(entity.hp, 75.0f);
    EXPECT_FLOAT_EQ(blast.damageDealt, 0.0f);
}

TEST_F(FragileDamageTest, DifficultyScalesTheLocalSideInSinglePlayAndEveryoneInASession) {
    GetGlobals()->hpDivisors = {0.5f, 0.25f, 2.0f};
    script.Game().Profile().difficulty = 1;
    script.Game().SetLocalPlayerSlot(0);
    ASSERT_NE(script.Game().LocalPlayerRecord(), nullptr);
    script.Game().LocalPlayerRecord()->party = 0;
    entity.party = 1;
    entity.TakeDamage(40.0f);
    EXPECT_FLOAT_EQ(entity.hp, 60.0f);
    entity.party = 0;
    entity.TakeDamage(40.0f);
    EXPECT_FLOAT_EQ(entity.hp, 50.0f);
    SetMode(MMultiPlayer::kModeHost);
    entity.party = 1;
    entity.TakeDamage(10.0f);
    EXPECT_FLOAT_EQ(entity.hp, 30.0f);
    // An entry of 0 in the table (no reciprocal) counts as no scaling.
    GetGlobals()->hpDivisors = {1.0f, 1.0f, std::numeric_limits<float>::infinity()};
    entity.TakeDamage(10.0f);
    EXPECT_FLOAT_EQ(entity.hp, 20.0f);
    GetGlobals()->hpDivisors.clear();
}

TEST_F(FragileDamageTest, ModelPointsSkipObjectsWithTooFewPoints) {
    ASSERT_TRUE(script.Run("Crew = {Emberkek = {[1] = 'sailor', [2] = 'officer'},"
                           " Damage = {Sections = {{MshCategory = 'ENGINEROOM', Index = 2}}}}"));
    cTestClass crewed;
    crewed.LoadClass(script.Context().Globals().Field("Crew"));
    ASSERT_EQ(crewed.CrewFigures().size(), 2u);
    EXPECT_STREQ(crewed.CrewFigures().at(2).soldierClass.CStr(), "officer");

    cRefPtr<cSceneGeometryResource> model;
    model.Attach(new cSceneGeometryResource(cString("test.mmod")));
    auto add = [&](const char* name, int32_t index, const char* category, std::vector<cVector3> points) {
        MAux* aux = new MAux();
        aux->identifier = name;
        aux->index = index;
        aux->category = category;
        aux->points = std::move(points);
        model->AddResource(aux);
    };
    add("emberke", 1, "", {{1, 0, 0}});                       // one point: skipped
    add("emberke", 2, "", {{1, 2, 3}, {2, 2, 3}, {1, 2, 4}}); // a frame at (1, 2, 3)
    add("explosion", 2, "EngineRoom", {});                    // no point: skipped
    add("fakeexplosion", 1, "", {{5, 0, 0}});
    add("fakeexplosion", 2, "", {{6, 0, 0}});
    add("fakeexplosion", 4, "", {{8, 0, 0}}); // after the gap: never reached
    crewed.UseModel(model.Get());
    crewed.InitModelPoints();
    EXPECT_EQ(crewed.CrewFigures().at(1).localMatrix.Translation(), (cVector3{0, 0, 0}));
    EXPECT_EQ(crewed.CrewFigures().at(2).localMatrix.Translation(), (cVector3{1, 2, 3}));
    // Forward p2 - p0 = (0, 0, 1); up (p2 - p0) x (p1 - p0) = (0, 0, 1) x (1, 0, 0) = (0, 1, 0).
    EXPECT_EQ(crewed.CrewFigures().at(2).localMatrix.Axis(2), (cVector3{0, 0, 1}));
    EXPECT_EQ(crewed.CrewFigures().at(2).localMatrix.Axis(1), (cVector3{0, 1, 0}));
    EXPECT_EQ(crewed.Sections()[0].position[0], 0.0f);
    ASSERT_EQ(crewed.fakeExplosionPoints.size(), 2u);
    EXPECT_EQ(crewed.fakeExplosionPoints[1].x, 6.0f);

    add("explosion", 2, "engineroom", {{7, 8, 9}});
    crewed.InitModelPoints();
    EXPECT_EQ(crewed.Sections()[0].position[1], 8.0f);
    EXPECT_EQ(crewed.Sections()[0].basePosition[2], 9.0f);
}

} // namespace

TEST(FragileAttacker, HealingToWithinOnePointOfFullForgetsTheLastAttacker) {
    MFragile entity;
    entity.maxHP = 100.0f;
    entity.hp = 50.0f;
    const struct {
        float value;
        bool forgotten;
    } cases[] = {{98.9f, false}, {99.0f, false}, {99.5f, true}, {250.0f, true}};
    for (const auto& c : cases) {
        entity.hp = 50.0f;
        entity.GetNetEntity()->SetLastAttacker(7);
        entity.SetHP(c.value);
        EXPECT_EQ(entity.GetNetEntity()->LastAttackerId(), c.forgotten ? 0 : 7) << c.value;
    }
    // An unchanged value changes nothing, not even the record.
    entity.GetNetEntity()->SetLastAttacker(9);
    entity.SetHP(entity.hp);
    EXPECT_EQ(entity.GetNetEntity()->LastAttackerId(), 9);
}

TEST_F(FragileDamageTest, CrewFiguresHangUnderTheModelAndNotOnASubmarine) {
    std::unique_ptr<cFileSystemX86> files(MountDemoData({}));
    MSoldierClass::ClearAll();
    ASSERT_TRUE(script.Run("SoldierClass = {Sailor = {Mesh = 'soldiers/sailor.mmod'}}\n"
                           "Crew = {Emberkek = {[1] = 'Sailor', [2] = 'Nobody', [3] = 'Sailor'}}"));
    cTestClass crewed;
    crewed.LoadClass(script.Context().Globals().Field("Crew"));
    cRefPtr<cSceneGeometryResource> hull;
    hull.Attach(ToResource(cString("decoration/buoy_red.mmod")));
    ASSERT_NE(hull.Get(), nullptr);

    for (const int32_t kind : {EntityType::kShip, EntityType::kSubmarine}) {
        cCrewedEntity unit(kind);
        unit.InitFromClass(crewed);
        // Without a model there is nothing to hang them under.
        unit.MakeCrew();
        EXPECT_EQ(unit.CrewFigureCount(), 0) << kind;
        cRefPtr<cSceneGeometryInstance> instance;
        instance.Attach(hull->BuildInstance(0, 1.0f));
        unit.SetEntityModel(std::make_unique<MEntityModel>(&unit, instance.Get()));
        unit.MakeCrew();
        if (kind == EntityType::kSubmarine) {
            EXPECT_EQ(unit.CrewFigureCount(), 0);
        } else {
            // "Nobody" has no model: the two sailors remain, in key order.
            ASSERT_EQ(unit.CrewFigureCount(), 2);
            for (int32_t i = 0; i < 2; ++i)
                EXPECT_EQ(unit.CrewFigureNode(i)->GetParent(), instance->GetRootNode()) << i;
            // Made again, the figures are not doubled.
            unit.MakeCrew();
            EXPECT_EQ(unit.CrewFigureCount(), 2);
        }
        // The model going lets the figures go first; then its own tree goes, as a unit's does.
        const cRefPtr<c3dNode> first(unit.CrewFigureNode(0));
        unit.SetEntityModel(nullptr);
        EXPECT_EQ(unit.CrewFigureCount(), 0);
        if (first) {
            EXPECT_TRUE(first->IsReleased());
        }
        instance->GetRootNode()->Detach();
    }
    MSoldierClass::ClearAll();
}
