#include "app/GameOptionsHost.h"

#include "app/Game.h"
#include "app/HardwareCheck.h"
#include "app/HardwareInfo.h"
#include "core/DebugLog.h"
#include "environment/sky/CloudSystem.h"
#include "environment/sky/Sky.h"
#include "environment/vegetation/FoliageManager.h"
#include "online/XenonSystemManager.h"
#include "render/PostProcessPipeline.h"
#include "render/Renderer.h"
#include "screens/DialogBox.h"
#include "screens/ScreenHelpers.h"
#include "screens/views/InGameView.h"
#include "script/ContentManager.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>

namespace {

struct sRowText {
    const char* label;
    const char* help;
};

constexpr sRowText kGameRows[] = {
    {"FE.opt_game_lang", "FE.opt_game_lang_help"},
    {"FE.opt_game_impmetric", "FE.opt_game_impmetric_help"},
    {"FE.opt_game_subtitles", "FE.opt_game_subtitles_help"},
    {"FE.opt_game_hints", "FE.opt_game_hint_help"},
    {"FE.opt_game_camerashake", "FE.opt_game_camerashake_help"},
    {"FE.opt_vid_camdrops", "FE.opt_vid_camdrops_help"},
    {"FE.opt_game_markeralpha", "FE.opt_game_markeralpha_help"},
    {"FE.opt_game_targetindicator", "FE.opt_game_targetindicator_help"},
    {"FE.opt_game_cockpitmode", "FE.opt_game_cockpitmode_help"},
};
constexpr int32_t kMarkerRow = 6;

constexpr sRowText kAudioRows[] = {
    {"FE.opt_au_mastervol", "FE.opt_au_mastervol_help"},
    {"FE.opt_au_musicvol", "FE.opt_au_musicvol_help"},
    {"FE.opt_au_speechvol", "FE.opt_au_speechvol_help"},
    {"FE.opt_au_effectvol", "FE.opt_au_effectvol_help"},
};

// The video rows' help is the label with "_help".
constexpr const char* kVideoRows[] = {"FE.opt_vid_res",          "FE.opt_vid_fullscreen", "FE.opt_vid_antial",
                                      "FE.opt_vid_vsynch",       "FE.opt_vid_gamma",      "FE.opt_vid_texd",
                                      "FE.opt_vid_objd",         "FE.opt_vid_shadows",    "FE.opt_vid_oceanref",
                                      "FE.opt_vid_clouds",       "FE.opt_vid_foliage",    "FE.opt_vid_motionblur",
                                      "FE.opt_vid_oldfilmeffect", "FE.opt_vid_renderscale", "FE.opt_vid_seadetail"};
constexpr int32_t kRenderScaleRow = 13;
constexpr int32_t kSeaDetailRow = 14;

constexpr sRowText kControlRows[] = {
    {"FE.opt_x360_comp", "FE.opt_x360_comp_help"},        {"FE.opt_ctrl_vib", "FE.opt_ctrl_vib"},
    {"FE.opt_ctrl_icamy", "FE.opt_ctrl_icamy"},           {"FE.opt_ctrl_iply", "FE.opt_ctrl_iply"},
    {"FE.opt_ctrl_swapsticks", "FE.opt_ctrl_swapsticks"}, {"FE.opt_ctrl_swapmapsticks", "FE.opt_ctrl_swapmapsticks"},
};

constexpr const char* kOnOff[] = {"FE.opt_disabled", "FE.opt_enabled"};
constexpr const char* kNoYes[] = {"globals.no", "globals.yes"};
constexpr const char* kNormalInverted[] = {"FE.opt_normal", "FE.opt_inverted"};
constexpr const char* kStick[] = {"FE.opt_button_right_stick", "FE.opt_button_left_stick"};
constexpr const char* kDetail[] = {"FE.opt_low", "FE.opt_medium", "FE.opt_high"};
constexpr const char* kHints[] = {"globals.none", "globals.basic", "globals.full"};
constexpr const char* kOldFilm[] = {"FE.opt_oldfilmeffect_off", "FE.opt_oldfilmeffect_cutscenes",
                                    "FE.opt_oldfilmeffect_always", "FE.opt_oldfilmeffect_alwaysfull"};

constexpr float kMarkerStep = 0.05f;
constexpr float kMarkerMax = 0.5f;
constexpr float kVolumeStep = 0.1f;
constexpr float kGammaStep = 1.0f;
constexpr float kGammaLimit = 10.0f;
// The render scale's steps in percent of the window; the options file holds 50 to 100.
constexpr int32_t kRenderScaleStep = 10;
constexpr int32_t kRenderScaleMin = 50;
constexpr int32_t kRenderScaleMax = 100;
constexpr const char* kSeaDetail[] = {"FE.opt_low", "FE.opt_high"};

const char* Pick(const char* const* texts, int32_t count, int32_t value) {
    return texts[std::clamp(value, 0, count - 1)];
}

cString Literal(const char* format, ...) __attribute__((format(printf, 1, 2)));
cString Literal(const char* format, ...) {
    char buffer[64];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return cString(buffer);
}

// A step over a list of count entries: a list without entries does not step.
bool StepIndex(int32_t& index, int32_t direction, int32_t count) {
    if (count <= 0) return false;
    index = WrapIndex(index + direction, 0, count);
    return true;
}

float* Volume(MOptions& options, int32_t row) {
    switch (row) {
    case 0:
        return &options.masterVolume;
    case 1:
        return &options.musicVol;
    case 2:
        return &options.speechVol;
    case 3:
        return &options.sfxVol;
    default:
        return nullptr;
    }
}

bool* VideoToggle(MOptions& options, int32_t row) {
    switch (row) {
    case 1:
        return &options.fullscreen;
    case 3:
        return &options.vsync;
    case 7:
        return &options.shadow;
    case 8:
        return &options.reflection;
    case 9:
        return &options.clouds;
    case 10:
        return &options.foliage;
    case 11:
        return &options.MotionBlur;
    default:
        return nullptr;
    }
}

bool* ControlToggle(MOptions& options, int32_t row) {
    switch (row) {
    case 1:
        return &options.rumbleOff;
    case 2:
        return &options.invertCameraY;
    case 3:
        return &options.invertPlaneY;
    case 4:
        return &options.swapSticks;
    case 5:
        return &options.swapMapSticks;
    default:
        return nullptr;
    }
}

bool* GameToggle(MOptions& options, int32_t row) {
    switch (row) {
    case 1:
        return &options.imperial;
    case 2:
        return &options.subtitle;
    case 4:
        return &options.cameraShake;
    case 5:
        return &options.waterDrops;
    case 7:
        return &options.TargetIndicator;
    case 8:
        return &options.CockpitMode;
    default:
        return nullptr;
    }
}

} // namespace

