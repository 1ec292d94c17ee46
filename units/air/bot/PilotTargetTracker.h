#pragma once
// The point a plane's attack flies at or releases at: a spot on the target that the target picks
// itself (cAimPointSource; its origin otherwise), carried along with the target, looked at again
// about every two seconds, optionally led by a projectile's travel time, and frozen where it was
// when the target dies or goes away. Saved with its command.
#include "core/link/LinkObserver.h"
#include "core/math/Vector3.h"

class SEntity;
class cPropertySink;
class cPropertyVisitor;

class PilotTargetTracker : public cLinkObserver {
public:
    // The point is looked at again once the timer passes this; a new timer starts in -0.5..0.5.
    static constexpr float kRecheckTime = 2.0f;

    // Tracks the entity (none: no target, a zero point); a scene entity of the network kind is
    // picked on at once.
    explicit PilotTargetTracker(SEntity* entity = nullptr);
    ~PilotTargetTracker() override;

    // "precision", "bullpos", "error", "projtime" and "vehicle", in this order.
    void Save(cPropertySink& writer) const;
    // The defaults, then the saved values; a saved vehicle that is still there is tracked again.
    void Load(cPropertyVisitor& reader);

    // None clears the target; an entity becomes the target and its point is picked.
    void SetTarget(SEntity* entity);
    // A new target only when it differs from the current one.
    void ChangeTarget(SEntity* entity);
    void PickPoint();
    void ResetOffset();
    void SetError(const cVector3& value);
    // Follows the target (re-checking the point now and then) or freezes on a dead vehicle.
    void Update(float dt);

    // A target that is being removed freezes the point.
    void OnSubjectDeleted(cLinkHandle* subject) override;

    const cVector3& AimPoint() const { return aimPoint; }
    SEntity* Target() const { return target; }
    SEntity* Vehicle() const { return vehicle; }
    bool HasTarget() const { return hasTarget; }
    bool RepickPending() const { return repick; }
    const cVector3& Offset() const { return offset; }
    const cVector3& Error() const { return error; }
    float RepickTimer() const { return repickTimer; }

    // What callers may set before the next pick.
    float projectionTime = 0.0f;
    cVector3 precision{0.9f, 0.5f, 0.9f};
    cVector3 bulletHint{};
    float selector = -1.0f;
    float weights[3] = {1.0f, 1.0f, 1.0f};

private:
    void Defaults();
    // Stops observing the target and keeps the point where the target last had it.
    void Freeze();
    void Observe(SEntity* entity);
    void StopObserving();

    SEntity* vehicle = nullptr;
    SEntity* target = nullptr;
    SEntity* observed = nullptr;
    cVector3 aimPoint{};
    cVector3 offset{};
    cVector3 error{};
    bool hasTarget = false;
    bool repick = true;
    float repickTimer = 0.0f;
};
