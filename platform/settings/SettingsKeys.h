#pragma once
// The key paths and value names that the program keeps in the settings store.
namespace platform {

// The game's installation key: "language" (REG_DWORD, a Windows language identifier such as 1036).
constexpr const char* kGameSettingsKey = "SOFTWARE\\Quorvel\\Vardeck Orelan";
constexpr const char* kLanguageValue = "language";

// The stored description of the machine that the hardware check compares: "MemSize", "CPUSpeed"
// and "GPUDeviceID" (REG_QWORD) and "SoundDevice" (REG_SZ).
constexpr const char* kHardwareSettingsKey = "SOFTWARE\\Quorvel\\ZKV_HWD";
constexpr const char* kMemSizeValue = "MemSize";
constexpr const char* kCpuSpeedValue = "CPUSpeed";
constexpr const char* kGpuDeviceIdValue = "GPUDeviceID";
constexpr const char* kSoundDeviceValue = "SoundDevice";

} // namespace platform
