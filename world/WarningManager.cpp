#include "world/WarningManager.h"

#include "camera/MovieCameraNew.h"
#include "core/DebugLog.h"
#include "core/math/Matrix4.h"
#include "core/random/RandomThreads.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectManager.h"
#include "gui/core/GuiLayer.h"
#include "media/InputActionMap.h"
#include "media/MusicManager.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "script/ScriptArg.h"
#include "script/ScriptCore.h"
#include "script/ScriptHost.h"
#include "script/ScriptValue.h"
#include "script/ScriptValueArray.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/update/WorldClock.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Hits of these weapon types strike once each (bombs, torpedoes, rockets, mines ...), so every
// one is handled; other hits of one attacker and weapon are spaced by kHitSpacing.
bool StrikesOnce(int32_t weaponType) {
    return (weaponType >= 8 && weaponType <= 15) || weaponType == 18 || weaponType == 19;
}
constexpr float kHitSpacing = 2.0f;
constexpr float kOnceSpacing = 0.0001f;
// The air-raid check runs once more than this much game time has gathered; a siren sounds within
// 2,000 m of an enemy aircraft and for 2 s after the last check that found one.
constexpr float kAirRaidCheckPeriod = 4.0f;
constexpr float kAirRaidRangeSquared = 2000.0f * 2000.0f;
constexpr float kSirenHold = 2.0f;
constexpr float kHornSpacing = 30.0f;
constexpr int32_t kRelationEnemy = 1;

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

// A part of a unit (a gun, a building of a fort) raises no event of its own.
bool IsPartOfAUnit(const SEntity* entity) {
    return entity && entity->parent && entity->parent->TypeCode() != EntityType::kLandscape;
}

// Sets the script argument in place: a text is copied once, straight into the list.
void SetScriptArg(cScriptArg& out, const EventArg& argument) {
    switch (argument.kind) {
    case EventArg::kEntity:
        out.SetEntityId(argument.entityId);
        return;
    case EventArg::kInteger:
        out.SetNumberFromInt(argument.integer);
        return;
    case EventArg::kBoolean:
        out.SetBool(argument.boolean);
        return;
    case EventArg::kText:
        out.SetString(argument.text);
        return;
    case EventArg::kNumber:
        out.SetNumber(argument.number);
        return;
    }
    out.SetNil();
}

// Pushes the argument as its script argument would push itself.
void PushScriptArg(const cScriptState& state, const EventArg& argument) {
    lua_State* lua = state.Get();
    switch (argument.kind) {
    case EventArg::kEntity:
        cScriptArg::FromEntityId(argument.entityId).Push(state);
        return;
    case EventArg::kInteger:
        lua_pushnumber(lua, static_cast<float>(argument.integer));
        return;
    case EventArg::kBoolean:
        lua_pushboolean(lua, argument.boolean);
        return;
    case EventArg::kText:
        lua_pushstring(lua, argument.text);
        return;
    case EventArg::kNumber:
        lua_pushnumber(lua, argument.number);
        return;
    }
    lua_pushnil(lua);
}

} // namespace

WarningManager* GetWarningManager() {
    return WarningManager::GetOrCreate();
}

void WarningManager::LogEvent(LuaListener::Kind kind, std::span<const EventArg> arguments) {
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
        case EventArg::kBoolean:
            line += argument.boolean ? "true" : "false";
            break;
        case EventArg::kText:
            line += argument.text[0] == '\0' ? "\"\"" : argument.text;
            break;
        case EventArg::kNumber:
            std::snprintf(number, sizeof number, "%.3f", static_cast<double>(argument.number));
            line += number;
            break;
        }
    }
    DebugPrintf("%s", line.c_str());
}

void WarningManager::CallListeners(std::span<const cString* const> callbacks, std::span<const EventArg> arguments) {
    if (callbacks.empty()) return;
    struct RunningEvent {
        WarningManager& manager;
        explicit RunningEvent(WarningManager& m) : manager(m) { ++manager.runningEvents; }
        ~RunningEvent() {
            if (--manager.runningEvents == 0) manager.retiredListeners.clear();
        }
    } running(*this);
    MScriptHost* host = GetGameFlow() ? GetGameFlow()->ScriptHost() : nullptr;
    const int32_t count = static_cast<int32_t>(arguments.size());
    if (host && host->CallsRunNow()) {
        // The arguments go onto the script stack once; each call takes copies of them, so an
        // entity's table is looked up and a text interned once per event, not once per listener.
        const cScriptState& state = *host->State();
        lua_State* lua = state.Get();
        const int32_t top = lua_gettop(lua);
        if (lua_checkstack(lua, count + 1)) {
            for (const EventArg& argument : arguments)
                PushScriptArg(state, argument);
            host->CallEachNow(callbacks, top + 1, top + count,
                              [](const cString& callback) { DebugPrintf("listener %s", callback.CStr()); });
            lua_settop(lua, top);
            return;
        }
    }
    // The argument list is built once, and only for an event that some listener heard.
    cScriptValueArray list;
    list.Resize(static_cast<int32_t>(arguments.size()));
    for (size_t i = 0; i < arguments.size(); ++i)
        SetScriptArg(list[static_cast<int32_t>(i)], arguments[i]);
    for (const cString* callback : callbacks) {
        DebugPrintf("listener %s", callback->CStr());
        if (host) host->Call(nullptr, *callback, &list);
    }
}

void WarningManager::Fire(LuaListener::Kind kind, std::initializer_list<EventArg> list) {
    const std::span<const EventArg> arguments(list.begin(), list.size());
    suppressDefault = false;
    listenerCalled = false;
    LogEvent(kind, arguments);
    const cListenerMap& listeners = luaListeners[kind];
    if (listeners.empty()) return;
    // Every matching callback is collected before the first runs: a callback that adds or removes
    // listeners changes nothing in the event being raised.
    std::vector<const cString*> callbacks;
    CollectMatchingCallbacks(listeners, arguments, callbacks);
    if (callbacks.empty()) return;
    CallListeners(callbacks, arguments);
    listenerCalled = true;
}

