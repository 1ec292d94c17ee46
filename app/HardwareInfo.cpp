#include "app/HardwareInfo.h"

#include "core/helpers/StaticValues.h"
#include "core/text/TextHelpers.h"
#include "platform/hardware/SysHardware.h"

#include <algorithm>
#include <cstdio>

namespace {

// The known adapters by class: the rows the tier tells apart. Devices that repeat an id keep the
// last row's class.
const std::vector<sKnownAdapter> kKnownAdapters = {
    {1, 0, "Unknown"},
    {0, 32, "RIVA TNT"},
    {0, 339, "Quadro2 Pro"},
    {1, 368, "GeForce4 MX 460"},
    {1, 769, "GeForce FX 5800 Ultra"},
    {1, 836, "GeForce FX 5700VE"},
    {1, 20036, "RADEON 9700 PRO"},
    {2, 64, "GeForce 6800 Ultra"},
    {2, 23895, "RADEON X800 XT"},
    {2, 19273, "RADEON X850 Series"},
    {3, 145, "NVIDIA GeForce 7800 GTX"},
    {3, 656, "NVIDIA GeForce 7900 GTX"},
    {3, 29259, "Radeon X1900 GT"},
};

// Adapters whose pixel shaders run too slowly for shader model 2 whatever their caps say.
constexpr int32_t kShaderModel1Devices[] = {0x301, 0x302, 0x311, 0x312, 0x313, 0x314, 0x320, 0x321,
                                            0x322, 0x323, 0x326, 0x327, 0x341, 0x342, 0x343, 0x344};

constexpr int32_t kMinModeWidth = 640;
constexpr int32_t kMinModeHeight = 480;
constexpr uint32_t kPixelShader2 = 0x0200;
// The nominal speed of this processor family understates it.
constexpr const char* kRatedProcessor = "AMD Athlon(tm) 64";

int32_t g_soundDeviceCount = 0;
std::string g_soundDeviceName;

const char* LanguageWord(uint32_t languageId) {
    switch (languageId) {
    case 1031:
        return "deutsch";
    case 1036:
        return "francais";
    case 1040:
        return "italiano";
    case 1045:
        return "polski";
    case 1049:
        return "russian";
    default:
        return "english";
    }
}

} // namespace

const std::vector<sKnownAdapter>& KnownAdapterTable() {
    return kKnownAdapters;
}

const char* GetAdapterNameById(int32_t deviceId) {
    for (const sKnownAdapter& row : kKnownAdapters)
        if (row.deviceId == deviceId) return row.name;
    return kKnownAdapters[0].name;
}

void EnumerateSoundDevices() {
    g_soundDeviceCount = 0;
    g_soundDeviceName.clear();
    const std::vector<std::string> devices = platform::GetSysHardware()->SoundDevices();
    if (devices.empty()) return;
    g_soundDeviceName = devices.front();
    g_soundDeviceCount = static_cast<int32_t>(devices.size());
}

int32_t GetSoundDeviceCount() {
    return g_soundDeviceCount;
}

const std::string& GetSoundDeviceName() {
    return g_soundDeviceName;
}

cHardwareInfo::cHardwareInfo(uint32_t languageId) : languageId(languageId) {
    Detect();
}

void cHardwareInfo::Detect() {
    BuildOsText();
    platform::cSysHardware* hardware = platform::GetSysHardware();
    ramMb = static_cast<uint32_t>(std::min<uint64_t>(hardware->TotalPhysicalMemory() >> 20, UINT32_MAX));
    memoryValue = static_cast<int32_t>(std::min<uint32_t>(ramMb, INT32_MAX));
    if (!ReadCpuDescription()) cpuMhz = MeasureCpuMhz();
    DetectAdapter();
    EnumerateSoundDevices();
}

void cHardwareInfo::BuildOsText() {
    osText = platform::GetSysHardware()->OsText();
    nt5OrLater = osText.empty() ? 0 : 1;
}

bool cHardwareInfo::ReadCpuDescription() {
    std::string name;
    uint32_t mhz = 0;
    if (!platform::GetSysHardware()->ReadProcessor(name, mhz)) return false;
    cpuName = CutUtf8(name, kMaxCpuName);
    cpuMhz = cpuName.find(kRatedProcessor) != std::string::npos ? static_cast<uint32_t>(mhz * 1.5) : mhz;
    return true;
}

uint32_t cHardwareInfo::MeasureCpuMhz() const {
    const double cycles = GetCyclesPerSecond();
    if (!(cycles > 0.0)) return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(cycles) >> 20);
}

void cHardwareInfo::DetectAdapter() {
    platform::sSysAdapter adapter;
    if (!platform::GetSysHardware()->GetAdapter(adapter)) return;
    char version[64];
    std::snprintf(version, sizeof(version), "%d.%d.%d.%d", static_cast<int>((adapter.driverVersion >> 48) & 0xFFFF),
                  static_cast<int>((adapter.driverVersion >> 32) & 0xFFFF),
                  static_cast<int>((adapter.driverVersion >> 16) & 0xFFFF),
                  static_cast<int>(adapter.driverVersion & 0xFFFF));
    driverVersion = version;
    adapterDescription = CutUtf8(adapter.description, kMaxAdapterDescription);

    const int32_t deviceId = static_cast<int32_t>(adapter.deviceId);
    adapterRow = -1;
    for (size_t row = 0; row < kKnownAdapters.size(); ++row)
        if (kKnownAdapters[row].deviceId == deviceId) adapterRow = static_cast<int32_t>(row);

    for (const platform::sDisplayMode& mode : adapter.displayModes) {
        if (mode.width < kMinModeWidth || mode.height < kMinModeHeight || HasMode(mode.width, mode.height)) continue;
        displayModes.push_back({mode.width, mode.height});
    }
    for (int32_t type = 2; type <= 15; ++type)
        if (std::find(adapter.multisampleTypes.begin(), adapter.multisampleTypes.end(), type) !=
            adapter.multisampleTypes.end())
            multisampleTypes.push_back(type);

    shaderModel = (adapter.pixelShaderVersion & 0xFFFF) >= kPixelShader2 ? 2 : 1;
    if (std::find(std::begin(kShaderModel1Devices), std::end(kShaderModel1Devices), deviceId) !=
        std::end(kShaderModel1Devices))
        shaderModel = 1;
}

