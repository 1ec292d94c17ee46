#include "world/DebugDrawCallbacks.h"

#include <algorithm>

std::mutex& cDebugDrawCallbacks::Lock() {
    static std::mutex lock;
    return lock;
}

std::vector<cDebugDrawCallbacks::sEntry>& cDebugDrawCallbacks::Entries() {
    static std::vector<sEntry> entries;
    return entries;
}

void cDebugDrawCallbacks::Add(Callback callback, void* context) {
    if (!callback) return;
    std::lock_guard<std::mutex> hold(Lock());
    std::vector<sEntry>& entries = Entries();
    const sEntry entry{callback, context};
    if (std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(entry);
}

void cDebugDrawCallbacks::Remove(Callback callback, void* context) {
    std::lock_guard<std::mutex> hold(Lock());
    std::vector<sEntry>& entries = Entries();
    entries.erase(std::remove(entries.begin(), entries.end(), sEntry{callback, context}), entries.end());
}

void cDebugDrawCallbacks::RunAll() {
    std::vector<sEntry> pass;
    {
        std::lock_guard<std::mutex> hold(Lock());
        pass = Entries();
    }
    for (const sEntry& entry : pass)
        entry.callback(entry.context);
}

int32_t cDebugDrawCallbacks::Count() {
    std::lock_guard<std::mutex> hold(Lock());
    return static_cast<int32_t>(Entries().size());
}
