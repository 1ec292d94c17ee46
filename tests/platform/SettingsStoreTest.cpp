#include "platform/settings/SettingsStore.h"
#include "platform/settings/SettingsKeys.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

using namespace platform;

TEST(SettingsStoreTest, TypedValuesReadOnlyAsTheirOwnTypeAndNamesIgnoreCase) {
    cSettingsStore store;
    EXPECT_FALSE(store.KeyExists(kGameSettingsKey));
    ASSERT_TRUE(store.WriteNumber(kGameSettingsKey, kLanguageValue, 1036));
    ASSERT_TRUE(store.WriteNumber64(kHardwareSettingsKey, kMemSizeValue, 4096));
    ASSERT_TRUE(store.WriteText(kHardwareSettingsKey, kSoundDeviceValue, "Speakers (USB)"));

    uint32_t number = 0;
    uint64_t wide = 0;
    std::string text;
    EXPECT_TRUE(store.ReadNumber("software\\quorvel\\VARDECK ORELAN", "LANGUAGE", number));
    EXPECT_EQ(number, 1036u);
    EXPECT_FALSE(store.ReadNumber(kHardwareSettingsKey, kMemSizeValue, number)); // a qword is no dword
    EXPECT_TRUE(store.ReadNumber64(kHardwareSettingsKey, kMemSizeValue, wide));
    EXPECT_EQ(wide, 4096u);
    EXPECT_FALSE(store.ReadText(kHardwareSettingsKey, kMemSizeValue, text));
    EXPECT_TRUE(store.ReadText(kHardwareSettingsKey, kSoundDeviceValue, text));
    EXPECT_EQ(text, "Speakers (USB)");
    EXPECT_FALSE(store.ReadText(kHardwareSettingsKey, "missing", text));

    // Writing again replaces the value, whatever its type was.
    ASSERT_TRUE(store.WriteText(kGameSettingsKey, "Language", "french"));
    EXPECT_FALSE(store.ReadNumber(kGameSettingsKey, kLanguageValue, number));
    EXPECT_TRUE(store.ReadText(kGameSettingsKey, kLanguageValue, text));
    EXPECT_EQ(text, "french");

    EXPECT_TRUE(store.DeleteValue(kGameSettingsKey, kLanguageValue));
    EXPECT_FALSE(store.DeleteValue(kGameSettingsKey, kLanguageValue));
    EXPECT_TRUE(store.KeyExists(kGameSettingsKey));
    EXPECT_TRUE(store.DeleteKey(kHardwareSettingsKey));
    EXPECT_FALSE(store.ReadText(kHardwareSettingsKey, kSoundDeviceValue, text));
}

TEST(SettingsStoreTest, RefusesWhatTheFileCouldNotHold) {
    cSettingsStore store;
    sSettingValue tooWide;
    tooWide.type = REG_DWORD;
    tooWide.number = 1ull << 32;
    EXPECT_FALSE(store.WriteValue("k", "n", tooWide));
    sSettingValue unknown;
    unknown.type = 3;
    EXPECT_FALSE(store.WriteValue("k", "n", unknown));
    EXPECT_FALSE(store.WriteNumber("", "n", 1));
    EXPECT_FALSE(store.WriteNumber("k", "", 1));
    EXPECT_FALSE(store.WriteNumber("k", "a=b", 1));
    EXPECT_FALSE(store.WriteNumber("k\nx", "n", 1));
    EXPECT_FALSE(store.KeyExists("k"));
}

