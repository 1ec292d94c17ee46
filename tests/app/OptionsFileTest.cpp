#include "app/OptionsFile.h"

#include "app/Options.h"
#include "core/Automation.h"
#include "core/SingletonRegistry.h"
#include "files/FileSystemX86.h"
#include "platform/graphics/null/NullGraphicsDevice.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"
#include "platform/window/null/NullWindowSystem.h"
#include "render/Renderer.h"
#include "support/DebugLogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

namespace {

// What a read leaves in the options, for comparing whole results.
struct Snapshot {
    std::string language;
    bool fullscreen, vsync, clouds, foliage, shadow, secondShadow, reflection, firewall, soundEnabled, hiResShadow,
        noLod, hardwareReported, motionBlur;
    int32_t width, height, modeIndex, shaderModel, antialias, antialiasIndex, textureDetail, objectDetail, renderScale,
        oceanDetail, oldFilm;

    static Snapshot Of(const MOptions& o) {
        return {o.GetLanguageName().CStr(),
                o.fullscreen,
                o.vsync,
                o.clouds,
                o.foliage,
                o.shadow,
                o.secondShadow,
                o.reflection,
                o.firewall,
                o.soundEnabled,
                o.hiResShadow,
                o.noLod,
                o.hardwareReported,
                o.MotionBlur,
                o.resolutionWidth,
                o.resolutionHeight,
                o.modeIndex,
                o.shaderModel,
                o.antialias,
                o.antialiasIndex,
                o.textureDetail,
                o.objectDetail,
                o.renderScale,
                o.oceanDetail,
                o.oldFilmEffect};
    }
    auto Tie() const {
        return std::tie(language, fullscreen, vsync, clouds, foliage, shadow, secondShadow, reflection, firewall,
                        soundEnabled, hiResShadow, noLod, hardwareReported, motionBlur, width, height, modeIndex, shaderModel,
                        antialias, antialiasIndex, textureDetail, objectDetail, renderScale, oceanDetail, oldFilm);
    }
    bool operator==(const Snapshot& other) const { return Tie() == other.Tie(); }
};

void PrintTo(const Snapshot& s, std::ostream* out) {
    *out << "{" << s.language << " fs" << s.fullscreen << " " << s.width << "x" << s.height << " mode" << s.modeIndex
         << " vs" << s.vsync << " sm" << s.shaderModel << " aa" << s.antialias << "/" << s.antialiasIndex << " cl"
         << s.clouds << " fo" << s.foliage << " sh" << s.shadow << s.secondShadow << " re" << s.reflection << " fw"
         << s.firewall << " snd" << s.soundEnabled << " hrs" << s.hiResShadow << " nolod" << s.noLod << " hw"
         << s.hardwareReported << " td" << s.textureDetail << " od" << s.objectDetail << " rs" << s.renderScale
         << " sea" << s.oceanDetail << " mb" << s.motionBlur << " film" << s.oldFilm << "}";
}

// A machine with three languages, a renderer offering four modes, shader model 3 and three
// multisample types, and a 1280 x 720 desktop.
class OptionsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_Options = MOptions();
        GetLanguageTable().clear();
        platform::InstallSettingsStore(std::make_unique<platform::cSettingsStore>());
        auto windows = std::make_unique<platform::cNullWindowSystem>();
        windows->SetDesktopSize(1280, 720);
        platform::InstallWindowSystem(std::move(windows));

        folder.Write("lockit/german.lng", "lanfile german lockit_id de voice_dir german fontpath \"\"\n");
        folder.Write("lockit/english.lng", "lanfile english lockit_id en voice_dir english\n");
        folder.Write("lockit/french.lng", "lanfile french lockit_id fr voice_dir french\n");
        fileSystem = std::make_unique<cFileSystemX86>();
        fileSystem->Mount(folder.Path().c_str(), ".", 0, true, -1);

