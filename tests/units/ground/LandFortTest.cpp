#include "units/ground/LandFort.h"

#include "bindings/BindingGame.h"
#include "core/text/TextLexer.h"
#include "environment/Effect.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectRegistry.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/GroundMsgs.h"
#include "physics/dynamics/Body.h"
#include "physics/shapes/Shape.h"
#include "render/Material.h"
#include "scene/3dNode.h"
#include "scene/3dObject.h"
#include "scene/resources/MeshResource.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "scene/resources/SceneGeometryResource.h"
#include "script/proptree/PropTree.h"
#include "support/GameScript.h"
#include "support/ModelFiles.h"
#include "support/ScriptFolder.h"
#include "units/Stationary.h"
#include "units/UnitOrderType.h"
#include "units/classes/IdReplacementTable.h"
#include "units/classes/LandFortClass.h"
#include "units/classes/StationaryClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/devices/Device.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/ground/LandVehicle.h"
#include "units/naval/Shipyard.h"
#include "units/naval/Submarine.h"
#include "units/naval/WeaponGameUnit.h"
#include "units/net/NetEntity.h"
#include "world/DecalManager.h"
#include "world/SpatialGrid.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/HitRecord.h"
#include "world/scene/EntityModel.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Forts of a plain class and of a fortress class, each with two mounts of DeviceClass[1].
class LandFortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearDeviceClasses();
        ASSERT_TRUE(script.Run("VehicleClass = {[11] = {Type = 'LandFort'},\n"
                               "  [12] = {Type = 'landfort', Fortress = true},\n"
                               "  [13] = {Type = 'LandFort', Fortress = 'yes'},\n"
                               "  [14] = {Type = 'LandFort', HP = 300, Armour = 8, DamageModelChangeDelay = 2.5},\n"
                               "  [15] = {Type = 'LandFort', DamageModelChangeDelay = 'soon'}}\n"
                               "DeviceClass = {[1] = {Type = 'Catapult'}}"));
        deviceClass = GetDeviceClass(1, false);
        ASSERT_NE(deviceClass, nullptr);
    }
    void TearDown() override {
        forts.clear();
        deviceClass->Release();
        ClearDeviceClasses();
        ResetVehicleClasses();
        GetEffectRegistry()->Clear();
    }

    MLandFort* MakeFort(int32_t classIndex) {
        MVehicleClass* fortClass = GetVehicleClass(classIndex, false);
        EXPECT_NE(dynamic_cast<MLandFortClass*>(fortClass), nullptr);
        if (!fortClass) return nullptr;
        std::unique_ptr<SEntity> made = fortClass->CreateInstance(0);
        auto* fort = dynamic_cast<MLandFort*>(made.get());
        EXPECT_NE(fort, nullptr);
        if (!fort) return nullptr;
        made.release();
        forts.emplace_back(fort);
        fort->active = true;
        for (int32_t i = 0; i < 2; ++i)
            deviceClass->CreateEntity(0).release()->SetParent(fort);
        return fort;
    }

    // The mount dies in combat, as the processing pass runs it.
    static void Destroy(SEntity* mount, int32_t reason = KillReason::kHarm) {
        mount->killReason = reason;
        mount->deadMeat = mount->killed = true;
        mount->OnDeath();
    }

    cScriptErrorCapture errors;
    cGameScript script;
    MDeviceClass* deviceClass = nullptr;
    std::vector<std::unique_ptr<MLandFort>> forts;
};

TEST_F(LandFortTest, AFortAnswersItsKindAndCategory) {
    MLandFort* fort = MakeFort(11);
    ASSERT_NE(fort, nullptr);
    for (int32_t code : {0, 1, 2, 4, 5, 27})
        EXPECT_TRUE(fort->IsType(code)) << code;
    EXPECT_FALSE(fort->IsType(6));
    EXPECT_EQ(fort->GetCategory(), 15);
    EXPECT_FALSE(fort->IsFortress());
    // The scene's template gets a fort of the class.
    MVehicleClass* fortClass = GetVehicleClass(12, false);
    std::unique_ptr<SEntity> placed(fortClass->CreateUnit());
    auto* placedFort = dynamic_cast<MLandFort*>(placed.get());
    ASSERT_NE(placedFort, nullptr);
    EXPECT_EQ(placedFort->VehicleClass(), fortClass);
    EXPECT_TRUE(placedFort->IsFortress());
}

TEST_F(LandFortTest, TheLastMountLostInCombatBringsTheFortDown) {
    struct sCase {
        const char* what;
        int32_t classIndex;
        int32_t reason;
        bool falls;
    };
    const sCase cases[] = {
        {"a plain fort", 11, KillReason::kHarm, true},
        {"a fortress keeps fighting", 12, KillReason::kHarm, false},
        {"\"Fortress\" that is no boolean counts as clear", 13, KillReason::kHarm, true},
        {"mounts removed without harm give no notice", 11, KillReason::kSoft, false},
    };
    for (const sCase& c : cases) {
        MLandFort* fort = MakeFort(c.classIndex);
        ASSERT_NE(fort, nullptr) << c.what;
        Destroy(fort->firstChild, c.reason);
        EXPECT_FALSE(fort->killed) << c.what;
        Destroy(fort->firstChild->nextSibling, c.reason);
        EXPECT_EQ(fort->killed, c.falls) << c.what;
        if (c.falls) {
            EXPECT_EQ(fort->killReason, KillReason::kHarm) << c.what;
        }
    }
}

