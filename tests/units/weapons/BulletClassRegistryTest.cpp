// Projectile classes read from the "Bullets" table through the game's real Lua state: the kind
// chosen by "Type", the values and their defaults, what Prepare derives, and the entries that
// name no class.
#include "units/weapons/BulletClassRegistry.h"

#include "support/TestPaths.h"
#include "app/ClassTableSteps.h"
#include "files/FileSystemX86.h"
#include "support/DebugLogCapture.h"
#include "support/GameScript.h"
#include "units/Bullet.h"
#include "units/BulletBase.h"
#include "units/BulletClass.h"
#include "world/entity/Entity.h"
#include "units/weapons/AreaBlast.h"
#include "units/weapons/RocketClass.h"
#include "units/weapons/TorpedoClass.h"
#include "world/DecalManager.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const char* const kBullets =
    "Bullets = {\n"
    "  [1] = {Type = 'Bullet', Name = 'AA 25mm', V0 = 500, Range = 1000, DamageMin = 4, FireChance = 25},\n"
    "  [2] = {Type = 'Bullet', Name = 'Aa gun', V0 = 500},\n"
    "  [3] = {Type = 'Artillery', Name = 'Shell', V0 = 700, Range = 1000, DamageMin = 80, DamageMax = 120,\n"
    "         Blast = {BlastRange = 15, BlastDamageMin = 40}},\n"
    "  [4] = {Type = 'bomb', Name = 'Bomb', FlyTime = 30, Blast = {BlastRange = 25, BlastDamageMin = 100,\n"
    "         BlastDamageMax = 300}},\n"
    "  [5] = {Type = 'Cannonball', Name = 'Nothing'},\n"
    "  [6] = {Type = 'Rocket', Name = 'Rocket', V0 = 80, VMax = 300, Acceleration = 150, IgnitionDelay = 0.5,\n"
    "         Blast = {BlastRange = 12, BlastDamageMin = 60}},\n"
    "  [7] = {Type = 7, Name = {}, V0 = 'fast', DamageMin = true, NoGravity = 1, Blast = 3},\n"
    "  [8] = 'not a table',\n"
    "  [9] = {Type = 'Artillery', Name = 'Heavy', V0 = 900, Range = 4000, DamageMin = 200},\n"
    "  [10] = {Type = 'Artillery', Name = 'No range', V0 = 900, Range = -50},\n"
    "  [11] = {Type = 'Bullet', Name = 'Stalled', V0 = 0, Range = 800},\n"
    "  [12] = {Type = 'Flak', Name = 'Backwards', V0 = -5, Range = 800},\n"
    "  [13] = {Type = 'Artillery', Name = 'Unranged', V0 = 900},\n"
    "}\n";

class BulletClassRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearClassRegistries();
        ASSERT_TRUE(script.Run(kBullets));
    }
    void TearDown() override { ClearClassRegistries(); }

    cGameScript script;
};

} // namespace

TEST_F(BulletClassRegistryTest, TypeChoosesTheKindAndPrepareItsFinalType) {
    struct Case {
        int32_t index;
        int32_t type;
        bool bomb;
    };
    for (const Case& c : {Case{1, ProjectileType::kAAMachineGun, false}, Case{2, ProjectileType::kMachineGun, false},
                          Case{3, ProjectileType::kMediumArtillery, false}, Case{4, ProjectileType::kBomb, true},
                          Case{6, ProjectileType::kRocket, true}, Case{9, ProjectileType::kHeavyArtillery, false}}) {
        MBulletClass* bulletClass = GetPreparedBulletClass(c.index);
        ASSERT_NE(bulletClass, nullptr) << c.index;
        EXPECT_EQ(bulletClass->kind, c.type) << c.index;
        EXPECT_TRUE(bulletClass->IsKindOf(41));
        EXPECT_EQ(bulletClass->IsKindOf(42), c.bomb) << c.index;
        EXPECT_EQ(script.Text("Bullets[" + std::to_string(c.index) + "].Got"), "true");
    }
    EXPECT_NE(dynamic_cast<MRocketClass*>(GetBulletClass(6)), nullptr);
    EXPECT_TRUE(GetBulletClass(6)->IsKindOf(51));
    EXPECT_FALSE(GetBulletClass(4)->IsKindOf(51));
    // The same object answers again, without reading the entry again.
    ASSERT_TRUE(script.Run("Bullets[4].Name = 'Changed'"));
    EXPECT_STREQ(GetBulletClass(4)->Name().CStr(), "Bomb");
}

