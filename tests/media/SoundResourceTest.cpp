#include "media/SoundResource.h"

#include "core/window/Win32Window.h"
#include "media/SoundBank.h"
#include "media/SoundBankCache.h"
#include "media/SoundObject.h"
#include "platform/window/null/NullWindowSystem.h"
#include "support/DebugLogCapture.h"
#include "support/SoundFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(SoundResource, TheDefTextSetsTheParameters) {
    const struct {
        const char* text;
        int32_t mode;
        bool loop;
        float pitch;
        float volume;
    } cases[] = {
        {"Ambient 3D", 1, true, 1.0f, 1.0f},       // "Ambient" then "3D": a looping 3-D sound
        {"3d ambient", 0, true, 1.0f, 1.0f},       // the other way round: 2-D
        {"Pitch 0 Vol 0.5", 0, false, 1.0f, 0.5f}, // a pitch of 0 would stop the sample
        {"Pitch -2", 0, false, -2.0f, 1.0f},       // a negative pitch passes
        {"Pitch nan", 0, false, 1.0f, 1.0f},
        {"Bogus 3D Volume, 0.25 // 2D\nLoop", 1, true, 1.0f, 0.25f}, // unknown words are skipped
        {"Volume x Loop", 0, true, 1.0f, 0.0f},                      // no number reads as 0 and the word is a key again
        {"/* 3D */ \"2D\" ; Vol 2 Vol 3", 0, false, 1.0f, 3.0f},
    };
    for (const auto& c : cases) {
        cSoundFixture f;
        f.Write("sound/s.def", c.text);
        sSoundParameters p;
        ParseSoundDef("sound/s.def", p);
        EXPECT_EQ(p.mode, c.mode) << c.text;
        EXPECT_EQ(p.loop, c.loop) << c.text;
        EXPECT_FLOAT_EQ(p.pitch, c.pitch) << c.text;
        EXPECT_FLOAT_EQ(p.volume, c.volume) << c.text;
    }
}

TEST(SoundResource, LoopPointsAndPitchReachTheSampleAndTheWrittenDefReadsBack) {
    cSoundFixture f;
    f.Write("sound/a.fsb", SineBank(440, 0.5, 1.0, true));
    f.Write("sound/a.def", "LoopPointsMillisec 100.9 500.5 Pitch 2 MinDistance 5 Linear");
    cRefPtr<cSoundResource> a = f.Find("sound/a.fsb");
    ASSERT_TRUE(a->HasSample());
    EXPECT_TRUE(a->params.loop);
    uint32_t start = 0, end = 0;
    a->bank->sample->GetLoopPoints(&start, &end);
    EXPECT_EQ(start, 2205u); // 100 ms at 22050 Hz: the fraction is cut off
    EXPECT_EQ(end, 11025u);
    EXPECT_FLOAT_EQ(a->bank->frequency, 44100.0f);
    EXPECT_FLOAT_EQ(a->params.duration, 0.5f);

    sSoundParameters changed = a->params;
    changed.mode = 1;
    changed.volume = 0.75f;
    changed.ambient = true;
    changed.decompress = true;
    a->WriteDef(changed);
    uint32_t mode = 0;
    a->bank->sample->GetMode(&mode);
    EXPECT_TRUE(mode & platform::FMOD_CREATESAMPLE);
    EXPECT_TRUE(mode & platform::FMOD_3D_LINEARROLLOFF);
    const std::string text = f.Read("sound/a.def");
    EXPECT_EQ(text.rfind("3D\nVol 0.750\nPitch 2.000\nLoop\n", 0), 0u) << text;
    EXPECT_NE(text.back(), '\n');
    sSoundParameters read;
    ParseSoundDef("sound/a.def", read);
    EXPECT_EQ(read.mode, 0); // "Ambient" after "3D"
    EXPECT_TRUE(read.loop && read.ambient && read.decompress && read.linear && read.hasLoopPoints);
    EXPECT_FLOAT_EQ(read.loopStart, 100.9f);
    EXPECT_FLOAT_EQ(read.minDistance, 5.0f);
}

TEST(SoundResource, NamesFindTheirDefinitionByFullPathOrByItsEnding) {
    cSoundFixture f;
    f.Write("sound/fx/guns/shot.fsb", SineBank(440, 0.5, 0.1, false));
    cRefPtr<cSoundResource> full = f.Find("sound/fx/guns/shot.fsb");
    EXPECT_EQ(f.Find("guns/shot.fsb").Get(), full.Get());
    EXPECT_EQ(f.Find("SOUND/FX/GUNS/SHOT.FSB").Get(), full.Get()); // same length: without case
    EXPECT_NE(f.Find("Guns/shot.fsb").Get(), full.Get());          // an ending compares with case
    EXPECT_NE(f.Find("uns/shot.fsb").Get(), full.Get());           // only after a separator
    // Two definitions of one bank share it; the first one's pitch applies.
    f.Write("sound/fx/guns/shot.def", "Pitch 2");
    cRefPtr<cSoundResource> other = f.Find(" Sound\\FX\\guns\\shot.fsb");
    EXPECT_NE(other.Get(), full.Get());
    EXPECT_EQ(other->bank, full->bank);
}

