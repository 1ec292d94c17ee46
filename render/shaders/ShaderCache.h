#pragma once
// The compiled-shader cache "shaderfx/shaders.bin": the bytecode of every pass that the start-up
// preload builds, in build order. The preload opens it before running the shader list and deletes
// it afterwards, so it exists only while the preload runs.
//
// File (32-bit little-endian integers): the entry count, then per entry the name length, the name
// (no terminator), the data size and the data.
//
// Modes, from the developer switches: "devshaders" (also "devrr") never touches the file; else
// "genshaders" writes a new file, and otherwise the whole file is read and passes look their
// entries up in the order they were written. A missing or damaged file is reported once and the
// passes are then built as "devshaders" builds them.
#include "core/RefCounted.h"
#include "core/RegisteredSingleton.h"
#include "core/String.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class cFile;

class cShaderCache : public cRegisteredSingleton<cShaderCache> {
public:
    static constexpr const char* kFileName = "shaderfx/shaders.bin";

    enum class eMode { kRead, kGenerate, kDevelop };

    struct sEntry {
        std::string name;
        std::vector<uint8_t> data;
    };

    // Opens the cache in the mode the switches select (Open).
    cShaderCache();
    // Closes it (Close).
    ~cShaderCache() override;
    cShaderCache(const cShaderCache&) = delete;
    cShaderCache& operator=(const cShaderCache&) = delete;

    // Creates the cache for one preload unless one is open; EndSession deletes it.
    static void BeginSession();
    static void EndSession();

    // Developer switches "genshaders" and "devshaders" (also set by "devrr").
    static inline bool genShaders = false;
    static inline bool devShaders = false;

    // The mode in force: a read cache whose file was missing or damaged works as kDevelop.
    eMode Mode() const { return mode; }
    // Whether passes are generated and compiled (generate and develop modes).
    bool Generates() const { return mode != eMode::kRead; }

    // The next entry of the name at or after the cursor (same length, equal without regard to
    // case); the cursor moves past it. Entries passed over are not looked at again, so a name met
    // only before the cursor is not found. None in the other modes.
    const sEntry* Find(std::string_view name);
    const sEntry* Find(const cString& name) {
        return Find(std::string_view(name.CStr(), static_cast<size_t>(name.Length())));
    }
    // Appends an entry to the file (generate mode only).
    void Write(const cString& name, const void* data, uint32_t size);

    uint32_t Count() const { return count; }
    uint32_t Cursor() const { return cursor; }

    // The entries of a whole cache file; false (entries emptied) for a file that is not one,
    // including one whose count or sizes pass its end or that has bytes after its last entry.
    static bool Parse(std::span<const uint8_t> bytes, std::vector<sEntry>& entries);

private:
    void Open();
    void Close();
    // Reads the file in normal mode; false when it is missing or damaged.
    bool ReadAll();

    eMode mode = eMode::kDevelop;
    uint32_t cursor = 0;
    uint32_t count = 0;
    cRefPtr<cFile> file;
    std::vector<sEntry> entries;
};
