// The particle pool of a layer: spawning, ageing, retiring, stopping and depth order; and the frame
// index of animated types.
#include "environment/particles/ParticlePool.h"

#include "core/DebugLog.h"
#include "environment/particles/ParticleDebugSwitches.h"
#include "environment/particles/ParticleListener.h"
#include "environment/particles/ParticleManager.h"
#include "environment/particles/ParticleSystem.h"
#include "environment/particles/SpriteParticleType.h"
#include "tests/environment/particles/ParticleTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A still system with one layer of the given capacity whose sprite type lives 10 s.
struct sPoolFixture {
    explicit sPoolFixture(int capacity, const std::string& layerExtra = "") {
        def = ParticleDefFromText("ParticleSystem s\n{\nLayer main\n{\nParam MaxParticles 0 Const " +
                                  std::to_string(capacity) + "\n" + layerExtra +
                                  "}\nEmitter e ConeEmitter\n{\nParam Lifetime 0 Const 100\n"
                                  "Particle p SpriteParticle\n{\nParam Lifetime 0 Const 10\nParam Alpha 0 Const 1\n"
                                  "Param Size 0 Const 0.1\n}\n"
                                  "Particle q SpriteParticle\n{\nParam Lifetime 0 Const 10\nParam Stops 1\n}\n}\n}\n");
        system.Attach(new QkParticleSystem(def.Get()));
        // Away from the camera at the origin: a layer fades out at a scaled distance of 0.
        cMatrix4 at;
        at.SetTranslation({0.0f, 0.0f, 100.0f});
        system->SetLocalMatrix(at);
        system->Update(0.0f, false);
        type = def->Emitter(0)->Type(0);
        stopping = def->Emitter(0)->Type(1);
    }
    cParticleLayer& Layer() { return *system->Layer(0); }
    cParticlePool& Pool() { return *Layer().Pool(); }
    const sEmitterState& State() { return system->Emitters().Live(0); }

    cRefPtr<cParticleSystemDef> def;
    cRefPtr<QkParticleSystem> system;
    cParticleType* type = nullptr;
    cParticleType* stopping = nullptr;
};

} // namespace

TEST(ParticlePool, SpawnTakesWholeCountsUpToTheFreeRecords) {
    sPoolFixture f(5);
    EXPECT_EQ(f.Layer().Emit(f.type, f.State(), 2.9f), 2);
    EXPECT_EQ(f.Pool().LiveCount(), 2);
    EXPECT_EQ(f.Layer().Emit(f.type, f.State(), 0.9f), 0);
    EXPECT_EQ(f.Layer().Emit(f.type, f.State(), NAN), 0);
    EXPECT_EQ(f.Layer().Emit(f.type, f.State(), 10.0f), 3); // the reduced count
    EXPECT_EQ(f.Pool().LiveCount(), 5);
    EXPECT_EQ(f.Layer().Emit(f.type, f.State(), 1.0e30f), 0);
    // New particles get room in both the quad and the floating streams, whatever their kind; the
    // distortion stream only for a distorting type.
    EXPECT_EQ(f.system->spriteCount, 5);
    EXPECT_EQ(f.system->floatingCount, 5);
    EXPECT_EQ(f.system->distortionCount, 0);
    EXPECT_EQ(f.Pool().Live(0).lifetime, 10.0f);
    EXPECT_EQ(f.Pool().Live(0).age, 0.0f);
}

TEST(ParticlePool, SpawnLaysTheParticlesAlongTheEmitterPathOfTheStep) {
    sPoolFixture f(8);
    // The emitter came 4 m along x this step: particle i of 4 is born at (i + 1) / 4 of the way.
    sEmitterState state = f.State();
    state.previousPosition = state.position - cVector3{4.0f, 0.0f, 0.0f};
    state.particleFactor = 0.5f;
    f.type->distort = true;
    ASSERT_EQ(f.Layer().Emit(f.type, state, 4.0f), 4);
    f.type->distort = false;
    for (int32_t i = 0; i < 4; ++i) {
        const cParticle& p = f.Pool().Live(i);
        EXPECT_FLOAT_EQ(p.birthPosition.x - state.position.x, -3.0f + static_cast<float>(i)) << i;
        EXPECT_EQ(p.position.x, p.birthPosition.x);
        EXPECT_EQ(p.age, 0.0f); // whatever its sub-step
        EXPECT_FLOAT_EQ(p.alphaFactor, 0.5f);
    }
    EXPECT_EQ(f.system->distortionCount, 4);
    EXPECT_EQ(f.system->spriteCount, 4);
    EXPECT_EQ(f.system->floatingCount, 4);
}

TEST(ParticlePool, RetiringKeepsTheOrderOfTheRest) {
    sPoolFixture f(8);
    f.Layer().Emit(f.type, f.State(), 3.0f);
    for (int32_t i = 0; i < 3; ++i)
        f.Pool().Live(i).birthPosition.x = static_cast<float>(i);
    f.Pool().Live(0).lifetime = 0.5f;
    EXPECT_EQ(f.Pool().Update(1.0f), 2);
    EXPECT_EQ(f.Pool().Live(0).birthPosition.x, 1.0f);
    EXPECT_EQ(f.Pool().Live(1).birthPosition.x, 2.0f);

    // TerminateAfter cuts a longer lifetime; the layer drops its pool once it runs empty.
    f.type->terminateAfter = 1.5f;
    EXPECT_EQ(f.Pool().Update(0.4f), 2);
    f.Layer().Update(0.2f);
    EXPECT_EQ(f.Layer().Pool(), nullptr);
    f.type->terminateAfter = 1000.0f;
}

