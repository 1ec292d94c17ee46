// The camera keys of the plane classes, read after the common part of the entry.
#include "script/ScriptValue.h"
#include "units/classes/VehicleClass.h"

void MPlaneClass::LoadClass(const cScriptValue& entry) {
    MVehicleClass::LoadClass(entry);
    cameraDistance = entry.Field("KameraMogotte").ToFloatOr(10.0f);
    cameraHeight = entry.Field("KameraFolotte").ToFloatOr(2.5f);
}
