#pragma once
// A one-shot watcher that a mission script hangs on an entity: each world step it tests its
// condition about the entity, and when the condition holds it calls the named script function
// once (with the entity and the trigger's name) and removes itself. The kinds differ only in their
// test; a trigger also goes without firing when the script cancels it by name or when what it
// watches is gone.
#include "world/update/PriorityListItem.h"
#include "core/String.h"

#include <cstdint>

class SEntity;
class cPriorityList;

class ScriptTrigger : public cPriorityListItem {
public:
    // Joins no list yet: the maker sets the name and function, then attaches it.
    ScriptTrigger();
    ~ScriptTrigger() override = default;

    // List members that answer 1 are script triggers.
    bool Predicate(intptr_t value) override { return value == 1; }

    // No name at all (the script gave nil), or a name.
    void ClearName();
    void SetName(const cString& text);
    void SetFunction(const cString& path) { function = path; }
    bool HasName() const { return hasName; }
    const cString& Name() const { return name; }
    const cString& Function() const { return function; }

    // The entity whose host holds the trigger, or null while it is in no list.
    SEntity* OwnerEntity() const;

protected:
    // Calls the function with the owner and the name (nil without one) and asks to be removed, so
    // the trigger fires at most once.
    void Fire();

private:
    cString name;
    bool hasName = false;
    cString function;
};

// Asks every script trigger of the host whose name equals the text, case aside, to leave; true when
// there was one. Triggers without a name are never matched.
bool RemoveScriptTriggers(cPriorityList* host, const char* name);
