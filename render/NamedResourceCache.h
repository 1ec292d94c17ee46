#pragma once
// The base of the caches that hand out shared, reference-counted resources by name: the
// renderer's vertex formats, textures and shader files, and the shader data sources. Each entry
// keeps the resource's canonical name, every name it was asked for under (its aliases, the
// canonical name first), the canonical file's time stamp and the resource.
//
// Names are compared without regard to case and in path form (backslashes as slashes, outer
// blanks cut). Get looks the asked name up among the aliases of the entries that hold a
// resource; on a miss the cache's ResolveName maps it, an entry of that canonical name takes the
// asked name as a further alias, and only when no entry has it does the cache's Create make the
// resource. An entry whose creation failed stays, without a resource, and the next request for
// its name tries again in that same entry. Every successful Get hands the caller a reference of
// its own.
//
// An owning cache keeps one reference per entry (the resource's first) and releases it in
// ReleaseAll. A weak cache (textures) keeps none: the first caller gets the first reference, and
// the resource removes its entry when its last reference goes (Remove).
#include "core/RefCounted.h"
#include "core/String.h"
#include "files/FileArchive.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class cNamedResourceCache {
public:
    explicit cNamedResourceCache(bool ownsResources = true) : ownsResources(ownsResources) {}
    // Releases the cache's references (ReleaseAll) and frees the entries.
    virtual ~cNamedResourceCache();
    cNamedResourceCache(const cNamedResourceCache&) = delete;
    cNamedResourceCache& operator=(const cNamedResourceCache&) = delete;

    // The canonical name of an asked name (in path form).
    virtual cString ResolveName(const cString& name, const cString& argument) = 0;
    // A new resource (count 1) for a canonical name, with its size for the cache's total; null
    // when it cannot be made.
    virtual cRefCounted* Create(const cString& canonicalName, const cString& argument, uint32_t& size) = 0;
    // One more reference on a resource; returns it.
    virtual cRefCounted* AddRef(cRefCounted* resource);
    // One reference less, destroying the resource at 0; returns the references left.
    virtual int32_t Release(cRefCounted* resource);

    // The resource of that name with a reference for the caller. On a miss the resource is made
    // only when create is set; addRefOnCreate adds the caller's reference to a new one (an owning
    // cache keeps the first). Null when there is none.
    cRefCounted* Get(const cString& name, const cString& argument, bool addRefOnCreate = true, bool create = true);
    // Drops the entry of the name (traced): the entry whose own name it is, else the first with it
    // among its aliases, entries with a resource before those without; false when none has it. An
    // owning cache releases its reference; a weak one tells the resource it is no longer listed
    // (Forget), so that the resource never reaches the cache for an entry it no longer has.
    bool Remove(const cString& name);
    // Drops the entry holding the resource, without a trace; false when none does.
    bool RemoveResource(const cRefCounted* resource);
    // Tells the resource of every entry whose file is newer than its stored stamp to reload
    // (Reload), after storing the new stamp. Walks a copy of the entries, so reloads may add and
    // remove entries.
    void ReloadChanged();
    // Drops every entry, the last first; an owning cache releases its reference of each.
    // Resources still held elsewhere live on until their last holder releases them.
    void ReleaseAll();

    int32_t Count() const { return static_cast<int32_t>(entries.size()); }
    // The resource of an entry; null for an entry whose creation failed.
    cRefCounted* Item(int32_t index) const { return entries[static_cast<size_t>(index)].resource; }
    const cString& EntryName(int32_t index) const { return entries[static_cast<size_t>(index)].name; }
    int32_t AliasCount(int32_t index) const {
        return static_cast<int32_t>(entries[static_cast<size_t>(index)].aliases.size());
    }
    // The sum of the sizes of the resources held.
    int64_t Total() const { return total; }
    // Lower-cased, with slashes and without outer blanks.
    static cString PathForm(const cString& name);

protected:
    // Told to reload after its file changed; nothing by default.
    virtual void Reload(cRefCounted* resource) {}
    // Told that a weak cache no longer lists the resource; nothing by default.
    virtual void Forget(cRefCounted* resource) {}

private:
    struct sEntry {
        cString name;
        std::vector<cString> aliases;
        FileDate stamp;
        cRefCounted* resource = nullptr;
        uint32_t size = 0;
    };

    // The entry of that own name holding a resource; -1 when none. withoutResource finds entries
    // whose creation failed instead.
    int32_t FindOwn(const cString& name, bool withoutResource = false) const;
    // The same for the entry of that own name, else the first with the name among its aliases.
    int32_t FindAlias(const cString& name, bool withoutResource = false) const;
    // Takes the entry out of the list and its size off the total; the last entry fills its place.
    void DropEntry(size_t index);
    cRefCounted* Hit(int32_t index, const cString& alias);

    bool ownsResources;
    std::vector<sEntry> entries;
    int64_t total = 0;
};
