#include "media/StreamAudio.h"

#include "support/DebugLogCapture.h"
#include "support/SoundFixture.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

// Steps the sound system (and a stream it does not own) until pred holds, at most seconds long.
template <class Pred> bool StepUntil(cSoundFixture& f, cStreamAudio* stream, float seconds, Pred pred) {
    for (float t = 0.0f; t <= seconds; t += 0.05f) {
        if (stream) stream->Update(0.05f);
        f.Step(0.05f);
        if (pred()) return true;
    }
    return false;
}

// Waits (on the wall clock, with a generous bound) for the background open to end.
bool WaitForOpen(cSoundFixture& f, cStreamAudio* stream) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        stream->Update(0.0f);
        f.Step(0.0f);
        if (stream->State() != cStreamAudio::kStarting) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// A 4-channel stream of two stereo sets, "day" (440 Hz) and "night" (880 Hz), made by sox.
void MakeTwoSetStream(cSoundFixture& f, const char* seconds = "10") {
    ASSERT_TRUE(HasTool(kSoxTool));
    ASSERT_TRUE(RunIn(f.folder.Path(), std::string(kSoxTool) + " -n -r 22050 -c 4 -b 16 two.wav synth " + seconds +
                                           " sine 440 sine 440 sine 880 sine 880 vol 0.5"));
    f.folder.Write("two.def", "Channels day stereo night stereo end Volume 0.8 unknownword");
}

TEST(StreamChannelSetup, ReadsSetsVolumeAndLoopAndDropsSetsPastSixtyFourChannels) {
    cSoundFixture f;
    std::string many = "Channels ";
    for (int i = 0; i < 12; ++i)
        many += "s" + std::to_string(i) + " 51 ";
    many += "end Loop";
    const struct {
        const char* text;
        size_t sets;
        int32_t total;
        float volume;
        bool loop;
    } cases[] = {
        {"Channels day stereo night stereo end Volume 0.5", 2, 4, 0.5f, false},
        {"// music\nChannels a mono b c stereo end Loop", 3, 3, 1.0f, true}, // "b" has no kind: no channels
        {"bogus Volume 0.25 words", 0, 0, 0.25f, false},
        {many.c_str(), 10, 60, 1.0f, true},
    };
    for (const auto& c : cases) {
        f.folder.Write("s.def", c.text);
        cRefPtr<cStreamChannelSetup> setup;
        setup.Attach(new cStreamChannelSetup());
        setup->Read("s.def");
        EXPECT_EQ(setup->sets.size(), c.sets) << c.text;
        EXPECT_EQ(setup->totalChannels, c.total) << c.text;
        EXPECT_FLOAT_EQ(setup->volume, c.volume) << c.text;
        EXPECT_EQ(setup->loop, c.loop) << c.text;
    }
}

TEST(StreamAudio, OpensWithoutBlockingAndMixesTheChosenSet) {
    cSoundFixture f;
    MakeTwoSetStream(f);
    cRefPtr<cStreamAudio> stream;
    stream.Attach(new cStreamAudio("two.wav", nullptr));
    ASSERT_EQ(stream->setup->sets.size(), 2u);
    EXPECT_EQ(stream->Open("night"), 0);
    EXPECT_EQ(stream->State(), cStreamAudio::kStarting);
    EXPECT_EQ(stream->Open("night"), cStreamAudio::kStarting);
    ASSERT_TRUE(WaitForOpen(f, stream.Get()));
    ASSERT_EQ(stream->State(), cStreamAudio::kPlay);
    EXPECT_EQ(stream->length, 10000u);
    stream->Update(0.0f);
    // Night is channels 2 and 3: left takes channel 2, right channel 3, at the setup's volume.
    const float* left = stream->Levels(0);
    const float* right = stream->Levels(1);
    EXPECT_FLOAT_EQ(left[0], 0.0f);
    EXPECT_FLOAT_EQ(left[2], 0.8f);
    EXPECT_FLOAT_EQ(right[3], 0.8f);
    EXPECT_FLOAT_EQ(right[2], 0.0f);

    // A cross-fade to day takes three seconds.
    EXPECT_EQ(stream->SelectChannelSet("DAY"), 0);
    for (int i = 0; i < 15; ++i)
        stream->Update(0.1f);
    EXPECT_NEAR(stream->faders[0].current, 0.5f, 1e-4);
    for (int i = 0; i < 16; ++i)
        stream->Update(0.1f);
    EXPECT_FLOAT_EQ(stream->faders[0].current, 1.0f);
    EXPECT_FLOAT_EQ(stream->faders[1].current, 0.0f);
}

