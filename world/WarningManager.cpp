#include "world/WarningManager.h"

#include "core/DebugLog.h"
#include "media/InputActionMap.h"
#include "script/ScriptArg.h"
#include "script/ScriptHost.h"
#include "script/ScriptValue.h"
#include "script/ScriptValueArray.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/update/WorldClock.h"

#include <cstdio>
#include <string>

namespace {

// Hits of these weapon types strike once each (bombs, torpedoes, rockets, mines ...), so every
// one is handled; other hits of one attacker and weapon are spaced by kHitSpacing.
bool StrikesOnce(int32_t weaponType) {
    return (weaponType >= 8 && weaponType <= 15) || weaponType == 18 || weaponType == 19;
}
constexpr float kHitSpacing = 2.0f;
constexpr float kOnceSpacing = 0.0001f;

constexpr const char* kWeaponTypeNames[] = {"NONE",
                                            "BULLET",
                                            "MACHINEGUN",
                                            "AAMACHINEGUN",
                                            "ARTILLERY",
                                            "LIGHTARTILLERY",
                                            "MEDIUMARTILLERY",
                                            "HEAVYARTILLERY",
                                            "EXTRAPOLATED",
                                            "BOMB",
                                            "TORPEDO",
                                            "DEPTHCHARGE",
                                            "DUMMYTARGET",
                                            "DUMMYKAMIKAZEPLANE",
                                            "DUMMYSUBMARINE",
                                            "PARATROOPER",
                                            "FLAK",
                                            "KAMIKAZE",
                                            "ROCKET",
                                            "WATERMINE"};

const char* WeaponTypeName(int32_t type) {
    constexpr int32_t count = static_cast<int32_t>(sizeof(kWeaponTypeNames) / sizeof(kWeaponTypeNames[0]));
    return type >= 0 && type < count ? kWeaponTypeNames[type] : "NONE";
}

float Now() {
    return GetWorldClock().worldTime;
}

// A part of a unit (a gun, a building of a fort) raises no event of its own.
bool IsPartOfAUnit(const SEntity* entity) {
    return entity && entity->parent && entity->parent->TypeCode() != EntityType::kLandscape;
}

cScriptArg ScriptArgOf(const EventArg& argument) {
    switch (argument.kind) {
    case EventArg::kEntity: return cScriptArg::FromEntityId(argument.entityId);
    case EventArg::kInteger: return cScriptArg::FromNumber(argument.integer);
    case EventArg::kBoolean: return cScriptArg::FromBool(argument.boolean);
    case EventArg::kText: return cScriptArg::FromString(argument.text);
    case EventArg::kNumber: return cScriptArg::FromNumber(argument.number);
    }
    return cScriptArg::Nil();
}

} // namespace

WarningManager* GetWarningManager() {
    return WarningManager::GetOrCreate();
}

void WarningManager::LogEvent(LuaListener::Kind kind, const std::vector<EventArg>& arguments) {
    if (!HasDebugLogSink()) return;
    std::string line = "event ";
    line += LuaListener::KindName(kind);
    char number[32];
    for (const EventArg& argument : arguments) {
        line += ' ';
        switch (argument.kind) {
        case EventArg::kEntity:
            if (argument.entity) {
                line += argument.entity->GetName();
            } else if (argument.entityId != 0) {
                std::snprintf(number, sizeof number, "#%u", static_cast<unsigned>(argument.entityId));
                line += number;
            } else {
                line += '-';
            }
            break;
        case EventArg::kInteger:
            std::snprintf(number, sizeof number, "%d", argument.integer);
            line += number;
            break;
        case EventArg::kBoolean: line += argument.boolean ? "true" : "false"; break;
        case EventArg::kText: line += argument.text.Length() == 0 ? "\"\"" : argument.text.CStr(); break;
        case EventArg::kNumber:
            std::snprintf(number, sizeof number, "%.3f", static_cast<double>(argument.number));
            line += number;
            break;
        }
    }
    DebugPrintf("%s", line.c_str());
}

