#pragma once
// What the traffic asks of the running view: where the camera stands, its field of view and whether
// a world box is in view. The game's view reads the camera mover's camera, or the world's scene
// camera without a mover; tests hand the manager a view of their own.
#include "core/math/Vector3.h"

#include <cstdint>

struct cBoundingBox;

class cTrafficView {
public:
    virtual ~cTrafficView() = default;
    // False without a camera mover: no box is in view and nothing is near.
    virtual bool HasCamera() const;
    virtual cVector3 CameraPosition() const;
    // The camera's field-of-view value (the activation ranges are 300 divided by it).
    virtual float FovValue() const;
    virtual bool IsBoxVisible(const cBoundingBox& box) const;
    // The local player's party; 0 without a local player.
    virtual int32_t LocalParty() const;

    // The range within which deck traffic and idle crews show: 300 divided by the field of view
    // (300 for a value that is not above 0).
    float ActivationRange() const;
};

// An axis-aligned box from the centre and the half size on each axis.
cBoundingBox BoxAround(const cVector3& centre, const cVector3& half);
