#pragma once
// The "Tracer" element of an effect: the glowing tail (and optionally the head) drawn behind a
// bullet or shell. A projectile starts its class's travel effect and moves it along; the tracer
// part trails a trace line from wherever the effect is and lets it fade once the effect stops.
//
// Its own distance filter never passes: a tracer is only made within its "NoFilterDist" of the
// camera, so an effect of nothing but tracers is not started for far-away rounds at all.
#include "core/RefCounted.h"
#include "environment/EffectElement.h"
#include "environment/EffectPartBase.h"
#include "environment/effects/TraceLine.h"

#include <cstdint>

class MTracerPartDef : public cEffectElement {
public:
    static constexpr const char* kDefaultRibbon = "cloud_snake.dds";
    static constexpr const char* kDefaultTail = "tr_bullet.dds";
    static constexpr const char* kDefaultHead = "tr_glow_add.dds";

    int32_t GetKind() const override { return cEffectPartBase::kKindTracer; }
    // The base keys, then the tracer's own (table below); the texture names are looked up among
    // the loaded atlases at once.
    void Load(const cScriptValue& table) override;
    cEffectPartBase* CreateInstance(cEffect* effect) override;
    bool PassesOwnFilter(const cVector3& point, c3dNode* camera) const override { return false; }

    // The keys as read: "Width" is stored halved, the head fade length is "BulletLifeTime" less
    // "BulletFadeBegin".
    float halfWidth = 0.0f;
    float widthSpeed = 0.0f;
    float widthSpeedEnd = 0.0f;
    int32_t maxSegments = 10;
    float minSegmentLength = 1.0f;
    float segmentLifeTime = 1.0f;
    uint32_t outerColor = 0;
    bool animated = false;
    bool animLoop = false;
    int32_t animStart = 0;
    int32_t animEnd = 0;
    float animSpeed = 0.0f;
    bool showHead = false;
    float tailLength = 16.0f;
    float headRadius = 0.8f;
    float headLife = 2.0f;
    float headFadeBegin = 1.6f;
    uint32_t tailColor = 0xFFFFFFFFu;
    uint32_t headColor = 0x87FF8032u;
    float uvTileLength = 1.0f;

    // What the trace lines of the parts read.
    const sTraceLineSettings& Settings() const { return settings; }

    // The atlas items of a ribbon texture name: name000, name001, ... (the number before the
    // extension) up to the first missing one, else the single item of the name, else none.
    static std::vector<cTextureAtlasItem*> FindRibbonFrames(const char* name);

private:
    sTraceLineSettings settings;
};

class MTracerInstance : public cEffectPartBase {
public:
    // Makes the trace line in the game's scene (none without a game).
    MTracerInstance(MTracerPartDef* def, cEffect* effect);
    // Takes the line out of the scene and lets it go.
    ~MTracerInstance() override;

    // Nothing left to draw: the line is stopped and its last point has aged out.
    bool IsFinished() override;
    void SetIntensity(float value) override;
    // Trails the line to the effect's position (aged by the frame time) and ages it; a stopping
    // effect stops the line.
    void Update(float frameTime, cCamera* camera) override;
    // No new points; the head goes with the round and the ribbon fades out.
    void Stop() override;
    // Takes the line out of the scene when it is in one.
    void Detach();

    cTraceLine* Line() const { return line.Get(); }
    float Intensity() const { return intensity; }

private:
    cRefPtr<MTracerPartDef> def;
    cRefPtr<cTraceLine> line;
    float intensity = 1.0f;
};
