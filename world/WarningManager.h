#pragma once
// Minimal (issue 41c owns both, with the projectile hits and the party recon records): a hit
// carries a shooter slot only for the player's own unit, as projectiles keep no shooter slot of
// their own; a recon warning knows no detector, as the party recon records keep none, so its id
// ends in "other" and never counts as the player's own sighting.
//
// The event and warning manager of a mission (GetWarningManager).
#include "core/RefCounted.h"
#include "core/Singleton.h"
#include "core/String.h"
#include "core/StringNoCaseMap.h"
#include "world/LuaListener.h"
#include "world/WarningDisplay.h"
#include "world/WarningMessage.h"
#include "world/WarningTexts.h"

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

class SEntity;
class cEffect;
class cEffectDef;
class cScriptValue;
class cInputActionMap;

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

// What a hit did, as the "hit" event passes it on: the owner unit hit, the device hit (none for
// the unit itself), the attacking unit, the projectile's weapon type number (0 for none), the
// shooter's player slot (-1 for none) and the damage, fire and leak it caused.
struct HitReport {
    const SEntity* victim = nullptr;
    const SEntity* targetDevice = nullptr;
    const SEntity* attacker = nullptr;
    int32_t weaponType = 0;
    int32_t attackerPlayerIndex = -1;
    float damageCaused = 0.0f;
    float fireCaused = 0.0f;
    float leakCaused = 0.0f;
    // The hit struck a section of the unit (its section index is not -1).
    bool struckSection = false;
    // The entity struck (the unit or one of its devices; none: the victim) and what struck it (a
    // projectile, a rammer).
    const SEntity* hitEntity = nullptr;
    const SEntity* hittingObject = nullptr;
};

class WarningManager : public cSingleton<WarningManager> {
public:
    // Both out of line: the effect handles are complete only there.
    WarningManager();
    ~WarningManager() override;

    // --- The game events. Each fires the listeners of its event (matching each listener against
    // the event's arguments and calling the callbacks of those that match, in listener-name order,
    // on the raising thread under the manager's lock) and logs "event <name> <arguments>". While
    // the manager is disabled (the game is over) they do nothing.

    void OnRecon(int32_t party, const SEntity* entity, int32_t oldLevel, int32_t newLevel);
    // The unit was destroyed; its last attacker and that attacker's player slot (-1: none).
    void OnKill(const SEntity* unit, const SEntity* lastAttacker = nullptr, int32_t lastAttackerSlot = -1);
    // A hit on a unit. Hits of one attacker with one weapon type on one victim are spaced: within
    // 2 s of one that was handled, a further one raises nothing, except for the weapon types that
    // strike once (8 to 15, 18, 19), which are spaced by 0.0001 s only.
    void OnHit(const HitReport& hit);
    // Every hit on the unit is reported, spaced as the weapons that strike once (for the rest of
    // the scene).
    void AddSensitiveUnit(const SEntity* unit);
    bool IsSensitiveUnit(const SEntity* unit) const;
    // A weapon of the unit fired a projectile of the ammunition type (0-19, as projectile classes
    // number them) now; whether it fired that type after the game time (false outside 0-19).
    void OnAmmunitionFired(const SEntity* unit, int32_t ammunitionType);
    bool FiredAmmunitionSince(const SEntity* unit, int32_t ammunitionType, float time) const;
    void OnExitZone(const SEntity* unit, bool exited);
    void OnSurrender(int32_t party);
    void OnFailure(const SEntity* unit, const char* failure, float duration);
    void OnLeak(const SEntity* unit, float duration);
    void OnFire(const SEntity* unit, float duration);
    void OnRepair(const SEntity* unit, int32_t repairSetting);
    // An order starts ("start") or ends ("finished"); the order by its name (null for none).
    void OnCommand(const SEntity* unit, const SEntity* target, const char* order, const char* status);
    // The unit's order now aims at the entity.
    void OnTarget(const SEntity* unit, const SEntity* target);
    // A plane of the squadron dropped its ordnance: the squadron's armament may have changed.
    void OnAmmoType(const SEntity* squadron, int32_t armament = 0);
    void OnStock(const SEntity* base, int32_t vehicleClass, int32_t stock);
    void OnGui(const char* elementName, bool visible);
    void OnGenerate(const SEntity* entity);
    void OnPlayer(int32_t playerIndex, const char* event);
    void OnMusicOver(const char* track);
    // The sender's slot is looked up by the caller (-1 when no player has that name).
    void OnChat(int32_t playerIndex, const char* text, int32_t messageType);
    // A chat line by its sender's name: the sender is the first human player whose name equals it
    // without regard to case (an empty name matches an empty one), -1 when none is.
    void OnChatMessage(const char* senderName, int32_t kind, const char* text);
    // Only an entity at the top of the world or on a landscape raises these two.
    void OnEntityKilled(const SEntity* entity, const char* killReason);
    void OnShipLanded(const SEntity* ship);
    // The change of an entity's hit points; only an entity at the top of the world or on a
    // landscape raises it. Calls the listeners of the entity (or of every entity) and the reason
    // whose hp lies strictly between the two fractions, below the old one for damage and above it
    // for repair; answers how many were called. The entity's id is the one its script table goes
    // by.
    int32_t OnHpEvent(const SEntity* entity, uint16_t entityId, const char* kind, float oldFraction, float newFraction);
    // Calls the "input" listeners of each action (in ascending number order) that went down this
    // frame; an action number that the map does not define never fires.
    void PollInputListeners(const cInputActionMap* input);
    // The per-frame step (only for a frame time above 0): the input poll, the air-raid check once
    // more than 4 s have gathered, the skip hook, the hit indicators and the queue step.
    void Update(float frameTime);

