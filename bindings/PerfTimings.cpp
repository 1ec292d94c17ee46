#include "bindings/PerfTimings.h"

void cPerfTimings::Start(const cString& name) {
    int32_t& depth = depths[name.CStr()];
    if (depth == 0) timers[name.CStr()] = std::make_unique<Timer>();
    ++depth;
}

void cPerfTimings::End(const cString& name) {
    int32_t& depth = depths[name.CStr()];
    if (depth == 1) timers[name.CStr()].reset();
    --depth;
}

int32_t cPerfTimings::Depth(const cString& name) const {
    const auto found = depths.find(name.CStr());
    return found == depths.end() ? 0 : found->second;
}

bool cPerfTimings::HasTimer(const cString& name) const {
    const auto found = timers.find(name.CStr());
    return found != timers.end() && found->second;
}

cPerfTimings* GetPerfTimings() {
    return cPerfTimings::GetOrCreate();
}
