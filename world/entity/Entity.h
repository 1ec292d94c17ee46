#pragma once
// Minimal: type code, id, name, state flags, the type lists, the deletion countdown, the hierarchy
// and world-list links and the cached world matrices, with the marking and matrix operations the
// world update needs, and a save step that writes only the placement; it lacks party and race, the
// property source, kills, hits, the rest of the saved state and the handle record.
//
// The root class of every object of a loaded scene. An entity sits in its world's list of all
// entities and in its parent's child list; its world matrix is its local matrix times its parent's
// world matrix, recomputed lazily and cached together with its inverse. Each entity answers type
// tests for its own type code (and 0); the world also keeps one list of entities per type code,
// which entities join and leave themselves.
#include "core/String.h"
#include "core/helpers/CallCounter.h"
#include "core/link/LinkHandle.h"
#include "core/link/LinkObserver.h"
#include "core/math/Matrix4.h"

#include <cstdint>
#include <vector>

class WorldOperator;
class cPropertySink;

class SEntity : public cLinkHandle, public cLinkObserver {
public:
    // The type codes run from 0 to 96.
    static constexpr int32_t kTypeCodeCount = 97;

    SEntity() = default;
    // Deletes the children still linked, then leaves the parent's child list, the world's list and
    // its type list.
    ~SEntity() override;

    // The name; the empty text when it has none.
    virtual const char* GetName() const { return name.CStr(); }
    void SetName(const char* text) { name = cString(text); }
    // True for 0 and for the entity's own type code.
    virtual bool IsType(int32_t code) const { return code == 0 || code == typeCode; }
    // The per-frame operation of the world's frame update.
    virtual void UpdateFrame(float frameTime) {}
    // Called last by MarkRemovedTree.
    virtual void OnMarkedForDeletion() {}
    // The mission save's step: writes the entity's state into the table the save opened for it, so
    // far its parent's id ("parentID", 0 for none) and its local matrix ("localFrame").
    virtual void Save(cPropertySink& writer) const;
    // Copies the local matrix and marks the cached matrices of the entity and its subtree stale.
    virtual void SetLocalMatrix(const cMatrix4& matrix);
    // Settles an entity that was created and given its matrix in code rather than by a scene file.
    virtual void Place() {}

    // Active, and neither dead, detached nor killed: alive in the game.
    bool CheckStateFlags() const { return active && !deadMeat && !detached && !killed; }
    int32_t TypeCode() const { return typeCode; }
    void SetTypeCode(int32_t code) { typeCode = code; }
    // The 16-bit id, the key of the entity's table in the script global "thisTable".
    uint16_t Id() const { return id; }
    void SetId(uint16_t value) { id = value; }
    void SetStateFlags(bool isActive, bool isDeadMeat, bool isDetached, bool isKilled) {
        active = isActive;
        deadMeat = isDeadMeat;
        detached = isDetached;
        killed = isKilled;
    }

    // Joins the end of the world's list of its type code, or leaves it.
    void JoinTypeList();
    void LeaveTypeList();
    // The world's entities of a type code, in the order they joined; empty for a code out of range.
    static const std::vector<SEntity*>& TypeList(int32_t code);

    // Appends the entity to the world's list and to the parent's child list; a second call does nothing.
    void AddToScene(SEntity* newParent, WorldOperator* newWorld, const cMatrix4& local);
    // Moves the entity to another parent's child list (null: a root); the matrices stay as they are.
    void SetParent(SEntity* newParent);
    // The second initialisation phase: the entity becomes active and initialised.
    void Activate();
    // Marks the entity and every descendant not yet marked for deletion (detached, dead, inactive,
    // countdown 1), then tells the entity through OnMarkedForDeletion.
    void MarkRemovedTree();

    void UpdateWorldMatrix();
    const cMatrix4& GetWorldMatrix();
    const cMatrix4& GetInverseWorldMatrix();
    void InvalidateWorldMatrix();

    // The step's passes over the queued hits and the queued removals, and the initialisation of
    // queued entities; they only count their calls so far.
    static void DeliverQueuedHits();
    static void ProcessRemovals();
    static void InitAll(bool refreshRecon);
    static inline cCallCounter hitDeliveries;
    static inline cCallCounter removalPasses;
    static inline cCallCounter initPasses;

    WorldOperator* world = nullptr;
    SEntity* prevInWorld = nullptr;
    SEntity* nextInWorld = nullptr;
    SEntity* parent = nullptr;
    SEntity* prevSibling = nullptr;
    SEntity* nextSibling = nullptr;
    SEntity* firstChild = nullptr;
    SEntity* lastChild = nullptr;
    int32_t childCount = 0;
    bool active = false;
    bool deadMeat = false;
    // The entity is finished: a processed removal or the deletion marking has taken it out of the
    // game; the world step's passes skip it.
    bool detached = false;
    bool removalPending = false;
    bool killed = false;
    // 0 while alive; 1 once marked for deletion, then counted up by the world's deletion pass.
    int32_t deletionCountdown = 0;
    cMatrix4 localMatrix;
    bool inWorld = false;
    // Set by the first activation and never cleared.
    bool initialised = false;
    bool worldValid = false;
    cMatrix4 worldMatrix;
    bool inverseValid = false;
    cMatrix4 inverseWorldMatrix;

private:
    void LinkAsChild(SEntity* newParent);
    void UnlinkFromParent();

    int32_t typeCode = 0;
    uint16_t id = 0;
    int32_t listedCode = -1;
    cString name;
};
