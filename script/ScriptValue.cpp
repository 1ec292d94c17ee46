#include "script/ScriptValue.h"

#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "script/ScriptContext.h"
#include "script/ScriptCore.h"
#include "script/ScriptEntityCallbacks.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <lua.hpp>

namespace {

// Whether a path part reads as an integer the way atoi reads it: a non-zero value, or "0".
bool ReadsAsInteger(const char* part, size_t length, int32_t& value) {
    const cString text = cString(part).Mid(0, static_cast<int32_t>(length));
    value = std::atoi(text.CStr());
    return value != 0 || std::strcmp(text.CStr(), "0") == 0;
}

// Pushes the key of a typed access; false, with nothing pushed, for an unknown key kind.
bool PushKey(lua_State* state, cPropertyKey key) {
    switch (key.kind) {
    case kKeyName:
        lua_pushstring(state, key.name ? key.name : "");
        return true;
    case kKeyIndex:
        lua_pushnumber(state, key.index);
        return true;
    case kKeyFloatIndex:
        lua_pushnumber(state, TruncateToInt32(key.floatIndex));
        return true;
    default:
        return false;
    }
}

void PushTextOrNil(lua_State* state, const char* text) {
    if (text) {
        lua_pushstring(state, text);
    } else {
        lua_pushnil(state);
    }
}

void PushString(lua_State* state, const cString& text) {
    lua_pushlstring(state, text.CStr(), static_cast<size_t>(text.Length()));
}

// Pushes a new table holding count floats at the indices 1 to count.
void PushFloatTable(lua_State* state, const float* values, int32_t count) {
    lua_createtable(state, count, 0);
    for (int32_t i = 0; i < count; ++i) {
        lua_pushnumber(state, values ? values[i] : 0.0f);
        lua_rawseti(state, -2, i + 1);
    }
}

} // namespace

cScriptValue::cScriptValue(cScriptContext* context, int32_t kind, int32_t index, bool tracked)
    : context(context), kind(kind), index(index) {
    if (kind == kKindFrame) frameBase = context && context->State() ? context->GetTop() : 0;
    if (tracked && kind == kKindSlot && context) context->Track(*this, context->SlotBase() + index);
}

cScriptValue::cScriptValue(const cScriptValue& other)
    : frameBase(other.frameBase), context(other.context), kind(other.kind), index(other.index) {
    if (other.tracked) context->Track(*this, other.slot);
}

cScriptValue& cScriptValue::operator=(const cScriptValue& other) {
    if (this == &other) return *this;
    // Releasing may remove a slot below other's and so move other down: copy it afterwards.
    const bool shareSlot = other.tracked;
    if (shareSlot) {
        cScriptValue keep(other);
        Release();
        context = keep.context;
        kind = keep.kind;
        index = keep.index;
        frameBase = keep.frameBase;
        context->Track(*this, keep.slot);
        return *this;
    }
    Release();
    context = other.context;
    kind = other.kind;
    index = other.index;
    frameBase = other.frameBase;
    return *this;
}

void cScriptValue::Release(bool removeSlot) {
    if (kind == kKindEmpty) return;
    if (tracked) context->Untrack(*this, removeSlot);
    kind = kKindEmpty;
    index = -1;
    frameBase = 0;
}

lua_State* cScriptValue::State() const {
    return context ? context->State() : nullptr;
}

int32_t cScriptValue::TableIndex() const {
    switch (kind) {
    case kKindSlot:
        return index;
    case kKindGlobals:
    case kKindFrame:
        return LUA_GLOBALSINDEX;
    default:
        return 0;
    }
}

void cScriptValue::BecomeSlot(cScriptContext* owner, int32_t slotIndex) {
    Release();
    context = owner;
    kind = kKindSlot;
    index = slotIndex;
    frameBase = 0;
    owner->Track(*this, owner->SlotBase() + slotIndex);
}

int32_t cScriptValue::GetType() const {
    lua_State* state = State();
    if (!state || kind == kKindEmpty) return LUA_TNONE;
    if (kind != kKindSlot) return LUA_TTABLE;
    return lua_type(state, index);
}

bool cScriptValue::IsInteger() const {
    if (!IsNumber()) return false;
    const float value = static_cast<float>(lua_tonumber(State(), index));
    return value == std::trunc(value);
}

bool ToWholeNumber(double value, int32_t& out) {
    if (value != std::floor(value) || value < INT32_MIN || value > INT32_MAX) return false;
    out = static_cast<int32_t>(value);
    return true;
}

bool cScriptValue::GetWholeNumber(int32_t& out) const {
    return IsNumber() && ToWholeNumber(lua_tonumber(State(), index), out);
}

