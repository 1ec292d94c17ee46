#include "environment/ocean/WaveField.h"

#include "core/SanitizerBuild.h"
#include "core/random/RandomGenerator.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

constexpr int32_t kN = cWaveField::kSize;
constexpr float kInvSqrt2 = 0.70710678f;

// Wave-vector index of the transform order: negative frequencies in the upper half.
size_t GridIndex(int32_t m, int32_t n) {
    return static_cast<size_t>(((m + kN) % kN) * kN + ((n + kN) % kN));
}
// Index of the centred tables (omega, 1/k): m, n in -32..31.
size_t CentredIndex(int32_t m, int32_t n) {
    return static_cast<size_t>((m + kN / 2) * kN + (n + kN / 2));
}
size_t SpectrumIndex(int32_t m, int32_t n) {
    return static_cast<size_t>((m + kN / 2) * cWaveField::kSpectrumSize + (n + kN / 2));
}

int32_t ClampIndex(int32_t i) {
    return std::clamp(i, 0, kN - 1);
}

} // namespace

cWaveField::cWaveField()
    : h0(static_cast<size_t>(kSpectrumSize * kSpectrumSize)), heights(static_cast<size_t>(kN * kN)),
      displacement(static_cast<size_t>(kN * kN)), slopes(static_cast<size_t>(kN * kN)),
      omega(static_cast<size_t>(kN * kN)), invK(static_cast<size_t>(kN * kN)) {
    SetParameters(1.570796f, 32.0f, 60.0f, 2.0f, 0.02f, 5e-5f);
}

void cWaveField::SetParameters(float windAngle, float speed, float amp, float exponent, float chop, float smallFactor) {
    windDirX = std::cos(windAngle);
    windDirZ = std::sin(windAngle);
    windSpeed = speed;
    amplitude = amp;
    dirExponent = exponent;
    choppiness = chop;
    smallWaveFactor = smallFactor;
    ComputeSpectrum();
}

void cWaveField::SetWind(float windAngle, float speed) {
    windDirX = std::cos(windAngle);
    windDirZ = std::sin(windAngle);
    windSpeed = speed;
    ComputeSpectrum();
}

void cWaveField::SetAmplitude(float amp, float chop) {
    amplitude = amp;
    choppiness = chop;
    ComputeSpectrum();
}

float cWaveField::Phillips(float kx, float kz) const {
    float k = std::sqrt(kx * kx + kz * kz);
    if (k < kMinK) k = kMinK;
    const float kL = k * largestWave;
    const float kl = k * smallestWave;
    const float e = std::exp(-1.0f / (kL * kL) - kl * kl);
    const float d = (kx / k) * windDirX + (kz / k) * windDirZ;
    const float directional = d == 0.0f ? 0.0f : std::exp2(dirExponent * std::log2(std::fabs(d)));
    const float k2 = k * k;
    return amplitude * e * directional / (k2 * k2);
}

void cWaveField::ComputeSpectrum() {
    largestWave = windSpeed * windSpeed / kGravity;
    smallestWave = largestWave * smallWaveFactor;
    // A generator of its own, so the same parameters always give the same sea.
    cRandomGenerator random;
    random.Seed(4357);
    for (int32_t m = -kN / 2; m <= kN / 2; ++m)
        for (int32_t n = -kN / 2; n <= kN / 2; ++n) {
            const float g1 = random.Gaussian(0.0f, 1.0f);
            const float g2 = random.Gaussian(0.0f, 1.0f);
            const float e =
                std::sqrt(Phillips(static_cast<float>(n) * kTwoPi, static_cast<float>(m) * kTwoPi)) * kInvSqrt2;
            h0[SpectrumIndex(m, n)] = Complex(e * g2, e * g1);
        }
    for (int32_t m = -kN / 2; m < kN / 2; ++m)
        for (int32_t n = -kN / 2; n < kN / 2; ++n) {
            const float kx = static_cast<float>(n) * kTwoPi;
            const float kz = static_cast<float>(m) * kTwoPi;
            const float k = std::max(std::sqrt(kx * kx + kz * kz), kMinK);
            invK[CentredIndex(m, n)] = 1.0f / k;
            omega[CentredIndex(m, n)] = std::sqrt(k * kGravity);
        }
    OnGridsChanged();
}

void cWaveField::Update(float t) {
    OnUpdateStart();
    AdvanceSpectrum(t);
    if (owner) owner->BuildWaveLevels();
    OnGridsChanged();
}

