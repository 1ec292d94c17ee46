#include "units/devices/Gun.h"

#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "core/RefCounted.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/FailureMsgs.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/WeaponMsgs.h"
#include "net/MultiPlayer.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "script/ScriptTableWriter.h"
#include "support/GameScript.h"
#include "support/ReceivedMessage.h"
#include "support/ScriptFolder.h"
#include "units/Bot.h"
#include "units/BulletClass.h"
#include "units/FiringGroup.h"
#include "units/Vehicle.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/LineOfFireCache.h"
#include "units/devices/TurningGun.h"
#include "units/naval/ShipGameUnit.h"
#include "units/naval/Submarine.h"
#include "units/UnitOrderType.h"
#include "units/weapons/TorpedoClass.h"
#include "units/net/NetEntity.h"
#include "units/net/NetEntityFactory.h"
#include "world/Globals.h"
#include "world/PowerupManager.h"
#include "world/SpatialGrid.h"
#include "world/entity/HitRecord.h"
#include "world/scene/EntityModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A unit 10 above the water carrying one gun of DeviceClass[1].
class GunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearDeviceClasses();
        ASSERT_TRUE(
            script.Run("DeviceClass = {[1] = {Type = 'Single_Turning_Gun', Function = 'LIGHTARTILLERY',\n"
                       "  BarrelRecoil = {BackSpeedStart = -1, BackSpeedFact = 0.5, DistMax = -1.2,"
                       "  FrontSpeedStart = 0.3},\n"
                       "  Bullet = {{ReloadTime = 4, Ammo = 30, TracerRatio = 2}, {ReloadTime = 6, Ammo = 8}}},\n"
                       "  [2] = {Type = 'Rapid_Turning_Gun', Function = 'FLAK', Bullet = {{ReloadTime = 1}}},\n"
                       "  [3] = {Type = 'Rapid_Fixed_Slave_Gun', Function = 'AAMACHINEGUN',\n"
                       "    BarrelRecoil = {BackSpeedStart = -1, BackSpeedFact = 0.5, DistMax = -1.2}}}"));
        cMatrix4 place;
        place.m[3][1] = 10.0f;
        unit.SetLocalMatrix(place);
        deviceClass = GetDeviceClass(1, false);
        ASSERT_NE(deviceClass, nullptr);
        std::unique_ptr<SEntity> made = deviceClass->CreateEntity(2);
        gun = dynamic_cast<MGun*>(made.get());
        ASSERT_NE(gun, nullptr);
        // The unit owns its mounts.
        made.release()->SetParent(&unit);
    }
    // The gun keeps its own reference to the class; the first one, the test's, goes here.
    void TearDown() override {
        if (deviceClass) deviceClass->Release();
        ClearDeviceClasses();
    }

    // A second gun of the class on the unit; the unit owns it.
    MGun* MakeGun(int32_t classIndex) {
        MDeviceClass* otherClass = GetDeviceClass(classIndex, false);
        if (!otherClass) return nullptr;
        std::unique_ptr<SEntity> made = otherClass->CreateEntity(0);
        auto* madeGun = dynamic_cast<MGun*>(made.get());
        if (madeGun) made.release()->SetParent(&unit);
        // The registry's reference goes when the classes are cleared; the gun holds its own.
        return madeGun;
    }

    // The values of a save of the gun, read back from a script table.
    std::string Saved(const std::string& path) { return script.Text("saved." + path); }

    cScriptErrorCapture errors;
    cGameScript script;
    MVehicle unit;
    MDeviceClass* deviceClass = nullptr;
    MGun* gun = nullptr;
};

TEST_F(GunTest, TheNextReadyBarrelWalksCyclicallyFromTheStart) {
    struct cCase {
        std::vector<float> loads;
        int32_t start;
        int32_t expected;
    };
    const cCase cases[] = {
        {{0.5f, 0, 0}, 0, 1}, {{0.5f, 0, 0}, 4, 1}, {{0.5f, 0.5f, 0.5f}, 4, 4}, {{0.5f, 0.5f, 0}, 1, 2}, {{}, 7, 7}};
    for (const cCase& c : cases) {
        gun->reloadTime = c.loads;
        EXPECT_EQ(gun->NextReadyBarrel(c.start), c.expected) << c.start;
    }
    gun->reloadTime = {2.0f, 0.5f, MGun::kNoReload, 0.5f};
    EXPECT_FLOAT_EQ(gun->ShortestLoadTime(), 0.5f);
    EXPECT_EQ(gun->BarrelWithShortestLoad(), 1);
    EXPECT_EQ(gun->CountBarrelsLoadedBy(1.0f), 2);
    EXPECT_FALSE(gun->AnyBarrelLoadedBy(0.0f));
    EXPECT_TRUE(gun->AnyBarrelCounting());
    gun->reloadTime = {MGun::kNoReload};
    EXPECT_FALSE(gun->AnyBarrelCounting());
    gun->reloadTime.clear();
    EXPECT_FLOAT_EQ(gun->ShortestLoadTime(), 3600.0f);
    EXPECT_EQ(gun->BarrelWithShortestLoad(), 0);
}

TEST_F(GunTest, EachConditionStopsTheGunFromFiring) {
    MFiringController controller;
    MFiringGroup group;
    group.controller = &controller;
    gun->firingGroup = &group;
    ASSERT_TRUE(gun->CanFire(true));
    struct cCase {
        const char* name;
        void (*spoil)(MGun&, MVehicle&, MFiringGroup&);
        bool withoutReload;
    };
    const cCase cases[] = {
        {"no controller", [](MGun&, MVehicle&, MFiringGroup& g) { g.controller = nullptr; }, false},
        {"damage shown", [](MGun& g, MVehicle&, MFiringGroup&) { g.damagedGFXLevel = 1; }, false},
        {"barrel delay", [](MGun& g, MVehicle&, MFiringGroup&) { g.barrelDelay = 0.1f; }, true},
        {"start delay", [](MGun& g, MVehicle&, MFiringGroup&) { g.contFireStartDelay = 0.1f; }, true},
        {"artillery pause", [](MGun&, MVehicle& u, MFiringGroup&) { u.artilleryPause = 1.0f; }, false},
        {"under water",
         [](MGun&, MVehicle& u, MFiringGroup&) {
             cMatrix4 low;
             low.m[3][1] = 0.5f;
             u.SetLocalMatrix(low);
         },
         false},
        {"no barrels",
         [](MGun& g, MVehicle&, MFiringGroup&) {
             g.SetDeviceClass(nullptr);
             g.InitFromClass();
         },
         false},
        {"nothing loaded", [](MGun& g, MVehicle&, MFiringGroup&) { g.reloadTime.assign(1, 1.0f); }, true},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.name);
        MGun& fresh = *gun;
        fresh.SetDeviceClass(deviceClass);
        fresh.InitFromClass();
        group.controller = &controller;
        fresh.damagedGFXLevel = 0;
        fresh.barrelDelay = fresh.contFireStartDelay = 0.0f;
        unit.artilleryPause = 0.0f;
        cMatrix4 place;
        place.m[3][1] = 10.0f;
        unit.SetLocalMatrix(place);
        c.spoil(fresh, unit, group);
        EXPECT_FALSE(fresh.CanFire(true));
        EXPECT_FALSE(fresh.FireIfReady());
        EXPECT_EQ(fresh.CanFire(false), c.withoutReload);
    }
    gun->SetDeviceClass(deviceClass);
    gun->InitFromClass();
    cMatrix4 place;
    place.m[3][1] = 10.0f;
    unit.SetLocalMatrix(place);
    ASSERT_TRUE(gun->CanFire(true));
    // The owner's torpedo pause holds its tubes alone, not this gun.
    unit.torpedoPause = 1.0f;
    EXPECT_TRUE(gun->CanFire(true));
    unit.torpedoPause = 0.0f;
    gun->firingGroup = nullptr;
}

