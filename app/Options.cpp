#include "app/Options.h"

#include "app/Game.h"
#include "app/OptionsFile.h"
#include "core/Util.h"
#include "core/properties/PropertyVisitor.h"
#include "core/window/WindowBase.h"
#include "environment/WaterEnvironment.h"
#include "environment/ocean/OceanSurface.h"
#include "files/SaveData.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "gui/text/LocText.h"
#include "media/ControlSetup.h"
#include "media/MovieSettings.h"
#include "media/MusicManager.h"
#include "media/SoundSystem.h"
#include "media/Vibration.h"
#include "online/OnlineService.h"
#include "online/XenonSystemManager.h"
#include "platform/folders/UserFolders.h"
#include "render/PostProcessPipeline.h"
#include "render/shadow/ShadowDepthTarget.h"
#include "scene/Camera.h"
#include "script/ContentManager.h"
#include "script/SaveScriptState.h"
#include "script/ScriptContext.h"
#include "script/ScriptState.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTextWriter.h"
#include "script/WaitForSaveData.h"

#include <algorithm>
#include <vector>

MOptions g_Options;

namespace {

// The layers below the application read the player's settings of this one object (after it in
// this file, so it is made first).
[[maybe_unused]] const bool g_settingsRegistered = (sPlayerSettings::SetCurrent(&g_Options), true);

const cString kEmpty;

float ClampVolume(float volume) {
    // NaN compares false both ways and would pass a plain clamp.
    if (!(volume >= 0.0f)) return 0.0f;
    return std::min(volume, 1.0f);
}

const LanguageEntry* CurrentEntry(int32_t index) {
    const std::vector<LanguageEntry>& table = GetLanguageTable();
    if (index < 0 || index >= static_cast<int32_t>(table.size())) return nullptr;
    return &table[static_cast<size_t>(index)];
}

// Each language's name in that language, for the options' language row.
struct sLanguageName {
    const char* lanfile;
    const char* shown;
};
constexpr sLanguageName kLanguageNames[] = {
    {"english", "English"},  {"german", "Deutsch"},   {"french", "Fran\347ais"},
    {"italian", "Italiano"}, {"spanish", "Espa\361ol"}, {"englishauthentic", "English (authentic)"},
};

// The callback of the profile load or save under way (storage steps take no context).
MOptions::tCallback g_profileCallback = nullptr;

void RunProfileCallback() {
    const MOptions::tCallback callback = g_profileCallback;
    g_profileCallback = nullptr;
    if (callback) callback();
}

// The profile's storage name, or null without a game object (and so without a profile).
const cString* ProfileStorageName() {
    if (!g_Game || !g_Game->Profile().HasStorageName()) return nullptr;
    return &g_Game->Profile().StorageName();
}

void OnOptionsLoaded(cSaveData* saveData) {
    cScriptContext* context = GetSaveScriptContext();
    if (saveData->GetStatus() == cSaveData::kStatusIdle && context && context->State()) {
        {
            cScriptTableReader reader(context->Globals());
            g_Options.ReadProfileOptions(reader);
        }
        context->CloseState();
    }
    RunProfileCallback();
}

void OnOptionsSaved(cSaveData*) {
    RunProfileCallback();
}

void OnOptionsReadyForText(cSaveData* saveData) {
    if (!saveData->IsReadyForText()) {
        RunProfileCallback();
        return;
    }
    cScriptTextWriter writer;
    MOptionsFile::WriteProfileOptions(writer);
    WaitForSaveData(OnOptionsSaved);
}

} // namespace

std::vector<LanguageEntry>& GetLanguageTable() {
    static std::vector<LanguageEntry> table;
    return table;
}

cString MOptions::GetFilePath() {
    std::string folder;
    if (!platform::GetGameFolder(folder)) return {};
    return cString((folder + "/options.txt").c_str());
}

void MOptions::SetLanguage(const char* name) {
    languageIndex = 0;
    const std::vector<LanguageEntry>& table = GetLanguageTable();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].lanfile.EqualsNoCaseStr(cString(name))) {
            languageIndex = static_cast<int32_t>(i);
            return;
        }
    }
}

const cString& MOptions::GetLanguageName() const {
    const LanguageEntry* entry = CurrentEntry(languageIndex);
    return entry ? entry->lanfile : kEmpty;
}

const cString& MOptions::GetFontPath() const {
    const LanguageEntry* entry = CurrentEntry(languageIndex);
    return entry ? entry->fontpath : kEmpty;
}

