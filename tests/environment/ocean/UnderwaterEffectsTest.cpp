// The underwater light beams and suspended particles without graphics: where the beams stand and
// how they live and fade, the corners of their quads, and the particles' box constants.
#include "environment/ocean/UnderwaterBeams.h"
#include "environment/ocean/WaterParticles.h"
#include "core/random/RandomThreads.h"
#include "scene/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Two beams with no radius spread (they stand 5 from the light's entry point), half width 1,
// length 10, bent by half the surface normal; distance bands 10, 30 and 100 (squared) with end
// chances 1, 0, 1, 1; fading in over 2 and out over 4; time runs at twice the game's.
std::unique_ptr<cUnderwaterBeams> MakeBeams() {
    auto beams = std::make_unique<cUnderwaterBeams>(nullptr, nullptr);
    beams->settings.count = 2;
    beams->settings.speed = 2.0f;
    beams->settings.color = {0.25f, 0.5f, 0.75f, 1.0f};
    float* p = beams->settings.tex;
    p[0] = 10.0f;
    p[1] = 5.0f;
    p[2] = 0.0f;
    p[3] = 1.0f;
    p[4] = 0.5f;
    p[5] = 10.0f;
    p[6] = 30.0f;
    p[7] = 100.0f;
    p[8] = 1.0f;
    p[9] = 0.0f;
    p[10] = 1.0f;
    p[11] = 1.0f;
    p[12] = 2.0f;
    p[13] = 4.0f;
    beams->Init();
    return beams;
}

float HorizontalDistance(const cBeamRecord& beam, float x, float z) {
    return std::hypot(beam.x - x, beam.z - z);
}

// The light falls at 45 degrees along +x: its line through a camera 10 below the water meets the
// surface 10 along +x. A beam is born there fading in, lives while its band's chance is 0, ends
// when the camera moves so far that its band's chance is 1, fades out and is born again round the
// new entry point.
TEST(UnderwaterBeamsTest, BeamsAreBornRoundTheLightsEntryLiveByTheirBandAndFade) {
    const std::unique_ptr<cUnderwaterBeams> made = MakeBeams();
    cUnderwaterBeams& beams = *made;
    const cVector3 light{1.0f, -1.0f, 0.0f};
    ASSERT_TRUE(beams.Step({0.0f, -10.0f, 0.0f}, light, 1.0f));
    EXPECT_FLOAT_EQ(beams.currentTime, 2.0f);
    for (const cBeamRecord& beam : beams.Records()) {
        EXPECT_FLOAT_EQ(beam.birthTime, 2.0f);
        EXPECT_FLOAT_EQ(beam.endTime, -1.0f);
        EXPECT_NEAR(HorizontalDistance(beam, 10.0f, 0.0f), 5.0f, 1e-4f);
    }
    EXPECT_FLOAT_EQ(beams.Vertices()[0].alpha, 0.0f);

    // 25 from the entry point, squared: the second band, chance 0. Half of the fade-in gone.
    ASSERT_TRUE(beams.Step({0.0f, -10.0f, 0.0f}, light, 1.5f));
    EXPECT_FLOAT_EQ(beams.Records()[0].endTime, -1.0f);
    EXPECT_FLOAT_EQ(beams.Vertices()[0].alpha, 0.5f);

    // 100 along z the entry point is far: the last band, chance 1, ends the beam, to go at 4 + 4.
    ASSERT_TRUE(beams.Step({0.0f, -10.0f, 100.0f}, light, 2.0f));
    EXPECT_FLOAT_EQ(beams.Records()[0].endTime, 8.0f);
    EXPECT_FLOAT_EQ(beams.Vertices()[0].alpha, 1.0f);
    ASSERT_TRUE(beams.Step({0.0f, -10.0f, 100.0f}, light, 3.0f));
    EXPECT_FLOAT_EQ(beams.Vertices()[0].alpha, 0.5f); // 2 of the 4 left
    // At its end time exactly the beam is not yet born again; just after, it is.
    ASSERT_TRUE(beams.Step({0.0f, -10.0f, 100.0f}, light, 4.0f));
    EXPECT_FLOAT_EQ(beams.Records()[0].birthTime, 2.0f);
    ASSERT_TRUE(beams.Step({0.0f, -10.0f, 100.0f}, light, 4.5f));
    EXPECT_FLOAT_EQ(beams.Records()[0].birthTime, 9.0f);
    EXPECT_NEAR(HorizontalDistance(beams.Records()[0], 10.0f, 100.0f), 5.0f, 1e-4f);

    // At the surface and above nothing is shown or changed.
    EXPECT_FALSE(beams.Step({0.0f, 0.0f, 0.0f}, light, 5.0f));
    EXPECT_FALSE(beams.IsVisible());
    EXPECT_FLOAT_EQ(beams.currentTime, 9.0f);
}

