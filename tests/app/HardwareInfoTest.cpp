#include "app/HardwareInfo.h"

#include "platform/hardware/SysHardware.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kEnglish = 1033;
constexpr uint64_t kInfoMb = 1 << 20;
// Device ids of one known adapter per class.
constexpr uint32_t kClass0 = 32;
constexpr uint32_t kClass1 = 368;
constexpr uint32_t kClass2 = 64;
constexpr uint32_t kClass3 = 145;
constexpr uint32_t kMissing = 0x2204;

class HardwareInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scripted = std::make_unique<platform::cScriptedHardware>();
        hardware = scripted.get();
        hardware->memoryBytes = 2048 * kInfoMb;
        hardware->processorName = "Test Processor";
        hardware->processorMhz = 2600;
        hardware->adapter.description = "Test Adapter";
        hardware->adapter.deviceId = kClass2;
        hardware->adapter.pixelShaderVersion = 0x0300;
        hardware->osText = "Linux 6.1 x86_64";
        platform::InstallSysHardware(std::move(scripted));
    }
    void TearDown() override { platform::InstallSysHardware(nullptr); }

    platform::cScriptedHardware* hardware = nullptr;
};

} // namespace

TEST_F(HardwareInfoTest, TiersFollowMemoryProcessorAndAdapterClass) {
    struct cCase {
        uint64_t ramMb;
        uint32_t mhz;
        uint32_t deviceId;
        int32_t tier;
    };
    const cCase cases[] = {
        {2048, 2600, kClass2, 2},  // (2 x 1.6 + 3 x 0.5 + 2 x 0.9) / 3 = 2.17
        {2048, 2600, kClass3, 2},  // 2.47
        {2048, 3200, kClass3, 3},  // 3.0
        {2048, 1599, kClass3, 0},  // too slow whatever the adapter
        {499, 3200, kClass3, 0},   // too little memory
        {512, 1600, kClass1, 1},   // (1.6 + 0.5 + 0.9) / 3 = 1.0
        {512, 2500, kClass1, 2},   // (3.2 + 0.5 + 0.9) / 3 = 1.53: the processor's weight tips it
        {513, 1600, kClass1, 1},   // 1.17: 513 MB scores 2
        {1000, 1600, kClass1, 1},  // 1.33
        {1000, 2500, kClass1, 2},  // 1.87
        {4096, 4000, kClass0, 0},  // class 0
        {4096, 4000, kMissing, 2}, // a missing adapter counts as class 1: (4.8 + 1.5 + 0.9) / 3 = 2.4
        {4096, 2400, kMissing, 1}, // 1.33
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.ramMb) + " MB, " + std::to_string(c.mhz) + " MHz, device " +
                     std::to_string(c.deviceId));
        hardware->memoryBytes = c.ramMb * kInfoMb;
        hardware->processorMhz = c.mhz;
        hardware->adapter.deviceId = c.deviceId;
        const cHardwareInfo info(kEnglish);
        EXPECT_EQ(info.GetPerformanceTier(), c.tier);
    }
}

TEST_F(HardwareInfoTest, ScoresOfMemoryAndProcessor) {
    const struct {
        uint64_t ramMb;
        uint32_t mhz;
        int32_t ramScore;
        int32_t cpuScore;
    } cases[] = {{499, 1599, 0, 0}, {500, 1600, 1, 1}, {512, 2499, 1, 1},
                 {513, 2500, 2, 2}, {999, 3199, 2, 2}, {1000, 3200, 3, 3}};
    for (const auto& c : cases) {
        hardware->memoryBytes = c.ramMb * kInfoMb;
        hardware->processorMhz = c.mhz;
        const cHardwareInfo info(kEnglish);
        EXPECT_EQ(info.GetRamMb(), c.ramMb);
        EXPECT_EQ(info.GetRamScore(), c.ramScore) << c.ramMb;
        EXPECT_EQ(info.GetCpuScore(), c.cpuScore) << c.mhz;
    }
}

