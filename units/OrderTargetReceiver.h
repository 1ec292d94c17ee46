#pragma once
// A unit whose orders act at once on its fire target (airfields, land forts, shipyards): an order
// message that reaches such a unit is handed to it after the unit's command part has taken it.
class SEntity;

class MOrderTargetReceiver {
public:
    virtual ~MOrderTargetReceiver() = default;
    // target: the entity the order names, null without one or when it is gone.
    virtual void ExecuteOrder(const char* orderName, SEntity* target) = 0;
};
