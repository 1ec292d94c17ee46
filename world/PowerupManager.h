#pragma once
// The power-ups of a scene: the classes read from "Scripts/datatables/PowerupClasses.lua", the
// power-ups each player holds, their uses on targets, the multiplier effects those uses create
// until they expire, and the cooldowns between uses. Ships, planes, weapons, damage, capture and
// recon ask GetMultiplierChecked for the factor of one of sixteen kinds that the active effects
// give an entity.
//
// A class is a support unit (category 1), timed (2: each use makes one effect per changed
// multiplier, lasting the class's duration) or permanent (3: used at once when gained from a
// command building, its effects last while it is held).
#include "core/Singleton.h"
#include "core/String.h"
#include "core/StringNoCaseMap.h"
#include "core/link/LinkObserver.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class MPowerupBindingMsg;
class MPowerupEffectMsg;
class MPowerupMsg;
class SEntity;
class cScriptValue;

// The part of a class that applies to the players of one side.
struct MPowerupClassSide {
    cString name;
    cString description;
    // An index into the vehicle classes; 0 none. Only support classes use it.
    int32_t unitClassIndex = 0;
    int32_t equipmentIndex = 0;
    cString mapIconPicture;
};

class MPowerupClass {
public:
    static constexpr int32_t kKinds = 16;
    // Target kinds of the filter: surface ships, submarines, aircraft, land installations.
    static constexpr int32_t kFilterShips = 1;
    static constexpr int32_t kFilterSubmarines = 2;
    static constexpr int32_t kFilterAircraft = 4;
    static constexpr int32_t kFilterInstallations = 8;
    static constexpr int32_t kFilterAll = 15;

    MPowerupClass() { multipliers.fill(1.0f); }

    // The filter's bit test by the entity's kind (submarine, ship, aircraft, installation, the
    // first that matches); the highlight accepts single planes as aircraft too.
    static bool MatchesFilter(const SEntity* entity, const MPowerupClass& powerupClass);

    cString name;
    // 1 support, 2 timed, 3 permanent.
    int32_t category = 0;
    // 0 allied, 1 japanese.
    std::array<MPowerupClassSide, 2> sides;
    float duration = 0.0f;
    float cooldown = 0.0f;
    // 1 a friendly unit, 2 an enemy unit, 3 a building's surroundings, 4 the player's units, 5 the
    // side's units; any other (0 when the class names none) applies to nothing.
    int32_t targetType = 0;
    int32_t targetFilter = kFilterAll;
    std::array<float, kKinds> multipliers{};
    bool random = true;
    cString icon;

    // A support class's unit classes, loaded once per side (side 0, then side 1) through the
    // preparer the game registers (MPowerupManager::SetClassPreparer); other categories, a side
    // without a unit class and a side already done are left alone.
    void PrepareUnitClasses() const;
    // The sides whose unit class was prepared.
    mutable std::array<bool, 2> unitClassPrepared{};
};

class MPowerupEffect;
class MPowerupManager;
struct MPowerupBinding;

// A power-up held by a player.
struct MOwnedPowerup {
    // The effects of the current use of a timed power-up that have not ended.
    int32_t activeEffects = 0;
    const MPowerupClass* powerupClass = nullptr;
    // The command building's part that gave it, or none.
    MPowerupBinding* binding = nullptr;
    // -1 unlimited.
    int32_t usesLeft = -1;
    // The effects of a permanent power-up.
    std::vector<MPowerupEffect*> effects;

    // What the HUD and the map highlight: a unit of the filter's kind that the building's
    // permanent power-up reaches (target types 4 and 5) or that an effect of the timed one's use
    // reaches (among the manager's effects).
    bool AffectsEntity(const SEntity* entity, const MPowerupManager& manager) const;
};

