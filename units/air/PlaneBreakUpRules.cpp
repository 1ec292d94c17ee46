#include "units/air/PlaneBreakUpRules.h"

#include "script/ScriptValue.h"

namespace {

void ReadPair(const cScriptValue& globals, const char* key, float (&out)[2]) {
    const cScriptValue list = globals.Field(key);
    for (int32_t i = 0; i < 2; ++i) {
        const cScriptValue element = list.Index(i + 1);
        out[i] = element.IsNumber() ? element.ToFloat() : 0.0f;
    }
}

} // namespace

PlaneBreakUpRules& GetPlaneBreakUpRules() {
    static PlaneBreakUpRules rules;
    return rules;
}

void LoadPlaneBreakUpRules(const cScriptValue& globals) {
    PlaneBreakUpRules& rules = GetPlaneBreakUpRules();
    ReadPair(globals, "ExplosionExplosionDelay", rules.explosionExplosionDelay);
    ReadPair(globals, "DeadEngineFireDelay", rules.deadEngineFireDelay);
    ReadPair(globals, "MaxExplosionNum", rules.maxExplosionNum);
}

bool SpawnFallingPlanePart(const FallingPlanePartSpawn& spawn) {
    if (!spawn.node) return false;
    fallingPlanePartSpawns.fetch_add(1);
    return true;
}
