// The game's pause: which sound categories it silences, the music and the controller vibration,
// and what a resume keeps paused while the scene is about to end.
#include "app/Game.h"

#include "app/GameCameraZoom.h"
#include "core/SingletonRegistry.h"
#include "media/InputActionMap.h"
#include "media/MusicManager.h"
#include "media/SoundSystem.h"
#include "media/Vibration.h"
#include "scene/Camera.h"
#include "screens/DialogBox.h"
#include "screens/views/InGameView.h"
#include "support/InputDriver.h"
#include "support/SoundFixture.h"
#include "world/Globals.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class GamePauseTest : public ::testing::Test {
protected:
    void TearDown() override {
        g_InGameView.reset();
        DestroyDialogBoxScreen();
        game.reset();
        sound.reset();
        SetVibrationEnabled(true);
        DestroySingletons();
    }

    bool Paused(const char* category) const {
        return sound->system->GetCategorySlot(sound->system->FindCategory(category))->paused;
    }

    cInputDriver input;
    // The sound system owns the music manager.
    std::unique_ptr<cSoundFixture> sound = std::make_unique<cSoundFixture>();
    cMusicManager* music = new cMusicManager();
    std::unique_ptr<GGame> game = std::make_unique<GGame>(cString());
};

} // namespace

TEST_F(GamePauseTest, PauseSilencesTheGameAndResumeKeepsAnEndingScenesSoundsPaused) {
    const struct {
        const char* what;
        bool pause, musicToo;
        bool terminateQueued;
        bool effect, gui, warnings, sonar, music, vibration;
    } steps[] = {
        {"pause without the music", true, false, false, true, true, true, true, false, false},
        // The same pause again changes nothing, not even the music it now names.
        {"pause twice", true, true, false, true, true, true, true, false, false},
        {"resume", false, true, false, false, false, false, false, false, true},
        {"pause with the music", true, true, false, true, true, true, true, true, false},
        // The scene's termination is queued: only the interface sounds come back.
        {"resume with 16 queued", false, true, true, true, false, true, true, true, true},
    };
    for (const auto& s : steps) {
        if (s.terminateQueued) game->RequestState(GGame::kStateTerminate);
        SCOPED_TRACE(s.what);
        game->SetPause(s.pause, false, s.musicToo);
        EXPECT_EQ(game->paused, s.pause) << s.what;
        EXPECT_EQ(Paused("3DEffect"), s.effect) << s.what;
        EXPECT_EQ(Paused("InGameGUI"), s.gui) << s.what;
        EXPECT_EQ(Paused("Warnings"), s.warnings) << s.what;
        EXPECT_EQ(Paused("Sonar"), s.sonar) << s.what;
        EXPECT_FALSE(Paused("InPauseGUI")) << s.what << ": the pause menu's own sounds play on";
        EXPECT_EQ(music->paused, s.music) << s.what;
        EXPECT_EQ(IsVibrationEnabled(), s.vibration) << s.what;
    }
    // With the player's vibration switched off a resume leaves the controllers still.
    game->SetPause(false, false, true);
    SetVibrationOff(true);
    game->SetPause(true, false, true);
    game->SetPause(false, false, true);
    EXPECT_FALSE(IsVibrationEnabled());
    SetVibrationOff(false);
    game->SetPause(true, false, true);
    game->SetPause(false, false, true);
    EXPECT_TRUE(IsVibrationEnabled());
}

TEST_F(GamePauseTest, AnOpenQuestionHoldsSinglePlayPausedAndOtherPauseRequestsWaitForItsAnswer) {
    g_InGameView = std::make_unique<GVInGame>();
    GIDialogBox* box = GetDialogBoxScreen();
    const struct {
        const char* what;
        bool pauseMeanwhile;
        bool pausedAfter;
    } cases[] = {
        {"another screen pauses meanwhile", true, true},
        {"another screen resumes meanwhile", false, false},
    };
    for (const auto& c : cases) {
        box->ShowRequest(4, cString("ingame.restart"), sDialogRequest::kYesNo, nullptr, cString());
        EXPECT_TRUE(game->paused) << c.what;
        EXPECT_TRUE(Paused("InGameGUI")) << c.what;
        game->SetPause(c.pauseMeanwhile, false, true);
        EXPECT_TRUE(game->paused) << c.what;
        box->Answer(0);
        EXPECT_EQ(game->paused, c.pausedAfter) << c.what;
        EXPECT_FALSE(box->HoldsPause()) << c.what;
    }
    // A notice without options asks nothing: play goes on.
    box->ShowRequest(0, cString("globals.saving_pc"), sDialogRequest::kNotice, nullptr, cString());
    EXPECT_FALSE(game->paused);
    box->EnqueueAllSlots();
    // A session's player is not paused by a question.
    game->world.session.SetMode(MMultiPlayer::kModeClient);
    box->ShowRequest(1, cString("FE.multi_conlost"), sDialogRequest::kAcknowledge, nullptr, cString());
    EXPECT_FALSE(game->paused);
    EXPECT_FALSE(box->HoldsPause());
    game->world.session.SetMode(MMultiPlayer::kModeNone);
}

