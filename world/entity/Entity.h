#pragma once
// The root class of every object of a loaded scene: units and their parts, projectiles, markers,
// paths, cameras, spawn points, decoration.
//
// An entity has a type code, a name and a display name, a party and a race, a place in a parent and
// child hierarchy with a local matrix and a lazily cached world matrix (and inverse), a three-phase
// initialisation, a kill and removal life cycle processed at fixed points of the world step, a
// save routine, a weakly referenced handle record that outlives it, links to observers, and the
// dispatch of queued hits. Kill, Remove, Revive, QueueHit and QueueForInit only mark and queue under
// their locks and may be called from any thread; everything else (the hierarchy, the matrices, the
// processing passes) belongs to the main thread.
//
// The 69 virtual operations below keep their order: derived classes of every subsystem append
// theirs after them.
#include "core/String.h"
#include "core/helpers/CallCounter.h"
#include "core/link/LinkHandle.h"
#include "core/link/LinkObserver.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "scene/EntityHandle.h"

#include <cstdint>
#include <memory>
#include <vector>

class WorldOperator;
class AiGroup;
class cPropertySink;
class cDecalList;
class c3dNode;
class cPriorityList;
class cRecursiveLock;
class cScriptValue;
class HitRecord;
class MNetEntity;
class SGameEntity;
struct cShotInfo;
class SEntityPropertySource;

// The type codes (the index into the type-name table).
namespace EntityType {
constexpr int32_t kNull = 0;
constexpr int32_t kGameEntity = 1;
constexpr int32_t kNetEntity = 2;
constexpr int32_t kScriptEntity = 3;
constexpr int32_t kFragile = 4;
constexpr int32_t kVehicle = 5;
constexpr int32_t kShip = 6;
constexpr int32_t kSubmarine = 8;
constexpr int32_t kPlane = 15;
constexpr int32_t kPlaneSquadron = 24;
constexpr int32_t kLandFort = 27;
constexpr int32_t kCommandBuilding = 28;
constexpr int32_t kBullet = 41;
constexpr int32_t kBomb = 42;
constexpr int32_t kDummyTargetVehicle = 53;
constexpr int32_t kLandscape = 68;
constexpr int32_t kAirfield = 69;
constexpr int32_t kShipyard = 70;
// The number of named codes (0..95); the name table has one more, empty slot.
constexpr int32_t kCount = 96;
} // namespace EntityType

namespace KillReason {
constexpr int32_t kNone = 0;
constexpr int32_t kHarm = 1;
constexpr int32_t kSoft = 2;
constexpr int32_t kSell = 3;
constexpr int32_t kExitZone = 4;
constexpr int32_t kLanded = 5;
constexpr int32_t kEditor = 6;
// Accepted by Remove only; stored as kSoft.
constexpr int32_t kSoftRemove = 7;
} // namespace KillReason

namespace Party {
constexpr int32_t kAllied = 0;
constexpr int32_t kAxis = 1;
constexpr int32_t kNeutral = 2;
} // namespace Party

// The type name of a code ("NULL", "GAMEENTITY" ...); "" for a code outside 0..95.
const char* EntityTypeName(int32_t code);
// The name of a kill reason ("none", "harm" ...); "" outside 0..6.
const char* KillReasonName(int32_t reason);
// "Allied", "Axis" or "Neutral"; "" for any other index.
const char* PartyName(int32_t party);
// The index of the name in the type table, compared without case; 0 (NULL) for an unknown name and
// 96 (the table's empty last slot) for an empty or missing one.
int32_t EntityTypeCodeFromName(const char* name);
// Kind 6 (ship): the ship codes 7, 8, 10, 11, 13, 14; kind 15 (plane): 16..23; false otherwise.
bool IsSubtypeCode(int32_t kind, int32_t code);

// A segment to test an entity against.
struct cEntitySegment {
    cVector3 start;
    cVector3 direction;
    float length = 0.0f;
};

// The answer of GetOrderTargetPosition.
struct cOrderTargetPosition {
    cVector3 position;
    bool valid = false;
};

