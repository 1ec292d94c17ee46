#include "environment/effects/WaterDropsElement.h"

#include "environment/Effect.h"
#include "environment/sky/WaterDropLayer.h"
#include "media/PlayerSettings.h"
#include "render/PostProcessPipeline.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/Camera.h"
#include "script/ScriptValue.h"

#include <algorithm>
#include <cmath>

sWaterDropsDef::~sWaterDropsDef() {
    ReleaseRef(texture);
}

void sWaterDropsDef::Load(const cScriptValue& element) {
    minLife = element.Field("MinLifeTime").ToFloatOr(0.5f);
    maxLife = element.Field("MaxLifeTime").ToFloatOr(4.0f);
    minSize = element.Field("MinSize").ToFloatOr(0.1f);
    maxSize = element.Field("MaxSize").ToFloatOr(0.25f);
    gravity = element.Field("Gravity").ToFloatOr(0.95f);
    radius = element.Field("Radius").ToFloatOr(10.0f);
    stickyPercent = element.Field("StickyPercent").ToFloatOr(10.0f);
    bottomOnly = element.Field("ApplyAtBottomOnly").ToBoolOr(false);
    startTopOffScreen = element.Field("StartTopOffScreen").ToBoolOr(false);
    topOnly = element.Field("ApplyAtTopOnly").ToBoolOr(false);
    noCameraMove = element.Field("NoCameraMove").ToBoolOr(false);
    count = element.Field("WaterdropCount").ToIntOr(50);
    element.Field("Texture").ToStringOr(textureName, "white.tga");
    ReleaseRef(texture);
    if (cRenderer* renderer = cRenderer::Instance()) texture = renderer->GetTexture(textureName);
}

void cWaterDropsElement::Load(const cScriptValue& table) {
    cEffectElement::Load(table);
    def.Load(table);
}

cEffectPartBase* cWaterDropsElement::CreateInstance(cEffect* effect) {
    return new cWaterDropsPart(&def, effect, this);
}

int32_t WaterDropsAtDistance(float distance, float radius, int32_t count) {
    if (!(radius > 0.0f)) return distance <= 0.0f ? count : 0;
    const float g = std::clamp(std::max(distance - radius, 0.0f) / radius, 0.0f, 1.0f);
    return static_cast<int32_t>((1.0f - g) * static_cast<float>(count));
}

cWaterDropsPart::~cWaterDropsPart() {
    Stop();
}

void cWaterDropsPart::Update(float frameTime, bool switchOn, cScene* overlay, const cMatrix4& cameraWorld,
                             const cMatrix4& cameraView, float aspect, const cVector3& effectPosition,
                             const cVector3& followed) {
    if (!switchOn) pending = false;
    if (pending) {
        const float d = (cameraWorld.Translation() - effectPosition).Length();
        const int32_t n = WaterDropsAtDistance(d, def->radius, def->count);
        if (n != 0) {
            layer = CreateWaterDropLayer();
            layer->SetSizeRange(def->minSize, def->maxSize);
            layer->SetLifeRange(def->minLife, def->maxLife);
            layer->SetGravity(def->gravity);
            layer->SetDropTexture(def->texture);
            layer->SetDropCount(n);
            layer->SetStickyPercent(def->stickyPercent);
            layer->SetBottomHalf(def->bottomOnly);
            layer->SetStartAbove(def->startTopOffScreen);
            layer->SetTopBand(def->topOnly);
            layer->SetIgnoreCameraMove(def->noCameraMove);
            layer->Start(overlay, cameraWorld, aspect);
            // The part's own reference besides the overlay tree's: the overlay goes with the
            // pipeline, which need not outlive the effects.
            if (layer->GetScene()) layer->AddRef();
        }
        pending = false;
    }
    if (layer) layer->Update(cameraView, followed, frameTime);
}

void cWaterDropsPart::Update(float frameTime, cCamera* camera) {
    if (!camera) return;
    const cVector3 position = effect ? effect->WorldMatrix().Translation() : cVector3{};
    // The game names no unit that the camera follows yet: the camera stands for it (the origin
    // would read as one long move in the first frame, since the layer starts at the camera).
    const cMatrix4& world = camera->WorldMatrix();
    cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance();
    cScene* overlay = pipeline ? pipeline->GetScreenOverlay() : nullptr;
    Update(frameTime, sPlayerSettings::Current().waterDrops, overlay, world, camera->GetViewMatrix(),
           camera->GetAspect(), position, world.Translation());
}

bool cWaterDropsPart::IsFinished() {
    return IsFinished(sPlayerSettings::Current().waterDrops);
}

bool cWaterDropsPart::IsFinished(bool switchOn) const {
    if (!switchOn) return true;
    if (pending) return false;
    return !layer || layer->LiveDrops() == 0;
}

void cWaterDropsPart::Stop() {
    if (!layer) return;
    // In a scene the tree holds a reference of its own; Detach drops it.
    if (layer->GetScene() || layer->GetParent()) layer->Detach();
    layer->Release();
    layer = nullptr;
}
