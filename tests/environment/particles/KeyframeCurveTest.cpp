#include "environment/particles/KeyframeCurve.h"

#include "core/random/RandomThreads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

cKeyframeCurveDef Parsed(const char* line, bool* ok = nullptr) {
    cKeyframeCurveDef def;
    def.SetDefault(0.0f, 0.0f);
    const bool parsed = def.Parse(line);
    if (ok) *ok = parsed;
    return def;
}

} // namespace

TEST(KeyframeCurve, ConstAndLinearValuesAndIntegrals) {
    bool ok = false;
    const auto constant = Parsed("Const 5", &ok).Compile();
    EXPECT_TRUE(ok);
    EXPECT_EQ(Parsed("const 5").FirstValue(), 5.0f);
    for (float x : {0.0f, 37.0f, 100.0f})
        EXPECT_EQ(constant->Value(x), 5.0f);
    EXPECT_FLOAT_EQ(constant->Integral(10.0f), 50.0f);

    const auto linear = Parsed("Linear 2 0 1 100 3", &ok).Compile();
    EXPECT_TRUE(ok);
    EXPECT_FLOAT_EQ(linear->Value(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(linear->Value(50.0f), 2.0f);
    EXPECT_FLOAT_EQ(linear->Value(100.0f), 3.0f);
    EXPECT_FLOAT_EQ(linear->Integral(50.0f), 75.0f);
    EXPECT_FLOAT_EQ(linear->Integral(100.0f), 200.0f);
    // A holder may ask one step past its life: the curve holds its last value.
    EXPECT_FLOAT_EQ(linear->Value(150.0f), 3.0f);
    EXPECT_FLOAT_EQ(linear->Integral(150.0f), 200.0f);
    EXPECT_FLOAT_EQ(linear->Value(NAN), 3.0f);
    EXPECT_FLOAT_EQ(linear->UpperBound(), 3.0f);

    // Three keys: the second segment's integral starts with the first's area (0..50 under 1..5).
    const auto bent = Parsed("Linear 3 0 1 50 5 100 1").Compile();
    EXPECT_FLOAT_EQ(bent->Value(75.0f), 3.0f);
    EXPECT_FLOAT_EQ(bent->Integral(100.0f), 150.0f + 150.0f);
    EXPECT_FLOAT_EQ(bent->UpperBound(), 5.0f);
    bent->range = 0.2f;
    EXPECT_FLOAT_EQ(bent->UpperBound(), 6.0f);
}

TEST(KeyframeCurve, HermiteFollowsItsTangents) {
    // Flat tangents at both ends: the cubic -2e-4 s^3 + 0.03 s^2 from (0, 0) to (100, 100).
    const auto eased = Parsed("Hermite 2 0 0 0 0 30 0 100 100 30 0 0 0").Compile();
    EXPECT_FLOAT_EQ(eased->Value(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(eased->Value(100.0f), 100.0f);
    EXPECT_NEAR(eased->Value(25.0f), 15.625f, 1e-3f);
    EXPECT_NEAR(eased->Integral(100.0f), 5000.0f, 0.05f);
    EXPECT_NEAR(eased->UpperBound(), 100.0f, 1e-3f);

    // A hump, 3 s - 0.03 s^2: its top (75 at 50) lies between the keys.
    const auto hump = Parsed("Hermite 2 0 0 0 0 10 30 100 0 10 -30 0 0").Compile();
    EXPECT_NEAR(hump->Value(25.0f), 56.25f, 1e-3f);
    EXPECT_NEAR(hump->UpperBound(), 75.0f, 1e-3f);

    // An out-tangent of x 0 is vertical.
    const auto steep = Parsed("Hermite 2 0 0 0 0 0 5 100 1 30 0 0 0").Compile();
    ASSERT_EQ(steep->segments.size(), 1u);
    EXPECT_FLOAT_EQ(steep->segments[0].c, 5729578.0f);
}

TEST(KeyframeCurve, ParseFailuresLeaveWhatTheyRead) {
    struct sCase {
        const char* line;
        size_t keys;
    };
    const sCase cases[] = {
        {"Linear 2 10 1 100 3", 1},                                // the first key is not at 0
        {"Linear 2 0 1 90 3", 2},                                  // the last key is not at 100
        {"Linear 1 0 1", 2},                                       // fewer than two keys: the default line stays
        {"Hermite 1 0 1 0 0 0 0", 2}, {"Linear 300 0 1 100 3", 2}, // more keys than an 8-bit segment count holds
        {"Linear nan 0 1 100 3", 2},  {"Curvy 2 0 1 100 3", 2},    // an unknown word keeps the 0-to-0 line
    };
    for (const sCase& c : cases) {
        bool ok = true;
        const cKeyframeCurveDef def = Parsed(c.line, &ok);
        EXPECT_FALSE(ok) << c.line;
        EXPECT_EQ(def.Keys().size(), c.keys) << c.line;
        const auto curve = def.Compile();
        EXPECT_EQ(curve->Value(50.0f), curve->Value(50.0f)) << c.line; // a number, whatever was left
    }
    const cKeyframeCurveDef unknown = Parsed("Curvy 2 0 1 100 3");
    EXPECT_EQ(unknown.Compile()->Value(50.0f), 0.0f);
}

TEST(KeyframeCurve, KeysOfEqualTimeGiveAFlatSegment) {
    // The later-read key of two equal times comes first; the zero-width piece between them divides
    // by nothing.
    const cKeyframeCurveDef def = Parsed("Linear 3 0 1 0 5 100 3");
    ASSERT_EQ(def.Keys().size(), 3u);
    EXPECT_EQ(def.Keys()[0].value, 5.0f);
    const auto curve = def.Compile();
    EXPECT_EQ(curve->segments[0].c, 0.0f);
    EXPECT_FLOAT_EQ(curve->Value(0.0f), 5.0f);
    EXPECT_FLOAT_EQ(curve->Value(50.0f), 2.0f);
    EXPECT_FLOAT_EQ(curve->Integral(50.0f), 75.0f);
    const auto hermite = Parsed("Hermite 3 0 0 0 0 0 0 0 4 0 0 0 0 100 4 0 0 0 0").Compile();
    EXPECT_TRUE(std::isfinite(hermite->Integral(100.0f)));
    EXPECT_FLOAT_EQ(hermite->Value(0.0f), 4.0f);
}

TEST(KeyframeCurve, RandomFactorSpreadsByTheRange) {
    cKeyframeCurve curve;
    SeedRandom(0, 77);
    const uint32_t next = RandomUInt(0);
    SeedRandom(0, 77);
    EXPECT_EQ(curve.RandomFactor(), 1.0f); // range 0 draws nothing
    EXPECT_EQ(RandomUInt(0), next);
    curve.range = 0.2f;
    float low = 2.0f, high = 0.0f;
    for (int i = 0; i < 2000; ++i) {
        const float f = curve.RandomFactor();
        low = std::min(low, f);
        high = std::max(high, f);
    }
    EXPECT_GE(low, 0.8f);
    EXPECT_LT(high, 1.2f);
    EXPECT_LT(low, 0.82f);
    EXPECT_GT(high, 1.18f);
}
