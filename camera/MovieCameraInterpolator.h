#pragma once
// A scripted ramp of one of the hand-mode camera's inputs or limits: after its delay it moves the
// value from `from` to `to` over its duration and then holds `to` until the camera drops it.
#include <cstdint>

class MovieCamera;

class MovieCameraInterpolator {
public:
    enum Kind : int32_t {
        kNone = 0,
        kTurnHInput = 1,
        kTurnVInput = 2,
        kWalkHInput = 3,
        kWalkVInput = 4,
        kZoomInput = 5,
        kMoveSpeed = 6,
        kRotSpeed = 7,
        kZoom = 8,
    };

    // The kind from its name (compared without case); an unknown name leaves the kind as it was.
    void InitByName(const char* name, float from, float to, float delay, float duration);
    void Init(int32_t kind, float from, float to, float delay, float duration);
    // The value at the current elapsed time, or false while the delay runs.
    bool Value(float& value) const;
    // Writes the current value to what the kind drives.
    void Apply(MovieCamera& camera) const;
    // Past its delay and duration: the camera drops it.
    bool Finished() const { return elapsed > delay + duration; }

    int32_t kind = kNone;
    float from = 0.0f;
    float to = 0.0f;
    float delay = 0.0f;
    float duration = 0.0f;
    float elapsed = 0.0f;
};
