#include "app/OptionsFile.h"

#include "app/Options.h"
#include "app/SoftwareRendererSettings.h"
#include "app/StartupLanguage.h"
#include "core/Automation.h"
#include "core/DebugLog.h"
#include "core/properties/PropertySink.h"
#include "core/text/StreamLexer.h"
#include "core/text/TextLexer.h"
#include "files/FileRef.h"
#include "files/FileSystem.h"
#include "files/PathName.h"
#include "media/ControlSetup.h"
#include "platform/env/Environment.h"
#include "platform/file/ReplaceFile.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"
#include "platform/window/SysWindowSystem.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace {

// The detail levels the renderer offers: 0 (lowest) to 2.
constexpr int32_t kMaxDetail = 2;
// The render scale's range in percent.
constexpr int32_t kMinRenderScale = 50;
constexpr int32_t kMaxRenderScale = 100;

// Keys of "options.txt" in the order they are written.
constexpr const char* kKeys[] = {"Language",      "Fullscreen",   "Resolution",   "Vsync",    "ShaderModel",
                                 "Antialias",     "Clouds",       "Foliage",      "Shadow",   "Reflection",
                                 "TextureDetail", "ObjectDetail", "SoundEnabled", "Firewall", "HardwareReported",
                                 "HiResShadow",   "NoLOD",        "RenderScale", "OceanDetail",
                                 "MotionBlur",    "OldFilm"};

bool IsKey(const char* token) {
    for (const char* key : kKeys) {
        if (strcasecmp(token, key) == 0) return true;
    }
    return false;
}

// Reads at most MOptionsFile::kMaxFileSize bytes of a regular file; false when it cannot be opened.
bool ReadCapped(const cString& path, std::string& text) {
    FILE* file = std::fopen(path.CStr(), "rb");
    if (!file) return false;
    struct stat info = {};
    if (::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode)) {
        std::fclose(file);
        return false;
    }
    if (info.st_size > MOptionsFile::kMaxFileSize)
        std::fprintf(stderr, "vardeck: %s is over %d bytes; only the first %d are read\n", path.CStr(),
                     MOptionsFile::kMaxFileSize, MOptionsFile::kMaxFileSize);
    text.resize(static_cast<size_t>(MOptionsFile::kMaxFileSize));
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);
    return true;
}

// A flag of 0 or 1; any other token leaves the member false and stays pending.
void ReadFlag(cTextLexer& lexer, bool& member) {
    bool ok = false;
    member = lexer.ReadBool(ok);
}

void ReadInt(cTextLexer& lexer, int32_t& member) {
    bool ok = false;
    member = lexer.ReadInt(ok);
}

void ParseOptions(cTextLexer& lexer, MOptions& options) {
    for (;;) {
        const char* token = lexer.NextToken();
        if (*token == 0 && lexer.AtEnd()) break;
        bool ok = false;
        if (lexer.AcceptIf("Language")) {
            // A file written with an empty language name holds the next key right behind this
            // one: that key is not a language and stays to be read.
            const char* name = lexer.NextToken();
            if (IsKey(name)) {
                options.SetLanguage("");
            } else {
                name = lexer.ReadText(ok);
                options.SetLanguage(ok ? name : "");
            }
        } else if (lexer.AcceptIf("Fullscreen")) {
            options.fullscreen = lexer.ReadInt(ok) != 0;
        } else if (lexer.AcceptIf("HiResShadow")) {
            options.hiResShadow = lexer.ReadInt(ok) != 0;
        } else if (lexer.AcceptIf("NoLOD")) {
            options.noLod = lexer.ReadInt(ok) != 0;
        } else if (lexer.AcceptIf("Resolution")) {
            ReadInt(lexer, options.resolutionWidth);
            ReadInt(lexer, options.resolutionHeight);
            const cRenderer::sDisplayMode mode{options.resolutionWidth, options.resolutionHeight};
            const std::vector<cRenderer::sDisplayMode>& modes = options.displayModes;
            if (std::find(modes.begin(), modes.end(), mode) == modes.end()) {
                options.resolutionWidth = 640;
                options.resolutionHeight = 480;
            }
            const cRenderer::sDisplayMode stored{options.resolutionWidth, options.resolutionHeight};
            for (size_t i = 0; i < modes.size(); ++i) {
                if (modes[i] == stored) options.modeIndex = static_cast<int32_t>(i);
            }
        } else if (lexer.AcceptIf("VSync")) {
            ReadFlag(lexer, options.vsync);
        } else if (lexer.AcceptIf("Clouds")) {
            ReadFlag(lexer, options.clouds);
        } else if (lexer.AcceptIf("Foliage")) {
            ReadFlag(lexer, options.foliage);
        } else if (lexer.AcceptIf("Reflection")) {
            ReadFlag(lexer, options.reflection);
        } else if (lexer.AcceptIf("Firewall")) {
            ReadFlag(lexer, options.firewall);
        } else if (lexer.AcceptIf("Shadow")) {
            ReadFlag(lexer, options.shadow);
            options.secondShadow = options.shadow;
        } else if (lexer.AcceptIf("ShaderModel")) {
            ReadInt(lexer, options.shaderModel);
        } else if (lexer.AcceptIf("TextureDetail")) {
            ReadInt(lexer, options.textureDetail);
        } else if (lexer.AcceptIf("ObjectDetail")) {
            ReadInt(lexer, options.objectDetail);
        } else if (lexer.AcceptIf("Antialias")) {
            options.antialiasIndex = 0;
            ReadInt(lexer, options.antialias);
        } else if (lexer.AcceptIf("RenderScale")) {
            ReadInt(lexer, options.renderScale);
        } else if (lexer.AcceptIf("OceanDetail")) {
            ReadInt(lexer, options.oceanDetail);
        } else if (lexer.AcceptIf("MotionBlur")) {
            ReadFlag(lexer, options.MotionBlur);
        } else if (lexer.AcceptIf("OldFilm")) {
            ReadInt(lexer, options.oldFilmEffect);
        } else if (lexer.AcceptIf("SoundEnabled")) {
            // The value is not read: it comes up next as an unknown token, and sound stays as it was.
        } else {
            DebugPrintf("Options: unknown token %s", token);
            lexer.Accept();
        }
    }
}

