#include "ai/spawn/SpawnClearance.h"

void SpawnClearance::Read(const cScriptValue& table) {
    if (table.IsNil()) return;
    const auto take = [&table](const char* key, float& field) {
        const cScriptValue value = table.Field(key);
        if (!value.IsNil()) field = value.ToFloat();
    };
    take("ownHorizontal", ownHorizontal);
    take("enemyHorizontal", enemyHorizontal);
    take("ownVertical", ownVertical);
    take("enemyVertical", enemyVertical);
    take("formationHorizontal", formationHorizontal);
    UpdateSquares();
}
