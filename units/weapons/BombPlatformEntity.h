#pragma once
// The weapon mount a plane (or any unit) drops bomb-type projectiles from: bombs, paratroopers,
// rockets and the like. The plain platform (type code 37) keeps one bomb hanging as a child entity
// and a stock behind it; a drop request releases the hanging bomb with a random spread and drift,
// hangs the next one from the stock and, once stock and bomb are gone, reloads after its reload
// period. The multiple platform (38) keeps up to 40 bombs hanging at once, one per mount point of
// the unit's class, each refilled on its own timer. In a session the host decides every drop and
// tells the other machines the released bomb's exact state (MT_BOMBPLATFORM_FIRE).
#include "units/devices/Gun.h"
#include "world/entity/ClearingEntityLink.h"

#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <array>
#include <cstdint>
#include <memory>

class MBombEntity;
class MBombPlatform;
class MBombPlatformFireMsg;
class MBulletClass;
class MNetEntMsg;
class MRocketClass;

class MBombPlatformEntity : public MGun {
public:
    static constexpr int32_t kTypeCode = 37;
    static constexpr float kDefaultReloadPeriod = 30.0f;
    // The shortest reload period SetRepeatTime gives.
    static constexpr float kMinReloadPeriod = 1.0f;
    // A release closer than this to the previous one gets no release cue.
    static constexpr float kReleaseCueGap = 0.3f;
    // A paratrooper lands within this of the fire target on either axis.
    static constexpr float kLandingScatter = 50.0f;

    explicit MBombPlatformEntity(int32_t typeCode = kTypeCode, bool lowRange = true, int32_t wantedId = 0);

    const char* GetClassName() const override { return "BombPlatform"; }
    // 0, 1, 2, 4, 30, 32, 37 and the entity's own code.
    bool IsType(int32_t code) const override;
    static MBombPlatformEntity* FromEntity(SEntity* entity) { return dynamic_cast<MBombPlatformEntity*>(entity); }
    // The bomb-platform class of the device class (null for another kind).
    const MBombPlatform* PlatformClass() const;
    // The projectile class the platform drops (fire mode 0's).
    MBulletClass* BulletClass() const;

    // --- Operations ---
    // ammo := orgAmmo := n.
    virtual void SetAmmo(int32_t n);
    // reload period := reload countdown := t, at least 1 s.
    virtual void SetRepeatTime(float t);
    // The gun's test and a hanging bomb.
    bool CanFire(bool checkReload) const override;
    // A drop request handled here: Fire.
    bool FireIfReady() override { return Fire(); }
    // The drop this machine decides: DropBomb and, but on a client, the fire message to the
    // unit's observers and the slot's reload. False when the platform may not fire.
    virtual bool Fire();
    // Releases the hanging bomb (explicit: with the given spread angle and tilt) and hangs the next.
    virtual void DropBomb(bool explicitSpread, float angle, float tilt);
    // A drop request: the first drop after t seconds, then one each RepeatTime.
    virtual void DropBombs(float t);
    virtual void StartSlotReload(int32_t slot) {}
    // The full reload: the stock comes back and a bomb hangs.
    virtual void Reload();
    virtual void ReloadStep(float dt);
    // The hanging ordnance (or, when asked and the unit may reload, the stock's class) is of the
    // entity type code.
    virtual bool HasAmmoOfKind(int32_t code, bool includeStock) const;
    virtual MBulletClass* GetAmmoClass(bool includeStock) const;
    virtual float GetAmmoFraction() const;
    virtual float GetReloadCountdown() const;
    virtual bool IsEmpty() const;
    // The plain platform reloads while it is empty; the multiple one while a slot refills.
    virtual bool IsReloading() const { return IsEmpty(); }
    // The seconds a drop request still takes: one RepeatTime for each bomb after the next.
    virtual float GetRemainingDropTime() const;
    // Hangs a bomb of the platform's class (not on a client, which waits for the host's bomb) and
    // takes one from the stock; nothing when the stock is empty or the class hangs no body.
    virtual void GenerateBomb();
    // MT_BOMBPLATFORM_FIRE: the host's drop, repeated here with the host's bomb state.
    virtual void OnFireMessage(const MBombPlatformFireMsg& message);
    // Where paratroopers land (the plane's paratroop drop), moved by the step vector each drop.
    void SetFireTarget(const cVector3& point, const cVector3& step);
    // Hanging bombs plus stock.
    int32_t GetTotalAmmo() const { return CountHanging() + ammo; }
    int32_t GetOrgAmmo() const { return orgAmmo; }
    // Whether a class (or a projectile's class) has no positive guidance value: it flies as dropped.
    static bool IsUnguided(const MBulletClass* cls);
    static bool IsUnguidedProjectile(const SEntity* projectile);

    // The first hanging bomb (a child of type code 42), or none; the number hanging.
    MBombEntity* HangingBomb() const;
    int32_t CountHanging() const;

