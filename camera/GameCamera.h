#pragma once
// Minimal: only the last look-at request; the game camera's placement, its movement toward the
// target and its modes belong to the cameras and cut-scenes issue (41i).
//
// The game camera of a running scene.
#include "core/math/Vector3.h"

#include <cstdint>

class SEntity;

class MGameCamera {
public:
    // What the camera was last asked to look at, with the request's four numbers.
    struct sLookAt {
        bool requested = false;
        // An entity target (kept by id), else the point.
        bool atEntity = false;
        uint16_t entityId = 0;
        cVector3 point;
        float a = 2.0f;
        float b = 99999.0f;
        float c = 0.0f;
        float d = 0.0f;
    };

    void LookAtEntity(SEntity* entity, float a, float b, float c, float d);
    void LookAtPoint(float x, float y, float z, float a, float b, float c, float d);
    const sLookAt& LookAt() const { return lookAt; }

private:
    sLookAt lookAt;
};
