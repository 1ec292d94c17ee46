// Effect definitions with elements and effects with parts: the entry's elements read from real Lua
// (the weather's kinds made, the rest left out), the part slots' life (autostart, delay in
// updates, retiring, dying parts, stop and kill), and the thunderstorm and water-drop elements
// running inside effects.
#include "environment/EffectRegistry.h"
#include "app/Game.h"
#include "app/Options.h"
#include "core/SingletonRegistry.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectManager.h"
#include "environment/effects/ThunderstormElement.h"
#include "environment/effects/WaterDropsElement.h"
#include "environment/sky/LightningBolts.h"
#include "environment/sky/SkyObjectFactory.h"
#include "environment/sky/WaterDropLayer.h"
#include "render/PostProcessPipeline.h"
#include "scene/Camera.h"
#include "scene/Scene.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include "support/FileHelpers.h"
#include "support/QuietEffectDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// A part that finishes after a set number of its own updates and records what it was asked.
struct sProbe {
    int32_t updates = 0;
    int32_t stops = 0;
    int32_t made = 0;
    // What the effect last handed on (-1: nothing).
    float level = -1.0f;
    float intensity = -1.0f;
    cString parameter;
    float parameterValue = -1.0f;
};

class cProbePart : public cEffectPartBase {
public:
    cProbePart(cEffect* effect, cEffectElement* element, sProbe* probe, int32_t life)
        : cEffectPartBase(effect, element, kKindPlain), probe(probe), life(life) {}
    void Update(float, cCamera*) override {
        ++probe->updates;
        --life;
    }
    bool IsFinished() override { return life <= 0; }
    void Stop() override { ++probe->stops; }
    void SetLevel(float value) override { probe->level = value; }
    void SetIntensity(float value) override { probe->intensity = value; }
    void SetParameter(const char* name, float value) override {
        probe->parameter = cString(name);
        probe->parameterValue = value;
    }

private:
    sProbe* probe;
    int32_t life;
};

class cProbeElement : public cEffectElement {
public:
    cProbeElement(sProbe* probe, int32_t life) : probe(probe), life(life) {}
    int32_t GetKind() const override { return cEffectPartBase::kKindPlain; }
    cEffectPartBase* CreateInstance(cEffect* effect) override {
        ++probe->made;
        return new cProbePart(effect, this, probe, life);
    }
    bool PassesOwnFilter(const cVector3&, c3dNode*) const override { return passes; }

    bool passes = true;

private:
    sProbe* probe;
    int32_t life;
};

class WeatherEffectsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(context.Open(cScriptContext::kMaskBase)); }
    void TearDown() override {
        context.Close();
        DestroySingletons();
    }

    cRefPtr<cEffectDef> Load(const char* lua) {
        EXPECT_EQ(context.DoString(lua), 0);
        cRefPtr<cEffectDef> def = Adopt(new cEffectDef());
        def->Load(context.Globals().Field("E"));
        return def;
    }

    cScriptContext context;
};

} // namespace

