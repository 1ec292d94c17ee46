#include "script/SaveTree.h"

#include "script/ScriptEntityCallbacks.h"
#include "script/ScriptFunctionNames.h"
#include "script/ScriptValue.h"

extern "C" {
#include <lua.h>
}

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// A table key the walks follow: a string or a number.
struct sKey {
    bool isString = false;
    std::string text;
    lua_Number number = 0;
};

using tKeys = std::vector<sKey>;

// Keys sorted by kind: strings, numbers without fraction (within 32 bits), other numbers.
struct sKeyLists {
    tKeys strings;
    tKeys integers;
    tKeys others;

    void Add(lua_State* L, int keyIndex) {
        sKey key;
        if (lua_type(L, keyIndex) == LUA_TSTRING) {
            size_t length = 0;
            const char* text = lua_tolstring(L, keyIndex, &length);
            key.isString = true;
            key.text.assign(text, length);
            strings.push_back(std::move(key));
            return;
        }
        if (lua_type(L, keyIndex) != LUA_TNUMBER) return;
        key.number = lua_tonumber(L, keyIndex);
        (IsIntegral(key.number) ? integers : others).push_back(std::move(key));
    }
    template <class Step> void ForEach(Step step) const {
        for (const tKeys* list : {&strings, &integers, &others})
            for (const sKey& key : *list)
                step(key);
    }
    static bool IsIntegral(lua_Number n) {
        int32_t whole = 0;
        return ToWholeNumber(n, whole);
    }
};

sKey NameKey(const char* name) {
    sKey key;
    key.isString = true;
    key.text = name;
    return key;
}

void PushKey(lua_State* L, const sKey& key) {
    if (key.isString)
        lua_pushlstring(L, key.text.data(), key.text.size());
    else
        lua_pushnumber(L, key.number);
}

// The path segment of a key: "|name", "|#3" or "|#2.500000".
std::string Segment(const sKey& key) {
    if (key.isString) return "|" + key.text;
    char digits[400];
    if (int32_t whole = 0; ToWholeNumber(key.number, whole))
        std::snprintf(digits, sizeof digits, "|#%d", whole);
    else
        std::snprintf(digits, sizeof digits, "|#%f", static_cast<double>(key.number));
    return digits;
}

// Pushes table[key] (raw) for the table at the absolute index.
void GetChild(lua_State* L, int table, const sKey& key) {
    PushKey(L, key);
    lua_rawget(L, table);
}

// table[key] = the value on top (popped).
void SetChild(lua_State* L, int table, const sKey& key) {
    PushKey(L, key);
    lua_insert(L, -2);
    lua_rawset(L, table);
}

void SetChildText(lua_State* L, int table, const sKey& key, const std::string& text) {
    lua_pushlstring(L, text.data(), text.size());
    SetChild(L, table, key);
}

bool HasField(lua_State* L, int table, const char* name) {
    lua_pushstring(L, name);
    lua_rawget(L, table);
    const bool has = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return has;
}

void SetFieldText(lua_State* L, int table, const char* name, const std::string& text) {
    lua_pushstring(L, name);
    lua_pushlstring(L, text.data(), text.size());
    lua_rawset(L, table);
}

void ClearField(lua_State* L, int table, const char* name) {
    lua_pushstring(L, name);
    lua_pushnil(L);
    lua_rawset(L, table);
}

bool SameNoCase(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

bool IsExcluded(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* excluded : names)
        if (SameNoCase(name, excluded)) return true;
    return false;
}

// The string keys of the globals whose values are tables, and (when strings is given) those whose
// values are strings, in traversal order.
void CollectGlobals(lua_State* L, std::vector<std::string>& tables, std::vector<std::string>* strings) {
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING) {
            if (lua_istable(L, -1))
                tables.emplace_back(lua_tostring(L, -2));
            else if (strings && lua_type(L, -1) == LUA_TSTRING)
                strings->emplace_back(lua_tostring(L, -2));
        }
        lua_pop(L, 1);
    }
}

