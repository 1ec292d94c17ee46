#include "bindings/BindingFrame.h"

#include "script/ScriptArgList.h"
#include "script/ScriptArgReaders.h"
#include "script/ScriptState.h"
#include "world/OrderTarget.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityScriptIds.h"

#include <lua.hpp>

#include <cstdlib>

namespace {

// The entity id that an "ID" field holds: decimal text or a number; -1 for anything else.
int32_t IdOf(const cScriptValue& id) {
    int32_t whole = 0;
    if (id.IsNumber()) return id.GetWholeNumber(whole) ? whole : -1;
    if (!id.IsString()) return -1;
    const char* text = id.ToString();
    if (!text || !*text) return -1;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == 0 && value >= 0 && value < 0x10000 ? static_cast<int32_t>(value) : -1;
}

} // namespace

cBindingFrame::cBindingFrame(lua_State* state, const char* functionName)
    : name(functionName), frame((context.Attach(state), &context)) {}

float cBindingFrame::Number(int32_t n) const {
    return frame.At(n).ToFloat();
}

int32_t cBindingFrame::Integer(int32_t n) const {
    return frame.At(n).ToInt();
}

bool cBindingFrame::Bool(int32_t n) const {
    return frame.At(n).ToBool();
}

const char* cBindingFrame::Text(int32_t n) const {
    return frame.At(n).ToString();
}

cString cBindingFrame::String(int32_t n) const {
    const char* text = Text(n);
    return cString(text ? text : "");
}

void cBindingFrame::CopyArguments(int32_t first, cScriptValueArray& out) const {
    out.Clear();
    if (first < 0 || Count() <= first) return;
    // Tables deeper than this are cut off: a callback's values are small, and a table that holds
    // itself would otherwise be copied without end.
    constexpr int32_t kDepth = 4;
    cScriptState stack(State());
    cScriptArgList list(&stack);
    list.ReadRange(first + 1, Count(), kDepth);
    out = list.Values();
}

SEntity* cBindingFrame::LiveEntityOf(const cScriptValue& table) {
    if (!table.IsTable()) return nullptr;
    SEntity* entity = GetScriptEntity(table);
    if (!entity) return nullptr;
    const int32_t id = IdOf(table.Field("ID"));
    return id > 0 && EntityFromGameId(id) == entity ? entity : nullptr;
}

SEntity* cBindingFrame::OptionalEntity(int32_t n) const {
    return LiveEntityOf(frame.At(n));
}

SEntity* cBindingFrame::Entity(int32_t n) {
    SEntity* entity = OptionalEntity(n);
    if (!entity) Fail(n);
    return entity;
}

cVector3 cBindingFrame::Vector(int32_t n) {
    const cScriptValue value = frame.At(n);
    if (!value.IsTable()) {
        Fail(n);
        return cVector3{};
    }
    return GetScriptVector(value);
}

void cBindingFrame::Target(int32_t n, OrderTarget& target) {
    target = OrderTarget{};
    const cScriptValue value = frame.At(n);
    if (!value.IsTable()) {
        Fail(n);
        return;
    }
    if (value.Field("ID").IsNil()) {
        target.hasPoint = true;
        target.point = GetScriptVector(value);
        return;
    }
    target.entity = LiveEntityOf(value);
    target.hasEntity = target.entity != nullptr;
    target.entityId = target.entity ? target.entity->Id() : 0;
}

void cBindingFrame::EntityList(int32_t n, std::vector<SEntity*>& entities) {
    const cScriptValue table = frame.At(n);
    if (!table.IsTable()) {
        Fail(n);
        return;
    }
    cScriptValue key, element;
    for (bool more = table.First(key, element); more; more = table.Next(key, element))
        entities.push_back(LiveEntityOf(element));
}

int32_t cBindingFrame::Fail(int32_t n) {
    if (failedArgument < 0) failedArgument = n;
    return 0;
}

void cBindingFrame::PushEntity(SEntity* entity) {
    lua_State* state = context.State();
    const uint16_t id = entity ? entity->Id() : 0;
    if (id == 0 || !lua_checkstack(state, 3)) {
        frame.PushNil();
        return;
    }
    lua_getfield(state, LUA_GLOBALSINDEX, "thisTable");
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        lua_pushnil(state);
        return;
    }
    char key[8];
    int32_t length = 0;
    char digits[8];
    for (uint32_t rest = id; rest != 0; rest /= 10)
        digits[length++] = static_cast<char>('0' + rest % 10);
    for (int32_t i = 0; i < length; ++i)
        key[i] = digits[length - 1 - i];
    lua_pushlstring(state, key, static_cast<size_t>(length));
    lua_rawget(state, -2);
    lua_remove(state, -2);
}

void cBindingFrame::PushVector(const cVector3& v) {
    lua_State* state = context.State();
    if (!lua_checkstack(state, 3)) return;
    lua_createtable(state, 0, 3);
    lua_pushnumber(state, v.x);
    lua_setfield(state, -2, "x");
    lua_pushnumber(state, v.y);
    lua_setfield(state, -2, "y");
    lua_pushnumber(state, v.z);
    lua_setfield(state, -2, "z");
}

int RunBinding(lua_State* state, const char* name, BindingBody body) {
    int32_t results = 0;
    int32_t failed = -1;
    {
        cBindingFrame frame(state, name);
        results = body(frame);
        failed = frame.FailedArgument();
        if (failed >= 0) lua_settop(state, frame.Count());
    }
    if (failed >= 0) return luaL_error(state, "%s failed: argument %d", name, failed + 1);
    return results;
}
