#pragma once
// The free-flying camera of the debug and spectator views: a scene's "FreeCamPos" gives its start,
// a script may place it, and the player flies it: across, forward along the view and straight up,
// turning about the world's up axis and pitching (never past straight up or down), without roll.
#include "core/math/Matrix4.h"

class FreeCamera {
public:
    // Where the free camera starts in the scene being loaded (its "FreeCamPos").
    static void SetStartFrame(const cMatrix4& frame);
    static const cMatrix4& StartFrame();
    static bool HasStartFrame();
    // The scene has ended: the next one starts without a start frame until its file gives one.
    static void ClearStartFrame();

    // The player's axes for a frame, each -1 to 1 (sticks, keys, the pointer's scaled motion).
    struct sFlight {
        float across = 0.0f;  // to the right
        float forward = 0.0f; // along the view
        float rise = 0.0f;    // straight up
        float turn = 0.0f;    // to the right
        float pitch = 0.0f;   // the view down
        bool fast = false;    // kFastFactor times the speed
        // Radians turned and pitched at once, whatever the frame time (the pointer's motion).
        float turnBy = 0.0f;
        float pitchBy = 0.0f;
    };
    // Metres a second at full deflection, radians a second of turn and pitch, the fast factor and
    // the pitch limit (just short of straight up and down, where the heading is lost).
    static constexpr float kSpeed = 60.0f;
    static constexpr float kTurnRate = 1.5f;
    static constexpr float kFastFactor = 5.0f;
    static constexpr float kPitchLimit = 1.5f;

    // Puts the camera at the position, looking along the rotation's axes (their roll is dropped
    // when the player next flies it).
    void Place(const cMatrix4& frame) { this->frame = frame; }
    // A frame of flight: the turn and pitch first, then the move along the new axes.
    void Fly(const sFlight& flight, float dt);
    // The view's heading (from +z towards +x) and pitch (positive: down), in radians.
    float Heading() const;
    float Pitch() const;
    // The camera's world frame (rows: right, up, forward, position).
    const cMatrix4& Frame() const { return frame; }

private:
    cMatrix4 frame;
};
