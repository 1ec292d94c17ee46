#pragma once
// The bomb view (36): a chase camera follows a dropped bomb or torpedo while the bomb-view input is
// held, at least a quarter second, with the motion blur of a fast plane measured from the chase
// camera's own movement. Then the selection is applied again, which returns the view to the
// controlled unit.
#include "core/math/Vector3.h"
#include "render/PostProcessPipeline.h"
#include "screens/Interface.h"
#include "world/entity/ClearingEntityLink.h"

#include <cstdint>
#include <memory>

class MBombCamera;
class MCameraEntity;
class MTorpedoCamera;
class SEntity;

class GIBomb : public GInterface {
public:
    static constexpr int32_t GIID_BOMB = 36;
    // The input held to stay in the view, and the least time the view lasts.
    static constexpr int32_t kHoldAction = 168;
    static constexpr float kLeastSeconds = 0.25f;
    // A torpedo (also the view of a drop without a followed object).
    static constexpr int32_t kTorpedoType = 43;

    GIBomb() : GInterface(GIID_BOMB) {}
    ~GIBomb() override;

    // Makes the chase camera for followed (the torpedo's for a torpedo or none, else the bomb's),
    // starting at the game camera with the dropper's velocity, and makes it the camera mover.
    void Start(SEntity* followed, SEntity* dropper);
    // The camera-control state to give back when the view ends.
    void SetRestoreState(float value, int32_t mode);

    void Update(float time) override;

    MBombCamera* BombCamera() const;
    MTorpedoCamera* TorpedoCamera() const;
    float StartTime() const { return startTime; }
    // The bomb or torpedo the camera follows, null once it is gone.
    SEntity* Followed() const { return followedLink ? followedLink->Target() : nullptr; }

protected:
    void OnShow() override;
    void OnHide() override;

private:
    MCameraEntity* ChaseCamera() const;

    cPostProcessPipeline::sFakeMotionBlurRange savedBlur;
    cVector3 lastCameraPosition;
    float savedControlValue = 0.0f;
    int32_t savedControlMode = 0;
    bool restore = false;
    std::unique_ptr<cClearingEntityLink> bombCamera;
    std::unique_ptr<cClearingEntityLink> torpedoCamera;
    std::unique_ptr<cClearingEntityLink> followedLink;
    float startTime = 0.0f;
};
