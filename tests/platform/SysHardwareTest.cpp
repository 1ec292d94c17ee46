#include "platform/hardware/SysHardware.h"

#include <gtest/gtest.h>

#include <string>

TEST(SysHardware, MemoryFromMeminfo) {
    const struct {
        const char* text;
        uint64_t bytes;
    } cases[] = {
        {"MemTotal:       24682180 kB\nMemFree: 1 kB\n", 24682180ull * 1024},
        {"MemFree: 1 kB\nMemTotal: 2048 kB", 2048ull * 1024},
        {"MemFree: 1 kB\n", 0},
        {"MemTotal: lots\n", 0},
        {"MemTotal: 99999999999999999999 kB\n", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ParseMemTotal(c.text), c.bytes) << c.text;
}

TEST(SysHardware, ProcessorFromCpuinfo) {
    const std::string cpuinfo = "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) Processor "
                                "\ncpu MHz\t\t: 2599.998\n\nprocessor\t: 1\nmodel name\t: Other\ncpu MHz\t: 800.0\n";
    std::string name;
    uint32_t mhz = 0;
    ASSERT_TRUE(platform::ParseCpuName(cpuinfo, name));
    EXPECT_EQ(name, "Intel(R) Xeon(R) Processor");
    ASSERT_TRUE(platform::ParseCpuMhz(cpuinfo, mhz));
    EXPECT_EQ(mhz, 2599u);

    EXPECT_FALSE(platform::ParseCpuName("processor: 0\nmodel name:\n", name));
    EXPECT_FALSE(platform::ParseCpuMhz("cpu MHz: fast\n", mhz));
    EXPECT_FALSE(platform::ParseCpuMhz("cpu MHz: -5\n", mhz));
    EXPECT_FALSE(platform::ParseCpuMhz("cpu MHz: nan\n", mhz));
    EXPECT_FALSE(platform::ParseCpuMhz("", mhz));
}

TEST(SysHardware, TheLinuxSourceDescribesThisMachine) {
    platform::cLinuxHardware hardware;
    EXPECT_GT(hardware.TotalPhysicalMemory(), 0u);
    EXPECT_FALSE(hardware.OsText().empty());
    platform::sSysAdapter adapter;
    ASSERT_TRUE(hardware.GetAdapter(adapter));
    // No drawing context exists in a test.
    EXPECT_EQ(adapter.description, platform::kUnknownAdapterDescription);
    EXPECT_EQ(adapter.pixelShaderVersion, 0x0200u);
    EXPECT_TRUE(adapter.multisampleTypes.empty());
    EXPECT_TRUE(hardware.SoundDevices().empty());
}
