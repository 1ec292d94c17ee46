#include "environment/particles/ParticleSystemDef.h"

#include "core/math/Matrix4.h"
#include "core/math/PlaneSet.h"
#include "environment/particles/KeyframeCurve.h"
#include "environment/particles/ParticleBlock.h"
#include "environment/particles/ParticleEmitter.h"
#include "gui/text/ParticleDefReader.h"
#include "gui/text/TextToken.h"
#include "scene/Camera.h"

#include <cmath>
#include <cstdlib>

namespace {

// A fixed step a frame, at most this many a second: a file asking for more would stall the frame.
constexpr int32_t kMaxFrameRate = 1000;

bool IntFlag(const char* words, int n) {
    return std::strtol(SkipParticleWords(words, n), nullptr, 10) > 0;
}

// The curve of a "Param key percent curve..." line (words from the key on), from the 0-to-0 line.
cKeyframeCurveDef ReadCurve(const char* words) {
    cKeyframeCurveDef curve;
    curve.SetDefault(0.0f, 0.0f);
    curve.Parse(SkipParticleWords(words, 2));
    return curve;
}

} // namespace

void cParticleLayerDef::ReadBlock(cParticleDefReader& reader) {
    if (!OpenParticleBlock(reader)) return;
    std::string line;
    while (NextParticleBlockLine(reader, line)) {
        const char* text = line.c_str();
        if (GetWord(text, 0).Differs("Param")) continue;
        const char* words = SkipParticleWords(text, 1);
        const cTextToken key = GetWord(words, 0);
        if (key.Equals("Sort")) {
            sort = IntFlag(words, 1);
            continue;
        }
        const cKeyframeCurveDef curve = ReadCurve(words);
        if (key.Equals("MaxParticles"))
            maxParticles = curve.FirstValueInt(0, cParticleSystemDef::kMaxPoolParticles);
        else if (key.Equals("RenderPriority"))
            renderPriority = curve.FirstValueInt(-1000000, 1000000);
        else if (key.Equals("LODFadeIn"))
            lodFadeIn = curve.FirstValue();
        else if (key.Equals("LODFadeInWidth"))
            lodFadeInWidth = curve.FirstValue();
        else if (key.Equals("LODFadeOut"))
            lodFadeOut = curve.FirstValue();
        else if (key.Equals("LODFadeOutWidth"))
            lodFadeOutWidth = curve.FirstValue();
    }
}

float cParticleLayerDef::DistanceFade(float d) const {
    if (d <= lodFadeIn || d >= lodFadeOut + lodFadeOutWidth) return 0.0f;
    if (d >= lodFadeIn + lodFadeInWidth && d <= lodFadeOut) return 1.0f;
    if (d < lodFadeIn + lodFadeInWidth && lodFadeInWidth > 0.0f) return (d - lodFadeIn) / lodFadeInWidth;
    if (d > lodFadeOut && lodFadeOutWidth > 0.0f) {
        const float f = 1.0f - (d - lodFadeOut) / lodFadeOutWidth;
        return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
    }
    return 0.0f;
}

cParticleSystemDef::cParticleSystemDef(const cString& name) : name(name) {}

cParticleSystemDef::~cParticleSystemDef() {
    for (cParticleEmitterDef* e : emitters)
        e->Release();
    for (cParticleLayerDef* l : layers)
        l->Release();
}

bool cParticleSystemDef::LoadFile(const cString& fileName) {
    cParticleDefReader reader;
    if (!reader.Open(fileName)) return false;
    return Load(reader);
}

bool cParticleSystemDef::Load(cParticleDefReader& reader) {
    std::string line;
    if (!reader.NextLine(line) || GetWord(line.c_str(), 0).Differs("ParticleSystem")) return false;
    if (OpenParticleBlock(reader)) {
        while (NextParticleBlockLine(reader, line)) {
            const char* text = line.c_str();
            const cTextToken head = GetWord(text, 0);
            if (head.Equals("Param")) {
                ReadParam(SkipParticleWords(text, 1));
            } else if (head.Equals("Emitter")) {
                const cString emitterName(GetWord(text, 1).CStr() ? GetWord(text, 1).CStr() : "");
                const cTextToken shape = GetWord(text, CountParticleWords(text) - 1);
                cParticleEmitterDef* emitter = nullptr;
                if (static_cast<int32_t>(emitters.size()) < kMaxEmitters)
                    emitter = CreateParticleEmitter(shape, emitterName, this, nullptr, reader, 0);
                else
                    SkipParticleBlock(reader);
                if (emitter) emitters.push_back(emitter);
            } else if (head.Equals("Layer")) {
                if (static_cast<int32_t>(layers.size()) >= kMaxLayers) {
                    SkipParticleBlock(reader);
                    continue;
                }
                const cTextToken layerName = GetWord(text, 1);
                auto* layer = new cParticleLayerDef(cString(layerName.CStr() ? layerName.CStr() : ""), this);
                layer->ReadBlock(reader);
                layers.push_back(layer);
            }
        }
        ReadBoundSphere(reader);
    }
    PrepareEmitters();
    return true;
}