void WarningManager::CallListeners(const std::vector<cString>& callbacks, const std::vector<EventArg>& arguments) {
    if (callbacks.empty()) return;
    MScriptHost* host = GetGameFlow() ? GetGameFlow()->ScriptHost() : nullptr;
    // The argument list is built once, and only for an event that some listener heard.
    cScriptValueArray list;
    for (const EventArg& argument : arguments) list.Add(ScriptArgOf(argument));
    for (const cString& callback : callbacks) {
        DebugPrintf("listener %s", callback.CStr());
        if (host) host->Call(nullptr, callback, &list);
    }
}

void WarningManager::Fire(LuaListener::Kind kind, const std::vector<EventArg>& arguments) {
    suppressDefault = false;
    listenerCalled = false;
    LogEvent(kind, arguments);
    const cListenerMap& listeners = luaListeners[cString(LuaListener::KindName(kind))];
    if (listeners.empty()) return;
    // Every matching callback is collected before the first runs: a callback that adds or removes
    // listeners changes nothing in the event being raised.
    std::vector<cString> callbacks;
    CollectMatchingCallbacks(listeners, arguments, callbacks);
    if (callbacks.empty()) return;
    CallListeners(callbacks, arguments);
    listenerCalled = true;
}

void WarningManager::OnRecon(int32_t party, const SEntity* entity, int32_t oldLevel, int32_t newLevel) {
    if (disabled || !entity || !entity->CheckStateFlags()) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    Fire(LuaListener::kRecon,
         {EventArg::Entity(entity), EventArg::Integer(oldLevel), EventArg::Integer(newLevel), EventArg::Integer(party)});
}

void WarningManager::OnKill(const SEntity* unit, const SEntity* lastAttacker, int32_t lastAttackerSlot) {
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    LogUnitEvent("kill", unit, nullptr, 0.0f);
    Fire(LuaListener::kKill,
         {EventArg::Entity(unit), EventArg::Entity(lastAttacker), EventArg::Integer(lastAttackerSlot)});
}

void WarningManager::OnHit(const HitReport& hit) {
    if (disabled || !hit.victim) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    const float now = Now();
    float& until = hitEventTime[{hit.victim, hit.attacker, hit.weaponType}];
    if (until > now) return;
    until = now + (StrikesOnce(hit.weaponType) ? kOnceSpacing : kHitSpacing);
    Fire(LuaListener::kHit, {EventArg::Entity(hit.victim), EventArg::Entity(hit.targetDevice),
                             EventArg::Entity(hit.attacker), EventArg::Text(WeaponTypeName(hit.weaponType)),
                             EventArg::Integer(hit.attackerPlayerIndex), EventArg::Number(hit.damageCaused),
                             EventArg::Number(hit.fireCaused), EventArg::Number(hit.leakCaused)});
}

void WarningManager::OnExitZone(const SEntity* unit, bool exited) {
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    LogUnitEvent("exitzone", unit, nullptr, exited ? 1.0f : 0.0f);
    Fire(LuaListener::kExitZone, {EventArg::Entity(unit), EventArg::Boolean(exited)});
}

void WarningManager::OnSurrender(int32_t party) {
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    Fire(LuaListener::kSurrender, {EventArg::Integer(party)});
}

void WarningManager::OnFailure(const SEntity* unit, const char* failure, float duration) {
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    LogUnitEvent("failure", unit, failure, duration);
    Fire(LuaListener::kFailure, {EventArg::Entity(unit), EventArg::Text(failure), EventArg::Number(duration)});
}

void WarningManager::OnLeak(const SEntity* unit, float duration) {
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    LogUnitEvent("leak", unit, nullptr, duration);
    Fire(LuaListener::kLeak, {EventArg::Entity(unit), EventArg::Number(duration)});
}

void WarningManager::OnFire(const SEntity* unit, float duration) {
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    LogUnitEvent("fire", unit, nullptr, duration);
    Fire(LuaListener::kFire, {EventArg::Entity(unit), EventArg::Number(duration)});
}

