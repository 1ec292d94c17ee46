// Running systems: the fixed steps, emission and the emitter states' lives.
#include "environment/particles/ParticleDebugSwitches.h"
#include "environment/particles/ParticleSystem.h"

#include "support/TestPaths.h"
#include "core/random/RandomThreads.h"
#include "scene/Camera.h"
#include "scene/lights/PointLight.h"
#include "support/SunlitScene.h"
#include "tests/environment/particles/ParticleTestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

cRefPtr<QkParticleSystem> MakeSystem(const std::string& text) {
    const auto def = ParticleDefFromText(text);
    cRefPtr<QkParticleSystem> system;
    system.Attach(new QkParticleSystem(def.Get()));
    return system;
}

int32_t Live(QkParticleSystem& system) {
    return system.LiveParticles();
}

// Leaves the freeze switch off whatever a test does.
struct sFreezeGuard {
    ~sFreezeGuard() { GetParticleDebugSwitches()->freezeParticles = false; }
};

} // namespace

TEST(ParticleSystem, FixedStepsFollowTheFrameRate) {
    auto system = MakeSystem(OneEmitterSystem("", "Param ParticleEmission 0 Const 30\n", ""));
    system->Update(0.0f, false);
    EXPECT_EQ(system->Emitters().LiveCount(), 1); // the emitters start, no step runs
    EXPECT_EQ(system->SystemTime(), 0.0f);
    EXPECT_EQ(Live(*system), 0);

    system->Update(0.05f, false);
    EXPECT_NEAR(system->SystemTime(), 1.0f / 30.0f, 1e-6f);
    EXPECT_NEAR(system->Accumulator(), 0.05f - 1.0f / 30.0f, 1e-6f);
    system->Update(0.06f, false);
    EXPECT_NEAR(system->SystemTime(), 3.0f / 30.0f, 1e-6f);
    // 30 a second at 30 steps a second: one particle a step.
    EXPECT_EQ(Live(*system), 3);
    system->Update(1.01f, false);
    EXPECT_EQ(Live(*system), 33);
}

TEST(ParticleSystem, FrameRateZeroNeverSteps) {
    auto system =
        MakeSystem(OneEmitterSystem("Param FrameRate 0 Const 0\n", "Param ParticleEmission 0 Const 30\n", ""));
    for (int i = 0; i < 5; ++i)
        system->Update(0.5f, false);
    EXPECT_EQ(system->SystemTime(), 0.0f);
    EXPECT_EQ(Live(*system), 0);
    EXPECT_EQ(system->Emitters().LiveCount(), 1);
}

TEST(ParticleSystem, BornRatiosShareTheCount) {
    // 40 a second at 10 steps: 4 a step, shared 1 to 3.
    const std::string text = "ParticleSystem s\n{\nParam FrameRate 0 Const 10\n"
                             "Layer main\n{\nParam MaxParticles 0 Const 500\n}\n"
                             "Emitter top ConeEmitter\n{\nParam Lifetime 0 Const 100\n"
                             "Param ParticleEmission 0 Const 40\n"
                             "Particle a SpriteParticle\n{\nParam Lifetime 0 Const 50\nParam BornRatio 0 Const 1\n}\n"
                             "Particle b SpriteParticle\n{\nParam Lifetime 0 Const 50\nParam BornRatio 0 Const 3\n}\n"
                             "}\n}\n";
    auto system = MakeSystem(text);
    system->Update(1.05f, false);
    cParticlePool* pool = system->Layer(0)->Pool();
    ASSERT_NE(pool, nullptr);
    int a = 0, b = 0;
    for (int32_t i = 0; i < pool->LiveCount(); ++i)
        (pool->Live(i).type->bornRatio == 1.0f ? a : b)++;
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 30);
}