void WarningManager::OnRecon(int32_t party, const SEntity* entity, int32_t oldLevel, int32_t newLevel) {
    if (disabled || !entity || !entity->CheckStateFlags()) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    Fire(LuaListener::kRecon, {EventArg::Entity(entity), EventArg::Integer(oldLevel), EventArg::Integer(newLevel),
                               EventArg::Integer(party)});
    ReportRecon(party, entity, oldLevel, newLevel);
}

void WarningManager::OnKill(const SEntity* unit, const SEntity* lastAttacker, int32_t lastAttackerSlot) {
    if (disabled) return;
    SendKillNotice(unit);
    std::lock_guard<std::recursive_mutex> guard(lock);
    LogUnitEvent("kill", unit, nullptr, 0.0f);
    ForgetHitWarnings(unit);
    if (unit && unit->IsType(EntityType::kShip)) ForgetShipNoise(unit);
    Fire(LuaListener::kKill,
         {EventArg::Entity(unit), EventArg::Entity(lastAttacker), EventArg::Integer(lastAttackerSlot)});
    if (RetryWithPlaneOwner(lastAttacker))
        Fire(LuaListener::kKill,
             {EventArg::Entity(unit), EventArg::Entity(lastAttacker), EventArg::Integer(lastAttackerSlot)});
    ReportKill(unit, lastAttacker, lastAttackerSlot);
}

void WarningManager::SendKillNotice(const SEntity* unit) const {
    // Only the host speaks to the parties: a client's copy would reach its players twice.
    if (!unit || !g_World || g_World->session.Mode() != MMultiPlayer::kModeHost) return;
    const int32_t party = unit->party;
    if ((party != 0 && party != 1) || !(unit->IsType(24) || unit->IsType(EntityType::kShip))) return;
    const cWarningUnitInfo* info = GetWarningUnitInfo();
    const char* key = info ? info->LossWarningKey(unit) : "";
    const int32_t slot = info ? info->OwnerPlayerSlot(unit) : -1;
    const PlayerRecord* owner = slot >= 0 ? g_World->SlotRecord(slot) : nullptr;
    // Without a named owner the side itself lost the unit ("the Americans", "the Japanese").
    std::string name = party == 0 ? "globals.warn_uslost" : "globals.warn_japanlost";
    if (owner && owner->name[0]) {
        const std::string tag(owner->secondName, strnlen(owner->secondName, sizeof owner->secondName));
        const std::string player(owner->name, strnlen(owner->name, sizeof owner->name));
        name = tag.empty() ? player : "[" + tag + "] " + player;
    }
    constexpr int32_t kPartyRoute0 = 9;
    constexpr int32_t kSystemLine = 5;
    g_World->session.SendChat("", kPartyRoute0 + party, kSystemLine, key, name.c_str(), ~uint64_t{0});
}

bool WarningManager::RetryWithPlaneOwner(const SEntity*& attacker) const {
    if (listenerCalled || !attacker || !attacker->IsType(EntityType::kPlane)) return false;
    const cWarningUnitInfo* info = GetWarningUnitInfo();
    const SEntity* owner = info ? info->OwnerUnit(attacker) : nullptr;
    if (!owner || owner == attacker) return false;
    attacker = owner;
    return true;
}

void WarningManager::AddSensitiveUnit(const SEntity* unit) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (unit) sensitiveUnits.insert(unit->Id());
}

bool WarningManager::IsSensitiveUnit(const SEntity* unit) const {
    std::lock_guard<std::recursive_mutex> guard(lock);
    return unit && sensitiveUnits.count(unit->Id()) != 0;
}

void WarningManager::OnAmmunitionFired(const SEntity* unit, int32_t ammunitionType) {
    if (!unit || ammunitionType < 0 || ammunitionType >= 20) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    auto [entry, added] = lastFireTimes.try_emplace(unit->Id());
    if (added) entry->second.fill(-1e30f);
    entry->second[static_cast<size_t>(ammunitionType)] = Now();
}

bool WarningManager::FiredAmmunitionSince(const SEntity* unit, int32_t ammunitionType, float time) const {
    if (!unit || ammunitionType < 0 || ammunitionType >= 20) return false;
    std::lock_guard<std::recursive_mutex> guard(lock);
    const auto entry = lastFireTimes.find(unit->Id());
    return entry != lastFireTimes.end() && entry->second[static_cast<size_t>(ammunitionType)] > time;
}

void WarningManager::OnHit(const HitReport& report) {
    if (disabled || !report.victim) return;
    // The second listener pass may put the plane's squadron in the attacker's place.
    HitReport hit = report;
    std::lock_guard<std::recursive_mutex> guard(lock);
    ShowHitMarkers(hit);
    const float now = Now();
    float& until = hitEventTime[{hit.victim, hit.attacker, hit.weaponType}];
    if (until > now) return;
    until = now + (StrikesOnce(hit.weaponType) || IsSensitiveUnit(hit.victim) ? kOnceSpacing : kHitSpacing);
    const auto fire = [this, &hit] {
        Fire(LuaListener::kHit,
             {EventArg::Entity(hit.victim), EventArg::Entity(hit.targetDevice), EventArg::Entity(hit.attacker),
              EventArg::Text(WeaponTypeName(hit.weaponType)), EventArg::Integer(hit.attackerPlayerIndex),
              EventArg::Number(hit.damageCaused), EventArg::Number(hit.fireCaused), EventArg::Number(hit.leakCaused)});
    };
    fire();
    if (RetryWithPlaneOwner(hit.attacker)) fire();
    if (!suppressDefault) ReportUnderAttack(hit);
}