TEST_F(GunTest, RecoilStepsInTwelfthsOfTenMilliseconds) {
    gun->recoil.resize(1);
    MBarrelRecoil& barrel = gun->recoil[0];
    barrel.speed = -1.0f;
    // Below one step only the time accumulates.
    gun->UpdateRecoil(0.008f);
    EXPECT_EQ(barrel.dist, 0.0f);
    EXPECT_FLOAT_EQ(barrel.DT, 0.008f);
    EXPECT_TRUE(barrel.moving);
    barrel.DT = 0.0f;
    gun->UpdateRecoil(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(barrel.dist, -1.5f);
    EXPECT_FLOAT_EQ(barrel.speed, 0.3f);
    // Forward until home, then the record rests.
    gun->UpdateRecoil(1.0f);
    EXPECT_EQ(barrel.dist, 0.0f);
    EXPECT_EQ(barrel.speed, 0.0f);
    EXPECT_EQ(barrel.DT, 0.0f);
    gun->UpdateRecoil(1.0f);
    EXPECT_EQ(barrel.DT, 0.0f);
}

TEST_F(GunTest, RecoilTheFirstStepAlone) {
    gun->recoil.resize(1);
    gun->recoil[0].speed = -1.0f;
    gun->UpdateRecoil(MGun::kRecoilStep);
    EXPECT_FLOAT_EQ(gun->recoil[0].dist, -1.0f);
    EXPECT_FLOAT_EQ(gun->recoil[0].speed, -0.5f);
    // A step that lands exactly on "DistMax" (-1.2) turns the barrel forward.
    gun->recoil[0] = {};
    gun->recoil[0].speed = -1.2f;
    gun->UpdateRecoil(MGun::kRecoilStep);
    EXPECT_FLOAT_EQ(gun->recoil[0].dist, -1.2f);
    EXPECT_FLOAT_EQ(gun->recoil[0].speed, 0.3f);
}

// A gun model: a root with a base, a barrel and the barrel's recoiling fronts 1 and 2 (3 is
// missing, so 4 is never found).
class GunModel {
public:
    GunModel() {
        root.Attach(new c3dNode(cString("gun")));
        c3dNode* base = Add(root.Get(), "base");
        c3dNode* barrel = Add(base, "barrel");
        first = Add(barrel, "barrelfront_1");
        second = Add(barrel, "barrelfront_2");
        Add(barrel, "barrelfront_4");
        cMatrix4 local;
        local.m[3][2] = 2.0f;
        first->SetLocalMatrix(local);
        // The second front points up: its forward row is y.
        local.m[1][1] = 0.0f;
        local.m[1][2] = -1.0f;
        local.m[2][1] = 1.0f;
        local.m[2][2] = 0.0f;
        local.m[3][0] = 1.0f;
        second->SetLocalMatrix(local);
    }
    ~GunModel() { root.Detach()->ReleaseTree(); }

    static c3dNode* Add(c3dNode* parent, const char* name) {
        auto* node = new c3dNode(cString(name));
        node->SetParent(parent);
        return node;
    }

    cRefPtr<c3dNode> root;
    c3dNode* first = nullptr;
    c3dNode* second = nullptr;
};

TEST_F(GunTest, ATurningGunsBarrelFrontsMoveWithTheRecoil) {
    GunModel model;
    gun->modelNode = model.root.Get();
    gun->FindBarrelFronts();
    ASSERT_EQ(gun->recoil.size(), 2u);
    EXPECT_EQ(gun->recoil[0].node, model.first);
    EXPECT_EQ(deviceClass->barrelFrontRest, (std::vector<cVector3>{{0, 0, 2}, {1, 0, 2}}));
    // The recoil example: two steps put the first front 1.5 back along its forward row.
    gun->recoil[0].speed = -1.0f;
    gun->recoil[1].speed = -1.0f;
    gun->UpdateRecoil(1.0f / 60.0f);
    EXPECT_EQ(model.first->GetPosition(), (cVector3{0, 0, 0.5f}));
    EXPECT_EQ(model.second->GetPosition(), (cVector3{1, -1.5f, 2}));
    // Home again, they rest where the model had them.
    gun->UpdateRecoil(1.0f);
    EXPECT_EQ(model.first->GetPosition(), (cVector3{0, 0, 2}));
    EXPECT_EQ(model.second->GetPosition(), (cVector3{1, 0, 2}));
    gun->modelNode = nullptr;
    gun->recoil.clear();
}

TEST_F(GunTest, AMountBuiltAtADamageLevelStartsOutOfActionWithItsUnderwaterPartHidden) {
    GunModel model;
    c3dNode* underwater = GunModel::Add(model.root->FindChild(cString("base"), false), "shield_underwater");
    gun->modelNode = model.root.Get();
    gun->damageStateCount = 3;
    gun->damagedGFXLevel = 1;
    gun->InitModel();
    EXPECT_TRUE(gun->IsDestroyed());
    EXPECT_EQ(gun->underwaterNode, underwater);
    EXPECT_EQ(underwater->GetDissolve(), 0.0f);
    EXPECT_EQ(model.first->GetDissolve(), 1.0f);
    EXPECT_EQ(gun->aimNode, model.root->FindChild(cString("barrel"), true));
    gun->modelNode = gun->baseNode = gun->barrelNode = gun->aimNode = gun->underwaterNode = nullptr;
    gun->recoil.clear();
    // An undamaged mount without such a part is ready.
    MGun* whole = MakeGun(3);
    ASSERT_NE(whole, nullptr);
    whole->InitModel();
    EXPECT_FALSE(whole->IsDestroyed());
    EXPECT_EQ(whole->underwaterNode, nullptr);
}

TEST_F(GunTest, BarrelFrontsNeedABarrelAndRecoilAndMoveOnTurningGunsOnly) {
    GunModel model;
    // A fixed gun's fronts recoil but are not moved.
    MGun* fixed = MakeGun(3);
    ASSERT_NE(fixed, nullptr);
    fixed->modelNode = model.root.Get();
    fixed->FindBarrelFronts();
    ASSERT_EQ(fixed->recoil.size(), 2u);
    fixed->recoil[0].speed = -1.0f;
    fixed->UpdateRecoil(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(fixed->recoil[0].dist, -1.5f);
    EXPECT_EQ(model.first->GetPosition(), (cVector3{0, 0, 2}));
    fixed->modelNode = nullptr;
    fixed->recoil.clear();
    // A class without recoil, and a model without a barrel, have none.
    MGun* flak = MakeGun(2);
    ASSERT_NE(flak, nullptr);
    flak->modelNode = model.root.Get();
    flak->FindBarrelFronts();
    EXPECT_TRUE(flak->recoil.empty());
    flak->modelNode = nullptr;
    cRefPtr<c3dNode> bare;
    bare.Attach(new c3dNode(cString("gun")));
    GunModel::Add(bare.Get(), "barrelfront_1");
    gun->modelNode = bare.Get();
    gun->FindBarrelFronts();
    EXPECT_TRUE(gun->recoil.empty());
    gun->modelNode = nullptr;
    bare.Detach()->ReleaseTree();
}

// The model's nodes follow the class's switches into the shadow cameras (pass 2) and the ocean's
// reflection camera (pass 1); the main view (0) and the refraction view (4) keep what the model had.
TEST_F(GunTest, TheModelIsInTheShadowAndReflectionPassesItsClassAsksFor) {
    ASSERT_TRUE(script.Run("DeviceClass[4] = {Type = 'Single_Turning_Gun', Function = 'LIGHTARTILLERY',"
                           "  ShadowCastEnable = false, ReflectionEnable = true}\n"
                           "DeviceClass[5] = {Type = 'Single_Turning_Gun', Function = 'LIGHTARTILLERY',"
                           "  ReflectionEnable = true}\n"
                           "DeviceClass[6] = {Type = 'Single_Turning_Gun', Function = 'LIGHTARTILLERY',"
                           "  ShadowCastEnable = false}"));
    const auto cameraOf = [](int32_t pass) {
        cRefPtr<cCamera> camera;
        camera.Attach(new cCamera(cString("view")));
        camera->SetPassIndex(pass);
        return camera;
    };
    const cRefPtr<cCamera> mainView = cameraOf(0), reflection = cameraOf(1), shadow = cameraOf(2),
                           refraction = cameraOf(4);
    struct sCase {
        int32_t classIndex; // 1 has the defaults: casts shadows, no reflection
        bool shadows, reflected;
    };
    for (const sCase& c :
         {sCase{1, true, false}, sCase{4, false, true}, sCase{5, true, true}, sCase{6, false, false}}) {
        // A fresh model is in every pass; one drawn by the main view alone gains the two bits too.
        for (const uint32_t start : {0xfffffu, 1u}) {
            MGun* mount = c.classIndex == 1 ? gun : MakeGun(c.classIndex);
            ASSERT_NE(mount, nullptr);
            GunModel model;
            std::vector<c3dNode*> nodes{model.root.Get()};
            model.root->CollectByName(nodes, cString());
            for (c3dNode* node : nodes)
                node->SetPassMask(start);
            mount->modelNode = model.root.Get();
            mount->UpdateVisibilityFlags();
            mount->modelNode = nullptr;
            for (const c3dNode* node : nodes) {
                const auto drawnBy = [node](const cRefPtr<cCamera>& camera) {
                    return (node->GetPassMask() & camera->GetCameraPassMask()) != 0;
                };
                SCOPED_TRACE(testing::Message() << "class " << c.classIndex << ", start mask " << start << ", node "
                                                << node->GetName().CStr());
                EXPECT_EQ(drawnBy(shadow), c.shadows);
                EXPECT_EQ(drawnBy(reflection), c.reflected);
                EXPECT_TRUE(drawnBy(mainView));
                EXPECT_EQ(drawnBy(refraction), start == 0xfffffu);
            }
        }
    }
}

// A line test that answers what it is told and counts its runs.
class cScriptedLine : public MLineOfFireCache {
public:
    explicit cScriptedLine(MGun& gun) : MLineOfFireCache(gun) {}
    bool LineIsClear(SEntity*) override {
        ++runs;
        return clear;
    }
    bool clear = true;
    int32_t runs = 0;
};

TEST_F(GunTest, TheAimerIsMadeForAntiAircraftGunsOnly) {
    gun->CreateAaAimer();
    EXPECT_EQ(gun->AaAimer(), nullptr);
    SEntity target;
    EXPECT_TRUE(gun->CanFireAt(&target));
    EXPECT_FALSE(gun->AaAimerBlocked(&target));
    // Flak and anti-aircraft machine guns get theirs with their class.
    for (int32_t index : {2, 3}) {
        MGun* aa = MakeGun(index);
        ASSERT_NE(aa, nullptr);
        MLineOfFireCache* aimer = aa->AaAimer();
        EXPECT_NE(aimer, nullptr) << index;
        aa->CreateAaAimer();
        EXPECT_EQ(aa->AaAimer(), aimer) << index;
    }
}

TEST_F(GunTest, TheAimerKeepsEachTargetsAnswerForAWhile) {
    GetGlobals()->safeToFireCacheTimeOut = 1.0f;
    MGun* flak = MakeGun(2);
    ASSERT_NE(flak, nullptr);
    auto* line = new cScriptedLine(*flak);
    flak->aaAimer.reset(line);
    SGameEntity plane(true, 0), other(true, 0);
    plane.SetTypeCode(EntityType::kPlane);
    other.SetTypeCode(EntityType::kPlane);
    ASSERT_NE(plane.Id(), other.Id());
    EXPECT_TRUE(flak->CanFireAt(&plane));
    // The line closes, but the kept answer holds.
    line->clear = false;
    EXPECT_FALSE(flak->AaAimerBlocked(&plane));
    EXPECT_EQ(line->runs, 1);
    EXPECT_TRUE(flak->AaAimerBlocked(&other));
    EXPECT_EQ(line->runs, 2);
    EXPECT_FALSE(flak->CanFireAt(nullptr));
    // Kept 0.8 to 1.2 s: still there after 0.79 s, gone after 1.21 s.
    flak->UpdateAaAimer(0.79f);
    EXPECT_EQ(line->Count(), 2);
    flak->UpdateAaAimer(0.42f);
    EXPECT_EQ(line->Count(), 0);
    EXPECT_TRUE(flak->AaAimerBlocked(&plane));
    EXPECT_EQ(line->runs, 3);
    GetGlobals()->safeToFireCacheTimeOut = 0.0f;
}

// A grid shape that every segment hits.
class cWall : public cGridShape {
public:
    bool SegmentTest(const cVector3& start, const cVector3&, HitRecord& hit) override {
        hit.hitPoint = start;
        return true;
    }
};

TEST_F(GunTest, TheLineOfFireIsBlockedByTheGroundAndOwnUnits) {
    MGun* flak = MakeGun(2);
    ASSERT_NE(flak, nullptr);
    flak->CreateAaAimer();
    unit.party = 0;
    // The gun stands at (0, 10, 0); the plane flies at (100, 20, 0).
    SEntity plane;
    plane.SetTypeCode(EntityType::kPlane);
    cMatrix4 at;
    at.m[3][0] = 100.0f;
    at.m[3][1] = 20.0f;
    plane.SetLocalMatrix(at);

    struct sCase {
        const char* what;
        int32_t type;
        int32_t party;
        float z;
        bool clear;
    };
    const sCase cases[] = {
        {"nothing between", 0, 0, 0.0f, true},
        {"a unit of its own side between", EntityType::kVehicle, 0, 0.0f, false},
        {"an enemy unit between", EntityType::kVehicle, 1, 0.0f, true},
        {"an own unit beside the line", EntityType::kVehicle, 0, 50.0f, true},
        {"the ground between", EntityType::kLandscape, 2, 0.0f, false},
        {"any other thing between", EntityType::kShip, 0, 0.0f, true},
    };
    cSpatialGrid* grid = GetSpatialGrid();
    for (const sCase& c : cases) {
        SEntity blocker;
        blocker.SetTypeCode(c.type);
        blocker.party = c.party;
        cMatrix4 place;
        place.m[3][0] = 50.0f;
        place.m[3][2] = c.z;
        blocker.SetLocalMatrix(place);
        cWall wall;
        cSpatialGridItem item(&blocker);
        item.AddShape(&wall);
        item.SetLocalBox({-5, 0, -5}, {5, 40, 5});
        if (c.type != 0) grid->Insert(&item, nullptr, false);
        EXPECT_EQ(flak->AaAimer()->LineIsClear(&plane), c.clear) << c.what;
        if (c.type != 0) grid->Remove(&item);
    }
}

// The gun's own unit does not block its line: the unit's entry in the grid is its model, whose hull
// stands round the gun on its deck.
TEST_F(GunTest, TheOwnUnitsHullRoundTheGunDoesNotBlockItsLine) {
    MGun* flak = MakeGun(2);
    ASSERT_NE(flak, nullptr);
    flak->CreateAaAimer();
    unit.party = 0;
    SEntity plane;
    plane.SetTypeCode(EntityType::kPlane);
    cMatrix4 at;
    at.m[3][0] = 100.0f;
    at.m[3][1] = 20.0f;
    plane.SetLocalMatrix(at);
    cWall wall;
    auto hull = std::make_unique<MEntityModel>(&unit, nullptr);
    hull->AddShape(&wall);
    hull->SetLocalBox({-60, -10, -5}, {60, 10, 5});
    cSpatialGrid* grid = GetSpatialGrid();
    grid->Insert(hull.get(), nullptr, false);
    MEntityModel* entry = hull.get();
    unit.SetEntityModel(std::move(hull));
    EXPECT_TRUE(flak->AaAimer()->LineIsClear(&plane));
    grid->Remove(entry);
    entry->ClearShapes();
    unit.SetEntityModel(nullptr);
}

TEST(SalvoPatternTest, RowsShareEachBlockAndAnIndexOutsideGetsNothing) {
    using Row = std::vector<int32_t>;
    EXPECT_EQ(BuildSalvoPattern(2, 0, 2), (Row{3, 0, 0, 1}));
    EXPECT_EQ(BuildSalvoPattern(2, 1, 2), (Row{0, 1, 3, 0}));
    EXPECT_EQ(BuildSalvoPattern(1, 0, 4), (Row{3, 1, 1, 1}));
    // Three mounts of two shots: a row takes a column only while its whole block of three is free.
    EXPECT_EQ(BuildSalvoPattern(3, 0, 2), (Row{3, 0, 0, 1, 0, 0}));
    EXPECT_EQ(BuildSalvoPattern(3, 1, 2), (Row{0, 0, 3, 0, 0, 1}));
    EXPECT_EQ(BuildSalvoPattern(3, 2, 2), (Row{0, 1, 0, 0, 3, 0}));
    EXPECT_EQ(BuildSalvoPattern(2, 2, 2), (Row{0, 0, 0, 0}));
    EXPECT_EQ(BuildSalvoPattern(0, 0, 2), Row{});
}

TEST_F(GunTest, TheGroupPatternsFollowTheDelayGroup) {
    gun->BuildGroupPatterns();
    EXPECT_TRUE(gun->fireModeStates[0].groupPattern.empty());
    gun->SetDelayGroup(2, 1);
    gun->BuildGroupPatterns();
    EXPECT_EQ(gun->fireModeStates[0].groupPattern, (std::vector<int32_t>{0, 1, 3, 0}));
    EXPECT_EQ(gun->fireModeStates[1].groupPattern, (std::vector<int32_t>{0, 3}));
}

TEST_F(GunTest, TheDestroyedFlagTravelsAsItsTwoMessages) {
    gun->damageStateCount = 3;
    unit.RebuildGunLists();
    ASSERT_EQ(unit.allGuns.size(), 1u);
    EXPECT_EQ(unit.gunLists[2].size(), 1u);

    const int32_t posted = MNetEntity::postedMessages.Count();
    EXPECT_TRUE(gun->SetFlag("Destroyed", 0));
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted + 1);
    EXPECT_EQ(MNetEntity::lastPostedType, MT_GUN_SET_DESTROYEDFAILURE);
    EXPECT_EQ(MNetEntity::lastPostedFlags, 7);
    bool destroyed = false;
    EXPECT_TRUE(gun->GetFlag("DESTROYED", 0, destroyed));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(gun->damagedGFXLevel, 2);
    EXPECT_TRUE(unit.allGuns.empty());
    EXPECT_FALSE(gun->CanFire(false));
    gun->maxHP = gun->hp = 1.0f;
    gun->TakeDamage(100.0f);
    EXPECT_FLOAT_EQ(gun->hp, 1.0f);

    EXPECT_FALSE(gun->SetFlag("burning", 0));
    EXPECT_FALSE(gun->GetFlag("burning", 0, destroyed));
    EXPECT_FALSE(gun->ClearFlag(nullptr, 0));
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted + 1);

    EXPECT_TRUE(gun->ClearFlag("destroyed", 0));
    EXPECT_FALSE(gun->IsDestroyed());
    EXPECT_EQ(gun->damagedGFXLevel, 0);
    EXPECT_EQ(unit.allGuns.size(), 1u);
}