TEST(ParticleSystem, OneAtATimeKeepsTheRestPendingUntilAllMayGo) {
    // 30 a second at 10 steps a second: 3 a step.
    auto system =
        MakeSystem(OneEmitterSystem("Param FrameRate 0 Const 10\n", "Param ParticleEmission 0 Const 30\n", ""));
    system->SetEmitOneAtATime(true);
    system->Update(0.0f, false);
    for (int i = 0; i < 4; ++i)
        system->Update(0.1f, false);
    // One a step; 4 x 3 - 4 = 8 wait.
    EXPECT_EQ(Live(*system), 4);
    // All at once again: the next step makes the 8 pending and its own 3.
    system->SetEmitOneAtATime(false);
    system->Update(0.1f, false);
    EXPECT_EQ(Live(*system), 15);
    system->Update(0.1f, false);
    EXPECT_EQ(Live(*system), 18);
}

TEST(ParticleSystem, PerMeterEmitsOnlyWhenMovingAndDropsRemainders) {
    auto system = MakeSystem(OneEmitterSystem(
        "Param FrameRate 0 Const 10\n", "Param PartEmissionType PerMeter\nParam ParticleEmission 0 Const 3\n", ""));
    system->Update(1.05f, false);
    EXPECT_EQ(Live(*system), 0);
    // Half a metre a step: 1.5 a step, the half dropped each time.
    cMatrix4 at;
    for (int i = 1; i <= 4; ++i) {
        at.SetTranslation({0.5f * static_cast<float>(i), 0.0f, 0.0f});
        system->SetLocalMatrix(at);
        system->Update(0.1f, false);
    }
    EXPECT_EQ(Live(*system), 4);
    EXPECT_NEAR(system->Velocity().x, 5.0f, 1e-3f);
}

TEST(ParticleSystem, EmitterLivesLoopsAndStops) {
    struct sCase {
        const char* params;
        bool stop;
        int32_t liveAtTwo; // after the step at 2 s: an age of exactly 2 is not above the lifetime
        int32_t liveAfter; // after the step at 2.25 s
    };
    const sCase cases[] = {
        {"Param Lifetime 0 Const 2\n", false, 1, 0},
        {"Param Lifetime 0 Const 2\nParam Looping 1\n", false, 1, 1},
        {"Param Lifetime 0 Const 50\n", true, 0, 0}, // Stops is on by default
        {"Param Lifetime 0 Const 50\nParam Stops 0\n", true, 1, 1},
    };
    for (const sCase& c : cases) {
        auto system = MakeSystem("ParticleSystem s\n{\nParam FrameRate 0 Const 4\nEmitter e SphereEmitter\n{\n" +
                                 std::string(c.params) + "}\n}\n");
        system->Update(2.1f, false);
        EXPECT_EQ(system->Emitters().LiveCount(), 1) << c.params;
        if (c.stop) system->Stop();
        system->Update(0.25f, false);
        EXPECT_EQ(system->Emitters().LiveCount(), c.liveAtTwo) << c.params;
        system->Update(0.25f, false);
        EXPECT_EQ(system->Emitters().LiveCount(), c.liveAfter) << c.params;
        if (c.liveAfter == 1 && !c.stop) {
            EXPECT_EQ(system->Emitters().Live(0).age, 0.0f);
        }
    }
}

TEST(ParticleSystem, ChildrenNeedFreeEmitterSlots) {
    const std::string text = "ParticleSystem s\n{\nParam FrameRate 0 Const 10\nParam MaxEmitters 0 Const %d\n"
                             "Emitter e ConeEmitter\n{\nParam Lifetime 0 Const 100\nParam EmitterEmission 0 Const 5\n"
                             "Emitter c SphereEmitter\n{\nParam Lifetime 0 Const 100\nParam BornRatio 0 Const 1\n}\n"
                             "}\n}\n";
    for (int slots : {1, 8}) {
        std::string filled = text;
        filled.replace(filled.find("%d"), 2, std::to_string(slots));
        auto system = MakeSystem(filled);
        system->Update(0.55f, false);
        // Half a child a step, carried over: two children in five steps.
        EXPECT_EQ(system->Emitters().LiveCount(), slots == 1 ? 1 : 3) << slots;
    }
}