void MarkPaths(lua_State* L, int parent, const sKey& key, const std::string& parentPath, int32_t depth) {
    if (depth >= SaveTree::kMaxDepth || !lua_checkstack(L, 8)) return;
    GetChild(L, parent, key);
    const int table = lua_gettop(L);
    if (!lua_istable(L, table) || HasField(L, table, SaveTree::kPathMark)) {
        lua_pop(L, 1);
        return;
    }
    const std::string path = parentPath + Segment(key);
    SetFieldText(L, table, SaveTree::kPathMark, path);
    sKeyLists children;
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        if (lua_istable(L, -1)) children.Add(L, -2);
        lua_pop(L, 1);
    }
    children.ForEach([&](const sKey& child) { MarkPaths(L, table, child, path, depth + 1); });
    lua_pop(L, 1);
}

void Encode(lua_State* L, int parent, const sKey& key, const std::string& parentPath, bool forced, int32_t depth) {
    if (depth >= SaveTree::kMaxDepth || !lua_checkstack(L, 8)) return;
    GetChild(L, parent, key);
    const int table = lua_gettop(L);
    if (!lua_istable(L, table)) {
        lua_pop(L, 1);
        return;
    }
    if (!forced) {
        lua_pushstring(L, SaveTree::kPathMark);
        lua_rawget(L, table);
        if (!lua_isnil(L, -1)) {
            size_t length = 0;
            const char* mark = lua_tolstring(L, -1, &length);
            std::string reference = "_t_";
            if (mark) reference.append(mark, length);
            lua_pop(L, 2);
            SetChildText(L, parent, key, reference);
            return;
        }
        lua_pop(L, 1);
    }
    const std::string path = parentPath + Segment(key);
    SetFieldText(L, table, SaveTree::kPathMark, path);

    // Collected first and changed afterwards, so that the traversal stays valid.
    sKeyLists tables, pointers, functions;
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        switch (lua_type(L, -1)) {
        case LUA_TTABLE:
            tables.Add(L, -2);
            break;
        case LUA_TLIGHTUSERDATA:
            pointers.Add(L, -2);
            break;
        case LUA_TFUNCTION:
            functions.Add(L, -2);
            break;
        default:
            break;
        }
        lua_pop(L, 1);
    }
    tables.ForEach([&](const sKey& child) { Encode(L, table, child, path, false, depth + 1); });
    pointers.ForEach([&](const sKey& child) {
        GetChild(L, table, child);
        void* pointer = lua_touserdata(L, -1);
        lua_pop(L, 1);
        const std::string text =
            pointer ? "_p_" + std::to_string(static_cast<uint16_t>(ScriptEntityId(pointer))) : std::string("_p_x");
        SetChildText(L, table, child, text);
    });
    cScriptFunctionNames* names = GetScriptFunctionNames();
    functions.ForEach([&](const sKey& child) {
        GetChild(L, table, child);
        const void* identity = lua_topointer(L, -1);
        lua_pop(L, 1);
        std::string text = "_f_";
        if (names) text += names->Find(identity).CStr();
        SetChildText(L, table, child, text);
    });
    lua_pop(L, 1);
}