    // --- What the carrying plane asks ---
    // Ordnance answering the entity type code is on the platform: a hanging body (or a
    // placeholder) answers it, and a stock not yet hung answers by the platform's class (so do
    // rockets, which never hang as bodies: the plane launches them itself).
    bool CarriesKind(int32_t code) const;
    // The rocket class of a rocket platform; null for any other.
    MRocketClass* RocketClass() const;
    // The rocket class's guidance value (above 0: guided); 0 for other platforms.
    float Guidance() const;
    // The rockets are meant for planes.
    bool AimsAtAir() const;
    // One rocket leaves the stock for the plane's launch: counted as a drop, the reload countdown
    // restarts. False when the stock is empty.
    bool TakeRocket();
    // What the next rocket steers for: the pilot aims before the release and the release comes
    // later in the plane's step, so the target is held by a link that lets go when it is deleted.
    void AimNext(SEntity* target, const cVector3& offset, float strength);
    SEntity* NextTarget() const { return nextTarget ? nextTarget->Target() : nullptr; }
    const cVector3& NextOffset() const { return nextOffset; }
    float NextStrength() const { return nextStrength; }
    // The unit class's mount of this platform opens the bay doors (a plane's bomb bay).
    bool InBombBay() const;

    // --- Entity ---
    // The gun's step, then the platform's (below).
    void StepInWorld(float dt) override;
    void StepPlatform(float dt);
    // 177 and 178; the gun's messages otherwise.
    bool HandleMessage(const MNetEntMsg& message) override;
    // The gun's activation, then the plane's equipment count and repeat time for this mount and,
    // unless restored from a save, the first bomb.
    void Activate() override;
    // The gun's fields, then "_bombPlatform".
    void Save(cPropertySink& visitor) const override;
    void Load() override;
    // Reads a saved "_bombPlatform" table.
    void ReadPlatformSection(const cScriptValue& section);

    // The session role this platform acts in: 0 single play, 1 host, 2 client (the game's by
    // default; tests set it).
    int32_t SessionMode() const;
    int32_t sessionOverride = -1;

    float lastReleaseTime = -1.0f;
    int32_t ammo = 1;
    int32_t orgAmmo = 1;
    float reloadPeriod = kDefaultReloadPeriod;
    float reloadCountdown = kDefaultReloadPeriod;
    float toRepeatTime = 0.0f;
    bool dropBombs = false;
    // The last released bomb: the content of the next MT_BOMBPLATFORM_FIRE.
    uint16_t lastBombId = 0;
    int32_t lastBombSlot = -1;
    cMatrix4 lastBombMatrix;
    cVector3 lastBombVelocity;
    cVector3 lastBombDrift;
    // The cone of the last release.
    float spreadAngle = 0.0f;
    float spreadTilt = 0.0f;
    bool fireTargetSet = false;
    cVector3 fireTargetPoint;
    cVector3 fireTargetStep;
    // The mount's spread angle (radians) and drift value; the unit class's mount table gives none
    // yet, so a platform drops straight unless they are set.
    float mountSpread = 0.0f;
    float mountDrift = 0.0f;
    // Drops made (the statistics and the warnings read them).
    int32_t drops = 0;

protected:
    std::unique_ptr<cClearingEntityLink> nextTarget;
    cVector3 nextOffset;
    float nextStrength = 0.0f;

    // The bomb hung from the stock: made by the class, parented here, the owner's.
    MBombEntity* MakeBomb(const cMatrix4& local, int32_t slot);
    // The unit's world time (0 without a world).
    float Now() const;
};

class MMultipleBombPlatformEntity : public MBombPlatformEntity {
public:
    static constexpr int32_t kTypeCode = 38;
    static constexpr int32_t kSlots = 40;
    static constexpr float kIdle = -99.0f;

    explicit MMultipleBombPlatformEntity(int32_t typeCode = kTypeCode, bool lowRange = true, int32_t wantedId = 0);

    const char* GetClassName() const override { return "MultipleBombPlatform"; }
    bool IsType(int32_t code) const override;

    void SetAmmo(int32_t n) override;
    void StartSlotReload(int32_t slot) override;
    void Reload() override;
    void ReloadStep(float dt) override;
    bool HasAmmoOfKind(int32_t code, bool includeStock) const override;
    MBulletClass* GetAmmoClass(bool includeStock) const override;
    float GetAmmoFraction() const override;
    float GetReloadCountdown() const override;
    bool IsEmpty() const override;
    float GetRemainingDropTime() const override { return 0.0f; }
    // A placeholder in each empty mount slot while stock lasts.
    void GenerateBomb() override;
    void OnFireMessage(const MBombPlatformFireMsg& message) override;
    bool Fire() override;
    void StepInWorld(float dt) override;
    bool HandleMessage(const MNetEntMsg& message) override;

    // MT_MULTIBOMBPLATFORM_GENERATE and the slot reload: a real bomb in place of the slot's
    // placeholder. A slot outside the 40 is ignored.
    void GenerateRealAmmo(int32_t slot);
    // A client's placeholders follow the host's bombs.
    void ReconcilePlaceholders();
    // The mount-point count of the class (at most 40).
    int32_t SlotCount() const;
    bool IsReloading() const override;

    struct Slot {
        // The link lets go when the placeholder is deleted: the slot is then empty.
        std::unique_ptr<cClearingEntityLink> placeholder;
        float timer = kIdle;
        bool flag = false;
        SEntity* Placeholder() const { return placeholder ? placeholder->Target() : nullptr; }
    };
    std::array<Slot, kSlots> slots{};
    // Placeholders hanging (those deleted meanwhile no longer count).
    int32_t PlaceholderCount() const;
    int32_t pendingCount = 0;
    float generationTimer = 0.0f;

private:
    void RemovePlaceholder(int32_t slot, int32_t reason);
};
