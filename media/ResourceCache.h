#pragma once
// A cache of loaded files: each file is loaded once and shared, found by its resolved name or by
// any name under which it was requested (its aliases). The cache holds no reference of its own:
// a bank removes its entry when the last definition releases it.
#include "core/String.h"
#include "files/FileArchive.h"
#include "media/SoundParameters.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class cSoundBank;

class cResourceCache {
public:
    struct sEntry {
        cString name;
        std::vector<cString> aliases;
        FileDate fileInfo{};
        cSoundBank* resource = nullptr;
    };

    virtual ~cResourceCache();

    virtual cString ResolveName(const cString& name, const sSoundParameters& params) = 0;
    virtual cSoundBank* CreateResource(const cString& name, const sSoundParameters& params) = 0;
    virtual cSoundBank* AddRef(cSoundBank* resource);
    virtual void Release(cSoundBank* resource);

    // The bank for name, or null; loads it when create is set. With addReference the caller gets
    // a reference of its own; a bank loaded here hands its creation reference to the caller.
    cSoundBank* GetOrLoad(const cString& name, const sSoundParameters& params, bool addReference, bool create);
    // Removes the entry that holds bank (a bank's destructor).
    void Remove(const cSoundBank* bank);
    // Empties the table; banks still alive are told the cache is gone.
    void Clear();

    const std::vector<sEntry>& Entries() const { return entries; }
    int32_t TotalMemory() const { return totalMemory; }

private:
    // The entry loaded for the resolved name, or the count of entries.
    size_t IndexOf(const cString& name) const;

    std::vector<sEntry> entries;
    int32_t totalMemory = 0;
};