TEST_F(WeatherEffectsTest, DefinitionsReadTheWeatherElementsAndLeaveOutTheRest) {
    const cRefPtr<cEffectDef> def = Load(R"(E = {
        Name = "Storm", Type = "Weather", Comment = "test",
        Storm = { Type = "thunderstorm", Autostart = true, ParamsTable = {
            GlowTexture = "glow.tga", MinLifeTime = 0.25, MaxSpawnCount = 3, SpawnDelay = 2,
            Textures = { { Name = "bolt_a", Origo = { 0.25 } }, { Name = "bolt_b" } } } },
        { Type = "Waterdrops", Delay = 2, Radius = 4, WaterdropCount = 40, ApplyAtTopOnly = true },
        Console = { Type = "Waterdrops", Autostart = true, Platform = false },
        comment = { Type = "Waterdrops" },
    })");
    ASSERT_EQ(def->ElementCount(), 2);
    int32_t index = -1;
    auto* storm = dynamic_cast<cThunderstormElement*>(def->FindElement(cString("STORM"), index));
    ASSERT_NE(storm, nullptr);
    EXPECT_TRUE(storm->autostart);
    EXPECT_EQ(storm->GetKind(), 0);
    // Keys left out take their defaults; the spawn delay is read as an integer.
    EXPECT_TRUE(storm->def.has3dLightning);
    EXPECT_FLOAT_EQ(storm->def.lightning.minLife, 0.25f);
    EXPECT_FLOAT_EQ(storm->def.lightning.maxLife, 4.0f);
    EXPECT_EQ(storm->def.lightning.maxStrikes, 3);
    EXPECT_FLOAT_EQ(storm->def.lightning.spawnDelay, 2.0f);
    EXPECT_FLOAT_EQ(storm->def.lightning.widthFactor, 2.5f);
    ASSERT_EQ(storm->def.lightning.pictures.size(), 2u);
    for (const sLightningPicture& picture : storm->def.lightning.pictures)
        EXPECT_FLOAT_EQ(picture.originY, 0.5f) << picture.name.CStr();

    auto* drops = dynamic_cast<cWaterDropsElement*>(def->Element(1 - index));
    ASSERT_NE(drops, nullptr);
    EXPECT_EQ(drops->name.Length(), 0);
    EXPECT_FALSE(drops->autostart);
    EXPECT_EQ(drops->delay, 2);
    EXPECT_FLOAT_EQ(drops->def.radius, 4.0f);
    EXPECT_EQ(drops->def.count, 40);
    EXPECT_TRUE(drops->def.topOnly);
    EXPECT_FLOAT_EQ(drops->def.maxLife, 4.0f);
    EXPECT_EQ(def->FindElement(cString("Stor"), index), nullptr);
    EXPECT_EQ(index, -1);
}

TEST_F(WeatherEffectsTest, PartsStartRetireAndPlayOutInTheirSlots) {
    sProbe early, late;
    cRefPtr<cEffectDef> def = Adopt(new cEffectDef());
    auto* autostart = new cProbeElement(&early, 2);
    autostart->autostart = true;
    auto* delayed = new cProbeElement(&late, 3);
    delayed->delay = 2;
    def->AddElement(autostart);
    def->AddElement(delayed);
    autostart->Release();
    delayed->Release();

    cEffect* effect = CreateEffectAt(def.Get(), cVector3{});
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->SlotCount(), 2);
    EXPECT_NE(effect->Part(0), nullptr);
    EXPECT_EQ(effect->Part(1), nullptr);
    cEffectRegistry* registry = GetEffectRegistry();
    // A frame time of 0 updates the parts but counts no update: the delayed one waits.
    registry->Update(0.0f, nullptr);
    EXPECT_EQ(effect->UpdateCount(), 0);
    registry->Update(0.05f, nullptr);
    // A part that lives two updates finishes in the second: it is stopped once, leaves its slot
    // and plays out its last update among the dying parts in the same frame.
    EXPECT_EQ(early.updates, 3);
    EXPECT_EQ(early.stops, 1);
    EXPECT_EQ(effect->Part(0), nullptr);
    EXPECT_EQ(effect->DyingPartCount(), 0);
    // The delayed element is made in the update that follows two counted ones.
    registry->Update(0.05f, nullptr);
    EXPECT_EQ(late.made, 0);
    registry->Update(0.05f, nullptr);
    EXPECT_EQ(late.made, 1);
    EXPECT_NE(effect->Part(1), nullptr);
    // Autostart elements are not made again; the delayed one only at its count.
    for (int i = 0; i < 5; ++i)
        registry->Update(0.05f, nullptr);
    EXPECT_EQ(early.made, 1);
    EXPECT_EQ(late.made, 1);
    EXPECT_FALSE(effect->HasParts());
    // Without autoRelease an empty effect stays registered; once let go, the registry drops it.
    EXPECT_EQ(registry->EffectCount(), 1);
    effect->autoRelease = true;
    registry->Update(0.05f, nullptr);
    EXPECT_EQ(registry->EffectCount(), 0);
    effect->Release();

    // Started stopped: no part until the effect is started; stopping moves the live parts to the
    // dying ones, where they play out.
    sProbe stopped;
    cRefPtr<cEffectDef> second = Adopt(new cEffectDef());
    auto* element = new cProbeElement(&stopped, 4);
    element->autostart = true;
    second->AddElement(element);
    element->Release();
    cEffect* idle = AttachEffectAt(nullptr, second.Get(), cVector3{}, false, true, 0);
    EXPECT_EQ(idle->Part(0), nullptr);
    EXPECT_EQ(stopped.made, 0);
    idle->Release();
    cEffect* running = CreateEffectAt(second.Get(), cVector3{});
    registry->Update(0.05f, nullptr);
    running->Stop();
    running->Stop();
    EXPECT_EQ(stopped.stops, 1);
    EXPECT_EQ(running->Part(0), nullptr);
    EXPECT_EQ(running->DyingPartCount(), 1);
    for (int i = 0; i < 3; ++i)
        registry->Update(0.05f, nullptr);
    EXPECT_EQ(stopped.updates, 4);
    EXPECT_EQ(running->DyingPartCount(), 0);
    EXPECT_EQ(stopped.made, 1);
    running->Release();
    registry->Clear();
}

