#pragma once
// Minimal: the list in registration order with its append and removal; it lacks SortByKey.
//
// The one global list of order prototypes, through which orders are found by name or number.
#include <cstdint>
#include <list>

class UnitOrderType;

class OrderPrototypeList {
public:
    // Appends the prototype at the end and returns it.
    UnitOrderType* Append(UnitOrderType* prototype);
    // Takes out the first node that holds the prototype.
    void Remove(UnitOrderType* prototype);

    int32_t Count() const { return static_cast<int32_t>(items.size()); }
    const std::list<UnitOrderType*>& Items() const { return items; }

private:
    std::list<UnitOrderType*> items;
};

// The global list; it exists before the first prototype is made and outlives the last.
OrderPrototypeList& GetOrderPrototypeList();

// The first prototype of the global list whose name equals name without regard to case; null when
// none does.
UnitOrderType* FindOrderPrototype(const char* name);

// The prototype of that number in the global list; null when none has it. Orders that travel name
// their prototype (their issuer) by this number.
UnitOrderType* FindCommandIssuer(int32_t id);
// The issuer of orders that name none: one prototype made on first use that lives as long as the
// program.
UnitOrderType* GetDefaultCommandIssuer();