TEST_F(LandFortTest, AStationaryFortIsAPropOfItsClass) {
    auto* fortClass = dynamic_cast<MLandFortClass*>(GetVehicleClass(14, false));
    ASSERT_NE(fortClass, nullptr);
    std::unique_ptr<MStationary> prop(fortClass->CreateStationary());
    EXPECT_EQ(prop->hitPoints, 300.0f);
    EXPECT_EQ(prop->armour, 8.0f);
    EXPECT_EQ(prop->variantDelay, 2.5f);
    EXPECT_EQ(prop->fakeExplosionGroup, -1);
    EXPECT_TRUE(prop->IsType(MStationary::kTypeCode));
    // A delay that is no number reads 0.
    auto* other = dynamic_cast<MLandFortClass*>(GetVehicleClass(15, false));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->damageModelChangeDelay, 0.0f);
}

TEST_F(LandFortTest, ADeadFortIgnoresTheNotice) {
    MLandFort* fort = MakeFort(11);
    ASSERT_NE(fort, nullptr);
    fort->deadMeat = true;
    Destroy(fort->firstChild);
    Destroy(fort->firstChild->nextSibling);
    EXPECT_FALSE(fort->killed);
}

} // namespace

// --- Forts in a world: effects, the group, orders and messages ---

namespace {

// Class 31 burns (one fire entry, smoke, two secondary explosions) and has two explosion points;
// class 32 names no effect at all.
class LandFortWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Run(
            "Effects = {[1] = {Name = 'Blast', Q = {Type = 'Flare'}}, [2] = {Name = 'Smoke', Q = {Type = 'Flare'}},\n"
            "  [3] = {Name = 'Fire', Q = {Type = 'Flare'}}, [4] = {Name = 'Pop', Q = {Type = 'Flare'}},\n"
            "  [5] = {Name = 'Bang', Q = {Type = 'Flare'}}}\n"
            "VehicleClass = {[31] = {Type = 'LandFort', HP = 200, ExplosionEfx = 'Blast', SmokeFireEfx = {'Smoke'},\n"
            "    DamageSmokeEfx = 3, SmokeFireChanceMul = 1, SmokeFireDurationMin = 5, SmokeFireDurationMax = 5,\n"
            "    SecondaryExplosionEfx = {'Pop', 'Bang'}, SecondaryExplosionChanceMul = 50},\n"
            "  [32] = {Type = 'LandFort', HP = 200}}"));
        GetEffectLibrary()->ForgetNames();
        fortClass = dynamic_cast<MLandFortClass*>(GetVehicleClass(31, false));
        ASSERT_NE(fortClass, nullptr);
        fortClass->fakeExplosionPoints = {{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}};
        SetWorldTime(5.0f);
    }
    void TearDown() override {
        // The forts let their effects go before the registry drops the rest.
        game.game.world.worldObjects.reset();
        GetEffectRegistry()->Clear();
        GetEffectLibrary()->ForgetNames();
        ResetVehicleClasses();
    }

    MLandFort* Fort(int32_t classIndex, const char* name, int32_t party = 0) {
        std::unique_ptr<SEntity> made = GetVehicleClass(classIndex, false)->CreateInstance(0);
        auto* fort = game.Adopt(static_cast<MLandFort*>(made.release()), name, MLandFort::kTypeCode, {});
        fort->party = party;
        return fort;
    }
    // The definitions as the classes hold them (the look-up's own reference goes at once).
    static cEffectDef* Named(const char* name) {
        cRefPtr<cEffectDef> def;
        def.Attach(GetEffectByName(cString(name), false));
        return def.Get();
    }
    static cEffectDef* WithId(int32_t id) {
        cRefPtr<cEffectDef> def;
        def.Attach(GetEffectById(id, false));
        return def.Get();
    }
    // The effect registered last.
    static cEffect* Newest() {
        cEffectRegistry* effects = GetEffectRegistry();
        return effects->EffectCount() ? effects->EffectAt(effects->EffectCount() - 1) : nullptr;
    }

    cBindingGame game;
    MLandFortClass* fortClass = nullptr;
};

} // namespace

TEST_F(LandFortWorldTest, TheClassReadsItsKeysWithTheirDefaults) {
    EXPECT_NE(fortClass->explosionEffect.Get(), nullptr);
    EXPECT_EQ(fortClass->smokeFireEffect.Get(), Named("Smoke"));
    // A whole "DamageSmokeEfx" is the one fire entry.
    ASSERT_EQ(fortClass->fireEffects.size(), 1u);
    EXPECT_EQ(fortClass->fireEffects[0].Get(), WithId(3));
    ASSERT_EQ(fortClass->secondaryExplosionEffects.size(), 2u);
    EXPECT_EQ(fortClass->secondaryExplosionEffects[1].Get(), Named("Bang"));
    EXPECT_EQ(fortClass->smokeFireDurationMax, 5.0f);
    EXPECT_EQ(fortClass->secondaryExplosionChanceMul, 50.0f);
    EXPECT_EQ(fortClass->FirePoint().y, 2.0f);

    ASSERT_TRUE(
        game.Run("VehicleClass[33] = {Type = 'LandFort', SmokeFireEfx = {'Smoke', 'Fire'},\n"
                 "  DamageSmokeEfx = 'Fire', SmokeFireChanceMul = 'high', CapturePost = true,\n"
                 "  FakedType = 'Destroyer', MapIcon = 4, Fortress = 1}\n"
                 "VehicleClass[34] = {Type = 'LandFort', FakedType = 'Castle', MapIcon = 'x', CapturePost = 1}"));
    auto* other = dynamic_cast<MLandFortClass*>(GetVehicleClass(33, false));
    ASSERT_NE(other, nullptr);
    // A text "DamageSmokeEfx" leaves the smoke as the fire entry; only the first smoke name counts.
    ASSERT_EQ(other->fireEffects.size(), 1u);
    EXPECT_EQ(other->fireEffects[0].Get(), Named("Smoke"));
    EXPECT_EQ(other->smokeFireChanceMul, 0.0f);
    EXPECT_TRUE(other->capturePost);
    EXPECT_EQ(other->fakedType, 7);
    EXPECT_EQ(other->mapIcon, 4);
    EXPECT_FALSE(other->fortress);
    auto* plain = dynamic_cast<MLandFortClass*>(GetVehicleClass(34, false));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->fakedType, 27);
    EXPECT_EQ(plain->mapIcon, 0);
    EXPECT_FALSE(plain->capturePost);
    ASSERT_EQ(plain->fireEffects.size(), 1u);
    EXPECT_EQ(plain->fireEffects[0].Get(), nullptr);
    EXPECT_TRUE(plain->secondaryExplosionEffects.empty());
}

