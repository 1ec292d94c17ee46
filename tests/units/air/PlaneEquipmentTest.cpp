// A plane's queries over its bomb-platform entities: the first bomb and class, the drop time of a
// release, the next ready time, the ordnance mounts by kind, paratroopers, and the reload of the
// platforms; the platforms a plane made from spawn properties mounts.
#include "units/air/PlaneFixture.h"

#include "app/ClassTableSteps.h"
#include "support/GameScript.h"
#include "script/proptree/PropTree.h"
#include "units/air/Plane.h"
#include "units/air/PartAnims.h"
#include "units/devices/DeviceClass.h"
#include "units/weapons/BombEntity.h"
#include "units/weapons/BombPlatformEntity.h"
#include "units/weapons/UnitHelperBot.h"
#include "world/Globals.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldUpdate.h"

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

TEST_F(PlaneEquipmentTest, PlatformsOfAnEquipmentChangeInTheRunningWorldTakeTheirLoadAndDrop) {
    // Mount 0 takes the bomb platform; equipment 1 hangs nothing there, equipment 2 three bombs
    // with a 12 s reload.
    ASSERT_TRUE(game.Run("Entry = {" + std::string(kFighterKeys) +
                         ", Platforms = {[0] = {Gun = {1}}},\n"
                         "  Equipments = {{[0] = {Platform = 0}}, {[0] = {Platform = 1, Ammo = 3, ReloadTime = 12}}}}"));
    cRefPtr<MPlaneClass> loaded;
    loaded.Attach(new MPlaneClass(VehicleKind::Fighter));
    loaded->LoadClass(game.Context().Globals().Field("Entry"));
    loaded->Validate();
    GGame& g = game.Game();
    g.ResetPlayerSlots();
    g.world.localPlayer = 0;
    g.world.players[0]->count = 1;
    g.world.worldObjects = std::make_unique<WorldOperator>();
    GetWorldClock().multiThreaded = false;
    // The world owns the plane and deletes it with its list.
    MPlane* carrier = MakePlane(loaded.Get(), 400.0f, 100.0f).release();
    carrier->AddToScene(nullptr, g.world.worldObjects.get(), carrier->localMatrix);
    InitNewEntities(true);
    ASSERT_TRUE(carrier->initialised);
    EXPECT_TRUE(carrier->PlatformEntities().empty());

    carrier->ChangeEquipment(2);
    const std::vector<MBombPlatformEntity*> platforms = carrier->PlatformEntities();
    ASSERT_EQ(platforms.size(), 1u);
    MBombPlatformEntity* platform = platforms[0];
    UpdateWorld(0.05f);
    // The next step initialised it as the scene's own: the mount's load hangs, the stock behind it.
    EXPECT_TRUE(platform->initialised);
    ASSERT_NE(platform->HangingBomb(), nullptr);
    EXPECT_EQ(platform->GetOrgAmmo(), 3);
    EXPECT_EQ(platform->ammo, 2);
    EXPECT_FLOAT_EQ(platform->reloadPeriod, 12.0f);

    // Its own step carries out the drop request: the bomb leaves, the next one hangs.
    MBombEntity* first = platform->HangingBomb();
    platform->DropBombs(0.0f);
    UpdateWorld(0.05f);
    EXPECT_TRUE(first->flying);
    EXPECT_EQ(first->parent, nullptr);
    EXPECT_EQ(platform->GetTotalAmmo(), 2);
    EXPECT_NE(platform->HangingBomb(), first);

    g.world.worldObjects.reset();
    GetWorldClock().multiThreaded = true;
}

