#pragma once
// Collects the diagnostic log's lines while the object lives.
#include "core/DebugLog.h"

#include <string>
#include <vector>

class cDebugLogCapture {
public:
    cDebugLogCapture() {
        Lines().clear();
        SetDebugLogSink([](const char* line) { Lines().push_back(line); });
    }
    ~cDebugLogCapture() { SetDebugLogSink(nullptr); }
    cDebugLogCapture(const cDebugLogCapture&) = delete;
    cDebugLogCapture& operator=(const cDebugLogCapture&) = delete;

    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    bool Has(const std::string& line) const {
        for (const std::string& l : Lines())
            if (l == line) return true;
        return false;
    }
    void Clear() { Lines().clear(); }
};