TEST_F(LandFortWorldTest, TheRulesOfFireAndSecondaryExplosions) {
    struct sFire {
        float maxHp, hp, amount, mul, chance;
    };
    // (max - hp) / max x amount / max x mul x 10.
    const sFire fires[] = {{100, 100, 10, 1, 0.0f},
                           {100, 50, 10, 1, 0.5f},
                           {200, 50, 20, 2, 1.5f},
                           {100, 80, 30, 0.5f, 0.3f},
                           {0, 0, 10, 1, 0.0f}};
    for (const sFire& c : fires)
        EXPECT_FLOAT_EQ(MLandFort::FireChance(c.maxHp, c.hp, c.amount, c.mul), c.chance) << c.hp << " " << c.amount;
    struct sSecondary {
        float maxHp, hp, mul, chance;
    };
    // min(1, (max - hp) / max) x mul x 0.01.
    const sSecondary secondaries[] = {
        {100, 50, 1, 0.005f}, {100, -50, 2, 0.02f}, {100, 100, 50, 0.0f}, {400, 100, 4, 0.03f}, {0, 0, 5, 0.0f}};
    for (const sSecondary& c : secondaries)
        EXPECT_FLOAT_EQ(MLandFort::SecondaryExplosionChance(c.maxHp, c.hp, c.mul), c.chance) << c.hp;
    struct sIndex {
        float draw;
        int32_t count, index;
    };
    // A draw of exactly the count stays on the last point; no points give 0.
    const sIndex indices[] = {{3.0f, 3, 2}, {2.9f, 3, 2}, {1.2f, 3, 1}, {0.4f, 3, 0}, {0.7f, 0, 0}};
    for (const sIndex& c : indices)
        EXPECT_EQ(MLandFort::ExplosionPointIndex(c.draw, c.count), c.index) << c.draw << " of " << c.count;
    EXPECT_EQ(MLandFort::BurnTimeAfterExplosion(30.0f, 5.0f), -1.0f);
    EXPECT_EQ(MLandFort::BurnTimeAfterExplosion(30.0f, 15.0f), -1.0f);
    EXPECT_EQ(MLandFort::BurnTimeAfterExplosion(2.0f, 5.0f), -3.0f);
    EXPECT_EQ(MLandFort::BurnTimeAfterExplosion(2.0f, 15.0f), -13.0f);
}

TEST_F(LandFortWorldTest, FireAndSmokeExcludeEachOtherAndAFireIsNeverShortened) {
    MLandFort* fort = Fort(31, "fort");
    const float nine = 9.0f;
    struct sStep {
        const char* what;
        int32_t kind;
        float duration;
        bool fire, smoke;
        float timeLeft;
    };
    const sStep steps[] = {
        {"kind 1 names no fire entry: ignored", 1, 4.0f, false, false, 0.0f},
        {"kind 7 starts the smoke", 7, 12.0f, false, true, 12.0f},
        {"kind 0 stops it for the fire", 0, nine, true, false, nine},
        {"a running fire keeps its time", 0, 30.0f, true, false, nine},
        {"smoke replaces the fire", 7, 6.0f, false, true, 6.0f},
    };
    for (const sStep& s : steps) {
        fort->ApplyTimedEffect(s.kind, s.duration);
        EXPECT_EQ(fort->FireEffect() != nullptr, s.fire) << s.what;
        EXPECT_EQ(fort->SmokeEffect() != nullptr, s.smoke) << s.what;
        EXPECT_EQ(fort->effectTimeLeft, s.timeLeft) << s.what;
    }
    // The class burns 5 s: a new roll lengthens a shorter fire and leaves a longer one.
    fort->ApplyTimedEffect(0, 1.0f);
    fort->StartFire();
    EXPECT_EQ(fort->effectTimeLeft, 5.0f);
    fort->effectTimeLeft = 8.0f;
    fort->StartFire();
    EXPECT_EQ(fort->effectTimeLeft, 8.0f);
    // The timer runs out: the fire goes, the burn time has grown.
    fort->burnTime = 0.0f;
    fort->SetHP(fort->maxHP);
    fort->Update(8.5f);
    EXPECT_EQ(fort->FireEffect(), nullptr);
    EXPECT_EQ(fort->burnTime, 8.5f);

    // Without any effect nothing starts and nothing is sent.
    MLandFort* bare = Fort(32, "bare");
    const int32_t posted = MNetEntity::postedMessages.Count();
    bare->StartFire();
    bare->StartSmoke();
    bare->ApplyTimedEffect(0, 5.0f);
    EXPECT_EQ(bare->FireEffect(), nullptr);
    EXPECT_EQ(bare->SmokeEffect(), nullptr);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted);
}

