#include "units/CloudClass.h"

#include "script/ScriptValue.h"

void MCloudClass::Load(const cScriptValue& entry) {
    cloudType = entry.Field("CloudType").ToIntOr(0);
    LoadMesh(entry);
    if (cloudType != 0) return;
    entry.Field("Texture").ToStringOr(texture, "");
    particleMultiplier = entry.Field("ParticleMultiplier").ToFloatOr(1.0f);
}
