#include "environment/effects/WaterTracerElement.h"

#include "core/LockGuard.h"
#include "environment/Effect.h"
#include "environment/EffectLock.h"
#include "environment/EffectRegistry.h"
#include "environment/EffectWorld.h"
#include "environment/ocean/LinearCurve.h"
#include "environment/ocean/WaterTracer.h"
#include "environment/ocean/WaterTracerTemplate.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "script/ScriptValue.h"

#include <algorithm>
#include <cmath>

namespace {

// Speeds at or below this count as standing or moving backwards.
constexpr float kMoving = 0.1f;

// A number key truncated toward zero; one beyond the 32-bit range (or not a number) gives 0,
// which the template refuses.
int32_t WholeKey(const cScriptValue& table, const char* key, float fallback) {
    const float value = table.Field(key).ToFloatOr(fallback);
    return std::isfinite(value) && std::fabs(value) < 2.0e9f ? static_cast<int32_t>(value) : 0;
}

// Appends the pairs {t, v} of a script array (from entry 1 to the first missing one) to the curve,
// made when the slot is empty; only a table value is read.
void ReadCurve(const cScriptValue& table, const char* key, float scale, cLinearCurve*& slot) {
    const cScriptValue keys = table.Field(key);
    if (!keys.IsTable()) return;
    if (!slot) slot = new cLinearCurve();
    for (int32_t i = 1;; ++i) {
        const cScriptValue pair = keys.Index(i);
        if (!pair.IsTable()) break;
        slot->AddKey(pair.Index(1).ToFloatOr(0.0f) * scale, pair.Index(2).ToFloatOr(0.0f));
    }
}

} // namespace

cWaterTracerElement::~cWaterTracerElement() {
    ReleaseRef(tracerTemplate);
    ReleaseRef(texture0);
    ReleaseRef(texture1);
    ReleaseRef(width);
    ReleaseRef(heightX);
    ReleaseRef(heightY);
    ReleaseRef(widthSpeed);
}

void cWaterTracerElement::Load(const cScriptValue& table) {
    cEffectElement::Load(table);
    showForward = table.Field("ShowForward").ToBoolOr(false);
    showBackwards = table.Field("ShowBackwards").ToBoolOr(false);
    fitToWater = table.Field("FitToWater").ToBoolOr(false);
    timeScale = table.Field("TimeScale").ToFloatOr(1.0f);
    textureRate = table.Field("TextureRate").ToFloatOr(0.066f);
    table.Field("TextureFile").ToStringOr(textureFile, "");
    table.Field("TextureFile2").ToStringOr(textureFile2, "");
    alphaScale = table.Field("AlphaScale").ToFloatOr(1.0f);
    alphaScaler = table.Field("AlphaScaler").ToFloatOr(1.0f);
    widthScale = table.Field("WidthScale").ToFloatOr(6.0f);
    widthScaler = table.Field("WidthScaler").ToFloatOr(1.0f);
    widthOffset = table.Field("WidthOffset").ToFloatOr(0.0f);
    boneLength = table.Field("BoneLength").ToFloatOr(6.0f);
    boneCount = WholeKey(table, "BoneCount", 25.0f);
    length = table.Field("Length").ToFloatOr(8.0f);
    ReadCurve(table, "Width", timeScale, width);
    ReadCurve(table, "HeightX", timeScale, heightX);
    ReadCurve(table, "HeightY", timeScale, heightY);
    fadeIn = table.Field("FadeIn").ToFloatOr(0.0f);
    startTime = table.Field("StartTime").ToFloatOr(0.0f);
    startSpeed = table.Field("StartSpeed").ToFloatOr(0.0f);
    stopTime = table.Field("StopTime").ToFloatOr(0.0f);
    stopSpeed = table.Field("StopSpeed").ToFloatOr(0.0f);
    localSpace = table.Field("LocalSpace").ToBoolOr(false);
    ReadCurve(table, "WidthSpeed", 1.0f, widthSpeed);
    segmentCount = WholeKey(table, "SegmentCount", 50.0f);
    vertTessPower = table.Field("VertTessPower").ToFloatOr(1.0f);
    horizDivisions = WholeKey(table, "HorizDivisions", 5.0f);
    horizTessPower = table.Field("HorizTessPower").ToFloatOr(0.0f);
    displacementScale = table.Field("DisplacementScale").ToFloatOr(0.1f);
    if (fitToWater) {
        boneCount = 40;
        boneLength = std::max(length / 39.0f, 3.0f);
    }

    sWaterTracerShape shape;
    shape.boneCount = boneCount;
    shape.localSpace = localSpace;
    shape.width = width;
    shape.vertTessPower = vertTessPower;
    shape.horizDivisions = horizDivisions;
    shape.horizTessPower = horizTessPower;
    shape.widthScale = widthScale;
    shape.displacementScale = displacementScale;
    shape.length = length;
    shape.textureRate = textureRate;
    shape.alphaScaler = alphaScaler;
    ReleaseRef(tracerTemplate);
    tracerTemplate = cWaterTracerTemplate::Create(shape, name.CStr());

    ReleaseRef(texture0);
    ReleaseRef(texture1);
    if (cRenderer* renderer = cRenderer::Instance()) {
        if (textureFile.Length() > 0) texture0 = renderer->GetTexture(textureFile);
        if (textureFile2.Length() > 0) texture1 = renderer->GetTexture(textureFile2);
    }
}