TEST_F(GunTest, GunMessagesWithHostileValuesAreKeptInRange) {
    ASSERT_EQ(gun->FireModeIndex(), 0);
    MGunSetFireModeMsg fireMode;
    fireMode.fireMode = 3;
    EXPECT_TRUE(gun->HandleMessage(*Received<MGunSetFireModeMsg>(fireMode)));
    EXPECT_EQ(gun->FireModeIndex(), 0);
    fireMode.fireMode = 1;
    EXPECT_TRUE(gun->HandleMessage(*Received<MGunSetFireModeMsg>(fireMode)));
    EXPECT_EQ(gun->FireModeIndex(), 1);
    // A change of mode charges the barrels from the owner's stock; their load times stay.
    EXPECT_FLOAT_EQ(gun->reloadTime[0], 0.0f);

    // Barrel 31 of a one-barrel gun is ignored; the rest of the shot applies.
    MSTGunFireMsg fire;
    fire.value = 31;
    fire.word = 77;
    fire.firstAngle = 3.0f;
    fire.hasPair = true;
    fire.pair = {0.25f, 2.0f};
    EXPECT_TRUE(gun->HandleMessage(*Received<MSTGunFireMsg>(fire)));
    EXPECT_EQ(gun->messageBarrel, 0);
    // Without the flak flag the shot was fire mode 0's, whose ammunition the host sent.
    EXPECT_EQ(gun->FireModeIndex(), 0);
    EXPECT_EQ(gun->fireModeStates[0].ammo, 77);
    EXPECT_FLOAT_EQ(gun->throwAzimuth, 0.25f);
    EXPECT_NEAR(gun->horizontalAngle, 3.0f, 0.01f);

    MRTGunSetContFiringMsg contFiring;
    contFiring.continuousFire = true;
    EXPECT_TRUE(gun->HandleMessage(*Received<MRTGunSetContFiringMsg>(contFiring)));
    EXPECT_TRUE(gun->continuousFire);
    unit.deadMeat = true;
    EXPECT_TRUE(gun->HandleMessage(*Received<MRTGunSetContFiringMsg>(contFiring)));
    contFiring.continuousFire = false;
    EXPECT_TRUE(gun->HandleMessage(*Received<MRTGunSetContFiringMsg>(contFiring)));
    EXPECT_FALSE(gun->continuousFire);
    unit.deadMeat = false;

    MGunSetDestroyedFailureMsg setDestroyed;
    EXPECT_TRUE(gun->HandleMessage(*Received<MGunSetDestroyedFailureMsg>(setDestroyed)));
    EXPECT_TRUE(gun->IsDestroyed());
    MGunClearDestroyedFailureMsg clearDestroyed;
    EXPECT_TRUE(gun->HandleMessage(*Received<MGunClearDestroyedFailureMsg>(clearDestroyed)));
    EXPECT_FALSE(gun->IsDestroyed());
    // Role messages are consumed; others are not the gun's.
    MGunSetFireModeMsg other;
    other.type = MT_ROLEOWNER;
    EXPECT_TRUE(gun->HandleMessage(other));
    other.type = MT_SHIP_SINK;
    EXPECT_FALSE(gun->HandleMessage(other));
}