bool cScriptValue::Equals(const char* text) const {
    if (!text || !IsString()) return false;
    size_t length = 0;
    const char* own = lua_tolstring(State(), index, &length);
    return length == std::strlen(text) && std::memcmp(own, text, length) == 0;
}

bool cScriptValue::ToBool() const {
    const int32_t at = TableIndex();
    return at != 0 && State() && lua_toboolean(State(), at) != 0;
}

float cScriptValue::ToFloat() const {
    const int32_t at = TableIndex();
    return at != 0 && State() ? static_cast<float>(lua_tonumber(State(), at)) : 0.0f;
}

int32_t cScriptValue::ToInt() const {
    return TruncateToInt32(ToFloat());
}

const char* cScriptValue::ToString() const {
    const int32_t at = TableIndex();
    return at != 0 && State() ? lua_tostring(State(), at) : nullptr;
}

void* cScriptValue::ToUserdata() const {
    const int32_t at = TableIndex();
    return at != 0 && State() ? lua_touserdata(State(), at) : nullptr;
}

const void* cScriptValue::ToPointer() const {
    const int32_t at = TableIndex();
    return at != 0 && State() ? lua_topointer(State(), at) : nullptr;
}

bool cScriptValue::ToBoolOr(bool defaultValue) const {
    return kind == kKindSlot && IsBool() ? ToBool() : defaultValue;
}

float cScriptValue::ToFloatOr(float defaultValue) const {
    return kind == kKindSlot && IsNumber() ? ToFloat() : defaultValue;
}

int32_t cScriptValue::ToIntOr(int32_t defaultValue) const {
    return kind == kKindSlot && IsNumber() ? ToInt() : defaultValue;
}

void cScriptValue::ToStringOr(cString& out, const char* defaultText) const {
    out.AssignText(kind == kKindSlot && IsString() ? lua_tostring(State(), index) : defaultText);
}

cScriptValue cScriptValue::Index(int32_t n) const {
    if (kind == kKindFrame) return cScriptValue(context, kKindSlot, index + n, false);
    lua_State* state = State();
    if (kind == kKindEmpty || !state || !lua_checkstack(state, 3)) return {};
    lua_pushnumber(state, n);
    ScriptGetTable(state, TableIndex());
    cScriptValue element;
    element.BecomeSlot(context, lua_gettop(state));
    return element;
}

cScriptValue cScriptValue::FieldOf(const char* name, size_t length) const {
    lua_State* state = State();
    if (kind == kKindEmpty || !state || !lua_checkstack(state, 3)) return {};
    lua_pushlstring(state, name, length);
    ScriptGetTable(state, TableIndex());
    cScriptValue field;
    field.BecomeSlot(context, lua_gettop(state));
    return field;
}

cScriptValue cScriptValue::Field(cScriptName name) const {
    return FieldOf(name.text, std::strlen(name.text));
}

bool cScriptValue::First(cScriptValue& key, cScriptValue& value) const {
    value.Release();
    key.Release();
    lua_State* state = State();
    if (!state || !IsTable() || !lua_checkstack(state, 2)) return false;
    lua_pushnil(state);
    if (lua_next(state, TableIndex()) == 0) return false;
    const int32_t top = lua_gettop(state);
    key.BecomeSlot(context, top - 1);
    value.BecomeSlot(context, top);
    return true;
}

bool cScriptValue::Next(cScriptValue& key, cScriptValue& value) const {
    value.Release();
    lua_State* state = State();
    if (key.kind != kKindSlot || !state || !IsTable() || !lua_checkstack(state, 2)) {
        key.Release();
        return false;
    }
    // lua_next takes the key from the top: when the key's slot is the top and no other handle
    // holds it, it is handed over; otherwise a copy goes on top.
    if (key.index == lua_gettop(state) && !context->IsShared(key)) {
        key.Release(false);
    } else {
        lua_pushvalue(state, key.index);
        key.Release();
    }
    if (lua_next(state, TableIndex()) == 0) return false;
    const int32_t top = lua_gettop(state);
    key.BecomeSlot(context, top - 1);
    value.BecomeSlot(context, top);
    return true;
}

void cScriptValue::Push() const {
    lua_State* state = State();
    if (!state || !lua_checkstack(state, 1)) return;
    if (kind == kKindEmpty) {
        lua_pushnil(state);
    } else {
        lua_pushvalue(state, TableIndex());
    }
}

float cScriptValue::ElementFloat(int32_t n) const {
    const cScriptValue element = Index(n);
    return element.ToFloat();
}

void cScriptValue::GetVector2(float out[2]) const {
    out[0] = ElementFloat(1);
    out[1] = ElementFloat(2);
}

cVector3 cScriptValue::GetVector3() const {
    return {ElementFloat(1), ElementFloat(2), ElementFloat(3)};
}

