// The "Sound" element of effects, read from real Lua and played through the sound system on its
// loopback output: what it loads, its hearing-range filter, the pitch spread, a part that follows
// its effect, and the demo's thunder made by our own sound tool.
#include "environment/effects/SoundElement.h"
#include "support/TestPaths.h"
#include "core/SingletonRegistry.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectManager.h"
#include "environment/EffectRegistry.h"
#include "media/SoundBankCache.h"
#include "media/SoundEvent.h"
#include "media/SoundSample3D.h"
#include "scene/3dNode.h"
#include "scene/Camera.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include "support/FileHelpers.h"
#include "support/SoundFixture.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

class SoundElementTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
        sound = std::make_unique<cSoundFixture>();
        // A short one-shot and a loop; the definitions beside them give their distances.
        sound->Write("sound/effects/shot.fsb", SineBank(440.0, 0.5, 0.2, false));
        sound->Write("sound/effects/shot.def", "3D\nVol 0.5\nMinDistance 10\n");
        sound->Write("sound/effects/far.fsb", SineBank(440.0, 0.5, 0.2, false));
        sound->Write("sound/effects/far.def", "3D\nMinDistance 10\nMaxDistance 500\nLinear\n");
        sound->Write("sound/effects/hum.fsb", SineBank(220.0, 0.5, 0.5, true));
        sound->Write("sound/effects/hum.def", "3D\nMinDistance 1\nLoop\n");
    }
    void TearDown() override {
        // The parts hold sound objects: they go before the sound system.
        GetEffectRegistry()->Clear();
        sound.reset();
        context.Close();
        DestroySingletons();
    }

    cRefPtr<cEffectDef> Load(const char* lua) {
        EXPECT_EQ(context.DoString(lua), 0);
        cRefPtr<cEffectDef> def = Adopt(new cEffectDef());
        def->Load(context.Globals().Field("E"));
        return def;
    }
    static cSoundElement* SoundOf(const cEffectDef* def) {
        return def->ElementCount() > 0 ? dynamic_cast<cSoundElement*>(def->Element(0)) : nullptr;
    }

    cScriptContext context;
    std::unique_ptr<cSoundFixture> sound;
};

} // namespace

TEST_F(SoundElementTest, LoadsItsSamplesCategoryTypeAndPitchSpread) {
    cSoundSystem* system = sound->system;
    const struct {
        const char* lua;
        size_t samples;
        int32_t category;
        int32_t soundType;
    } cases[] = {
        // The table wins over "Sample" and ends at its first nil.
        {R"(E = { { Type = "sound", SampleTable = { "sound/effects/shot.fsb", "sound/effects/hum.fsb", nil,
              "sound/effects/far.fsb" }, Sample = "sound/effects/far.fsb", Category = "3DEffect",
              SoundType = "engine", PitchRnd = 0.3, Persistent = true } })",
         2, system->FindCategory("3DEffect"), system->FindSoundType("engine")},
        {R"(E = { { Type = "Sound", Sample = "sound/effects/shot.fsb" } })", 1, -1, system->FindSoundType("Normal")},
        // Names the setup lacks: no category, the first sound type; no name: no sample.
        {R"(E = { { Type = "Sound", Category = "Nowhere", SoundType = "Nothing" } })", 0, -1, 0},
    };
    for (const auto& c : cases) {
        const cRefPtr<cEffectDef> def = Load(c.lua);
        const cSoundElement* element = SoundOf(def.Get());
        ASSERT_NE(element, nullptr) << c.lua;
        EXPECT_EQ(element->GetKind(), cEffectPartBase::kKindSound);
        EXPECT_EQ(element->samples.size(), c.samples) << c.lua;
        EXPECT_EQ(element->category, c.category) << c.lua;
        EXPECT_EQ(element->soundType, c.soundType) << c.lua;
    }
    const cRefPtr<cEffectDef> first = Load(cases[0].lua);
    const cSoundElement* element = SoundOf(first.Get());
    EXPECT_FLOAT_EQ(element->pitchRnd, 0.3f);
    EXPECT_TRUE(element->persistent);
    EXPECT_TRUE(element->HasLoopingSound());
    EXPECT_TRUE(element->samples[0]->HasSample());
    EXPECT_FALSE(SoundOf(Load(cases[1].lua).Get())->HasLoopingSound());
}

