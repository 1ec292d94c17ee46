// Bombs: the release from a carrier (a fast plane's drop, a parked carrier, the spread), the fall
// with gravity, drift and the nose following it, the hit-test delay, the time-out on the host but
// not on a client, the creation message with its late and early ticks (and hostile ones), the
// kill message's impact kinds, and the "_bomb" save table.
#include "units/weapons/BombEntity.h"

#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "core/RefCounted.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/WeaponMsgs.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableWriter.h"
#include "support/GameScript.h"
#include "support/LuaState.h"
#include "units/net/NetEntityFactory.h"
#include "units/weapons/BulletClassRegistry.h"
#include "units/weapons/ProjectileSegment.h"
#include "app/ClassTableSteps.h"
#include "world/entity/Entity.h"
#include "support/QuietEffectDef.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kStep = 0.05f;

// A carrier of the kind (15 a plane, else a ship) moving at a fixed velocity.
class Carrier : public SEntity {
public:
    Carrier(int32_t kind, const cVector3& speed) : kind(kind), speed(speed) {
        cMatrix4 at;
        at.SetTranslation({0.0f, 200.0f, 0.0f});
        SetLocalMatrix(at);
    }
    bool IsType(int32_t code) const override { return code == 0 || code == kind || code == EntityType::kVehicle; }
    void GetVelocity(cVector3& out) override { out = speed; }

private:
    int32_t kind;
    cVector3 speed;
};

std::unique_ptr<MBomb> MakeClass(bool noGravity = false, float flyTime = 30.0f) {
    auto cls = std::make_unique<MBomb>(3, cString("Bomb 250kg"));
    cls->noGravity = noGravity;
    cls->flyTime = flyTime;
    return cls;
}

// A bomb of the class hanging under the carrier 2 m below it, its nose along the world's z.
std::unique_ptr<MBombEntity> Hang(MBomb& cls, SEntity& carrier) {
    auto bomb = std::make_unique<MBombEntity>();
    bomb->bulletClass = &cls;
    cMatrix4 under;
    under.SetTranslation({0.0f, -2.0f, 0.0f});
    bomb->AddToScene(&carrier, nullptr, under);
    // As a platform hangs it: the step starts from where it hangs.
    bomb->storedMatrix = bomb->GetWorldMatrix();
    bomb->part.lastPosition = bomb->part.previousPosition = bomb->GetWorldPosition();
    return bomb;
}

// One world step of the bomb: move, store, advance.
void Step(MBombEntity& bomb, ProjectileScene& scene) {
    bomb.Move(kStep);
    bomb.StorePrevious();
    bomb.AdvanceIn(kStep, scene);
}

void ExpectNear(const cVector3& got, const cVector3& want, float tolerance, const char* what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
    EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

} // namespace

