#pragma once
// A decorative soldier figure (type 58) of a soldier class. The traffic, landing troops and
// paratroopers choose its animation through PlayAnim; every frame the figure advances it, by the
// ground it covered when the class lists a loop length for the animation, else by the clock.
// Without any loop length in its class the figure stays in its rest pose.
#include "core/math/Vector3.h"
#include "units/SceneObject.h"

class MSoldierClass;

class MSoldier : public MSceneObject {
public:
    static constexpr int32_t kTypeCode = 58;

    explicit MSoldier(MSoldierClass* soldierClass);

    bool IsType(int32_t code) const override { return code == kTypeCode || MSceneObject::IsType(code); }
    // The scene object's activation with the animation state reset, then the tuning's shadow clip
    // distance on the model.
    void Activate() override;
    // The animation, then the model's matrix and opacity.
    void UpdateFrame(float frameTime) override {
        AdvanceAnimation(frameTime);
        UpdateModel();
    }

    // Plays the model's animation group of the name. A request for the animation already playing
    // without force only changes whether it loops; a name the model lacks is ignored.
    void PlayAnim(const cString& name, bool loop, bool force);
    // PlayAnim for a group already looked up: its index and length.
    void PlayGroup(const cString& name, int32_t index, float length, bool loop, bool force);
    // Advances the animation by the distance moved since the last step divided by the loop length,
    // or by frameTime when the animation has none; a looping animation wraps, another one stops
    // 0.001 before its end. An animation of length 0 stays at time 0.
    void AdvanceAnimation(float frameTime);

    int32_t CurrentAnim() const { return currentAnim; }
    float AnimTime() const { return animTime; }
    bool Looping() const { return looping; }

private:
    cVector3 LocalPosition() const;
    void Pose(int32_t group, float time);

    MSoldierClass* soldierClass;
    bool hasLoopLengths = false;
    int32_t currentAnim = -1;
    float animLength = 0.0f;
    float loopLength = 0.0f;
    cVector3 lastPosition;
    float animTime = 0.0f;
    bool looping = false;
};