// The defaults of a machine without "options.txt": full screen on the whole desktop, in the
// language the installation recorded.
void DeriveDefaults(MOptions& options) {
    options.fullscreen = true;
    const platform::sRect desktop = platform::GetWindowSystem()->GetDesktopRect();
    options.resolutionWidth = desktop.right - desktop.left;
    options.resolutionHeight = desktop.bottom - desktop.top;
    if (options.resolutionWidth <= 0 || options.resolutionHeight <= 0) {
        options.resolutionWidth = 640;
        options.resolutionHeight = 480;
    }
    const cRenderer::sDisplayMode desktopMode{options.resolutionWidth, options.resolutionHeight};
    const auto found = std::find(options.displayModes.begin(), options.displayModes.end(), desktopMode);
    if (found != options.displayModes.end())
        options.modeIndex = static_cast<int32_t>(found - options.displayModes.begin());

    uint32_t languageId = 0;
    if (platform::GetSettingsStore()->ReadNumber(platform::kGameSettingsKey, platform::kLanguageValue, languageId))
        options.SetLanguage(LanguageOfLanguageId(languageId));
}

// A first start on a software renderer begins at the lowest settings; true when it does.
bool ChooseForRenderer(MOptions& options, const cRenderer* renderer) {
    std::string quality;
    platform::GetEnvironmentValue("VARDECK_QUALITY", quality);
    const std::string rendererName = renderer ? renderer->GetAdapterDescription() : std::string();
    if (cSoftwareRendererSettings::Choose(rendererName, quality) != cSoftwareRendererSettings::eLevel::kLowest)
        return false;
    cSoftwareRendererSettings::ApplyLowest(options);
    std::fprintf(stderr, "vardeck: renderer \"%s\": the graphics settings start at their lowest\n",
                 rendererName.c_str());
    return true;
}

// Holds what was read to what the device offers.
void CorrectForDevice(MOptions& options, const cRenderer::sDeviceCaps& caps, cRenderer* renderer) {
    if (options.shaderModel < 1) options.shaderModel = caps.highestShaderModel;
    options.shaderModel = std::min(options.shaderModel, caps.highestShaderModel);
    if (caps.pixelShaderVersion < 0x200) {
        options.shadow = false;
        options.secondShadow = false;
        options.oldFilmEffect = 0;
    }
    if (renderer) renderer->SetSceneTargetFormat(options.floatRenderTarget ? D3DFMT_A16B16G16R16F : D3DFMT_A8R8G8B8);
    options.textureDetail = std::clamp(options.textureDetail, 0, kMaxDetail);
    options.objectDetail = std::clamp(options.objectDetail, 0, kMaxDetail);
    options.renderScale = std::clamp(options.renderScale, kMinRenderScale, kMaxRenderScale);
    options.oceanDetail = std::clamp(options.oceanDetail, 0, 1);
    options.oldFilmEffect = std::clamp(options.oldFilmEffect, 0, 3);

    options.multisampleTypes = caps.multisampleTypes;
    const std::vector<uint32_t>& types = options.multisampleTypes;
    if (types.empty()) {
        options.antialiasIndex = 0;
        options.antialias = 0;
        return;
    }
    for (size_t i = 0; i < types.size(); ++i) {
        if (static_cast<int64_t>(types[i]) == options.antialias) options.antialiasIndex = static_cast<int32_t>(i);
    }
    options.antialiasIndex = std::clamp(options.antialiasIndex, 0, static_cast<int32_t>(types.size()) - 1);
    options.antialias = static_cast<int32_t>(types[static_cast<size_t>(options.antialiasIndex)]);
}

