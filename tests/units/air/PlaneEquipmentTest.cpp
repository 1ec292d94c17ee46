// A plane's queries over its bomb-platform entities: the first bomb and class, the drop time of a
// release, the next ready time, the ordnance mounts by kind, paratroopers, and the reload of the
// platforms; the platforms a plane made from spawn properties mounts.
#include "units/air/PlaneFixture.h"

#include "app/ClassTableSteps.h"
#include "support/GameScript.h"
#include "script/proptree/PropTree.h"
#include "units/Plane.h"
#include "units/devices/DeviceClass.h"
#include "units/weapons/BombEntity.h"
#include "units/weapons/BombPlatformEntity.h"
#include "world/entity/EntityPropertySource.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <vector>

namespace {

class PlaneEquipmentTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        ClearClassRegistries();
        ASSERT_TRUE(game.Run("Bullets = {[3] = {Type = 'Bomb', Name = 'Bomb 250kg'},\n"
                             "           [4] = {Type = 'Paratrooper', Name = 'Troops'}}\n"
                             "DeviceClass = {\n"
                             "  [1] = {Type = 'BombPlatform', RepeatTime = 0.6, Bullet = {{Bullet = 3}}},\n"
                             "  [2] = {Type = 'BombPlatform', Bullet = {{Bullet = 4}}},\n"
                             "}\n"));
        cls.Attach(MakeClass(std::string(kFighterKeys) + ", BombDelay = 0.5"));
        plane = MakePlane(cls.Get(), 400.0f, 100.0f);
    }
    void TearDown() override {
        plane.reset();
        for (MDeviceClass* held : classes)
            held->Release();
        ClearClassRegistries();
        PlaneTest::TearDown();
    }

    // A platform of DeviceClass[index] on the plane with the load.
    MBombPlatformEntity* Mount(int32_t index, int32_t ammo) {
        MDeviceClass* deviceClass = GetDeviceClass(index, false);
        if (!deviceClass) return nullptr;
        if (std::find(classes.begin(), classes.end(), deviceClass) == classes.end()) classes.push_back(deviceClass);
        std::unique_ptr<SEntity> made = deviceClass->CreateEntity(0);
        auto* platform = MBombPlatformEntity::FromEntity(made.get());
        if (!platform) return nullptr;
        made.release()->SetParent(plane.get());
        platform->sessionOverride = 0;
        platform->SetAmmo(ammo);
        platform->GenerateBomb();
        return platform;
    }

    cGameScript game;
    cRefPtr<MPlaneClass> cls;
    std::unique_ptr<MPlane> plane;
    std::vector<MDeviceClass*> classes;
};

} // namespace

TEST_F(PlaneEquipmentTest, APlaneWithoutPlatformsAnswersNothing) {
    EXPECT_TRUE(plane->PlatformEntities().empty());
    EXPECT_EQ(plane->GetFirstOrdnance(), nullptr);
    EXPECT_EQ(plane->GetFirstDescriptor(), nullptr);
    EXPECT_FLOAT_EQ(plane->GetNextReadyTime(), 0.0f);
    EXPECT_FLOAT_EQ(plane->GetReleaseDuration(), 0.0f);
    EXPECT_EQ(plane->GetPrimaryWeaponKind(), 0);
    EXPECT_FALSE(plane->HasBombGun());
    EXPECT_FALSE(plane->HasParatrooperClass());
    EXPECT_EQ(plane->GetTorpedoLimitA(), FLT_MAX);
    EXPECT_EQ(plane->GetTorpedoLimitB(), FLT_MAX);
}

