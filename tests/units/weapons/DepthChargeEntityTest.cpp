// Depth charges and water mines in the water: a charge's quarter damage in the air, its sink to
// its dive depth and its burst there or beside a submarine, the blast that spares its thrower,
// the creation message that gives a client the host's charge; a mine's arming once settled, the
// ships, charges and hits that set it off, and its arm message.
#include "units/weapons/DepthChargeEntity.h"

#include "support/TestPaths.h"
#include "app/ClassTableSteps.h"
#include "support/GameScript.h"
#include "support/ModelFiles.h"
#include "units/weapons/BulletClassRegistry.h"
#include "world/SpatialGrid.h"
#include "world/scene/EntityModel.h"
#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/WeaponMsgs.h"
#include "units/Fragile.h"
#include "units/Vehicle.h"
#include "units/classes/VehicleClass.h"
#include "units/weapons/DepthChargeClass.h"
#include "units/weapons/ProjectileSegment.h"
#include "units/weapons/WaterMineClass.h"
#include "units/weapons/WaterMineEntity.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <memory>
#include <vector>

namespace {

constexpr float kDepthChargeStep = 0.05f;

std::string ProjectileTable() {
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/autoload/bullets.lua");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A unit of the class's size (Width, Height, Length) at the position: a submarine or a ship.
class Hull : public MVehicle {
public:
    Hull(float width, float height, float length, const cVector3& at) {
        cls = new MVehicleClass(12, cString("Hull"));
        cls->width = width;
        cls->height = height;
        cls->length = length;
        SetVehicleClass(cls);
        cMatrix4 pose;
        pose.SetTranslation(at);
        SetLocalMatrix(pose);
    }
    ~Hull() override { cls->Release(); }
    MVehicleClass* cls;
};

class DepthChargeEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        charges.diveSpeed = 3.0f;
        charges.diveMinDepth = 30.0f;
        charges.diveMaxDepth = 60.0f;
        charges.maxWaterHitVel = 40.0f;
        charges.maxFall = 20.0f;
        charges.maxFallSpeed = std::sqrt(2.0f * 9.81f * 20.0f);
        charges.flyTime = 60.0f;
        charges.v0 = 10.0f;
        charges.hasBlast = true;
        charges.blastRange = 25.0f;
        charges.blastDamageMin = charges.blastDamageMax = 250.0f;
        mines.diveSpeed = 1.0f;
        mines.hasBlast = true;
        mines.blastRange = 20.0f;
        mines.blastDamageMin = mines.blastDamageMax = 100.0f;
    }
    // A charge of the class at the position in the test's world, under the water when below 0,
    // sinking with the class's drag (no spread) towards the depth.
    MDepthChargeEntity& Charge(const cVector3& at, float depth = 45.0f) {
        auto made = std::make_unique<MDepthChargeEntity>();
        MDepthChargeEntity& charge = *made;
        charge.bulletClass = &charges;
        cMatrix4 pose;
        pose.SetTranslation(at);
        charge.AddToScene(nullptr, &world, pose);
        charge.flying = true;
        charge.storedMatrix = charge.GetWorldMatrix();
        charge.part.lastPosition = charge.part.previousPosition = at;
        if (at.y < 0.0f) charge.part.SetMedium(true);
        charge.dragvert = DiveDrag(charges.diveSpeed);
        charge.divedepth = depth;
        held.push_back(std::move(made));
        return charge;
    }
    MWaterMineEntity& Mine(const cVector3& at) {
        auto made = std::make_unique<MWaterMineEntity>();
        MWaterMineEntity& mine = *made;
        mine.bulletClass = &mines;
        cMatrix4 pose;
        pose.SetTranslation(at);
        mine.AddToScene(nullptr, &world, pose);
        mine.flying = true;
        mine.storedMatrix = mine.GetWorldMatrix();
        if (at.y < 0.0f) mine.part.SetMedium(true);
        held.push_back(std::move(made));
        return mine;
    }
    MFragile& Target(const cVector3& at) {
        auto made = std::make_unique<MFragile>();
        MFragile& target = *made;
        cMatrix4 pose;
        pose.SetTranslation(at);
        target.AddToScene(nullptr, &world, pose);
        target.active = true;
        target.maxHP = target.hp = 1000.0f;
        targets.push_back(std::move(made));
        return target;
    }
    // One world step: move, store, advance (a scene of no units, flat sea).
    static void Step(MBombEntity& bomb) {
        ProjectileScene scene;
        bomb.Move(kDepthChargeStep);
        bomb.StorePrevious();
        bomb.AdvanceIn(kDepthChargeStep, scene);
    }

