#pragma once
// The orbit camera around an entity (type 86 besides the camera codes), and the base of the bomber
// view, the ship captain camera and the submarine camera. It turns by yaw and pitch around the
// followed entity at a distance, can be asked to turn toward an entity or a point for a while
// (the look-at), and zooms along its forward row. The screens drive yaw, pitch, distance and zoom.
#include "camera/CameraEntity.h"
#include "units/cameras/CameraLink.h"

#include <array>
#include <cstdint>

class c3dNode;

class MObjectCamera : public MCameraEntity {
public:
    static constexpr int32_t kObjectCameraCode = 86;
    // 89 degrees.
    static constexpr float kPitchLimit = 1.5533f;
    // The farthest the zoom moves in one update.
    static constexpr float kZoomStep = 20000.0f;

    MObjectCamera() = default;

    bool IsType(int32_t code) const override { return code == kObjectCameraCode || MCameraEntity::IsType(code); }
    void Activate() override;
    void UpdateFrame(float dt) override;
    void SetLookAtPoint(float x, float y, float z, float turnRate, float lookTime, float yawOffset,
                        float pitchOffset) override;
    void SetLookAtTarget(SEntity* target, float turnRate, float lookTime, float yawOffset, float pitchOffset) override;
    SEntity* GetFollowedEntity() override { return followed.Get(); }

    // Follows the entity (or none) and ends any look-at.
    void SetFollowed(SEntity* entity);
    // Follows the unit with its model object; unless a camera switch is pending, the zoom target
    // comes from the unit's class length and the side offsets start at 0.
    void SetFollowedWithZoom(SEntity* entity, c3dNode* model);
    void SetZoomOn(bool on) { zoomOn = on; }

    // Turns toward the look-at target while the look time lasts; with relative the followed
    // entity's heading is added to the yaw. True when it turned.
    bool LookAtTarget(float dt, bool relative);
    // Moves yaw and pitch along a straight line in angle space, each by at most its step, scaling
    // the smaller turn's step so that both arrive together. True when both angles are reached;
    // steps both below 0.001 move nothing and answer false.
    bool TurnTowards(float yawTarget, float yawStep, float pitchTarget, float pitchStep);
    // The view turned by the camera-control screen: the yaw wraps into (-pi, pi], the pitch also
    // stays in [minPitch, maxPitch].
    void AddViewYaw(float angle);
    void AddViewPitch(float angle);
    // The yaw the view rests at when it is brought back, for a camera that has one of its own (the
    // others rest looking ahead, at 0).
    virtual bool GetRestingYaw(float& yaw) const { return false; }
    // Moves the zoom toward its target and the camera matrix along its (not too steep) forward row.
    void ApplyZoom();

    const cMatrix4& CameraMatrix() const { return cameraMatrix; }
    void SetCameraMatrix(const cMatrix4& m) { cameraMatrix = m; }

    float yaw = 0.0f;
    float pitch = 0.0f;
    float distance = 0.0f;
    // The range the screens keep the distance in (0 and 0: no range).
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    // The player has placed the camera: a screen that attaches it to a unit keeps its placement.
    bool userPosition = false;
    // Values of the screens, carried over with the orbit state.
    std::array<float, 3> screenValues{};
    float minPitch = -kPitchLimit;
    float maxPitch = kPitchLimit;
    float heightFactor = 0.2f;
    bool zoomOn = false;
    float zoomTarget = 0.0f;
    float zoomCurrent = 0.0f;
    // The look-at: active while lookTime is above 0.
    cVector3 lookAtPoint;
    float lookTime = 0.0f;
    bool lookAtEntity = false;
    // Radians per second.
    float turnRate = 1.0f;
    float yawOffset = 0.0f;
    float pitchOffset = 0.0f;
    // Set by the screens for a camera switch, counted down by one per update; while not 0 the zoom
    // and side-offset resets are skipped.
    int32_t pendingFrames = 0;
    // A scene object of the followed unit (not owned) and a point of it.
    c3dNode* modelObject = nullptr;
    cVector3 modelPoint;

    SEntity* LookAtEntity() const { return lookAt.Get(); }

protected:
    // Counts a pending camera switch down.
    void CountDownPending() {
        if (pendingFrames != 0) --pendingFrames;
    }
    // Ends the look-at and its offsets.
    void DropLookAt();
    // Copies the orbit state of another camera that follows the same entity (not the look-at).
    void CopyOrbitState(const MObjectCamera& other);
    // The camera that a take-over reads: the argument when it answers code, or the movie camera's
    // current camera when that answers code; null otherwise.
    static MCameraEntity* TakeOverSource(MCameraEntity* other, int32_t code);

    cCameraLink followed;
    cCameraLink lookAt;
};
