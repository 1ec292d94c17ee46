// A script function that orders targets by their distance from a unit. It stands in no row of the
// function table, so scripts cannot call it; the game keeps it for the tools that register it.
#include "bindings/BindingFrame.h"
#include "script/ScriptArgReaders.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

struct sRanked {
    cScriptValue value;
    float distanceSquared;
};

// A vector table gives its point, an entity its world position. A value that is neither (a removed
// unit, a number) has no place and goes last, so the list still holds every value given.
float DistanceSquared(const cScriptValue& value, const cVector3& from) {
    cVector3 at;
    if (value.IsTable() && value.Field("ID").IsNil()) {
        at = GetScriptVector(value);
    } else if (SEntity* entity = cBindingFrame::LiveEntityOf(value)) {
        at = entity->GetWorldPosition();
    } else {
        return std::numeric_limits<float>::infinity();
    }
    const cVector3 d = at - from;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

} // namespace

SCRIPT_BINDING(SortByDistance) {
    SEntity* unit = f.Entity(0);
    const cScriptValue targets = f.At(1);
    if (!targets.IsTable()) f.Fail(1);
    if (f.Failed()) return 0;
    const cVector3 from = unit->GetWorldPosition();
    std::vector<sRanked> ranked;
    cScriptValue key, value;
    for (bool more = targets.First(key, value); more; more = targets.Next(key, value))
        ranked.push_back({value, DistanceSquared(value, from)});
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const sRanked& a, const sRanked& b) { return a.distanceSquared < b.distanceSquared; });
    cScriptValue list = f.NewTable();
    int32_t index = 0;
    for (const sRanked& entry : ranked)
        list.SetIndexValue(++index, entry.value);
    return f.Results();
}
