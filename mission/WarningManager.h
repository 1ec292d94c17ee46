#pragma once
// Minimal: only the skip-movie function name, the switch that silences it and its queue of
// warning texts; the hit-point event is logged and kept, not yet delivered to scripts; it lacks the
// other events, the listeners, the delivery of the queued warnings and the per-frame check of the
// skip action that calls the named function.
//
// The event and warning manager of a mission (GetWarningManager).
#include "core/Singleton.h"
#include "core/String.h"

#include <cstdint>
#include <vector>

class SEntity;

// The last "hpEvent" raised: the entity, "damage" or "repair" and the hit-point fractions.
struct HpEventRecord {
    const SEntity* entity = nullptr;
    cString kind;
    float oldFraction = 0.0f;
    float newFraction = 0.0f;
};

// The last unit-command event: the unit, its target entity's id (0 for none), the order's name
// and the status ("start", "finished").
struct CommandEventRecord {
    const SEntity* unit = nullptr;
    uint16_t targetId = 0;
    cString order;
    cString status;
};

class WarningManager : public cSingleton<WarningManager> {
public:
    WarningManager() = default;
    ~WarningManager() override = default;

    // The unit-command event of an order that starts or finishes; kept, not yet delivered to
    // listeners. The order is given by its name (null for none).
    void OnCommand(const SEntity* unit, uint16_t targetId, const char* order, const char* status);
    // The target event: the unit's order now aims at the entity; kept like OnCommand.
    void OnTarget(const SEntity* unit, const SEntity* target);
    const CommandEventRecord& LastCommandEvent() const { return lastCommandEvent; }
    int32_t CommandEventCount() const { return commandEventCount; }
    const SEntity* LastTargetEventTarget() const { return lastTargetEventTarget; }
    int32_t TargetEventCount() const { return targetEventCount; }

    // Queues a warning for the player; nothing while the manager is disabled.
    void QueueWarning(const cString& text) {
        if (!disabled) queue.push_back(text);
    }
    // Drops every warning not yet shown.
    void ClearQueue() { queue.clear(); }
    const std::vector<cString>& Queue() const { return queue; }

    // The script event "hpEvent" of a change of an entity's hit points.
    void RaiseHpEvent(const SEntity* entity, const char* kind, float oldFraction, float newFraction);
    const HpEventRecord& LastHpEvent() const { return lastHpEvent; }
    int32_t HpEventCount() const { return hpEventCount; }

    // The script function that skipping the running movie calls once (empty: nothing to skip).
    cString skipMovieFunction;
    // While set the manager reports nothing (the game is over).
    bool disabled = false;

private:
    CommandEventRecord lastCommandEvent;
    int32_t commandEventCount = 0;
    const SEntity* lastTargetEventTarget = nullptr;
    int32_t targetEventCount = 0;
    std::vector<cString> queue;
    HpEventRecord lastHpEvent;
    int32_t hpEventCount = 0;
};

WarningManager* GetWarningManager();