void WarningManager::OnRepair(const SEntity* unit, int32_t repairSetting) {
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    LogUnitEvent("repair", unit, nullptr, static_cast<float>(repairSetting));
    Fire(LuaListener::kRepair, {EventArg::Entity(unit), EventArg::Integer(repairSetting)});
}

void WarningManager::OnCommand(const SEntity* unit, const SEntity* target, const char* order, const char* status) {
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    const uint16_t targetId = target ? static_cast<uint16_t>(target->Id()) : 0;
    lastCommandEvent = {unit, targetId, cString(order ? order : ""), cString(status ? status : "")};
    ++commandEventCount;
    Fire(LuaListener::kCommand,
         {EventArg::Entity(unit), EventArg::Entity(target), EventArg::Text(order), EventArg::Text(status)});
}

void WarningManager::OnTarget(const SEntity* unit, const SEntity* target) {
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    lastTargetEventTarget = target;
    ++targetEventCount;
    Fire(LuaListener::kTarget, {EventArg::Entity(unit), EventArg::Entity(target)});
}

void WarningManager::OnAmmoType(const SEntity* squadron, int32_t armament) {
    if (disabled || !squadron) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    LogUnitEvent("ammoType", squadron, nullptr, static_cast<float>(armament));
    Fire(LuaListener::kAmmoType, {EventArg::Entity(squadron), EventArg::Integer(armament)});
}

void WarningManager::OnStock(const SEntity* base, int32_t vehicleClass, int32_t stock) {
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    LogUnitEvent("stock", base, nullptr, static_cast<float>(stock), vehicleClass);
    Fire(LuaListener::kStock, {EventArg::Entity(base), EventArg::Integer(vehicleClass), EventArg::Integer(stock)});
}

void WarningManager::OnGui(const char* elementName, bool visible) {
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    Fire(LuaListener::kGui, {EventArg::Text(elementName), EventArg::Boolean(visible)});
}

void WarningManager::OnGenerate(const SEntity* entity) {
    if (disabled || !entity) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    Fire(LuaListener::kGenerate, {EventArg::Text(entity->GetName()), EventArg::Integer(entity->TypeCode())});
}

void WarningManager::OnPlayer(int32_t playerIndex, const char* event) {
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    Fire(LuaListener::kPlayer, {EventArg::Integer(playerIndex), EventArg::Text(event)});
}

void WarningManager::OnMusicOver(const char* track) {
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    Fire(LuaListener::kMusicOver, {EventArg::Text(track)});
}

void WarningManager::OnChat(int32_t playerIndex, const char* text, int32_t messageType) {
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    Fire(LuaListener::kChat, {EventArg::Integer(playerIndex), EventArg::Text(text), EventArg::Integer(messageType)});
}

void WarningManager::OnEntityKilled(const SEntity* entity, const char* killReason) {
    if (disabled || !entity || IsPartOfAUnit(entity)) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    Fire(LuaListener::kEntityKilled, {EventArg::Entity(entity), EventArg::Text(killReason)});
}

void WarningManager::OnShipLanded(const SEntity* ship) {
    if (disabled || !ship || IsPartOfAUnit(ship)) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    Fire(LuaListener::kShipLanded, {EventArg::Entity(ship)});
}

