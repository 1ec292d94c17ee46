// A blast strikes the damageable entities within its range, less with distance, and spares the
// craft that set it off; units in the spatial grid are found by the grid's sphere query and struck
// at their nearest part. A projectile's impact sets its class's blast off short of the point.
#include "units/weapons/AreaBlast.h"
#include "units/Bullet.h"
#include "units/BulletClass.h"
#include "units/Fragile.h"
#include "units/weapons/FlakBulletEntity.h"
#include "units/weapons/ProjectileSegment.h"
#include "world/ObjectIds.h"
#include "world/SpatialGrid.h"
#include "world/entity/HitRecord.h"
#include "world/entity/ShotInfo.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// A box in its entry's owner frame; a sphere that reaches it strikes it as one part at the
// distance of its nearest point.
class PartBox : public cGridShape {
public:
    explicit PartBox(const cSpatialGridItem& item) : item(item) {}
    bool SegmentTest(const cVector3&, const cVector3&, HitRecord&) override { return false; }
    bool SphereTest(const cVector3& centre, float radius, HitRecord& hit) override {
        cVector3 local;
        TransformPoint(local, centre, item.GetInverseWorldMatrix());
        const cVector3 nearest{std::clamp(local.x, boxMin.x, boxMax.x), std::clamp(local.y, boxMin.y, boxMax.y),
                               std::clamp(local.z, boxMin.z, boxMax.z)};
        const float distance = (nearest - local).Length();
        if (distance > radius) return false;
        hit.parts.push_back(HitPart{0, part, 0, distance});
        return true;
    }
    const cSpatialGridItem& item;
    int32_t part = 0;
};

// A damageable unit with an entry of its own in the grid: a hull of two parts along x.
class GriddedUnit : public MFragile {
public:
    void* GetGridItem() override { return &item; }
    void Join(cSpatialGrid& grid, float length) {
        bow.SetBox({0.0f, -5.0f, -5.0f}, {length * 0.5f, 5.0f, 5.0f});
        stern.SetBox({length * 0.5f, -5.0f, -5.0f}, {length, 5.0f, 5.0f});
        stern.part = 1;
        item.AddShape(&bow);
        item.AddShape(&stern);
        item.SetLocalBoxFromShapes();
        grid.Insert(&item, nullptr, false);
    }
    cSpatialGridItem item{this};
    PartBox bow{item};
    PartBox stern{item};
};

// Damageable ground: the hit pass leaves a decal on it along the direction its hit was queued with,
// which is how the push of each hit shows.
class Ground : public MFragile {
public:
    Ground() { SetTypeCode(EntityType::kLandscape); }
    void AddDecal(int32_t, const cVector3&, const cVector3& direction) override { pushes.push_back(direction); }
    std::vector<cVector3> pushes;
};

// A shell whose shot leaves decals.
class MarkingShell : public MBullet {
public:
    const cShotInfo* GetShotInfo() override { return &shot; }
    cShotInfo shot{nullptr, 2};
};

// Damageable ground that keeps the records the hit pass hands it.
class Witness : public MFragile {
public:
    bool HandleHit(HitRecord& hit) override {
        heard.push_back(hit);
        return MFragile::HandleHit(hit);
    }
    std::vector<HitRecord> heard;
};

class AreaBlastTest : public ::testing::Test {
protected:
    template <class Unit = MFragile> Unit& Place(const cVector3& at) {
        auto entity = std::make_unique<Unit>();
        Unit& made = *entity;
        cMatrix4 pose;
        pose.SetTranslation(at);
        entity->AddToScene(nullptr, &world, pose);
        entity->active = true;
        entity->maxHP = entity->hp = 1000.0f;
        entities.push_back(std::move(entity));
        return made;
    }
    void TearDown() override {
        for (auto& entity : entities)
            if (auto* item = static_cast<cSpatialGridItem*>(entity->GetGridItem())) grid.Remove(item);
        entities.clear();
    }

    // The shell in the world at the origin, flying along +z at 200 m/s, of a class that deals 300
    // directly and has a 30 m blast of 100.
    void Launch(MBullet& shell) {
        blastShell.damageMin = blastShell.damageMax = 300.0f;
        blastShell.hasBlast = true;
        blastShell.blastRange = 30.0f;
        blastShell.blastDamageMin = blastShell.blastDamageMax = 100.0f;
        shell.bulletClass = &blastShell;
        shell.AddToScene(nullptr, &world, cMatrix4{});
        shell.part.velocity = {0.0f, 0.0f, 200.0f};
    }