        renderer = new cRenderer();
        cRenderer::sDeviceCaps caps;
        caps.displayModes = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}};
        caps.highestShaderModel = 3;
        caps.pixelShaderVersion = 0x300;
        caps.multisampleTypes = {0, 2, 4};
        renderer->SetDeviceCaps(caps);
        path = (folder.Path() + "user/options.txt").c_str();
        folder.Write("user/.keep", "");
    }
    void TearDown() override {
        fileSystem.reset();
        DestroySingletons();
        platform::ShutdownWindowSystem();
        platform::InstallSettingsStore(nullptr);
    }

    // Reads text as "options.txt" into fresh options.
    Snapshot ReadText(const std::string& text) {
        g_Options = MOptions();
        folder.Write("user/options.txt", text);
        MOptionsFile::Read(path);
        return Snapshot::Of(g_Options);
    }

    cTempFolder folder;
    std::unique_ptr<cFileSystemX86> fileSystem;
    cRenderer* renderer = nullptr;
    cString path;
};

} // namespace

TEST_F(OptionsFileTest, FixturesGiveTheirSettings) {
    // An empty file keeps the constructor's values; the shader model becomes the device's highest.
    const Snapshot base = ReadText("");
    EXPECT_EQ(base.language, "english");
    EXPECT_EQ(base.shaderModel, 3);
    EXPECT_TRUE(base.fullscreen);
    EXPECT_EQ(base.width, 640);

    struct Case {
        const char* text;
        std::function<void(Snapshot&)> change;
    };
    const Case cases[] = {
        {"vsync 0\n", [](Snapshot& s) { s.vsync = false; }},
        {"VSYNC 1\nfullscreen 0\n", [](Snapshot& s) { s.fullscreen = false; }},
        // Only the key is taken; "0" is then an unknown token, and sound stays on.
        {"SoundEnabled 0\n", [](Snapshot&) {}},
        // Written, never read: both tokens are unknown.
        {"HardwareReported 1\n", [](Snapshot&) {}},
        {"Resolution 1234 777\n", [](Snapshot&) {}},
        {"Resolution 1280 720\n", [](Snapshot& s) { s.width = 1280, s.height = 720, s.modeIndex = 3; }},
        {"Resolution 99999999999 480\n", [](Snapshot&) {}},
        {"Resolution 800\n", [](Snapshot&) {}},
        // A flag other than 0 or 1 is false and stays behind as an unknown token.
        {"Clouds 2\nFoliage 0\n", [](Snapshot& s) { s.clouds = false, s.foliage = false; }},
        {"Fullscreen 7\n", [](Snapshot&) {}},
        {"Fullscreen abc\nVsync 0\n", [](Snapshot& s) { s.fullscreen = false, s.vsync = false; }},
        {"ShaderModel 9\n", [](Snapshot&) {}},
        {"ShaderModel 0\n", [](Snapshot&) {}},
        {"ShaderModel 2\n", [](Snapshot& s) { s.shaderModel = 2; }},
        {"Shadow 1\n", [](Snapshot& s) { s.secondShadow = true; }},
        {"Shadow 0\n", [](Snapshot& s) { s.shadow = false; }},
        {"HiResShadow 1 NoLOD 3\n", [](Snapshot& s) { s.hiResShadow = true, s.noLod = true; }},
        {"Reflection 0 Firewall 1\n", [](Snapshot& s) { s.reflection = false, s.firewall = true; }},
        {"Antialias 4\n", [](Snapshot& s) { s.antialias = 4, s.antialiasIndex = 2; }},
        {"Antialias 3\n", [](Snapshot&) {}},
        {"TextureDetail 99999999999\nObjectDetail -5\n", [](Snapshot& s) { s.objectDetail = 0; }},
        {"TextureDetail 1\nObjectDetail 0\n", [](Snapshot& s) { s.textureDetail = 1, s.objectDetail = 0; }},
        // The render scale is a percentage held to 50 to 100.
        {"RenderScale 75\n", [](Snapshot& s) { s.renderScale = 75; }},
        {"renderscale 50\n", [](Snapshot& s) { s.renderScale = 50; }},
        {"RenderScale 10\n", [](Snapshot& s) { s.renderScale = 50; }},
        {"RenderScale 250\n", [](Snapshot&) {}},
        {"RenderScale -3\nVsync 0\n", [](Snapshot& s) { s.renderScale = 50, s.vsync = false; }},
        // The sea's detail is 0 (the cheaper pixel path) or 1.
        {"OceanDetail 0\n", [](Snapshot& s) { s.oceanDetail = 0; }},
        {"OceanDetail 7\n", [](Snapshot&) {}},
        {"oceandetail -1\n", [](Snapshot& s) { s.oceanDetail = 0; }},
        // Motion blur and the old film's mode, also in the profile, are kept here for a first start's choice.
        {"MotionBlur 0\nOldFilm 2\n", [](Snapshot& s) { s.motionBlur = false, s.oldFilm = 2; }},
        {"OldFilm 9\n", [](Snapshot& s) { s.oldFilm = 3; }},
        {"OldFilm -2\n", [](Snapshot& s) { s.oldFilm = 0; }},
        {"Language FRENCH\n", [](Snapshot& s) { s.language = "french"; }},
        {"Language klingon\n", [](Snapshot&) {}},
        // A file written with an empty language: the next line's setting is not lost.
        {"Language\nFullscreen 0\n", [](Snapshot& s) { s.fullscreen = false; }},
        {"Language", [](Snapshot&) {}},
        {"Bogus 5 \"two words\" Vsync 0 ;\n", [](Snapshot& s) { s.vsync = false; }},
        {"Language german\r\nResolution 1024 768\r\nVsync 0\r\n",
         [](Snapshot& s) { s.language = "german", s.width = 1024, s.height = 768, s.modeIndex = 2, s.vsync = false; }},
    };
    for (const Case& c : cases) {
        Snapshot expected = base;
        c.change(expected);
        EXPECT_EQ(ReadText(c.text), expected) << c.text;
    }
}