TEST(ParticleSystem, FinishingFreezeAndFactors) {
    auto empty = MakeSystem("ParticleSystem s\n{\n}\n");
    EXPECT_FALSE(empty->IsFinished());
    empty->Update(0.0f, false);
    EXPECT_TRUE(empty->IsFinished());

    sFreezeGuard guard;
    auto system = MakeSystem(OneEmitterSystem("", "Param ParticleEmission 0 Const 30\n", ""));
    GetParticleDebugSwitches()->freezeParticles = true;
    EXPECT_TRUE(system->IsFinished());
    system->Update(1.0f, false);
    EXPECT_EQ(system->Emitters().LiveCount(), 0);
    GetParticleDebugSwitches()->freezeParticles = false;
    EXPECT_FALSE(system->IsFinished());

    system->Update(0.0f, false);
    system->SetEmitterFactor("", 0.25f);
    EXPECT_EQ(system->Emitters().Live(0).particleFactor, 0.25f);
    system->SetEmitterFactor("other", 0.5f);
    EXPECT_EQ(system->Emitters().Live(0).particleFactor, 0.25f);
    system->SetEmitterFactor("TOP", 0.5f);
    EXPECT_EQ(system->Emitters().Live(0).particleFactor, 0.5f);
    system->Update(0.1f, false);
    ASSERT_GT(Live(*system), 0);
    EXPECT_EQ(system->Layer(0)->Pool()->Live(0).alphaFactor, 0.5f);
}

TEST(ParticleSystem, UnderwaterSystemsEmitOnlyForUnderwaterCameras) {
    auto above = MakeSystem(OneEmitterSystem("", "Param ParticleEmission 0 Const 30\n", ""));
    auto below = MakeSystem(OneEmitterSystem("Param UnderWater 1\n", "Param ParticleEmission 0 Const 30\n", ""));
    above->Update(0.51f, true);
    below->Update(0.51f, true);
    EXPECT_EQ(Live(*above), 0);
    EXPECT_EQ(Live(*below), 15);
    above->Update(0.51f, false);
    EXPECT_EQ(Live(*above), 15);
    EXPECT_EQ(above->Emitters().LiveCount(), 1);
}

TEST(ParticleSystem, EveryDemoSystemLoadsAndEmits) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VARDECK_SOURCE_PATH("/data/particles"))) {
        if (entry.path().extension() != ".pes") continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        bool loaded = false;
        const auto def = ParticleDefFromText(text, &loaded);
        const std::string name = entry.path().filename().string();
        ASSERT_TRUE(loaded) << name;
        ASSERT_GE(def->EmitterCount(), 1) << name;
        EXPECT_GT(def->SphereRadius(), 0.0f) << name;
        cRefPtr<QkParticleSystem> system;
        system.Attach(new QkParticleSystem(def.Get()));
        // A flash lives a fifth of a second: what counts is that particles were born in the second.
        int32_t most = 0;
        for (int i = 0; i < 20; ++i) {
            system->Update(0.05f, def->underWater);
            most = std::max(most, system->LiveParticles());
        }
        EXPECT_GT(most, 0) << name;
    }
    EXPECT_GE(files, 8);
}