void WarningManager::OnExitZone(const SEntity* unit, bool exited) {
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    LogUnitEvent("exitzone", unit, nullptr, exited ? 1.0f : 0.0f);
    Fire(LuaListener::kExitZone, {EventArg::Entity(unit), EventArg::Boolean(exited)});
    const cWarningUnitInfo* info = GetWarningUnitInfo();
    if (exited || !unit || !DefaultGateOpen(unit, true) || !info || unit->party != info->LocalParty()) return;
    std::string id = "exitzoneenter";
    if (info->IsPlayerUnit(unit)) {
        id += "player";
        if (unit->IsType(6)) id += "ship";
    }
    Report(std::make_unique<ExitZoneWarning>(cString(id.c_str()), const_cast<SEntity*>(unit)));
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
    const cWarningUnitInfo* info = GetWarningUnitInfo();
    if (!unit || !DefaultGateOpen(unit, true)) return;
    if (!(info && info->IsPlayerUnit(unit)) && !unit->IsType(69) && !unit->IsType(70)) return;
    const cString id = cString("failure").Concat(cString(failure ? failure : ""));
    // Only the failures the table names are said.
    if (IsKnownId(id)) Report(std::make_unique<UnitWarning>(id, const_cast<SEntity*>(unit)));
}

void WarningManager::OnLeak(const SEntity* unit, float duration) {
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    LogUnitEvent("leak", unit, nullptr, duration);
    Fire(LuaListener::kLeak, {EventArg::Entity(unit), EventArg::Number(duration)});
    if (DefaultGateOpen(unit, true)) ReportPlayerUnitWarning("leak", unit);
}

void WarningManager::OnFire(const SEntity* unit, float duration) {
    if (disabled) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    LogUnitEvent("fire", unit, nullptr, duration);
    Fire(LuaListener::kFire, {EventArg::Entity(unit), EventArg::Number(duration)});
    if (DefaultGateOpen(unit, true)) ReportPlayerUnitWarning("fire", unit);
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

void WarningManager::OnChatMessage(const char* senderName, int32_t kind, const char* text) {
    int32_t sender = -1;
    if (g_World) {
        const cString name(senderName ? senderName : "");
        for (int32_t slot = 0; slot < GameWorld::kSlots && sender < 0; ++slot) {
            const PlayerRecord* record = g_World->players[static_cast<size_t>(slot)];
            if (record && record->IsHuman() && name.EqualsNoCase(record->name)) sender = slot;
        }
    }
    OnChat(sender, text, kind);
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
    const cListenerMap& listeners = luaListeners[LuaListener::kHpEvent];
    if (listeners.empty()) return 0;
    const std::array<EventArg, 2> arguments = {EventArg::EntityId(entityId, entity), EventArg::Text(reason.CStr())};
    std::vector<const cString*> callbacks;
    const bool damage = reason.EqualsNoCase("damage");
    const bool repair = reason.EqualsNoCase("repair");
    for (const auto& [name, listener] : listeners) {
        if (!listener->Match(arguments)) continue;
        const float hp = listener->hp;
        // A crossing is strict: reaching the threshold is not crossing it.
        if ((damage && oldFraction > hp && hp > newFraction) || (repair && oldFraction < hp && hp < newFraction))
            callbacks.push_back(&listener->callback);
    }
    CallListeners(callbacks, arguments);
    return static_cast<int32_t>(callbacks.size());
}

void WarningManager::PollInputListeners(const cInputActionMap* input) {
    if (!input) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    const cListenerMap& listeners = luaListeners[LuaListener::kInput];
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
    for (const Press& press : presses) {
        const cString* callback[] = {&press.callback};
        CallListeners(callback,
                      std::array<EventArg, 2>{EventArg::Integer(press.action), EventArg::Number(press.value)});
    }
}

void WarningManager::Update(float frameTime) {
    if (!(frameTime > 0.0f)) return;
    PollInputListeners(GetInputManager());
    airRaidTimer += frameTime;
    if (airRaidTimer > kAirRaidCheckPeriod) {
        airRaidTimer = 0.0f;
        CheckAirRaids();
    }
    RunSkipHook();
    EndHitIndicators();
    StepQueue();
}

WarningManager::WarningManager() = default;

WarningManager::~WarningManager() {
    ClearQueue();
    RemoveHooks();
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (auto& [ship, record] : shipNoiseInfo)
        StopSiren(record);
}

void WarningManager::Load() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    texts.Load();
    disableAll = false;
    hornEffect.Attach(GetEffectByName(cString("EnvironmentUSHorn"), false));
    airRaidEffect.Attach(GetEffectByName(cString("EnvironmentAirRaid"), false));
    airRaidTimer = 0.0f;
    for (float& time : lastHitNoticeTime)
        time = 0.0f;
    InstallHooks();
}

void WarningManager::InstallHooks() {
    if (cMusicManager* music = cMusicManager::Instance())
        music->musicOverCallback = [](const cString& track) {
            if (WarningManager* manager = WarningManager::Instance()) manager->OnMusicOver(track.CStr());
        };
    cGuiLayer::visibilityObserver = [](const cString& layer, bool visible) {
        if (WarningManager* manager = WarningManager::Instance()) manager->OnGui(layer.CStr(), visible);
    };
    hooksInstalled = true;
}

void WarningManager::RemoveHooks() {
    if (!hooksInstalled) return;
    if (cMusicManager* music = cMusicManager::Instance()) music->musicOverCallback = nullptr;
    cGuiLayer::visibilityObserver = nullptr;
    hooksInstalled = false;
}