    // Before the entities, so that it outlives them.
    cSpatialGrid& grid = *GetSpatialGrid();
    WorldOperator world;
    MBulletClass blastShell{3, cString("shell"), ProjectileType::kArtillery};
    std::vector<std::unique_ptr<MFragile>> entities;
};

TEST_F(AreaBlastTest, DamageFallsWithDistanceToNothingAtTheRange) {
    MFragile& centre = Place({10.0f, 0.0f, 0.0f});
    MFragile& halfway = Place({10.0f, 0.0f, 20.0f});
    MFragile& outside = Place({10.0f, 0.0f, 41.0f});
    MFragile& craft = Place({10.0f, 0.0f, 1.0f});
    EXPECT_EQ(ProjectileHit(&world, {10.0f, 0.0f, 0.0f}, 40.0f, 300.0f, &craft, &craft), 2);
    SEntity::ProcessHits();
    EXPECT_FLOAT_EQ(centre.hp, 700.0f);
    EXPECT_FLOAT_EQ(halfway.hp, 850.0f);
    EXPECT_FLOAT_EQ(outside.hp, 1000.0f);
    EXPECT_FLOAT_EQ(craft.hp, 1000.0f);
}

TEST_F(AreaBlastTest, ABlastWithoutRangeOrDamageOrWorldStrikesNothing) {
    MFragile& near = Place({0.0f, 0.0f, 1.0f});
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const std::array<std::array<float, 2>, 5> cases{
        {{0.0f, 100.0f}, {10.0f, 0.0f}, {-5.0f, 100.0f}, {kNaN, 100.0f}, {10.0f, kInf}}};
    for (const auto& [range, damage] : cases)
        EXPECT_EQ(ProjectileHit(&world, {}, range, damage, nullptr, nullptr), 0) << range << " " << damage;
    EXPECT_EQ(ProjectileHit(nullptr, {}, 10.0f, 100.0f, nullptr, nullptr), 0);
    SEntity::ProcessHits();
    EXPECT_FLOAT_EQ(near.hp, 1000.0f);
}

TEST_F(AreaBlastTest, UnitsInTheGridAreStruckOnceAtTheirNearestPart) {
    // A 100 m hull whose origin lies 90 m from the blast but whose stern is 10 m from it.
    auto& hull = Place<GriddedUnit>({-100.0f, 0.0f, 0.0f});
    hull.Join(grid, 100.0f);
    // Beyond the range with every part.
    auto& far = Place<GriddedUnit>({60.0f, 0.0f, 0.0f});
    far.Join(grid, 10.0f);
    // Not in the grid: measured at its origin.
    MFragile& buoy = Place({0.0f, 0.0f, 20.0f});
    EXPECT_EQ(ProjectileHit(&world, {10.0f, 0.0f, 0.0f}, 40.0f, 400.0f, nullptr, nullptr), 2);
    SEntity::ProcessHits();
    // The stern, 10 m away, takes 400 x (1 - 10/40) = 300; the bow is farther and takes less.
    EXPECT_FLOAT_EQ(hull.hp, 700.0f);
    EXPECT_FLOAT_EQ(far.hp, 1000.0f);
    EXPECT_NEAR(buoy.hp, 1000.0f - 400.0f * (1.0f - std::sqrt(500.0f) / 40.0f), 0.01f);

    // A full blast: every struck part takes the whole damage.
    const float buoyBefore = buoy.hp;
    EXPECT_EQ(ProjectileHit(&world, {10.0f, 0.0f, 0.0f}, 40.0f, 100.0f, nullptr, nullptr, true), 2);
    SEntity::ProcessHits();
    EXPECT_FLOAT_EQ(hull.hp, 600.0f);
    EXPECT_FLOAT_EQ(buoy.hp, buoyBefore - 100.0f);
}

TEST_F(AreaBlastTest, TheSkippedUnitAndItsMountsAreSparedInTheGridAndOutOfIt) {
    auto& craft = Place<GriddedUnit>({0.0f, 0.0f, 0.0f});
    craft.Join(grid, 10.0f);
    MFragile& mount = Place({5.0f, 6.0f, 0.0f});
    mount.parent = &craft;
    auto& other = Place<GriddedUnit>({0.0f, 0.0f, 12.0f});
    other.Join(grid, 10.0f);
    EXPECT_EQ(ProjectileHit(&world, {5.0f, 0.0f, 6.0f}, 30.0f, 100.0f, &craft, &craft), 1);
    SEntity::ProcessHits();
    EXPECT_FLOAT_EQ(craft.hp, 1000.0f);
    EXPECT_FLOAT_EQ(mount.hp, 1000.0f);
    EXPECT_LT(other.hp, 1000.0f);
    mount.parent = nullptr;
}

