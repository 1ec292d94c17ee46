#pragma once
// The named profiling brackets that scripts open and close (PerfTimingStart, PerfTimingEnd): a
// bracket's timer exists while its nesting depth is above 0. Nothing is measured or reported yet.
#include "core/Singleton.h"
#include "core/String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class cPerfTimings : public cSingleton<cPerfTimings> {
public:
    struct Timer {};

    // At depth 0 a new timer is made; the depth then rises by one.
    void Start(const cString& name);
    // The depth falls by one; the timer goes when it was 1. Unbalanced ends drive the depth below
    // 0, and a start makes no timer again until it is back at 0.
    void End(const cString& name);

    int32_t Depth(const cString& name) const;
    bool HasTimer(const cString& name) const;

private:
    std::map<std::string, std::unique_ptr<Timer>> timers;
    std::map<std::string, int32_t> depths;
};

// The brackets, made on first use.
cPerfTimings* GetPerfTimings();
