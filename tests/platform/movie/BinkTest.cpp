#include "platform/movie/Bink.h"

#include "platform/sound/SoundLibrary.h"
#include "support/MovieFiles.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace platform;

namespace {

double g_now = 0.0;
double FakeNow() {
    return g_now;
}

const std::vector<uint32_t> kColours = {0xff0000, 0x00ff00, 0x0000ff, 0x102030, 0xfedcba};

class BinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        BinkSetBackend(eMovieBackend::kFfmpeg);
        BinkSetClock(FakeNow);
        g_now = 0.0;
    }
    void TearDown() override {
        BinkSetSoundSystem(nullptr);
        BinkSetClock(nullptr);
        BinkSetBackend(eMovieBackend::kFfmpeg);
    }
    std::string Movie(const std::string& name = "movies/colours.bik", int frequency = 440) {
        std::filesystem::create_directories(folder.Path() + "movies");
        if (!MakeColourMovie(folder.Path(), name, 16, 8, kColours, 10, frequency)) return {};
        return folder.Path() + name;
    }
    // Copies the current picture into a buffer wider than the movie and checks every pixel of the
    // picture and that the margin was left alone.
    static void ExpectPicture(HBINK movie, uint32_t colour) {
        constexpr int kPitch = 24 * 4;
        std::vector<uint8_t> pixels(kPitch * 10, 0xab);
        ASSERT_NE(BinkCopyToBuffer(movie, pixels.data(), kPitch, 8, 0, 0, BINKSURFACE32), 0);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 24; ++x) {
                uint32_t value = 0;
                std::memcpy(&value, &pixels[y * kPitch + x * 4], 4);
                const bool inside = x < 16 && y < 8;
                ASSERT_EQ(value & (inside ? 0x00ffffffu : 0xffffffffu), inside ? colour : 0xababababu)
                    << x << "," << y;
            }
    }
    cTempFolder folder;
};

TEST_F(BinkTest, AnFfmpegMovieNamedBikDecodesToTheColoursWrittenAndJumpsBack) {
    const std::string path = Movie();
    ASSERT_FALSE(path.empty());
    HBINK movie = BinkOpen(path.c_str(), BINKSNDTRACK);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->Width, 16u);
    EXPECT_EQ(movie->Height, 8u);
    EXPECT_EQ(movie->Frames, 5u);
    BINKREALTIME realtime;
    ASSERT_NE(BinkGetRealtime(movie, &realtime, 1), 0);
    EXPECT_EQ(realtime.FrameNum, 1u);
    EXPECT_EQ(realtime.FrameRate / realtime.FrameRateDiv, 10u);
    EXPECT_EQ(realtime.FrameRate % realtime.FrameRateDiv, 0u);
    for (uint32_t frame = 1; frame <= 5; ++frame) {
        EXPECT_EQ(movie->FrameNum, frame);
        ASSERT_NE(BinkDoFrame(movie), 0);
        ExpectPicture(movie, kColours[frame - 1]);
        BinkNextFrame(movie);
    }
    EXPECT_EQ(movie->FrameNum, 5u); // the last frame stays current
    // Backwards and forwards jumps decode the frame asked for.
    for (uint32_t frame : {2u, 4u, 0u}) {
        BinkGoto(movie, frame, 0);
        ASSERT_NE(BinkDoFrame(movie), 0);
        ExpectPicture(movie, kColours[frame == 0 ? 0 : frame - 1]);
    }
    // A destination shorter than the movie gets its top rows only.
    std::vector<uint32_t> rows(16 * 3 + 1, 7u);
    ASSERT_NE(BinkCopyToBuffer(movie, rows.data(), 16 * 4, 3, 0, 0, BINKSURFACE32), 0);
    EXPECT_EQ(rows[47] & 0xffffff, kColours[0]);
    EXPECT_EQ(rows[48], 7u);
    BinkClose(movie);
}

