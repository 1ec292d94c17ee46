#include "app/HardwareCheck.h"

#include "app/Options.h"
#include "app/SkeletonAppTessmark.h"
#include "core/SingletonRegistry.h"
#include "platform/hardware/SysHardware.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"
#include "platform/window/null/NullWindowSystem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>

using namespace platform;

namespace {

constexpr uint64_t kMb = 1 << 20;

// Answers every message box with a chosen button.
class cAnsweringWindowSystem : public cNullWindowSystem {
public:
    int32_t MessageBox(HWND owner, const char* text, const char* caption, uint32_t type) override {
        cNullWindowSystem::MessageBox(owner, text, caption, type);
        return answer;
    }
    int32_t answer = IDNO;
};

class HardwareCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        char* cwd = getcwd(nullptr, 0);
        savedFolder = cwd;
        free(cwd);
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);

        auto scripted = std::make_unique<cScriptedHardware>();
        hardware = scripted.get();
        hardware->memoryBytes = 2048 * kMb;
        hardware->processorName = "Test Processor";
        hardware->processorMhz = 2600;
        hardware->adapter.deviceId = 64; // "GeForce 6800 Ultra", class 2
        hardware->adapter.pixelShaderVersion = 0x0300;
        hardware->adapter.displayModes = {{640, 480}, {800, 600}, {1024, 768}};
        hardware->soundDevices = {"Speakers"};
        InstallSysHardware(std::move(scripted));
        InstallSettingsStore(std::make_unique<cSettingsStore>());
        auto windows = std::make_unique<cAnsweringWindowSystem>();
        window = windows.get();
        InstallWindowSystem(std::move(windows));
    }
    void TearDown() override {
        app.reset();
        DestroySingletons();
        ShutdownWindowSystem();
        InstallSysHardware(nullptr);
        InstallSettingsStore(nullptr);
        EXPECT_EQ(chdir(savedFolder.c_str()), 0);
    }

    // The stored description equal to the scripted machine.
    void StoreSameMachine() {
        WriteHardwareNumber(kMemSizeValue, 2048);
        WriteHardwareNumber(kCpuSpeedValue, 2600);
        WriteHardwareNumber(kGpuDeviceIdValue, 64);
        WriteHardwareText(kSoundDeviceValue, "Speakers");
    }

    std::string StoredText(const char* name) {
        std::string text;
        return ReadHardwareText(name, text) ? text : "<missing>";
    }
    uint32_t StoredNumber(const char* name) {
        uint32_t value = 0;
        return ReadHardwareNumber(name, value) ? value : 0xFFFFFFFFu;
    }

    cTempFolder folder;
    std::string savedFolder;
    cScriptedHardware* hardware = nullptr;
    cAnsweringWindowSystem* window = nullptr;
    std::unique_ptr<cSkeletonAppTessmark> app = std::make_unique<cSkeletonAppTessmark>();
};

} // namespace

TEST_F(HardwareCheckTest, AnIncompleteDescriptionStopsTheCheck) {
    const char* const names[] = {kMemSizeValue, kCpuSpeedValue, kGpuDeviceIdValue, kSoundDeviceValue};
    for (const char* missing : names) {
        SCOPED_TRACE(missing);
        StoreSameMachine();
        WriteHardwareNumber(kCpuSpeedValue, 1000); // a change, were the description complete
        GetSettingsStore()->DeleteValue(kHardwareSettingsKey, missing);
        app->CheckHardwareChange();
        EXPECT_TRUE(window->MessageBoxes().empty());
        EXPECT_FALSE(folder.Exists("options.txt"));
    }
    // A value of another type counts as missing.
    StoreSameMachine();
    GetSettingsStore()->WriteNumber(kHardwareSettingsKey, kMemSizeValue, 1024);
    app->CheckHardwareChange();
    EXPECT_TRUE(window->MessageBoxes().empty());
    EXPECT_EQ(StoredNumber(kMemSizeValue), 0xFFFFFFFFu);
}

TEST_F(HardwareCheckTest, AnUnchangedMachineShowsNothingAndWritesNothing) {
    StoreSameMachine();
    WriteHardwareText(kSoundDeviceValue, "SPEAKERS"); // compared without case
    app->CheckHardwareChange();
    EXPECT_TRUE(window->MessageBoxes().empty());
    EXPECT_EQ(StoredText(kSoundDeviceValue), "SPEAKERS");
}

