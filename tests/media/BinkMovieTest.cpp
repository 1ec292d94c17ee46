#include "media/BinkMovie.h"

#include "media/MoviePlayerFactory.h"
#include "media/MovieSettings.h"
#include "support/DebugLogCapture.h"
#include "support/ScriptedRenderer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

using namespace platform;

namespace {

double g_now = 0.0;
double FakeNow() {
    return g_now;
}

// Movies of the synthetic backend (25 frames a second, 50 frames) on a clock the test moves.
class BinkMovieTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / kSyntheticRate;

    void SetUp() override {
        BinkSetBackend(eMovieBackend::kSynthetic);
        BinkSetClock(FakeNow);
        g_now = 0.0;
        folder.Write("movies/intro.bik", "synthetic");
        path = folder.Path() + "movies/intro.bik";
    }
    void TearDown() override {
        BinkSetClock(nullptr);
        BinkSetBackend(eMovieBackend::kFfmpeg);
    }
    // Opens and plays the movie as the movie element does, without SetVolumeNow.
    std::unique_ptr<cMoviePlayer> Played(bool loop = false) {
        std::unique_ptr<cMoviePlayer> movie(CreateMovieAnyway());
        EXPECT_TRUE(movie->Open(path.c_str()));
        movie->SetLoop(loop);
        movie->Play(true);
        return movie;
    }
    // One game frame a hair longer than a movie frame: the tick, then the clock moves on.
    static bool Tick(cMoviePlayer& movie) {
        const bool result = movie.Tick();
        g_now += kFrame + 1e-6;
        return result;
    }
    // The volume the movie layer was last given for track 0.
    static float LayerVolume(const cMoviePlayer& movie) { return BinkGetSoundState(movie.GetMovie()).volume; }

    cTempFolder folder;
    std::string path;
};

TEST_F(BinkMovieTest, AMoviePlayedWithoutSetVolumeNowFadesFromOneToZeroInHalfASecond) {
    auto movie = Played();
    EXPECT_FLOAT_EQ(movie->GetCurrentVolume(), 1.0f);
    EXPECT_FLOAT_EQ(movie->GetTargetVolume(), 0.0f);
    // Each tick moves the movie time by 0.04 s and the volume by twice that.
    const struct {
        int ticks;
        float volume;
    } steps[] = {{1, 0.92f}, {6, 0.52f}, {12, 0.04f}, {13, 0.0f}, {20, 0.0f}};
    int done = 0;
    for (const auto& step : steps) {
        for (; done < step.ticks; ++done)
            ASSERT_TRUE(Tick(*movie));
        EXPECT_NEAR(movie->GetCurrentVolume(), step.volume, 1e-4f) << step.ticks;
        EXPECT_NEAR(movie->GetMovieTime(), step.ticks * kFrame, 1e-4) << step.ticks;
        // The Bink movie sends track 0 the volume at the square root of one half of full scale.
        EXPECT_FLOAT_EQ(LayerVolume(*movie),
                        static_cast<float>(static_cast<int32_t>(step.volume * std::sqrt(0.5f) * 32768.0f)) / 32768.0f)
            << step.ticks;
    }
}

TEST_F(BinkMovieTest, AResumeHoldsTheVolumeForHalfASecondBeforeTheFadeGoesOn) {
    auto movie = Played();
    for (int i = 0; i < 3; ++i)
        Tick(*movie);
    EXPECT_NEAR(movie->GetCurrentVolume(), 0.76f, 1e-4f);
    movie->Pause(true);
    g_now += 1.0;
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Tick(*movie)); // paused: not due, nothing moves
    EXPECT_NEAR(movie->GetCurrentVolume(), 0.76f, 1e-4f);
    EXPECT_EQ(movie->GetMovie()->FrameNum, 4u);
    movie->Pause(false);
    EXPECT_FLOAT_EQ(movie->GetFadeDelay(), 0.5f);
    // 0.5 s of movie time is twelve and a half frames: thirteen ticks hold the volume.
    for (int i = 0; i < 13; ++i) {
        Tick(*movie);
        EXPECT_NEAR(movie->GetCurrentVolume(), 0.76f, 1e-4f) << i;
    }
    Tick(*movie);
    EXPECT_NEAR(movie->GetCurrentVolume(), 0.68f, 1e-4f);
    EXPECT_FLOAT_EQ(movie->GetFadeDelay(), 0.0f);
}