class SEntity : public cLinkHandle, public cLinkObserver, public SEntityHandle {
public:
    // The type lists of a world run from 0 to 96.
    static constexpr int32_t kTypeCodeCount = 97;

    // Party 2, race -1, type 0, identity local matrix, empty names; not queued for initialisation
    // (derived constructors that want it call QueueForInit and set the type code).
    SEntity();
    // Hands the decal list back, deletes the children, leaves the world's lists and the parent's
    // child list (or the root lists), leaves every queue that still holds it and clears its handle
    // record.
    ~SEntity() override;

    // --- The virtual operations, in slot order ---
    virtual SEntity* GetEntity() { return this; }
    virtual void HookA(void* argument) {}
    virtual void SetGuiName(const cString& text, int32_t unused);
    virtual const char* GetName() const { return name.CStr(); }
    // The display name when it is not empty, else the name.
    virtual const char* GetGuiName() const { return guiName.Length() != 0 ? guiName.CStr() : name.CStr(); }
    virtual c3dNode* GetSceneNode() { return nullptr; }
    virtual void HookB() {}
    // The visual object (its model carries the decals); null for entities without one.
    virtual void* GetVisual() { return nullptr; }
    virtual void AddDecal(int32_t decalClass, const cVector3& position, const cVector3& direction);
    virtual const char* GetClassName() const { return "Entity"; }
    virtual void SetPartyAndRace(int32_t newParty, int32_t newRace, const int32_t* skipCode);
    virtual void* GetComponentA() { return nullptr; }
    virtual void GetVelocity(cVector3& out) { out = cVector3{}; }
    virtual float GetSpeed() { return 0.0f; }
    virtual void HookC(void* argument) {}
    virtual void HookD(void* argument) {}
    virtual void HookE() {}
    // World position + velocity x seconds.
    virtual void PredictPosition(cVector3& out, float seconds);
    // Position into the fourth row, forward into the third, up into the second, then re-made
    // orthonormal keeping the forward row; the cached matrices are left as they are.
    virtual void SetLocalFrame(float px, float py, float pz, float fx, float fy, float fz, float ux, float uy, float uz,
                               float unused);
    virtual float GetYaw() { return 0.0f; }
    // The damage a hit carries when this entity is its source.
    virtual float GetHitDamage() { return 0.0f; }
    // The factor on a hit's damage when this entity is its source.
    virtual float GetHitDamageFactor() { return 1.0f; }
    // True for 0 and the own code; derived classes add the codes of their family.
    virtual bool IsType(int32_t code) const { return code == 0 || code == type; }
    // The node through which the entity takes part in the world's update lists; null for none.
    virtual cPriorityList* GetUpdateCallback() { return nullptr; }
    virtual void* GetComponentC() { return nullptr; }
    virtual void OnActivated(bool viaParent) {}
    virtual void OnDeactivated(bool viaParent) {}
    // Marks the entity killed and queues it (under the entity lock, from any thread); with
    // propagate the children that accept it are killed too.
    virtual void Kill(bool propagate);
    // Run by the processing pass: deadMeat, the observers' killed notification, OnDeath.
    virtual void OnKilled();
    virtual bool AcceptsParentKill(SEntity* killedParent) { return true; }
    virtual void OnDeath() {}
    virtual void OnRemoved() {}
    virtual void OnMarkedForDeletion() {}
    // Copies the local matrix and marks the cached matrices of the entity and its subtree stale.
    virtual void SetLocalMatrix(const cMatrix4& matrix);
    // Writes the point into the local matrix's translation row and marks the cached matrices of the
    // entity and its subtree stale; returns the point.
    virtual const cVector3& SetLocalPosition(const cVector3& point);
    virtual bool QueryA() { return false; }
    virtual void GetReferenceMatrixA(cMatrix4& out) { out.SetIdentity(); }
    virtual void GetReferenceMatrixB(cMatrix4& out) { out.SetIdentity(); }
    // Joins the world's list of all entities and the parent's child list (the root list without a
    // parent) at the given local matrix; a second call does nothing.
    virtual void AddToScene(SEntity* newParent, WorldOperator* newWorld, const cMatrix4& local);
    // The first initialisation phase: reads the property source (scene properties or saved state).
    virtual void ReadProperties();
    // The second phase: the race comes from the parent when unset; active and initialised.
    virtual void Activate();
    // The third phase.
    virtual void Load() {}
    // Writes "type", "name", "race", "party", "parentID", "localFrame" and the table "_entity".
    virtual void Save(cPropertySink& visitor) const;
    // Moves the entity under another parent (null: a root). The entity itself or one of its
    // descendants is refused: the hierarchy would become a cycle. Matrices are left as they are.
    virtual void SetParent(SEntity* newParent);
    // The entity's item in the spatial grid.
    virtual void* GetGridItem() { return nullptr; }
    virtual bool IsKnownA() { return false; }
    virtual bool IsKnownB() { return false; }
    virtual const char* GetTypeName() const { return EntityTypeName(type); }
    virtual int32_t GetDisplayType() { return 0; }
    virtual void GetWorldPositionCopy(cVector3& out);
    // Minus atan2(x, z) of the world matrix's third row.
    virtual float GetWorldHeading();
    virtual void GetScreenExtent(float& width, float& height) {
        width = 512.0f;
        height = 384.0f;
    }
    virtual float GetRange() { return 10.0f; }
    virtual void GetOrderTargetPosition(cOrderTargetPosition& out) { out.valid = false; }
    virtual void SyncVisual() {}
    // The per-frame operation of the world's frame update.
    virtual void UpdateFrame(float frameTime) {}
    virtual void HookF() {}
    // Fills the record when the segment hits the entity.
    virtual bool TestSegment(const cEntitySegment& segment, HitRecord& out) { return false; }
    virtual bool IsFlaggedUp() { return parent ? parent->IsFlaggedUp() : false; }
    // True when the entity takes the hit; false offers it to the parent.
    virtual bool HandleHit(HitRecord& hit) { return false; }
    virtual bool QueryC() { return false; }
    // Stores the value and hands it on to every child.
    virtual void SetInvincible(float value);
    virtual bool QueryD(const void* record) { return false; }
    virtual void CollectInto(std::vector<SEntity*>& list) { list.push_back(this); }
    // The meaning of the six further arguments belongs to the derived classes.
    virtual void GetTargetPoint(cVector3& out, intptr_t a, intptr_t b, intptr_t c, intptr_t d, intptr_t e, intptr_t f) {
        out = cVector3{};
    }
    virtual bool QueryE(intptr_t a, intptr_t b, intptr_t c) { return true; }
    // A projectile's shot data (its firing unit); null for everything else.
    virtual const cShotInfo* GetShotInfo() { return nullptr; }
    virtual bool QueryF() { return false; }
    virtual float GetHealth() { return 1.0f; }
    // The entity's network part (its recon data among it); null for entities without one.
    virtual MNetEntity* GetNetEntity() { return nullptr; }
    // The unit that stands for the entity in targeting and effects: a plane's squadron; the
    // entity itself for everything else.
    virtual SEntity* GetTopUnit() { return this; }