const cString& MOptions::GetLockitId() const {
    const LanguageEntry* entry = CurrentEntry(languageIndex);
    return entry ? entry->lockit_id : kEmpty;
}

const cString& MOptions::GetVoiceDir() const {
    const LanguageEntry* entry = CurrentEntry(languageIndex);
    return entry ? entry->voice_dir : kEmpty;
}

cString MOptions::GetVoiceFolderName() const {
    const cString& folder = GetVoiceDir();
    const bool own = folder.Length() != 0 && !folder.EqualsNoCase("english");
    return cString(own ? "authentic" : "english");
}

int32_t MOptions::GetLanguageCount() const {
    return static_cast<int32_t>(GetLanguageTable().size());
}

cString MOptions::GetLanguageDisplayText(int32_t index) {
    const LanguageEntry* entry = CurrentEntry(index);
    if (!entry) return {};
    for (const sLanguageName& name : kLanguageNames)
        if (entry->lanfile.EqualsNoCaseStr(cString(name.lanfile))) return cString(name.shown);
    return entry->lanfile;
}

void MOptions::ListLanguages(cStringArray& list) {
    list.Resize(0);
    for (const LanguageEntry& entry : GetLanguageTable())
        list.Add(entry.lanfile);
}

bool MOptions::ReadProfileOptions(cPropertyVisitor& reader) {
    // A text that defines no Options table is treated as a missing options file.
    if (!reader.HasField("Options")) return false;
    reader.EnterTable("Options");
    reader.ReadOr("imperial", cTypedRef::Bool(&imperial), cTypedValue::Bool(true));
    reader.ReadOr("subtitle", cTypedRef::Bool(&subtitle), cTypedValue::Bool(false));
    reader.ReadOr("hints", cTypedRef::Int(&hints), cTypedValue::Int(2));
    reader.ReadOr("cameraShake", cTypedRef::Bool(&cameraShake), cTypedValue::Bool(true));
    reader.ReadOr("TargetIndicator", cTypedRef::Bool(&TargetIndicator), cTypedValue::Bool(true));
    reader.ReadOr("masterVolume", cTypedRef::Float(&masterVolume), cTypedValue::Float(1.0f));
    reader.ReadOr("musicVol", cTypedRef::Float(&musicVol), cTypedValue::Float(1.0f));
    reader.ReadOr("sfxVol", cTypedRef::Float(&sfxVol), cTypedValue::Float(1.0f));
    reader.ReadOr("speechVol", cTypedRef::Float(&speechVol), cTypedValue::Float(1.0f));
    masterVolume = ClampVolume(masterVolume);
    musicVol = ClampVolume(musicVol);
    sfxVol = ClampVolume(sfxVol);
    speechVol = ClampVolume(speechVol);
    reader.ReadOr("rumbleOff", cTypedRef::Bool(&rumbleOff), cTypedValue::Bool(false));
    reader.ReadOr("swapSticks", cTypedRef::Bool(&swapSticks), cTypedValue::Bool(false));
    reader.ReadOr("invertCameraY", cTypedRef::Bool(&invertCameraY), cTypedValue::Bool(true));
    reader.ReadOr("invertPlaneY", cTypedRef::Bool(&invertPlaneY), cTypedValue::Bool(true));
    reader.ReadOr("swapMapSticks", cTypedRef::Bool(&swapMapSticks), cTypedValue::Bool(false));
    bool compatibility = false;
    reader.ReadOr("XboxCompatibilityMode", cTypedRef::Bool(&compatibility), cTypedValue::Bool(false));
    SetXboxCompatibilityMode(compatibility);
    // The player's control settings. An empty table holds none: the defaults of the input setup
    // stay in every slot until the player assigns something.
    if (reader.HasField("keyboardSetup")) {
        reader.EnterTable("keyboardSetup");
        cTypedValueList stored;
        reader.ReadList(stored);
        if (stored.count > 0) GetControlSetup()->ReadSettings(reader);
        reader.LeaveTable();
    }
    reader.ReadOr("HardwareReported", cTypedRef::Bool(&hardwareReported), cTypedValue::Bool(false));
    reader.ReadOr("waterDrops", cTypedRef::Bool(&waterDrops), cTypedValue::Bool(true));
    reader.ReadOr("oldFilmEffect", cTypedRef::Int(&oldFilmEffect), cTypedValue::Int(1));
    reader.ReadOr("MotionBlur", cTypedRef::Bool(&MotionBlur), cTypedValue::Bool(true));
    reader.ReadOr("gamma", cTypedRef::Float(&gamma), cTypedValue::Float(0.0f));
    reader.ReadOr("markerAlpha", cTypedRef::Float(&markerAlpha), cTypedValue::Float(0.0f));
    reader.ReadOr("ShowSafeArea", cTypedRef::Bool(&ShowSafeArea), cTypedValue::Bool(false));
    reader.ReadOr("CockpitMode", cTypedRef::Bool(&CockpitMode), cTypedValue::Bool(true));
    reader.ReadOr("MotionBlur", cTypedRef::Bool(&MotionBlur), cTypedValue::Bool(true));
    if (reader.HasField("ClanText")) reader.ReadOr("ClanText", cTypedRef::String(&ClanText), cTypedValue::Text(""));
    DownloadedContent.Resize(0);
    if (reader.HasField("DownloadedContent")) {
        reader.EnterTable("DownloadedContent");
        for (int32_t i = 0; reader.HasField(cPropertyKey::Index(i)); ++i) {
            cString name;
            reader.Read(cPropertyKey::Index(i), cTypedRef::String(&name));
            DownloadedContent.Add(name);
        }
        reader.LeaveTable();
    }
    reader.LeaveTable();

    const cRenderer* renderer = cRenderer::Instance();
    if (renderer && renderer->GetPixelShaderVersion() < 0x200) {
        shadow = false;
        secondShadow = false;
        oldFilmEffect = 0;
    }
    return true;
}

