#pragma once
// The machine's description in place of the Windows sources the hardware check reads (total
// physical memory, the processor key of the registry, the Direct3D adapter and its caps, the
// DirectSound device list and the system version). Two backends: the Linux one reads /proc, /sys,
// the current OpenGL context and the window layer's display modes; the scripted one answers what a
// test set. Each question is asked afresh; nothing is cached.
#include "platform/window/SysWindowSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The adapter as the graphics device describes it.
struct sSysAdapter {
    std::string description;
    // The PCI device id; 0 when unknown.
    uint32_t deviceId = 0;
    // Four 16-bit parts, the first in the high word.
    uint64_t driverVersion = 0;
    // Major version in the high byte, minor in the low byte (0x0200: 2.0).
    uint32_t pixelShaderVersion = 0;
    // The full-screen modes of 32-bit colour, in enumeration order (sizes may repeat).
    std::vector<sDisplayMode> displayModes;
    // The multisample types from 2 to 15 that full-screen drawing supports.
    std::vector<int32_t> multisampleTypes;
};

class cSysHardware {
public:
    virtual ~cSysHardware() = default;
    virtual const char* Name() const = 0;

    // Total physical memory in bytes; 0 when unknown.
    virtual uint64_t TotalPhysicalMemory() = 0;
    // The processor's name and nominal speed; false when the system tells either not.
    virtual bool ReadProcessor(std::string& name, uint32_t& mhz) = 0;
    // False when no adapter can be asked (the lists then stay empty).
    virtual bool GetAdapter(sSysAdapter& adapter) = 0;
    // The descriptions of the sound output devices, the default one first.
    virtual std::vector<std::string> SoundDevices() = 0;
    // The operating system's name, version and machine; empty when unknown.
    virtual std::string OsText() = 0;
};

// What the Linux backend reports when no drawing context tells the adapter's name.
inline constexpr const char* kUnknownAdapterDescription = "unknown";

// The total of a /proc/meminfo text in bytes ("MemTotal:  24682180 kB"); 0 when it has none.
uint64_t ParseMemTotal(const std::string& meminfo);
// The first processor's "model name" and "cpu MHz" (truncated) of a /proc/cpuinfo text; each
// false when missing.
bool ParseCpuName(const std::string& cpuinfo, std::string& name);
bool ParseCpuMhz(const std::string& cpuinfo, uint32_t& mhz);

// The Linux backend. The nominal speed is the highest frequency that cpufreq reports, else the
// "cpu MHz" of /proc/cpuinfo (a running speed, which frequency scaling changes). The adapter's
// name and multisample types come from the current OpenGL context (the renderer string and
// GL_MAX_SAMPLES), and without one the name is kUnknownAdapterDescription; its device id from
// /sys/class/drm/card0; shader model 2.0, which the OpenGL 3.3 drawing device always exceeds. The
// sound devices are the sound layer's output devices.
class cLinuxHardware : public cSysHardware {
public:
    const char* Name() const override { return "linux"; }
    uint64_t TotalPhysicalMemory() override;
    bool ReadProcessor(std::string& name, uint32_t& mhz) override;
    bool GetAdapter(sSysAdapter& adapter) override;
    std::vector<std::string> SoundDevices() override;
    std::string OsText() override;
};

// Answers the fields a test sets.
class cScriptedHardware : public cSysHardware {
public:
    const char* Name() const override { return "scripted"; }
    uint64_t TotalPhysicalMemory() override { return memoryBytes; }
    bool ReadProcessor(std::string& name, uint32_t& mhz) override;
    bool GetAdapter(sSysAdapter& out) override;
    std::vector<std::string> SoundDevices() override { return soundDevices; }
    std::string OsText() override { return osText; }

    uint64_t memoryBytes = 0;
    bool hasProcessor = true;
    std::string processorName;
    uint32_t processorMhz = 0;
    bool hasAdapter = true;
    sSysAdapter adapter;
    std::vector<std::string> soundDevices;
    std::string osText;
};

// The process's hardware source: the one installed, else the Linux backend made on first use.
cSysHardware* GetSysHardware();
// Replaces it (tests install a scripted one); null drops it.
void InstallSysHardware(std::unique_ptr<cSysHardware> hardware);

} // namespace platform
