#include "script/ScriptWatchList.h"

#include "core/text/TextHelpers.h"

#include <algorithm>

void ScriptWatchList::Remove(const char* name) {
    if (!name) return;
    names.erase(std::remove_if(names.begin(), names.end(),
                               [name](const cString& entry) { return StrCmpNoCaseNull(entry.CStr(), name) == 0; }),
                names.end());
}

void ScriptWatchList::Add(const char* name) {
    if (!name) return;
    Remove(name);
    names.emplace_back(name);
}
