#include "units/weapons/TorpedoBot.h"

#include "ai/map/AiMap.h"
#include "ai/map/ZoneGroup.h"
#include "ai/map/ZoneOutline.h"
#include "core/RefCounted.h"
#include "support/OneGunUnit.h"
#include "units/classes/ShipClass.h"
#include "units/devices/BulletGenParam.h"
#include "units/weapons/TorpedoBoatEntity.h"
#include "units/weapons/TorpedoClass.h"

#include <cmath>

namespace {

// A ship at the origin with one torpedo tube whose torpedoes swim at 20 m/s (reach 5,000), and a
// torpedo bot without a class (no heading error, accuracy 0).
class TorpedoBotTest : public OneGunUnitTest<MTorpedoBot> {
protected:
    void SetUp() override {
        torpedo.waterTravelSpeed = 20.0f;
        torpedo.maxRange = 5000.0f;
        shell.kind = ProjectileType::kTorpedo;
        MakeGun("Type = 'Single_Turning_Gun', Function = 'TORPEDO', HorzRotSpeed = 1, VertRotSpeed = 1,"
                " Bullet = {{ReloadTime = 10}}");
        deviceClass->fireModes.At(0)->bulletClass = &torpedo;
        unit.gunRange[DeviceFunction::kTorpedo] = 3000.0f;
    }
    MTorpedo torpedo{2, "Torpedo"};
};

TEST(TorpedoBotInterceptTest, SolvesWithTheLinearCoefficientAsWritten) {
    const cVector3 G{0.0f, 0.0f, 0.0f}, T{0.0f, 0.0f, 1000.0f};
    const struct {
        const char* what;
        cVector3 v;
        float s;
        bool solved;
        float t;
    } cases[] = {
        {"standing", {0.0f, 0.0f, 0.0f}, 20.0f, true, 50.0f},
        // a < 0: t1 = (b - r) / 2a.
        {"receding slower", {0.0f, 0.0f, 5.0f}, 20.0f, true, 58.734998f},
        // a > 0: the smaller root.
        {"approaching faster", {0.0f, 0.0f, -22.0f}, 20.0f, true, 58.538541f},
        {"running away faster", {0.0f, 0.0f, 30.0f}, 20.0f, false, 0.0f},
        // |a| < 0.0001: t = c / b (not c / 2b), and 0 when negative.
        {"approaching at the same speed", {0.0f, 0.0f, -20.0f}, 20.0f, true, 50.0f},
        {"receding at the same speed", {0.0f, 0.0f, 20.0f}, 20.0f, true, 0.0f},
        {"crossing at the same speed", {20.0f, 0.0f, 0.0f}, 20.0f, false, 0.0f},
    };
    for (const auto& c : cases) {
        float t = -1.0f;
        EXPECT_EQ(MTorpedoBot::SolveInterceptTime(G, T, c.s, c.v, t), c.solved) << c.what;
        if (c.solved) {
            EXPECT_NEAR(t, c.t, 1e-3f) << c.what;
        }
    }
    cVector3 point;
    ASSERT_TRUE(MTorpedoBot::SolveTorpedoIntercept(G, T, 20.0f, {0.0f, 0.0f, 5.0f}, point));
    EXPECT_NEAR(point.z, 1000.0f + 5.0f * 58.734998f, 0.01f);
}

TEST(TorpedoBotTrackTest, AnOwnShipNearTheCrossingBlocksTheLaunch) {
    // The track runs north from the origin; the ship lies across it 100 units out (limit 230).
    const cVector3 G{0.0f, 0.0f, 0.0f}, north{0.0f, 0.0f, 1.0f}, east{1.0f, 0.0f, 0.0f};
    const struct {
        const char* what;
        cVector3 S, f, velocity;
        bool blocks;
    } cases[] = {
        {"150 from the crossing", {150.0f, 0.0f, 100.0f}, east, {}, true},
        {"240 from the crossing", {240.0f, 0.0f, 100.0f}, east, {}, false},
        // 500 out the limit grows to 200 + 0.3 x 500 = 350.
        {"340 from a crossing 500 out", {340.0f, 0.0f, 500.0f}, east, {}, true},
        {"360 from a crossing 500 out", {360.0f, 0.0f, 500.0f}, east, {}, false},
        // 5 s for the torpedo to get there at 20 m/s: the ship comes from 400 to 150.
        {"steaming into the track", {400.0f, 0.0f, 100.0f}, east, {-50.0f, 0.0f, 0.0f}, true},
        {"steaming away", {150.0f, 0.0f, 100.0f}, east, {50.0f, 0.0f, 0.0f}, false},
        {"parallel to the track", {150.0f, 0.0f, 100.0f}, north, {}, false},
        {"behind the tube", {150.0f, 0.0f, -100.0f}, east, {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MTorpedoBot::ShipBlocksTrack(G, north, 20.0f, c.S, c.f, c.velocity), c.blocks) << c.what;
}

TEST_F(TorpedoBotTest, LaunchesAtTheLeadPointAndFansTheNextOnes) {
    // A ship 1,000 north, standing still, its bow pointing east.
    MovingTarget ship(0.0f, 0.0f, 1000.0f);
    cMatrix4 frame;
    frame.m[0][0] = 0.0f;
    frame.m[0][2] = -1.0f;
    frame.m[2][0] = 1.0f;
    frame.m[2][2] = 0.0f;
    frame.m[3][2] = 1000.0f;
    ship.SetLocalMatrix(frame);
    bot.SetTargetEntity(&ship);
    EXPECT_FLOAT_EQ(bot.fireDistance, 5000.0f) << "without ship tuning the torpedo's reach";
    bot.Update(0.05f);
    const auto* param = dynamic_cast<const MTorpedoGenParam*>(gun->genParam.get());
    ASSERT_NE(param, nullptr);
    EXPECT_NEAR(param->heading, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(unit.torpedoDeviation, -35.0f);
    // The next decision comes 0.2 s later, aimed 35 units astern (west): the tube must turn first.
    bot.Update(0.1f);
    bot.Update(0.1f);
    // The tube's angle is the negated heading: west of ahead is a positive angle.
    EXPECT_NEAR(bot.targetAngle, std::atan2(35.0f, 1000.0f), 1e-5f);
    EXPECT_FLOAT_EQ(unit.torpedoDeviation, -35.0f) << "no launch before the tube stands";
    Settle();
    bot.Update(0.2f);
    param = dynamic_cast<const MTorpedoGenParam*>(gun->genParam.get());
    ASSERT_NE(param, nullptr);
    EXPECT_NEAR(param->heading, std::atan2(-35.0f, 1000.0f), 1e-4f);
    EXPECT_FLOAT_EQ(unit.torpedoDeviation, 35.0f);
    // Held torpedoes launch nothing and the fan stays.
    unit.weaponHoldMask = MVehicle::kHoldTorpedoes;
    bot.Update(0.2f);
    Settle();
    bot.Update(0.2f);
    EXPECT_FLOAT_EQ(unit.torpedoDeviation, 35.0f);
}

TEST_F(TorpedoBotTest, OutOfReachTargetsAreNotEngaged) {
    // 3,000 of engagement range: 1.5 x 3,000 is no limit here, the reach of 5,000 + 100 neither;
    // the aim point's horizontal distance must be within 3,000.
    MovingTarget far(0.0f, 0.0f, 3100.0f);
    bot.SetTargetEntity(&far);
    bot.Update(0.05f);
    EXPECT_EQ(gun->genParam, nullptr);
    EXPECT_FLOAT_EQ(unit.torpedoDeviation, 0.0f);
}

TEST_F(TorpedoBotTest, SmallCraftFastEnoughToOutrunATorpedoAreRefused) {
    cRefPtr<MTorpedoBoat> boatClass;
    boatClass.Attach(new MTorpedoBoat());
    const struct {
        float maxSpeed;
        bool taken;
    } cases[] = {{8.9389f, true}, {8.938947f, false}, {20.0f, false}, {0.0f, true}};
    for (const auto& c : cases) {
        boatClass->maxSpeed = c.maxSpeed;
        MTorpedoBoatEntity boat;
        boat.SetVehicleClass(boatClass.Get());
        boat.party = Party::kAxis;
        boat.active = true;
        boat.SetPosition({0.0f, 0.0f, 1000.0f});
        EXPECT_EQ(bot.CanTarget(&boat), c.taken) << c.maxSpeed;
    }
}

TEST_F(TorpedoBotTest, LandOnTheTrackHoldsTheLaunch) {
    // A ship 1,000 north, standing still, and a reef across the track halfway there in the
    // torpedoes' depth layer.
    MovingTarget ship(0.0f, 0.0f, 1000.0f);
    auto reef = std::make_unique<ZoneOutline>(MTorpedoBot::kTrackDepth);
    reef->Build({{-100.0f, 490.0f}, {100.0f, 490.0f}, {100.0f, 510.0f}, {-100.0f, 510.0f}},
                {-5000.0f, -5000.0f, 5000.0f, 5000.0f});
    GetAiMap()->GetOrCreateGroup(MTorpedoBot::kTrackDepth)->AddOutline(std::move(reef));
    bot.SetTargetEntity(&ship);
    bot.Update(0.05f);
    EXPECT_EQ(gun->genParam, nullptr);
    EXPECT_FLOAT_EQ(unit.torpedoDeviation, 0.0f);
    // The reef gone, the next decision launches.
    GetAiMap()->Reset();
    bot.Update(0.2f);
    EXPECT_NE(gun->genParam, nullptr);
    EXPECT_FLOAT_EQ(unit.torpedoDeviation, -35.0f);
}

} // namespace
