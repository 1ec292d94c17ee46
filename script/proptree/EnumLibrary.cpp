#include "script/proptree/EnumLibrary.h"

namespace {

CEnumLibrary* g_enumLibrary = nullptr;

} // namespace

CEnumLibrary* GetEnumLibrary() {
    return g_enumLibrary;
}

CEnumLibrary::CEnumLibrary() {
    g_enumLibrary = this;
}

CEnumLibrary::~CEnumLibrary() {
    if (g_enumLibrary == this) g_enumLibrary = nullptr;
}

CEnum* CEnumLibrary::Add(const char* name, std::unique_ptr<CEnum> enumeration) {
    if (!enumeration) return nullptr;
    const cNameKey key(name);
    if (auto* entry = enumerations.Find(key)) {
        replaced.push_back(std::move(entry->value));
        entry->value = std::move(enumeration);
        return entry->value.get();
    }
    CEnum* added = enumeration.get();
    return enumerations.Insert(key, std::move(enumeration)) ? added : nullptr;
}

bool CEnumLibrary::Has(const char* name) const {
    return enumerations.Find(name) != nullptr;
}

CEnum* CEnumLibrary::Find(const char* name) const {
    const auto* entry = enumerations.Find(name);
    return entry ? entry->value.get() : nullptr;
}
