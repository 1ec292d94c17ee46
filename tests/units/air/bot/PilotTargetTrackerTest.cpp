// The point a plane's attack flies at: picked by the target in its own frame, carried with the
// target's turn and motion, led by a travel time, looked at again about every two seconds, frozen
// when the target dies or goes away, and saved with its command.
#include "units/air/bot/PilotBotFixture.h"

#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "units/air/bot/PilotTargetTracker.h"
#include "world/entity/AimPointSource.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A ship-like target turned a quarter to the east (its +z runs along world +x) at (100, 5, 200):
// a point (x, y, z) of its own lies at (100 + z, 5 + y, 200 - x). It answers the point it is
// told to, counts its picks, and moves 10 m/s along world +x.
class PickingTarget : public SEntity, public cAimPointSource {
public:
    explicit PickingTarget(int32_t kind) : kind(kind) {
        cMatrix4 m;
        m.SetAxis(0, {0.0f, 0.0f, -1.0f});
        m.SetAxis(1, {0.0f, 1.0f, 0.0f});
        m.SetAxis(2, {1.0f, 0.0f, 0.0f});
        m.SetTranslation({100.0f, 5.0f, 200.0f});
        SetLocalMatrix(m);
        active = true;
    }
    bool IsType(int32_t code) const override {
        return code == 0 || code == EntityType::kNetEntity || (kind == EntityType::kVehicle && code == kind);
    }
    cVector3 PickAimPoint(const cVector3& precision, const cVector3&, float, float, float, float) override {
        ++picks;
        seenPrecision = precision;
        return next;
    }
    bool IsAimPointValid(const cVector3&) override { return valid; }
    void PredictPosition(cVector3& out, float seconds) override {
        out = GetWorldPosition() + cVector3{10.0f * seconds, 0.0f, 0.0f};
    }

    int32_t kind;
    cVector3 next{10.0f, 2.0f, 4.0f};
    cVector3 seenPrecision{};
    bool valid = true;
    int32_t picks = 0;
};

void ExpectNear(const cVector3& a, const cVector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

} // namespace

TEST(PilotTargetTracker, TheTargetsOwnPointIsCarriedIntoTheWorldWithTheErrorAndTheLead) {
    PickingTarget ship(EntityType::kVehicle);
    PilotTargetTracker tracker(&ship);
    ASSERT_TRUE(tracker.HasTarget());
    EXPECT_EQ(tracker.Target(), &ship);
    EXPECT_EQ(tracker.Vehicle(), &ship);
    EXPECT_EQ(ship.picks, 1);
    ExpectNear(ship.seenPrecision, {0.9f, 0.5f, 0.9f}, "the default precision reaches the picker");
    // (10, 2, 4) of the ship's own: (104, 7, 190).
    ExpectNear(tracker.AimPoint(), {104.0f, 7.0f, 190.0f}, "picked point");
    // An error joins the next pick at once, timer or not.
    tracker.SetError({0.0f, 0.0f, 6.0f});
    tracker.Update(0.0f);
    EXPECT_EQ(ship.picks, 2);
    ExpectNear(tracker.AimPoint(), {110.0f, 7.0f, 190.0f}, "point with error");
    // A lead of 3 s adds the 30 m the ship runs east; none or a negative one adds nothing.
    const struct {
        float time;
        float x;
    } leads[] = {{3.0f, 140.0f}, {0.0f, 110.0f}, {-2.0f, 110.0f}};
    for (const auto& lead : leads) {
        tracker.projectionTime = lead.time;
        tracker.Update(0.0f);
        EXPECT_NEAR(tracker.AimPoint().x, lead.x, 1e-3f) << lead.time;
    }
    EXPECT_EQ(ship.picks, 2);
}

TEST(PilotTargetTracker, ThePointIsLookedAtAgainOnlyAfterTwoSecondsAndOnlyWhenTheTargetRefusesIt) {
    PickingTarget ship(EntityType::kVehicle);
    PilotTargetTracker tracker(&ship);
    const float timer = tracker.RepickTimer();
    ASSERT_GE(timer, 0.0f);
    ASSERT_LE(timer, 2.0f);
    // Still usable: the check passes without a pick, and the new timer lies in -0.5..0.5.
    tracker.Update(2.01f - timer);
    EXPECT_EQ(ship.picks, 1);
    EXPECT_GE(tracker.RepickTimer(), -0.5f);
    EXPECT_LE(tracker.RepickTimer(), 0.5f);
    // Refused, but the timer has not run out: no pick.
    ship.valid = false;
    ship.next = {0.0f, 0.0f, -20.0f};
    tracker.Update(1.0f);
    EXPECT_EQ(ship.picks, 1);
    tracker.Update(2.0f);
    EXPECT_EQ(ship.picks, 2);
    ExpectNear(tracker.AimPoint(), {80.0f, 5.0f, 200.0f}, "re-picked point");
}

