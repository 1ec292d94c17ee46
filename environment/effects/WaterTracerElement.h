#pragma once
// The "WaterTracer" element of an effect: the trail a moving carrier leaves on the sea (a ship's
// wake, a torpedo's track). The element reads the trail's look and builds the shared tracer
// template once; each part waits until its carrier has moved fast enough in an allowed direction
// for long enough, then makes a water tracer, feeds it the effect's position, direction and speed
// every frame and stops it when the carrier slows down or turns. The element loops: a finished
// part is followed by a fresh waiting one. Parts update on the worker pool.
#include "core/RefCounted.h"
#include "core/String.h"
#include "environment/EffectElement.h"
#include "environment/EffectPartBase.h"

#include <cstdint>

class cLinearCurve;
class cTexture;
class cWaterTracer;
class cWaterTracerTemplate;

class cWaterTracerElement : public cEffectElement {
public:
    ~cWaterTracerElement() override;

    int32_t GetKind() const override { return cEffectPartBase::kKindWaterTracer; }
    bool IsLooping() const override { return true; }
    // The base keys, then the trail's own; builds the template (none for a shape it refuses, and
    // then no part makes a tracer).
    void Load(const cScriptValue& table) override;
    cEffectPartBase* CreateInstance(cEffect* effect) override;

    bool showForward = false;
    bool showBackwards = false;
    bool fitToWater = false;
    float timeScale = 1.0f;
    float textureRate = 0.066f;
    cString textureFile;
    cString textureFile2;
    float alphaScale = 1.0f;
    float alphaScaler = 1.0f;
    float widthScale = 6.0f;
    float widthScaler = 1.0f;
    float widthOffset = 0.0f;
    float boneLength = 6.0f;
    int32_t boneCount = 25;
    float length = 8.0f;
    float fadeIn = 0.0f;
    float startTime = 0.0f;
    float startSpeed = 0.0f;
    float stopTime = 0.0f;
    float stopSpeed = 0.0f;
    bool localSpace = false;
    int32_t segmentCount = 50;
    float vertTessPower = 1.0f;
    int32_t horizDivisions = 5;
    float horizTessPower = 0.0f;
    float displacementScale = 0.1f;
    cLinearCurve* width = nullptr;
    cLinearCurve* heightX = nullptr;
    cLinearCurve* heightY = nullptr;
    cLinearCurve* widthSpeed = nullptr;
    cWaterTracerTemplate* tracerTemplate = nullptr;
    cTexture* texture0 = nullptr;
    cTexture* texture1 = nullptr;
};

class cWaterTracerPart : public cEffectPartBase {
public:
    // Waiting, among the registry's parallel parts.
    cWaterTracerPart(cWaterTracerElement* element, cEffect* effect);
    // Takes the tracer out of its scene, drops it and leaves the parallel parts.
    ~cWaterTracerPart() override;

    void Update(float frameTime, cCamera* camera) override;
    bool IsFinished() override;
    void Stop() override;
    void SetIntensity(float value) override;

    bool IsWaiting() const { return waiting; }
    bool IsForward() const { return forward; }
    float MotionTime() const { return motionTime; }
    float DeadTime() const { return deadTime; }
    cWaterTracer* Tracer() const { return tracer; }

private:
    void MakeTracer();

    bool waiting = true;
    bool forward = false;
    float age = 0.0f;
    float deadTime = 0.0f;
    float motionTime = 0.0f;
    float slowTime = 0.0f;
    cWaterTracer* tracer = nullptr;
};