// Language file values become folder and file names: only plain names are taken.
bool IsPlainName(const cString& value) {
    for (const char* c = value.CStr(); *c; ++c) {
        const bool plain =
            (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') || *c == '_' || *c == '-';
        if (!plain) return false;
    }
    return true;
}

bool IsAcceptedLanguageFile(const cString& name) {
    for (const char* accepted : MOptionsFile::kAcceptedLanguageFiles) {
        if (std::strncmp(name.CStr(), accepted, std::strlen(accepted)) == 0) return true;
    }
    return false;
}

bool ReadLanguageFile(const cString& name, LanguageEntry& entry) {
    cFileRef file(name, kLexerOpenMode);
    cTextTokenizer lexer(file.Get(), nullptr, name);
    for (;;) {
        const char* token = lexer.NextToken();
        if (*token == 0 && lexer.AtEnd()) break;
        cString* field = nullptr;
        if (lexer.AcceptIf("lanfile"))
            field = &entry.lanfile;
        else if (lexer.AcceptIf("lockit_id"))
            field = &entry.lockit_id;
        else if (lexer.AcceptIf("voice_dir"))
            field = &entry.voice_dir;
        else if (lexer.AcceptIf("fontpath"))
            field = &entry.fontpath;
        if (!field) {
            lexer.Accept();
            continue;
        }
        bool ok = false;
        const char* value = lexer.ReadText(ok);
        field->AssignText(ok ? value : "");
    }
    for (const cString* value : {&entry.lanfile, &entry.voice_dir, &entry.fontpath}) {
        if (!IsPlainName(*value)) {
            std::fprintf(stderr, "vardeck: language file %s skipped: \"%s\" is not a plain name\n", name.CStr(),
                         value->CStr());
            return false;
        }
    }
    return true;
}

} // namespace

void MOptionsFile::Read() {
    Read(MOptions::GetFilePath());
}

bool MOptionsFile::Write() {
    return Write(MOptions::GetFilePath());
}

void MOptionsFile::Read(const cString& path) {
    LoadLanguages();
    MOptions& options = g_Options;
    cRenderer* renderer = cRenderer::Instance();
    const cRenderer::sDeviceCaps caps = renderer ? renderer->GetDeviceCaps() : cRenderer::sDeviceCaps();
    options.displayModes = caps.displayModes;
    options.shaderModel = caps.highestShaderModel;

    std::string text;
    if (ReadCapped(path, text)) {
        cTextLexer lexer(text.data(), static_cast<int32_t>(text.size()), nullptr);
        ParseOptions(lexer, options);
    } else {
        DeriveDefaults(options);
        options.firstStart = true;
        Write(path);
    }
    CorrectForDevice(options, caps, renderer);
}

void MOptionsFile::ChooseForDevice() {
    ChooseForDevice(MOptions::GetFilePath());
}

void MOptionsFile::ChooseForDevice(const cString& path) {
    MOptions& options = g_Options;
    if (!options.firstStart) return;
    options.firstStart = false;
    if (ChooseForRenderer(options, cRenderer::Instance())) Write(path);
}

bool MOptionsFile::Write(const cString& path) {
    const MOptions& o = g_Options;
    std::string text;
    char line[128];
    const auto add = [&](const char* key, int32_t value) {
        std::snprintf(line, sizeof(line), "%s %d\n", key, value);
        text += line;
    };
    // An empty name would leave "Language" without a value, and the reader would take the next
    // line's key for the language.
    if (o.GetLanguageName().Length() > 0) text += std::string("Language ") + o.GetLanguageName().CStr() + "\n";
    add("Fullscreen", o.fullscreen);
    std::snprintf(line, sizeof(line), "Resolution %d %d\n", o.resolutionWidth, o.resolutionHeight);
    text += line;
    add("Vsync", o.vsync);
    add("ShaderModel", o.shaderModel);
    add("Antialias", o.antialias);
    add("Clouds", o.clouds);
    add("Foliage", o.foliage);
    add("Shadow", o.shadow);
    add("Reflection", o.reflection);
    add("TextureDetail", o.textureDetail);
    add("ObjectDetail", o.objectDetail);
    add("RenderScale", o.renderScale);
    add("OceanDetail", o.oceanDetail);
    // Also in the player's profile; here as well, so that a first start's lowest choice holds on
    // the next start before any profile is saved.
    add("MotionBlur", o.MotionBlur);
    add("OldFilm", o.oldFilmEffect);
    add("SoundEnabled", o.soundEnabled);
    add("Firewall", o.firewall);
    add("HardwareReported", o.hardwareReported);

    if (const int error = platform::ReplaceFileContents(path.CStr(), text.data(), text.size())) {
        std::fprintf(stderr, "vardeck: cannot write %s: %s\n", path.CStr(), std::strerror(error));
        return false;
    }
    return true;
}

