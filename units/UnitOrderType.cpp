#include "units/UnitOrderType.h"

#include "units/OrderPrototypeList.h"
#include "units/Vehicle.h"
#include "world/entity/Entity.h"

#include <iterator>
#include <list>

namespace {

// Counts every prototype ever made, so numbers stay unique for the life of the program.
int32_t g_lastOrderId = 0;

// Only networked units (vehicles, squadrons, bases) are offered orders.
constexpr int32_t kNetworkedUnitType = EntityType::kNetEntity;

// The list's reorder by sort keys: from each entry, the chain of later entries whose keys rise by
// exactly one leads to a pick; the pick moves right after the entry and the entry to the end.
void SortBySortKey(std::list<UnitOrderType*>& list) {
    auto compare = [](const UnitOrderType* a, const UnitOrderType* b) { return a->GetSortKey() - b->GetSortKey(); };
    auto current = list.begin();
    // Every entry moves to the end at most once per pass; the bound keeps a pathological key set finite.
    for (size_t steps = 0; current != list.end() && steps < 2 * list.size() + 2; ++steps) {
        auto pick = current;
        for (auto later = std::next(pick); later != list.end(); ++later)
            if (compare(*pick, *later) == -1) pick = later;
        if (pick == current) {
            ++current;
            continue;
        }
        list.splice(std::next(current), list, pick);
        auto next = std::next(pick);
        list.splice(list.end(), list, current);
        current = next;
    }
}

bool Accepts(SEntity* unit, const char* name, const UnitOrderType::AcceptsFn& accepts) {
    if (accepts) return accepts(name);
    const auto* vehicle = dynamic_cast<const MVehicle*>(unit);
    return vehicle && vehicle->AcceptsOrder(name, nullptr);
}

} // namespace

UnitOrderKinds g_orderKinds;

UnitOrderType::UnitOrderType() : id(++g_lastOrderId) {
    GetOrderPrototypeList().Append(this);
}

UnitOrderType::UnitOrderType(const char* name, int32_t category, bool needsTarget, int32_t sortKey)
    : id(++g_lastOrderId), name(name), category(category), needsTarget(needsTarget), sortKey(sortKey) {
    GetOrderPrototypeList().Append(this);
}

UnitOrderType::~UnitOrderType() {
    GetOrderPrototypeList().Remove(this);
}

UnitOrderType* UnitOrderType::FindById(int32_t id) {
    for (UnitOrderType* prototype : GetOrderPrototypeList().Items())
        if (prototype->Id() == id) return prototype;
    return nullptr;
}

void UnitOrderType::ListAccepted(SEntity* unit, int32_t category, std::vector<UnitOrderType*>& out,
                                 const AcceptsFn& accepts) {
    out.clear();
    if (!unit || !unit->IsType(kNetworkedUnitType)) return;
    std::list<UnitOrderType*> accepted;
    for (UnitOrderType* prototype : GetOrderPrototypeList().Items())
        if (prototype->GetCategory() == category && Accepts(unit, prototype->GetName(), accepts))
            accepted.push_back(prototype);
    SortBySortKey(accepted);
    out.assign(accepted.begin(), accepted.end());
}