TEST_F(WeatherEffectsTest, LevelIntensityAndParametersReachLiveAndDyingParts) {
    sProbe live, dying, unmade;
    cRefPtr<cEffectDef> def = Adopt(new cEffectDef());
    auto* first = new cProbeElement(&live, 100);
    auto* second = new cProbeElement(&dying, 100);
    auto* third = new cProbeElement(&unmade, 100);
    first->autostart = second->autostart = true;
    third->delay = 50;
    for (cProbeElement* element : {first, second, third}) {
        def->AddElement(element);
        element->Release();
    }
    cEffect* effect = CreateEffectAt(def.Get(), cVector3{});
    ASSERT_NE(effect, nullptr);
    cEffectPartBase* part = effect->Part(1);
    part->AddRef();
    ASSERT_TRUE(effect->StopPart(part));
    ASSERT_EQ(effect->DyingPartCount(), 1);

    effect->SetLevel(0.25f);
    effect->SetIntensity(0.5f);
    effect->SetParameter("Foam", 0.75f);
    for (const sProbe* probe : {&live, &dying}) {
        EXPECT_FLOAT_EQ(probe->level, 0.25f);
        EXPECT_FLOAT_EQ(probe->intensity, 0.5f);
        EXPECT_STREQ(probe->parameter.CStr(), "Foam");
        EXPECT_FLOAT_EQ(probe->parameterValue, 0.75f);
    }
    EXPECT_FLOAT_EQ(effect->Level(), 0.25f);
    // An element whose part is not made yet hears nothing.
    EXPECT_FLOAT_EQ(unmade.level, -1.0f);
    effect->Release();
    GetEffectRegistry()->Clear();
}

namespace {

struct sFilterCase {
    const char* what;
    // Per element: autostart, own filter, NoFilterDist.
    std::vector<std::tuple<bool, bool, float>> elements;
    float cameraDistance;
    bool expected;
};

} // namespace

TEST_F(WeatherEffectsTest, TheDistanceFilterPassesNearCamerasOwnFiltersAndElementsWithoutAutostart) {
    const sFilterCase cases[] = {
        {"no elements", {}, 0.0f, false},
        {"own filter passes", {{true, true, 0.0f}}, 1e6f, true},
        {"own filter fails", {{true, false, 0.0f}}, 0.0f, false},
        {"inside the radius", {{true, false, 100.0f}}, 99.0f, true},
        {"on the radius", {{true, false, 100.0f}}, 100.0f, false},
        {"one of two passes", {{true, false, 0.0f}, {true, true, 0.0f}}, 50.0f, true},
        {"no autostart", {{false, false, 0.0f}, {true, false, 0.0f}}, 50.0f, true},
    };
    auto camera = Adopt(new cCamera(cString("Operator")));
    for (const sFilterCase& c : cases) {
        sProbe probe;
        cRefPtr<cEffectDef> def = Adopt(new cEffectDef());
        for (const auto& [autostart, passes, radius] : c.elements) {
            auto* element = new cProbeElement(&probe, 1);
            element->autostart = autostart;
            element->passes = passes;
            element->noFilterDist = radius;
            def->AddElement(element);
            element->Release();
        }
        camera->SetWorldPosition({0.0f, 0.0f, c.cameraDistance});
        EXPECT_EQ(def->IsActiveFor(cVector3{}, camera.Get()), c.expected) << c.what;
    }

    // Created at the origin with no game camera: an element the filter turns down makes no part,
    // and a definition whose every element is turned down makes no effect.
    sProbe kept, dropped;
    cRefPtr<cEffectDef> def = Adopt(new cEffectDef());
    auto* near = new cProbeElement(&kept, 1);
    near->autostart = true;
    near->passes = false;
    near->noFilterDist = 10.0f;
    auto* far = new cProbeElement(&dropped, 1);
    far->autostart = true;
    far->passes = false;
    def->AddElement(near);
    def->AddElement(far);
    near->Release();
    far->Release();
    cEffect* effect = CreateEffectAt(def.Get(), cVector3{0.0f, 0.0f, 5.0f});
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(kept.made, 1);
    EXPECT_EQ(dropped.made, 0);
    effect->Release();
    EXPECT_EQ(CreateEffectAt(def.Get(), cVector3{0.0f, 0.0f, 20.0f}), nullptr);
    EXPECT_EQ(kept.made, 1);
    GetEffectRegistry()->Clear();
}

