#pragma once
// The projectile with a body of its own (type code 42): the bomb, and the base of the torpedo,
// depth-charge, water-mine and decoy entities. Unlike a bullet it is a network entity: the host
// makes it and the other machines receive it through MT_BOMB_CREATE. It may be carried: it hangs
// on its bomb platform as a child entity until Release, and only then flies. In flight it falls
// under gravity with the horizontal drift of its release error, turns its nose down as it falls,
// tests for hits and ends on impact or, on the host and in single play, after its class's flight
// time with the class's TimeOutEfx.
//
// The derived kinds change the under-water move and velocity step, the hit flags, the creation
// message and the entry into the water through the virtual hooks below.
#include "units/BulletClass.h"
#include "units/Bullet.h"

#include "core/math/Matrix4.h"

#include <cstdint>
#include <memory>

class MBombCreateMsg;
class MKillBulletMsg;
class MNetEntity;
class MNetEntMsg;
class c3dNode;
class cScriptValue;
struct ProjectileScene;

class MBombEntity : public MBullet {
public:
    // A plane faster than this (5 km/h) releases its bomb along its own velocity, 3 m/s down.
    static constexpr float kPlaneReleaseSpeed = 1.388889f;
    static constexpr float kPlaneReleaseDrop = 3.0f;
    // The nose follows the fall by a tenth each step.
    static constexpr float kNoseSmoothing = 0.1f;
    // The water trail of every kind but the torpedo runs at this rate.
    static constexpr float kWaterTrailRate = 1.0f / 30.0f;

    explicit MBombEntity(int32_t wantedId = 0, int32_t typeCode = EntityType::kBomb);
    ~MBombEntity() override;

    const char* GetClassName() const override { return "Bomb"; }
    // 0, 1, 2, 42 and the entity's own type code.
    bool IsType(int32_t code) const override;
    static MBombEntity* FromEntity(SEntity* entity) { return dynamic_cast<MBombEntity*>(entity); }
    bool IsBombType() const override { return true; }
    bool IsFlying() const override { return flying; }

    // The common creation of every kind: the entity joins the game's world (the root list, an
    // identity matrix), flies along the direction (a unit vector) at the class's V0 and starts at
    // the position with both previous positions there. No trail yet: that starts at the release.
    void Place(MBulletClass& cls, int32_t party, const cVector3& position, const cVector3& direction,
               WorldOperator* inWorld);

    // --- The step ---
    void Move(float dt) override;
    void StorePrevious() override;
    // Advance against the game's units, water and ground.
    void Advance(float dt) override;
    void AdvanceIn(float dt, ProjectileScene& scene);
    // The class's time: the step scaled by its speed ratio.
    float ClassTime(float dt) const;

    // --- Release and visibility ---
    // The bomb leaves its carrier (spread in the bomb's axes; (1, 1, 1) keeps the direction; the
    // deviation's horizontal part becomes the drift).
    void OnRelease(const cVector3& spread, const cVector3& deviation) override;
    void SetVisible(bool on);
    bool IsVisible() const { return visible; }

    // --- Network ---
    // The bomb's network part: the host announces the bomb to every player that observes it (a
    // placeholder excepted: every machine hangs its own), and its removal reaches them.
    MNetEntity* GetNetEntity() override { return netPart.get(); }
    // The bomb's creation message for a machine that starts observing it.
    virtual std::unique_ptr<MBombCreateMsg> MakeCreateMessage() const;
    // Fills the header (id, class, parent, placement, party, race) and the bomb's fields.
    virtual void FillCreateMessage(MBombCreateMsg& out) const;
    // A received creation message's fields for this new bomb (race, matrix, velocity, flying, owner).
    virtual void ApplyCreateMessage(const MBombCreateMsg& message);
    // MT_KILL_BULLET: the impact effect of the host's impact where it says. True when handled.
    virtual bool HandleMessage(const MNetEntMsg& message);
    // The bomb a received creation message makes: its class (a prepared one; none refuses the
    // message) creates it, takes the message's state and then catches up a message that is late or
    // waits for one that is early. currentTick is this machine's 16-bit step count.
    static MBombEntity* CreateFromMessage(const MBombCreateMsg& message, int32_t currentTick);
    // The whole steps a creation message of tick messageTick stands from the present tick: below
    // 0 it is late by that many, above 0 early. A signed 16-bit difference, at most the class's
    // flight time in steps (and 200) either way.
    static int32_t TickSteps(int32_t messageTick, int32_t currentTick, const MBulletClass* cls);

    // --- Life ---
    // The second phase: under-water start, model node, name, a client's flying bomb is
    // released, the previous positions, a saved "_bomb" and the script field "Class".
    void Activate() override;
    // The entity's own save, "bulletclass", then "_bomb" with "_bulletBase" and "flying".
    void Save(cPropertySink& sink) const override;
    // Reads a table as Save wrote it.
    void ReadSaveRecord(const cScriptValue& record);
    void OnRemoved() override;
    void UpdateFrame(float frameTime) override {}

    // The model node (none while the class has no mesh); hung under the carrier's node while carried.
    void SetModelNode(c3dNode* node);
    c3dNode* ModelNode() const { return modelNode; }

    // While negative the bomb waits (a creation message that arrived early).
    float startDelay = 0.0f;
    bool flying = false;
    // The world matrix at the last StorePrevious: the next move starts from its translation.
    cMatrix4 storedMatrix;
    // While not negative it counts down instead of testing for hits.
    float hitTestDelay = -1.0f;
    bool startsUnderWater = false;
    // The mount slot of a multiple bomb platform the bomb hangs in; -1 for none. A placeholder
    // (a body that only shows where a multiple platform's next bomb hangs) has kPlaceholderSlot.
    static constexpr int32_t kPlaceholderSlot = -2;
    int32_t slotIndex = -1;
    bool IsPlaceholder() const { return slotIndex == kPlaceholderSlot; }

protected:
    // --- Hooks of the derived kinds ---
    // The move under water (nothing in the base: a bomb stops moving when it goes under).
    virtual void MoveUnderWater(float t) {}
    // The velocity step under water (nothing in the base).
    virtual void StepUnderWater(float t) {}
    // The two flags of the hit test (blast with notify) on the host and in single play.
    virtual bool HitTestNotify() const { return true; }
    virtual bool HitTestBlast() const { return true; }
    // Called once the flight ends by time-out, before the removal.
    virtual void OnTimedOut() {}
    // The kind's own part of the second phase (after the under-water start is known).
    virtual void ActivateKind() {}
    // The forward axis keeps its horizontal part; its vertical part moves a tenth of the way to the
    // fall's slope. Nothing at speed 0.
    void SmoothNose();
    // The local matrix rebuilt around the forward axis at the same position.
    void SetForward(const cVector3& forward);

    c3dNode* modelNode = nullptr;
    bool visible = true;

private:
    bool bombActivated = false;
    std::unique_ptr<MNetEntity> netPart;
};

// The class of the "Bomb" kind: its projectiles are MBombEntity.
class MBomb : public MBulletClass {
public:
    MBomb(int32_t tableIndex, const cString& name, int32_t type = ProjectileType::kBomb)
        : MBulletClass(tableIndex, name, type) {}
    // A new bomb with the network id (0: a new one) for the party at the position, along the
    // direction at V0; the tracer, near-player and generation arguments are not used.
    MBulletBase* CreateProjectile(int32_t netId, int32_t party, const cVector3& position, const cVector3& direction,
                                  bool tracer, bool nearPlayer, const MBulletGenParam* genParam) override;
};
