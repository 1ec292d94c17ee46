#include "units/air/PlaneBreakUpRules.h"

#include "script/ScriptValue.h"
#include "units/debris/PlaneDebrisEmitter.h"
#include "units/debris/PlanePartClass.h"
#include "units/debris/SeededRandom.h"
#include "world/GameWorld.h"
#include "units/traffic/TrafficManager.h"

namespace {

void ReadPair(const cScriptValue& globals, const char* key, float (&out)[2]) {
    const cScriptValue list = globals.Field(key);
    for (int32_t i = 0; i < 2; ++i) {
        const cScriptValue element = list.Index(i + 1);
        out[i] = element.IsNumber() ? element.ToFloat() : 0.0f;
    }
}

float Element(const cScriptValue& list, int32_t n) {
    const cScriptValue element = list.Index(n);
    return element.IsNumber() ? element.ToFloat() : 0.0f;
}

// Truncated toward zero; numbers beyond 32 bits are held at the limits.
int32_t IntElement(const cScriptValue& list, int32_t n) {
    const cScriptValue element = list.Index(n);
    return element.IsNumber() ? element.ToInt() : 0;
}

void ReadPair(const cScriptValue& globals, const char* key, int32_t (&out)[2]) {
    const cScriptValue list = globals.Field(key);
    out[0] = IntElement(list, 1);
    out[1] = IntElement(list, 2);
}

void ReadClasses(const cScriptValue& globals, PlaneBreakUpRules& rules) {
    const cScriptValue weights = globals.Field("PlanePartClassWeights");
    if (weights.IsTable()) {
        cScriptValue key, value;
        for (bool more = weights.First(key, value); more; more = weights.Next(key, value)) {
            cString name;
            key.ToStringOr(name, "");
            rules.classes.push_back(MPlanePartClass::Get(name));
            rules.weightsSmall.push_back(Element(value, 1));
            rules.weightsLarge.push_back(Element(value, 2));
            rules.weightsSingle.push_back(Element(value, 3));
        }
    }
    const cScriptValue maxima = globals.Field("PlanePartClassMaxNum");
    if (maxima.IsTable()) {
        cScriptValue key, value;
        for (bool more = maxima.First(key, value); more; more = maxima.Next(key, value)) {
            rules.maxSmall.push_back(IntElement(value, 1));
            rules.maxLarge.push_back(IntElement(value, 2));
        }
    }
    NormalizeWeights(rules.weightsSmall);
    NormalizeWeights(rules.weightsLarge);
    NormalizeWeights(rules.weightsSingle);
}

} // namespace

PlaneBreakUpRules& GetPlaneBreakUpRules() {
    static PlaneBreakUpRules rules;
    return rules;
}

int32_t PlaneBreakUpRules::MaxPieces(size_t index, bool large) const {
    const std::vector<int32_t>& maxima = large ? maxLarge : maxSmall;
    return index < maxima.size() ? maxima[index] : -1;
}

void PlaneBreakUpRules::ClearLists() {
    classes.clear();
    weightsSmall.clear();
    weightsLarge.clear();
    weightsSingle.clear();
    maxSmall.clear();
    maxLarge.clear();
}

void LoadPlaneBreakUpRules(const cScriptValue& globals) {
    PlaneBreakUpRules& rules = GetPlaneBreakUpRules();
    rules.ClearLists();
    ReadClasses(globals, rules);
    ReadPair(globals, "SmallPlanePartCount", rules.smallPartCount);
    ReadPair(globals, "LargePlanePartCount", rules.largePartCount);
    ReadPair(globals, "PlanePartBornRange", rules.bornRange);
    ReadPair(globals, "ExplosionChance", rules.explosionChance);
    ReadPair(globals, "ExplosionChanceDistRange", rules.explosionChanceDistRange);
    ReadPair(globals, "ExplosionChanceDistMul", rules.explosionChanceDistMul);
    ReadPair(globals, "ExplosionExplosionDelay", rules.explosionExplosionDelay);
    ReadPair(globals, "DeadEngineFireDelay", rules.deadEngineFireDelay);
    ReadPair(globals, "MaxExplosionNum", rules.maxExplosionNum);
    ReadPair(globals, "SinglePartBornTime", rules.singlePartBornTime);
}

bool SpawnFallingPlanePart(const FallingPlanePartSpawn& spawn) {
    if (!spawn.node) return false;
    TrafficManager* traffic = GetTrafficManager();
    if (spawn.source && traffic) CreatePlaneDebris(*traffic, spawn.source);
    return true;
}
