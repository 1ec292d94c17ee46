#include "media/SoundObject.h"

#include "media/SoundAmbient.h"
#include "media/SoundSample3D.h"
#include "support/SoundFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

TEST(SoundObject, DuckAndMuteReachTheOutput) {
    cSoundFixture f;
    f.Write("sound/tone.fsb", SineBank(440, 0.5, 1.0, true));
    f.Write("sound/tone.def", "2D Loop");
    cRefPtr<cSoundObject> tone = f.system->Play(f.Find("sound/tone.fsb").Get(), 0, 0, true);
    ASSERT_TRUE(tone);
    f.Step(0.1f);
    const double full = f.OutputRms();
    ASSERT_GT(full, 0.1);
    f.system->DuckForeground(true);
    f.Step(0.0f);
    EXPECT_NEAR(f.OutputRms(), full * 0.5, full * 0.02);
    f.system->DuckForeground(false);
    f.system->Mute();
    f.Step(0.0f);
    EXPECT_LT(f.OutputRms(), 1e-4);
    f.system->Unmute();
    f.Step(0.0f);
    EXPECT_NEAR(f.OutputRms(), full, full * 0.02);
}

TEST(SoundObject, AFadeAtHalfASecondRateTakesTwoSecondsThenStopsRefreshing) {
    cSoundFixture f;
    f.Write("sound/tone.fsb", SineBank(440, 0.5, 1.0, true));
    f.Write("sound/tone.def", "Loop");
    cRefPtr<cSoundObject> tone = f.system->Play(f.Find("sound/tone.fsb").Get(), 0, 0, true);
    tone->fadeTarget = 0.0f;
    tone->fadeRate = 0.5f;
    const float expected[] = {0.75f, 0.5f, 0.25f, 0.0f};
    for (float level : expected) {
        f.Step(0.5f);
        EXPECT_FLOAT_EQ(tone->fadeVolume, level);
    }
    EXPECT_EQ(tone->fadeRate, 0.0f);
    f.Step(0.5f);
    EXPECT_FALSE(tone->refresh);
}

TEST(SoundObject, StoppingHonoursTheDefinitionsStopFlags) {
    const struct {
        const char* def;
        bool immediate;
        bool stoppedAtOnce;
    } cases[] = {{"Loop StopAtLoopEnd", false, false},
                 {"Loop StopAtSampleEnd", false, false},
                 {"Loop StopAtLoopEnd", true, true},
                 {"Loop", false, true}};
    for (const auto& c : cases) {
        cSoundFixture f;
        f.Write("sound/loop.fsb", SineBank(440, 0.5, 0.5, true));
        f.Write("sound/loop.def", c.def);
        cRefPtr<cSoundObject> object = f.system->Play(f.Find("sound/loop.fsb").Get(), 0, 0, false);
        f.Step(0.1f);
        ASSERT_TRUE(object->IsReal()) << c.def;
        object->Stop(c.immediate);
        EXPECT_EQ(object->stopped, c.stoppedAtOnce) << c.def;
        f.Step(0.0f);
        EXPECT_EQ(f.system->liveObjects.Count(), c.stoppedAtOnce ? 0 : 1) << c.def;
        // The current pass plays out and the object finishes.
        for (int32_t frame = 0; frame < 8 && f.system->liveObjects.Count() > 0; ++frame)
            f.Step(0.1f);
        EXPECT_EQ(f.system->liveObjects.Count(), 0) << c.def;
        EXPECT_TRUE(object->IsFinished()) << c.def;
    }
}

TEST(SoundObject, ALoopingSampleUnderAOneShotDefinitionPlaysOnce) {
    // The bank's sample loops; only a definition that says Loop keeps it going.
    for (const bool loops : {false, true}) {
        cSoundFixture f;
        f.Write("sound/tone.fsb", SineBank(440, 0.5, 0.25, true));
        f.Write("sound/tone.def", loops ? "2D Loop" : "2D");
        cRefPtr<cSoundObject> tone = f.system->Play(f.Find("sound/tone.fsb").Get(), 0, 0, true);
        ASSERT_TRUE(tone);
        for (int32_t frame = 0; frame < 8; ++frame)
            f.Step(0.1f);
        EXPECT_EQ(tone->IsFinished(), !loops) << (loops ? "Loop" : "one shot");
        EXPECT_EQ(f.system->liveObjects.Count(), loops ? 1 : 0) << (loops ? "Loop" : "one shot");
    }
}

