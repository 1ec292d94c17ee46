#pragma once
// The lift of an aircraft carrier: it carries one plane (its cargo) between the flight deck and the
// hangar. Its travel coordinate (the "floor") is 0 at deck level and the depth at the hangar floor,
// and it runs a tenth of the depth past either end before it stops. While it moves it places its
// plane on the platform, tells a listener where the platform is and keeps a sound running; a plane
// it leaves below is hidden. A multiplayer client that learns of a movement late runs faster so
// that it arrives with the host.
//
// The carrier's air-base code owns the lift and issues its orders on the main thread.
#include "core/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <memory>

class MPlane;
class SEntity;
class cClearingEntityLink;
class cEffect;
class cPropertySink;
class cScriptValue;

class MCargoElevator {
public:
    enum State : int32_t { kIdle = 0, kRising = 1, kLowering = 2 };
    using HeightListener = std::function<void(float height)>;

    MCargoElevator();
    ~MCargoElevator();
    MCargoElevator(const MCargoElevator&) = delete;
    MCargoElevator& operator=(const MCargoElevator&) = delete;

    // The platform's reference point in the carrier's frame, the travel speed (m/s), the hangar's
    // depth (m) and the carrier's running sound (a reference is taken; null for none). The lift
    // starts idle at the top, in its overshoot.
    void Init(const cVector3& basePosition, float speed, float depth, cEffect* sound);
    // Replaces the listener of the platform height; an empty one listens to nothing.
    void SetHeightListener(HeightListener listener);

    void LowerEmpty();
    void RaiseEmpty();
    // Takes the plane down from where it stands; nothing when it already is the cargo.
    void LowerWithCargo(MPlane* plane);
    // Brings the plane up from the hangar onto the platform; nothing when it already is the cargo.
    void RaiseWithCargo(MPlane* plane);
    // Places the cargo one last time and lets it go; a lift parked below hides it. The plane, or
    // null.
    MPlane* ReleaseCargo();
    // One frame of movement.
    void Update(float dt);
    // On a client: the speed multiplier that lets the remaining travel end with the host's, which
    // began `elapsed` seconds ago.
    void SyncClientSpeed(bool raising, float elapsed);
    // Puts the cargo plane on the platform at the current height and shows it.
    void PlaceCargo();

    // "cargoEntity", "cargoRelPos", "curFloor" and "state" into the carrier's table.
    void Save(cPropertySink& sink) const;
    // The same keys from the carrier's saved table; a state outside 0..2 is taken as idle.
    void Load(const cScriptValue& table);

    MPlane* Cargo() const;
    // The height clamped to the platform's travel: what the listener and the plane see.
    float PlatformHeight() const;
    // The full travel time of one movement: (depth + 2 x overshoot) / speed; 0 for a lift that does
    // not move.
    float TravelTime() const;

    cVector3 basePosition;
    float height = 0.0f;
    float overshoot = 0.0f;
    cVector3 cargoRelPos;
    float speed = 0.0f;
    float depth = 0.0f;
    float speedMul = 1.0f;
    int32_t state = kIdle;
    // What the running sound was last told: 1 while moving, 0 when stopped.
    float soundParameter = 0.0f;

private:
    void SetCargo(MPlane* plane);
    void SetSound(float value);
    void HideCargo();

    HeightListener heightListener;
    std::unique_ptr<cClearingEntityLink> cargo;
    cEffect* sound = nullptr;
};
