#pragma once
// Shafts of sunlight that hang from the wave surface and fade in and out at random places around
// the point where the light line through the camera meets the water; seen only below y = 0.
#include "core/RefCounted.h"
#include "core/math/Vector3.h"
#include "core/random/RandomGenerator.h"
#include "environment/ocean/BeamRecord.h"
#include "render/EnvironmentSettings.h"

#include <cstdint>
#include <vector>

class c3dObject;
class cCamera;
class cD3DVertexBuffer;
class cOceanSurface;
class cScene;

class cUnderwaterBeams {
public:
    // One vertex of "beam.mvfm": position, u, v, alpha and the packed colour.
    struct sVertex {
        float x, y, z;
        float u, v;
        float alpha;
        uint32_t colour;
    };
    static_assert(sizeof(sVertex) == 28);

    cUnderwaterBeams(cScene* mainScene, cOceanSurface* ocean);
    ~cUnderwaterBeams();
    cUnderwaterBeams(const cUnderwaterBeams&) = delete;
    cUnderwaterBeams& operator=(const cUnderwaterBeams&) = delete;

    // Makes the records and, with a renderer, the object (nothing when the count is 0).
    void Init();
    // Once per frame with the game's accumulated time.
    void Update(cCamera* camera, float t);
    // The record and vertex step with an explicit camera position and light direction; returns
    // false when the beams are hidden or no update can be made this frame.
    bool Step(const cVector3& cameraPosition, const cVector3& lightDirection, float t);

    const std::vector<cBeamRecord>& Records() const { return records; }
    const std::vector<sVertex>& Vertices() const { return vertices; }
    bool IsVisible() const { return visible; }

    WaterParticleSettings settings;
    float previousTime = -1.0f;
    float currentTime = -1.0f;

private:
    int32_t Count() const { return settings.count > 0 ? settings.count : 0; }
    float NextUnit() { return RandomUIntToUnit(random.NextUInt()); }
    void WriteVertices(const cVector3& entry, const cVector3& down);

    cRefPtr<cScene> scene;
    cOceanSurface* ocean = nullptr; // the environment's, which outlives the beams
    cRefPtr<c3dObject> object;
    cRefPtr<cD3DVertexBuffer> buffer;
    std::vector<cBeamRecord> records;
    std::vector<sVertex> vertices;
    float fadeIn = 0.0f, fadeOut = 0.0f, invFadeIn = 0.0f, invFadeOut = 0.0f;
    // The beams' own draws: they are made only while the drawing camera is under the water, so the
    // world's stream must not see them (each player's camera is elsewhere).
    cRandomGenerator random;
    bool visible = false;
};
