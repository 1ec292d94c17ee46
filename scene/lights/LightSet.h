#pragma once
// The lighting of a scene: an ambient light and the light nodes attached to the set. Each camera
// and frame the renderer takes the ambient light and the first light of the set (with its shadow
// pass); lights are kept in the order they joined, so the scene's directional light, which joins
// first, stays first however many point lights come and go.
#include "core/RefCounted.h"
#include "core/String.h"

#include <unordered_set>
#include <vector>

class c3dNode;
class cLight;
class cAmbientLight;

class cLightSet : public cRefCounted {
public:
    // Makes a fresh ambient light, held only by the set.
    explicit cLightSet(const cString& name);
    ~cLightSet() override;

    const cString& GetName() const { return name; }
    cAmbientLight* GetAmbientLight() const { return ambientLight; }
    // The old ambient light forgets the set, the new one (counted) records it.
    void SetAmbientLight(cAmbientLight* light);

    // Light nodes join (and leave); other nodes are ignored.
    void AddNode(c3dNode* node);
    void RemoveNode(c3dNode* node);
    // The lights in the order they joined.
    const std::vector<cLight*>& Lights() const { return lights; }
    cLight* FirstLight() const { return lights.empty() ? nullptr : lights.front(); }
    bool Contains(const cLight* light) const { return members.count(light) != 0; }

private:
    cString name;
    cAmbientLight* ambientLight = nullptr;
    std::vector<cLight*> lights;
    std::unordered_set<const cLight*> members;
};