TEST_F(LandFortWorldTest, ExplosionMessagesPlayAtTheirPointAndOutOfRangeIndicesAreIgnored) {
    MLandFort* fort = Fort(31, "fort");
    cEffectRegistry* effects = GetEffectRegistry();
    struct sCase {
        uint32_t effect, point;
        bool plays;
        float x;
    };
    // Two effects and two points: point 0 stays at the origin on a receiver.
    const sCase cases[] = {{1, 1, true, 4.0f},  {0, 0, true, 0.0f},  {0, 7, false, 0.0f},
                           {0, 2, false, 0.0f}, {2, 1, false, 0.0f}, {7, 0, false, 0.0f}};
    for (const sCase& c : cases) {
        MLandFortEffectMsg message;
        message.hasValue = false;
        message.effect = c.effect;
        message.small = c.point;
        const int32_t before = effects->EffectCount();
        EXPECT_TRUE(fort->HandleMessage(message));
        EXPECT_EQ(effects->EffectCount(), before + (c.plays ? 1 : 0)) << c.effect << " at " << c.point;
        if (c.plays) {
            EXPECT_EQ(Newest()->Definition(), fortClass->secondaryExplosionEffects[c.effect].Get());
            EXPECT_EQ(Newest()->LocalMatrix().Translation().x, c.x) << c.point;
        }
    }
    // A valued message is a fire or smoke.
    MLandFortEffectMsg smoke;
    smoke.hasValue = true;
    smoke.effect = 7;
    smoke.value = 20.0f;
    EXPECT_TRUE(fort->HandleMessage(smoke));
    EXPECT_NE(fort->SmokeEffect(), nullptr);
    EXPECT_EQ(fort->effectTimeLeft, 20.0f);
}

TEST_F(LandFortWorldTest, ABurningFortThrowsSecondaryExplosionsOnlyWhileAlive) {
    // Chance min(1, 190/200) x 50 x 0.01 = 0.475 a frame: many frames bring one.
    MLandFort* fort = Fort(31, "fort");
    fort->SetHP(10.0f);
    fort->ApplyTimedEffect(0, 1000.0f);
    fort->burnTime = 30.0f;
    cEffectRegistry* effects = GetEffectRegistry();
    const int32_t before = effects->EffectCount();
    for (int32_t frame = 0; frame < 60 && fort->burnTime > 0.0f; ++frame)
        fort->Update(0.001f);
    ASSERT_EQ(effects->EffectCount(), before + 1);
    const cVector3 at = Newest()->LocalMatrix().Translation();
    EXPECT_TRUE(at.x == 1.0f || at.x == 4.0f) << at.x;
    // After an explosion at 30 s burning the pause takes it to -1.
    EXPECT_NEAR(fort->burnTime, -1.0f, 0.01f);

    // Dead, it throws none however long it burns.
    MLandFort* dead = Fort(31, "dead");
    dead->SetHP(10.0f);
    dead->ApplyTimedEffect(0, 1000.0f);
    dead->burnTime = 30.0f;
    dead->deadMeat = true;
    const int32_t held = effects->EffectCount();
    for (int32_t frame = 0; frame < 60; ++frame)
        dead->Update(0.001f);
    EXPECT_EQ(effects->EffectCount(), held);
}

TEST_F(LandFortWorldTest, TheGroupTakesEveryHitAndDiesWithItsFort) {
    auto* field = game.Adopt(new MVehicle(), "field", 69, {});
    field->party = 1;
    field->maxHP = field->hp = 5000.0f;
    MLandFort* fort = Fort(32, "hangar", 2);
    fort->SetHP(150.0f);
    fort->SetGroup(field, 3);
    // The fort had no side: it takes the field's; the field takes the fort's hit points.
    EXPECT_EQ(fort->party, 1);
    EXPECT_EQ(field->maxHP, 200.0f);
    EXPECT_EQ(field->hp, 150.0f);
    EXPECT_EQ(fort->GetMainUnit(), field);
    EXPECT_TRUE(fort->IsSectionOf(69));
    EXPECT_FALSE(fort->IsSectionOf(70));
    EXPECT_FALSE(fort->IsStandalone());
    fort->TakeDamage(40.0f);
    EXPECT_EQ(fort->hp, 110.0f);
    EXPECT_EQ(field->hp, 110.0f);
    // A sided field keeps its side, the fort keeps its own.
    auto* yard = game.Adopt(new MVehicle(), "yard", 70, {});
    yard->party = 0;
    MLandFort* sided = Fort(32, "sided", 1);
    sided->SetGroup(yard, 0);
    EXPECT_EQ(sided->party, 1);
    EXPECT_EQ(yard->party, 0);

    fort->killReason = KillReason::kHarm;
    fort->OnKilled();
    EXPECT_EQ(field->hp, 0.0f);
    EXPECT_TRUE(field->killed);
    // Dead within the world's first second, or not by damage, the group is spared.
    auto* spared = game.Adopt(new MVehicle(), "spared", 69, {});
    spared->maxHP = spared->hp = 500.0f;
    MLandFort* early = Fort(32, "early");
    early->SetGroup(spared, 0);
    SetWorldTime(0.5f);
    early->killReason = KillReason::kHarm;
    early->OnKilled();
    EXPECT_EQ(spared->hp, 200.0f);
    SetWorldTime(5.0f);
    MLandFort* sold = Fort(32, "sold");
    sold->SetGroup(spared, 1);
    sold->killReason = KillReason::kSoft;
    sold->OnKilled();
    EXPECT_EQ(spared->hp, 200.0f);
}

