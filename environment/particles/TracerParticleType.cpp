// Tracer particles. The particle's motion is the sprite's closed form; every drawn frame hands the
// position to the particle's trace line, which lays the ribbon. At the end of its life the particle
// stops its line and waits in the pool until the ribbon's points have aged out.
#include "environment/particles/TracerParticleType.h"

#include "core/LockGuard.h"
#include "core/random/RandomThreads.h"
#include "environment/EffectLock.h"
#include "environment/particles/ParticleEmitter.h"
#include "environment/particles/ParticleFrames.h"
#include "environment/particles/ParticleSystem.h"
#include "environment/particles/ParticleSystemDef.h"
#include "gui/text/TextureAtlasManager.h"
#include "scene/lights/PointLight.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

cTextureAtlasItem* FindAtlasItem(const char* name) {
    cTextureAtlasManager* atlases = cTextureAtlasManager::Instance();
    return atlases && name && *name ? atlases->FindItem(name) : nullptr;
}

// The low 8 bits of a channel truncated to an integer; a value no integer holds gives 0.
uint32_t ChannelByte(float v) {
    const float scaled = v * 255.0f;
    if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(scaled)) & 0xFFu;
}

float RandomFactorOf(const std::unique_ptr<cKeyframeCurve>& curve) {
    return CurveFactor(curve.get());
}

uint32_t CurveColour(const std::unique_ptr<cKeyframeCurve>& r, const std::unique_ptr<cKeyframeCurve>& g,
                     const std::unique_ptr<cKeyframeCurve>& b) {
    // Each channel draws its own factor, red first.
    const float red = CurveValue(r.get(), 0.0f) * RandomFactorOf(r);
    const float green = CurveValue(g.get(), 0.0f) * RandomFactorOf(g);
    const float blue = CurveValue(b.get(), 0.0f) * RandomFactorOf(b);
    return TracerColour(red, green, blue);
}

} // namespace

uint32_t TracerColour(float r, float g, float b) {
    return 0xFF000000u | ChannelByte(r) << 16 | ChannelByte(g) << 8 | ChannelByte(b);
}

cTextureAtlasItem* cTracerResources::Glow() const {
    return FindAtlasItem(kGlowName);
}
cTextureAtlasItem* cTracerResources::Bullet() const {
    return FindAtlasItem(kBulletName);
}
cTextureAtlasItem* cTracerResources::Ribbon() const {
    return FindAtlasItem(kRibbonName);
}

cTracerResources& GetTracerResources() {
    // Made once, under the runtime's initialisation lock.
    static cTracerResources resources;
    return resources;
}

void cTracerParticleType::SetTracerTextures(const char* textureName) {
    tracerTextures.clear();
    const int32_t n = CountNumberedFrames(textureName);
    if (n == 0) {
        if (cTextureAtlasItem* item = FindAtlasItem(textureName)) tracerTextures.push_back(item);
        return;
    }
    for (int32_t i = 0; i < n; ++i) {
        cTextureAtlasItem* item = FindAtlasItem(NumberedFrameName(textureName, i).CStr());
        if (!item) break;
        tracerTextures.push_back(item);
    }
}

bool cTracerParticleType::ReadOwnKey(const char* words) {
    const cTextToken key = GetWord(words, 0);
    const cTextToken value = GetWord(words, 1);
    if (key.Equals("ShowBullet"))
        showBullet = value.ToFloat() > 0.0f;
    else if (key.Equals("BulletHeadTexture"))
        bulletHeadTexture = FindAtlasItem(value.CStr());
    else if (key.Equals("BulletTailTexture"))
        bulletTailTexture = FindAtlasItem(value.CStr());
    else if (key.Equals("TracerTexture"))
        SetTracerTextures(value.CStr());
    else
        return false;
    return true;
}

bool cTracerParticleType::ReadOwnValue(const cTextToken& key, const cKeyframeCurveDef& curve, float percent) {
    struct sCurveKey {
        const char* name;
        std::unique_ptr<cKeyframeCurve>* curve;
    };
    const sCurveKey curves[] = {{"BulletRadius", &bulletRadius},
                                {"BulletFadeBegin", &bulletFadeBegin},
                                {"OuterColor_R", &outerColorR},
                                {"OuterColor_G", &outerColorG},
                                {"OuterColor_B", &outerColorB},
                                {"Glow_R", &glowR},
                                {"Glow_G", &glowG},
                                {"Glow_B", &glowB},
                                {"Tail_R", &tailR},
                                {"Tail_G", &tailG},
                                {"Tail_B", &tailB},
                                {"Width", &width},
                                {"WidthSpeed", &widthSpeed},
                                {"WidthSpeedEnd", &widthSpeedEnd}};
    for (const sCurveKey& c : curves) {
        if (key.Equals(c.name)) {
            *c.curve = CompileWithRange(curve, percent);
            return true;
        }
    }
    if (key.Equals("TileLength"))
        tileLength = CompileWithRange(curve, 0.0f);
    else if (key.Equals("MaxSegmentNum"))
        maxSegmentNum = curve.FirstValue();
    else if (key.Equals("MinSegmentLength"))
        minSegmentLength = curve.FirstValue();
    else if (key.Equals("SegmentLifeTime"))
        segmentLifeTime = curve.FirstValue();
    else if (key.Equals("BulletLifeTime"))
        bulletLifeTime = curve.FirstValue();
    else if (key.Equals("BulletTailLength"))
        bulletTailLength = curve.FirstValue();
    else
        return false;
    return true;
}

