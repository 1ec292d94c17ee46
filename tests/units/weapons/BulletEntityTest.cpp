// Bullets and shells in flight: creation from the class, the two-pass step (the parabola of the
// move, gravity once per step, the drag under water), the flight time in single precision, the
// artillery shell's class clock, a shell striking a ship, the catch-up of a late projectile, the
// "_bulletBase" save, the owner links that let go of a destroyed owner, and the projectiles that go
// with their class.
#include "units/BulletEntity.h"
#include "app/Game.h"
#include "units/weapons/ShipTargetFixture.h"

#include "core/RefCounted.h"
#include "core/math/BoundingBox.h"
#include "scene/3dNode.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableWriter.h"
#include "support/DebugLogCapture.h"
#include "support/LuaState.h"
#include "support/QuietEffectDef.h"
#include "units/BulletClass.h"
#include "units/CombatReports.h"
#include "units/net/NetEntity.h"
#include "units/net/UnitNetServices.h"
#include "world/WarningManager.h"
#include "units/weapons/ProjectileSegment.h"
#include "world/SpatialGrid.h"
#include "world/entity/EntityLink4.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"
#include "world/update/PriorityList.h"
#include "world/update/WorldUpdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

constexpr float kBulletStep = 0.05f;

// A light class of the range and muzzle speed, prepared.
std::unique_ptr<MBulletClass> MakeClass(const char* name, int32_t type, float range, float v0) {
    auto cls = std::make_unique<MBulletClass>(3, cString(name), type);
    cls->range = range;
    cls->v0 = v0;
    EXPECT_TRUE(cls->Prepare());
    return cls;
}

// One world step as the world runs it: Move and StorePrevious, then Advance.
void Step(MBulletEntity& bullet, ProjectileScene& scene) {
    bullet.Move(kBulletStep);
    bullet.StorePrevious();
    bullet.AdvanceIn(kBulletStep, scene);
}

std::unique_ptr<MBulletEntity> Fire(MBulletClass& cls, const cVector3& at, const cVector3& direction,
                                    bool tracer = false) {
    return std::unique_ptr<MBulletEntity>(
        MBulletEntity::Create(cls, nullptr, nullptr, 1, at, direction, tracer, false));
}

} // namespace