TEST(PilotTargetTracker, ADeadVehicleFreezesThePointAndARemovedTargetEndsTheTrack) {
    {
        PickingTarget ship(EntityType::kVehicle);
        PilotTargetTracker tracker(&ship);
        ship.deadMeat = true;
        tracker.Update(0.1f);
        EXPECT_EQ(tracker.Target(), nullptr);
        EXPECT_EQ(tracker.Vehicle(), nullptr);
        // The command flies on at the frozen point.
        EXPECT_TRUE(tracker.HasTarget());
        ExpectNear(tracker.AimPoint(), {104.0f, 7.0f, 190.0f}, "frozen");
        ship.SetLocalMatrix(cMatrix4{});
        tracker.Update(0.1f);
        ExpectNear(tracker.AimPoint(), {104.0f, 7.0f, 190.0f}, "still frozen");
    }
    // A target that is no vehicle is never frozen by the dead test; its removal ends the track.
    auto fixed = std::make_unique<PickingTarget>(EntityType::kNetEntity);
    PilotTargetTracker tracker(fixed.get());
    EXPECT_EQ(tracker.Vehicle(), nullptr);
    fixed->deadMeat = true;
    tracker.Update(0.1f);
    EXPECT_EQ(tracker.Target(), fixed.get());
    fixed->NotifyRemoved();
    fixed.reset();
    EXPECT_EQ(tracker.Target(), nullptr);
    EXPECT_FALSE(tracker.HasTarget());
    ExpectNear(tracker.AimPoint(), {104.0f, 7.0f, 190.0f}, "left where the target was");
    tracker.Update(0.1f);
}

TEST(PilotTargetTracker, WithoutAnEntityThereIsNoTargetAndChangingToTheSameTargetPicksNothing) {
    PilotTargetTracker none;
    EXPECT_FALSE(none.HasTarget());
    none.Update(3.0f);
    ExpectNear(none.AimPoint(), {}, "no point");
    PickingTarget ship(EntityType::kVehicle);
    none.ChangeTarget(&ship);
    none.ChangeTarget(&ship);
    EXPECT_EQ(ship.picks, 1);
    none.SetTarget(nullptr);
    EXPECT_FALSE(none.HasTarget());
    EXPECT_EQ(none.Target(), nullptr);
}

class PilotTargetTrackerSaveTest : public PilotBotTest {};

TEST_F(PilotTargetTrackerSaveTest, TheSavedKeysBringTheTrackBackAndAVehicleThatIsGoneLeavesNoTarget) {
    MPlane* target = AddFighter({0.0f, 500.0f, 1000.0f});
    PilotTargetTracker tracker(target);
    tracker.precision = {0.5f, 0.25f, 0.75f};
    tracker.bulletHint = {1.0f, 2.0f, 3.0f};
    tracker.SetError({0.0f, 0.0f, 8.0f});
    tracker.projectionTime = 1.5f;
    ASSERT_EQ(context.DoString("Saved = {}"), 0);
    {
        cScriptTableWriter writer(context.Globals().Field("Saved"));
        tracker.Save(writer);
    }
    ASSERT_EQ(context.DoString("assert(Saved.projtime == 1.5 and Saved.vehicle ~= nil and Saved.error ~= nil "
                               "and Saved.precision ~= nil and Saved.bullpos ~= nil)"),
              0);
    PilotTargetTracker loaded;
    {
        cScriptTableReader reader(context.Globals().Field("Saved"));
        loaded.Load(reader);
    }
    EXPECT_EQ(loaded.Target(), target);
    EXPECT_EQ(loaded.Vehicle(), target);
    EXPECT_TRUE(loaded.HasTarget());
    EXPECT_FLOAT_EQ(loaded.projectionTime, 1.5f);
    ExpectNear(loaded.precision, {0.5f, 0.25f, 0.75f}, "precision");
    ExpectNear(loaded.bulletHint, {1.0f, 2.0f, 3.0f}, "bullet hint");
    ExpectNear(loaded.Error(), {0.0f, 0.0f, 8.0f}, "error");
    // A fighter's point is its origin: the error is all the offset there is.
    ExpectNear(loaded.Offset(), {0.0f, 0.0f, 8.0f}, "offset");
    EXPECT_FLOAT_EQ(loaded.selector, -1.0f);
    // The saved vehicle is gone: no target, the error and precision kept.
    ASSERT_EQ(context.DoString("Saved.vehicle = nil"), 0);
    PilotTargetTracker orphan;
    {
        cScriptTableReader reader(context.Globals().Field("Saved"));
        orphan.Load(reader);
    }
    EXPECT_FALSE(orphan.HasTarget());
    EXPECT_EQ(orphan.Target(), nullptr);
    ExpectNear(orphan.Error(), {0.0f, 0.0f, 8.0f}, "error kept");
    ExpectNear(orphan.precision, {0.5f, 0.25f, 0.75f}, "precision kept");
}
