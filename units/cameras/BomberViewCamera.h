#pragma once
// The bomber view: an orbit camera behind and above the followed plane, turned with the plane's
// heading. Scripts aim it with a pair of angles that waits for the next update of a bomber view.
#include "units/cameras/ObjectCamera.h"

class MBomberViewCamera : public MObjectCamera {
public:
    // The height of the pivot above the followed entity.
    static constexpr float kPivotHeight = 10.0f;

    // Yaw and pitch (radians) that the next update of a bomber view takes.
    static void SetPendingAngles(float yawAngle, float pitchAngle) {
        pendingYaw = yawAngle;
        pendingPitch = pitchAngle;
        pending = true;
    }
    static bool HasPendingAngles() { return pending; }

    void UpdateFrame(float dt) override;

private:
    static inline float pendingYaw = 0.0f;
    static inline float pendingPitch = 0.0f;
    static inline bool pending = false;
};
