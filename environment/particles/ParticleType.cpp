#include "environment/particles/ParticleType.h"

#include "core/LockGuard.h"
#include "core/random/RandomThreads.h"
#include "environment/EffectLock.h"
#include "environment/particles/AxialParticleType.h"
#include "environment/particles/FloatingParticleType.h"
#include "environment/particles/ObjectParticleKind.h"
#include "environment/particles/ParticleBlock.h"
#include "environment/particles/ParticleEmitter.h"
#include "environment/particles/ParticleFrames.h"
#include "environment/particles/ParticleSystemDef.h"
#include "environment/particles/SpriteParticleType.h"
#include "environment/particles/TracerParticleType.h"
#include "gui/text/ParticleDefReader.h"
#include "gui/text/TextureAtlasManager.h"
#include "scene/lights/PointLight.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

const cVector3 kParticleWind{0.70710677f, 0.0f, 0.70710677f};

uint16_t FloatToHalf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const uint32_t sign = (bits >> 16) & 0x8000u;
    const uint32_t exponent = (bits >> 23) & 0xFFu;
    uint32_t mantissa = bits & 0x7FFFFFu;
    if (exponent == 0xFFu) return static_cast<uint16_t>(sign | 0x7C00u | (mantissa ? 0x200u : 0u));
    const int32_t e = static_cast<int32_t>(exponent) - 127 + 15;
    if (e >= 31) return static_cast<uint16_t>(sign | 0x7C00u);
    if (e <= 0) {
        if (e < -10) return static_cast<uint16_t>(sign);
        mantissa |= 0x800000u;
        const uint32_t shift = static_cast<uint32_t>(14 - e);
        uint32_t half = mantissa >> shift;
        const uint32_t rest = mantissa & ((1u << shift) - 1u);
        const uint32_t midway = 1u << (shift - 1u);
        if (rest > midway || (rest == midway && (half & 1u))) ++half;
        return static_cast<uint16_t>(sign | half);
    }
    uint32_t half = (static_cast<uint32_t>(e) << 10) | (mantissa >> 13);
    const uint32_t rest = mantissa & 0x1FFFu;
    if (rest > 0x1000u || (rest == 0x1000u && (half & 1u))) ++half;
    return static_cast<uint16_t>(sign | half);
}

cParticleFrame::cParticleFrame(float u0, float v0, float u1, float v1) : umin(u0), vmin(v0), umax(u1), vmax(v1) {
    half[0] = FloatToHalf(u0);
    half[1] = FloatToHalf(v0);
    half[2] = FloatToHalf(u1);
    half[3] = FloatToHalf(v1);
}

float cParticle::LifePercent() const {
    if (!(lifetime > 0.0f)) return 100.0f;
    const float p = age * 100.0f / lifetime;
    return p < 100.0f ? p : 100.0f;
}

void cParticle::AdvanceAnimation() {
    const cParticleType& t = *type;
    if (!t.animOnOff) return;
    const float p = LifePercent();
    const float scale = lifetime / 100.0f;
    const float f = CurveIntegral(t.animPlaySpeed.get(), p) * scale * animSpeedFactor + startFrame;
    if (!t.animRandomPlay) {
        frame = f;
        nextFrame = f + 1.0f;
        return;
    }
    const float old = frame;
    frame = f;
    const float fraction = std::fmod(f, 1.0f);
    if ((f - old) + fraction > 1.0f) {
        frame = nextFrame;
        const uint32_t span = static_cast<uint32_t>(std::max(t.animEndFrame - t.animStartFrame + 1, 1));
        nextFrame =
            static_cast<float>(t.animStartFrame + static_cast<int32_t>(RandomUInt(0) % span)) + std::fmod(frame, 1.0f);
    }
}

cParticleType::cParticleType(const cString& name, cParticleSystemDef* system, cParticleEmitterDef* emitter,
                             int32_t code)
    : name(name), code(code), system(system), emitter(emitter) {
    frames.emplace_back(0.0f, 0.0f, 0.98f, 0.98f);
}