const char* cHardwareInfo::GetAdapterRowName() const {
    return adapterRow < 0 ? kKnownAdapters[0].name : kKnownAdapters[static_cast<size_t>(adapterRow)].name;
}

int32_t cHardwareInfo::GetDeviceId() const {
    return adapterRow < 0 ? kKnownAdapters[0].deviceId : kKnownAdapters[static_cast<size_t>(adapterRow)].deviceId;
}

int32_t cHardwareInfo::GetAdapterClass() const {
    return adapterRow < 0 ? -1 : kKnownAdapters[static_cast<size_t>(adapterRow)].adapterClass;
}

bool cHardwareInfo::HasMode(int32_t width, int32_t height) const {
    for (const sMode& mode : displayModes)
        if (mode.width == width && mode.height == height) return true;
    return false;
}

int32_t cHardwareInfo::GetCpuScore() const {
    if (cpuMhz < 1600) return 0;
    if (cpuMhz < 2500) return 1;
    if (cpuMhz < 3200) return 2;
    return 3;
}

int32_t cHardwareInfo::GetRamScore() const {
    if (ramMb < 500) return 0;
    if (ramMb <= 512) return 1;
    if (ramMb < 1000) return 2;
    return 3;
}

int32_t cHardwareInfo::GetPerformanceTier() const {
    if (GetRamScore() == 0 || GetCpuScore() == 0) return 0;
    int32_t adapterClass = GetAdapterClass();
    if (adapterClass < 0) {
        if (memoryValue < 257) return 0;
        adapterClass = kKnownAdapters[0].adapterClass;
    }
    if (adapterClass == 0) return 0;
    // The sum is rounded to single precision before the division.
    const float sum = static_cast<float>(GetCpuScore()) * 1.6f + static_cast<float>(GetRamScore()) * 0.5f +
                      static_cast<float>(adapterClass) * 0.9f;
    const float x = sum / 3.0f;
    if (x > 0.0f && x < 1.5f) return 1;
    if (x >= 1.5f && x < 2.5f) return 2;
    return 3;
}

cHardwareInfo::sDefaultSettings cHardwareInfo::GetDefaultSettings() const {
    const int32_t tier = GetPerformanceTier();
    sDefaultSettings settings;
    if (tier == 1 && HasMode(800, 600)) {
        settings.width = 800;
        settings.height = 600;
    } else if (tier == 2 && HasMode(1024, 768)) {
        settings.width = 1024;
        settings.height = 768;
    } else if (tier == 3) {
        if (HasMode(1280, 1024)) {
            settings.width = 1280;
            settings.height = 1024;
        } else if (HasMode(1024, 768)) {
            settings.width = 1024;
            settings.height = 768;
        }
    }
    settings.shaderModel = shaderModel;
    settings.antialias = tier == 3 && !multisampleTypes.empty() ? multisampleTypes.back() : 0;
    settings.foliage = tier == 3;
    const bool high = tier >= 2;
    settings.shadow = high;
    settings.reflection = high;
    settings.oceanDetail = high ? 1 : 0;
    settings.textureDetail = high ? 2 : 0;
    settings.objectDetail = high ? 2 : 0;
    settings.soundEnabled = GetSoundDeviceCount() > 0;
    settings.language = LanguageWord(languageId);
    return settings;
}

const std::string& cHardwareInfo::BuildDefaultOptionsText() {
    const sDefaultSettings settings = GetDefaultSettings();
    char text[1024];
    std::snprintf(text, sizeof(text),
                  "fullscreen %i\nResolution %i %i\nVsync %i\nShaderModel %i\nAntialias %i\nClouds %i\n"
                  "Foliage %i\nShadow %i\nReflection %i\nOceanDetail %i\nTextureDetail %i\nObjectDetail %i\n"
                  "EAX 0\nSoundSW 0\nLog 0\nCheatsOnAtStartup 0\nUseFpsLimit 0\nFPSLimit 30\nHiResCapture 2\n"
                  "Firewall %i\nSoundEnabled %i\nLanguage %s\n",
                  settings.fullscreen, settings.width, settings.height, settings.vsync, settings.shaderModel,
                  settings.antialias, settings.clouds, settings.foliage, settings.shadow, settings.reflection,
                  settings.oceanDetail, settings.textureDetail, settings.objectDetail, settings.firewall,
                  settings.soundEnabled, settings.language);
    defaultsText = text;
    return defaultsText;
}

bool cHardwareInfo::WriteDefaultOptionsFile(const char* fileName) const {
    FILE* file = std::fopen(fileName, "wb");
    if (!file) return false;
    const bool written = std::fwrite(defaultsText.data(), 1, defaultsText.size(), file) == defaultsText.size();
    return std::fclose(file) == 0 && written;
}