void WarningManager::CheckAirRaids() {
    const cWarningUnitInfo* info = GetWarningUnitInfo();
    if (!info) return;
    std::vector<cWarningUnitInfo::PlacedUnit> ships, aircraft;
    info->AirRaidUnits(ships, aircraft);
    std::lock_guard<std::recursive_mutex> guard(lock);
    const float now = Now();
    for (const cWarningUnitInfo::PlacedUnit& ship : ships) {
        if (!ship.unit || !ship.unit->CheckStateFlags()) continue;
        bool raid = false;
        for (const cWarningUnitInfo::PlacedUnit& plane : aircraft) {
            if (!plane.unit || !plane.unit->CheckStateFlags() || plane.unit->party == ship.unit->party) continue;
            if (info->ReconRelationOf(ship.unit->party, plane.unit) != kRelationEnemy) continue;
            const cVector3 d = plane.position - ship.position;
            if (d.x * d.x + d.y * d.y + d.z * d.z < kAirRaidRangeSquared) {
                raid = true;
                break;
            }
        }
        if (raid) {
            ShipNoise& record = shipNoiseInfo[ship.unit];
            StartAirRaidSiren(record, ship.unit);
            record.airRaidSoundExpires = now + kSirenHold;
            continue;
        }
        const auto found = shipNoiseInfo.find(ship.unit);
        if (found != shipNoiseInfo.end() && now > found->second.airRaidSoundExpires) StopSiren(found->second);
    }
}

void WarningManager::StartAirRaidSiren(ShipNoise& record, SEntity* ship) {
    if (record.siren || !airRaidEffect) return;
    cMatrix4 identity;
    record.siren.Attach(AttachEffect(ship->GetSceneNode(), airRaidEffect.Get(), identity, true, false, 0));
}

void WarningManager::StopSiren(ShipNoise& record) {
    if (!record.siren) return;
    record.siren->StopAndRelease();
    record.siren.Reset();
}

void WarningManager::ForgetShipNoise(const SEntity* ship) {
    const auto found = shipNoiseInfo.find(ship);
    if (found == shipNoiseInfo.end()) return;
    StopSiren(found->second);
    shipNoiseInfo.erase(found);
}

void WarningManager::PlayCollisionHorn(SEntity* ship) {
    if (!ship) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    ShipNoise& record = shipNoiseInfo[ship];
    const float now = Now();
    if (!(now > record.collisionSoundDisableTime)) return;
    record.collisionSoundDisableTime = now + kHornSpacing;
    if (!hornEffect) return;
    cMatrix4 identity;
    if (cEffect* horn = AttachEffect(ship->GetSceneNode(), hornEffect.Get(), identity, true, false, 0)) {
        // The horn plays out by itself and leaves the registry when it is done.
        horn->autoRelease = true;
        horn->Release();
    }
}

bool WarningManager::SirenSounding(const SEntity* ship) const {
    std::lock_guard<std::recursive_mutex> guard(lock);
    const auto found = shipNoiseInfo.find(ship);
    return found != shipNoiseInfo.end() && found->second.siren;
}

float WarningManager::Now() {
    return GetWorldClock().worldTime;
}

WarningMessage* WarningManager::Absorb(std::list<std::unique_ptr<WarningMessage>>& records,
                                       const WarningMessage* report, float (WarningMessage::*validFor)() const) {
    const float now = Now();
    for (auto it = records.begin(); it != records.end();) {
        WarningMessage* record = it->get();
        if (!record->Withdrawn() && record->validityRefTime > now - (record->*validFor)()) {
            if (report && record->IsSameAs(*report)) return record;
            ++it;
        } else {
            it = records.erase(it);
        }
    }
    return nullptr;
}

void WarningManager::Report(std::unique_ptr<WarningMessage> record) {
    if (!record) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    // An override has texts in place of an id and is never a repeat: it passes the id checks.
    const bool ownTexts = record->HasOwnTexts();
    if (!ownTexts && record->id.Length() == 0) {
        DebugPrintf("WarningManager Report Error");
        return;
    }
    if (WarningMessage* same = Absorb(waitingQueue, record.get(), &WarningMessage::GetWaitTime)) {
        same->validityRefTime = Now();
        return;
    }
    if (WarningMessage* same = Absorb(disableList, record.get(), &WarningMessage::GetRepeatBlockTime)) {
        same->validityRefTime = Now();
        return;
    }
    if (!ownTexts && !IsKnownId(record->id)) {
        DebugPrintf("WarningManager unknown message id: %s", record->id.CStr());
        return;
    }
    record->Prepare(*this);
    WarningMessage* waiting = record.get();
    waitingQueue.push_back(std::move(record));
    cWarningDisplay* screen = GetWarningDisplay();
    if (waiting->Ambient() && screen && screen->CanShowWarning(waiting->message)) ShowNow(waiting);
}

void WarningManager::ShowNow(WarningMessage* record) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    auto it = waitingQueue.begin();
    while (it != waitingQueue.end() && it->get() != record)
        ++it;
    if (it == waitingQueue.end()) return;
    cWarningDisplay* screen = GetWarningDisplay();
    if (SEntity* ambient = record->Ambient()) {
        // A neutral unit's kill or hit has nothing to say: it only blocks repeats.
        if (screen && !record->message.empty()) screen->PlayAmbientWarning(record->message.front(), ambient);
    } else if (screen) {
        screen->ShowWarning(record->message, record->Shortcut(), record->Reporter());
    }
    if (HasDebugLogSink()) {
        std::string line = "warning ";
        if (record->HasOwnTexts()) {
            for (const WarningPart& part : record->message) {
                if (&part != &record->message.front()) line += ' ';
                line += part.text.CStr();
            }
        } else {
            line += record->id.CStr();
        }
        DebugPrintf("%s", line.c_str());
    }
    record->state = WarningMessage::kShown;
    record->validityRefTime = Now();
    disableList.splice(disableList.end(), waitingQueue, it);
}

