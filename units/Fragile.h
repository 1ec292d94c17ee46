#pragma once
// The entity layer that owns hit points: every unit and every weapon mount derives from it. Damage
// is decided on the host (and in single play); the host sends the hit-point fraction as one byte
// whenever it changes, and clients apply it.
#include "core/RefCounted.h"
#include "core/math/Matrix4.h"
#include "world/entity/GameEntity.h"

#include <cstdint>
#include <memory>
#include <vector>

class MEntityModel;
class MFragileClass;
class c3dNode;
class cSceneGeometryInstance;
class MNetEntity;
class MNetEntMsg;
struct PlayerRecord;
struct MNetObserver;
struct MFakeExplosionEffect;
struct MFragileSection;

class MFragile : public SGameEntity {
public:
    // The hit-point fraction seen before the first damage-level check: every level counts as not
    // yet passed.
    static constexpr float kNoFractionSeen = 99.9f;

    explicit MFragile(bool lowRange = true, int32_t wantedId = 0);
    ~MFragile() override;

    bool IsType(int32_t code) const override { return code == EntityType::kFragile || SGameEntity::IsType(code); }
    // The base's fields, the network part's "_netEntity", then "_fragile": "damagedGFXLevel" when
    // not 0 and an empty "damage".
    void Save(cPropertySink& visitor) const override;
    // The third phase: a saved game's "_netEntity" and "damagedGFXLevel" (when not 0), then the crew
    // figures.
    void Load() override;
    // Joins the world's lists of game entities, damageable entities (4) and network entities (2), in
    // this order, and leaves them again; weapon and device entities keep these lists.
    void JoinWorldList() override;
    void LeaveWorldList() override;
    // The hit-point fraction that SEntity::GetHpFraction clamps.
    float GetHealth() override { return GetHPRatio(); }
    // Every unit and weapon mount is a network entity: its part is made with it and goes with it.
    MNetEntity* GetNetEntity() override { return netPart.get(); }
    // --- Replication: the network part asks these of the unit class ---
    // Sends the unit's creation message to a player that now observes it; nothing here.
    virtual void AnnounceUnitTo(PlayerRecord* player) {}
    // Queues the unit's state for the observer when it is due (MNetEntity::ComputeSyncLevel with
    // the class's distance table); nothing here.
    virtual void ComputeUnitSync(MNetObserver& observer) {}
    // Sends the unit's state to the observer and stamps its last sync tick; nothing here.
    virtual void SendUnitSync(MNetObserver& observer, int32_t segment) {}
    // The replication rotation slot (0..11); 255 never comes up.
    virtual int32_t UnitSyncSlot() const { return 255; }

    // A hit record's damage: one direct amount (the class's underwater armour for a ship hit below
    // the sea) and the greatest blast amount, each through the armour power-up; the hit is taken.
    bool HandleHit(HitRecord& hit) override;

    // Named flags ("destroyed" on guns): the base knows none, answers false and changes nothing.
    virtual bool SetFlag(const char* name, int32_t unused) { return false; }
    virtual bool GetFlag(const char* name, int32_t unused, bool& out) { return false; }
    virtual bool ClearFlag(const char* name, int32_t unused) { return false; }
    // True when the message was consumed: the damage level and the hit-point byte (applied on a
    // session client only: the host decides damage), the role messages without effect.
    virtual bool HandleMessage(const MNetEntMsg& message);
    // --- Generic answers of the damageable base (units answer otherwise, MVehicle) ---
    // The first argument of the model's instance creation.
    virtual int32_t GetModelInstanceMode() const { return 6; }
    virtual void GetFloatPair(float& first, float& second) const {
        first = 512.0f;
        second = 384.0f;
    }
    virtual float GetFloatValue() const { return 10.0f; }
    virtual bool IsShownOnMinimap() const { return false; }
    virtual bool IsSelectable() const { return false; }
    // Named control factors of ships and planes: none here (false, the value untouched).
    virtual bool SetControlFactor(const char* name, int32_t index, float value) { return false; }
    virtual bool GetControlFactor(const char* name, int32_t index, float& value) const { return false; }
    // A part of the entity was destroyed: airfields, forts and shipyards count their losses.
    virtual void OnChildDestroyed() {}
    // The start of a transform step; nothing to keep here.
    virtual const cMatrix4* StorePreviousTransform() { return nullptr; }

    // How far the entity has flooded (ships answer their own); the damage inspector shows it.
    virtual float GetFloodingLevel() const { return 0.0f; }

    // The int the class's model makes the entity's node instance with.
    virtual int32_t GetModelVariant(float detail) const { return 6; }
    // Scales damage by the difficulty ("HPMultipliers", reciprocal) on the local player's side in
    // single play and for everyone in a session (the session's level), then AddDamage.
    virtual void TakeDamage(float amount);
    // Runs after every change of hit points on a single-play or host machine: kills the entity
    // once they are spent.
    virtual void OnHPChanged();
    // The networked setter: applies a changed level and, on a host, tells the observers.
    virtual void SetDamagedGFXLevel(int32_t level);
    virtual void RestoreHP() { SetHP(maxHP); }

