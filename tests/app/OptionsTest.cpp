#include "app/Options.h"

#include "app/Game.h"
#include "app/OptionsFile.h"
#include "core/SingletonRegistry.h"
#include "environment/ocean/OceanSurface.h"
#include "files/PackageArchive.h"
#include "files/SaveFolderPC.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "gui/text/LocText.h"
#include "media/ControlSetup.h"
#include "media/DirectInputSystem.h"
#include "media/MovieSettings.h"
#include "media/MusicManager.h"
#include "media/SoundSystemFmod.h"
#include "media/Vibration.h"
#include "online/OnlineService.h"
#include "online/XenonSystemManager.h"
#include "platform/folders/UserFolders.h"
#include "platform/online/ContentService.h"
#include "render/PostProcessPipeline.h"
#include "render/Renderer.h"
#include "scene/Camera.h"
#include "script/ContentManager.h"
#include "script/SaveScriptState.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTextTarget.h"
#include "script/ScriptTextWriter.h"
#include "support/InputDriver.h"
#include "support/PackageFiles.h"
#include "support/ScriptFolder.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <memory>
#include <string>

namespace {

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Options = MOptions();
        GetLanguageTable().clear();
        platform::SetDocumentsFolderOverride(documents.Path() + "Documents");
        scripts = std::make_unique<cScriptFolder>();
    }
    void TearDown() override {
        scripts.reset();
        platform::SetDocumentsFolderOverride("");
        DestroySingletons();
    }

    // Runs text in a fresh state and reads its "Options" table into options.
    bool ReadText(const std::string& text, MOptions& options) {
        cScriptContext context;
        if (!context.Open(cScriptContext::kMaskBase) || context.DoString(text.c_str()) != 0) return false;
        cScriptTableReader reader(context.Globals());
        return options.ReadProfileOptions(reader);
    }

    // The profile's options as the writer writes them.
    std::string WrittenText() {
        cScriptTextBuffer buffer;
        cScriptTextCapture capture(&buffer);
        cScriptTextWriter writer;
        MOptionsFile::WriteProfileOptions(writer);
        return buffer.Text();
    }

    cTempFolder documents;
    std::unique_ptr<cScriptFolder> scripts;
};

int32_t g_callbacks = 0;
void CountCallback() {
    ++g_callbacks;
}

} // namespace

