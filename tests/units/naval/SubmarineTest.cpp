// The submarine: its depth levels and the hull's motion toward them, air, depth damage, the height
// prediction, its messages, the periscope and its save table.
#include "units/naval/Submarine.h"
#include "ShipFixture.h"
#include "ai/map/AiMap.h"
#include "core/random/RandomThreads.h"
#include "core/text/TextLexer.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "environment/EffectRegistry.h"
#include "net/messages/ShipMsgs.h"
#include "physics/dynamics/Body.h"
#include "physics/shapes/Shape.h"
#include "scene/3dNode.h"
#include "scene/Scene.h"
#include "scene/resources/ConvexObject.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "script/ScriptTableWriter.h"
#include "script/proptree/PropTree.h"
#include "support/FileHelpers.h"
#include "support/GameScript.h"
#include "units/classes/CameraPositionList.h"
#include "units/classes/VehicleClass.h"
#include "units/devices/CatapultMount.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/devices/Gun.h"
#include "units/weapons/BombPlatformEntity.h"
#include "world/entity/GameEntity.h"
#include "units/naval/SubmarineHull.h"
#include "units/net/NetEntity.h"
#include "world/WarningManager.h"
#include "world/entity/EntityPropertySource.h"
#include "world/scene/EntityModel.h"
#include "support/QuietEffectDef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

class SubmarineTest : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        subClass.Attach(new MSubmarineClass());
        MSubmarineClass& c = *subClass.Get();
        c.length = 60.0f;
        c.width = 6.0f;
        c.height = 7.0f;
        c.mass = 1500000.0f;
        c.maxSpeed = 8.0f;
        c.maxAccel = 0.5f;
        c.retardation = 1.0f;
        c.maxRotAngle = 0.1f;
        c.maxRotAngleChangeRatio = 0.05f;
        c.hullSegments = 6;
        c.periscopeDepth = 10.0f;
        c.swimDepth2 = 25.0f;
        c.swimDepth3 = 45.0f;
        c.BuildBuoyancyPoints({{0, 3, -30}, {0, 3, 30}}, {{0, -4, 30}, {0, -4, -30}}, 0.5f);
        ASSERT_TRUE(c.Validate());
    }
    void TearDown() override {
        sub.reset();
        ShipFixture::TearDown();
    }

    MSubmarine& Launch(float y = -0.5f) {
        sub = std::make_unique<MSubmarine>();
        sub->SetVehicleClass(subClass.Get());
        cMatrix4 pose;
        pose.SetTranslation({0.0f, y, 0.0f});
        sub->SetLocalMatrix(pose);
        if (modelInstance) {
            sub->SetEntityModel(std::make_unique<MEntityModel>(sub.get(), modelInstance.Get()));
            sub->modelRoot = modelInstance->GetRootNode();
        }
        sub->maxSpeed = subClass->maxSpeed;
        sub->maxHP = sub->hp = 1000.0f;
        sub->active = true;
        sub->CreateHull(scene.get());
        sub->CreateCommandPart();
        sub->ComputeDepthHeights();
        sub->floorLimit = sub->cycleFloor = sub->depthHeights[3];
        sub->StoreTransform();
        return *sub;
    }
    void RunSub(float seconds) {
        for (int32_t i = 0; i < static_cast<int32_t>(seconds / kStep + 0.5f); ++i) {
            sub->StepTransform(kStep);
            sub->StoreTransform();
            sub->GetUpdateCallback()->RunCallbacks(kStep);
            sub->Step(kStep);
            scene->Simulate(kStep);
        }
        sub->StepTransform(kStep);
    }
    float Height() { return sub->GetWorldMatrix().Translation().y; }

    // A model whose "periszkop" part, 3 m up and 10 m forward, carries a collision hull 2 m tall
    // centred 1 m above the part.
    void GivePeriscopeHull() {
        modelTree = Adopt(new c3dNode("sub"));
        periscopePart = new c3dNode("periszkop");
        modelTree->AddChild(periscopePart);
        cMatrix4 at;
        at.SetTranslation({0.0f, 3.0f, 10.0f});
        periscopePart->SetLocalMatrix(at);
        modelInstance = Adopt(new cSceneGeometryInstance());
        modelInstance->SetRootNode(modelTree.Get());
        cRefPtr<MConvexObject> hull = BoxHull({0.25f, 1.0f, 0.25f});
        hull->centre = {0.0f, 4.0f, 10.0f};
        modelInstance->AddObject(hull.Get(), periscopePart);
    }
    // A model's collision hull in the shape of a box of those half extents.
    static cRefPtr<MConvexObject> BoxHull(const cVector3& half) {
        cRefPtr<MConvexObject> hull = Adopt(new MConvexObject());
        std::vector<Dyn::Vec3> corners;
        for (float x : {-half.x, half.x})
            for (float y : {-half.y, half.y})
                for (float z : {-half.z, half.z})
                    corners.push_back({x, y, z});
        hull->hull.Rebuild(static_cast<int32_t>(corners.size()), corners.data());
        hull->halfExtents = half;
        return hull;
    }

    cRefPtr<MSubmarineClass> subClass;
    cRefPtr<c3dNode> modelTree;
    c3dNode* periscopePart = nullptr;
    cRefPtr<cSceneGeometryInstance> modelInstance;
    // Outlives the scene's shapes made from it.
    cRefPtr<MConvexObject> otherHull;
    std::unique_ptr<MSubmarine> sub;
};

