#include "world/entity/ScriptEntity.h"

SScriptEntity::SScriptEntity(int32_t wantedId) : SGameEntity(false, wantedId) {
    SetTypeCode(EntityType::kScriptEntity);
}