TEST_F(WeatherEffectsTest, AStartedEffectMakesItsAutostartPartsAgainAndMeasuresItsVelocity) {
    sProbe probe;
    cRefPtr<cEffectDef> def = Adopt(new cEffectDef());
    auto* element = new cProbeElement(&probe, 1000);
    element->autostart = true;
    def->AddElement(element);
    element->Release();
    cEffect* effect = CreateEffectAt(def.Get(), cVector3{});
    cEffectRegistry* registry = GetEffectRegistry();
    registry->Update(0.05f, nullptr);
    effect->Stop();
    effect->autoRelease = true;
    ASSERT_EQ(effect->Part(0), nullptr);
    // Started again, it is kept from the automatic release and its part comes back in the next
    // pre-update; a stop before that leaves it stopped without a part.
    effect->Start();
    EXPECT_FALSE(effect->stopped);
    EXPECT_FALSE(effect->autoRelease);
    EXPECT_EQ(probe.made, 1);
    registry->Update(0.05f, nullptr);
    EXPECT_EQ(probe.made, 2);
    EXPECT_NE(effect->Part(0), nullptr);
    effect->Stop();
    effect->Start();
    effect->Stop();
    registry->Update(0.05f, nullptr);
    EXPECT_TRUE(effect->stopped);
    EXPECT_EQ(effect->Part(0), nullptr);
    EXPECT_EQ(probe.made, 2);

    // Moving 2 units along x every 0.05 s frame is a velocity of 40 units per second; frames of
    // 0.005 s gather until they pass the 0.01 s sample interval.
    effect->Start();
    for (int32_t frame = 1; frame <= 4; ++frame) {
        effect->SetPosition({2.0f * static_cast<float>(frame), 0.0f, 0.0f});
        registry->Update(0.05f, nullptr);
    }
    EXPECT_NEAR(effect->velocity.x, 40.0f, 1e-3f);
    EXPECT_NEAR(effect->displacement.x, 2.0f, 1e-5f);
    effect->SetPosition({10.0f, 0.0f, 0.0f});
    registry->Update(0.005f, nullptr);
    EXPECT_NEAR(effect->velocity.x, 40.0f, 1e-3f);
    registry->Update(0.006f, nullptr);
    EXPECT_NEAR(effect->velocity.x, 2.0f / 0.011f, 1e-2f);
    // An owner that gives the velocity itself keeps it.
    effect->trackVelocity = 0;
    effect->velocity = {300.0f, -1200.0f, 300.0f};
    effect->SetPosition({50.0f, 0.0f, 0.0f});
    registry->Update(0.05f, nullptr);
    EXPECT_FLOAT_EQ(effect->velocity.x, 300.0f);
    EXPECT_NEAR(effect->displacement.x, 40.0f, 1e-4f);
    effect->Release();
    registry->Clear();
}

