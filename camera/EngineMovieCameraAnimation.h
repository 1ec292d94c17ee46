#pragma once
// The animation of the entity "CameraPosition 01": after moving its entity it places the scene
// camera there, looking at the entity "CameraLookat 01", rolled by its own roll, shaken by its
// shakes, with the field of view of the cut-scene's cFOV and cFOV_Now actions.
#include "camera/EngineMovieAnimation.h"
#include "camera/EngineMovieShake.h"

class cCamera;

class EngineMovieCameraAnimation : public EngineMovieAnimation {
public:
    static constexpr const char* kPositionName = "CameraPosition 01";
    static constexpr const char* kLookAtName = "CameraLookat 01";
    // Degrees, outside the cFOV keys and while the cut-scene does not play.
    static constexpr float kDefaultFov = 35.0f;

    using EngineMovieAnimation::EngineMovieAnimation;

    bool IsCamera() const override { return true; }
    void ResolveEntity() override;
    void Update(float t) override;

    void UpdateCamera();
    // Degrees at t.
    float GetFov(float t) const;
    void AddShake(float startTime, float amplitudeX, float amplitudeY, float amplitudeZ, float keySpacing,
                  bool toPosition);

    cCamera* Camera = nullptr;
    EngineMovieShakes PositionShakes;
    EngineMovieShakes LookAtShakes;
};
