#include "app/Options.h"

#include "app/Game.h"
#include "core/SingletonRegistry.h"
#include "gui/FontManager.h"
#include "gui/GuiManager.h"
#include "gui/LocText.h"
#include "media/InputDeviceManager.h"
#include "media/MoviePlayer.h"
#include "media/MusicManager.h"
#include "media/SoundSystem.h"
#include "render/PostProcessPipeline.h"
#include "render/Renderer.h"
#include "script/ScriptContext.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Options = MOptions();
        GetLanguageTable().clear();
    }
    void TearDown() override { DestroySingletons(); }
};

} // namespace

TEST_F(OptionsTest, ApplyHandsTheValuesToEachSubsystem) {
    cRenderer* renderer = new cRenderer();
    cPostProcessPipeline* postProcess = new cPostProcessPipeline();
    cSoundSystem* sound = new cSoundSystem();
    const int32_t other = sound->AddChannelGroup("Ambience");
    const int32_t warnings = sound->AddChannelGroup("warnings");
    const int32_t guiSpeech = sound->AddChannelGroup("GUITestSpeech");
    const int32_t guiMusic = sound->AddChannelGroup("GUIMusic");
    cInputDeviceManager* input = new cInputDeviceManager();
    input->SetDevice(cInputDevice::kPads, 0, std::make_unique<cInputDevice>(cInputDevice::kPads));
    input->GetDevice(cInputDevice::kPads, 0)->SetMotorSpeeds(0.5f, 1.0f);
    cMusicManager* music = new cMusicManager();
    cLocText* texts = new cLocText();
    GetLanguageTable().push_back({"english", "en", "english", ""});
    GetLanguageTable().push_back({"russian", "ru", "russian", "cyrillic"});

    MOptions& o = g_Options;
    o.soundEnabled = false;
    o.masterVolume = 1.5f; // out of range: the movie player gets at most 1
    o.sfxVol = 0.25f;
    o.speechVol = 0.75f;
    o.musicVol = 0.125f;
    o.textureDetail = 0;
    o.gamma = 0.3f;
    o.subtitle = true;
    o.rumbleOff = true;
    o.resolutionWidth = 1280;
    o.resolutionHeight = 720;
    o.fullscreen = false;
    o.antialias = 4;
    o.vsync = false;
    o.MotionBlur = false;
    o.floatRenderTarget = false;
    o.oldFilmEffect = 0;
    o.SetLanguage("russian");
    o.Apply();

    EXPECT_FALSE(sound->enabled);
    EXPECT_FLOAT_EQ(sound->MasterVolume(), 1.5f);
    EXPECT_FLOAT_EQ(sound->ChannelGroupVolume(other), 0.25f);
    EXPECT_FLOAT_EQ(sound->ChannelGroupVolume(warnings), 0.75f);
    EXPECT_FLOAT_EQ(sound->ChannelGroupVolume(guiSpeech), 0.75f);
    EXPECT_FLOAT_EQ(sound->ChannelGroupVolume(guiMusic), 0.125f);
    EXPECT_FLOAT_EQ(music->musicVolume, 0.125f);
    EXPECT_FLOAT_EQ(music->speechVolume, 0.75f);
    EXPECT_STREQ(texts->Language().CStr(), "russian");
    EXPECT_STREQ(GetFontManager()->Folder().CStr(), "Fonts\\");
    EXPECT_STREQ(GetFontManager()->FontPath().CStr(), "cyrillic");
    EXPECT_FLOAT_EQ(GetMoviePlayer()->volume, 1.0f);
    EXPECT_TRUE(GetMoviePlayer()->subtitles);
    EXPECT_EQ(renderer->GetTextureQuality(), 2);
    EXPECT_FLOAT_EQ(renderer->Gamma(), 0.3f);
    EXPECT_FALSE(input->IsVibrationEnabled());
    EXPECT_EQ(input->GetDevice(cInputDevice::kPads, 0)->HighMotorSpeed(), 0.0f);

    const cRenderer::sVideoMode& mode = renderer->GetVideoMode();
    EXPECT_EQ(mode.width, 1280);
    EXPECT_EQ(mode.height, 720);
    EXPECT_FALSE(mode.fullScreen);
    EXPECT_EQ(mode.antialias, 4);
    EXPECT_FALSE(mode.vsync);
    // The back buffer had another size, so the post-processing targets were rebuilt for the new one.
    EXPECT_EQ(postProcess->TargetRebuilds(), 1);
    EXPECT_EQ(postProcess->TargetWidth(), 1280);
    EXPECT_FALSE(postProcess->IsMotionBlurOn());
    EXPECT_EQ(postProcess->Antialias(), 4);
    EXPECT_FALSE(postProcess->AreFloatTargetsOn());
    EXPECT_EQ(postProcess->OldFilmEffect(), 0);
    EXPECT_EQ(GetGuiManager()->LayoutCount(), 1);

    // Applying the same size again rebuilds nothing.
    o.rumbleOff = false;
    o.Apply();
    EXPECT_EQ(postProcess->TargetRebuilds(), 1);
    EXPECT_TRUE(input->IsVibrationEnabled());
}

