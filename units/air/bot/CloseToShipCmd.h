#pragma once
// The "closetoship" order flown: the leader flies to the ship, its wingmen keep formation, and
// every plane within 1500 m of the ship circles there at the squadron's attack altitude for the
// rest of the command. Once the squadron is told to make its attack run, each circling plane lets
// its ordnance go when it faces the ship or is within 450 m of it; two seconds after its drop the
// squadron falls back into formation.
//
// States: "moveto (CloseToShip)", "follow (CloseToShip)", "stayclose (CloseToShip)".
#include "units/air/bot/CloseToShipController.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotBotCmdFactory.h"

#include <array>
#include <memory>

class BotState;
class PilotFollowState;
class PilotMoveToState;

class CloseToShipCmd : public PilotBotCmd {
public:
    static constexpr int32_t kStateMoveTo = 0;
    static constexpr int32_t kStateFollow = 1;
    static constexpr int32_t kStayClose = 2;
    static constexpr float kStayCloseRange = 1500.0f;
    // Closer than this, or within kReleaseAngle of facing the ship, a plane with the drop order
    // releases.
    static constexpr float kReleaseRange = 450.0f;
    static constexpr float kReleaseAngle = 1.0471976f;
    // The squadron's attack modes the drop reads and sets.
    static constexpr int32_t kKeepFormation = 0;
    static constexpr int32_t kAttackRun = 2;
    static const PilotBotCmdFactory factory;

    CloseToShipCmd(MPilotBot* bot, SEntity* ship);
    CloseToShipCmd(MPilotBot* bot, cPropertyVisitor& reader);
    ~CloseToShipCmd() override;

    const char* GetClassName() const override { return "CloseToShip"; }
    const char* GetName() const override { return "closetoship"; }
    int32_t GetKind() const override { return 3; }
    UnitOrderType* GetOrderType() const override;
    int32_t MatchesOrder() const override;
    bool GetTargetPosition(cVector3& out) const override;
    float GetFormationReadiness() const override;
    int32_t GetBayDoorRequest() const override;
    // The leader sets the squadron's travel and attack altitudes to the ship approach's own unless
    // a script chose them.
    void OnActivate() override;
    const PilotBotCmdFactory* GetFactory() const override { return &factory; }
    // The base's values, the controller's, "stateIndex", "dropStarted".
    void Save(cPropertySink& writer) const override;
    bool IsLoadedSound() const override;
    const char* GetStateName() const override;
    std::string GetDebugText() const override;
    // The altitudes, the drop, the state choice and the current state.
    void Update(float dt) override;

    int32_t StateIndex() const { return IndexOfCurrentState(states); }
    CloseToShipController controller;
    // Runs once the drop is made; at its end the squadron keeps formation again. -1 when idle.
    float dropStarted = -1.0f;

private:
    class StayCloseState;

    void BuildStates();
    void Enter(int32_t index);
    void ChooseState();

    std::array<std::unique_ptr<BotState>, 3> states;
    PilotMoveToState* moveTo = nullptr;
    PilotFollowState* follow = nullptr;
};
