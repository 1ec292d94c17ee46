#pragma once
// The "retreat" order flown: the plane heads for the nearest border zone of its party, enters it
// and flies on outwards through it until the order changes. The leader flies; its wingmen keep
// formation until one of them leads. Not saved.
//
// States: "moveto (retreat)", "enterzone (retreat)", "leave (retreat)", "follow (retreat)".
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/RetreatContext.h"

#include <array>
#include <memory>

class BotState;
class PilotFollowState;

class RetreatCmd : public PilotBotCmd {
public:
    static constexpr int32_t kTypeId = 9;
    static constexpr int32_t kKindRetreat = 3;
    static constexpr int32_t kStateMoveTo = 0;
    static constexpr int32_t kStateEnterZone = 1;
    static constexpr int32_t kStateLeave = 2;
    static constexpr int32_t kStateFollow = 3;
    static constexpr float kSelectInterval = 1.0f;

    explicit RetreatCmd(MPilotBot* bot);
    ~RetreatCmd() override;

    const char* GetClassName() const override { return "retreat"; }
    const char* GetName() const override { return "retreat"; }
    int32_t GetKind() const override { return kKindRetreat; }
    UnitOrderType* GetOrderType() const override;
    int32_t MatchesOrder() const override;
    // The exit point on the ground.
    bool GetTargetPosition(cVector3& out) const override;
    float GetFormationReadiness() const override;
    std::string GetDebugText() const override;
    const char* GetStateName() const override;
    // The zone refresh, the state choice once a second and the current state.
    void Update(float dt) override;

    int32_t StateIndex() const { return IndexOfCurrentState(states); }
    // The choice of the state now.
    void SelectState();
    RetreatContext context;

private:
    class MoveState;
    class EnterState;
    class LeaveState;

    float selectTimer = 0.0f;
    std::array<std::unique_ptr<BotState>, 4> states;
    MoveState* move = nullptr;
    PilotFollowState* follow = nullptr;
};
