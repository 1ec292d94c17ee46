// Torpedoes: the class read through real Lua with its reach and entry limit, the run in the water
// (depth spring, vertical speed limit, drag and motor, heading turn), the entry into the water, the
// homing choice and its period; the entity's defaults, the create message that makes it on a peer
// (through the wire), and its "_torpedo" save table through real Lua.
#include "units/weapons/TorpedoEntity.h"
#include "units/weapons/TorpedoClass.h"

#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "core/RefCounted.h"
#include "core/math/Matrix4.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectElement.h"
#include "environment/EffectPartBase.h"
#include "environment/WaterEnvironment.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/MessageFactory.h"
#include "scene/Camera.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableWriter.h"
#include "support/GameScript.h"
#include "support/LuaState.h"
#include "units/PartyRecon.h"
#include "units/naval/Submarine.h"
#include "units/net/NetEntityFactory.h"
#include "units/weapons/BulletClassRegistry.h"

#include "support/QuietEffectDef.h"
#include "world/PowerupManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

TEST(TorpedoEntity, AFreshTorpedoRunsTwoAndAHalfMetresDownAndShowsItsSurface) {
    MTorpedoEntity torpedo;
    EXPECT_EQ(torpedo.TypeCode(), EntityType::kTorpedo);
    EXPECT_STREQ(torpedo.GetClassName(), "Torpedo");
    EXPECT_FLOAT_EQ(torpedo.swimdepth, -2.5f);
    EXPECT_GE(torpedo.randomFactor, -1.0f);
    EXPECT_LE(torpedo.randomFactor, 0.0f);
    EXPECT_EQ(torpedo.GetTarget(), nullptr);
    // Deep below twice the running depth; else the projectile's own water flag.
    const struct {
        float y;
        bool underWater;
        int32_t surface;
    } cases[] = {{-6.0f, true, 2}, {-4.0f, true, 1}, {1.0f, false, 0}};
    for (const auto& c : cases) {
        cMatrix4 at;
        at.SetTranslation({0.0f, c.y, 0.0f});
        torpedo.SetLocalMatrix(at);
        if (c.underWater)
            torpedo.part.EnterWater();
        else
            torpedo.part.LeaveWater();
        EXPECT_EQ(torpedo.ImpactSurface(), c.surface) << c.y;
    }
    EXPECT_TRUE(MTorpedoEntity::InsideCube({0.5f, -0.5f, 0.9f}, 1.0f));
    EXPECT_FALSE(MTorpedoEntity::InsideCube({0.5f, -1.0f, 0.0f}, 1.0f));
}

