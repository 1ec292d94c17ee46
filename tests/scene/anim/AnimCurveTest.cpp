// Keyframe curves: segment types, the modes outside the keys, and the tracks that hold them.
#include "scene/anim/AnimCurve.h"
#include "scene/anim/AnimTrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

namespace {

cAnimKey Key(int32_t type, float time, float value) {
    cAnimKey key;
    key.type = type;
    key.time = time;
    key.value = value;
    return key;
}

cAnimCurve Linear02(int32_t mode) {
    cAnimCurve curve;
    curve.AddKey(Key(cAnimKey::kLinear, 0, 0));
    curve.AddKey(Key(cAnimKey::kLinear, 2, 10));
    curve.modeBefore = curve.modeAfter = mode;
    return curve;
}

} // namespace

TEST(AnimCurveTest, ModesOutsideTheKeys) {
    const struct {
        int32_t mode;
        float time;
        float expected;
    } cases[] = {
        {cAnimCurve::kZero, 1.0f, 5.0f},           {cAnimCurve::kHold, 3.0f, 10.0f},
        {cAnimCurve::kRepeat, 3.0f, 5.0f},         {cAnimCurve::kRepeatOffset, 3.0f, 15.0f},
        {cAnimCurve::kPingPong, 3.0f, 5.0f},       {cAnimCurve::kPingPong, 3.5f, 2.5f},
        {cAnimCurve::kZero, 3.0f, 0.0f},           {cAnimCurve::kHold, -1.0f, 0.0f},
        {cAnimCurve::kLinearOut, 3.0f, 15.0f},     {cAnimCurve::kLinearOut, -1.0f, -5.0f},
        {cAnimCurve::kRepeatOffset, -1.0f, -5.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Linear02(c.mode).Evaluate(c.time), c.expected, 1e-4f) << c.mode << " at " << c.time;
}

// Segments worked by hand at their middle (u = 0.5: h1 = 0.5, h2 = 0.125, h3 = -0.125).
// - Kochanek-Bartels keys 0..3 s with values 0, 1, 4, 9; key 1 with tension 0.5 leaves towards key 2
//   with ((4 - 1) + (1 - 0)) x 0.5 x 1/2 = 1; key 2 with continuity 0.25 and bias 0.5 comes in with
//   (3 x 0.75 x 1.5 + 5 x 1.25 x 0.5) x 1/2 = 3.25: 2.5 + 0.125 - 0.40625 = 2.21875 at 1.5 s.
// - Uneven keys 0, 1, 3, 4 s with values 0, 2, 4, 4: the linear key 1 leaves with
//   (2/3) x ((2 - 0) + (4 - 2)) = 8/3, the plain key 2 comes in with (2/3) x ((4 - 2) + (4 - 4)) = 4/3:
//   3 + 1/3 - 1/6 = 3.16667 at 2 s.
// - Bezier keys (0 s, 0) and (1 s, 10) with handles a third of the way in time, so u is the time;
//   value control points 0, 0 + 3, 10 - 6, 10: (0 + 9 + 12 + 10) / 8 = 3.875 at 0.5 s, and
//   3 x 0.25 x 0.5625 x 3 + 3 x 0.0625 x 0.75 x 4 + 0.015625 x 10 = 1.984375 at 0.25 s.
// - Repeating with offset from (0 s, 2) to (2 s, 10): at 3 s one cycle on, 6 + 8 = 14.
TEST(AnimCurveTest, WorkedSegmentsWithTheirTangents) {
    cAnimCurve tcb;
    const float values[] = {0, 1, 4, 9};
    for (int i = 0; i < 4; ++i) {
        cAnimKey key = Key(cAnimKey::kTcb, static_cast<float>(i), values[i]);
        if (i == 1) key.tension = 0.5f;
        if (i == 2) {
            key.continuity = 0.25f;
            key.bias = 0.5f;
        }
        tcb.AddKey(key);
    }

    cAnimCurve uneven;
    uneven.AddKey(Key(cAnimKey::kLinear, 0, 0));
    uneven.AddKey(Key(cAnimKey::kLinear, 1, 2));
    uneven.AddKey(Key(cAnimKey::kTcb, 3, 4));
    uneven.AddKey(Key(cAnimKey::kTcb, 4, 4));

    cAnimCurve bezier;
    cAnimKey a = Key(cAnimKey::kBezier, 0, 0);
    a.outHandleTime = 1.0f / 3.0f;
    a.outHandleValue = 3.0f;
    cAnimKey b = Key(cAnimKey::kBezier, 1, 10);
    b.inTangent = -1.0f / 3.0f;
    b.outTangent = -6.0f;
    bezier.AddKey(a);
    bezier.AddKey(b);

    cAnimCurve offset;
    offset.AddKey(Key(cAnimKey::kLinear, 0, 2));
    offset.AddKey(Key(cAnimKey::kLinear, 2, 10));
    offset.modeAfter = cAnimCurve::kRepeatOffset;

    const struct {
        const char* what;
        const cAnimCurve* curve;
        float time, expected;
    } cases[] = {
        {"tension, continuity and bias", &tcb, 1.5f, 2.21875f},
        {"uneven keys", &uneven, 2.0f, 3.1666667f},
        {"bezier middle", &bezier, 0.5f, 3.875f},
        {"bezier quarter", &bezier, 0.25f, 1.984375f},
        {"repeat with offset", &offset, 3.0f, 14.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.curve->Evaluate(c.time), c.expected, 2e-4f) << c.what;
}

// Tangents of the other key types, worked by hand (u = 0.5: h1 = 0.5, h2 = 0.125, h3 = -0.125).
// - Explicit tangents, keys (0 s, 0) out 2; (1 s, 1) in 3, out 5; (3 s, 1) in 4: key 1's incoming
//   tangent is 3 x 1/3 = 1, so 0.5 + 0.25 - 0.125 = 0.625 at 0.5 s; its outgoing one 5 x 2/3, so
//   1 + 0.125 x 10/3 - 0.125 x 4 = 0.9166667 at 2 s. Extrapolated linearly: after the last key with
//   slope 4 / 2, 3 at 4 s; before the first with slope 2 / 1, -2 at -1 s.
// - A Bezier segment after a linear key: handles a third of the way in time, so u is the time; value
//   points 0, 10/3 (the linear key's tangent 10 over 3), 10 - 6, 10: (0 + 10 + 12 + 10) / 8 = 4 at
//   0.5 s, 3 x 0.25 x 0.5625 x 10/3 + 3 x 0.0625 x 0.75 x 4 + 0.015625 x 10 = 2.125 at 0.25 s.
// - A Hermite segment after a Bezier key leaves with 2 x 1 / 0.5 = 4: 2 + 0.5 = 2.5 at 1 s; with a
//   handle time of 0 the factor is 100000: 2 x 0.00001 x 100000 = 2, so 2 + 0.25 = 2.25.
// - A Bezier last key comes in with 2 x (-1) / (-0.5) = 4: extrapolated 4 + 4 / 2 = 6 at 3 s.
// - Linear keys (1 s, 2) and (3 s, 6) extrapolate with slope 4 / 2 both ways: 0 at 0 s, 8 at 4 s.
// - A key of no known type gives only the cycle's offset: 0 at 0.5 s, 2 a cycle on at 1.5 s.
// - Ping-pong before the first key plays the odd cycle backwards: 2.5 at -0.5 s where repeating
//   gives 7.5.
TEST(AnimCurveTest, OtherTangentTypesAndTheirEnds) {
    cAnimCurve explicitTangents;
    cAnimKey k0 = Key(cAnimKey::kTangent1, 0, 0);
    k0.outTangent = 2;
    cAnimKey k1 = Key(cAnimKey::kTangent2, 1, 1);
    k1.inTangent = 3;
    k1.outTangent = 5;
    cAnimKey k2 = Key(cAnimKey::kTangent1, 3, 1);
    k2.inTangent = 4;
    for (const cAnimKey& key : {k0, k1, k2})
        explicitTangents.AddKey(key);
    explicitTangents.modeBefore = explicitTangents.modeAfter = cAnimCurve::kLinearOut;

    cAnimCurve bezierAfterLinear;
    bezierAfterLinear.AddKey(Key(cAnimKey::kLinear, 0, 0));
    cAnimKey b = Key(cAnimKey::kBezier, 1, 10);
    b.inTangent = -1.0f / 3.0f;
    b.outTangent = -6.0f;
    bezierAfterLinear.AddKey(b);

    const auto hermiteAfterBezier = [](float handleTime, float handleValue) {
        cAnimCurve curve;
        cAnimKey a = Key(cAnimKey::kBezier, 0, 0);
        a.outHandleTime = handleTime;
        a.outHandleValue = handleValue;
        curve.AddKey(a);
        curve.AddKey(Key(cAnimKey::kTangent1, 2, 4));
        return curve;
    };
    const cAnimCurve handle = hermiteAfterBezier(0.5f, 1.0f);
    const cAnimCurve flatHandle = hermiteAfterBezier(0.0f, 0.00001f);

    cAnimCurve bezierLast;
    bezierLast.AddKey(Key(cAnimKey::kLinear, 0, 0));
    cAnimKey last = Key(cAnimKey::kBezier, 2, 4);
    last.inTangent = -0.5f;
    last.outTangent = -1.0f;
    bezierLast.AddKey(last);
    bezierLast.modeAfter = cAnimCurve::kLinearOut;

    cAnimCurve unknown;
    unknown.AddKey(Key(cAnimKey::kLinear, 0, 3));
    unknown.AddKey(Key(9, 1, 5));
    unknown.modeAfter = cAnimCurve::kRepeatOffset;

    // Keys from 1 s: the slope before them is the tangent 4 over the first segment's 2 s.
    cAnimCurve late;
    late.AddKey(Key(cAnimKey::kLinear, 1, 2));
    late.AddKey(Key(cAnimKey::kLinear, 3, 6));
    late.modeBefore = late.modeAfter = cAnimCurve::kLinearOut;

    const cAnimCurve pingPong = Linear02(cAnimCurve::kPingPong);
    const cAnimCurve repeat = Linear02(cAnimCurve::kRepeat);

    const struct {
        const char* what;
        const cAnimCurve* curve;
        float time, expected;
    } cases[] = {
        {"explicit tangents, first segment", &explicitTangents, 0.5f, 0.625f},
        {"explicit tangents, second segment", &explicitTangents, 2.0f, 0.9166667f},
        {"explicit tangents extrapolated after", &explicitTangents, 4.0f, 3.0f},
        {"explicit tangents extrapolated before", &explicitTangents, -1.0f, -2.0f},
        {"bezier after linear, middle", &bezierAfterLinear, 0.5f, 4.0f},
        {"bezier after linear, quarter", &bezierAfterLinear, 0.25f, 2.125f},
        {"hermite after a bezier key", &handle, 1.0f, 2.5f},
        {"hermite after a bezier key with no handle time", &flatHandle, 1.0f, 2.25f},
        {"bezier last key extrapolated", &bezierLast, 3.0f, 6.0f},
        {"keys from 1 s extrapolated before", &late, 0.0f, 0.0f},
        {"keys from 1 s extrapolated after", &late, 4.0f, 8.0f},
        {"unknown type", &unknown, 0.5f, 0.0f},
        {"unknown type a cycle on", &unknown, 1.5f, 2.0f},
        {"ping-pong before the first key", &pingPong, -0.5f, 2.5f},
        {"repeat before the first key", &repeat, -0.5f, 7.5f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.curve->Evaluate(c.time), c.expected, 2e-4f) << c.what;
}

TEST(AnimCurveTest, SegmentTypesAndExactKeys) {
    cAnimCurve step;
    step.AddKey(Key(cAnimKey::kLinear, 0, 1));
    step.AddKey(Key(cAnimKey::kStep, 1, 4));
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 4.0f);

    // Catmull-Rom: evenly spaced keys with tension, continuity and bias 0.
    cAnimCurve tcb;
    const float values[] = {0, 1, 4, 9};
    for (int i = 0; i < 4; ++i)
        tcb.AddKey(Key(cAnimKey::kTcb, static_cast<float>(i), values[i]));
    EXPECT_EQ(tcb.Evaluate(2.0f), 4.0f);
    // Between keys 1 and 2 the tangents are (4 - 0) / 2 and (9 - 1) / 2.
    const float m1 = 2.0f, m2 = 4.0f;
    const float u = 0.5f, h1 = 3 * u * u - 2 * u * u * u, h2 = u * u * u - 2 * u * u + u, h3 = u * u * u - u * u;
    EXPECT_NEAR(tcb.Evaluate(1.5f), (1 - h1) * 1 + h1 * 4 + h2 * m1 + h3 * m2, 1e-4f);

    cAnimCurve single;
    single.AddKey(Key(cAnimKey::kLinear, 5, 7));
    single.modeBefore = cAnimCurve::kZero;
    single.modeAfter = cAnimCurve::kRepeatOffset;
    for (float t : {-10.0f, 5.0f, 100.0f})
        EXPECT_EQ(single.Evaluate(t), 7.0f);
    EXPECT_EQ(cAnimCurve().Evaluate(1.0f), 0.0f);
}

// The time index answers bit for bit what the search answers: uneven and repeated key times,
// linear and mixed curves, every mode, times on the keys, between them and outside.
TEST(AnimCurveTest, IndexedCurvesEvaluateAsSearchedOnes) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int32_t shape = 0; shape < 24; ++shape) {
        cAnimCurve searched, indexed;
        const int32_t keys = 3 + shape * 5;
        float time = unit(random) * 4.0f - 2.0f;
        std::vector<float> probes;
        for (int32_t k = 0; k < keys; ++k) {
            // Every fourth step repeats the time; some gaps are a hundred times wider.
            time += k % 4 == 3 ? 0.0f : (k % 7 == 0 ? 5.0f : 0.05f) * (0.2f + unit(random));
            const int32_t type = shape % 3 == 0 ? static_cast<int32_t>(random() % 5) : cAnimKey::kLinear;
            const cAnimKey key = Key(type, time, unit(random) * 10.0f - 5.0f);
            searched.AddKey(key);
            indexed.AddKey(key);
            probes.push_back(time);
            probes.push_back(std::nextafter(time, -1e9f));
            probes.push_back(std::nextafter(time, 1e9f));
        }
        indexed.BuildSearchIndex();
        searched.modeBefore = indexed.modeBefore = shape % 6;
        searched.modeAfter = indexed.modeAfter = (shape + 2) % 6;
        const float first = searched.Keys().front().time, last = searched.LastTime();
        for (int32_t i = 0; i < 400; ++i)
            probes.push_back(first - 1.0f + (last - first + 2.0f) * unit(random));
        for (const float x : probes) {
            const float a = searched.Evaluate(x), b = indexed.Evaluate(x);
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "shape " << shape << " at " << x << ": " << a << " " << b;
        }
    }
    // A curve grown after its index falls back to the search and stays right.
    cAnimCurve grown = Linear02(cAnimCurve::kHold);
    grown.AddKey(Key(cAnimKey::kLinear, 3, 20));
    grown.BuildSearchIndex();
    grown.AddKey(Key(cAnimKey::kLinear, 4, 0));
    EXPECT_EQ(grown.Evaluate(3.5f), 10.0f);
    EXPECT_EQ(grown.Evaluate(2.5f), 15.0f);
}