// One active multiplier effect.
class MPowerupEffect {
public:
    // The power-up that made it, or none (effects can outlive their owner).
    MOwnedPowerup* owner = nullptr;
    int32_t kind = MPowerupClass::kKinds;
    // Below 2: applies to the units of that party.
    int32_t party = 3;
    // Network ids: the unit it applies to, the command building around which it applies.
    uint16_t unit = 0;
    uint16_t centre = 0;
    // The player whose units it applies to; -1 none.
    int32_t player = -1;
    float value = 1.0f;
    // The world time at which it ends.
    float expiry = 1e10f;
    int32_t sourcePlayer = -1;
    cString name;
};

// The timing of one class for one player.
struct MPowerupCooldown {
    bool notified = false;
    SEntity* supportUnit = nullptr;
    const MPowerupClass* powerupClass = nullptr;
    float durationEnd = 0.0f;
    float cooldownEnd = 0.0f;
    // The cooldown waits for the support unit to die.
    bool pending = false;

    // While pending the ready time moves with the clock.
    float ReadyTime(float now) const;
    // 1 while pending, 0 once past the cooldown's end, else the part of the cooldown left.
    float GetCooldownFraction(float now) const;
};

// The power-up part of a command building.
struct MPowerupBinding {
    // The square of the building's 1000-unit radius.
    static double SquaredRadius() { return 1000000.0; }
    SEntity* building = nullptr;
    const MPowerupClass* powerupClass = nullptr;
};

// What a support use remembers until its unit exists: the class and the uses left at the use.
struct MPowerupSupportContext {
    const MPowerupClass* powerupClass = nullptr;
    int32_t usesLeft = -1;
};

// A support unit the host announced whose entity this machine does not know yet.
struct MPowerupPendingSpawn {
    int32_t player = 0;
    const MPowerupClass* powerupClass = nullptr;
    uint16_t unit = 0;
};

// Calls in the support unit of a support use; the support manager implements it and hands the
// new unit to MPowerupManager::OnSupportUnitSpawned with the context.
class cPowerupSupportSpawner {
public:
    virtual ~cPowerupSupportSpawner() = default;
    virtual void SpawnSupportSquadron(int32_t player, int32_t unitClassIndex, SEntity* target, int32_t equipmentIndex,
                                      const MPowerupSupportContext& context) = 0;
};

// The HUD's two lists of power-ups: the permanent ones, and an entry per use of the others.
struct MPowerupDisplayList {
    struct Entry {
        MOwnedPowerup* owned = nullptr;
        int32_t count = 0;
        float cooldownEnd = 0.0f;
        float durationEnd = 0.0f;
    };
    std::vector<MOwnedPowerup*> permanents;
    std::vector<Entry> held;
};

// Linked to the support units it called in: their death starts their class's cooldown.
class MPowerupManager : public cSingleton<MPowerupManager>, public cLinkObserver {
public:
    static constexpr int32_t kPlayers = 8;
    static constexpr int32_t kKinds = MPowerupClass::kKinds;
    static constexpr const char* kClassFile = "Scripts/datatables/PowerupClasses.lua";

    // The owner player slot of a unit (8 none) and a player slot's side (0 or 1), which the game
    // registers; without them units have no owner and every player is on side 0.
    using OwnerPlayerFn = int32_t (*)(const SEntity* entity);
    using PlayerSideFn = int32_t (*)(int32_t player);
    static void SetGameLookups(OwnerPlayerFn ownerPlayer, PlayerSideFn playerSide);
    // The game's hint system, asked for a hint by name when it has not shown it yet; without one
    // no hint is asked for.
    using HintRequestFn = void (*)(const char* hint);
    static void SetHintRequest(HintRequestFn request);
    // The hint of a player's gained power-up.
    static constexpr const char* kGainHint = "PUM1STGET";
    // The support manager, which calls in support units; without one a support use waits for a
    // unit that never comes.
    static void SetSupportSpawner(cPowerupSupportSpawner* spawner);
    static cPowerupSupportSpawner* SupportSpawner();
    // The HUD's choice of target (the unit the target information shows, a plane's squadron for
    // a plane; the unit the local player controls); without them the default target is none.
    using EntityFn = SEntity* (*)();
    static void SetTargetLookups(EntityFn shownTarget, EntityFn controlledUnit);
    // Asked to rebuild the power-up display after each change to a held power-up or a pending
    // spawn.
    using RefreshFn = void (*)();
    static void SetDisplayRefresh(RefreshFn refresh);
    // Marks a vehicle class as used by the side, lists it among the scene's classes and loads it;
    // the game registers it. Without one support classes name their units but load none early.
    using ClassPreparerFn = void (*)(int32_t classIndex, int32_t side);
    static void SetClassPreparer(ClassPreparerFn preparer);

