#include "units/weapons/LeadPrediction.h"

#include "units/naval/ShipGlobals.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(const cVector3& actual, const cVector3& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The expected points below are worked from |d + u t| = s t by hand (see each case's note).
TEST(LeadPredictionTest, InterceptPointsByMotion) {
    struct cCase {
        const char* what;
        cVector3 position, velocity, turnRate, shooterVelocity;
        bool flat;
        float speed;
        MLeadTimeAdditions additions;
        cVector3 aim;
        float distance;
    };
    const cVector3 ahead{0.0f, 0.0f, 1000.0f};
    const cVector3 far{0.0f, 0.0f, 2000.0f};
    const cVector3 none{};
    const cCase cases[] = {
        // Below 2 m/s nothing is led, whatever the target does.
        {"too slow to lead", ahead, {50.0f, 0.0f, 0.0f}, none, none, false, 1.9f, {1.0f, 1.0f}, ahead, 1000.0f},
        // Receding at 10 against 1010: t = 2000 / 1000 = 2, then 2 + 0.1 + 0.5 * 2 = 3.1 s.
        {"additions",
         far,
         {0.0f, 0.0f, 10.0f},
         none,
         none,
         false,
         1010.0f,
         {0.1f, 0.5f},
         {0.0f, 0.0f, 2031.0f},
         2031.0f},
        {"receding faster than the shot", far, {0.0f, 0.0f, 30.0f}, none, none, false, 20.0f, {}, far, 2000.0f},
        // Receding at 490 against 500: t = 1000 / 10 = 100, held at 12 s: 1000 + 490 x 12.
        {"lead held at 12 s", ahead, {0.0f, 0.0f, 490.0f}, none, none, false, 500.0f, {}, {0.0f, 0.0f, 6880.0f},
         6880.0f},
        // Approaching at 100 against 400: t = 1000 / 500 = 2.
        {"approaching", ahead, {0.0f, 0.0f, -100.0f}, none, none, false, 400.0f, {}, {0.0f, 0.0f, 800.0f}, 800.0f},
        // Crossing at 100 against 500: t^2 = 1e6 / 240000, t = 2.041241.
        {"crossing",
         ahead,
         {100.0f, 0.0f, 0.0f},
         none,
         none,
         false,
         500.0f,
         {},
         {204.1241f, 0.0f, 1000.0f},
         1020.6207f},
        // 120^2 is not above 1.5 * 100^2: a crossing target is not led.
        {"crossing too fast", ahead, {100.0f, 0.0f, 0.0f}, none, none, false, 120.0f, {}, ahead, 1000.0f},
        // A shooter closing at 100 sees the resting target recede: t = 1000 / 500 = 2.
        {"shooter moving", ahead, none, none, {0.0f, 0.0f, -100.0f}, false, 600.0f, {}, {0.0f, 0.0f, 1200.0f}, 1200.0f},
        // The ship's heave is dropped: as the approaching case.
        {"ship on waves", ahead, {0.0f, 5.0f, -100.0f}, none, none, true, 400.0f, {}, {0.0f, 0.0f, 800.0f}, 800.0f},
        // Velocity (100, 0, 0) turned 0.5 rad about +y gives (87.758, 0, -47.943); the mean
        // (93.879, 0, -23.971) meets a 500 m/s shot after 1.941450 s.
        {"turning plane",
         ahead,
         {100.0f, 0.0f, 0.0f},
         {0.0f, 0.5f, 0.0f},
         none,
         false,
         500.0f,
         {},
         {182.2616f, 0.0f, 953.4610f},
         970.7250f},
        // Closer than 1 m: aimed at directly, additions and all.
        {"point blank",
         {0.0f, 0.0f, 0.5f},
         {100.0f, 0.0f, 0.0f},
         none,
         none,
         false,
         500.0f,
         {1.0f, 1.0f},
         {0.0f, 0.0f, 0.5f},
         0.5f},
    };
    for (const cCase& c : cases) {
        MLeadTarget target{c.position, c.velocity, c.turnRate, c.flat};
        cVector3 aim;
        float distance = -1.0f;
        PredictIntercept({}, target, c.speed, c.shooterVelocity, c.additions, aim, distance);
        ExpectNear(aim, c.aim, 0.01f, c.what);
        EXPECT_NEAR(distance, c.distance, 0.01f) << c.what;
    }
}

class MovingEntity : public SEntity {
public:
    MovingEntity(int32_t kind, const cVector3& position, const cVector3& velocity) : kind(kind), velocity(velocity) {
        cMatrix4 at;
        at.SetTranslation(position);
        SetLocalMatrix(at);
    }
    bool IsType(int32_t code) const override { return code == 0 || code == kind; }
    void GetVelocity(cVector3& out) override { out = velocity; }

private:
    int32_t kind;
    cVector3 velocity;
};