TEST_F(GunTest, ACreationMessageBuildsTheGunOnTheOtherMachine) {
    gun->fireModeStates[1].ammo = 5;
    gun->SetFireMode(1, true);
    gun->horizontalAngle = 7.0f;
    MGunCreateMsg sent;
    gun->BuildCreateMessage(sent);
    EXPECT_EQ(sent.gunByte, 2u);
    EXPECT_TRUE(sent.hasAngles);
    EXPECT_NEAR(sent.firstAngle, 7.0f - 2.0f * 3.14159265f, 1e-4f);

    std::unique_ptr<MGunCreateMsg> receivedMsg = Received<MGunCreateMsg>(sent);
    MGunCreateMsg& received = *receivedMsg;
    received.unitId = 0;
    std::unique_ptr<SEntity> made = MNetEntityFactory::CreateEntity(received);
    auto* copy = dynamic_cast<MGun*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->platformIndex, 2);
    EXPECT_EQ(copy->FireModeIndex(), 1);
    EXPECT_EQ(copy->fireModeStates[1].ammo, 5);
    EXPECT_EQ(copy->fireModeStates[0].ammo, 30);

    // A fire mode the class lacks keeps mode 0; a class index with no class builds nothing.
    received.value = 200;
    made = MNetEntityFactory::CreateEntity(received);
    EXPECT_EQ(dynamic_cast<MGun*>(made.get())->FireModeIndex(), 0);
    received.classId = 9;
    EXPECT_EQ(MNetEntityFactory::CreateEntity(received), nullptr);
}