TEST_F(HardwareCheckTest, EveryChangeIsListedAndNoStillRefreshesTheDescription) {
    WriteHardwareNumber(kMemSizeValue, 1024);
    WriteHardwareNumber(kCpuSpeedValue, 1800);
    WriteHardwareNumber(kGpuDeviceIdValue, 999); // no known adapter: "Unknown"
    WriteHardwareText(kSoundDeviceValue, "Old Card");
    app->CheckHardwareChange();
    ASSERT_EQ(window->MessageBoxes().size(), 1u);
    const cNullWindowSystem::sMessageBoxCall& box = window->MessageBoxes()[0];
    EXPECT_EQ(box.text, "D3D Device changed from 'Unknown' to 'GeForce 6800 Ultra'\n"
                        "Sound Device changed from 'Old Card' to 'Speakers'\n"
                        "CPU Speed changed from 1800 MHz to 2600 MHz\n"
                        "Memory Size changed from 1024 Mb to 2048 Mb\n"
                        "\nDo you want to autodetect settings?");
    EXPECT_EQ(box.caption, "Warning: Your hardware has been changed.");
    EXPECT_EQ(box.type, MB_YESNO | MB_ICONWARNING);
    EXPECT_FALSE(folder.Exists("options.txt"));

    EXPECT_EQ(StoredNumber(kMemSizeValue), 2048u);
    EXPECT_EQ(StoredNumber(kCpuSpeedValue), 2600u);
    EXPECT_EQ(StoredNumber(kGpuDeviceIdValue), 64u);
    EXPECT_EQ(StoredText(kSoundDeviceValue), "Speakers");
    app->CheckHardwareChange(); // reported once
    EXPECT_EQ(window->MessageBoxes().size(), 1u);
}

TEST_F(HardwareCheckTest, OnlyTheChangedPartsAppearInTheDefaultsLanguage) {
    StoreSameMachine();
    WriteHardwareNumber(kMemSizeValue, 512);
    folder.Write("options.txt", "fullscreen 1\nLanguage francais\n");
    app->CheckHardwareChange();
    ASSERT_EQ(window->MessageBoxes().size(), 1u);
    EXPECT_EQ(window->MessageBoxes()[0].text, "La taille de la mémoire a changé de 512 Mo à 2048 Mo\n"
                                              "\nVoulez-vous autodétecter la configuration ?");
    EXPECT_EQ(window->MessageBoxes()[0].caption, "Attention : votre matériel a changé.");
}

TEST_F(HardwareCheckTest, YesWritesTheDefaultsAndCarriesThemIntoTheOptions) {
    StoreSameMachine();
    WriteHardwareNumber(kCpuSpeedValue, 2000);
    window->answer = IDYES;
    folder.Write("options.txt", "Language deutsch\n");
    app->CheckHardwareChange();
    cHardwareInfo machine(1031);
    EXPECT_EQ(folder.Read("options.txt"), machine.BuildDefaultOptionsText());
    EXPECT_NE(folder.Read("options.txt").find("Resolution 1024 768\n"), std::string::npos);
    EXPECT_EQ(StoredNumber(kCpuSpeedValue), 2600u);

    // The user's options as Init reads them, on a device that offers 1024 x 768.
    g_Options = MOptions();
    g_Options.displayModes = {{640, 480}, {1024, 768}};
    g_Options.shadow = false;
    g_Options.textureDetail = 0;
    app->ApplyAcceptedHardwareDefaults();
    EXPECT_EQ(g_Options.resolutionWidth, 1024);
    EXPECT_EQ(g_Options.resolutionHeight, 768);
    EXPECT_EQ(g_Options.modeIndex, 1);
    EXPECT_TRUE(g_Options.shadow);
    EXPECT_EQ(g_Options.textureDetail, 2);
    EXPECT_FALSE(g_Options.foliage);
    EXPECT_TRUE(g_Options.firewall);
    std::string written;
    const cString userFile = MOptions::GetFilePath();
    ASSERT_GT(userFile.Length(), 0);
    FILE* file = std::fopen(userFile.CStr(), "rb");
    ASSERT_NE(file, nullptr);
    char buffer[1024] = {};
    written.assign(buffer, std::fread(buffer, 1, sizeof(buffer) - 1, file));
    std::fclose(file);
    EXPECT_NE(written.find("Resolution 1024 768\n"), std::string::npos);
    EXPECT_NE(written.find("Shadow 1\n"), std::string::npos);

    // Applied once only.
    g_Options.shadow = false;
    app->ApplyAcceptedHardwareDefaults();
    EXPECT_FALSE(g_Options.shadow);
}

