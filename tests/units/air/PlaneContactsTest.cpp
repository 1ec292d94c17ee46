// A plane's contact points swept over one step against what stands in the spatial grid and the sea,
// and the late step's collision that ends a plane which flew into something.
#include "PlaneFixture.h"
#include "support/EnteredBoxShape.h"
#include "support/QuietScoringEvents.h"
#include "support/StubGameFlow.h"

#include "core/math/BoundingBox.h"
#include "core/math/Matrix4.h"
#include "net/messages/MessageTypes.h"
#include "units/BulletClass.h"
#include "units/air/PlaneDynamics.h"
#include "units/net/NetEntity.h"
#include "units/weapons/ProjectileSegment.h"
#include "world/GameWorld.h"
#include "world/ScoringEvents.h"
#include "world/SpatialGrid.h"
#include "world/entity/HitRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A unit of the type code standing in the grid as the box, keeping the hits it takes.
class StruckUnit : public SEntity {
public:
    StruckUnit(int32_t type, const cVector3& lo, const cVector3& hi) {
        SetTypeCode(type);
        shape.SetBox(lo, hi);
        item.AddShape(&shape);
        item.SetLocalBoxFromShapes();
    }
    bool HandleHit(HitRecord& hit) override {
        heard.push_back(hit);
        return true;
    }
    cEnteredBoxShape shape;
    cSpatialGridItem item{this};
    std::vector<HitRecord> heard;
};

// Counts the units the scoring hears were lost by their own pilots.
class LossCounter : public cQuietScoringEvents {
public:
    void OnUnitLost(SEntity*) override { ++lost; }
    int32_t lost = 0;
};

constexpr int32_t kShipType = 7;
constexpr int32_t kGroundType = 68;

} // namespace

class PlaneContactsTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        cls.Attach(MakeClass(std::string(kFighterKeys) + ", MinWaterSpd = 10"));
        charge.kind = ProjectileType::kKamikaze;
        charge.damageMin = 450.0f;
        charge.damageMax = 450.0f;
        scene.grid = &grid;
    }

    // A plane of the test class in the state, whose one contact point (in its own axes) sweeps
    // from one place of the plane to the next in the step.
    std::unique_ptr<MPlane> Sweeping(int32_t state, const cVector3& point, const cVector3& from, const cVector3& to) {
        auto plane = MakePlane(cls.Get(), from.y, 100.0f);
        plane->active = true;
        plane->SetStateRaw(state);
        plane->kamikazeBullet = &charge;
        plane->collisionParts = {point};
        cMatrix4 m;
        m.SetTranslation(from);
        plane->flight.previousMatrix = m;
        m.SetTranslation(to);
        plane->SetLocalMatrix(m);
        return plane;
    }

    cRefPtr<MPlaneClass> cls;
    MBulletClass charge{1, cString("charge")};
    cSpatialGrid grid;
    ProjectileScene scene;
};

