#pragma once
// Minimal: only the skip-movie function name, the switch that silences it and its queue of
// warning texts; it lacks the events, the listeners, the delivery of the queued warnings and the
// per-frame check of the skip action that calls the named function.
//
// The event and warning manager of a mission (GetWarningManager).
#include "core/Singleton.h"
#include "core/String.h"

#include <vector>

class WarningManager : public cSingleton<WarningManager> {
public:
    WarningManager() = default;
    ~WarningManager() override = default;

    // Queues a warning for the player; nothing while the manager is disabled.
    void QueueWarning(const cString& text) {
        if (!disabled) queue.push_back(text);
    }
    // Drops every warning not yet shown.
    void ClearQueue() { queue.clear(); }
    const std::vector<cString>& Queue() const { return queue; }

    // The script function that skipping the running movie calls once (empty: nothing to skip).
    cString skipMovieFunction;
    // While set the manager reports nothing (the game is over).
    bool disabled = false;

private:
    std::vector<cString> queue;
};

WarningManager* GetWarningManager();
