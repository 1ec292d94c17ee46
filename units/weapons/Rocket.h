#pragma once
// A rocket in flight (type code 51): it falls for its class's ignition delay, then its motor
// fires and trails smoke, it speeds up to its top speed, steers for its target and, as an
// anti-air rocket, bursts beside an enemy plane with its class's blast.
#include "units/Bullet.h"

#include "core/RefCounted.h"
#include "world/entity/ClearingEntityLink.h"

#include <memory>
#include <vector>

class MRocketClass;
class cEffect;
struct ProjectileScene;

class MRocket : public MBullet {
public:
    // Guidance stops within this distance ahead of the rocket (m).
    static constexpr float kGuidanceMinAhead = 50.0f;
    static constexpr float kGravity = 9.81f;

    MRocket();
    // A trail still burning plays out where the rocket was.
    ~MRocket() override;

    const char* GetClassName() const override { return "Rocket"; }
    bool IsType(int32_t code) const override {
        return code == 0 || code == 1 || code == 2 || code == EntityType::kBomb || code == EntityType::kRocket;
    }
    static MRocket* FromEntity(SEntity* entity) { return dynamic_cast<MRocket*>(entity); }

    const MRocketClass* RocketClass() const;
    // How far the rocket falls before its motor fires: 9.81 x "IgnitionDelay" squared of its class
    // (0 without one).
    float GetIgnitionDrop() const;

    // Steers for the offset point (in the entity's frame) of a vehicle with the strength; anything
    // else clears the target.
    void SetTarget(SEntity* entity, const cVector3& offset, float strength);
    SEntity* TargetEntity() const { return target ? target->Target() : nullptr; }
    const cVector3& TargetOffset() const { return targetOffset; }
    float TargetStrength() const { return targetStrength; }

    // The seconds the rocket needs for x metres from its present speed (the carrier's while it
    // hangs on one), the ignition delay left out. Negative when it can never get there: at rest
    // with no motor.
    float GetTimeToDistance(float x);
    // Without acceleration and at rest no time is known: the guidance then leads by none.
    static float TimeToDistance(float x, float s0, float vMax, float acceleration);

    bool IsBombType() const override { return true; }
    // The projectile step of a free rocket. Move goes along the velocity from the last position;
    // Advance runs the flight step (below) and tests the segment flown since the previous
    // position against units, water and ground (its launcher's body left out): a strike ends the
    // rocket there with its impact effect and, but on a client, its blast, and removes it. Both do
    // nothing while it hangs on its carrier, once it has ended, and for a step of no time.
    void Move(float dt) override;
    void Advance(float dt) override;
    void AdvanceIn(float dt, ProjectileScene& scene);

    // One flight step while the rocket flies free: ignition and fall, thrust, guidance and the
    // fuse against the planes its launcher's party knows of.
    void Step(float dt);
    // The same with the fuse tried against the given planes; a client's rocket never bursts.
    void Step(float dt, const std::vector<SEntity*>& fuseCandidates, bool client);
    // The time the vertical velocity jumps (the fall before ignition, and its making up after).
    void StepIgnition(float dt);
    void StepThrust(float dt);
    void StepGuidance();
    // True when the rocket burst.
    bool StepFuse(float dt, const std::vector<SEntity*>& planes);
    // The burst: the class's blast at the rocket's position, credited to the rocket and sparing
    // its launcher, the class's air-burst effect there, the trail moved there and let go; then the
    // rocket is removed. Once.
    void Burst();
    // Counts the flight time (the part's); past the class's flight time the rocket ends with its time-out
    // effect (no blast). True when it timed out.
    bool StepTimeOut(float dt);
    // The smoke trail of the burning motor ("TravelEfx"), placed at the rocket; null before
    // ignition and for a class without one.
    cEffect* Trail() const { return trail.Get(); }
    // Places the trail at the rocket's present frame (the projectile part calls it after a move).
    void PlaceTrail();

    bool Ignited() const { return ignited; }
    float FallTime() const { return fallTime; }
    // The fuse burst the rocket.
    bool burst = false;

private:
    // The rocket's trail is its motor's smoke, started on ignition: it plays out by itself once
    // let go (not kept alive).
    void StartTrail() override;
    // Moves the trail to the point, stops it and lets it play out.
    void ReleaseTrail(const cVector3& at);

    cRefPtr<cEffect> trail;
    // Made anew for each target: a link is bound to its entity for life.
    std::unique_ptr<cClearingEntityLink> target;
    cVector3 targetOffset;
    float targetStrength = 0.0f;
    float fallTime = 0.0f;
    bool ignited = false;
};