// EmitLight: every sprite gets its own point light in the system's scene. Born at the particle
// (plus the system's world translation when the particles live in its space) with the largest size
// as its range; each vertex build moves it along, colours it from the colour curves without alpha
// and sizes it by the sprite; it leaves the scene and its light set when the particle dies.
TEST(ParticleSystem, EmittedLightsFollowTheirParticlesAndDieWithThem) {
    sSunlitScene world;
    world.BuildSunlitScene({0.0f, -1.0f, 0.0f});
    const size_t sceneLights = world.lights->Lights().size();
    const std::string sprite = "Param EmitLight 1\nParam Lifetime 0 Const 1\nParam Alpha 0 Const 0.5\n"
                               "Param Size 0 Linear 2 0 2 100 6\nParam Color_R 0 Const 1\n"
                               "Param Color_G 0 Const 0.5\nParam Color_B 0 Const 0.25\n";
    for (bool local : {false, true}) {
        auto system = MakeSystem(OneEmitterSystem(local ? "Param LocalSpace 1\n" : "",
                                                  "Param ParticleEmission 0 Const 30\n", sprite));
        system->AddRef(); // the scene's tree holds a reference of its own
        system->SetScene(world.scene.Get());
        cMatrix4 at;
        at.SetTranslation({5.0f, 0.0f, 0.0f});
        system->SetLocalMatrix(at);
        // One step at 30 per second: one particle, standing still at the system's position.
        system->Update(0.04f, false);
        ASSERT_EQ(Live(*system), 1);
        cParticle& p = system->Layer(0)->Pool()->Live(0);
        ASSERT_NE(p.light, nullptr);
        cPointLight* light = p.light;
        EXPECT_STREQ(light->GetName().CStr(), "dynamic_light_test");
        EXPECT_EQ(light->GetScene(), world.scene.Get());
        EXPECT_TRUE(world.lights->Contains(light));
        // Local particles sit at (5, 0, 0) in the system's space, which the world moves by 5 more.
        const float x = local ? 10.0f : 5.0f;
        EXPECT_FLOAT_EQ(light->GetLightPosition().x, x) << local;
        EXPECT_FLOAT_EQ(light->GetRange(), 6.0f); // the Size curve's largest value

        // Half its life on: size 2 + 4 x 0.5 = 4; colour (1, 0.5, 0.25), not dimmed by the alpha.
        system->Update(0.0f, false);
        p.age = 0.5f;
        cRefPtr<cCamera> camera;
        camera.Attach(new cCamera(cString("view")));
        camera->LookAt({5.0f, 0.0f, -40.0f}, {5.0f, 0.0f, 0.0f});
        system->WriteVertices(sParticleCameraView::From(camera.Get()));
        EXPECT_EQ(system->spritesWritten, 1);
        EXPECT_FLOAT_EQ(light->GetRange(), 4.0f);
        EXPECT_FLOAT_EQ(light->GetLightPosition().x, x);
        EXPECT_FLOAT_EQ(light->GetDiffuseBaseColor()[0], 1.0f);
        EXPECT_FLOAT_EQ(light->GetDiffuseBaseColor()[1], 0.5f);
        EXPECT_FLOAT_EQ(light->GetDiffuseBaseColor()[2], 0.25f);
        EXPECT_FLOAT_EQ(light->GetDiffuseBaseColor()[3], 1.0f);

        // Past its lifetime the particle leaves and takes its light out of the scene and the set
        // (the leak check sees that the light is freed).
        system->Stop();
        system->Update(0.6f, false);
        EXPECT_EQ(Live(*system), 0);
        EXPECT_EQ(world.lights->Lights().size(), sceneLights);
        EXPECT_EQ(world.scene->GetFirstRoot(), system.Get());
        EXPECT_EQ(system->GetNextSibling(), nullptr);
        system->Detach();
    }
}