TEST_F(BulletClassRegistryTest, EachKindNamesItsClassAndMakesItsOwnProjectiles) {
    const struct {
        int32_t index;
        const char* name;
    } kinds[] = {{1, "MBullet"}, {3, "MArtilleryBullet"}, {4, "MBomb"}, {6, "MRocket"}};
    for (const auto& k : kinds)
        EXPECT_STREQ(GetPreparedBulletClass(k.index)->GetClassName(), k.name) << k.index;
    EXPECT_NE(dynamic_cast<MArtilleryBullet*>(GetBulletClass(3)), nullptr);
    // A machine-gun class makes a bullet flying along the direction at V0, for the party.
    MBulletBase* part = GetPreparedBulletClass(1)->CreateProjectile(0, 1, {0.0f, 10.0f, 0.0f}, {1.0f, 0.0f, 0.0f},
                                                                   false, false, nullptr);
    ASSERT_NE(part, nullptr);
    MBullet* bullet = &part->Entity();
    // Without a game world nobody else owns it.
    std::unique_ptr<MBullet> owned(bullet->world ? nullptr : bullet);
    EXPECT_TRUE(bullet->IsType(EntityType::kBullet));
    EXPECT_EQ(bullet->party, 1);
    EXPECT_FLOAT_EQ(part->velocity.x, 500.0f);
    EXPECT_EQ(part->Class(), GetBulletClass(1));
    // The kamikaze charge is the plane itself; a bomb class makes a bomb body.
    MKamikazePlane kamikaze(14, cString("Charge"));
    EXPECT_STREQ(kamikaze.GetClassName(), "MKamikazePlane");
    EXPECT_EQ(kamikaze.CreateProjectile(0, 1, {}, {0.0f, 0.0f, 1.0f}, false, false, nullptr), nullptr);
    EXPECT_EQ(kamikaze.CreateEntity(0), nullptr);
    MBulletBase* bombPart =
        GetPreparedBulletClass(4)->CreateProjectile(0, 1, {}, {0.0f, 0.0f, 1.0f}, false, false, nullptr);
    ASSERT_NE(bombPart, nullptr);
    std::unique_ptr<MBullet> bomb(&bombPart->Entity());
    EXPECT_TRUE(bomb->IsType(EntityType::kBomb));
    EXPECT_FALSE(bomb->IsFlying());
    // An anti-air rocket is aimed at planes only, any other at ships and ground only.
    auto* rocket = dynamic_cast<MRocketClass*>(GetBulletClass(6));
    ASSERT_NE(rocket, nullptr);
    EXPECT_FALSE(rocket->CanHitAir());
    EXPECT_TRUE(rocket->CanHitGround());
    rocket->antiAir = true;
    EXPECT_TRUE(rocket->CanHitAir());
    EXPECT_FALSE(rocket->CanHitGround());
}

