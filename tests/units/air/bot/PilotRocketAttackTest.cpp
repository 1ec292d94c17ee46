// A command's rockets: the roll for a salvo against the kind of target the command linked, and
// the launches of the salvo within the row's reach, time of flight and miss angle, a launcher that
// counts them standing in for the plane's.
#include "units/air/bot/PilotBotFixture.h"

#include "units/UnitTypeId.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotBotParams.h"
#include "units/air/bot/PilotRocketAttack.h"
#include "units/air/bot/RocketWeapon.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A unit of the kinds given (entity kinds and unit type ids), standing still where it is put.
class KindTarget : public SEntity {
public:
    KindTarget(const cVector3& at, std::vector<int32_t> kinds) : kinds(std::move(kinds)) {
        cMatrix4 m;
        m.SetTranslation(at);
        SetLocalMatrix(m);
        active = true;
    }
    bool IsType(int32_t code) const override {
        if (code == 0) return true;
        for (int32_t kind : kinds)
            if (kind == code) return true;
        return false;
    }
    void GetVelocity(cVector3& out) override { out = velocity; }
    std::vector<int32_t> kinds;
    cVector3 velocity{};
};

const std::vector<int32_t> kCruiser = {EntityType::kVehicle, EntityType::kShip, UnitType::kCruiser};
const std::vector<int32_t> kCarrier = {EntityType::kVehicle, EntityType::kShip, UnitType::kMothership};

// Rockets at 300 m/s from the launch.
class CountingLauncher : public RocketWeapon {
public:
    float FlightTime(float range) const override { return range / 300.0f; }
    void Launch(SEntity* target, const cVector3& aim, float homing) override {
        ++fired;
        lastTarget = target;
        lastAim = aim;
        lastHoming = homing;
    }
    int32_t fired = 0;
    SEntity* lastTarget = nullptr;
    cVector3 lastAim{};
    float lastHoming = 0.0f;
};

class PilotRocketAttackTest : public PilotBotTest {
protected:
    void SetUp() override {
        PilotBotTest::SetUp();
        skill.rocketCheckTime = {10.0f, 10.0f};
        PilotRocketUse& ship = skill.rocketUse[PilotRocketAttack::kShipClass];
        ship.rocketChance = 1.0f;
        ship.attackDist = {0.0f, 0.0f, 2000.0f, 1400.0f, 1000.0f, 0.0f};
        ship.attackTime = 10.0f;
        ship.numRockets = 4;
        ship.rocketDelay = 0.05f;
        ship.attackAngle = 0.01f;
        ship.homingAngle = 0.3f;
        // Nose due north at 500 m.
        plane = AddFighter({0.0f, 500.0f, 0.0f});
        command = std::make_unique<PilotBotCmd>(0, plane, nullptr, nullptr);
        attack = std::make_unique<PilotRocketAttack>(command.get());
        attack->skill = &skill;
        attack->weaponOverride = &launcher;
    }
    // A target straight ahead at the distance, offset sideways by the miss.
    std::unique_ptr<KindTarget> Ahead(float distance, float miss = 0.0f, const std::vector<int32_t>& kinds = kCruiser) {
        return std::make_unique<KindTarget>(cVector3{miss, 500.0f, distance}, kinds);
    }

    PilotBotParams skill;
    CountingLauncher launcher;
    MPlane* plane = nullptr;
    std::unique_ptr<PilotBotCmd> command;
    std::unique_ptr<PilotRocketAttack> attack;
};

} // namespace

TEST_F(PilotRocketAttackTest, TheRollStartsASalvoByTheRowsChanceAndOnlyForTargetsThatDrawRockets) {
    const struct {
        float chance;
        std::vector<int32_t> kinds;
        int32_t targetClass;
        int32_t rockets;
    } rows[] = {
        {1.0f, kCruiser, PilotRocketAttack::kShipClass, 4},
        {0.0f, kCruiser, PilotRocketAttack::kShipClass, 0},
        // A land vehicle is none of plane, ship, fort, airfield or shipyard.
        {1.0f, {EntityType::kVehicle, UnitType::kLandVehicle}, PilotRocketAttack::kNoClass, 0},
    };
    for (const auto& row : rows) {
        skill.rocketUse[PilotRocketAttack::kShipClass].rocketChance = row.chance;
        // Far beyond reach: the roll runs, nothing leaves.
        auto target = std::make_unique<KindTarget>(cVector3{0.0f, 500.0f, 9000.0f}, row.kinds);
        attack->checkTimer = -1.0f;
        attack->SetTarget(target.get());
        attack->Update(0.1f);
        EXPECT_EQ(attack->targetClass, row.targetClass) << row.chance;
        EXPECT_EQ(attack->rocketsLeft, row.rockets) << row.chance;
        EXPECT_FLOAT_EQ(attack->checkTimer, 10.0f);
        EXPECT_EQ(launcher.fired, 0);
        attack->SetTarget(nullptr);
    }
    const struct {
        std::vector<int32_t> kinds;
        int32_t targetClass;
    } classes[] = {
        {{EntityType::kVehicle, EntityType::kPlane, UnitType::kFighter}, PilotRocketAttack::kSmallPlane},
        {{EntityType::kVehicle, EntityType::kPlane, UnitType::kLargeReconPlane}, PilotRocketAttack::kLargePlane},
        {{EntityType::kVehicle, UnitType::kLandFort}, PilotRocketAttack::kGroundBase},
        {{EntityType::kVehicle, UnitType::kShipyard}, PilotRocketAttack::kGroundBase},
    };
    for (const auto& row : classes) {
        KindTarget target({0.0f, 0.0f, 0.0f}, row.kinds);
        EXPECT_EQ(PilotRocketAttack::TargetClassOf(&target), row.targetClass);
    }
}

