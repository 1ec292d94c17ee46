#pragma once
// Collects the diagnostic log's lines while the object lives. Worker threads of the world step
// log too (a unit's hit-point event), so lines are added under a lock.
#include "core/DebugLog.h"

#include <mutex>
#include <string>
#include <vector>

class cDebugLogCapture {
public:
    cDebugLogCapture() {
        Lines().clear();
        SetDebugLogSink([](const char* line) {
            std::lock_guard<std::mutex> hold(Lock());
            Lines().push_back(line);
        });
    }
    ~cDebugLogCapture() { SetDebugLogSink(nullptr); }
    cDebugLogCapture(const cDebugLogCapture&) = delete;
    cDebugLogCapture& operator=(const cDebugLogCapture&) = delete;

    static std::vector<std::string>& Lines() {
        static std::vector<std::string> lines;
        return lines;
    }
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    bool Has(const std::string& line) const {
        for (const std::string& l : Lines())
            if (l == line) return true;
        return false;
    }
    // Whether a line begins with the text; safe while the world step's workers still log.
    static bool HasPrefix(const std::string& prefix) {
        std::lock_guard<std::mutex> hold(Lock());
        for (const std::string& l : Lines())
            if (l.compare(0, prefix.size(), prefix) == 0) return true;
        return false;
    }
    void Clear() { Lines().clear(); }
};
