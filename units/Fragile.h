#pragma once
// Minimal: hit points with the clamped damage step, direct hits without blast parts or power-ups, the death check, the
// damage display level and the named-flag and message hooks; it lacks the class's sections and crew figures, hit
// records, repair messages, the difficulty scaling of other sides and the "_fragile" save.
//
// The entity layer that owns hit points: every unit and every weapon mount derives from it.
#include "world/entity/GameEntity.h"

#include <cstdint>

class MNetEntMsg;

class MFragile : public SGameEntity {
public:
    explicit MFragile(bool lowRange = true, int32_t wantedId = 0);
    ~MFragile() override = default;

    bool IsType(int32_t code) const override { return code == EntityType::kFragile || SGameEntity::IsType(code); }

    // A direct hit deals its damage margin over the armour; the hit is taken either way.
    bool HandleHit(HitRecord& hit) override;

    // Named flags ("destroyed" on guns): the base knows none, answers false and changes nothing.
    virtual bool SetFlag(const char* name, int32_t unused) { return false; }
    virtual bool GetFlag(const char* name, int32_t unused, bool& out) { return false; }
    virtual bool ClearFlag(const char* name, int32_t unused) { return false; }
    // True when the message was consumed.
    virtual bool HandleMessage(const MNetEntMsg& message) { return false; }
    // Damage after the callers' scaling; the base deals it as it is.
    virtual void TakeDamage(float amount) { AddDamage(amount); }
    // Kills the entity once its hit points are spent.
    virtual void CheckDeath();
    virtual void SetDamagedGFXLevel(int32_t level) { damagedGFXLevel = level; }

    // The one place where damage changes hit points: nothing on a session client, while frozen or
    // once the points are spent; otherwise they drop by amount, not below 0, and the death check
    // runs.
    void AddDamage(float amount);
    // Plays a named animation of the model; kept as the last one asked for.
    void PlayAnimation(const char* animation, int32_t flags);
    const cString& LastAnimation() const { return lastAnimation; }

    // The index of the damage state on show, 0 intact.
    int32_t damagedGFXLevel = 0;
    // The number of damage states of the model (0 without them).
    int32_t damageStateCount = 0;
    float armour = 0.0f;
    float maxHP = 1.0f;
    float hp = 1.0f;
    bool frozen = false;

private:
    cString lastAnimation;
};
