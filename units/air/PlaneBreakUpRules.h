#pragma once
// The rules by which destroyed planes break up: one process-wide record filled from the global
// script values when the front end loads. It names the plane-part classes the pieces are drawn
// from with their weights and maxima, how many pieces a small or a large plane sheds and where,
// and how likely a destroyed plane is to explode.
#include "core/math/Vector3.h"

#include <atomic>
#include <cstdint>
#include <vector>

class cScriptValue;
class c3dNode;
class SEntity;
class MPlanePartClass;

struct PlaneBreakUpRules {
    // Parallel by class: the classes in "PlanePartClassWeights" order, their weights for the burst
    // of a small and of a large plane and for single pieces (each list normalised to sum 1), and
    // the most pieces of the class in a small and a large burst ("PlanePartClassMaxNum", paired
    // by order).
    std::vector<MPlanePartClass*> classes;
    std::vector<float> weightsSmall;
    std::vector<float> weightsLarge;
    std::vector<float> weightsSingle;
    std::vector<int32_t> maxSmall;
    std::vector<int32_t> maxLarge;
    // {min, max} pieces of a small and of a large plane's burst.
    int32_t smallPartCount[2] = {0, 0};
    int32_t largePartCount[2] = {0, 0};
    // Radius of the region the pieces appear in: {small, large}.
    float bornRange[2] = {0.0f, 0.0f};
    // Base explosion chance: {local player's, others'}.
    float explosionChance[2] = {0.0f, 0.0f};
    float explosionChanceDistRange[2] = {0.0f, 0.0f};
    float explosionChanceDistMul[2] = {0.0f, 0.0f};
    float singlePartBornTime[2] = {0.0f, 0.0f};
    // {min, max} of a delayed explosion's delay.
    float explosionExplosionDelay[2] = {0.0f, 0.0f};
    // {min, max} of a killed plane's engine-fire delay.
    float deadEngineFireDelay[2] = {0.0f, 0.0f};
    // {low, high} break-ups under way; no plane explodes while more than low are.
    float maxExplosionNum[2] = {0.0f, 0.0f};

    // The most pieces of class index in a small or large burst; -1 (no limit) where the maximum
    // table has fewer entries than there are classes.
    int32_t MaxPieces(size_t index, bool large) const;
    // Empties the six class lists; the scalars keep their values.
    void ClearLists();
};

// The record; zeros until LoadPlaneBreakUpRules ran.
PlaneBreakUpRules& GetPlaneBreakUpRules();
// Refills the record from the globals table: the class lists from "PlanePartClassWeights" (each
// key's class through MPlanePartClass::Get) and "PlanePartClassMaxNum", the weights normalised,
// then the pairs (elements 1 and 2; the part counts truncated to integers). Absent values give 0.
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

// A part broke off the source plane: from now on the plane sheds parts, through its debris emitter
// (made for it in the world's traffic when it has none), until it bursts or goes. True when a node
// was given.
bool SpawnFallingPlanePart(const FallingPlanePartSpawn& spawn);
