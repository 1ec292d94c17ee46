#pragma once
// The clouds of a sky: the cloud models (one per particle cloud class), their placed instances
// under one group node, the cloud light colours and the switches that show the clouds and let the
// wind move them.
#include "core/RefCounted.h"
#include "core/String.h"

#include <cstdint>
#include <vector>

class c3dNode;
class cCamera;
class cCloudInstance;
class cCloudModel;
class cDirectionalLight;
class cGroup;
class cSky;

class cCloudSystem : public cRefCounted {
public:
    // The group node "cloud group" goes into the sky's scene (none without a sky or scene).
    explicit cCloudSystem(cSky* sky);
    ~cCloudSystem() override;

    // Hidden: the group turns transparent and no instance updates.
    void Update(cCamera* camera, float frameTime);
    void SetVisible(uint8_t value);

    // A new model appended to the models (the system keeps it).
    cCloudModel* CreateCloud(const cString& fileName, const cString& textureName, float particleMultiplier);
    // A new instance of the model under the group, listed; null when the factory made none.
    cCloudInstance* AddInstance(cCloudModel* model);
    // Detaches the node and takes it off the list (the last one fills its place).
    void RemoveInstance(cCloudInstance* instance);
    // A node whose opacity follows SetVisible.
    void AddNode(c3dNode* node);

    void SetSunLight(cDirectionalLight* light) { sunLight = light; }
    cDirectionalLight* GetSunLight() const { return sunLight; }
    void SetAmbientColour(float r, float g, float b, float a) { Set(ambient, r, g, b, a); }
    void SetSunColour(float r, float g, float b, float a) { Set(sun, r, g, b, a); }
    void SetBottomColour(float r, float g, float b, float a) { Set(bottom, r, g, b, a); }
    void SetWindAffected(uint8_t value) { windAffected = value; }
    const float* GetAmbientColour() const { return ambient; }
    const float* GetSunColour() const { return sun; }
    const float* GetBottomColour() const { return bottom; }
    uint8_t GetVisible() const { return visible; }
    uint8_t GetWindAffected() const { return windAffected; }

    cSky* GetSky() const { return sky; }
    cGroup* GetGroup() const { return group; }
    const std::vector<cCloudInstance*>& Instances() const { return instances; }
    const std::vector<cRefPtr<cCloudModel>>& Models() const { return models; }
    const std::vector<c3dNode*>& ExtraNodes() const { return extraNodes; }

private:
    static void Set(float (&colour)[4], float r, float g, float b, float a) {
        colour[0] = r;
        colour[1] = g;
        colour[2] = b;
        colour[3] = a;
    }

    cSky* sky;
    std::vector<cRefPtr<cCloudModel>> models;
    std::vector<cCloudInstance*> instances;
    cGroup* group = nullptr;
    float bottom[4] = {7.0f / 255.0f, 42.0f / 255.0f, 98.0f / 255.0f, 0.0f};
    float ambient[4] = {0.2f, 0.2f, 0.2f, 0.0f};
    float sun[4] = {0.8f, 0.8f, 0.8f, 0.0f};
    cDirectionalLight* sunLight = nullptr;
    uint8_t visible = 1;
    uint8_t windAffected = 1;
    std::vector<c3dNode*> extraNodes;
};