// The hangars a scene yard names become its body: they take its side, hand it their hit points and
// report their destruction, so that the yard is lost with the last of them even when the blow
// itself could not bring it down (here it is invincible).
TEST_F(LandFortWorldTest, AYardIsLostWithTheLastOfItsHangars) {
    MLandFort* first = Fort(32, "hangar A", 2);
    MLandFort* second = Fort(32, "hangar B", 2);
    second->SetHP(120.0f);
    MShipyard yard;
    yard.party = 1;
    yard.world = game.game.world.worldObjects.get();
    CPropTree properties;
    for (const char* name : {"A", "B"}) {
        const std::string text = std::string("{ Object = S \"hangar ") + name + "\"; }";
        auto hangar = std::make_unique<CPropTree>();
        cTextLexer lexer(text.c_str(), static_cast<int32_t>(text.size()), "{}=:()");
        ASSERT_TRUE(hangar->Parse(lexer, false, nullptr));
        properties.SetTree(name[0] == 'A' ? "Hangar 1" : "Hangar 2", std::move(hangar));
    }
    yard.ReadHangarsAndSlots(properties);
    ASSERT_EQ(yard.hangars.size(), 2u);
    EXPECT_EQ(first->GetMainUnit(), &yard);
    EXPECT_EQ(second->GetMainUnit(), &yard);
    EXPECT_EQ(first->party, 1);
    // The hit points of the hangar named last.
    EXPECT_EQ(yard.maxHP, 200.0f);
    EXPECT_EQ(yard.hp, 120.0f);

    yard.active = true;
    yard.invincible = 1.0f;
    first->killReason = KillReason::kHarm;
    first->OnKilled();
    EXPECT_FALSE(yard.killed) << "one hangar still stands";
    second->killReason = KillReason::kHarm;
    second->OnKilled();
    EXPECT_TRUE(yard.killed);
    yard.world = nullptr;
}

TEST_F(LandFortWorldTest, AFortDyingInFlamesExplodesAndSmokesInstead) {
    MLandFort* fort = Fort(31, "fort");
    fort->ApplyTimedEffect(0, 100.0f);
    ASSERT_NE(fort->FireEffect(), nullptr);
    const int32_t before = GetEffectRegistry()->EffectCount();
    fort->killReason = KillReason::kHarm;
    fort->OnKilled();
    EXPECT_EQ(fort->FireEffect(), nullptr);
    ASSERT_NE(fort->SmokeEffect(), nullptr);
    EXPECT_EQ(fort->effectTimeLeft, 5.0f);
    // The death explosion and the smoke are new; the fire plays out.
    EXPECT_EQ(GetEffectRegistry()->EffectCount(), before + 2);
}

