#include "render/NamedLibrary.h"

cNamedLibrary::~cNamedLibrary() {
    // Only this class's Release can run here: a derived library is already gone.
    ReleaseAll();
}

cRefCounted* cNamedLibrary::AddRef(cRefCounted* item) {
    item->AddRef();
    return item;
}

int32_t cNamedLibrary::Release(cRefCounted* item) {
    return item->Release();
}

cRefCounted* cNamedLibrary::Get(const cString& name, const cString& argument) {
    for (sEntry& entry : entries) {
        if (entry.name.EqualsNoCaseStr(name)) return AddRef(entry.item);
        for (const cString& further : entry.furtherNames)
            if (further.EqualsNoCaseStr(name)) return AddRef(entry.item);
    }
    const cString canonical = CanonicalName(name, argument);
    if (!canonical.EqualsNoCaseStr(name)) {
        for (sEntry& entry : entries) {
            if (!entry.name.EqualsNoCaseStr(canonical)) continue;
            entry.furtherNames.push_back(name);
            return AddRef(entry.item);
        }
    }
    cRefCounted* item = Create(canonical, argument);
    if (!item) return nullptr;
    sEntry entry{canonical, {}, item};
    if (!canonical.EqualsNoCaseStr(name)) entry.furtherNames.push_back(name);
    entries.push_back(std::move(entry));
    return AddRef(item);
}

void cNamedLibrary::ReleaseAll() {
    while (!entries.empty()) {
        cRefCounted* item = entries.back().item;
        entries.pop_back();
        Release(item);
    }
}
