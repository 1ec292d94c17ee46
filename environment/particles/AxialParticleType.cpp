// Axial particles. The motion is the sprite's closed form without the emitter's carrying; the
// four vertices share the particle's position and axis and differ in their offsets along and
// across it, which the vertex shader turns into the corners.
#include "environment/particles/AxialParticleType.h"

#include "environment/particles/ParticleVertexBytes.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float kDegToRad = 0.017453288659453392f;

} // namespace

void cAxialParticleType::AssignVertexFormat() {
    SetLayerVertexFormat("ParticleAxial.mvfm");
}

void cAxialParticleType::UpdateFixedDirection() {
    const float e = angleElevation * kDegToRad;
    const float h = angleHeading * kDegToRad;
    fixedDirection = {std::cos(e) * std::sin(h), std::sin(e), std::cos(e) * std::cos(h)};
}

bool cAxialParticleType::ReadOwnKey(const char* words) {
    const cTextToken key = GetWord(words, 0);
    const cTextToken value = GetWord(words, 1);
    if (key.Equals("FollowDirection")) {
        followDirection = value.ToFloat() > 0.0f;
    } else if (key.Equals("AxialScaleType")) {
        static const char* const kNames[] = {"Center", "Bottom", "Top", "Left", "Right"};
        axialScaleType = kCenter;
        for (int32_t i = 0; i < 5; ++i)
            if (value.Equals(kNames[i])) axialScaleType = i;
    } else {
        return false;
    }
    return true;
}

bool cAxialParticleType::ReadOwnValue(const cTextToken& key, const cKeyframeCurveDef& curve, float percent) {
    if (key.Equals("AngleElevation")) {
        angleElevation = curve.FirstValue();
        UpdateFixedDirection();
    } else if (key.Equals("AngleHeading")) {
        angleHeading = curve.FirstValue();
        UpdateFixedDirection();
    } else if (key.Equals("Length")) {
        length = CompileWithRange(curve, percent);
    } else if (key.Equals("Width")) {
        width = CompileWithRange(curve, percent);
    } else {
        return false;
    }
    return true;
}

void cAxialParticleType::InitParticle(cParticle& p, const sEmitterState&) {
    // No light, whatever EmitLight says.
    p.lifetime = CurveValue(lifetime.get(), 0.0f) * CurveFactor(lifetime.get());
    p.velocity = p.velocity * CurveFactor(speed.get());
    p.verticalSpeedFactor = CurveFactor(verticalSpeed.get());
    p.windFactor = CurveFactor(windSensitivity.get());
    // One factor scales the length and the width alike, so the strip keeps its shape.
    p.sizeFactor = CurveFactor(length.get());
    p.alphaFactor = CurveFactor(alpha.get());
    p.animSpeedFactor = CurveFactor(animPlaySpeed.get());
    InitFrames(p);
}

cVector3 cAxialParticleType::MotionDirection(const cParticle& p, float lifePercent, const cVector3& up) const {
    const float scale = p.lifetime / 100.0f;
    const cVector3 motion = p.velocity * (CurveValue(speed.get(), lifePercent) * scale) +
                            up * (CurveValue(verticalSpeed.get(), lifePercent) * scale * p.verticalSpeedFactor) +
                            kParticleWind * (CurveValue(windSensitivity.get(), lifePercent) * scale * p.windFactor);
    cVector3 direction;
    Vec3NormalizeTo(direction, motion);
    return direction;
}

void cAxialParticleType::GetBoundingSphere(const cParticle& p, float lifePercent, cVector3& centre,
                                           float& radius) const {
    const float a = CurveValue(length.get(), lifePercent) * p.sizeFactor;
    const float b = CurveValue(width.get(), lifePercent) * p.sizeFactor;
    const cVector3 axis =
        followDirection ? MotionDirection(p, lifePercent, cVector3{0.0f, 1.0f, 0.0f}) : fixedDirection;
    centre = p.position;
    if (axialScaleType == kBottom)
        centre = p.position + axis * a;
    else if (axialScaleType == kTop)
        centre = p.position - axis * a;
    radius = std::sqrt(a * a + b * b);
}

