#pragma once
// A screen's share of the game camera's field of view: the scale multiplies whatever field of
// view the camera has, so each screen takes its own old scale out before it puts the new one in,
// and several screens can scale the same camera at once. The world keeps the product of the
// shares, which the view's zoom keeps in (world/CameraFov.h).
class cFovScale {
public:
    // Scales the game camera's field of view by scale (nothing for a scale of 0 or below).
    void Apply(float scale);
    float Value() const { return value; }

private:
    float value = 1.0f;
};