void WarningManager::StepQueue() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Withdrawn records among the shown ones go too: their links are gone.
    for (auto it = disableList.begin(); it != disableList.end();)
        it = (*it)->Withdrawn() ? disableList.erase(it) : std::next(it);
    if (waitingQueue.empty()) return;
    const float now = Now();
    cWarningDisplay* screen = GetWarningDisplay();
    WarningMessage* best = nullptr;
    for (auto it = waitingQueue.begin(); it != waitingQueue.end();) {
        WarningMessage* record = it->get();
        if (record->Withdrawn() || record->validityRefTime <= now - record->GetWaitTime()) {
            it = waitingQueue.erase(it);
            continue;
        }
        if (screen && screen->CanShowWarning(record->message) && (!best || best->GetPriority() < record->GetPriority()))
            best = record;
        ++it;
    }
    if (best) ShowNow(best);
}

void WarningManager::ClearQueue() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    waitingQueue.clear();
    if (cWarningDisplay* screen = GetWarningDisplay()) screen->ClearWarnings();
}

cString WarningManager::PickLeastUsed(const std::vector<cString>& variants) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // The draw is taken only when there is a choice, so a single variant leaves the stream alone.
    const uint32_t draw = variants.size() > 1 ? RandomUInt(1) : 0u;
    return texts.PickLeastUsed(variants, draw, Now());
}

namespace {

const char* RelationWord(int32_t relation) {
    switch (relation) {
    case 0:
        return "OWN";
    case 1:
        return "ENEMY";
    case 2:
        return "NEUTRAL";
    default:
        return "UNKNOWN";
    }
}

const char* DefaultWord(const SEntity* entity) {
    if (entity->IsType(6)) return "default_ship";
    if (entity->IsType(15)) return "default_plane";
    if (entity->IsType(24)) return "default_planesquadron";
    switch (entity->TypeCode()) {
    case 25:
    case 26:
    case 27:
    case 28:
    case 54:
    case 69:
    case 70:
        return "default_landobject";
    default:
        return nullptr;
    }
}

} // namespace

void WarningManager::SubstituteUnitWord(cString& text, const SEntity* entity) const {
    const cString& characters = texts.entityEscapes.characters;
    if (text.Length() == 0 || characters.Length() == 0) return;
    const std::string_view view(text.CStr(), static_cast<size_t>(text.Length()));
    const size_t at = view.find_first_of(std::string_view(characters.CStr(), static_cast<size_t>(characters.Length())));
    if (at == std::string_view::npos) return;
    const char escape = view[at];
    const cWarningUnitInfo* info = GetWarningUnitInfo();
    const std::string prefix = std::string(1, escape) + RelationWord(entity ? ReconRelation(entity) : 3);
    std::vector<std::string> candidates;
    if (entity && info && info->IsIdentified(entity)) {
        candidates.push_back(prefix + entity->GetName());
        candidates.push_back(prefix + info->ClassName(entity).CStr());
        candidates.push_back(prefix + info->CategoryName(entity).CStr());
    }
    if (const char* word = entity ? DefaultWord(entity) : nullptr) candidates.push_back(prefix + word);
    const std::string before(view.substr(0, at));
    const std::string after(view.substr(at + 1));
    cString replaced = text;
    for (const std::string& key : candidates) {
        const auto found = texts.entityEscapes.replacements.find(cString(key.c_str()));
        if (found == texts.entityEscapes.replacements.end()) continue;
        replaced = cString((before + found->second.CStr() + after).c_str());
        if (info && info->IsRadioMessage(replaced)) break;
    }
    text = replaced;
}

bool WarningManager::ReportingGateOpen() const {
    const int32_t local = g_World ? g_World->LocalPosition() : -1;
    return !disableAll && local >= 0 && local <= 7 && Now() > 4.0f;
}

void WarningManager::DisplayMessage(const std::vector<cString>& ids, SEntity*, SEntity*) {
    // An empty id list names no warning.
    if (ids.empty() || !ReportingGateOpen()) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    Report(std::make_unique<TextWarning>(ids.front()));
}

void WarningManager::OverrideMessage(const std::vector<cString>& messageTexts, SEntity* sender, SEntity* receiver) {
    if (!ReportingGateOpen()) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    suppressDefault = true;
    if (messageTexts.empty()) return;
    auto record = std::make_unique<OverrideWarning>(messageTexts);
    record->SetShortcut(sender);
    record->SetAmbient(receiver);
    Report(std::move(record));
}

void WarningManager::RunSkipHook() {
    if (skipMovieFunction.Length() == 0 || !InputIsActionDown(3)) return;
    const cString function = skipMovieFunction;
    skipMovieFunction = cString();
    MCameraEntity* mover = g_World ? g_World->CameraMover() : nullptr;
    if (mover && mover->IsType(MovieCameraNew::kMovieTypeCode))
        if (auto* movie = dynamic_cast<MovieCameraNew*>(mover)) movie->skipped = true;
    MScriptHost* host = GetGameFlow() ? GetGameFlow()->ScriptHost() : nullptr;
    if (host) host->Call(nullptr, function, nullptr);
}

void WarningManager::EnableMessages(const SEntity* entity, bool enable) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (entity) {
        disableEntity[entity] = !enable;
        return;
    }
    disableAll = !enable;
    if (disableAll) ClearQueue();
}

bool WarningManager::MessagesEnabledFor(const SEntity* entity) const {
    std::lock_guard<std::recursive_mutex> guard(lock);
    const auto found = disableEntity.find(entity);
    return found == disableEntity.end() || !found->second;
}

bool WarningManager::DefaultGateOpen(const SEntity* entity, bool testAlive) const {
    if (suppressDefault || !ReportingGateOpen()) return false;
    if (testAlive && !(entity && entity->CheckStateFlags())) return false;
    return MessagesEnabledFor(entity);
}