int32_t cAxialParticleType::WriteVertices(cParticle& p, float lifePercent, const cMatrix4& space,
                                          sParticleWriteContext& context) {
    if (context.layerAlpha < 0.004f) return 0;
    sParticleVertexStream* stream = distort ? context.distortion : context.quads;
    const float scale = p.lifetime / 100.0f;
    const cVector3 up{space.m[1][0], space.m[1][1], space.m[1][2]};
    cVector3 pos = p.birthPosition + p.velocity * (CurveIntegral(speed.get(), lifePercent) * scale);
    pos = pos + up * (CurveIntegral(verticalSpeed.get(), lifePercent) * scale * p.verticalSpeedFactor);
    pos = pos + kParticleWind * (CurveIntegral(windSensitivity.get(), lifePercent) * scale * p.windFactor);
    p.position = pos;

    p.AdvanceAnimation();
    const float a = CurveValue(alpha.get(), lifePercent) * p.alphaFactor * context.layerAlpha;
    if (a < 0.004f) return 0;
    if (!stream || stream->freeQuads <= 0 || !stream->cursor) return 0;
    const float r = CurveValue(colorR.get(), lifePercent);
    const float g = CurveValue(colorG.get(), lifePercent);
    const float b = CurveValue(colorB.get(), lifePercent);
    const cVector3 axis = followDirection ? MotionDirection(p, lifePercent, up) : fixedDirection;
    const float len = p.sizeFactor * CurveValue(length.get(), lifePercent);
    const float wid = p.sizeFactor * CurveValue(width.get(), lifePercent);

    // Offsets along (A, B) and across (A, B) the axis by alignment.
    float alongA = len, alongB = -len, acrossA = wid, acrossB = -wid;
    switch (axialScaleType) {
    case kBottom:
        alongA = 2.0f * len;
        alongB = 0.0f;
        break;
    case kTop:
        alongA = 0.0f;
        alongB = -2.0f * len;
        break;
    case kLeft:
    case kRight:
        alongB = 0.0f;
        acrossB = 0.0f;
        break;
    default:
        break;
    }

    const bool oneFrame = frames.size() == 1;
    const cParticleFrame& fa = frames[oneFrame ? 0 : static_cast<size_t>(FrameIndex(p.frame))];
    const cParticleFrame& fb = frames[oneFrame ? 0 : static_cast<size_t>(FrameIndex(p.nextFrame))];
    const float blend = p.frame - std::floor(p.frame);
    // Corners 1 to 4: (umin, vmin), (umax, vmin), (umin, vmax), (umax, vmax).
    const int uIndex[4] = {0, 2, 0, 2};
    const int vIndex[4] = {1, 1, 3, 3};
    const float along[4] = {alongA, alongA, alongB, alongB};
    const float across[4] = {acrossA, acrossB, acrossA, acrossB};

    uint8_t* v = stream->cursor;
    PutParticleBytes(v + 0, pos.x);
    PutParticleBytes(v + 4, pos.y);
    PutParticleBytes(v + 8, pos.z);
    PutParticleBytes(v + 12, 0.0f);
    PutParticleBytes(v + 16, ParticleColour(r, g, b, a, additive));
    PutParticleBytes(v + 20, axis.x);
    PutParticleBytes(v + 24, axis.y);
    PutParticleBytes(v + 28, axis.z);
    PutParticleBytes(v + 32, blend);
    PutParticleBytes(v + 52, kParticleHalfOne);
    PutParticleBytes(v + 54, additive ? kParticleHalfOne : static_cast<uint16_t>(0));
    for (int i = 0; i < 4; ++i) {
        uint8_t* out = v + i * 56;
        if (i > 0) std::memcpy(out, v, 56);
        PutParticleBytes(out + 36, fa.half[uIndex[i]]);
        PutParticleBytes(out + 38, fa.half[vIndex[i]]);
        PutParticleBytes(out + 40, fb.half[uIndex[i]]);
        PutParticleBytes(out + 42, fb.half[vIndex[i]]);
        PutParticleBytes(out + 44, along[i]);
        PutParticleBytes(out + 48, across[i]);
    }
    stream->cursor += 224;
    --stream->freeQuads;
    return 1;
}