TEST_F(GunTest, TheSaveWritesTheGunSection) {
    gun->reloadTime[0] = 1.5f;
    gun->recoil.resize(1);
    gun->recoil[0].dist = -0.5f;
    gun->SetDelayGroup(2, 1);
    ASSERT_TRUE(script.Run("saved = {}"));
    {
        cScriptTableWriter writer(script.Context().Globals().Field("saved"));
        gun->Save(writer);
    }
    EXPECT_EQ(Saved("deviceclass"), "1");
    EXPECT_EQ(Saved("_device.platform"), "2");
    EXPECT_EQ(Saved("_gun.fireModeAmmo[0]"), "30");
    EXPECT_EQ(Saved("_gun.fireModeAmmo[1]"), "8");
    EXPECT_EQ(Saved("_gun.fireMode"), "0");
    EXPECT_EQ(Saved("_gun.destroyed"), "false");
    EXPECT_EQ(Saved("_gun.barrelRecoilVec[0].dist"), "-0.5");
    EXPECT_EQ(Saved("_gun.loadTime[0]"), "1.5");
    EXPECT_EQ(Saved("_gun.delayGroupSize"), "2");
    EXPECT_EQ(Saved("_gun.delayGroupIndex"), "1");
    EXPECT_EQ(Saved("_gun.barrelNum"), "1");
    EXPECT_EQ(Saved("_gun.genParam"), "nil");
    EXPECT_EQ(errors.Count(), 0);
}