TEST_F(PlaneEquipmentTest, APlatformInTheBombBayDropsOnlyOnceTheBayDoorsStandFullyOpen) {
    struct Case {
        bool inBay;
        bool hasDoors;
        float door;
        bool drops;
    };
    const Case cases[] = {
        {true, true, 0.0f, false}, // shut doors hold the stick back
        {true, true, 0.5f, false}, // half open is not open
        {true, true, 1.0f, true},
        {false, true, 0.0f, true}, // a rack outside the bay never waits for the doors
        {true, false, 0.0f, true}, // nor does a bay without doors
    };
    for (const Case& c : cases) {
        const std::string mount = c.inBay ? "true" : "false";
        const std::string doors = c.hasDoors ? ", PartAnims = {BayDoor = {20, 40, 1}}" : "";
        ASSERT_TRUE(game.Run("Entry = {" + std::string(kFighterKeys) + doors +
                             ", Platforms = {[0] = {Gun = {1}, UseBayDoor = " + mount + "}}}"));
        cRefPtr<MPlaneClass> bayClass;
        bayClass.Attach(new MPlaneClass(VehicleKind::Fighter));
        bayClass->LoadClass(game.Context().Globals().Field("Entry"));
        bayClass->Validate();
        std::unique_ptr<MPlane> bomber = MakePlane(bayClass.Get(), 400.0f, 100.0f);
        bomber->active = true;
        // The plane class holds the platform's device class: it goes with the class.
        MDeviceClass* deviceClass = GetDeviceClass(1, false);
        ASSERT_NE(deviceClass, nullptr);
        std::unique_ptr<SEntity> made = deviceClass->CreateEntity(0);
        auto* platform = MBombPlatformEntity::FromEntity(made.get());
        ASSERT_NE(platform, nullptr);
        made.release()->SetParent(bomber.get());
        platform->sessionOverride = 0;
        platform->SetAmmo(2);
        platform->GenerateBomb();
        ASSERT_NE(bomber->PartAnims(), nullptr);
        ASSERT_EQ(bomber->PartAnims()->bayDoor.present, c.hasDoors);
        bomber->PartAnims()->bayDoor.currentState = c.door;
        MBombEntity* bomb = platform->HangingBomb();
        ASSERT_NE(bomb, nullptr);
        platform->DropBombs(0.0f);
        platform->StepInWorld(0.05f);
        EXPECT_EQ(platform->drops, c.drops ? 1 : 0) << c.inBay << c.hasDoors << c.door;
        // A held request stays pending for the doors.
        EXPECT_TRUE(platform->dropBombs);
        const std::unique_ptr<SEntity> released(bomb->parent == platform ? nullptr : bomb);
    }
}

TEST_F(PlaneEquipmentTest, APlaneIsReloadingWhileAPlatformIsEmpty) {
    MBombPlatformEntity* bombs = Mount(1, 1);
    ASSERT_NE(bombs, nullptr);
    EXPECT_FALSE(plane->IsReloading());
    std::unique_ptr<SEntity> dropped{bombs->HangingBomb()};
    bombs->DropBomb(true, 0.0f, 0.0f);
    EXPECT_TRUE(plane->IsReloading());
    plane->ReloadAll();
    EXPECT_FALSE(plane->IsReloading());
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

TEST_F(PlaneEquipmentTest, OnlyAntiAircraftGunsGiveThePlaneAWeaponDirectorThatItsFramesStep) {
    // Of the gun functions only the anti-aircraft ones (machine gun 1, flak 5, light artillery
    // flak 6) are aimed by gunners; the pilot's fixed guns (0) and plain artillery (2) are not.
    struct Case {
        const char* function;
        bool director;
    };
    const Case cases[] = {{"PLANEGUN", false},
                          {"AAMACHINEGUN", true},
                          {"LIGHTARTILLERY", false},
                          {"FLAK", true},
                          {"LIGHTARTILLERYFLAK", true}};
    const float savedThink = GetGlobals()->weaponDirectorThinkTime;
    GetGlobals()->weaponDirectorThinkTime = 0.5f;
    int32_t index = 10;
    for (const Case& c : cases) {
        ASSERT_TRUE(game.Run("DeviceClass[" + std::to_string(index) + "] = {Type = 'Rapid_Turning_Gun', Function = '" +
                             c.function + "', Bullet = {{ReloadTime = 1}}}"));
        std::unique_ptr<MPlane> made = MakePlane(cls.Get(), 400.0f, 100.0f);
        MDeviceClass* gunClass = GetDeviceClass(index++, false);
        ASSERT_NE(gunClass, nullptr) << c.function;
        classes.push_back(gunClass);
        gunClass->CreateEntity(0).release()->SetParent(made.get());
        EXPECT_EQ(made->HasGunnerGuns(), c.director) << c.function;
        made->ReadCreationProperties(nullptr);
        MUnitHelperBot* director = static_cast<MVehicle&>(*made).WeaponDirector();
        EXPECT_EQ(director != nullptr, c.director) << c.function;
        if (!director) continue;
        // The first frame already thinks (the think time starts full) and winds the time back.
        director->thinkTime = 0.3f;
        made->Update(0.05f);
        EXPECT_FLOAT_EQ(director->thinkTime, 0.35f) << c.function;
        director->thinkTime = 0.5f;
        made->Update(0.05f);
        EXPECT_FLOAT_EQ(director->thinkTime, 0.0f) << c.function;
    }
    GetGlobals()->weaponDirectorThinkTime = savedThink;
}