TEST_F(BinkTest, FramesFallDueOnTheClockAndAPauseLeavesItsSpanOut) {
    const std::string path = Movie("movies/paced.bik", 0);
    ASSERT_FALSE(path.empty());
    g_now = 5.0;
    HBINK movie = BinkOpen(path.c_str(), 0);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(BinkWait(movie), 0); // frame 1 is due at the open
    BinkDoFrame(movie);
    BinkNextFrame(movie);
    struct {
        double at;
        int32_t wait;
    } steps[] = {{5.05, 1}, {5.0999, 1}, {5.1, 0}};
    for (const auto& step : steps) {
        g_now = step.at;
        EXPECT_EQ(BinkWait(movie), step.wait) << step.at;
    }
    // Paused from 5.05 to 6.05: frame 2 falls due at 6.1.
    g_now = 5.05;
    BinkPause(movie, 1);
    g_now = 6.0;
    EXPECT_EQ(BinkWait(movie), 1);
    g_now = 6.05;
    BinkPause(movie, 0);
    g_now = 6.09;
    EXPECT_EQ(BinkWait(movie), 1);
    g_now = 6.1;
    EXPECT_EQ(BinkWait(movie), 0);
    // A jump is due at once, and its next frame one frame length later.
    g_now = 9.0;
    BinkGoto(movie, 4, 0);
    EXPECT_EQ(BinkWait(movie), 0);
    BinkNextFrame(movie);
    g_now = 9.09;
    EXPECT_EQ(BinkWait(movie), 1);
    g_now = 9.1;
    EXPECT_EQ(BinkWait(movie), 0);
    BinkClose(movie);
}

TEST_F(BinkTest, TheSoundTrackPlaysThroughTheSoundLibraryAndFollowsPauseAndVolume) {
    const std::string path = Movie("movies/sound.bik");
    ASSERT_FALSE(path.empty());
    cSoundLibrary library;
    ASSERT_EQ(library.Init(8, 0), FMOD_OK);
    ASSERT_TRUE(library.IsLoopback());
    BinkSetSoundSystem(&library);
    HBINK movie = BinkOpen(path.c_str(), BINKSNDTRACK);
    ASSERT_NE(movie, nullptr);
    const sBinkSoundState opened = BinkGetSoundState(movie);
    EXPECT_TRUE(opened.hasSound);
    EXPECT_EQ(opened.channels, 1);
    EXPECT_EQ(opened.rate, 22050);
    EXPECT_EQ(opened.frames, 11025u); // half a second
    EXPECT_FALSE(opened.playing);    // the track starts with the first picture
    auto rms = [&library] {
        library.Update(0.0);
        std::vector<float> out;
        library.RenderFrames(library.OutputRate() / 20, &out);
        double sum = 0.0;
        for (float v : out)
            sum += static_cast<double>(v) * v;
        return out.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(out.size()));
    };
    EXPECT_LT(rms(), 1e-4);
    BinkDoFrame(movie);
    EXPECT_TRUE(BinkGetSoundState(movie).playing);
    // ffmpeg's sine has amplitude 1/8; a centred mono source reaches each speaker at -4.5 dB.
    const double full = 0.125 / std::sqrt(2.0) * std::pow(10.0, -4.5 / 20.0);
    EXPECT_NEAR(rms(), full, 0.01);
    BinkSetVolume(movie, 0, kBinkFullVolume / 2);
    EXPECT_NEAR(rms(), full / 2, 0.008);
    BinkPause(movie, 1);
    EXPECT_FALSE(BinkGetSoundState(movie).playing);
    EXPECT_LT(rms(), 1e-3);
    BinkClose(movie);
}