void MOptionsFile::WriteProfileOptions(cPropertySink& sink) {
    Write();
    const MOptions& o = g_Options;
    // Keys equal to their read defaults are left out, except those always written.
    const auto flag = [&sink](const char* key, bool value, bool readDefault) {
        if (value != readDefault) sink.WriteField(key, cTypedValue::Bool(value));
    };
    sink.BeginTable("Options");
    flag("imperial", o.imperial, true);
    flag("subtitle", o.subtitle, false);
    if (o.hints != 2) sink.WriteField("hints", cTypedValue::Int(o.hints));
    flag("cameraShake", o.cameraShake, true);
    flag("TargetIndicator", o.TargetIndicator, true);
    sink.WriteField("masterVolume", cTypedValue::Float(o.masterVolume));
    sink.WriteField("musicVol", cTypedValue::Float(o.musicVol));
    sink.WriteField("sfxVol", cTypedValue::Float(o.sfxVol));
    sink.WriteField("speechVol", cTypedValue::Float(o.speechVol));
    sink.WriteField("rumbleOff", cTypedValue::Bool(o.rumbleOff));
    flag("swapSticks", o.swapSticks, false);
    flag("invertCameraY", o.invertCameraY, true);
    flag("invertPlaneY", o.invertPlaneY, true);
    flag("swapMapSticks", o.swapMapSticks, false);
    // The player's control settings, once there are any.
    sink.BeginTable("keyboardSetup");
    if (const cControlSetup* controls = cControlSetup::Instance(); controls && controls->AreSettingsRead())
        controls->WriteSettings(sink);
    sink.EndTable();
    flag("HardwareReported", o.hardwareReported, false);
    flag("waterDrops", o.waterDrops, true);
    if (o.oldFilmEffect != 1) sink.WriteField("oldFilmEffect", cTypedValue::Int(o.oldFilmEffect));
    flag("MotionBlur", o.MotionBlur, true);
    sink.WriteField("gamma", cTypedValue::Float(o.gamma));
    sink.WriteField("markerAlpha", cTypedValue::Float(o.markerAlpha));
    sink.WriteField("XboxCompatibilityMode", cTypedValue::Bool(o.XboxCompatibilityMode));
    sink.WriteField("ShowSafeArea", cTypedValue::Bool(o.ShowSafeArea));
    sink.WriteField("CockpitMode", cTypedValue::Bool(o.CockpitMode));
    sink.WriteField("ClanText", cTypedValue::Text(o.ClanText.CStr()));
    sink.BeginTable("DownloadedContent");
    for (int32_t i = 0; i < o.DownloadedContent.Count(); ++i)
        sink.WriteField(cPropertyKey::Index(i), cTypedValue::Text(o.DownloadedContent[i].CStr()));
    sink.EndTable();
    sink.EndTable();
}

void MOptionsFile::LoadLanguages() {
    std::vector<LanguageEntry>& table = GetLanguageTable();
    cFileSystem* fileSystem = GetFileSystem();
    if (!table.empty() || !fileSystem) return;
    const bool acceptEveryFile = GetAutomation()->IsActive();
    std::vector<cString> names;
    fileSystem->EnumerateFiles("lockit", ".lng", false, names);
    // Devices list in their own order; sorting makes the table's order, and so the language that
    // a missing name falls back to, the same on every disk.
    for (cString& name : names)
        CleanPathName(name);
    std::sort(names.begin(), names.end(),
              [](const cString& a, const cString& b) { return std::strcmp(a.CStr(), b.CStr()) < 0; });
    for (const cString& name : names) {
        if (!acceptEveryFile && !IsAcceptedLanguageFile(name)) continue;
        LanguageEntry entry;
        if (ReadLanguageFile(name, entry)) table.push_back(std::move(entry));
    }
}