TEST_F(SubmarineTest, LevelsAreClampedAndOnlyChangesAreSent) {
    MSubmarine& s = Launch();
    EXPECT_EQ(s.depthHeights, (std::array<float, 4>{0.0f, -10.0f, -25.0f, -45.0f}));
    const int32_t sent = MNetEntity::sentUpdates.Count();
    struct Case {
        int32_t asked;
        int32_t level;
    };
    // Each level keeps its own avoid-zone class.
    subClass->avoidZoneLevels = {12, 13, 14, 15};
    for (const Case& c : {Case{7, 3}, Case{-1, 0}, Case{2, 2}, Case{2, 2}}) {
        s.SetDepthLevel(c.asked);
        EXPECT_EQ(s.GetDepthLevel(), c.level) << c.asked;
        EXPECT_EQ(s.GetAvoidZoneClass(), 12 + c.level) << c.asked;
    }
    EXPECT_EQ(MNetEntity::sentUpdates.Count(), sent + 3);

    // Rise and dip one level at a time, within the four; the sync names the level.
    MSubmarineDipRiseMsg rise;
    rise.rise = true;
    s.HandleMessage(rise);
    EXPECT_EQ(s.GetDepthLevel(), 1);
    s.HandleMessage(rise);
    s.HandleMessage(rise);
    EXPECT_EQ(s.GetDepthLevel(), 0);
    MSubmarineDipRiseMsg dip;
    for (int32_t i = 0; i < 5; ++i)
        s.HandleMessage(dip);
    EXPECT_EQ(s.GetDepthLevel(), 3);
    MSubmarineDipRiseSyncMsg sync;
    sync.depthLevel = 1;
    s.HandleMessage(sync);
    EXPECT_EQ(s.GetDepthLevel(), 1);

    // A kamikaze submarine keeps to periscope depth.
    subClass->kamikazeDamage = 100.0f;
    s.SetDepthLevel(3);
    EXPECT_EQ(s.GetDepthLevel(), 1);
    s.SetDepthLevel(0);
    EXPECT_EQ(s.GetDepthLevel(), 1);
}

TEST_F(SubmarineTest, ADepthOfTheClassOrElseTheTuningsGivesTheLevelHeights) {
    subClass->periscopeDepth = -1.0f;
    subClass->swimDepth3 = 0.0f;
    MSubmarine& s = Launch();
    EXPECT_EQ(s.depthHeights[1], -GetShipGlobals()->submarinePeriscopeLevel);
    EXPECT_EQ(s.depthHeights[2], -25.0f);
    EXPECT_EQ(s.depthHeights[3], 0.0f);
}

TEST_F(SubmarineTest, DivesThroughItsFourLevelsAndHoldsEach) {
    MSubmarine& s = Launch();
    // Long enough under water to run out of air otherwise.
    s.unlimitedAir = true;
    RunSub(10.0f);
    EXPECT_GT(Height(), -2.0f);
    for (int32_t level : {1, 2, 3, 1, 0}) {
        s.SetDepthLevel(level);
        RunSub(90.0f);
        const float target = s.depthHeights[static_cast<size_t>(level)];
        SCOPED_TRACE(level);
        if (level == 0) {
            EXPECT_GT(Height(), -2.0f);
            continue;
        }
        // Held: within a metre of the level's height for the next ten seconds.
        for (int32_t i = 0; i < 10; ++i) {
            RunSub(1.0f);
            EXPECT_NEAR(Height(), target, 1.0f);
        }
    }
}

// A submarine's points lift in proportion to their immersion, not by the ship's law. Deck 3, keel
// -4, ratio 0.5: the waterline at -0.5, draught 3.5, depth 7; each of the 12 points weighs M 10 0.5
// / 3.5 / 6 per metre. At the waterline (origin at 0.5) they carry 10 M; fully under, 7 / 3.5 of
// that; with the deck 5.25 above the water (immersion 1.75), half of it.
TEST_F(SubmarineTest, ItsPointsLiftInProportionToTheirImmersion) {
    struct Case {
        float height, share;
    };
    for (const Case c : {Case{0.5f, 1.0f}, Case{-10.0f, 2.0f}, Case{2.25f, 0.5f}}) {
        MSubmarine& s = Launch(c.height);
        Dyn::Body& body = *s.hull->GetBody();
        body.SetForce({});
        s.hull->Step(kStep);
        EXPECT_NEAR(body.GetMotion()->force.y, c.share * 10.0f * subClass->mass, 1e-4f * subClass->mass) << c.height;
    }
}

