#pragma once
// An entity that exists only for scripts: created by the script function CreateScript, it has an
// id, a "thisTable" entry and a think function, but no model, body or unit behaviour.
#include "world/entity/GameEntity.h"

class SScriptEntity : public SGameEntity {
public:
    // An id from the high range (wantedId 0: the first free one); type code 3.
    explicit SScriptEntity(int32_t wantedId = 0);

    bool IsType(int32_t code) const override {
        return code == EntityType::kNull || code == EntityType::kGameEntity || code == EntityType::kScriptEntity ||
               code == type;
    }
};