TEST_F(SoundElementTest, WithoutSamplesThePartHasFinishedAtOnce) {
    const cRefPtr<cEffectDef> def = Load(R"(E = { { Type = "Sound", Autostart = true, NoFilterDist = 10 } })");
    cEffect* effect = CreateEffectAt(def.Get(), cVector3{});
    ASSERT_NE(effect, nullptr);
    cEffectPartBase* part = effect->Part(0);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->kind, cEffectPartBase::kKindSound);
    EXPECT_TRUE(part->IsFinished());
    EXPECT_EQ(static_cast<cSoundPart*>(part)->Sound(), nullptr);
    // The settings reach no sound and change nothing.
    part->SetVolume(0.5f);
    part->SetLevel(0.5f);
    part->SetParameterFraction(0, 0.5f);
    EXPECT_FALSE(part->LoopsSound());
    GetEffectRegistry()->Update(0.05f, nullptr);
    EXPECT_FALSE(effect->HasParts());
    effect->Release();
}

TEST_F(SoundElementTest, TheFilterPassesWithinHearingRangeAndAlwaysForLoopsAndPersistentSounds) {
    const struct {
        const char* what;
        const char* element;
        float distance;
        bool made;
    } cases[] = {
        // 128 times MinDistance 10.
        {"one-shot inside", R"(Sample = "sound/effects/shot.fsb")", 1279.0f, true},
        {"one-shot beyond", R"(Sample = "sound/effects/shot.fsb")", 1281.0f, false},
        {"inside NoFilterDist", R"(Sample = "sound/effects/shot.fsb", NoFilterDist = 1500)", 1400.0f, true},
        // Linear: up to MaxDistance.
        {"linear inside", R"(Sample = "sound/effects/far.fsb")", 499.0f, true},
        {"linear beyond", R"(Sample = "sound/effects/far.fsb")", 501.0f, false},
        {"one of two", R"(SampleTable = { "sound/effects/far.fsb", "sound/effects/shot.fsb" })", 1000.0f, true},
        {"looping", R"(Sample = "sound/effects/hum.fsb")", 1e6f, true},
        {"persistent", R"(Sample = "sound/effects/shot.fsb", Persistent = true)", 1e6f, true},
        {"no sample", "", 0.0f, false},
    };
    auto camera = Adopt(new cCamera(cString("Operator")));
    const cVector3 at{100.0f, 5.0f, -40.0f};
    for (const auto& c : cases) {
        std::ostringstream lua;
        lua << "E = { { Type = \"Sound\", Autostart = true, " << c.element << " } }";
        const cRefPtr<cEffectDef> def = Load(lua.str().c_str());
        camera->SetWorldPosition({at.x, at.y + c.distance, at.z});
        EXPECT_EQ(def->IsActiveFor(at, camera.Get()), c.made) << c.what;
    }
}

TEST_F(SoundElementTest, PitchesSpreadEvenlyOverThePitchRange) {
    const cRefPtr<cEffectDef> def =
        Load(R"(E = { { Type = "Sound", Autostart = true, Sample = "sound/effects/shot.fsb", PitchRnd = 0.2 } })");
    cSoundElement* element = SoundOf(def.Get());
    GetRandomGenerator(0)->Seed(5);
    constexpr int32_t kParts = 800;
    std::array<int32_t, 4> quarters{};
    float lowest = 2.0f, highest = 0.0f;
    for (int32_t i = 0; i < kParts; ++i) {
        cRefPtr<cEffectPartBase> part = Adopt(element->CreateInstance(nullptr));
        const cSoundObject* object = static_cast<cSoundPart*>(part.Get())->Sound();
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->refresh);
        lowest = std::min(lowest, object->pitch);
        highest = std::max(highest, object->pitch);
        ++quarters[static_cast<size_t>(std::clamp(static_cast<int32_t>((object->pitch - 0.8f) / 0.1f), 0, 3))];
    }
    EXPECT_GE(lowest, 0.8f);
    EXPECT_LE(highest, 1.2f);
    EXPECT_LT(lowest, 0.81f);
    EXPECT_GT(highest, 1.19f);
    for (int32_t count : quarters)
        EXPECT_NEAR(count, kParts / 4, 45);
    // Without a spread every pitch is 1.
    element->pitchRnd = 0.0f;
    cRefPtr<cEffectPartBase> plain = Adopt(element->CreateInstance(nullptr));
    EXPECT_FLOAT_EQ(static_cast<cSoundPart*>(plain.Get())->Sound()->pitch, 1.0f);
}

