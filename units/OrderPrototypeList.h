#pragma once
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
    // A selection pass that moves a node forward when compare(best, node) is exactly -1: the best
    // of the nodes after the current one is moved right behind it, and the current node to the end.
    using Compare = int32_t (*)(const UnitOrderType* a, const UnitOrderType* b);
    void SortByKey(Compare compare);

    int32_t Count() const { return static_cast<int32_t>(items.size()); }
    const std::list<UnitOrderType*>& Items() const { return items; }

private:
    std::list<UnitOrderType*> items;
};

// The sort key of a minus that of b.
int32_t CompareOrderSortKeys(const UnitOrderType* a, const UnitOrderType* b);

// True for the attack categories 1 and 2.
bool IsAttackOrder(const UnitOrderType* prototype);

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
