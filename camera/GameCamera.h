#pragma once
// The script's look-at request for the game camera (GameCameraLookAtTarget): the last entity or
// point asked for, with the request's four numbers. The view itself is the scene's render camera,
// which the camera mover of the shown screen places every frame (a unit's camera, the free camera,
// the movie cameras); how a request would turn that view, and what its four numbers mean, is
// given nowhere, so the request is kept for whoever reads it.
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