TEST_F(SoundElementTest, ThePartFollowsItsEffectAndEndsWithItsSound) {
    const cRefPtr<cEffectDef> def = Load(
        R"(E = { { Type = "Sound", Autostart = true, Sample = "sound/effects/shot.fsb", Category = "3DEffect" } })");
    cEffect* effect = CreateEffectAt(def.Get(), cVector3{10.0f, 0.0f, 0.0f});
    ASSERT_NE(effect, nullptr);
    auto* part = dynamic_cast<cSoundPart*>(effect->Part(0));
    ASSERT_NE(part, nullptr);
    auto* object = dynamic_cast<cSoundSample3D*>(part->Sound());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->position, (cVector3{10.0f, 0.0f, 0.0f}));
    EXPECT_EQ(object->category.Get(), sound->system->GetCategorySlot(cString("3DEffect")));
    // Moving 3 units along z every 0.05 s frame: 60 units per second, the position each frame.
    cEffectRegistry* registry = GetEffectRegistry();
    for (int32_t frame = 1; frame <= 4; ++frame) {
        effect->SetPosition({10.0f, 0.0f, 3.0f * static_cast<float>(frame)});
        registry->Update(0.05f, nullptr);
        EXPECT_FLOAT_EQ(object->position.z, 3.0f * static_cast<float>(frame));
    }
    EXPECT_NEAR(object->velocity.z, 60.0f, 1e-3f);
    EXPECT_TRUE(object->attributesChanged);

    // The owner's settings: volume over the definition's, pitch, and the level as the pan level.
    part->SetVolume(0.5f);
    EXPECT_FLOAT_EQ(object->baseVolume, 0.25f);
    part->SetPitch(1.5f);
    EXPECT_FLOAT_EQ(object->pitch, 1.5f);
    for (const auto& [level, expected] : {std::pair{0.4f, 0.4f}, {-1.0f, 0.0f}, {3.0f, 1.0f}}) {
        object->refresh = false;
        part->SetLevel(level);
        EXPECT_FLOAT_EQ(object->panLevel, expected) << level;
        EXPECT_TRUE(object->refresh) << level;
    }
    object->refresh = false;
    part->SetLevel(1.0f);
    EXPECT_FALSE(object->refresh);
    EXPECT_FALSE(part->LoopsSound());

    // The 0.2 s sample plays out on the loopback output; its part then finishes and the effect
    // lets it go.
    EXPECT_FALSE(part->IsFinished());
    cRefPtr<cEffectPartBase> held(part);
    for (int32_t frame = 0; frame < 40 && effect->HasParts(); ++frame) {
        sound->system->Library()->RenderFrames(sound->system->Library()->OutputRate() / 20, nullptr);
        sound->Step(0.05f);
        registry->Update(0.05f, nullptr);
    }
    EXPECT_TRUE(part->IsFinished());
    EXPECT_FALSE(effect->HasParts());
    effect->Release();
}

TEST_F(SoundElementTest, TheSoundOfAnAttachedEffectMovesWithItsNode) {
    const cRefPtr<cEffectDef> def =
        Load(R"(E = { { Type = "Sound", Autostart = true, Sample = "sound/effects/hum.fsb" } })");
    auto node = Adopt(new c3dNode(cString("hull")));
    cEffect* effect = AttachEffectAt(node.Get(), def.Get(), cVector3{0.0f, 0.0f, 5.0f}, true, false, 0);
    ASSERT_NE(effect, nullptr);
    auto* object = dynamic_cast<cSoundSample3D*>(static_cast<cSoundPart*>(effect->Part(0))->Sound());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->position, (cVector3{0.0f, 0.0f, 5.0f}));
    // The node sails 2 units along x every 0.05 s frame: 40 units per second.
    for (int32_t frame = 1; frame <= 4; ++frame) {
        node->SetWorldPosition({2.0f * static_cast<float>(frame), 0.0f, 0.0f});
        GetEffectRegistry()->Update(0.05f, nullptr);
        EXPECT_EQ(object->position, (cVector3{2.0f * static_cast<float>(frame), 0.0f, 5.0f})) << frame;
    }
    EXPECT_NEAR(object->velocity.x, 40.0f, 1e-3f);
    effect->Release();
}

