// The camera keys of the ship classes, read after the common part of the entry.
#include "script/ScriptValue.h"
#include "units/classes/VehicleClass.h"

void MShipClass::LoadClass(const cScriptValue& entry) {
    MVehicleClass::LoadClass(entry);
    captainCameraHeight = entry.Field("CaptainCameraHeight").ToFloatOr(10.0f);
    cameraDistanceFront = entry.Field("CameraDistanceFront").ToFloatOr(length);
    cameraDistanceSide = entry.Field("CameraDistanceSide").ToFloatOr(cameraDistanceFront);
    cameraDistanceVertical = entry.Field("CameraDistanceVertical").ToFloatOr(cameraDistanceFront);
    cameraMinHeight = entry.Field("CameraMinHeight").ToFloatOr(captainCameraHeight);
}