TEST_F(PlaneEquipmentTest, ThePlatformsAnswerThePlanesOrdnanceQueries) {
    MBombPlatformEntity* bombs = Mount(1, 3);
    MBombPlatformEntity* troops = Mount(2, 0);
    ASSERT_NE(bombs, nullptr);
    ASSERT_NE(troops, nullptr);
    EXPECT_EQ(plane->PlatformEntities().size(), 2u);
    EXPECT_EQ(plane->GetFirstOrdnance(), bombs->HangingBomb());
    ASSERT_NE(plane->GetFirstDescriptor(), nullptr);
    EXPECT_EQ(plane->GetFirstDescriptor()->kind, ProjectileType::kBomb);
    // Two bombs after the hanging one, 0.6 s apart, and one "BombDelay" for the second platform.
    EXPECT_NEAR(plane->GetReleaseDuration(), 1.2f + 0.5f, 1e-5f);
    EXPECT_TRUE(plane->HasBombGun());
    EXPECT_FALSE(plane->HasTorpedoGun());
    EXPECT_FALSE(plane->HasRocketGun());
    EXPECT_TRUE(plane->HasParatrooperClass());
    EXPECT_EQ(plane->GetPrimaryWeaponKind(), ProjectileType::kBomb);
    plane->primaryWeaponKind = ProjectileType::kRocket;
    EXPECT_EQ(plane->GetPrimaryWeaponKind(), ProjectileType::kRocket);
    // The empty troop platform waits for its reload; the bomb platform is ready.
    troops->reloadCountdown = 12.0f;
    EXPECT_FLOAT_EQ(plane->GetNextReadyTime(), 12.0f);
    // Dropped out, the bomb platform is ready again after its reload; the script's reload hangs a
    // bomb at once.
    std::vector<std::unique_ptr<SEntity>> dropped;
    while (MBombEntity* bomb = bombs->HangingBomb()) {
        bombs->DropBomb(true, 0.0f, 0.0f);
        dropped.emplace_back(bomb);
    }
    EXPECT_FALSE(plane->HasBombGun());
    EXPECT_FLOAT_EQ(plane->GetNextReadyTime(), 12.0f);
    plane->ReloadAll();
    EXPECT_NE(bombs->HangingBomb(), nullptr);
    EXPECT_EQ(bombs->ammo, 2);
}

TEST_F(PlaneEquipmentTest, ChangingTheEquipmentRemovesThePlatformsAndBuildsTheNewLoadsMounts) {
    // Mount 0 takes either platform class; mount 1 only the troop platform. Equipment 1 hangs
    // three bombs, equipment 2 troops on both mounts, equipment 3 names a class mount 1 refuses.
    ASSERT_TRUE(game.Run("Entry = {" + std::string(kFighterKeys) +
                         ", Platforms = {[0] = {Gun = {1, 2}}, [1] = {Gun = {2}}},\n"
                         "  Equipments = {{[0] = {Platform = 1, Ammo = 3, ReloadTime = 12}},\n"
                         "                {[0] = {Platform = 2, Ammo = 2}, [1] = {Platform = 2, Ammo = 4}},\n"
                         "                {[1] = {Platform = 1, Ammo = 1}}}}"));
    cRefPtr<MPlaneClass> loaded;
    loaded.Attach(new MPlaneClass(VehicleKind::Fighter));
    loaded->LoadClass(game.Context().Globals().Field("Entry"));
    loaded->Validate();
    std::unique_ptr<MPlane> carrier = MakePlane(loaded.Get(), 400.0f, 100.0f);
    // The new platforms are made and initialised as the world would: the load of their mount.
    const auto change = [&](int32_t index) {
        carrier->ChangeEquipment(index);
        std::vector<MBombPlatformEntity*> platforms = carrier->PlatformEntities();
        for (MBombPlatformEntity* platform : platforms) {
            platform->sessionOverride = 0;
            if (!platform->initialised) platform->Activate();
        }
        return platforms;
    };

    std::vector<MBombPlatformEntity*> first = change(1);
    EXPECT_TRUE(carrier->equipmentChanged);
    EXPECT_EQ(carrier->originalEquipmentIndex, 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->platformIndex, 0);
    EXPECT_EQ(first[0]->GetOrgAmmo(), 3);
    EXPECT_EQ(first[0]->GetTotalAmmo(), 3);
    EXPECT_FLOAT_EQ(first[0]->reloadPeriod, 12.0f);
    ASSERT_NE(carrier->GetFirstDescriptor(), nullptr);
    EXPECT_EQ(carrier->GetFirstDescriptor()->kind, ProjectileType::kBomb);
    EXPECT_TRUE(carrier->HasPlainBombs());

    // The switch takes the old platforms away (they leave at the end of the step) and mounts the
    // new load on both mounts.
    carrier->equipmentChanged = false;
    std::vector<MBombPlatformEntity*> second = change(2);
    EXPECT_TRUE(carrier->equipmentChanged);
    EXPECT_TRUE(first[0]->removalPending);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0]->platformIndex, 0);
    EXPECT_EQ(second[1]->platformIndex, 1);
    EXPECT_EQ(second[0]->GetOrgAmmo(), 2);
    EXPECT_EQ(second[1]->GetOrgAmmo(), 4);
    EXPECT_FALSE(carrier->HasPlainBombs());
    EXPECT_TRUE(carrier->HasParatrooperClass());
    EXPECT_EQ(carrier->GetTotalAmmo(), 6);

    // A mount that refuses the class ends the build; an equipment the class lacks builds nothing.
    for (const int32_t index : {3, 9}) {
        EXPECT_TRUE(change(index).empty()) << index;
        EXPECT_EQ(carrier->originalEquipmentIndex, index);
        EXPECT_FALSE(carrier->IsArmed(0)) << index;
    }
}