// A catapult launch keeps a submarine at the surface: while one runs, the hull steers for level 0
// whatever the depth level, and the height prediction aims at the surface; a kamikaze submarine
// keeps to its level. The launch runs until the catapult's reload is over.
TEST_F(SubmarineTest, ALaunchingCatapultBringsTheSubmarineToTheSurface) {
    struct Case {
        bool kamikaze;
        int32_t level;
        bool surfaces;
    };
    for (const Case c : {Case{false, 2, true}, Case{true, 1, false}}) {
        SCOPED_TRACE(c.kamikaze);
        subClass->kamikazeDamage = c.kamikaze ? 100.0f : 0.0f;
        const float target = c.kamikaze ? -10.0f : -25.0f;
        MSubmarine& s = Launch(target);
        s.unlimitedAir = true;
        s.SetDepthLevel(c.level);
        auto* catapult = new MCatapultMount();
        catapult->active = true;
        catapult->SetParent(&s);
        s.FindCatapult();
        ASSERT_TRUE(s.hasCatapult);
        RunSub(30.0f);
        ASSERT_NEAR(Height(), target, 1.0f);
        EXPECT_FALSE(s.IsCatapultBusy());
        // What the submarine camera reads: the periscope level's height (the class's depth 10),
        // the depth level and no hold at the surface.
        EXPECT_EQ(s.referenceDepth, -10.0f);
        EXPECT_EQ(s.subStateValue, static_cast<float>(c.level));
        EXPECT_FALSE(s.subStateFlag);

        // A launch runs from its first world step.
        catapult->launchTick = 0;
        EXPECT_TRUE(s.IsCatapultBusy());
        // From rest toward the surface: 4.8 s to reach UpSpeed 1.2 at 0.25 m/s^2, then 5.2 s at it.
        const float held = s.sullyesztoEro;
        s.sullyesztoEro = 0.0f;
        if (c.surfaces) {
            EXPECT_NEAR(s.PredictHeight(10.0f), Height() + 0.5f * 0.25f * 4.8f * 4.8f + 1.2f * 5.2f, 1e-3f);
        }
        s.sullyesztoEro = held;
        RunSub(30.0f);
        EXPECT_TRUE(s.subStateFlag);
        if (c.surfaces)
            EXPECT_GT(Height(), -2.0f);
        else
            EXPECT_NEAR(Height(), target, 1.0f);

        // The launch over, it goes back down to its level.
        catapult->launchTick = -1;
        EXPECT_FALSE(s.IsCatapultBusy());
        RunSub(90.0f);
        EXPECT_NEAR(Height(), target, 1.0f);
        EXPECT_FALSE(s.subStateFlag);
    }
}

// The player may take the torpedo tubes only from the depth at which a submarine fires them: at
// periscope depth (less than 3 m below it), not deep down.
TEST_F(SubmarineTest, TheTubesAreOfferedOnlyAtTorpedoDepth) {
    cGameScript script;
    ClearDeviceClasses();
    ASSERT_TRUE(script.Run("DeviceClass = {[1] = {Type = 'Single_Turning_Gun', Function = 'TORPEDO'}}"));
    MDeviceClass* tubeClass = GetDeviceClass(1, true);
    ASSERT_NE(tubeClass, nullptr);
    for (const auto& [y, allowed] : {std::pair{-12.5f, true}, std::pair{-13.5f, false}, std::pair{-45.0f, false}}) {
        MSubmarine& s = Launch(y);
        ASSERT_FLOAT_EQ(s.depthHeights[1], -10.0f);
        EXPECT_FALSE(s.CanControlGunGroup(4)) << "no tube yet";
        tubeClass->CreateEntity(0).release()->SetParent(&s);
        EXPECT_EQ(s.CanControlGunGroup(4), allowed) << y;
    }
    sub.reset();
    tubeClass->Release();
    ClearDeviceClasses();
}

// The HUD's plane mounts: the bomb-platform mounts (kind 37, also the multiple platform 38), and
// those of them that carry a plane (a decoy, kind 45, hanging under the mount).
TEST_F(SubmarineTest, PlaneMountsAndTheLoadedOnesAreCounted) {
    MSubmarine& s = Launch();
    EXPECT_EQ(s.CountPlaneMounts(), 0);
    std::vector<MGun*> mounts;
    for (int32_t type : {37, 38, 36})
        mounts.push_back(new MGun(type, true, 0));
    for (MGun* mount : mounts)
        mount->SetParent(&s);
    for (int32_t type : {45, 42}) {
        auto* carried = new SGameEntity(true, 0);
        carried->SetTypeCode(type);
        carried->SetParent(type == 45 ? mounts[1] : mounts[0]);
    }
    EXPECT_EQ(s.CountPlaneMounts(), 2);
    EXPECT_EQ(s.CountLoadedPlaneMounts(), 1);
}

namespace {

// A plane mount that keeps the drop requests it is given.
class RecordingPlaneMount : public MBombPlatformEntity {
public:
    void DropBombs(float t) override { drops.push_back(t); }
    std::vector<float> drops;
};

} // namespace

TEST_F(SubmarineTest, DeepDownItLetsItsPlaneGoOnceFromTheFirstLoadedMount) {
    struct Case {
        float y;
        bool launches;
    };
    // Periscope depth is -10: the deep launch wants more than 2 m below it; -3.3 and above is
    // the surface, where only a catapult launches.
    for (const Case c : {Case{-25.0f, true}, Case{-8.5f, true}, Case{-7.5f, false}, Case{-0.5f, false}}) {
        SCOPED_TRACE(c.y);
        MSubmarine& s = Launch(c.y);
        ASSERT_EQ(s.depthHeights[1], -10.0f);
        std::vector<RecordingPlaneMount*> mounts;
        for (int32_t i = 0; i < 3; ++i) {
            mounts.push_back(new RecordingPlaneMount());
            mounts.back()->SetParent(&s);
        }
        // The first mount is empty; the second and third carry a plane.
        for (size_t i : {1u, 2u}) {
            auto* plane = new SGameEntity(true, 0);
            plane->SetTypeCode(45);
            plane->SetParent(mounts[i]);
        }
        SGameEntity alive(true, 0);
        alive.active = true;
        SGameEntity lost(true, 0);
        lost.active = true;
        lost.deadMeat = true;
        s.AddLaunchedUnit(&alive);
        s.AddLaunchedUnit(&lost);
        ASSERT_EQ(s.CountLaunchedUnits(), 2);

        s.UseCatapult(0.5f, -1);
        s.UseCatapult(0.5f, -1);
        EXPECT_TRUE(mounts[0]->drops.empty());
        EXPECT_EQ(mounts[1]->drops, c.launches ? std::vector<float>{0.0f} : std::vector<float>{});
        EXPECT_TRUE(mounts[2]->drops.empty());
        EXPECT_EQ(s.CountLaunchedUnits(), c.launches ? 1 : 2);
        if (c.launches) {
            EXPECT_EQ(s.launchSlots[0]->Target(), &alive);
            EXPECT_FALSE(s.launchSlots[1]);
        }
        sub.reset();
    }
}

