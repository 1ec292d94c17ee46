#pragma once
// Minimal: a decorative cloud entity with the visibility of its cloud; its cloud instance, its
// model and the scene-object base of decorations are not built.
//
// A cloud placed in the scene (type code 61), made from a cloud class.
#include "world/entity/Entity.h"

class MCloud : public SEntity {
public:
    static constexpr int32_t kTypeCode = 61;

    MCloud() { SetTypeCode(kTypeCode); }

    // The cloud of the entity, or null when it is none.
    static MCloud* FromEntity(SEntity* entity) {
        return entity && entity->IsType(kTypeCode) ? dynamic_cast<MCloud*>(entity) : nullptr;
    }

    // How much of the cloud shows (1: all).
    float visibility = 1.0f;
};
