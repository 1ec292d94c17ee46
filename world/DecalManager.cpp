#include "world/DecalManager.h"

#include "script/ScriptContext.h"

#include <algorithm>

cDecalManager::cDecalManager() {
    LoadClasses();
}

cDecalManager::~cDecalManager() = default;

void cDecalManager::LoadClasses() {
    // The table needs no file or system access: the libraries of plain data only.
    constexpr int32_t kMask = kScriptLibBase | kScriptLibTable | kScriptLibString | kScriptLibMath;
    cScriptContext context;
    if (!context.Open(kMask, kDataScriptLimits)) return;
    context.RunFile(cString(kFileName), false);
    const cScriptValue table = context.Globals().Field("Decals");
    cScriptValue key;
    cScriptValue value;
    for (bool more = table.First(key, value); more; more = table.Next(key, value)) {
        if (!key.IsString()) continue;
        classes.push_back(std::make_unique<cDecalClass>(cString(key.ToString()), value));
    }
}

int32_t cDecalManager::FindClass(const cString& name) const {
    for (size_t i = 0; i < classes.size(); ++i)
        if (classes[i]->name.EqualsNoCaseStr(name)) return static_cast<int32_t>(i);
    return -1;
}

cDecalList* cDecalManager::CreateList() {
    auto* list = new cDecalList;
    lists.push_back(list);
    return list;
}

void cDecalManager::RemoveList(cDecalList* list) {
    if (!list) return;
    auto found = std::find(lists.begin(), lists.end(), list);
    if (found != lists.end()) {
        *found = lists.back();
        lists.pop_back();
    }
    list->Release();
}