TEST_F(SubmarineTest, AirRunsOutBelowAndRefillsNearTheSurface) {
    const float needLimit = GetShipGlobals()->submarine.airNeedLimit;
    const float enoughLimit = GetShipGlobals()->submarine.airEnoughLimit;
    MSubmarine& s = Launch();
    // The refill height: max(periscope height + 3, -4) = -4.
    struct Case {
        float y;
        bool uses;
    };
    for (const Case& c : {Case{-3.9f, false}, Case{-4.1f, true}, Case{-9.0f, true}}) {
        cMatrix4 pose;
        pose.SetTranslation({0.0f, c.y, 0.0f});
        s.SetLocalMatrix(pose);
        s.air = 0.5f;
        s.UpdateAir(1.0f);
        EXPECT_EQ(s.air < 0.5f, c.uses) << c.y;
    }
    // 120 s below: the air is gone and the submarine dies; needAir came on at the need limit.
    // The warning limit and then the need limit are each reported once on the way down.
    WarningManager* warnings = GetWarningManager();
    const int32_t low = warnings->CountUnitEvents("submarineairlow", &s);
    const int32_t critical = warnings->CountUnitEvents("submarineaircritical", &s);
    s.air = 1.0f;
    bool needSeen = false;
    for (int32_t i = 0; i < 119 * 20; ++i) {
        s.UpdateAir(kStep);
        if (s.air < needLimit) needSeen = needSeen || s.needAir;
        ASSERT_EQ(s.needAir, s.air < needLimit) << s.air;
    }
    EXPECT_TRUE(needSeen);
    EXPECT_FALSE(s.killed);
    EXPECT_EQ(warnings->CountUnitEvents("submarineairlow", &s), low + 1);
    EXPECT_EQ(warnings->CountUnitEvents("submarineaircritical", &s), critical + 1);
    for (int32_t i = 0; i < 2 * 20; ++i)
        s.UpdateAir(kStep);
    EXPECT_TRUE(s.killed);
    EXPECT_EQ(s.air, 0.0f);

    // needAir stays until the air passes the enough limit.
    cMatrix4 up;
    up.SetTranslation({0.0f, -1.0f, 0.0f});
    s.SetLocalMatrix(up);
    s.air = needLimit * 0.5f;
    s.needAir = true;
    s.UpdateAir(0.0f);
    s.air = (needLimit + enoughLimit) / 2.0f;
    s.UpdateAir(0.0f);
    EXPECT_TRUE(s.needAir);
    s.air = enoughLimit + 0.01f;
    s.UpdateAir(0.0f);
    EXPECT_FALSE(s.needAir);

    // With unlimited air nothing is used.
    MSubmarine& again = Launch(-20.0f);
    again.unlimitedAir = true;
    for (int32_t i = 0; i < 200 * 20; ++i)
        again.UpdateAir(kStep);
    EXPECT_EQ(again.air, 1.0f);
    EXPECT_FALSE(again.killed);
}

TEST_F(SubmarineTest, DepthDamageTicksAboutOnceASecondBelowTheDamageDepth) {
    const float depth = GetShipGlobals()->submarine.damageDepth;
    const float damage = GetShipGlobals()->submarine.depthDamage;
    MSubmarine& s = Launch(-depth - 5.0f);
    const float before = s.hp;
    int32_t steps = 0;
    while (s.hp == before && steps < 100) {
        s.UpdateDepthDamage(kStep);
        ++steps;
    }
    // The tick after a second, scaled by the time it covers.
    EXPECT_GE(steps, 20);
    EXPECT_LE(steps, 21);
    EXPECT_NEAR(before - s.hp, damage * kStep * static_cast<float>(steps), 1e-3f);
    EXPECT_EQ(s.depthDamageTimer, 0.0f);
    MSubmarine& shallow = Launch(-depth + 5.0f);
    for (int32_t i = 0; i < 100; ++i)
        shallow.UpdateDepthDamage(kStep);
    EXPECT_EQ(shallow.hp, 1000.0f);
}

TEST_F(SubmarineTest, PredictedHeightsStayBelowTheSurfaceLimit) {
    MSubmarine& s = Launch(-20.0f);
    struct Case {
        int32_t level;
        bool needAir;
        float t;
    };
    for (const Case& c : {Case{0, false, 10.0f}, Case{3, false, 10.0f}, Case{1, true, 100.0f}, Case{2, false, 0.0f},
                          Case{0, false, std::nanf("")}}) {
        s.depthLevel = c.level;
        s.needAir = c.needAir;
        const float y = s.PredictHeight(c.t);
        EXPECT_LE(y, -2.5f);
        EXPECT_GE(y, s.floorLimit);
    }
    // Rising at 1.2 m/s from rest after the 4.8 s it takes to reach that speed.
    s.depthLevel = 0;
    s.needAir = false;
    s.sullyesztoEro = 0.0f;
    EXPECT_NEAR(s.PredictHeight(10.0f), -20.0f + 0.5f * 0.25f * 4.8f * 4.8f + 1.2f * 5.2f, 1e-3f);
}

