#include "units/OrderPrototypeList.h"

#include "units/UnitOrderType.h"

#include <algorithm>
#include <strings.h>

UnitOrderType* OrderPrototypeList::Append(UnitOrderType* prototype) {
    items.push_back(prototype);
    return prototype;
}

void OrderPrototypeList::Remove(UnitOrderType* prototype) {
    auto found = std::find(items.begin(), items.end(), prototype);
    if (found != items.end()) items.erase(found);
}

void OrderPrototypeList::SortByKey(Compare compare) {
    if (!compare || items.empty()) return;
    auto current = items.begin();
    while (std::next(current) != items.end()) {
        auto best = current;
        for (auto walked = std::next(current); walked != items.end(); ++walked)
            if (compare(*best, *walked) == -1) best = walked;
        if (best == current) {
            ++current;
            continue;
        }
        // The best goes right behind the current node, the current node to the end.
        items.splice(std::next(current), items, best);
        items.splice(items.end(), items, current);
        current = std::next(best);
    }
}

int32_t CompareOrderSortKeys(const UnitOrderType* a, const UnitOrderType* b) {
    return a->GetSortKey() - b->GetSortKey();
}

bool IsAttackOrder(const UnitOrderType* prototype) {
    if (!prototype) return false;
    const int32_t category = prototype->GetCategory();
    return category == 1 || category == 2;
}

OrderPrototypeList& GetOrderPrototypeList() {
    // Made by the first prototype's constructor, so it is destroyed after the last prototype.
    static OrderPrototypeList list;
    return list;
}

UnitOrderType* FindOrderPrototype(const char* name) {
    if (!name) return nullptr;
    for (UnitOrderType* prototype : GetOrderPrototypeList().Items())
        if (strcasecmp(prototype->GetName(), name) == 0) return prototype;
    return nullptr;
}

UnitOrderType* FindCommandIssuer(int32_t id) {
    for (UnitOrderType* prototype : GetOrderPrototypeList().Items())
        if (prototype->Id() == id) return prototype;
    return nullptr;
}

UnitOrderType* GetDefaultCommandIssuer() {
    // Made after the list, so the list outlives it.
    GetOrderPrototypeList();
    static UnitOrderType issuer;
    return &issuer;
}
