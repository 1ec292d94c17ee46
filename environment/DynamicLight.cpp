#include "environment/DynamicLight.h"

#include "environment/EffectRegistry.h"

cDynamicLight::cDynamicLight() {
    GetEffectRegistry()->AddLight(this);
}

cDynamicLight::~cDynamicLight() {
    if (cEffectRegistry* registry = cEffectRegistry::Instance()) registry->RemoveLight(this);
}
