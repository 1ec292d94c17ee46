#pragma once
// The process's rain controller: applies a scene's weather preset (the rain, the camera's fog and
// the clouds' wind switch), advances the rain every in-game frame and drops it when the scene
// ends.
#include "environment/sky/Rain.h"

class cCamera;
class cScene;
class cSky;
struct EnvironmentSettings;

class cRainController {
public:
    cRainController() = default;
    ~cRainController();
    cRainController(const cRainController&) = delete;
    cRainController& operator=(const cRainController&) = delete;

    // Drops the rain left from before; builds one in the scene when the preset rains; gives the
    // camera's fog the preset's values and the sky's clouds its wind switch (each when present).
    void ApplyWeather(const EnvironmentSettings& preset, cScene* scene, cCamera* camera, cSky* sky);
    // The frame's rain step around the camera (nothing without rain or camera).
    void UpdateRain(float frameTime, cCamera* camera);
    // Takes the rain out of its scene and forgets it.
    void DropRain();

    const sRainParams& Params() const { return params; }
    cRain* Rain() const { return rain; }

private:
    sRainParams params;
    cRain* rain = nullptr;
};

cRainController& GetRainController();