cGameOptionsHost::cGameOptionsHost(MOptions& active, SceneQuery sceneRunning)
    : active(active), working(active), sceneRunning(std::move(sceneRunning)) {}

bool cGameOptionsHost::SceneRunning() const {
    return sceneRunning ? sceneRunning() : g_InGameView != nullptr;
}

void cGameOptionsHost::TakeActive() {
    working = active;
}

std::vector<cString> cGameOptionsHost::ContentNames() const {
    std::vector<cString> names;
    if (const MContentManager* content = MContentManager::Instance())
        for (const MContentPackage& package : content->Packages())
            names.push_back(package.name);
    return names;
}

bool cGameOptionsHost::HasContent() const {
    return !ContentNames().empty();
}

std::vector<cOptionsHost::sRow> cGameOptionsHost::Rows(int32_t page) const {
    std::vector<sRow> rows;
    switch (page) {
    case kGamePage:
        for (int32_t i = 0; i < static_cast<int32_t>(std::size(kGameRows)); ++i)
            rows.push_back({cString(kGameRows[i].label), cString(kGameRows[i].help),
                            i == kMarkerRow ? kSliderRow : kToggleTextRow});
        break;
    case kAudioPage:
        for (const sRowText& row : kAudioRows)
            rows.push_back({cString(row.label), cString(row.help), kSliderRow});
        break;
    case kVideoPage:
        for (const char* label : kVideoRows)
            rows.push_back({cString(label), cString(label).Concat("_help"), kToggleTextRow});
        break;
    case kControlPage:
        for (const sRowText& row : kControlRows)
            rows.push_back({cString(row.label), cString(row.help), kToggleTextRow});
        break;
    case kContentPage:
        for (const cString& name : ContentNames())
            rows.push_back({cString(".").Concat(name.CStr()), cString(), kToggleTextRow});
        break;
    default:
        break;
    }
    return rows;
}

