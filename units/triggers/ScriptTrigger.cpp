#include "units/triggers/ScriptTrigger.h"

#include "world/GameWorld.h"
#include "world/update/PriorityList.h"
#include "script/ScriptHost.h"
#include "script/ScriptValueArray.h"
#include "world/entity/Entity.h"

ScriptTrigger::ScriptTrigger() : cPriorityListItem(nullptr) {}

void ScriptTrigger::ClearName() {
    name = cString();
    hasName = false;
}

void ScriptTrigger::SetName(const cString& text) {
    name = text;
    hasName = true;
}

SEntity* ScriptTrigger::OwnerEntity() const {
    return Owner() ? Owner()->Owner() : nullptr;
}

void ScriptTrigger::Fire() {
    cScriptValueArray arguments;
    arguments.Reserve(2);
    arguments.Add(cScriptArg::FromEntity(OwnerEntity()));
    arguments.Add(hasName ? cScriptArg::FromString(name) : cScriptArg::Nil());
    MScriptHost* host = GetGameFlow() ? GetGameFlow()->ScriptHost() : MScriptHost::Current();
    if (host) host->Call(nullptr, function, &arguments);
    RequestRemove();
}

bool RemoveScriptTriggers(cPriorityList* host, const char* name) {
    if (!host || !name) return false;
    bool found = false;
    for (cPriorityListItem* item = host->FirstCallback(); item; item = item->Next()) {
        if (!item->Predicate(1)) continue;
        auto* trigger = static_cast<ScriptTrigger*>(item);
        if (!trigger->HasName() || !trigger->Name().EqualsNoCase(name)) continue;
        trigger->RequestRemove();
        found = true;
    }
    return found;
}
