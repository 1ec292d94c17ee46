#pragma once
// What one party (0, 1 or 2) knows of the world. Every three seconds of simulated time the record
// sorts the units of interest into own, enemy and neutral ones by type code, lets the party's own
// vehicles observe the others (raising or resetting each unit's recon state for the party), passes
// the levels of planes up to their squadrons and of ground vehicles up to their convoys, and
// publishes five result lists: own units, identified enemies, identified neutrals, detected but
// unidentified units, and all of them. The HUD, the AI and the game's party lists read the lists;
// scripts read the global table "recon".
//
// The record links itself to every unit it tracks, so that a deleted unit leaves every list at
// once. Nodes move between the per-type lists without allocating: after the first update with a
// given number of units an update allocates nothing.
#include "core/helpers/CallCounter.h"
#include "core/link/LinkObserver.h"
#include "core/math/Vector3.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class ReconClass;
class SEntity;
struct lua_State;

// The type codes recon watches, built once.
class ReconTypeLists {
public:
    // Classified types: the units that are sorted one by one (22 codes).
    static constexpr std::array<int32_t, 22> kClassified = {53, 7,  10, 11, 12, 13, 8,  9,  14, 19, 16,
                                                            18, 17, 21, 22, 23, 25, 27, 69, 70, 43, 52};
    // Watched types: the classified ones, then plane squadrons (24) and land convoys (26).
    static constexpr std::array<int32_t, 24> kWatched = {53, 7,  10, 11, 12, 13, 8,  9,  14, 19, 16, 18,
                                                         17, 21, 22, 23, 25, 27, 69, 70, 43, 52, 24, 26};
};

// One unit as one party tracks it.
class ReconNode {
public:
    virtual ~ReconNode() = default;

    SEntity* unit = nullptr;
    // The unit's recon kind at its last classification.
    int32_t kind = 6;
    // The party's detection level of the unit at the last update.
    int32_t level = 0;
    // For a squadron or convoy: the member nodes that gave it its level.
    std::vector<ReconNode*> members;

private:
    friend class ReconNodeList;
    ReconNode* prev = nullptr;
    ReconNode* next = nullptr;
};

// A doubly linked list of nodes that owns them. Moving a node between lists allocates nothing.
class ReconNodeList {
public:
    ReconNodeList() = default;
    ~ReconNodeList() { Clear(); }
    ReconNodeList(const ReconNodeList&) = delete;
    ReconNodeList& operator=(const ReconNodeList&) = delete;

    void Append(ReconNode* node);
    void Remove(ReconNode* node);
    // Moves every node of other to the end of this list.
    void Splice(ReconNodeList& other);
    // The node of the unit, or null.
    ReconNode* Find(const SEntity* unit) const;
    // Deletes every node.
    void Clear();
    ReconNode* First() const { return head; }
    static ReconNode* Next(const ReconNode* node) { return node->next; }
    int32_t Count() const { return count; }

private:
    ReconNode* head = nullptr;
    ReconNode* tail = nullptr;
    int32_t count = 0;
};

class PartyRecon : public cLinkObserver {
public:
    static constexpr int32_t kTypeCodes = 97;

    // The record of party (0..2), its last update stamped at the current simulated time.
    explicit PartyRecon(int32_t party);
    // Releases its links and deletes its nodes.
    ~PartyRecon() override;

    int32_t Party() const { return party; }

    // One full update.
    void Update();
    // Rebuilds the party's part of the script table "recon".
    void WriteScriptTable(lua_State* L);
    // A linked unit is being deleted: it leaves every list.
    void OnSubjectDeleted(cLinkHandle* subject) override;

    bool changed = false;
    bool scriptDirty = true;
    float lastUpdateTime = 0.0f;
    float elapsed = 0.0f;

