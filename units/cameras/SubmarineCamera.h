#pragma once
// The submarine camera (type 79 besides the orbit camera's codes). It has three modes: above the
// water it orbits the boat like the captain camera, under water it stays at least 3 units below
// the surface, and at the periscope it looks from the periscope's point with a limited pitch.
// Between the first two it switches with a hysteresis around the boat's reference depth and
// blends the two placements while the boat is just under the surface.
#include "units/cameras/ObjectCamera.h"

class MSubmarineCamera : public MObjectCamera {
public:
    static constexpr int32_t kSubmarineCameraCode = 79;
    enum : int32_t { kModeAbove = 0, kModeUnder = 1, kModePeriscope = 2 };
    // 12 degrees.
    static constexpr float kPeriscopePitch = 0.20943952f;
    // The deepest reference height, and the depth at or below which the camera starts under water.
    static constexpr float kDeepest = -8.0f;
    static constexpr float kHysteresis = 0.5f;
    // The highest an underwater camera goes.
    static constexpr float kUnderwaterCeiling = -3.0f;

    bool IsType(int32_t code) const override { return code == kSubmarineCameraCode || MObjectCamera::IsType(code); }
    void UpdateFrame(float dt) override;
    void TakeOverView(MCameraEntity* previous) override;
    int32_t GetClearanceMode() const override { return 0; }

    // Follows the submarine with its model object and (unless a camera switch is pending) the
    // periscope point on it; the mode follows from the boat's state and depth.
    void SetFollowedUnit(SEntity* submarine, c3dNode* model, const cVector3& point);
    // On: the periscope view. Off: above or under water by the boat's depth.
    void SetPeriscope(bool on);

    // The placements: each writes the camera matrix.
    void PlaceAbove();
    // With store the raised pitch is kept.
    void PlaceUnder(float dt, bool store);

    int32_t mode = kModeAbove;
    bool lost = false;
    float lostHeight = 0.0f;
    bool justAttached = false;
};