TEST_F(OptionsTest, ApplyHandsTheValuesToEachSubsystem) {
    cRenderer* renderer = new cRenderer();
    cPostProcessPipeline* postProcess = new cPostProcessPipeline();
    cSoundSystem* sound = new cSoundSystemFmod(false);
    for (const char* name : {"Ambience", "warnings", "GUITestSpeech", "GUIMusic"}) {
        cRefPtr<cSoundCategory> category;
        category.Attach(new cSoundCategory());
        category->name = name;
        sound->AddCategory(category.Get());
    }
    // A pad of the player's, vibrating.
    cInputDriver driver;
    platform::cScriptedInput::SetPadKey(driver.State().pads[0], 0, 0.0f);
    cInputDeviceManager* input = new cDirectInputSystem();
    input->assignAll = true;
    input->SetRequest(cInputDevice::kController, 1);
    input->Update(0.0f);
    ASSERT_NE(AddVibrationEffect(0, std::make_unique<cConstantVibration>(0, 0.5f, cConstantVibration::kEndless)), 0);
    input->Update(0.0f);
    ASSERT_GT(driver.State().pads[0].vibration.rightMotorSpeed, 0);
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
    o.oceanDetail = 0;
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
    o.renderScale = 60;
    o.SetLanguage("russian");
    o.Apply();

    EXPECT_FALSE(sound->soundEnabled);
    EXPECT_FLOAT_EQ(sound->MasterVolume(), 1.5f);
    const float expected[] = {0.25f, 0.75f, 0.75f, 0.125f};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(sound->categories.Get(i)->volume, expected[i]) << i;
    EXPECT_FLOAT_EQ(music->musicVolume, 0.125f);
    EXPECT_FLOAT_EQ(music->speechVolume, 0.75f);
    EXPECT_STREQ(texts->Language().CStr(), "russian");
    EXPECT_STREQ(GetFontManager()->Folder().CStr(), "Fonts\\");
    EXPECT_STREQ(GetFontManager()->FontPath().CStr(), "cyrillic");
    EXPECT_FLOAT_EQ(GetMoviePlayer()->volume, 1.0f);
    EXPECT_TRUE(GetMoviePlayer()->subtitles);
    EXPECT_EQ(renderer->GetTextureQuality(), 2);
    // The lowest texture detail reads one mip level a sample.
    EXPECT_FALSE(renderer->IsMipBlending());
    EXPECT_FLOAT_EQ(renderer->Gamma(), 0.3f);
    EXPECT_FALSE(IsVibrationEnabled());
    input->Update(0.0f);
    EXPECT_EQ(driver.State().pads[0].vibration.rightMotorSpeed, 0);

    const cRenderer::sVideoMode& mode = renderer->GetVideoMode();
    EXPECT_EQ(mode.width, 1280);
    EXPECT_EQ(mode.height, 720);
    EXPECT_FALSE(mode.fullScreen);
    EXPECT_EQ(mode.antialias, 4);
    EXPECT_FALSE(mode.vsync);
    EXPECT_FALSE(postProcess->GetMotionBlurOption());
    EXPECT_EQ(postProcess->GetMultisampleType(), 4u);
    EXPECT_FALSE(postProcess->AreFloatTargetsOn());
    EXPECT_EQ(postProcess->GetOldFilmMode(), 0);
    EXPECT_FLOAT_EQ(postProcess->GetRenderScale(), 0.6f);
    // The next mission's sea starts at the option's detail.
    EXPECT_EQ(cOceanSurface::StartDetail(), 0);
    EXPECT_EQ(GetGuiManager()->LayoutRefreshes(), 1);

    o.rumbleOff = false;
    o.oceanDetail = 1;
    o.textureDetail = 1;
    o.Apply();
    EXPECT_TRUE(IsVibrationEnabled());
    EXPECT_TRUE(renderer->IsMipBlending());
    EXPECT_EQ(cOceanSurface::StartDetail(), 1);
}

TEST_F(OptionsTest, TheGameCameraTakesItsDetailFactorFromObjectDetailOrNoLod) {
    GGame game("");
    game.world.camera.Attach(new cCamera(cString("Operator")));
    const struct {
        int32_t objectDetail;
        bool noLod;
        float factor;
    } cases[] = {{0, false, 0.5f}, {1, false, 0.7f},  {2, false, 1.0f},
                 {9, false, 1.0f}, {-3, false, 0.5f}, {0, true, 1000.0f}};
    for (const auto& c : cases) {
        g_Options.objectDetail = c.objectDetail;
        g_Options.noLod = c.noLod;
        EXPECT_FLOAT_EQ(g_Options.CameraDetailFactor(), c.factor) << c.objectDetail << c.noLod;
        game.world.camera->SetLodScale(-1.0f);
        g_Options.Apply();
        EXPECT_FLOAT_EQ(game.world.camera->GetLodScale(), c.factor) << c.objectDetail << c.noLod;
    }
}

TEST_F(OptionsTest, ApplyWithoutSubsystemsSkipsTheirSteps) {
    g_Options.Apply();
    EXPECT_FLOAT_EQ(GetMoviePlayer()->volume, 0.5f);
}

