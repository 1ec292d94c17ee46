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

size_t cResourceCache::IndexOf(const cString& name) const {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name.EqualsNoCaseStr(name)) return i;
    return entries.size();
}

cSoundBank* cResourceCache::GetOrLoad(const cString& requested, const sSoundParameters& params, bool addReference,
                                      bool create) {
    // A load can take long: the window handles its waiting messages first, so it stays alive.
    if (cWin32Window* window = cWin32Window::Get()) window->PumpMessages();
    const cString name = Normalized(requested);
    // A file's own entry wins over an alias: a name that was missing once stands for the error
    // sound, and the file may have been loaded since under another spelling.
    if (const size_t own = IndexOf(name); own < entries.size() && entries[own].resource)
        return AddRef(entries[own].resource);
    for (const sEntry& entry : entries) {
        for (const cString& alias : entry.aliases) {
            if (alias.EqualsNoCaseStr(name) && entry.resource) return AddRef(entry.resource);
        }
    }
    const cString resolved = Normalized(ResolveName(name, params));
    // One entry per resolved file: every missing name resolves to the error sound and joins its
    // entry. An entry whose load failed (the error sound while the data was not readable yet) is
    // loaded again in place; a second entry for the same file would outlive its bank, since a bank
    // takes only its own entry away.
    const size_t at = IndexOf(resolved);
    if (at < entries.size()) {
        sEntry& entry = entries[at];
        bool known = false;
        for (const cString& alias : entry.aliases)
            known = known || alias.EqualsNoCaseStr(name);
        if (!known) entry.aliases.push_back(name);
        if (entry.resource) return AddRef(entry.resource);
    }
    if (!create) return nullptr;
    const bool fresh = at == entries.size();
    cSoundBank* bank = CreateResource(resolved, params);
    if (bank) totalMemory += bank->GetMemorySize();
    if (fresh) {
        sEntry entry;
        entry.name = resolved;
        entry.aliases.push_back(resolved);
        if (!resolved.EqualsNoCaseStr(name)) entry.aliases.push_back(name);
        if (entries.capacity() == entries.size()) entries.reserve(entries.empty() ? 64 : entries.size() * 2);
        entries.push_back(std::move(entry));
    }
    sEntry& entry = entries[at];
    if (cFileSystem* files = GetFileSystem()) entry.fileInfo = files->GetFileInfo(resolved);
    entry.resource = bank;
    if (addReference && bank) return AddRef(bank);
    return bank;
}

void cResourceCache::Remove(const cSoundBank* bank) {
    // By the bank, not by its name: the error sound's entry carries the names of every missing
    // file, so a name can be an alias of another entry than the bank's own.
    for (size_t i = 0; bank && i < entries.size(); ++i) {
        if (entries[i].resource != bank) continue;
        totalMemory -= bank->GetMemorySize();
        DebugPrintLine("  removing %s", entries[i].name.CStr());
        if (i + 1 != entries.size()) entries[i] = std::move(entries.back());
        entries.pop_back();
        return;
    }
    DebugPrintLine("  WARNING: Resource not in container: %s", bank ? bank->fileName.CStr() : "");
}

void cResourceCache::Clear() {
    // Definitions may outlive the cache (the sound system goes first at shut-down): their banks
    // must not report back to it.
    for (sEntry& entry : entries)
        if (entry.resource) entry.resource->DetachCache();
    entries.clear();
    totalMemory = 0;
}
