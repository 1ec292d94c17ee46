#pragma once
// A wreck (type 59) left by a destroyed unit or placed by the scene file. It burns (fire and
// smoke), then only smokes, then lies there without effects, and finally goes; each stage lasts a
// time drawn from its class. A wreck made at run time starts at the stage its class's chances
// pick, a scene wreck at the stage of its properties ("Fire", "Smoke", and "Duration", which 0
// or less makes endless), a restored wreck where it was saved.
#include "units/SceneObject.h"

class cEffect;
class MWreckClass;

class MWreck : public MSceneObject {
public:
    static constexpr int32_t kTypeCode = 59;
    static constexpr int32_t kRemains = 0;
    static constexpr int32_t kSmoking = 1;
    static constexpr int32_t kBurning = 2;

    explicit MWreck(MWreckClass* wreckClass);
    // Stops the running effects; they end by themselves.
    ~MWreck() override;

    bool IsType(int32_t code) const override { return code == kTypeCode || MSceneObject::IsType(code); }
    // The scene object's activation, then the stage and time by how the wreck was made, the place
    // on the ground and the stage's effects.
    void Activate() override;
    // The entity's fields, then "wreckclass" and the table "_wreck" with "state" and "timeLeft".
    void Save(cPropertySink& sink) const override;
    void UpdateFrame(float frameTime) override { Step(frameTime); }

    // Counts the stage's time down; when it runs out the wreck moves down one stage (whatever the
    // overshoot), stopping the effects of the stage it leaves, or is removed after its remains.
    void Step(float dt);
    // Under a landscape: the ground's height and normal at the wreck's place.
    void PlaceOnGround();

    int32_t Stage() const { return stage; }
    float TimeLeft() const { return timeLeft; }
    cEffect* FireEffect() const { return fireEffect; }
    cEffect* SmokeEffect() const { return smokeEffect; }
    MWreckClass* WreckClass() const { return wreckClass; }

private:
    void ChooseRunTimeStage();
    void StartEffects();
    void DropEffects();
    void LogStage() const;

    MWreckClass* wreckClass;
    cEffect* fireEffect = nullptr;
    cEffect* smokeEffect = nullptr;
    int32_t stage = 0;
    float timeLeft = 0.0f;
};
