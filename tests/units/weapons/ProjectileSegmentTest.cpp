// Flight segments of projectiles against units in the spatial grid and the sea: the impact kind
// by what was hit, the effect each kind shows, the cut at the surface, the host's kill message that
// a client's dropped ordnance waits for, and the direct damage a shell deals to the ship section it
// struck.
#include "units/weapons/ProjectileSegment.h"
#include "units/weapons/ShipTargetFixture.h"

#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "core/RefCounted.h"
#include "core/math/BoundingBox.h"
#include "environment/EffectDef.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/WeaponMsgs.h"
#include "scene/3dNode.h"
#include "units/Bullet.h"
#include "units/BulletClass.h"
#include "units/weapons/BombEntity.h"
#include "units/weapons/Rocket.h"
#include "units/weapons/TorpedoClass.h"
#include "units/weapons/TorpedoEntity.h"
#include "world/SpatialGrid.h"
#include "world/entity/Entity.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/EntityModel.h"
#include "support/EnteredBoxShape.h"
#include "support/QuietEffectDef.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kBomb = 42;

// An axis-aligned box in the world, hit where the segment enters it.
using WorldBox = cEnteredBoxShape;

// A unit of the type code standing in the grid as a 20 m box about the point.
struct Target {
    Target(int32_t type, const cVector3& at) {
        entity.SetTypeCode(type);
        shape.SetBox(at - cVector3{10.0f, 10.0f, 10.0f}, at + cVector3{10.0f, 10.0f, 10.0f});
        item.AddShape(&shape);
        item.SetLocalBoxFromShapes();
    }
    SEntity entity;
    cSpatialGridItem item{&entity};
    WorldBox shape;
};

struct Effects {
    Effects() {
        for (auto& def : defs)
            def.Attach(NewQuietEffectDef());
        cls.impactEffects = {defs[0].Get(), defs[1].Get(), defs[2].Get(), defs[3].Get(), defs[4].Get(), defs[5].Get()};
    }
    cRefPtr<cEffectDef> defs[6];
    MBulletClass cls{1, cString("shell")};
};

// An entity that keeps the hits the hit pass offers it, accepting them or passing them up.
class Listener : public SEntity {
public:
    explicit Listener(bool accepts) : accepts(accepts) { SetTypeCode(7); }
    bool HandleHit(HitRecord& hit) override {
        heard.push_back(hit);
        return accepts;
    }
    bool accepts;
    std::vector<HitRecord> heard;
};

} // namespace

TEST(ProjectileSegment, TheSpreadOfASegmentIsDrawnFromItsClassRange) {
    MBulletClass cls(1, cString("shell"));
    const struct {
        float low;
        float high;
        float from;
        float to;
    } cases[] = {{0.2f, 0.3f, 0.2f, 0.3f}, {0.5f, 0.5f, 0.5f, 0.5f}, {0.6f, 0.1f, 0.6f, 0.6f}};
    for (const auto& c : cases) {
        cls.spreadMin = c.low;
        cls.spreadMax = c.high;
        for (int32_t i = 0; i < 20; ++i) {
            const float spread = DrawSegmentSpread(&cls);
            EXPECT_GE(spread, c.from) << c.low << " " << c.high;
            EXPECT_LE(spread, c.to) << c.low << " " << c.high;
        }
    }
    EXPECT_EQ(DrawSegmentSpread(nullptr), 0.0f);
}

TEST(ProjectileSegment, ANotifiedHitGoesUpTheStruckPartsParentsWithTheSegmentsSpread) {
    Effects e;
    e.cls.spreadMin = 0.2f;
    e.cls.spreadMax = 0.3f;
    // A turret that passes hits on to the ship it stands on, in the grid as the turret's box.
    const struct {
        bool notify;
        bool blast;
        size_t turretHears;
        size_t shipHears;
    } cases[] = {
        {true, false, 1, 1},
        {false, false, 0, 0},
        // With blast the struck unit's own record makes the walk: one record, not two.
        {true, true, 1, 1},
    };
    for (const auto& c : cases) {
        Listener ship(true);
        Listener turret(false);
        turret.SetParent(&ship);
        cSpatialGrid grid;
        cSpatialGridItem item(&turret);
        WorldBox box;
        box.SetBox({-10.0f, 10.0f, 90.0f}, {10.0f, 30.0f, 110.0f});
        item.AddShape(&box);
        item.SetLocalBoxFromShapes();
        grid.Insert(&item, nullptr, false);
        ProjectileScene scene;
        scene.grid = &grid;
        MBullet shell;
        shell.bulletClass = &e.cls;
        EXPECT_EQ(
            ProjectileSegmentTest(scene, c.notify, c.blast, {0.0f, 20.0f, 0.0f}, {0.0f, 20.0f, 200.0f}, shell, nullptr),
            ProjectileImpactKind::kUnit);
        SEntity::ProcessHits();
        EXPECT_EQ(turret.heard.size(), c.turretHears) << c.notify << c.blast;
        ASSERT_EQ(ship.heard.size(), c.shipHears) << c.notify << c.blast;
        if (!ship.heard.empty()) {
            const HitRecord& heard = ship.heard.front();
            EXPECT_EQ(heard.hitEntity, &turret);
            EXPECT_EQ(heard.sourceEntity, &shell);
            EXPECT_EQ(heard.impactKind, ProjectileImpactKind::kUnit);
            EXPECT_NEAR(heard.hitPoint.z, 90.0f, 1e-3f);
            EXPECT_GE(heard.spread, 0.2f);
            EXPECT_LE(heard.spread, 0.3f);
            // The notice alone deals nothing.
            if (!c.blast) {
                EXPECT_LE(heard.GetDamageMargin(0.0f), 0.0f);
            }
        }
        grid.Remove(&item);
        turret.SetParent(nullptr);
    }
}

