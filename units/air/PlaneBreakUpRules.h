#pragma once
// Minimal: only the scalar pairs the plane reads (the delays and the explosion crowd limit) and a
// count of the falling parts spawned; no piece classes, weights, bursts or emitters yet.
//
// The rules by which destroyed planes break up: one process-wide record filled from the global
// script values.
#include "core/math/Vector3.h"

#include <atomic>
#include <cstdint>

class cScriptValue;
class c3dNode;
class SEntity;

struct PlaneBreakUpRules {
    // {min, max} of a delayed explosion's delay.
    float explosionExplosionDelay[2] = {0.0f, 0.0f};
    // {min, max} of a killed plane's engine-fire delay.
    float deadEngineFireDelay[2] = {0.0f, 0.0f};
    // {low, high} break-ups under way; no plane explodes while more than low are.
    float maxExplosionNum[2] = {0.0f, 0.0f};
};

// The record; zeros until LoadPlaneBreakUpRules ran.
PlaneBreakUpRules& GetPlaneBreakUpRules();
// Reads "ExplosionExplosionDelay", "DeadEngineFireDelay" and "MaxExplosionNum" (elements 1 and 2 of
// each, as floats) from the globals table; absent values give 0.
void LoadPlaneBreakUpRules(const cScriptValue& globals);

// The number of plane break-ups under way (the emitters that still run).
inline std::atomic<int32_t> activePlaneDebrisCount{0};

// A falling part of a plane, as the plane hands it over.
struct FallingPlanePartSpawn {
    c3dNode* node = nullptr;
    cVector3 velocity;
    cVector3 spinAxis;
    float spin = 0.0f;
    SEntity* source = nullptr;
    float timeToLive = 0.0f;
};

// Records the spawn (the parts do not fly yet); true when a node was given.
bool SpawnFallingPlanePart(const FallingPlanePartSpawn& spawn);
// The spawns recorded so far.
inline std::atomic<int32_t> fallingPlanePartSpawns{0};