TEST_F(SoundElementTest, OwnersFindThePartByItsElementNameAndDriveEventParametersByName) {
    sound->Write("sound/events/ship.fev", R"(fev 1
group engines
    event diesel 3d
        layer sound/effects/hum.fsb
        parameter load 0 1
        parameter RPM 0 2000
        parameter trim 100 300
    end
end
)");
    // The event waits for an owner: it is not started with the effect.
    const cRefPtr<cEffectDef> def = Load(R"(E = { Spray = { Type = "Sound", Autostart = true,
        Sample = "sound/effects/hum.fsb" }, Sound = { Type = "Sound",
        Sample = "sound/events/ship.fev:ship/engines/diesel" } })");
    cEffect* effect = CreateEffectAt(def.Get(), cVector3{});
    ASSERT_NE(effect, nullptr);
    cRefPtr<cEffectPartBase> part = Adopt(effect->StartElement(cString("sound")));
    ASSERT_NE(part.Get(), nullptr);
    cRefPtr<cEffectPartBase> again = Adopt(effect->StartElement(cString("Sound")));
    EXPECT_EQ(again.Get(), part.Get());
    for (const char* name : {"Soun", "Sounds", ""})
        EXPECT_EQ(effect->StartElement(cString(name)), nullptr) << name;

    auto* event = dynamic_cast<cSoundEvent*>(static_cast<cSoundPart*>(part.Get())->Sound());
    ASSERT_NE(event, nullptr);
    // Fractions of the range; beyond 0..1 beyond it; a name the event lacks drives its first.
    const struct {
        const char* name;
        float fraction;
        size_t index;
        float value;
    } cases[] = {
        {"rpm", 0.25f, 1, 500.0f}, {"RPM", 1.5f, 1, 3000.0f}, {"load", 0.5f, 0, 0.5f}, {"pitch", 0.75f, 0, 0.75f}};
    for (const auto& c : cases) {
        part->SetParameter(c.name, c.fraction);
        ASSERT_GT(event->parameters.size(), c.index) << c.name;
        EXPECT_FLOAT_EQ(event->parameters[c.index].value, c.value) << c.name;
    }
    // A range that does not start at 0, by name and by index: min + (max - min) x fraction.
    part->SetParameter("trim", 0.5f);
    ASSERT_GT(event->parameters.size(), 2u);
    EXPECT_FLOAT_EQ(event->parameters[2].value, 200.0f);
    part->SetParameterFraction(2, 0.25f);
    EXPECT_FLOAT_EQ(event->parameters[2].value, 150.0f);
    // The value reaches the playing event.
    part->SetParameter("rpm", 0.25f);
    sound->Step(0.05f);
    float sent = 0.0f;
    ASSERT_NE(event->event, nullptr);
    event->event->GetParameterValue(1, &sent);
    EXPECT_FLOAT_EQ(sent, 500.0f);

    // A sound that is no event has no parameters: nothing changes.
    cRefPtr<cEffectPartBase> spray = Adopt(effect->StartElement(cString("Spray")));
    ASSERT_NE(spray.Get(), nullptr);
    spray->SetParameter("rpm", 0.5f);
    spray->SetParameter(nullptr, 0.5f);
    EXPECT_EQ(dynamic_cast<cSoundEvent*>(static_cast<cSoundPart*>(spray.Get())->Sound()), nullptr);
    effect->Release();
}

TEST_F(SoundElementTest, StoppingLetsALoopEndAndDestroyingThePartSilencesIt) {
    const cRefPtr<cEffectDef> def =
        Load(R"(E = { { Type = "Sound", Autostart = true, Sample = "sound/effects/hum.fsb", SoundType = "engine" } })");
    cSoundElement* element = SoundOf(def.Get());
    cRefPtr<cEffectPartBase> part = Adopt(element->CreateInstance(nullptr));
    cRefPtr<cSoundObject> object(static_cast<cSoundPart*>(part.Get())->Sound());
    EXPECT_TRUE(part->LoopsSound());
    // The listener stands where the sound plays.
    sound->Step(0.05f, 0.0f);
    EXPECT_GT(sound->OutputRms(), 0.01);
    part->Stop();
    EXPECT_TRUE(object->stopRequested);
    sound->Step(0.05f, 0.0f);
    EXPECT_TRUE(part->IsFinished());

    cRefPtr<cEffectPartBase> second = Adopt(element->CreateInstance(nullptr));
    cRefPtr<cSoundObject> playing(static_cast<cSoundPart*>(second.Get())->Sound());
    sound->Step(0.05f, 0.0f);
    EXPECT_FALSE(playing->IsFinished());
    second.Reset();
    EXPECT_TRUE(playing->stopped);
    sound->Step(0.05f, 0.0f);
    EXPECT_LT(sound->OutputRms(), 1e-4);
}