TEST_F(AreaBlastTest, ABlastAtAPointThatIsNotFiniteStrikesNothing) {
    auto& hull = Place<GriddedUnit>({0.0f, 0.0f, 0.0f});
    hull.Join(grid, 10.0f);
    MFragile& buoy = Place({0.0f, 0.0f, 1.0f});
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (const cVector3& at : {cVector3{kNaN, 0.0f, 0.0f}, cVector3{0.0f, kInf, 0.0f}, cVector3{0.0f, 0.0f, -kInf}})
        EXPECT_EQ(ProjectileHit(&world, at, 10.0f, 100.0f, nullptr, nullptr), 0);
    EXPECT_FLOAT_EQ(hull.hp, 1000.0f);
    EXPECT_FLOAT_EQ(buoy.hp, 1000.0f);
}

TEST_F(AreaBlastTest, AnImpactSetsTheClassBlastOffShortOfThePointAndSparesTheLauncher) {
    MBulletClass shell(3, cString("shell"), ProjectileType::kArtillery);
    shell.hasBlast = true;
    shell.blastRange = 20.0f;
    shell.blastDamageMin = shell.blastDamageMax = 200.0f;
    MBullet projectile;
    projectile.bulletClass = &shell;
    cMatrix4 pose;
    projectile.AddToScene(nullptr, &world, pose);
    // Flying along +z at 200 m/s: the blast goes off 10 m short of the impact at the origin.
    projectile.part.velocity = {0.0f, 0.0f, 200.0f};
    MFragile& before = Place({0.0f, 0.0f, -10.0f});
    MFragile& beyond = Place({0.0f, 0.0f, 15.0f});
    MFragile& launcher = Place({0.0f, 0.0f, -15.0f});
    projectile.part.SetOwner(&launcher);
    ASSERT_EQ(GetObjectById(static_cast<uint16_t>(launcher.Id())), &launcher);

    EXPECT_EQ(ProjectileImpactBlast(projectile, {0.0f, 0.0f, 0.0f}), 1);
    SEntity::ProcessHits();
    EXPECT_FLOAT_EQ(before.hp, 800.0f);
    EXPECT_FLOAT_EQ(beyond.hp, 1000.0f);
    EXPECT_FLOAT_EQ(launcher.hp, 1000.0f);

    // Without a "Blast" table, or with a velocity that is not finite, nothing goes off.
    projectile.part.velocity = {0.0f, 0.0f, std::numeric_limits<float>::infinity()};
    EXPECT_EQ(ProjectileImpactBlast(projectile, {0.0f, 0.0f, 0.0f}), 0);
    projectile.part.velocity = {0.0f, 0.0f, 200.0f};
    shell.hasBlast = false;
    EXPECT_EQ(ProjectileImpactBlast(projectile, {0.0f, 0.0f, 0.0f}), 0);
    SEntity::ProcessHits();
    EXPECT_FLOAT_EQ(before.hp, 800.0f);
}

TEST_F(AreaBlastTest, AFlakBurstSparesTheUnitThatFiredIt) {
    blastShell.hasBlast = true;
    blastShell.blastRange = 30.0f;
    blastShell.blastDamageMin = blastShell.blastDamageMax = 100.0f;
    blastShell.v0 = 200.0f;
    std::unique_ptr<MFlakBulletEntity> flak(MFlakBulletEntity::Create(blastShell, nullptr, nullptr, Party::kAllied, {},
                                                                      {0.0f, 0.0f, 1.0f}, false, false, nullptr));
    flak->world = &world;
    MFragile& launcher = Place({0.0f, 0.0f, -5.0f});
    MFragile& bystander = Place({0.0f, 0.0f, 5.0f});
    flak->part.SetOwner(&launcher);
    flak->Blast();
    SEntity::ProcessHits();
    EXPECT_TRUE(flak->burst);
    EXPECT_FLOAT_EQ(launcher.hp, 1000.0f);
    // 100 x (1 - 5 / 30) at 5 m.
    EXPECT_NEAR(bystander.hp, 1000.0f - 100.0f * (25.0f / 30.0f), 0.01f);
    flak->world = nullptr;
}

