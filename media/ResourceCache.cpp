#include "media/ResourceCache.h"

#include "core/DebugLog.h"
#include "core/window/Win32Window.h"
#include "files/FileSystem.h"
#include "media/SoundBank.h"

namespace {

cString Normalized(const cString& name) {
    std::string text = name.CStr();
    for (char& c : text)
        if (c == '\\') c = '/';
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    return cString(text.c_str());
}

} // namespace

cResourceCache::~cResourceCache() {
    Clear();
}

cSoundBank* cResourceCache::AddRef(cSoundBank* resource) {
    if (resource) resource->AddRef();
    return resource;
}

void cResourceCache::Release(cSoundBank* resource) {
    if (resource) resource->Release();
}

cSoundBank* cResourceCache::GetOrLoad(const cString& requested, const sSoundParameters& params, bool addReference,
                                      bool create) {
    // A load can take long: the window handles its waiting messages first, so it stays alive.
    if (cWin32Window* window = cWin32Window::Get()) window->PumpMessages();
    const cString name = Normalized(requested);
    for (const sEntry& entry : entries) {
        for (const cString& alias : entry.aliases) {
            if (alias.EqualsNoCaseStr(name) && entry.resource) return AddRef(entry.resource);
        }
    }
    const cString resolved = Normalized(ResolveName(name, params));
    if (!resolved.EqualsNoCaseStr(name)) {
        for (sEntry& entry : entries) {
            if (entry.aliases.empty() || !entry.aliases.front().EqualsNoCaseStr(resolved)) continue;
            entry.aliases.push_back(name);
            if (entry.resource) return AddRef(entry.resource);
        }
    }
    if (!create) return nullptr;
    cSoundBank* bank = CreateResource(resolved, params);
    sEntry entry;
    entry.name = resolved;
    entry.aliases.push_back(resolved);
    if (!resolved.EqualsNoCaseStr(name)) entry.aliases.push_back(name);
    if (cFileSystem* files = GetFileSystem()) entry.fileInfo = files->GetFileInfo(resolved);
    entry.resource = bank;
    if (entries.capacity() == entries.size()) entries.reserve(entries.empty() ? 64 : entries.size() * 2);
    entries.push_back(std::move(entry));
    if (bank) totalMemory += bank->GetMemorySize();
    if (addReference && bank) return AddRef(bank);
    return bank;
}

void cResourceCache::Remove(const cString& name) {
    for (size_t i = 0; i < entries.size(); ++i) {
        for (const cString& alias : entries[i].aliases) {
            if (!alias.EqualsNoCaseStr(name)) continue;
            if (entries[i].resource) totalMemory -= entries[i].resource->GetMemorySize();
            DebugPrintLine("  removing %s", name.CStr());
            entries[i] = std::move(entries.back());
            entries.pop_back();
            return;
        }
    }
    DebugPrintLine("  WARNING: Resource not in container: %s", name.CStr());
}

void cResourceCache::Clear() {
    // Definitions may outlive the cache (the sound system goes first at shut-down): their banks
    // must not report back to it.
    for (sEntry& entry : entries)
        if (entry.resource) entry.resource->DetachCache();
    entries.clear();
    totalMemory = 0;
}