void cWaveField::AdvanceSpectrum(float t) {
    if (!updateEnabled) return;
    for (int32_t m = -kN / 2; m < kN / 2; ++m) {
        const float kz = static_cast<float>(m) * kTwoPi;
        for (int32_t n = -kN / 2; n < kN / 2; ++n) {
            const float kx = static_cast<float>(n) * kTwoPi;
            const size_t centred = CentredIndex(m, n);
            const float a = omega[centred] * t;
            const float c = std::cos(a);
            const float s = std::sin(a);
            const Complex h0k = h0[SpectrumIndex(m, n)];
            const Complex h0mk = h0[SpectrumIndex(-m, -n)];
            const float re = h0k.real(), im = h0k.imag();
            const float re2 = h0mk.real(), im2 = h0mk.imag();
            // h0(k) e^(ia) + conj(h0(-k)) e^(-ia)
            const Complex h((re + re2) * c - (im + im2) * s, (im - im2) * c + (re - re2) * s);
            const size_t e = GridIndex(m, n);
            heights[e] = h;
            slopes[e] = Complex(-kx * h.imag() - kz * h.real(), kx * h.real() - kz * h.imag());
            const float ux = kx * invK[centred];
            const float uz = kz * invK[centred];
            displacement[e] = Complex(ux * h.imag() + uz * h.real(), uz * h.imag() - ux * h.real());
        }
    }
    Transform2D(-1, heights);
    Transform2D(-1, displacement);
    for (size_t i = 0; i < nodeHeights.size(); ++i)
        nodeHeights[i] = -heights[i].real();
}

void cWaveField::Transform1D(int32_t direction, float* re, float* im) {
    // Bit reversal of the input order.
    int32_t j = 0;
    for (int32_t i = 0; i < kN - 1; ++i) {
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
        int32_t k = kN >> 1;
        while (k <= j) {
            j -= k;
            k >>= 1;
        }
        j += k;
    }
    // Six butterfly stages; the twiddle of each stage is the square root of the one before.
    float c1 = -1.0f;
    float c2 = 0.0f;
    int32_t l2 = 1;
    for (int32_t stage = 0; stage < 6; ++stage) {
        const int32_t l1 = l2;
        l2 <<= 1;
        float u1 = 1.0f;
        float u2 = 0.0f;
        for (int32_t jj = 0; jj < l1; ++jj) {
            for (int32_t i = jj; i < kN; i += l2) {
                const int32_t i1 = i + l1;
                const float t1 = u1 * re[i1] - u2 * im[i1];
                const float t2 = u1 * im[i1] + u2 * re[i1];
                re[i1] = re[i] - t1;
                im[i1] = im[i] - t2;
                re[i] += t1;
                im[i] += t2;
            }
            const float z = u1 * c1 - u2 * c2;
            u2 = u1 * c2 + u2 * c1;
            u1 = z;
        }
        c2 = static_cast<float>(-direction) * std::sqrt(1.0f - c1) * kInvSqrt2;
        c1 = std::sqrt(1.0f + c1) * kInvSqrt2;
    }
    if (direction == 1)
        for (int32_t i = 0; i < kN; ++i) {
            re[i] /= static_cast<float>(kN);
            im[i] /= static_cast<float>(kN);
        }
}