// Removes the mark field from the table on top (popped) and from every table below it that still
// carries the mark; with onlyMarked, a table without the mark is not entered at all. The pending
// tables wait in a work table, so depth and breadth cost no native or Lua stack.
void ClearMarks(lua_State* L, const char* mark, bool onlyMarked) {
    const int root = lua_gettop(L);
    if (!lua_istable(L, root)) {
        lua_pop(L, 1);
        return;
    }
    if (!onlyMarked) {
        lua_pushstring(L, mark);
        lua_pushboolean(L, 1);
        lua_rawset(L, root);
    }
    lua_createtable(L, 16, 0);
    const int work = lua_gettop(L);
    lua_pushvalue(L, root);
    lua_rawseti(L, work, 1);
    int32_t pending = 1;
    while (pending > 0) {
        lua_rawgeti(L, work, pending);
        lua_pushnil(L);
        lua_rawseti(L, work, pending);
        --pending;
        const int table = lua_gettop(L);
        if (HasField(L, table, mark)) {
            ClearField(L, table, mark);
            lua_pushnil(L);
            while (lua_next(L, table) != 0) {
                const int keyType = lua_type(L, -2);
                if (lua_istable(L, -1) && (keyType == LUA_TSTRING || keyType == LUA_TNUMBER) &&
                    HasField(L, lua_gettop(L), mark)) {
                    lua_rawseti(L, work, ++pending);
                } else {
                    lua_pop(L, 1);
                }
            }
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
}

bool PrefixIs(const char* text, const char* prefix) {
    return strncasecmp(text, prefix, 3) == 0;
}

// Pushes the table a "_t_" path names, or nil when a step finds no table.
void ResolveTablePath(lua_State* L, const char* rest, size_t length) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    size_t at = 0;
    while (at < length) {
        if (!lua_istable(L, -1)) break;
        // The segment runs from the leading separator to the next one.
        size_t end = at + 1;
        while (end < length && rest[end] != '|')
            ++end;
        const size_t start = at + 1;
        if (start < end && rest[start] == '#') {
            const std::string number(rest + start + 1, end - start - 1);
            char* stop = nullptr;
            const double value = std::strtod(number.c_str(), &stop);
            lua_pushnumber(L, std::isfinite(value) ? value : 0.0);
        } else {
            lua_pushlstring(L, rest + (start < end ? start : end), start < end ? end - start : 0);
        }
        lua_rawget(L, -2);
        lua_remove(L, -2);
        at = end;
    }
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        lua_pushnil(L);
    }
}

// Pushes the value a marker text stands for; false (nothing pushed) for a text that is no marker.
bool ResolveMarker(lua_State* L, const char* text, size_t length) {
    if (length < 3) return false;
    const char* rest = text + 3;
    const size_t restLength = length - 3;
    if (PrefixIs(text, "_t_")) {
        ResolveTablePath(L, rest, restLength);
        return true;
    }
    if (PrefixIs(text, "_f_")) {
        lua_pushlstring(L, rest, restLength);
        lua_rawget(L, LUA_GLOBALSINDEX);
        if (!lua_isfunction(L, -1)) {
            lua_pop(L, 1);
            lua_pushnil(L);
        }
        return true;
    }
    if (PrefixIs(text, "_p_")) {
        if (restLength == 1 && (rest[0] == 'x' || rest[0] == 'X')) {
            lua_pushlightuserdata(L, nullptr);
            return true;
        }
        const std::string digits(rest, restLength);
        const long id = std::strtol(digits.c_str(), nullptr, 10);
        lua_pushlightuserdata(L, ScriptEntityById(static_cast<uint16_t>(id)));
        return true;
    }
    return false;
}

void RestoreValue(lua_State* L, int parent, const sKey& key) {
    GetChild(L, parent, key);
    if (lua_type(L, -1) != LUA_TSTRING) {
        lua_pop(L, 1);
        return;
    }
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    const std::string copy(text, length);
    lua_pop(L, 1);
    if (ResolveMarker(L, copy.data(), copy.size())) SetChild(L, parent, key);
}

void RestoreTable(lua_State* L, int parent, const sKey& key, int32_t depth) {
    if (depth >= SaveTree::kMaxDepth || !lua_checkstack(L, 8)) return;
    GetChild(L, parent, key);
    const int table = lua_gettop(L);
    if (!lua_istable(L, table) || HasField(L, table, SaveTree::kRestoredMark)) {
        lua_pop(L, 1);
        return;
    }
    lua_pushstring(L, SaveTree::kRestoredMark);
    lua_pushboolean(L, 1);
    lua_rawset(L, table);
    sKeyLists tables, strings;
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
        if (lua_istable(L, -1))
            tables.Add(L, -2);
        else if (lua_type(L, -1) == LUA_TSTRING)
            strings.Add(L, -2);
        lua_pop(L, 1);
    }
    tables.ForEach([&](const sKey& child) { RestoreTable(L, table, child, depth + 1); });
    strings.ForEach([&](const sKey& child) { RestoreValue(L, table, child); });
    lua_pop(L, 1);
}