TEST_F(OptionsFileTest, UnknownTokensGoToTheTrace) {
    cDebugLogCapture log;
    ReadText("SoundEnabled 0\nHardwareReported 1\n");
    EXPECT_TRUE(log.Has("Options: unknown token 0"));
    EXPECT_TRUE(log.Has("Options: unknown token HardwareReported"));
    EXPECT_TRUE(log.Has("Options: unknown token 1"));
}

TEST_F(OptionsFileTest, AMissingFileTakesTheDesktopAndTheInstalledLanguageAndIsWritten) {
    const struct {
        bool stored;
        uint32_t locale;
        const char* language;
    } cases[] = {
        {false, 0, "english"},   {true, 1031, "german"},
        {true, 1036, "french"},  {true, 1040, "english"}, // italian has no language file here
        {true, 2057, "english"},
    };
    for (const auto& c : cases) {
        platform::InstallSettingsStore(std::make_unique<platform::cSettingsStore>());
        if (c.stored) platform::GetSettingsStore()->WriteNumber(platform::kGameSettingsKey, "language", c.locale);
        g_Options = MOptions();
        g_Options.fullscreen = false;
        std::remove(path.CStr());
        MOptionsFile::Read(path);
        EXPECT_EQ(Snapshot::Of(g_Options).language, c.language) << c.locale;
        EXPECT_TRUE(g_Options.fullscreen);
        EXPECT_EQ(g_Options.resolutionWidth, 1280);
        EXPECT_EQ(g_Options.resolutionHeight, 720);
        EXPECT_EQ(g_Options.modeIndex, 3);
        const std::string written = folder.Read("user/options.txt");
        EXPECT_EQ(written.substr(0, written.find('\n')), std::string("Language ") + c.language);
        EXPECT_NE(written.find("\nFullscreen 1\nResolution 1280 720\n"), std::string::npos);
    }

    // A text value under "language" is no language identifier.
    platform::GetSettingsStore()->WriteText(platform::kGameSettingsKey, "language", "1036");
    std::remove(path.CStr());
    MOptionsFile::Read(path);
    EXPECT_EQ(Snapshot::Of(g_Options).language, "english");
}