TEST_F(SubmarineTest, ThePeriscopeLeavesAWakeOnlyWhereItsViewLinePiercesTheWater) {
    // The library keeps the definition while the test holds it.
    cRefPtr<cEffectDef> wave;
    wave.Attach(GetEffectById(77, true));
    AddQuietElement(wave.Get());
    MSubmarine& s = Launch(-10.0f);
    cRefPtr<c3dNode> periscope(new c3dNode("periszkop"));
    s.periscopeNode = periscope.Get();
    // The view line runs 10 m below the sight (0, 10, 0) of the node up to it.
    const auto place = [&](float y) {
        cMatrix4 at;
        at.SetTranslation({3.0f, y, 4.0f});
        periscope->SetLocalMatrix(at);
    };
    place(-12.0f);
    s.UpdatePeriscope(0.05f);
    EXPECT_FALSE(s.periscopeWaveEffect);
    // Without a "PeriscopeWave" the line may pierce the water: no wake.
    place(-2.0f);
    s.UpdatePeriscope(0.05f);
    EXPECT_FALSE(s.periscopeWaveEffect);
    subClass->periscopeWave = 77;
    // (A lowered periscope sinks back to its rest height every frame: placed again.)
    place(-2.0f);
    s.UpdatePeriscope(0.05f);
    ASSERT_TRUE(s.periscopeWaveEffect);
    const cVector3 at = s.periscopeWaveEffect->WorldMatrix().Translation();
    EXPECT_NEAR(at.x, 3.0f, 1e-4f);
    EXPECT_NEAR(at.y, 0.0f, 1e-4f);
    EXPECT_NEAR(at.z, 4.0f, 1e-4f);
    // Scaled to the boat's top speed, as its bow wave is.
    ASSERT_GT(s.maxSpeed, 0.0f);
    EXPECT_FLOAT_EQ(s.periscopeWaveEffect->Scale(), 1.0f / s.maxSpeed);
    // Lowered out of the water, the wake stops and plays out.
    cRefPtr<cEffect> running = s.periscopeWaveEffect;
    place(-12.0f);
    s.UpdatePeriscope(0.05f);
    EXPECT_FALSE(s.periscopeWaveEffect);
    EXPECT_TRUE(running->stopped);
    s.periscopeNode = nullptr;
    subClass->periscopeWave = -1;
}

TEST_F(SubmarineTest, ThePeriscopeShapeRisesWithItsPartAndBreaksWhereItTouchesAnotherShip) {
    GivePeriscopeHull();
    MSubmarine& s = Launch(-10.0f);
    auto* hull = dynamic_cast<MSubmarineHull*>(s.hull.get());
    ASSERT_TRUE(hull && hull->periscopeShapeBody);
    Dyn::Shape* shape = hull->periscopeShapeBody;
    EXPECT_EQ(shape->GetGroupBits(), MShipHull::kPeriscopeShapeKind);
    EXPECT_EQ(shape->GetMaskBits(), 5u);
    EXPECT_FLOAT_EQ(hull->periscopeHeight, 4.0f);
    EXPECT_FLOAT_EQ(shape->GetLocalPose().translation.y, 4.0f);

    // Raised for a second at 5 m/s: the shape and the body's box rise with the part.
    s.periscopeNode = periscopePart;
    s.periscopeY = 3.0f;
    s.periscopeState = MSubmarine::kPeriscopeUp;
    s.UpdatePeriscope(1.0f);
    EXPECT_FLOAT_EQ(shape->GetLocalPose().translation.y, 9.0f);
    Dyn::Vec3 low, high;
    s.hull->body->GetBounds(low, high);
    EXPECT_GE(high.y, 10.0f);
    EXPECT_LE(low.z, -30.0f); // the class's box stays

    // A destroyer's hull shape (as a model's hull, 10 m wide, 10 m high and 40 m long) away from
    // it, then across it: the next hull step breaks it.
    MDestroyerShip& other = ShipFixture::Launch({0.0f, -0.5f, 150.0f});
    otherHull = BoxHull({5.0f, 5.0f, 20.0f});
    Dyn::ShapeDesc hullShape;
    hullShape.kind = Dyn::kShapeConvexMesh;
    hullShape.hull = &otherHull->hull;
    hullShape.groupBits = 1u;
    hullShape.maskBits = 13u + 64u;
    ASSERT_NE(scene->CreateShape(hullShape, other.hull->body), nullptr);
    scene->Simulate(kStep);
    EXPECT_FALSE(hull->periscopeStruck);
    cMatrix4 across;
    // Its keel 0.5 m below the periscope's top (the submarine holds -10 m, the top is 1 m under water).
    across.SetTranslation({0.0f, 4.5f, 10.0f});
    other.hull->SetTransform(across);
    scene->Simulate(kStep);
    EXPECT_TRUE(hull->periscopeStruck);
    EXPECT_EQ(s.periscopeState, MSubmarine::kPeriscopeUp);
    s.hull->Step(kStep);
    EXPECT_EQ(s.periscopeState, MSubmarine::kPeriscopeBroken);
    EXPECT_FLOAT_EQ(periscopePart->GetDissolve(), 0.0f);
    EXPECT_EQ(shape->GetGroupBits() & MShipHull::kPeriscopeShapeKind, 0u);
    bool broken = false;
    EXPECT_TRUE(s.GetFailure("Periscope", broken));
    EXPECT_TRUE(broken);
    // Broken, it reports no more hits.
    scene->Simulate(kStep);
    EXPECT_FALSE(hull->periscopeStruck);

    // Clearing the failure restores it; the failure breaks it again and the repair time mends it.
    s.ClearFailure("Periscope");
    EXPECT_EQ(s.periscopeState, MSubmarine::kPeriscopeDown);
    EXPECT_FLOAT_EQ(periscopePart->GetDissolve(), 1.0f);
    EXPECT_EQ(shape->GetGroupBits(), MShipHull::kPeriscopeShapeKind);
    s.SetFailure("Periscope", nullptr, 0);
    EXPECT_EQ(s.periscopeState, MSubmarine::kPeriscopeBroken);
    const float repair = GetShipGlobals()->submarine.periscopeRepairTime;
    for (float t = 0.0f; t < repair - 0.75f; t += 0.5f)
        s.UpdatePeriscope(0.5f);
    EXPECT_EQ(s.periscopeState, MSubmarine::kPeriscopeBroken);
    s.UpdatePeriscope(0.5f);
    EXPECT_EQ(s.periscopeState, MSubmarine::kPeriscopeDown);
    EXPECT_EQ(shape->GetGroupBits(), MShipHull::kPeriscopeShapeKind);
    // Lowered back to rest, the shape with it.
    for (int32_t i = 0; i < 10; ++i)
        s.UpdatePeriscope(0.5f);
    EXPECT_FLOAT_EQ(shape->GetLocalPose().translation.y, 4.0f);
    s.periscopeNode = nullptr;

    // A kamikaze boat has no periscope shape; its "Periscope" failure breaks nothing.
    subClass->kamikazeDamage = 100.0f;
    MSubmarine& kamikaze = Launch(-10.0f);
    EXPECT_EQ(kamikaze.hull->body->GetShape(), nullptr);
    EXPECT_EQ(kamikaze.hull->periscopeShape, nullptr);
    kamikaze.SetFailure("Periscope", nullptr, 0);
    EXPECT_FALSE(kamikaze.hull->IsPeriscopeBroken());
}