void cParticleSystemDef::ReadParam(const char* words) {
    const cTextToken key = GetWord(words, 0);
    if (key.Equals("LocalSpace"))
        localSpace = IntFlag(words, 1);
    else if (key.Equals("FakeLocalSpace"))
        fakeLocalSpace = IntFlag(words, 1);
    else if (key.Equals("UnderWater"))
        underWater = IntFlag(words, 1);
    else if (key.Equals("ColorBurn"))
        colorBurn = GetWord(words, 1).ToFloat();
    else if (key.Equals("PerPixelNormal"))
        perPixelNormal = false;
    else if (key.Equals("SoftParticle"))
        softParticle = IntFlag(words, 1);
    else if (key.Equals("HasReflection"))
        hasReflection = IntFlag(words, 1);
    else if (key.Equals("MaxParticleSize"))
        maxParticleSize = GetWord(words, 1).ToFloat();
    else {
        const cKeyframeCurveDef curve = ReadCurve(words);
        if (key.Equals("MaxEmitters"))
            maxEmitters = curve.FirstValueInt(0, kMaxEmitterStates);
        else if (key.Equals("FrameRate"))
            frameRate = curve.FirstValueInt(0, kMaxFrameRate);
        else if (key.Equals("LODInnerDistance"))
            lodInnerDistance = curve.FirstValue();
        else if (key.Equals("LODOuterDistance"))
            lodOuterDistance = curve.FirstValue();
    }
}

void cParticleSystemDef::ReadBoundSphere(cParticleDefReader& reader) {
    if (!OpenParticleBlock(reader)) return;
    std::string line;
    while (NextParticleBlockLine(reader, line)) {
        const char* text = line.c_str();
        if (GetWord(text, 0).Differs("Param") || GetWord(text, 1).Differs("Coords")) continue;
        for (int i = 0; i < 5; ++i)
            sphere[i] = static_cast<float>(std::strtod(SkipParticleWords(text, 2 + i), nullptr));
    }
}

void cParticleSystemDef::PrepareEmitters() {
    for (cParticleEmitterDef* e : emitters)
        e->Prepare();
}

int32_t cParticleSystemDef::FindLayer(const char* layerName) const {
    if (!layerName) return 0;
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i]->name.EqualsNoCase(layerName)) return static_cast<int32_t>(i);
    return 0;
}

int32_t cParticleSystemDef::CountEmitters() const {
    int32_t n = 0;
    for (const cParticleEmitterDef* e : emitters)
        n += e->CountTree();
    return n;
}

float cParticleSystemDef::DistanceFade(const cVector3& position, const cMatrix4& viewProjection, float fovY,
                                       float& distance) const {
    cVector3 p;
    TransformPoint(p, position, viewProjection);
    distance = p.Length() * std::tan(fovY * 0.5f) / std::tan(20.0f * 3.14159265f / 180.0f);
    if (distance >= lodOuterDistance) return 0.0f;
    if (distance <= lodInnerDistance) return 1.0f;
    return 1.0f - (distance - lodInnerDistance) / (lodOuterDistance - lodInnerDistance);
}

float cParticleSystemDef::DistanceFade(const cVector3& position, cCamera* camera, float& distance) const {
    return DistanceFade(position, camera->GetViewProjMatrix(), camera->GetFov(), distance);
}

bool cParticleSystemDef::IsSphereVisible(const cVector3& position, cCamera* camera) const {
    const cVector3 centre = position + SphereCentre();
    return camera->GetFrustum().TestSphere(centre, SphereRadius(), 0) != cPlaneSet::kOutside;
}