TEST_F(PilotRocketAttackTest, RocketsLeaveOneAtATimeNoCloserThanTheShortestDelayAtTheTargetsOwnPoint) {
    auto ship = Ahead(1000.0f);
    attack->SetTarget(ship.get());
    // Steps of 0.06 s against a delay of 0.05, held to 0.08: a launch every other step.
    std::vector<int32_t> fired;
    for (int32_t step = 0; step < 6; ++step) {
        attack->Update(0.06f);
        fired.push_back(launcher.fired);
    }
    EXPECT_EQ(fired, (std::vector<int32_t>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(attack->rocketsLeft, 1);
    EXPECT_EQ(launcher.lastTarget, ship.get());
    EXPECT_FLOAT_EQ(launcher.lastHoming, 0.3f);
    EXPECT_FLOAT_EQ(launcher.lastAim.z, 1000.0f);
    // A dead target is let go.
    ship->deadMeat = true;
    attack->Update(0.06f);
    EXPECT_EQ(attack->Target(), nullptr);
    EXPECT_EQ(launcher.fired, 3);
}

TEST_F(PilotRocketAttackTest, TheReachTheTimeOfFlightAndTheMissAngleHoldTheLaunch) {
    const struct {
        const char* what;
        float distance;
        float miss;
        int32_t rocketsLeft;
        std::vector<int32_t> kinds;
        bool launched;
        float angle = 0.01f;
    } rows[] = {
        // A cruiser's reach is 1400 m, a carrier's 2000 m.
        {"cruiser beyond reach", 1500.0f, 0.0f, 4, kCruiser, false},
        {"carrier within reach", 1500.0f, 0.0f, 4, kCarrier, true},
        // 60 m is 0.2 s of flight: too close; 90 m (0.3 s) is not.
        {"too close", 60.0f, 0.0f, 4, kCruiser, false},
        {"just far enough", 90.0f, 0.0f, 4, kCruiser, true},
        // Within 5 m of the flight line the angle does not count.
        {"4.9 m off", 1000.0f, 4.9f, 4, kCruiser, true, 0.001f},
        {"6 m off", 1000.0f, 6.0f, 4, kCruiser, false, 0.001f},
        // 12 m off at 1000 m: 0.012 with a full salvo, 12 x 0.745 / 1000 = 0.0089 with one rocket left.
        {"12 m off, full salvo", 1000.0f, 12.0f, 4, kCruiser, false},
        {"12 m off, last rocket", 1000.0f, 12.0f, 1, kCruiser, true},
        // Behind the plane nothing leaves.
        {"behind", -500.0f, 0.0f, 4, kCruiser, false},
    };
    for (const auto& row : rows) {
        skill.rocketUse[PilotRocketAttack::kShipClass].attackAngle = row.angle;
        auto ship = Ahead(row.distance, row.miss, row.kinds);
        attack->SetTarget(ship.get());
        // Past the roll: a salvo runs with the rockets left.
        attack->checkTimer = 5.0f;
        attack->shotTimer = -1.0f;
        attack->targetClass = PilotRocketAttack::kShipClass;
        attack->rocketsLeft = row.rocketsLeft;
        const int32_t before = launcher.fired;
        attack->Update(0.01f);
        EXPECT_EQ(launcher.fired - before, row.launched ? 1 : 0) << row.what;
        attack->SetTarget(nullptr);
    }
}

TEST_F(PilotRocketAttackTest, AGroundedPlaneOrOneWithoutASkillRecordFiresNothing) {
    auto ship = Ahead(1000.0f);
    attack->SetTarget(ship.get());
    plane->active = false;
    attack->Update(0.1f);
    EXPECT_EQ(launcher.fired, 0);
    EXPECT_FLOAT_EQ(attack->checkTimer, -1.0f);
    plane->active = true;
    attack->skill = nullptr;
    attack->Update(0.1f);
    EXPECT_EQ(launcher.fired, 0);
    EXPECT_EQ(attack->rocketsLeft, 0);
}

TEST_F(PilotRocketAttackTest, TheRocketsAreAimedWhereTheTargetWillBeAfterTheirTimeOfFlight) {
    // A cruiser crossing at 100 m/s, 900 m ahead, miss angle 0.05. From 300 m to the left it is
    // 948.7 m away, 3.162 s of flight, which carry it to 16.2 m right of the nose: 16.2 / 900.1 =
    // 0.018 fires. From dead ahead 3 s carry it 300 m to the right: 300 / 948.7 = 0.32 does not.
    skill.rocketUse[PilotRocketAttack::kShipClass].attackAngle = 0.05f;
    const struct {
        float startX;
        bool launched;
    } rows[] = {{-300.0f, true}, {0.0f, false}};
    for (const auto& row : rows) {
        auto ship = Ahead(900.0f, row.startX);
        ship->velocity = {100.0f, 0.0f, 0.0f};
        attack->SetTarget(ship.get());
        attack->checkTimer = 5.0f;
        attack->shotTimer = -1.0f;
        attack->targetClass = PilotRocketAttack::kShipClass;
        attack->rocketsLeft = 4;
        const int32_t before = launcher.fired;
        attack->Update(0.01f);
        EXPECT_EQ(launcher.fired - before, row.launched ? 1 : 0) << row.startX;
        attack->SetTarget(nullptr);
    }
}
