// The rocket attack's planning: the strike class of a target and the firing distance it picks, the
// approach and too-close distances from the pilot's skill scaled for a fast plane, the dive angle
// and start height drawn for every approach, and the aim point raised by the rocket's ignition drop.
#include "units/air/bot/PilotBotFixture.h"

#include "units/air/PlaneSquadron.h"
#include "units/UnitTypeId.h"
#include "units/air/bot/PilotBotParams.h"
#include "units/air/bot/RocketAttackController.h"
#include "units/air/bot/RocketWeapon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

// An entity of the given unit types at the point.
class TypedTarget : public SEntity {
public:
    TypedTarget(std::initializer_list<int32_t> types, const cVector3& at) : types(types) {
        cMatrix4 m;
        m.SetTranslation(at);
        SetLocalMatrix(m);
    }
    bool IsType(int32_t code) const override {
        if (code == 0) return true;
        for (int32_t type : types)
            if (type == code) return true;
        return false;
    }

private:
    std::vector<int32_t> types;
};

// A launcher whose rockets drop the given height before their motor fires.
class DroppingLauncher : public RocketWeapon {
public:
    explicit DroppingLauncher(float drop) : drop(drop) {}
    float HeightOffset() const override { return drop; }
    float FlightTime(float range) const override { return range / 300.0f; }
    void Launch(SEntity*, const cVector3&, float) override {}
    float drop;
};

class RocketAttackControllerTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        cls.Attach(MakeClass(kFighterKeys));
        plane = CreatePlaneOfKind(VehicleKind::Fighter, 0);
        plane->AttachClass(cls.Get());
        cMatrix4 m;
        m.SetTranslation({0.0f, 500.0f, 0.0f});
        plane->SetLocalMatrix(m);
        skill.strikeGoAwayDistance = 3000.0f;
        skill.strikeFireDist = {400.0f, 700.0f, 1000.0f};
        skill.strikeTooClose = 300.0f;
        skill.strikeAttackAngle = 0.5f;
        skill.strikeTargetPrec = 0.25f;
        skill.strikeSectionDamageChance = 0.4f;
        skill.strikeEngineRoomWeight = 2.0f;
        skill.strikeMagazineWeight = 3.0f;
        skill.strikeFueltankWeight = 4.0f;
        params.attackDist = 2000.0f;
        params.cruisingAlt = 300.0f;
        params.travelSpeed = 100.0f;
    }

    cRefPtr<MPlaneClass> cls;
    std::unique_ptr<MPlane> plane;
    PilotBotParams skill;
    RocketAttackParams params;
};

} // namespace

TEST_F(RocketAttackControllerTest, TheStrikeClassPicksTheFiringDistance) {
    const struct {
        std::initializer_list<int32_t> types;
        int32_t strikeClass;
    } cases[] = {
        {{UnitType::kShip, UnitType::kBattleship}, 0},
        {{UnitType::kShip, UnitType::kMothership}, 0},
        {{UnitType::kShip, UnitType::kCruiser}, 1},
        {{UnitType::kShip, UnitType::kCargo}, 1},
        {{UnitType::kShip, UnitType::kDestroyer}, 2},
        {{UnitType::kShip, UnitType::kSubmarine}, 2},
        // A battleship's number on something that is no ship counts for nothing.
        {{UnitType::kBattleship}, 2},
        {{UnitType::kLandFort}, 2},
    };
    for (const auto& c : cases) {
        TypedTarget target(c.types, {0.0f, 0.0f, 3000.0f});
        EXPECT_EQ(GetStrikeTargetClass(&target), c.strikeClass);
        const float fireDist = skill.strikeFireDist[static_cast<size_t>(c.strikeClass)];
        for (float scale : {1.0f, 2.0f}) {
            params.speedScale = scale;
            RocketAttackController controller(plane.get(), &target, params, &skill);
            EXPECT_GE(controller.fireDistance, scale * 0.9f * fireDist - 0.01f) << c.strikeClass;
            EXPECT_LE(controller.fireDistance, scale * 1.1f * fireDist + 0.01f) << c.strikeClass;
            EXPECT_FLOAT_EQ(controller.tooCloseDistance, scale * 300.0f);
        }
    }
    EXPECT_EQ(GetStrikeTargetClass(nullptr), 2);
}

TEST_F(RocketAttackControllerTest, TheApproachDistanceIsTheDrawnGoAwayDistanceCappedAtFourFifthsOfTheAttackDistance) {
    TypedTarget ship({UnitType::kShip}, {0.0f, 0.0f, 3000.0f});
    // 0.8 x 2000 = 1600 lies below the least draw 0.9 x 3000: always the cap.
    for (int i = 0; i < 20; ++i)
        EXPECT_FLOAT_EQ(RocketAttackController(plane.get(), &ship, params, &skill).approachDistance, 1600.0f);
    params.speedScale = 1.5f;
    EXPECT_FLOAT_EQ(RocketAttackController(plane.get(), &ship, params, &skill).approachDistance, 2400.0f);
    // Under the cap the draw itself: 0.9 to 1.05 times 1000.
    skill.strikeGoAwayDistance = 1000.0f;
    params.speedScale = 1.0f;
    for (int i = 0; i < 20; ++i) {
        const RocketAttackController controller(plane.get(), &ship, params, &skill);
        EXPECT_GE(controller.approachDistance, 900.0f - 0.01f);
        EXPECT_LE(controller.approachDistance, 1050.0f + 0.01f);
        EXPECT_EQ(controller.attackTimer, 3600.0f);
        EXPECT_FALSE(controller.inRange);
        EXPECT_LE(controller.checkTimer, 0.0f);
        EXPECT_GE(controller.checkTimer, -1.0f);
    }
}

