#pragma once
// The process's maker of sky objects: the cloud instances and the puffs of the cloud models. The
// application's Init creates it (it registers itself as the one instance) and Deinit deletes it;
// users reach it through Instance. Operations are virtual so that a scene can make its own kinds.
#include "core/RegisteredSingleton.h"
#include "core/math/Vector3.h"

#include <cstdint>

class c3dNode;
class cCloudInstance;
class cCloudModel;
class cCloudPuff;

class cSkyObjectFactory : public cRegisteredSingleton<cSkyObjectFactory> {
public:
    cSkyObjectFactory() = default;
    ~cSkyObjectFactory() override = default;

    // A new cloud instance node (one reference, the caller's) drawing the model, a child of parent.
    virtual cCloudInstance* CreateCloudInstance(c3dNode* parent, cCloudModel* model);
    // A new puff record (one reference, the caller's).
    virtual cCloudPuff* CreateCloudPuff(int32_t index, const cVector3& position, float angle, float size);
};
