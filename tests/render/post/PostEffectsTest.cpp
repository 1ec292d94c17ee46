// The post effects' arithmetic (kernels, pass geometry, quad lists), old film's film ticks and the
// pipeline's pass statistics; none needs a device.
#include "core/SingletonRegistry.h"
#include "core/random/RandomThreads.h"
#include "render/PostProcessPipeline.h"
#include "render/post/OldFilmEffect.h"
#include "render/post/PostEffectPass.h"
#include "render/post/PostEffectQuadBatch.h"
#include "render/post/SamplingKernels.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SamplingKernels, OffsetsAndWeightsFollowTheirTables) {
    tKernelRows offsets = {}, weights = {};
    FillDownscale2x2(offsets, 100.0f, 50.0f);
    // -1.5 and -0.5 texels, not -0.5 and 0.5.
    const float expected2x2[4][2] = {{-1.5f, -1.5f}, {-0.5f, -1.5f}, {-1.5f, -0.5f}, {-0.5f, -0.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(offsets[i][0], expected2x2[i][0] / 100.0f) << i;
        EXPECT_FLOAT_EQ(offsets[i][1], expected2x2[i][1] / 50.0f) << i;
    }
    FillDownscale4x4(offsets, 16.0f, 16.0f);
    EXPECT_FLOAT_EQ(offsets[0][0], -1.5f / 16.0f);
    EXPECT_FLOAT_EQ(offsets[15][0], 1.5f / 16.0f);
    EXPECT_FLOAT_EQ(offsets[15][1], 1.5f / 16.0f);
    FillLuminance3x3(offsets, 10.0f, 20.0f);
    EXPECT_FLOAT_EQ(offsets[0][0], -1.0f / 30.0f);
    EXPECT_FLOAT_EQ(offsets[0][1], -1.0f / 60.0f);
    EXPECT_FLOAT_EQ(offsets[4][0], 0.0f);

    // The 5x5 Gaussian: 13 taps whose weights sum to the multiplier; rows 13 to 15 untouched.
    for (auto& row : weights)
        row[0] = row[1] = row[2] = row[3] = 7.0f;
    FillGaussBlur5x5(offsets, weights, 64.0f, 32.0f, 2.5f);
    float sum = 0.0f;
    for (int i = 0; i < 13; ++i)
        sum += weights[i][0];
    EXPECT_NEAR(sum, 2.5f, 1e-5f);
    EXPECT_EQ(weights[13][0], 7.0f);
    EXPECT_EQ(weights[15][3], 7.0f);

    // The line kernel: rows 8 to 14 mirror 1 to 7; row 15 untouched.
    offsets[15][0] = 9.0f;
    FillLineKernel(offsets, weights, 80.0f, 40.0f, 3.0f, 1.0f);
    EXPECT_NEAR(weights[0][0], 0.1330f, 1e-4f);
    EXPECT_EQ(weights[0][3], 1.0f);
    for (int i = 1; i <= 7; ++i) {
        EXPECT_FLOAT_EQ(offsets[i][0], static_cast<float>(i) / 80.0f) << i;
        EXPECT_FLOAT_EQ(offsets[i + 7][0], -offsets[i][0]) << i;
        EXPECT_FLOAT_EQ(offsets[i + 7][1], -offsets[i][1]) << i;
        EXPECT_FLOAT_EQ(weights[i + 7][0], weights[i][0]) << i;
        EXPECT_NEAR(weights[i][0], std::exp(-i * i / 18.0f) / std::sqrt(18.0f * 3.14159265f), 1e-6f) << i;
    }
    EXPECT_EQ(offsets[15][0], 9.0f);
}

TEST(PostEffectPass, TheTriangleCoversTheScreenWithCornerCoordinatesZeroAndOne) {
    float v[4 * cPostEffectPass::kFloatsPerVertex];
    cPostEffectPass::WriteVertices(3, v);
    for (int i = 0; i < 3; ++i) {
        const float* p = v + i * cPostEffectPass::kFloatsPerVertex;
        EXPECT_EQ(p[2], 0.5f);
        EXPECT_EQ(p[3], 1.0f);
        EXPECT_FLOAT_EQ(p[4], (p[0] + 1.0f) / 2.0f) << i;
        EXPECT_FLOAT_EQ(p[5], (1.0f - p[1]) / 2.0f) << i;
        EXPECT_EQ(p[6], static_cast<float>(i));
    }
    // The hypotenuse from (-3, 5) to (3, -1) passes through the corner (1, 1).
    const float* a = v + 1 * cPostEffectPass::kFloatsPerVertex;
    const float* b = v + 2 * cPostEffectPass::kFloatsPerVertex;
    const float t = (1.0f - a[0]) / (b[0] - a[0]);
    EXPECT_FLOAT_EQ(a[1] + t * (b[1] - a[1]), 1.0f);
    cPostEffectPass::WriteVertices(4, v);
    EXPECT_EQ(v[4], 0.0f);
    EXPECT_EQ(v[5], 1.0f);
    EXPECT_EQ(v[3 * cPostEffectPass::kFloatsPerVertex + 4], 1.0f);
    EXPECT_EQ(v[3 * cPostEffectPass::kFloatsPerVertex + 5], 0.0f);
}