void MOptions::LoadFromProfile(tCallback callback) {
    cSaveData* saveData = cSaveData::Instance();
    const cString* name = ProfileStorageName();
    if (!saveData || !saveData->IsStorageReady() || !name ||
        !saveData->FileExistsInSlot(*name, cSaveData::kKindQuick)) {
        if (callback) callback();
        return;
    }
    g_profileCallback = callback;
    saveData->RequestLoad(*name, cSaveData::kKindQuick);
    WaitForSaveData(OnOptionsLoaded);
}

void MOptions::SaveToProfile(tCallback callback) {
    cSaveData* saveData = cSaveData::Instance();
    const XenonSystemManager* online = XenonSystemManager::Instance();
    const cString* name = ProfileStorageName();
    // A signed-in player who has no profile yet gets one now: the profile's first file is its
    // options, and without it the game, sound and key settings accepted here were gone at the
    // next start.
    if (saveData && saveData->IsStorageReady() && online && online->IsSignedIn() && !name && g_Game) {
        MOptionsFile::Write();
        g_Game->Profile().SaveOrCreate(false, callback);
        return;
    }
    if (!saveData || !saveData->IsStorageReady() || !online || !online->IsSignedIn() || !name) {
        // The machine's settings are no profile's: without one to save into, "options.txt" is
        // still written, so that a setting accepted in the options survives the next start.
        MOptionsFile::Write();
        if (callback) callback();
        return;
    }
    g_profileCallback = callback;
    saveData->RequestSave(*name, cSaveData::kKindQuick);
    WaitForSaveData(OnOptionsReadyForText);
}

void MOptions::ApplySound() {
    if (cSoundSystem* sound = cSoundSystem::Instance()) {
        sound->soundEnabled = soundEnabled;
        sound->SetMasterVolume(masterVolume);
        sound->SetCategoriesVolume(0xFFFF, sfxVol);
        for (const char* name : {"Warnings", "GUITestSpeech"})
            sound->SetCategoryVolume(sound->FindCategory(name), speechVol);
        sound->SetCategoryVolume(sound->FindCategory("GUIMusic"), musicVol);
    }
    if (cMusicManager* music = cMusicManager::Instance()) {
        music->musicVolume = musicVol;
        music->speechVolume = speechVol;
    }
    GetMoviePlayer()->volume = ClampVolume(masterVolume);
}

