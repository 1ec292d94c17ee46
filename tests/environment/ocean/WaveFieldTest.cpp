#include "environment/ocean/WaveField.h"

#include "core/random/RandomGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr int kN = cWaveField::kSize;
using Complex = cWaveField::Complex;

// The plain O(n^2) two-dimensional inverse DFT without scaling, in double precision:
// out(x, y) = sum over (u, v) of in(u, v) e^(+2 pi i (u x + v y) / n).
std::vector<std::complex<double>> InverseDft(const std::vector<Complex>& in) {
    std::vector<std::complex<double>> out(in.size());
    const double step = 2.0 * 3.14159265358979323846 / kN;
    for (int y = 0; y < kN; ++y)
        for (int x = 0; x < kN; ++x) {
            std::complex<double> sum;
            for (int v = 0; v < kN; ++v)
                for (int u = 0; u < kN; ++u) {
                    const double angle = step * ((u * x + v * y) % kN);
                    sum += std::complex<double>(in[v * kN + u]) * std::polar(1.0, angle);
                }
            out[y * kN + x] = sum;
        }
    return out;
}

// The part of wave vector (n x 2pi, m x 2pi) in a transformed grid: the grid is the unscaled inverse
// transform of its spectrum, so the plain forward DFT over 4,096 nodes gives the spectrum back.
std::complex<double> Mode(const std::vector<Complex>& grid, int n, int m) {
    std::complex<double> sum;
    const double step = 2.0 * 3.14159265358979323846 / kN;
    for (int y = 0; y < kN; ++y)
        for (int x = 0; x < kN; ++x)
            sum += std::complex<double>(grid[y * kN + x]) * std::polar(1.0, -step * (((n * x + m * y) % kN + kN) % kN));
    return sum / static_cast<double>(kN * kN);
}

// The initial spectrum's value for wave vector (n x 2pi, m x 2pi).
std::complex<double> H0(const cWaveField& field, int n, int m) {
    return std::complex<double>(field.InitialSpectrum()[(m + 32) * 65 + (n + 32)]);
}

double MaxDifference(const std::vector<Complex>& a, const std::vector<std::complex<double>>& b) {
    double worst = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(std::complex<double>(a[i]) - b[i]));
    return worst;
}

TEST(WaveFieldTest, TheTransformMatchesAPlainInverseDft) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<Complex> grid(kN * kN);
    for (Complex& c : grid)
        c = Complex(value(random), value(random));
    const std::vector<std::complex<double>> expected = InverseDft(grid);
    cWaveField::Transform2D(-1, grid);
    // Sums of 4,096 terms of size 1: the float transform stays within 1e-4 relative to their scale.
    double scale = 0.0;
    for (const auto& e : expected)
        scale = std::max(scale, std::abs(e));
    EXPECT_LT(MaxDifference(grid, expected) / scale, 1e-4);
}

// The two-dimensional transform runs its rows and columns side by side; each must still get
// exactly the arithmetic of its own one-dimensional transform.
TEST(WaveFieldTest, TheGridTransformEqualsOneTransformPerRowThenColumnBitForBit) {
    std::mt19937 random(9);
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    std::vector<Complex> grid(kN * kN);
    for (Complex& c : grid)
        c = Complex(value(random), value(random));
    for (const int direction : {-1, 1}) {
        std::vector<Complex> batched = grid;
        cWaveField::Transform2D(direction, batched);
        std::vector<Complex> expected = grid;
        float re[kN], im[kN];
        for (int line = 0; line < kN; ++line) {
            for (int i = 0; i < kN; ++i) {
                re[i] = expected[line * kN + i].real();
                im[i] = expected[line * kN + i].imag();
            }
            cWaveField::Transform1D(direction, re, im);
            for (int i = 0; i < kN; ++i)
                expected[line * kN + i] = Complex(re[i], im[i]);
        }
        for (int line = 0; line < kN; ++line) {
            for (int i = 0; i < kN; ++i) {
                re[i] = expected[i * kN + line].real();
                im[i] = expected[i * kN + line].imag();
            }
            cWaveField::Transform1D(direction, re, im);
            for (int i = 0; i < kN; ++i)
                expected[i * kN + line] = Complex(re[i], im[i]);
        }
        for (int i = 0; i < kN * kN; ++i)
            ASSERT_EQ(batched[i], expected[i]) << "direction " << direction << " element " << i;
    }
}