TEST_F(BulletClassRegistryTest, ValuesDefaultsAndDerivedValues) {
    const MBulletClass* aa = GetPreparedBulletClass(1);
    EXPECT_FLOAT_EQ(aa->flyTime, 2.0f);
    EXPECT_FLOAT_EQ(aa->maxRange, 1000.0f);
    EXPECT_FLOAT_EQ(aa->damageMax, 4.0f);
    EXPECT_FLOAT_EQ(aa->fireChance, 0.25f);
    EXPECT_FALSE(aa->hasBlast);

    const MBulletClass* shell = GetPreparedBulletClass(3);
    EXPECT_NEAR(shell->v0, 99.05f, 0.01f);
    EXPECT_NEAR(shell->speedFactor, 7.07f, 0.01f);
    EXPECT_FLOAT_EQ(shell->maxRange, 1000.0f);
    EXPECT_TRUE(shell->hasBlast);
    EXPECT_FLOAT_EQ(shell->blastRange, 15.0f);
    // A blast without BlastDamageMax has BlastDamageMin for it.
    EXPECT_FLOAT_EQ(shell->blastDamageMax, 40.0f);

    const ClassBlast bomb = ClassBlast::Of(GetPreparedBulletClass(4));
    EXPECT_TRUE(bomb.Present());
    for (int32_t i = 0; i < 20; ++i) {
        const float damage = bomb.DrawDamage();
        EXPECT_GE(damage, 100.0f);
        EXPECT_LE(damage, 300.0f);
    }
    EXPECT_FLOAT_EQ(GetBulletClass(4)->maxRange, 3000.0f);

    const auto* rocket = dynamic_cast<const MRocketClass*>(GetPreparedBulletClass(6));
    ASSERT_NE(rocket, nullptr);
    EXPECT_FLOAT_EQ(rocket->v0, 80.0f);
    EXPECT_FLOAT_EQ(rocket->vMax, 300.0f);
    EXPECT_FLOAT_EQ(rocket->acceleration, 150.0f);
    EXPECT_FLOAT_EQ(rocket->ignitionDelay, 0.5f);
    EXPECT_FLOAT_EQ(rocket->blastRange, 12.0f);
    EXPECT_FLOAT_EQ(rocket->flyTime, FLT_MAX);
}

TEST_F(BulletClassRegistryTest, EntriesThatNameNoClassAndValuesOfTheWrongType) {
    // An unknown "Type" builds nothing but is marked; a non-table or missing entry builds nothing.
    EXPECT_EQ(GetBulletClass(5), nullptr);
    EXPECT_EQ(script.Text("Bullets[5].Got"), "true");
    EXPECT_EQ(GetBulletClass(8), nullptr);
    EXPECT_EQ(GetBulletClass(42), nullptr);
    EXPECT_EQ(GetBulletClass(-1), nullptr);
    // Indices from scenes and messages take no room until an entry builds a class.
    EXPECT_EQ(GetPreparedBulletClass(1000000), nullptr);
    EXPECT_EQ(MBulletClassRegistry::GetOrCreate()->Count(), 0);
    // A "Type" that is no text names no kind either.
    EXPECT_EQ(GetBulletClass(7), nullptr);
    ASSERT_TRUE(script.Run("Bullets[7].Type = 'Bullet'"));
    const MBulletClass* odd = GetPreparedBulletClass(7);
    ASSERT_NE(odd, nullptr);
    EXPECT_STREQ(odd->Name().CStr(), "");
    EXPECT_EQ(odd->v0, 0.0f);
    EXPECT_EQ(odd->damageMin, 0.0f);
    EXPECT_FALSE(odd->noGravity);
    EXPECT_FALSE(odd->hasBlast);
    // Values that would make the flight time, the ratio or the range infinite refuse the class,
    // each with its line; the same class is refused again without a second line.
    {
        cDebugLogCapture log;
        struct Refusal {
            int32_t index;
            const char* line;
        };
        for (const Refusal& r : {Refusal{10, "Projectile class No range refused: a shell needs a positive Range"},
                                 Refusal{13, "Projectile class Unranged refused: a shell needs a positive Range"},
                                 Refusal{11, "Projectile class Stalled refused: a Range needs a positive V0"},
                                 Refusal{12, "Projectile class Backwards refused: a Range needs a positive V0"}}) {
            EXPECT_EQ(GetPreparedBulletClass(r.index), nullptr) << r.index;
            EXPECT_TRUE(log.Has(std::string(r.line) + "\n")) << r.index;
            log.Clear();
            EXPECT_EQ(GetPreparedBulletClass(r.index), nullptr) << r.index;
            EXPECT_TRUE(log.Lines().empty()) << r.index;
        }
    }

    // After the release an entry never asked for is gone.
    GetBulletClass(1);
    ReleaseUnusedBulletClasses();
    EXPECT_EQ(script.Text("Bullets[2]"), "nil");
    EXPECT_EQ(GetBulletClass(2), nullptr);
    EXPECT_NE(GetBulletClass(1), nullptr);
}

