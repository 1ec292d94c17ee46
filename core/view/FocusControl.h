#pragma once
// Depth-of-field focus for views through optics. Once per frame the view's sight line gives the
// distance the viewer looks at; the focus follows it through two exponential smoothing stages run
// on distance ^ exponent, so with an exponent below 1 the focus moves quickly through near
// distances and settles slowly far away. The smoothed distance and a blur strength that weakens
// as the view zooms in go to the depth-of-field effect.
#include "core/math/Vector3.h"

#include <cstdint>

// Receiver of the depth-of-field settings (the post-processing pipeline). on = false with all
// values 0 switches the effect off.
class cDepthOfFieldSink {
public:
    virtual ~cDepthOfFieldSink() = default;
    virtual void SetDepthOfField(bool on, float nearDistance, float focusDistance, float farDistance, float strength,
                                 bool lastFlag) = 0;
};

// What the caller measured along the view's line of sight this frame.
struct SFocusSight {
    cVector3 position;         // the view's position
    cVector3 forward;          // its unit forward axis
    bool hit = false;          // the segment test along forward met something...
    cVector3 hitPoint;         // ...here
    bool entityInCone = false; // else an entity lies near the view's centre (FindEntityInCone)
};

class cFocusControl {
public:
    static constexpr float kProbeLength = 10000.0f;
    static constexpr float kSkyDistance = 10000.0f;
    static constexpr float kEntityDistance = 100000.0f;

    // Index of the entity, among count positions, whose direction from the eye makes the smallest
    // angle with forward, within a quarter of the field of view; -1 when none does.
    static int32_t FindEntityInCone(const cVector3& position, const cVector3& forward, float fov,
                                    const cVector3* positions, int32_t count);
    // The distance the sight looks at, at least 1.
    static float SightDistance(const SFocusSight& sight);

    void SetEnabled(bool flag, cDepthOfFieldSink& sink);
    void SetParameters(float newRate, float newExponent) {
        rate = newRate;
        exponent = newExponent;
    }
    void SetZoomRange(float range) { zoomRange = range; }
    // Settles both stages on the distance at once.
    void Jump(float distance);
    // One frame of dt seconds at the given zoom factor.
    void Update(float dt, float zoom, const SFocusSight& sight, cDepthOfFieldSink& sink);

    bool IsEnabled() const { return enabled; }
    float Rate() const { return rate; }
    float Exponent() const { return exponent; }
    // The focus distance the stages stand at now.
    float Focus() const;
    float Strength(float zoom) const;

private:
    bool enabled = false;
    float focusNear = 0.0f;
    float focusFar = 0.0f;
    float rate = 1.0f;
    float zoomRange = 0.1f;
    float exponent = 1.0f;
};

// The game's focus of the optical views, with the rate 5 and the exponent 0.5 until a script sets
// others (SetDOF).
cFocusControl& GetFocusState();