TEST_F(PlaneContactsTest, EachContactPointSweepsItsStepAgainstUnitsGroundAndSea) {
    // A ship's box across the plane's path 90 to 110 m ahead, 10 to 30 m up, 8 to 12 m to the right.
    const struct {
        const char* what;
        int32_t type;
        int32_t state;
        cVector3 point;
        cVector3 from;
        cVector3 to;
        int32_t kind;
        float contactZ;
    } cases[] = {
        {"the wing tip into the ship", kShipType, PlaneState::kFlying, {10.0f, 0.0f, 0.0f}, {0, 20, 85}, {0, 20, 95}, 1, 90},
        {"short of it", kShipType, PlaneState::kFlying, {10.0f, 0.0f, 0.0f}, {0, 20, 80}, {0, 20, 89}, 0, 0},
        // On the ground the point 10 m out sweeps 7.5 m out, clear of the box.
        {"the wing on the runway", kShipType, PlaneState::kRunway, {10.0f, 0.0f, 0.0f}, {0, 20, 85}, {0, 20, 95}, 0, 0},
        {"into the ground", kGroundType, PlaneState::kFlying, {10.0f, 0.0f, 0.0f}, {0, 20, 85}, {0, 20, 95}, 3, 90},
        {"into a plane", EntityType::kPlane, PlaneState::kFlying, {10.0f, 0.0f, 0.0f}, {0, 20, 85}, {0, 20, 95}, 4, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StruckUnit unit(c.type, {8.0f, 10.0f, 90.0f}, {12.0f, 30.0f, 110.0f});
        grid.Insert(&unit.item, nullptr, false);
        auto plane = Sweeping(c.state, c.point, c.from, c.to);
        cVector3 contact;
        EXPECT_EQ(plane->TestContacts(scene, false, 0.05f, contact), c.kind);
        if (c.kind != 0) {
            EXPECT_NEAR(contact.z, c.contactZ, 1e-3f);
        }
        grid.Remove(&unit.item);
    }

    // The sea: a point deeper than 1 m at both ends is under water; one that dives through the
    // surface meets it there; one already in the water is swept no deeper than 2 m, so what lies
    // below stays untouched; a floatplane on the water floats.
    StruckUnit wreck(kShipType, {-5.0f, -2.9f, 0.0f}, {5.0f, -2.2f, 20.0f});
    grid.Insert(&wreck.item, nullptr, false);
    const struct {
        const char* what;
        float minWaterSpd;
        int32_t state;
        float fromY;
        float toY;
        int32_t kind;
    } sea[] = {
        {"under at both ends", 10.0f, PlaneState::kFlying, -1.5f, -1.2f, 2},
        {"diving in", 10.0f, PlaneState::kFlying, 1.0f, -3.0f, 2},
        {"in already, swept to 2 m", 10.0f, PlaneState::kFlying, -0.5f, -3.0f, 0},
        {"a floatplane on the water", 0.0f, PlaneState::kWater, -1.5f, -1.2f, 0},
        {"a wheeled plane in the water", 10.0f, PlaneState::kWater, -1.5f, -1.2f, 2},
    };
    for (const auto& c : sea) {
        SCOPED_TRACE(c.what);
        cls->minWaterSpd = c.minWaterSpd;
        auto plane = Sweeping(c.state, {}, {0.0f, c.fromY, 5.0f}, {0.0f, c.toY, 15.0f});
        cVector3 contact;
        EXPECT_EQ(plane->TestContacts(scene, false, 0.05f, contact), c.kind);
        EXPECT_TRUE(wreck.heard.empty());
    }
    grid.Remove(&wreck.item);

    // Touching down, the grace time runs out first.
    StruckUnit ship(kShipType, {8.0f, 10.0f, 90.0f}, {12.0f, 30.0f, 110.0f});
    grid.Insert(&ship.item, nullptr, false);
    auto plane = Sweeping(PlaneState::kFlying, {10.0f, 0.0f, 0.0f}, {0, 20, 85}, {0, 20, 95});
    plane->touchdownGraceTime = 0.08f;
    cVector3 contact;
    EXPECT_EQ(plane->TestContacts(scene, false, 0.05f, contact), 0);
    EXPECT_NEAR(plane->touchdownGraceTime, 0.03f, 1e-6f);
    EXPECT_EQ(plane->TestContacts(scene, false, 0.05f, contact), 0);
    EXPECT_EQ(plane->TestContacts(scene, false, 0.05f, contact), 1);
    grid.Remove(&ship.item);
}

TEST_F(PlaneContactsTest, ThePlanesChargeStrikesWhatItFliesIntoButNotTheBaseItStandsOn) {
    // A gun on a carrier's deck, in the grid as its own box.
    SEntity carrier;
    carrier.SetTypeCode(kShipType);
    StruckUnit gun(kShipType, {-10.0f, 10.0f, 90.0f}, {10.0f, 30.0f, 110.0f});
    gun.SetParent(&carrier);
    grid.Insert(&gun.item, nullptr, false);
    auto plane = Sweeping(PlaneState::kFlying, {}, {0, 20, 85}, {0, 20, 95});
    cVector3 contact;
    EXPECT_EQ(BodySegmentTest(scene, true, {0, 20, 85}, {0, 20, 95}, *plane, &charge, &carrier, contact), 0);
    EXPECT_EQ(BodySegmentTest(scene, true, {0, 20, 85}, {0, 20, 95}, *plane, &charge, nullptr, contact), 1);
    SEntity::ProcessHits();
    ASSERT_EQ(gun.heard.size(), 1u);
    const HitRecord& hit = gun.heard.front();
    EXPECT_EQ(hit.sourceEntity, plane.get());
    EXPECT_EQ(hit.launcher, plane.get());
    EXPECT_FLOAT_EQ(hit.damage, 450.0f);
    EXPECT_EQ(hit.impactKind, 1);
    EXPECT_NEAR(hit.hitPoint.z, 90.0f, 1e-3f);
    grid.Remove(&gun.item);
    gun.SetParent(nullptr);
}

TEST_F(PlaneContactsTest, APlaneThatFliesIntoAShipOrTheSeaIsEndedByItsHitMessage) {
    GameWorld world;
    cStubGameFlow flow;
    LossCounter scoring;
    flow.scoringEvents = &scoring;
    world.flow = &flow;
    StruckUnit ship(kShipType, {-10.0f, 10.0f, 90.0f}, {10.0f, 30.0f, 110.0f});
    grid.Insert(&ship.item, nullptr, false);
    // Launching, in formation or with no time gone, nothing is tested.
    {
        auto plane = Sweeping(PlaneState::kFlying, {}, {0, 20, 85}, {0, 20, 95});
        plane->launchTimer = 2.0f;
        EXPECT_EQ(plane->CollisionStep(scene, 0.05f), 0);
        plane->launchTimer = -1.0f;
        plane->formationFlight = true;
        EXPECT_EQ(plane->CollisionStep(scene, 0.05f), 0);
        plane->formationFlight = false;
        EXPECT_EQ(plane->CollisionStep(scene, 0.0f), 0);
        EXPECT_FALSE(plane->IsDestroyed());
    }
    // Into the ship: the ship takes the charge, the plane its own hit message, which destroys it.
    {
        auto plane = Sweeping(PlaneState::kFlying, {}, {0, 20, 85}, {0, 20, 95});
        EXPECT_EQ(plane->CollisionStep(scene, 0.05f), 1);
        EXPECT_EQ(MNetEntity::lastPostedType.load(), MT_PLANE_HIT);
        EXPECT_EQ(MNetEntity::lastPostedFlags.load(), MNetEntity::kDeliverLocal | MNetEntity::kDeliverToObservers);
        EXPECT_TRUE(plane->IsDestroyed());
        EXPECT_TRUE(plane->groundHit);
        EXPECT_EQ(scoring.lost, 1) << "its pilot's loss";
        SEntity::ProcessHits();
        ASSERT_EQ(ship.heard.size(), 1u);
        EXPECT_FLOAT_EQ(ship.heard.front().damage, 450.0f);
    }
    grid.Remove(&ship.item);
    // Into the sea: it falls dead, to blow up when it has sunk.
    {
        auto plane = Sweeping(PlaneState::kFlying, {}, {0.0f, 1.0f, 5.0f}, {0.0f, -3.0f, 15.0f});
        EXPECT_EQ(plane->CollisionStep(scene, 0.05f), 2);
        EXPECT_FALSE(plane->IsDestroyed());
        EXPECT_TRUE(plane->deadMeat);
        EXPECT_FLOAT_EQ(plane->explosionDelay, 99.0f);
        EXPECT_FALSE(plane->groundHit);
        EXPECT_EQ(scoring.lost, 2);
    }
    // Shot down before it went in: a kill already, no loss of its pilot's.
    {
        auto plane = Sweeping(PlaneState::kFlying, {}, {0.0f, 1.0f, 5.0f}, {0.0f, -3.0f, 15.0f});
        plane->deadMeat = true;
        EXPECT_EQ(plane->CollisionStep(scene, 0.05f), 2);
        EXPECT_EQ(scoring.lost, 2);
    }
    world.flow = nullptr;
}

TEST_F(PlaneContactsTest, ADeadPlaneLowOverTheSeaSinksOnceAContactPointIsAMetreUnder) {
    const struct {
        bool dead;
        float height;
        float pointY;
        bool sunk;
    } cases[] = {
        {true, 10.0f, -11.5f, true},   // the point 1.5 m under
        {true, 10.0f, -10.5f, false},  // 0.5 m under
        {false, 10.0f, -11.5f, false}, // alive
        {true, 16.0f, -17.5f, false},  // too high to look
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dead << " " << c.height << " " << c.pointY);
        auto plane = Sweeping(PlaneState::kFlying, {0.0f, c.pointY, 0.0f}, {0.0f, c.height, 0.0f},
                              {0.0f, c.height, 0.0f});
        plane->deadMeat = c.dead;
        plane->LateStep(0.05f);
        EXPECT_EQ(plane->sunk, c.sunk);
    }
}
