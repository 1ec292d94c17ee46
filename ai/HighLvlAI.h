#pragma once
// The strategic AI of the computer-controlled parties: one scene entity (type 75) that, once per
// world step, keeps the AI groups in shape and runs the strategic step of the player slots the AI
// plays. Its late step runs on the main thread, since it posts orders and spawn requests into
// structures that have no lock. Around it the process-wide state of the strategic AI: the newest
// live object, the spawn ban and the strategic queries, which keep no state.
#include "world/entity/Entity.h"
#include "world/update/PriorityList.h"

#include <cstdint>

class AiGroup;
class HighLvlAIGlobalsStore;
class MBulletClass;
class MPlaneSquadron;
class MVehicleClass;
struct AiParamBlock;
struct cVector3;

class HighLvlAIGlobalsStore;
class MBulletClass;
class MPlaneSquadron;
class MVehicleClass;
class SEntity;
struct AiParamBlock;
struct cVector3;

class HighLvlAI : public SEntity {
public:
    static constexpr int32_t kTypeCode = 75;

    // Names itself the newest object and resets the slots' strategic players.
    HighLvlAI();
    // Deletes the strategic players, the target-value cache and the global target-weight rules;
    // the slot settings stay, and so do the groups unless this was the last live object.
    ~HighLvlAI() override;

    bool IsType(int32_t code) const override { return code == 0 || code == kTypeCode || code == type; }
    cPriorityList* GetUpdateCallback() override { return &stepNode; }
    // Decides which slots the AI plays: in island capture each side's first slot leads its side
    // unless a human plays on it; a slot is enabled when it is used, a computer's and a leader
    // (its ratios back to 0.5); the all-AI flag enables slot 0 too. Clears the spawn ban.
    void Activate() override;
    // Once per world step: the group maintenance, then the due strategic steps.
    void Step(float dt);

    // The newest live object; null when none.
    static inline HighLvlAI* instance = nullptr;

    // While banned, no reinforcements are called through the support manager; in a duel the ban
    // first supplies every player who has nothing in play (SupplyDuelPlayers). Process-wide.
    static void HandleSpawnBan(bool banned);
    static bool IsSpawnBanned() { return spawnBan; }

    // Whether the AI plays the slot: in single play every slot but 0; in a session as the slot's
    // record says; with the all-AI flag slots 0 and 4 in island capture, every slot otherwise.
    static bool IsAiPlayerSlot(int32_t slot);
    // The unit's weight in a group's member order: ships lead, fixed installations come last.
    static float GetUnitSortWeight(const SEntity* unit) { return GetScaledUnitTypeWeight(unit); }
    // A ship, or a squadron whose lead plane is not a kamikaze plane without ordnance.
    static bool IsCaptureUnit(const SEntity* unit);

    // Runs "Scripts\global\luaQK_init.lua" and "Scripts\datatables\HighLvlAIGlobals.lua" in a Lua
    // state of its own and reads the table "HighLvlAIGlobals" into the store.
    static void LoadGlobals(HighLvlAIGlobalsStore& store);

    // --- Queries of the strategic AI; none keeps state ---
    // The parameter block of the running game: in island capture (modes 0 to 3) the level of the
    // first active computer slot minus 3, clamped to 0..2, and 1 without one; duel 3, escort 4,
    // siege 5, competitive 6; else (and without a world) 0.
    static int32_t GetParamSetIndex();
    static const AiParamBlock& GetParams();
    // The "UnitWeights" entry of the type; 1 for a type without one.
    static float GetUnitTypeWeight(int32_t typeId);
    // The weight of the unit's class type (its own type without a class), and of its stored type.
    static float GetUnitTypeWeight(const SEntity* unit);
    static float GetUnitStoredTypeWeight(const SEntity* unit);
    // The weight x 100 for ships, x 0.01 for land forts, airfields and shipyards.
    static float GetScaledUnitTypeWeight(const SEntity* unit);
    // The "BulletTypeAccuracy" value of the ordnance's kind against the target class.
    static float GetOrdnanceAccuracy(const MVehicleClass* attacker, const MBulletClass* ordnance,
                                     const MVehicleClass* target);
    // A rocket that is fired like the guns in an attack pass: an unguided one. The others count as
    // big rockets.
    static bool IsSmallRocket(const MBulletClass* ordnance);
    // Whether a rocket may be aimed at the target: planes by an anti-air rocket, the rest by the
    // others (both while the world has the rocket kinds merged).
    static bool RocketMayHit(const MBulletClass* rocket, const MVehicleClass* target);
    // The owner slot 0..7 (a vehicle without one takes the entity's scene owner when that names a
    // slot); -1 for 8, and for any other value -1 in a session, else 0 for the
    // local player's party and 4 for the other.
    static int32_t GetUnitOwnerPlayer(const SEntity* unit);
    static bool IsPlayerSlotActive(int32_t index);
    static int32_t GetPlayerTeam(int32_t index);
    // The party of the slot's record; 0 without one.
    static int32_t GetPlayerParty(int32_t index);
    static bool IsGroundInstallation(const SEntity* entity);
    static bool IsAirUnit(const SEntity* entity);
    static bool IsShip(const SEntity* entity);
    // A squadron that is not leaving the map, or a ship.
    static bool IsShipOrActiveSquadron(const SEntity* entity);
    // A squadron's member count, else 1.
    static int32_t GetUnitCount(const SEntity* entity);
    // A bomber squadron (led by a level, torpedo or dive bomber) that has dropped everything and
    // cannot reload in the air is ordered home with argument 1; true when an order went out.
    static bool SendUnarmedBombersHome(MPlaneSquadron* squadron);
    // A bomber squadron (led by a level, torpedo or dive bomber) whose planes are all in the air
    // and that flies no attack run picks a target of its own (its free-attack stance's best) and
    // is ordered to attack it; true when an order went out. Never while free attacks are off.
    static bool TrySquadronFreeAttack(MPlaneSquadron* squadron);
    // The switch that turns the squadrons' free attacks off.
    static inline bool freeAttacksOff = false;
    // The expected damage above armour of a hit uniform in [min, max], at most cap.
    static float ExpectedDamage(float min, float max, float armour, float cap);
    // The length over x and z; 0 when its square is at most 1e-10.
    static float HorizontalLength(const cVector3& v);

private:
    class cStepNode : public cPriorityList {
    public:
        explicit cStepNode(HighLvlAI* owner) : cPriorityList(owner, 0), owner(owner) { lateStepOnMainThread = true; }
        void AdvanceLate(float dt) override { owner->Step(dt); }

    private:
        HighLvlAI* owner;
    };

    static inline bool spawnBan = false;
    static inline int32_t liveObjects = 0;
    cStepNode stepNode;
};

// Constructs a new object, inserts and activates it in the game's world and empties the hint
// weights. Each call makes a further object.
HighLvlAI* CreateHighLvlAI();
