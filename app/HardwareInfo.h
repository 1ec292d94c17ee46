#pragma once
// The machine the program runs on, as the hardware check and the options screen see it: physical
// memory, processor speed and name, the operating system as text, the drawing adapter (its class
// from a built-in table of known adapters, display modes, multisample types, shader model,
// description and driver version) and the first sound device. Everything is gathered once, by the
// constructor, from the platform's hardware source; the object is then a plain record. It also
// turns the machine into a performance tier and the default settings text of that tier.
#include <cstdint>
#include <string>
#include <vector>

// One row of the table of known adapters: the graphics class 0 (weakest) to 3, the PCI device id
// and the name. Only the device id is matched, never the vendor.
struct sKnownAdapter {
    int32_t adapterClass;
    int32_t deviceId;
    const char* name;
};

class cHardwareInfo {
public:
    struct sMode {
        int32_t width;
        int32_t height;
    };
    // The settings of a performance tier, as the defaults text writes them.
    struct sDefaultSettings {
        bool fullscreen = true;
        int32_t width = 640;
        int32_t height = 480;
        bool vsync = true;
        int32_t shaderModel = 1;
        int32_t antialias = 0;
        bool clouds = true;
        bool foliage = false;
        bool shadow = false;
        bool reflection = false;
        int32_t oceanDetail = 0;
        int32_t textureDetail = 0;
        int32_t objectDetail = 0;
        bool firewall = true;
        bool soundEnabled = false;
        // "deutsch", "francais", "italiano", "polski", "russian" or "english".
        const char* language = "english";
    };

    // Keeps the Windows language id (it picks the language word of the defaults) and detects.
    explicit cHardwareInfo(uint32_t languageId);

    uint32_t GetRamMb() const { return ramMb; }
    uint32_t GetCpuMhz() const { return cpuMhz; }
    const std::string& GetCpuName() const { return cpuName; }
    // The device id of the adapter's table row; 0 (row 0, "Unknown") for an adapter missing from it.
    int32_t GetDeviceId() const;
    // The name of the adapter's table row; row 0's ("Unknown") for an adapter missing from it.
    const char* GetAdapterRowName() const;
    // The adapter's class from its table row; -1 for an adapter missing from the table.
    int32_t GetAdapterClass() const;
    // The adapter's own description.
    const std::string& GetAdapterName() const { return adapterDescription; }
    const std::string& GetDriverVersion() const { return driverVersion; }
    const std::string& GetOsText() const { return osText; }
    bool IsNt5OrLater() const { return nt5OrLater != 0; }
    int32_t GetShaderModel() const { return shaderModel; }
    int32_t GetAdapterRow() const { return adapterRow; }
    int32_t GetMemoryValue() const { return memoryValue; }
    uint32_t GetLanguageId() const { return languageId; }
    const std::vector<sMode>& GetDisplayModes() const { return displayModes; }
    const std::vector<int32_t>& GetMultisampleTypes() const { return multisampleTypes; }
    bool HasMode(int32_t width, int32_t height) const;
    // 0 below 1,600 MHz, 1 below 2,500, 2 below 3,200, else 3.
    int32_t GetCpuScore() const;
    // 0 below 500 MB, 1 up to 512, 2 below 1,000, else 3.
    int32_t GetRamScore() const;

    // 0 to 3 from memory, processor and adapter class.
    int32_t GetPerformanceTier() const;
    // The settings of the machine's tier.
    sDefaultSettings GetDefaultSettings() const;
    // Rebuilds the defaults text of the machine's tier and returns it.
    const std::string& BuildDefaultOptionsText();
    const std::string& GetDefaultOptionsText() const { return defaultsText; }
    // Writes the defaults text (without a terminating zero) to the file; false when the file
    // cannot be opened or written.
    bool WriteDefaultOptionsFile(const char* fileName) const;

    // Longest texts kept: longer ones are cut at a character boundary.
    static constexpr size_t kMaxCpuName = 511;
    static constexpr size_t kMaxAdapterDescription = 255;

private:
    void Detect();
    void BuildOsText();
    // The processor's name and nominal speed from the system; false when it tells either not.
    bool ReadCpuDescription();
    uint32_t MeasureCpuMhz() const;
    void DetectAdapter();

    std::vector<sMode> displayModes;
    std::vector<int32_t> multisampleTypes;
    // What the tier compares with 256 for an adapter missing from the table: the system memory in
    // MB, which the drawing adapter shares or exceeds on every machine the renderer runs on.
    int32_t memoryValue = 0;
    int32_t shaderModel = 1;
    int32_t adapterRow = -1;
    uint32_t ramMb = 0;
    uint32_t cpuMhz = 0;
    std::string cpuName;
    std::string osText;
    std::string adapterDescription;
    std::string driverVersion;
    int32_t nt5OrLater = 0;
    uint32_t languageId;
    std::string defaultsText;
};

// The rows of the table of known adapters; row 0 is {1, 0, "Unknown"}.
const std::vector<sKnownAdapter>& KnownAdapterTable();
// The name of the first row with that device id; "Unknown" when none has it.
const char* GetAdapterNameById(int32_t deviceId);

// The process-wide sound-device state, overwritten by every detection: the number of output
// devices and the first one's description (empty when there is none).
void EnumerateSoundDevices();
int32_t GetSoundDeviceCount();
const std::string& GetSoundDeviceName();