TEST(BulletEntity, ABulletOfRange1000AndV0500TimesOutInTheStepItsSummedTimePassesTwoSeconds) {
    auto cls = MakeClass("MG 7.7mm", ProjectileType::kBullet, 1000.0f, 500.0f);
    EXPECT_FLOAT_EQ(cls->flyTime, 2.0f);
    EXPECT_EQ(cls->kind, ProjectileType::kMachineGun);
    auto bullet = Fire(*cls, {0.0f, 100.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(bullet->IsType(EntityType::kBullet));
    EXPECT_FALSE(bullet->IsType(EntityType::kGameEntity));
    ProjectileScene scene;
    // Forty single-precision steps of 0.05 s sum to 1.9999992 s, not above 2.0: the bullet
    // goes in the forty-first.
    for (int32_t i = 1; i <= 40; ++i) {
        Step(*bullet, scene);
        ASSERT_FALSE(bullet->removalPending) << i;
    }
    Step(*bullet, scene);
    EXPECT_TRUE(bullet->removalPending);
    EXPECT_NEAR(bullet->part.flyTime, 2.05f, 1e-5f);

    // The flight ends only once its time is exceeded: a flight time of exactly one step is
    // reached in the first step and passed in the second.
    cls->flyTime = 0.05f;
    auto brief = Fire(*cls, {0.0f, 100.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    Step(*brief, scene);
    ASSERT_EQ(brief->part.flyTime, 0.05f);
    EXPECT_FALSE(brief->removalPending);
    Step(*brief, scene);
    EXPECT_TRUE(brief->removalPending);
}

TEST(BulletEntity, ThePartAnswersSpeedDamageAndWaterState) {
    auto cls = MakeClass("MG", ProjectileType::kBullet, 1000.0f, 500.0f);
    auto bullet = Fire(*cls, {0.0f, 100.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    // The speed is the velocity's length, none when its square is not above 1e-10.
    struct cSpeed {
        cVector3 velocity;
        float speed;
    };
    for (const cSpeed& c : {cSpeed{{0.3f, 0.4f, 0.0f}, 0.5f}, cSpeed{{0.0f, -12.0f, 5.0f}, 13.0f},
                            cSpeed{{2e-5f, 0.0f, 0.0f}, 2e-5f}, cSpeed{{1e-6f, 0.0f, 0.0f}, 0.0f}}) {
        bullet->part.velocity = c.velocity;
        EXPECT_FLOAT_EQ(bullet->part.GetSpeed(), c.speed) << c.velocity.x << ' ' << c.velocity.y;
    }

    // Each hit draws its damage from the class's whole range.
    cls->damageMin = 100.0f;
    cls->damageMax = 200.0f;
    float lowest = 200.0f;
    float highest = 100.0f;
    for (int32_t i = 0; i < 64; ++i) {
        const float damage = bullet->part.GetDamage();
        ASSERT_GE(damage, 100.0f);
        ASSERT_LE(damage, 200.0f);
        lowest = std::min(lowest, damage);
        highest = std::max(highest, damage);
    }
    EXPECT_LT(lowest, 150.0f);
    EXPECT_GT(highest, 150.0f);

    // Entering and leaving the water each change the state once.
    auto diver = Fire(*cls, {0.0f, -2.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(diver->part.IsUnderWater());
    diver->part.LeaveWater();
    EXPECT_FALSE(diver->part.IsUnderWater());
    diver->part.LeaveWater();
    EXPECT_FALSE(diver->part.IsUnderWater());
    bullet->part.EnterWater();
    EXPECT_TRUE(bullet->part.IsUnderWater());
    bullet->part.EnterWater();
    EXPECT_TRUE(bullet->part.IsUnderWater());
}

// A tracer's trail runs in the air and stands stopped under water, its water trail the other way
// round; the frame places the trail ahead of the bullet by the trail lead along the velocity, and
// turns it along a velocity with a horizontal part.
TEST(BulletEntity, TheTrailsFollowTheMediumAndTheTrailLeadsTheBullet) {
    auto cls = MakeClass("MG", ProjectileType::kBullet, 1000.0f, 500.0f);
    cRefPtr<cEffectDef> trail, wake;
    trail.Attach(NewQuietEffectDef());
    wake.Attach(NewQuietEffectDef());
    cls->travelEffect = trail.Get();
    cls->waterTravelEffect = wake.Get();
    auto air = Fire(*cls, {0.0f, 100.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, true);
    auto diver = Fire(*cls, {0.0f, -2.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, true);
    ASSERT_TRUE(air->part.Trail() && air->part.WaterTrail() && diver->part.Trail() && diver->part.WaterTrail());
    EXPECT_FALSE(air->part.Trail()->stopped);
    EXPECT_TRUE(air->part.WaterTrail()->stopped);
    EXPECT_TRUE(diver->part.Trail()->stopped);
    EXPECT_FALSE(diver->part.WaterTrail()->stopped);

    ASSERT_GT(air->trailLead, 0.0f);
    air->UpdateFrame(0.02f);
    const cVector3 at = air->part.Trail()->LocalMatrix().Translation();
    EXPECT_NEAR(at.z, 500.0f * air->trailLead, 1e-3f);
    EXPECT_NEAR(at.y, 100.0f, 1e-3f);
    // Straight up there is no horizontal part: the trail keeps its turn, only its place moves.
    air->part.velocity = {0.0f, 10.0f, 0.0f};
    air->UpdateFrame(0.02f);
    const cMatrix4& upright = air->part.Trail()->LocalMatrix();
    EXPECT_NEAR(upright.Axis(2).z, 1.0f, 1e-4f);
    EXPECT_NEAR(upright.Translation().y, 100.0f + 10.0f * air->trailLead, 1e-3f);
}

TEST(BulletEntity, TheMoveFollowsTheParabolaAndTheVelocityTakesGravityOncePerStep) {
    auto cls = MakeClass("MG", ProjectileType::kBullet, 1000.0f, 500.0f);
    // Along +x, 30 degrees up: v = (433.0127, 250, 0).
    const cVector3 direction{0.8660254f, 0.5f, 0.0f};
    auto bullet = Fire(*cls, {0.0f, 100.0f, 0.0f}, direction);
    EXPECT_NEAR(bullet->part.velocity.y, 250.0f, 1e-3f);
    // The forward axis lies along the flight.
    EXPECT_NEAR(bullet->localMatrix.Axis(2).x, 0.8660254f, 1e-5f);
    ProjectileScene scene;
    Step(*bullet, scene);
    // y = 100 + 250 x 0.05 - 4.905 x 0.0025; vy = 250 - 0.4905.
    EXPECT_NEAR(bullet->localMatrix.Translation().y, 112.48774f, 1e-3f);
    EXPECT_NEAR(bullet->localMatrix.Translation().x, 21.650635f, 1e-3f);
    EXPECT_NEAR(bullet->part.velocity.y, 249.5095f, 1e-3f);
    // The second move starts from where the first ended, with the slowed velocity.
    Step(*bullet, scene);
    EXPECT_NEAR(bullet->localMatrix.Translation().y, 112.48774f + 249.5095f * 0.05f - 0.0122625f, 1e-3f);
    EXPECT_NEAR(bullet->part.previousPosition.y, 112.48774f, 1e-3f);

    // Without gravity the bullet flies straight and keeps its velocity.
    cls->noGravity = true;
    auto straight = Fire(*cls, {0.0f, 100.0f, 0.0f}, direction);
    for (int32_t i = 0; i < 3; ++i)
        Step(*straight, scene);
    EXPECT_NEAR(straight->localMatrix.Translation().y, 100.0f + 3.0f * 250.0f * 0.05f, 1e-3f);
    EXPECT_FLOAT_EQ(straight->part.velocity.y, 250.0f);
}

TEST(BulletEntity, TheWorldStepMovesInTheFirstPassAndAdvancesInTheThird) {
    auto cls = MakeClass("MG", ProjectileType::kBullet, 1000.0f, 500.0f);
    cls->noGravity = true;
    WorldOperator world;
    MBulletEntity* bullet =
        MBulletEntity::Create(*cls, &world, nullptr, 1, {0.0f, 50.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, false, false);
    bullet->Activate();
    ASSERT_EQ(bullet->GetUpdateCallback()->Owner(), bullet);
    AddPendingUpdateNodes();
    RunStepPasses();
    RunStepPasses();
    // Two moves of 25 m; the previous position is where the second move started.
    EXPECT_NEAR(bullet->localMatrix.Translation().z, 50.0f, 1e-3f);
    EXPECT_NEAR(bullet->part.lastPosition.z, 50.0f, 1e-3f);
    EXPECT_NEAR(bullet->part.previousPosition.z, 25.0f, 1e-3f);
    EXPECT_NEAR(bullet->part.flyTime, 0.1f, 1e-6f);
}

TEST(BulletEntity, ABulletFiredBelowTheSurfaceRunsStraightAndLosesSpeedByDrag) {
    auto cls = MakeClass("MG", ProjectileType::kBullet, 1000.0f, 500.0f);
    auto bullet = Fire(*cls, {0.0f, -2.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(bullet->part.IsUnderWater());
    ProjectileScene scene;
    Step(*bullet, scene);
    // No fall: the move is the straight run, and the drag takes the fraction 0.05.
    EXPECT_FLOAT_EQ(bullet->localMatrix.Translation().y, -2.0f);
    EXPECT_NEAR(bullet->localMatrix.Translation().z, 25.0f, 1e-4f);
    EXPECT_NEAR(bullet->part.velocity.z, 475.0f, 1e-3f);
    Step(*bullet, scene);
    EXPECT_NEAR(bullet->localMatrix.Translation().z, 25.0f + 475.0f * 0.05f, 1e-3f);
    EXPECT_NEAR(bullet->part.velocity.z, 451.25f, 1e-3f);
    // One at the surface counts as under it; one above does not.
    EXPECT_TRUE(Fire(*cls, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f})->part.IsUnderWater());
    EXPECT_FALSE(Fire(*cls, {0.0f, 0.01f, 0.0f}, {0.0f, 0.0f, 1.0f})->part.IsUnderWater());
}

TEST(BulletEntity, AShellFliesItsTrajectoryOnTheClassClock) {
    auto cls = MakeClass("Shell", ProjectileType::kArtillery, 1000.0f, 700.0f);
    EXPECT_NEAR(cls->v0, 99.05f, 0.01f);
    EXPECT_NEAR(cls->speedFactor, 7.07f, 0.01f);
    auto shell = Fire(*cls, {0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    // It leaves with one step of gravity taken off: -0.4905 m/s.
    EXPECT_NEAR(shell->part.velocity.y, -0.4905f, 1e-4f);
    ProjectileScene scene;
    Step(*shell, scene);
    // t = 0.05 x 7.0675 = 0.35337 s of flight in one step.
    const float t = 0.05f * 7.0674629f;
    EXPECT_NEAR(shell->localMatrix.Translation().z, 99.04544f * t, 1e-2f);
    EXPECT_NEAR(shell->localMatrix.Translation().y, 10.0f - 0.4905f * t - 4.905f * t * t, 1e-3f);
    EXPECT_NEAR(shell->part.flyTime, t, 1e-5f);
    EXPECT_NEAR(shell->part.velocity.y, -0.4905f - 9.81f * t, 1e-3f);
}

TEST(BulletEntity, ALateProjectileCatchesUpInWholeStepsThenTheRest) {
    auto cls = MakeClass("MG", ProjectileType::kBullet, 1000.0f, 500.0f);
    cls->noGravity = true;
    auto bullet = Fire(*cls, {0.0f, 50.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    bullet->CatchUp(0.12f);
    // Two whole steps (0.1 s of flight, the last position at 50 m), then a move of 0.02 s.
    EXPECT_NEAR(bullet->part.flyTime, 0.1f, 1e-6f);
    EXPECT_NEAR(bullet->part.lastPosition.z, 50.0f, 1e-3f);
    EXPECT_NEAR(bullet->part.previousPosition.z, 25.0f, 1e-3f);
    EXPECT_NEAR(bullet->localMatrix.Translation().z, 60.0f, 1e-2f);
    // Nothing for a time that is no time.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        auto other = Fire(*cls, {0.0f, 50.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
        other->CatchUp(bad);
        EXPECT_EQ(other->part.flyTime, 0.0f) << bad;
    }
}

TEST(BulletEntity, ThePartSavesAndLoadsItsSectionInOrder) {
    cLuaState lua;
    cScriptContext context;
    context.Attach(lua.Get());
    auto cls = MakeClass("MG", ProjectileType::kBullet, 1000.0f, 500.0f);
    auto bullet = Fire(*cls, {0.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    bullet->part.velocity = {1.0f, 2.0f, 3.0f};
    bullet->part.releaseError = {0.5f, 0.0f, -0.5f};
    bullet->part.ownerType = 7;
    bullet->part.partyIndex = 1;
    bullet->part.playerIndex = 2;
    bullet->part.hitAnything = true;
    bullet->part.flyTime = 1.25f;
    bullet->part.penetration = 0.75f;
    bullet->part.SetHitDamageMul(4.0f);
    SGameEntity launcher(true, 0);
    bullet->part.SetOwner(&launcher);
    EXPECT_FLOAT_EQ(bullet->part.ownerTime, 3.0f);
    // The shot data the damage code reads.
    const cShotInfo* shot = bullet->GetShotInfo();
    EXPECT_EQ(shot->firingUnit, &launcher);
    EXPECT_EQ(shot->ownerType, 7);
    EXPECT_EQ(shot->partyIndex, 1);
    EXPECT_EQ(shot->playerIndex, 2);
    ASSERT_EQ(context.DoString("Saved = {}"), 0);
    {
        cScriptTableWriter writer(context.Globals().Field("Saved"));
        bullet->Save(writer);
    }
    EXPECT_EQ(lua.Eval("Saved.bulletclass"), "3");
    EXPECT_EQ(lua.Eval("Saved._bullet._bulletBase.owner.id"), std::to_string(launcher.Id()));
    EXPECT_EQ(lua.Eval("Saved._bullet._bulletBase.tracers"), "false");
    MBulletEntity loaded;
    loaded.part.Load(context.Globals().Field("Saved").Field("_bullet").Field("_bulletBase"));
    EXPECT_FLOAT_EQ(loaded.part.velocity.z, 3.0f);
    EXPECT_FLOAT_EQ(loaded.part.releaseError.x, 0.5f);
    EXPECT_EQ(loaded.part.Owner(), &launcher);
    EXPECT_FLOAT_EQ(loaded.part.ownerTime, 3.0f);
    EXPECT_EQ(loaded.part.ownerType, 7);
    EXPECT_EQ(loaded.part.partyIndex, 1);
    EXPECT_EQ(loaded.part.playerIndex, 2);
    EXPECT_TRUE(loaded.part.hitAnything);
    EXPECT_FALSE(loaded.part.IsUnderWater());
    EXPECT_FLOAT_EQ(loaded.part.flyTime, 1.25f);
    EXPECT_FLOAT_EQ(loaded.part.penetration, 0.75f);
    EXPECT_FLOAT_EQ(loaded.part.GetHitDamageMul(), 4.0f);
    // A class without trails saved none and starts none.
    EXPECT_EQ(loaded.part.Trail(), nullptr);

    // Hostile values: not finite, of the wrong kind, an owner id past 16 bits.
    ASSERT_EQ(context.DoString("Bad = {bbv = {0/0, 1, 2}, owner = {id = 70000}, flyTime = 1/0, "
                               "ownerType = 'x', underWater = 1, hitDamageMul = 0/0}"),
              0);
    MBulletEntity hostile;
    hostile.part.Load(context.Globals().Field("Bad"));
    EXPECT_FLOAT_EQ(hostile.part.velocity.x, 0.0f);
    EXPECT_EQ(hostile.part.Owner(), nullptr);
    EXPECT_FLOAT_EQ(hostile.part.flyTime, 0.0f);
    EXPECT_EQ(hostile.part.ownerType, 19);
    EXPECT_FALSE(hostile.part.IsUnderWater());
    EXPECT_FLOAT_EQ(hostile.part.GetHitDamageMul(), 1.0f);
}

TEST(BulletEntity, TheOwnerLinksLetGoOfADestroyedOwnerAndADeadProjectileTakesNone) {
    auto cls = MakeClass("MG", ProjectileType::kBullet, 1000.0f, 500.0f);
    auto bullet = Fire(*cls, {0.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    {
        SGameEntity owner(true, 0);
        bullet->part.SetOwner(&owner);
        EXPECT_EQ(bullet->part.Owner(), &owner);
        EXPECT_EQ(bullet->part.CollisionOwner(), &owner);
        EXPECT_EQ(bullet->GetShotInfo()->firingUnit, &owner);
        // The removal tells the links.
        owner.NotifyRemoved();
        EXPECT_EQ(bullet->part.Owner(), nullptr);
        EXPECT_EQ(bullet->part.OwnerNetId(), 0);
    }
    {
        // Deleted without a word: the link reads none all the same.
        auto owner = std::make_unique<SGameEntity>(true, 0);
        bullet->part.SetOwner(owner.get());
        owner.reset();
        EXPECT_EQ(bullet->part.Owner(), nullptr);
        EXPECT_EQ(bullet->GetShotInfo()->firingUnit, nullptr);
    }
    // A plain link keeps its target through the notice; a clearing one lets go.
    SGameEntity target(true, 0);
    cEntityLink4 plain;
    cEntityLink4 clearing(true);
    plain.SetTarget(&target);
    clearing.SetTarget(&target);
    target.NotifyRemoved();
    EXPECT_EQ(plain.Target(), &target);
    EXPECT_EQ(clearing.Target(), nullptr);
    // A dead projectile takes no owner.
    SGameEntity late(true, 0);
    bullet->removalPending = true;
    bullet->part.SetOwner(&late);
    EXPECT_EQ(bullet->part.Owner(), nullptr);
    bullet->part.SetOwner(nullptr);
    EXPECT_EQ(bullet->part.Owner(), nullptr);
}

TEST(BulletEntity, TheProjectilesOfAClassThatGoesLeaveTheWorldWithItAndNoOthers) {
    GGame game("");
    game.world.worldObjects = std::make_unique<WorldOperator>();
    WorldOperator* world = game.world.worldObjects.get();
    auto doomed = MakeClass("MG 7.7mm", ProjectileType::kBullet, 1000.0f, 500.0f);
    auto kept = MakeClass("AA 25mm", ProjectileType::kBullet, 1000.0f, 500.0f);
    MBulletEntity* gone = MBulletEntity::Create(*doomed, world, nullptr, 1, {0, 10, 0}, {0, 0, 1}, false, false);
    MBulletEntity* stays = MBulletEntity::Create(*kept, world, nullptr, 1, {0, 10, 0}, {0, 0, 1}, false, false);
    // Made active, so that their steps test their segments.
    EXPECT_TRUE(gone->active);
    doomed.reset();
    EXPECT_EQ(gone->bulletClass, nullptr);
    EXPECT_TRUE(gone->removalPending);
    EXPECT_EQ(stays->bulletClass, kept.get());
    EXPECT_FALSE(stays->removalPending);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_TRUE(gone->detached);
    EXPECT_FALSE(stays->detached);
    game.world.worldObjects.reset();
}

namespace {

// The raider of the ship-target fixture and a prepared shell class.
class ShellAtShipTest : public ShipTargetFixture {
protected:
    void SetUp() override {
        ShipTargetFixture::SetUp();
        shellClass = MakeClass("Shell 127mm", ProjectileType::kArtillery, 1000.0f, 700.0f);
        shellClass->damageMin = shellClass->damageMax = 300.0f;
    }

    std::unique_ptr<MBulletClass> shellClass;
};

} // namespace

TEST_F(ShellAtShipTest, AShellFiredAtTheShipStrikesItAndDamagesItInTheHitPass) {
    cDebugLogCapture log;
    SGameEntity escort(true, 0);
    escort.SetName("escort");
    // 60 m astern at 4 m up, flat along +z: it flies 99 x 0.353 = 35 m a step and has fallen to
    // 3.2 m after the first and 1.2 m after the second, which ends 10 m into the section.
    MBulletEntity* shell =
        MBulletEntity::Create(*shellClass, world.get(), nullptr, 0, {0.0f, 4.0f, -60.0f}, {0.0f, 0.0f, 1.0f}, true,
                              false);
    shell->part.SetOwner(&escort);
    shell->Activate();
    ProjectileScene scene;
    scene.grid = &grid;
    const float sectionHP = ship->hull->sections.SectionHP(0);
    int32_t steps = 0;
    while (!shell->removalPending && steps < 20) {
        Step(*shell, scene);
        ++steps;
    }
    ASSERT_TRUE(shell->removalPending);
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(shell->part.hitAnything);
    EXPECT_EQ(shell->impactKind, ProjectileImpactKind::kUnit);
    EXPECT_NEAR(shell->impactPoint.z, -10.0f, 1e-2f);
    // Where the second step's segment enters the section: 15/35 of the way from 3.21 m to 1.20 m.
    EXPECT_NEAR(shell->impactPoint.y, 2.35f, 0.02f);
    EXPECT_TRUE(log.Has("Projectile Shell 127mm from escort"));
    EXPECT_TRUE(log.Has("Projectile Shell 127mm hits raider"));
    SEntity::ProcessHits();
    EXPECT_FLOAT_EQ(ship->hull->sections.SectionHP(0), sectionHP - 300.0f);
    EXPECT_LT(ship->hp, 1000.0f);
    // The hit is credited to the escort.
    EXPECT_EQ(shell->GetShotInfo()->firingUnit, &escort);
}

namespace {

struct sKillSeen {
    int kills = 0;
    uint16_t attackerId = 0;
    uint16_t recordedId = 0;
};
sKillSeen g_killSeen;

void SeeKill(SEntity* unit, SEntity* lastAttacker) {
    ++g_killSeen.kills;
    g_killSeen.attackerId = lastAttacker ? lastAttacker->Id() : 0;
    const MNetEntity* record = unit ? unit->GetNetEntity() : nullptr;
    g_killSeen.recordedId = record ? record->LastAttackerId() : 0;
}

} // namespace

TEST_F(ShellAtShipTest, TheKillingShellsShooterIsTheKillersNotTheOneWhoHitBefore) {
    GetWarningManager();
    MUnitNetServices net;
    g_killSeen = {};
    SetUnitDestroyedHook(&SeeKill);
    MDestroyerShip first;
    first.SetName("first");
    MDestroyerShip second;
    second.SetName("second");
    ASSERT_NE(first.Id(), second.Id());
    ProjectileScene scene;
    scene.grid = &grid;
    // The shells fly one after the other and strike in one hit pass, in firing order.
    const auto fire = [&](std::initializer_list<SEntity*> shooters) {
        for (SEntity* shooter : shooters) {
            MBulletEntity* shell = MBulletEntity::Create(*shellClass, world.get(), nullptr, 0, {0.0f, 4.0f, -60.0f},
                                                         {0.0f, 0.0f, 1.0f}, true, false);
            shell->part.SetOwner(shooter);
            shell->Activate();
            for (int32_t steps = 0; !shell->removalPending && steps < 20; ++steps)
                Step(*shell, scene);
        }
        SEntity::ProcessHits();
        SEntity::ProcessKillsAndRemovals();
    };
    fire({&first});
    ASSERT_LT(ship->hp, 1000.0f);
    ASSERT_GT(ship->hp, 1.0f);
    EXPECT_EQ(ship->GetNetEntity()->LastAttackerId(), first.Id());
    EXPECT_EQ(g_killSeen.kills, 0);
    // Left with one point: the next shell kills, and the kill is its shooter's; the first one's
    // shell that strikes after it in the same pass takes nothing.
    ship->hp = 1.0f;
    fire({&second, &first});
    EXPECT_TRUE(ship->deadMeat);
    ASSERT_EQ(g_killSeen.kills, 1);
    EXPECT_EQ(g_killSeen.recordedId, second.Id());
    if (g_killSeen.attackerId != 0) {
        EXPECT_EQ(g_killSeen.attackerId, second.Id());
    }
    SetUnitDestroyedHook(nullptr);
}

namespace {

// A class that notes its destruction by its last release.
class cCountedClass : public MBulletClass {
public:
    explicit cCountedClass(bool& destroyed)
        : MBulletClass(3, cString("MG 7.7mm"), ProjectileType::kBullet), destroyed(destroyed) {
        range = 1000.0f;
        v0 = 500.0f;
        EXPECT_TRUE(Prepare());
    }
    void Destroy() override {
        destroyed = true;
        MBulletClass::Destroy();
    }

private:
    bool& destroyed;
};

} // namespace

TEST(BulletEntity, AClassLivesOnWhileItsProjectilesFlyAndGoesWithTheLastOfThem) {
    bool destroyed = false;
    // Made with one reference: the registry's.
    auto* cls = new cCountedClass(destroyed);
    ASSERT_EQ(cls->RefCount(), 1);
    auto first = Fire(*cls, {0, 10, 0}, {0, 0, 1});
    auto second = Fire(*cls, {0, 10, 5}, {0, 0, 1});
    EXPECT_EQ(cls->RefCount(), 3);
    // The registry lets go at a clear: the bullets in flight keep their class and fly on.
    cls->Release();
    EXPECT_FALSE(destroyed);
    for (MBulletEntity* bullet : {first.get(), second.get()}) {
        EXPECT_EQ(bullet->bulletClass, cls);
        EXPECT_FALSE(bullet->removalPending);
    }
    EXPECT_STREQ(second->bulletClass->Name().CStr(), "MG 7.7mm");
    first.reset();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(cls->RefCount(), 1);
    // The last projectile's end is the class's.
    second.reset();
    EXPECT_TRUE(destroyed);
}