TEST_F(GunTest, ASavedGunComesBackLoadedWithTheClassesSizes) {
    gun->recoil.resize(1);
    gun->fireModeStates[1].ammo = 5;
    gun->SetFireMode(1, true);
    gun->throwAzimuth = 1.25f;
    auto flak = std::make_unique<MFlakGenParam>();
    flak->distErr = 0.3f;
    gun->SetGenParam(std::move(flak));
    gun->reloadTime[0] = 2.5f;
    ASSERT_TRUE(script.Run("saved = {}"));
    {
        cScriptTableWriter writer(script.Context().Globals().Field("saved"));
        gun->Save(writer);
    }
    std::unique_ptr<SEntity> made = deviceClass->CreateEntity(2);
    auto* copy = dynamic_cast<MGun*>(made.get());
    made.release()->SetParent(&unit);
    copy->recoil.resize(1);
    copy->LoadSavedGun(script.Context().Globals().Field("saved"));
    EXPECT_EQ(copy->FireModeIndex(), 1);
    EXPECT_EQ(copy->fireModeStates[1].ammo, 5);
    EXPECT_FLOAT_EQ(copy->throwAzimuth, 1.25f);
    // Every barrel starts loaded.
    EXPECT_FLOAT_EQ(copy->reloadTime[0], 0.0f);
    auto* param = dynamic_cast<MFlakGenParam*>(copy->genParam.get());
    ASSERT_NE(param, nullptr);
    EXPECT_FLOAT_EQ(param->distErr, 0.3f);

    // A save from a nine-barrel gun with fire mode 255 and a group of size 0.
    ASSERT_TRUE(script.Run("hostile = {_gun = {fireModeAmmo = {[0] = 1, [1] = 2, [2] = 3, [8] = 4}, fireMode = 255,"
                           " barrelRecoilVec = {[0] = {dist = -0.25}, [4] = {dist = -1}},"
                           " loadTime = {[0] = 1, [8] = 9}, nextFireBarrel = 7, barrelNum = 9,"
                           " delayGroupSize = 0, delayGroupIndex = 3, delayGroupCnt = 11,"
                           " genParam = {type = 'torpedo', heading = 1.5, swimdepth = 'deep'}}}"));
    made = deviceClass->CreateEntity(2);
    auto* hostile = dynamic_cast<MGun*>(made.get());
    made.release()->SetParent(&unit);
    hostile->recoil.resize(1);
    hostile->LoadSavedGun(script.Context().Globals().Field("hostile"));
    EXPECT_EQ(hostile->FireModeIndex(), 0);
    EXPECT_EQ(hostile->fireModeStates.size(), 2u);
    EXPECT_EQ(hostile->fireModeStates[1].ammo, 2);
    EXPECT_EQ(hostile->BarrelCount(), 1);
    EXPECT_EQ(hostile->reloadTime.size(), 1u);
    EXPECT_EQ(hostile->recoil.size(), 1u);
    EXPECT_FLOAT_EQ(hostile->recoil[0].dist, -0.25f);
    EXPECT_EQ(hostile->nextFireBarrel, 0);
    EXPECT_EQ(hostile->delayGroupSize, 1);
    EXPECT_EQ(hostile->delayGroupIndex, -1);
    auto* torpedo = dynamic_cast<MTorpedoGenParam*>(hostile->genParam.get());
    ASSERT_NE(torpedo, nullptr);
    EXPECT_FLOAT_EQ(torpedo->heading, 1.5f);
    EXPECT_FLOAT_EQ(torpedo->swimDepth, -2.5f);
    // An unknown parameter type builds none.
    ASSERT_TRUE(script.Run("odd = {type = 'shrapnel'}"));
    EXPECT_EQ(LoadBulletGenParam(script.Context().Globals().Field("odd")), nullptr);
    EXPECT_EQ(errors.Count(), 0);
}

TEST_F(GunTest, ATorpedoParameterComesBackWithItsHeadingAndDepth) {
    MTorpedoGenParam torpedo;
    torpedo.heading = 0.4f;
    torpedo.swimDepth = -6.0f;
    ASSERT_TRUE(script.Run("param = {}"));
    {
        cScriptTableWriter writer(script.Context().Globals().Field("param"));
        torpedo.Save(writer);
    }
    EXPECT_EQ(script.Text("param.type"), "torpedo");
    std::unique_ptr<MBulletGenParam> loaded = LoadBulletGenParam(script.Context().Globals().Field("param"));
    auto* copy = dynamic_cast<MTorpedoGenParam*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->heading, 0.4f);
    EXPECT_FLOAT_EQ(copy->swimDepth, -6.0f);
}

TEST_F(GunTest, StartReloadDrawsFromTheFireModesRange) {
    ASSERT_TRUE(script.Run("DeviceClass[4] = {Type = 'Single_Turning_Gun', Bullet = {{ReloadTime = {2, 6}}}}"));
    MGun* ranged = MakeGun(4);
    ASSERT_NE(ranged, nullptr);
    float low = 10.0f;
    float high = 0.0f;
    for (int32_t i = 0; i < 200; ++i) {
        ranged->StartReload(0, true);
        low = std::min(low, ranged->reloadTime[0]);
        high = std::max(high, ranged->fullReloadTime[0]);
    }
    EXPECT_GE(low, 2.0f);
    EXPECT_LE(high, 6.0f);
    EXPECT_LT(low, 2.5f);
    EXPECT_GT(high, 5.5f);
    // Without reload the barrel keeps its time.
    ranged->reloadTime[0] = 0.0f;
    ranged->StartReload(0, false);
    EXPECT_FLOAT_EQ(ranged->reloadTime[0], 0.0f);
    EXPECT_EQ(ranged->GetMountMatrix(), cMatrix4::Identity());
    EXPECT_FLOAT_EQ(ranged->GetTorpedoSwimDepth(), -2.5f);
}

TEST_F(GunTest, AReloadPowerUpOfTheOwnersSideDividesEveryReloadButNever) {
    MPowerupManager* powerups = GetPowerupManager();
    powerups->Clear();
    MPowerupEffect effect;
    effect.kind = 8;
    effect.value = 2.0f;
    effect.party = 0;
    powerups->InsertEffect(effect);
    unit.party = 0;
    gun->SetReloadTime(0, 4.0f, true);
    EXPECT_FLOAT_EQ(gun->reloadTime[0], 2.0f);
    EXPECT_FLOAT_EQ(gun->fullReloadTime[0], 2.0f);
    // The reload after a shot (fire mode 0 reloads in 4 s) is halved as well.
    gun->reloadTime[0] = 0.0f;
    gun->StartReload(0, true);
    EXPECT_FLOAT_EQ(gun->reloadTime[0], 2.0f);
    // A barrel that will never reload stays so; the full time keeps the last real one.
    gun->SetReloadTime(0, MGun::kNoReload, false);
    EXPECT_EQ(gun->reloadTime[0], MGun::kNoReload);
    EXPECT_FLOAT_EQ(gun->fullReloadTime[0], 2.0f);
    // The other side's guns reload as usual.
    unit.party = 1;
    gun->SetReloadTime(0, 4.0f, false);
    EXPECT_FLOAT_EQ(gun->reloadTime[0], 4.0f);
    // Halved once: a 4 s reload under the power-up takes 2 s of world steps, not a few steps.
    unit.party = 0;
    gun->reloadTime[0] = 0.0f;
    gun->StartReload(0, true);
    for (int32_t step = 0; step < 20; ++step)
        gun->Step(0.05f);
    EXPECT_NEAR(gun->reloadTime[0], 1.0f, 1e-4f);
    for (int32_t step = 0; step < 20; ++step)
        gun->Step(0.05f);
    EXPECT_NEAR(gun->reloadTime[0], 0.0f, 1e-4f);
    powerups->Clear();
}

