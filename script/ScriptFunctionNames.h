#pragma once
// The global names of the script functions, for the mission save: a function in a saved table is
// written as the name of the global that holds it and found again under that name after a load.
// Filled from the globals right before a save or restore walk and emptied right after.
#include "core/Singleton.h"
#include "core/String.h"

#include <map>

class cScriptFunctionNames : public cSingleton<cScriptFunctionNames> {
public:
    // The name stored for a function's identity (its Lua pointer identity); an identity not yet
    // stored is added with the empty name.
    const cString& Find(const void* identity) { return names[identity]; }
    void Set(const void* identity, const cString& name) { names[identity] = name; }
    void Clear() { names.clear(); }
    size_t Size() const { return names.size(); }

private:
    std::map<const void*, cString> names;
};

// The map, created on first use.
cScriptFunctionNames* GetScriptFunctionNames();