int32_t WarningManager::OnHpEvent(const SEntity* entity, uint16_t entityId, const char* kind, float oldFraction,
                                  float newFraction) {
    if (IsPartOfAUnit(entity)) return 0;
    const cString reason(kind ? kind : "");
    // The hit-point line keeps its own form ("hpEvent escort damage 1.000 -> 0.917").
    DebugPrintf("hpEvent %s %s %.3f -> %.3f", entity ? entity->GetName() : "", reason.CStr(), oldFraction, newFraction);
    std::lock_guard<std::recursive_mutex> guard(lock);
    lastHpEvent = {entity, reason, oldFraction, newFraction};
    ++hpEventCount;
    const cListenerMap& listeners = luaListeners[cString("hpEvent")];
    if (listeners.empty()) return 0;
    const std::vector<EventArg> arguments = {EventArg::EntityId(entityId, entity), EventArg::Text(reason.CStr())};
    std::vector<cString> callbacks;
    const bool damage = reason.EqualsNoCase("damage");
    const bool repair = reason.EqualsNoCase("repair");
    for (const auto& [name, listener] : listeners) {
        if (!listener->Match(arguments)) continue;
        const float hp = listener->hp;
        // A crossing is strict: reaching the threshold is not crossing it.
        if ((damage && oldFraction > hp && hp > newFraction) || (repair && oldFraction < hp && hp < newFraction))
            callbacks.push_back(listener->callback);
    }
    CallListeners(callbacks, arguments);
    return static_cast<int32_t>(callbacks.size());
}

void WarningManager::PollInputListeners(const cInputActionMap* input) {
    if (!input) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    const cListenerMap& listeners = luaListeners[cString("input")];
    if (listeners.empty()) return;
    // Every press is found before the first callback runs, as for the other events.
    struct Press {
        cString callback;
        int32_t action;
        float value;
    };
    std::vector<Press> presses;
    for (const auto& [name, listener] : listeners)
        for (int32_t action : listener->InputActions())
            if (input->IsActionDefined(action) && input->IsActionDown(action))
                presses.push_back({listener->callback, action, input->GetActionValue(action)});
    for (const Press& press : presses)
        CallListeners({press.callback}, {EventArg::Integer(press.action), EventArg::Number(press.value)});
}

void WarningManager::Update(float frameTime) {
    if (!(frameTime > 0.0f)) return;
    PollInputListeners(GetInputManager());
}

void WarningManager::QueueWarning(const cString& text) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!disabled) queue.push_back(text);
}

void WarningManager::ClearQueue() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    queue.clear();
}

std::vector<cString> WarningManager::Queue() const {
    std::lock_guard<std::recursive_mutex> guard(lock);
    return queue;
}

bool WarningManager::IsEventName(const cString& eventName) {
    return LuaListener::KindOf(eventName) >= 0;
}

bool WarningManager::AddListener(const cString& eventName, const cString& listenerName, const cScriptValue& table) {
    std::unique_ptr<LuaListener> listener = LuaListener::Create(eventName, table);
    if (!listener) {
        DebugPrintf("AddListener: no event is called \"%s\"", eventName.CStr());
        return false;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    // The listener it replaces is deleted here.
    luaListeners[eventName][listenerName] = std::move(listener);
    return true;
}

void WarningManager::RemoveListener(const cString& eventName, const cString& listenerName) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    luaListeners[eventName].erase(listenerName);
}

bool WarningManager::IsListenerActive(const cString& eventName, const cString& listenerName) {
    // Worker threads register nothing, but their events look up (and insert) listener tables.
    std::lock_guard<std::recursive_mutex> guard(lock);
    const cListenerMap& listeners = luaListeners[eventName];
    return listeners.count(listenerName) != 0;
}

void WarningManager::OnUnitEvent(const char* event, const SEntity* unit) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    LogUnitEvent(event, unit, nullptr, 0.0f);
}

void WarningManager::LogUnitEvent(const char* event, const SEntity* unit, const char* name, float value,
                                  int32_t classIndex) {
    if (disabled) return;
    if (unitEvents.size() >= kUnitEventLog) unitEvents.erase(unitEvents.begin());
    unitEvents.push_back({cString(event ? event : ""), unit, cString(name ? name : ""), value, classIndex});
}

int32_t WarningManager::CountUnitEvents(const char* event, const SEntity* unit) const {
    std::lock_guard<std::recursive_mutex> guard(lock);
    int32_t count = 0;
    for (const UnitEventRecord& record : unitEvents)
        if ((!unit || record.unit == unit) && record.event.EqualsNoCase(event ? event : "")) ++count;
    return count;
}