TEST_F(GunTest, TheBarrelsLoadByEachWorldStepWhileTheGunCanWork) {
    deviceClass->muzzlePoints.assign(3, cVector3());
    gun->InitFromClass();
    ASSERT_EQ(gun->BarrelCount(), 3);
    struct cCase {
        const char* name;
        void (*spoil)(MGun&, MVehicle&);
        float first;
    };
    const cCase cases[] = {
        {"working", [](MGun&, MVehicle&) {}, 0.95f},
        {"owner dead", [](MGun&, MVehicle& u) { u.deadMeat = true; }, 1.0f},
        {"frozen", [](MGun& g, MVehicle&) { g.frozen = true; }, 1.0f},
        {"destroyed",
         [](MGun& g, MVehicle&) {
             MGunSetDestroyedFailureMsg set;
             g.HandleMessage(*Received<MGunSetDestroyedFailureMsg>(set));
         },
         1.0f},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.name);
        unit.deadMeat = false;
        gun->frozen = false;
        MGunClearDestroyedFailureMsg clear;
        gun->HandleMessage(*Received<MGunClearDestroyedFailureMsg>(clear));
        gun->reloadTime = {1.0f, -0.5f, MGun::kNoReload};
        gun->barrelDelay = 0.3f;
        gun->contFireStartDelay = 0.1f;
        c.spoil(*gun, unit);
        gun->Step(0.05f);
        EXPECT_FLOAT_EQ(gun->reloadTime[0], c.first);
        // A loaded barrel and one that never reloads keep their times.
        EXPECT_FLOAT_EQ(gun->reloadTime[1], -0.5f);
        EXPECT_EQ(gun->reloadTime[2], MGun::kNoReload);
        // The delays run down whatever the gun's state.
        EXPECT_FLOAT_EQ(gun->barrelDelay, 0.25f);
        EXPECT_FLOAT_EQ(gun->contFireStartDelay, 0.05f);
    }
    unit.deadMeat = false;
    gun->frozen = false;
}

TEST_F(GunTest, TheTracerCountersOfTheBarrelsAreStaggeredOverTheirShare) {
    ASSERT_TRUE(script.Run("DeviceClass[5] = {Type = 'Single_Turning_Gun', Bullet = {{ReloadTime = 1, TracerRatio = 5}}}"));
    MGun* gatling = MakeGun(5);
    ASSERT_NE(gatling, nullptr);
    gatling->DeviceClass()->muzzlePoints.assign(4, cVector3());
    // Alone the gun has every fifth shot a tracer: counters j x 5 / 4.
    gatling->InitFromClass();
    EXPECT_EQ(gatling->fireModeStates[0].tracerInterval, 5);
    EXPECT_EQ(gatling->fireModeStates[0].tracerCounters, (std::vector<int32_t>{0, 1, 2, 3}));
    // In a group of two its share is floor(5 / 2 + 0.49) = 2.
    gatling->SetDelayGroup(2, 0);
    gatling->InitFromClass();
    EXPECT_EQ(gatling->fireModeStates[0].tracerInterval, 2);
    EXPECT_EQ(gatling->fireModeStates[0].tracerCounters, (std::vector<int32_t>{0, 0, 1, 1}));
}

TEST_F(GunTest, SwitchingToTheCurrentFireModeSendsNothingAndKeepsTheReload) {
    script.Game().world.session.SetMode(MMultiPlayer::kModeHost);
    gun->reloadTime[0] = 1.5f;
    const int32_t posted = MNetEntity::postedMessages.Count();
    gun->SetFireMode(0, false);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted);
    EXPECT_FLOAT_EQ(gun->reloadTime[0], 1.5f);
    // Another mode goes to the observers.
    gun->SetFireMode(1, false);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted + 1);
    EXPECT_EQ(MNetEntity::lastPostedType, MT_GUN_SET_FIRE_MODE);
    EXPECT_EQ(MNetEntity::lastPostedFlags, MNetEntity::kDeliverToObservers);
    EXPECT_EQ(gun->FireModeIndex(), 1);
    script.Game().world.session.SetMode(MMultiPlayer::kModeNone);
}

// A rapid turning gun that keeps the target id of each fire request it gets.
class cFireRequestGun : public MRTGunEntity {
public:
    bool HandleMessage(const MNetEntMsg& message) override {
        if (const auto* fire = dynamic_cast<const MGunFireMsg*>(&message)) targets.push_back(fire->targetId);
        return MRTGunEntity::HandleMessage(message);
    }
    std::vector<uint16_t> targets;
};

TEST_F(GunTest, ContinuousFireWaitsItsStartDelayAndNamesItsTarget) {
    MDeviceClass* rapidClass = GetDeviceClass(2, false);
    ASSERT_NE(rapidClass, nullptr);
    auto* rapid = new cFireRequestGun;
    rapid->SetDeviceClass(rapidClass);
    rapid->InitFromClass();
    rapid->SetParent(&unit);
    script.Game().world.session.SetMode(MMultiPlayer::kModeHost);

    // The host's rapid turning gun tells the observers of each change, never of a repeat.
    int32_t posted = MNetEntity::postedMessages.Count();
    rapid->SetContinuousFire(true);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted + 1);
    EXPECT_EQ(MNetEntity::lastPostedType, MT_R_T_GUN_SET_CONTFIRING);
    EXPECT_EQ(MNetEntity::lastPostedFlags, MNetEntity::kDeliverToObservers);
    rapid->SetContinuousFire(true);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted + 1);
    rapid->SetContinuousFire(false);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted + 2);
    // Another kind of gun keeps it to itself.
    posted = MNetEntity::postedMessages.Count();
    gun->SetContinuousFire(true);
    gun->SetContinuousFire(false);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted);
    script.Game().world.session.SetMode(MMultiPlayer::kModeNone);

    // Each start draws its delay from [0, 0.12] s.
    float low = 1.0f;
    float high = 0.0f;
    for (int32_t i = 0; i < 100; ++i) {
        rapid->SetContinuousFire(true);
        low = std::min(low, rapid->contFireStartDelay);
        high = std::max(high, rapid->contFireStartDelay);
        rapid->SetContinuousFire(false);
    }
    EXPECT_GE(low, 0.0f);
    EXPECT_LT(low, 0.02f);
    EXPECT_LE(high, 0.12f);
    EXPECT_GT(high, 0.1f);

    // Each step asks for a shot naming the fire target, 0 without one.
    MVehicle target;
    ASSERT_NE(target.Id(), 0);
    rapid->SetContinuousFire(true);
    rapid->contFireStartDelay = 0.1f;
    rapid->Step(0.05f);
    EXPECT_EQ(rapid->targets, (std::vector<uint16_t>{0}));
    rapid->SetFireTarget(&target);
    rapid->Step(0.05f);
    EXPECT_EQ(rapid->targets, (std::vector<uint16_t>{0, static_cast<uint16_t>(target.Id())}));

    // A dead owner's gun cannot fire on and forgets its target.
    unit.deadMeat = true;
    rapid->SetContinuousFire(true);
    EXPECT_FALSE(rapid->continuousFire);
    EXPECT_EQ(rapid->FireTarget(), nullptr);
    unit.deadMeat = false;
}

// A gunner that engages whatever it is asked about and records what the mount hands it.
class RecordingGunner : public MBot {
public:
    bool CanTarget(SEntity* entity) override { return entity != nullptr; }
    float GetAccuracy() const override { return accuracy; }
    void Notify(int32_t value) override { lastNotified = value; }
    int32_t Idle() override { return idleAnswer; }