    WorldOperator world;
    MDepthCharge charges{20, cString("Charge")};
    MWaterMine mines{21, cString("Mine")};
    std::vector<std::unique_ptr<MFragile>> targets;
    std::vector<std::unique_ptr<MBombEntity>> held;
};

} // namespace

TEST_F(DepthChargeEntityTest, FallingThroughTheAirAChargeDealsAQuarterAndInTheWaterAll) {
    MDepthChargeEntity& charge = Charge({0.0f, 10.0f, 0.0f});
    charge.Activate();
    EXPECT_FLOAT_EQ(charge.part.GetHitDamageMul(), 0.25f);
    // The host spreads the drag by +-10 % and draws the depth in [30, 60].
    EXPECT_GE(charge.dragvert, 3.27f * 0.9f);
    EXPECT_LE(charge.dragvert, 3.27f * 1.1f);
    EXPECT_FLOAT_EQ(charge.dragside, charge.dragvert);
    EXPECT_GE(charge.divedepth, 30.0f);
    EXPECT_LE(charge.divedepth, 60.0f);
    charge.part.velocity = {0.0f, -15.0f, 0.0f};
    charge.part.SetMedium(true);
    EXPECT_FLOAT_EQ(charge.part.GetHitDamageMul(), 1.0f);
    EXPECT_FALSE(charge.removalPending);
}

TEST_F(DepthChargeEntityTest, AChargeStrikingTheWaterTooFastBreaksAtTheSurface) {
    // MaxFall 20: 19.81 m/s down; MaxWaterHitVel 40.
    struct Case {
        cVector3 velocity;
        bool breaks;
    };
    for (const Case& c : {Case{{0.0f, -19.9f, 0.0f}, true}, Case{{0.0f, -19.7f, 0.0f}, false},
                          Case{{40.5f, -1.0f, 0.0f}, true}}) {
        MDepthChargeEntity& charge = Charge({0.0f, 1.0f, 0.0f});
        charge.part.velocity = c.velocity;
        charge.part.SetMedium(true);
        EXPECT_EQ(charge.removalPending, c.breaks) << c.velocity.x << " " << c.velocity.y;
        if (c.breaks) {
            EXPECT_EQ(charge.killReason, KillReason::kHarm);
        }
    }
}

TEST_F(DepthChargeEntityTest, AChargeSinksAtItsDiveSpeedAndBurstsAtItsDepth) {
    MDepthChargeEntity& charge = Charge({0.0f, -6.0f, 0.0f}, 30.0f);
    charge.part.velocity = {0.0f, -3.0f, 0.0f};
    float lastY = -6.0f;
    int32_t steps = 0;
    while (!charge.removalPending && steps < 1000) {
        lastY = charge.GetWorldPosition().y;
        Step(charge);
        ++steps;
    }
    ASSERT_TRUE(charge.removalPending);
    EXPECT_EQ(charge.killReason, KillReason::kHarm);
    // 24 m at 3 m/s: about 8 s.
    EXPECT_NEAR(steps * kDepthChargeStep, 8.0f, 0.2f);
    // It burst on its last step's path, at its depth.
    const float y = charge.GetWorldPosition().y;
    EXPECT_NEAR(y, -30.0f, 0.2f);
    EXPECT_LE(y, lastY + 1e-4f);
}

