#include "environment/effects/RainController.h"

#include "environment/sky/CloudSystem.h"
#include "environment/sky/Sky.h"
#include "scene/Camera.h"
#include "scene/FogSettings.h"
#include "render/EnvironmentSettings.h"

#include <algorithm>
#include <cstring>

namespace {

// A channel of 0 to 1 as a byte: times 255, clamped, truncated.
uint32_t ChannelByte(float value) {
    const float scaled = std::clamp(value * 255.0f, 0.0f, 255.0f);
    return scaled == scaled ? static_cast<uint32_t>(scaled) : 0u;
}

} // namespace

cRainController::~cRainController() {
    DropRain();
}

cRainController& GetRainController() {
    static cRainController controller;
    return controller;
}

void cRainController::ApplyWeather(const EnvironmentSettings& preset, cScene* scene, cCamera* camera, cSky* sky) {
    DropRain();
    if (preset.isRain) {
        params.dropCount = static_cast<float>(preset.rainDropNum);
        params.velocity = {preset.rainSpeed[0], preset.rainSpeed[1], preset.rainSpeed[2]};
        // Bytes blue, green, red, alpha: the ARGB word as it lies in memory.
        uint32_t colour = 0;
        std::memcpy(&colour, preset.rainColor, sizeof(colour));
        params.colour = colour;
        params.lengthMin = preset.rainDropLengthMin;
        params.lengthRange = preset.rainDropLengthMax - preset.rainDropLengthMin;
        rain = cRain::Build(params, scene);
        rain->SetEffectNode(camera);
    }
    if (camera) {
        if (cFogSettings* fog = camera->GetFogSettings()) {
            fog->SetDistDensity(preset.linFogDistDensity);
            fog->SetHeightDensity(preset.linFogHeightDensity);
            fog->SetDistStart(preset.linFogDistStart);
            fog->SetDistEnd(preset.linFogDistEnd);
            fog->SetHeightEnd(preset.linFogHeightEnd);
            const float fogColour[4] = {preset.fogColor[0], preset.fogColor[1], preset.fogColor[2], preset.fogColor[3]};
            fog->SetFogColor(fogColour);
            // The camera's own views (the ocean's refraction among them) take the same colour.
            camera->SetFogOverride(ChannelByte(fogColour[3]) << 24 | ChannelByte(fogColour[0]) << 16 |
                                   ChannelByte(fogColour[1]) << 8 | ChannelByte(fogColour[2]));
            for (int32_t i = 0; i < 4; ++i) {
                const auto& c = preset.dirFogColors[static_cast<size_t>(i)];
                const float dir[4] = {c[0], c[1], c[2], c[3]};
                fog->SetDirFogColor(i, dir);
            }
        }
        if (cCloudSystem* clouds = sky ? sky->GetClouds() : nullptr)
            clouds->SetWindAffected(preset.cloudsAffectedByWind ? 1 : 0);
    }
}

void cRainController::UpdateRain(float frameTime, cCamera* camera) {
    if (!rain || !camera) return;
    const cMatrix4& world = camera->WorldMatrix();
    rain->Update(frameTime, world.Translation(), world.Axis(2));
}

void cRainController::DropRain() {
    if (!rain) return;
    // The scene holds the node's first reference; Detach drops it.
    if (rain->GetScene() || rain->GetParent())
        rain->Detach();
    else
        rain->Release();
    rain = nullptr;
}