    // --- Hierarchy and matrices (main thread) ---
    void UpdateWorldMatrix() {
        if (!worldValid) RecomputeWorldMatrix();
    }
    const cMatrix4& GetWorldMatrix() {
        if (!worldValid) RecomputeWorldMatrix();
        return worldMatrix;
    }
    cVector3 GetWorldPosition();
    const cMatrix4& GetInverseWorldMatrix();
    // Marks the cached matrices of the entity and of all its descendants stale.
    void InvalidateWorldMatrix();
    // The local matrix that puts the entity at the world matrix m under its parent.
    void SetWorldMatrix(const cMatrix4& m);
    // 1 the parent, 2 the grandparent ...; below 1 the parent; null when the chain is shorter.
    SEntity* GetAncestor(int32_t n) const;
    SEntity* GetChildAt(int32_t i) const;
    // The names of the ancestors from the root down, each followed by "\", then the own name.
    cString GetPathName() const;
    SEntity* FindAncestorOfType(int32_t code) const;
    // True when newParent is the entity itself or lies below it.
    bool IsSelfOrAncestorOf(const SEntity* entity) const;
    // Adds a and b to the counters of the entity and of every ancestor; at the root the world's
    // counted-roots list follows counter A becoming or ceasing to be 0.
    void AddSubtreeCounts(int32_t a, int32_t b);
    // A negative race is taken from the parent, resolved first; without a parent it stays.
    void ResolveInherited();
    // AddToScene then Activate.
    void Insert(SEntity* newParent, WorldOperator* newWorld, const cMatrix4& local);