TEST(SoundResource, AMissingBankPlaysTheErrorSoundAndBanksLeaveTheCacheWithTheirLastDefinition) {
    cDebugLogCapture log;
    cSoundFixture f;
    cSoundBankCache* cache = f.system->GetContainer();
    ASSERT_NE(cache->ErrorBank(), nullptr);
    const int32_t base = cache->TotalMemory();
    {
        cRefPtr<cSoundResource> missing = f.Find("sound/none.fsb");
        EXPECT_TRUE(log.Has("ERROR: SOUND NOT FOUND:sound/none.fsb\n"));
        EXPECT_EQ(missing->bank, cache->ErrorBank());
        EXPECT_EQ(cache->Entries().size(), 1u);
        EXPECT_EQ(cache->Entries()[0].aliases.size(), 2u);

        f.Write("sound/b.fsb", SineBank(440, 0.5, 0.5, false));
        cRefPtr<cSoundResource> b = f.Find("sound/b.fsb");
        EXPECT_EQ(cache->TotalMemory(), base + b->bank->GetMemorySize());
        EXPECT_EQ(cache->Entries().size(), 2u);
    }
    EXPECT_TRUE(log.Has("  removing sound/b.fsb\n"));
    EXPECT_EQ(cache->Entries().size(), 1u);
    EXPECT_EQ(cache->TotalMemory(), base);
}

TEST(SoundResource, EventNamesAndBadBanksPlayNothingAndDefinitionsMayOutliveTheSystem) {
    cSoundFixture f;
    f.Write("sound/bad.fsb", "VSB1 not a bank");
    f.Write("sound/project.fev", "anything");
    for (const char* name : {"sound/bad.fsb", "sound/project.fev:project/group/event", "sound/project.fev:x"}) {
        cRefPtr<cSoundResource> definition = f.Find(name);
        EXPECT_FALSE(definition->HasSample()) << name;
        EXPECT_FALSE(f.system->Play(definition.Get(), 0, 0, false)) << name;
    }
    cRefPtr<cSoundResource> event = f.Find("sound/project.fev:project/group/event");
    EXPECT_EQ(event->params.mode, 1);
    EXPECT_STREQ(event->eventPath.CStr(), "project/group/event");
    event->WriteDef(event->params); // no ".def" in its path: nothing is written
    EXPECT_FALSE(f.folder.Exists("sound/project.fev:project/group/event"));

    // A definition and its playing object kept past the sound system's end.
    f.Write("sound/kept.fsb", SineBank(440, 0.5, 0.5, true));
    cRefPtr<cSoundResource> kept = f.Find("sound/kept.fsb");
    cRefPtr<cSoundObject> playing = f.system->Play(kept.Get(), 0, 0, true);
    f.Step(0.1f);
    delete f.system;
    f.system = nullptr;
    EXPECT_FALSE(kept->HasSample());
    playing.Reset();
    kept.Reset();
}

TEST(SoundResource, ABankLoadLetsTheWindowHandleItsWaitingMessages) {
    struct cIdleClient : cWindowClient {
        void Frame() override { ++frames; }
        int frames = 0;
    } client;
    auto made = std::make_unique<platform::cNullWindowSystem>();
    platform::cNullWindowSystem* windows = made.get();
    platform::InstallWindowSystem(std::move(made));
    {
        cWin32Window window;
        window.Create("Test", false, true, 0, 0, 320, 240, 0, &client);
        cSoundFixture f;
        f.Write("sound/a.fsb", SineBank(440, 0.5, 0.1, false));
        windows->PostMessage(window.GetHwnd(), platform::WM_ACTIVATE, platform::WA_ACTIVE, 0);
        ASSERT_FALSE(window.IsFocused());
        cRefPtr<cSoundResource> a = f.Find("sound/a.fsb");
        EXPECT_TRUE(a->HasSample());
        EXPECT_EQ(windows->QueuedMessageCount(), 0u);
        EXPECT_TRUE(window.IsFocused());
        EXPECT_EQ(client.frames, 0); // handling messages runs no frame
    }
    platform::ShutdownWindowSystem();
}

} // namespace
