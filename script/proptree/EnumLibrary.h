#pragma once
// The one registry of enumerations, by name without regard to case. The game creates it with the
// property-tree library; it owns the enumerations, and property values of type E keep plain
// pointers to them, so an enumeration lives as long as the registry.
#include "script/proptree/Enum.h"
#include "script/proptree/NameTable.h"

#include <memory>
#include <vector>

class cScriptContext;

class CEnumLibrary {
public:
    // Becomes the process's registry (GetEnumLibrary) while it lives.
    CEnumLibrary();
    ~CEnumLibrary();
    CEnumLibrary(const CEnumLibrary&) = delete;
    CEnumLibrary& operator=(const CEnumLibrary&) = delete;

    // Registers an enumeration under a name; one already registered under that name is replaced
    // (the entry keeps its first name text). Returns the registered enumeration.
    CEnum* Add(const char* name, std::unique_ptr<CEnum> enumeration);
    bool Has(const char* name) const;
    // The enumeration registered under the name, or null.
    CEnum* Find(const char* name) const;
    int32_t Count() const { return enumerations.Count(); }

    // The script context whose global tables fill the "LUA_S" enumerations (none: they stay empty).
    void SetScriptContext(cScriptContext* context) { scriptContext = context; }
    cScriptContext* ScriptContext() const { return scriptContext; }

private:
    cNameTable<std::unique_ptr<CEnum>> enumerations;
    // Replaced enumerations stay until the registry ends: values may still point to them.
    std::vector<std::unique_ptr<CEnum>> replaced;
    cScriptContext* scriptContext = nullptr;
};

// The process's enumeration registry, or null when none exists.
CEnumLibrary* GetEnumLibrary();
