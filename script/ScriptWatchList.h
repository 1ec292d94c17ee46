#pragma once
// The watched script values of a running scene, a debugging aid for mission scripts: each watch is
// a dotted path from the script globals, and BuildWatchText shows every watched value on a line.
// Scripts add and remove watches (AddWatch, RemoveWatch); a developer file "Scripts\ActWatches.lua"
// can do it in bulk.
//
// Scripts hold scene objects as light user pointers. A pointer is only read through the lookup
// the game installs, which answers only for live objects of its world: a stale pointer shows as
// invalid instead of being followed.
#include "core/String.h"

#include <cstdint>
#include <list>

class cScriptContext;
class cScriptValue;

class cScriptWatchList {
public:
    static constexpr const char* kWatchFile = "Scripts\\ActWatches.lua";
    // The object's 16-bit id and name when pointer is a live object of the world, else false.
    using tObjectLookup = bool (*)(const void* pointer, uint16_t& id, cString& name);

    cScriptWatchList() = default;
    virtual ~cScriptWatchList() = default;

    // Listed once: an earlier watch of the same name (in any letter case) goes first.
    void Add(const cString& name);
    // Every watch of the name, in any letter case.
    void Remove(const cString& name);
    // Applies the watch file's "__AddWatch" and "__RemoveWatch" lists, then clears its globals.
    void LoadWatchFile(cScriptContext& context);
    // One line per watch: "name: value".
    cString BuildWatchText(cScriptContext& context) const;
    const std::list<cString>& Watches() const { return watches; }

    static void SetObjectLookup(tObjectLookup lookup) { objectLookup = lookup; }

private:
    std::list<cString> watches;
    static inline tObjectLookup objectLookup = nullptr;
};

// "{key=value,key=value,...}": at most limit pairs, a table value as "{...}", "..." when pairs are
// left over or the limit is used up.
cString ScriptTableSummary(const cScriptValue& table, int32_t limit);
