#pragma once
// A random camera shake of a cut-scene: five keys of random offsets at random spacing that slide
// along with the clock, blended linearly. A shake lasts from its start until the next shake of its
// list starts, fading in over half a second and out over half a second after its end.
#include "core/math/Vector3.h"

#include <array>
#include <cstdint>
#include <vector>

class EngineMovieShake {
public:
    static constexpr int32_t kKeyCount = 5;
    // Random numbers come from this stream.
    static constexpr int32_t kRandomStream = 1;
    // An amplitude whose squared length is below this is silent.
    static constexpr float kSilentAmplitude = 0.1f;
    static constexpr float kOpenEnd = 1000000.0f;

    struct Key {
        cVector3 offset;
        float time = 0.0f;
    };

    void Init(float startTime, const cVector3& amplitude, float keySpacing);
    // The offset at t (seconds on the cut-scene clock).
    cVector3 Evaluate(float t);
    // Draws the keys anew around the start (key 0 at 0, keys 1 to 4 forward).
    void RefillKeys();

    float StartTime = 0.0f;
    float EndTime = kOpenEnd;
    float KeySpacing = 0.0f;
    bool Silent = true;
    cVector3 Amplitude;
    std::array<Key, kKeyCount> Keys{};

private:
    cVector3 RandomOffset() const;
    void DrawForward(int32_t from);
    void DrawBackward(int32_t from);
};

// A list of shakes in the order of their starts.
using EngineMovieShakes = std::vector<EngineMovieShake>;

class EngineMovieShakeList {
public:
    // Adds a shake unless one alike is there (start and spacing within 0.1, amplitudes within a
    // squared 0.1); a shake appended at the end ends the one that was last. A start that is not a
    // number adds nothing.
    static void Add(EngineMovieShakes& list, float startTime, const cVector3& amplitude, float keySpacing);
    // The weighted sum of the shakes that have started by t.
    static cVector3 Sum(EngineMovieShakes& list, float t);
};