TEST(ParticlePool, StoppingRemovesOnlyStoppingTypesByExchangeWithTheLast) {
    sPoolFixture f(8);
    // Live: stopping 0, keeping 1, stopping 2, keeping 3. Stopping 0 takes the last entry (3) into
    // its place, and the stopping 2 is then last: the keepers stay as 3, 1.
    for (int32_t i = 0; i < 4; ++i) {
        f.Layer().Emit(i % 2 == 0 ? f.stopping : f.type, f.State(), 1.0f);
        f.Pool().Live(i).birthPosition.x = static_cast<float>(i);
    }
    f.system->Stop();
    ASSERT_EQ(f.Pool().LiveCount(), 2);
    EXPECT_EQ(f.Pool().Live(0).birthPosition.x, 3.0f);
    EXPECT_EQ(f.Pool().Live(1).birthPosition.x, 1.0f);
    EXPECT_EQ(f.Pool().Live(0).type, f.type);
}

namespace {

// A stopping type whose particles ask to linger (as a tracer does while its ribbon has points),
// noting every release it is asked for.
class cLingeringType : public cSpriteParticleType {
public:
    cLingeringType() : cSpriteParticleType("lingering", nullptr, nullptr) { stops = true; }
    void InitParticle(cParticle& p, const sEmitterState&) override { p.lifetime = 10.0f; }
    bool ReleaseParticle(cParticle&, bool force) override {
        asked.push_back(force);
        return force;
    }
    std::vector<bool> asked;
};

} // namespace

TEST(ParticlePool, StoppingFreesTheRecordOfAParticleThatAsksToLinger) {
    // Left in the record, what the particle holds (a tracer's ribbon and its settings) would be
    // lost when the record is reused: a refused release is repeated with force.
    cLingeringType lingering; // outlives the pool, which releases its particles at the end
    sPoolFixture f(4);
    f.Layer().Emit(&lingering, f.State(), 1.0f);
    f.Layer().Emit(f.type, f.State(), 1.0f);
    f.Pool().StopParticles();
    EXPECT_EQ(lingering.asked, (std::vector<bool>{false, true}));
    ASSERT_EQ(f.Pool().LiveCount(), 1);
    EXPECT_EQ(f.Pool().Live(0).type, f.type);
    // An update asks without force and keeps the particle while it is refused.
    f.Layer().Emit(&lingering, f.State(), 1.0f);
    lingering.asked.clear();
    EXPECT_EQ(f.Pool().Update(11.0f), 1);
    EXPECT_EQ(lingering.asked, (std::vector<bool>{false}));
    EXPECT_EQ(f.Pool().Live(0).type, &lingering);
}

TEST(ParticlePool, SortedLayersDrawFarParticlesFirst) {
    for (bool sort : {false, true}) {
        sPoolFixture f(8, sort ? "Param Sort 1\n" : "");
        f.Layer().Emit(f.type, f.State(), 3.0f);
        const float depths[] = {1.0f, 5.0f, 3.0f};
        for (int32_t i = 0; i < 3; ++i) {
            cParticle& p = f.Pool().Live(i);
            p.velocity = {};
            p.position = p.birthPosition = {0.0f, 0.0f, depths[i]};
        }
        sParticleCameraView view;
        f.system->WriteVertices(view);
        const std::vector<float> want =
            sort ? std::vector<float>{5.0f, 3.0f, 1.0f} : std::vector<float>{1.0f, 5.0f, 3.0f};
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(f.Pool().Live(i).position.z, want[static_cast<size_t>(i)]) << sort;
        EXPECT_EQ(f.system->spritesWritten, 3);
    }
}

TEST(ParticleType, FrameIndexWrapsOrClampsIntoTheFrames) {
    cSpriteParticleType type("t", nullptr, nullptr);
    type.MutableFrames().assign(8, cParticleFrame(0.0f, 0.0f, 1.0f, 1.0f));
    type.animStartFrame = 2;
    type.animEndFrame = 5;
    EXPECT_EQ(type.FrameIndex(7.5f), 3);
    EXPECT_EQ(type.FrameIndex(1.0f), 1); // the remainder of -1 keeps its sign
    EXPECT_EQ(type.FrameIndex(4.0f), 4);
    type.animLoop = false;
    EXPECT_EQ(type.FrameIndex(7.0f), 5);
    EXPECT_EQ(type.FrameIndex(-3.0f), 2);
    // Whatever the file gave, the index stays inside the frame list.
    type.animLoop = true;
    type.animStartFrame = -40;
    type.animEndFrame = 3;
    for (float n : {-1.0e12f, -7.0f, 0.0f, 1.0e12f, NAN}) {
        const int32_t i = type.FrameIndex(n);
        EXPECT_GE(i, 0) << n;
        EXPECT_LT(i, 8) << n;
    }
    type.ClampAnimFrames();
    type.animEndFrame = 9;
    type.animStartFrame = 20;
    type.ClampAnimFrames();
    EXPECT_EQ(type.animEndFrame, 7);
    EXPECT_EQ(type.animStartFrame, 7);
}