TEST(StreamAudio, AStreamPlaysInTheMasterGroup) {
    cSoundFixture f;
    MakeTwoSetStream(f);
    platform::cSoundLibrary* library = f.system->Library();
    int32_t before = 0, during = 0, after = 0, peak = 0;
    library->GetMemoryStats(&before, &peak);
    cRefPtr<cStreamAudio> stream;
    stream.Attach(new cStreamAudio("two.wav", nullptr));
    stream->Open("day");
    ASSERT_TRUE(WaitForOpen(f, stream.Get()));
    ASSERT_EQ(stream->State(), cStreamAudio::kPlay);
    stream->Update(0.0f);
    // The decoded samples count in the memory statistics once the decoder has read the whole file,
    // which may be after the stream starts to play: ten seconds of four channels of floats.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    library->GetMemoryStats(&during, &peak);
    while (during == before && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        f.Step(0.0f);
        library->GetMemoryStats(&during, &peak);
    }
    EXPECT_EQ(during - before, 10 * 22050 * 4 * 4);
    const double full = f.OutputRms();
    ASSERT_GT(full, 0.05);
    platform::cLayerChannelGroup* master = nullptr;
    library->GetMasterChannelGroup(&master);
    master->SetVolume(0.5f);
    f.Step(0.0f);
    EXPECT_NEAR(f.OutputRms(), full * 0.5, full * 0.03);
    master->SetVolume(0.0f);
    f.Step(0.0f);
    EXPECT_LT(f.OutputRms(), 1e-4);
    stream.Reset();
    library->GetMemoryStats(&after, &peak);
    EXPECT_EQ(after, before);
    EXPECT_GE(peak, during);
}

TEST(StreamAudio, AStreamStoppedLaterThanASecondResumesASecondEarlierWithAFadeIn) {
    const struct {
        float stopAt;
        uint32_t saved;
        bool fadeIn;
    } cases[] = {{2.5f, 1500, true}, {0.8f, 0, false}};
    for (const auto& c : cases) {
        cSoundFixture f;
        MakeTwoSetStream(f);
        cRefPtr<cStreamAudio> stream;
        stream.Attach(new cStreamAudio("two.wav", nullptr));
        stream->Open("");
        ASSERT_TRUE(WaitForOpen(f, stream.Get()));
        ASSERT_EQ(stream->State(), cStreamAudio::kPlay);
        // Play on the loopback clock to the stop point.
        uint32_t position = 0;
        ASSERT_TRUE(StepUntil(f, stream.Get(), 5.0f, [&] {
            stream->sound->GetPosition(&position, platform::FMOD_TIMEUNIT_MS);
            return position >= static_cast<uint32_t>(c.stopAt * 1000);
        }));
        stream->Stop();
        EXPECT_NEAR(static_cast<double>(stream->savedPosition), c.saved, 60.0) << c.stopAt;
        stream->Open("");
        EXPECT_EQ(stream->fadeIn, c.fadeIn) << c.stopAt;
        ASSERT_TRUE(WaitForOpen(f, stream.Get()));
        ASSERT_EQ(stream->State(), cStreamAudio::kPlay);
        stream->sound->GetPosition(&position, platform::FMOD_TIMEUNIT_MS);
        EXPECT_NEAR(static_cast<double>(position), c.saved, 120.0) << c.stopAt;
        if (c.fadeIn) {
            // 0.3 a second: about 0.3 after a second, about 3.3 seconds to full level.
            StepUntil(f, stream.Get(), 1.0f, [] { return false; });
            EXPECT_NEAR(stream->fadeLevel, 0.3f, 0.05f);
            EXPECT_TRUE(StepUntil(f, stream.Get(), 3.6f, [&] { return !stream->fadeIn; }));
        }
    }
}

