#include "environment/effects/TracerElement.h"

#include "environment/Effect.h"
#include "environment/EnvironmentHost.h"
#include "gui/text/TextureAtlasManager.h"
#include "script/ScriptValue.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

namespace {

// A ring of this many points is far past any tracer's need; a hostile table asks for no more.
constexpr int32_t kMaxSegments = 4096;
// Three digits number the frames of an animated texture.
constexpr int32_t kMaxFrames = 1000;

cTextureAtlasItem* FindAtlasItem(const char* name) {
    cTextureAtlasManager* atlases = cTextureAtlasManager::Instance();
    return atlases ? atlases->FindItem(name) : nullptr;
}

// The text of a key, or the default when the value is not a text.
cString TextOr(const cScriptValue& table, const char* key, const char* fallback) {
    const cScriptValue value = table.Field(key);
    return cString(value.IsString() ? value.ToString() : fallback);
}

uint32_t ColourOr(const cScriptValue& table, const char* key, uint32_t fallback) {
    const cScriptValue value = table.Field(key);
    return value.IsTable() ? value.GetColor() : fallback;
}

} // namespace

std::vector<cTextureAtlasItem*> MTracerPartDef::FindRibbonFrames(const char* name) {
    std::vector<cTextureAtlasItem*> frames;
    if (!name || !*name) return frames;
    std::string stem(name), extension;
    if (const size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) {
        extension = stem.substr(dot);
        stem.resize(dot);
    }
    for (int32_t n = 0; n < kMaxFrames; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, "%03d", n);
        cTextureAtlasItem* item = FindAtlasItem((stem + number + extension).c_str());
        if (!item) break;
        frames.push_back(item);
    }
    if (frames.empty())
        if (cTextureAtlasItem* item = FindAtlasItem(name)) frames.push_back(item);
    return frames;
}

void MTracerPartDef::Load(const cScriptValue& table) {
    cEffectElement::Load(table);
    halfWidth = table.Field("Width").ToFloatOr(0.0f) * 0.5f;
    widthSpeed = table.Field("WidthSpeed").ToFloatOr(0.0f);
    widthSpeedEnd = table.Field("WidthSpeedEnd").ToFloatOr(0.0f);
    maxSegments = table.Field("MaxSegmentNum").ToIntOr(10);
    minSegmentLength = table.Field("MinSegmentLength").ToFloatOr(1.0f);
    segmentLifeTime = table.Field("SegmentLifeTime").ToFloatOr(1.0f);
    // The colour reader gives transparent black for a missing colour.
    outerColor = table.Field("OuterColor").GetColor();
    animated = table.Field("AnimOnOff").ToBoolOr(false);
    animLoop = table.Field("AnimLoop").ToBoolOr(false);
    animStart = table.Field("AnimStartFrame").ToIntOr(0);
    animEnd = table.Field("AnimEndFrame").ToIntOr(animStart);
    animSpeed = table.Field("AnimPlaySpeed").ToFloatOr(0.0f);
    showHead = table.Field("ShowBullet").ToBoolOr(false);
    tailLength = table.Field("TailLength").ToFloatOr(16.0f);
    headRadius = table.Field("HeadRadius").ToFloatOr(0.8f);
    headLife = table.Field("BulletLifeTime").ToFloatOr(2.0f);
    headFadeBegin = table.Field("BulletFadeBegin").ToFloatOr(1.6f);
    tailColor = ColourOr(table, "TailColor", 0xFFFFFFFFu);
    headColor = ColourOr(table, "HeadColor", 0x87FF8032u);
    uvTileLength = table.Field("UVTileLength").ToFloatOr(1.0f);

    settings.animated = animated;
    settings.looping = animLoop;
    settings.firstFrame = animStart;
    settings.lastFrame = animEnd;
    settings.frameRate = animSpeed;
    settings.width = halfWidth;
    settings.growthAtBirth = widthSpeed;
    settings.growthAtEnd = widthSpeedEnd;
    settings.capacity = std::clamp(maxSegments, 0, kMaxSegments);
    settings.segmentLength = minSegmentLength;
    settings.lifetime = segmentLifeTime;
    settings.tileLength = uvTileLength;
    settings.colour = outerColor;
    settings.frames = FindRibbonFrames(TextOr(table, "TextureName", kDefaultRibbon).CStr());
    settings.head = showHead;
    settings.headItem = FindAtlasItem(TextOr(table, "BulletTailTexture", kDefaultTail).CStr());
    settings.glowItem = FindAtlasItem(TextOr(table, "BulletHeadTexture", kDefaultHead).CStr());
    settings.headColour = tailColor;
    settings.glowColour = headColor;
    settings.headLength = tailLength;
    settings.glowSize = headRadius;
    settings.headFadeStart = headFadeBegin;
    settings.headFadeLength = headLife - headFadeBegin;
}

cEffectPartBase* MTracerPartDef::CreateInstance(cEffect* effect) {
    return new (std::nothrow) MTracerInstance(this, effect);
}

MTracerInstance::MTracerInstance(MTracerPartDef* def, cEffect* effect)
    : cEffectPartBase(effect, def, kKindTracer), def(def) {
    cEnvironmentHost* host = cEnvironmentHost::Current();
    line.Attach(cTraceLine::Create(&def->Settings(), host ? host->WorldScene() : nullptr));
}

MTracerInstance::~MTracerInstance() {
    Detach();
}

void MTracerInstance::Detach() {
    if (line && !line->IsReleased() && (line->GetScene() || line->GetParent())) line->Detach();
}

bool MTracerInstance::IsFinished() {
    return !line || (line->IsStopped() && line->PointCount() == 0);
}

void MTracerInstance::SetIntensity(float value) {
    intensity = value;
    if (line) line->SetOpacity(value);
}

void MTracerInstance::Update(float frameTime, cCamera*) {
    if (!line) return;
    if (effect && effect->stopped) Stop();
    if (effect) line->AddPoint(effect->WorldMatrix().Translation(), frameTime);
    line->Update(frameTime);
}

void MTracerInstance::Stop() {
    if (!line) return;
    line->Stop();
    line->HideHead();
}