void cGameOptionsHost::Step(int32_t page, int32_t row, int32_t direction) {
    MOptions& w = working;
    if (page == kGamePage) {
        if (bool* toggle = GameToggle(w, row)) {
            *toggle = !*toggle;
        } else if (row == 0) {
            StepIndex(w.languageIndex, direction, w.GetLanguageCount());
        } else if (row == 3) {
            w.hints = WrapIndex(w.hints + direction, 0, 3);
        } else if (row == kMarkerRow) {
            w.markerAlpha = std::clamp(w.markerAlpha + direction * kMarkerStep, 0.0f, kMarkerMax);
        }
    } else if (page == kAudioPage) {
        if (float* volume = Volume(w, row)) {
            *volume = std::clamp(*volume + direction * kVolumeStep, 0.0f, 1.0f);
            // Every step is heard at once.
            w.ApplyVolumes();
        }
    } else if (page == kVideoPage) {
        if (bool* toggle = VideoToggle(w, row)) *toggle = !*toggle;
        switch (row) {
        case 0:
            if (StepIndex(w.modeIndex, direction, static_cast<int32_t>(w.displayModes.size()))) {
                w.resolutionWidth = w.displayModes[static_cast<size_t>(w.modeIndex)].width;
                w.resolutionHeight = w.displayModes[static_cast<size_t>(w.modeIndex)].height;
            }
            break;
        case 2:
            if (StepIndex(w.antialiasIndex, direction, static_cast<int32_t>(w.multisampleTypes.size())))
                w.antialias = static_cast<int32_t>(w.multisampleTypes[static_cast<size_t>(w.antialiasIndex)]);
            break;
        case 4:
            w.gamma = std::clamp(w.gamma + direction * kGammaStep, -kGammaLimit, kGammaLimit);
            break;
        case 5:
            w.textureDetail = WrapIndex(w.textureDetail + direction, 0, 3);
            break;
        case 6:
            w.objectDetail = WrapIndex(w.objectDetail + direction, 0, 3);
            break;
        case 9:
            if (g_World && g_World->sky)
                if (cCloudSystem* clouds = g_World->sky->GetClouds()) clouds->SetVisible(w.clouds ? 1 : 0);
            break;
        case 10:
            if (cFoliageManager* foliage = cFoliageManager::Instance()) foliage->SetEnabled(w.foliage);
            break;
        case 11:
            if (cPostProcessPipeline* post = cPostProcessPipeline::Instance())
                post->SetMotionBlurOption(w.MotionBlur, static_cast<uint32_t>(w.antialias));
            break;
        case 12:
            // Stepping reaches the first three modes; a stored 3 wraps to 0 on the right, 2 on the left.
            w.oldFilmEffect = WrapIndex(w.oldFilmEffect + direction, 0, 3);
            if (cPostProcessPipeline* post = cPostProcessPipeline::Instance()) post->SetOldFilmMode(w.oldFilmEffect);
            break;
        case kRenderScaleRow:
            // A stored value between the steps moves to the next step in the row's direction.
            w.renderScale = std::clamp(direction > 0 ? (w.renderScale / kRenderScaleStep + 1) * kRenderScaleStep
                                                     : (w.renderScale + kRenderScaleStep - 1) / kRenderScaleStep *
                                                               kRenderScaleStep - kRenderScaleStep,
                                       kRenderScaleMin, kRenderScaleMax);
            break;
        case kSeaDetailRow:
            w.oceanDetail = w.oceanDetail > 0 ? 0 : 1;
            break;
        default:
            break;
        }
    } else if (page == kControlPage) {
        if (row == 0) {
            w.XboxCompatibilityMode = !w.XboxCompatibilityMode;
        } else if (bool* toggle = ControlToggle(w, row)) {
            *toggle = !*toggle;
        }
    } else if (page == kContentPage) {
        const std::vector<cString> names = ContentNames();
        if (row < 0 || row >= static_cast<int32_t>(names.size())) return;
        const int32_t listed = w.DownloadedContent.Find(names[static_cast<size_t>(row)].CStr(), true);
        if (listed >= 0)
            w.DownloadedContent.RemoveAtSwap(listed);
        else
            w.DownloadedContent.Add(names[static_cast<size_t>(row)]);
    }
}

