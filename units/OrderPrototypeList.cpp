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
