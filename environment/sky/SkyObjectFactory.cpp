#include "environment/sky/SkyObjectFactory.h"

#include "environment/sky/CloudInstance.h"
#include "environment/sky/CloudPuff.h"

cCloudInstance* cSkyObjectFactory::CreateCloudInstance(c3dNode* parent, cCloudModel* model) {
    return new cCloudInstance(parent, model);
}

cCloudPuff* cSkyObjectFactory::CreateCloudPuff(int32_t index, const cVector3& position, float angle, float size) {
    return new cCloudPuff(index, position, angle, size);
}
