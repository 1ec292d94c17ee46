#include "script/ScriptArg.h"

#include "script/ScriptCore.h"
#include "script/ScriptEntityCallbacks.h"
#include "script/ScriptState.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

cString FormatFloat(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", static_cast<double>(value));
    return cString(buffer);
}

void PushKey(lua_State* state, const cScriptKey& key) {
    if (key.kind == cScriptKey::kKindString) {
        lua_pushlstring(state, key.text.CStr(), static_cast<size_t>(key.text.Length()));
    } else {
        lua_pushnumber(state, key.number);
    }
}

} // namespace

cScriptKey cScriptKey::FromInt(int32_t value) {
    cScriptKey key;
    key.kind = kKindInteger;
    key.number = value;
    return key;
}

cScriptKey cScriptKey::FromString(const cString& text) {
    cScriptKey key;
    key.kind = kKindString;
    key.text = text;
    return key;
}

cString cScriptKey::GetText() const {
    return kind == kKindString ? text : cString::FromInt(number);
}

bool cScriptKey::operator<(const cScriptKey& other) const {
    if (kind != other.kind) return kind == kKindInteger;
    if (kind == kKindInteger) return number < other.number;
    return std::strcmp(text.CStr(), other.text.CStr()) < 0;
}

cScriptArg::cScriptArg(const cScriptArg& other) {
    *this = other;
}

cScriptArg::~cScriptArg() = default;

cScriptArg& cScriptArg::operator=(const cScriptArg& other) {
    if (this == &other) return *this;
    switch (other.type) {
    case kTypeString:
        SetString(other.text);
        break;
    case kTypeMap:
        SetMap(*other.map);
        break;
    default:
        Clear();
        type = other.type;
        pointer = nullptr;
        // The union's widest member carries every other kind along.
        std::memcpy(static_cast<void*>(&pointer), static_cast<const void*>(&other.pointer), sizeof pointer);
        break;
    }
    return *this;
}

cScriptArg cScriptArg::FromNumber(float value) {
    cScriptArg arg;
    arg.SetNumber(value);
    return arg;
}

cScriptArg cScriptArg::FromNumber(int32_t value) {
    cScriptArg arg;
    arg.SetNumberFromInt(value);
    return arg;
}

cScriptArg cScriptArg::FromBool(bool value) {
    cScriptArg arg;
    arg.SetBool(value);
    return arg;
}

cScriptArg cScriptArg::FromString(const cString& text) {
    cScriptArg arg;
    arg.SetString(text);
    return arg;
}

cScriptArg cScriptArg::FromEntity(void* entity) {
    cScriptArg arg;
    arg.SetEntity(entity);
    return arg;
}

cScriptArg cScriptArg::FromEntityId(uint16_t id) {
    cScriptArg arg;
    arg.SetEntityId(id);
    return arg;
}

cScriptArg cScriptArg::FromPointer(void* pointer) {
    cScriptArg arg;
    arg.SetPointer(pointer);
    return arg;
}

cScriptArg cScriptArg::FromMap(const cScriptMap& map) {
    cScriptArg arg;
    arg.SetMap(map);
    return arg;
}

cScriptArg cScriptArg::Nil() {
    cScriptArg arg;
    arg.SetNil();
    return arg;
}

void cScriptArg::Clear() {
    text.Release();
    map.reset();
    pointer = nullptr;
    type = kTypeUnset;
}

void cScriptArg::SetNumber(float value) {
    Clear();
    type = kTypeNumber;
    number = value;
}

void cScriptArg::SetNumberFromInt(int32_t value) {
    SetNumber(static_cast<float>(value));
}

void cScriptArg::SetBool(bool value) {
    Clear();
    type = kTypeBool;
    flag = value;
}

void cScriptArg::SetString(const cString& value) {
    // value may be this argument's own text (or lie inside its map): copy before releasing.
    cString copy(value);
    Clear();
    type = kTypeString;
    text = std::move(copy);
}

