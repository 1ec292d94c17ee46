#pragma once
// The end of a test that made the process's warning manager: the manager leaves the singleton
// registry and is deleted, and the unit information it read goes, so that the next test in the
// process starts without either.
#include "core/SingletonRegistry.h"
#include "world/WarningManager.h"

inline void DeleteWarningManager(WarningManager* manager) {
    cSingletonRegistry* registry = FindSingletonRegistry();
    if (registry && registry->Contains(manager)) {
        registry->Remove(manager);
        delete manager;
    }
    SetWarningUnitInfo(nullptr);
}