    // Reads the warning table (Scripts/datatables/Warnings.lua), fetches the horn and siren
    // effects, switches the warnings on and hooks the finished music tracks and the GUI's
    // visibility changes up to their events.
    void Load();
    // The world's simulated time, which every warning time counts in.
    static float Now();

    // --- The ships' horn and air-raid siren.

    // Each ship under orders with an enemy aircraft (its first plane) closer than 2,000 m sounds
    // its siren for at least 2 s more; a siren whose time has run out stops.
    void CheckAirRaids();
    // The ship's navigator warns of a collision: one horn per ship in 30 s.
    void PlayCollisionHorn(SEntity* ship);
    bool SirenSounding(const SEntity* ship) const;
    // The two sounds, fetched by Load ("EnvironmentUSHorn", "EnvironmentAirRaid"); without one the
    // sound is silent.
    cRefPtr<cEffectDef> hornEffect;
    cRefPtr<cEffectDef> airRaidEffect;

    // --- The warnings.

    // Takes the record: a repeat of a waiting or recently shown one refreshes that one, an unknown
    // id is dropped, any other record waits to be shown (an ambient one is shown at once when the
    // messages screen is free).
    void Report(std::unique_ptr<WarningMessage> record);
    // Hands the waiting record to the messages screen and keeps it to block repeats.
    void ShowNow(WarningMessage* record);
    // The queue step: drops expired waiting records and shows the first showable one.
    void StepQueue();
    // Drops every warning not yet shown and the screen's own; shown ones keep blocking repeats.
    void ClearQueue();
    bool IsKnownId(const cString& id) const { return texts.IsKnownId(id); }
    // Picks one of the variants, least used first, and counts it.
    cString PickLeastUsed(const std::vector<cString>& variants);
    // Replaces the first unit-word escape of the text by the word for the entity that names a
    // radio message, trying the entity's name, class and category (when identified) before the
    // default word of its kind.
    void SubstituteUnitWord(cString& text, const SEntity* entity) const;
    // Whether the warning sources may report now: messages on, a local player, past the first 4 s.
    bool ReportingGateOpen() const;
    // A script's warning by id (the first of ids); the entities are not used.
    void DisplayMessage(const std::vector<cString>& ids, SEntity* first = nullptr, SEntity* second = nullptr);
    // A listener callback's own texts replace the default warning of the event being raised.
    void OverrideMessage(const std::vector<cString>& messageTexts, SEntity* sender = nullptr,
                         SEntity* receiver = nullptr);
    // When a skip function is pending and the skip action is down: calls it once.
    void RunSkipHook();
    // EnableMessages: switches every warning (null entity) or the entity's warnings on or off.
    void EnableMessages(const SEntity* entity, bool enable);
    bool MessagesEnabledFor(const SEntity* entity) const;

    WarningTexts& Texts() { return texts; }
    const WarningTexts& Texts() const { return texts; }
    // The voice slot of the local party: 1 for party 0, 2 for party 1, 3 otherwise.
    int32_t LocalVoiceSlot() const;
    // 0 own, 1 enemy, 2 neutral, 3 unknown as the local party sees the entity.
    int32_t ReconRelation(const SEntity* entity) const;
    bool IsSmallCraft(const SEntity* entity) const;
    // --- The warning sources besides the events.

