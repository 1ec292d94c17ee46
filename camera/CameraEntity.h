#pragma once
// The scene entity that moves a view (type code 76): every game camera derives from it. Each
// frame the derived camera computes its transform; the base class decays the camera shake, keeps
// the camera out of the water and out of whatever stands between it and the followed entity,
// hands the world matrix to its scene-graph camera node and measures the camera's velocity for the
// node. A camera with a step of its own in the world update (the bomb camera) keeps its own
// priority-list node; the base has no step, so it offers none. No camera carries a scene object of
// its own, so the base keeps none to take out of the scene.
// The world keeps one camera entity as its camera mover (GameWorld::SetCameraMover).
#include "core/math/Matrix4.h"
#include "core/math/PlaneSet.h"
#include "core/math/Vector3.h"
#include "environment/EnvironmentHost.h"
#include "world/entity/Entity.h"

#include <array>
#include <cstdint>

class cCamera;

class MCameraEntity : public SEntity, public cShakeViewer {
public:
    static constexpr int32_t kTypeCode = 76;
    // Measured speeds are capped at this (world units per second).
    static constexpr float kMaxSpeed = 2500.0f;

    MCameraEntity();
    ~MCameraEntity() override = default;

    bool IsType(int32_t code) const override { return code == 0 || code == kTypeCode || code == type; }
    void GetVelocity(cVector3& out) override { out = velocity; }
    void OnMarkedForDeletion() override;
    void UpdateFrame(float dt) override { UpdateCamera(dt); }

    // --- The camera's own operations ---
    virtual void GetCameraMatrix(cMatrix4& out) const { out = cameraMatrix; }
    virtual void SetLookAtPoint(float x, float y, float z, float a, float b, float c, float d) {}
    virtual void SetLookAtTarget(SEntity* target, float a, float b, float c, float d) {}
    // The node's world matrix, or the identity without a node.
    virtual void GetViewMatrix(cMatrix4& out);
    // Receives the camera mover this camera replaces (may be null).
    virtual void TakeOverView(MCameraEntity* previous) {}
    virtual int32_t GetClearanceMode() const { return 2; }
    // The name the environment tunes the shake by.
    const char* GetViewModeName() const override { return "Default"; }
    virtual SEntity* GetFollowedEntity() { return nullptr; }

    void SetNode(cCamera* camera) { node = camera; }
    cCamera* Node() const { return node; }

    // --- Shake ---
    void ClearShake() { strength = 0.0f; }
    void SetShakeMax(float value);
    void SetShakeBase(float value);
    void SetShakeDecay(float value) { decay = value; }
    void AddShake(float value);
    void RaiseShake(float value);
    void SetShakeWave(float ax, float ay, float az, float fx, float fy, float fz) override;
    float ShakeStrength() const { return strength; }
    const std::array<float, 3>& ShakeAmplitudes() const { return amplitudes; }
    const std::array<float, 3>& ShakeFrequencies() const { return frequencies; }

    // Outside the six view planes of the node (a point on a plane is in view); false without a
    // node.
    bool IsPointInView(const cVector3& point);

    // Decays the shake (unless the game is paused or the player turned shake off), keeps the camera
    // clear (KeepClear), hands the world matrix to the node and measures the velocity.
    void UpdateCamera(float dt);
    // Moves a camera that follows an entity out of the water and out of obstacles. From a pivot on
    // the entity's vertical axis at the camera's height above it (at least 1 up), the eye and the
    // four corners of a 2 x 2 square about it in the view plane are tried in turn: with a clearance
    // mode other than 0 a sample below the water (mode 1: below 1.5) is raised onto it while the
    // pivot is above the water, and mode 2 also draws it halfway to the pivot; a grid hit on the
    // line from the pivot to the sample (the entity's own entry aside) stops it there. The camera
    // moves by each sample's change. Cameras are roots: the local position is the world's.
    void KeepClear();

    bool cameraActive = true;

protected:
    // A camera that rides with an entity hands the node that entity's velocity instead of the one
    // measured from its own steps (the drift and the slices make those jumpy).
    void SetVelocity(const cVector3& v) { velocity = v; }

    cMatrix4 cameraMatrix = cMatrix4::Identity();
    cMatrix4 secondMatrix = cMatrix4::Identity();

private:
    void RebuildViewPlanes();

    cVector3 previousPosition;
    cVector3 velocity;
    cCamera* node = nullptr;
    float strength = 0.0f;
    float maximum = 0.0f;
    float base = 0.0f;
    float decay = 0.0f;
    std::array<float, 3> amplitudes{};
    std::array<float, 3> frequencies{1.0f, 1.0f, 1.0f};
    std::array<float, 3> phases{};
    bool viewPlanesValid = false;
    std::array<cPlane, 6> viewPlanes{};
    std::array<cPlane, 6> cameraPlanes{};
};