TEST_F(OptionsFileTest, WrittenFileHoldsEveryLineAndReadsBackTheSame) {
    MOptionsFile::LoadLanguages();
    g_Options.SetLanguage("french");
    g_Options.fullscreen = false;
    g_Options.resolutionWidth = 1024;
    g_Options.resolutionHeight = 768;
    g_Options.vsync = false;
    g_Options.shaderModel = 2;
    g_Options.antialias = 4;
    g_Options.clouds = false;
    g_Options.foliage = true;
    g_Options.shadow = false;
    g_Options.reflection = false;
    g_Options.textureDetail = 1;
    g_Options.objectDetail = 0;
    g_Options.renderScale = 60;
    g_Options.oceanDetail = 0;
    g_Options.MotionBlur = false;
    g_Options.oldFilmEffect = 2;
    g_Options.soundEnabled = false;
    g_Options.firewall = true;
    g_Options.hardwareReported = true;
    ASSERT_TRUE(MOptionsFile::Write(path));
    EXPECT_EQ(folder.Read("user/options.txt"), "Language french\n"
                                               "Fullscreen 0\n"
                                               "Resolution 1024 768\n"
                                               "Vsync 0\n"
                                               "ShaderModel 2\n"
                                               "Antialias 4\n"
                                               "Clouds 0\n"
                                               "Foliage 1\n"
                                               "Shadow 0\n"
                                               "Reflection 0\n"
                                               "TextureDetail 1\n"
                                               "ObjectDetail 0\n"
                                               "RenderScale 60\n"
                                               "OceanDetail 0\n"
                                               "MotionBlur 0\n"
                                               "OldFilm 2\n"
                                               "SoundEnabled 0\n"
                                               "Firewall 1\n"
                                               "HardwareReported 1\n");

    // Read back: what the reader ignores (sound, hardware reported) keeps the fresh values.
    Snapshot expected = Snapshot::Of(g_Options);
    expected.modeIndex = 2;
    expected.antialiasIndex = 2;
    expected.soundEnabled = true;
    expected.hardwareReported = false;
    g_Options = MOptions();
    MOptionsFile::Read(path);
    EXPECT_EQ(Snapshot::Of(g_Options), expected);
}

TEST_F(OptionsFileTest, WithoutLanguagesTheLanguageLineIsLeftOut) {
    folder.Write("lockit/english.lng", "voice_dir ../../etc\n"); // refused: not a plain name
    std::remove((folder.Path() + "lockit/french.lng").c_str());
    std::remove((folder.Path() + "lockit/german.lng").c_str());
    MOptionsFile::LoadLanguages();
    ASSERT_EQ(g_Options.GetLanguageCount(), 0);
    EXPECT_EQ(g_Options.GetLanguageName().Length(), 0);
    EXPECT_EQ(g_Options.GetFontPath().Length(), 0);
    EXPECT_EQ(g_Options.GetLockitId().Length(), 0);
    ASSERT_TRUE(MOptionsFile::Write(path));
    EXPECT_EQ(folder.Read("user/options.txt").substr(0, 13), "Fullscreen 1\n");
}

TEST_F(OptionsFileTest, DeviceLimitsHoldWhatTheFileSays) {
    cRenderer::sDeviceCaps caps;
    caps.highestShaderModel = 1;
    caps.pixelShaderVersion = 0x104;
    renderer->SetDeviceCaps(caps); // no modes, no multisample types, pixel shaders below 2.0
    const Snapshot read = ReadText("Resolution 1280 720\nAntialias 4\nShadow 1\nShaderModel 3\n");
    EXPECT_EQ(read.width, 640);
    EXPECT_EQ(read.height, 480);
    EXPECT_EQ(read.antialias, 0);
    EXPECT_EQ(read.antialiasIndex, 0);
    EXPECT_EQ(read.shaderModel, 1);
    EXPECT_FALSE(read.shadow);
    EXPECT_FALSE(read.secondShadow);
    EXPECT_EQ(g_Options.oldFilmEffect, 0);
    EXPECT_EQ(renderer->GetSceneTargetFormat(), D3DFMT_A16B16G16R16F);
    g_Options.floatRenderTarget = false;
    MOptionsFile::Read(path);
    EXPECT_EQ(renderer->GetSceneTargetFormat(), D3DFMT_A8R8G8B8);
}