// A particle's light reaches the drawables near where it is born (range 6 and a hull of radius 1
// whose centre stands 5 from it), not one 50 away, and they let it go when the particle dies.
TEST(ParticleSystem, AnEmittedLightLightsTheDrawablesItsRangeReaches) {
    sSunlitScene world;
    world.BuildSunlitScene({0.0f, -1.0f, 0.0f});
    auto place = [&](const char* name, const cVector3& at) {
        cRefPtr<c3dObject> object;
        object.Attach(new c3dObject(cString(name)));
        cMatrix4 matrix;
        matrix.SetTranslation(at);
        object->SetLocalMatrix(matrix);
        object->SetBoundingSphere({0.0f, 0.0f, 0.0f, 1.0f});
        object->AddRef(); // the scene's tree holds a reference of its own
        object->SetScene(world.scene.Get());
        return object;
    };
    cRefPtr<c3dObject> near = place("near", {5.0f, 0.0f, 5.0f}), far = place("far", {5.0f, 0.0f, 50.0f});
    auto system = MakeSystem(OneEmitterSystem("", "Param ParticleEmission 0 Const 30\n",
                                              "Param EmitLight 1\nParam Lifetime 0 Const 1\nParam Size 0 Const 6\n"));
    system->AddRef();
    system->SetScene(world.scene.Get());
    cMatrix4 at;
    at.SetTranslation({5.0f, 0.0f, 0.0f});
    system->SetLocalMatrix(at);
    system->Update(0.04f, false);
    ASSERT_EQ(Live(*system), 1);
    cPointLight* light = system->Layer(0)->Pool()->Live(0).light;
    ASSERT_NE(light, nullptr);
    ASSERT_EQ(near->GetAffectingLights().size(), 1u);
    EXPECT_EQ(near->GetAffectingLights()[0], light);
    EXPECT_TRUE(far->GetAffectingLights().empty());
    system->Stop();
    system->Update(1.1f, false);
    EXPECT_EQ(Live(*system), 0);
    EXPECT_TRUE(near->GetAffectingLights().empty());
    system->Detach();
    near->Detach();
    far->Detach();
}

// Which cameras draw a system: none in the shadow pass (mode 2), the reflection (mode 1) only
// with HasReflection, an underwater system only under the sea (mode 3); nothing while hidden, when
// the manager found it out of view, or at a detail of 0.0035 or less.
TEST(ParticleSystem, TheDrawingCameraMustSuitTheSystem) {
    struct sCase {
        const char* settings;
        bool byMode[4];
    };
    const sCase cases[] = {
        {"", {true, false, false, true}},
        {"Param HasReflection 1\n", {true, true, false, true}},
        {"Param UnderWater 1\n", {false, false, false, true}},
        {"Param UnderWater 1\nParam HasReflection 1\n", {false, false, false, true}},
    };
    for (const sCase& c : cases) {
        auto system = MakeSystem(OneEmitterSystem(c.settings, "", ""));
        system->visible = true;
        for (int32_t mode = 0; mode < 4; ++mode) {
            cRefPtr<cCamera> camera;
            camera.Attach(new cCamera(cString("view")));
            camera->SetRenderMode(mode);
            EXPECT_EQ(system->IsVisibleFor(camera.Get(), 1.0f), c.byMode[mode]) << c.settings << "mode " << mode;
        }
    }

    auto system = MakeSystem(OneEmitterSystem("", "", ""));
    cRefPtr<cCamera> camera;
    camera.Attach(new cCamera(cString("view")));
    system->visible = true;
    // At the camera the distance fade is 1: the detail scale is the LOD factor.
    const sParticleCameraView view;
    system->SetDetailScale(0.0036f);
    EXPECT_TRUE(system->IsDrawnBy(view));
    EXPECT_TRUE(system->IsVisibleFor(camera.Get(), 1.0f));
    system->SetDetailScale(0.0035f);
    EXPECT_FALSE(system->IsDrawnBy(view));
    EXPECT_FALSE(system->IsVisibleFor(camera.Get(), 1.0f));
    system->SetDetailScale(1.0f);
    system->IsDrawnBy(view);
    system->visible = false;
    EXPECT_FALSE(system->IsVisibleFor(camera.Get(), 1.0f));
    system->visible = true;
    GetParticleDebugSwitches()->hideParticles = true;
    EXPECT_FALSE(system->IsVisibleFor(camera.Get(), 1.0f));
    GetParticleDebugSwitches()->hideParticles = false;
    EXPECT_TRUE(system->IsVisibleFor(camera.Get(), 1.0f));
}