TEST(HardwareDefaultsTest, SettingsTheDeviceDoesNotOfferKeepTheCurrentOnes) {
    cHardwareInfo::sDefaultSettings defaults;
    defaults.width = 1280;
    defaults.height = 1024;
    defaults.antialias = 8;
    defaults.shaderModel = 2;
    MOptions options;
    options.displayModes = {{640, 480}, {800, 600}};
    options.resolutionWidth = 800;
    options.resolutionHeight = 600;
    options.multisampleTypes = {2, 4};
    options.antialias = 4;
    options.antialiasIndex = 1;
    options.shaderModel = 3;
    ApplyHardwareDefaults(defaults, options);
    EXPECT_EQ(options.resolutionWidth, 800);
    EXPECT_EQ(options.antialias, 4);
    EXPECT_EQ(options.antialiasIndex, 1);
    EXPECT_EQ(options.shaderModel, 2);

    defaults.antialias = 0;
    ApplyHardwareDefaults(defaults, options);
    EXPECT_EQ(options.antialias, 0);
    EXPECT_EQ(options.antialiasIndex, 0);
}

TEST(HardwareTextsTest, LanguageOfTheDefaultsFile) {
    cTempFolder folder;
    const struct {
        const char* text;
        uint32_t id;
    } cases[] = {
        {"Language deutsch", 1031},
        {"Language english", 1033},
        {"Language Francais", 1036},
        {"Language italiano", 1040},
        {"Language polski", 1045},
        {"Language russian", 1049},
        {"Language spanish", 1033},
        {"language deutsch", 1033},
        {"x Language\n\tdeutsch", 1031},
        {"Language", 1033},
        {"Language french Language german", 1036},
        {"", 1033},
    };
    const std::string path = folder.Path() + "options.txt";
    for (const auto& c : cases) {
        folder.Write("options.txt", c.text);
        EXPECT_EQ(ReadLanguageLcid(path.c_str()), c.id) << c.text;
    }
    EXPECT_EQ(ReadLanguageLcid((folder.Path() + "missing.txt").c_str()), 1033u);
}

TEST(HardwareTextsTest, MessageTableRowsAndNumbers) {
    const struct {
        uint32_t id;
        int32_t row;
    } rows[] = {{1036, 1}, {1031, 2}, {1040, 3}, {1045, 4}, {1049, 5}, {1033, 0}, {1034, 0}, {0, 0}};
    for (const auto& r : rows)
        EXPECT_EQ(GetLanguageIndex(r.id), r.row) << r.id;
    EXPECT_STREQ(GetLocalizedHardwareMessage(1031, kTextCaption), "Achtung: Ihre Hardware hat sich geändert.");
    EXPECT_STREQ(GetLocalizedHardwareMessage(1040, kTextQuestion), "Vuoi ricercare automaticamente le impostazioni?");
    EXPECT_STREQ(GetLocalizedHardwareMessage(1045, kTextQuestion), "Chcesz automatycznie wykryć ustawienia?");
    EXPECT_STREQ(GetLocalizedHardwareMessage(1049, kTextQuestion), "Определить параметры автоматически?");
    EXPECT_STREQ(GetLocalizedHardwareMessage(1033, kTextBelowMinimum),
                 "Your video card does not meet the minimun requirements.");
    EXPECT_STREQ(GetLocalizedHardwareMessage(1033, -1), "");
    EXPECT_STREQ(GetLocalizedHardwareMessage(1033, kHardwareTextCount), "");
}

TEST(HardwareStoreTest, ValuesKeepTheirTypesAndLongTextsAreCut) {
    InstallSettingsStore(std::make_unique<cSettingsStore>());
    EXPECT_TRUE(WriteHardwareNumber(kMemSizeValue, 4096));
    sSettingValue value;
    ASSERT_TRUE(ReadHardwareValue(kMemSizeValue, REG_QWORD, value));
    EXPECT_EQ(value.number, 4096u);
    EXPECT_FALSE(ReadHardwareValue(kMemSizeValue, REG_SZ, value));

    // A text written by someone else may be longer than the check reads, and cut inside a character.
    EXPECT_TRUE(WriteHardwareText(kSoundDeviceValue, std::string(1022, 'a') + "é" + "tail"));
    std::string text;
    ASSERT_TRUE(ReadHardwareText(kSoundDeviceValue, text));
    EXPECT_EQ(text, std::string(1022, 'a'));

    GetSettingsStore()->WriteNumber64(kHardwareSettingsKey, kCpuSpeedValue, 0x1'0000'0A28ull);
    uint32_t speed = 0;
    ASSERT_TRUE(ReadHardwareNumber(kCpuSpeedValue, speed));
    EXPECT_EQ(speed, 0xA28u); // the low 32 bits count

    EXPECT_TRUE(DeleteHardwareKey());
    EXPECT_FALSE(ReadHardwareNumber(kMemSizeValue, speed));
    InstallSettingsStore(nullptr);
}