TEST_F(BinkTest, DamagedAndTruncatedFilesFailToOpen) {
    const std::string path = Movie();
    ASSERT_FALSE(path.empty());
    const std::string whole = folder.Read("movies/colours.bik");
    ASSERT_GT(whole.size(), 1000u);
    std::string garbled = whole;
    for (size_t i = 64; i < garbled.size(); ++i)
        garbled[i] = static_cast<char>(i * 7919 >> 3);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.bik", ""},
        {"header.bik", whole.substr(0, 40)},
        {"truncated.bik", whole.substr(0, 300)},
        {"garbled.bik", garbled},
        {"text.bik", "subtitles = {}\n"},
    };
    for (const auto& c : cases) {
        folder.Write(c.name, c.bytes);
        EXPECT_EQ(BinkOpen((folder.Path() + c.name).c_str(), BINKSNDTRACK), nullptr) << c.name;
    }
    EXPECT_EQ(BinkOpen((folder.Path() + "missing.bik").c_str(), BINKSNDTRACK), nullptr);
}

TEST_F(BinkTest, ACopyWritesNothingPastTheRowsItWasGiven) {
    // Narrow YUV pictures are where swscale's vector code converts whole blocks of eight pixels:
    // written straight into a buffer of exactly the movie's rows, 6 x 4 wrote 40 bytes past its end.
    const struct {
        int width, height;
        const char* format;
    } cases[] = {{6, 4, "yuv420p"}, {2, 2, "yuv422p"}, {10, 6, "yuv420p"}, {8, 6, "bgr0"}};
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.format;
        const std::string name = what + ".bik";
        ASSERT_TRUE(MakeColourMovie(folder.Path(), name, c.width, c.height, {0x808080, 0x808080}, 10, 0, c.format))
            << what;
        HBINK movie = BinkOpen((folder.Path() + name).c_str(), BINKSNDTRACK);
        ASSERT_NE(movie, nullptr) << what;
        ASSERT_EQ(movie->Width, static_cast<uint32_t>(c.width)) << what;
        const int pitch = c.width * 4;
        constexpr size_t kGuard = 256;
        const size_t picture = static_cast<size_t>(pitch) * c.height;
        std::vector<uint8_t> pixels(picture + kGuard, 0xab);
        ASSERT_NE(BinkDoFrame(movie), 0) << what;
        ASSERT_NE(BinkCopyToBuffer(movie, pixels.data(), pitch, movie->Height, 0, 0, BINKSURFACE32), 0) << what;
        for (size_t i = 0; i < picture; i += 4) // grey stays grey through YUV, give or take rounding
            EXPECT_NEAR(pixels[i + 1], 0x80, 3) << what << " byte " << i;
        size_t past = 0;
        for (size_t i = picture; i < pixels.size(); ++i)
            if (pixels[i] != 0xab) past = i - picture + 1;
        EXPECT_EQ(past, 0u) << what << ": bytes written past the picture";
        BinkClose(movie);
    }
}

TEST_F(BinkTest, TheSyntheticBackendPlaysAnyExistingFileAsAColourSequence) {
    BinkSetBackend(eMovieBackend::kSynthetic);
    folder.Write("any.bik", "not a movie");
    EXPECT_EQ(BinkOpen((folder.Path() + "missing.bik").c_str(), 0), nullptr);
    HBINK movie = BinkOpen((folder.Path() + "any.bik").c_str(), 0);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->Width, kSyntheticWidth);
    EXPECT_EQ(movie->Frames, kSyntheticFrames);
    BinkGoto(movie, 7, 0);
    BinkDoFrame(movie);
    std::vector<uint32_t> pixels(kSyntheticWidth * kSyntheticHeight);
    ASSERT_NE(BinkCopyToBuffer(movie, pixels.data(), kSyntheticWidth * 4, kSyntheticHeight, 0, 0, BINKSURFACE32),
              0);
    EXPECT_EQ(pixels.front(), 0xff000000u | SyntheticColour(7));
    EXPECT_EQ(pixels.back(), 0xff000000u | SyntheticColour(7));
    EXPECT_EQ(SyntheticColour(7), 0x23dc80u);
    BinkClose(movie);
}

} // namespace