TEST_F(DepthChargeEntityTest, ASubmarineBurstsTheChargeWithinTenMetresOfItsBoxBelowFiveMetres) {
    // Width 10, Height 8, Length 100 at a depth of 20, and one at 12.
    Hull submarine(10.0f, 8.0f, 100.0f, {0.0f, -20.0f, 0.0f});
    Hull shallow(10.0f, 8.0f, 100.0f, {0.0f, -12.0f, 0.0f});
    const std::vector<SEntity*> submarines{&submarine};
    struct Case {
        cVector3 at;
        SEntity* submarine;
        bool bursts;
    };
    for (const Case& c : {Case{{14.9f, -20.0f, 0.0f}, &submarine, true}, Case{{15.1f, -20.0f, 0.0f}, &submarine, false},
                          // Inside the box's reach but 26 m from the centre: never tested.
                          Case{{0.0f, -20.0f, 26.0f}, &submarine, false},
                          // Within reach of the shallow one: below 5 m it bursts, above it not.
                          Case{{0.0f, -5.5f, 0.0f}, &shallow, true}, Case{{0.0f, -4.0f, 0.0f}, &shallow, false}}) {
        MDepthChargeEntity& charge = Charge(c.at, 60.0f);
        EXPECT_EQ(charge.SinkStep(kDepthChargeStep, {c.submarine}, false), c.bursts)
            << c.at.x << " " << c.at.y << " " << c.at.z;
        EXPECT_EQ(charge.removalPending, c.bursts);
    }
    // A client's charge never bursts by itself, but sinks alike.
    MDepthChargeEntity& client = Charge({14.0f, -20.0f, 0.0f}, 1.0f);
    EXPECT_FALSE(client.SinkStep(kDepthChargeStep, submarines, true));
    EXPECT_FALSE(client.removalPending);
    EXPECT_NEAR(client.part.velocity.y, -9.81f * kDepthChargeStep, 1e-5f);
}

TEST_F(DepthChargeEntityTest, TheBlastStrikesWhatIsInRangeAndSparesTheThrower) {
    MFragile& thrower = Target({5.0f, -40.0f, 0.0f});
    MFragile& near = Target({-10.0f, -40.0f, 0.0f});
    MFragile& far = Target({0.0f, -40.0f, 30.0f});
    MDepthChargeEntity& charge = Charge({0.0f, -40.0f, 0.0f}, 30.0f);
    charge.part.SetOwner(&thrower);
    const int32_t queued = SEntity::HitQueueSize();
    charge.Detonate();
    EXPECT_EQ(SEntity::HitQueueSize(), queued + 1);
    SEntity::ProcessHits();
    // 250 falling to nothing at 25 m: 10 m off takes 250 x (1 - 10/25).
    EXPECT_NEAR(near.hp, 1000.0f - 150.0f, 0.01f);
    EXPECT_FLOAT_EQ(thrower.hp, 1000.0f);
    EXPECT_FLOAT_EQ(far.hp, 1000.0f);
}

