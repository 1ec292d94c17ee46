// A destroyer takes damage: damage control levels and repair, hits with their leak and push,
// failures and their expiry, the damage smoke's slots, death and sinking.
#include "ShipFixture.h"

#include "app/Game.h"
#include "core/math/Scalar.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "mission/Achievements.h"
#include "mission/Scoring.h"
#include "net/messages/ShipMsgs.h"
#include "scene/Camera.h"
#include "support/NetTestEntity.h"
#include "units/Bullet.h"
#include "units/Fragile.h"
#include "units/BulletClass.h"
#include "units/PlayerHitMark.h"
#include "units/PlayerUnit.h"
#include "units/net/NetEntity.h"
#include "units/air/Plane.h"
#include "world/WarningManager.h"
#include "world/entity/HitRecord.h"
#include "world/entity/ShotInfo.h"
#include "world/update/WorldClock.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

class ShipDamageTest : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        MShipGlobals* globals = GetShipGlobals();
        globals->waterTickDamage = 10.0f;
        globals->fireTickDamage = 20.0f;
        // No regeneration unless a test asks for it.
        globals->bodyRepairTickPercentage = 0.0f;
    }
    // The damage control's own step, dt at a time.
    void Repair(float seconds, float dt = 0.05f) {
        for (int32_t i = 0; i < static_cast<int32_t>(seconds / dt + 0.5f); ++i)
            ship->damageControl.Update(dt);
    }
};

} // namespace

TEST_F(ShipDamageTest, ALeakOfThreeRunsThreeSecondsAndCostsThreeTicks) {
    Launch({0.0f, -0.5f, 0.0f}, 1000.0f);
    MShipDamageControl& dc = ship->damageControl;
    dc.AddLeak(3.0f);
    EXPECT_FLOAT_EQ(dc.GetLeak() / dc.GetLeakPeak(), 1.0f);
    Repair(1.0f);
    EXPECT_NEAR(dc.GetLeak(), 2.0f, 1e-4f);
    Repair(3.0f);
    EXPECT_FLOAT_EQ(dc.GetLeak(), 0.0f);
    EXPECT_FLOAT_EQ(dc.GetLeakPeak(), 0.0f);
    EXPECT_NEAR(ship->hp, 1000.0f - 3.0f * 10.0f, 0.05f);
}

