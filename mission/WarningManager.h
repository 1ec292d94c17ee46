#pragma once
// Minimal: only the skip-movie function name; it lacks the events, the listeners, the warnings
// and the per-frame check of the skip action that calls the named function.
//
// The event and warning manager of a mission (GetWarningManager).
#include "core/Singleton.h"
#include "core/String.h"

class WarningManager : public cSingleton<WarningManager> {
public:
    WarningManager() = default;
    ~WarningManager() override = default;

    // The script function that skipping the running movie calls once (empty: nothing to skip).
    cString skipMovieFunction;
};

WarningManager* GetWarningManager();