TEST_F(LandFortWorldTest, OrdersAndTheirTargets) {
    UnitOrderType setTarget("settarget", 0, true);
    UnitOrderType clearOrders("clearorders", 0, false);
    MLandFort* fort = Fort(32, "fort", 0);
    auto* enemy = game.Adopt(new MLandVehicle(), "enemy", MLandVehicle::kTypeCode, {});
    enemy->party = 1;
    auto* neutral = game.Adopt(new MLandVehicle(), "neutral", MLandVehicle::kTypeCode, {});
    neutral->party = 2;
    auto* friendly = game.Adopt(new MLandVehicle(), "friendly", MLandVehicle::kTypeCode, {});
    friendly->party = 0;
    auto* wreck = game.Adopt(new MLandVehicle(), "wreck", MLandVehicle::kTypeCode, {});
    wreck->party = 1;
    wreck->deadMeat = true;
    SGameEntity* hut = game.Add("hut");
    hut->party = 1;
    // Submarines of the other side: the surface band ends at (-2 - 40) / 3 = -14.
    auto submarineAt = [&](const char* name, float y) {
        auto* boat = game.Adopt(new MSubmarine(), name, MSubmarine::kTypeCode, {0.0f, y, 0.0f});
        boat->party = 1;
        boat->depthHeights = {-2.0f, -40.0f, -80.0f, -120.0f};
        return boat;
    };
    MSubmarine* surfaced = submarineAt("surfaced", -13.0f);
    MSubmarine* submerged = submarineAt("submerged", -15.0f);
    struct sCase {
        const char* order;
        SEntity* target;
        bool accepted;
    };
    const sCase cases[] = {
        {"SETTARGET", enemy, true},     {"settarget", neutral, true},    {"settarget", friendly, false},
        {"settarget", wreck, false},    {"settarget", hut, false},       {"settarget", nullptr, false},
        {"ClearOrders", nullptr, true}, {"follow", enemy, false},        {nullptr, nullptr, false},
        {"settarget", surfaced, true},  {"settarget", submerged, false},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(fort->AcceptsOrderOn(c.order, c.target), c.accepted)
            << (c.order ? c.order : "null") << " on " << (c.target ? c.target->GetName() : "nothing");

    ASSERT_NE(fort->GetGameUnit(), nullptr);
    fort->ExecuteOrder("settarget", enemy);
    EXPECT_EQ(fort->GetGameUnit()->GetFireTarget(), enemy);
    EXPECT_TRUE(fort->GetGameUnit()->FireTargetIsPrimary());
    fort->ExecuteOrder("cleartarget", nullptr);
    EXPECT_EQ(fort->GetGameUnit()->GetFireTarget(), nullptr);
}

TEST_F(LandFortWorldTest, TheCreationMessageTakesOnlyAnInstallationAsGroup) {
    auto* field = game.Adopt(new MVehicle(), "field", 69, {});
    auto* ship = game.Adopt(new MVehicle(), "ship", 6, {});
    MLandFort* fort = Fort(32, "fort");
    fort->SetGroup(field, 2);
    MLandFortCreateMsg sent;
    fort->FillCreateMessage(sent);
    EXPECT_TRUE(sent.extra.hasEntity);
    EXPECT_EQ(sent.extra.entityId, field->Id());
    struct sCase {
        bool present;
        uint16_t id;
        SEntity* group;
    };
    const sCase cases[] = {{true, static_cast<uint16_t>(field->Id()), field},
                           {true, static_cast<uint16_t>(ship->Id()), nullptr},
                           {true, 8000, nullptr},
                           {false, static_cast<uint16_t>(field->Id()), nullptr}};
    for (const sCase& c : cases) {
        MLandFort* copy = Fort(32, "copy");
        MLandFortCreateMsg message;
        message.extra.hasEntity = c.present;
        message.extra.entityId = c.id;
        copy->ApplyCreateMessage(message);
        EXPECT_EQ(copy->Group(), c.group) << c.id;
    }
}

namespace {

// A definition whose shaders declare "cShadowFactor" and nothing else.
class cShadowFactorDefinition : public cShaderDefinition {
public:
    cMaterialConstantBinding* SetConstantHandler(cMaterial* material, cMaterialConstantBinding* binding,
                                                 const cString& name, const float* data, int32_t count,
                                                 bool isMatrix) override {
        if (!name.EqualsNoCase("cShadowFactor")) return binding;
        if (!binding) binding = material->AddConstantBinding();
        if (!binding) return nullptr;
        binding->name = name;
        binding->data = data;
        binding->count = count;
        binding->isMatrix = isMatrix;
        return binding;
    }
};

// Every material of every mesh below the node, node first.
void CollectMaterials(c3dNode* node, std::vector<cMaterial*>& out) {
    if (auto* object = ClassCast<c3dObject>(node); object && object->HasMesh())
        for (int32_t i = 0; i < object->GetMesh()->GetSubsetCount(); ++i)
            out.push_back(object->GetMesh()->GetSubset(i)->GetMaterial());
    for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        CollectMaterials(child, out);
}

// The material's own "cShadowFactor" (all four floats must agree), or -1 without one.
float ShadowFactorOf(const cMaterial* material) {
    const float* own = material ? material->FindOwnConstant("cShadowFactor") : nullptr;
    if (!own) return -1.0f;
    EXPECT_TRUE(own[0] == own[3] && own[1] == own[3] && own[2] == own[3]);
    return own[3];
}

// A drawable whose mesh has one subset per material.
c3dObject* Drawable(const char* name, std::vector<cRefPtr<cMaterial>> materials, c3dNode* parent) {
    cRefPtr<cMesh> mesh;
    mesh.Attach(new cMesh);
    for (const cRefPtr<cMaterial>& material : materials) {
        cRefPtr<cMeshSubset> subset;
        subset.Attach(CreateDrawBatch());
        subset->SetMaterial(material.Get());
        mesh->AddSubset(subset.Get());
    }
    auto* object = new c3dObject(cString(name));
    object->SetMesh(0, mesh.Get());
    if (parent) object->SetParent(parent);
    return object;
}

} // namespace

TEST(LandFortShadowFactor, EveryMaterialBelowTheNodeBindsTheValueInFloatsOfItsOwn) {
    cRefPtr<cShadowFactorDefinition> definition;
    definition.Attach(new cShadowFactorDefinition);
    const auto material = [&definition] {
        cRefPtr<cMaterial> made;
        made.Attach(new cMaterial(definition.Get()));
        return made;
    };
    c3dObject* root = Drawable("root", {material(), material()}, nullptr);
    auto* plain = new c3dNode(cString("plain"));
    plain->SetParent(root);
    c3dObject* deep = Drawable("deep", {material()}, plain);
    c3dObject* aside = Drawable("aside", {material()}, nullptr);
    MLandFort::SetShadowFactor(root, 0.4f);
    std::vector<cMaterial*> below;
    CollectMaterials(root, below);
    ASSERT_EQ(below.size(), 3u);
    for (const cMaterial* m : below)
        EXPECT_EQ(ShadowFactorOf(m), 0.4f);
    EXPECT_EQ(ShadowFactorOf(aside->GetMesh()->GetSubset(0)->GetMaterial()), -1.0f);
    // From the middle of the tree down only; the same binding takes the new value.
    MLandFort::SetShadowFactor(plain, 0.9f);
    EXPECT_EQ(ShadowFactorOf(deep->GetMesh()->GetSubset(0)->GetMaterial()), 0.9f);
    EXPECT_EQ(ShadowFactorOf(below[0]), 0.4f);
    EXPECT_EQ(deep->GetMesh()->GetSubset(0)->GetMaterial()->GetConstantBindingCount(), 1);
    MLandFort::SetShadowFactor(nullptr, 1.0f);
    root->ReleaseTree();
    aside->ReleaseTree();
}

TEST(LandFortModel, EachFortOfTheModelKeepsItsOwnShadowFactorAndStandsOnTheModelsParts) {
    // The coastal fort's model as the model builder writes it.
    cModelFolder files;
    const std::vector<uint8_t> model = BuildCoastFort();
    files.folder.Write("units/fort/coastfort.mmod", std::string(model.begin(), model.end()));
    cBindingGame game;
    ASSERT_TRUE(game.Run("VehicleClass = {[41] = {Type = 'LandFort', HP = 500, Mesh = 'units/fort/coastfort.mmod'}}"));
    auto* fortClass = dynamic_cast<MLandFortClass*>(GetVehicleClass(41, false));
    ASSERT_NE(fortClass, nullptr);
    cSceneGeometryResource* resource = fortClass->Model();
    ASSERT_NE(resource, nullptr);
    // The model's points: the fire at the first "fakeexplosion", three explosion places.
    ASSERT_EQ(fortClass->ExplosionPoints().size(), 3u);
    EXPECT_EQ(fortClass->FirePoint(), (cVector3{0.0f, 6.5f, -4.0f}));
    // The model's materials draw with shaders that read the factor.
    cRefPtr<cShadowFactorDefinition> definition;
    definition.Attach(new cShadowFactorDefinition);
    int32_t materials = 0;
    for (cSceneResource* part : resource->Resources())
        if (auto* mesh = ClassCast<cRenderMeshResource>(part); mesh && mesh->GetMesh())
            for (int32_t i = 0; i < mesh->GetMesh()->GetSubsetCount(); ++i, ++materials)
                mesh->GetMesh()->GetSubset(i)->GetMaterial()->SetShaderDefinition(definition.Get());
    ASSERT_GT(materials, 0);

    const auto place = [&game](const char* name, float factor, const cVector3& at) {
        std::unique_ptr<SEntity> made = GetVehicleClass(41, false)->CreateInstance(0);
        auto* fort = static_cast<MLandFort*>(made.release());
        auto tree = std::make_unique<CPropTree>();
        if (factor >= 0.0f) tree->SetFloat("XStaticShadowFactor", factor);
        fort->SetPropertySource(std::make_unique<SEntityPropertySource>(std::move(tree)));
        return game.Adopt(fort, name, MLandFort::kTypeCode, at);
    };
    MLandFort* west = place("west", 0.3f, {-100.0f, 10.0f, 0.0f});
    MLandFort* east = place("east", 0.7f, {100.0f, 10.0f, 0.0f});
    MLandFort* plain = place("plain", -1.0f, {0.0f, 10.0f, 300.0f});
    const auto factors = [](MLandFort* fort) {
        std::vector<cMaterial*> found;
        CollectMaterials(fort->EntityModel()->Resource()->GetRootNode(), found);
        std::vector<float> values;
        for (const cMaterial* m : found)
            values.push_back(ShadowFactorOf(m));
        return values;
    };
    EXPECT_EQ(west->staticShadowFactor, 0.3f);
    EXPECT_EQ(factors(west), std::vector<float>(static_cast<size_t>(materials), 0.3f));
    EXPECT_EQ(factors(east), std::vector<float>(static_cast<size_t>(materials), 0.7f));
    EXPECT_EQ(factors(plain), std::vector<float>(static_cast<size_t>(materials), -1.0f));

    // One static body per fort, a convex shape per collision part of the model at the part's
    // centre: the bunker and the command post on its roof.
    for (MLandFort* fort : {west, east}) {
        Dyn::Body* body = fort->Body();
        ASSERT_NE(body, nullptr) << fort->GetName();
        EXPECT_TRUE(body->IsStatic());
        EXPECT_EQ(body->GetUserData(), fort);
        EXPECT_EQ(body->GetPosition().x, fort->GetWorldPosition().x);
        std::vector<Dyn::Vec3> centres;
        for (const Dyn::Shape* shape = body->GetShape(); shape; shape = shape->Next()) {
            EXPECT_EQ(shape->GetKind(), Dyn::kShapeConvexMesh);
            centres.push_back(shape->GetLocalPose().translation);
        }
        ASSERT_EQ(centres.size(), 2u);
        // The body lists its shapes in an order of its own: lowest first here.
        std::sort(centres.begin(), centres.end(), [](const Dyn::Vec3& a, const Dyn::Vec3& b) { return a.y < b.y; });
        EXPECT_EQ(centres[0].y, 1.5f);
        EXPECT_EQ(centres[1].y, 5.0f);
        EXPECT_EQ(centres[1].z, -4.0f);
    }
    game.game.world.worldObjects.reset();
    ResetVehicleClasses();
}

TEST(StationaryModel, EachPropOfTheModelKeepsItsOwnShadowFactorAndStandsOnItsParts) {
    // The hut as the model builder writes it.
    cModelFolder files;
    for (const auto& [name, bytes] : BuildPropModels())
        files.folder.Write(name, std::string(bytes.begin(), bytes.end()));
    cBindingGame game;
    MStationaryClass::ClearRegistry();
    ASSERT_TRUE(game.Run("StationaryClass = {Hut = {HPBlack = 80, Mesh = 'structures/props/hut.mmod'}}"));
    MStationaryClass* hutClass = MStationaryClass::Get(cString("Hut"));
    ASSERT_NE(hutClass, nullptr);
    ASSERT_TRUE(hutClass->model);
    // The blast shows at the model's "explosion" point, 2 m up in the shed.
    EXPECT_EQ(hutClass->explosionPoint, (cVector3{0.0f, 2.0f, 0.0f}));
    cRefPtr<cShadowFactorDefinition> definition;
    definition.Attach(new cShadowFactorDefinition);
    int32_t materials = 0;
    for (cSceneResource* part : hutClass->model->Resources())
        if (auto* mesh = ClassCast<cRenderMeshResource>(part); mesh && mesh->GetMesh())
            for (int32_t i = 0; i < mesh->GetMesh()->GetSubsetCount(); ++i, ++materials)
                mesh->GetMesh()->GetSubset(i)->GetMaterial()->SetShaderDefinition(definition.Get());
    // The standing shed (its walls, roof and door each a painted material) and its ruin.
    ASSERT_GE(materials, 2);

    const auto place = [&game, hutClass](const char* name, float factor, const cVector3& at) {
        MStationary* object = hutClass->CreateEntity();
        auto tree = std::make_unique<CPropTree>();
        if (factor >= 0.0f) tree->SetFloat("XStaticShadowFactor", factor);
        object->SetPropertySource(std::make_unique<SEntityPropertySource>(std::move(tree)));
        object->SetName(name);
        cMatrix4 local;
        local.SetTranslation(at);
        object->AddToScene(nullptr, game.game.world.worldObjects.get(), local);
        SEntity::InitOne(object, false);
        return object;
    };
    MStationary* west = place("hut_west", 0.25f, {-50.0f, 4.0f, 0.0f});
    MStationary* east = place("hut_east", 0.75f, {50.0f, 4.0f, 0.0f});
    MStationary* plain = place("hut_plain", -1.0f, {0.0f, 4.0f, 80.0f});
    const auto factors = [](MStationary* object) {
        std::vector<cMaterial*> found;
        EXPECT_NE(object->GetSceneNode(), nullptr) << object->GetName();
        if (object->GetSceneNode()) CollectMaterials(object->GetSceneNode(), found);
        std::vector<float> values;
        for (const cMaterial* m : found)
            values.push_back(ShadowFactorOf(m));
        return values;
    };
    EXPECT_EQ(west->staticShadowFactor, 0.25f);
    EXPECT_EQ(plain->staticShadowFactor, 0.0f);
    // Every material of each hut carries its own object's factor.
    const size_t count = static_cast<size_t>(materials);
    EXPECT_EQ(factors(west), std::vector<float>(count, 0.25f));
    EXPECT_EQ(factors(east), std::vector<float>(count, 0.75f));
    EXPECT_EQ(factors(plain), std::vector<float>(count, -1.0f));

    // Standing, the ruin hidden; one static body on the model's one convex part, 1.75 m up.
    for (MStationary* object : {west, east}) {
        ASSERT_NE(object->Model(), nullptr);
        EXPECT_EQ(object->Model()->GetVariantCount(), 2);
        EXPECT_EQ(object->Model()->VariantNodes(1).front()->GetDissolve(), 0.0f);
        Dyn::Body* body = object->Body();
        ASSERT_NE(body, nullptr) << object->GetName();
        EXPECT_TRUE(body->IsStatic());
        EXPECT_EQ(body->GetUserData(), object);
        EXPECT_EQ(body->GetPosition().x, object->GetWorldPosition().x);
        ASSERT_NE(body->GetShape(), nullptr);
        EXPECT_EQ(body->GetShape()->Next(), nullptr);
        EXPECT_EQ(body->GetShape()->GetLocalPose().translation.y, 1.75f);
    }
    game.game.world.worldObjects.reset();
    MStationaryClass::ClearRegistry();
}

TEST(StationaryModel, ADestroyedPropIsStruckOnItsRuinAndItsNodesCarryTheirFlags) {
    // A shed whose standing form and ruin each carry a hit zone: the ruin's box reaches 1 m further
    // out (to x = -4) but only 0.6 m up.
    cModelFolder files;
    files.Write(
        "props/shed.mmod",
        [](cModelWriter& w) {
            w.Begin("Resource");
            w.Mesh("Mesh", FanMesh(4));
            w.Mesh("Mesh", FanMesh(4));
            w.GeomMesh({{"body", 0, {{{0, 1.5f, 0}, {3, 1.5f, 2.5f}}}}});
            w.GeomMesh({{"body", 0, {{{0, 0.3f, 0}, {4, 0.3f, 2.5f}}}}});
            w.End();
            w.Hierarchy(
                {{-1, "shed", {}, {}, 0, {}}, {0, "damage1", {}, {0, 2}, 0, {}}, {0, "damage2", {}, {1, 3}, 0, {}}});
            w.BoundingBox({-4, 0, -2.5f}, {4, 3, 2.5f});
        },
        12);
    cBindingGame game;
    cDecalManager decals;
    MStationaryClass::ClearRegistry();
    ASSERT_TRUE(game.Run("StationaryClass = {Shed = {HPBlack = 50, Mesh = 'props/shed.mmod'}}"));
    MStationaryClass* shedClass = MStationaryClass::Get(cString("Shed"));
    ASSERT_NE(shedClass, nullptr);
    ASSERT_TRUE(shedClass->model);
    const auto place = [&game, shedClass](const char* name, int32_t reflect, float z) {
        MStationary* object = shedClass->CreateEntity();
        auto tree = std::make_unique<CPropTree>();
        if (reflect >= 0) tree->SetBool("XOceanReflect", reflect != 0);
        object->SetPropertySource(std::make_unique<SEntityPropertySource>(std::move(tree)));
        object->SetName(name);
        cMatrix4 local;
        local.SetTranslation({0.0f, 0.0f, z});
        object->AddToScene(nullptr, game.game.world.worldObjects.get(), local);
        SEntity::InitOne(object, false);
        return object;
    };
    MStationary* shed = place("shed", -1, 0.0f);
    MStationary* dry = place("dry", 0, 100.0f);
    MStationary* wet = place("wet", 1, 200.0f);
    // Every node of each tree carries the stationary mark; "XOceanReflect" false takes the whole
    // tree out of the ocean's reflection (value 2), true and no value leave it in.
    const auto masks = [](MStationary* object) {
        std::vector<c3dNode*> nodes{object->GetSceneNode()};
        object->GetSceneNode()->CollectByName(nodes, cString());
        std::vector<uint32_t> found;
        for (const c3dNode* node : nodes)
            found.push_back(node->GetPassMask());
        return found;
    };
    for (MStationary* object : {shed, dry, wet}) {
        ASSERT_NE(object->GetSceneNode(), nullptr);
        const std::vector<uint32_t> found = masks(object);
        ASSERT_GE(found.size(), 3u) << object->GetName();
        const uint32_t expected = object == dry ? (0xfffffu & ~2u) | 0x40000000u : 0xfffffu | 0x40000000u;
        EXPECT_EQ(found, std::vector<uint32_t>(found.size(), expected)) << object->GetName();
        // Its own list of decals.
        EXPECT_NE(object->DecalList(), nullptr) << object->GetName();
    }
    EXPECT_NE(shed->DecalList(), dry->DecalList());

    // Standing, a shot 0.3 m up along x strikes the standing wall at x = -3; destroyed, every damage
    // node is active and the ruin's wall at x = -4 comes first.
    const auto strike = [] {
        HitRecord hit;
        EXPECT_TRUE(GetSpatialGrid()->QuerySegment({-10.0f, 0.3f, 0.0f}, {10.0f, 0.3f, 0.0f}, nullptr, hit));
        return hit.hitPoint.x;
    };
    EXPECT_EQ(shed->Model()->GetShapeCount(), 1);
    EXPECT_FLOAT_EQ(strike(), -3.0f);
    HitRecord blow;
    blow.value = 0;
    blow.damage = 60.0f;
    shed->HandleHit(blow);
    SEntity::ProcessKillsAndRemovals();
    ASSERT_TRUE(shed->deadMeat);
    EXPECT_EQ(shed->Model()->GetShapeCount(), 2);
    EXPECT_FLOAT_EQ(strike(), -4.0f);
    game.game.world.worldObjects.reset();
    MStationaryClass::ClearRegistry();
}