TEST(WaveFieldTest, ForwardThenInverseGivesTheInputBack) {
    float re[kN], im[kN], re0[kN], im0[kN];
    for (int i = 0; i < kN; ++i) {
        re[i] = re0[i] = std::sin(0.3f * static_cast<float>(i));
        im[i] = im0[i] = std::cos(0.7f * static_cast<float>(i * i));
    }
    cWaveField::Transform1D(1, re, im);
    cWaveField::Transform1D(-1, re, im);
    for (int i = 0; i < kN; ++i) {
        EXPECT_NEAR(re[i], re0[i], 1e-5f);
        EXPECT_NEAR(im[i], im0[i], 1e-5f);
    }
}

TEST(WaveFieldTest, SameParametersGiveTheSameSeaWhateverCameBefore) {
    cRefPtr<cWaveField> first, second;
    first.Attach(new cWaveField);
    second.Attach(new cWaveField);
    second->SetParameters(0.3f, 12.0f, 5.0f, 4.0f, 0.1f, 1e-3f);
    second->SetParameters(1.570796f, 32.0f, 60.0f, 2.0f, 0.02f, 5e-5f);
    first->Update(2.5f);
    second->Update(2.5f);
    EXPECT_EQ(first->Heights(), second->Heights());
    EXPECT_EQ(first->Displacement(), second->Displacement());
    EXPECT_EQ(first->Slopes(), second->Slopes());
}

TEST(WaveFieldTest, AmplitudeZeroIsAFlatSea) {
    cRefPtr<cWaveField> field;
    field.Attach(new cWaveField);
    field->SetAmplitude(0.0f, 0.02f);
    field->Update(3.0f);
    for (const Complex& c : field->Heights())
        ASSERT_EQ(c, Complex());
    for (const Complex& c : field->Displacement())
        ASSERT_EQ(c, Complex());
    for (const Complex& c : field->Slopes())
        ASSERT_EQ(c, Complex());
}

TEST(WaveFieldTest, AtTimeZeroTheHeightsAreTheInitialSpectrumAndItsMirror) {
    cRefPtr<cWaveField> field;
    field.Attach(new cWaveField);
    // The constant term has E = 0, so the mean height is 0.
    EXPECT_EQ(field->InitialSpectrum()[32 * 65 + 32], Complex());
    std::vector<Complex> spectrum(kN * kN);
    const auto& h0 = field->InitialSpectrum();
    for (int m = -32; m < 32; ++m)
        for (int n = -32; n < 32; ++n) {
            const Complex a = h0[(m + 32) * 65 + (n + 32)];
            const Complex b = h0[(32 - m) * 65 + (32 - n)];
            spectrum[((m + kN) % kN) * kN + ((n + kN) % kN)] = a + std::conj(b);
        }
    field->AdvanceSpectrum(0.0f);
    const std::vector<std::complex<double>> expected = InverseDft(spectrum);
    double scale = 1e-12;
    for (const auto& e : expected)
        scale = std::max(scale, std::abs(e));
    EXPECT_LT(MaxDifference(field->Heights(), expected) / scale, 1e-4);
    EXPECT_FLOAT_EQ(field->SampleSlopeX(0.0f, 0.0f), field->Slopes()[0].real());
    EXPECT_FLOAT_EQ(field->SampleSlopeZ(0.0f, 0.0f), field->Slopes()[0].imag());
}

