#include "units/cameras/BomberViewCamera.h"

#include "units/cameras/CameraMath.h"

void MBomberViewCamera::UpdateFrame(float dt) {
    if (pending) {
        yaw = pendingYaw;
        pitch = pendingPitch;
        pending = false;
    }
    LookAtTarget(dt, true);
    if (SEntity* entity = GetFollowedEntity()) {
        const cVector3 pivot = entity->GetWorldPosition() + cVector3{0.0f, kPivotHeight, 0.0f};
        cMatrix4 m = UprightFrame(FlatForward(entity));
        TurnY(m, -yaw);
        TurnX(m, -pitch);
        m.SetTranslation(pivot - m.Axis(2) * distance);
        SetLocalMatrix(m);
        ApplyZoom();
    }
    UpdateCamera(dt);
}