    // The player gave the unit of the local party an order: "confirmship", or for a squadron
    // "confirmplane" followed by the order's name.
    void OnCommandConfirm(SEntity* unit, const char* order);
    // A unit was given to the player: "newunit" for the local player.
    void OnNewUnit(int32_t playerIndex);
    // A power-up event ("pup_ready", "pup_gain", "pup_lost") of the local player: "powerup" followed
    // by the event and, in a multiplayer session, "multi".
    void ReportPowerup(int32_t playerIndex, const char* event);
    // A torpedo threatens the player's unit (a submarine gets no warning).
    void OnTorpedoThreat(SEntity* unit);
    // The local player's shot hit: the crosshair marker (1 damaging, 2 not) for 0.25 s, and the hit
    // text: friendly fire at once, "ineffective" only while no text shows.
    void OnHitMarker(bool damaging, bool friendly);
    // Ends the marker and the text whose 0.25 s have passed (every frame, from Update).
    void EndHitIndicators();
    int32_t HitMarkerKind() const { return hitMarkerKind; }
    // The game time at which the player slot (0-7) was last sent a hit notice; 0 after Load and
    // for any other slot.
    float HitNoticeTime(int32_t slot) const;
    int32_t HitTextKind() const { return hitTextKind; }
    // The building kinds of MT_HITWARNING (OnHitWarningNotice words them).
    static constexpr int32_t kHitWarningLastBase = 1;
    static constexpr int32_t kHitWarningSupply = 2;
    // The kind a command building under attack tells its remote owner: a supply depot always, a
    // base only when it is the last one the owner holds (-1: no notice).
    static int32_t HitWarningKind(bool base, int32_t ownerBuildings);
    // The word of an own command building's under-attack warning: "navalsupply" for a supply
    // depot, "commandbuildingplayer" for the local player's base, "commandbuildinglast" while the
    // local player holds exactly one building, else none.
    static const char* BuildingWord(const cWarningUnitInfo::BuildingUnderAttack& building, int32_t localPlayer);
    // Drops the waiting hit warnings about the unit; its under-attack warnings pause for 2 s.
    void ForgetHitWarnings(const SEntity* unit);

    // The ids of the waiting and of the shown (repeat-blocking) records, front first.
    std::vector<cString> WaitingIds() const;
    std::vector<cString> ShownIds() const;
    bool SuppressDefault() const { return suppressDefault; }
    // Whether a callback ran for the last event raised.
    bool ListenerCalled() const { return listenerCalled; }

    const CommandEventRecord& LastCommandEvent() const { return lastCommandEvent; }
    int32_t CommandEventCount() const { return commandEventCount; }
    const SEntity* LastTargetEventTarget() const { return lastTargetEventTarget; }
    int32_t TargetEventCount() const { return targetEventCount; }
    // An event that names only the unit (the submarine's warnings).
    void OnUnitEvent(const char* event, const SEntity* unit);
    // The units' last events, oldest first.
    static constexpr size_t kUnitEventLog = 64;
    const std::vector<UnitEventRecord>& UnitEvents() const { return unitEvents; }
    // How many events of the name were raised for the unit (null: any unit) among those kept.
    int32_t CountUnitEvents(const char* event, const SEntity* unit) const;

    // The 23 events scripts may listen to, compared without case.
    static bool IsEventName(const cString& eventName);
    // Registers the listener under the event (both names without case), replacing (and deleting)
    // one of the same name there. False, with nothing registered, for an event name that is none
    // of the 23.
    bool AddListener(const cString& eventName, const cString& listenerName, const cScriptValue& table);
    // Removes the listener; nothing when there is none.
    void RemoveListener(const cString& eventName, const cString& listenerName);
    bool IsListenerActive(const cString& eventName, const cString& listenerName);

    const HpEventRecord& LastHpEvent() const { return lastHpEvent; }
    int32_t HpEventCount() const { return hpEventCount; }

