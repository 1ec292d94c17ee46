#include "screens/Fmv.h"

#include "support/TestPaths.h"

#include "core/window/Win32Window.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiMovie.h"
#include "media/InputActionMap.h"
#include "media/MoviePlayer.h"
#include "platform/movie/Bink.h"
#include "support/DebugLogCapture.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "support/SyntheticMovieClock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace platform;

namespace {

struct cTestWindow : cWin32Window {
    using cWindowBase::ApplySize;
};

// The movie screen on the demo's own layout, with synthetic movies (50 frames at 25 a second).
class FmvTest : public ::testing::Test {
protected:
    FmvTest() {
        std::ifstream layout(VARDECK_SOURCE_PATH("/data/interface/Fmv.lua"));
        std::stringstream text;
        text << layout.rdbuf();
        folder.Write("interface/Fmv.lua", text.str());
        folder.Write("movies/logo.bik", "synthetic");
        screen.Create();
        screen.SetFinishedCallback([this] { ++finished; });
    }
    ~FmvTest() override {
        DestroyGuiManager();
    }
    // One game frame: the GUI, then the screen pass.
    void Frame() {
        GetGuiManager()->Update(0.04f);
        screen.Update(0.04f);
        cSyntheticMovieClock::now += 0.04 + 1e-6;
    }

    cSyntheticMovieClock clock;
    cScriptedRenderer gl;
    cScriptFolder folder;
    cTestWindow window;
    GIFmv screen;
    int finished = 0;
};

} // namespace

TEST_F(FmvTest, AMovieShowsFullScreenAndEndsAtItsLastFrame) {
    cDebugLogCapture log;
    screen.Play(cString("movies/logo.bik"), 0.0f);
    cGuiMovie* movie = screen.GetMovieElement();
    ASSERT_NE(movie, nullptr);
    EXPECT_TRUE(movie->IsFullScreen());
    ASSERT_NE(movie->GetPlayer(), nullptr);
    EXPECT_TRUE(movie->GetPlayer()->IsOpen());
    EXPECT_TRUE(log.Has("Opening movie movies/logo.bik"));
    int frames = 0;
    while (screen.IsPlaying() && frames < 200) {
        Frame();
        ++frames;
    }
    // Frames 1 to 49 show; the tick at frame 50 ends the movie, and the screen pass reports it.
    EXPECT_EQ(frames, 50);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(log.Has("Closing movie movies/logo.bik"));
    EXPECT_FALSE(movie->GetPlayer()->IsOpen());
    EXPECT_FALSE(GetGuiManager()->FindLayer(cString(GIFmv::kLayer))->IsShown());
}

TEST_F(FmvTest, StartTimesInsideTheMovieSeekAndOthersPlayItWhole) {
    const struct {
        float start;
        uint32_t frame;
    } cases[] = {{1.0f, 25}, {-0.4f, 40}, {1000.0f, 1}, {-200.0f, 1}, {0.0f, 1}};
    for (const auto& c : cases) {
        screen.Play(cString("movies/logo.bik"), c.start);
        ASSERT_TRUE(screen.GetMovieElement()->GetPlayer()->IsOpen());
        EXPECT_EQ(screen.GetMovieElement()->GetPlayer()->GetMovie()->FrameNum, c.frame) << c.start;
        screen.Stop();
    }
    EXPECT_EQ(finished, 0);
}

TEST_F(FmvTest, AMovieThatCannotOpenEndsAtTheNextUpdate) {
    screen.Play(cString("movies/missing.bik"), 0.0f);
    EXPECT_EQ(gl.windows->MessageBoxes().size(), 1u) << "one box, answered Cancel";
    EXPECT_TRUE(screen.IsPlaying());
    Frame();
    EXPECT_FALSE(screen.IsPlaying());
    EXPECT_EQ(finished, 1);
}

TEST_F(FmvTest, TheMenuAcceptActionSkipsAPlayingMovie) {
    cInputActionMap* input = GetInputManager();
    ASSERT_TRUE(input->DefineAction(85, {-1}, false));
    screen.Play(cString("movies/logo.bik"), 0.0f);
    Frame();
    Frame();
    // Held from before is no skip: only a new press is.
    input->ForceActionValue(85, 1.0f);
    Frame();
    EXPECT_TRUE(screen.IsPlaying());
    EXPECT_EQ(finished, 0);
    input->InjectActionPress(85, 1.0f, cString(""));
    Frame();
    EXPECT_FALSE(screen.IsPlaying());
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(screen.GetMovieElement()->GetPlayer()->IsOpen());
    EXPECT_FALSE(GetGuiManager()->FindLayer(cString(GIFmv::kLayer))->IsShown());
    input->ResetAction(85);
}

TEST_F(FmvTest, ThePressThatStartsAMovieDoesNotSkipIt) {
    cInputActionMap* input = GetInputManager();
    ASSERT_TRUE(input->DefineAction(85, {-1}, false));
    // A library's Enter starts the movie in the frame the press is new.
    input->InjectActionPress(85, 1.0f, cString(""));
    screen.Play(cString("movies/logo.bik"), 0.0f);
    Frame();
    EXPECT_TRUE(screen.IsPlaying());
    EXPECT_EQ(finished, 0);
    input->ResetAction(85);
    Frame();
    // A later press skips it.
    input->InjectActionPress(85, 1.0f, cString(""));
    Frame();
    EXPECT_FALSE(screen.IsPlaying());
    EXPECT_EQ(finished, 1);
    input->ResetAction(85);
}