cVector4 cScriptValue::GetVector4() const {
    return {ElementFloat(1), ElementFloat(2), ElementFloat(3), ElementFloat(4)};
}

cVector3 cScriptValue::GetVector3Or(const cVector3& defaultValue) const {
    if (kind == kKindEmpty || (kind == kKindSlot && !IsTable())) return defaultValue;
    return GetVector3();
}

cVector4 cScriptValue::GetVector4Or(const cVector4& defaultValue) const {
    if (kind == kKindEmpty || (kind == kKindSlot && !IsTable())) return defaultValue;
    if (!Index(5).IsNil()) return defaultValue;
    return GetVector4();
}

uint32_t cScriptValue::GetColor() const {
    uint32_t channel[4];
    for (int32_t i = 0; i < 4; ++i) {
        const cScriptValue element = Index(i + 1);
        channel[i] = static_cast<uint32_t>(element.ToInt()) & 0xFFu;
    }
    return channel[3] << 24 | channel[0] << 16 | channel[1] << 8 | channel[2];
}

void cScriptValue::FieldPath(cScriptValue& out, const char* path, bool& found) const {
    out = *this;
    found = true;
    const char* part = path ? path : "";
    while (*part) {
        const char* dot = std::strchr(part, '.');
        const size_t length = dot ? static_cast<size_t>(dot - part) : std::strlen(part);
        if (length == 0 || (dot && dot[1] == '\0')) {
            found = false;
            return;
        }
        if (out.IsInvalid() || (out.kind == kKindSlot && !out.IsTable())) {
            found = false;
        } else {
            cScriptValue next = out.FieldOf(part, length);
            int32_t element = 0;
            if (next.IsNil() && ReadsAsInteger(part, length, element)) next = out.Index(element);
            out = next;
        }
        if (!dot) break;
        part = dot + 1;
    }
}

bool cScriptValue::BeginStore(lua_State*& state, int32_t& target) const {
    state = State();
    target = TableIndex();
    return state && target != 0 && lua_checkstack(state, 3);
}

template <class PushValue> void cScriptValue::StoreIndex(int32_t n, PushValue pushValue) const {
    lua_State* state;
    int32_t target;
    if (!BeginStore(state, target)) return;
    lua_pushnumber(state, n);
    pushValue(state);
    ScriptSetTable(state, target);
}

template <class PushValue> void cScriptValue::StoreField(const char* name, PushValue pushValue) const {
    lua_State* state;
    int32_t target;
    if (!BeginStore(state, target)) return;
    lua_pushstring(state, name);
    pushValue(state);
    ScriptSetTable(state, target);
}

void cScriptValue::SetIndexNil(int32_t n) const {
    StoreIndex(n, [](lua_State* state) { lua_pushnil(state); });
}

void cScriptValue::SetIndexBool(int32_t n, bool value) const {
    StoreIndex(n, [&](lua_State* state) { lua_pushboolean(state, value); });
}

void cScriptValue::SetIndexFloat(int32_t n, float value) const {
    StoreIndex(n, [&](lua_State* state) { lua_pushnumber(state, value); });
}

void cScriptValue::SetIndexInt(int32_t n, int32_t value) const {
    StoreIndex(n, [&](lua_State* state) { lua_pushnumber(state, value); });
}

void cScriptValue::SetIndexPointer(int32_t n, void* value) const {
    StoreIndex(n, [&](lua_State* state) { lua_pushlightuserdata(state, value); });
}

void cScriptValue::SetIndexNewTable(int32_t n) const {
    StoreIndex(n, [](lua_State* state) { lua_newtable(state); });
}

void cScriptValue::SetIndexValue(int32_t n, const cScriptValue& value) const {
    StoreIndex(n, [&](lua_State*) { value.Push(); });
}

void cScriptValue::SetIndexText(int32_t n, const char* text) const {
    StoreIndex(n, [&](lua_State* state) { PushTextOrNil(state, text); });
}

void cScriptValue::SetIndexString(int32_t n, const cString& text) const {
    StoreIndex(n, [&](lua_State* state) { PushString(state, text); });
}

void cScriptValue::SetFieldNil(cScriptName name) const {
    StoreField(name.text, [](lua_State* state) { lua_pushnil(state); });
}

void cScriptValue::SetFieldBool(cScriptName name, bool value) const {
    StoreField(name.text, [&](lua_State* state) { lua_pushboolean(state, value); });
}

void cScriptValue::SetFieldFloat(cScriptName name, float value) const {
    StoreField(name.text, [&](lua_State* state) { lua_pushnumber(state, value); });
}

void cScriptValue::SetFieldInt(cScriptName name, int32_t value) const {
    StoreField(name.text, [&](lua_State* state) { lua_pushnumber(state, value); });
}