// The initial spectrum draws two Gaussians per wave vector from a generator seeded with 4357, m
// outer and n inner from (-32, -32): h0 = sqrt(P(k) / 2) (g2, g1), the real part from the second
// draw. P from the Phillips table below, at the default wind of 32 along z.
TEST(WaveFieldTest, TheInitialSpectrumScalesTheSeededDrawsByTheHalvedSpectrum) {
    cRefPtr<cWaveField> field;
    field.Attach(new cWaveField);
    cRandomGenerator random;
    random.Seed(4357);
    std::vector<std::pair<float, float>> draws(65 * 65);
    for (auto& [g1, g2] : draws) {
        g1 = random.Gaussian(0.0f, 1.0f);
        g2 = random.Gaussian(0.0f, 1.0f);
    }
    const struct {
        int n, m;
        double phillips;
    } cases[] = {{0, 1, 0.038456}, {0, -1, 0.038456}, {1, 1, 0.00480184}};
    for (const auto& c : cases) {
        const size_t index = static_cast<size_t>((c.m + 32) * 65 + (c.n + 32));
        const double e = std::sqrt(c.phillips / 2.0);
        const std::complex<double> expected(e * draws[index].second, e * draws[index].first);
        EXPECT_LT(std::abs(H0(*field, c.n, c.m) - expected), 2e-5 * std::abs(expected)) << c.n << ", " << c.m;
    }
}

TEST(WaveFieldTest, TheSwitchOffKeepsTheGrids) {
    cRefPtr<cWaveField> field;
    field.Attach(new cWaveField);
    field->Update(1.0f);
    const std::vector<Complex> before = field->Heights();
    cWaveField::SetUpdateEnabled(false);
    field->Update(5.0f);
    cWaveField::SetUpdateEnabled(true);
    EXPECT_EQ(field->Heights(), before);
}

TEST(WaveFieldTest, HeightSamplesReadTheNegatedGridAndSurviveNonFiniteInput) {
    cRefPtr<cWaveField> field;
    field.Attach(new cWaveField);
    field->Update(1.5f);
    EXPECT_FLOAT_EQ(field->SampleHeight(0.0f, 0.0f), -field->Heights()[0].real());
    // u = 1/63 is exactly node column 1.
    EXPECT_NEAR(field->SampleHeight(1.0f / 63.0f, 0.0f), field->NodeHeight(1, 0), 1e-5f);
    // Just below 1 reads almost node column 63.
    EXPECT_NEAR(field->SampleHeight(std::nextafter(1.0f, 0.0f), 0.0f), field->NodeHeight(63, 0), 1e-4f);
    EXPECT_EQ(field->SampleHeight(NAN, 0.5f), 0.0f);
    EXPECT_EQ(field->SampleSlopeX(INFINITY, 0.5f), 0.0f);
}

// The Phillips spectrum of the default sea (amplitude 60, wind 32 along +z, exponent 2, small-wave
// factor 5e-5: L = 32^2 / 9.81 = 104.383, l = 0.0052192), worked by hand:
// A exp(-1 / (k L)^2 - (k l)^2) |cos(wave, wind)|^2 / k^4.
TEST(WaveFieldTest, ThePhillipsSpectrumFollowsTheWindAndSuppressesBothEnds) {
    constexpr float kTwoPi = 6.283184f;
    const struct {
        const char* what;
        float windSpeed, kx, kz;
        double expected;
    } cases[] = {
        // k = 2 pi along the wind: E = exp(-2.3e-6 - 0.0010754) = 0.998923, k^4 = 1558.545.
        {"one wave a tile along the wind", 32.0f, 0.0f, kTwoPi, 0.038456},
        // Across the wind the directional factor is cos^2 of a right angle.
        {"across the wind", 32.0f, kTwoPi, 0.0f, 0.0},
        // At 45 degrees: half the directional factor, k^4 = 6234.18, E = 0.997850.
        {"diagonal", 32.0f, kTwoPi, kTwoPi, 0.00480184},
        // Against the wind as with it.
        {"against the wind", 32.0f, 0.0f, -kTwoPi, 0.038456},
        // 32 waves a tile: k l = 1.04938, so the small-wave term keeps exp(-1.10119) = 0.332479.
        {"shortest waves", 32.0f, 0.0f, 32.0f * kTwoPi, 1.22065e-8},
        // A wind of 2: L = 0.40775, k L = 2.56198, so the long-wave term keeps exp(-0.152354).
        {"light wind", 2.0f, 0.0f, kTwoPi, 0.0330571},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cRefPtr<cWaveField> field;
        field.Attach(new cWaveField);
        field->SetWind(1.570796f, c.windSpeed);
        EXPECT_NEAR(field->Phillips(c.kx, c.kz), c.expected, c.expected * 2e-5 + 1e-12);
    }
}

