#pragma once
// One placed copy of a cloud model: its puffs lit against the sun and from below, faded with the
// distance from the camera, drifted by the wind and sorted back to front. The vertices are written
// once per relight; the 16-bit index list is rewritten only when the view has turned.
#include "core/math/Vector3.h"
#include "scene/3dObject.h"

#include <cstdint>
#include <vector>

class cCamera;
class cCloudModel;
class cCloudSystem;

// The values every cloud instance lights and draws with; the last cloud set up wins.
struct sSharedCloudParams {
    float inside[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float ambientScale[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float density = 0.5f;
    float blurRadius = 3.0f;
};
sSharedCloudParams& SharedCloudParams();

class cCloudInstance : public c3dObject {
    DECLARE_CLASS_INFO()

public:
    // Beyond this far past its radius a cloud starts to fade; it is gone kFadeRange later.
    static constexpr float kFadeStart = 2000.0f;
    static constexpr float kFadeRange = 600.0f;
    // Nearer than this the puffs are not re-sorted.
    static constexpr float kSortMinDistance = 100.0f;
    // The view must turn past this (dot product) before the puffs are sorted again.
    static constexpr float kSortTurn = 0.9f;

    // A child of parent drawing the model; resets the shared parameters. Both may be null.
    explicit cCloudInstance(c3dNode* parent = nullptr, cCloudModel* model = nullptr);
    ~cCloudInstance() override;

    // Clears the lit byte and lights at once.
    void Relight();
    // The frame's step: relight when needed, fade, drift (far clouds) or jump back (near ones), sort.
    void Update(cCamera* camera, float frameTime);
    // The same with the camera's world position and forward axis.
    void UpdateFrom(const cVector3& cameraPosition, const cVector3& cameraForward, float frameTime);
    // Re-sorts the puffs for a camera when far enough and turned enough; true when it sorted.
    bool Sort(const cVector3& cameraPosition, const cVector3& cameraForward);

    void SetScale(float value) { scale = value; }
    float Scale() const { return scale; }
    // The opacity the cloud is drawn with.
    void SetAlpha(float value) { alpha = value; }
    float Alpha() const { return alpha; }
    void SetWindAffected(bool on) { windAffected = on; }
    bool WindAffected() const { return windAffected; }

    cCloudModel* Model() const { return model; }
    // The cloud system and its models are going: the instance, should its cloud entity still hold
    // it, no longer has a model or a system.
    void ForgetModel() { model = nullptr; }
    // The cloud system of the model, or null.
    cCloudSystem* System() const;
    bool IsLit() const { return lit; }
    const cVector3& Drift() const { return drift; }
    // The puff vertices (4 a puff, sCloudPuffVertex) and the triangle list's indices (6 a puff).
    const std::vector<uint8_t>& Vertices() const { return vertices; }
    const std::vector<uint16_t>& Indices() const { return indices; }
    // The ambient colour the material reads: the system's scaled by the shared cloud values.
    const float* AmbientColour() const { return ambientColour; }

private:
    void Light();
    void WriteIndices();
    // The mesh the puffs draw with (a copy of the model's material), when there is a device.
    void BuildMesh();
    void BindConstants();
    // Slots 3 and 4: the pipeline's half-size and scene textures as they are now. The pipeline
    // makes new ones whenever it is set up again (a display change), so this runs every frame.
    void BindPipelineTextures();
    // Rewrites the values the material reads: opacity, ambient colour, sun direction.
    void RefreshConstants();
    void UploadVertices();
    void UploadIndices();
    // The direction turned into model space by the rotation of the inverse world matrix.
    cVector3 ToModelDirection(const cVector3& direction);

    cCloudModel* model;
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    bool lit = false;
    cVector3 lastViewDirection;
    cVector3 drift;
    float scale = 1.0f;
    float alpha = 1.0f;
    bool windAffected = true;
    // What the material reads by address, rewritten before each frame's draw.
    float diffuseColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float ambientColour[4] = {};
    float lightDirection[4] = {0.0f, 1.0f, 0.0f, 0.0f};
};

// Gives every cloud instance of the node's tree the alpha: the node first, then each child's tree
// in order. Other nodes pass unchanged; a null node does nothing.
void SetCloudAlphaInTree(c3dNode* node, float alpha);
