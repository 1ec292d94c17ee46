#pragma once
// A projectile in flight: a bullet or shell (41), a bomb (42), a torpedo (43) or a rocket (51).
// Every kind carries the projectile part (units/BulletBase.h) and is stepped the same way in each
// 0.05 s world step: Move then StorePrevious in the first pass, Advance in the third. Move places
// the projectile, StorePrevious remembers where it was, and Advance changes the velocity, tests
// the segment flown since the last step for hits and ends the flight; the kinds give each its
// own motion.
#include "world/entity/GameEntity.h"

#include "core/math/Vector3.h"
#include "units/BulletBase.h"
#include "world/entity/ShotInfo.h"
#include "world/update/PriorityList.h"

#include <cstdint>

class MBulletClass;

namespace EntityType {
constexpr int32_t kTorpedo = 43;
constexpr int32_t kRocket = 51;
} // namespace EntityType

class MBullet : public SGameEntity {
public:
    static constexpr float kStep = 0.05f;
    static constexpr float kGravity = 9.81f;

    explicit MBullet(int32_t typeCode = EntityType::kBullet, bool lowRange = true, int32_t wantedId = 0)
        : SGameEntity(lowRange, wantedId) {
        SetTypeCode(typeCode);
    }
    // Drops the reference to the class (its last one destroys the class).
    ~MBullet() override;

    // The projectile's class, with a reference held for as long as the projectile has it.
    void SetBulletClass(MBulletClass* cls);
    // The class goes without its last release (its sole owner destroyed it): the projectile lets
    // go of it without releasing it.
    void ForgetBulletClass();

    // The projectile of the entity, or null when it is none.
    static MBullet* FromEntity(SEntity* entity) { return dynamic_cast<MBullet*>(entity); }

    // A torpedo's run: above 0 once it runs in the water.
    float runValue = 0.0f;

    // The surface an impact of this projectile shows: 0 above the water, 1 under it, 2 deep.
    virtual int32_t ImpactSurface() const { return part.IsUnderWater() ? 1 : 0; }

    // A hit's damage, drawn in the class's [DamageMin, DamageMax] (random stream 1) each time a hit
    // record takes this projectile as its source; 0 without a class.
    float GetHitDamage() override { return part.GetDamage(); }
    // The weapon's scaling of that damage.
    float GetHitDamageFactor() override { return part.GetHitDamageMul(); }
    void GetVelocity(cVector3& out) override { out = part.velocity; }
    float GetSpeed() override { return part.GetSpeed(); }
    // The unit that fired it and the decal its ground hits leave.
    const cShotInfo* GetShotInfo() override;
    cPriorityList* GetUpdateCallback() override { return &stepNode; }

    // --- The step (see the file comment) ---
    // dt is world time; the kinds scale it by their class's time ratio.
    virtual void Move(float dt) {}
    virtual void Advance(float dt) {}
    // The previous position takes the last one, the last one the present world position.
    virtual void StorePrevious();
    // True for the bomb-type projectiles (a body of their own), false for bullets.
    virtual bool IsBombType() const { return false; }
    // A projectile that was made late (a creation message that arrived after its time) catches up
    // the seconds it missed: whole steps of Move, StorePrevious and Advance, then a Move by the
    // rest. Nothing for a time that is not positive or not finite; at most 200 steps (10 s).
    void CatchUp(float seconds);

    // --- What the projectile part asks of the kind ---
    // The moment a carried projectile leaves its carrier (nothing for bullets).
    virtual void OnRelease(const cVector3& spread, const cVector3& deviation) {}
    virtual bool IsFlying() const { return true; }
    // The segment test found the projectile going into the water on a run that goes on below it.
    virtual void OnWaterHit() { part.EnterWater(); }
    virtual void StartTrail() { part.StartBulletTrail(); }
    // The projectile went under the water (after the part's own change; a derived kind's
    // drag or arming starts here).
    virtual void OnEnterWater() {}

    MBulletBase part{*this};
    // The class; SetBulletClass holds a reference to it (a plain assignment holds none).
    MBulletClass* bulletClass = nullptr;
    // The flight ended: the projectile waits for its removal.
    bool ended = false;
    // The last impact: its kind (0 none), point and the entity struck (null for none; valid only
    // within the step that struck it).
    int32_t impactKind = 0;
    cVector3 impactPoint;
    SEntity* impactEntity = nullptr;

private:
    // The class whose reference this projectile holds (null for none).
    MBulletClass* heldClass = nullptr;
    // The projectile's nodes in the world's update lists: the first pass moves it and stores the
    // previous position; the third advances it, in a later list than the units', so that its
    // flight is tested against the units where their own third pass left them, in whatever order
    // the workers take them, and never while one of them moves. The interpolation pass moves it by
    // the leftover time, which the next step's move starts again from the last position.
    class StepNode : public cPriorityList {
    public:
        explicit StepNode(MBullet& projectile) : cPriorityList(&projectile, 0), projectile(projectile) {}
        void Advance(float dt) override { projectile.Move(dt); }
        void AfterAdvance() override { projectile.StorePrevious(); }

    private:
        MBullet& projectile;
    };
    static constexpr int32_t kFlightTestList = 3;
    class FlightTestNode : public cPriorityList {
    public:
        explicit FlightTestNode(MBullet& projectile)
            : cPriorityList(&projectile, kFlightTestList), projectile(projectile) {}
        void AdvanceLate(float dt) override { projectile.Advance(dt); }

    private:
        MBullet& projectile;
    };
    StepNode stepNode{*this};
    FlightTestNode flightTestNode{*this};
    cShotInfo shotInfo;
};
