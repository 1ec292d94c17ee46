// The manoeuvre end conditions against a plane placed and turned by hand, their behaviour once the
// plane is gone, and the rocket aiming's target.
#include "units/air/bot/BotCondition.h"

#include "world/update/WorldClock.h"
#include "core/math/Matrix4.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptValue.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class KindEntity : public SEntity {
public:
    explicit KindEntity(int32_t kind) : kind(kind) {}
    bool IsType(int32_t code) const override { return code == 0 || code == kind; }

private:
    int32_t kind;
};

// A plane at the position whose nose points along the compass heading.
std::unique_ptr<SEntity> PlaneAt(const cVector3& position, float heading) {
    auto plane = std::make_unique<KindEntity>(EntityType::kPlane);
    cMatrix4 frame;
    MatrixFromAngles(frame, position, {heading, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    plane->SetLocalMatrix(frame);
    return plane;
}

} // namespace

TEST(BotCondition, TurnAwayIsOverOncePointLiesMoreThan45DegreesOffTheNose) {
    // The plane at (100, 50, 100) flying east (heading 90 degrees): its nose is +x, its right -z.
    std::unique_ptr<SEntity> plane = PlaneAt({100.0f, 50.0f, 100.0f}, 1.5707964f);
    const struct {
        cVector3 point;
        bool over;
    } cases[] = {
        {{300.0f, 50.0f, 100.0f}, false},  // dead ahead
        {{300.0f, 900.0f, 160.0f}, false}, // 17 degrees off, far above: heights do not count
        {{200.0f, 50.0f, 198.0f}, false},  // just inside 45 degrees
        {{200.0f, 50.0f, 202.0f}, true},   // just outside
        {{200.0f, 50.0f, -2.0f}, true},    // just outside on the other side
        {{50.0f, 50.0f, 100.0f}, true},    // behind
        {{100.0f, 400.0f, 100.0f}, false}, // straight above: no horizontal part
    };
    for (const auto& c : cases) {
        BotTurnAwayCondition condition(plane.get(), c.point.x, c.point.y, c.point.z);
        EXPECT_EQ(condition.Test(), c.over) << c.point.x << " " << c.point.y << " " << c.point.z;
        EXPECT_STREQ(condition.TypeName(), "turnAway");
    }
}

TEST(BotCondition, FarAwayMeasuresFlatFromThePoint) {
    std::unique_ptr<SEntity> plane = PlaneAt({60.0f, 800.0f, 80.0f}, 0.0f);
    const struct {
        cVector3 point;
        float distance;
        bool over;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, 100.0f, true},    // exactly the distance counts
        {{0.0f, 800.0f, 0.0f}, 101.0f, false}, // just short
        {{60.0f, 0.0f, 80.0f}, 0.0f, true},    // distance 0: over at once
        // The far-away point that the go-away state uses is -d from the plane.
        {{-40.0f, 800.0f, 80.0f}, 100.0f, true},
        // A distance of -d is the distance d.
        {{0.0f, 800.0f, 0.0f}, -100.0f, true},
        {{0.0f, 800.0f, 0.0f}, -101.0f, false},
        // Straight above the point: no horizontal distance.
        {{60.0f, 0.0f, 80.0f}, 1.0f, false},
    };
    for (const auto& c : cases) {
        BotFarAwayCondition condition(plane.get(), c.point, c.distance);
        EXPECT_EQ(condition.Test(), c.over) << c.point.x << " " << c.distance;
        EXPECT_FLOAT_EQ(condition.Dist2(), c.distance * c.distance);
        EXPECT_STREQ(condition.TypeName(), "farAway");
    }
    // The plane moves on: the condition follows its present position.
    BotFarAwayCondition condition(plane.get(), {60.0f, 0.0f, 0.0f}, 100.0f);
    EXPECT_FALSE(condition.Test());
    cMatrix4 moved = plane->localMatrix;
    moved.SetTranslation({60.0f, 800.0f, 100.0f});
    plane->SetLocalMatrix(moved);
    EXPECT_TRUE(condition.Test());
}