std::unique_ptr<cKeyframeCurve> CompileWithRange(const cKeyframeCurveDef& curve, float percent) {
    std::unique_ptr<cKeyframeCurve> compiled = curve.Compile();
    compiled->range = percent * 0.01f;
    return compiled;
}

bool cParticleType::ReadParams(cParticleDefReader& reader) {
    if (!OpenParticleBlock(reader)) return true;
    std::string line;
    while (NextParticleBlockLine(reader, line)) {
        const char* text = line.c_str();
        if (GetWord(text, 0).Differs("Param")) continue;
        const char* words = SkipParticleWords(text, 1);
        if (ReadCommonKey(words) || ReadOwnKey(words)) continue;
        cKeyframeCurveDef curve;
        curve.SetDefault(0.0f, 0.0f);
        curve.Parse(SkipParticleWords(words, 2));
        const cTextToken key = GetWord(words, 0);
        const float percent = GetWord(words, 1).ToFloat();
        if (!ReadCommonValue(key, curve, percent)) ReadOwnValue(key, curve, percent);
    }
    return true;
}

bool cParticleType::ReadCommonKey(const char* words) {
    const cTextToken key = GetWord(words, 0);
    const cTextToken value = GetWord(words, 1);
    const bool on = value.ToFloat() > 0.0f;
    if (key.Equals("Texture"))
        SetTexture(cString(value.CStr() ? value.CStr() : ""));
    else if (key.Equals("Layer"))
        layerIndex = system->FindLayer(value.CStr());
    else if (key.Equals("Shader"))
        SetShader(cString(value.CStr() ? value.CStr() : ""));
    else if (key.Equals("Stops"))
        stops = on;
    else if (key.Equals("RandomRotationDirection"))
        randomRotationDirection = on;
    else if (key.Equals("EmitLight"))
        emitLight = on;
    else if (key.Equals("Distort"))
        distort = on;
    else if (key.Equals("AnimOnOff"))
        animOnOff = on;
    else if (key.Equals("AnimRndStartFrame"))
        animRndStartFrame = on;
    else if (key.Equals("AnimRandomPlay"))
        animRandomPlay = on;
    else if (key.Equals("AnimLoop"))
        animLoop = on;
    else if (key.Equals("AnimFade"))
        animFade = on;
    else
        return false;
    return true;
}

bool cParticleType::ReadCommonValue(const cTextToken& key, const cKeyframeCurveDef& curve, float percent) {
    std::unique_ptr<cKeyframeCurve>* target = nullptr;
    if (key.Equals("BornRatio"))
        bornRatio = curve.FirstValue();
    else if (key.Equals("TerminateAfter"))
        terminateAfter = curve.FirstValue();
    else if (key.Equals("AnimStartFrame"))
        animStartFrame = curve.FirstValueInt(-1000000, 1000000);
    else if (key.Equals("AnimEndFrame"))
        animEndFrame = curve.FirstValueInt(-1000000, 1000000);
    else if (key.Equals("Lifetime"))
        target = &lifetime;
    else if (key.Equals("Speed"))
        target = &speed;
    else if (key.Equals("VerticalSpeed"))
        target = &verticalSpeed;
    else if (key.Equals("InheritedSpeed"))
        target = &inheritedSpeed;
    else if (key.Equals("WindSensitivity"))
        target = &windSensitivity;
    else if (key.Equals("Alpha"))
        target = &alpha;
    else if (key.Equals("Color_R"))
        target = &colorR;
    else if (key.Equals("Color_G"))
        target = &colorG;
    else if (key.Equals("Color_B"))
        target = &colorB;
    else if (key.Equals("AnimPlaySpeed"))
        target = &animPlaySpeed;
    else
        return false;
    if (target) *target = CompileWithRange(curve, percent);
    return true;
}