// An "Antialias" line starts the search for its multisample type afresh: a type the device lacks
// gives the first one, whatever index was held before.
TEST_F(OptionsFileTest, AnAntialiasTheDeviceLacksTakesItsFirstType) {
    g_Options = MOptions();
    g_Options.antialiasIndex = 2;
    folder.Write("user/options.txt", "Antialias 5\n");
    MOptionsFile::Read(path);
    EXPECT_EQ(g_Options.antialiasIndex, 0);
    EXPECT_EQ(g_Options.antialias, 0);
}

TEST_F(OptionsFileTest, OversizedAndUnwritableFilesFailCleanly) {
    // Only the first part of a huge file is read.
    const Snapshot read = ReadText("Vsync 0\n" + std::string(MOptionsFile::kMaxFileSize, ' ') + "Clouds 0\n");
    EXPECT_FALSE(read.vsync);
    EXPECT_TRUE(read.clouds);

    // A folder where the file should be counts as missing, and writing over it fails.
    const cString blocked = (folder.Path() + "lockit").c_str();
    g_Options = MOptions();
    MOptionsFile::Read(blocked);
    EXPECT_EQ(g_Options.resolutionWidth, 1280);
    EXPECT_FALSE(MOptionsFile::Write((folder.Path() + "missing/options.txt").c_str()));
    EXPECT_FALSE(folder.Exists("missing"));
}

TEST_F(OptionsFileTest, LanguagesComeInNameOrderAndOnlyFromAcceptedPlainFiles) {
    folder.Write("lockit/klingon.lng", "lanfile klingon\n");
    folder.Write("lockit/Spanish.lng", "// comment\nlanfile spanish extra words lockit_id es, fontpath fonts_es\n");
    folder.Write("lockit/italian.lng", "lanfile italian fontpath ../../fonts\n");
    folder.Write("lockit/englishauthentic.lng", "LANFILE englishauthentic VOICE_DIR english_auth lanfile");
    MOptionsFile::LoadLanguages();

    cStringArray names;
    names.Add("stale");
    MOptions::ListLanguages(names);
    ASSERT_EQ(names.Count(), 5);
    const char* expected[] = {"english", "", "french", "german", "spanish"};
    for (int32_t i = 0; i < names.Count(); ++i)
        EXPECT_STREQ(names[i].CStr(), expected[i]) << i;
    // The options screen shows each in its own name (Latin-1 literal parts), the nameless entry as
    // nothing, and nothing past the table.
    const char* shown[] = {"English", "", "Fran\347ais", "Deutsch", "Espa\361ol", ""};
    for (int32_t i = 0; i <= names.Count(); ++i)
        EXPECT_STREQ(MOptions::GetLanguageDisplayText(i).CStr(), shown[i]) << i;
    EXPECT_STREQ(MOptions::GetLanguageDisplayText(-1).CStr(), "");

    g_Options.SetLanguage("SPANISH");
    EXPECT_EQ(g_Options.languageIndex, 4);
    EXPECT_STREQ(g_Options.GetLockitId().CStr(), "es");
    EXPECT_STREQ(g_Options.GetFontPath().CStr(), "fonts_es");
    g_Options.SetLanguage("englishauthentic"); // its trailing "lanfile" without a value cleared the name
    EXPECT_EQ(g_Options.languageIndex, 0);
    g_Options.languageIndex = 1;
    EXPECT_STREQ(g_Options.GetVoiceDir().CStr(), "english_auth");
    // A voice folder of its own: the radio messages take the authentic voices; none, English.
    EXPECT_STREQ(g_Options.GetVoiceFolderName().CStr(), "authentic");
    for (int32_t index : {0, 4}) {
        g_Options.languageIndex = index;
        EXPECT_STREQ(g_Options.GetVoiceFolderName().CStr(), "english") << g_Options.GetVoiceDir().CStr();
    }
    g_Options.SetLanguage("");
    EXPECT_EQ(g_Options.languageIndex, 1); // an empty name is the nameless entry's

    // Filled once: later files are not read.
    folder.Write("lockit/french.lng", "lanfile changed\n");
    GetAutomation()->mode = cAutomation::kModeScenes;
    MOptionsFile::LoadLanguages();
    EXPECT_EQ(g_Options.GetLanguageCount(), 5);

    // The automation mode takes every language file.
    GetLanguageTable().clear();
    MOptionsFile::LoadLanguages();
    MOptions::ListLanguages(names);
    ASSERT_EQ(names.Count(), 6);
    EXPECT_STREQ(names[4].CStr(), "klingon");
}