cEffectPartBase* cWaterTracerElement::CreateInstance(cEffect* effect) {
    return new cWaterTracerPart(this, effect);
}

cWaterTracerPart::cWaterTracerPart(cWaterTracerElement* element, cEffect* effect)
    : cEffectPartBase(effect, element, kKindWaterTracer) {
    GetEffectRegistry()->AddParallelPart(this);
}

cWaterTracerPart::~cWaterTracerPart() {
    if (tracer) {
        // Nodes leave a scene under the effect lock.
        cLockGuard guard(GetEffectLock()->Lock());
        if (tracer->GetScene() || tracer->GetParent()) tracer->Detach();
        tracer->Release();
        tracer = nullptr;
    }
    GetEffectRegistry()->RemoveParallelPart(this);
}

void cWaterTracerPart::MakeTracer() {
    auto* def = static_cast<cWaterTracerElement*>(element);
    if (!def->tracerTemplate) return;
    cLockGuard guard(GetTracerCreationLock());
    // The new tracer joins the ocean's floating scene: nodes enter a scene under the effect lock.
    cLockGuard sceneGuard(GetEffectLock()->Lock());
    cEffectWorld* world = cEffectWorld::Current();
    tracer = new cWaterTracer(world ? world->Ocean() : nullptr, def->texture0, def->texture1, def->tracerTemplate);
    tracer->SetLength(def->length * effect->scale + 0.5f);
    tracer->SetLocalSpace(def->localSpace);
    tracer->SetTextureRate(def->textureRate);
    tracer->SetAlphaScale(def->alphaScale);
    tracer->SetWidthScale(def->widthScale);
    tracer->SetWidthScaler(def->widthScaler);
    tracer->SetWidthOffset(def->widthOffset);
    tracer->SetSpacing(def->boneLength);
    tracer->SetDisplacementScale(def->displacementScale);
    tracer->SetFadeIn(def->fadeIn);
    if (def->widthSpeed)
        tracer->SetWidthRange(def->widthSpeed->Evaluate(0.0f), def->widthSpeed->Evaluate(1.0f));
    else
        tracer->SetWidthRange(0.0f, 0.0f);
}

void cWaterTracerPart::Update(float dt, cCamera*) {
    auto* def = static_cast<cWaterTracerElement*>(element);
    const float speed = effect->strength;
    age += dt;
    if (waiting && active) {
        if (speed <= def->startSpeed)
            motionTime = 0.0f;
        else if (speed > kMoving)
            motionTime = def->showForward ? std::max(motionTime, 0.0f) + dt : 0.0f;
        else
            motionTime = def->showBackwards ? std::min(motionTime, 0.0f) - dt : 0.0f;
        if (std::fabs(motionTime) > def->startTime) {
            forward = motionTime > 0.0f;
            waiting = false;
            MakeTracer();
        }
    }
    if (waiting) return;
    const float speedFactor = std::min(speed * effect->scale, 1.0f);
    if (tracer) {
        const cVector3 position = effect->WorldMatrix().Translation();
        tracer->Update(age, position, effect->displacement, speedFactor);
    }
    if (active) {
        slowTime = speed < def->stopSpeed ? slowTime + dt : 0.0f;
        if (slowTime > def->stopTime || (speed <= kMoving && forward) || (speed > kMoving && !forward)) {
            active = false;
            Stop();
        }
    }
    if (tracer && tracer->IsAlive())
        deadTime = 0.0f;
    else
        deadTime += dt;
}

bool cWaterTracerPart::IsFinished() {
    if (waiting) return false;
    const auto* def = static_cast<const cWaterTracerElement*>(element);
    if (deadTime > def->stopTime) return true;
    return tracer && !active && !tracer->IsShown();
}

void cWaterTracerPart::Stop() {
    waiting = false;
    if (tracer) tracer->Stop();
}

void cWaterTracerPart::SetIntensity(float value) {
    if (tracer) tracer->SetFade(value);
}