    MPowerupManager() = default;
    ~MPowerupManager() override;

    // Off for a session that plays without power-ups: nothing is gained or used and every
    // multiplier is 1.
    bool enabled = true;

    // --- Classes ---
    void LoadClasses();
    // Reads a "PowerupClasses" table: categories 1 to 3, their groups and the classes in them.
    void ReadClasses(const cScriptValue& table);
    // The class of the name (without case), or none.
    const MPowerupClass* FindClass(const cString& name) const;
    // A class name picked by a selection piece ("A[...]", "S[...]", "T[...]"), or "".
    cString ResolveClassSpec(const cString& piece);
    const std::vector<cString>* RandomList(const cString& name) const;
    // True for target types other than 1 and 2; else the filter's test of the target.
    static bool PassesTargetFilter(const SEntity* target, const MPowerupClass& powerupClass);

    // --- Held power-ups ---
    // Gives the player (0..7) a power-up of the class: none for another slot, an unknown class or
    // while power-ups are off.
    MOwnedPowerup* Add(int32_t player, const cString& classId, int32_t useLimit = -1);
    // Add with a script table's "classID" and "useLimit".
    MOwnedPowerup* Add(int32_t player, const cScriptValue& table);
    // Looks the table's class up (which a later use needs ready); a host tells its clients.
    void Prepare(const cScriptValue& table);
    // Uses the held power-up of the player on the target. True when the use took place.
    bool Use(MOwnedPowerup* owned, int32_t player, SEntity* target);
    // The HUD's use: the local player's, on the class's default target.
    bool UseLocal(MOwnedPowerup* owned);
    // For target types 1 and 2: the shown unit when friendly (type 1, else the controlled unit)
    // or hostile (type 2); none for other types.
    static SEntity* DefaultTarget(const MPowerupClass& powerupClass);
    // The support manager's answer to a support use: the unit exists.
    void OnSupportUnitSpawned(int32_t player, SEntity* unit, const MPowerupSupportContext& context);
    const std::vector<MPowerupPendingSpawn>& PendingSpawns() const { return pendingSpawns; }
    // The player whose support use called the unit in; -1 for any other unit.
    int32_t SupportPlayerOf(const SEntity* unit) const;
    void RemoveOwned(MOwnedPowerup* owned);
    const std::vector<std::unique_ptr<MOwnedPowerup>>& Held(int32_t player) const;
    // One ready power-up per class, the last one held.
    void CollectAvailable(int32_t player, std::vector<MOwnedPowerup*>& out);
    MPowerupCooldown& Cooldown(int32_t player, const MPowerupClass* powerupClass);

    // --- Display ---
    // The permanents of the slots on the local player's side (every slot when allPlayers) and the
    // local player's other power-ups, one entry per use left (an unlimited one, or with
    // includeEmpty a used-up one, once with its count).
    void CollectDisplayList(MPowerupDisplayList& out, bool allPlayers, bool includeEmpty);
    // The local player holds a permanent power-up or one with uses left.
    bool HasLocalPowerups() const;

    // --- Command buildings ---
    // Gives the building's owner its class (used at once when permanent).
    void GrantFromBinding(MPowerupBinding* binding);
    // Takes the building's power-up back from whoever holds it, with its permanent effects.
    void RemoveBinding(MPowerupBinding* binding);
    // Every command building's binding, from its activation to its end, so that received
    // messages find a building's binding and a host can list them.
    void RegisterBinding(MPowerupBinding* binding);
    void UnregisterBinding(MPowerupBinding* binding);
    MPowerupBinding* BindingOf(const SEntity* building) const;

