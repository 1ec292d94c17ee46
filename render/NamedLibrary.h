#pragma once
// The base of libraries that hand out shared, reference-counted items by name (shader data
// sources, and the renderer's caches). Each entry keeps the item's canonical name, the further
// names it was asked for under, and one reference of the library's own.
//
// Get looks the asked name up among every entry's names without regard to case; on a miss the
// library's CanonicalName maps it, an entry of that canonical name takes the asked name as a
// further name, and only when no entry has it does the library's Create make the item. Every
// successful Get hands the caller a reference of its own, to be given back through Release.
#include "core/RefCounted.h"
#include "core/String.h"

#include <cstdint>
#include <vector>

class cNamedLibrary {
public:
    cNamedLibrary() = default;
    // Releases the library's references (ReleaseAll) and frees the entries.
    virtual ~cNamedLibrary();
    cNamedLibrary(const cNamedLibrary&) = delete;
    cNamedLibrary& operator=(const cNamedLibrary&) = delete;

    // The canonical name of an asked name.
    virtual cString CanonicalName(const cString& name, const cString& argument) = 0;
    // A new item (count 1) for a canonical name; null when there is none of that name.
    virtual cRefCounted* Create(const cString& canonicalName, const cString& argument) = 0;
    // One more reference on item; returns it.
    virtual cRefCounted* AddRef(cRefCounted* item);
    // One reference less, destroying the item at 0; returns the references left.
    virtual int32_t Release(cRefCounted* item);

    // The item of that name with a reference for the caller, created on first use; null when the
    // library cannot make it.
    cRefCounted* Get(const cString& name, const cString& argument);
    // Drops the library's reference of every entry, the last entry first, and empties the entries.
    // Items still held elsewhere live on until their last holder releases them.
    void ReleaseAll();

    int32_t Count() const { return static_cast<int32_t>(entries.size()); }
    cRefCounted* Item(int32_t index) const { return entries[static_cast<size_t>(index)].item; }

private:
    struct sEntry {
        cString name;
        std::vector<cString> furtherNames;
        cRefCounted* item = nullptr;
    };

    std::vector<sEntry> entries;
};