// The order matters: the video mode comes after the post-processing settings that it rebuilds
// targets for, and the screens are laid out after the mode changed. Steps that reach the game's
// input options and camera, the scene and the online service run once those exist; until then
// they are skipped.
void MOptions::Apply() {
    ApplySound();

    cRenderer* renderer = cRenderer::Instance();
    if (renderer) {
        renderer->SetTextureQuality(2 - textureDetail);
        renderer->SetMipBlending(textureDetail > 0);
        renderer->SetGamma(gamma);
    }

    // The content manager comes with the first signed-in user; the singleton registry owns it.
    const XenonSystemManager* online = XenonSystemManager::Instance();
    if (!MContentManager::Instance() && online && online->IsSignedIn()) new MContentManager();

    GetMoviePlayer()->subtitles = subtitle;
    GetFontManager()->ReloadFonts("Fonts\\", GetFontPath());
    if (cLocText* texts = cLocText::Instance()) texts->SetLanguage(GetLanguageName());

    // The option silences the controllers now, and keeps them silent when a pause or the please-wait
    // box gives the motors back.
    SetVibrationOff(rumbleOff);
    SetVibrationEnabled(!rumbleOff);
    if (g_Game) g_Game->SetInputOptions(swapSticks, invertCameraY, invertPlaneY, swapMapSticks);
    // The world's set-up gives the camera its factor and then applies the options: the no-LOD flag
    // must survive this step, or it would never take effect.
    if (g_Game && g_World->camera) g_World->camera->SetLodScale(CameraDetailFactor());
    // The sea's mirror view draws the world only while the option asks for reflections; without
    // them it shows the sky alone.
    if (g_Game && g_World->waterEnvironment)
        if (cOceanSurface* ocean = g_World->waterEnvironment->GetOcean()) ocean->reflectionsOn = reflection;

    // DownloadedContent lists the items the player switched off; names of items no longer
    // installed leave it. The content's texts join the text tables.
    if (MContentManager* content = MContentManager::Instance(); content && content->IsCreated()) {
        content->RefreshEntries();
        content->DropUnknownNames(DownloadedContent);
        content->EnableAllExcept(DownloadedContent);
        content->MountAll();
        if (cLocText* texts = cLocText::Instance()) {
            texts->AddTextFile("globals");
            texts->Load(true);
        }
    }

    if (!applied) {
        applied = true;
        appliedMotionBlur = MotionBlur;
        appliedWaterQuality = waterQuality;
        appliedShadow = shadow;
        appliedOceanDetail = oceanDetail;
    }
    // A sea made later starts at the option's detail; the sea of a running scene changes when the
    // option does.
    cOceanSurface::SetStartDetail(oceanDetail);
    if (oceanDetail != appliedOceanDetail) {
        if (g_Game && g_World->waterEnvironment)
            if (cOceanSurface* ocean = g_World->waterEnvironment->GetOcean()) ocean->SetDetail(oceanDetail);
        appliedOceanDetail = oceanDetail;
    }
    if (shadow != appliedShadow) {
        if (cShadowDepthTarget* target = cShadowDepthTarget::Instance()) target->SetEnabled(shadow);
        appliedShadow = shadow;
    }
    // The shadow pass, the ocean's quality and a changed motion blur mark the video settings as
    // changed; they belong to a scene, and without one nothing changes.
    const bool settingsChanged = false;

    cPostProcessPipeline* postProcess = cPostProcessPipeline::Instance();
    if (postProcess) {
        postProcess->SetMotionBlurOption(MotionBlur, static_cast<uint32_t>(antialias));
        postProcess->SetRenderScale(static_cast<float>(renderScale) / 100.0f);
        // The renderer takes a new size at its next frame: the pipeline is built again there.
        if (renderer &&
            (renderer->GetBackBufferWidth() != resolutionWidth || renderer->GetBackBufferHeight() != resolutionHeight))
            postProcess->RequestRebuild();
    }

    if (renderer)
        renderer->SetVideoMode(resolutionWidth, resolutionHeight, fullscreen, antialias, vsync, settingsChanged);
    if (cWindowBase* window = cWindowBase::Instance()) window->SetMode(fullscreen, resolutionWidth, resolutionHeight);

    if (postProcess) {
        postProcess->SetFloatTargets(floatRenderTarget);
        postProcess->SetMotionBlurOption(MotionBlur, static_cast<uint32_t>(antialias));
    }
    GetGuiManager()->RefreshLayout();
    if (postProcess) postProcess->SetOldFilmMode(oldFilmEffect);
    cScriptContext::SetRegion(GetSalesRegion());
}

float MOptions::CameraDetailFactor() const {
    if (noLod) return 1000.0f;
    static constexpr float kFactors[] = {0.5f, 0.7f, 1.0f};
    return kFactors[std::clamp(objectDetail, 0, 2)];
}