void cScriptArg::SetEntityId(uint16_t id) {
    Clear();
    type = kTypeEntity;
    entityId = id;
}

void cScriptArg::SetEntity(void* entity) {
    SetEntityId(static_cast<uint16_t>(ScriptEntityId(entity)));
}

void cScriptArg::SetPointer(void* value) {
    Clear();
    type = kTypePointer;
    pointer = value;
}

void cScriptArg::SetMap(const cScriptMap& value) {
    auto copy = std::make_unique<cScriptMap>(value);
    Clear();
    type = kTypeMap;
    map = std::move(copy);
}

void cScriptArg::SetNil() {
    Clear();
    type = kTypeNil;
}

void cScriptArg::Push(const cScriptState& state) const {
    lua_State* lua = state.Get();
    switch (type) {
    case kTypeNumber:
        lua_pushnumber(lua, number);
        break;
    case kTypeString:
        lua_pushlstring(lua, text.CStr(), static_cast<size_t>(text.Length()));
        break;
    case kTypeBool:
        lua_pushboolean(lua, flag);
        break;
    case kTypeEntity: {
        if (entityId == 0 || !lua_checkstack(lua, 3)) {
            lua_pushnil(lua);
            break;
        }
        // The id's decimal text is the entity's key (to_chars: events push several a call).
        char key[16];
        const auto written = std::to_chars(key, key + sizeof key, static_cast<int32_t>(entityId));
        lua_pushstring(lua, "thisTable");
        ScriptGetTable(lua, LUA_GLOBALSINDEX);
        lua_pushlstring(lua, key, static_cast<size_t>(written.ptr - key));
        ScriptGetTable(lua, -2);
        lua_remove(lua, -2);
        break;
    }
    case kTypePointer:
        lua_pushlightuserdata(lua, pointer);
        break;
    case kTypeMap:
        lua_newtable(lua);
        FillTable(state, *map);
        break;
    default:
        lua_pushnil(lua);
        break;
    }
}

void cScriptArg::FillTable(const cScriptState& state, const cScriptMap& entries) {
    lua_State* lua = state.Get();
    if (!lua_checkstack(lua, 4)) return;
    for (const auto& [key, value] : entries) {
        switch (value.type) {
        case kTypeNumber:
            PushKey(lua, key);
            lua_pushnumber(lua, value.number);
            lua_settable(lua, -3);
            break;
        case kTypeString:
            PushKey(lua, key);
            lua_pushlstring(lua, value.text.CStr(), static_cast<size_t>(value.text.Length()));
            lua_settable(lua, -3);
            break;
        case kTypeMap:
            // The sub-table under the key, made when the field is still nil.
            PushKey(lua, key);
            lua_rawget(lua, -2);
            if (!lua_istable(lua, -1)) {
                lua_pop(lua, 1);
                lua_newtable(lua);
                PushKey(lua, key);
                lua_pushvalue(lua, -2);
                lua_rawset(lua, -4);
            }
            FillTable(state, *value.map);
            lua_pop(lua, 1);
            break;
        default:
            break;
        }
    }
}

cString cScriptArg::GetText() const {
    switch (type) {
    case kTypeNumber:
        return FormatFloat(number);
    case kTypeString:
        return cString("\"").Concat(text).Concat("\"");
    case kTypeMap:
        return cString("{Map}");
    default:
        return cString();
    }
}

void cScriptArg::AppendText(cString& out) const {
    switch (type) {
    case kTypeNumber:
        out.Append(FormatFloat(number));
        break;
    case kTypeString:
        out.Append("\"");
        out.Append(text);
        out.Append("\"");
        break;
    case kTypePointer:
        out.Append(" <C Ptr>");
        break;
    case kTypeMap:
        out.Append("{");
        for (const auto& [key, value] : *map) {
            out.Append(key.GetText());
            out.Append("=");
            value.AppendText(out);
            out.Append(";");
        }
        out.Append("}");
        break;
    case kTypeNil:
        out.Append("<NIL>");
        break;
    default:
        break;
    }
}
