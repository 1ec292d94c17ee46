#pragma once
// The list of live particle systems, created by the application's Init and deleted by its Deinit.
// Once per in-game frame it decides which systems the camera (or the reflection camera) sees and
// builds their vertices for it, one job per system on the worker pool. Once a second it writes the
// number of systems and particles to the debug log.
#include "core/RecursiveLock.h"
#include "core/RegisteredSingleton.h"

#include <cstdint>
#include <vector>

class QkParticleSystem;
class cCamera;
class cParticleListener;
struct sParticleCameraView;

class cParticleManager : public cRegisteredSingleton<cParticleManager> {
public:
    cParticleManager() = default;
    // The systems belong to their effects; none is destroyed here.
    ~cParticleManager() override = default;

    // Called by a system when it is made and when it is destroyed; removal moves the last entry into
    // the freed place.
    void AddSystem(QkParticleSystem* system);
    bool RemoveSystem(QkParticleSystem* system);

    // The frame's visibility and vertex build for the camera and the second (reflection) camera,
    // which may be null or the same.
    void Update(cCamera* camera, cCamera* second);
    // The same for a camera already taken apart; underwater systems count as hidden unless
    // cameraUnderWater.
    void Update(const sParticleCameraView& view, bool cameraUnderWater);
    // Adds the frame time; each time a second has passed, logs "cParticleManager: <n> systems, <m>
    // particles" and, while the listParticles switch is on, one line per particle type in the
    // order first met: "  <type>: <n> particles, oldest <p>%".
    void TickLog(float frameTime);
    // Every live particle of every system, in list order, to the listener.
    void ListParticles(cParticleListener& listener) const;

    int32_t SystemCount() const { return static_cast<int32_t>(systems.size()); }
    QkParticleSystem* System(int32_t i) const { return systems[static_cast<size_t>(i)]; }
    int32_t LiveParticles() const;
    uint32_t FrameCounter() const { return frameCounter; }
    void SetWorldValue(float value) { worldValue = value; }
    float GetWorldValue() const { return worldValue; }
    // Serialises the locking of particle vertex buffers.
    cRecursiveLock& Lock() { return lock; }

private:
    // One vertex job per visible system on the worker pool.
    void BuildVertices(const sParticleCameraView& view);

    std::vector<QkParticleSystem*> systems;
    uint32_t frameCounter = 0;
    float worldValue = 1.0f;
    float logClock = 0.0f;
    cRecursiveLock lock;
};
