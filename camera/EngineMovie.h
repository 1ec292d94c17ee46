#pragma once
// Minimal: it finds its ".ema" file and walks its phases (loaded, playing, end, failed); reading
// the file's tracks, the cameras and objects it drives and its captions are not there yet, so a
// started movie reaches its end phase at its first advance and creates no objects.
//
// An in-engine cut-scene of a mission, played from the scene's ".ema" file.
#include "core/String.h"

#include <cstdint>

class EngineMovie {
public:
    enum : int32_t {
        kStateNone = 0,
        kStateLoaded = 1,
        kStatePlaying = 2,
        kStateStopped = 3,
        kStateEnd = 4,
        kStateFailed = 5,
    };

    EngineMovie() = default;
    virtual ~EngineMovie() = default;
    EngineMovie(const EngineMovie&) = delete;
    EngineMovie& operator=(const EngineMovie&) = delete;

    // Loaded when the file system finds the file, else failed.
    void Load(const cString& path);
    void Start();
    void Advance(float dt);
    void Stop();
    // Tells the objects of the movie to end and enters the end phase.
    void End();
    int32_t State() const { return state; }
    float Time() const { return time; }
    const cString& Path() const { return path; }

private:
    cString path;
    int32_t state = kStateNone;
    float time = 0.0f;
};