    // --- State ---
    void SetName(const char* text) { name = cString(text); }
    // Active, and neither dead, killed nor detached: alive in the game.
    bool CheckStateFlags() const { return active && !deadMeat && !killed && !detached; }
    // The crew skill the scene gave the entity: its integer "Skill"; else its integer "Crew"
    // (CrewToSkill); else, and without scene properties, 1.
    int32_t GetSkill() const;
    // A scene's crew grade as a skill level: 0, 1 and 2 stay, 3 is the elite 5, any other 1.
    static int32_t CrewToSkill(int32_t crew);
    // 0 when deadMeat; else the health clamped to [0, 1], remembered in healthFraction.
    float GetHpFraction();
    int32_t TypeCode() const { return type; }
    void SetTypeCode(int32_t code) { type = code; }
    // The game-entity id (the key of the script table), 0 for entities that are not game entities.
    uint16_t Id() const;
    SGameEntity* AsGameEntity();
    const SGameEntity* AsGameEntity() const;
    // The entity's "thisTable" entry (game entities only; an empty handle otherwise). The caller
    // releases it.
    cScriptValue GetScriptTable() const;
    // The saved table _savedata._entities[index] of a kind-3 property source; empty otherwise.
    cScriptValue GetSaveTable() const;
    // Takes the property source over; the previous one is deleted.
    void SetPropertySource(std::unique_ptr<SEntityPropertySource> source);
    SEntityPropertySource* PropertySource() const { return propertySource.get(); }
    // The entity's decal list, handed back to the decal manager when the entity goes.
    void SetDecalList(cDecalList* list) { decalList = list; }
    cDecalList* DecalList() const { return decalList; }

    // Active, with the subtree reached through inactive entities; detached entities never change.
    void ActivateTree(bool viaParent);
    void DeactivateTree(bool viaParent);
    // Detached, dead, inactive and countdown 1, with every child not yet marked; then
    // OnMarkedForDeletion.
    void MarkForDeletion();
    // Queues the entity (with its subtree) for removal and kills it; reason 7 is stored as 2.
    void Remove(int32_t reason);
    // Clears the marks of a killed, pending or detached entity whose parent is alive.
    void Revive();
    // The observers' removed and killed notifications.
    void NotifyRemoved();
    void NotifyKilled();

    // --- Type tests ---
    // The entity is of the kind, or a land fort whose class is of a subtype of it.
    static bool IsOfKind(const SEntity* entity, int32_t kind);
    static bool IsGroundTypeCode(int32_t code);
    bool IsGroundType() const { return IsGroundTypeCode(type); }
    static bool IsSurfaceShip(const SEntity* entity);
    static bool IsAirUnit(const SEntity* entity);
    static SEntity* AsSubmarine(SEntity* entity);
    static SEntity* AsLandFort(SEntity* entity);
    // Whether units may target the entity; lenient admits dummy vehicle targets above 50 and forts.
    static bool IsTargetableBy(const SEntity* entity, bool lenient);
    static bool IsTargetable(const SEntity* entity) { return IsTargetableBy(entity, true); }

    // --- Searches ---
    // The first entity of the world's list whose name equals the name without case (a null or
    // empty name finds an unnamed entity).
    static SEntity* FindByName(const WorldOperator* world, const char* name);
    // The entity under e (or e itself) that the backslash path names, compared without case.
    static SEntity* FindByPath(SEntity* e, const char* path);

