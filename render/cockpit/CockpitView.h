#pragma once
// The cockpit of a plane flown from inside: drawn in a pass of its own after the scene, through a
// camera of its own (near 0.1, far 10) at the origin with the scene camera's rotation, the model
// placed at its offset from the scene camera. Between frames the model is hidden, so the main
// scene pass never draws it. The post-processing pipeline owns the view and calls it every
// frame; the plane code hands it the cockpit model and takes it back with null.
#include "core/RefCounted.h"

class c3dNode;
class cCamera;
class cRenderTargetSet;
class cScene;

class cCockpitView : public cRefCounted {
public:
    static constexpr int32_t kCockpitPass = 12;
    static constexpr uint32_t kClearFlags = 6; // depth and stencil, not the colour

    cCockpitView();
    ~cCockpitView() override;

    // Hides the current model, holds the new one (or none) and hides it.
    void SetCockpitNode(c3dNode* node);
    c3dNode* GetCockpitNode() const { return cockpitNode; }
    // A model is set and has not been removed from the scene graph.
    bool IsActive() const;
    // Before the scene is drawn: the camera follows the scene camera, the model is placed for it and,
    // with shadows on, casts its shadow.
    void Update(cCamera* sceneCamera);
    // After the scene pass, into the scene's targets.
    void Render(cCamera* sceneCamera, cRenderTargetSet* renderTargets);

    cCamera* GetCamera() const { return camera; }

private:
    // False (and the model dropped) when there is no live model.
    bool HoldsLiveNode();

    c3dNode* cockpitNode = nullptr; // counted
    cCamera* camera = nullptr;      // counted
    cRefCounted* further = nullptr; // counted
};

// The scene a node belongs to, through its parents; null outside a scene.
cScene* SceneOf(c3dNode* node);