namespace {

// The twiddles of Transform1D's six stages, made by the same recurrence so that the planar passes
// below do exactly the arithmetic of the one-dimensional transform. Stage s holds 1 << s values
// from offset (1 << s) - 1.
struct sTwiddles {
    float re[kN - 1];
    float im[kN - 1];
};

sTwiddles MakeTwiddles(int32_t direction) {
    sTwiddles table{};
    float c1 = -1.0f;
    float c2 = 0.0f;
    for (int32_t stage = 0, l1 = 1; stage < 6; ++stage, l1 <<= 1) {
        float u1 = 1.0f;
        float u2 = 0.0f;
        for (int32_t jj = 0; jj < l1; ++jj) {
            table.re[l1 - 1 + jj] = u1;
            table.im[l1 - 1 + jj] = u2;
            const float z = u1 * c1 - u2 * c2;
            u2 = u1 * c2 + u2 * c1;
            u1 = z;
        }
        c2 = static_cast<float>(-direction) * std::sqrt(1.0f - c1) * kInvSqrt2;
        c1 = std::sqrt(1.0f + c1) * kInvSqrt2;
    }
    return table;
}

const sTwiddles& Twiddles(int32_t direction) {
    static const sTwiddles inverse = MakeTwiddles(-1);
    static const sTwiddles forward = MakeTwiddles(1);
    return direction == 1 ? forward : inverse;
}

constexpr std::array<uint8_t, kN> MakeBitReversal() {
    std::array<uint8_t, kN> order{};
    for (int32_t i = 0; i < kN; ++i) {
        int32_t reversed = 0;
        for (int32_t bit = 0; bit < 6; ++bit)
            reversed |= ((i >> bit) & 1) << (5 - bit);
        order[static_cast<size_t>(i)] = static_cast<uint8_t>(reversed);
    }
    return order;
}
constexpr std::array<uint8_t, kN> kBitReversal = MakeBitReversal();

// 64 transforms side by side on planar data: element i of lane l is at [i * 64 + l], already in
// bit-reversed order. The lanes run over contiguous memory, so the compiler vectorises them.
// Built twice: with AVX where the processor has it (the same operations, eight lanes at once;
// no fused multiply-adds, so the results stay those of Transform1D), and for the baseline. Under
// ThreadSanitizer only the baseline: the loader runs the clones' resolver before the sanitizer's
// runtime is up, and the instrumented resolver crashes the program at start.
#if defined(VARDECK_THREAD_SANITIZER)
#define VARDECK_AVX_CLONES
#else
#define VARDECK_AVX_CLONES __attribute__((target_clones("avx", "default")))
#endif
VARDECK_AVX_CLONES void PlanarStages(int32_t direction, float* __restrict re, float* __restrict im) {
    const sTwiddles& twiddles = Twiddles(direction);
    for (int32_t l1 = 1; l1 < kN; l1 <<= 1) {
        const int32_t l2 = l1 << 1;
        // The first twiddle of every stage is 1: a plain sum and difference.
        for (int32_t i = 0; i < kN; i += l2) {
            float* __restrict ar = re + i * kN;
            float* __restrict ai = im + i * kN;
            float* __restrict br = re + (i + l1) * kN;
            float* __restrict bi = im + (i + l1) * kN;
            for (int32_t lane = 0; lane < kN; ++lane) {
                const float t1 = br[lane];
                const float t2 = bi[lane];
                br[lane] = ar[lane] - t1;
                bi[lane] = ai[lane] - t2;
                ar[lane] += t1;
                ai[lane] += t2;
            }
        }
        for (int32_t jj = 1; jj < l1; ++jj) {
            const float u1 = twiddles.re[l1 - 1 + jj];
            const float u2 = twiddles.im[l1 - 1 + jj];
            for (int32_t i = jj; i < kN; i += l2) {
                float* __restrict ar = re + i * kN;
                float* __restrict ai = im + i * kN;
                float* __restrict br = re + (i + l1) * kN;
                float* __restrict bi = im + (i + l1) * kN;
                for (int32_t lane = 0; lane < kN; ++lane) {
                    const float t1 = u1 * br[lane] - u2 * bi[lane];
                    const float t2 = u1 * bi[lane] + u2 * br[lane];
                    br[lane] = ar[lane] - t1;
                    bi[lane] = ai[lane] - t2;
                    ar[lane] += t1;
                    ai[lane] += t2;
                }
            }
        }
    }
    if (direction == 1)
        for (int32_t i = 0; i < kN * kN; ++i) {
            re[i] /= static_cast<float>(kN);
            im[i] /= static_cast<float>(kN);
        }
}

// The data moves between the transforms: 4 x 4 blocks, with SSE where the compiler has it.

// Planar copies of the grid, transposed: element (row, c) goes to [reversed(c) * 64 + row].
void LoadRowsTransposed(const cWaveField::Complex* in, float* re, float* im) {
#if defined(__SSE2__)
    for (int32_t row = 0; row < kN; row += 4)
        for (int32_t c = 0; c < kN; c += 4) {
            __m128 real[4], imag[4];
            for (int32_t k = 0; k < 4; ++k) {
                const auto* pair = reinterpret_cast<const float*>(in + (row + k) * kN + c);
                const __m128 low = _mm_loadu_ps(pair), high = _mm_loadu_ps(pair + 4);
                real[k] = _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
                imag[k] = _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1));
            }
            _MM_TRANSPOSE4_PS(real[0], real[1], real[2], real[3]);
            _MM_TRANSPOSE4_PS(imag[0], imag[1], imag[2], imag[3]);
            for (int32_t k = 0; k < 4; ++k) {
                const size_t to = static_cast<size_t>(kBitReversal[static_cast<size_t>(c + k)] * kN + row);
                _mm_store_ps(re + to, real[k]);
                _mm_store_ps(im + to, imag[k]);
            }
        }
#else
    for (int32_t row = 0; row < kN; ++row)
        for (int32_t c = 0; c < kN; ++c) {
            const size_t to = static_cast<size_t>(kBitReversal[static_cast<size_t>(c)] * kN + row);
            re[to] = in[row * kN + c].real();
            im[to] = in[row * kN + c].imag();
        }
#endif
}