    // The script function that skipping the running movie calls once (empty: nothing to skip).
    cString skipMovieFunction;
    // While set the events reach no listener (the game is over).
    bool disabled = false;
    // While set no warning is reported (EnableMessages(false), the game is over).
    bool disableAll = false;

private:
    // Fires the event: the listeners of the kind that match the arguments are called with them.
    // Clears and sets suppressDefault and listenerCalled. The caller holds the lock. An event that
    // no listener hears allocates nothing.
    void Fire(LuaListener::Kind kind, std::initializer_list<EventArg> arguments);
    // Calls each callback with the arguments through the script host, logging "listener <name>".
    // When the host runs calls at once the arguments are pushed once and each call takes copies of
    // them; otherwise (a worker batch runs, a multiplayer client) each call gets the argument list.
    void CallListeners(std::span<const cString* const> callbacks, std::span<const EventArg> arguments);
    // Keeps a listener that leaves its map while an event's callbacks run (removed or replaced by
    // one of them) until the event is over: the event still calls it by its own name.
    void RetireListener(std::unique_ptr<LuaListener> listener);
    static void LogEvent(LuaListener::Kind kind, std::span<const EventArg> arguments);
    // When no callback heard a "kill" or "hit" whose attacker is a plane, the listeners are asked
    // once more with the plane's owner unit (its squadron) as the attacker: true when the attacker
    // was replaced and the event is to be fired again.
    bool RetryWithPlaneOwner(const SEntity*& attacker) const;
    // Drops the expired and withdrawn records of the list: expired when made valid before now
    // less the time the record's rule gives. Answers the valid record the report repeats, if any.
    WarningMessage* Absorb(std::list<std::unique_ptr<WarningMessage>>& records, const WarningMessage* report,
                           float (WarningMessage::*validFor)() const);
    // The gate of an event's own warning: no override by a listener, the reporting gate, the
    // entity alive (when asked) and its warnings on.
    bool DefaultGateOpen(const SEntity* entity, bool testAlive) const;
    // The warning of a kill as the local party sees it; the caller holds the lock.
    void ReportKill(const SEntity* unit, const SEntity* lastAttacker, int32_t lastAttackerSlot);
    // A host tells the unit's party in the chat that one of its ships or squadrons is lost, and
    // whose it was.
    void SendKillNotice(const SEntity* unit) const;
    void ReportRecon(int32_t party, const SEntity* entity, int32_t oldLevel, int32_t newLevel);
    // A UnitWarning about the player's unit; the caller holds the lock.
    void ReportPlayerUnitWarning(const char* id, const SEntity* unit);
    // The hit markers and the under-attack warning of a hit; the caller holds the lock.
    void ShowHitMarkers(const HitReport& hit);
    // A host tells the remote human player whose shot it was of its hit marker (MT_HITMARKER), at
    // most once per 0.5 s per player; the caller holds the lock.
    void SendHitNotice(int32_t slot, bool damaging, bool friendly);
    // A host tells the remote human player in the slot that his command building is under
    // attack (MT_HITWARNING with the kind; nothing for -1); the caller holds the lock.
    void SendHitWarning(int32_t slot, int32_t kind);
    void ReportUnderAttack(const HitReport& hit);
    void LogUnitEvent(const char* event, const SEntity* unit, const char* name, float value, int32_t classIndex = -1);
    // Per ship: the time before which the horn is silent, the time after which the siren stops, and
    // the sounding siren.
    struct ShipNoise {
        float collisionSoundDisableTime = -10000000000.0f;
        float airRaidSoundExpires = -10000000000.0f;
        cRefPtr<cEffect> siren;
    };
    void StartAirRaidSiren(ShipNoise& record, SEntity* ship);
    static void StopSiren(ShipNoise& record);
    // A killed ship's siren stops and its record goes; the caller holds the lock.
    void ForgetShipNoise(const SEntity* ship);
    void InstallHooks();
    void RemoveHooks();

    // Guards the listeners, the queue, the time maps and the logs: the units raise events from the
    // world step's worker threads while the main thread registers listeners and steps the manager.
    mutable std::recursive_mutex lock;
    // The listeners of each event kind, by listener name: an event finds its own at once, without
    // looking its name up.
    std::array<cListenerMap, LuaListener::kKindCount> luaListeners;
    // Events whose callbacks are running (a callback may raise another), and the listeners that
    // left their maps meanwhile.
    int32_t runningEvents = 0;
    std::vector<std::unique_ptr<LuaListener>> retiredListeners;
    bool suppressDefault = false;
    bool listenerCalled = false;
    // Per victim, attacking unit and weapon type: the time before which no further hit is handled.
    std::map<std::tuple<const SEntity*, const SEntity*, int32_t>, float> hitEventTime;
    // The sensitive units' ids (a deleted unit's pointer could come back as another unit).
    std::set<int32_t> sensitiveUnits;
    // The game time each unit (by id) last fired each ammunition type.
    std::map<int32_t, std::array<float, 20>> lastFireTimes;
    CommandEventRecord lastCommandEvent;
    int32_t commandEventCount = 0;
    const SEntity* lastTargetEventTarget = nullptr;
    int32_t targetEventCount = 0;
    WarningTexts texts;
    std::list<std::unique_ptr<WarningMessage>> waitingQueue;
    std::list<std::unique_ptr<WarningMessage>> disableList;
    std::map<const SEntity*, bool> disableEntity;
    std::map<const SEntity*, float> underAttackTime;
    // The game time of the last plane loss that was warned of.
    float planeKillTime = -10000000000.0f;
    float lastHitNoticeTime[8] = {};
    float hitMarkerTime = 0.0f;
    int32_t hitMarkerKind = 0;
    float hitTextTime = 0.0f;
    int32_t hitTextKind = 0;
    HpEventRecord lastHpEvent;
    int32_t hpEventCount = 0;
    std::vector<UnitEventRecord> unitEvents;
    std::map<const SEntity*, ShipNoise> shipNoiseInfo;
    float airRaidTimer = 0.0f;
    bool hooksInstalled = false;
};

WarningManager* GetWarningManager();
