#pragma once
// The moving sea on the CPU: a 64 x 64 statistical wave field. An initial spectrum of random wave
// amplitudes is drawn once from a wind-shaped Phillips spectrum (always from the same seed, so the
// same parameters give the same sea), advanced in time with the deep-water dispersion relation and
// turned into a periodic grid of heights and horizontal displacements by inverse FFTs. One tile is
// 1 x 1 in the field's own units; the ocean surface maps it onto its layer scale in the world.
//
// The ocean surface owns the field (reference counted) and advances it once per drawn frame; the
// water-height queries read the height grid without a lock, which is safe because the world step
// that makes them never overlaps the frame's update.
#include "core/RefCounted.h"

#include <array>
#include <complex>
#include <cstdint>
#include <vector>

class cWaveFieldOwner;

class cWaveField : public cRefCounted {
public:
    static constexpr int32_t kSize = 64;
    static constexpr int32_t kSpectrumSize = kSize + 1;
    static constexpr float kTwoPi = 6.283184f;
    static constexpr float kMinK = 1e-8f;
    static constexpr float kGravity = 9.81f;

    using Complex = std::complex<float>;

    // Zero grids, then the default parameters (wind angle 1.570796, speed 32, amplitude 60,
    // exponent 2, choppiness 0.02, small-wave factor 5e-5) and their spectrum.
    cWaveField();
    ~cWaveField() override = default;

    // Each setter stores its values and recomputes the initial spectrum.
    void SetParameters(float windAngle, float windSpeed, float amplitude, float dirExponent, float choppiness,
                       float smallWaveFactor);
    void SetWind(float windAngle, float windSpeed);
    void SetAmplitude(float amplitude, float choppiness);

    // The field at time t (seconds of the field's own clock): advances the spectrum, transforms it
    // and lets the owner copy the grids out.
    virtual void Update(float t);
    // Hooks of derived fields; the ocean and the field call them at fixed points of the frame.
    virtual void OnFrameEnd(float t) {} // the ocean, at the end of its frame with its scaled time
    virtual void OnGridsChanged() {}    // after every update and every spectrum computation
    virtual void OnUpdateStart() {}     // at the start of every update
    virtual void OnAfterUpdate() {}     // the ocean, right after the update
    virtual void OnUnused() {}

    // The spectrum at time t, transformed into the height and displacement grids. Does nothing
    // while the developer switch "OceanUpdate" is off.
    void AdvanceSpectrum(float t);

    // Bilinear height at tile coordinates u, v in [0, 1): the tile spans 63 grid intervals, and
    // the node height is minus the stored real part. Coordinates that are not finite read 0.
    float SampleHeight(float u, float v) const;
    // Bilinear samples of the slope spectrum's real (x) and imaginary (z) parts; a tile spans 64
    // intervals here and the values are not negated.
    float SampleSlopeX(float u, float v) const;
    float SampleSlopeZ(float u, float v) const;

    // SampleHeight for u, v in [0, 1], which the water-height queries always pass: the same
    // result without the checks, inline.
    float SampleTileHeight(float u, float v) const {
        const float fx = u * 63.0f;
        const float fz = v * 63.0f;
        // Not negative: truncation is the floor.
        const int32_t i = static_cast<int32_t>(fx);
        const int32_t j = static_cast<int32_t>(fz);
        const float a = fx - static_cast<float>(i);
        const float b = fz - static_cast<float>(j);
        const int32_t i1 = (i + 1) & (kSize - 1);
        const float* row0 = &nodeHeights[static_cast<size_t>(j * kSize)];
        const float* row1 = &nodeHeights[static_cast<size_t>(((j + 1) & (kSize - 1)) * kSize)];
        const float top = row0[i] + (row0[i1] - row0[i]) * a;
        const float bottom = row1[i] + (row1[i1] - row1[i]) * a;
        return top + (bottom - top) * b;
    }

    // Height of node (column i, row j), both 0..63.
    float NodeHeight(int32_t i, int32_t j) const { return nodeHeights[static_cast<size_t>(j * kSize + i)]; }

    // The owner that copies the grids after each update (not counted); null for none.
    void SetOwner(cWaveFieldOwner* value) { owner = value; }
    cWaveFieldOwner* GetOwner() const { return owner; }

    // The developer switch "OceanUpdate" (on at start).
    static void SetUpdateEnabled(bool on) { updateEnabled = on; }
    static bool IsUpdateEnabled() { return updateEnabled; }

    float Phillips(float kx, float kz) const;

    const std::vector<Complex>& InitialSpectrum() const { return h0; }
    const std::vector<Complex>& Heights() const { return heights; }
    const std::vector<Complex>& Displacement() const { return displacement; }
    const std::vector<Complex>& Slopes() const { return slopes; }
    const std::vector<float>& Omega() const { return omega; }
    const std::vector<float>& InvK() const { return invK; }

    float windDirX = 0.0f;
    float windDirZ = 0.0f;
    float windSpeed = 0.0f;
    float largestWave = 0.0f;
    float smallestWave = 0.0f;
    float amplitude = 0.0f;
    float dirExponent = 0.0f;
    float choppiness = 0.0f;
    float smallWaveFactor = 0.0f;

    // The inverse transforms, exposed for their tests and benchmarks. direction +1 is the forward
    // transform scaled by 1/64, -1 the inverse without scaling.
    static void Transform1D(int32_t direction, float* re, float* im);
    // Every row, then every column, each exactly as Transform1D computes it.
    static void Transform2D(int32_t direction, std::vector<Complex>& grid);

private:
    void ComputeSpectrum();
    float SampleSlope(float u, float v, bool imaginary) const;

    cWaveFieldOwner* owner = nullptr;
    std::vector<Complex> h0;
    std::vector<Complex> heights;
    // The node heights (minus the real parts of heights) as plain floats, for the queries.
    std::array<float, kSize * kSize> nodeHeights{};
    std::vector<Complex> displacement;
    std::vector<Complex> slopes;
    std::vector<float> omega;
    std::vector<float> invK;

    static inline bool updateEnabled = true;
};

// What the field calls back after each update: the ocean surface copies the grids into its
// displacement levels.
class cWaveFieldOwner {
public:
    virtual ~cWaveFieldOwner() = default;
    virtual void BuildWaveLevels() = 0;
};