TEST(SoundObject, TheEnvironmentSoundsFollowTheListenersHeight) {
    const struct {
        int32_t slot;
        float distance, distance2, height, volume;
    } cases[] = {
        {cSoundAmbient::kAir, 100, 200, 100, 0.0f},      {cSoundAmbient::kAir, 100, 200, 150, 0.4f},
        {cSoundAmbient::kAir, 100, 200, 250, 0.8f},      {cSoundAmbient::kOcean, 100, 200, -5, 0.0f},
        {cSoundAmbient::kOcean, 200, 100, 120, 0.64f}, // a reversed ramp runs the other way
        {cSoundAmbient::kUnderwater, 100, 200, 0, 0.8f}, {cSoundAmbient::kUnderwater, 100, 200, 0.5f, 0.0f},
    };
    for (const auto& c : cases) {
        cSoundFixture f;
        f.Write("sound/environment/sea.fsb", SineBank(100, 0.5, 0.5, true));
        f.Write("sound/environment/sea.def", "Ambient Vol 0.8");
        sEnvironmentSound entry;
        entry.definition = f.Find("sound/environment/sea.fsb");
        entry.distance = c.distance;
        entry.distance2 = c.distance2;
        f.system->SetEnvironmentSound(entry, c.slot);
        ASSERT_TRUE(f.system->environmentObjects[c.slot]);
        cSoundObject* ambient = f.system->environmentObjects[c.slot].Get();
        EXPECT_EQ(ambient->category->index, f.system->FindCategory("3DEffect"));
        f.Step(0.1f, c.height);
        EXPECT_NEAR(ambient->baseVolume, c.volume, 1e-5) << c.slot << " at " << c.height;
        // The same definition again keeps the object.
        f.system->SetEnvironmentSound(entry, c.slot);
        EXPECT_EQ(f.system->environmentObjects[c.slot].Get(), ambient);
    }
}

TEST(SoundObject, ASpatialSampleSwitchesItsDistanceVariantAndChannelGroup) {
    cSoundFixture f;
    cSoundSystem* s = f.system;
    f.Write("sound/engine.fsb", SineBank(220, 0.5, 0.5, true));
    f.Write("sound/engine.def", "3D Loop MinDistance 10");
    cRefPtr<cSoundObject> object = s->Play(f.Find("sound/engine.fsb").Get(), 2, s->FindSoundType("engine"), true);
    ASSERT_TRUE(object);
    auto* sample = static_cast<cSoundSample3D*>(object.Get());
    const struct {
        float distance;
        const char* type;
        const char* group;
    } steps[] = {{50, "engine", "Near"}, {150, "engine_dist1", "Near"}, {250, "engine_dist2", "Far"}};
    for (const auto& step : steps) {
        object->Set3DAttributes(0, 10, step.distance, 0, 0, 0);
        f.Step(0.1f);
        EXPECT_EQ(object->soundType, s->FindSoundType(step.type)) << step.distance;
        cLayerChannelGroup* group = nullptr;
        s->Library()->ChannelGetChannelGroup(sample->channel, &group);
        EXPECT_EQ(group, s->FindChannelGroup(step.group)) << step.distance;
        EXPECT_FLOAT_EQ(object->gateVolume, 1.0f);
    }
    // Under a listener without a group for the type the sample is silenced, not stopped.
    s->SetListener("Cockpit");
    f.Step(0.1f);
    EXPECT_FLOAT_EQ(object->gateVolume, 0.0f);
    EXPECT_FALSE(object->IsFinished());
}

// The sounds of the player's own unit (pan level other than 1) go to the speakers at their volume
// times PlayerSoundBoost, 2 in the test setup: at base volume 0.8 in category "3DEffect" (volume
// 0.5) the volume is 0.4 and the mix 0.4 x 2 = 0.8. At pan level 1 no speaker mix is sent and the
// record keeps its 1.
TEST(SoundObject, ThePlayersOwnSoundsAreBoosted) {
    cSoundFixture f;
    cSoundSystem* s = f.system;
    f.Write("sound/engine.fsb", SineBank(220, 0.5, 0.5, true));
    f.Write("sound/engine.def", "3D Loop MinDistance 10");
    const struct {
        float panLevel, mix;
    } cases[] = {{0.0f, 0.8f}, {0.25f, 0.8f}, {1.0f, 1.0f}};
    for (const auto& c : cases) {
        cRefPtr<cSoundObject> object =
            s->Play(f.Find("sound/engine.fsb").Get(), s->FindCategory("3DEffect"), s->FindSoundType("engine"), true);
        ASSERT_TRUE(object);
        auto* sample = static_cast<cSoundSample3D*>(object.Get());
        object->Set3DAttributes(0, 10, 50, 0, 0, 0);
        sample->panLevel = c.panLevel;
        object->baseVolume = 0.8f;
        object->refresh = true;
        f.Step(0.1f);
        sLayerChannel* record = s->Library()->Channel(sample->channel);
        ASSERT_NE(record, nullptr);
        EXPECT_FLOAT_EQ(record->volume, 0.4f) << c.panLevel;
        EXPECT_FLOAT_EQ(record->mix, c.mix) << c.panLevel;
        object->Stop(true);
    }
}

} // namespace