void cParticleType::ClampAnimFrames() {
    animEndFrame = std::min(animEndFrame, static_cast<int32_t>(frames.size()) - 1);
    animStartFrame = std::min(animStartFrame, animEndFrame);
}

void cParticleType::SetShader(const cString& shaderName) {
    additive = shaderName.EqualsNoCase("Additive");
}

void cParticleType::AttachLight(cParticle& p) const {
    if (!emitLight) return;
    cLockGuard guard(GetEffectLock()->Lock());
    cString lightName("dynamic_light_");
    if (system) lightName = lightName.Concat(system->name);
    p.light = new cPointLight(lightName);
}

void cParticleType::InitFrames(cParticle& p) const {
    const uint32_t span = static_cast<uint32_t>(std::max(animEndFrame - animStartFrame + 1, 1));
    p.startFrame = static_cast<float>(animRndStartFrame ? animStartFrame + static_cast<int32_t>(RandomUInt(0) % span)
                                                        : animStartFrame);
    p.frame = p.startFrame;
    p.nextFrame = animRandomPlay ? static_cast<float>(animStartFrame + static_cast<int32_t>(RandomUInt(0) % span))
                                 : p.frame + 1.0f;
}

void cParticleType::SetLayerVertexFormat(const char* format) {
    if (system && layerIndex >= 0 && layerIndex < system->LayerCount())
        system->Layer(layerIndex)->vertexFormat = format;
}

bool cParticleType::SetTexture(const cString& textureName) {
    if (textureName.Length() == 0) return false;
    frames.clear();
    cTextureAtlasManager* atlases = cTextureAtlasManager::Instance();
    const cTextureAtlasItem* item = atlases ? atlases->FindItem(textureName.CStr()) : nullptr;
    if (item)
        frames.emplace_back(item->u1, item->v1, item->u2, item->v2);
    else
        frames.emplace_back(0.0f, 0.0f, 1.0f, 1.0f);
    const int32_t n = CountNumberedFrames(textureName.CStr());
    for (int32_t i = 1; i < n && atlases; ++i) {
        const cTextureAtlasItem* next = atlases->FindItem(NumberedFrameName(textureName.CStr(), i).CStr());
        if (!next) break;
        frames.emplace_back(next->u1, next->v1, next->u2, next->v2);
    }
    ClampAnimFrames();
    return true;
}

int32_t cParticleType::FrameIndex(float n) const {
    // floor of a frame number that may be huge, negative or not a number.
    const int32_t whole = ClampTruncate(std::floor(n), -1000000000, 1000000000);
    int32_t index;
    if (animLoop) {
        const int32_t m = animEndFrame - animStartFrame + 1;
        index = m <= 0 ? animStartFrame : animStartFrame + (whole - animStartFrame) % m;
    } else {
        index = std::clamp(whole, std::min(animStartFrame, animEndFrame), animEndFrame);
    }
    return std::clamp(index, 0, static_cast<int32_t>(frames.size()) - 1);
}

cParticleType* CreateParticleType(const cTextToken& typeName, const cString& name, cParticleEmitterDef* emitter,
                                  cParticleDefReader& reader) {
    cParticleType* type = nullptr;
    cParticleSystemDef* system = emitter->system;
    if (typeName.Equals("SpriteParticle"))
        type = new cSpriteParticleType(name, system, emitter);
    else if (typeName.Equals("AxialParticle"))
        type = new cAxialParticleType(name, system, emitter);
    else if (typeName.Equals("FloatingParticle"))
        type = new cFloatingParticleType(name, system, emitter);
    else if (typeName.Equals("ObjectParticle"))
        type = new cObjectParticleKind(name, system, emitter);
    else if (typeName.Equals("TracerParticle"))
        type = new cTracerParticleType(name, system, emitter);
    if (!type) {
        SkipParticleBlock(reader);
        return nullptr;
    }
    type->ReadParams(reader);
    return type;
}
