#pragma once
// The entity that scripts and the network address: a 16-bit id, an entry in the script global
// "thisTable" under the id as decimal text (the entity's identity for scripts), a think function
// called on a timer, nine roles with the player slots that may take them and that hold them, and
// the records of its death and removal written into its script table.
#include "world/entity/CommandObject.h"
#include "world/entity/Entity.h"

#include <cstdint>
#include <memory>

class cScriptValueArray;
struct lua_State;

// The scoring category of an entity (19 unless a unit class says otherwise).
class cScoringCategory {
public:
    virtual ~cScoringCategory() = default;
    virtual int32_t GetCategory() const { return 19; }
};

class SGameEntity : public SEntity, public cScoringCategory {
public:
    static constexpr int32_t kRoleCount = 9;
    static constexpr int32_t kAllRoles = (1 << kRoleCount) - 1;
    // Role availability: 0..7 the player slot that may take it, 8 closed, 9 open to anyone.
    static constexpr int32_t kRoleClosed = 8;
    static constexpr int32_t kRoleOpen = 9;
    // Role owner: 0..7 the player slot that holds it, 8 nobody.
    static constexpr int32_t kNoOwner = 8;
    // The think pass's cadence without an own timing.
    static constexpr float kThinkInterval = 3.0f;
    // The first id of the high range.
    static constexpr int32_t kHighIdBase = 4096;

    // Takes an id (from the low range 0..4095 or the high range; wantedId 0: the first free one),
    // opens every role, stamps the owner time and queues the entity for initialisation.
    SGameEntity(bool lowRange, int32_t wantedId);
    // Gives the id back and leaves the think lists and the world's list 1.
    ~SGameEntity() override;

    // --- Overrides of SEntity ---
    void SetPartyAndRace(int32_t newParty, int32_t newRace, const int32_t* skipCode) override;
    bool IsType(int32_t code) const override { return code == EntityType::kGameEntity || SEntity::IsType(code); }
    void OnDeath() override;
    void OnRemoved() override;
    void OnMarkedForDeletion() override {}
    void AddToScene(SEntity* newParent, WorldOperator* newWorld, const cMatrix4& local) override;
    void ReadProperties() override { InitScriptTable(); }
    void Load() override { LoadState(); }
    void Save(cPropertySink& visitor) const override;

    // --- Operations appended to SEntity's, in slot order ---
    virtual cCommandObject* GetCommandObject() { return nullptr; }
    // A rotation about the vertical axis by minus the angle, keeping the position; the cached
    // matrices are left as they are.
    virtual void SetLocalHeading(float angle);
    virtual void SetLocalMatrixB(const cMatrix4& matrix) { SEntity::SetLocalMatrix(matrix); }
    virtual bool QueryG() { return false; }
    virtual void HookG(void* argument) {}
    virtual int32_t QueryH() { return 1; }
    // Joins and leaves the world's list of game entities (type list 1).
    virtual void JoinWorldList();
    virtual void LeaveWorldList();
    // Only "unitcommand" has an answer, and only for entities with a command object: the name of
    // its current command, or "nocommand".
    virtual void GetPropertyText(cString& out, const cString& key);
    virtual SGameEntity* GetSelfA() { return this; }
    virtual SGameEntity* GetSelfB() { return this; }
    virtual void SetOwner(int32_t value);
    virtual void SetRoleAvailability(int32_t mask, int32_t value);
    virtual void ReplaceRoleAvailability(int32_t mask, int32_t oldValue, int32_t newValue);
    virtual void SetRoleOwners(int32_t mask, int32_t newOwner);
    virtual void SetRoleOwner(int32_t role, int32_t newOwner);

    // --- Script table ---
    // First phase: creates (or, restored from a save, adopts) the "thisTable" entry and sets "Ptr".
    void InitScriptTable();
    // Third phase: restores the think state and roles of a saved entity, else writes the fields.
    void LoadState();
    // "Race", "Party", "Name" (when not empty) and "Type" into the entry.
    void WriteScriptFields();
    // "ClassID", "Name" and "Class" (VehicleClass[classId]) into the entry.
    void SetScriptClass(int32_t classId, const char* className);
    // Pushes the entry onto the state's stack.
    void PushScriptTable(lua_State* state) const;
    // Calls the script function with the entity's table as its first argument.
    void Call(const cString& path, const cScriptValueArray* arguments, int32_t start, int32_t end);
    void Think();
    void CallThink(const cScriptValueArray& arguments);
    // Dead, the kill reason, the last think call {"Message" = 0, "ID" = key}; the think function goes.
    void WriteDeath();
    const cString& Key() const { return key; }

    // --- Roles ---
    bool IsRoleAvailableTo(int32_t slot) const;
    bool IsRoleOpen(int32_t role) const;
    int32_t RoleMaskFor(int32_t slot) const;
    bool HasRoleOwner(int32_t slot) const;
    // True when the local player's slot (0..7) holds the role.
    bool IsOwnedByLocalPlayer(int32_t role) const;
    // Restamps ownerSince and credits the time since the last stamp to the player holding role 0.
    void StampOwnerTime();

    // --- Thinking (main thread) ---
    // Stores a copy of the name (null clears it); an entity getting its first think function joins
    // the pending list. Clears the own timing. Returns the stored copy or null.
    static const char* SetThinkFunction(SGameEntity* entity, const char* functionName);
    // The think pass of a world step.
    static void UpdateThinkers(float seconds);
    // Sets the global think timer (0 when a world is set up: the first pass thinks).
    static void SetThinkTimer(float seconds);
    static float ThinkTimer();
    static int32_t ThinkListSize();
    static inline cCallCounter thinkPasses;
    const char* ThinkFunction() const { return thinkFunction.get(); }

    uint16_t id = 0;
    int32_t owner = kRoleOpen;
    bool ownerFlag = false;
    int32_t roleAvailable[kRoleCount] = {};
    int32_t roleOwner[kRoleCount] = {};
    float ownerSince = 0.0f;
    bool derivedFlag = false;
    // Set by scripts: the AI leaves the unit out of its choice of targets.
    bool untouchable = false;
    // Set by scripts: the unit is drawn fully visible whatever its recon says; the global flag
    // does so for every unit.
    bool forced3dVisibility = false;
    static inline bool forced3dVisibilityAll = false;
    bool hasTiming = false;
    float timing = 0.0f;

    // The "thisTable" entry (an empty handle without a game script state or before the first phase).
    cScriptValue Entry() const;

private:
    void PostRoleLost(int32_t roleBit, int32_t owner);
    void LeaveThinkLists();

    cString key;
    std::unique_ptr<char[]> thinkFunction;
    bool inThinkList = false;
    bool inWorldList = false;
};

// The memory policy's answer whether the think pass should collect the script garbage (never).
bool MemoryPolicyWantsFullCollection();