TEST(PostEffectQuadBatch, FillWritesWholeQuadsAndAnOddTriangleKeepsItsVertices) {
    cRefPtr<cPostEffectQuadBatch> batch;
    batch.Attach(cPostEffectQuadBatch::Create("oldfilm_dust.mshd", 3));
    ASSERT_EQ(batch->GetVertices().size(), 9u);
    const float before = batch->GetVertices()[8].x;
    sQuadRecord record{-0.5f, 0.5f, 0.25f, -0.25f, 0.1f, 0.2f, 0.3f, 0.4f, 0x80FF0000u};
    batch->Fill(&record);
    const auto& v = batch->GetVertices();
    // (x0, y1), (x0, y0), (x1, y1), (x1, y1), (x0, y0), (x1, y0).
    const float expected[6][4] = {{-0.5f, -0.25f, 0.1f, 0.4f}, {-0.5f, 0.5f, 0.1f, 0.2f}, {0.25f, -0.25f, 0.3f, 0.4f},
                                  {0.25f, -0.25f, 0.3f, 0.4f}, {-0.5f, 0.5f, 0.1f, 0.2f}, {0.25f, 0.5f, 0.3f, 0.2f}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_EQ(v[i].y, expected[i][1]) << i;
        EXPECT_EQ(v[i].u, expected[i][2]) << i;
        EXPECT_EQ(v[i].v, expected[i][3]) << i;
        EXPECT_EQ(v[i].colour, 0x80FF0000u);
    }
    EXPECT_EQ(v[8].x, before);
}

namespace {

float g_filmTime = 0.0f;
float FilmClock() {
    return g_filmTime;
}

// Runs the effect for one second at the rate; returns the ticks.
int32_t TicksInOneSecond(cOldFilmEffect& film, const cOldFilmParams& params, int32_t framesPerSecond) {
    g_filmTime = 100.0f;
    film.Init();
    film.Render(nullptr, params, true, 1.0f, 0.0f); // the first call only takes the time
    const int32_t start = film.GetTicks();
    for (int32_t frame = 0; frame < framesPerSecond; ++frame) {
        g_filmTime += 1.0f / static_cast<float>(framesPerSecond);
        film.Render(nullptr, params, true, 1.0f, 0.0f);
    }
    return film.GetTicks() - start;
}

} // namespace

TEST(OldFilm, TicksFollowTheFilmRateWithoutABacklog) {
    cRandomThreadScope random;
    SeedRandom(0, 1234);
    cRefPtr<cOldFilmEffect> film;
    film.Attach(new cOldFilmEffect());
    film->SetClock(&FilmClock);
    const cOldFilmParams params;
    EXPECT_NEAR(TicksInOneSecond(*film, params, 60), 24, 1);
    // At 10 frames a second one tick a frame; the timer is clamped rather than catching up.
    EXPECT_EQ(TicksInOneSecond(*film, params, 10), 10);
}

TEST(OldFilm, FirstTickStartsADustBurstAndDegenerateTexturesStillDraw) {
    cRandomThreadScope random;
    SeedRandom(0, 99);
    cRefPtr<cOldFilmEffect> film;
    film.Attach(new cOldFilmEffect()); // no renderer: no textures, one frame and two columns
    film->SetClock(&FilmClock);
    EXPECT_EQ(film->GetScratchColumns(), 2);
    g_filmTime = 5.0f;
    film->Init();
    const cOldFilmParams params;
    film->Render(nullptr, params, true, 1.0f, 0.25f);
    EXPECT_TRUE(film->IsDustBursting());
    EXPECT_FALSE(film->IsShakeOn());
    // 3 long and 200 short scratches, plus the long ones' doubles; 40 dust quads; 5 splotch quads.
    EXPECT_EQ(film->GetScratches().size(), 203u);
    EXPECT_EQ(film->GetScratchRecords().size(), 206u);
    EXPECT_EQ(film->GetDustRecords().size(), 40u);
    for (const sQuadRecord& scratch : film->GetScratchRecords())
        if (scratch.colour != 0) {
            // Column 1 of 2: column 0 is never taken.
            EXPECT_FLOAT_EQ(scratch.tu0, 0.375f);
            EXPECT_FLOAT_EQ(scratch.tu1, 0.875f);
        }
    // With letterbox amount 0.25 the hair starts between -0.75 and 0.75 plus its height.
    for (int i = 0; i < 200; ++i) {
        g_filmTime += 0.5f;
        film->Render(nullptr, params, true, 1.0f, 0.25f);
        const sQuadRecord& hair = film->GetHairRecord();
        if (hair.colour == 0) continue;
        EXPECT_GE(hair.y0, -0.75f);
        EXPECT_LE(hair.y0, 0.75f + (hair.y0 - hair.y1));
    }
}