void WarningManager::ReportPlayerUnitWarning(const char* id, const SEntity* unit) {
    const cWarningUnitInfo* info = GetWarningUnitInfo();
    if (!info || !info->IsPlayerUnit(unit)) return;
    // The record links the unit, which the link registry needs writable.
    Report(std::make_unique<UnitWarning>(cString(id), const_cast<SEntity*>(unit)));
}

namespace {

// The kind word of a unit in the kill and recon ids.
const char* ActorWord(const SEntity* entity) {
    if (!entity) return "other";
    if (entity->IsType(6)) return "ship";
    if (entity->IsType(24) || entity->IsType(15)) return "plane";
    return "other";
}

bool IsLandObjectOtherThanAirfield(const SEntity* unit) {
    const int32_t type = unit->TypeCode();
    return (type >= 25 && type <= 28) || type == 54 || type == 70;
}

} // namespace

void WarningManager::ReportRecon(int32_t party, const SEntity* entity, int32_t oldLevel, int32_t newLevel) {
    const cWarningUnitInfo* info = GetWarningUnitInfo();
    if (!info || !DefaultGateOpen(entity, true) || party != info->LocalParty()) return;
    if (!(oldLevel < 2 && newLevel >= 2) || Now() < 4.5f || !entity->IsType(5) || entity->IsType(25)) return;
    const int32_t relation = ReconRelation(entity);
    if (relation == 0 || relation == 2) return;
    // The unit that spotted it is not recorded yet: "other", and never the player's own sighting.
    std::string id = "reconidentified";
    id += RelationWord(relation);
    id += ActorWord(nullptr);
    Report(
        std::make_unique<ReconWarning>(cString(id.c_str()), const_cast<SEntity*>(entity), oldLevel, newLevel, false));
}

void WarningManager::ReportKill(const SEntity* unit, const SEntity* lastAttacker, int32_t lastAttackerSlot) {
    const cWarningUnitInfo* info = GetWarningUnitInfo();
    if (!unit || !info || !DefaultGateOpen(unit, false) || !info->IsIdentified(unit)) return;
    if (unit->IsType(15)) {
        // At most one plane loss is said per 8 s of game time.
        const float gameTime = g_World ? g_World->gameTime : 0.0f;
        if (planeKillTime > gameTime) planeKillTime = -10000000000.0f;
        if (planeKillTime > gameTime - 8.0f) return;
        planeKillTime = gameTime;
    }
    const int32_t relation = ReconRelation(unit);
    const SEntity* killer = lastAttacker && lastAttacker->IsType(2) ? lastAttacker : nullptr;
    if (relation == 0) {
        if (!unit->IsType(6) && !unit->IsType(15) && !unit->IsType(24) && !unit->IsType(69)) return;
    } else if (relation == 1) {
        if ((unit->IsType(15) && !killer) || IsLandObjectOtherThanAirfield(unit)) return;
    } else {
        return;
    }
    const int32_t local = g_World ? g_World->LocalPosition() : -1;
    const bool byPlayer = killer && info->IsPlayerUnit(killer) && lastAttackerSlot == local;
    SEntity* writableUnit = const_cast<SEntity*>(unit);
    SEntity* writableKiller = const_cast<SEntity*>(killer);
    std::string id = "kill";
    SEntity* ambient = nullptr;
    SEntity* reporter = nullptr;
    if (relation == 0) {
        id += "own";
        if (unit->IsType(6)) {
            id += "ship";
        } else if (unit->IsType(15)) {
            id += "planeambient";
            ambient = writableUnit;
        } else if (unit->IsType(24)) {
            id += "planesquadron";
        } else if (unit->IsType(69)) {
            id += "airfield";
        }
    } else {
        id += "enemy";
        const char* kind = unit->IsType(6)    ? "ship"
                           : unit->IsType(24) ? "planesquadron"
                           : unit->IsType(69) ? "airfield"
                                              : nullptr;
        if (kind) {
            id += kind;
            if (killer && ReconRelation(killer) == 0) {
                id += ActorWord(killer);
                if (byPlayer) id += "player";
                reporter = writableKiller;
            } else {
                id += "unknown";
            }
        } else if (unit->IsType(15)) {
            id += "planeambient";
            if (killer) {
                id += ActorWord(killer);
                if (byPlayer) id += "player";
            }
            ambient = writableKiller;
        }
    }
    auto record = std::make_unique<KillWarning>(cString(id.c_str()), unit);
    if (ambient) record->SetAmbient(ambient);
    if (reporter) record->SetReporter(reporter);
    Report(std::move(record));
}

void WarningManager::ShowHitMarkers(const HitReport& hit) {
    const int32_t local = g_World ? g_World->LocalPosition() : -1;
    const int32_t shooter = hit.attackerPlayerIndex;
    if (shooter < 0 || shooter > 7 || !(hit.damageCaused > 0.0f || hit.struckSection)) return;
    const SEntity* struck = hit.hitEntity ? hit.hitEntity : hit.victim;
    const bool byPlayer = shooter == local;
    // Friendly fire is judged as the local party sees the struck entity, so it is set only for
    // the local player's own shots.
    const bool friendly = byPlayer && ReconRelation(struck) == 0;
    if (byPlayer)
        OnHitMarker(hit.damageCaused > 0.0f, friendly);
    else
        SendHitNotice(shooter, hit.damageCaused > 0.0f, friendly);
}

