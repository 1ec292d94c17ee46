#pragma once
// A scene entity (91) that keeps one effect of the effect library running at its place: the effect
// follows the entity, and once it has run out the next frame starts it again. An entity whose
// effect can't be started (no "Effect", or nothing started) removes itself at its first frame.
#include "core/RefCounted.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "world/entity/GameEntity.h"

class SimpleEffect : public SGameEntity {
public:
    static constexpr int32_t kTypeCode = 91;

    SimpleEffect();
    // Stops the running effect and lets it go.
    ~SimpleEffect() override;

    const char* GetClassName() const override { return "Entity"; }
    // Reads "Effect" (the effect library's id) from the scene properties.
    void Activate() override;
    void UpdateFrame(float frameTime) override;

    cEffectDef* Definition() const { return definition.Get(); }
    cEffect* Running() const { return running.Get(); }

private:
    cRefPtr<cEffectDef> definition;
    cRefPtr<cEffect> running;
};