    // Takes armour and hit points (full) from the class and points at its sections; the class
    // must outlive the entity (units and devices hold a reference to theirs).
    void InitFromClass(const MFragileClass& fragileClass);
    const MFragileClass* FragileClass() const { return fragileClass; }
    // The one place where damage and repair (a negative amount) change hit points: nothing on a
    // session client or while frozen; damage does nothing once the points are spent and stops at
    // the invincibility floor; the warning manager hears of the change ("hpEvent").
    void AddDamage(float amount);
    void Repair(float amount) { AddDamage(-amount); }
    // The clamped setter: a value equal to the current one changes nothing; otherwise the points
    // become the value clamped into [0, maxHP]; except on a session client OnHPChanged runs, and a
    // host sends a changed hit-point byte to the observers.
    void SetHP(float value);
    // maxHP x byte / 255 (the sender multiplies by 256).
    void SetHPFromByte(uint32_t byte);
    // hp / maxHP, unclamped; 0 without a positive maximum.
    float GetHPRatio() const { return maxHP > 0.0f ? hp / maxHP : 0.0f; }
    // The byte a host sends for the fraction: its integer part x 256, clamped to 0..255.
    static uint32_t HPByteOf(float fraction);
    // The death of the entity: marks it dead and removes it.
    void Die(bool propagate) { Kill(propagate); }
    // The host (outside the scene's loading) first tells the observers (MT_DEADMEAT) and takes the
    // unit out of its formation; then the entity's kill.
    void Kill(bool propagate) override;
    // The parties that saw the unit refresh their recon as it dies or leaves the world.
    void OnKilled() override;
    void OnRemoved() override;
    // The local application of a level: a rising level sets off the class's explosion item; the
    // model shows the level's variant.
    void ApplyDamagedGFXLevel(int32_t level);
    // The first section of the class with both values, or null.
    const MFragileSection* FindSection(int32_t category, int32_t index) const;
    // Sets off the ambient (debris) item of an index at the position through the scene's traffic
    // manager; nothing for a negative index.
    virtual void SpawnAmbientItem(const cVector3& position, const cVector3& velocity, int32_t item);
    // A fake explosion passed on the way down: its ambient item and its effect at the position.
    virtual void FireFakeExplosion(const MFakeExplosionEffect& element, const cVector3& position);
    // The crew figures' nodes shown or hidden (their own opacity, not their subtrees'), here and in
    // every damageable child.
    void ShowCrewFigures(bool show);
    // Takes the crew figures out of the model and deletes them, here and in every damageable child.
    void DeleteCrewFigures();
    int32_t CrewFigureCount() const { return static_cast<int32_t>(crewNodes.size()); }
    // The root node of crew figure i (in the class's key order), or null.
    c3dNode* CrewFigureNode(int32_t index) const;
    // Deactivation hides the crew figures.
    void OnDeactivated(bool viaParent) override;
    // Ambient items this entity set off.
    int32_t spawnedAmbientItems = 0;

    // Plays a named animation of the model; kept as the last one asked for.
    void PlayAnimation(const char* animation, int32_t flags);
    const cString& LastAnimation() const { return lastAnimation; }

    // The model the entity owns, or null.
    MEntityModel* EntityModel() const { return model.get(); }
    // The model is the entity's entry in the spatial grid: what a segment from the entity itself
    // (its camera, its line of sight) passes over.
    void* GetGridItem() override;
    void SetEntityModel(std::unique_ptr<MEntityModel> newModel);
    // Stores a changed number and, on a ship or land fort with a model, shows it on the model's
    // hull-number decals; the number already stored changes nothing.
    void SetHullNumber(int32_t number);
    int32_t HullNumber() const { return hullNumber; }

    // The index of the damage state on show, 0 intact.
    int32_t damagedGFXLevel = 0;
    // The number of damage states of the model (0 without them).
    int32_t damageStateCount = 0;
    float armour = 0.0f;
    float maxHP = 0.0f;
    float hp = 0.0f;
    // Whether a weapon unit aboard a ship is mended by the ship's crews (script RepairEnable).
    bool unitRepairEnabled = true;
    // The hit-point fraction at the last damage-level check of a unit.
    float damageLevelFraction = kNoFractionSeen;
    // The last hit-point byte a host sent.
    int32_t lastSentHPByte = 63;
    // How much of the model shows (0 to 1), where it is heading, and whether it always shows fully.
    float visibility = 1.0f;
    float targetVisibility = 1.0f;
    bool alwaysVisible = false;

protected:
    // The third phase's part: an instance of each crew figure's soldier model under the model's
    // root at the figure's frame, unless this or the parent is a submarine or there is no model.
    void CreateCrewFigures();

private:
    std::unique_ptr<MNetEntity> netPart;
    bool inDamageableLists = false;
    const MFragileClass* fragileClass = nullptr;
    std::vector<const MFragileSection*> sectionPtrs;
    // One crew figure: its model instance and a reference to its root node, which keeps the node
    // readable when the unit's tree goes first.
    struct sCrewFigure {
        cRefPtr<cSceneGeometryInstance> instance;
        cRefPtr<c3dNode> root;
    };
    void DeleteOwnCrewFigures();
    std::vector<sCrewFigure> crewNodes;
    cString lastAnimation;
    std::unique_ptr<MEntityModel> model;
    int32_t hullNumber = 0;
};