void WarningManager::SendHitNotice(int32_t slot, bool damaging, bool friendly) {
    if (!g_World || g_World->session.Mode() != MMultiPlayer::kModeHost) return;
    PlayerRecord* record = g_World->PositionRecord(slot);
    if (!record || !record->used || record->computer || !record->peer) return;
    const float now = Now();
    float& last = lastHitNoticeTime[slot];
    if (!(now > last + 0.5f)) return;
    last = now;
    MHitMarkerMsg notice;
    notice.first = damaging;
    notice.second = friendly;
    g_World->session.SendToPeer(record->peer, notice);
}

const char* WarningManager::BuildingWord(const cWarningUnitInfo::BuildingUnderAttack& building, int32_t localPlayer) {
    if (!building.base) return "navalsupply";
    if (building.owner == localPlayer) return "commandbuildingplayer";
    return building.localBuildings == 1 ? "commandbuildinglast" : "";
}

int32_t WarningManager::HitWarningKind(bool base, int32_t ownerBuildings) {
    if (!base) return kHitWarningSupply;
    return ownerBuildings == 1 ? kHitWarningLastBase : -1;
}

void WarningManager::SendHitWarning(int32_t slot, int32_t kind) {
    if (kind < 0 || !g_World || g_World->session.Mode() != MMultiPlayer::kModeHost) return;
    PlayerRecord* record = g_World->PositionRecord(slot);
    if (!record || !record->used || record->computer || !record->peer) return;
    MHitWarningMsg notice;
    notice.warning = static_cast<uint32_t>(kind);
    g_World->session.SendToPeer(record->peer, notice);
}

float WarningManager::HitNoticeTime(int32_t slot) const {
    std::lock_guard<std::recursive_mutex> guard(lock);
    return slot >= 0 && slot < 8 ? lastHitNoticeTime[slot] : 0.0f;
}

void WarningManager::ReportUnderAttack(const HitReport& hit) {
    const cWarningUnitInfo* info = GetWarningUnitInfo();
    const SEntity* struck = hit.hitEntity ? hit.hitEntity : hit.victim;
    if (!info || !struck) return;
    const int32_t local = g_World ? g_World->LocalPosition() : -1;
    const bool byPlayer = local >= 0 && local <= 7 && hit.attackerPlayerIndex == local;
    const int32_t relation = ReconRelation(struck);
    const bool friendlyByMe = byPlayer && relation == 0;
    if (!ReportingGateOpen() || !struck->CheckStateFlags() || (!friendlyByMe && !MessagesEnabledFor(struck))) return;
    if (!info->IsIdentified(struck)) return;
    // One under-attack warning per 2 s per struck entity, unless the local player fired.
    const float now = Now();
    float& until = underAttackTime[struck];
    const bool recent = until > now;
    until = now + 2.0f;
    if (recent && !byPlayer) return;
    const SEntity* attacker = hit.attacker;
    const int32_t localParty = info->LocalParty();
    const bool payload = hit.hittingObject && hit.hittingObject->IsType(42) && attacker && attacker->IsType(24) &&
                         attacker->party == localParty;
    if (relation == 2) return;
    if (relation == 1 && !payload) return;
    if (relation == 0) {
        if (!byPlayer && attacker && attacker->party == localParty) return;
        // The last plane of a squadron is the squadron's loss, which the kill reports.
        if (!byPlayer && struck->IsType(EntityType::kPlane)) {
            const int32_t planes = info->SquadronPlanes(struck);
            if (planes >= 0 && planes <= 1) return;
        }
        if (byPlayer && info->IsPlayerUnit(struck)) return;
    }
    SEntity* subject = const_cast<SEntity*>(relation == 0 ? hit.victim : struck);
    if (!subject->CheckStateFlags() || (!friendlyByMe && !MessagesEnabledFor(subject))) return;
    cWarningUnitInfo::BuildingUnderAttack building;
    const bool isBuilding = info->CommandBuildingOf(subject, building);
    if (isBuilding && building.owner != local) {
        if (building.owner < 0 || building.owner > 7) return;
        SendHitWarning(building.owner, HitWarningKind(building.base, building.ownerBuildings));
    }
    const int32_t subjectRelation = ReconRelation(subject);
    const bool hitsPlayer = info->IsPlayerUnit(subject);
    std::string id = "hit";
    SEntity* reporter = nullptr;
    SEntity* ambient = nullptr;
    bool exclusion = false;
    if (subjectRelation == 0 && !byPlayer) {
        id += "weareunderattack";
        if (isBuilding)
            id += BuildingWord(building, local);
        else
            id += subject->IsType(6) ? "ship" : subject->IsType(24) ? "planesquadron" : "other";
        if (hitsPlayer)
            id += "player";
        else
            reporter = subject;
        exclusion = true;
    } else if (byPlayer && subjectRelation != 1) {
        id += "playermistake";
        if (subjectRelation == 0) {
            id += "friendlyfire";
            id += subject->IsType(6) ? "ship" : subject->IsType(15) ? "plane" : "other";
            reporter = subject;
        }
    } else if (payload) {
        id += "payloadhit";
        if (byPlayer) {
            id += "player";
        } else {
            id += "planeambient";
            ambient = const_cast<SEntity*>(attacker);
        }
    }
    auto record = std::make_unique<HitWarning>(cString(id.c_str()), subject, exclusion);
    if (reporter) {
        record->SetReporter(reporter);
        if (exclusion) record->SetShortcut(reporter);
    }
    if (ambient) record->SetAmbient(ambient);
    Report(std::move(record));
}

void WarningManager::OnCommandConfirm(SEntity* unit, const char* order) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    const cWarningUnitInfo* info = GetWarningUnitInfo();
    if (!unit || !info || !ReportingGateOpen() || !unit->CheckStateFlags() || !MessagesEnabledFor(unit) ||
        unit->party != info->LocalParty())
        return;
    cString id;
    if (unit->IsType(6))
        id = cString("confirmship");
    else if (unit->IsType(24))
        id = cString("confirmplane").Concat(cString(order ? order : ""));
    // Any other unit has no confirmation: the empty id is refused.
    Report(std::make_unique<CommandWarning>(id, unit));
}