TEST_F(OptionsTest, ApplyWithoutSubsystemsSkipsTheirSteps) {
    g_Options.Apply();
    EXPECT_FLOAT_EQ(GetMoviePlayer()->volume, 0.5f);
}

TEST_F(OptionsTest, RestartOnlyForShaderModelOrFloatTargetsAndResetsSetTheirGroups) {
    MOptions changed = g_Options;
    changed.resolutionWidth = 1920;
    changed.gamma = 1.0f;
    EXPECT_FALSE(g_Options.NeedsRestart(changed));
    changed.shaderModel = 3;
    EXPECT_TRUE(g_Options.NeedsRestart(changed));
    changed = g_Options;
    changed.floatRenderTarget = false;
    EXPECT_TRUE(changed.NeedsRestart(g_Options));

    EXPECT_STREQ(g_Options.GetUnitsTextKey(), "FE.opt_game_imperial");
    changed.imperial = false;
    EXPECT_STREQ(changed.GetUnitsTextKey(), "FE.opt_game_metric");

    MOptions o;
    o.resolutionWidth = 1920;
    o.fullscreen = false;
    o.textureDetail = 0;
    o.hints = 0;
    o.musicVol = 1.0f;
    o.swapSticks = false;
    o.ResetGraphics(false, true);
    EXPECT_EQ(o.resolutionWidth, 1920);
    EXPECT_FALSE(o.fullscreen);
    EXPECT_EQ(o.textureDetail, 2);
    o.ResetGraphics(true, false);
    EXPECT_EQ(o.resolutionWidth, 640);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.hints, 0);
    o.ResetGameplay();
    EXPECT_EQ(o.hints, 2);
    EXPECT_FLOAT_EQ(o.musicVol, 1.0f);
    o.ResetVolumes();
    EXPECT_FLOAT_EQ(o.musicVol, 0.5f);
    EXPECT_FALSE(o.swapSticks);
    o.ResetControls();
    EXPECT_TRUE(o.swapSticks);
}

TEST_F(OptionsTest, CompatibilityModeAndRegionReachNewScriptStates) {
    cScriptFolder folder;
    setenv("LC_ALL", "fr_CA.UTF-8", 1);
    g_Options.SetXboxCompatibilityMode(true);
    g_Options.Apply();
    {
        cScriptContext context;
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
        EXPECT_TRUE(g_Options.XboxCompatibilityMode);
        EXPECT_TRUE(context.Globals().Field("X360COMP").ToBoolOr(false));
        EXPECT_STREQ(context.Globals().Field("REGION").ToString(), "USA");
    }
    g_Options.SetXboxCompatibilityMode(false);
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    EXPECT_FALSE(context.Globals().Field("X360COMP").ToBoolOr(true));

    // With the game's script state running, the global changes there at once.
    GGame game("");
    game.Start();
    ASSERT_NE(game.ScriptHost().State(), nullptr);
    g_Options.SetXboxCompatibilityMode(true);
    EXPECT_TRUE(game.Context().Globals().Field("X360COMP").ToBoolOr(false));
    game.OnDestroy();
}