// Raised at 5 m/s up to "PeriscopeMoveRange" above rest, out once within 1 m of the top; lowered at
// 3 m/s back to rest; forced, it comes up only at periscope depth within 2.5 m of its height; a
// broken one mends after the repair time, the repair multiplier faster while crews work on it.
TEST_F(SubmarineTest, ThePeriscopeRisesAtFiveMetresASecondSinksAtThreeAndMendsAfterItsRepairTime) {
    subClass->periscopeMoveRange = 10.0f;
    MSubmarine& s = Launch(-10.0f);
    cRefPtr<c3dNode> periscope(new c3dNode("periszkop"));
    cMatrix4 rest;
    rest.SetTranslation({0.0f, 3.0f, 0.0f});
    periscope->SetLocalMatrix(rest);
    s.periscopeNode = periscope.Get();
    s.periscopeY = 3.0f;
    const auto y = [&] { return periscope->GetLocalMatrix().Translation().y; };

    s.periscopeState = MSubmarine::kPeriscopeUp;
    for (int32_t i = 0; i < 17; ++i)
        s.UpdatePeriscope(0.1f);
    EXPECT_FLOAT_EQ(y(), 11.5f); // 1.7 s: 8.5 m up, not yet out
    EXPECT_FALSE(s.periscopeOut);
    s.UpdatePeriscope(0.1f);
    EXPECT_FLOAT_EQ(y(), 12.0f); // 1.8 s: 9 m up
    EXPECT_TRUE(s.periscopeOut);
    for (int32_t i = 0; i < 5; ++i)
        s.UpdatePeriscope(0.1f);
    EXPECT_FLOAT_EQ(y(), 13.0f); // held at the top
    EXPECT_TRUE(s.periscopeOut);

    s.periscopeState = MSubmarine::kPeriscopeDown;
    s.UpdatePeriscope(1.0f);
    EXPECT_FLOAT_EQ(y(), 10.0f);
    EXPECT_FALSE(s.periscopeOut);
    for (int32_t i = 0; i < 3; ++i)
        s.UpdatePeriscope(1.0f);
    EXPECT_FLOAT_EQ(y(), 3.0f); // never below rest

    // Forced: periscope depth is -10 m here.
    ASSERT_FLOAT_EQ(s.depthHeights[1], -10.0f);
    s.periscopeForced = true;
    struct Case { int32_t level; float height; int32_t state; };
    const Case cases[] = {
        {1, -10.0f, MSubmarine::kPeriscopeUp},   {1, -7.6f, MSubmarine::kPeriscopeUp},
        {1, -7.4f, MSubmarine::kPeriscopeDown},  {1, -12.4f, MSubmarine::kPeriscopeUp},
        {1, -12.6f, MSubmarine::kPeriscopeDown}, {0, -10.0f, MSubmarine::kPeriscopeDown},
        {2, -10.0f, MSubmarine::kPeriscopeDown},
    };
    for (const Case& c : cases) {
        cMatrix4 pose;
        pose.SetTranslation({0.0f, c.height, 0.0f});
        s.SetLocalMatrix(pose);
        s.depthLevel = c.level;
        s.periscopeState = MSubmarine::kPeriscopeDown;
        s.UpdatePeriscope(0.05f);
        EXPECT_EQ(s.periscopeState, c.state) << "level " << c.level << " at " << c.height;
    }
    s.periscopeForced = false;

    // Broken: 30 s of repair time, 15 s while the crews work at twice the rate.
    ASSERT_FLOAT_EQ(GetShipGlobals()->submarine.periscopeRepairTime, 30.0f);
    ASSERT_FLOAT_EQ(GetShipGlobals()->failureRepairMultiplier, 2.0f);
    for (const int32_t crews : {0, 1}) {
        s.repairPreferences[5] = crews;
        s.BreakPeriscope();
        const int32_t seconds = crews ? 15 : 30;
        for (int32_t i = 0; i < seconds - 1; ++i)
            s.UpdatePeriscope(1.0f);
        EXPECT_EQ(s.periscopeState, MSubmarine::kPeriscopeBroken) << crews;
        s.UpdatePeriscope(1.0f);
        EXPECT_EQ(s.periscopeState, MSubmarine::kPeriscopeDown) << crews;
    }
    s.repairPreferences[5] = 0;
    s.periscopeNode = nullptr;
}

