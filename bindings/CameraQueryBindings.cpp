// Script functions that ask where the rendered camera is and how it looks at a unit, shake the
// current camera, and read or set the player's input actions and stick options.
#include "bindings/BindingFrame.h"
#include "camera/CameraEntity.h"
#include "core/math/MathHelpers.h"
#include "core/math/Scalar.h"
#include "media/ControlSetup.h"
#include "media/InputActionMap.h"
#include "media/PlayerSettings.h"
#include "scene/Camera.h"
#include "screens/options/Options.h"
#include "world/GameWorld.h"
#include "world/Globals.h"
#include "world/entity/Entity.h"

#include <lua.hpp>

#include <cmath>
#include <vector>

namespace {

// The camera node the game renders with, or null outside a loaded world.
cCamera* RenderedCamera() {
    return g_World ? g_World->camera.Get() : nullptr;
}

// The camera entity the game holds as current (the one that shakes), or null.
MCameraEntity* CurrentCamera() {
    return g_World ? g_World->CameraMover() : nullptr;
}

void SetVectorField(lua_State* state, const char* name, const cVector3& v) {
    lua_createtable(state, 0, 3);
    lua_pushnumber(state, v.x);
    lua_setfield(state, -2, "x");
    lua_pushnumber(state, v.y);
    lua_setfield(state, -2, "y");
    lua_pushnumber(state, v.z);
    lua_setfield(state, -2, "z");
    lua_setfield(state, -2, name);
}

cVector3 EulerAngles(const cMatrix4& m) {
    cVector3 angles;
    MatrixToEulerAngles(m, angles.x, angles.y, angles.z);
    return angles;
}

// An angle in radians as degrees in [0, 360).
float CameraAngleDegrees(float radians) {
    return std::fmod(radians + 131.9469f, 6.2831855f) * (180.0f / kPi);
}

// The angular distance of the direction v from the forward axis, in radians.
float AngleFromAxis(const cVector3& v, const cVector3& forward) {
    const auto unit = [](const cVector3& a) {
        const float length = a.Length();
        return length > 0.0f ? a * (1.0f / length) : cVector3{};
    };
    const cVector3 a = unit(v);
    const cVector3 b = unit(forward);
    const float yawA = std::atan2(a.x, a.z);
    const float yawB = std::atan2(b.x, b.z);
    const float pitchA = SafeAsin(a.y);
    const float pitchB = SafeAsin(b.y);
    const auto difference = [](float x, float y) {
        return std::isfinite(x) && std::isfinite(y) ? AngleDiff(x, y) : 0.0f;
    };
    const float yaw = difference(yawA, yawB);
    const float pitch = difference(pitchA, pitchB);
    const float sum = yaw * yaw + pitch * pitch;
    return sum > 1e-10f ? std::sqrt(sum) : 0.0f;
}

} // namespace

SCRIPT_BINDING(GetCameraRelPosW) {
    SEntity* entity = f.Entity(0);
    cCamera* camera = RenderedCamera();
    if (!entity || !camera) return 0;
    f.PushVector(camera->WorldMatrix().Translation() - entity->GetWorldPosition());
    return 1;
}

SCRIPT_BINDING(GetCameraRelPosL) {
    SEntity* entity = f.Entity(0);
    cCamera* camera = RenderedCamera();
    if (!entity || !camera) return 0;
    cMatrix4 inverse;
    MatrixInverse(inverse, entity->GetWorldMatrix());
    cVector3 local;
    TransformPoint(local, camera->WorldMatrix().Translation(), inverse);
    f.PushVector(local);
    return 1;
}

SCRIPT_BINDING(GetCameraState) {
    cCamera* camera = RenderedCamera();
    if (!camera) return 0;
    const cMatrix4& m = camera->WorldMatrix();
    lua_State* state = f.State();
    if (!lua_checkstack(state, 4)) return 0;
    lua_createtable(state, 0, 3);
    SetVectorField(state, "Position", m.Translation());
    const cVector3 angles = EulerAngles(m);
    SetVectorField(state, "Rotation",
                   {CameraAngleDegrees(angles.x), CameraAngleDegrees(angles.y), CameraAngleDegrees(angles.z)});
    lua_pushnumber(state, MGlobals::kBaseFieldOfView / camera->GetFov());
    lua_setfield(state, -2, "Zoom");
    return 1;
}

