#include "media/MusicManager.h"

#include "support/DebugLogCapture.h"
#include "support/SoundFixture.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// A sound system with a music manager over a folder holding a 10-second music stream of two sets
// and a 1.5-second speech stream, made by sox.
class MusicManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(HasTool(kSoxTool));
        const std::string sox = kSoxTool;
        ASSERT_TRUE(RunIn(f.folder.Path(), "mkdir -p sound/music sound/speech && " + sox +
                                               " -n -r 22050 -c 4 -b 16 sound/music/battle.wav synth 10 sine 200 "
                                               "sine 200 sine 300 sine 300 vol 0.5 && " +
                                               sox +
                                               " -n -r 22050 -c 1 -b 16 sound/speech/radio.wav synth 1.5 sine 600"));
        f.Write("sound/music/battle.def", "Channels calm stereo loud stereo end");
        f.Write("sound/streamed_dialogs.def", "Channels voice mono end");
        music = new cMusicManager();
        cMusicRequest calm;
        calm.fileName = "sound/music/battle.wav";
        calm.channelSet = "calm";
        music->SetMusicEntry(calm, 0, 5);
        cMusicRequest loud = calm;
        loud.channelSet = "loud";
        music->SetMusicEntry(loud, 0, 2);
    }

    // Runs frames of dt through the sound system (which updates the music manager) until pred
    // holds; a stream still opening is waited for on the wall clock, with a generous bound.
    template <class Pred> bool RunUntil(float seconds, Pred pred) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        float played = 0.0f;
        while (played <= seconds && std::chrono::steady_clock::now() < deadline) {
            if (Opening()) {
                f.Step(0.0f);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            f.Step(0.05f);
            played += 0.05f;
            if (pred()) return true;
        }
        return false;
    }
    bool Opening() const {
        for (int32_t i = 0; i < 2; ++i)
            if (music->Channel(i)->StreamState() == cStreamAudio::kStarting) return true;
        return false;
    }
    int32_t State(int32_t channel) const { return music->Channel(channel)->StreamState(); }

    cSoundFixture f;
    cMusicManager* music = nullptr;
};

TEST_F(MusicManagerTest, DialogWinsOverMusicWhichResumesASecondEarlier) {
    cDebugLogCapture log;
    EXPECT_EQ(music->RequestMusic(5), 1);
    EXPECT_EQ(music->RequestMusic(5), 0);
    ASSERT_TRUE(RunUntil(3.0f, [&] { return State(0) == cStreamAudio::kPlay; }));
    RunUntil(2.5f, [] { return false; });
    cStreamAudio* battle = music->Channel(0)->stream.Get();
    EXPECT_EQ(music->Physical(), battle);

    music->PlayDialogStream("sound/speech/radio.wav", 0.1f);
    EXPECT_TRUE(music->IsDialogActive());
    // The music fades out for a second and stops; then the speech starts.
    RunUntil(0.5f, [] { return false; });
    EXPECT_TRUE(music->Channel(1)->startPending) << "the speech waits while the music fades out";
    ASSERT_TRUE(RunUntil(1.5f, [&] { return battle->State() == cStreamAudio::kStop; }));
    EXPECT_GT(battle->savedPosition, 1000u);
    const uint32_t saved = battle->savedPosition;
    ASSERT_TRUE(RunUntil(1.0f, [&] { return State(1) == cStreamAudio::kPlay; }));
    EXPECT_EQ(music->Physical(), music->Channel(1)->stream.Get());
    // The speech ends by itself and the music restarts where it was, fading in.
    ASSERT_TRUE(RunUntil(3.0f, [&] { return State(0) == cStreamAudio::kPlay; }));
    EXPECT_FALSE(music->IsDialogActive());
    EXPECT_EQ(music->Physical(), battle);
    EXPECT_TRUE(battle->fadeIn);
    uint32_t position = 0;
    battle->sound->GetPosition(&position, platform::FMOD_TIMEUNIT_MS);
    EXPECT_NEAR(static_cast<double>(position), saved, 300.0);
    EXPECT_TRUE(log.Has("Restarting sound/music/battle.wav\n"));
}

TEST_F(MusicManagerTest, TheSameFileAtAnotherLevelCrossFadesAndSuspensionSilencesUntilLifted) {
    music->RequestMusic(5);
    ASSERT_TRUE(RunUntil(3.0f, [&] { return State(0) == cStreamAudio::kPlay; }));
    cStreamAudio* battle = music->Channel(0)->stream.Get();
    music->RequestMusic(2);
    EXPECT_EQ(music->Channel(0)->stream.Get(), battle); // no restart
    EXPECT_FALSE(music->Channel(0)->startPending);
    RunUntil(3.1f, [] { return false; });
    EXPECT_FLOAT_EQ(battle->faders[1].current, 1.0f);
    EXPECT_FLOAT_EQ(battle->faders[0].current, 0.0f);

    music->SetChannelSuspended(0, true);
    ASSERT_TRUE(RunUntil(2.0f, [&] { return battle->State() == cStreamAudio::kStop; }));
    EXPECT_EQ(music->Physical(), nullptr);
    music->SetChannelSuspended(0, false);
    ASSERT_TRUE(RunUntil(1.0f, [&] { return battle->State() == cStreamAudio::kPlay; }));
}

TEST_F(MusicManagerTest, FadesPausesAndValuesFromOutsideTheTable) {
    music->FadeTo(0.5f);
    RunUntil(1.0f, [] { return false; });
    EXPECT_NEAR(music->fadeLevel, 0.75f, 0.03f);
    RunUntil(1.2f, [] { return false; });
    EXPECT_FLOAT_EQ(music->fadeLevel, 0.5f);

    // Levels, parties and channels from scripts and messages: values outside are ignored.
    cMusicRequest bogus;
    bogus.fileName = "sound/music/none.wav";
    for (auto [party, level] : {std::pair{-1, 0}, {2, 0}, {0, 9}, {0, -1}})
        music->SetMusicEntry(bogus, party, level);
    for (int32_t level : {-1, 9, 1000})
        EXPECT_EQ(music->RequestMusic(level), 0) << level;
    EXPECT_EQ(music->currentLevel, -1);
    music->SetChannelSuspended(2, true);
    music->SetChannelSuspended(-1, true);
    // A level without a file changes only the current level.
    EXPECT_EQ(music->RequestMusic(1), 1);
    EXPECT_EQ(music->currentLevel, 1);
    EXPECT_FALSE(music->Channel(0)->startPending);

    // While paused no channel takes the output.
    music->SetPaused(true);
    music->RequestMusic(5);
    RunUntil(0.5f, [] { return false; });
    EXPECT_EQ(music->Physical(), nullptr);
    music->SetPaused(false);
    ASSERT_TRUE(RunUntil(3.0f, [&] { return State(0) == cStreamAudio::kPlay; }));
    // The stream plays at the music volume times the fade level (0.5 since the fade above).
    music->musicVolume = 0.8f;
    RunUntil(0.1f, [] { return false; });
    EXPECT_FLOAT_EQ(music->Channel(0)->stream->volume, 0.4f);
    music->StopAll();
    EXPECT_EQ(music->currentLevel, -1);
    EXPECT_EQ(music->Physical(), nullptr);
}

} // namespace