cString cGameOptionsHost::ValueText(int32_t page, int32_t row) const {
    const MOptions& w = working;
    MOptions& m = const_cast<MOptions&>(w);
    if (page == kGamePage) {
        if (row == 0) return Literal(".%s", MOptions::GetLanguageDisplayText(w.languageIndex).CStr());
        if (row == 1) return cString(w.GetUnitsTextKey());
        if (row == 3) return cString(Pick(kHints, 3, w.hints));
        if (const bool* toggle = GameToggle(m, row)) return cString(kOnOff[*toggle ? 1 : 0]);
        return cString();
    }
    if (page == kVideoPage) {
        switch (row) {
        case 0:
            return Literal(".%dx%d", w.resolutionWidth, w.resolutionHeight);
        case 1:
            return cString(kNoYes[w.fullscreen ? 1 : 0]);
        case 2:
            return w.antialias == 0 ? cString(kOnOff[0]) : Literal(".%d X", w.antialias);
        case 4:
            return Literal(".%01.2f", static_cast<double>(w.gamma));
        case 5:
            return cString(Pick(kDetail, 3, w.textureDetail));
        case 6:
            return cString(Pick(kDetail, 3, w.objectDetail));
        case 12:
            return cString(Pick(kOldFilm, 4, w.oldFilmEffect));
        case kRenderScaleRow:
            return Literal(".%d %%", w.renderScale);
        case kSeaDetailRow:
            return cString(Pick(kSeaDetail, 2, w.oceanDetail));
        default:
            break;
        }
        if (const bool* toggle = VideoToggle(m, row)) return cString(kOnOff[*toggle ? 1 : 0]);
        return cString();
    }
    if (page == kControlPage) {
        switch (row) {
        case 0:
            return cString(kOnOff[w.XboxCompatibilityMode ? 1 : 0]);
        case 1:
            return cString(kOnOff[w.rumbleOff ? 0 : 1]);
        case 2:
            return cString(kNormalInverted[w.invertCameraY ? 1 : 0]);
        case 3:
            return cString(kNormalInverted[w.invertPlaneY ? 1 : 0]);
        case 4:
            return cString(kStick[w.swapSticks ? 1 : 0]);
        case 5:
            return cString(kStick[w.swapMapSticks ? 1 : 0]);
        default:
            return cString();
        }
    }
    if (page == kContentPage) {
        const std::vector<cString> names = ContentNames();
        if (row < 0 || row >= static_cast<int32_t>(names.size())) return cString();
        const cString& name = names[static_cast<size_t>(row)];
        const MContentManager* content = MContentManager::Instance();
        if (content && content->IsPackageDamaged(name)) return cString("FE.opt_damagedcontent");
        return cString(kOnOff[w.DownloadedContent.Find(name.CStr(), true) >= 0 ? 0 : 1]);
    }
    return cString();
}

int32_t cGameOptionsHost::VolumeNotches(float volume) {
    return static_cast<int32_t>(volume * 10.0f + 0.5f);
}

int32_t cGameOptionsHost::MarkerNotches(float alpha) {
    return static_cast<int32_t>(alpha * 20.0f + 0.5f);
}

int32_t cGameOptionsHost::SliderValue(int32_t page, int32_t row) const {
    if (page == kGamePage && row == kMarkerRow) return MarkerNotches(working.markerAlpha);
    if (page == kAudioPage)
        if (const float* volume = Volume(const_cast<MOptions&>(working), row)) return VolumeNotches(*volume);
    return 0;
}

bool cGameOptionsHost::IsRowActive(int32_t page, int32_t row) const {
    const bool scene = SceneRunning();
    if (page == kGamePage && row == 0) return !scene && working.GetLanguageCount() > 1;
    if (page == kVideoPage && (row == 0 || row == 1 || row == 5)) return !scene;
    if (page == kControlPage && row >= 2) return working.XboxCompatibilityMode;
    if (page == kContentPage) {
        const std::vector<cString> names = ContentNames();
        const MContentManager* content = MContentManager::Instance();
        return row >= 0 && row < static_cast<int32_t>(names.size()) &&
               !(content && content->IsPackageDamaged(names[static_cast<size_t>(row)]));
    }
    return true;
}

void cGameOptionsHost::Preview(int32_t page) {
    if (page != kVideoPage) return;
    if (cRenderer* renderer = cRenderer::Instance()) renderer->SetGamma(working.gamma);
}