SCRIPT_BINDING(GetCameraPosRot) {
    cCamera* camera = RenderedCamera();
    if (!camera) return 0;
    const cMatrix4& m = camera->WorldMatrix();
    lua_State* state = f.State();
    if (!lua_checkstack(state, 4)) return 0;
    lua_createtable(state, 0, 2);
    SetVectorField(state, "pos", m.Translation());
    SetVectorField(state, "rot", EulerAngles(m));
    return 1;
}

SCRIPT_BINDING(GetDistFromCrosshair) {
    SEntity* entity = f.Entity(0);
    cCamera* camera = RenderedCamera();
    if (!entity || !camera) return 0;
    const cMatrix4& m = camera->WorldMatrix();
    f.PushFloat(AngleFromAxis(entity->GetWorldPosition() - m.Translation(), m.Axis(2)) / camera->GetFov());
    return 1;
}

// --- Shake of the current camera ---

SCRIPT_BINDING(Camera_Shake) {
    const float amount = f.Number(0);
    if (MCameraEntity* camera = CurrentCamera()) camera->AddShake(amount);
    return 0;
}

SCRIPT_BINDING(Camera_SetShakeMax) {
    const float value = f.Number(0);
    if (MCameraEntity* camera = CurrentCamera()) camera->SetShakeMax(value);
    return 0;
}

SCRIPT_BINDING(Camera_SetShakeBase) {
    const float value = f.Number(0);
    if (MCameraEntity* camera = CurrentCamera()) camera->SetShakeBase(value);
    return 0;
}

SCRIPT_BINDING(Camera_SetShakeDecay) {
    const float value = f.Number(0);
    if (MCameraEntity* camera = CurrentCamera()) camera->SetShakeDecay(value);
    return 0;
}

// --- Input ---

SCRIPT_BINDING(GetInputOn) {
    // An action outside the table is off.
    const cInputAction* action = GetInputManager()->GetAction(f.Integer(0));
    f.PushBool(action && action->enabled && action->value > 0.0f);
    return 1;
}

SCRIPT_BINDING(SetInputModifiers) {
    sPlayerSettings::SetInputModifiers(f.Bool(0), f.Bool(1), f.Bool(2));
    GIOptions::SaveOptions();
    return 0;
}

SCRIPT_BINDING(GetInputModifiers) {
    const sPlayerSettings& settings = sPlayerSettings::Current();
    f.PushBool(settings.swapSticks);
    f.PushBool(settings.invertCameraY);
    f.PushBool(settings.invertPlaneY);
    return 3;
}

SCRIPT_BINDING(IsSwapSticksEnabled) {
    f.PushBool(sPlayerSettings::Current().swapSticks);
    return 1;
}

SCRIPT_BINDING(SetMouseExclusiveRepairCategory) {
    return 0;
}

// True frees the action, false blocks it: a blocked action never reads as pressed or moved.
SCRIPT_BINDING(ForceEnableInput) {
    GetInputManager()->SetInputBlocked(f.Integer(0), !f.Bool(1));
    return 0;
}

// The names of the inputs bound to the action, split by the direction of each binding.
SCRIPT_BINDING(GetConfiguredInput) {
    std::vector<cString> positive, negative;
    if (const cControlSetup* setup = cControlSetup::Instance())
        setup->GetConfiguredInputTexts(f.Integer(0), positive, negative);
    for (const std::vector<cString>* names : {&positive, &negative}) {
        cScriptValue table = f.NewTable();
        for (size_t i = 0; i < names->size(); ++i)
            table.SetIndexString(static_cast<int32_t>(i) + 1, (*names)[i]);
    }
    return f.Results();
}

// Presses the action for the player: value 1, no press mode and one update unless given.
SCRIPT_BINDING(HackPressInput) {
    const int32_t action = f.Integer(0);
    const float value = f.Count() >= 2 ? f.Number(1) : 1.0f;
    const cString mode = f.Count() >= 3 ? f.String(2) : cString();
    const float duration = f.Count() >= 4 ? f.Number(3) : 0.0f;
    GetInputManager()->HackPress(action, value, mode, duration);
    return 0;
}