// The first start chooses by the renderer once the device names it: a missing file read while the
// renderer still says "OpenGL" keeps the full settings until the choice, which takes a software
// rasteriser down to the lowest ones and writes them; another renderer, or a start that found its
// file, keeps what it has.
TEST_F(OptionsFileTest, TheFirstStartOnASoftwareRendererWritesTheLowestSettingsOnceTheDeviceIsNamed) {
    const char* kept = std::getenv("VARDECK_QUALITY");
    const std::string quality = kept ? kept : "";
    setenv("VARDECK_QUALITY", "auto", 1);
    const auto startWith = [&](const char* rendererName, bool fileThere) {
        delete renderer;
        platform::sNullAdapterConfig config;
        config.description = rendererName;
        renderer = new cRenderer(std::make_unique<platform::cNullGraphicsAdapter>(config));
        g_Options = MOptions();
        if (!fileThere) std::remove(path.CStr());
        MOptionsFile::Read(path);
        const bool lowBeforeTheDevice = !g_Options.shadow;
        MOptionsFile::ChooseForDevice(path);
        EXPECT_FALSE(lowBeforeTheDevice) << rendererName;
        return folder.Read("user/options.txt");
    };
    const std::string llvmpipe = startWith("llvmpipe (LLVM 15.0.6, 256 bits)", false);
    EXPECT_FALSE(g_Options.shadow);
    EXPECT_EQ(g_Options.renderScale, 50);
    EXPECT_FALSE(g_Options.firstStart);
    EXPECT_NE(llvmpipe.find("\nShadow 0\nReflection 0\nTextureDetail 0\nObjectDetail 0\nRenderScale 50\nOceanDetail 0\n"
                            "MotionBlur 0\nOldFilm 0\n"),
              std::string::npos)
        << llvmpipe;
    // The next start reads the choice back, motion blur and the old film with it.
    g_Options = MOptions();
    MOptionsFile::Read(path);
    EXPECT_FALSE(g_Options.MotionBlur);
    EXPECT_EQ(g_Options.oldFilmEffect, 0);
    EXPECT_EQ(g_Options.oceanDetail, 0);
    // A second choice in the same start changes nothing.
    g_Options.renderScale = 80;
    MOptionsFile::ChooseForDevice(path);
    EXPECT_EQ(g_Options.renderScale, 80);

    const std::string other = startWith("NVIDIA GeForce GTX 1060/PCIe/SSE2", false);
    EXPECT_TRUE(g_Options.shadow);
    EXPECT_EQ(g_Options.renderScale, 100);
    EXPECT_NE(other.find("\nShadow 1\n"), std::string::npos);

    // The player's file stands, even on a software renderer.
    startWith("llvmpipe (LLVM 15.0.6, 256 bits)", true);
    EXPECT_TRUE(g_Options.shadow);
    EXPECT_EQ(g_Options.renderScale, 100);
    setenv("VARDECK_QUALITY", quality.c_str(), 1);
}