void PushGlobal(lua_State* L, const std::string& name) {
    lua_pushlstring(L, name.data(), name.size());
    lua_rawget(L, LUA_GLOBALSINDEX);
}

} // namespace

namespace SaveTree {

void CollectFunctionNames(lua_State* L) {
    cScriptFunctionNames* names = GetScriptFunctionNames();
    if (!names || !L) return;
    names->Clear();
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
        if (lua_isfunction(L, -1) && lua_type(L, -2) == LUA_TSTRING)
            names->Set(lua_topointer(L, -1), cString(lua_tostring(L, -2)));
        lua_pop(L, 1);
    }
}

void Prepare(lua_State* L) {
    if (!L || !lua_checkstack(L, 16)) return;
    const int top = lua_gettop(L);
    lua_pushstring(L, "");
    lua_setfield(L, LUA_GLOBALSINDEX, kPathMark);

    std::vector<std::string> globalTables;
    CollectGlobals(L, globalTables, nullptr);
    for (const std::string& name : globalTables)
        if (!IsExcluded(name, {"thisTable", "recon", "_G", "Mission", "MissionGlobals", "MessageSender"}))
            MarkPaths(L, LUA_GLOBALSINDEX, NameKey(name.c_str()), "", 0);

    // Entity tables are marked before any mission table is walked, so that a reference to one
    // from anywhere becomes a reference to its place under thisTable.
    PushGlobal(L, "thisTable");
    if (lua_istable(L, -1)) {
        const int entities = lua_gettop(L);
        const std::string entitiesPath = "|thisTable";
        SetFieldText(L, entities, kPathMark, entitiesPath);
        sKeyLists keys;
        lua_pushnil(L);
        while (lua_next(L, entities) != 0) {
            if (lua_istable(L, -1)) keys.Add(L, -2);
            lua_pop(L, 1);
        }
        keys.ForEach([&](const sKey& key) {
            GetChild(L, entities, key);
            SetFieldText(L, lua_gettop(L), kPathMark, entitiesPath + Segment(key));
            lua_pop(L, 1);
        });
        keys.ForEach([&](const sKey& key) { Encode(L, entities, key, entitiesPath, true, 1); });
    }
    lua_pop(L, 1);

    for (const char* name : {"Mission", "MissionGlobals", "MessageSender"})
        Encode(L, LUA_GLOBALSINDEX, NameKey(name), "", false, 0);

    for (const std::string& name : globalTables) {
        if (IsExcluded(name, {"recon", "_G"})) continue;
        PushGlobal(L, name);
        ClearMarks(L, kPathMark, false);
    }
    lua_settop(L, top);
}

void Restore(lua_State* L) {
    if (!L || !lua_checkstack(L, 16)) return;
    const int top = lua_gettop(L);
    lua_pushstring(L, "");
    lua_setfield(L, LUA_GLOBALSINDEX, kPathMark);

    std::vector<std::string> globalTables, globalStrings;
    CollectGlobals(L, globalTables, &globalStrings);
    for (const std::string& name : globalTables)
        if (!IsExcluded(name, {"recon", "_G", "_savedata"}))
            RestoreTable(L, LUA_GLOBALSINDEX, NameKey(name.c_str()), 0);
    for (const std::string& name : globalStrings)
        RestoreValue(L, LUA_GLOBALSINDEX, NameKey(name.c_str()));
    for (const std::string& name : globalTables) {
        if (IsExcluded(name, {"recon", "_G", "_savedata"})) continue;
        PushGlobal(L, name);
        ClearMarks(L, kRestoredMark, true);
    }
    lua_settop(L, top);
}

} // namespace SaveTree
