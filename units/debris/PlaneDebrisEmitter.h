#pragma once
// The debris of one plane: while the plane flies damaged it sheds a single part now and then; when
// it is shot down it bursts into a shower of parts. The parts tumble, trail smoke, splash into the
// sea and fade out over their last two seconds; each is shown by a falling plane-part entity. The
// counts, classes and timing come from the break-up rules. An item of the ambient traffic's tree:
// after the burst (or once the plane is gone) it only moves the parts it has and deletes itself
// when none is left.
#include "core/link/LinkObserver.h"
#include "units/debris/DebrisPiece.h"
#include "units/traffic/TrafficItem.h"

#include <cstdint>
#include <vector>

class SEntity;
class TrafficManager;

class PlaneDebrisEmitter : public TrafficItem, public cLinkObserver {
public:
    // Watches the plane (the emitter forgets it when the world removes it) and draws the time to its first
    // shed part, up to the rules' spread of "SinglePartBornTime".
    PlaneDebrisEmitter(TrafficItem* parent, SEntity* plane, const cDebrisSurface& surface = cDebrisSurface::World());
    // Lowers the count of running break-ups when its burst had started and removes its parts'
    // entities.
    ~PlaneDebrisEmitter() override;

    // The shower of parts of a small or large plane (once; nothing more without the plane).
    void Burst();
    void Update(float dt) override;

    void OnMemberDestroyed(MSceneObject* member) override;
    void OnSubjectDeleted(cLinkHandle* subject) override;

    SEntity* Plane() const { return plane; }
    bool Started() const { return started; }
    const std::vector<DebrisPiece>& Pieces() const { return pieces; }
    float ShedTimer() const { return shedTimer; }

    // Whether the plane counts as large for the break-up (a level bomber or a large reconnaissance
    // plane).
    static bool IsLargePlane(const SEntity& plane);

private:
    // A piece of class index thrown from within radius of the plane's position (flattened to a
    // tenth along its up axis), within the class's cone around its nose.
    void AddPiece(int32_t classIndex, float radius, const cVector3& planeVelocity);
    // The seed of the emitter's class picks: its own address and 13.
    uint32_t Seed() const;
    void RemoveEntity(DebrisPiece& piece);
    // The first live step: the entity made, in the world, owned and activated, with its smoke.
    void ShowPiece(DebrisPiece& piece);

    std::vector<DebrisPiece> pieces;
    SEntity* plane = nullptr;
    const cDebrisSurface& surface;
    bool firstUpdate = true;
    bool started = false;
    float shedTimer = 0.0f;
};

// The plane's debris emitter in the traffic's tree, or null.
PlaneDebrisEmitter* FindPlaneDebris(const TrafficManager& traffic, const SEntity* plane);
// The plane's debris emitter, made under the traffic's root when it has none.
PlaneDebrisEmitter* CreatePlaneDebris(TrafficManager& traffic, SEntity* plane);
