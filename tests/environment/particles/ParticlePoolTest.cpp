// The particle pool of a layer: spawning, ageing, retiring, stopping and depth order; and the frame
// index of animated types.
#include "environment/particles/ParticlePool.h"

#include "environment/particles/ParticleSystem.h"
#include "environment/particles/SpriteParticleType.h"
#include "tests/environment/particles/ParticleTestText.h"

#include <gtest/gtest.h>

#include <cmath>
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
    // New particles are counted for this frame's vertex build.
    EXPECT_EQ(f.system->spriteCount, 5);
    EXPECT_EQ(f.system->floatingCount, 0);
    EXPECT_EQ(f.Pool().Live(0).lifetime, 10.0f);
    EXPECT_EQ(f.Pool().Live(0).age, 0.0f);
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

TEST(ParticlePool, StoppingRemovesOnlyStoppingTypes) {
    sPoolFixture f(8);
    f.Layer().Emit(f.type, f.State(), 2.0f);
    f.Layer().Emit(f.stopping, f.State(), 3.0f);
    f.system->Stop();
    ASSERT_EQ(f.Pool().LiveCount(), 2);
    EXPECT_EQ(f.Pool().Live(0).type, f.type);
    EXPECT_EQ(f.Pool().Live(1).type, f.type);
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