sTraceLineSettings cTracerParticleType::MakeSettings() {
    sTraceLineSettings s;
    s.animated = animOnOff;
    s.looping = animLoop;
    s.firstFrame = animStartFrame;
    s.lastFrame = animEndFrame;
    s.frameRate = CurveValue(animPlaySpeed.get(), 0.0f);
    s.width = CurveValue(width.get(), 0.0f) * RandomFactorOf(width);
    s.growthAtBirth = CurveValue(widthSpeed.get(), 0.0f) * RandomFactorOf(widthSpeed);
    s.growthAtEnd = CurveValue(widthSpeedEnd.get(), 0.0f) * RandomFactorOf(widthSpeedEnd);
    // Truncated as the definition gives it; a count no ring should hold is cut.
    s.capacity = maxSegmentNum >= 0.0f && maxSegmentNum < static_cast<float>(kMaxSegments)
                     ? static_cast<int32_t>(maxSegmentNum)
                     : (maxSegmentNum >= 0.0f ? kMaxSegments : 0);
    s.segmentLength = minSegmentLength;
    s.lifetime = segmentLifeTime;
    s.tileLength = tileLength ? tileLength->Value(0.0f) : 10.0f;
    s.colour = CurveColour(outerColorR, outerColorG, outerColorB);
    cTracerResources& resources = GetTracerResources();
    if (tracerTextures.empty()) {
        if (cTextureAtlasItem* ribbon = resources.Ribbon()) s.frames.push_back(ribbon);
    } else {
        s.frames = tracerTextures;
    }
    s.head = showBullet;
    s.headItem = bulletTailTexture ? bulletTailTexture : resources.Bullet();
    s.glowItem = bulletHeadTexture ? bulletHeadTexture : resources.Glow();
    s.headColour = CurveColour(tailR, tailG, tailB);
    s.glowColour = CurveColour(glowR, glowG, glowB);
    s.headLength = bulletTailLength;
    s.glowSize = CurveValue(bulletRadius.get(), 0.0f) * RandomFactorOf(bulletRadius);
    s.headFadeStart = CurveValue(bulletFadeBegin.get(), 0.0f) * RandomFactorOf(bulletFadeBegin);
    s.headFadeLength = bulletLifeTime - s.headFadeStart;
    return s;
}

void cTracerParticleType::InitParticle(cParticle& p, const sEmitterState& emitter) {
    AttachLight(p);
    p.lifetime = CurveValue(lifetime.get(), 0.0f) * CurveFactor(lifetime.get());
    p.typeWord1 = RandomFloat(0, 0.0f, 6.2831855f);
    p.velocity = p.velocity * CurveFactor(speed.get());
    p.verticalSpeedFactor = CurveFactor(verticalSpeed.get());
    p.windFactor = CurveFactor(windSensitivity.get());

    p.traceSettings = new sTraceLineSettings(MakeSettings());
    {
        // Births run on the particle workers: the scene takes its new root under the effect lock,
        // as it takes the particles' lights.
        cLockGuard guard(GetEffectLock()->Lock());
        p.traceLine = cTraceLine::Create(p.traceSettings, emitter.system ? emitter.system->GetScene() : nullptr,
                                         cTraceLine::kParticleNodeName);
    }

    // The ribbon starts at the birth position.
    cMatrix4 space;
    if (emitter.system && !emitter.system->KeepsLocalParticles()) space = emitter.orientation;
    sParticleWriteContext none;
    WriteVertices(p, 0.0f, space, none);
}

int32_t cTracerParticleType::WriteVertices(cParticle& p, float lifePercent, const cMatrix4& space,
                                           sParticleWriteContext&) {
    if (!p.traceLine) return 1;
    const float scale = p.lifetime / 100.0f;
    const cVector3 up{space.m[1][0], space.m[1][1], space.m[1][2]};
    cVector3 pos = p.birthPosition + p.velocity * (CurveIntegral(speed.get(), lifePercent) * scale);
    pos = pos + up * (CurveIntegral(verticalSpeed.get(), lifePercent) * scale * p.verticalSpeedFactor);
    pos = pos + kParticleWind * (CurveIntegral(windSensitivity.get(), lifePercent) * scale * p.windFactor);
    if (inheritedSpeed) pos = pos + p.inheritedVelocity * (inheritedSpeed->Integral(lifePercent) * scale);
    p.position = pos;
    // The pool has aged the line this frame already: the point is where the particle is now.
    p.traceLine->AddPoint(pos, 0.0f);
    return 1;
}

bool cTracerParticleType::ReleaseParticle(cParticle& p, bool force) {
    cLockGuard guard(GetEffectLock()->Lock());
    // A particle whose line could not be made has nothing to wait for.
    if (p.traceLine && !force && p.traceLine->PointCount() > 0) {
        p.traceLine->Stop();
        p.traceLine->HideHead();
        return false;
    }
    if (p.traceLine) {
        // Out of the scene (the scene's reference), then the particle's own: the line goes before
        // its settings.
        cTraceLine* line = p.traceLine;
        if (!line->IsReleased() && (line->GetScene() || line->GetParent())) line->Detach();
        line->Release();
        p.traceLine = nullptr;
    }
    delete p.traceSettings;
    p.traceSettings = nullptr;
    return true;
}

void cTracerParticleType::GetBoundingSphere(const cParticle& p, float, cVector3& centre, float& radius) const {
    // The ribbon reaches far behind its particle; a generous sphere keeps it from being culled.
    centre = p.position;
    radius = 100.0f;
}
