// The "Particle" element: definitions shared through the cache (each file read once), the random
// pick among several files, its own filter, and its parts updating on the worker pool through the
// registry's parallel parts.
#include "environment/effects/ParticleElement.h"

#include "core/SingletonRegistry.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectManager.h"
#include "environment/EffectRegistry.h"
#include "environment/effects/ParticleDefCache.h"
#include "environment/particles/ParticleManager.h"
#include "environment/particles/ParticleSystem.h"
#include "files/FileSystemX86.h"
#include "scene/Camera.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include "support/FileHelpers.h"
#include "support/TestPaths.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <memory>

namespace {

const char* kLoopingSmoke = "ParticleSystem a\n{\nParam FrameRate 0 Const 10\n"
                            "Layer l\n{\nParam MaxParticles 0 Const 50\n}\n"
                            "Emitter e ConeEmitter\n{\nParam Looping 1\nParam Lifetime 0 Const 5\n"
                            "Param ParticleEmission 0 Const 10\n"
                            "Particle p SpriteParticle\n{\nParam Lifetime 0 Const 2\n}\n}\n}\n";
const char* kOneShot = "ParticleSystem b\n{\nEmitter e SphereEmitter\n{\nParam Lifetime 0 Const 1\n}\n}\n";

class ParticleElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("particles/a.pes", kLoopingSmoke);
        folder.Write("particles/b.pes", kOneShot);
        files = new cFileSystemX86;
        files->Mount(cString(folder.Path().c_str()), cString("."), 0, true, -1);
        files->AddExtensionFolder("pes", "particles\\");
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    }
    void TearDown() override {
        context.Close();
        DestroySingletons();
    }

    cRefPtr<cParticleElement> Load(const char* lua) {
        EXPECT_EQ(context.DoString(lua), 0);
        cRefPtr<cParticleElement> element = Adopt(new cParticleElement());
        element->Load(context.Globals().Field("E"));
        return element;
    }

    cTempFolder folder;
    cFileSystemX86* files = nullptr;
    cScriptContext context;
};

} // namespace

TEST_F(ParticleElementTest, ElementsShareOneDefinitionPerFile) {
    const auto both = Load(R"(E = { Type = "Particle", Particle = { "a.pes", "B.PES" }, UnderWater = true })");
    ASSERT_EQ(both->systems.size(), 2u);
    EXPECT_TRUE(both->systems[0]->underWater);
    EXPECT_EQ(both->systems[0]->EmitterCount(), 1);
    const auto one = Load(R"(E = { Type = "Particle", Particle = "A.pes" })");
    ASSERT_EQ(one->systems.size(), 1u);
    EXPECT_EQ(one->systems[0], both->systems[0]);
    EXPECT_EQ(GetParticleDefCache()->FilesRead(), 2);
    // The flag lives on the shared definition: the last element to load the file decides.
    EXPECT_FALSE(both->systems[0]->underWater);

    // A missing file still gives a definition (with nothing in it), kept like the others.
    const auto missing = Load(R"(E = { Type = "Particle", Particle = "gone.pes" })");
    ASSERT_EQ(missing->systems.size(), 1u);
    EXPECT_EQ(missing->systems[0]->EmitterCount(), 0);
    EXPECT_EQ(GetParticleDefCache()->Count(), 3);
}

TEST_F(ParticleElementTest, PartsPickTheirFileAtRandom) {
    const auto both = Load(R"(E = { Type = "Particle", Particle = { "a.pes", "b.pes" } })");
    SeedRandom(0, 11);
    std::map<const cParticleSystemDef*, int> picks;
    for (int i = 0; i < 400; ++i) {
        cRefPtr<cEffectPartBase> part = Adopt(both->CreateInstance(nullptr));
        ASSERT_NE(part.Get(), nullptr);
        EXPECT_EQ(part->kind, cEffectPartBase::kKindParticles);
        ++picks[static_cast<cParticlePart*>(part.Get())->System()->Def()];
    }
    ASSERT_EQ(picks.size(), 2u);
    for (const auto& [def, count] : picks) {
        EXPECT_GT(count, 150) << def->name.CStr();
        EXPECT_LT(count, 250) << def->name.CStr();
    }
    // Every part left the registry's parallel parts with its system.
    EXPECT_EQ(GetEffectRegistry()->ParallelPartCount(), 0);
}

