#pragma once
// The manager of the game's effects, made on first use (GetEffectManager). Its recursive lock is
// held while a new effect starts and joins the effect registry. It keeps the effect scenes: the
// scenes that show effects (the mission's world, a 3-D view of the interface), each held by a
// reference while it is registered. New effect nodes go into the one registered last, so a view
// opened over the world takes the effects started while it is open and gives them back to the
// world when it closes.
#include "core/RecursiveLock.h"
#include "core/Singleton.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <cstdint>

#include "core/RefCounted.h"

#include <vector>

class c3dNode;
class cScene;
class cEffect;
class cEffectDef;

class cEffectManager : public cSingleton<cEffectManager> {
public:
    cEffectManager() = default;
    ~cEffectManager() override = default;

    cRecursiveLock& Lock() { return lock; }

    // Registers a scene that shows effects; it becomes the current one. A scene registered twice
    // stays once, moved to the top. Null is ignored.
    void AddEffectScene(cScene* scene);
    // Unregisters a scene (its reference is released); the one registered before it is current
    // again. False when it was not registered.
    bool RemoveEffectScene(cScene* scene);
    // The scene new effect nodes go into: the one registered last, or null.
    cScene* EffectScene();
    int32_t EffectSceneCount();

private:
    cRecursiveLock lock;
    std::vector<cRefPtr<cScene>> effectScenes;
};

cEffectManager* GetEffectManager();

// Starts an effect of the definition that follows the node (null: placed in the world). With
// matrixIsLocal the matrix is relative to the node, otherwise it is a world matrix from which the
// local one is derived. Returns a handle that holds one reference for the caller (who releases it),
// or null without a definition or when its distance filter turns the game camera down.
cEffect* AttachEffect(c3dNode* node, cEffectDef* def, const cMatrix4& matrix, bool matrixIsLocal, bool startStopped,
                      int32_t userValue);
// AttachEffect at a point, with no rotation.
cEffect* AttachEffectAt(c3dNode* node, cEffectDef* def, const cVector3& point, bool pointIsLocal, bool startStopped,
                        int32_t userValue);

// Starts an effect of the definition placed in the world at the matrix (not following any node).
// Returns a handle with one reference for the caller, or null when nothing started.
cEffect* CreateEffect(cEffectDef* def, const cMatrix4& worldMatrix);
// CreateEffect at a world point, with no rotation.
cEffect* CreateEffectAt(cEffectDef* def, const cVector3& point);