// Deep water: a wave of length lambda runs at c = sqrt(g lambda / (2 pi)), so its part of the sea
// repeats after lambda / c and turns over after half of that. Each of the wave vector's two parts
// turns at that rate, h0(k) one way and conj(h0(-k)) the other: a quarter period on, the sum is
// i h0(k) - i conj(h0(-k)).
TEST(WaveFieldTest, DispersionGivesDeepWaterPhaseSpeeds) {
    const struct {
        const char* what;
        int n, m;
        double period; // lambda / c, worked by hand
    } cases[] = {
        {"one wave a tile, c = 1.249524 tiles/s", 0, 1, 0.8003048},
        {"four waves a tile, c = 0.624762 tiles/s", 0, 4, 0.4001524},
        {"five waves a tile on the diagonal (3, 4), c = 0.558804 tiles/s", 3, 4, 0.3579072},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cRefPtr<cWaveField> field;
        field.Attach(new cWaveField);
        const auto at = [&](double t) {
            field->AdvanceSpectrum(static_cast<float>(t));
            return Mode(field->Heights(), c.n, c.m);
        };
        const double t0 = 0.37;
        const std::complex<double> start = at(t0);
        ASSERT_GT(std::abs(start), 1e-4);
        EXPECT_LT(std::abs(at(t0 + c.period / 2) + start), 2e-3 * std::abs(start)) << "half a period turns it over";
        EXPECT_LT(std::abs(at(t0 + c.period) - start), 2e-3 * std::abs(start)) << "a period brings it back";
        const std::complex<double> i(0.0, 1.0);
        const std::complex<double> quarter = i * H0(*field, c.n, c.m) - i * std::conj(H0(*field, -c.n, -c.m));
        EXPECT_LT(std::abs(at(c.period / 4) - quarter), 2e-3 * std::abs(quarter));
    }
}

// Slopes and horizontal displacements of each wave vector at t = 0, where its height part is
// h = h0(k) + conj(h0(-k)): slopes i kx h - kz h (the gradient of the height), displacements
// -i ux h + uz h with (ux, uz) = k / |k| (x in the real part, z in the imaginary part).
TEST(WaveFieldTest, SlopesAndDisplacementsFollowTheWaveVector) {
    cRefPtr<cWaveField> field;
    field.Attach(new cWaveField);
    field->AdvanceSpectrum(0.0f);
    const std::complex<double> i(0.0, 1.0);
    constexpr double kTwoPi = 6.283184;
    const struct {
        int n, m;
        std::complex<double> slope, shift; // factors of h worked by hand
    } cases[] = {
        {1, 1, i * kTwoPi - kTwoPi, 0.7071068 - 0.7071068 * i},
        {0, 2, -2.0 * kTwoPi, 1.0},
        {-1, 2, -i * kTwoPi - 2.0 * kTwoPi, 0.8944272 + 0.4472136 * i},
        {3, -4, 3.0 * i * kTwoPi + 4.0 * kTwoPi, -0.8 - 0.6 * i},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << ", " << c.m);
        const std::complex<double> h = H0(*field, c.n, c.m) + std::conj(H0(*field, -c.n, -c.m));
        ASSERT_GT(std::abs(h), 1e-6);
        const std::complex<double> slope(field->Slopes()[((c.m + kN) % kN) * kN + (c.n + kN) % kN]);
        EXPECT_LT(std::abs(slope - c.slope * h), 1e-5 * std::abs(c.slope * h));
        EXPECT_LT(std::abs(Mode(field->Displacement(), c.n, c.m) - c.shift * h), 2e-3 * std::abs(h));
    }
}

} // namespace