TEST_F(ShipDamageTest, TwoFiresAddUpAndThePriorityHalvesTheirCost) {
    Launch({0.0f, -0.5f, 0.0f}, 1000.0f);
    MShipDamageControl& dc = ship->damageControl;
    dc.AddFire(2.0f);
    Repair(1.0f);
    dc.AddFire(3.0f);
    EXPECT_NEAR(dc.GetFire(), 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(dc.GetFireTotal(), 5.0f);
    EXPECT_NEAR(dc.GetFire() / dc.GetFireTotal(), 0.8f, 1e-4f);
    // Priority 3 with FireRepairMultiplier 2: as long, half the damage.
    dc.SetRepairPriority(MShipDamageControl::kFire);
    const float before = ship->hp;
    Repair(4.1f);
    EXPECT_FLOAT_EQ(dc.GetFire(), 0.0f);
    EXPECT_NEAR(before - ship->hp, 4.0f * 20.0f / GetShipGlobals()->fireRepairMultiplier, 0.1f);
    EXPECT_TRUE(dc.RepairedReported());
}

TEST_F(ShipDamageTest, SetLeakChangesTheLevelOnlyAndBodyRepairOffMeansNone) {
    Launch({0.0f, -0.5f, 0.0f}, 1000.0f);
    MShipDamageControl& dc = ship->damageControl;
    dc.AddLeak(2.0f);
    dc.SetLeak(5.0f);
    EXPECT_FLOAT_EQ(dc.GetLeakPeak(), 2.0f);
    EXPECT_GT(dc.GetLeak() / dc.GetLeakPeak(), 1.0f);

    GetShipGlobals()->bodyRepairTickPercentage = 0.01f;
    dc.SetLeak(0.0f);
    ship->hp = 500.0f;
    dc.SetBodyRepairEnabled(false);
    Repair(1.0f);
    EXPECT_FLOAT_EQ(ship->hp, 500.0f);
    dc.SetBodyRepairEnabled(true);
    Repair(1.0f);
    // Priority 0 doubles the regeneration: 1000 x 0.01 x 2 per second.
    EXPECT_NEAR(ship->hp, 520.0f, 0.5f);
}

// A weapon unit aboard heals by GunRepairTickPercentage of its maximum a second, times
// GunRepairMultiplier while the crews give the guns priority (2); one whose repair a script turned
// off keeps its damage; none heals past its maximum.
TEST_F(ShipDamageTest, TheCrewsMendTheWeaponUnitsAboardFasterWhenTheGunsComeFirst) {
    Launch();
    MShipGlobals* globals = GetShipGlobals();
    globals->gunRepairTickPercentage = 0.01f;
    globals->gunRepairMultiplier = 3.0f;
    const auto unit = [&](float hp) {
        auto made = std::make_unique<MFragile>();
        made->maxHP = 200.0f;
        made->hp = hp;
        made->SetParent(ship.get());
        return made;
    };
    std::unique_ptr<MFragile> gun = unit(100.0f);
    std::unique_ptr<MFragile> off = unit(100.0f);
    off->unitRepairEnabled = false;
    std::unique_ptr<MFragile> nearlyWhole = unit(199.5f);
    // A destroyed gun mended to its maximum is brought back: its "destroyed" failure is cleared.
    struct DestroyedGun : MFragile {
        std::vector<std::string> cleared;
        bool ClearFlag(const char* name, int32_t) override {
            cleared.emplace_back(name);
            return true;
        }
    };
    auto destroyed = std::make_unique<DestroyedGun>();
    destroyed->maxHP = 200.0f;
    destroyed->hp = 199.5f;
    destroyed->deadMeat = true;
    destroyed->SetParent(ship.get());
    MShipDamageControl& dc = ship->damageControl;
    Repair(1.0f);
    ASSERT_FALSE(destroyed->cleared.empty());
    EXPECT_EQ(destroyed->cleared.front(), "destroyed");
    EXPECT_FLOAT_EQ(destroyed->hp, 200.0f);
    EXPECT_NEAR(gun->hp, 102.0f, 1e-3f);
    EXPECT_FLOAT_EQ(off->hp, 100.0f);
    EXPECT_FLOAT_EQ(nearlyWhole->hp, 200.0f);
    dc.SetRepairPriority(MShipDamageControl::kGuns);
    Repair(1.0f);
    EXPECT_NEAR(gun->hp, 108.0f, 1e-3f);
    EXPECT_FLOAT_EQ(off->hp, 100.0f);
    for (MFragile* child : {gun.get(), off.get(), nearlyWhole.get(), static_cast<MFragile*>(destroyed.get())})
        child->SetParent(nullptr);
}

TEST_F(ShipDamageTest, FailuresExpireTogetherAndClearAllEndsEverything) {
    Launch();
    MShipDamageControl& dc = ship->damageControl;
    dc.AddEngineJam(1.0f);
    dc.AddEngineJam(1.0f);
    ship->engineJam = true;
    ASSERT_EQ(dc.Failures().size(), 2u);
    EXPECT_FLOAT_EQ(dc.GetEngineJamTime(), 1.0f);
    // Both expire in the same step, whatever their places.
    Repair(1.0f, 1.0f);
    EXPECT_TRUE(dc.Failures().empty());
    EXPECT_FALSE(ship->engineJam);

    dc.AddEngineJam();
    dc.AddLeak(50.0f);
    dc.AddFire(50.0f);
    dc.ClearAll();
    const float hp = ship->hp;
    Repair(0.05f);
    EXPECT_TRUE(dc.Failures().empty());
    EXPECT_FLOAT_EQ(ship->hp, hp);
}

TEST_F(ShipDamageTest, LeakFireAndRepairPriorityRaiseTheirEvents) {
    Launch({0.0f, -0.5f, 0.0f}, 1000.0f);
    WarningManager* warnings = GetWarningManager();
    const auto count = [&](const char* event) { return warnings->CountUnitEvents(event, ship.get()); };
    const int32_t leaks = count("leak");
    const int32_t fires = count("fire");
    const int32_t repairs = count("repair");
    MShipDamageControl& dc = ship->damageControl;
    // A leak of nothing is no event; a fire is one whatever its size.
    dc.AddLeak(3.0f);
    EXPECT_FLOAT_EQ(warnings->UnitEvents().back().value, 3.0f);
    dc.AddLeak(0.0f);
    dc.AddFire(0.0f);
    EXPECT_EQ(count("leak"), leaks + 1);
    EXPECT_EQ(count("fire"), fires + 1);
    dc.SetRepairPriority(MShipDamageControl::kLeak);
    ASSERT_EQ(count("repair"), repairs + 1);
    EXPECT_EQ(warnings->UnitEvents().back().unit, ship.get());
    EXPECT_FLOAT_EQ(warnings->UnitEvents().back().value, static_cast<float>(MShipDamageControl::kLeak));
}

TEST_F(ShipDamageTest, AHitRollsItsSectionsFailureOnceAndTheScriptFailuresPost) {
    Launch();
    MShipGlobals* globals = GetShipGlobals();
    globals->failureChance = 1.0f;
    globals->failureDamageThreshold = 1.0f;
    globals->failures = {{3, cString("SteeringJam"), 20.0f, false}};
    // The class has one damage section of kind 3.
    MFragileSection section;
    section.category = 3;
    section.index = 0;
    const_cast<std::vector<MFragileSection>&>(shipClass->Sections()).push_back(section);
    ship->InitFromClass(*shipClass);
    ship->maxHP = ship->hp = 1000.0f;
    HitRecord hit;
    hit.zone = 3;
    hit.value = 0;
    WarningManager* warnings = GetWarningManager();
    const int32_t failureEvents = warnings->CountUnitEvents("failure", ship.get());
    ship->damageControl.TryFailureOnHit(hit, 50.0f);
    EXPECT_TRUE(ship->steeringJam);
    ASSERT_EQ(warnings->CountUnitEvents("failure", ship.get()), failureEvents + 1);
    EXPECT_STREQ(warnings->UnitEvents().back().name.CStr(), "SteeringJam");
    EXPECT_FLOAT_EQ(warnings->UnitEvents().back().value, 20.0f);
    ASSERT_EQ(ship->damageControl.Failures().size(), 1u);
    // Never twice.
    ship->damageControl.TryFailureOnHit(hit, 50.0f);
    EXPECT_EQ(ship->damageControl.Failures().size(), 1u);
    // A section index of -1 or one the class does not have strikes nothing.
    ship->damageControl.ClearAll();
    ship->damageControl.Update(0.05f);
    EXPECT_FALSE(ship->steeringJam);
    hit.value = -1;
    ship->damageControl.TryFailureOnHit(hit, 50.0f);
    hit.value = 7;
    ship->damageControl.TryFailureOnHit(hit, 50.0f);
    EXPECT_TRUE(ship->damageControl.Failures().empty());

    bool jam = true;
    EXPECT_TRUE(ship->GetFailure("Periscope", jam));
    EXPECT_FALSE(jam);
    EXPECT_TRUE(ship->SetFailure("enginejam"));
    EXPECT_TRUE(ship->engineJam);
    EXPECT_FLOAT_EQ(ship->damageControl.GetEngineJamTime(), MShipDamageControl::kEndlessJam);
    EXPECT_TRUE(ship->ClearFailure("Explosion"));
    EXPECT_TRUE(ship->engineJam);
    ship->RepairAll();
    EXPECT_FALSE(ship->engineJam);
}

TEST_F(ShipDamageTest, HitsLeakByATenthOfTheirDamage) {
    struct Case {
        float damage;
        int32_t size;
    } cases[] = {{25.0f, 2}, {9.0f, 0}, {1000.0f, 63}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        Launch();
        HitRecord hit;
        hit.hitPoint = {0.0f, 0.0f, 20.0f};
        hit.zone = 1;
        hit.value = 0;
        hit.damage = c.damage;
        ship->ApplyHit(hit, nullptr);
        MLeakManager reference;
        reference.Init(ship.get());
        if (c.size > 0) reference.AddLeakAtLocal(10.0f * static_cast<float>(c.size), {0.0f, 0.5f, 20.0f});
        EXPECT_NEAR(ship->leakManager.GetTotalLeak(), reference.GetTotalLeak(), 1e-3f);
        EXPECT_FLOAT_EQ(ship->damageSmoke.sinceHit, 0.0f);
    }
}

// A torpedo rolls a ship heavier than 500 about its keel, the way its run crosses the hull deciding
// the sense; a lighter ship takes no push.
TEST_F(ShipDamageTest, ATorpedoRollsAHeavyShipAwayFromTheSideItCameFrom) {
    class cTorpedo : public SGameEntity {
    public:
        explicit cTorpedo(cVector3 run) : SGameEntity(true, 0), run(run) { SetTypeCode(43); }
        void GetVelocity(cVector3& out) override { out = run; }
        cVector3 run;
    };
    const struct {
        float mass;
        float runX;
        float roll;
    } rows[] = {{400.0f, 10.0f, 0.0f}, {5000.0f, 10.0f, 1.0f}, {5000.0f, -10.0f, -1.0f}};
    for (const auto& row : rows) {
        Launch();
        shipClass->mass = row.mass;
        cTorpedo torpedo({row.runX, 0.0f, 3.0f});
        HitRecord hit;
        hit.sourceEntity = &torpedo;
        hit.hitPoint = {0.0f, -2.0f, 0.0f};
        hit.zone = 1;
        hit.value = 0;
        hit.damage = 200.0f;
        ship->ApplyHit(hit, nullptr);
        scene->Simulate(kStep);
        const float roll = ship->hull->GetAngularVelocity().z;
        if (row.roll == 0.0f)
            EXPECT_NEAR(roll, 0.0f, 1e-6f) << row.mass;
        else
            EXPECT_GT(roll * row.roll, 1e-5f) << row.mass << " " << row.runX << ": " << roll;
    }
}

// Ships that touch hand the contact on: a kamikaze boat goes off once against a hostile ship (and
// two hostile boats both do), never against a neutral one.
TEST_F(ShipDamageTest, AKamikazeBoatGoesOffOnceAgainstAHostileShipOnly) {
    shipClass->kamikazeDamage = 300.0f;
    cRefPtr<MDestroyer> plainClass;
    plainClass.Attach(new MDestroyer());
    SetUpTestDestroyerClass(*plainClass);
    ASSERT_TRUE(plainClass->Validate());
    const auto other = [](MDestroyer* cls, int32_t side) {
        auto made = std::make_unique<MDestroyerShip>();
        made->SetVehicleClass(cls);
        made->active = true;
        made->party = side;
        return made;
    };
    Launch();
    ship->party = 0;
    std::unique_ptr<MDestroyerShip> neutral = other(plainClass.Get(), 2);
    ship->SendKamikazeContact({0.0f, 0.0f, 10.0f}, neutral.get());
    EXPECT_FALSE(ship->kamikazeDetonated) << "neutral";
    std::unique_ptr<MDestroyerShip> enemy = other(plainClass.Get(), 1);
    enemy->SendKamikazeContact({0.0f, 0.0f, 10.0f}, ship.get());
    EXPECT_TRUE(ship->kamikazeDetonated) << "either ship may report the contact";
    EXPECT_FALSE(enemy->kamikazeDetonated) << "no kamikaze class";
    const int32_t posted = MNetEntity::postedMessages.Count();
    ship->SendKamikazeContact({0.0f, 0.0f, 10.0f}, enemy.get());
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted) << "once";
    // Two hostile boats: both go off.
    Launch();
    ship->party = 0;
    std::unique_ptr<MDestroyerShip> boat = other(shipClass.Get(), 1);
    ship->SendKamikazeContact({0.0f, 0.0f, 10.0f}, boat.get());
    EXPECT_TRUE(ship->kamikazeDetonated);
    EXPECT_TRUE(boat->kamikazeDetonated);
}

