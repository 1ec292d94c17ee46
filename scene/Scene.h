#pragma once
// A named list of root nodes that one drawing job draws through one camera, with the light set its
// nodes take when they join. Weakly linkable (SEntityHandle): render batches and the world keep
// handles that see the scene go. The root list is kept by the nodes themselves (c3dNode::SetScene,
// SetParent, Detach) through AddRoot and RemoveRoot, newest first.
#include "core/String.h"
#include "scene/EntityHandle.h"

class c3dNode;
class cLightSet;
class cPointLight;
class cRenderContext;

class cScene : public SEntityHandle {
public:
    explicit cScene(const cString& name);
    // Releases the light set and detaches every root: trees nobody else holds die with the scene.
    ~cScene() override;

    const cString& GetName() const { return name; }
    c3dNode* GetFirstRoot() const { return firstRoot; }
    float GetLodValue() const { return lodValue; }

    // Links the node at the head of the roots; the node's scene member is the caller's business.
    void AddRoot(c3dNode* node);
    // Unlinks the node and answers the root that followed it; a node not in the list is left alone.
    c3dNode* RemoveRoot(c3dNode* node);

    cLightSet* GetLightSet() const { return lightSet; }
    // Counted; nodes already in the scene keep the set they have.
    void SetLightSet(cLightSet* set);

    // Draws every root whose pass mask shares a bit with the context camera's, newest first.
    void Render(cRenderContext* context);
    // The first root of that name, else (with recurse) the first match below the roots.
    c3dNode* FindNode(const cString& nodeName, bool recurse);
    // As FindNode with recurse, but never below a root named excludedName.
    c3dNode* FindNodeUnder(const cString& nodeName, const cString& excludedName);
    void CollectAffectingLight(cPointLight* light);
    // Quad-tree roots would update here; no such nodes exist.
    void UpdateQuadTrees();

private:
    c3dNode* firstRoot = nullptr;
    cString name;
    float lodValue = 1.0f;
    cLightSet* lightSet = nullptr;
};