TEST(ProjectileSegment, EachImpactKindShowsItsEffect) {
    Effects e;
    const MBulletClass::ImpactEffects& x = e.cls.impactEffects;
    const struct {
        int32_t kind;
        int32_t surface;
        cEffectDef* effect;
    } cases[] = {
        {1, 0, x.armor},      {1, 1, x.underWaterArmor}, {1, 2, x.deepUnderWaterArmor},
        {2, 0, x.water},      {3, 0, x.ground},          {3, 1, x.underWaterArmor},
        {4, 0, x.lightArmor}, {0, 0, nullptr},           {5, 0, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImpactEffectFor(c.kind, &e.cls, c.surface), c.effect) << c.kind << "/" << c.surface;
    EXPECT_EQ(ImpactEffectFor(1, nullptr, 0), nullptr);
}

TEST(ProjectileSegment, AShellHitsTheFirstUnitAlongItsSegmentAsItsKind) {
    Effects e;
    // Ship, plane and surface object, each in the path of its own shell.
    const struct {
        int32_t type;
        int32_t kind;
    } cases[] = {{7, 1}, {EntityType::kPlane, 4}, {68, 3}};
    for (const auto& c : cases) {
        cSpatialGrid grid;
        Target target(c.type, {0.0f, 20.0f, 100.0f});
        grid.Insert(&target.item, nullptr, false);
        ProjectileScene scene;
        scene.grid = &grid;
        MBullet shell;
        shell.bulletClass = &e.cls;
        const int32_t kind =
            ProjectileSegmentTest(scene, false, false, {0.0f, 20.0f, 0.0f}, {0.0f, 20.0f, 200.0f}, shell, nullptr);
        EXPECT_EQ(kind, c.kind) << c.type;
        EXPECT_TRUE(shell.ended);
        EXPECT_NEAR(shell.GetWorldPosition().z, 90.0f, 0.01f);
        grid.Remove(&target.item);
    }
}

TEST(ProjectileSegment, ASegmentIntoTheSeaIsCutAtTheSurfaceAsAWaterImpact) {
    Effects e;
    ProjectileScene scene;
    MBullet shell;
    shell.bulletClass = &e.cls;
    EXPECT_EQ(ProjectileSegmentTest(scene, false, false, {0.0f, 10.0f, 0.0f}, {0.0f, -10.0f, 40.0f}, shell, nullptr),
              ProjectileImpactKind::kWater);
    EXPECT_NEAR(shell.impactPoint.y, 0.0f, 1e-4f);
    EXPECT_NEAR(shell.impactPoint.z, 20.0f, 1e-3f);
    // A segment that stays above the sea, and one too short to count, end nothing.
    MBullet high;
    EXPECT_EQ(ProjectileSegmentTest(scene, false, false, {0.0f, 10.0f, 0.0f}, {0.0f, 5.0f, 40.0f}, high, nullptr), 0);
    EXPECT_EQ(ProjectileSegmentTest(scene, false, false, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 1e-4f}, high, nullptr), 0);
    EXPECT_FALSE(high.ended);
    // A torpedo goes in and runs on under the surface.
    MBulletClass torpedoClass(2, cString("torpedo"));
    torpedoClass.travelsUnderWater = true;
    MBullet torpedo(EntityType::kTorpedo);
    torpedo.bulletClass = &torpedoClass;
    EXPECT_EQ(ProjectileSegmentTest(scene, false, false, {0.0f, 5.0f, 0.0f}, {0.0f, -5.0f, 10.0f}, torpedo, nullptr),
              0);
    EXPECT_TRUE(torpedo.part.IsUnderWater());
    EXPECT_FALSE(torpedo.ended);
}

