#pragma once
// Whether a line of the captured diagnostic log holds a text.
#include "support/DebugLogCapture.h"

#include <mutex>
#include <string>

inline bool Logged(const std::string& text) {
    std::lock_guard hold(cDebugLogCapture::Lock());
    for (const std::string& line : cDebugLogCapture::Lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}