TEST_F(HardwareInfoTest, TheAdapterIsFoundByDeviceIdAlone) {
    hardware->adapter.deviceId = kMissing;
    const cHardwareInfo missing(kEnglish);
    EXPECT_EQ(missing.GetAdapterRow(), -1);
    EXPECT_EQ(missing.GetDeviceId(), 0);
    EXPECT_EQ(missing.GetAdapterClass(), -1);
    EXPECT_STREQ(GetAdapterNameById(missing.GetDeviceId()), "Unknown");
    EXPECT_STREQ(GetAdapterNameById(12345), "Unknown");
    EXPECT_EQ(missing.GetAdapterName(), "Test Adapter");

    hardware->adapter.deviceId = kClass3;
    const cHardwareInfo known(kEnglish);
    EXPECT_EQ(known.GetDeviceId(), 145);
    EXPECT_EQ(known.GetAdapterClass(), 3);
    EXPECT_STREQ(GetAdapterNameById(145), "NVIDIA GeForce 7800 GTX");
    EXPECT_EQ(KnownAdapterTable()[0].adapterClass, 1);
}

TEST_F(HardwareInfoTest, ShaderModelFromTheCapsExceptForSlowAdapters) {
    const struct {
        uint32_t deviceId;
        uint32_t pixelShader;
        int32_t model;
    } cases[] = {{kClass2, 0x0200, 2}, {kClass2, 0x0300, 2}, {kClass2, 0x0104, 1},
                 {769, 0x0200, 1},     {836, 0x0200, 1},     {0x327, 0x0300, 1}};
    for (const auto& c : cases) {
        hardware->adapter.deviceId = c.deviceId;
        hardware->adapter.pixelShaderVersion = c.pixelShader;
        EXPECT_EQ(cHardwareInfo(kEnglish).GetShaderModel(), c.model) << c.deviceId;
    }
}

TEST_F(HardwareInfoTest, ModesAreListedOnceAndSmallOnesLeftOut) {
    hardware->adapter.displayModes = {{800, 600}, {640, 480}, {800, 600}, {320, 240}, {1024, 400}, {1024, 768}};
    hardware->adapter.multisampleTypes = {8, 1, 4, 2, 16};
    const cHardwareInfo info(kEnglish);
    std::vector<std::string> modes;
    for (const cHardwareInfo::sMode& mode : info.GetDisplayModes())
        modes.push_back(std::to_string(mode.width) + "x" + std::to_string(mode.height));
    EXPECT_EQ(modes, (std::vector<std::string>{"800x600", "640x480", "1024x768"}));
    EXPECT_TRUE(info.HasMode(1024, 768));
    EXPECT_FALSE(info.HasMode(320, 240));
    EXPECT_EQ(info.GetMultisampleTypes(), (std::vector<int32_t>{2, 4, 8}));
}

TEST_F(HardwareInfoTest, ProcessorSpeedAndName) {
    hardware->processorName = "AMD Athlon(tm) 64 Processor 3700+";
    hardware->processorMhz = 2211;
    const cHardwareInfo athlon(kEnglish);
    EXPECT_EQ(athlon.GetCpuMhz(), 3316u);
    EXPECT_EQ(athlon.GetCpuName(), "AMD Athlon(tm) 64 Processor 3700+");

    hardware->processorName = std::string(600, 'n');
    EXPECT_EQ(cHardwareInfo(kEnglish).GetCpuName().size(), cHardwareInfo::kMaxCpuName);

    hardware->hasProcessor = false; // measured instead
    const cHardwareInfo measured(kEnglish);
    EXPECT_GT(measured.GetCpuMhz(), 0u);
    EXPECT_TRUE(measured.GetCpuName().empty());
}

TEST_F(HardwareInfoTest, TheFirstSoundDeviceIsKeptWithTheCount) {
    hardware->soundDevices = {"Speakers", "Headset"};
    const cHardwareInfo info(kEnglish);
    EXPECT_EQ(GetSoundDeviceCount(), 2);
    EXPECT_EQ(GetSoundDeviceName(), "Speakers");
    hardware->soundDevices.clear();
    EnumerateSoundDevices();
    EXPECT_EQ(GetSoundDeviceCount(), 0);
    EXPECT_EQ(GetSoundDeviceName(), "");
}

TEST_F(HardwareInfoTest, WithoutAnAdapterTheListsStayEmpty) {
    hardware->hasAdapter = false;
    hardware->adapter.displayModes = {{800, 600}};
    const cHardwareInfo info(kEnglish);
    EXPECT_TRUE(info.GetDisplayModes().empty());
    EXPECT_EQ(info.GetShaderModel(), 1);
    EXPECT_EQ(info.GetDeviceId(), 0);
}