TEST(TorpedoEntity, ThePeersTorpedoTakesTheRunFromTheCreateMessage) {
    MTorpedoEntity torpedo;
    torpedo.heading = 1.25f;
    torpedo.swimdepth = -4.0f;
    // A target that is not (or no longer) there travels as none.
    torpedo.SetTargetNetId(77);
    MTorpedoCreateMsg message;
    torpedo.FillCreateMessage(message);
    EXPECT_EQ(message.targetId, 0);
    std::vector<uint8_t> bytes(256, 0);
    cBitWriter writer(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_TRUE(message.Write(writer));
    cBitReader reader(bytes.data(), writer.GetBytesUsed());
    std::unique_ptr<MMultiMsg> read = CreateMultiMsg(reader);
    ASSERT_TRUE(read && read->type == MT_TORPEDO_CREATE);
    MTorpedoEntity copy;
    MNetEntityFactory::ApplyToProjectile(static_cast<MTorpedoCreateMsg&>(*read), copy);
    EXPECT_FLOAT_EQ(copy.heading, 1.25f);
    EXPECT_NEAR(copy.swimdepth, -4.0f, 0.05f);
    EXPECT_EQ(copy.TargetNetId(), 0);
}

TEST(TorpedoEntity, TheSevenRunValuesComeBackFromTheSaveTable) {
    cLuaState lua;
    cScriptContext context;
    context.Attach(lua.Get());
    MTorpedoEntity torpedo;
    torpedo.heading = 0.5f;
    torpedo.swimdepth = -3.0f;
    torpedo.accel = 4.0f;
    torpedo.dragfront = 0.1f;
    torpedo.dragside = 0.7f;
    torpedo.depthsmoothrate = 0.3f;
    torpedo.waverate = 0.05f;
    ASSERT_EQ(context.DoString("Saved = {}"), 0);
    {
        cScriptTableWriter writer(context.Globals().Field("Saved"));
        torpedo.Save(writer);
    }
    EXPECT_EQ(lua.Eval("Saved._torpedo.dragside"), "0.69999998807907");
    MTorpedoEntity loaded;
    loaded.ReadTorpedoRecord(context.Globals().Field("Saved").Field("_torpedo"));
    EXPECT_FLOAT_EQ(loaded.heading, 0.5f);
    EXPECT_FLOAT_EQ(loaded.swimdepth, -3.0f);
    EXPECT_FLOAT_EQ(loaded.accel, 4.0f);
    EXPECT_FLOAT_EQ(loaded.dragfront, 0.1f);
    EXPECT_FLOAT_EQ(loaded.dragside, 0.7f);
    EXPECT_FLOAT_EQ(loaded.depthsmoothrate, 0.3f);
    EXPECT_FLOAT_EQ(loaded.waverate, 0.05f);
}

namespace {

constexpr float kStep = 0.05f;

// A torpedo of the class running in the water at the point along +z at the speed.
struct RunningTorpedo {
    RunningTorpedo(MTorpedo& cls, const cVector3& at, float speed) {
        torpedo.bulletClass = &cls;
        cMatrix4 frame;
        frame.SetTranslation(at);
        torpedo.SetLocalMatrix(frame);
        torpedo.storedMatrix = frame;
        torpedo.part.velocity = {0.0f, 0.0f, speed};
        torpedo.InitModel();
        torpedo.part.EnterWater();
        torpedo.flying = true;
    }
    // One world step: the move, then the stored position.
    void Step() {
        torpedo.Move(kStep);
        torpedo.StorePrevious();
    }
    MTorpedoEntity torpedo;
};

std::unique_ptr<MTorpedo> TravelClass(float speed, float headingTurn = 0.0f) {
    auto cls = std::make_unique<MTorpedo>(1, cString("Torpedo 533mm"));
    cls->waterTravelSpeed = speed;
    cls->headingTurn = headingTurn;
    return cls;
}

} // namespace

TEST(TorpedoClass, ReadsItsKeysAndPreparesItsReachAndEntryLimit) {
    ClearBulletClasses();
    cGameScript script;
    ASSERT_TRUE(script.Run("Bullets = {[3] = {Type = 'Torpedo', Name = 'T', V0 = 15, FlyTime = 80,"
                           " WaterTravelSpeed = 25, MaxFall = 20, MaxWaterHitVel = 70, HeadingTurn = 12,"
                           " HomingHorzTurnSpeed = 0.4, HomingVertTurnSpeed = 0.2},"
                           " [4] = {Type = 'Torpedo', Name = 'Bare', FlyTime = 10, WaterTravelSpeed = 'fast'}}"));
    MTorpedo* full = AsTorpedoClass(GetPreparedBulletClass(3));
    ASSERT_NE(full, nullptr);
    EXPECT_STREQ(full->GetClassName(), "MTorpedo");
    EXPECT_TRUE(full->travelsUnderWater);
    EXPECT_FLOAT_EQ(full->maxWaterHitVel, 70.0f);
    EXPECT_FLOAT_EQ(full->headingTurn, 12.0f);
    EXPECT_FLOAT_EQ(full->homingHorzTurn, 0.4f);
    EXPECT_FLOAT_EQ(full->homingVertTurn, 0.2f);
    EXPECT_TRUE(full->Homes());
    // 25 m/s for 80 s, of which the torpedo is aimed within 0.6; a fall from 20 m: sqrt(2 g 20).
    EXPECT_FLOAT_EQ(full->maxRange, 1200.0f);
    EXPECT_NEAR(full->maxEntrySink, 19.80909f, 1e-4f);
    // Absent keys and a value that is no number read as 0: no reach, no entry speed, no homing.
    MTorpedo* bare = AsTorpedoClass(GetPreparedBulletClass(4));
    ASSERT_NE(bare, nullptr);
    EXPECT_FLOAT_EQ(bare->waterTravelSpeed, 0.0f);
    EXPECT_FLOAT_EQ(bare->maxRange, 0.0f);
    EXPECT_FLOAT_EQ(bare->maxEntrySink, 0.0f);
    EXPECT_FALSE(bare->Homes());
    ClearBulletClasses();
}

TEST(TorpedoEntity, OneStepInTheWaterSinksTowardsItsDepthAndDrivesItsMotor) {
    auto cls = TravelClass(22.0f);
    RunningTorpedo run(*cls, {0.0f, 0.0f, 0.0f}, 20.0f);
    EXPECT_FLOAT_EQ(run.torpedo.accel, 22.0f * 0.5999994f);
    EXPECT_FLOAT_EQ(run.torpedo.heading, MTorpedoEntity::kNoHeading);
    run.Step();
    // The spring: -((0 + 2.5) x 15 - 15 x 0) = -37.5 m/s2 for 0.05 s, then the drag across the
    // axis (1 - 3 x 0.05); along it 20 x (1 - 0.6 x 0.05) + 22 x 0.6 x 0.05.
    EXPECT_NEAR(run.torpedo.part.velocity.y, -1.59375f, 1e-5f);
    EXPECT_NEAR(run.torpedo.part.velocity.z, 20.06f, 1e-4f);
    EXPECT_NEAR(run.torpedo.localMatrix.Translation().y, -0.0796875f, 1e-6f);
    EXPECT_NEAR(run.torpedo.localMatrix.Translation().z, 1.003f, 1e-5f);
    // A torpedo without a heading takes the one it runs on.
    EXPECT_FLOAT_EQ(run.torpedo.heading, 0.0f);
    EXPECT_FLOAT_EQ(run.torpedo.timeSinceLaunch, kStep);

    // A nose-down torpedo levels out by 3 x its pitch's height a second: 0.6 less 0.6 x 0.15, the
    // axis then of unit length again (0.51 over |(0, -0.51, 0.8)|).
    RunningTorpedo diving(*cls, {0.0f, -2.5f, 0.0f}, 20.0f);
    cMatrix4 frame = diving.torpedo.localMatrix;
    frame.SetAxis(2, {0.0f, -0.6f, 0.8f});
    MatrixOrthonormalizeForward(frame);
    diving.torpedo.SetLocalMatrix(frame);
    diving.torpedo.storedMatrix = frame;
    diving.Step();
    EXPECT_NEAR(diving.torpedo.localMatrix.Axis(2).y, -0.53757f, 1e-4f);

    // On a wavy sea the surface h above it pulls it up by 15 h.
    cRefPtr<cWaterEnvironment> water;
    water.Attach(new cWaterEnvironment());
    cRefPtr<cCamera> camera;
    camera.Attach(new cCamera(cString("Operator")));
    water->Update(camera.Get(), 40.0f, 40.0f);
    cVector3 crest;
    for (float x = 0.0f; x < 300.0f && std::fabs(water->GetWaterHeight(crest.x, crest.z)) < 0.1f; x += 3.0f)
        crest = {x, -2.5f, 13.0f};
    const float h = water->GetWaterHeight(crest.x, crest.z);
    ASSERT_GT(std::fabs(h), 0.1f);
    RunningTorpedo wavy(*cls, crest, 20.0f);
    wavy.torpedo.SetWater(water.Get());
    wavy.Step();
    EXPECT_NEAR(wavy.torpedo.part.velocity.y, 15.0f * h * kStep * 0.85f, 1e-4f);
}

TEST(TorpedoEntity, ItSettlesAtItsSwimDepthAndTravelSpeedAndNeverSinksFasterThanFive) {
    auto cls = TravelClass(22.0f);
    // Far above its depth the spring would ask for 600 m/s2: the vertical speed stops at 5, and
    // the step's drag across the axis leaves 5 x 0.85.
    RunningTorpedo deep(*cls, {0.0f, 0.0f, 0.0f}, 0.0f);
    deep.torpedo.swimdepth = -40.0f;
    deep.Step();
    EXPECT_NEAR(deep.torpedo.part.velocity.y, -4.25f, 1e-5f);
    float fastest = 0.0f;
    for (int32_t i = 0; i < 100; ++i) {
        deep.Step();
        fastest = std::max(fastest, std::fabs(deep.torpedo.part.velocity.y));
    }
    EXPECT_LE(fastest, 5.0f);

    RunningTorpedo run(*cls, {0.0f, 0.0f, 0.0f}, 20.0f);
    for (int32_t i = 0; i < 400; ++i)
        run.Step();
    EXPECT_NEAR(run.torpedo.localMatrix.Translation().y, MTorpedoEntity::kDefaultSwimDepth, 0.01f);
    EXPECT_NEAR(run.torpedo.part.GetSpeed(), 22.0f, 0.05f);
    EXPECT_NEAR(run.torpedo.ForwardHeading(), 0.0f, 1e-5f);
}

TEST(TorpedoEntity, ItTurnsToItsHeadingAtTheClassRateAndNoFurther) {
    auto cls = TravelClass(22.0f, 10.0f);
    const struct {
        float heading;
        float afterOneSecond;
    } cases[] = {{1.5707964f, 0.17453292f}, {-1.5707964f, -0.17453292f}, {0.05f, 0.05f}};
    for (const auto& c : cases) {
        RunningTorpedo run(*cls, {0.0f, -2.5f, 0.0f}, 22.0f);
        run.torpedo.heading = c.heading;
        for (int32_t i = 0; i < 20; ++i)
            run.Step();
        EXPECT_NEAR(run.torpedo.ForwardHeading(), c.afterOneSecond, 1e-4f) << c.heading;
    }
}

TEST(TorpedoEntity, PowerUpsOfKindsFourteenAndFifteenDriveItsMotorAndTurnHarder) {
    auto cls = TravelClass(22.0f, 10.0f);
    MPowerupManager* powerups = GetPowerupManager();
    powerups->Clear();
    // Effects of both kinds for the torpedoes' party.
    for (int32_t kind : {14, 15}) {
        MPowerupEffect effect;
        effect.kind = kind;
        effect.value = 2.0f;
        effect.party = 0;
        powerups->InsertEffect(effect);
    }
    // At its depth on its heading: along the axis 20 x (1 - 0.6 x 0.05) + 22 x 0.6 x 2 x 0.05.
    RunningTorpedo motor(*cls, {0.0f, -2.5f, 0.0f}, 20.0f);
    motor.torpedo.party = 0;
    motor.torpedo.heading = 0.0f;
    motor.Step();
    EXPECT_NEAR(motor.torpedo.part.velocity.z, 20.72f, 1e-4f);
    // HeadingTurn 10 doubled: 20 degrees in a second.
    RunningTorpedo turning(*cls, {0.0f, -2.5f, 0.0f}, 22.0f);
    turning.torpedo.party = 0;
    turning.torpedo.heading = 1.5707964f;
    for (int32_t i = 0; i < 20; ++i)
        turning.Step();
    EXPECT_NEAR(turning.torpedo.ForwardHeading(), 0.34906585f, 1e-4f);
    // Switched off, they give nothing.
    powerups->enabled = false;
    RunningTorpedo plain(*cls, {0.0f, -2.5f, 0.0f}, 20.0f);
    plain.torpedo.heading = 0.0f;
    plain.Step();
    EXPECT_NEAR(plain.torpedo.part.velocity.z, 20.06f, 1e-4f);
    powerups->enabled = true;
    powerups->Clear();
}

TEST(TorpedoEntity, TheWaterTakesItWithinTheClassLimitsAndBreaksItBeyondThem) {
    cRefPtr<cEffectDef> splash;
    splash.Attach(NewQuietEffectDef());
    auto cls = TravelClass(22.0f);
    cls->maxWaterHitVel = 60.0f;
    cls->maxFall = 20.0f;
    cls->impactEffects.water = splash.Get();
    ASSERT_TRUE(cls->Prepare());
    const struct {
        cVector3 velocity;
        bool effect;
        bool runs;
    } cases[] = {{{0.0f, -19.7f, 50.0f}, true, true},  // sinks within sqrt(2 g 20) = 19.81
                 {{0.0f, -19.9f, 50.0f}, true, false}, // sinks too fast
                 {{0.0f, -5.0f, 60.5f}, true, false},  // too fast
                 {{0.0f, -5.0f, 59.5f}, true, true},
                 {{0.0f, -30.0f, 50.0f}, false, true}}; // no effect to break up with
    for (const auto& c : cases) {
        cls->impactEffects.water = c.effect ? splash.Get() : nullptr;
        MTorpedoEntity torpedo;
        torpedo.bulletClass = cls.get();
        cMatrix4 frame;
        frame.SetAxis(2, c.velocity * (1.0f / c.velocity.Length()));
        MatrixOrthonormalizeForward(frame);
        torpedo.SetLocalMatrix(frame);
        torpedo.part.velocity = c.velocity;
        torpedo.OnWaterEntry(true);
        EXPECT_EQ(torpedo.part.IsUnderWater(), c.runs) << c.velocity.y << " " << c.velocity.z;
        EXPECT_EQ(torpedo.removalPending, !c.runs) << c.velocity.y << " " << c.velocity.z;
        // Without a heading it keeps the one it came in on.
        EXPECT_NEAR(torpedo.heading, 0.0f, 1e-6f);
    }
}

TEST(TorpedoEntity, AHomingTorpedoChoosesTheNearestEnemySubmarineOnceASecond) {
    auto cls = TravelClass(22.0f);
    cls->homingHorzTurn = 0.5f;
    SEntity launcher;
    launcher.party = 0;
    MSubmarine near;
    MSubmarine far;
    MSubmarine own;
    const struct {
        MSubmarine* boat;
        int32_t party;
        cVector3 at;
    } boats[] = {
        {&near, 1, {0.0f, -20.0f, 300.0f}}, {&far, 1, {0.0f, -20.0f, 600.0f}}, {&own, 0, {0.0f, -20.0f, 50.0f}}};
    PartyRecon* recon = GetPartyRecon(0);
    ASSERT_NE(recon, nullptr);
    recon->allList.clear();
    for (const auto& b : boats) {
        b.boat->party = b.party;
        cMatrix4 at;
        at.SetTranslation(b.at);
        b.boat->SetLocalMatrix(at);
        recon->allList.push_back(b.boat->Id());
    }
    RunningTorpedo run(*cls, {0.0f, -2.5f, 0.0f}, 22.0f);
    run.torpedo.part.SetOwner(&launcher);
    ASSERT_GE(run.torpedo.retargetTimer, -1.0f);
    ASSERT_LE(run.torpedo.retargetTimer, 0.0f);
    // Due half a step from now, so that no step ends exactly on the period.
    run.torpedo.retargetTimer = 0.025f;
    run.torpedo.Steer(kStep);
    EXPECT_EQ(run.torpedo.retargets, 1);
    EXPECT_EQ(run.torpedo.HomingTarget(), &near);
    // The far boat comes nearer: it is taken at the next choice, a second after the first.
    cMatrix4 closer;
    closer.SetTranslation({0.0f, -20.0f, 100.0f});
    far.SetLocalMatrix(closer);
    int32_t steps = 0;
    while (run.torpedo.retargets == 1 && steps < 100) {
        run.torpedo.Steer(kStep);
        ++steps;
    }
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(run.torpedo.HomingTarget(), &far);
    for (int32_t i = 0; i < 180; ++i)
        run.torpedo.Steer(kStep);
    EXPECT_EQ(run.torpedo.retargets, 11);
    recon->allList.clear();
}

TEST(TorpedoEntity, AHomingTorpedoDivesOnASubmergedBoatAndRunsLevelAtOneOnTheSurface) {
    // Homing turns 0.4 (pitch) and 0.5 (heading) rad/s, the ordinary heading turn 10 degrees/s;
    // the boat lies 45 degrees to the right of the torpedo's heading, 100 m down from it.
    auto cls = TravelClass(22.0f, 10.0f);
    cls->homingHorzTurn = 0.5f;
    cls->homingVertTurn = 0.4f;
    const struct {
        float boatY;
        float pitch;
        float forwardY;
        float headingAfter;
        float verticalSpeed;
    } cases[] = {
        // Submerged: the nose goes down by 0.4 x 0.05 = 0.02 and right by 0.5 x 0.05 = 0.025; the
        // depth spring is left alone.
        {-110.0f, 0.0f, -0.0199987f, 0.025f, 0.0f},
        // On the surface: the torpedo is levelled (nose 0.1 down before), kept at its depth (7.5 m
        // too deep: 7.5 x 15 x 0.05 = 5.6, held at 5) and turned at 10 degrees/s: 0.0087266.
        {1.0f, -0.1f, 0.0f, 0.0087266f, 5.0f},
    };
    for (const auto& c : cases) {
        MSubmarine boat;
        boat.party = 1;
        cMatrix4 at;
        at.SetTranslation({100.0f, c.boatY, 100.0f});
        boat.SetLocalMatrix(at);
        RunningTorpedo run(*cls, {0.0f, -10.0f, 0.0f}, 22.0f);
        cMatrix4 frame = run.torpedo.localMatrix;
        frame.SetAxis(2, {0.0f, std::sin(c.pitch), std::cos(c.pitch)});
        frame.SetAxis(1, {0.0f, 1.0f, 0.0f});
        MatrixOrthonormalizeForward(frame);
        run.torpedo.SetLocalMatrix(frame);
        SEntity launcher;
        launcher.party = 0;
        run.torpedo.part.SetOwner(&launcher);
        PartyRecon* recon = GetPartyRecon(0);
        ASSERT_NE(recon, nullptr);
        recon->allList = {boat.Id()};
        run.torpedo.retargetTimer = 0.025f;
        run.torpedo.Steer(kStep);
        recon->allList.clear();
        ASSERT_EQ(run.torpedo.HomingTarget(), &boat);
        EXPECT_NEAR(run.torpedo.heading, 0.7853982f, 1e-5f) << c.boatY;
        EXPECT_NEAR(run.torpedo.localMatrix.Axis(2).y, c.forwardY, 1e-5f) << c.boatY;
        EXPECT_NEAR(run.torpedo.ForwardHeading(), c.headingAfter, 1e-5f) << c.boatY;
        EXPECT_NEAR(run.torpedo.part.velocity.y, c.verticalSpeed, 1e-5f) << c.boatY;
    }
}

namespace {

// An effect element whose part notes how its particles are to be emitted.
class cEmissionRecorder : public cEffectElement {
public:
    class cPart : public cEffectPartBase {
    public:
        cPart(cEmissionRecorder* element, cEffect* effect)
            : cEffectPartBase(effect, element, kKindParticles), recorder(*element) {}
        void SetEmitOneAtATime(bool on) override { recorder.oneAtATime = on ? 1 : 0; }

    private:
        cEmissionRecorder& recorder;
    };
    cEmissionRecorder() { autostart = true; }
    int32_t GetKind() const override { return cEffectPartBase::kKindParticles; }
    cEffectPartBase* CreateInstance(cEffect* effect) override { return new cPart(this, effect); }
    // -1 until set, then 1 one at a time, 0 all pending.
    int32_t oneAtATime = -1;
};

} // namespace

TEST(TorpedoEntity, AVerticallyHomingTorpedoTrailsAllItsBubblesDeepAndOneAtATimeAbove) {
    // Running depth -2.5: deeper than -5 every pending bubble goes each step.
    const struct {
        float homingVertTurn;
        float y;
        int32_t oneAtATime;
    } cases[] = {
        {0.4f, -5.01f, 0},
        {0.4f, -5.0f, 1},
        {0.4f, -3.0f, 1},
        // A torpedo that homes only in heading leaves its trail's emission as the effect has it.
        {0.0f, -40.0f, -1},
    };
    for (const auto& c : cases) {
        auto cls = TravelClass(22.0f);
        cls->homingHorzTurn = 0.5f;
        cls->homingVertTurn = c.homingVertTurn;
        cRefPtr<cEffectDef> wake;
        wake.Attach(new cEffectDef());
        auto* recorder = new cEmissionRecorder();
        wake->AddElement(recorder);
        cls->waterTravelEffect = wake.Get();
        RunningTorpedo run(*cls, {0.0f, c.y, 0.0f}, 10.0f);
        run.torpedo.part.StartReleaseTrails(1.0f);
        ASSERT_TRUE(run.torpedo.part.IsUnderWater());
        cEffect* trail = run.torpedo.part.WaterTrail();
        ASSERT_NE(trail, nullptr);
        // Running, as the effects' frame leaves a trail in the water: its part made.
        trail->Start();
        trail->Update(0.0f);
        run.torpedo.UpdateBubbles(0.05f);
        EXPECT_EQ(recorder->oneAtATime, c.oneAtATime) << c.y;
        recorder->Release();
    }
}
