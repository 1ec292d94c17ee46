#pragma once
// The world set-up's binding of the water's texture sources: the shared caustics source takes the
// scene's caustics animation, strength and tint, the three shore-wave sources their animations
// "ShoreWaves0" to "ShoreWaves2"; the shader parameter table maps each source name to its
// animation. Every material whose sampler names one of these sources shows its frames.
struct EnvironmentSettings;

// Without a scene (null): "CausticsDayLight" at strength 0.3 with the tint (0.4, 0.4, 0.1, 1).
// Each call reloads the animations, so a mission with other caustics shows its own.
void BindWaterTextureSources(const EnvironmentSettings* environment);
