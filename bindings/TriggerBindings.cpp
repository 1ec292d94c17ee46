// Script functions that hang one-shot triggers on an entity and cancel them by name. The owner
// (the first argument) must be an entity with a component host; for any other the Add functions
// make nothing and answer false.
#include "world/update/PriorityList.h"
#include "bindings/BindingFrame.h"
#include "world/OrderTarget.h"
#include "units/triggers/LineOfSightTrigger.h"
#include "units/triggers/ProximityTrigger.h"
#include "units/triggers/SquadOrdnanceDroppedTrigger.h"
#include "world/entity/Entity.h"

#include <memory>

namespace {

// Names the trigger from argument 1 (nil: no name, else its text), sets the function from
// argument 2 and attaches it to the host.
void AttachTrigger(cBindingFrame& f, cPriorityList* host, std::unique_ptr<ScriptTrigger> trigger) {
    const cScriptValue name = f.At(1);
    if (name.IsNil())
        trigger->ClearName();
    else
        trigger->SetName(f.String(1));
    trigger->SetFunction(f.String(2));
    JoinPriorityList(host, trigger.release());
}

// The owner's component host; null (the call answers false) when the owner has none.
cPriorityList* HostOf(SEntity* owner) {
    return owner ? owner->GetUpdateCallback() : nullptr;
}

} // namespace

SCRIPT_BINDING(AddProximityTrigger) {
    SEntity* owner = f.Entity(0);
    if (!owner) return 0;
    cPriorityList* host = HostOf(owner);
    if (!host) {
        f.PushBool(false);
        return f.Results();
    }
    OrderTarget target;
    f.Target(3, target);
    // An entity table whose entity is gone would leave the trigger watching the world's origin.
    if (f.Failed() || (!target.hasEntity && f.At(3).IsTable() && !f.At(3).Field("ID").IsNil())) {
        f.PushBool(false);
        return f.Results();
    }
    AttachTrigger(f, host, std::make_unique<ProximityTrigger>(target, f.Number(4)));
    return 0;
}

SCRIPT_BINDING(AddLineOfSightTrigger) {
    SEntity* owner = f.Entity(0);
    SEntity* target = f.Entity(3);
    if (!owner || !target) return 0;
    cPriorityList* host = HostOf(owner);
    if (!host) {
        f.PushBool(false);
        return f.Results();
    }
    AttachTrigger(f, host, std::make_unique<LineOfSightTrigger>(target, f.Number(4)));
    return 0;
}

SCRIPT_BINDING(AddSquadOrdnanceDroppedTrigger) {
    SEntity* owner = f.Entity(0);
    if (!owner) return 0;
    cPriorityList* host = HostOf(owner);
    if (!host) {
        f.PushBool(false);
        return f.Results();
    }
    AttachTrigger(f, host, std::make_unique<SquadOrdnanceDroppedTrigger>());
    return 0;
}

SCRIPT_BINDING(RemoveTrigger) {
    SEntity* owner = f.Entity(0);
    if (!owner) return 0;
    f.PushBool(RemoveScriptTriggers(HostOf(owner), f.String(1).CStr()));
    return f.Results();
}
