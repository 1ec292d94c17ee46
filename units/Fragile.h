#pragma once
// Minimal: hit points with the clamped setter, direct hits without blast parts or power-ups, the death check, the
// damage display level, the entity model with its hull number, the visibility values and the "_fragile" save;
// it lacks the class's sections and crew figures on the entity, hit records with blast parts, the hit-point
// message of a host, the invincibility floor and the difficulty scaling of other sides.
//
// The entity layer that owns hit points: every unit and every weapon mount derives from it.
#include "world/entity/GameEntity.h"

#include <cstdint>
#include <memory>

class MEntityModel;
class MFragileClass;
class MNetEntMsg;

class MFragile : public SGameEntity {
public:
    // The hit-point fraction seen before the first damage-level check: every level counts as not
    // yet passed.
    static constexpr float kNoFractionSeen = 99.9f;

    explicit MFragile(bool lowRange = true, int32_t wantedId = 0);
    ~MFragile() override;

    bool IsType(int32_t code) const override { return code == EntityType::kFragile || SGameEntity::IsType(code); }
    // The base's fields, then "_fragile": "damagedGFXLevel" when not 0 and an empty "damage".
    void Save(cPropertySink& visitor) const override;

    // A direct hit deals its damage margin over the armour; the hit is taken either way.
    bool HandleHit(HitRecord& hit) override;

    // Named flags ("destroyed" on guns): the base knows none, answers false and changes nothing.
    virtual bool SetFlag(const char* name, int32_t unused) { return false; }
    virtual bool GetFlag(const char* name, int32_t unused, bool& out) { return false; }
    virtual bool ClearFlag(const char* name, int32_t unused) { return false; }
    // True when the message was consumed: the damage level and the hit-point byte; the role
    // messages are consumed without effect.
    virtual bool HandleMessage(const MNetEntMsg& message);
    // Damage after the callers' scaling; the base deals it as it is.
    virtual void TakeDamage(float amount) { AddDamage(amount); }
    // Kills the entity once its hit points are spent.
    virtual void CheckDeath();
    // Shows the model's damage variant of the level.
    virtual void SetDamagedGFXLevel(int32_t level);

    // Takes armour and hit points (full) from the class.
    void InitFromClass(const MFragileClass& fragileClass);
    // The one place where damage changes hit points: nothing on a session client, while frozen or
    // once the points are spent; otherwise they drop by amount, not below 0, and the death check
    // runs.
    void AddDamage(float amount);
    // The clamped setter: a value equal to the current one changes nothing; otherwise the points
    // become the value clamped into [0, maxHP] and, except on a session client, the death check runs.
    void SetHP(float value);
    // hp / maxHP, unclamped (0 without maximum).
    float GetHPRatio() const { return maxHP > 0.0f ? hp / maxHP : 0.0f; }
    // The death of the entity: marks it dead and removes it.
    void Die(bool propagate) { Kill(propagate); }
    // Plays a named animation of the model; kept as the last one asked for.
    void PlayAnimation(const char* animation, int32_t flags);
    const cString& LastAnimation() const { return lastAnimation; }

    // The model the entity owns, or null.
    MEntityModel* EntityModel() const { return model.get(); }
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
    float maxHP = 1.0f;
    float hp = 1.0f;
    // The hit-point fraction at the last damage-level check of a unit.
    float damageLevelFraction = kNoFractionSeen;
    // The last hit-point byte a host sent.
    int32_t lastSentHPByte = 63;
    // How much of the model shows (0 to 1), where it is heading, and whether it always shows fully.
    float visibility = 1.0f;
    float targetVisibility = 1.0f;
    bool alwaysVisible = false;

private:
    cString lastAnimation;
    std::unique_ptr<MEntityModel> model;
    int32_t hullNumber = 0;
};