TEST(BombEntity, TheReleaseTakesTheCarriersVelocity) {
    const struct {
        const char* what;
        int32_t kind;
        cVector3 carrier;
        cVector3 spread;
        cVector3 velocity;
        cVector3 forward;
    } cases[] = {
        // A plane above 5 km/h drops its bomb 3 m/s down, the nose along that path.
        {"level plane", EntityType::kPlane, {100.0f, 0.0f, 0.0f}, {1, 1, 1}, {100.0f, -3.0f, 0.0f},
         {0.99955f, -0.029986f, 0.0f}},
        // At 5 km/h or less (hovering, parked) the carrier's velocity is kept exactly, and the nose.
        {"slow plane", EntityType::kPlane, {1.3f, 0.0f, 0.0f}, {1, 1, 1}, {1.3f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        {"parked plane", EntityType::kPlane, {0.0f, 0.0f, 0.0f}, {1, 1, 1}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        // Any other carrier gives its velocity unchanged, however fast.
        {"ship", 7, {0.0f, 0.0f, 10.0f}, {1, 1, 1}, {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 1.0f}},
        // A spread turns the speed onto right, up and forward by its parts.
        {"ship, spread", 7, {0.0f, 0.0f, 10.0f}, {0.5f, -0.5f, 1.0f}, {5.0f, -5.0f, 10.0f}, {0.0f, 0.0f, 1.0f}},
    };
    for (const auto& c : cases) {
        auto cls = MakeClass();
        Carrier carrier(c.kind, c.carrier);
        std::unique_ptr<MBombEntity> bomb = Hang(*cls, carrier);
        EXPECT_FALSE(bomb->IsFlying()) << c.what;
        bomb->part.Release(c.spread, {2.0f, 7.0f, -1.0f});
        EXPECT_TRUE(bomb->IsFlying()) << c.what;
        EXPECT_EQ(bomb->parent, nullptr) << c.what;
        ExpectNear(bomb->part.velocity, c.velocity, 1e-4f, c.what);
        ExpectNear(bomb->localMatrix.Axis(2), c.forward, 1e-4f, c.what);
        // It leaves where it hung; the drift is the deviation's horizontal part.
        ExpectNear(bomb->GetWorldPosition(), {0.0f, 198.0f, 0.0f}, 1e-4f, c.what);
        ExpectNear(bomb->part.releaseError, {2.0f, 0.0f, -1.0f}, 0.0f, c.what);
        ExpectNear(bomb->part.lastPosition, {0.0f, 198.0f, 0.0f}, 1e-4f, c.what);
        EXPECT_FALSE(bomb->part.IsUnderWater()) << c.what;
    }
}

TEST(BombEntity, AFallingBombTakesGravityAndDriftAndItsNoseFollows) {
    auto cls = MakeClass();
    Carrier plane(EntityType::kPlane, {100.0f, 0.0f, 0.0f});
    std::unique_ptr<MBombEntity> bomb = Hang(*cls, plane);
    bomb->part.Release({1, 1, 1}, {2.0f, 0.0f, -1.0f});
    ProjectileScene scene;
    Step(*bomb, scene);
    // The move ran on the release velocity from the release point; the advance then took one step
    // of gravity and drift.
    ExpectNear(bomb->GetWorldPosition(), {5.0f, 198.0f - 0.15f, 0.0f}, 1e-3f, "position");
    ExpectNear(bomb->part.velocity, {100.1f, -3.0f - 0.4905f, -0.05f}, 1e-4f, "velocity");
    // Nose: 0.9 of the old vertical part and 0.1 of the fall's slope.
    const float oldY = -3.0f / std::sqrt(100.0f * 100.0f + 9.0f);
    const float slope = -3.4905f / std::sqrt(100.1f * 100.1f + 3.4905f * 3.4905f + 0.05f * 0.05f);
    EXPECT_NEAR(bomb->localMatrix.Axis(2).y, 0.9f * oldY + 0.1f * slope, 1e-5f);
    // The next move starts from where this one ended.
    Step(*bomb, scene);
    EXPECT_NEAR(bomb->GetWorldPosition().x, 5.0f + 100.1f * kStep, 1e-3f);
    EXPECT_NEAR(bomb->GetWorldPosition().y, 198.0f - 0.15f - 3.4905f * kStep, 1e-3f);
}

// The plane that dropped a bomb is its collision owner for 3 s of class time: 59 steps (2.95 s)
// keep it, by the 61st step the bomb may hit it.
TEST(BombEntity, TheDroppingPlaneCannotBeHitForThreeSeconds) {
    auto cls = MakeClass(true);
    Carrier plane(EntityType::kPlane, {100.0f, 0.0f, 0.0f});
    std::unique_ptr<MBombEntity> bomb = Hang(*cls, plane);
    bomb->part.Release({1, 1, 1}, {});
    bomb->part.SetOwner(&plane);
    ASSERT_EQ(bomb->part.CollisionOwner(), &plane);
    ProjectileScene scene;
    for (int32_t i = 0; i < 59; ++i)
        Step(*bomb, scene);
    EXPECT_EQ(bomb->part.CollisionOwner(), &plane);
    EXPECT_NEAR(bomb->part.ownerTime, 0.05f, 1e-4f);
    Step(*bomb, scene);
    Step(*bomb, scene);
    EXPECT_EQ(bomb->part.CollisionOwner(), nullptr);
    // The owner stays credited with the hits.
    EXPECT_EQ(bomb->part.Owner(), &plane);
}

// Released in the air, a bomb's trail runs and its water trail stands stopped, at a thirtieth of
// its rate (a torpedo's rate follows its class's trail scale instead).
TEST(BombEntity, AReleasedBombsTrailsTakeTheAirAndTheWaterTrailAThirtiethRate) {
    auto cls = MakeClass();
    cRefPtr<cEffectDef> trail, wake;
    trail.Attach(NewQuietEffectDef());
    wake.Attach(NewQuietEffectDef());
    cls->travelEffect = trail.Get();
    cls->waterTravelEffect = wake.Get();
    Carrier plane(EntityType::kPlane, {100.0f, 0.0f, 0.0f});
    std::unique_ptr<MBombEntity> bomb = Hang(*cls, plane);
    bomb->part.Release({1, 1, 1}, {});
    ASSERT_TRUE(bomb->part.Trail() && bomb->part.WaterTrail());
    EXPECT_FALSE(bomb->part.IsUnderWater());
    EXPECT_FALSE(bomb->part.Trail()->stopped);
    EXPECT_TRUE(bomb->part.WaterTrail()->stopped);
    EXPECT_FLOAT_EQ(bomb->part.WaterTrail()->Scale(), 1.0f / 30.0f);
}

TEST(BombEntity, ABombAtRestKeepsAFiniteNose) {
    // Released from a parked carrier: no speed, so no slope to follow.
    for (const bool noGravity : {true, false}) {
        auto cls = MakeClass(noGravity);
        Carrier parked(EntityType::kPlane, {});
        std::unique_ptr<MBombEntity> bomb = Hang(*cls, parked);
        bomb->part.Release({1, 1, 1}, {3.0f, 0.0f, 3.0f});
        ProjectileScene scene;
        Step(*bomb, scene);
        const cVector3 forward = bomb->localMatrix.Axis(2);
        EXPECT_TRUE(std::isfinite(forward.x) && std::isfinite(forward.y) && std::isfinite(forward.z));
        if (noGravity) {
            // Neither gravity nor drift: the bomb stays put with its nose.
            ExpectNear(bomb->part.velocity, {}, 0.0f, "no gravity");
            ExpectNear(forward, {0.0f, 0.0f, 1.0f}, 0.0f, "no gravity");
        } else {
            ExpectNear(bomb->part.velocity, {0.15f, -0.4905f, 0.15f}, 1e-5f, "gravity");
            EXPECT_LT(forward.y, 0.0f);
        }
    }
}

TEST(BombEntity, TheHitTestDelayLetsTheBombPassTheSurface) {
    // A bomb 0.3 m over the sea falling at 10 m/s crosses it in its first step.
    for (const float delay : {-1.0f, 0.1f}) {
        auto cls = MakeClass(true);
        Carrier ship(7, {0.0f, -10.0f, 0.0f});
        std::unique_ptr<MBombEntity> bomb = Hang(*cls, ship);
        cMatrix4 low;
        low.SetTranslation({0.0f, -199.7f, 0.0f});
        bomb->SetLocalMatrix(low);
        bomb->active = true;
        bomb->hitTestDelay = delay;
        bomb->part.Release({1, 1, 1}, {});
        ProjectileScene scene;
        int32_t steps = 0;
        while (steps < 4 && !bomb->ended) {
            Step(*bomb, scene);
            ++steps;
        }
        if (delay < 0.0f) {
            EXPECT_TRUE(bomb->ended);
            EXPECT_EQ(bomb->impactKind, ProjectileImpactKind::kWater);
            EXPECT_EQ(steps, 1);
        } else {
            // 0.1 s counts down over three steps (0.05, 0, below 0): the crossing went untested.
            EXPECT_FALSE(bomb->ended);
            EXPECT_LT(bomb->hitTestDelay, 0.0f);
        }
    }
}

TEST(BombEntity, TheHostTimesABombOutButAClientWaitsForTheHost) {
    cRefPtr<cEffectDef> timeOut;
    timeOut.Attach(NewQuietEffectDef());
    for (const int32_t mode : {0, 1, 2}) {
        auto cls = MakeClass(true, 1.02f);
        cls->timeOutEffect = timeOut.Get();
        Carrier ship(7, {0.0f, 0.0f, 1.0f});
        std::unique_ptr<MBombEntity> bomb = Hang(*cls, ship);
        bomb->part.Release({1, 1, 1}, {});
        ProjectileScene scene;
        scene.sessionMode = mode;
        // 1.02 s of flight is passed in the 21st step.
        for (int32_t i = 0; i < 20; ++i)
            Step(*bomb, scene);
        EXPECT_FALSE(bomb->removalPending) << mode;
        Step(*bomb, scene);
        EXPECT_EQ(bomb->removalPending, mode != 2) << mode;
        if (mode == 2) {
            EXPECT_FLOAT_EQ(bomb->part.flyTime, 0.0f);
        }
    }
}

TEST(BombEntity, AKillMessageShowsOnlyTheFourImpactKinds) {
    auto cls = MakeClass();
    cRefPtr<cEffectDef> defs[6];
    for (auto& def : defs)
        def.Attach(NewQuietEffectDef());
    cls->impactEffects = {defs[0].Get(), defs[1].Get(), defs[2].Get(), defs[3].Get(), defs[4].Get(), defs[5].Get()};
    for (uint32_t kind = 0; kind < 8; ++kind) {
        MBombEntity bomb;
        bomb.bulletClass = cls.get();
        MKillBulletMsg message;
        message.first = kind;
        message.second = 1;
        message.position = {10.0f, -2.0f, 30.0f};
        message.vector = {0.0f, -1.0f, 0.0f};
        // Through the wire, as a peer's message arrives.
        std::vector<uint8_t> bytes(64, 0);
        cBitWriter writer(bytes.data(), static_cast<int32_t>(bytes.size()));
        ASSERT_TRUE(message.Write(writer));
        cBitReader reader(bytes.data(), writer.GetBytesUsed());
        std::unique_ptr<MMultiMsg> read = CreateMultiMsg(reader);
        ASSERT_TRUE(read);
        EXPECT_TRUE(bomb.HandleMessage(static_cast<const MNetEntMsg&>(*read)));
        const bool impact = kind >= 1 && kind <= 4;
        EXPECT_EQ(bomb.ended, impact) << kind;
        if (impact) {
            EXPECT_EQ(bomb.impactKind, static_cast<int32_t>(kind));
            ExpectNear(bomb.impactPoint, {10.0f, -2.0f, 30.0f}, 0.5f, "point");
        }
    }
    // Other messages are the base's.
    MBombEntity bomb;
    MWaterMineArmMsg other;
    EXPECT_FALSE(bomb.HandleMessage(other));
}

TEST(BombEntity, TheCreationTickIsASigned16BitDifferenceBoundedByTheFlightTime) {
    const auto twoSecondClass = MakeClass(false, 2.0f);
    const auto longClass = MakeClass(false, 1000.0f);
    const MBulletClass* twoSeconds = twoSecondClass.get();
    const MBulletClass* long_ = longClass.get();
    const struct {
        int32_t message;
        int32_t current;
        const MBulletClass* cls;
        int32_t steps;
    } cases[] = {
        {103, 100, twoSeconds, 3},       {96, 100, twoSeconds, -4},
        {1, 65534, twoSeconds, 3},       {65533, 2, twoSeconds, -5},
        // 30,000 ahead, and 40,000 ahead (which is 25,536 behind): the flight time's 40 steps.
        {30100, 100, twoSeconds, 40},    {40100, 100, twoSeconds, -40},
        // A long-lived class still catches up at most 10 s.
        {30100, 100, long_, 200},        {100, 30100, long_, -200},
        {100, 100, twoSeconds, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MBombEntity::TickSteps(c.message, c.current, c.cls), c.steps) << c.message << " at " << c.current;
}

namespace {

class BombMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearClassRegistries();
        ASSERT_TRUE(script.Run("Bullets = {\n"
                               "  [1] = {Type = 'Bullet', Name = 'AA 25mm', V0 = 500},\n"
                               "  [3] = {Type = 'Bomb', Name = 'Bomb 250kg', FlyTime = 2},\n"
                               "}\n"));
    }
    void TearDown() override { ClearClassRegistries(); }

    // The message of a flying bomb at (0, 100, 0) falling at 20 m/s, tick ticks from now (100).
    std::unique_ptr<MBombCreateMsg> Received(uint32_t classId, int32_t tick) {
        MBombCreateMsg sent;
        sent.unitId = 0;
        sent.classId = classId;
        sent.position = {0.0f, 100.0f, 0.0f};
        sent.motion = {0.0f, -20.0f, 0.0f};
        sent.flag = true;
        sent.race = 2;
        sent.party = 1;
        std::vector<uint8_t> bytes(256, 0);
        cBitWriter writer(bytes.data(), static_cast<int32_t>(bytes.size()));
        EXPECT_TRUE(sent.Write(writer));
        cBitReader reader(bytes.data(), writer.GetBytesUsed());
        std::unique_ptr<MMultiMsg> read = CreateMultiMsg(reader);
        EXPECT_TRUE(read && read->type == MT_BOMB_CREATE);
        if (!read || read->type != MT_BOMB_CREATE) return nullptr;
        read->tick = 100 + tick;
        return std::unique_ptr<MBombCreateMsg>(static_cast<MBombCreateMsg*>(read.release()));
    }

    std::unique_ptr<SEntity> Create(uint32_t classId, int32_t tick) {
        std::unique_ptr<MBombCreateMsg> message = Received(classId, tick);
        return std::unique_ptr<SEntity>(message ? MNetEntityFactory::CreateProjectile(*message, 100) : nullptr);
    }

    cGameScript script;
};

} // namespace

TEST_F(BombMessageTest, AMessageOnTimeMakesTheFlyingBomb) {
    std::unique_ptr<SEntity> made = Create(3, 0);
    MBombEntity* bomb = MBombEntity::FromEntity(made.get());
    ASSERT_NE(bomb, nullptr);
    EXPECT_TRUE(bomb->IsFlying());
    EXPECT_EQ(bomb->party, 1);
    EXPECT_EQ(bomb->race, 2);
    ExpectNear(bomb->part.velocity, {0.0f, -20.0f, 0.0f}, 0.0f, "velocity");
    ExpectNear(bomb->GetWorldPosition(), {0.0f, 100.0f, 0.0f}, 1e-4f, "position");
    EXPECT_FLOAT_EQ(bomb->startDelay, 0.0f);
}

TEST_F(BombMessageTest, ALateMessageCatchesUpAndAnEarlyOneWaits) {
    // 4 steps late: the bomb has fallen 4 steps (the fourth step's move is the remainder's).
    std::unique_ptr<SEntity> late = Create(3, -4);
    MBombEntity* bomb = MBombEntity::FromEntity(late.get());
    ASSERT_NE(bomb, nullptr);
    EXPECT_NEAR(bomb->part.velocity.y, -20.0f - 4.0f * 9.81f * kStep, 1e-3f);
    EXPECT_LT(bomb->GetWorldPosition().y, 100.0f - 3.0f * 20.0f * kStep);
    // 3 steps early: it waits 0.15 s, then moves.
    std::unique_ptr<SEntity> early = Create(3, 3);
    bomb = MBombEntity::FromEntity(early.get());
    ASSERT_NE(bomb, nullptr);
    EXPECT_NEAR(bomb->startDelay, -0.15f, 1e-6f);
    ProjectileScene scene;
    for (int32_t i = 0; i < 3; ++i) {
        Step(*bomb, scene);
        EXPECT_NEAR(bomb->GetWorldPosition().y, 100.0f, 1e-4f) << i;
    }
    Step(*bomb, scene);
    EXPECT_NEAR(bomb->GetWorldPosition().y, 99.0f, 1e-3f);
    EXPECT_FLOAT_EQ(bomb->startDelay, 0.0f);
    // 30,000 ahead: the wait is bounded by the class's 2 s of flight.
    std::unique_ptr<SEntity> far = Create(3, 30000);
    bomb = MBombEntity::FromEntity(far.get());
    ASSERT_NE(bomb, nullptr);
    EXPECT_NEAR(bomb->startDelay, -2.0f, 1e-5f);
}

TEST_F(BombMessageTest, AMessageWithoutABombClassMakesNothing) {
    // -1 travels in the 10-bit class field as 1023; 1 is a bullet, 2 no entry at all.
    for (const uint32_t classId : {1023u, 1u, 2u})
        EXPECT_EQ(Create(classId, 0), nullptr) << classId;
}

TEST(BombEntity, TheBombSectionComesBackFromTheSaveTable) {
    cLuaState lua;
    cScriptContext context;
    context.Attach(lua.Get());
    auto cls = MakeClass();
    MBombEntity bomb;
    bomb.bulletClass = cls.get();
    bomb.flying = true;
    bomb.part.velocity = {1.0f, -2.0f, 3.0f};
    bomb.part.flyTime = 4.5f;
    ASSERT_EQ(context.DoString("Saved = {}"), 0);
    {
        cScriptTableWriter writer(context.Globals().Field("Saved"));
        bomb.Save(writer);
    }
    EXPECT_EQ(lua.Eval("Saved.bulletclass"), "3");
    EXPECT_EQ(lua.Eval("Saved._bomb.flying"), "true");
    const cScriptValue saved = context.Globals().Field("Saved");
    MBombEntity copy;
    copy.ReadSaveRecord(saved);
    EXPECT_TRUE(copy.flying);
    ExpectNear(copy.part.velocity, {1.0f, -2.0f, 3.0f}, 0.0f, "velocity");
    EXPECT_FLOAT_EQ(copy.part.flyTime, 4.5f);
}
