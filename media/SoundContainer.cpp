#include "media/SoundContainer.h"

#include <cstring>

namespace {

bool NameMatches(const cString& key, const cString& name) {
    if (key.Length() == name.Length()) return key.EqualsNoCaseStr(name);
    const cString& longer = key.Length() > name.Length() ? key : name;
    const cString& shorter = key.Length() > name.Length() ? name : key;
    const int32_t at = longer.Length() - shorter.Length();
    if (std::memcmp(longer.CStr() + at, shorter.CStr(), static_cast<size_t>(shorter.Length())) != 0) return false;
    const char before = longer.CStr()[at - 1];
    return before == '/' || before == '\\';
}

} // namespace

cSoundContainer::~cSoundContainer() {
    Clear();
}

cRefPtr<cSoundResource> cSoundContainer::Find(const cString& name) {
    cRefPtr<cSoundResource> handle;
    for (const auto& [key, definition] : map) {
        if (NameMatches(key, name)) {
            handle.Assign(definition);
            return handle;
        }
    }
    cSoundResource* definition = CreateResource(name);
    map.emplace(name, definition);
    handle.Attach(definition);
    return handle;
}

void cSoundContainer::Remove(cSoundResource* definition) {
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it->second == definition) {
            map.erase(it);
            return;
        }
    }
}