TEST(ParticleType, AdvanceAnimationPlaysTheIntegralOfThePlaySpeed) {
    const cRefPtr<cParticleSystemDef> def =
        ParticleDefFromText("ParticleSystem s\n{\nLayer main\n{\nParam MaxParticles 0 Const 4\n}\n"
                            "Emitter e ConeEmitter\n{\nParam Lifetime 0 Const 100\n"
                            "Particle a SpriteParticle\n{\nParam Lifetime 0 Const 2\nParam AnimOnOff 1\n"
                            "Param AnimPlaySpeed 0 Const 10\n}\n}\n}\n");
    cParticleType& type = *def->Emitter(0)->Type(0);
    ASSERT_TRUE(type.animOnOff);
    type.animStartFrame = type.animEndFrame = 6;
    cParticle p;
    p.type = &type;
    p.lifetime = 2.0f;
    p.age = 1.0f; // 50 %
    p.animSpeedFactor = 1.5f;
    p.startFrame = 2.5f;
    // 10 * 50 (the integral to 50 %) * 2 / 100 * 1.5 + 2.5 = 17.5.
    p.AdvanceAnimation();
    EXPECT_FLOAT_EQ(p.frame, 17.5f);
    EXPECT_FLOAT_EQ(p.nextFrame, 18.5f);

    // Random play: from 17.2, the step of 0.3 and the fraction 0.5 stay within one frame ...
    type.animRandomPlay = true;
    p.frame = 17.2f;
    p.nextFrame = 4.25f;
    p.AdvanceAnimation();
    EXPECT_FLOAT_EQ(p.frame, 17.5f);
    EXPECT_FLOAT_EQ(p.nextFrame, 4.25f);
    // ... from 16.8 they pass a whole one (0.7 + 0.5): the frame moves to the one it blended
    // towards and the next is picked in [AnimStartFrame, AnimEndFrame] with that frame's fraction.
    p.frame = 16.8f;
    p.AdvanceAnimation();
    EXPECT_FLOAT_EQ(p.frame, 4.25f);
    EXPECT_FLOAT_EQ(p.nextFrame, 6.25f);
    // Without AnimOnOff nothing moves.
    type.animOnOff = false;
    p.age = 2.0f;
    p.AdvanceAnimation();
    EXPECT_FLOAT_EQ(p.frame, 4.25f);
}

namespace {

struct sHeard {
    std::string name;
    float percent;
};

class cHeardParticles : public cParticleListener {
public:
    void OnParticle(const cString& typeName, float lifePercent) override {
        heard.push_back({typeName.CStr(), lifePercent});
    }
    std::vector<sHeard> heard;
};

std::vector<std::string> loggedLines;

void KeepLine(const char* line) { loggedLines.emplace_back(line); }

struct sLogOff {
    ~sLogOff() {
        SetDebugLogSink(nullptr);
        GetParticleDebugSwitches()->listParticles = false;
    }
};

} // namespace

TEST(ParticlePool, ListingHandsEveryLiveParticleWithItsUncappedLifePercent) {
    auto* manager = new cParticleManager(); // owned by the singleton registry
    sPoolFixture f(8);
    f.Layer().Emit(f.type, f.State(), 2.0f);
    f.Layer().Emit(f.stopping, f.State(), 1.0f);
    f.Pool().Live(0).age = 12.0f; // kept past its lifetime: 120 %
    f.Pool().Live(1).age = 2.5f;  // 25 % of 10 s
    f.Pool().Live(2).age = 1.0f;
    cHeardParticles listener;
    manager->ListParticles(listener);
    ASSERT_EQ(listener.heard.size(), 3u);
    EXPECT_EQ(listener.heard[0].name, "p");
    EXPECT_FLOAT_EQ(listener.heard[0].percent, 120.0f);
    EXPECT_FLOAT_EQ(listener.heard[1].percent, 25.0f);
    EXPECT_EQ(listener.heard[2].name, "q");
    EXPECT_FLOAT_EQ(listener.heard[2].percent, 10.0f);

    // The once-a-second log tallies them by type while the switch is on.
    sLogOff off;
    loggedLines.clear();
    SetDebugLogSink(KeepLine);
    manager->TickLog(1.0f);
    ASSERT_EQ(loggedLines.size(), 1u);
    GetParticleDebugSwitches()->listParticles = true;
    manager->TickLog(1.0f);
    ASSERT_EQ(loggedLines.size(), 4u);
    EXPECT_EQ(loggedLines[1], "cParticleManager: 1 systems, 3 particles\n");
    EXPECT_EQ(loggedLines[2], "  p: 2 particles, oldest 120%\n");
    EXPECT_EQ(loggedLines[3], "  q: 1 particles, oldest 10%\n");
}