void cScriptValue::SetFieldPointer(cScriptName name, void* value) const {
    StoreField(name.text, [&](lua_State* state) { lua_pushlightuserdata(state, value); });
}

void cScriptValue::SetFieldNewTable(cScriptName name) const {
    StoreField(name.text, [](lua_State* state) { lua_newtable(state); });
}

void cScriptValue::SetFieldValue(cScriptName name, const cScriptValue& value) const {
    StoreField(name.text, [&](lua_State*) { value.Push(); });
}

void cScriptValue::SetFieldText(cScriptName name, const char* text) const {
    StoreField(name.text, [&](lua_State* state) { PushTextOrNil(state, text); });
}

void cScriptValue::SetFieldString(cScriptName name, const cString& text) const {
    StoreField(name.text, [&](lua_State* state) { PushString(state, text); });
}

cScriptValue cScriptValue::GetChild(cPropertyKey key) const {
    switch (key.kind) {
    case kKeyName:
        return Field(key.name);
    case kKeyIndex:
        return Index(key.index);
    case kKeyFloatIndex:
        return Index(TruncateToInt32(key.floatIndex));
    default:
        return {};
    }
}

void cScriptValue::NewTableAt(cPropertyKey key) const {
    lua_State* state;
    int32_t target;
    if (!BeginStore(state, target) || !PushKey(state, key)) return;
    lua_newtable(state);
    ScriptSetTable(state, target);
}

void cScriptValue::SetTyped(cPropertyKey key, const cTypedValue& value) const {
    lua_State* state;
    int32_t target;
    if (value.type < kTypeString || value.type >= kTypeCount || value.type == kTypeNone) return;
    if (!BeginStore(state, target) || !lua_checkstack(state, 4) || !PushKey(state, key)) return;
    const auto* floats = static_cast<const float*>(value.pointer);
    switch (value.type) {
    case kTypeString:
        PushTextOrNil(state, value.text);
        break;
    case kTypeInt:
        lua_pushnumber(state, value.intValue);
        break;
    case kTypeFloat:
        lua_pushnumber(state, value.floatValue);
        break;
    case kTypeBool:
        lua_pushboolean(state, value.boolValue);
        break;
    case kTypeEntity:
        lua_pushnumber(state, ScriptEntityId(value.entity));
        break;
    case kTypeVector3:
        PushFloatTable(state, floats, 3);
        break;
    case kTypeVector2:
        PushFloatTable(state, floats, 2);
        break;
    case kTypeVector4:
        PushFloatTable(state, floats, 4);
        break;
    case kTypeMatrix4:
        lua_createtable(state, 4, 0);
        for (int32_t row = 0; row < 4; ++row) {
            PushFloatTable(state, floats ? floats + row * 4 : nullptr, 4);
            lua_rawseti(state, -2, row + 1);
        }
        break;
    case kTypeIntAsText:
        lua_pushstring(state, cString::FromInt(value.intValue).CStr());
        break;
    }
    ScriptSetTable(state, target);
}

void cScriptValue::ReadInto(cTypedRef variable) const {
    if (!variable.pointer) return;
    switch (variable.type) {
    case kTypeString:
        *static_cast<cString*>(variable.pointer) = kind == kKindSlot ? ScriptValueText(State(), index) : cString();
        break;
    case kTypeInt:
        *static_cast<int32_t*>(variable.pointer) = ToInt();
        break;
    case kTypeFloat:
        *static_cast<float*>(variable.pointer) = ToFloat();
        break;
    case kTypeBool:
        *static_cast<bool*>(variable.pointer) = ToBool();
        break;
    case kTypeEntity:
        if (IsInteger()) {
            *static_cast<void**>(variable.pointer) = ScriptEntityById(ToInt());
        } else if (IsTable()) {
            *static_cast<void**>(variable.pointer) = ScriptEntityByTable(*this);
        }
        break;
    case kTypeVector3:
        *static_cast<cVector3*>(variable.pointer) = GetVector3();
        break;
    case kTypeVector2:
        GetVector2(static_cast<float*>(variable.pointer));
        break;
    case kTypeVector4:
        *static_cast<cVector4*>(variable.pointer) = GetVector4();
        break;
    case kTypeMatrix4: {
        auto* matrix = static_cast<cMatrix4*>(variable.pointer);
        for (int32_t row = 0; row < 4; ++row) {
            const cScriptValue rowValue = Index(row + 1);
            for (int32_t column = 0; column < 4; ++column)
                matrix->m[row][column] = rowValue.ElementFloat(column + 1);
        }
        break;
    }
    case kTypeIntAsText:
        *static_cast<int32_t*>(variable.pointer) =
            kind == kKindSlot ? std::atoi(ScriptValueText(State(), index).CStr()) : 0;
        break;
    default:
        break;
    }
}
