#pragma once
// Minimal: the spawn ban, the parameter loader and the strategic AI's unit queries; it lacks the
// strategic planning of the computer's parties.
//
// The strategic AI of the computer-controlled parties, made on first use (GetHighLvlAI).
#include "core/Singleton.h"

#include <cstdint>
#include <vector>

class AiGroup;
class HighLvlAIGlobalsStore;
class MBulletClass;
class MPlaneSquadron;
class MVehicleClass;
class SEntity;
struct AiParamBlock;
struct cVector3;

class HighLvlAI : public cSingleton<HighLvlAI> {
public:
    HighLvlAI() = default;
    ~HighLvlAI() override = default;

    // While banned, no reinforcements are called through the support manager; in a duel the ban
    // first supplies every player who has nothing in play (SupplyDuelPlayers).
    void HandleSpawnBan(bool banned);
    bool IsSpawnBanned() const { return spawnBan; }

    // The AI groups it knows (not owned), and the one with an id; null for none.
    void AddAiGroup(AiGroup* group) { groups.push_back(group); }
    void RemoveAiGroup(AiGroup* group);
    AiGroup* FindAiGroup(int32_t id) const;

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
    // The owner slot 0..7; -1 for 8, and for any other value -1 in a session, else 0 for the
    // local player's party and 4 for the other.
    static int32_t GetUnitOwnerPlayer(const SEntity* unit);
    static bool IsPlayerSlotActive(int32_t index);
    static int32_t GetPlayerTeam(int32_t index);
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
    // The expected damage above armour of a hit uniform in [min, max], at most cap.
    static float ExpectedDamage(float min, float max, float armour, float cap);
    // The length over x and z; 0 when its square is at most 1e-10.
    static float HorizontalLength(const cVector3& v);

private:
    bool spawnBan = false;
    std::vector<AiGroup*> groups;
};

HighLvlAI* GetHighLvlAI();