TEST_F(GamePauseTest, TheOnlineOverlayPausesPlayAndItsClosingResumesOnlyThePauseItMade) {
    g_InGameView = std::make_unique<GVInGame>();
    // Outside play the overlay is only remembered.
    game->OnOverlayChanged(true);
    EXPECT_TRUE(game->overlayOpen);
    EXPECT_FALSE(game->paused);
    game->OnOverlayChanged(false);

    game->state = GGame::kStateInGame;
    game->OnOverlayChanged(true);
    EXPECT_TRUE(game->paused);
    EXPECT_TRUE(music->paused);
    EXPECT_TRUE(Paused("InGameGUI"));
    // Told again every frame while it stays open: nothing more happens.
    game->OnOverlayChanged(true);
    EXPECT_TRUE(game->paused);
    game->OnOverlayChanged(false);
    EXPECT_FALSE(game->overlayOpen);
    EXPECT_FALSE(game->paused);
    EXPECT_FALSE(music->paused);
    EXPECT_FALSE(Paused("InGameGUI"));

    // A pause of the player's own outlives the overlay.
    game->SetPause(true, false, true);
    game->OnOverlayChanged(true);
    game->OnOverlayChanged(false);
    EXPECT_TRUE(game->paused);
    game->SetPause(false, false, true);

    // A match without the computer is never paused by it.
    game->world.session.SetMode(MMultiPlayer::kModeHost);
    game->OnOverlayChanged(true);
    EXPECT_FALSE(game->paused);
    game->world.session.skirmish = true;
    game->OnOverlayChanged(true);
    EXPECT_TRUE(game->paused);
    game->OnOverlayChanged(false);
    EXPECT_FALSE(game->paused);
    game->world.session.skirmish = false;
    game->world.session.SetMode(MMultiPlayer::kModeNone);

    // The blocking of a requester is its level 5.
    game->BlockInputRequester(27);
    EXPECT_EQ(GetInputManager()->GetLayerLevel(27), 5);
}

// The binoculars' zoom while a single game is paused waits for the resume; the last request wins.
TEST_F(GamePauseTest, AZoomWhilePausedWaitsForTheResume) {
    game->world.camera.Attach(new cCamera(cString("view")));
    cCamera& camera = *game->world.camera;
    camera.SetFov(1.0f);
    ASSERT_EQ(cCameraZoomHost::Installed(), &GetGameCameraZoom());
    SetCameraZoom(0.5f, 0);
    EXPECT_FLOAT_EQ(camera.GetFov(), MGlobals::kBaseFieldOfView * 0.5f);
    EXPECT_EQ(GetGameCameraZoom().FovIndex(), 0);
    game->SetPause(true, false, false);
    SetCameraZoom(0.25f, 1);
    SetCameraZoom(0.75f, 1);
    EXPECT_FLOAT_EQ(camera.GetFov(), MGlobals::kBaseFieldOfView * 0.5f) << "held while paused";
    EXPECT_EQ(GetGameCameraZoom().FovIndex(), 1);
    game->SetPause(false, false, false);
    EXPECT_FLOAT_EQ(camera.GetFov(), MGlobals::kBaseFieldOfView * 0.75f);
    // Nothing held: a further pause and resume leave a field of view set meanwhile alone.
    camera.SetFov(1.0f);
    game->SetPause(true, false, false);
    game->SetPause(false, false, false);
    EXPECT_FLOAT_EQ(camera.GetFov(), 1.0f);
    game->world.camera.Reset();
}
