#pragma once
// A scene entity (92) that starts a fresh effect at its place every "Period" seconds (1 without
// it), the first after "Delay" seconds (at once without it), counted in whole world steps. Each
// effect plays out by itself where it started; it does not move with the entity.
#include "world/update/PriorityList.h"
#include "core/RefCounted.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "world/entity/GameEntity.h"

class PeriodicEffect : public SGameEntity {
public:
    static constexpr int32_t kTypeCode = 92;

    PeriodicEffect();
    ~PeriodicEffect() override;

    const char* GetClassName() const override { return "Entity"; }
    cPriorityList* GetUpdateCallback() override { return &stepNode; }
    // Reads "Effect", "Period" and "Delay" from the scene properties.
    void Activate() override;
    // The world step: counts the timer down; at 0 or below starts an effect and begins the next
    // period (the time below 0 is not carried over).
    void Step(float dt);

    cEffectDef* Definition() const { return definition.Get(); }
    // The last effect started, or null.
    cEffect* Last() const { return last.Get(); }

    float period = 1.0f;
    float timer = 0.0f;
    // Effects started so far.
    int32_t started = 0;

private:
    // The entity's own component host: the world calls its step once per world step.
    class cStepNode : public cPriorityList {
    public:
        explicit cStepNode(PeriodicEffect* owner) : cPriorityList(owner, 0), owner(owner) {}
        void Advance(float dt) override { owner->Step(dt); }

    private:
        PeriodicEffect* owner;
    };

    cRefPtr<cEffectDef> definition;
    cRefPtr<cEffect> last;
    cStepNode stepNode;
};