// A beam's quad: its top edge two half widths across the line to the entry point, on the (here
// flat) surface, its bottom the beam's length down the light bent by half the flat surface's
// normal: (-1, -1, 0) / sqrt 2 + (0, 0.5, 0), made unit length.
TEST(UnderwaterBeamsTest, AQuadHangsAcrossTheLineToTheEntryAlongTheBentLight) {
    const std::unique_ptr<cUnderwaterBeams> made = MakeBeams();
    cUnderwaterBeams& beams = *made;
    ASSERT_TRUE(beams.Step({0.0f, -10.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, 1.0f));
    const cBeamRecord& beam = beams.Records()[0];
    const float r = HorizontalDistance(beam, 10.0f, 0.0f);
    const float sideX = (0.0f - beam.z) / r, sideZ = -(10.0f - beam.x) / r;
    const auto& v = beams.Vertices();
    // B, A, B + length x direction, A + length x direction.
    EXPECT_NEAR(v[0].x, beam.x - sideX, 1e-4f);
    EXPECT_NEAR(v[0].z, beam.z - sideZ, 1e-4f);
    EXPECT_NEAR(v[1].x, beam.x + sideX, 1e-4f);
    EXPECT_NEAR(v[1].z, beam.z + sideZ, 1e-4f);
    EXPECT_FLOAT_EQ(v[1].y, 0.0f);
    const float bent[3] = {-0.70710678f, -0.70710678f + 0.5f, 0.0f};
    const float length = std::sqrt(bent[0] * bent[0] + bent[1] * bent[1]);
    EXPECT_NEAR(v[2].x - v[0].x, 10.0f * bent[0] / length, 1e-4f);
    EXPECT_NEAR(v[2].y - v[0].y, 10.0f * bent[1] / length, 1e-4f);
    EXPECT_NEAR(v[3].z - v[1].z, 0.0f, 1e-4f);
    const float uv[4][2] = {{1, 0}, {0, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(v[static_cast<size_t>(k)].u, uv[k][0]) << k;
        EXPECT_EQ(v[static_cast<size_t>(k)].v, uv[k][1]) << k;
        EXPECT_EQ(v[static_cast<size_t>(k)].colour, 0xFF3F7FBFu) << k;
    }
}

// The beams' draws are their own: a camera under the water must not move the world's random
// stream, which every process of a match steps alike whatever its players look at.
TEST(UnderwaterBeamsTest, TheBeamsLeaveTheWorldsRandomStreamAlone) {
    const std::unique_ptr<cUnderwaterBeams> beams = MakeBeams();
    cRandomThreadScope scope;
    SeedRandom(0, 11);
    const float expected = RandomUnit(0);
    SeedRandom(0, 11);
    ASSERT_TRUE(beams->Step({0.0f, -10.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, 1.0f));
    ASSERT_TRUE(beams->Step({0.0f, -10.0f, 100.0f}, {1.0f, -1.0f, 0.0f}, 2.0f));
    EXPECT_EQ(RandomUnit(0), expected);
}

// The light straight down enters right above the camera; a negative inner radius becomes 0.01.
TEST(UnderwaterBeamsTest, AVerticalLightEntersAboveTheCamera) {
    cUnderwaterBeams beams(nullptr, nullptr);
    beams.settings.count = 1;
    beams.settings.tex[1] = -3.0f;
    beams.Init();
    EXPECT_FLOAT_EQ(beams.settings.tex[1], 0.01f);
    ASSERT_TRUE(beams.Step({7.0f, -20.0f, -4.0f}, {0.0f, -1.0f, 0.0f}, 1.0f));
    EXPECT_NEAR(HorizontalDistance(beams.Records()[0], 7.0f, -4.0f), 0.01f, 1e-5f);
}

// The particles' box travels with the camera: its corner is the camera plus the offset, its size
// the settings', and the time handed to the shader is the one remembered from the update before,
// scaled by the speed.
TEST(WaterParticlesTest, TheBoxTravelsWithTheCameraAndTheTimeLagsOneUpdate) {
    cWaterParticles particles(nullptr);
    particles.settings.count = 4;
    particles.settings.speed = 3.0f;
    float* p = particles.settings.tex;
    p[0] = 0.2f;
    p[8] = -20.0f;
    p[9] = -10.0f;
    p[10] = -30.0f;
    p[12] = 40.0f;
    p[13] = 20.0f;
    p[14] = 60.0f;
    particles.Init();
    cRefPtr<cCamera> camera;
    camera.Attach(new cCamera(cString("Operator")));
    camera->SetWorldPosition({5.0f, -8.0f, 2.0f});
    particles.Update(camera.Get(), 7.0f);
    EXPECT_EQ(particles.volumeCorner, (std::array<float, 4>{-15.0f, -18.0f, -28.0f, 1.0f}));
    EXPECT_EQ(particles.volumeSize, (std::array<float, 4>{40.0f, 20.0f, 60.0f, 1.0f}));
    EXPECT_EQ(particles.myTime, (std::array<float, 4>{5.0f, -8.0f, 2.0f, 0.0f}));
    EXPECT_FLOAT_EQ(particles.tex1[0], 0.2f);
    EXPECT_TRUE(particles.visible);
    particles.Update(camera.Get(), 9.0f);
    EXPECT_FLOAT_EQ(particles.myTime[3], 21.0f);
    camera->SetWorldPosition({5.0f, 0.0f, 2.0f});
    particles.Update(camera.Get(), 10.0f);
    EXPECT_FALSE(particles.visible);
}

} // namespace