TEST(BotCondition, AConditionWhosePlaneIsGoneEndsItsManoeuvre) {
    std::unique_ptr<SEntity> plane = PlaneAt({0.0f, 100.0f, 0.0f}, 0.0f);
    BotTurnAwayCondition turn(plane.get(), 0.0f, 100.0f, 500.0f);
    BotFarAwayCondition far(plane.get(), {0.0f, 0.0f, 0.0f}, 1000.0f);
    EXPECT_FALSE(turn.Test());
    EXPECT_FALSE(far.Test());
    // The removal tells the links; the deletion follows.
    plane->NotifyRemoved();
    plane.reset();
    EXPECT_EQ(turn.Entity(), nullptr);
    EXPECT_TRUE(turn.Test());
    EXPECT_TRUE(far.Test());
    // No entity from the start (a restored condition before its load).
    BotFarAwayCondition none(nullptr, {}, 0.0f);
    EXPECT_TRUE(none.Test());
}

TEST(BotCondition, TurnToTestsTheWrappedAngleFromTheNose) {
    // Heading -3.1 (almost due south, from the west side).
    std::unique_ptr<SEntity> plane = PlaneAt({0.0f, 100.0f, 0.0f}, -3.1f);
    const struct {
        float heading, angle;
        bool over;
    } headings[] = {
        {3.1f, 0.1f, true},  // 0.083 apart across the wrap
        {3.1f, 0.08f, false},
        {-3.0f, 0.05f, false},
    };
    for (const auto& c : headings)
        EXPECT_EQ(TurnToHeadingCondition(plane.get(), c.heading, c.angle).Test(), c.over) << c.heading << " " << c.angle;
    // A point to the south-south-east lies 0.2 off the nose.
    const float bearing = -3.1f + 0.2f;
    const cVector3 point{100.0f * std::sin(bearing), 100.0f, 100.0f * std::cos(bearing)};
    EXPECT_TRUE(TurnToCondition(plane.get(), point, 0.25f).Test());
    EXPECT_FALSE(TurnToCondition(plane.get(), point, 0.15f).Test());
}

TEST(BotCondition, TimedConditionsEndByTimeOrByWhatTheyWrap) {
    SetWorldTime(10.0f);
    std::unique_ptr<SEntity> plane = PlaneAt({0.0f, 100.0f, 0.0f}, 0.0f);
    SimpleTimedCondition simple(2.0f);
    TimedCondition bare(nullptr, 2.0f);
    TimedCondition wrapped(std::make_unique<BotFarAwayCondition>(plane.get(), cVector3{}, 50.0f), 2.0f);
    EXPECT_FALSE(simple.Test());
    EXPECT_FALSE(bare.Test());
    EXPECT_FALSE(wrapped.Test());
    cMatrix4 moved = plane->localMatrix;
    moved.SetTranslation({0.0f, 100.0f, 60.0f});
    plane->SetLocalMatrix(moved);
    EXPECT_TRUE(wrapped.Test());
    SetWorldTime(12.0f);
    EXPECT_FALSE(simple.Test());
    SetWorldTime(12.05f);
    EXPECT_TRUE(simple.Test());
    EXPECT_TRUE(bare.Test());
    SetWorldTime(0.0f);
}

TEST(BotCondition, SavedTypesAreRecognisedWithoutRegardToCase) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBaseTable));
    ASSERT_EQ(context.DoString("C = { {type = 'FARAWAY', dist2 = 4}, {type = 'turnaway'}, {type = 'SimpleTimed'},"
                               " {type = 'TURNTOHDG'}, {type = 'turnTo'}, {type = 'Timed'},"
                               " {type = 'entity'}, {type = 'entityPair'}, {type = 'bogus'}, {}, 'text'}"),
              0);
    const char* expected[] = {"farAway", "turnAway", "simpletimed", "turnToHdg", "turnTo", "timed",
                              nullptr,   nullptr,    nullptr,       nullptr,     nullptr};
    cScriptTableReader reader(context.Globals().Field("C"));
    for (int32_t i = 0; i < 11; ++i) {
        reader.EnterTable(cPropertyKey::Index(i + 1));
        std::unique_ptr<BotCondition> condition = CreateBotCondition(reader);
        reader.LeaveTable();
        if (!expected[i]) {
            EXPECT_EQ(condition, nullptr) << i;
            continue;
        }
        ASSERT_NE(condition, nullptr) << i;
        EXPECT_STREQ(condition->TypeName(), expected[i]);
    }
    context.Close();
}
