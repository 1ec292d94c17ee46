#pragma once
// Minimal: only the orders that scripts set and read; the hangar, the slots, the stock and the
// launches are not there yet.
//
// A unit that keeps and launches planes: airfields and carriers.
#include "units/Vehicle.h"

#include <cstdint>

class MAirBase : public MVehicle {
public:
    using MVehicle::MVehicle;

    // The air base of the entity, or null when it is none.
    static MAirBase* FromEntity(SEntity* entity) { return dynamic_cast<MAirBase*>(entity); }

    // Stores orders that differ from the stored ones and posts them to every machine; the orders
    // already stored post nothing.
    void SetOrders(bool first, bool second, int32_t value);
    bool FirstOrder() const { return firstOrder; }
    bool SecondOrder() const { return secondOrder; }
    int32_t OrderValue() const { return orderValue; }

private:
    bool firstOrder = false;
    bool secondOrder = false;
    int32_t orderValue = 0;
};