void WarningManager::OnNewUnit(int32_t playerIndex) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!ReportingGateOpen() || !g_World || playerIndex != g_World->LocalPosition()) return;
    Report(std::make_unique<NewUnitWarning>(cString("newunit")));
}

void WarningManager::ReportPowerup(int32_t playerIndex, const char* event) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!ReportingGateOpen() || !g_World || playerIndex != g_World->LocalPosition()) return;
    std::string id = "powerup";
    id += event ? event : "";
    const int32_t mode = g_World->session.Mode();
    if (mode == MMultiPlayer::kModeHost || mode == MMultiPlayer::kModeClient) id += "multi";
    Report(std::make_unique<PowerupWarning>(cString(id.c_str())));
}

void WarningManager::OnTorpedoThreat(SEntity* unit) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (!unit || unit->IsType(8) || !ReportingGateOpen() || !unit->CheckStateFlags() || !MessagesEnabledFor(unit))
        return;
    ReportPlayerUnitWarning("torpedo", unit);
}

void WarningManager::OnHitMarker(bool damaging, bool friendly) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    const float now = Now();
    hitMarkerTime = now + 0.25f;
    hitMarkerKind = damaging ? 1 : 2;
    cHitTextDisplay* panel = GetHitTextDisplay();
    if (friendly) {
        hitTextKind = 2;
        hitTextTime = now + 0.25f;
        static constexpr float kGreen[4] = {0.1f, 0.9f, 0.1f, 1.0f};
        if (panel) panel->ShowHitText(cString("ingame.warning_friendly"), kGreen, 2);
    } else if (hitTextKind == 0 && !damaging) {
        hitTextKind = 1;
        hitTextTime = now + 0.25f;
        static constexpr float kGrey[4] = {0.9f, 0.9f, 0.9f, 1.0f};
        if (panel) panel->ShowHitText(cString("ingame.warning_ineffective"), kGrey, 1);
    }
}

void WarningManager::EndHitIndicators() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    const float now = Now();
    if (hitMarkerKind != 0 && now > hitMarkerTime) hitMarkerKind = 0;
    if (hitTextKind != 0 && now > hitTextTime) {
        hitTextKind = 0;
        if (cHitTextDisplay* panel = GetHitTextDisplay()) panel->HideHitText();
    }
}

void WarningManager::ForgetHitWarnings(const SEntity* unit) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (auto it = waitingQueue.begin(); it != waitingQueue.end();) {
        const auto* hit =
            (*it)->GetKind() == WarningMessage::kHit ? static_cast<const HitWarning*>(it->get()) : nullptr;
        it = hit && hit->Entity() == unit ? waitingQueue.erase(it) : std::next(it);
    }
    underAttackTime[unit] = Now() + 2.0f;
}

int32_t WarningManager::LocalVoiceSlot() const {
    const cWarningUnitInfo* info = GetWarningUnitInfo();
    const int32_t party = info ? info->LocalParty() : -1;
    return party == 0 ? 1 : party == 1 ? 2 : 3;
}

int32_t WarningManager::ReconRelation(const SEntity* entity) const {
    const cWarningUnitInfo* info = GetWarningUnitInfo();
    return info && entity ? info->ReconRelation(entity) : 3;
}

bool WarningManager::IsSmallCraft(const SEntity* entity) const {
    const cWarningUnitInfo* info = GetWarningUnitInfo();
    return info && entity && info->IsSmallCraft(entity);
}

std::vector<cString> WarningManager::WaitingIds() const {
    std::lock_guard<std::recursive_mutex> guard(lock);
    std::vector<cString> ids;
    for (const auto& record : waitingQueue)
        ids.push_back(record->id);
    return ids;
}

std::vector<cString> WarningManager::ShownIds() const {
    std::lock_guard<std::recursive_mutex> guard(lock);
    std::vector<cString> ids;
    for (const auto& record : disableList)
        ids.push_back(record->id);
    return ids;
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
    const LuaListener::Kind kind = listener->kind;
    std::lock_guard<std::recursive_mutex> guard(lock);
    std::unique_ptr<LuaListener>& slot = luaListeners[kind][listenerName];
    RetireListener(std::move(slot));
    slot = std::move(listener);
    return true;
}

void WarningManager::RetireListener(std::unique_ptr<LuaListener> listener) {
    // Outside an event the listener is deleted here.
    if (listener && runningEvents > 0) retiredListeners.push_back(std::move(listener));
}

void WarningManager::RemoveListener(const cString& eventName, const cString& listenerName) {
    const int32_t kind = LuaListener::KindOf(eventName);
    if (kind < 0) return;
    std::lock_guard<std::recursive_mutex> guard(lock);
    cListenerMap& listeners = luaListeners[static_cast<size_t>(kind)];
    const auto found = listeners.find(listenerName);
    if (found == listeners.end()) return;
    RetireListener(std::move(found->second));
    listeners.erase(found);
}

bool WarningManager::IsListenerActive(const cString& eventName, const cString& listenerName) {
    const int32_t kind = LuaListener::KindOf(eventName);
    if (kind < 0) return false;
    // The listener tables change only under the lock.
    std::lock_guard<std::recursive_mutex> guard(lock);
    return luaListeners[static_cast<size_t>(kind)].count(listenerName) != 0;
}

void WarningManager::OnUnitEvent(const char* event, const SEntity* unit) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    LogUnitEvent(event, unit, nullptr, 0.0f);
    // The submarine's air and depth warnings go to the player's own submarine only.
    if (event && ReportingGateOpen() && unit && unit->CheckStateFlags() && MessagesEnabledFor(unit))
        ReportPlayerUnitWarning(event, unit);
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
