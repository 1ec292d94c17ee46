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

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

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
};

class MPowerupEffect;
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

class MPowerupManager : public cSingleton<MPowerupManager> {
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
    // Uses the held power-up of the player on the target. True when the use took place.
    bool Use(MOwnedPowerup* owned, int32_t player, SEntity* target);
    void RemoveOwned(MOwnedPowerup* owned);
    const std::vector<std::unique_ptr<MOwnedPowerup>>& Held(int32_t player) const;
    // One ready power-up per class, the last one held.
    void CollectAvailable(int32_t player, std::vector<MOwnedPowerup*>& out);
    MPowerupCooldown& Cooldown(int32_t player, const MPowerupClass* powerupClass);

    // --- Command buildings ---
    // Gives the building's owner its class (used at once when permanent).
    void GrantFromBinding(MPowerupBinding* binding);
    // Takes the building's power-up back from whoever holds it, with its permanent effects.
    void RemoveBinding(MPowerupBinding* binding);

    // --- Effects ---
    MPowerupEffect* CreateEffect(int32_t kind, float value, const MPowerupClass& powerupClass, MOwnedPowerup* owned,
                                 int32_t player, SEntity* target);
    // An effect as it stands (one received from the host): it joins its kind's list.
    MPowerupEffect* InsertEffect(const MPowerupEffect& effect);
    void RemoveEffect(MPowerupEffect* effect);
    const std::vector<std::unique_ptr<MPowerupEffect>>& Effects(int32_t kind) const;
    static bool AppliesTo(const MPowerupEffect& effect, SEntity* entity);
    // Drops every held power-up, effect and cooldown (a new match); the classes stay.
    void Clear();

    // --- Messages: the host announces, clients follow and send use requests ---
    // A client applies the host's gains (0), uses (1), removals (2) and preparations (3); a host
    // takes a use request (1) for the sending client's own slot.
    void OnPowerupMessage(const MPowerupMsg& message);
    // A client applies the host's created (0) and removed (2) effects.
    void OnEffectMessage(const MPowerupEffectMsg& message);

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

    cStringNoCaseMap<std::unique_ptr<MPowerupClass>> classes;
    cStringNoCaseMap<std::vector<cString>> randomLists;
    cStringNoCaseMap<std::vector<cString>> selectionCache;
    std::array<std::vector<std::unique_ptr<MOwnedPowerup>>, kPlayers> held;
    std::array<std::vector<std::unique_ptr<MPowerupEffect>>, kKinds> effects;
    // Bit k is set while effects[k] is not empty.
    uint32_t activeKinds = 0;
    std::array<std::map<const MPowerupClass*, MPowerupCooldown>, kPlayers> cooldowns;
};

MPowerupManager* GetPowerupManager();
