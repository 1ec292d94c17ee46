#include "environment/EffectLibrary.h"

#include "core/LockGuard.h"
#include "environment/EffectDef.h"
#include "environment/effects/ParticleDefCache.h"
#include "script/ClassTableRelease.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptLock.h"
#include "script/ScriptValue.h"

#include <new>

// Units start their effects from the world step's workers: the index and the script state it
// reads from are shared, so every use of either holds the script lock.
cEffectDef* cEffectLibrary::GetEffect(int32_t id, bool force) {
    if (id <= 0) return nullptr;
    // A new definition's particle elements take the particle cache, a singleton, which is made
    // under the singleton lock. Singletons' constructors take the script lock under that lock, so
    // the cache is made here, before the script lock is held: the two locks keep one order.
    GetParticleDefCache();
    cLockGuard guard(GetScriptLock());
    // A definition whose last reference went on another thread waits in its destructor for this
    // lock to leave the index: it is not handed out again, a new one takes its place. The count
    // can reach zero between a check and an increment, so the two are one step.
    if (const auto found = definitions.find(id); found != definitions.end() && found->second->TryAddRef())
        return found->second;
    cScriptContext* context = GetGameScriptContext();
    cScriptValue entry;
    if (context) entry = context->Globals().Field("Effects").Index(id);
    if (!force && !entry.IsTable()) return nullptr;
    cEffectDef* created = new (std::nothrow) cEffectDef();
    if (!created) return nullptr;
    cString name;
    if (entry.IsTable()) {
        entry.Field("Name").ToStringOr(name, "");
        created->Load(entry);
    }
    created->SetId(id);
    created->SetName(name);
    definitions[id] = created;
    return created;
}

int32_t cEffectLibrary::FindByName(const cString& name) {
    cLockGuard guard(GetScriptLock());
    if (!namesRead) {
        namesRead = true;
        cScriptContext* context = GetGameScriptContext();
        if (context) {
            const cScriptValue table = context->Globals().Field("Effects");
            cScriptValue key, value;
            for (bool more = table.First(key, value); more; more = table.Next(key, value)) {
                int32_t id = 0;
                if (!key.IsNumber() || !key.GetWholeNumber(id) || !value.IsTable()) continue;
                const cScriptValue entryName = value.Field("Name");
                if (entryName.IsString()) names.emplace(cString(entryName.ToString()), id);
            }
        }
    }
    const auto found = names.find(name);
    return found == names.end() ? 0 : found->second;
}

void cEffectLibrary::Remove(const cEffectDef* definition) {
    cLockGuard guard(GetScriptLock());
    const auto found = definitions.find(definition->Id());
    if (found != definitions.end() && found->second == definition) definitions.erase(found);
}

cEffectLibrary* GetEffectLibrary() {
    return cEffectLibrary::GetOrCreate();
}

cEffectDef* GetEffectById(int32_t id, bool force) {
    cEffectLibrary* library = GetEffectLibrary();
    return library ? library->GetEffect(id, force) : nullptr;
}

cEffectDef* GetEffectByName(const cString& name, bool force) {
    if (name.Length() == 0) return nullptr;
    cEffectLibrary* library = GetEffectLibrary();
    return library ? library->GetEffect(library->FindByName(name), force) : nullptr;
}

void ReleaseEffectTable() {
    ReleaseScriptTable(GetGameScriptContext(), "Effects");
}