TEST_F(WeatherEffectsTest, AStormRunsUntilKilledAndEveryStrikeStartsOneThunder) {
    new cSkyObjectFactory; // owned by the singleton registry
    const cRefPtr<cEffectDef> def = Load(R"(E = { Name = "Thunderstorm",
        Storm = { Type = "ThunderStorm", Autostart = true, ParamsTable = { MaxSpawnCount = 4, SpawnDelay = 0 } } })");
    def->SetName(cString("Thunderstorm")); // the library's part
    GetRandomGenerator(0)->Seed(17);
    // The game holds the thunder that strikes start.
    auto game = std::make_unique<GGame>(cString(""));
    game->world.thunderEffect.Attach(NewQuietEffectDef());
    cEffect* effect = CreateEffectAt(def.Get(), cVector3{});
    ASSERT_NE(effect, nullptr);
    auto* storm = dynamic_cast<cThunderstormPart*>(effect->Part(0));
    ASSERT_NE(storm, nullptr);
    ASSERT_NE(storm->Bolts(), nullptr);
    // The sky lightning hangs under the effect's node, named after the definition.
    EXPECT_EQ(storm->Lightning()->GetParent(), effect->EffectNode());
    EXPECT_STREQ(effect->EffectNode()->GetName().CStr(), "Thunderstorm");

    auto camera = Adopt(new cCamera(cString("Operator")));
    camera->LookAt({0.0f, 20.0f, 0.0f}, {0.0f, 20.0f, -100.0f});
    cEffectRegistry* registry = GetEffectRegistry();
    // Each thunder effect lets itself go and plays its one quiet element out by the next update:
    // beside the storm, at most one thunder stands in the registry.
    int32_t largest = 0;
    for (int32_t frame = 0; frame < 4000 && storm->ThunderCount() < 3; ++frame) {
        registry->Update(0.05f, camera.Get());
        largest = std::max(largest, registry->EffectCount());
    }
    EXPECT_EQ(storm->ThunderCount(), 3);
    EXPECT_EQ(largest, 2);
    // Without the game's thunder the storm strikes in silence.
    game->world.thunderEffect.Reset();
    int32_t flashes = 0;
    for (int32_t frame = 0; frame < 4000 && flashes < 6; ++frame) {
        const float before = storm->Bolts()->FlashAge();
        registry->Update(0.05f, camera.Get());
        flashes += before < 0.0f && storm->Bolts()->FlashAge() >= 0.0f ? 1 : 0;
    }
    EXPECT_EQ(flashes, 6);
    EXPECT_EQ(storm->ThunderCount(), 3);

    // Stopped, the storm keeps playing among the dying parts: it never finishes by itself.
    effect->Stop();
    EXPECT_EQ(effect->DyingPartCount(), 1);
    for (int i = 0; i < 20; ++i)
        registry->Update(0.05f, camera.Get());
    EXPECT_EQ(effect->DyingPartCount(), 1);
    EXPECT_EQ(registry->EffectCount(), 1);
    // Killed, it goes with its lightning, and the flash intensity is 0 again.
    effect->Kill();
    registry->Update(0.05f, camera.Get());
    EXPECT_EQ(registry->EffectCount(), 0);
    EXPECT_FLOAT_EQ(LightningIntensity(), 0.0f);
    effect->Release();
}

