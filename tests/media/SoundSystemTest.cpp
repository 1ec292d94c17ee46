#include "media/SoundSystem.h"

#include "media/SoundBank.h"
#include "media/SoundSample.h"
#include "support/DebugLogCapture.h"
#include "support/SoundFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

using namespace platform;

namespace {

TEST(SoundSystem, TheSetupFileBuildsTheMixingModel) {
    cSoundFixture f;
    cSoundSystem* s = f.system;
    EXPECT_FLOAT_EQ(s->playerSoundBoost, 2.0f);
    EXPECT_FLOAT_EQ(s->dopplerMin, 0.5f); // not in the file: the default
    EXPECT_EQ(s->FindCategory("warnings"), 3);
    EXPECT_EQ(s->FindCategory("Missing"), -1);
    EXPECT_FLOAT_EQ(s->categories.Get(2)->volume, 0.5f);
    EXPECT_EQ(s->FindSoundType("Missing"), 0);
    ASSERT_NE(s->FindChannelGroup("near"), nullptr);
    EXPECT_EQ(s->FindChannelGroup("System"), nullptr); // the whole mix, not a group
    // The last listed listener is current.
    EXPECT_EQ(s->listeners.currentIndex, 2);
    EXPECT_EQ(s->currentListener, 2);

    // DSP units: "lowpass" in any case with its defaults; an unknown type adds none.
    const cSoundChannelGroup* nearGroup = nullptr;
    const cSoundChannelGroup* hallGroup = nullptr;
    for (const cSoundChannelGroup& g : s->channelGroups) {
        if (g.name.EqualsNoCase("Near")) nearGroup = &g;
        if (g.name.EqualsNoCase("Hall")) hallGroup = &g;
    }
    ASSERT_NE(nearGroup, nullptr);
    ASSERT_NE(hallGroup, nullptr);
    ASSERT_EQ(nearGroup->dsps.size(), 1u);
    float cutoff = 0, resonance = 0;
    nearGroup->dsps[0]->GetParameter(0, &cutoff);
    nearGroup->dsps[0]->GetParameter(1, &resonance);
    EXPECT_EQ(nearGroup->dsps[0]->Type(), FMOD_DSP_TYPE_LOWPASS);
    EXPECT_FLOAT_EQ(cutoff, 5000.0f);
    EXPECT_FLOAT_EQ(resonance, 1.0f);
    ASSERT_EQ(hallGroup->dsps.size(), 1u);
    float room = 0, reflections = 0;
    hallGroup->dsps[0]->GetParameter(1, &room);
    hallGroup->dsps[0]->GetParameter(6, &reflections);
    EXPECT_EQ(hallGroup->dsps[0]->Type(), FMOD_DSP_TYPE_SFXREVERB);
    EXPECT_FLOAT_EQ(room, -500.0f);
    EXPECT_FLOAT_EQ(reflections, 10000.0f);
    // "System" lists the units of the whole mix.
    ASSERT_EQ(s->systemDsps.size(), 1u);
    float threshold = 1, attack = 0, release = 0;
    s->systemDsps[0]->GetParameter(0, &threshold);
    s->systemDsps[0]->GetParameter(1, &attack);
    s->systemDsps[0]->GetParameter(2, &release);
    EXPECT_EQ(s->systemDsps[0]->Type(), FMOD_DSP_TYPE_COMPRESSOR);
    EXPECT_FLOAT_EQ(threshold, 0.0f);
    EXPECT_FLOAT_EQ(attack, 20.0f);
    EXPECT_FLOAT_EQ(release, 50.0f);
    EXPECT_EQ(f.system->Library()->SystemDsps(), s->systemDsps);

    // A listener name that is not in the table writes listener 0's entry.
    const int32_t dist3 = s->FindSoundType("engine_dist3");
    ASSERT_GT(s->soundTypes.size(), static_cast<size_t>(dist3));
    EXPECT_EQ(s->soundTypes[static_cast<size_t>(dist3)].groups[0], s->FindChannelGroup("Near"));
}

TEST(SoundSystem, DistanceVariantsAndRoutingFollowTheBandAndTheListener) {
    cSoundFixture f;
    cSoundSystem* s = f.system;
    const int32_t engine = s->FindSoundType("engine");
    const int32_t dist2 = s->FindSoundType("engine_dist2");
    const struct {
        const char* from;
        int32_t band;
        const char* to;
    } cases[] = {{"engine_dist2", 0, "engine"}, {"engine_dist2", 3, "engine_dist3"},
                 {"engine", 2, "engine_dist2"}, {"ENGINE_DIST1", 1, "engine_dist1"},
                 {"engine", 4, "engine"},        // no _dist4: type 0
                 {"engine_dist1", 4, "engine"}}; // the same, from a variant
    ASSERT_NE(s->FindSoundType("engine"), 0);    // so that type 0 tells "no variant" apart
    for (const auto& c : cases) {
        const int32_t expected = c.band == 4 ? 0 : s->FindSoundType(c.to);
        EXPECT_EQ(s->GetSoundTypeForBand(s->FindSoundType(c.from), c.band), expected) << c.from << " " << c.band;
    }
    const struct {
        float distance;
        int32_t band;
    } bands[] = {{0, 0}, {99.9f, 0}, {100, 1}, {250, 2}, {399, 3}, {400, 4}};
    for (const auto& b : bands)
        EXPECT_EQ(s->GetDistanceBand(b.distance), b.band) << b.distance;

    EXPECT_EQ(s->GetChannelGroupForType(dist2), s->FindChannelGroup("Far"));
    s->SetListener("Cockpit");
    EXPECT_EQ(s->GetChannelGroupForType(engine), s->FindChannelGroup("Near"));
    EXPECT_EQ(s->GetChannelGroupForType(dist2), nullptr); // the row grows; not heard here
    // An unknown name makes the current listener 0 while routing stays on the previous one.
    s->SetListener("Underwater");
    s->SetListener("Nowhere");
    EXPECT_EQ(s->currentListener, 0);
    EXPECT_EQ(s->listeners.currentIndex, 1);
}

// The setup values of the table, each taken only from a global that is a number; the HRTF
// values go on to the library's advanced settings.
TEST(SoundSystem, TheSetupValuesTakeTheirDefaultsAndReachTheLibrary) {
    {
        cSoundFixture f("-- no values");
        const cSoundSystem* s = f.system;
        const float defaults[] = {s->playerSoundBoost, s->hrtfMinAngle,     s->hrtfMaxAngle,     s->hrtfFrequency,
                                  s->dopplerConstant,  s->dopplerMin,       s->dopplerMax,       s->soundDistance[0],
                                  s->soundDistance[1], s->soundDistance[2], s->soundDistance[3], s->passDistance,
                                  s->passTime};
        const float table[] = {1.0f, 180, 360, 5000, 2000, 0.5f, 2.0f, 800, 1200, 1800, 2200, 200, 3.0f};
        for (size_t i = 0; i < std::size(table); ++i)
            EXPECT_EQ(defaults[i], table[i]) << "value " << i;
        sSoundAdvancedSettings settings;
        f.system->Library()->GetAdvancedSettings(&settings);
        EXPECT_EQ(settings.hrtfMinAngle, 180.0f);
        EXPECT_EQ(settings.hrtfMaxAngle, 360.0f);
        EXPECT_EQ(settings.hrtfFrequency, 5000.0f);
        // The default bands: below 800 m band 0, from 2200 m on band 4.
        const struct {
            float distance;
            int32_t band;
        } bands[] = {{799.0f, 0}, {800.0f, 1}, {1799.0f, 2}, {1800.0f, 3}, {2199.0f, 3}, {2200.0f, 4}};
        for (const auto& b : bands)
            EXPECT_EQ(s->GetDistanceBand(b.distance), b.band) << b.distance;
    }
    cSoundFixture f("HRTFMinAngle = 90 HRTFMaxAngle = 270 HRTFFreq = 2500 DopplerMin = '0.25' PassTime = 4");
    sSoundAdvancedSettings settings;
    f.system->Library()->GetAdvancedSettings(&settings);
    EXPECT_EQ(settings.hrtfMinAngle, 90.0f);
    EXPECT_EQ(settings.hrtfMaxAngle, 270.0f);
    EXPECT_EQ(settings.hrtfFrequency, 2500.0f);
    EXPECT_EQ(f.system->dopplerMin, 0.5f); // a text is not a number
    EXPECT_EQ(f.system->passTime, 4.0f);
}

// effective volume = duck x category volume x (muted ? 0 : scene fade x master volume) x the
// object's fade, gate and base volumes; each row worked by hand.
TEST(SoundSystem, TheVolumeFormulaMultipliesTheCategoryTheMixAndTheObject) {
    cSoundFixture f;
    cSoundSystem* s = f.system;
    f.Write("sound/a.fsb", SineBank(440, 0.5, 0.5, true));
    const int32_t index = s->FindCategory("InGameGUI");
    cRefPtr<cSoundObject> object = s->Play(f.Find("sound/a.fsb").Get(), index, 0, true);
    ASSERT_TRUE(object);
    const struct {
        float duck, volume, sceneFade, master;
        bool muted;
        float fade, gate, scale;
        float expected;
    } rows[] = {
        {0.5f, 0.8f, 1.0f, 1.0f, false, 1.0f, 1.0f, 1.0f, 0.4f},
        {1.0f, 1.0f, 0.5f, 0.6f, false, 1.0f, 1.0f, 1.0f, 0.3f},
        {0.5f, 0.5f, 0.5f, 0.5f, true, 1.0f, 1.0f, 1.0f, 0.0f},
        {1.0f, 0.5f, 1.0f, 1.0f, false, 0.5f, 1.0f, 0.5f, 0.125f},
        {1.0f, 1.0f, 1.0f, 1.0f, false, 1.0f, 0.0f, 1.0f, 0.0f},
        {0.5f, 1.0f, 0.8f, 1.0f, false, 0.25f, 1.0f, 1.0f, 0.1f},
    };
    for (const auto& r : rows) {
        s->SetCategoryDuck(index, r.duck);
        s->SetCategoryVolume(index, r.volume);
        s->sceneFade = r.sceneFade;
        s->SetMasterVolume(r.master);
        if (r.muted)
            s->Mute();
        else
            s->Unmute();
        object->fadeVolume = r.fade;
        object->SetGateVolume(r.gate);
        object->SetVolume(r.scale);
        EXPECT_FLOAT_EQ(object->GetEffectiveVolume(), r.expected) << r.duck << " " << r.volume << " " << r.sceneFade;
    }
}

// Ducking halves every category of the first sixteen but the speech and the music.
TEST(SoundSystem, DuckingLeavesWarningsSpeechAndMusicAlone) {
    cSoundFixture f;
    cSoundSystem* s = f.system;
    const struct {
        const char* name;
        float ducked;
    } rows[] = {{"InGameGUI", 0.5f}, {"InPauseGUI", 0.5f},    {"3DEffect", 0.5f}, {"Warnings", 1.0f},
                {"Sonar", 0.5f},     {"GUITestSpeech", 1.0f}, {"GUIMusic", 1.0f}};
    s->DuckForeground(true);
    s->DuckForeground(true);
    for (const auto& r : rows)
        EXPECT_EQ(s->categories.Get(s->FindCategory(r.name))->duck, r.ducked) << r.name;
    s->DuckForeground(false);
    EXPECT_EQ(s->categories.Get(s->FindCategory("Sonar"))->duck, 0.5f); // one request still holds it
    s->DuckForeground(false);
    for (const auto& r : rows)
        EXPECT_EQ(s->categories.Get(s->FindCategory(r.name))->duck, 1.0f) << r.name;
}

TEST(SoundSystem, CategoriesDuckAndMarkOnlyOnChange) {
    cSoundFixture f;
    cSoundSystem* s = f.system;
    f.Write("sound/a.fsb", SineBank(440, 0.5, 0.5, true));
    cRefPtr<cSoundObject> object = s->Play(f.Find("sound/a.fsb").Get(), s->FindCategory("InGameGUI"), 0, true);
    ASSERT_TRUE(object);
    f.Step(0.0f);
    EXPECT_FALSE(object->refresh);
    s->SetCategoriesVolume(0xFFFF, 1.0f); // every category is already at 1 but "3DEffect"
    EXPECT_FALSE(object->refresh);
    s->SetCategoryVolume(s->FindCategory("InGameGUI"), 0.5f);
    EXPECT_TRUE(object->refresh);
    EXPECT_FLOAT_EQ(object->GetEffectiveVolume(), 0.5f);

    // A release without a request drives the counter below zero; the next request only brings it
    // back and ducks nothing.
    s->DuckForeground(false);
    s->DuckForeground(true);
    EXPECT_FLOAT_EQ(s->categories.Get(0)->duck, 1.0f);
    s->DuckForeground(true);
    EXPECT_FLOAT_EQ(s->categories.Get(0)->duck, 0.5f);
    EXPECT_FLOAT_EQ(s->categories.Get(s->FindCategory("Warnings"))->duck, 1.0f);
    s->DuckForeground(false);
    EXPECT_FLOAT_EQ(s->categories.Get(0)->duck, 1.0f);

    s->sceneFade = 0.5f;
    s->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(object->GetEffectiveVolume(), 0.125f);
    s->Mute();
    s->Mute();
    EXPECT_FLOAT_EQ(object->GetEffectiveVolume(), 0.0f);
    s->Unmute();
    EXPECT_FLOAT_EQ(object->GetEffectiveVolume(), 0.125f);
}

TEST(SoundSystem, ANameTheSetupLacksPlaysInTheNeutralCategory) {
    cSoundFixture f;
    cSoundSystem* s = f.system;
    f.Write("sound/a.fsb", SineBank(440, 0.5, 0.5, true));
    const int32_t count = s->categories.Count();
    for (int32_t index : {-1, 32, 1000}) {
        cRefPtr<cSoundObject> object = s->Play(f.Find("sound/a.fsb").Get(), index, 0, false);
        ASSERT_TRUE(object) << index;
        EXPECT_FLOAT_EQ(object->GetEffectiveVolume(), 1.0f) << index;
        s->SetCategoriesPaused(0xFFFFFFFF, true);
        EXPECT_FALSE(object->IsPaused()) << index;
        s->SetCategoriesPaused(0xFFFFFFFF, false);
    }
    EXPECT_EQ(s->categories.Count(), count);
    // An index past the table but within a mask grows it.
    s->Play(f.Find("sound/a.fsb").Get(), 9, 0, false);
    EXPECT_EQ(s->categories.Count(), 10);
}

TEST(SoundSystem, TheListenerVelocityFilterDropsJumps) {
    const struct {
        float dt;
        cVector3 before, after;
        bool kept;
    } cases[] = {
        {0.0f, {}, {500, 0, 0}, true},          // dt 0: no jump threshold
        {0.0f, {}, {300, 300, 0}, false},       // a sum of 600 never passes
        {0.1f, {10, 0, 0}, {400, 0, 0}, true},  // 390 < 50 / 0.1 = 500
        {0.1f, {10, 0, 0}, {0, 0, 520}, false}, // a camera cut: 510 >= 500
    };
    for (const auto& c : cases) {
        cSoundFixture f;
        f.Step(0.0f, 10.0f, c.before);
        f.Step(c.dt, 10.0f, c.after);
        const cVector3 v = f.system->listeners.velocity;
        EXPECT_EQ(v.x == c.after.x && v.y == c.after.y && v.z == c.after.z, c.kept) << c.after.x << " " << c.dt;
    }
}

TEST(SoundSystem, AnObjectThatStaysVirtualLeavesAfterItsSixthUpdateUnlessPersistent) {
    cSoundFixture f;
    cSoundSystem* s = f.system;
    f.Write("sound/a.fsb", SineBank(440, 0.5, 0.5, true));
    cRefPtr<cSoundResource> definition = f.Find("sound/a.fsb");
    // Channels of the whole library in use: the objects get none and stay virtual.
    std::vector<ChannelId> taken(512);
    for (ChannelId& id : taken)
        s->Library()->PlaySound(definition->bank->sample, true, &id);
    cRefPtr<cSoundObject> dropped = s->Play(definition.Get(), 0, 0, false);
    cRefPtr<cSoundObject> kept = s->Play(definition.Get(), 0, 0, true);
    for (int32_t frame = 1; frame <= 5; ++frame)
        f.Step(0.01f);
    EXPECT_EQ(s->liveObjects.Count(), 2);
    f.Step(0.01f);
    ASSERT_EQ(s->liveObjects.Count(), 1);
    EXPECT_EQ(s->liveObjects.Get(0), kept.Get());
    EXPECT_EQ(s->objectsRemoved, 1);
    EXPECT_EQ(dropped->ticks, 6); // the caller's handle keeps it
}

TEST(SoundSystem, WithoutSoundEveryCallWorksAndNothingIsLogged) {
    cDebugLogCapture log;
    cSoundFixture f(kTestSoundSetup, true);
    cSoundSystem* s = f.system;
    EXPECT_FALSE(s->soundEnabled);
    EXPECT_TRUE(s->Library()->IsNoSound());
    f.Write("sound/a.fsb", SineBank(440, 0.5, 0.5, true));
    cRefPtr<cSoundObject> object = s->Play(f.Find("sound/a.fsb").Get(), 0, 0, true);
    ASSERT_TRUE(object);
    for (int32_t frame = 0; frame < 3; ++frame)
        f.Step(0.1f);
    EXPECT_TRUE(object->IsReal());
    EXPECT_FALSE(object->IsFinished());
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("output peak"), std::string::npos) << line;
    sEnvironmentSound sea;
    sea.definition = f.Find("sound/a.fsb");
    s->SetEnvironmentSound(sea, 0);
    EXPECT_FALSE(s->environmentObjects[0]); // environment sounds only while sound is on
}

TEST(SoundSystem, TheHeadlessOutputLogsItsLevelOncePerSecond) {
    cDebugLogCapture log;
    cSoundFixture f;
    f.Write("sound/a.fsb", SineBank(440, 0.5, 2.0, true));
    cRefPtr<cSoundObject> object = f.system->Play(f.Find("sound/a.fsb").Get(), 0, 0, true);
    for (int32_t frame = 0; frame < 25; ++frame)
        f.Step(0.1f);
    int32_t lines = 0;
    for (const std::string& line : log.Lines())
        if (line.rfind("cSoundSystem: output peak ", 0) == 0) ++lines;
    EXPECT_EQ(lines, 2);
    // A 0.5 sine at the -4.5 dB centre: peak about 0.3, RMS about 0.21.
    EXPECT_NEAR(f.system->lastLevels.peak, 0.5 * std::pow(10.0, -4.5 / 20.0), 0.02);
    EXPECT_NEAR(f.system->lastLevels.rms, 0.5 / std::sqrt(2.0) * std::pow(10.0, -4.5 / 20.0), 0.01);
}

} // namespace
