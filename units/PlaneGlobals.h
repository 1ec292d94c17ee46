#pragma once
// Minimal: only the range of the state value that plane state messages carry, at its default, and
// the plane and bomb camera values (read from their sub-tables by ReadCameraTables); it lacks the
// other plane tuning values and the loading of "PlaneGlobals" itself.
//
// The plane tuning singleton, made on first use (GetPlaneGlobals); DestroyPlaneGlobals deletes it
// so that it is read again after a return to the title.
#include "core/Singleton.h"

#include <array>

class cScriptValue;

// "PlaneGlobals"."PlaneCamera": the values of the plane pilot and cockpit cameras.
struct sPlaneCameraTuning {
    float zRotMul = 0.0f;
    float zRotSmoothRate = 0.0f;
    float xDistMul = 0.0f;
    float xDistSmoothRate = 0.0f;
    float yDistMul = 0.0f;
    float yDistSmoothRate = 0.0f;
    float yDistRollMul = 0.0f;
    // Read with the others; no camera step uses it.
    float yDistRollSmoothRate = 0.0f;
    float zDistMul = 0.0f;
    float zDistSmoothRate = 0.0f;
    float lookAroundSmoothRate = 10.0f;
    float cockpitSmooth = 0.5f;
    float cockpitMaxHeadMoveDist = 0.08f;
    float cockpitGunfireEffectSize = 0.008f;
    float cockpitGunfireEffectTime = 0.1f;
};

// "PlaneGlobals"."BombCamera": the projectile views and the run view of the plane camera.
struct sBombCameraTuning {
    // One kind of ordnance: the follow distance runs from far at altitude 0 to near at nearAlt[0].
    struct sFollow {
        // The two elements of the "...NearAlt" pair.
        std::array<float, 2> nearAlt{};
        float followDistNear = 0.0f;
        float followDistFar = 0.0f;
    };
    float cameraPosSmooth = 0.0f;
    float camVelBlenderAcceleration = 0.0f;
    float maxCamVelBlender = 0.0f;
    sFollow torpedo;
    sFollow rocket;
    sFollow bomb;
    float finalDist = 0.0f;
    float bombSubDistLimit = 0.0f;
    float bombSubDistMin = 0.0f;
    float bombSubDistMul = 0.0f;
    float torpedoSubDist = 0.0f;
    float torpedoSubDist2 = 0.0f;
    float torpedoSubAngle = 0.0f;
    float torpedoSubAngle2 = 0.0f;
};

class cPlaneGlobals : public cSingleton<cPlaneGlobals> {
public:
    cPlaneGlobals() = default;
    ~cPlaneGlobals() override = default;

    // Reads the sub-tables "PlaneCamera" and "BombCamera" of the "PlaneGlobals" table. A key that
    // is missing or holds no number reads its default (0 unless the field says otherwise).
    void ReadCameraTables(const cScriptValue& planeGlobals);

    // The range of the value that a plane in state 4 sends with its state.
    float syncStateValueRange = 1.0f;
    sPlaneCameraTuning planeCamera;
    sBombCameraTuning bombCamera;
};

cPlaneGlobals* GetPlaneGlobals();
// Deletes the plane tuning singleton when it exists.
void DestroyPlaneGlobals();
