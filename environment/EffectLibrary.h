#pragma once
// The library of the particle and light effects that scenes and units name, made on first use
// (GetEffectLibrary). It indexes the definitions it made by effect id without holding them: a
// definition removes itself when its last reference goes, and a later request reads it again.
#include "core/Singleton.h"
#include "core/String.h"
#include "core/StringNoCaseMap.h"

#include <cstdint>
#include <map>

class cEffectDef;

class cEffectLibrary : public cSingleton<cEffectLibrary> {
public:
    cEffectLibrary() = default;
    ~cEffectLibrary() override = default;

    // The definition of the id with one reference for the caller. Null for an id of 0 or less,
    // and for an id whose "Effects" entry is no table unless force is set: then an empty
    // definition is made.
    cEffectDef* GetEffect(int32_t id, bool force);
    // The id of the first entry with that "Name" (without case); 0 when none has it.
    int32_t FindByName(const cString& name);
    // Drops the name index: the next FindByName reads the names of the current "Effects" table
    // (for a script state whose table differs from the one indexed, as each test's does).
    void ForgetNames() {
        names.clear();
        namesRead = false;
    }
    // Called by a definition that goes away.
    void Remove(const cEffectDef* definition);
    size_t Count() const { return definitions.size(); }

private:
    std::map<int32_t, cEffectDef*> definitions;
    cStringNoCaseMap<int32_t> names;
    bool namesRead = false;
};

cEffectLibrary* GetEffectLibrary();
// GetEffectLibrary()->GetEffect (id, force).
cEffectDef* GetEffectById(int32_t id, bool force);
// Null for an empty name, else the definition of the name's id.
cEffectDef* GetEffectByName(const cString& name, bool force);
// Drops the script table "Effects" ("Effects=nil") once a mission's precaching is done: definitions
// already made stay, ids not read yet give none from then on (unless forced), and the name index
// keeps the names it had.
void ReleaseEffectTable();
