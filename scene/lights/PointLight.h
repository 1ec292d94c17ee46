#pragma once
// A dynamic light of an effect: a world position, a range and the drawable nodes it reaches. The
// node and the light point at each other (c3dNode's affecting lights, this light's affected
// nodes); whichever goes first tells the other.
#include "scene/lights/Light.h"

#include <vector>

class cScene;

class cPointLight : public cLight, public cPooledObject<cPointLight, 32> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cPointLight, 32>::operator new;
    using cPooledObject<cPointLight, 32>::operator delete;

    explicit cPointLight(const cString& name) : cLight(name) {}
    ~cPointLight() override;

    const cVector3& GetLightPosition() const { return position; }
    void SetLightPosition(const cVector3& value) { position = value; }
    float GetRange() const { return range; }
    void SetRange(float value) { range = value; }

    void AddAffectedNode(c3dNode* node) { affectedNodes.push_back(node); }
    // Takes out the first entry (the last entry fills its place).
    void RemoveAffectedNode(c3dNode* node);
    // Asks the scene for the drawables in range, unless the list is filled already.
    void CollectAffectedNodes(cScene* scene);
    // Every affected node drops this light; the list empties.
    void ForgetAffectedNodes();
    const std::vector<c3dNode*>& AffectedNodes() const { return affectedNodes; }

private:
    std::vector<c3dNode*> affectedNodes;
    cVector3 position;
    float range = 0.0f;
};
