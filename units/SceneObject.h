#pragma once
// Minimal: lacks the owner, the model (the kinds make their own visuals), the clip jitter and the
// visibility test, the fake-fire effect, Hide and Show.
//
// The entity base of every decorative object built from a scene-object class (animated props,
// buoys, clouds, debris): it takes its class's name when it activates and then makes its model.
#include "world/entity/Entity.h"

class MSceneObjectClass;

class MSceneObject : public SEntity {
public:
    static constexpr int32_t kTypeCode = 55;

    explicit MSceneObject(MSceneObjectClass* classRecord);

    // Every decorative object answers to 55 besides its own kind's code.
    bool IsType(int32_t code) const override { return code == kTypeCode || SEntity::IsType(code); }

    // The second initialisation phase: the entity's own, then the class's name, then the model.
    void Activate() override;
    // Builds the visual of the kind; the base has none.
    virtual void CreateModel() {}

    MSceneObjectClass* ClassRecord() const { return classRecord; }

protected:
    MSceneObjectClass* classRecord;
};
