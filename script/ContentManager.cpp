#include "script/ContentManager.h"

namespace {

// The name's text runs out first or together with the entry's, every character equal. An entry
// without text matches nothing; an empty name begins every entry that has text.
bool IsPrefixOf(const cString& name, const cString& entry) {
    if (entry.Length() == 0) return false;
    if (name.Length() > entry.Length()) return false;
    for (int32_t i = 0; i < name.Length(); ++i) {
        if (name.CStr()[i] != entry.CStr()[i]) return false;
    }
    return true;
}

} // namespace

const MContentPackage* MContentManager::Find(const cString& name) const {
    for (const MContentPackage& package : packages) {
        if (package.name.EqualsNoCaseStr(name)) return &package;
    }
    return nullptr;
}

bool MContentManager::IsPackageMounted(const cString& name) const {
    const MContentPackage* package = Find(name);
    return package && package->mounted;
}

bool MContentManager::IsPackageDamaged(const cString& name) const {
    const MContentPackage* package = Find(name);
    return !package || package->damaged;
}

void MContentManager::SetPackageEnabled(const cString& name, bool on) {
    for (MContentPackage& package : packages) {
        if (package.name.EqualsNoCaseStr(name) && !package.damaged) {
            package.enabled = on;
            return;
        }
    }
}

void MContentManager::SetPackageEnabledAt(int32_t index, bool on) {
    if (index < 0 || index >= static_cast<int32_t>(packages.size())) return;
    MContentPackage& package = packages[static_cast<size_t>(index)];
    package.enabled = on && !package.damaged;
}

void MContentManager::EnableOnly(const cStringArray& names) {
    for (MContentPackage& package : packages)
        package.enabled = false;
    for (int32_t i = 0; i < names.Count(); ++i)
        SetPackageEnabled(names[i], true);
}

void MContentManager::EnableAllExcept(const cStringArray& names) {
    for (MContentPackage& package : packages)
        package.enabled = !package.damaged;
    for (int32_t i = 0; i < names.Count(); ++i)
        SetPackageEnabled(names[i], false);
}

void MContentManager::DropUnknownNames(cStringArray& names) const {
    int32_t i = 0;
    while (i < names.Count()) {
        bool known = false;
        for (const MContentPackage& package : packages) {
            if (IsPrefixOf(names[i], package.name)) {
                known = true;
                break;
            }
        }
        if (known) {
            ++i;
        } else {
            names.RemoveAtSwap(i); // the name moved into place i is examined next
        }
    }
}