TEST(StreamAudio, FilesMadeByFfmpegDecodeAndBadFilesStopWithAnError) {
    cDebugLogCapture log;
    cSoundFixture f;
    ASSERT_TRUE(HasTool(kFfmpegTool));
    ASSERT_TRUE(RunIn(f.folder.Path(), std::string(kFfmpegTool) +
                                           " -f lavfi -i sine=frequency=330:duration=1.5 -ac 2 -ar 44100 speech.flac"));
    f.folder.Write("broken.wav", "RIFF nothing of a wave");
    cRefPtr<cStreamAudio> flac;
    flac.Attach(new cStreamAudio("speech.flac", nullptr));
    flac->Open("");
    ASSERT_TRUE(WaitForOpen(f, flac.Get()));
    ASSERT_EQ(flac->State(), cStreamAudio::kPlay);
    EXPECT_NEAR(static_cast<double>(flac->length), 1500.0, 30.0);
    // Without a setup the stream plays nothing through the level vectors but still runs and ends.
    EXPECT_TRUE(StepUntil(f, flac.Get(), 4.0f, [&] { return flac->State() == cStreamAudio::kOver; }));

    for (const char* name : {"broken.wav", "missing.ogg"}) {
        cRefPtr<cStreamAudio> bad;
        bad.Attach(new cStreamAudio(name, nullptr));
        bad->Open("");
        EXPECT_TRUE(WaitForOpen(f, bad.Get())) << name;
        EXPECT_EQ(bad->State(), cStreamAudio::kStop) << name;
    }
    bool logged = false;
    for (const std::string& line : log.Lines())
        logged = logged || line.rfind("Stream open error:", 0) == 0;
    EXPECT_TRUE(logged);
}

TEST(StreamAudio, AFadeOutStopTakesASecondAndSavesThePosition) {
    cSoundFixture f;
    MakeTwoSetStream(f);
    cRefPtr<cStreamAudio> stream;
    stream.Attach(new cStreamAudio("two.wav", nullptr));
    stream->Open("day");
    ASSERT_TRUE(WaitForOpen(f, stream.Get()));
    ASSERT_EQ(stream->State(), cStreamAudio::kPlay);
    StepUntil(f, stream.Get(), 2.0f, [] { return false; });
    // The sum of the levels sent: it follows the fade level.
    auto sent = [&stream] {
        float sum = 0.0f;
        for (int32_t speaker = 0; speaker < 3; ++speaker)
            for (int32_t channel = 0; channel < 4; ++channel)
                sum += stream->Levels(speaker)[channel];
        return sum;
    };
    const float full = sent();
    ASSERT_GT(full, 0.0f);
    stream->RequestFadeOutStop();
    for (int i = 0; i < 10; ++i) {
        stream->Update(0.1f);
        // Each update mixes at the level left by the one before: the sixth at 1 - 5 x 0.1.
        if (i == 5) {
            EXPECT_NEAR(sent(), 0.5f * full, 1e-4f * full);
        }
    }
    EXPECT_EQ(stream->State(), cStreamAudio::kPlay);
    EXPECT_NEAR(stream->fadeLevel, 0.0f, 1e-5);
    stream->Update(0.1f); // finds the level at 0: the stop is requested
    stream->Update(0.1f);
    EXPECT_EQ(stream->State(), cStreamAudio::kStop);
    EXPECT_GT(stream->savedPosition, 0u);
}

} // namespace