    // --- Queues and passes ---
    // Appends the entity to the init queue (under the init lock).
    void QueueForInit();
    // Runs the three phases over the init queue, then deletes the property sources and empties it.
    static void InitAll(bool refreshRecon);
    // InitAll for one entity of the queue, keeping the others queued.
    static void InitOne(SEntity* entity, bool refreshRecon);
    // Processes the kill and removal queues until both are empty (main thread).
    static void ProcessKillsAndRemovals();
    // Queues a copy of the hit with its direction (under the hit lock, from any thread).
    static void QueueHit(const HitRecord& record, const cVector3& direction);
    // Dispatches the queued hits, oldest first (main thread).
    static void ProcessHits();
    static void DispatchHit(SEntity* e, HitRecord& record, const cVector3& direction);
    static int32_t InitQueueSize();
    static int32_t HitQueueSize();
    // Every call of the step's passes counts (the world step's order is tested through them).
    static inline cCallCounter hitPasses;
    static inline cCallCounter killRemovalPasses;
    static inline cCallCounter initPasses;

    // --- Fields ---
    // The hierarchy links, the matrix cache flags and the local and world matrices come first and
    // together: the world-matrix walks touch little else.
    WorldOperator* world = nullptr;
    SEntity* prevInWorld = nullptr;
    SEntity* nextInWorld = nullptr;
    SEntity* parent = nullptr;
    SEntity* prevSibling = nullptr;
    SEntity* nextSibling = nullptr;
    SEntity* firstChild = nullptr;
    SEntity* lastChild = nullptr;
    bool worldValid = false;
    bool inverseValid = false;
    cMatrix4 localMatrix;
    cMatrix4 worldMatrix;
    cMatrix4 inverseWorldMatrix;
    int32_t childCount = 0;
    int32_t party = Party::kNeutral;
    // -1: unset.
    int32_t race = -1;
    bool active = false;
    bool deadMeat = false;
    // A processed removal (or the deletion marking) has taken the entity out of the game.
    bool detached = false;
    bool removalPending = false;
    bool killed = false;
    // A frozen entity is kept out of the world step and of wholesale removals.
    bool frozen = false;
    // The unit's group of the strategic AI, null for none; set and cleared by the group.
    AiGroup* aiGroup = nullptr;
    // Used only by derived classes.
    bool derivedFlagA = false;
    bool derivedFlagB = false;
    float derivedValue = 0.0f;
    bool derivedFlagC = false;
    // 0 while alive; 1 once marked for deletion, then counted up by the world's deletion pass.
    int32_t deletionCountdown = 0;
    int32_t killReason = KillReason::kNone;
    int32_t subtreeCountB = 0;
    int32_t subtreeCountA = 0;
    bool inWorld = false;
    // Set by the second initialisation phase.
    bool initialised = false;
    float invincible = 0.0f;
    float healthFraction = 0.0f;
    // Used only by derived classes.
    void* derivedPointer = nullptr;

protected:
    int32_t type = EntityType::kNull;
    cString name;
    cString guiName;

private:
    // Brings the parent's world matrix up to date first, then multiplies.
    void RecomputeWorldMatrix();
    // Clears the cached matrices of the whole subtree, valid or not.
    void InvalidateSubtree();
    void LinkUnder(SEntity* newParent);
    void UnlinkFromParentOrRoots();
    void LeaveQueues();
    static void RunPhases(std::vector<SEntity*>& queued, bool refreshRecon);

    std::unique_ptr<SEntityPropertySource> propertySource;
    cDecalList* decalList = nullptr;
    // Which queues may still hold the entity (the destructor takes it off them).
    bool inInitQueue = false;
    bool inKillQueue = false;
    bool inRemovalQueue = false;
};

// The world step's entity locks (lazily created singletons).
cRecursiveLock& GetEntityInitLock();
cRecursiveLock& GetEntityLock();
cRecursiveLock& GetEntityHitLock();
cRecursiveLock& GetGameEntityLock();

// Runs FindByPath on each root of the world in order; the first hit.
SEntity* FindEntityInLists(const WorldOperator* world, const char* path);
