#pragma once
// Minimal: counts the sections begun and ended and the frames closed; it lacks the timers, the
// colour words and the 20-frame history.
//
// The frame profiler: numbered timing sections that the application frame and the game open and
// close once per frame.
#include "core/Singleton.h"

#include <cstdint>

class cProfiler : public cSingleton<cProfiler> {
public:
    // The application frame's section.
    static constexpr int32_t PERF_APP_UPDATE = 0;

    cProfiler() = default;
    ~cProfiler() override = default;

    void BeginSection(int32_t section);
    void EndSection(int32_t section);
    void EndFrame();

    int32_t OpenSections() const { return openSections; }
    uint32_t FramesEnded() const { return framesEnded; }

private:
    int32_t openSections = 0;
    uint32_t framesEnded = 0;
};

cProfiler* GetProfiler();