    float accuracy = 1.0f;
    int32_t lastNotified = 0;
    int32_t idleAnswer = 0;
};

TEST_F(GunTest, TargetsGoToTheGunnerOfTheirBulletKind) {
    MBulletClass shell(1, "Shell");
    shell.maxRange = 100.0f;
    shell.kind = 5;
    deviceClass->fireModes.At(0)->bulletClass = &shell;
    MVehicle target;
    target.party = Party::kAxis;
    cMatrix4 place;
    place.m[3][0] = 50.0f;
    target.SetLocalMatrix(place);
    EXPECT_FALSE(gun->CanTarget(&target));
    auto* artillery = new RecordingGunner;
    gun->gunners[2].reset(artillery);
    EXPECT_TRUE(gun->CanTarget(&target));
    target.party = Party::kNeutral;
    EXPECT_FALSE(gun->CanTarget(&target));
    target.party = Party::kAxis;
    place.m[3][0] = 150.0f;
    target.SetLocalMatrix(place);
    EXPECT_FALSE(gun->CanTarget(&target));
    EXPECT_FALSE(gun->CanTarget(nullptr));
    deviceClass->fireModes.At(0)->bulletClass = nullptr;

    auto* torpedo = new RecordingGunner;
    gun->gunners[3].reset(torpedo);
    torpedo->accuracy = 0.25f;
    EXPECT_FLOAT_EQ(gun->GunnerValue(7), 0.25f);
    EXPECT_FLOAT_EQ(gun->GunnerValue(2), 1.0f);
    gun->ForEachGunner(9);
    EXPECT_EQ(artillery->lastNotified, 9);
    EXPECT_EQ(torpedo->lastNotified, 9);
    artillery->idleAnswer = 4;
    torpedo->idleAnswer = 6;
    EXPECT_EQ(gun->QueryGunners(), 6);
}

TEST_F(GunTest, TheDirectorsTargetGoesToTheGunnersButAPlaneLeavesTheArtilleryWithout) {
    auto* aa = new RecordingGunner;
    auto* artillery = new RecordingGunner;
    auto* torpedo = new RecordingGunner;
    gun->gunners[0].reset(aa);
    gun->gunners[2].reset(artillery);
    gun->gunners[3].reset(torpedo);
    MVehicle ship;
    ship.SetTypeCode(6);
    MVehicle plane;
    plane.SetTypeCode(EntityType::kPlane);
    gun->SetBotTarget(&ship, true);
    EXPECT_EQ(aa->GetTargetEntity(), &ship);
    EXPECT_EQ(artillery->GetTargetEntity(), &ship);
    EXPECT_EQ(torpedo->GetTargetEntity(), &ship);
    gun->SetBotTarget(&plane, false);
    EXPECT_EQ(aa->GetTargetEntity(), &plane);
    EXPECT_EQ(artillery->GetTargetEntity(), nullptr);
    EXPECT_FALSE(artillery->HasTarget());
    EXPECT_EQ(torpedo->GetTargetEntity(), &plane);
    gun->ClearBotTargets();
    EXPECT_FALSE(aa->HasTarget());
    EXPECT_FALSE(torpedo->HasTarget());
}

TEST_F(GunTest, ASubmarinesTubeSetsItsTorpedoToTheDepthItsTargetWillHaveOnArrival) {
    ASSERT_TRUE(script.Run("DeviceClass[7] = {Type = 'Single_Turning_Gun', Function = 'TORPEDO',"
                           "  Bullet = {{ReloadTime = 10}}}"));
    MDeviceClass* tubeClass = GetDeviceClass(7, false);
    ASSERT_NE(tubeClass, nullptr);
    MTorpedo torpedo{2, "Torpedo"};
    torpedo.waterTravelSpeed = 20.0f;
    tubeClass->fireModes.At(0)->bulletClass = &torpedo;
    MSubmarine boat;
    cMatrix4 place;
    place.m[3][1] = -20.0f;
    boat.SetLocalMatrix(place);
    auto* tube = dynamic_cast<MGun*>(tubeClass->CreateEntity(0).release());
    ASSERT_NE(tube, nullptr);
    tube->SetParent(&boat);
    auto* gunner = new RecordingGunner;
    tube->gunners[3].reset(gunner);
    // 100 ahead at the boat's depth, diving from -20 towards -80: 5 s at 20 m/s, in which it
    // speeds up at 0.25 m/s/s to 1.2 m/s (4.8 s) and then sinks on: -20 - 2.88 - 0.24.
    MSubmarine target;
    place.m[3][2] = 100.0f;
    target.SetLocalMatrix(place);
    target.depthHeights = {-2.0f, -80.0f, -120.0f, -160.0f};
    target.depthLevel = 1;
    target.floorLimit = -200.0f;
    EXPECT_FLOAT_EQ(tube->GetTorpedoSwimDepth(), -2.5f);
    gunner->SetTargetEntity(&target);
    EXPECT_NEAR(tube->GetTorpedoSwimDepth(), -23.12f, 1e-4f);
    // Without a submarine for the gunner, the one the boat was ordered at.
    gunner->ClearTarget();
    boat.CreateCommandPart();
    ASSERT_NE(boat.gameUnit, nullptr);
    boat.gameUnit->SetCommand(&g_orderKinds.torpedo, OrderTarget(&target));
    EXPECT_NEAR(tube->GetTorpedoSwimDepth(), -23.12f, 1e-4f);
    tubeClass->fireModes.At(0)->bulletClass = nullptr;
    tubeClass->Release();
}

TEST(TargetPriorityTest, RowsNumberTheirListedTypesInOrder) {
    EXPECT_EQ(TargetPriority[1][23], 1);
    EXPECT_EQ(TargetPriority[1][65], 12);
    EXPECT_EQ(TargetPriority[2][7], 1);
    EXPECT_EQ(TargetPriority[2][65], 14);
    EXPECT_EQ(TargetPriority[6][13], 16);
    EXPECT_EQ(TargetPriority[8][65], 2);
    for (int32_t row : {0, 10, 11})
        for (int32_t code = 0; code < 97; ++code)
            EXPECT_EQ(TargetPriority[static_cast<size_t>(row)][static_cast<size_t>(code)], 0);
    EXPECT_EQ(TargetPriority[5][7], 0);
}

TEST(TimedEntryListTest, ExpiredEntriesTakeTheLastOnesPlace) {
    MTimedEntryList list;
    list.Add({1, 0, 0.5f});
    list.Add({2, 0, 2.0f});
    list.Add({3, 0, 0.2f});
    list.Update(0.6f);
    ASSERT_EQ(list.Entries().size(), 1u);
    EXPECT_EQ(list.Entries()[0].first, 2);
    EXPECT_FLOAT_EQ(list.Entries()[0].time, 1.4f);
}

} // namespace