TEST_F(OptionsTest, ApplyDrivesTheContentManagerOnceAUserIsSignedIn) {
    if (!HasTool(kPythonTool)) GTEST_SKIP() << "needs " << kPythonTool;
    cTempFolder content;
    ASSERT_TRUE(WritePackageFile(content, "root/Alpha/content/alpha01.mpkg", {{"alpha.txt", "alpha"}}));
    ASSERT_TRUE(WritePackageFile(content, "root/Bravo/content/bravo01.mpkg", {{"bravo.txt", "bravo"}}));
    platform::InstallContentService(std::make_unique<platform::cContentService>(content.Path() + "root"));
    scripts->FileSystem()->AddDeviceFactory(cPackageArchiveFactory::GetOrCreate());
    g_Options.DownloadedContent.Add("Alpha");
    g_Options.DownloadedContent.Add("Gone");

    g_Options.Apply(); // nobody signed in: no manager
    EXPECT_EQ(MContentManager::Instance(), nullptr);

    (new XenonSystemManager())->SetSignedInUser("Player");
    g_Options.Apply();
    const MContentManager* manager = MContentManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->Packages().size(), 2u);
    EXPECT_FALSE(manager->Packages()[0].mounted); // switched off by the player
    EXPECT_TRUE(manager->Packages()[1].mounted);
    ASSERT_EQ(g_Options.DownloadedContent.Count(), 1); // the name of no installed item is gone
    EXPECT_STREQ(g_Options.DownloadedContent[0].CStr(), "Alpha");
    EXPECT_TRUE(scripts->FileSystem()->FileExists("bravo.txt"));
    EXPECT_FALSE(scripts->FileSystem()->FileExists("alpha.txt"));

    delete MContentManager::Instance(); // as the game's end deletes it: its packages go
    EXPECT_FALSE(scripts->FileSystem()->FileExists("bravo.txt"));
    platform::InstallContentService(nullptr);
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
    game.OnInitOnce(true);
    ASSERT_NE(game.ScriptHost()->State(), nullptr);
    g_Options.SetXboxCompatibilityMode(true);
    EXPECT_TRUE(game.Context().Globals().Field("X360COMP").ToBoolOr(false));
    game.OnDestroy();
}

TEST_F(OptionsTest, TheLayersBelowReadTheSettingsOfTheOneOptionsObject) {
    EXPECT_EQ(&sPlayerSettings::Current(), static_cast<const sPlayerSettings*>(&g_Options));
    MOptions copy = g_Options;
    copy.cameraShake = !g_Options.cameraShake; // a copy (an options screen's) is not read
    EXPECT_EQ(sPlayerSettings::Current().cameraShake, g_Options.cameraShake);
    g_Options.waterDrops = false;
    EXPECT_FALSE(sPlayerSettings::Current().waterDrops);
    g_Options.waterDrops = true;
}

TEST_F(OptionsTest, AnEmptyOptionsTableGivesTheReadDefaults) {
    MOptions o;
    o.imperial = false;
    o.hints = 5;
    o.masterVolume = 0.2f;
    o.swapSticks = true;
    o.swapMapSticks = true;
    o.invertCameraY = false;
    o.CockpitMode = false;
    o.gamma = 0.5f;
    o.ClanText = "CLAN";
    o.DownloadedContent.Add("pack");
    ASSERT_TRUE(ReadText("Options = {}", o));
    EXPECT_TRUE(o.imperial);
    EXPECT_EQ(o.hints, 2);
    for (float volume : {o.masterVolume, o.musicVol, o.sfxVol, o.speechVol})
        EXPECT_FLOAT_EQ(volume, 1.0f); // not the constructor's 0.5
    EXPECT_FALSE(o.swapSticks);
    EXPECT_FALSE(o.swapMapSticks);
    EXPECT_TRUE(o.invertCameraY);
    EXPECT_TRUE(o.invertPlaneY);
    EXPECT_TRUE(o.CockpitMode);
    EXPECT_TRUE(o.MotionBlur);
    EXPECT_EQ(o.oldFilmEffect, 1);
    EXPECT_FLOAT_EQ(o.gamma, 0.0f);
    EXPECT_STREQ(o.ClanText.CStr(), "CLAN"); // read only when present
    EXPECT_EQ(o.DownloadedContent.Count(), 0);

    // A text without the table changes nothing.
    o.hints = 5;
    EXPECT_FALSE(ReadText("Other = { hints = 1 }", o));
    EXPECT_EQ(o.hints, 5);
}