TEST(LeadPredictionTest, EntitiesTakeTheShipTuningAndLoseTheirHeaveAsShips) {
    auto& tuning = GetShipGlobals()->aaGunnerErrorModifier;
    const auto saved = tuning;
    tuning.calcTargetPosTimeAddFix = 0.1f;
    tuning.calcTargetPosTimeAddMul = 0.5f;
    cVector3 aim;
    float distance = 0.0f;
    // t = 2 + 0.1 + 0.5 * 1 = 2.6 s at 100 m/s closing.
    MovingEntity ship(EntityType::kShip, {0.0f, 0.0f, 1000.0f}, {0.0f, 5.0f, -100.0f});
    PredictInterceptPoint({}, ship, 400.0f, {}, aim, distance);
    ExpectNear(aim, {0.0f, 0.0f, 740.0f}, 0.01f, "ship");
    EXPECT_NEAR(distance, 740.0f, 0.01f);
    MovingEntity buoy(EntityType::kVehicle, {0.0f, 0.0f, 1000.0f}, {0.0f, 5.0f, -100.0f});
    PredictInterceptPoint({}, buoy, 400.0f, {}, aim, distance);
    EXPECT_GT(aim.y, 10.0f) << "only ships lose their vertical motion";
    PredictInterceptPoint({}, ship, 1.9f, {}, aim, distance);
    ExpectNear(aim, {0.0f, 0.0f, 1000.0f}, 0.0f, "no lead");
    tuning = saved;
}

TEST(LeadPredictionTest, ATurningShipIsCarriedRoundItsCircle) {
    // Heading +x at 10 m/s, the heading falling at 0.1 rad/s: radius 100 m, centre on the +z side.
    MTurningShipMotion ship;
    ship.world.SetAxis(0, {0.0f, 0.0f, -1.0f});
    ship.world.SetAxis(2, {1.0f, 0.0f, 0.0f});
    ship.world.SetTranslation({0.0f, 0.0f, 1000.0f});
    ship.velocity = {10.0f, 0.0f, 0.0f};
    ship.speed = 10.0f;
    ship.turnRate = 0.1f;
    struct cCase {
        const char* what;
        cVector3 shooterVelocity;
        cVector3 aim;
        float angle;
    };
    // Crossing at 10 against 500: t = 2.000400, one step more turns 0.205040 rad; (0, 0, -100) from
    // the centre (0, 0, 1100) turned by it. A shooter moving at 5 along +z: t = 1.980590.
    const cCase cases[] = {{"still shooter", {}, {20.3606f, 0.0f, 1002.0947f}, 0.2050400f},
                           {"moving shooter", {0.0f, 0.0f, 5.0f}, {20.1666f, 0.0f, 992.1516f}, 0.2030590f}};
    for (const cCase& c : cases) {
        cVector3 aim;
        float distance = 0.0f;
        cMatrix4 turn;
        ASSERT_TRUE(PredictTurning({}, ship, 500.0f, c.shooterVelocity, aim, distance, turn)) << c.what;
        ExpectNear(aim, c.aim, 0.01f, c.what);
        EXPECT_NEAR(distance, aim.Length(), 0.01f) << c.what;
        EXPECT_NEAR(turn.m[0][0], std::cos(c.angle), 1e-5f) << c.what;
        EXPECT_NEAR(turn.m[2][0], -std::sin(c.angle), 1e-5f) << c.what;
    }
    // Heading +z away from the shooter: t = 1000 / 490; the centre lies 100 m to -x and the ship
    // swings 0.209082 rad towards it.
    ship.world = cMatrix4{};
    ship.world.SetTranslation({0.0f, 0.0f, 1000.0f});
    ship.velocity = {0.0f, 0.0f, 10.0f};
    {
        cVector3 aim;
        float distance = 0.0f;
        cMatrix4 turn;
        ASSERT_TRUE(PredictTurning({}, ship, 500.0f, {}, aim, distance, turn));
        ExpectNear(aim, {-2.1778f, 0.0f, 1020.7562f}, 0.01f, "heading +z");
    }
    // A centred rudder has no radius (speed * t / 0): the straight lead takes over.
    ship.turnRate = 0.0f;
    cVector3 aim{7.0f, 7.0f, 7.0f};
    float distance = 7.0f;
    cMatrix4 turn;
    EXPECT_FALSE(PredictTurning({}, ship, 500.0f, {}, aim, distance, turn));
    EXPECT_EQ(distance, 7.0f);
}

TEST(LeadPredictionTest, AimAnglesInTheFrame) {
    float pitch = 1.0f, heading = 1.0f;
    // Up and to the right (+x): the pitch rises, the heading (a negated compass heading) falls.
    AimAnglesInFrame({1.0f, 1.0f, 0.0f}, {}, cMatrix4{}, pitch, heading);
    EXPECT_NEAR(pitch, 0.7853982f, 1e-5f);
    EXPECT_NEAR(heading, -1.5707964f, 1e-5f);
    AimAnglesInFrame({-1.0f, -1.0f, 0.0f}, {}, cMatrix4{}, pitch, heading);
    EXPECT_NEAR(pitch, -0.7853982f, 1e-5f);
    EXPECT_NEAR(heading, 1.5707964f, 1e-5f);
    // The frame's rotation turns +z onto +x; its translation is ignored.
    cMatrix4 frame;
    MatrixRotationY(frame, 1.5707964f);
    frame.SetTranslation({500.0f, 500.0f, 500.0f});
    AimAnglesInFrame({10.0f, 0.0f, 20.0f}, {10.0f, 0.0f, 10.0f}, frame, pitch, heading);
    EXPECT_NEAR(pitch, 0.0f, 1e-5f);
    EXPECT_NEAR(heading, -1.5707964f, 1e-5f);
    AimAnglesInFrame({3.0f, 3.0f, 3.0f}, {3.0f, 3.0f, 3.0f}, frame, pitch, heading);
    EXPECT_EQ(pitch, 0.0f);
    EXPECT_EQ(heading, 0.0f);
}

} // namespace
