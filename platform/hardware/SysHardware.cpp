#include "platform/hardware/SysHardware.h"

#include "platform/sound/SoundDevices.h"

#include <SDL.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace platform {

namespace {

constexpr size_t kMaxProcFileSize = 1 << 20;
constexpr uint32_t kGlRenderer = 0x1F01;
constexpr uint32_t kGlMaxSamples = 0x8D57;
constexpr int32_t kFirstMultisampleType = 2;
constexpr int32_t kLastMultisampleType = 15;
constexpr uint32_t kShaderModel2 = 0x0200;

// A small text file of the system, read up to kMaxProcFileSize bytes; empty when unreadable.
std::string ReadSystemFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string text(kMaxProcFileSize, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

// The value after the ':' of the first line whose key (before the ':', blanks trimmed) is key.
bool FindField(const std::string& text, const char* key, std::string& value) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
            name.pop_back();
        if (name != key) continue;
        value = line.substr(colon + 1);
        const size_t first = value.find_first_not_of(" \t");
        value = first == std::string::npos ? std::string() : value.substr(first);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\r'))
            value.pop_back();
        return true;
    }
    return false;
}

std::mutex g_lock;
std::unique_ptr<cSysHardware> g_hardware;

} // namespace

uint64_t ParseMemTotal(const std::string& meminfo) {
    std::string value;
    if (!FindField(meminfo, "MemTotal", value)) return 0;
    char* end = nullptr;
    const unsigned long long kilobytes = std::strtoull(value.c_str(), &end, 10);
    if (end == value.c_str() || kilobytes > UINT64_MAX / 1024) return 0;
    return kilobytes * 1024;
}

bool ParseCpuName(const std::string& cpuinfo, std::string& name) {
    std::string value;
    if (!FindField(cpuinfo, "model name", value) || value.empty()) return false;
    name = value;
    return true;
}

bool ParseCpuMhz(const std::string& cpuinfo, uint32_t& mhz) {
    std::string value;
    if (!FindField(cpuinfo, "cpu MHz", value)) return false;
    char* end = nullptr;
    const double parsed = std::strtod(value.c_str(), &end);
    if (end == value.c_str() || !(parsed >= 1.0) || parsed > UINT32_MAX) return false;
    mhz = static_cast<uint32_t>(parsed);
    return true;
}

uint64_t cLinuxHardware::TotalPhysicalMemory() {
    return ParseMemTotal(ReadSystemFile("/proc/meminfo"));
}

bool cLinuxHardware::ReadProcessor(std::string& name, uint32_t& mhz) {
    const std::string cpuinfo = ReadSystemFile("/proc/cpuinfo");
    std::string found;
    if (!ParseCpuName(cpuinfo, found)) return false;
    uint32_t speed = 0;
    const std::string maxKhz = ReadSystemFile("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    const unsigned long khz = std::strtoul(maxKhz.c_str(), nullptr, 10);
    if (khz >= 1000 && khz / 1000 <= UINT32_MAX) {
        speed = static_cast<uint32_t>(khz / 1000);
    } else if (!ParseCpuMhz(cpuinfo, speed)) {
        return false;
    }
    name = found;
    mhz = speed;
    return true;
}

bool cLinuxHardware::GetAdapter(sSysAdapter& adapter) {
    adapter = sSysAdapter();
    adapter.description = kUnknownAdapterDescription;
    adapter.pixelShaderVersion = kShaderModel2;
    const std::string device = ReadSystemFile("/sys/class/drm/card0/device/device");
    adapter.deviceId = static_cast<uint32_t>(std::strtoul(device.c_str(), nullptr, 16) & 0xFFFF);
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext()) {
        using GetStringFunction = const unsigned char* (*)(uint32_t);
        using GetIntegerFunction = void (*)(uint32_t, int32_t*);
        auto getString = reinterpret_cast<GetStringFunction>(SDL_GL_GetProcAddress("glGetString"));
        auto getInteger = reinterpret_cast<GetIntegerFunction>(SDL_GL_GetProcAddress("glGetIntegerv"));
        const unsigned char* renderer = getString ? getString(kGlRenderer) : nullptr;
        if (renderer && renderer[0]) adapter.description = reinterpret_cast<const char*>(renderer);
        int32_t maxSamples = 0;
        if (getInteger) getInteger(kGlMaxSamples, &maxSamples);
        for (int32_t type = kFirstMultisampleType; type <= kLastMultisampleType && type <= maxSamples; ++type)
            adapter.multisampleTypes.push_back(type);
    }
    adapter.displayModes = GetWindowSystem()->GetDisplayModes();
    return true;
}

std::vector<std::string> cLinuxHardware::SoundDevices() {
    return ListSoundOutputDevices();
}

std::string cLinuxHardware::OsText() {
    utsname names;
    if (uname(&names) != 0) return {};
    return std::string(names.sysname) + " " + names.release + " " + names.machine;
}

bool cScriptedHardware::ReadProcessor(std::string& name, uint32_t& mhz) {
    if (!hasProcessor) return false;
    name = processorName;
    mhz = processorMhz;
    return true;
}

bool cScriptedHardware::GetAdapter(sSysAdapter& out) {
    if (!hasAdapter) return false;
    out = adapter;
    return true;
}

cSysHardware* GetSysHardware() {
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_hardware) g_hardware = std::make_unique<cLinuxHardware>();
    return g_hardware.get();
}

void InstallSysHardware(std::unique_ptr<cSysHardware> hardware) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_hardware = std::move(hardware);
}

} // namespace platform
