#pragma once
// An animated prop (type 62) of an "AnimClass" class: it loops its model's animation group 0 for
// ever, each prop from a random phase so that props of one class do not move in step.
#include "units/SceneObject.h"

class MAnimClass;

class SAnimObject : public MSceneObject {
public:
    static constexpr int32_t kTypeCode = 62;

    explicit SAnimObject(MAnimClass* animClass);

    bool IsType(int32_t code) const override { return code == kTypeCode || MSceneObject::IsType(code); }
    // The base phase, then the loop over the length of the model's group 0.
    void Activate() override;
    // Advances the phase by the frame's game time (0 while paused), then the base step.
    void UpdateFrame(float frameTime) override;

    // Starts the loop of that length at a random phase in [0, length]; a length of 0 (a model
    // without group 0) keeps the phase at 0.
    void StartLoop(float length);
    float Length() const { return length; }
    float Phase() const { return phase; }

private:
    float length = 0.0f;
    float phase = 0.0f;
};