void MOptions::SetXboxCompatibilityMode(bool flag) {
    XboxCompatibilityMode = flag;
    cScriptContext::SetControllerCompat(flag);
    MScriptHost* host = g_Game ? g_Game->ScriptHost() : nullptr;
    if (host && host->State()) host->State()->DoString(flag ? "X360COMP=true" : "X360COMP=false", nullptr, nullptr, 2);
}

bool MOptions::NeedsRestart(const MOptions& other) const {
    return shaderModel != other.shaderModel || floatRenderTarget != other.floatRenderTarget;
}

const char* MOptions::GetUnitsTextKey() const {
    return imperial ? "FE.opt_game_imperial" : "FE.opt_game_metric";
}

void MOptions::ResetGraphics(bool resetResolution, bool keepFullscreen) {
    if (resetResolution) {
        resolutionWidth = 640;
        resolutionHeight = 480;
        modeIndex = 0;
    }
    noLod = false;
    hiResShadow = false;
    if (!keepFullscreen) fullscreen = true;
    viewAngle = kDefaultViewAngle;
    objectDetail = 2;
    antialias = 0;
    antialiasIndex = 0;
    vsync = true;
    gamma = 0.0f;
    textureDetail = 2;
    reflection = true;
    waterQuality = 0;
    clouds = true;
    waterDrops = true;
    shadow = true;
    secondShadow = false;
    foliage = true;
    shaderModel = 1;
    floatRenderTarget = true;
    MotionBlur = true;
    oldFilmEffect = 1;
    renderScale = 100;
    oceanDetail = 1;
}

void MOptions::ResetGameplay() {
    imperial = true;
    subtitle = false;
    hints = 2;
    cameraShake = true;
    TargetIndicator = true;
    waterDrops = true;
    markerAlpha = 0.0f;
    CockpitMode = true;
}

void MOptions::ResetVolumes() {
    masterVolume = 0.5f;
    musicVol = 0.5f;
    sfxVol = 0.5f;
    speechVol = 0.5f;
}

namespace {

bool ServiceProfileReady() {
    const XenonSystemManager* online = XenonSystemManager::Instance();
    return online && online->IsSignedInOnline();
}

} // namespace

MOptions::MOptions() {
    if (ServiceProfileReady()) ReadServiceProfileSettings();
}

void MOptions::ResetControls() {
    rumbleOff = false;
    swapSticks = true;
    invertCameraY = false;
    invertPlaneY = false;
    swapMapSticks = true;
    if (ServiceProfileReady()) ReadServiceProfileSettings();
    // The options object is made before the key setup exists; the first start's preset is then
    // laid on by ApplyDefaultControlsIfUnset once the profile has been looked for.
    if (!XboxCompatibilityMode)
        if (cControlSetup* controls = cControlSetup::Instance()) controls->ApplyDefaultPreset();
}

void MOptions::ApplyDefaultControlsIfUnset() {
    if (XboxCompatibilityMode) return;
    cControlSetup* controls = GetControlSetup();
    if (!controls->AreSettingsRead()) controls->ApplyDefaultPreset();
}

void MOptions::ReadServiceProfileSettings() {
    const XenonSystemManager* online = XenonSystemManager::Instance();
    if (!online) return;
    const uint32_t ids[] = {cOnlineService::kProfileGameDifficulty, cOnlineService::kProfileMovementControl,
                            cOnlineService::kProfileInvertYAxis, cOnlineService::kProfileVibration};
    constexpr uint32_t count = sizeof(ids) / sizeof(ids[0]);
    const int32_t user = online->GetActiveUserIndex();
    cOnlineService& service = cOnlineService::Get();
    // Asked once for the size, then for the values, as the service wants.
    uint32_t size = 0;
    if (service.ReadProfileSettings(user, count, ids, &size, nullptr) != kOnlineInsufficientBuffer ||
        size < count * sizeof(cOnlineService::sProfileSetting))
        return;
    std::vector<cOnlineService::sProfileSetting> results(size / sizeof(cOnlineService::sProfileSetting));
    if (service.ReadProfileSettings(user, count, ids, &size, results.data()) != kOnlineSuccess) return;
    const int32_t difficulty = results[0].value == 2 ? 2 : results[0].value == 1 ? 0 : 1;
    if (g_Game) g_Game->Profile().difficulty = difficulty;
    swapSticks = results[1].value == 0;
    invertCameraY = results[2].value != 0;
    invertPlaneY = results[2].value != 0;
    rumbleOff = results[3].value == 0;
}