TEST_F(BulletClassRegistryTest, ShellWeightsAndTheLinesOfMissingImpactEffects) {
    // Light below 75 in both damages, medium below 150 in both, else heavy.
    ASSERT_TRUE(script.Run("Bullets[20] = {Type = 'Artillery', Name = 'a', Range = 100, DamageMin = 74.9,"
                           "  Blast = {BlastDamageMin = 74.9}}\n"
                           "Bullets[21] = {Type = 'Artillery', Name = 'b', Range = 100, DamageMin = 10,"
                           "  Blast = {BlastDamageMin = 75}}\n"
                           "Bullets[22] = {Type = 'Artillery', Name = 'c', Range = 100, DamageMin = 149.9}\n"
                           "Bullets[23] = {Type = 'Artillery', Name = 'd', Range = 100, DamageMin = 10,"
                           "  Blast = {BlastDamageMin = 150}}\n"));
    const int32_t weights[] = {ProjectileType::kLightArtillery, ProjectileType::kMediumArtillery,
                               ProjectileType::kMediumArtillery, ProjectileType::kHeavyArtillery};
    for (int32_t i = 0; i < 4; ++i) {
        const MBulletClass* shell = GetPreparedBulletClass(20 + i);
        ASSERT_NE(shell, nullptr) << i;
        EXPECT_EQ(shell->kind, weights[i]) << i;
    }
    // A class without any impact effect loads, and names each missing one.
    cDebugLogCapture log;
    ASSERT_NE(GetBulletClass(2), nullptr);
    EXPECT_TRUE(log.Has("A Aa gun bulletclass-ban nincs beallitva az ExplWaterEfx!!!\n"));
    EXPECT_TRUE(log.Has("A Aa gun bulletclass-ban nincs beallitva az ExplGroundEfx!!!\n"));
    EXPECT_TRUE(log.Has("A Aa gun bulletclass-ban nincs beallitva se a ExplArmorEfx, se a ExplLightArmorEfx!!!!\n"));
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(BulletClassRegistryTest, DecalsAreFoundByNameInTheDecalManager) {
    cFileSystemX86 fileSystem;
    fileSystem.Mount(VARDECK_SOURCE_PATH("/data/"), ".", 0, true, -1);
    cDecalManager decals;
    const int32_t crater = decals.FindClass(cString("ShellCrater"));
    ASSERT_GE(crater, 0);
    ASSERT_TRUE(script.Run("Bullets[30] = {Type = 'Artillery', Name = 'HE', Range = 100,"
                           "  Decals = {Landscape = 'shellcrater', Other = 'Scorch'}}"));
    const MBulletClass* shell = GetBulletClass(30);
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->landscapeDecalClass, crater);
    EXPECT_EQ(shell->otherDecalClass, -1);
    EXPECT_EQ(GetBulletClass(1)->landscapeDecalClass, -1) << "no Decals table";
}

TEST(ProjectileTypeNames, NamesAndTypesAnswerEachOther) {
    EXPECT_EQ(GetProjectileTypeByName("rocket"), ProjectileType::kRocket);
    EXPECT_EQ(GetProjectileTypeByName("WATERMINE"), ProjectileType::kWaterMine);
    EXPECT_EQ(GetProjectileTypeByName("none"), ProjectileType::kNone);
    EXPECT_EQ(GetProjectileTypeByName("Cannonball"), ProjectileType::kNone);
    EXPECT_EQ(GetProjectileTypeByName(nullptr), ProjectileType::kNone);
    EXPECT_STREQ(GetProjectileTypeName(ProjectileType::kFlak), "FLAK");
    EXPECT_EQ(GetProjectileTypeName(20), nullptr);
    EXPECT_EQ(GetProjectileTypeName(-1), nullptr);
}