TEST_F(ParticleElementTest, OwnFilterAndEmptyElements) {
    const auto empty = Load(R"(E = { Type = "Particle", Autostart = true })");
    EXPECT_TRUE(empty->systems.empty());
    EXPECT_FALSE(empty->PassesOwnFilter({}, nullptr));
    EXPECT_EQ(empty->CreateInstance(nullptr), nullptr);
    // A looping emitter passes wherever the camera is; a one-shot system needs a camera that sees it.
    EXPECT_TRUE(Load(R"(E = { Type = "Particle", Particle = "a.pes" })")->PassesOwnFilter({}, nullptr));
    EXPECT_FALSE(Load(R"(E = { Type = "Particle", Particle = "b.pes" })")->PassesOwnFilter({}, nullptr));
}

TEST_F(ParticleElementTest, PartsUpdateOnTheWorkerPoolAndFinish) {
    new cParticleManager();
    const auto loop = Load(R"(E = { Type = "Particle", Particle = "a.pes" })");
    cRefPtr<cEffectPartBase> part = Adopt(loop->CreateInstance(nullptr));
    auto* particlePart = static_cast<cParticlePart*>(part.Get());
    ASSERT_EQ(GetEffectRegistry()->ParallelPartCount(), 1);
    EXPECT_EQ(cParticleManager::Instance()->SystemCount(), 1);
    for (int i = 0; i < 10; ++i)
        GetEffectRegistry()->Update(0.1f, nullptr);
    EXPECT_NEAR(particlePart->System()->SystemTime(), 1.0f, 0.11f);
    EXPECT_GT(particlePart->System()->LiveParticles(), 5);
    EXPECT_FALSE(part->IsFinished());
    part->SetIntensity(0.5f);
    part->Stop();
    for (int i = 0; i < 30; ++i)
        GetEffectRegistry()->Update(0.1f, nullptr);
    EXPECT_TRUE(part->IsFinished());
    part = cRefPtr<cEffectPartBase>();
    EXPECT_EQ(GetEffectRegistry()->ParallelPartCount(), 0);
    EXPECT_EQ(cParticleManager::Instance()->SystemCount(), 0);
}

TEST_F(ParticleElementTest, AnEffectStopsItsParticlePartAndEndsWhenReleased) {
    EXPECT_EQ(context.DoString(R"(E = { Smoke = { Type = "Particle", Autostart = true, Particle = "a.pes" } })"), 0);
    cRefPtr<cEffectDef> def = Adopt(new cEffectDef());
    def->Load(context.Globals().Field("E"));
    ASSERT_EQ(def->ElementCount(), 1);
    cEffect* effect = CreateEffectAt(def.Get(), cVector3{});
    ASSERT_NE(effect, nullptr);
    cEffectRegistry* registry = GetEffectRegistry();
    for (int i = 0; i < 5; ++i)
        registry->Update(0.1f, nullptr);
    cEffectPartBase* part = effect->FindPart(cEffectPartBase::kKindParticles);
    ASSERT_NE(part, nullptr);
    auto* system = static_cast<cParticlePart*>(part)->System();
    EXPECT_GT(system->LiveParticles(), 0);
    part->AddRef();
    EXPECT_TRUE(effect->StopPart(part));
    EXPECT_FALSE(effect->StopPart(part)); // no longer live: only the reference goes
    EXPECT_EQ(effect->Part(0), nullptr);
    EXPECT_EQ(effect->DyingPartCount(), 1);
    EXPECT_FALSE(system->IsEmitting());
    // The looping element makes no new part: it is no water tracer and has autostart.
    effect->StopAndRelease();
    effect->Release();
    for (int i = 0; i < 40 && registry->EffectCount() > 0; ++i)
        registry->Update(0.1f, nullptr);
    EXPECT_EQ(registry->EffectCount(), 0);
    EXPECT_EQ(registry->ParallelPartCount(), 0);
}

