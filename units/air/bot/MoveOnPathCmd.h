#pragma once
// The "moveonpath" order flown: the squadron's order queue walks the path and names its current
// point; the leader flies to that point at the squadron's travel speed, at the point's height
// (or, for a path on the water, at the squadron's travel altitude), and the wingmen keep
// formation. Within 3 km of the end of a one-way path the leader takes its flight level there
// (kept apart from other squadrons' ends) at the squadron's travel altitude.
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotBotCmdFactory.h"

#include <array>
#include <memory>

class BotState;
class PilotFollowState;

class MoveOnPathCmd : public PilotBotCmd {
public:
    static constexpr int32_t kTypeId = 6;
    static constexpr int32_t kKindMovement = 3;
    static constexpr int32_t kStatePath = 0;
    static constexpr int32_t kStateFollow = 1;
    static constexpr int32_t kStateCircle = 2;
    static constexpr float kChoiceInterval = 1.0f;
    // Path points lower than this lie on the water: the squadron flies its travel altitude there.
    static constexpr float kWaterPathHeight = 10.0f;
    static const PilotBotCmdFactory factory;

    explicit MoveOnPathCmd(MPilotBot* bot);
    MoveOnPathCmd(MPilotBot* bot, cPropertyVisitor& reader);
    ~MoveOnPathCmd() override;

    const char* GetClassName() const override { return "MoveOnPath"; }
    const char* GetName() const override { return "moveonpath"; }
    int32_t GetKind() const override { return kKindMovement; }
    UnitOrderType* GetOrderType() const override;
    int32_t MatchesOrder() const override;
    bool GetTargetPosition(cVector3& out) const override;
    float GetFormationReadiness() const override;
    void OnActivate() override;
    // Leaves the flight levels and the current state.
    void LeaveState() override;
    const PilotBotCmdFactory* GetFactory() const override { return &factory; }
    // The base's values, "altOffset", "travelAltOffset", then "state" (the current state's index).
    void Save(cPropertySink& writer) const override;
    bool IsLoadedSound() const override;
    // The path point, the state choice once a second, the current state.
    void Update(float dt) override;

    // Takes the current point of the squadron's path order, when it has one.
    void UpdatePathTarget();
    int32_t StateIndex() const;
    const cVector3& TargetPoint() const { return targetPosition; }

private:
    class PathState;
    class PathCircleState;

    void BuildStates();
    void ChooseState();

    float altOffset = 0.0f;
    float travelAltOffset = 50.0f;
    cVector3 targetPosition;
    float choiceTimer = 0.0f;
    std::array<std::unique_ptr<BotState>, 3> states;
    PilotFollowState* follow = nullptr;
};