// The periscope looks from the class's film-camera place "periscope_sight", else 10 m above the part.
TEST_F(SubmarineTest, ThePeriscopeSightIsTheClassCameraPlaceOfThatName) {
    MSubmarine& s = Launch(-10.0f);
    EXPECT_EQ(s.FindPeriscopeSight(), (cVector3{0.0f, 10.0f, 0.0f}));
    subClass->movieCameraPositions = std::make_unique<MMovieCameraPositions>();
    CameraPositionList& places = subClass->movieCameraPositions->positions;
    places.At(0)->name = cString("bridge");
    places.At(0)->present = true;
    places.At(0)->frame.SetTranslation({1.0f, 2.0f, 3.0f});
    places.At(1)->name = cString("Periscope_Sight");
    places.At(1)->present = true;
    places.At(1)->frame.SetTranslation({0.0f, 7.5f, 0.5f});
    EXPECT_EQ(s.FindPeriscopeSight(), (cVector3{0.0f, 7.5f, 0.5f}));
    subClass->movieCameraPositions.reset();
}

TEST_F(SubmarineTest, SurfacingRunsTheWaterFilmOffTheViewOverOneAndAHalfSeconds) {
    MSubmarine& s = Launch(-10.0f);
    cRefPtr<c3dNode> model(new c3dNode("sub"));
    c3dNode* film = new c3dNode("waterflow_plane");
    model->AddChild(film);
    s.modelRoot = model.Get();
    s.FindWaterFlowNode();
    ASSERT_EQ(s.waterFlowNode, film);
    EXPECT_FLOAT_EQ(film->GetDissolve(), 0.0f);
    const auto at = [&](float y) {
        cMatrix4 pose;
        pose.SetTranslation({0.0f, y, 0.0f});
        s.SetLocalMatrix(pose);
        s.UpdateWaterFlow(0.05f);
    };
    // Coming from the zero height of activation is no rise.
    at(-10.0f);
    EXPECT_FLOAT_EQ(film->GetDissolve(), 0.0f);
    // The first rising frame in the band shows it; it waits, full, until near the surface.
    at(-9.9f);
    EXPECT_FLOAT_EQ(film->GetDissolve(), 1.0f);
    EXPECT_FLOAT_EQ(s.waterFlowStartHeight, -9.9f);
    for (float y = -9.5f; y < -3.6f; y += 0.5f)
        at(y);
    EXPECT_FALSE(s.waterFlowRunning);
    EXPECT_FLOAT_EQ(s.waterFlowTime, 1.5f);
    at(-3.0f);
    EXPECT_TRUE(s.waterFlowRunning);
    EXPECT_NEAR(film->GetDissolve(), 1.45f / 1.5f, 1e-4f);
    int32_t frames = 1;
    while (s.waterFlowRunning && frames < 100) {
        at(-3.0f);
        ++frames;
    }
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_FLOAT_EQ(film->GetDissolve(), 0.0f);
    EXPECT_FLOAT_EQ(s.waterFlowTime, 0.0f);

    // Two films are none.
    model->AddChild(new c3dNode("waterflow_2"));
    s.FindWaterFlowNode();
    EXPECT_EQ(s.waterFlowNode, nullptr);
    s.modelRoot = nullptr;
}

// The model's distortion film moves into the displacement scene, follows its old parent there, is
// active while the boat comes up with the flow running, and goes back into the model with it.
TEST_F(SubmarineTest, TheWaterDistortionFilmLeavesTheModelForTheDisplacementSceneAndComesBack) {
    MSubmarine& s = Launch(-10.0f);
    cRefPtr<c3dNode> model(new c3dNode("sub"));
    c3dNode* tower = new c3dNode("tower");
    model->AddChild(tower);
    c3dNode* film = new c3dNode("waterdistortion_film");
    tower->AddChild(film);
    model->AddChild(new c3dNode("waterflow_plane"));
    cMatrix4 local;
    local.SetTranslation({0.0f, 1.0f, 2.0f});
    film->SetLocalMatrix(local);
    s.modelRoot = model.Get();
    s.FindWaterFlowNode();
    cRefPtr<cScene> effects = Adopt(new cScene(cString("DistortScene")));

    // No displacement scene (a device without the formats): the film stays in the model.
    s.FindWaterDistortionNode(nullptr);
    EXPECT_EQ(s.waterDistortionNode, nullptr);
    EXPECT_EQ(film->GetParent(), tower);

    s.FindWaterDistortionNode(effects.Get());
    ASSERT_EQ(s.waterDistortionNode, film);
    EXPECT_EQ(film->GetParent(), nullptr);
    EXPECT_EQ(film->GetScene(), effects.Get());
    EXPECT_EQ(effects->GetFirstRoot(), film);
    EXPECT_FLOAT_EQ(film->GetDissolve(), 0.0f);

    // It follows the tower (which moves with the submarine) from the scene.
    cMatrix4 towerPose;
    towerPose.SetTranslation({5.0f, 3.0f, 0.0f});
    tower->SetLocalMatrix(towerPose);
    const auto at = [&](float y) {
        cMatrix4 pose;
        pose.SetTranslation({0.0f, y, 0.0f});
        s.SetLocalMatrix(pose);
        s.UpdateWaterDistortion();
        s.UpdateWaterFlow(0.05f);
    };
    at(-10.0f);
    const cVector3 followed = film->GetWorldMatrix().Translation();
    EXPECT_FLOAT_EQ(followed.x, 5.0f);
    EXPECT_FLOAT_EQ(followed.y, -10.0f + 4.0f);
    EXPECT_FLOAT_EQ(followed.z, 2.0f);
    // Rising without a flow: not active. With the flow started it is, until the surface.
    at(-9.9f);
    EXPECT_GT(s.waterFlowTime, 0.0f);
    at(-9.8f);
    EXPECT_TRUE(s.distortionActive);
    at(-0.3f);
    EXPECT_FALSE(s.distortionActive);

    // Released: back under the tower where it was, out of the scene.
    s.ReleaseWaterOverlays();
    EXPECT_EQ(film->GetParent(), tower);
    EXPECT_EQ(effects->GetFirstRoot(), nullptr);
    EXPECT_FLOAT_EQ(film->GetLocalMatrix().Translation().z, 2.0f);
    EXPECT_EQ(s.waterDistortionNode, nullptr);

    // Two films are none.
    tower->AddChild(new c3dNode("waterdistortion_2"));
    s.FindWaterDistortionNode(effects.Get());
    EXPECT_EQ(s.waterDistortionNode, nullptr);
    s.ReleaseWaterOverlays();
    s.modelRoot = nullptr;
}