TEST_F(RocketAttackControllerTest, TheDiveAngleIsTheSmallerOfTheSkillsAndTheLineDownFromTheAttackAltitude) {
    TypedTarget ship({UnitType::kShip}, {0.0f, 0.0f, 3000.0f});
    // An approach distance of exactly 1000: the cap of 0.8 x 1250.
    params.attackDist = 1250.0f;
    const float line = std::atan2(300.0f, 1000.0f); // 0.2915
    // Without a squadron the attack altitude is "CruisingAlt"; in one, the squadron's own.
    MPlaneSquadron squadron;
    squadron.SetPlaneClass(cls.Get());
    squadron.attackAltitude = 300.0f;
    params.cruisingAlt = 600.0f;
    auto other = CreatePlaneOfKind(VehicleKind::Fighter, 0);
    other->AttachClass(cls.Get());
    ASSERT_TRUE(squadron.AddPlane(other.get(), 0));
    const struct {
        MPlane* flown;
        float cruisingAlt;
        float skillAngle;
        float planned;
    } cases[] = {
        {plane.get(), 300.0f, 0.5f, line}, // the line is the flatter
        {plane.get(), 300.0f, 0.2f, 0.2f}, // the skill's angle is
        {other.get(), 900.0f, 0.5f, line}, // the squadron's 300, not "CruisingAlt"
    };
    for (const auto& c : cases) {
        params.cruisingAlt = c.cruisingAlt;
        skill.strikeAttackAngle = c.skillAngle;
        RocketAttackController controller(c.flown, &ship, params, &skill);
        ASSERT_FLOAT_EQ(controller.approachDistance, 1000.0f);
        for (int i = 0; i < 20; ++i) {
            controller.PlanAttack();
            EXPECT_GE(controller.attackAngle, 0.8f * c.planned - 1e-5f);
            EXPECT_LE(controller.attackAngle, 1.2f * c.planned + 1e-5f);
            EXPECT_FLOAT_EQ(controller.attackSlope, std::tan(controller.attackAngle));
            EXPECT_GE(controller.startAltitude, controller.attackSlope * 1000.0f - 10.0f - 1e-3f);
            EXPECT_LE(controller.startAltitude, controller.attackSlope * 1000.0f + 40.0f + 1e-3f);
        }
    }
}

TEST_F(RocketAttackControllerTest, EveryApproachDrawsAgainAndAimsWithThePilotsStrikePrecision) {
    TypedTarget ship({UnitType::kShip}, {0.0f, 0.0f, 3000.0f});
    RocketAttackController controller(plane.get(), &ship, params, &skill);
    controller.BeginApproach();
    const float angle = controller.attackAngle;
    const float height = controller.startAltitude;
    const float speed = controller.approachSpeed;
    EXPECT_GE(speed, 80.0f);
    EXPECT_LE(speed, 110.0f);
    EXPECT_EQ(controller.targetLock.precision.x, 0.25f);
    EXPECT_EQ(controller.targetLock.precision.y, 0.25f);
    EXPECT_EQ(controller.targetLock.precision.z, 0.25f);
    EXPECT_EQ(controller.targetLock.selector, 0.4f);
    EXPECT_EQ(controller.targetLock.weights[0], 2.0f);
    EXPECT_EQ(controller.targetLock.weights[1], 3.0f);
    EXPECT_EQ(controller.targetLock.weights[2], 4.0f);
    EXPECT_FALSE(controller.targetLock.RepickPending());
    controller.BeginApproach();
    EXPECT_NE(controller.attackAngle, angle);
    EXPECT_NE(controller.startAltitude, height);
    EXPECT_NE(controller.approachSpeed, speed);
}

TEST_F(RocketAttackControllerTest, TheTargetPositionIsRaisedByTheIgnitionDropOfTheRocketToCome) {
    TypedTarget ship({UnitType::kShip}, {100.0f, 2.0f, 3000.0f});
    RocketAttackController controller(plane.get(), &ship, params, &skill);
    controller.Update(0.1f, &ship, false);
    EXPECT_FLOAT_EQ(controller.GetTargetPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(controller.horizontalDistance, std::sqrt(100.0f * 100.0f + 3000.0f * 3000.0f));
    DroppingLauncher launcher(2.4525f);
    controller.currentRocket = &launcher;
    controller.Update(0.1f, &ship, false);
    EXPECT_FLOAT_EQ(controller.GetTargetPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(controller.GetTargetPosition().y, 4.4525f);
    EXPECT_FLOAT_EQ(controller.aimPoint.y, 4.4525f);
    EXPECT_NEAR(controller.attackTimer, 3600.2f, 1e-3f);
}