TEST_F(WeatherEffectsTest, WaterDropsInAnEffectStartAsManyDropsAsTheDistanceAllows) {
    new cSkyObjectFactory; // owned by the singleton registry
    const cRefPtr<cEffectDef> def = Load(R"(E = { Name = "Splash",
        { Type = "Waterdrops", Autostart = true, Radius = 10, WaterdropCount = 50, MinLifeTime = 0.2, MaxLifeTime = 0.3,
          StickyPercent = 0 } })");
    auto camera = Adopt(new cCamera(cString("Operator")));
    cEffectRegistry* registry = GetEffectRegistry();
    const bool option = g_Options.waterDrops;
    const struct {
        bool on;
        float distance;
        int32_t drops;
    } cases[] = {{true, 5.0f, 50}, {true, 15.0f, 25}, {true, 20.0f, 0}, {false, 5.0f, 0}};
    for (const auto& c : cases) {
        g_Options.waterDrops = c.on;
        camera->SetPosition(cVector3{0.0f, 0.0f, c.distance});
        cEffect* effect = CreateEffectAt(def.Get(), cVector3{});
        effect->autoRelease = true;
        auto* part = dynamic_cast<cWaterDropsPart*>(effect->Part(0));
        ASSERT_NE(part, nullptr);
        cRefPtr<cEffectPartBase> held(part);
        registry->Update(0.05f, camera.Get());
        EXPECT_EQ(part->Layer() ? part->Layer()->DropCount() : 0, c.drops) << c.distance << c.on;
        // The part finishes once its drops have run out; the effect then leaves the registry.
        for (int i = 0; i < 10; ++i)
            registry->Update(0.05f, camera.Get());
        EXPECT_EQ(registry->EffectCount(), 0) << c.distance << c.on;
        EXPECT_FALSE(part->active) << c.distance << c.on;
        effect->Release();
    }
    g_Options.waterDrops = option;
}

// The drops go into the post-processing pipeline's screen overlay, which is drawn over the finished
// picture; stopped, the part takes them out again. The pipeline (and its overlay) may go before
// the part: the part's layer then stays the part's.
TEST_F(WeatherEffectsTest, WaterDropsLieInThePipelinesScreenOverlay) {
    auto* pipeline = new cPostProcessPipeline(); // owned by the singleton registry
    cScene* overlay = pipeline->GetScreenOverlay();
    sWaterDropsDef def;
    auto camera = Adopt(new cCamera(cString("Operator")));
    camera->SetPosition(cVector3{0.0f, 0.0f, 5.0f});
    const bool option = g_Options.waterDrops;
    g_Options.waterDrops = true;

    cRefPtr<cWaterDropsPart> part = Adopt(new cWaterDropsPart(&def));
    part->Update(0.05f, camera.Get());
    ASSERT_NE(part->Layer(), nullptr);
    EXPECT_EQ(part->Layer()->DropCount(), def.count);
    EXPECT_EQ(part->Layer()->GetScene(), overlay);
    EXPECT_EQ(overlay->GetFirstRoot(), part->Layer());
    part->Stop();
    EXPECT_EQ(overlay->GetFirstRoot(), nullptr);

    part = Adopt(new cWaterDropsPart(&def));
    part->Update(0.05f, camera.Get());
    ASSERT_NE(part->Layer(), nullptr);
    delete pipeline;
    EXPECT_EQ(part->Layer()->GetScene(), nullptr);
    part->Update(0.05f, camera.Get());
    EXPECT_GT(part->Layer()->LiveDrops(), 0);
    part.Reset();
    EXPECT_EQ(cWaterDropLayer::TotalDrops(), 0);
    g_Options.waterDrops = option;
}

TEST_F(WeatherEffectsTest, AnEffectWhoseNodeLeavesTheWorldStopsAndEnds) {
    sProbe probe;
    cRefPtr<cEffectDef> def = Adopt(new cEffectDef());
    auto* element = new cProbeElement(&probe, 1000);
    element->autostart = true;
    def->AddElement(element);
    element->Release();
    cRefPtr<cScene> scene = Adopt(new cScene(cString("World")));
    cRefPtr<c3dNode> node = Adopt(new c3dNode(cString("hull")));
    node->AddRef(); // the scene's tree holds a reference of its own
    node->SetScene(scene.Get());
    cMatrix4 at;
    at.SetTranslation({10, 0, 0});
    node->SetLocalMatrix(at);

    cEffect* effect = AttachEffectAt(node.Get(), def.Get(), cVector3{0, 2, 0}, true, false, 0);
    ASSERT_NE(effect, nullptr);
    cEffectRegistry* registry = GetEffectRegistry();
    registry->Update(0.05f, nullptr);
    EXPECT_EQ(effect->WorldMatrix().Translation(), (cVector3{10, 2, 0}));
    EXPECT_FALSE(effect->stopped);

    // The owner goes: its node's tree is let go. The next update stops the effect, which plays
    // out its parts and leaves the registry without anyone letting it go.
    node->Detach();
    registry->Update(0.05f, nullptr);
    EXPECT_TRUE(effect->stopped);
    EXPECT_TRUE(effect->autoRelease);
    EXPECT_EQ(effect->AttachedNode(), nullptr);
    EXPECT_EQ(probe.stops, 1);
    EXPECT_EQ(effect->WorldMatrix().Translation(), (cVector3{10, 2, 0}));
    EXPECT_EQ(registry->EffectCount(), 1); // the stopped part still plays out
    effect->Kill();
    registry->Update(0.05f, nullptr);
    EXPECT_EQ(registry->EffectCount(), 0);
    effect->Release();
}

