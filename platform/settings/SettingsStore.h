#pragma once
// The settings store in place of the Windows registry: named values under key paths such as
// "SOFTWARE\Quorvel\Vardeck Orelan", each a 32-bit number, a 64-bit number or a text, typed with the
// registry's own type codes. Key paths and value names compare without regard to case, as the
// registry's do, and keep the spelling they were first written with.
//
// The file-backed store keeps everything in one text file, "settings.txt" in its folder, loads it
// when it is made and writes it again (a temporary file renamed over the old one) after every
// change; a change that cannot be written is undone and reported as a failure. The in-memory store
// (headless runs and tests) keeps the values in memory only.
//
// The file: "[key path]" opens a key; each value below it is a line "name=type:value" with the
// type "dword", "qword" (decimal numbers) or "sz" (the text, with "\\", "\n" and "\r" escaped).
// Lines that do not read are skipped.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// Value types, as the registry numbers them.
constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_DWORD = 4;
constexpr uint32_t REG_QWORD = 11;

struct sSettingValue {
    uint32_t type = REG_NONE;
    // REG_DWORD (below 2^32) and REG_QWORD.
    uint64_t number = 0;
    // REG_SZ.
    std::string text;
};

class cSettingsStore {
public:
    // A settings file larger than this is not read (the store starts empty).
    static constexpr int64_t kMaxFileSize = 1 << 20;

    // An in-memory store.
    cSettingsStore();
    // A store kept in folder + "/settings.txt"; the folder is created when the file is first
    // written. The file's values are read now.
    explicit cSettingsStore(std::string folder);

    cSettingsStore(const cSettingsStore&) = delete;
    cSettingsStore& operator=(const cSettingsStore&) = delete;

    bool KeyExists(const std::string& key) const;
    // False when the key or the value is missing.
    bool ReadValue(const std::string& key, const std::string& name, sSettingValue& value) const;
    // Typed reads: false, with value unchanged, when the value is missing or of another type.
    bool ReadNumber(const std::string& key, const std::string& name, uint32_t& value) const;
    bool ReadNumber64(const std::string& key, const std::string& name, uint64_t& value) const;
    bool ReadText(const std::string& key, const std::string& name, std::string& value) const;

    // Sets a value, creating its key when missing. False (and nothing changed) for an empty key, a
    // key or name holding control characters, a name holding "=", a REG_DWORD above 2^32 - 1, an
    // unknown type, or a file that cannot be written.
    bool WriteValue(const std::string& key, const std::string& name, const sSettingValue& value);
    bool WriteNumber(const std::string& key, const std::string& name, uint32_t value);
    bool WriteNumber64(const std::string& key, const std::string& name, uint64_t value);
    bool WriteText(const std::string& key, const std::string& name, const std::string& value);
    // Removes one value, or a key with all its values; false when it is missing or the file cannot
    // be written.
    bool DeleteValue(const std::string& key, const std::string& name);
    bool DeleteKey(const std::string& key);

    // The settings file; empty for the in-memory store.
    const std::string& FilePath() const { return filePath; }

private:
    struct sNamedValue {
        std::string name;
        sSettingValue value;
    };
    struct sKey {
        std::string path;
        std::vector<sNamedValue> values;
    };

    sKey* FindKey(const std::string& key);
    const sKey* FindKey(const std::string& key) const;
    void Load();
    // Writes the file (nothing for the in-memory store); false on failure.
    bool Save() const;

    mutable std::mutex lock;
    std::string folder;
    std::string filePath;
    std::vector<sKey> keys;
};

// The folder of the program's settings: $XDG_CONFIG_HOME/vardeck, else $HOME/.config/vardeck (empty
// when neither is set).
std::string GetSettingsFolder();
// The process's settings store: the one installed, else made on first use (in memory when
// VARDECK_HEADLESS is set or no settings folder is known, else kept in GetSettingsFolder()).
cSettingsStore* GetSettingsStore();
// Replaces the process's settings store (tests install their own); null drops it.
void InstallSettingsStore(std::unique_ptr<cSettingsStore> store);

} // namespace platform