TEST(ProjectileSegment, AClientBombWaitsForTheHostsKillMessage) {
    Effects e;
    static std::vector<uint8_t> wire;
    // The host's bomb hits the sea and posts where it ended.
    ProjectileScene host;
    host.sessionMode = 1;
    host.postKill = [](MBullet&, const MKillBulletMsg& message) {
        wire.assign(64, 0);
        cBitWriter writer(wire.data(), 64);
        const_cast<MKillBulletMsg&>(message).Write(writer);
        wire.resize(static_cast<size_t>(writer.GetBytesUsed()));
    };
    MBullet hostBomb(kBomb);
    hostBomb.bulletClass = &e.cls;
    const cVector3 from{500.0f, 30.0f, -800.0f};
    const cVector3 to{500.0f, -10.0f, -790.0f};
    EXPECT_EQ(ProjectileSegmentTest(host, false, false, from, to, hostBomb, nullptr), ProjectileImpactKind::kWater);
    ASSERT_FALSE(wire.empty());

    // The client's copy of the same bomb crosses the same surface and goes on.
    ProjectileScene client;
    client.sessionMode = 2;
    MBullet clientBomb(kBomb);
    clientBomb.bulletClass = &e.cls;
    EXPECT_EQ(ProjectileSegmentTest(client, false, false, from, to, clientBomb, nullptr), 0);
    EXPECT_FALSE(clientBomb.ended);

    cBitReader reader(wire.data(), static_cast<int32_t>(wire.size()));
    std::unique_ptr<MMultiMsg> read = CreateMultiMsg(reader);
    ASSERT_TRUE(read && read->type == MT_KILL_BULLET);
    ApplyKillBullet(clientBomb, static_cast<const MKillBulletMsg&>(*read));
    EXPECT_TRUE(clientBomb.ended);
    EXPECT_EQ(clientBomb.impactKind, ProjectileImpactKind::kWater);
    EXPECT_NEAR((clientBomb.impactPoint - hostBomb.impactPoint).Length(), 0.0f, 0.5f);
}

// Where dropped ordnance ends is the host's word for every body of kind 42, a torpedo as much as
// a bomb; a rocket settles its own strike on every machine.
TEST(ProjectileSegment, TheHostTellsWhereABombOrATorpedoEndsButARocketEndsByItself) {
    Effects e;
    static int32_t kills = 0;
    ProjectileScene host;
    host.sessionMode = 1;
    host.postKill = [](MBullet&, const MKillBulletMsg&) { ++kills; };
    ProjectileScene client;
    client.sessionMode = 2;
    const struct {
        const char* name;
        std::unique_ptr<MBullet> (*make)();
        bool hostsWord;
    } cases[] = {
        {"bomb", [] { return std::unique_ptr<MBullet>(new MBombEntity()); }, true},
        {"torpedo", [] { return std::unique_ptr<MBullet>(new MTorpedoEntity()); }, true},
        {"rocket", [] { return std::unique_ptr<MBullet>(new MRocket()); }, false},
    };
    const cVector3 from{0.0f, 30.0f, 0.0f};
    const cVector3 to{0.0f, -10.0f, 10.0f};
    for (const auto& c : cases) {
        kills = 0;
        std::unique_ptr<MBullet> onHost = c.make();
        onHost->bulletClass = &e.cls;
        EXPECT_EQ(ProjectileSegmentTest(host, false, false, from, to, *onHost, nullptr), ProjectileImpactKind::kWater)
            << c.name;
        EXPECT_EQ(kills, c.hostsWord ? 1 : 0) << c.name;
        std::unique_ptr<MBullet> onClient = c.make();
        onClient->bulletClass = &e.cls;
        EXPECT_EQ(ProjectileSegmentTest(client, false, false, from, to, *onClient, nullptr),
                  c.hostsWord ? ProjectileImpactKind::kNone : ProjectileImpactKind::kWater)
            << c.name;
        EXPECT_EQ(onClient->ended, !c.hostsWord) << c.name;
    }
    // A client's torpedo still goes into the water as the host's copy does and runs on under it.
    MTorpedo torpedoClass(2, cString("Mk13"));
    torpedoClass.maxWaterHitVel = torpedoClass.maxEntrySink = 100.0f;
    MTorpedoEntity running;
    running.bulletClass = &torpedoClass;
    EXPECT_EQ(ProjectileSegmentTest(client, false, false, from, to, running, nullptr), ProjectileImpactKind::kNone);
    EXPECT_TRUE(running.part.IsUnderWater());
    EXPECT_FALSE(running.ended);
}