TEST_F(PlaneEquipmentTest, APlaneMadeFromSpawnPropertiesMountsItsEquipmentThenThePlatformsDefaults) {
    // Mount 0 takes bombs or troops and defaults to troops; mount 1 defaults to its first (and
    // only) class, troops. Equipment 1 hangs three bombs on mount 0 and is the class's default.
    ASSERT_TRUE(game.Run("Entry = {" + std::string(kFighterKeys) +
                         ", Platforms = {[0] = {Gun = {1, 2}, DefaultGun = 2}, [1] = {Gun = {2}}},\n"
                         "  Equipments = {{[0] = {Platform = 1, Ammo = 3, ReloadTime = 12}}}, DefaultEquipment = 1}"));
    cRefPtr<MPlaneClass> loaded;
    loaded.Attach(new MPlaneClass(VehicleKind::Fighter));
    loaded->LoadClass(game.Context().Globals().Field("Entry"));
    loaded->Validate();
    const struct {
        const char* what;
        bool given;
        int32_t equipment;
        int32_t mount0Ammo;
        bool bombs;
    } cases[] = {
        {"no Equipment: the defaults only", false, 0, 0, false},
        {"Equipment 0: the defaults only", true, 0, 0, false},
        {"Equipment 1: bombs, then the default of mount 1", true, 1, 3, true},
        {"Equipment 9: the class's default equipment", true, 9, 3, true},
    };
    for (const auto& c : cases) {
        // Made as the scene makes it: activated with its spawn properties.
        std::unique_ptr<MPlane> made = CreatePlaneOfKind(VehicleKind::Fighter, 0);
        made->AttachClass(loaded.Get());
        CPropTree properties;
        if (c.given) properties.SetInt("Equipment", c.equipment);
        made->SetPropertySource(std::make_unique<SEntityPropertySource>(properties));
        made->Activate();
        // A second activation mounts nothing more.
        made->Activate();
        std::vector<MBombPlatformEntity*> platforms = made->PlatformEntities();
        for (MBombPlatformEntity* platform : platforms) {
            platform->sessionOverride = 0;
            if (!platform->initialised) platform->Activate();
        }
        EXPECT_EQ(made->originalEquipmentIndex, c.equipment) << c.what;
        ASSERT_EQ(platforms.size(), 2u) << c.what;
        EXPECT_EQ(platforms[0]->platformIndex, 0) << c.what;
        EXPECT_EQ(platforms[1]->platformIndex, 1) << c.what;
        EXPECT_EQ(made->HasPlainBombs(), c.bombs) << c.what;
        if (c.bombs) {
            EXPECT_EQ(platforms[0]->GetOrgAmmo(), c.mount0Ammo) << c.what;
        }
        EXPECT_TRUE(made->HasParatrooperClass()) << c.what;
    }
}

TEST_F(PlaneEquipmentTest, ATorpedoPlatformGivesTheTorpedosEntrySpeedAndFallAsDropLimits) {
    ASSERT_TRUE(game.Run("Bullets[5] = {Type = 'Torpedo', Name = 'Mk13', MaxWaterHitVel = 55, MaxFall = 40}\n"
                         "Bullets[6] = {Type = 'Torpedo', Name = 'Mk15', MaxWaterHitVel = 70, MaxFall = 25}\n"
                         "DeviceClass[5] = {Type = 'BombPlatform', Bullet = {{Bullet = 5}}}\n"
                         "DeviceClass[6] = {Type = 'BombPlatform', Bullet = {{Bullet = 6}}}\n"));
    ASSERT_NE(Mount(1, 1), nullptr);
    EXPECT_EQ(plane->GetTorpedoLimitA(), FLT_MAX);
    ASSERT_NE(Mount(5, 0), nullptr);
    EXPECT_FLOAT_EQ(plane->GetTorpedoLimitA(), 55.0f);
    EXPECT_FLOAT_EQ(plane->GetTorpedoLimitB(), 40.0f);
    // Of two torpedo classes each limit is the smaller one.
    ASSERT_NE(Mount(6, 0), nullptr);
    EXPECT_FLOAT_EQ(plane->GetTorpedoLimitA(), 55.0f);
    EXPECT_FLOAT_EQ(plane->GetTorpedoLimitB(), 25.0f);
    // Any other limit number is none.
    EXPECT_EQ(GetDeviceClass(5, false)->GetDefaultBulletClass()->GetDropLimit(2), FLT_MAX);
}