TEST_F(AreaBlastTest, AnImpactsHitsWaitInTheHitQueueAndPushAlongTheFlightOrStraightUp) {
    MarkingShell shell;
    Launch(shell);
    Ground& struck = Place<Ground>({0.0f, 0.0f, 0.0f});
    Ground& beside = Place<Ground>({0.0f, 0.0f, -20.0f});
    // The segment test found the struck ground's part 5.
    HitRecord hit;
    hit.hitEntity = &struck;
    hit.hitPoint = {0.0f, 0.0f, 0.0f};
    hit.zone = 10;
    hit.value = 5;

    const int32_t queued = SEntity::HitQueueSize();
    ProjectileScene scene;
    EXPECT_EQ(ProjectileImpact(scene, true, shell, &hit, ProjectileImpactKind::kUnit, hit.hitPoint, {0.0f, 0.0f, 3.0f}),
              ProjectileImpactKind::kSurfaceObject);
    // The direct hit and a blast hit for each ground; nothing is dealt before the hit pass.
    EXPECT_EQ(SEntity::HitQueueSize(), queued + 3);
    EXPECT_FLOAT_EQ(struck.hp, 1000.0f);
    SEntity::ProcessHits();
    EXPECT_EQ(SEntity::HitQueueSize(), 0);
    // 300 direct; the blast 10 m short of the point: 100 x (1 - 10/30) on the struck ground and
    // 100 x (1 - 10/30) on the one beside it.
    EXPECT_NEAR(struck.hp, 1000.0f - 300.0f - 100.0f * (2.0f / 3.0f), 0.01f);
    EXPECT_NEAR(beside.hp, 1000.0f - 100.0f * (2.0f / 3.0f), 0.01f);
    ASSERT_EQ(struck.pushes.size(), 2u);
    for (const cVector3& push : struck.pushes)
        EXPECT_NEAR((push - cVector3{0.0f, 0.0f, 1.0f}).Length(), 0.0f, 1e-5f);
    ASSERT_EQ(beside.pushes.size(), 1u);
    EXPECT_NEAR((beside.pushes[0] - cVector3{0.0f, 1.0f, 0.0f}).Length(), 0.0f, 1e-5f);
}

TEST_F(AreaBlastTest, EveryRecordOfAnImpactCarriesTheSpreadTheLauncherThePointAndTheKind) {
    MBullet shell;
    Launch(shell);
    Witness& struck = Place<Witness>({0.0f, 0.0f, 0.0f});
    Witness& beside = Place<Witness>({0.0f, 0.0f, -20.0f});
    MFragile& launcher = Place({0.0f, 0.0f, -200.0f});
    shell.part.SetOwner(&launcher);
    HitRecord hit;
    hit.hitEntity = &struck;
    hit.hitPoint = {0.0f, 1.0f, 0.5f};
    hit.value = 0;

    ProjectileScene scene;
    EXPECT_EQ(ProjectileImpact(scene, true, shell, &hit, ProjectileImpactKind::kUnit, hit.hitPoint, {0.0f, 0.0f, 1.0f},
                               0.37f),
              ProjectileImpactKind::kUnit);
    SEntity::ProcessHits();
    // The direct record and the blast's on the struck unit, the blast's beside it.
    ASSERT_EQ(struck.heard.size(), 2u);
    ASSERT_EQ(beside.heard.size(), 1u);
    std::vector<HitRecord> records = struck.heard;
    records.push_back(beside.heard.front());
    for (const HitRecord& record : records) {
        EXPECT_FLOAT_EQ(record.spread, 0.37f);
        EXPECT_EQ(record.launcher, &launcher);
        EXPECT_EQ(record.impactKind, ProjectileImpactKind::kUnit);
        EXPECT_NEAR((record.hitPoint - hit.hitPoint).Length(), 0.0f, 1e-5f);
    }
    // A blast that is no projectile's stamps nothing.
    EXPECT_EQ(ProjectileHit(&world, {0.0f, 0.0f, 0.0f}, 30.0f, 10.0f, nullptr, nullptr), 2);
    SEntity::ProcessHits();
    EXPECT_EQ(beside.heard.back().launcher, nullptr);
    EXPECT_EQ(beside.heard.back().impactKind, 0);
}

} // namespace