    // The result lists, as game ids in list order: own units, identified enemies, identified
    // neutrals, detected but unidentified enemies and neutrals, and all four joined.
    std::vector<int32_t> ownList;
    std::vector<int32_t> enemyList;
    std::vector<int32_t> neutralList;
    std::vector<int32_t> unknownList;
    std::vector<int32_t> allList;

    // The per-type lists.
    const ReconNodeList& Own(int32_t code) const { return own[static_cast<size_t>(code)]; }
    const ReconNodeList& Enemy(int32_t code) const { return enemy[static_cast<size_t>(code)]; }
    const ReconNodeList& Neutral(int32_t code) const { return neutral[static_cast<size_t>(code)]; }
    // How often Update ran.
    int32_t Updates() const { return updates; }

private:
    void Classify(int32_t code, SEntity* entity);
    void DropStale(int32_t code);
    void AddObserver(SEntity* unit);
    void ComputeDetection(const ReconNodeList& targets, bool client);
    // Planes (or land vehicles) of level 1 and above into their squadrons' (convoys') nodes.
    void AggregateGroups(const ReconNodeList& members, ReconNodeList& groups, int32_t groupCode);
    void ApplyGroupLevels(const ReconNodeList& groups, bool fromMembers);
    // Steps 8 and 9 for the enemy or the neutral side.
    void BuildSide(std::array<ReconNodeList, kTypeCodes>& lists, std::vector<int32_t>& result);
    // The squadron of a plane or the convoy of a land vehicle, or null.
    SEntity* GroupOf(SEntity* member, int32_t groupCode) const;
    void BuildConvoyTable();
    void Link(SEntity* unit);
    void Unlink(SEntity* unit);
    // Clears the game's party lists when this is the local player's party.
    void InvalidateLocalLists() const;

    int32_t party;
    int32_t updates = 0;
    std::array<ReconNodeList, kTypeCodes> own;
    std::array<ReconNodeList, kTypeCodes> enemy;
    std::array<ReconNodeList, kTypeCodes> neutral;
    std::array<ReconNodeList, kTypeCodes> tracked;
    // An own vehicle that sees through a recon class, as it stands at this update.
    struct Observer {
        SEntity* unit;
        const ReconClass* recon;
        cVector3 position;
        float heading;
        int32_t kind;
    };
    // Working area of an update: the own vehicles that observe, and land vehicles with their
    // convoys sorted by vehicle.
    std::vector<Observer> observers;
    std::vector<std::pair<SEntity*, SEntity*>> convoyOf;
};

// The record of party 0, 1 or 2, created on first use. A party outside 0..2 (scripts and messages
// deliver unchecked numbers) is refused: null.
PartyRecon* GetPartyRecon(int32_t party);
// The record when it exists, else null (never creates one).
PartyRecon* FindPartyRecon(int32_t party);
// Deletes the three records (the end of a scene).
void DeleteAllPartyRecon();
// Marks the party's script table stale and, when it is the local player's party, the game's party
// lists. Parties outside 0..2 are refused.
void InvalidatePartyRecon(int32_t party);

// The recon step of the world step: counts the timer down by dt and, when it falls below 0, updates
// every record and its script table; the timer then goes on from 3 s later (0 when overdue).
void TickRecon(float dt);
// The next world step updates.
void RequestReconUpdate();
// Updates every record at once.
void UpdateReconNow();
// The recon timer (seconds to the next update).
float ReconTimer();
void SetReconTimer(float seconds);
// The empty skeleton of the script table "recon": three parties, four relations, 19 categories.
void CreateReconScriptTable(lua_State* L);

// The calls of TickRecon and of UpdateReconNow.
cCallCounter& ReconLevelUpdates();
cCallCounter& ReconLevelRefreshes();

// Whether any recon entry of the observer's class covers the target, with the best gain of the
// matching entries (mask selects entries by their type bit) for the observer's party.
bool ComputeUnitDetectionGain(SEntity* observer, SEntity* target, int32_t mask, float elapsed, float* gain);
