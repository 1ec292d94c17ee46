#pragma once
// The one options object of the process (g_Options): the machine's graphics settings, kept in
// "options.txt" (MOptionsFile), the language, and the player's gameplay, sound and control options,
// kept as the "Options" table of the player profile's options file. Apply pushes the current values
// into the sound system and music, the renderer, the input devices, the movie player, the fonts and
// texts, the post-processing chain and the window; the options screens change the members, apply
// and save them.
//
// The language table is built once from the language files (MOptionsFile::LoadLanguages); the
// options hold the index of the current entry.
#include "core/String.h"
#include "core/StringArray.h"
#include "media/PlayerSettings.h"
#include "render/Renderer.h"

#include <cstdint>
#include <vector>

class cPropertyVisitor;

// One language: its name (written to "options.txt", the language of the text files), its text
// identifier, its speech folder and its font folder below "Fonts\" (empty for the default fonts).
struct LanguageEntry {
    cString lanfile;
    cString lockit_id;
    cString voice_dir;
    cString fontpath;
};

// The process-wide language table, in the order of the sorted listing of the language files.
std::vector<LanguageEntry>& GetLanguageTable();

// The values the layers below read (imperial, cameraShake, waterDrops, XboxCompatibilityMode and
// the stick flags) are the sPlayerSettings part; g_Options registers it as the process's, and
// stores and applies itself when a script changes the stick flags.
class MOptions : public sPlayerSettings {
public:
    // 40 degrees in radians.
    static constexpr float kDefaultViewAngle = 0.6981317f;

    // Told when a load or save of the profile's options has ended, whatever its outcome.
    using tCallback = void (*)();

    // Reads the service profile settings when the online layer has a user signed in online (the
    // process's options object is made before the layer exists, so in the game only ResetControls
    // reads them).
    MOptions();

    // The path of "options.txt": the game's folder in the documents folder (created when missing);
    // empty when no documents folder can be had.
    static cString GetFilePath();

    // Selects the first entry whose name equals name without regard to case; index 0 when none
    // does or the table is empty.
    void SetLanguage(const char* name);
    // The current entry's fields; empty texts when the table has no such entry.
    const cString& GetLanguageName() const;
    const cString& GetFontPath() const;
    const cString& GetLockitId() const;
    const cString& GetVoiceDir() const;
    // The radio messages' voice folder: "authentic" when the current language has recorded voices
    // of its own (a voice folder other than the English one), else "english".
    cString GetVoiceFolderName() const;
    int32_t GetLanguageCount() const;
    // What the options screen shows for entry index: the language's own name ("Deutsch" whatever
    // the current language, so that a player finds his own), as a literal text part in Latin-1;
    // the entry's name for a language without one, an empty text for an index past the table.
    static cString GetLanguageDisplayText(int32_t index);
    // Clears list and appends every entry's name in table order.
    static void ListLanguages(cStringArray& list);

    // Reads the "Options" table from the reader's current table (the globals of a loaded options
    // text). A text without the table changes nothing and answers false.
    bool ReadProfileOptions(cPropertyVisitor& reader);
    // Loads the options file (kind 0) stored under the profile's storage name and reads its table,
    // then calls callback; when the save container is not ready or there is no such file, only
    // calls callback.
    void LoadFromProfile(tCallback callback);
    // Saves "options.txt" and the options file under the profile's storage name, then calls
    // callback; when the save container is not ready or nobody is signed in, only calls callback.
    void SaveToProfile(tCallback callback);
    // The volumes alone into the sound system, the music and the movie player.
    void ApplyVolumes() { ApplySound(); }
    // Pushes the values into the subsystems (see Options.cpp for the order).
    void Apply();
    // The game camera's detail factor (its LOD scale): 0.5, 0.7 or 1.0 by objectDetail 0, 1 or 2,
    // or 1000 with noLod, which keeps every object at its finest level.
    float CameraDetailFactor() const;
    // Stores the controller compatibility flag here and where new script states read it.
    void SetXboxCompatibilityMode(bool flag);
    // True when other differs in what only a restart applies: shader model or float render targets.
    bool NeedsRestart(const MOptions& other) const;
    // "FE.opt_game_imperial" or "FE.opt_game_metric".
    const char* GetUnitsTextKey() const;

    void ResetGraphics(bool resetResolution, bool keepFullscreen);
    void ResetGameplay();
    void ResetVolumes();
    // The control defaults, then the signed-in user's service profile settings; a key setup that
    // exists already takes its default preset.
    void ResetControls();
    // A player without stored key assignments (a first start, or options written before any were
    // made) takes the key setup's default preset, so that the setup pages show the keys in use.
    void ApplyDefaultControlsIfUnset();
    // The signed-in user's difficulty, stick, inversion and vibration settings of the online
    // service: the difficulty becomes the player profile's (service 2 veteran, 1 rookie, else
    // regular), swapSticks the opposite of the movement-control setting, both inversions the
    // inversion setting and rumbleOff the opposite of vibration. Nothing changes when the service
    // cannot answer.
    void ReadServiceProfileSettings();

    int32_t languageIndex = 0;
    bool subtitle = false;
    int32_t hints = 2;
    int32_t resolutionWidth = 640;
    int32_t resolutionHeight = 480;
    bool noLod = false;
    bool hiResShadow = false;
    bool fullscreen = true;
    float masterVolume = 0.5f;
    bool soundEnabled = true;
    float musicVol = 0.5f;
    float sfxVol = 0.5f;
    float speechVol = 0.5f;
    float viewAngle = kDefaultViewAngle;
    bool rumbleOff = false;
    bool TargetIndicator = true;
    int32_t objectDetail = 2;
    int32_t antialias = 0;
    int32_t antialiasIndex = 0;
    bool vsync = true;
    float gamma = 0.0f;
    int32_t textureDetail = 2;
    bool reflection = true;
    int32_t waterQuality = 0;
    bool clouds = true;
    int32_t modeIndex = 0;
    float markerAlpha = 0.0f;
    bool shadow = true;
    // Set together with shadow by the "Shadow" line.
    bool secondShadow = false;
    bool foliage = true;
    int32_t shaderModel = 1;
    bool floatRenderTarget = true;
    // The share of the window's width and height, in percent, the 3-D view draws at (50 to 100);
    // the GUI keeps the window's size ("RenderScale").
    int32_t renderScale = 100;
    // The sea's detail: 0 draws it with the cheaper pixel path, 1 in full ("OceanDetail").
    int32_t oceanDetail = 1;
    bool MotionBlur = true;
    int32_t oldFilmEffect = 1;
    bool firewall = false;
    bool hardwareReported = false;
    // Set by a read that found no options file: the first start's choice by the renderer is due.
    bool firstStart = false;
    // The display names of the content packages the player switched off.
    cStringArray DownloadedContent;
    bool ShowSafeArea = false;
    cString ClanText;

    // The device's lists as the options file last read them.
    std::vector<cRenderer::sDisplayMode> displayModes;
    std::vector<uint32_t> multisampleTypes;

private:
    void ApplySound();

    // What Apply applied last of the settings that need the device reset.
    bool applied = false;
    bool appliedMotionBlur = false;
    int32_t appliedWaterQuality = 0;
    bool appliedShadow = false;
    int32_t appliedOceanDetail = 1;
};

extern MOptions g_Options;
