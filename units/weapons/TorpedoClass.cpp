#include "units/weapons/TorpedoClass.h"

#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "scene/SceneGeometryFactory.h"
#include "scene/resources/Aux.h"
#include "scene/resources/SceneGeometryResource.h"
#include "script/ScriptValue.h"
#include "units/weapons/TorpedoEntity.h"

#include <cmath>

namespace {

float ReadNumber(const cScriptValue& entry, const char* key) {
    const cScriptValue value = entry.Field(key);
    return value.IsNumber() ? value.ToFloat() : 0.0f;
}

} // namespace

MTorpedo::MTorpedo(int32_t tableIndex, const cString& name) : MBulletClass(tableIndex, name, ProjectileType::kTorpedo) {
    // Torpedoes run on under the surface where other projectiles end on it.
    travelsUnderWater = true;
}

void MTorpedo::Load(const cScriptValue& entry) {
    MBulletClass::Load(entry);
    LoadClass(entry);
}

void MTorpedo::LoadClass(const cScriptValue& entry) {
    maxWaterHitVel = ReadNumber(entry, "MaxWaterHitVel");
    maxFall = ReadNumber(entry, "MaxFall");
    waterTravelSpeed = ReadNumber(entry, "WaterTravelSpeed");
    headingTurn = ReadNumber(entry, "HeadingTurn");
    homingHorzTurn = ReadNumber(entry, "HomingHorzTurnSpeed");
    homingVertTurn = ReadNumber(entry, "HomingVertTurnSpeed");
    heldSplash.Assign(nullptr);
    waterSplashEffect = nullptr;
    const float id = ReadNumber(entry, "WaterSplashEfx");
    // Ids are indices of the effect library; anything else names no effect.
    if (id >= 1.0f && id < 2147483520.0f) {
        heldSplash.Attach(GetEffectById(static_cast<int32_t>(id), false));
        waterSplashEffect = heldSplash.Get();
    }
}

bool MTorpedo::Prepare() {
    const bool first = !Prepared();
    if (!MBulletClass::Prepare()) return false;
    if (!first) return true;
    maxRange = waterTravelSpeed * flyTime * kRangeShare;
    // A fall from below the surface sinks at no speed at all.
    maxEntrySink = std::sqrt(2.0f * kGravity * std::fmax(maxFall, 0.0f));
    if (mesh.Length() > 0) {
        if (cSceneGeometryResource* model = ToResource(mesh)) {
            const MAux* bubbles = model->GetAux(cString("bubor"), 0);
            if (bubbles && !bubbles->points.empty()) {
                hasBubblePoint = true;
                bubblePoint = bubbles->points[0];
            }
            ReleaseRef(model);
        }
    }
    return true;
}

float MTorpedo::GetDropLimit(int32_t which) const {
    switch (which) {
    case 0:
        return maxWaterHitVel;
    case 1:
        return maxFall;
    default:
        return MBulletClass::GetDropLimit(which);
    }
}

MBulletBase* MTorpedo::CreateProjectile(int32_t netId, int32_t party, const cVector3& position,
                                        const cVector3& direction, bool, bool, const MBulletGenParam* genParam) {
    MTorpedoEntity* torpedo = MTorpedoEntity::Create(*this, netId, party, position, direction, genParam);
    return torpedo ? &torpedo->part : nullptr;
}