TEST(SettingsStoreTest, FileKeepsValuesAcrossStoresAndSkipsBadLines) {
    cTempFolder temp;
    const std::string folder = temp.Path() + "config/vardeck";
    {
        cSettingsStore store(folder);
        EXPECT_EQ(store.FilePath(), folder + "/settings.txt");
        ASSERT_TRUE(store.WriteNumber(kGameSettingsKey, kLanguageValue, 1031));
        ASSERT_TRUE(store.WriteNumber64(kHardwareSettingsKey, kCpuSpeedValue, 0xffffffffffull));
        ASSERT_TRUE(store.WriteText(kHardwareSettingsKey, kSoundDeviceValue, "a\\b\nc\rd=e:f"));
    }
    cSettingsStore reread(folder);
    uint32_t number = 0;
    uint64_t wide = 0;
    std::string text;
    EXPECT_TRUE(reread.ReadNumber(kGameSettingsKey, kLanguageValue, number));
    EXPECT_EQ(number, 1031u);
    EXPECT_TRUE(reread.ReadNumber64(kHardwareSettingsKey, kCpuSpeedValue, wide));
    EXPECT_EQ(wide, 0xffffffffffull);
    EXPECT_TRUE(reread.ReadText(kHardwareSettingsKey, kSoundDeviceValue, text));
    EXPECT_EQ(text, "a\\b\nc\rd=e:f");
    int32_t files = 0; // the temporary file was renamed over the old one: nothing else is left
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 1);

    // A hand-edited file: overflowing and malformed values and values outside any key are skipped.
    temp.Write("edited/settings.txt", "orphan=dword:1\r\n"
                                      "[Game]\r\n"
                                      "big=dword:4294967296\n"
                                      "neg=dword:-1\n"
                                      "huge=qword:18446744073709551616\n"
                                      "noType=12\n"
                                      "badEscape=sz:a\\q\n"
                                      "=dword:3\n"
                                      "ok=dword:4294967295\n"
                                      "[]\n"
                                      "lost=dword:9\n");
    cSettingsStore edited(temp.Path() + "edited");
    EXPECT_TRUE(edited.ReadNumber("game", "ok", number));
    EXPECT_EQ(number, 4294967295u);
    for (const char* name : {"orphan", "big", "neg", "huge", "noType", "badEscape", "lost"}) {
        sSettingValue value;
        EXPECT_FALSE(edited.ReadValue("Game", name, value)) << name;
    }
}

TEST(SettingsStoreTest, AFailedWriteChangesNothing) {
    cTempFolder temp;
    temp.Write("blocked", "a file where the settings folder should be");
    cSettingsStore store(temp.Path() + "blocked");
    EXPECT_FALSE(store.WriteNumber(kGameSettingsKey, kLanguageValue, 1036));
    EXPECT_FALSE(store.KeyExists(kGameSettingsKey));

    // An oversized settings file is not read at all.
    temp.Write("big/settings.txt", "[k]\nv=dword:1\n" + std::string(cSettingsStore::kMaxFileSize, '#'));
    cSettingsStore big(temp.Path() + "big");
    EXPECT_FALSE(big.KeyExists("k"));
}

TEST(SettingsStoreTest, ProcessStoreFollowsTheEnvironment) {
    cTempFolder temp;
    setenv("XDG_CONFIG_HOME", temp.Path().c_str(), 1);
    EXPECT_EQ(GetSettingsFolder(), temp.Path() + "vardeck"); // the trailing "/" of the root is dropped
    setenv("XDG_CONFIG_HOME", "relative", 1);                // not absolute: ignored, as the XDG rules say
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(GetSettingsFolder(), "/home/someone/.config/vardeck");

    // Headless runs keep the process's store in memory.
    setenv("VARDECK_HEADLESS", "1", 1);
    ASSERT_NE(GetSettingsStore(), nullptr);
    EXPECT_TRUE(GetSettingsStore()->FilePath().empty());
    InstallSettingsStore(std::make_unique<cSettingsStore>(temp.Path() + "vardeck"));
    EXPECT_EQ(GetSettingsStore()->FilePath(), temp.Path() + "vardeck/settings.txt");
    InstallSettingsStore(nullptr);
}

TEST(SettingsStoreTest, AKeyOrNameTheFileRepeatsInAnyCaseIsOneEntryWithTheLastValue) {
    cTempFolder temp;
    temp.Write("settings.txt", "[Game]\n"
                               "Volume=dword:1\n"
                               "speed=dword:7\n"
                               "[Other]\n"
                               "x=dword:5\n"
                               "[GAME]\n"
                               "VOLUME=dword:2\n"
                               "extra=sz:e\n"
                               "[game]\n"
                               "volume=dword:3\n");
    {
        cSettingsStore store(temp.Path());
        uint32_t number = 0;
        EXPECT_TRUE(store.ReadNumber("Game", "volume", number));
        EXPECT_EQ(number, 3u);
        // A write saves the store: one block a key, each name once, in the order first read and
        // spelled as first read.
        ASSERT_TRUE(store.WriteNumber("Other", "y", 6));
    }
    std::ifstream saved(temp.Path() + "settings.txt");
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.substr(text.find('\n') + 1), "[Game]\n"
                                                "Volume=dword:3\n"
                                                "speed=dword:7\n"
                                                "extra=sz:e\n"
                                                "[Other]\n"
                                                "x=dword:5\n"
                                                "y=dword:6\n");
}