TEST_F(HardwareInfoTest, DefaultsTextOfEachTier) {
    hardware->adapter.displayModes = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
    hardware->adapter.multisampleTypes = {2, 4, 8};
    hardware->soundDevices = {"Speakers"};
    const char* const tail = "EAX 0\nSoundSW 0\nLog 0\nCheatsOnAtStartup 0\nUseFpsLimit 0\nFPSLimit 30\n"
                             "HiResCapture 2\nFirewall 1\nSoundEnabled 1\n";
    const struct {
        uint64_t ramMb;
        uint32_t mhz;
        uint32_t deviceId;
        uint32_t language;
        std::string text;
    } cases[] = {
        {256, 3000, kClass3, 1031,
         "fullscreen 1\nResolution 640 480\nVsync 1\nShaderModel 2\nAntialias 0\nClouds 1\nFoliage 0\n"
         "Shadow 0\nReflection 0\nOceanDetail 0\nTextureDetail 0\nObjectDetail 0\n" +
             std::string(tail) + "Language deutsch\n"},
        {512, 1600, kClass1, 1036,
         "fullscreen 1\nResolution 800 600\nVsync 1\nShaderModel 2\nAntialias 0\nClouds 1\nFoliage 0\n"
         "Shadow 0\nReflection 0\nOceanDetail 0\nTextureDetail 0\nObjectDetail 0\n" +
             std::string(tail) + "Language francais\n"},
        {2048, 2600, kClass3, 1049,
         "fullscreen 1\nResolution 1024 768\nVsync 1\nShaderModel 2\nAntialias 0\nClouds 1\nFoliage 0\n"
         "Shadow 1\nReflection 1\nOceanDetail 1\nTextureDetail 2\nObjectDetail 2\n" +
             std::string(tail) + "Language russian\n"},
        {2048, 3200, kClass3, 1033,
         "fullscreen 1\nResolution 1280 1024\nVsync 1\nShaderModel 2\nAntialias 8\nClouds 1\nFoliage 1\n"
         "Shadow 1\nReflection 1\nOceanDetail 1\nTextureDetail 2\nObjectDetail 2\n" +
             std::string(tail) + "Language english\n"},
    };
    for (const auto& c : cases) {
        hardware->memoryBytes = c.ramMb * kInfoMb;
        hardware->processorMhz = c.mhz;
        hardware->adapter.deviceId = c.deviceId;
        cHardwareInfo info(c.language);
        EXPECT_EQ(info.BuildDefaultOptionsText(), c.text);
    }
}

TEST_F(HardwareInfoTest, FallbackResolutionsAndNoSoundDevice) {
    hardware->memoryBytes = 2048 * kInfoMb;
    hardware->processorMhz = 3200;
    hardware->adapter.deviceId = kClass3;
    const struct {
        std::vector<platform::sDisplayMode> modes;
        const char* line;
    } cases[] = {
        {{{1024, 768}}, "Resolution 1024 768\n"},
        {{{800, 600}}, "Resolution 640 480\n"},
        {{}, "Resolution 640 480\n"},
    };
    for (const auto& c : cases) {
        hardware->adapter.displayModes = c.modes;
        cHardwareInfo info(1045);
        const std::string text = info.BuildDefaultOptionsText();
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
        EXPECT_NE(text.find("Antialias 0\n"), std::string::npos); // no multisample types
        EXPECT_NE(text.find("SoundEnabled 0\nLanguage polski\n"), std::string::npos);
    }
}

TEST_F(HardwareInfoTest, TheDefaultsFileHoldsExactlyTheText) {
    cTempFolder folder;
    cHardwareInfo info(kEnglish);
    const std::string text = info.BuildDefaultOptionsText();
    EXPECT_TRUE(info.WriteDefaultOptionsFile((folder.Path() + "options.txt").c_str()));
    EXPECT_EQ(folder.Read("options.txt"), text);
    EXPECT_FALSE(info.WriteDefaultOptionsFile((folder.Path() + "missing/options.txt").c_str()));
    EXPECT_FALSE(info.WriteDefaultOptionsFile("/dev/full"));
}