TEST(PassStatistics, RecordsByStageAndShaderAndReportsInColumns) {
    cPostProcessPipeline* pipeline = new cPostProcessPipeline();
    const cShaderDefinition* a = nullptr; // drawn without a definition: an empty name
    pipeline->RecordDraw(a, 0, 10, 30, 4, 2);
    EXPECT_TRUE(pipeline->GetStatisticsRecords().empty()); // switched off

    pipeline->SetStatisticsEnabled(true);
    pipeline->SetStageLabel("SCNE");
    pipeline->RecordDraw(a, 0, 10, 30, 4, 2);
    pipeline->SetStageLabel("scne");
    pipeline->RecordDraw(a, 0, 5, 15, 4, 2);
    pipeline->RecordDraw(a, 13, 1, 3, 1, 1);
    // Pass indices past the 14 counters (a camera's runs to 31) are not counted.
    pipeline->RecordDraw(a, 14, 1, 3, 1, 1);
    pipeline->RecordDraw(a, 31, 1, 3, 1, 1);
    pipeline->RecordDraw(a, -1, 1, 3, 1, 1);
    ASSERT_EQ(pipeline->GetStatisticsRecords().size(), 1u);
    const cPostProcessPipeline::sStatisticsRecord& record = pipeline->GetStatisticsRecords()[0];
    EXPECT_EQ(record.draws[0], 2);
    EXPECT_EQ(record.primitives[0], 15);
    EXPECT_EQ(record.draws[13], 1);
    pipeline->SetStageLabel("POST");
    pipeline->RecordDraw(a, 0, 1, 3, 1, 1);
    EXPECT_EQ(pipeline->GetStatisticsRecords().size(), 2u);

    pipeline->ReportStatistics();
    ASSERT_EQ(pipeline->GetReportedLines().size(), 4u);
    EXPECT_STREQ(pipeline->GetReportedLines()[0].text.CStr(), "POST :  - RM(0) - DP(1) - PRM(1) - VSF4(1) - PSF4(1)");
    EXPECT_STREQ(pipeline->GetReportedLines()[3].text.CStr(), "Total - DP(4) - PRM(17) - VSF4(10) - PSF4(6)");

    // An excluded label leaves the report and the totals; toggling brings it back.
    pipeline->ExcludeFromStatistics(cString("post"));
    EXPECT_EQ(pipeline->FindExcluded(cString("POST")), 0u);
    pipeline->ReportStatistics();
    ASSERT_EQ(pipeline->GetReportedLines().size(), 3u);
    EXPECT_STREQ(pipeline->GetReportedLines()[2].text.CStr(), "Total - DP(3) - PRM(16) - VSF4(9) - PSF4(5)");
    pipeline->ExcludeFromStatistics(cString("Post"));
    EXPECT_EQ(pipeline->FindExcluded(cString("POST")), 0u); // the end of the now empty list
    pipeline->ReportStatistics();
    EXPECT_EQ(pipeline->GetReportedLines().size(), 4u);

    // A column holds 33 lines; the 34th starts the next one.
    pipeline->ClearStatistics();
    for (int i = 0; i < 40; ++i) {
        char label[16];
        std::snprintf(label, sizeof(label), "L%02d", i);
        pipeline->SetStageLabel(label);
        pipeline->RecordDraw(a, 0, 1, 1, 1, 1);
    }
    pipeline->ReportStatistics();
    const auto& lines = pipeline->GetReportedLines();
    ASSERT_EQ(lines.size(), 41u);
    EXPECT_EQ(lines[32].x, 0);
    EXPECT_EQ(lines[32].y, 596);
    EXPECT_EQ(lines[33].x, 500);
    EXPECT_EQ(lines[33].y, 20);
    DestroySingletons();
}
