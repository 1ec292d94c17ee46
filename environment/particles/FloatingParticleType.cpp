// Floating particles: only the emitted velocity moves them (no rising, wind or carrying), so they
// stay on the surface they were born on; they turn always the same way.
#include "environment/particles/FloatingParticleType.h"

#include "environment/particles/ParticleVertexBytes.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kPi = 3.14159265358979f;

} // namespace

void cFloatingParticleType::AssignVertexFormat() {
    SetLayerVertexFormat("ParticleFloating.mvfm");
}

bool cFloatingParticleType::ReadOwnValue(const cTextToken& key, const cKeyframeCurveDef& curve, float percent) {
    if (key.Equals("InitialRotation"))
        initialRotation = CompileWithRange(curve, percent);
    else if (key.Equals("RotationSpeed"))
        rotationSpeed = CompileWithRange(curve, percent);
    else if (key.Equals("Size"))
        size = CompileWithRange(curve, percent);
    else
        return false;
    return true;
}

void cFloatingParticleType::InitParticle(cParticle& p, const sEmitterState&) {
    p.lifetime = CurveValue(lifetime.get(), 0.0f) * CurveFactor(lifetime.get());
    p.typeWord1 = CurveValue(initialRotation.get(), 0.0f) * 0.017453289f * CurveFactor(initialRotation.get());
    p.velocity = p.velocity * CurveFactor(speed.get());
    p.verticalSpeedFactor = CurveFactor(verticalSpeed.get());
    p.windFactor = CurveFactor(windSensitivity.get());
    p.typeWord2 = CurveFactor(rotationSpeed.get());
    p.sizeFactor = CurveFactor(size.get());
    p.alphaFactor = CurveFactor(alpha.get());
    p.animSpeedFactor = CurveFactor(animPlaySpeed.get());
    InitFrames(p);
}

void cFloatingParticleType::GetBoundingSphere(const cParticle& p, float lifePercent, cVector3& centre,
                                              float& radius) const {
    centre = p.position;
    radius = p.sizeFactor * CurveValue(size.get(), lifePercent) * 0.5f;
}

int32_t cFloatingParticleType::WriteVertices(cParticle& p, float lifePercent, const cMatrix4&,
                                             sParticleWriteContext& context) {
    if (context.layerAlpha < 0.004f) return 0;
    const float scale = p.lifetime / 100.0f;
    const float rotation =
        CurveIntegral(rotationSpeed.get(), lifePercent) * 0.017453289f * p.typeWord2 * scale + p.typeWord1;
    const cVector3 pos = p.birthPosition + p.velocity * (CurveIntegral(speed.get(), lifePercent) * scale);
    p.position = pos;
    p.AdvanceAnimation();
    const float a = CurveValue(alpha.get(), lifePercent) * p.alphaFactor * context.layerAlpha;
    if (a < 0.004f) return 0;

    sParticleVertexStream* stream = context.floating;
    // Counted as written whether or not there is room to store it: the stream was sized by count.
    if (stream) --stream->freeQuads;
    if (!stream || !stream->cursor || stream->freeQuads < 0) return 1;

    const float r = CurveValue(colorR.get(), lifePercent);
    const float g = CurveValue(colorG.get(), lifePercent);
    const float b = CurveValue(colorB.get(), lifePercent);
    const float sz = p.sizeFactor * CurveValue(size.get(), lifePercent);
    const bool oneFrame = frames.size() == 1;
    const cParticleFrame& fa = frames[oneFrame ? 0 : static_cast<size_t>(FrameIndex(p.frame))];
    const cParticleFrame& fb = frames[oneFrame ? 0 : static_cast<size_t>(FrameIndex(p.nextFrame))];
    const float blend = p.frame - std::floor(p.frame);
    const float corner[4] = {rotation + kPi, rotation - kPi / 2.0f, rotation + kPi / 2.0f, rotation};
    // Corners 1 to 4: (umax, vmax), (umin, vmax), (umax, vmin), (umin, vmin).
    const int uIndex[4] = {2, 0, 2, 0};
    const int vIndex[4] = {3, 3, 1, 1};

    uint8_t* v = stream->cursor;
    PutParticleBytes(v + 0, pos.x);
    PutParticleBytes(v + 4, pos.y);
    PutParticleBytes(v + 8, pos.z);
    PutParticleBytes(v + 16, ParticleColour(r, g, b, a, additive));
    PutParticleBytes(v + 28, blend);
    PutParticleBytes(v + 32, sz);
    for (int i = 0; i < 4; ++i) {
        uint8_t* out = v + i * kVertexSize;
        if (i > 0) std::memcpy(out, v, kVertexSize);
        PutParticleBytes(out + 12, corner[i]);
        PutParticleBytes(out + 20, fa.half[uIndex[i]]);
        PutParticleBytes(out + 22, fa.half[vIndex[i]]);
        PutParticleBytes(out + 24, fb.half[uIndex[i]]);
        PutParticleBytes(out + 26, fb.half[vIndex[i]]);
    }
    stream->cursor += 4 * kVertexSize;
    return 1;
}
