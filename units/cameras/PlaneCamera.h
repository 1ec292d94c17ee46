#pragma once
// The plane pilot camera (type 81 besides the camera codes). It rides behind the followed plane
// with roll, side, vertical and back offsets that swing with the plane's flight in two smoothing
// stages, lets the player look around, offers a run view for torpedo and bomb runs, and drifts on
// when the plane is lost. It steps in slices of 0.01 s.
#include "camera/CameraEntity.h"
#include "units/cameras/CameraLink.h"

#include <cstdint>
#include <vector>

class MPlaneCamera : public MCameraEntity {
public:
    static constexpr int32_t kPlaneCameraCode = 81;
    static constexpr float kSlice = 0.01f;

    // One smoothing stage of the offsets and angles.
    struct sStage {
        float roll = 0.0f;
        float side = 0.0f;
        float vertical = 0.0f;
        float back = 0.0f;
        float lookYaw = 0.0f;
        float lookPitch = 0.0f;
        float runYaw = 0.0f;
        float runPitch = 0.0f;
    };

    bool IsType(int32_t code) const override { return code == kPlaneCameraCode || MCameraEntity::IsType(code); }
    void Activate() override;
    void UpdateFrame(float dt) override;
    void TakeOverView(MCameraEntity* previous) override;
    int32_t GetClearanceMode() const override { return 1; }
    const char* GetViewModeName() const override { return "PlanePilot"; }
    SEntity* GetFollowedEntity() override { return plane.Get(); }

    // Follows the plane (or none); unless the countdown runs the offsets, run angles, look inputs
    // and boost start again from 0.
    void SetFollowedPlane(SEntity* entity);
    // (0, class camera height + second-stage vertical, -class camera distance); needs a plane.
    void GetChaseOffset(cVector3& out);

    // Consumes dt in slices of at most 0.01 s.
    void Step(float dt);
    // The offsets' smoothing over one slice of h seconds.
    void SmoothOffsets(float h);
    // The slice lengths Step cuts dt into: while the time left is not below 0, a slice of
    // min(left, 0.01), the time left going down by 0.01 each.
    static std::vector<float> Slices(float dt);

    const cMatrix4& CameraMatrix() const { return cameraMatrix; }
    void SetCameraMatrix(const cMatrix4& m) { cameraMatrix = m; }

    cVector3 lastPlanePosition;
    float zoomFactor = 1.0f;
    sStage first;
    sStage second;
    float extraVertical = 0.0f;
    // Written by the plane screen.
    float lookYawInput = 0.0f;
    float lookPitchInput = 0.0f;
    float boost = 0.0f;
    bool runView = false;
    float driftSpeedFactor = 0.0f;
    int32_t countdown = 0;

private:
    void Slice(float h);
    void ResetOffsets();

    cCameraLink plane;
};