    // --- Effects ---
    MPowerupEffect* CreateEffect(int32_t kind, float value, const MPowerupClass& powerupClass, MOwnedPowerup* owned,
                                 int32_t player, SEntity* target);
    // An effect as it stands (one received from the host): it joins its kind's list.
    MPowerupEffect* InsertEffect(const MPowerupEffect& effect);
    void RemoveEffect(MPowerupEffect* effect);
    const std::vector<std::unique_ptr<MPowerupEffect>>& Effects(int32_t kind) const;
    static bool AppliesTo(const MPowerupEffect& effect, SEntity* entity);
    // Drops every held power-up, effect, cooldown and support unit (a new match); the classes and
    // the buildings' bindings stay.
    void Clear();

    // --- Messages: the host announces, clients follow and send use requests ---
    // A client applies the host's gains (0), uses (1), removals (2) and preparations (3); a host
    // takes a use request (1) for the sending client's own slot.
    void OnPowerupMessage(const MPowerupMsg& message);
    // A client applies the host's created (0) and removed (2) effects.
    void OnEffectMessage(const MPowerupEffectMsg& message);
    // A client learns the classes of the command buildings.
    void OnBindingMessage(const MPowerupBindingMsg& message);
    // A host sends every command building that has a class (at most 127) to its clients.
    void SendBindings() const;

    // A linked support unit died (its class's cooldown starts) or left the world.
    void OnSubjectFinished(cLinkHandle* subject) override;
    void OnSubjectDeleted(cLinkHandle* subject) override;
    void OnEntityDead(SEntity* entity);
    void OnEntityRemoved(SEntity* entity);

    // Expires effects and marks the local player's classes that became ready.
    void Update();

    // The product of the values of the kind's effects that reach the entity (1 when none).
    float GetMultiplier(int32_t kind, SEntity* entity) const;
    // GetMultiplier when power-ups are on and the kind has effects; 1 otherwise (also without a
    // manager). Inline: the units ask it in every step, and almost always no effect of the kind
    // is active.
    static float GetMultiplierChecked(int32_t kind, const SEntity* entity) {
        const MPowerupManager* manager = Instance();
        if (!manager || !manager->enabled || kind < 0 || kind >= kKinds || !((manager->activeKinds >> kind) & 1u))
            return 1.0f;
        return manager->GetMultiplier(kind, const_cast<SEntity*>(entity));
    }

private:
    bool ValidPlayer(int32_t player) const { return player >= 0 && player < kPlayers; }
    void ReadClass(MPowerupClass& powerupClass, const cScriptValue& table);
    // The player's first held power-up of the class name with the uses left; none when none.
    MOwnedPowerup* FindNamed(int32_t player, const cString& className, int32_t usesLeft) const;
    void Announce(int32_t action, int32_t player, const MOwnedPowerup& owned, uint16_t source) const;
    void AnnounceEffect(int32_t action, const MPowerupEffect& effect) const;
    void StartCooldown(int32_t player, const MPowerupClass& powerupClass);
    void NoteKind(int32_t kind);
    void AttachSupportUnit(int32_t player, const MPowerupClass* powerupClass, SEntity* unit);
    void ResolvePendingSpawns();
    void RefreshDisplay() const;

    cStringNoCaseMap<std::unique_ptr<MPowerupClass>> classes;
    cStringNoCaseMap<std::vector<cString>> randomLists;
    cStringNoCaseMap<std::vector<cString>> selectionCache;
    std::array<std::vector<std::unique_ptr<MOwnedPowerup>>, kPlayers> held;
    std::array<std::vector<std::unique_ptr<MPowerupEffect>>, kKinds> effects;
    // Bit k is set while effects[k] is not empty.
    uint32_t activeKinds = 0;
    std::array<std::map<const MPowerupClass*, MPowerupCooldown>, kPlayers> cooldowns;
    std::vector<MPowerupPendingSpawn> pendingSpawns;
    // The support units called in, with the player whose use called each.
    std::map<const SEntity*, int32_t> supportPlayers;
    std::vector<MPowerupBinding*> bindings;
};

MPowerupManager* GetPowerupManager();
