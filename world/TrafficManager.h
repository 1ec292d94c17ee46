#pragma once
// Minimal: it runs the traffic globals' file when the file exists and counts its time; the traffic
// groups, their paths and figures, the deck items and the ambient debris items are not there yet.
//
// The ambient traffic of a scene (the game's manager slot 11).
#include <cstdint>

class cScriptContext;

class TrafficManager {
public:
    static constexpr const char* kGlobalsFile = "Scripts\\datatables\\TrafficGlobals.lua";

    TrafficManager() = default;
    virtual ~TrafficManager() = default;
    TrafficManager(const TrafficManager&) = delete;
    TrafficManager& operator=(const TrafficManager&) = delete;

    // Runs the globals' file in the context; a missing file is no error (nothing is read).
    void Load(cScriptContext& context);
    void Update(float dt) { time += dt; }
    bool Loaded() const { return loaded; }

private:
    float time = 0.0f;
    bool loaded = false;
};