TEST_F(OptionsTest, OddTablesReadSafely) {
    MOptions o;
    ASSERT_TRUE(ReadText("Options = { masterVolume = 7, musicVol = -1, sfxVol = 0 / 0, keyboardSetup = 5,"
                         " DownloadedContent = { [0] = 'a', [1] = 'b', [3] = 'd' }, ClanText = 'xy',"
                         " hints = 'many' }",
                         o));
    EXPECT_FLOAT_EQ(o.masterVolume, 1.0f);
    EXPECT_FLOAT_EQ(o.musicVol, 0.0f);
    EXPECT_FLOAT_EQ(o.sfxVol, 0.0f);
    ASSERT_EQ(o.DownloadedContent.Count(), 2);
    EXPECT_STREQ(o.DownloadedContent[1].CStr(), "b");
    EXPECT_STREQ(o.ClanText.CStr(), "xy");

    // Pixel shaders below 2.0 switch shadows and the old-film effect off whatever the table says.
    cRenderer* renderer = new cRenderer();
    cRenderer::sDeviceCaps caps;
    caps.pixelShaderVersion = 0x1FF;
    renderer->SetDeviceCaps(caps);
    o.shadow = true;
    o.secondShadow = true;
    ASSERT_TRUE(ReadText("Options = { oldFilmEffect = 2, XboxCompatibilityMode = true }", o));
    EXPECT_FALSE(o.shadow);
    EXPECT_FALSE(o.secondShadow);
    EXPECT_EQ(o.oldFilmEffect, 0);
    EXPECT_TRUE(o.XboxCompatibilityMode);
}

TEST_F(OptionsTest, WrittenOptionsLeaveOutReadDefaultsAndReadBackTheSame) {
    std::string text = WrittenText();
    EXPECT_EQ(text.find("hints"), std::string::npos);
    EXPECT_NE(text.find("\t[\"keyboardSetup\"] = {\n\t},\n"), std::string::npos);
    EXPECT_EQ(text.substr(0, 12), "Options = {\n");
    // "options.txt" is written first.
    EXPECT_FALSE(documents.Read("Documents/Vardeck-Orelan/options.txt").empty());

    MOptions& o = g_Options;
    o.imperial = false;
    o.subtitle = true;
    o.hints = 3;
    o.cameraShake = false;
    o.TargetIndicator = false;
    o.masterVolume = 0.25f;
    o.musicVol = 0.5f;
    o.sfxVol = 0.75f;
    o.speechVol = 0.125f;
    o.rumbleOff = true;
    o.swapSticks = false;
    o.invertCameraY = false;
    o.invertPlaneY = true;
    o.swapMapSticks = true;
    o.hardwareReported = true;
    o.waterDrops = false;
    o.oldFilmEffect = 2;
    o.MotionBlur = false;
    o.gamma = 0.375f;
    o.markerAlpha = 0.5f;
    o.XboxCompatibilityMode = true;
    o.ShowSafeArea = true;
    o.CockpitMode = false;
    o.ClanText = "say \"hi\" \\ bye";
    o.DownloadedContent.Add("first");
    o.DownloadedContent.Add("second");
    text = WrittenText();
    EXPECT_NE(text.find("\t[\"hints\"] = 3,\n"), std::string::npos);

    MOptions read;
    ASSERT_TRUE(ReadText(text, read));
    const auto same = [](const MOptions& a, const MOptions& b) {
        return std::tie(a.imperial, a.subtitle, a.hints, a.cameraShake, a.TargetIndicator, a.masterVolume, a.musicVol,
                        a.sfxVol, a.speechVol, a.rumbleOff, a.swapSticks, a.invertCameraY, a.invertPlaneY,
                        a.swapMapSticks, a.hardwareReported, a.waterDrops, a.oldFilmEffect, a.MotionBlur, a.gamma,
                        a.markerAlpha, a.XboxCompatibilityMode, a.ShowSafeArea, a.CockpitMode) ==
               std::tie(b.imperial, b.subtitle, b.hints, b.cameraShake, b.TargetIndicator, b.masterVolume, b.musicVol,
                        b.sfxVol, b.speechVol, b.rumbleOff, b.swapSticks, b.invertCameraY, b.invertPlaneY,
                        b.swapMapSticks, b.hardwareReported, b.waterDrops, b.oldFilmEffect, b.MotionBlur, b.gamma,
                        b.markerAlpha, b.XboxCompatibilityMode, b.ShowSafeArea, b.CockpitMode);
    };
    EXPECT_TRUE(same(read, o));
    EXPECT_STREQ(read.ClanText.CStr(), o.ClanText.CStr());
    ASSERT_EQ(read.DownloadedContent.Count(), 2);
    EXPECT_STREQ(read.DownloadedContent[1].CStr(), "second");
}

