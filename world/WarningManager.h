#pragma once
// Minimal: only the skip-movie function name, the switch that silences it, its queue of warning
// texts and the script listeners; of the events only the hit-point event matches listeners (the
// units' events of the other 22 are kept in a short log, but no listener hears them yet; the
// squadron's "ammoType" event carries no armament number yet); it
// lacks the delivery of the queued warnings and the per-frame check of the skip action that calls
// the named function.
//
// The event and warning manager of a mission (GetWarningManager).
#include "core/Singleton.h"
#include "core/String.h"
#include "core/StringNoCaseMap.h"

#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

class SEntity;
class cScriptValue;

// A script's listener of an event: the name of the function to call and, for "hpEvent", what it
// listens for: the entities (their 16-bit ids; none for every entity), the reasons ("damage",
// "repair"; none for both) and the hit-point fraction whose crossing fires it.
struct LuaListener {
    cString callback;
    std::set<uint16_t> entities;
    std::set<cString, StringLessNoCase> reasons;
    float hp = 0.0f;
};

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

// One unit event as raised: its name ("leak", "fire", "repair", "failure", "kill", "exitzone",
// "stock", the submarine's "submarineairlow", "submarineaircritical", "submarinedepthdamage"), the
// unit, a name (the failure's) and the number the event carries (amount, priority, duration, the
// exit value, the stock left), with the class index of a stock event.
struct UnitEventRecord {
    cString event;
    const SEntity* unit = nullptr;
    cString name;
    float value = 0.0f;
    int32_t classIndex = -1;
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

    // The units' events; each is kept in the log (nothing while the manager is disabled).
    void OnLeak(const SEntity* unit, float amount) { LogUnitEvent("leak", unit, nullptr, amount); }
    void OnFire(const SEntity* unit, float amount) { LogUnitEvent("fire", unit, nullptr, amount); }
    void OnRepair(const SEntity* unit, int32_t priority) {
        LogUnitEvent("repair", unit, nullptr, static_cast<float>(priority));
    }
    void OnFailure(const SEntity* unit, const char* failure, float duration) {
        LogUnitEvent("failure", unit, failure, duration);
    }
    void OnKill(const SEntity* unit) { LogUnitEvent("kill", unit, nullptr, 0.0f); }
    void OnExitZone(const SEntity* unit, int32_t value) {
        LogUnitEvent("exitzone", unit, nullptr, static_cast<float>(value));
    }
    void OnStock(const SEntity* unit, int32_t classIndex, int32_t left) {
        LogUnitEvent("stock", unit, nullptr, static_cast<float>(left), classIndex);
    }
    // A plane of the squadron dropped its ordnance: the squadron's armament may have changed.
    void OnAmmoType(const SEntity* squadron) {
        if (squadron) LogUnitEvent("ammoType", squadron, nullptr, 0.0f);
    }
    // An event that names only the unit (the submarine's warnings).
    void OnUnitEvent(const char* event, const SEntity* unit) { LogUnitEvent(event, unit, nullptr, 0.0f); }
    // The last events, oldest first.
    static constexpr size_t kUnitEventLog = 64;
    const std::vector<UnitEventRecord>& UnitEvents() const { return unitEvents; }
    // How many events of the name were raised for the unit (null: any unit) among those kept.
    int32_t CountUnitEvents(const char* event, const SEntity* unit) const;

    // Queues a warning for the player; nothing while the manager is disabled.
    void QueueWarning(const cString& text) {
        if (!disabled) queue.push_back(text);
    }
    // Drops every warning not yet shown.
    void ClearQueue() { queue.clear(); }
    const std::vector<cString>& Queue() const { return queue; }

    // The 23 events scripts may listen to, compared without case.
    static bool IsEventName(const cString& eventName);
    // Registers the listener under the event (both names without case), replacing one of the same
    // name there; it reads "callback" and, for "hpEvent", the sets "entity" (entity tables or ids)
    // and "reason" (texts) and the number "hp" from the table. False, with nothing registered, for
    // an event name that is none of the 23.
    bool AddListener(const cString& eventName, const cString& listenerName, const cScriptValue& table);
    // Removes the listener; nothing when there is none.
    void RemoveListener(const cString& eventName, const cString& listenerName);
    bool IsListenerActive(const cString& eventName, const cString& listenerName) const;

    // The script event "hpEvent" of a change of an entity's hit points; only an entity at the top
    // of the world or on a landscape raises it. Answers the callbacks of the listeners that match,
    // in ascending listener-name order: those of the entity (or of every entity) and the reason
    // whose hp lies strictly between the two fractions, below the old one for damage and above it
    // for repair. The entity's id is the one its script table goes by.
    std::vector<cString> RaiseHpEvent(const SEntity* entity, uint16_t entityId, const char* kind, float oldFraction,
                                      float newFraction);
    const HpEventRecord& LastHpEvent() const { return lastHpEvent; }
    int32_t HpEventCount() const { return hpEventCount; }

    // The script function that skipping the running movie calls once (empty: nothing to skip).
    cString skipMovieFunction;
    // While set the manager reports nothing (the game is over).
    bool disabled = false;

private:
    mutable std::recursive_mutex listenerLock;
    cStringNoCaseMap<cStringNoCaseMap<LuaListener>> luaListeners;
    CommandEventRecord lastCommandEvent;
    int32_t commandEventCount = 0;
    const SEntity* lastTargetEventTarget = nullptr;
    int32_t targetEventCount = 0;
    std::vector<cString> queue;
    HpEventRecord lastHpEvent;
    int32_t hpEventCount = 0;
    std::vector<UnitEventRecord> unitEvents;

    void LogUnitEvent(const char* event, const SEntity* unit, const char* name, float value, int32_t classIndex = -1);
};

WarningManager* GetWarningManager();