TEST_F(DepthChargeEntityTest, TheCreationMessageGivesAClientTheHostsDragAndDepth) {
    MDepthChargeEntity& host = Charge({3.0f, -8.0f, 4.0f}, 42.5f);
    host.dragvert = 3.5f;
    std::unique_ptr<MBombCreateMsg> made = host.MakeCreateMessage();
    ASSERT_EQ(made->type, MT_DEPTHCHARGE_CREATE);
    // Through the wire, as a peer's message arrives.
    std::vector<uint8_t> bytes(256, 0);
    cBitWriter writer(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_TRUE(made->Write(writer));
    cBitReader reader(bytes.data(), writer.GetBytesUsed());
    std::unique_ptr<MMultiMsg> message = CreateMultiMsg(reader);
    ASSERT_TRUE(message && message->type == MT_DEPTHCHARGE_CREATE);
    auto& read = static_cast<MDepthChargeCreateMsg&>(*message);
    EXPECT_FLOAT_EQ(read.firstParameter, 3.5f);
    EXPECT_FLOAT_EQ(read.secondParameter, 42.5f);

    MDepthChargeEntity& client = Charge({0.0f, -8.0f, 0.0f}, 0.0f);
    client.ApplyCreateMessage(read);
    EXPECT_FLOAT_EQ(client.dragvert, 3.5f);
    EXPECT_FLOAT_EQ(client.dragside, 3.5f);
    EXPECT_FLOAT_EQ(client.divedepth, 42.5f);
    // A hostile peer's numbers that are no numbers change nothing.
    read.firstParameter = std::nanf("");
    read.secondParameter = INFINITY;
    client.ApplyCreateMessage(read);
    EXPECT_FLOAT_EQ(client.dragvert, 3.5f);
    EXPECT_FLOAT_EQ(client.divedepth, 42.5f);
    // A plain bomb message gives no charge values.
    MBombCreateMsg plain;
    client.ApplyCreateMessage(plain);
    EXPECT_FLOAT_EQ(client.divedepth, 42.5f);
}

TEST_F(DepthChargeEntityTest, AMineArmsOnceSettledBelowFloatingDepthPlusOne) {
    struct Case {
        float y;
        cVector3 velocity;
        bool client;
        bool arms;
    };
    // FloatingDepth -3: below -2 and slower than 0.25 m/s after the step's damping (9.81 / s):
    // 1 m/s down is still 0.52 m/s after it.
    for (const Case& c : {Case{-2.5f, {0.0f, 0.0f, 0.0f}, false, true}, Case{-1.9f, {0.0f, 0.0f, 0.0f}, false, false},
                          Case{-2.5f, {0.0f, -1.0f, 0.0f}, false, false},
                          // 0.6 m/s down leaves 0.31 m/s, still too fast; 0.45 m/s leaves 0.24 m/s.
                          Case{-2.5f, {0.0f, -0.6f, 0.0f}, false, false},
                          Case{-2.5f, {0.0f, -0.45f, 0.0f}, false, true},
                          Case{-2.5f, {0.0f, 0.0f, 0.0f}, true, false}}) {
        MWaterMineEntity& mine = Mine({0.0f, c.y, 0.0f});
        mine.part.velocity = c.velocity;
        EXPECT_FALSE(mine.FloatStep(kDepthChargeStep, 0.0f, {}, {}, c.client));
        EXPECT_EQ(mine.IsArmed(), c.arms) << c.y << " " << c.velocity.y << " " << c.client;
        EXPECT_EQ(mine.armRequests, c.arms ? 1 : 0);
    }
}

TEST_F(DepthChargeEntityTest, AMineFloatsAQuarterOfTheWaveAboveItsFloatingDepth) {
    // FloatingDepth -3; DiveSpeed 9.81 gives a damping of 1 /s against the spring's 0.25 /s²
    // (critically damped), so 40 s from 4 m down leave it at rest where the spring balances.
    MWaterMine settling{22, cString("Settling")};
    settling.diveSpeed = 9.81f;
    const struct {
        float waveHeight;
        float rest;
    } cases[] = {{0.0f, -3.0f}, {2.0f, -2.5f}, {-2.0f, -3.5f}};
    for (const auto& c : cases) {
        float y = -4.0f;
        cVector3 velocity{0.0f, 0.0f, 0.0f};
        for (int32_t i = 0; i < 800; ++i) {
            velocity = settling.SettleVelocity(velocity, y, c.waveHeight, kDepthChargeStep);
            y += velocity.y * kDepthChargeStep;
        }
        EXPECT_NEAR(y, c.rest, 1e-3f) << c.waveHeight;
        EXPECT_NEAR(velocity.y, 0.0f, 1e-3f) << c.waveHeight;
    }
}

TEST_F(DepthChargeEntityTest, AShipInReachOrAChargeWithinTheTriggerRadiusSetsAnArmedMineOff) {
    // TriggerRadius 5; a hull of Width 10, Height 9, Length 100.
    Hull ship(10.0f, 9.0f, 100.0f, {0.0f, 0.0f, 0.0f});
    Hull far(10.0f, 9.0f, 400.0f, {0.0f, 0.0f, 151.0f});
    struct Case {
        cVector3 at;
        SEntity* ship;
        bool fires;
    };
    for (const Case& c : {Case{{9.9f, -3.0f, 0.0f}, &ship, true}, Case{{10.0f, -3.0f, 0.0f}, &ship, false},
                          Case{{0.0f, -3.0f, 0.0f}, &far, false}}) {
        MWaterMineEntity& mine = Mine(c.at);
        mine.Arm();
        EXPECT_EQ(mine.FloatStep(kDepthChargeStep, 0.0f, {c.ship}, {}, false), c.fires) << c.at.x;
        EXPECT_EQ(mine.removalPending, c.fires);
    }
    MWaterMineEntity& mine = Mine({0.0f, -3.0f, 0.0f});
    mine.Arm();
    MDepthChargeEntity& away = Charge({0.0f, -3.0f, 6.0f});
    EXPECT_FALSE(mine.FloatStep(kDepthChargeStep, 0.0f, {}, {&away}, false));
    MDepthChargeEntity& passing = Charge({0.0f, -7.0f, 0.0f});
    EXPECT_TRUE(mine.FloatStep(kDepthChargeStep, 0.0f, {}, {&away, &passing}, false));
    EXPECT_EQ(mine.killReason, KillReason::kHarm);
    // Unarmed, nothing sets it off.
    MWaterMineEntity& unarmed = Mine({0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(unarmed.FloatStep(kDepthChargeStep, 0.0f, {&ship}, {&passing}, false));
}

TEST_F(DepthChargeEntityTest, HitsSetOffOnlyAnArmedMineAndNeverByAnotherMine) {
    MWaterMineEntity& mine = Mine({0.0f, -3.0f, 0.0f});
    MWaterMineEntity& neighbour = Mine({4.0f, -3.0f, 0.0f});
    MFragile& shell = Target({0.0f, 10.0f, 0.0f});
    HitRecord hit;
    hit.sourceEntity = &shell;
    EXPECT_FALSE(mine.HandleHit(hit));
    EXPECT_FALSE(mine.removalPending);
    // MT_WATERMINE_ARM arms it.
    MWaterMineArmMsg arm;
    EXPECT_TRUE(mine.HandleMessage(arm));
    ASSERT_TRUE(mine.IsArmed());
    hit.sourceEntity = &neighbour;
    EXPECT_FALSE(mine.HandleHit(hit));
    EXPECT_FALSE(mine.removalPending);
    hit.sourceEntity = &shell;
    EXPECT_FALSE(mine.HandleHit(hit));
    EXPECT_TRUE(mine.removalPending);
    EXPECT_EQ(mine.killReason, KillReason::kHarm);
    // The arm message means nothing to a charge: it is not taken.
    MDepthChargeEntity& charge = Charge({0.0f, -8.0f, 0.0f});
    EXPECT_FALSE(charge.HandleMessage(arm));
}

TEST_F(DepthChargeEntityTest, AnArmedMineStandsInTheGridWhereAProjectileUnderWaterStrikesIt) {
    // The demo's projectile table, the mine's model as the model builder writes it.
    cModelFolder files;
    const std::vector<uint8_t> model = BuildWaterMine();
    files.folder.Write("units/watermine/watermine.mmod", std::string(model.begin(), model.end()));
    ClearClassRegistries();
    cGameScript script;
    ASSERT_TRUE(script.Run(ProjectileTable()));
    auto* mineClass = dynamic_cast<MWaterMine*>(GetPreparedBulletClass(21));
    MBulletClass* torpedoClass = GetPreparedBulletClass(10);
    ASSERT_TRUE(mineClass && torpedoClass);
    ASSERT_NE(mineClass->Model(), nullptr);

    MWaterMineEntity& mine = Mine({30.0f, -3.0f, 50.0f});
    mine.bulletClass = mineClass;
    // A torpedo's run at the mine's depth passes right through where it floats.
    MBullet torpedo;
    torpedo.bulletClass = torpedoClass;
    torpedo.part.SetMedium(true);
    ProjectileScene scene;
    scene.grid = GetSpatialGrid();
    const cVector3 from{30.0f, -3.0f, 40.0f}, to{30.0f, -3.0f, 60.0f};
    // Unarmed it has no model and nothing meets the run.
    EXPECT_EQ(ProjectileSegmentTest(scene, true, false, from, to, torpedo, nullptr), ProjectileImpactKind::kNone);
    EXPECT_EQ(mine.GetGridItem(), nullptr);

    mine.Arm();
    ASSERT_NE(mine.ArmedModel(), nullptr);
    EXPECT_TRUE(mine.ArmedModel()->InGrid());
    // Beside the mine (1 m off its 0.6 m box) the run misses; through it, it strikes the box's
    // near face.
    EXPECT_EQ(ProjectileSegmentTest(scene, true, false, from + cVector3{1.0f, 0.0f, 0.0f},
                                    to + cVector3{1.0f, 0.0f, 0.0f}, torpedo, nullptr),
              ProjectileImpactKind::kNone);
    EXPECT_EQ(ProjectileSegmentTest(scene, true, false, from, to, torpedo, nullptr), ProjectileImpactKind::kUnit);
    EXPECT_NEAR(torpedo.impactPoint.z, 49.4f, 1e-3f);
    SEntity::ProcessHits();
    EXPECT_TRUE(mine.removalPending);
    EXPECT_EQ(mine.killReason, KillReason::kHarm);
    // Removed, it leaves the grid with its model.
    mine.OnRemoved();
    EXPECT_EQ(mine.ArmedModel(), nullptr);
    ClearClassRegistries();
}
