#pragma once
// One piece of flying debris and its motion: gravity, air drag, the throw, the tumble, and the
// test against the sea and the ground under it. The debris that threw the piece owns it and shows
// it through an entity of its part class.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "units/debris/ScriptClassRegistry.h"

#include <cstdint>

class MPlanePart;
class MPlanePartClass;

// The sea and the ground under the debris: the game's world, or a test's.
class cDebrisSurface {
public:
    virtual ~cDebrisSurface() = default;
    // The sea's height at (x, z).
    virtual float WaterHeight(float x, float z) const = 0;
    // The highest ground under the point; -1000 where no ground is.
    virtual float GroundHeight(const cVector3& point) const = 0;
    // Whether a ship stands at (x, z) between 0.1 and 100 above the sea's height there.
    virtual bool IsShipAtPoint(float x, float water, float z) const = 0;

    // The running game's world (no sea without its water: 0 then).
    static const cDebrisSurface& World();
};

struct DebrisPiece {
    MPlanePart* entity = nullptr;
    MPlanePartClass* partClass = nullptr;
    cVector3 position;
    cVector3 velocity;
    // Yaw, pitch and roll, and their rates.
    cVector3 angles;
    cVector3 spin;
    // How fast each rate moves towards zero (it does not stop there).
    cVector3 spinDecline;
    float timeToLive = 0.0f;
    // Speed lost per second in flight.
    float drag = 0.0f;
    bool alive = true;
    int32_t classIndex = 0;

    // Gravity (scaled), air drag when drag is above 0 (a piece slower than dt x drag turns back;
    // one standing still stays) and the move by the new velocity.
    void Fly(float dt, float gravityMul);
    // The rates decline by dt x decline towards zero, and the angles turn by them.
    void Tumble(float dt);
    // E(yaw, pitch, roll) x translation(position), row vectors.
    cMatrix4 Matrix() const;
};

// The spin signs and rates and their declines of a new piece, drawn in that order from stream 0:
// three signs of RandomFloat(-10, 10), the yaw, pitch and roll rates (multiplied by the third,
// second and first sign) and the three declines.
void DrawDebrisTumble(DebrisPiece& piece, const sDebrisRange& rotationSpeed, const sDebrisRange& rotationDecline);
// RandomFloat of stream 0 over the range.
float DrawDebrisRange(const sDebrisRange& range);