// to[reversed(r) * 64 + c] = from[c * 64 + r].
void TransposeReversed(const float* from, float* to) {
#if defined(__SSE2__)
    for (int32_t c = 0; c < kN; c += 4)
        for (int32_t r = 0; r < kN; r += 4) {
            __m128 block[4];
            for (int32_t k = 0; k < 4; ++k)
                block[k] = _mm_load_ps(from + (c + k) * kN + r);
            _MM_TRANSPOSE4_PS(block[0], block[1], block[2], block[3]);
            for (int32_t k = 0; k < 4; ++k)
                _mm_store_ps(to + kBitReversal[static_cast<size_t>(r + k)] * kN + c, block[k]);
        }
#else
    for (int32_t c = 0; c < kN; ++c)
        for (int32_t r = 0; r < kN; ++r)
            to[kBitReversal[static_cast<size_t>(r)] * kN + c] = from[c * kN + r];
#endif
}

void StoreInterleaved(const float* re, const float* im, cWaveField::Complex* out) {
#if defined(__SSE2__)
    auto* pairs = reinterpret_cast<float*>(out);
    for (int32_t i = 0; i < kN * kN; i += 4) {
        const __m128 real = _mm_load_ps(re + i), imag = _mm_load_ps(im + i);
        _mm_storeu_ps(pairs + 2 * i, _mm_unpacklo_ps(real, imag));
        _mm_storeu_ps(pairs + 2 * i + 4, _mm_unpackhi_ps(real, imag));
    }
#else
    for (int32_t i = 0; i < kN * kN; ++i)
        out[i] = cWaveField::Complex(re[i], im[i]);
#endif
}

} // namespace

// Rows, then columns, each as 64 side-by-side transforms on planar copies: the rows loaded
// transposed (a row's elements become the lanes' index), the columns after a second transpose;
// both moves put the elements in bit-reversed order on the way.
void cWaveField::Transform2D(int32_t direction, std::vector<Complex>& grid) {
    alignas(64) float rowsRe[kN * kN];
    alignas(64) float rowsIm[kN * kN];
    alignas(64) float columnsRe[kN * kN];
    alignas(64) float columnsIm[kN * kN];
    LoadRowsTransposed(grid.data(), rowsRe, rowsIm);
    PlanarStages(direction, rowsRe, rowsIm);
    TransposeReversed(rowsRe, columnsRe);
    TransposeReversed(rowsIm, columnsIm);
    PlanarStages(direction, columnsRe, columnsIm);
    StoreInterleaved(columnsRe, columnsIm, grid.data());
}

float cWaveField::SampleHeight(float u, float v) const {
    if (!std::isfinite(u) || !std::isfinite(v)) return 0.0f;
    const float fx = u * 63.0f;
    const float fz = v * 63.0f;
    const float floorX = std::floor(fx);
    const float floorZ = std::floor(fz);
    // Clamp in floating point first: the float-to-integer conversion of a value out of range is
    // undefined.
    const int32_t i = ClampIndex(static_cast<int32_t>(std::clamp(floorX, 0.0f, 63.0f)));
    const int32_t j = ClampIndex(static_cast<int32_t>(std::clamp(floorZ, 0.0f, 63.0f)));
    const int32_t i1 = ClampIndex((i + 1) % kN);
    const int32_t j1 = ClampIndex((j + 1) % kN);
    const float a = fx - floorX;
    const float b = fz - floorZ;
    const float h00 = NodeHeight(i, j), h10 = NodeHeight(i1, j);
    const float h01 = NodeHeight(i, j1), h11 = NodeHeight(i1, j1);
    const float top = h00 + (h10 - h00) * a;
    const float bottom = h01 + (h11 - h01) * a;
    return top + (bottom - top) * b;
}

float cWaveField::SampleSlope(float u, float v, bool imaginary) const {
    if (!std::isfinite(u) || !std::isfinite(v)) return 0.0f;
    const float fx = std::clamp(u * 64.0f, -1e6f, 1e6f);
    const float fz = std::clamp(v * 64.0f, -1e6f, 1e6f);
    const int32_t i = static_cast<int32_t>(fx);
    const int32_t j = static_cast<int32_t>(fz);
    const float a = fx - static_cast<float>(i);
    const float b = fz - static_cast<float>(j);
    const int32_t i0 = ((i % kN) + kN) % kN, j0 = ((j % kN) + kN) % kN;
    const int32_t i1 = (i0 + 1) % kN, j1 = (j0 + 1) % kN;
    auto at = [&](int32_t c, int32_t r) {
        const Complex& value = slopes[static_cast<size_t>(r * kN + c)];
        return imaginary ? value.imag() : value.real();
    };
    const float top = at(i0, j0) + (at(i1, j0) - at(i0, j0)) * a;
    const float bottom = at(i0, j1) + (at(i1, j1) - at(i0, j1)) * a;
    return top + (bottom - top) * b;
}

float cWaveField::SampleSlopeX(float u, float v) const {
    return SampleSlope(u, v, false);
}

float cWaveField::SampleSlopeZ(float u, float v) const {
    return SampleSlope(u, v, true);
}
