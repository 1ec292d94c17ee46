#pragma once
// "sub_attack": a submarine's torpedo attack in two tasks. "approach" dives to the attack depth
// and closes in; "fire" (inside the firing range) works the range band, points the fore or aft
// tubes and fires. Once a second the command switches between them by the distance.
#include "ai/ship/NavigatorCommand.h"
#include "ai/ship/SubFireTask.h"

#include <string>

class MSubmarine;
class SEntity;

class SubAttackCommand : public NavigatorCommand {
public:
    static constexpr float kSwitchPeriod = 1.0f;
    static constexpr int32_t kApproachDepth = 2;
    static constexpr int32_t kDeepest = 3;

    explicit SubAttackCommand(NavigatorCore& core);
    ~SubAttackCommand() override;

    void OnEnter() override {}
    void Update(float dt) override;
    void DrawDebugText(int32_t x, int32_t y) override;
    const UnitOrderType* GetOrderType() const override;
    bool KeepsSubmerged() const override { return true; }
    int32_t GetDecisionSteps() const override { return 5; }

    bool InFire() const { return inFire; }
    const char* TaskName() const { return inFire ? "fire" : "approach"; }
    // The debug line as DrawDebugText prints it.
    std::string DebugText() const;

    // The distance to the target less the two half lengths (the target's only for a ship); never
    // below 0; 0 without a target.
    float TargetGap() const;
    // Depth level 3 when the submarine may go to its deepest level, else 2.
    static int32_t DeepLevel(bool allowMaxDepth) { return allowMaxDepth ? kDeepest : kApproachDepth; }
    // The firing depth: 1 for a boat that attacks from periscope depth (mode not 2 with its flag),
    // else 1 against a submarine and 0 against anything else.
    static int32_t FiringLevel(int32_t attackMode, bool periscopeFlag, bool targetIsSubmarine);

    // A boat counts as up at the surface at depth level 1 (its band counts as surfaced) or higher
    // than 4 m under the water.
    static constexpr float kShallowHeight = -4.0f;
    static bool IsSurfacedOrShallow(int32_t depthLevel, float height) {
        return depthLevel == 1 || height > kShallowHeight;
    }
    // Up there, and less than 2 m below its periscope depth's height.
    static bool IsNearPeriscopeDepth(int32_t depthLevel, float height, float periscopeHeight) {
        return IsSurfacedOrShallow(depthLevel, height) && height > periscopeHeight - 2.0f;
    }
    // The attack mode a surface attack wish leaves: 1 when it holds (near periscope depth with a
    // target that is no submarine), else 0; a mode of 2 (the command's own) stays.
    static int32_t SurfaceAttackMode(int32_t attackMode, bool wanted, bool nearPeriscopeDepth, bool surfaceTarget) {
        if (attackMode == 2) return attackMode;
        return wanted && nearPeriscopeDepth && surfaceTarget ? 1 : 0;
    }
    bool IsNearPeriscopeDepth() const;
    bool IsSurfacedOrShallow() const;
    // Applies SurfaceAttackMode to the boat with the planner's target.
    void SetSurfaceAttack(bool wanted);

    float switchCountdown = 0.0f;
    float approachGap = 0.0f;
    SubFireTask fire;

private:
    MSubmarine* Submarine() const;
    void SwitchTask(bool toFire);
    void Approach();
    void Fire(float t);
    SubFireTask::View MakeView() const;
    float TorpedoRange() const;
    float DistanceToTarget() const;

    bool inFire = false;
};
