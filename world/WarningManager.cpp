#include "world/WarningManager.h"

#include "core/DebugLog.h"
#include "script/ScriptEntityCallbacks.h"
#include "script/ScriptValue.h"
#include "world/entity/Entity.h"

#include <cmath>

namespace {

// In the order the listener kinds are looked up.
constexpr const char* kEventNames[] = {"recon",     "kill",     "hit",          "exitzone",   "input",    "surrender",
                                       "failure",   "leak",     "fire",         "repair",     "zone",     "command",
                                       "target",    "ammoType", "stock",        "gui",        "generate", "player",
                                       "musicOver", "chat",     "entityKilled", "shipLanded", "hpEvent"};
// A script's value list holds at most this many values.
constexpr int32_t kMaxListedValues = 250;

// The low 16 bits of a number read as an integer (0 for one that is not finite).
uint16_t LowBitsOf(float value) {
    if (!std::isfinite(value)) return 0;
    const double whole = std::trunc(static_cast<double>(value));
    const double wrapped = std::fmod(whole, 65536.0);
    return static_cast<uint16_t>(static_cast<int32_t>(wrapped < 0.0 ? wrapped + 65536.0 : wrapped));
}

// An entity's table gives the entity's id, anything else its number's low 16 bits.
uint16_t EntityIdOf(const cScriptValue& value) {
    if (value.IsTable()) {
        if (void* entity = ScriptEntityByTable(value)) return static_cast<uint16_t>(ScriptEntityId(entity));
        return LowBitsOf(value.Field("ID").ToFloat());
    }
    return LowBitsOf(value.ToFloat());
}

// Calls add for each value of the sub-table under the key (at most kMaxListedValues).
template <class Add> void ForEachListed(const cScriptValue& table, const char* key, Add add) {
    const cScriptValue list = table.Field(key);
    if (!list.IsTable()) return;
    cScriptValue k, v;
    int32_t count = 0;
    for (bool more = list.First(k, v); more && count < kMaxListedValues; more = list.Next(k, v), ++count)
        add(v);
}

LuaListener ReadListener(const cString& eventName, const cScriptValue& table) {
    LuaListener listener;
    if (!table.IsTable()) return listener;
    const cScriptValue callback = table.Field("callback");
    if (callback.IsString()) listener.callback = cString(callback.ToString());
    if (!eventName.EqualsNoCase("hpEvent")) return listener;
    ForEachListed(table, "entity", [&listener](const cScriptValue& v) { listener.entities.insert(EntityIdOf(v)); });
    ForEachListed(table, "reason", [&listener](const cScriptValue& v) {
        if (v.IsString()) listener.reasons.insert(cString(v.ToString()));
    });
    listener.hp = table.Field("hp").ToFloatOr(0.0f);
    return listener;
}

// Whether the threshold lies strictly between the fractions, on the side the reason goes.
bool CrossesThreshold(const cString& reason, float hp, float before, float after) {
    if (reason.EqualsNoCase("damage")) return before > hp && hp > after;
    if (reason.EqualsNoCase("repair")) return before < hp && hp < after;
    return false;
}

} // namespace

WarningManager* GetWarningManager() {
    return WarningManager::GetOrCreate();
}

void WarningManager::OnCommand(const SEntity* unit, uint16_t targetId, const char* order, const char* status) {
    if (disabled) return;
    lastCommandEvent = {unit, targetId, cString(order ? order : ""), cString(status ? status : "")};
    ++commandEventCount;
}

void WarningManager::OnTarget(const SEntity* unit, const SEntity* target) {
    if (disabled) return;
    lastTargetEventTarget = target;
    ++targetEventCount;
}

bool WarningManager::IsEventName(const cString& eventName) {
    for (const char* name : kEventNames)
        if (eventName.EqualsNoCase(name)) return true;
    return false;
}

bool WarningManager::AddListener(const cString& eventName, const cString& listenerName, const cScriptValue& table) {
    if (!IsEventName(eventName)) {
        DebugPrintf("AddListener: no event is called \"%s\"", eventName.CStr());
        return false;
    }
    std::lock_guard<std::recursive_mutex> guard(listenerLock);
    luaListeners[eventName][listenerName] = ReadListener(eventName, table);
    return true;
}

void WarningManager::RemoveListener(const cString& eventName, const cString& listenerName) {
    std::lock_guard<std::recursive_mutex> guard(listenerLock);
    auto event = luaListeners.find(eventName);
    if (event != luaListeners.end()) event->second.erase(listenerName);
}

bool WarningManager::IsListenerActive(const cString& eventName, const cString& listenerName) const {
    std::lock_guard<std::recursive_mutex> guard(listenerLock);
    auto event = luaListeners.find(eventName);
    return event != luaListeners.end() && event->second.count(listenerName) != 0;
}

std::vector<cString> WarningManager::RaiseHpEvent(const SEntity* entity, uint16_t entityId, const char* kind,
                                                  float oldFraction, float newFraction) {
    std::vector<cString> callbacks;
    // A part of a unit (a gun, a building of a fort) reports nothing of its own.
    if (entity && entity->parent && entity->parent->TypeCode() != EntityType::kLandscape) return callbacks;
    const cString reason(kind ? kind : "");
    lastHpEvent = {entity, reason, oldFraction, newFraction};
    ++hpEventCount;
    DebugPrintf("hpEvent %s %s %.3f -> %.3f", entity ? entity->GetName() : "", reason.CStr(), oldFraction, newFraction);
    std::lock_guard<std::recursive_mutex> guard(listenerLock);
    auto event = luaListeners.find(cString("hpEvent"));
    if (event == luaListeners.end()) return callbacks;
    for (const auto& [name, listener] : event->second) {
        if (!listener.entities.empty() && listener.entities.count(entityId) == 0) continue;
        if (!listener.reasons.empty() && listener.reasons.count(reason) == 0) continue;
        if (!CrossesThreshold(reason, listener.hp, oldFraction, newFraction)) continue;
        callbacks.push_back(listener.callback);
    }
    return callbacks;
}

void WarningManager::LogUnitEvent(const char* event, const SEntity* unit, const char* name, float value,
                                  int32_t classIndex) {
    if (disabled) return;
    if (unitEvents.size() >= kUnitEventLog) unitEvents.erase(unitEvents.begin());
    unitEvents.push_back({cString(event ? event : ""), unit, cString(name ? name : ""), value, classIndex});
}

int32_t WarningManager::CountUnitEvents(const char* event, const SEntity* unit) const {
    int32_t count = 0;
    for (const UnitEventRecord& record : unitEvents)
        if ((!unit || record.unit == unit) && record.event.EqualsNoCase(event ? event : "")) ++count;
    return count;
}