TEST(BulletClassData, TheDemoProjectilesLoadWithTheirKindsAndBlasts) {
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/autoload/bullets.lua");
    std::ostringstream text;
    text << in.rdbuf();
    ClearClassRegistries();
    cGameScript script;
    ASSERT_TRUE(script.Run(text.str()));
    struct Case {
        int32_t index;
        int32_t type;
        bool blast;
    };
    for (const Case& c : {Case{1, ProjectileType::kKamikaze, true}, Case{2, ProjectileType::kMachineGun, false},
                          Case{3, ProjectileType::kAAMachineGun, false}, Case{4, ProjectileType::kLightArtillery, true},
                          Case{5, ProjectileType::kBomb, true}, Case{6, ProjectileType::kRocket, true},
                          Case{10, ProjectileType::kTorpedo, true}}) {
        const MBulletClass* bulletClass = GetPreparedBulletClass(c.index);
        ASSERT_NE(bulletClass, nullptr) << c.index;
        EXPECT_EQ(bulletClass->kind, c.type) << c.index;
        EXPECT_EQ(ClassBlast::Of(bulletClass).Present(), c.blast) << c.index;
    }
    const auto* rocket = dynamic_cast<const MRocketClass*>(GetBulletClass(6));
    ASSERT_NE(rocket, nullptr);
    EXPECT_GT(rocket->vMax, rocket->v0);
    EXPECT_GT(rocket->acceleration, 0.0f);
    EXPECT_GT(rocket->ignitionDelay, 0.0f);
    // The tubes' torpedo: 22 m/s for 120 s, aimed within 0.6 of that.
    const auto* torpedo = dynamic_cast<const MTorpedo*>(GetBulletClass(10));
    ASSERT_NE(torpedo, nullptr);
    EXPECT_FLOAT_EQ(torpedo->maxRange, 1584.0f);
    ClearClassRegistries();
}

// Either armour effect stands in for the other; the under-water armour effect falls back on the
// settled armour effect, and the deep one on the under-water one. A depth charge reaches 240 m
// (a bomb 3,000, above).
TEST_F(BulletClassRegistryTest, ArmourEffectsFallBackDownToTheDeepOneAndChargesReach240) {
    ASSERT_TRUE(script.Run("Effects = {[5] = {}, [6] = {}}\n"
                           "Bullets[30] = {Type = 'Bullet', Name = 'light only', ExplLightArmorEfx = 5}\n"
                           "Bullets[31] = {Type = 'Bullet', Name = 'wet', ExplArmorEfx = 5, ExplUnderWaterArmorEfx = 6}\n"
                           "Bullets[32] = {Type = 'DepthCharge', Name = 'Charge', DiveSpeed = 5}\n"));
    const MBulletClass* light = GetBulletClass(30);
    const MBulletClass* wet = GetBulletClass(31);
    ASSERT_TRUE(light && wet);
    const cEffectDef* five = light->impactEffects.lightArmor;
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(light->impactEffects.armor, five);
    EXPECT_EQ(light->impactEffects.underWaterArmor, five);
    EXPECT_EQ(light->impactEffects.deepUnderWaterArmor, five);
    const cEffectDef* six = wet->impactEffects.underWaterArmor;
    ASSERT_NE(six, nullptr);
    EXPECT_NE(six, wet->impactEffects.armor);
    EXPECT_EQ(wet->impactEffects.deepUnderWaterArmor, six);
    const MBulletClass* charge = GetPreparedBulletClass(32);
    ASSERT_NE(charge, nullptr);
    EXPECT_FLOAT_EQ(charge->maxRange, 240.0f);
}
