// Sprite particles. A particle's position is worked out from its birth in closed form: the birth
// point plus each velocity times the integral of its speed curve over the life percent (the
// integral is per percent, so times lifetime / 100 gives seconds). The quad's four vertices share
// the centre; the vertex shader spreads the corners by size and corner angle, facing the camera.
#include "environment/particles/SpriteParticleType.h"

#include "core/LockGuard.h"
#include "core/random/RandomThreads.h"
#include "environment/EffectLock.h"
#include "environment/particles/ParticleEmitter.h"
#include "environment/particles/ParticleSystemDef.h"
#include "environment/particles/ParticleVertexBytes.h"
#include "scene/lights/PointLight.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kDegToRad = 0.017453288659453392f;
constexpr float kPi = 3.14159265358979f;

template <class T> void Put(uint8_t* at, T value) {
    PutParticleBytes(at, value);
}

} // namespace

void cSpriteParticleType::AssignVertexFormat() {
    SetLayerVertexFormat("ParticleSprite.mvfm");
}

bool cSpriteParticleType::ReadOwnValue(const cTextToken& key, const cKeyframeCurveDef& curve, float percent) {
    if (key.Equals("InitialRotation"))
        initialRotation = CompileWithRange(curve, percent);
    else if (key.Equals("RotationSpeed"))
        rotationSpeed = CompileWithRange(curve, percent);
    else if (key.Equals("Size")) {
        size = CompileWithRange(curve, percent);
        lightRadius = size->UpperBound();
    } else {
        return false;
    }
    return true;
}

void cSpriteParticleType::InitParticle(cParticle& p, const sEmitterState& emitter) {
    AttachLight(p);
    p.lifetime = CurveValue(lifetime.get(), 0.0f) * CurveFactor(lifetime.get());
    p.typeWord1 = CurveValue(initialRotation.get(), 0.0f) * 0.017453289f * CurveFactor(initialRotation.get());
    p.velocity = p.velocity * CurveFactor(speed.get());
    p.verticalSpeedFactor = CurveFactor(verticalSpeed.get());
    p.windFactor = CurveFactor(windSensitivity.get());
    const float turn = CurveFactor(rotationSpeed.get());
    const float sign = randomRotationDirection && RandomUnit(0) < 0.5f ? -1.0f : 1.0f;
    p.typeWord2 = turn * sign;
    p.sizeFactor = CurveFactor(size.get());
    p.alphaFactor = CurveFactor(alpha.get());
    p.animSpeedFactor = CurveFactor(animPlaySpeed.get());
    InitFrames(p);
}

void cSpriteParticleType::GetBoundingSphere(const cParticle& p, float lifePercent, cVector3& centre,
                                            float& radius) const {
    centre = p.position;
    radius = p.sizeFactor * CurveValue(size.get(), lifePercent) * 0.5f;
}

int32_t cSpriteParticleType::WriteVertices(cParticle& p, float lifePercent, const cMatrix4& space,
                                           sParticleWriteContext& context) {
    if (context.layerAlpha < 0.004f) return 0;
    sParticleVertexStream* stream = distort ? context.distortion : context.quads;
    if (!stream || stream->freeQuads <= 0 || !stream->cursor) return 0;
    const float scale = p.lifetime / 100.0f;
    const float rotation =
        CurveIntegral(rotationSpeed.get(), lifePercent) * kDegToRad * p.typeWord2 * scale + p.typeWord1;

    cVector3 pos = p.birthPosition + p.velocity * (CurveIntegral(speed.get(), lifePercent) * scale);
    const cVector3 up{space.m[1][0], space.m[1][1], space.m[1][2]};
    pos = pos + up * (CurveIntegral(verticalSpeed.get(), lifePercent) * scale * p.verticalSpeedFactor);
    pos = pos + kParticleWind * (CurveIntegral(windSensitivity.get(), lifePercent) * scale * p.windFactor);
    if (inheritedSpeed) pos = pos + p.inheritedVelocity * (inheritedSpeed->Integral(lifePercent) * scale);
    p.position = pos;

    p.AdvanceAnimation();
    const float a = CurveValue(alpha.get(), lifePercent) * p.alphaFactor * context.layerAlpha;
    const float sz = CurveValue(size.get(), lifePercent) * p.sizeFactor;

    // A sprite that fills the view costs the most and shows the least: skipped unless it distorts.
    const cMatrix4& inv = context.cameraInvWorld;
    const float z = pos.x * inv.m[0][2] + pos.y * inv.m[1][2] + pos.z * inv.m[2][2] + inv.m[3][2];
    float q = z != 0.0f ? sz * context.projectionFactor / z : 1.0f;
    q = std::clamp(q, 0.0f, 1.0f);
    if (!(q == q)) q = 1.0f;
    const float fade = (1.0f - q) * (1.0f - q);
    if (!distort && a * fade < 0.007f) return 0;

    const float r = CurveValue(colorR.get(), lifePercent);
    const float g = CurveValue(colorG.get(), lifePercent);
    const float b = CurveValue(colorB.get(), lifePercent);
    if (p.light) {
        // The light glows in the particle's colour whatever its alpha, as far as the sprite is wide.
        p.light->SetLightPosition(pos + context.lightOffset);
        const float lightColour[4] = {r, g, b, 1.0f};
        p.light->SetColor(lightColour);
        p.light->SetRange(sz > 0.01f ? sz : 0.01f);
    }
    const uint32_t colour = ParticleColour(r, g, b, a, additive);

    // A still, single-frame type (the usual smoke) needs no frame lookup.
    const bool oneFrame = frames.size() == 1;
    const cParticleFrame& fa = frames[oneFrame ? 0 : static_cast<size_t>(FrameIndex(p.frame))];
    const cParticleFrame& fb = frames[oneFrame ? 0 : static_cast<size_t>(FrameIndex(p.nextFrame))];
    const float blend = p.frame - std::floor(p.frame);
    const float corner[4] = {rotation - 3.0f * kPi / 4.0f, rotation - kPi / 4.0f, rotation + 3.0f * kPi / 4.0f,
                             rotation + kPi / 4.0f};
    // Corners 1 to 4 take (umin, vmax), (umax, vmax), (umin, vmin), (umax, vmin).
    const int uIndex[4] = {0, 2, 0, 2};
    const int vIndex[4] = {3, 3, 1, 1};
    // One vertex is filled whole, the other three copy it and change their corner.
    uint8_t* v = stream->cursor;
    Put(v + 0, pos.x);
    Put(v + 4, pos.y);
    Put(v + 8, pos.z);
    Put(v + 16, colour);
    Put(v + 20, 1.0f);
    Put(v + 24, 1.0f);
    Put(v + 28, 1.0f);
    Put(v + 32, blend);
    Put(v + 44, sz);
    Put(v + 48, rotation);
    Put(v + 52, static_cast<uint16_t>(0));
    Put(v + 54, additive ? kParticleHalfOne : static_cast<uint16_t>(0));
    for (int i = 0; i < 4; ++i) {
        uint8_t* out = v + i * 56;
        if (i > 0) std::memcpy(out, v, 56);
        Put(out + 12, corner[i]);
        Put(out + 36, fa.half[uIndex[i]]);
        Put(out + 38, fa.half[vIndex[i]]);
        Put(out + 40, fb.half[uIndex[i]]);
        Put(out + 42, fb.half[vIndex[i]]);
    }
    stream->cursor += 224;
    --stream->freeQuads;
    return 1;
}