namespace {

// The raider of the ship-target fixture; shells of one class fly at it along +z.
class ProjectileShipHitTest : public ShipTargetFixture {
protected:
    void SetUp() override {
        ShipTargetFixture::SetUp();
        shellClass.damageMin = shellClass.damageMax = 300.0f;
    }
    // The shell's segment from 100 m astern to 100 m ahead at 4 m up, through the section.
    int32_t Fire(MBullet& shell, const cVector3& from = {0.0f, 4.0f, -100.0f},
                 const cVector3& to = {0.0f, 4.0f, 100.0f}, SEntity* launcher = nullptr) {
        shell.bulletClass = &shellClass;
        ProjectileScene scene;
        scene.grid = &grid;
        return ProjectileSegmentTest(scene, false, true, from, to, shell, launcher);
    }

    MBulletClass shellClass{1, cString("shell")};
};

} // namespace

TEST_F(ProjectileShipHitTest, AShellThroughASectionDamagesThatSectionInTheHitPass) {
    const float sectionHP = ship->hull->sections.SectionHP(0);
    ASSERT_GT(sectionHP, 300.0f);
    MBullet shell;
    EXPECT_EQ(Fire(shell), ProjectileImpactKind::kUnit);
    EXPECT_NEAR(shell.impactPoint.z, -10.0f, 1e-3f);
    // The hit waits for the world step's hit pass.
    EXPECT_FLOAT_EQ(ship->hull->sections.SectionHP(0), sectionHP);
    SEntity::ProcessHits();
    EXPECT_FLOAT_EQ(ship->hull->sections.SectionHP(0), sectionHP - 300.0f);
    EXPECT_LT(ship->hp, 1000.0f);
}

TEST_F(ProjectileShipHitTest, HostileShellsAndSegmentsDealNothing) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float sectionHP = ship->hull->sections.SectionHP(0);
    // Segments that are not finite meet nothing.
    const struct {
        cVector3 from;
        cVector3 to;
    } segments[] = {{{kNaN, 4.0f, -100.0f}, {0.0f, 4.0f, 100.0f}},
                    {{0.0f, 4.0f, -100.0f}, {0.0f, kInf, 100.0f}},
                    {{0.0f, 4.0f, -kInf}, {0.0f, 4.0f, 100.0f}}};
    for (const auto& segment : segments) {
        MBullet shell;
        EXPECT_EQ(Fire(shell, segment.from, segment.to), 0);
        EXPECT_FALSE(shell.ended);
    }
    EXPECT_EQ(SEntity::HitQueueSize(), 0);
    // A class of negative damage hits but deals nothing.
    shellClass.damageMin = shellClass.damageMax = -500.0f;
    MBullet shell;
    EXPECT_EQ(Fire(shell), ProjectileImpactKind::kUnit);
    SEntity::ProcessHits();
    EXPECT_FLOAT_EQ(ship->hull->sections.SectionHP(0), sectionHP);
    EXPECT_FLOAT_EQ(ship->hp, 1000.0f);
}

// A ship's own shell, fired from a gun on its deck, passes through its own hull: the ship's entry
// in the grid is its model, which the launcher's shells skip; another launcher's shell on the same
// line strikes it.
TEST_F(ProjectileShipHitTest, AShipsOwnShellPassesThroughItsOwnHull) {
    grid.Remove(item.get());
    auto entry = std::make_unique<MEntityModel>(ship.get(), nullptr);
    entry->AddShape(&section);
    entry->SetLocalBoxFromShapes();
    grid.Insert(entry.get(), nullptr, false);
    MEntityModel* hull = entry.get();
    ship->SetEntityModel(std::move(entry));
    const float sectionHP = ship->hull->sections.SectionHP(0);

    MBullet own;
    EXPECT_EQ(Fire(own, {0.0f, 4.0f, -5.0f}, {0.0f, 4.0f, 100.0f}, ship.get()), ProjectileImpactKind::kNone);
    EXPECT_FALSE(own.ended);
    SEntity::ProcessHits();
    EXPECT_FLOAT_EQ(ship->hull->sections.SectionHP(0), sectionHP);
    MBullet other;
    EXPECT_EQ(Fire(other, {0.0f, 4.0f, -5.0f}, {0.0f, 4.0f, 100.0f}), ProjectileImpactKind::kUnit);

    grid.Remove(hull);
    hull->ClearShapes();
    ship->SetEntityModel(nullptr);
    grid.Insert(item.get(), nullptr, false);
}
