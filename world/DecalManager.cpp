#include "world/DecalManager.h"

#include <algorithm>

cDecalManager::~cDecalManager() = default;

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