// Each element makes one part of one of its files, so a shot's flash and its smoke stand in
// elements of their own: in an element of both, half the shots of the demo's guns had smoke at the
// muzzle and no flash. Every shot of the 127 mm turrets (effect 7) makes the flash and the smoke,
// every shot of the light flak (effect 8) the flash.
TEST_F(ParticleElementTest, EveryShotOfTheDemoGunsMakesItsMuzzleFlash) {
    files->Mount(cString(VARDECK_SOURCE_PATH("/data/")), cString("."), 0, true, -1);
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/autoload/effects.lua");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_EQ(context.DoString(text.str().c_str()), 0);
    const struct {
        int32_t id;
        std::set<std::string> made;
    } kEffects[] = {{7, {"gun_flash.pes", "gun_smoke.pes"}}, {8, {"gun_flash.pes"}}};
    SeedRandom(0, 5);
    for (const auto& effect : kEffects) {
        SCOPED_TRACE(effect.id);
        // The effect's particle elements, in any order.
        ASSERT_EQ(context.DoString(("P = {} for _, e in pairs(Effects[" + std::to_string(effect.id) +
                                    "]) do if type(e) == 'table' and e.Type == 'Particle' then P[#P + 1] = e end end")
                                       .c_str()),
                  0);
        std::vector<cRefPtr<cParticleElement>> elements;
        for (int32_t i = 1; context.Globals().Field("P").Index(i).IsTable(); ++i) {
            elements.push_back(Adopt(new cParticleElement()));
            elements.back()->Load(context.Globals().Field("P").Index(i));
        }
        for (int32_t shot = 0; shot < 20; ++shot) {
            std::set<std::string> made;
            for (const auto& element : elements) {
                cRefPtr<cEffectPartBase> part = Adopt(element->CreateInstance(nullptr));
                ASSERT_NE(part.Get(), nullptr);
                made.insert(static_cast<cParticlePart*>(part.Get())->System()->Def()->name.CStr());
            }
            EXPECT_EQ(made, effect.made) << "shot " << shot;
        }
    }
}

// A one-shot system passes the element's filter only where its distance fade is above 0 and the
// camera sees its sphere; and a part's system emits only while the camera's side of the water
// (render mode 3 under it) is the system's own.
TEST_F(ParticleElementTest, TheCameraDecidesWhetherASystemIsMadeAndWhetherItEmits) {
    cRefPtr<cCamera> camera;
    camera.Attach(new cCamera(cString("view")));
    camera->SetNearPlane(1.0f);
    camera->SetFarPlane(1.0e6f);
    camera->SetAspect(1.0f);
    camera->LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    const auto shot = Load(R"(E = { Type = "Particle", Particle = "b.pes" })");
    EXPECT_TRUE(shot->PassesOwnFilter({0.0f, 0.0f, 10.0f}, camera.Get()));
    // Beyond the LOD distances (3000) the fade is 0, in view or not.
    EXPECT_FALSE(shot->PassesOwnFilter({0.0f, 0.0f, 1.0e5f}, camera.Get()));
    EXPECT_FALSE(shot->PassesOwnFilter({0.0f, 0.0f, -10.0f}, camera.Get()));

    new cParticleManager();
    const auto smoke = Load(R"(E = { Type = "Particle", Particle = "a.pes", UnderWater = true })");
    cRefPtr<cEffectPartBase> part = Adopt(smoke->CreateInstance(nullptr));
    auto* particlePart = static_cast<cParticlePart*>(part.Get());
    camera->SetRenderMode(0);
    for (int i = 0; i < 5; ++i)
        part->Update(0.1f, camera.Get());
    EXPECT_EQ(particlePart->System()->LiveParticles(), 0);
    camera->SetRenderMode(3);
    for (int i = 0; i < 5; ++i)
        part->Update(0.1f, camera.Get());
    EXPECT_GT(particlePart->System()->LiveParticles(), 0);
}