// Armour 30, underwater armour 50: a shell of 85 above the waterline is worth 85 - 30 = 55 (five
// tens of leak, 55 hit points), below it 85 - 50 = 35 (three tens, 35 hit points), on every hit.
TEST_F(ShipDamageTest, AHitMeetsTheArmourOfItsSideOfTheWaterline) {
    class ArmouredDestroyer : public MDestroyer {
    public:
        ArmouredDestroyer() { armour = 30.0f; }
    };
    shipClass.Attach(new ArmouredDestroyer());
    SetUpTestDestroyerClass(*shipClass);
    shipClass->repairable = true;
    shipClass->underwaterArmour = 50.0f;
    ASSERT_TRUE(shipClass->Validate());
    struct Case {
        float y;
        int32_t leak;
        float lost;
    } cases[] = {{2.0f, 5, 55.0f}, {-2.0f, 3, 35.0f}, {2.0f, 5, 55.0f}, {-2.0f, 3, 35.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        Launch();
        ship->InitFromClass(*shipClass);
        ship->maxHP = 1000.0f;
        ship->hp = 1000.0f;
        EXPECT_FLOAT_EQ(ship->armour, 30.0f);
        HitRecord hit;
        hit.hitPoint = {0.0f, c.y, 20.0f};
        hit.zone = 1;
        hit.value = 0;
        hit.damage = 85.0f;
        ship->ApplyHit(hit, nullptr);
        MLeakManager reference;
        reference.Init(ship.get());
        reference.AddLeakAtLocal(10.0f * static_cast<float>(c.leak), {0.0f, c.y + 0.5f, 20.0f});
        EXPECT_NEAR(ship->leakManager.GetTotalLeak(), reference.GetTotalLeak(), 1e-3f);
        EXPECT_FLOAT_EQ(ship->hp, 1000.0f - c.lost);
    }
}

TEST_F(ShipDamageTest, DamageSmokeSlotsFollowTheLostHitPoints) {
    Launch({0.0f, -0.5f, 0.0f}, 1000.0f);
    DamageSmokeSet& smoke = ship->damageSmoke;
    smoke.Init(ship.get(), 3, {});
    smoke.Grow(0.5f);
    EXPECT_EQ(smoke.Slots().size(), 2u);
    smoke.Grow(0.1f);
    EXPECT_EQ(smoke.Slots().size(), 2u);
    smoke.Grow(1.0f);
    EXPECT_EQ(smoke.Slots().size(), 3u);
    // No definitions: the slots light nothing (and nothing divides by their count).
    smoke.sinceHit = 0.0f;
    smoke.Update(0.1f);
    for (const DamageSmokeSet::Slot& slot : smoke.Slots())
        EXPECT_EQ(slot.effect.Get(), nullptr);
    // The frame scales the smoke by the ship's visibility, and by half over the player's own ship.
    const struct {
        float visibility;
        bool always;
        bool players;
        float scale;
    } rows[] = {{0.6f, false, false, 0.6f}, {0.6f, false, true, 0.3f}, {0.6f, true, false, 1.0f}, {0.0f, true, true, 0.5f}};
    for (const auto& row : rows) {
        ship->visibility = row.visibility;
        ship->alwaysVisible = row.always;
        SetPlayerUnit(row.players ? ship.get() : nullptr);
        ship->Update(0.0f);
        EXPECT_FLOAT_EQ(smoke.scale, row.scale) << row.visibility << row.always << row.players;
    }
    SetPlayerUnit(nullptr);
}

// A dead ship's groan waits its interval only while the camera is under water, and then draws a
// new one from the tuning's range (3 to 6 s).
TEST_F(ShipDamageTest, ADeadShipsGroanCountsDownOnlyWhileTheCameraIsUnderWater) {
    Launch();
    ship->deadMeat = true;
    GGame game{cString("")};
    game.world.camera.Attach(new cCamera(cString("view")));
    cCamera& camera = *game.world.camera;
    ship->deadSoundTimer = 0.3f;
    camera.SetPosition({0.0f, 5.0f, 0.0f});
    ship->Update(0.1f);
    EXPECT_FLOAT_EQ(ship->deadSoundTimer, 0.3f) << "above the water";
    camera.SetPosition({0.0f, -4.0f, 0.0f});
    ship->Update(0.1f);
    EXPECT_FLOAT_EQ(ship->deadSoundTimer, 0.2f);
    ship->Update(0.25f);
    EXPECT_GE(ship->deadSoundTimer, 3.0f);
    EXPECT_LE(ship->deadSoundTimer, 6.0f);
    game.world.camera.Reset();
}

TEST_F(ShipDamageTest, ADeadShipSinksBelowTheKillDepthAndIsRemoved) {
    Launch();
    ship->hp = 0.0f;
    ship->deadMeat = true;
    ship->OnDeath();
    float leak = 0.0f;
    for (float value : ship->leakManager.leak)
        leak += value;
    EXPECT_GT(leak, 0.0f);
    float lowest = 0.0f;
    for (int32_t second = 0; second < 600 && !ship->removalPending; ++second) {
        Run(1.0f);
        lowest = std::min(lowest, Position().y);
    }
    EXPECT_TRUE(ship->removalPending);
    EXPECT_LT(lowest, GetShipGlobals()->water.killDepth + 10.0f);
}

TEST_F(ShipDamageTest, AProjectileHitBringsItsClassLeakAndFire) {
    MBulletClass shell(1, cString("shell"));
    shell.waterDamage = 5.0f;
    shell.fireChance = 1.0f;
    shell.fireDamage = 4.0f;
    MBullet projectile;
    projectile.bulletClass = &shell;
    MBullet unknown;
    struct Case {
        SEntity* source;
        float leak, fire;
    } cases[] = {{&projectile, 5.0f, 4.0f}, {&unknown, 0.0f, 0.0f}, {nullptr, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        Launch();
        HitRecord hit;
        hit.hitPoint = {0.0f, 2.0f, 20.0f};
        hit.zone = 1;
        hit.value = 0;
        hit.damage = 50.0f;
        hit.sourceEntity = c.source;
        ship->HandleHit(hit);
        EXPECT_FLOAT_EQ(ship->damageControl.GetLeak(), c.leak);
        EXPECT_FLOAT_EQ(ship->damageControl.GetFire(), c.fire);
    }
}

TEST_F(ShipDamageTest, ADoomedShipIsCountedOnceAndItsRepairIsWatchedBelowTheSaveThreshold) {
    GGame game{cString("")};
    game.scoring = std::make_unique<MScoring>();
    folder.Write("Scripts/datatables/Achievements.lua", "Achievements = { GA_PL = { Params = {40} } }\n");
    LoadAchievements();
    struct Case {
        const char* name;
        int32_t owner;
        float hp;
        bool watched;
    };
    // 1000 hit points; the fire of 10 (200 damage) and a leak of 40 (400 damage) threaten 600.
    for (const Case& c :
         {Case{"doomed at 35 percent", 1, 350.0f, true}, Case{"exactly at the threshold", 1, 400.0f, true},
          Case{"above the threshold", 1, 450.0f, false}, Case{"no owner player", 8, 350.0f, false}}) {
        SCOPED_TRACE(c.name);
        game.scoring->ClearAllMissionsScore();
        Launch({0.0f, -0.5f, 0.0f}, 1000.0f);
        ship->ownerSlot = c.owner;
        ship->hp = c.hp;
        MShipDamageControl& dc = ship->damageControl;
        dc.AddFire(10.0f);
        dc.AddLeak(40.0f);
        const int32_t slot = c.owner < MScoring::kPlayerCount ? c.owner : 0;
        game.scoring->SetCurrentRecord(slot);
        EXPECT_EQ(game.scoring->GetActiveRecord().doomedShips.size(), c.owner == 8 ? 0u : 1u);
        // Put the fire and the water out at once: the repair ends with the next step.
        dc.SetRepairPriority(MShipDamageControl::kFire);
        dc.SetLeak(0.0f);
        dc.SetFire(0.0f);
        ship->hp = c.hp;
        Repair(0.05f);
        ASSERT_TRUE(dc.RepairedReported());
        EXPECT_EQ(game.scoring->GetActiveRecord().repairWatch.size(), c.watched ? 1u : 0u);
    }
    ReleaseAchievements();
}

// A repaired ship still afloat more than five seconds after its repair earns "GA_PL" at the next
// evaluation; one that went down meanwhile leaves the watch and earns nothing.
TEST_F(ShipDamageTest, ARepairedShipAfloatFiveSecondsLaterSavesTheShip) {
    GGame game{cString("")};
    game.scoring = std::make_unique<MScoring>();
    folder.Write("Scripts/datatables/Achievements.lua", "Achievements = { GA_PL = { Params = {40} } }\n");
    LoadAchievements();
    for (const bool sinks : {false, true}) {
        SCOPED_TRACE(sinks ? "sunk" : "afloat");
        game.scoring->ClearAllMissionsScore();
        GetWorldClock().worldTime = 100.0f;
        Launch({0.0f, -0.5f, 0.0f}, 1000.0f);
        ship->ownerSlot = 0;
        ship->hp = 350.0f;
        MShipDamageControl& dc = ship->damageControl;
        dc.AddFire(10.0f);
        dc.AddLeak(40.0f);
        game.scoring->SetCurrentRecord(0);
        dc.SetRepairPriority(MShipDamageControl::kFire);
        dc.SetLeak(0.0f);
        dc.SetFire(0.0f);
        ship->hp = 350.0f;
        Repair(0.05f);
        MScoreRecord& record = game.scoring->GetActiveRecord();
        ASSERT_EQ(record.repairWatch.size(), 1u);
        const float repaired = record.repairWatch.front().time;
        GetWorldClock().worldTime = repaired + 5.0f;
        record.EvaluateActionAwards(*game.scoring);
        EXPECT_FALSE(game.scoring->HasAward(0, cString("GA_PL"))) << "five seconds are not yet more";
        EXPECT_EQ(record.repairWatch.size(), 1u);
        if (sinks) ship->deadMeat = true;
        GetWorldClock().worldTime = repaired + 5.25f;
        record.EvaluateActionAwards(*game.scoring);
        EXPECT_EQ(game.scoring->HasAward(0, cString("GA_PL")), !sinks);
        EXPECT_TRUE(record.repairWatch.empty());
    }
    GetWorldClock().worldTime = 0.0f;
    ReleaseAchievements();
}

TEST_F(ShipDamageTest, AShipThatCanSurviveItsFiresIsNotDoomed) {
    GGame game{cString("")};
    game.scoring = std::make_unique<MScoring>();
    Launch({0.0f, -0.5f, 0.0f}, 1000.0f);
    ship->ownerSlot = 0;
    ship->damageControl.AddFire(10.0f);
    ship->damageControl.AddLeak(10.0f);
    EXPECT_TRUE(game.scoring->GetActiveRecord().doomedShips.empty());
    // The third fire tips it over (50 x 20 + 10 x 10 > 1000), once however often it burns.
    ship->damageControl.AddFire(40.0f);
    ship->damageControl.AddFire(1.0f);
    EXPECT_EQ(game.scoring->GetActiveRecord().doomedShips.size(), 1u);
}

TEST_F(ShipDamageTest, AProjectilesFirstHitCountsOnceAndAHitOnABurningShipDoomsItOnce) {
    GGame game{cString("")};
    game.scoring = std::make_unique<MScoring>();
    folder.Write("Scripts/datatables/Achievements.lua", "Achievements = { RUA_DBU = { Params = {2} } }\n");
    LoadAchievements();
    PlayerRecord allied;
    allied.used = true;
    allied.party = 0;
    game.world.players[0] = &allied;
    // Player 0's dive bomber (type 18) drops bombs of kind 8 on the Axis destroyer of player 1.
    cNetTestEntity bomber;
    bomber.typeCode = 18;
    bomber.party = 0;
    bomber.roleOwner[0] = 0;
    MBulletClass bombClass(1, cString("bomb"), 8);
    const auto drop = [&](MBullet& bomb) {
        bomb.bulletClass = &bombClass;
        bomb.party = 0;
        bomb.part.SetOwner(&bomber);
        bomb.part.partyIndex = 0;
        bomb.part.playerIndex = 0;
    };
    // section -1: a hit that strikes no section brings no leak of its own.
    const auto strike = [&](SEntity* source, int32_t section = 0) {
        HitRecord hit;
        hit.hitPoint = {0.0f, 2.0f, 20.0f};
        hit.zone = 1;
        hit.value = section;
        hit.damage = 20.0f;
        hit.sourceEntity = source;
        ship->HandleHit(hit);
    };
    Launch({0.0f, -0.5f, 0.0f}, 1000.0f);
    ship->party = 1;
    ship->ownerSlot = 1;
    MScoreRecord& record = *game.scoring->GetRecord(0);
    MBullet first;
    drop(first);
    strike(&first);
    strike(&first);
    EXPECT_EQ(record.enemyHits, 1);
    EXPECT_EQ(record.awards[cString("Counter_RUA_DBU")], 1);
    EXPECT_FALSE(game.scoring->HasAward(0, cString("RUA_DBU")));
    MBullet second;
    drop(second);
    strike(&second);
    EXPECT_EQ(record.enemyHits, 2);
    EXPECT_EQ(record.awards[cString("Counter_RUA_DBU")], 2);
    EXPECT_TRUE(game.scoring->HasAward(0, cString("RUA_DBU")));
    // A bomb of a bomber that nobody flies in person is no enemy hit of the player.
    bomber.roleOwner[0] = 8;
    MBullet third;
    drop(third);
    strike(&third);
    EXPECT_EQ(record.enemyHits, 2);

    // Fire 10 x 20 and water 40 x 10 aboard threaten 600 of the 350 hit points left: the next hit
    // dooms the ship for its player, once however often it is hit.
    ship->damageControl.SetFire(10.0f);
    ship->damageControl.SetLeak(40.0f);
    ship->hp = 350.0f;
    const MScoreRecord& owner = *game.scoring->GetRecord(1);
    EXPECT_TRUE(owner.doomedShips.empty());
    strike(nullptr, -1);
    strike(&third, -1);
    strike(&third, -1);
    EXPECT_EQ(owner.doomedShips, std::vector<uint16_t>{ship->Id()});
    ReleaseAchievements();
}

namespace {

// A projectile that names the unit that fired it.
class FiredShell : public MBullet {
public:
    const cShotInfo* GetShotInfo() override { return &shot; }
    cShotInfo shot;
};

cVector3 g_markedFrom;
int32_t g_marks = 0;

void RecordMark(const cVector3& from) {
    g_markedFrom = from;
    ++g_marks;
}

} // namespace

TEST_F(ShipDamageTest, AHitStampsItsClassTimeAndMarksTheControlledShipsScreenFromTheShooter) {
    struct Case {
        int32_t kind;
        int32_t hitClass;
    } cases[] = {
        {ProjectileType::kHeavyArtillery, MShip::kHeavyHit},   {ProjectileType::kTorpedo, MShip::kHeavyHit},
        {ProjectileType::kMediumArtillery, MShip::kMediumHit}, {ProjectileType::kRocket, MShip::kMediumHit},
        {ProjectileType::kLightArtillery, MShip::kLightHit},   {ProjectileType::kMachineGun, MShip::kLightHit}};
    MDestroyerShip gunner;
    gunner.SetPosition({300.0f, 0.0f, -40.0f});
    SetPlayerHitMarkHook(&RecordMark);
    g_marks = 0;
    float now = 12.5f;
    // The same hit of 50 at each turn, from the source.
    const auto hitFrom = [this](SEntity* source) {
        HitRecord hit;
        hit.hitPoint = {0.0f, 2.0f, 20.0f};
        hit.zone = 1;
        hit.value = 0;
        hit.damage = 50.0f;
        hit.sourceEntity = source;
        ship->HandleHit(hit);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Launch();
        MBulletClass shellClass(1, cString("shell"));
        shellClass.kind = c.kind;
        FiredShell shell;
        shell.bulletClass = &shellClass;
        shell.shot.firingUnit = &gunner;
        GetWorldClock().worldTime = now;
        hitFrom(&shell);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(ship->lastClassHitTime[static_cast<size_t>(i)], i == c.hitClass ? now : -1e10f) << i;
        // Nobody controls the ship: no mark.
        EXPECT_EQ(g_marks, 0);
        now += 1.0f;
    }
    // A plane that flew into the ship strikes with its kamikaze charge: a heavy hit.
    {
        SCOPED_TRACE("a plane");
        Launch();
        MBulletClass charge(1, cString("charge"));
        charge.kind = ProjectileType::kKamikaze;
        MPlane plane(true, 0);
        plane.kamikazeBullet = &charge;
        GetWorldClock().worldTime = now;
        hitFrom(&plane);
        EXPECT_EQ(ship->lastClassHitTime[static_cast<size_t>(MShip::kHeavyHit)], now);
        EXPECT_EQ(ship->lastClassHitTime[static_cast<size_t>(MShip::kLightHit)], -1e10f);
    }
    // A hit that takes nothing leaves the times; the controlled ship's screen is marked from the
    // shooter, not from where the shell struck.
    Launch();
    SetPlayerUnit(ship.get());
    MBulletClass shellClass(1, cString("shell"));
    shellClass.kind = ProjectileType::kHeavyArtillery;
    FiredShell shell;
    shell.bulletClass = &shellClass;
    shell.shot.firingUnit = &gunner;
    HitRecord hit;
    hit.hitPoint = {0.0f, 2.0f, 20.0f};
    hit.zone = 1;
    hit.value = 0;
    hit.damage = 0.0f;
    hit.sourceEntity = &shell;
    ship->HandleHit(hit);
    EXPECT_EQ(ship->lastClassHitTime[0], -1e10f);
    EXPECT_EQ(g_marks, 1);
    EXPECT_FLOAT_EQ(g_markedFrom.x, 300.0f);
    EXPECT_FLOAT_EQ(g_markedFrom.z, -40.0f);
    SetPlayerUnit(nullptr);
    SetPlayerHitMarkHook(nullptr);
    GetWorldClock().worldTime = 0.0f;
}