TEST_F(OptionsTest, ProfileOptionsGoThroughTheSaveContainer) {
    auto* saves = new cSaveFolderPC();
    saves->SetTextRunner(std::make_unique<cSaveScriptState>());
    auto* online = new XenonSystemManager();
    GGame game("");
    game.Profile().SetStorageName("slot");
    ASSERT_TRUE(saves->CreateSlotFolder("slot"));

    // Nobody signed in: the profile keeps nothing, the machine's file is written all the same.
    g_callbacks = 0;
    g_Options.SaveToProfile(CountCallback);
    EXPECT_EQ(g_callbacks, 1);
    EXPECT_FALSE(saves->FileExistsInSlot("slot", cSaveData::kKindQuick));
    EXPECT_TRUE(documents.Exists("Documents/Vardeck-Orelan/options.txt"));
    g_Options.LoadFromProfile(CountCallback); // no options file yet
    EXPECT_EQ(g_callbacks, 2);

    online->SetSignedInUser("Player");
    g_Options.hints = 0;
    g_Options.musicVol = 0.25f;
    g_Options.SaveToProfile(CountCallback);
    EXPECT_EQ(g_callbacks, 3);
    EXPECT_TRUE(saves->FileExistsInSlot("slot", cSaveData::kKindQuick));
    EXPECT_TRUE(documents.Exists("Documents/Vardeck-Orelan/options.txt"));

    g_Options = MOptions();
    g_Options.LoadFromProfile(CountCallback);
    EXPECT_EQ(g_callbacks, 4);
    EXPECT_EQ(g_Options.hints, 0);
    EXPECT_FLOAT_EQ(g_Options.musicVol, 0.25f);
    EXPECT_FLOAT_EQ(g_Options.sfxVol, 0.5f); // written as the constructor's 0.5
}

