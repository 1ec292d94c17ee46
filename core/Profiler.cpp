#include "core/Profiler.h"

void cProfiler::BeginSection(int32_t) {
    ++openSections;
}

void cProfiler::EndSection(int32_t) {
    if (openSections > 0) --openSections;
}

void cProfiler::EndFrame() {
    ++framesEnded;
}

cProfiler* GetProfiler() {
    return cProfiler::GetOrCreate();
}
