// A script function that orders targets by their distance from a unit. It stands in no row of the
// function table, so scripts cannot call it by name.
#include "bindings/BindingFrame.h"
#include "script/ScriptArgReaders.h"
#include "world/entity/Entity.h"

#include <lua.hpp>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

struct sRanked {
    int32_t position; // in the scratch list, from 1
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
    // The values wait in a scratch list on the stack while they are ranked; the iteration's own
    // slots are gone once it ends, so the answer can take the scratch list's place.
    lua_State* state = f.State();
    if (!lua_checkstack(state, 4)) return 0;
    lua_newtable(state);
    const int scratch = lua_gettop(state);
    std::vector<sRanked> ranked;
    cScriptValue key, value;
    for (bool more = targets.First(key, value); more; more = targets.Next(key, value)) {
        ranked.push_back({static_cast<int32_t>(ranked.size()) + 1, DistanceSquared(value, from)});
        value.Push();
        lua_rawseti(state, scratch, ranked.back().position);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const sRanked& a, const sRanked& b) { return a.distanceSquared < b.distanceSquared; });
    lua_createtable(state, static_cast<int>(ranked.size()), 0);
    int index = 0;
    for (const sRanked& entry : ranked) {
        lua_rawgeti(state, scratch, entry.position);
        lua_rawseti(state, -2, ++index);
    }
    lua_remove(state, scratch);
    return 1;
}