// Leaving the scene: the hull (periscope included) collides with nothing more, the periscope's
// wake plays out without the boat and its controller goes.
TEST_F(SubmarineTest, ARemovedSubmarineLetsItsWakeGoAndCollidesWithNothing) {
    GivePeriscopeHull();
    MSubmarine& s = Launch(-10.0f);
    ASSERT_NE(s.hull->body->GetShape(), nullptr);
    s.periscopeController = std::make_unique<PeriscopeController>(&s, periscopePart);
    cRefPtr<cEffectDef> wave = Adopt(NewQuietEffectDef());
    s.periscopeWaveEffect.Attach(CreateEffect(wave.Get(), cMatrix4()));
    cRefPtr<cEffect> wake = s.periscopeWaveEffect;
    ASSERT_TRUE(wake);
    s.OnRemoved();
    EXPECT_FALSE(s.periscopeWaveEffect);
    EXPECT_FALSE(s.periscopeController);
    EXPECT_TRUE(wake->autoRelease);
    for (Dyn::Shape* shape = s.hull->body->GetShape(); shape; shape = shape->Next())
        EXPECT_EQ(shape->GetGroupBits() | shape->GetMaskBits(), 0u);
    wake.Reset();
    GetEffectRegistry()->Clear();
}

TEST_F(SubmarineTest, ADivingHullThrowsBubblesOnlyOnTheWayDownBetweenFifteenAndThreeMetres) {
    cRefPtr<cEffectDef> sink;
    sink.Attach(NewQuietEffectDef());
    sink->AddRef();
    GetShipGlobals()->sinkEffect = sink.Get();
    MSubmarine& s = Launch(-10.0f);
    // previous height, height, whether bubbles may come
    const struct {
        float from, to;
        bool bubbles;
    } cases[] = {{-9.0f, -9.1f, true},  {-3.1f, -3.2f, true},    {-9.1f, -9.0f, false},
                 {-2.0f, -2.9f, false}, {-15.0f, -15.1f, false}, {-9.0f, -9.0f, false}};
    SeedRandom(1, 5);
    for (const auto& c : cases) {
        cMatrix4 pose;
        pose.SetTranslation({0.0f, c.to, 0.0f});
        s.SetLocalMatrix(pose);
        int32_t started = 0;
        for (int32_t frame = 0; frame < 3000; ++frame) {
            s.previousHeight = c.from;
            started += s.SpawnDiveBubbles();
        }
        // One frame in fifteen asks the hull, which starts one sink effect in five it is asked.
        if (c.bubbles)
            EXPECT_NEAR(started, 40, 20) << c.from << " to " << c.to;
        else
            EXPECT_EQ(started, 0) << c.from << " to " << c.to;
    }
    GetEffectRegistry()->Clear();
}

} // namespace

TEST_F(SubmarineTest, ItsLevelPicksTheAiMapLayerAndTheClassDepthTheNavigableWater) {
    MSubmarine& s = Launch();
    AiMap* map = GetAiMap();
    map->Reset();
    map->GetOrCreateGroup(0);
    map->GetOrCreateGroup(12);
    auto reef = std::make_unique<ZoneOutline>(14);
    ASSERT_TRUE(reef->Build({{900, 900}, {1100, 900}, {1100, 1100}, {900, 1100}}, {-5000, -5000, 5000, 5000}));
    map->GetOrCreateGroup(14)->AddOutline(std::move(reef));
    subClass->avoidZoneLevels = {12, 13, 14, 15};
    struct Case {
        int32_t level, depth;
    };
    // Level 1's depth 13 has no group of its own: the next shallower one.
    for (const Case& c : {Case{0, 12}, Case{1, 12}, Case{2, 14}, Case{3, 14}}) {
        s.SetDepthLevel(c.level);
        ASSERT_NE(s.GetAiMapLayer(), nullptr);
        EXPECT_EQ(s.GetAiMapLayer()->GetDepth(), c.depth) << c.level;
    }
    EXPECT_EQ(subClass->GetDeepestAiMapLayer()->GetDepth(), 14);
    EXPECT_EQ(subClass->GetAiMapLayer(-3)->GetDepth(), 0);

    subClass->avoidZoneGeneral = 14;
    EXPECT_FALSE(s.IsNavigable({1000, -40, 1000}));
    EXPECT_TRUE(s.IsNavigable({1200, -40, 1000}));
    subClass->avoidZoneGeneral = 12;
    EXPECT_TRUE(s.IsNavigable({1000, -40, 1000}));
    map->Reset();
}
