// Copying script tables into property trees.
#include "core/DebugLog.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "script/proptree/PropText.h"
#include "script/proptree/PropTree.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The key as Lua writes it, without converting it in its slot (which would break the walk).
bool KeyText(const cScriptValue& key, std::string& text) {
    if (key.IsString()) {
        text = key.ToString();
        return true;
    }
    if (!key.IsNumber()) return false;
    char buffer[64];
    std::snprintf(buffer, sizeof(buffer), LUA_NUMBER_FMT, lua_tonumber(key.Context()->State(), key.StackIndex()));
    text = buffer;
    return true;
}

} // namespace

bool CPropTree::LoadScriptTable(const cScriptValue& table) {
    std::vector<const void*> path;
    return LoadScriptTableLevel(table, path);
}

bool CPropTree::LoadScriptTableLevel(const cScriptValue& table, std::vector<const void*>& path) {
    bool complete = true;
    path.push_back(table.ToPointer());
    cScriptValue key, value;
    for (bool more = table.First(key, value); more; more = table.Next(key, value)) {
        std::string name;
        if (!KeyText(key, name)) continue;
        RemoveProperty(name.c_str());
        if (value.IsTable()) {
            if (path.size() >= static_cast<size_t>(kMaxPropBlockDepth) ||
                std::find(path.begin(), path.end(), value.ToPointer()) != path.end()) {
                DebugPrintf("CPropTree::LoadScriptTable: table %s nested too deep or inside itself", name.c_str());
                complete = false;
                continue;
            }
            auto subtree = std::make_unique<CPropTree>();
            CPropTree* added = subtree.get();
            SetTree(name.c_str(), std::move(subtree));
            complete = added->LoadScriptTableLevel(value, path) && complete;
        } else if (value.IsInteger()) {
            SetInt(name.c_str(), value.ToInt());
        } else if (value.IsBool()) {
            SetBool(name.c_str(), value.ToBool());
        } else if (value.IsNumber()) {
            SetFloat(name.c_str(), value.ToFloat());
        } else if (value.IsString()) {
            SetString(name.c_str(), value.ToString());
        }
    }
    path.pop_back();
    return complete;
}
