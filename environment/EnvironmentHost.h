#pragma once
// What the environment's effects and weather need of the running world: the world's scene, where new
// effect nodes go; its camera, which decides whether an effect is near enough to start; the viewer,
// whose shake the weather sets; the thunder effect that lightning strikes start; and the world's
// time, which moves the rain. The world
// registers itself while it exists (the environment never names the world's classes).
class c3dNode;
class cEffectDef;
class cScene;

// A camera whose shake the weather drives.
class cShakeViewer {
public:
    virtual ~cShakeViewer() = default;
    virtual const char* GetViewModeName() const = 0;
    virtual void SetShakeWave(float amplitudeX, float amplitudeY, float amplitudeZ, float frequencyX, float frequencyY,
                              float frequencyZ) = 0;
};

class cEnvironmentHost {
public:
    virtual ~cEnvironmentHost() = default;
    virtual cScene* WorldScene() const = 0;
    virtual c3dNode* WorldCamera() const = 0;
    virtual cShakeViewer* Viewer() const = 0;
    virtual cEffectDef* ThunderEffect() const = 0;
    // The simulated time of the world, in seconds.
    virtual float WorldTime() const = 0;

    // The registered host, or null without a world.
    static cEnvironmentHost* Current();
    static void SetCurrent(cEnvironmentHost* host);
};
