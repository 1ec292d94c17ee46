#pragma once
// The developer switches that reach the particles, read every frame by the particle systems (also
// from the worker batches that update and draw them): while freezeParticles is set no particle
// moves, a system counts as finished and the effects start no new particle systems; while
// hideParticles is set no particle system is drawn; while listParticles is set the manager's
// once-a-second log line is followed by a tally of the live particles by type. All start off; only
// listParticles is set in the game (the command-line word "listparticles"); the bounding-volume
// switch is the scene's (scene/DebugFlags.h).
#include "core/Singleton.h"

#include <atomic>

class cParticleDebugSwitches : public cSingleton<cParticleDebugSwitches> {
public:
    std::atomic<bool> freezeParticles{false};
    std::atomic<bool> hideParticles{false};
    std::atomic<bool> listParticles{false};
};

// The switches, made (and registered with the singleton registry) on the first request.
cParticleDebugSwitches* GetParticleDebugSwitches();