void cGameOptionsHost::ResetPage(int32_t page) {
    switch (page) {
    case kGamePage:
        working.languageIndex = active.languageIndex;
        working.ResetGameplay();
        break;
    case kAudioPage:
        working.ResetVolumes();
        break;
    case kVideoPage:
        working.ResetGraphics(false, false);
        break;
    case kControlPage:
        working.ResetControls();
        break;
    default:
        break;
    }
}

void cGameOptionsHost::ApplyWorking() {
    working.Apply();
}

void cGameOptionsHost::ApplyActive() {
    active.Apply();
}

bool cGameOptionsHost::ResolutionChanged() const {
    return working.modeIndex != active.modeIndex || working.fullscreen != active.fullscreen;
}

void cGameOptionsHost::RevertResolution() {
    working.resolutionWidth = active.resolutionWidth;
    working.resolutionHeight = active.resolutionHeight;
    working.modeIndex = active.modeIndex;
    working.fullscreen = active.fullscreen;
    active.Apply();
}

cOptionsHost::sCommit cGameOptionsHost::MakeWorkingActive() {
    sCommit commit;
    commit.restartNeeded = working.NeedsRestart(active);
    if (working.XboxCompatibilityMode != active.XboxCompatibilityMode)
        active.SetXboxCompatibilityMode(working.XboxCompatibilityMode);
    const int32_t previousMode = active.modeIndex;
    active = working;
    if (g_Game) g_Game->inputSetup.Load();
    commit.reportHardware = !active.hardwareReported || active.modeIndex != previousMode;
    return commit;
}

cOptionsHost::Pairs cGameOptionsHost::SettingsRecord() const {
    const cString path = MOptions::GetFilePath();
    const uint32_t language = ReadLanguageLcid(path.CStr());
    const cHardwareInfo hardware(language);
    Pairs pairs;
    pairs.emplace_back("GameId", "qz");
    const XenonSystemManager* online = XenonSystemManager::Instance();
    pairs.emplace_back("PlayerID",
                       online && online->IsActive() ? Literal("%" PRIx64, online->GetUserXuid()) : cString("none"));
    pairs.emplace_back("LandID", cString::FromUnsigned(language));
    pairs.emplace_back("D3D", cString(hardware.GetAdapterRowName()));
    pairs.emplace_back("D3DID", cString::FromInt(hardware.GetDeviceId()));
    pairs.emplace_back("OSVerzion", cString(hardware.GetOsText().c_str()));
    pairs.emplace_back("Sound", cString(GetSoundDeviceName().c_str()));
    pairs.emplace_back("CPU", cString(hardware.GetCpuName().c_str()));
    pairs.emplace_back("CPUSpeed", cString::FromUnsigned(hardware.GetCpuMhz()));
    pairs.emplace_back("Memory", cString::FromUnsigned(hardware.GetRamMb()));
    pairs.emplace_back("VideoCard", cString(hardware.GetAdapterName().c_str()));
    pairs.emplace_back("VGADriverVersion", cString(hardware.GetDriverVersion().c_str()));
    pairs.emplace_back("Resolution", Literal("%d x %d", active.resolutionWidth, active.resolutionHeight));
    return pairs;
}

namespace {

bool g_restartNoticePending = false;

void OnOptionsSaved() {
    if (!g_restartNoticePending) return;
    g_restartNoticePending = false;
    GetDialogBoxScreen()->ShowRequest(0, cString("FE.opt_restart"), sDialogRequest::kAcknowledge, nullptr, cString());
}

} // namespace

void cGameOptionsHost::Save(bool restartNeeded) {
    g_restartNoticePending = restartNeeded;
    active.SaveToProfile(&OnOptionsSaved);
}

cOptionsHost::ControlValues cGameOptionsHost::WorkingControlValues() const {
    return {static_cast<uint8_t>(working.swapSticks), static_cast<uint8_t>(working.invertCameraY),
            static_cast<uint8_t>(working.invertPlaneY), static_cast<uint8_t>(working.rumbleOff)};
}

void cGameOptionsHost::SetWorkingControlValues(const ControlValues& values) {
    working.swapSticks = values[0] != 0;
    working.invertCameraY = values[1] != 0;
    working.invertPlaneY = values[2] != 0;
    working.rumbleOff = values[3] != 0;
}

void InstallGameOptionsHost() {
    static cGameOptionsHost host(g_Options);
    cOptionsHost::Install(&host);
}