TEST_F(SoundElementTest, TheDemosThunderIsOurToolsRumbleAndIsHeard) {
    ASSERT_TRUE(sound->UseDemoData());

    std::ifstream effects(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/autoload/effects.lua");
    std::stringstream effectsText;
    effectsText << effects.rdbuf();
    ASSERT_EQ(context.DoString(effectsText.str().c_str()), 0);
    cRefPtr<cEffectDef> thunder = Adopt(new cEffectDef());
    thunder->Load(context.Globals().Field("Effects").Index(79));
    const cSoundElement* element = SoundOf(thunder.Get());
    ASSERT_NE(element, nullptr);
    ASSERT_EQ(element->samples.size(), 1u);
    const cSoundResource* sample = element->samples[0].Get();
    ASSERT_TRUE(sample->HasSample());
    EXPECT_NE(sample->bank, sound->system->GetContainer()->ErrorBank());
    EXPECT_EQ(sample->params.mode, 1);
    EXPECT_EQ(element->category, sound->system->FindCategory("3DEffect"));

    // A strike 1,500 units from the listener, the farthest a storm's thunder starts, is heard.
    auto camera = Adopt(new cCamera(cString("Operator")));
    camera->SetWorldPosition({0.0f, 10.0f, 0.0f});
    ASSERT_TRUE(thunder->IsActiveFor({1500.0f, 10.0f, 0.0f}, camera.Get()));
    cEffect* effect = CreateEffectAt(thunder.Get(), cVector3{1500.0f, 10.0f, 0.0f});
    ASSERT_NE(effect, nullptr);
    effect->autoRelease = true;
    sound->Step(0.05f);
    EXPECT_GT(sound->OutputRms(), 0.001);
    effect->Release();
}

// The ships' horn and air-raid siren of the effect table are our tool's sounds: the horn is heard
// and has played out after its 3 s, the siren still wails then, since it loops until stopped.
TEST_F(SoundElementTest, TheDemosHornPlaysOutAndItsSirenWailsOn) {
    ASSERT_TRUE(sound->UseDemoData());
    std::ifstream effects(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/autoload/effects.lua");
    std::stringstream effectsText;
    effectsText << effects.rdbuf();
    ASSERT_EQ(context.DoString(effectsText.str().c_str()), 0);
    const struct {
        int32_t index;
        const char* name;
        bool heardAfter4s;
    } cases[] = {{165, "EnvironmentUSHorn", false}, {166, "EnvironmentAirRaid", true}};
    for (const auto& c : cases) {
        const cScriptValue entry = context.Globals().Field("Effects").Index(c.index);
        EXPECT_STREQ(entry.Field("Name").ToString(), c.name);
        cRefPtr<cEffectDef> def = Adopt(new cEffectDef());
        def->Load(entry);
        const cSoundElement* element = SoundOf(def.Get());
        ASSERT_NE(element, nullptr) << c.name;
        ASSERT_EQ(element->samples.size(), 1u);
        EXPECT_NE(element->samples[0]->bank, sound->system->GetContainer()->ErrorBank()) << c.name;
        cEffect* effect = CreateEffectAt(def.Get(), cVector3{100.0f, 10.0f, 0.0f});
        ASSERT_NE(effect, nullptr);
        sound->Step(0.05f);
        EXPECT_GT(sound->OutputRms(), 0.001) << c.name;
        // Each measure renders about a third of a second.
        for (int32_t i = 0; i < 11; ++i)
            sound->OutputRms();
        sound->Step(0.05f);
        EXPECT_EQ(sound->OutputRms() > 0.001, c.heardAfter4s) << c.name;
        effect->Kill();
        effect->Release();
        sound->Step(0.05f);
    }
}
