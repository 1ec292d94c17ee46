#pragma once
// Minimal: only the view angle offsets and the pending angles that scripts hand over; the camera
// itself (its placement behind the bomber and its input) is not there yet.
//
// The camera of the bomber view. Angles handed over while no bomber view exists wait for the next
// update of one.
class cBomberViewCamera {
public:
    // Angles in radians that the next update takes as the view angle offsets.
    static void SetPendingAngles(float yaw, float pitch) {
        pendingYaw = yaw;
        pendingPitch = pitch;
        pending = true;
    }
    static bool HasPendingAngles() { return pending; }

    // Takes the pending angles, once.
    void Update() {
        if (!pending) return;
        yawOffset = pendingYaw;
        pitchOffset = pendingPitch;
        pending = false;
    }

    float yawOffset = 0.0f;
    float pitchOffset = 0.0f;

private:
    static inline float pendingYaw = 0.0f;
    static inline float pendingPitch = 0.0f;
    static inline bool pending = false;
};