TEST_F(BinkMovieTest, AtTheLastFrameALoopingMovieStartsAgainAndAnotherFinishes) {
    for (bool loop : {true, false}) {
        auto movie = Played(loop);
        for (uint32_t frame = 1; frame < kSyntheticFrames; ++frame)
            ASSERT_TRUE(Tick(*movie)) << frame;
        EXPECT_EQ(movie->GetMovie()->FrameNum, kSyntheticFrames);
        EXPECT_EQ(Tick(*movie), loop);
        EXPECT_EQ(movie->IsFinished(), !loop);
        // The loop decoded frame 1 again and stands at frame 2.
        EXPECT_EQ(movie->GetMovie()->FrameNum, loop ? 2u : kSyntheticFrames);
        EXPECT_EQ(Tick(*movie), loop);
    }
}

TEST_F(BinkMovieTest, GotoFrameClearsFinishedSoAFinishedMovieRunsAgain) {
    auto movie = Played();
    for (uint32_t frame = 0; frame < kSyntheticFrames && Tick(*movie); ++frame) {
    }
    ASSERT_TRUE(movie->IsFinished());
    movie->GotoFrame(10);
    EXPECT_FALSE(movie->IsFinished());
    EXPECT_NEAR(movie->GetMovieTime(), 0.4f, 1e-5f);
    EXPECT_TRUE(Tick(*movie));
    EXPECT_EQ(movie->GetMovie()->FrameNum, 11u);
    // Play(true) on a playing movie does not rewind.
    movie->Play(true);
    EXPECT_EQ(movie->GetMovie()->FrameNum, 11u);
}

TEST_F(BinkMovieTest, OpenLogsAndAMissingFileLeavesAMovieThatDoesNothing) {
    cDebugLogCapture log;
    std::unique_ptr<cMoviePlayer> movie(CreateMovieAnyway());
    // Without a movie the volume goes nowhere (and asks nothing of the layer).
    movie->SetVolumeNow(0.3f);
    EXPECT_FLOAT_EQ(movie->GetCurrentVolume(), 0.3f);
    const cString missing((folder.Path() + "movies/none.bik").c_str());
    EXPECT_FALSE(movie->Open(missing));
    EXPECT_TRUE(log.Has(std::string("Opening movie ") + missing.CStr()));
    EXPECT_FALSE(movie->Tick());
    movie->Pause(true);
    movie->GotoFrame(3);
    EXPECT_EQ(movie->CreateTexture(), nullptr);
    ASSERT_TRUE(movie->Open(path.c_str()));
    movie->Close();
    EXPECT_TRUE(movie->IsFinished());
    EXPECT_FALSE(movie->IsOpen());
    EXPECT_TRUE(log.Has("Closing movie " + path));
}

TEST_F(BinkMovieTest, DecodedFramesLandInTheMoviesOwnTexture) {
    cScriptedRenderer renderer;
    auto movie = Played();
    cTexture2D* texture = movie->CreateTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), kSyntheticWidth);
    EXPECT_EQ(texture->GetHeight(), kSyntheticHeight);
    EXPECT_EQ(texture->GetFormat(), 22u);
    EXPECT_EQ(movie->GetTexture(), texture);
    auto pixelAt = [texture](uint32_t x, uint32_t y) {
        D3DLOCKED_RECT locked;
        texture->LockRect(0, locked, nullptr, 0);
        uint32_t value = 0;
        if (locked.pBits) std::memcpy(&value, static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
        texture->UnlockRect(0);
        return value & 0xffffffu;
    };
    for (int i = 0; i < 3; ++i)
        Tick(*movie);
    EXPECT_EQ(pixelAt(0, 0), SyntheticColour(3));
    EXPECT_EQ(pixelAt(kSyntheticWidth - 1, kSyntheticHeight - 1), SyntheticColour(3));
    // Frame 4 is due within the same game frame; frame 5 is not, and a tick decodes nothing.
    movie->Tick();
    movie->Tick();
    EXPECT_EQ(movie->GetMovie()->FrameNum, 5u);
    EXPECT_EQ(pixelAt(0, 0), SyntheticColour(4));
    movie.reset();
}

} // namespace