// A first start shows the default preset's keys, and a key the player changes survives a restart:
// the first save of a signed-in player without a profile makes the profile, whose options file
// carries the key, and the next start's profile read lays it over the preset.
TEST_F(OptionsTest, AChangedKeyIsWrittenWithANewProfileAndComesBackAfterARestart) {
    for (const char* name : {"keyboardsetup.lua", "controlpresets.lua"}) {
        std::ifstream file(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/" + name);
        std::stringstream text;
        text << file.rdbuf();
        scripts->Write(std::string("scripts/datatables/") + name, text.str());
    }
    auto* saves = new cSaveFolderPC();
    saves->SetTextRunner(std::make_unique<cSaveScriptState>());
    auto* online = new XenonSystemManager();
    online->SetSignedInUser("Player");
    GGame game("");
    ASSERT_FALSE(game.Profile().HasStorageName());
    const cString ship("FE_pc.cs_cat_ship"), fire("FE_pc.cs_fire"), lock("FE_pc.cs_target_lock");
    const auto slot = [&](const cString& action, int32_t index) {
        return std::as_const(*GetControlSetup()).FindCategory(ship)->inputs.at(action)[static_cast<size_t>(index)];
    };

    g_Options.ApplyDefaultControlsIfUnset();
    EXPECT_STREQ(GetControlSetup()->GetInputText(ship, fire, 0).CStr(), "FE_pc.cs_mouse_left");
    EXPECT_EQ(slot(lock, 0).deviceType, 0);
    EXPECT_EQ(slot(lock, 0).key, 6);
    EXPECT_EQ(slot(lock, 1).deviceType, 1);
    EXPECT_EQ(slot(lock, 1).key, 3);
    GetControlSetup()->SetInput(ship, fire, 0, cInputRef{0, 0, nullptr, 57, false}, 1.0f);
    g_callbacks = 0;
    g_Options.SaveToProfile(CountCallback);
    EXPECT_EQ(g_callbacks, 1);
    ASSERT_TRUE(game.Profile().HasStorageName());
    EXPECT_TRUE(saves->FileExistsInSlot(game.Profile().StorageName(), cSaveData::kKindQuick));
    EXPECT_TRUE(saves->FileExistsInSlot(game.Profile().StorageName(), cSaveData::kKindPlayer));

    // The next start: new options, a new key setup, the profile looked for as the game does.
    DestroyControlSetup();
    g_Options = MOptions();
    game.Profile().ResetStorageName();
    game.Profile().LoadLast([] { g_Options.ApplyDefaultControlsIfUnset(); });
    ASSERT_TRUE(GetControlSetup()->AreSettingsRead());
    EXPECT_EQ(slot(fire, 0).deviceType, 0);
    EXPECT_EQ(slot(fire, 0).key, 57);
    EXPECT_EQ(slot(lock, 1).key, 3) << "the keys the player kept stay the preset's";
}

// The display settings accepted in the options survive a restart without a signed-in profile: the
// save writes "options.txt", and the next start reads them from it.
TEST_F(OptionsTest, AcceptedDisplaySettingsComeBackFromTheOptionsFileAfterARestart) {
    g_Options.clouds = false;
    g_Options.foliage = false;
    g_Options.textureDetail = 1;
    g_Options.SaveToProfile(nullptr);
    ASSERT_TRUE(documents.Exists("Documents/Vardeck-Orelan/options.txt"));
    g_Options = MOptions();
    ASSERT_TRUE(g_Options.clouds);
    MOptionsFile::Read(MOptions::GetFilePath());
    EXPECT_FALSE(g_Options.clouds);
    EXPECT_FALSE(g_Options.foliage);
    EXPECT_EQ(g_Options.textureDetail, 1);
}

TEST_F(OptionsTest, TheSignedInUsersServiceProfileSettingsSetTheControlsAndTheProfilesDifficulty) {
    cOnlineService::Install(std::make_unique<cOnlineService>());
    cOnlineService& service = cOnlineService::Get();
    auto* online = new XenonSystemManager();
    GGame game("");
    MOptions o;
    // Nobody signed in: the reset gives the control defaults and leaves the difficulty.
    service.memoryProfileSettings = {{cOnlineService::kProfileVibration, 0}};
    o.swapSticks = false;
    game.Profile().difficulty = 2;
    o.ResetControls();
    EXPECT_TRUE(o.swapSticks);
    EXPECT_FALSE(o.rumbleOff);
    EXPECT_EQ(game.Profile().difficulty, 2);

    online->SetSignedInUser("Player");
    const struct {
        int32_t difficulty, movement, invert, vibration;
        int32_t profileDifficulty;
        bool swapSticks, inverted, rumbleOff;
    } cases[] = {
        {2, 0, 0, 1, 2, true, false, false}, {1, 1, 1, 0, 0, false, true, true},
        {0, 0, 1, 1, 1, true, true, false},  {3, 5, 0, 2, 1, false, false, false},
    };
    for (const auto& c : cases) {
        service.memoryProfileSettings = {{cOnlineService::kProfileGameDifficulty, c.difficulty},
                                         {cOnlineService::kProfileMovementControl, c.movement},
                                         {cOnlineService::kProfileInvertYAxis, c.invert},
                                         {cOnlineService::kProfileVibration, c.vibration}};
        o.ResetControls();
        EXPECT_EQ(game.Profile().difficulty, c.profileDifficulty) << c.difficulty;
        EXPECT_EQ(o.swapSticks, c.swapSticks) << c.movement;
        EXPECT_EQ(o.invertCameraY, c.inverted) << c.invert;
        EXPECT_EQ(o.invertPlaneY, c.inverted) << c.invert;
        EXPECT_EQ(o.rumbleOff, c.rumbleOff) << c.vibration;
        EXPECT_TRUE(o.swapMapSticks);
    }

    // A user who stored nothing keeps the game's own defaults.
    service.memoryProfileSettings.clear();
    game.Profile().difficulty = 0;
    o.invertCameraY = true;
    o.ReadServiceProfileSettings();
    EXPECT_EQ(game.Profile().difficulty, 1);
    EXPECT_TRUE(o.swapSticks);
    EXPECT_FALSE(o.invertCameraY);
    EXPECT_FALSE(o.rumbleOff);

    // A service that cannot answer changes nothing.
    service.profileReadAnswer = kOnlineFunctionFailed;
    o.swapSticks = false;
    o.invertPlaneY = true;
    o.rumbleOff = true;
    o.ReadServiceProfileSettings();
    EXPECT_FALSE(o.swapSticks);
    EXPECT_TRUE(o.invertPlaneY);
    EXPECT_TRUE(o.rumbleOff);
    EXPECT_EQ(game.Profile().difficulty, 1);
    cOnlineService::Install(nullptr);
}
