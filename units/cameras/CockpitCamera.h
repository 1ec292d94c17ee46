#pragma once
// The cockpit camera: it sits at the eye point of the plane's cockpit model, turns the head by
// three smoothed angles and shakes the head by three random wobbles (the first one gunfire).
#include "camera/CameraEntity.h"
#include "core/RefCounted.h"
#include "units/cameras/CameraLink.h"
#include "world/entity/RandomShake.h"

#include <array>

class c3dNode;
class MVehicle;

class MCockpitCamera : public MCameraEntity {
public:
    // One head angle, moving toward its target at rate / divisor per second.
    struct sHeadAngle {
        float target = 0.0f;
        float current = 0.0f;
        float rate = 1.0f;
        float divisor = 1.0f;
    };

    MCockpitCamera();
    ~MCockpitCamera() override;

    void Activate() override;
    void UpdateFrame(float dt) override;
    void GetCameraMatrix(cMatrix4& out) const override { out = localMatrix; }
    void GetViewMatrix(cMatrix4& out) override { out = eyeMatrix; }

    // The targets of the first two head angles; immediate puts the head there at once.
    void SetHeadAngles(float firstAngle, float secondAngle, bool immediate);
    // Holds the cockpit model object and stands at its eye point at once.
    void SetCockpit(c3dNode* model, const cVector3& eye, const cVector3& sight);
    // An entity whose reference matrix turns the view further while it answers its query with true.
    void SetTransformEntity(SEntity* entity) { transformEntity.Set(entity); }
    // The plane the camera sits in: it enters its cockpit view, and the one before (or, when the
    // camera goes, this one) leaves it.
    void SeatIn(MVehicle* plane);
    SEntity* SeatedIn() const { return seatedIn.Get(); }

    std::array<sHeadAngle, 3> headAngles{};
    cVector3 eyeOffset;
    cVector3 sightOffset;
    cVector3 headOffset;
    // The first is the gunfire shake; the plane screens tune the other two.
    std::array<cRandomShake, 3> shakes{};
    cMatrix4 eyeMatrix;

private:
    cRefPtr<c3dNode> cockpit;
    cCameraLink transformEntity;
    cCameraLink seatedIn;
};