TEST(AnimCurveTest, BezierSegmentMeetsItsEndsAndStaysFinite) {
    cAnimCurve curve;
    cAnimKey a = Key(cAnimKey::kBezier, 0, 0);
    a.outHandleTime = 0.5f;
    a.outHandleValue = 2.0f;
    cAnimKey b = Key(cAnimKey::kBezier, 2, 4);
    b.inTangent = -0.5f;
    b.outTangent = 0.0f;
    curve.AddKey(a);
    curve.AddKey(b);
    EXPECT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 4.0f);
    const float middle = curve.Evaluate(1.0f);
    EXPECT_GT(middle, 0.0f);
    EXPECT_LT(middle, 4.0f);
    // Handles that leave the segment: the bounded search still ends with a finite value.
    b.inTangent = 50.0f;
    cAnimCurve wild;
    wild.AddKey(a);
    wild.AddKey(b);
    EXPECT_TRUE(std::isfinite(wild.Evaluate(1.3f)));
}

TEST(AnimCurveTest, TrackLengthAndSampling) {
    cAnimTrack* track = new cAnimTrack("open");
    auto rotation = std::make_unique<cAnimCurve>(Linear02(cAnimCurve::kHold));
    track->SetChannel(3, std::move(rotation));
    auto x = std::make_unique<cAnimCurve>();
    x->AddKey(Key(cAnimKey::kLinear, 0, 1));
    x->AddKey(Key(cAnimKey::kLinear, 5, 2));
    track->SetChannel(0, std::move(x));
    EXPECT_EQ(track->GetLength(), 5.0f);
    cVector3 position{9, 9, 9}, angles{9, 9, 9}, scale{1, 1, 1};
    track->Sample(1.0f, position, angles, scale);
    EXPECT_NEAR(position.x, 1.2f, 1e-5f);
    EXPECT_EQ(position.y, 9.0f) << "an absent channel keeps what was there";
    EXPECT_EQ(angles.x, 5.0f);
    // A shorter curve leaves the length; scale z and roll are channels 8 and 5, the zoom writes none
    // of the three, an index past the channels is ignored.
    auto scaleZ = std::make_unique<cAnimCurve>(Linear02(cAnimCurve::kHold));
    track->SetChannel(8, std::move(scaleZ));
    auto roll = std::make_unique<cAnimCurve>();
    roll->AddKey(Key(cAnimKey::kLinear, 0, -1));
    roll->AddKey(Key(cAnimKey::kLinear, 4, 3));
    track->SetChannel(5, std::move(roll));
    auto zoom = std::make_unique<cAnimCurve>(Linear02(cAnimCurve::kHold));
    track->SetChannel(cAnimTrack::kZoomChannel, std::move(zoom));
    track->SetChannel(cAnimTrack::kChannelCount, std::make_unique<cAnimCurve>(Linear02(cAnimCurve::kHold)));
    EXPECT_EQ(track->GetLength(), 5.0f);
    track->Sample(3.0f, position, angles, scale);
    EXPECT_NEAR(position.x, 1.6f, 1e-5f);
    EXPECT_EQ(angles.x, 10.0f);
    EXPECT_EQ(angles.y, 9.0f);
    EXPECT_NEAR(angles.z, 2.0f, 1e-5f);
    EXPECT_EQ(scale.x, 1.0f);
    EXPECT_EQ(scale.y, 1.0f);
    EXPECT_EQ(scale.z, 10.0f);
    EXPECT_EQ(track->GetChannel(cAnimTrack::kZoomChannel)->Evaluate(1.0f), 5.0f);
    track->Release();
}
