#include "environment/ocean/WaveField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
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

} // namespace