// A position given in the world is kept in the node's frame: the effect then rides with the node.
TEST_F(WeatherEffectsTest, AnAttachedEffectMovedToAWorldPointFollowsItsNodeFromThere) {
    cRefPtr<cEffectDef> def = Adopt(new cEffectDef());
    sProbe probe;
    auto* element = new cProbeElement(&probe, 1000);
    element->autostart = true;
    def->AddElement(element);
    element->Release();
    cRefPtr<c3dNode> node = Adopt(new c3dNode(cString("hull")));
    cMatrix4 at;
    at.SetTranslation({10, 0, 0});
    node->SetLocalMatrix(at);
    cEffect* effect = AttachEffectAt(node.Get(), def.Get(), cVector3{0, 2, 0}, true, false, 0);
    ASSERT_NE(effect, nullptr);
    effect->SetPosition({14, 2, 3});
    EXPECT_EQ(effect->WorldMatrix().Translation(), (cVector3{14, 2, 3}));
    EXPECT_EQ(effect->LocalMatrix().Translation(), (cVector3{4, 2, 3}));
    at.SetTranslation({20, 0, 0});
    node->SetLocalMatrix(at);
    GetEffectRegistry()->Update(0.05f, nullptr);
    EXPECT_EQ(effect->WorldMatrix().Translation(), (cVector3{24, 2, 3}));
    // A local position is taken as it is.
    effect->SetLocalPosition({1, 1, 1});
    EXPECT_EQ(effect->WorldMatrix().Translation(), (cVector3{21, 1, 1}));
    effect->Kill();
    GetEffectRegistry()->Update(0.05f, nullptr);
    effect->Release();
}

TEST_F(WeatherEffectsTest, EffectNodesGoIntoTheEffectSceneRegisteredLast) {
    const cRefPtr<cEffectDef> def = Adopt(NewQuietEffectDef());
    def->SetName(cString("Smoke"));
    cEffectManager* manager = GetEffectManager();
    const auto world = Adopt(new cScene(cString("World")));
    const auto view = Adopt(new cScene(cString("View")));
    EXPECT_EQ(manager->EffectScene(), nullptr);
    manager->AddEffectScene(world.Get());
    manager->AddEffectScene(view.Get());
    manager->AddEffectScene(nullptr);
    EXPECT_EQ(manager->EffectSceneCount(), 2);
    // Registered again, the world is on top once more and counted once.
    manager->AddEffectScene(world.Get());
    EXPECT_EQ(manager->EffectSceneCount(), 2);
    EXPECT_EQ(manager->EffectScene(), world.Get());
    manager->AddEffectScene(view.Get());

    const struct {
        cScene* removed;
        bool wasThere;
        cScene* expected;
    } steps[] = {{nullptr, false, view.Get()}, {view.Get(), true, world.Get()}, {view.Get(), false, world.Get()},
                 {world.Get(), true, nullptr}};
    std::vector<cEffect*> effects;
    for (const auto& step : steps) {
        if (step.removed) {
            EXPECT_EQ(manager->RemoveEffectScene(step.removed), step.wasThere);
        }
        cEffect* effect = CreateEffectAt(def.Get(), cVector3{1.0f, 2.0f, 3.0f});
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->EffectNode()->GetScene(), step.expected);
        EXPECT_EQ(effect->EffectNode()->WorldMatrix().Translation().y, 2.0f);
        effects.push_back(effect);
    }
    EXPECT_EQ(manager->EffectSceneCount(), 0);
    for (cEffect* effect : effects) {
        effect->Kill();
        effect->Release();
    }
    GetEffectRegistry()->Clear();
}
