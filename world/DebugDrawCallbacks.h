#pragma once
// The game's list of debug draw callbacks: developer tools (the damage inspector and the like)
// add themselves while they exist, and the frame's debug pass runs each once, in the order they
// were added, on the main thread after the scene is drawn.
#include <cstdint>
#include <mutex>
#include <vector>

class cDebugDrawCallbacks {
public:
    using Callback = void (*)(void* context);

    // A callback already listed with the same context is not listed twice.
    static void Add(Callback callback, void* context);
    // Nothing when it is not listed.
    static void Remove(Callback callback, void* context);
    // Runs every listed callback. One that adds or removes callbacks changes the next pass only.
    static void RunAll();
    static int32_t Count();

private:
    struct sEntry {
        Callback callback;
        void* context;
        bool operator==(const sEntry& other) const = default;
    };
    static std::mutex& Lock();
    static std::vector<sEntry>& Entries();
};
