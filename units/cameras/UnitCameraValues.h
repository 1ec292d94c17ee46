#pragma once
// The values of a unit's class that the unit cameras place themselves by, with the class's
// defaults applied.
class SEntity;

struct sShipCameraValues {
    // The class length value (what "CameraDistanceFront" defaults to).
    float length = 0.0f;
    // "CaptainCameraHeight", default 10.
    float captainHeight = 10.0f;
    // "CameraDistanceFront", "CameraDistanceSide" and "CameraDistanceVertical" (the last two
    // default to the first).
    float distanceFront = 0.0f;
    float distanceSide = 0.0f;
    float distanceVertical = 0.0f;
    // "CameraMinHeight", default "CaptainCameraHeight".
    float minHeight = 10.0f;
};

struct sPlaneCameraValues {
    float cameraHeight = 0.0f;
    float cameraDistance = 0.0f;
    // The class factor of the pitch boost near the ground; no class offers it yet, so the boost
    // stays 0.
    float boostFactor = 0.0f;
};

// The values of the unit's class; for a unit without one the defaults of a length of 0 (and a
// plane camera on the plane itself).
sShipCameraValues ShipCameraValuesOf(SEntity* unit);
sPlaneCameraValues PlaneCameraValuesOf(SEntity* plane);

struct cVector3;

// The captain camera's offset on an ellipsoid around the ship: the part of the camera's forward
// row f along the ship's flat forward s, the vertical part and the rest (the side) are each scaled
// by "ShipCamera"."LengthMult" and by the class's front, vertical and side distance.
cVector3 ShipCameraOffset(const cVector3& f, const cVector3& s, const sShipCameraValues& values);
