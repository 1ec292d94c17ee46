#pragma once
// The "moveto" order flown: the squadron leader flies to the target (an entity or a point) at
// the squadron's travel altitude while its wingmen keep formation; once the leader has closed in
// it circles the target and tells the squadron's order queue that the order has arrived. A
// "attackmove" order for which the squadron finds no attack to run is flown the same way
// (AttackMoveCmd), and saved as a plain "moveto".
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotBotCmdFactory.h"
#include "units/air/bot/PilotSteeringHelper.h"

#include <array>
#include <memory>

class BotState;
class MoveTarget;
struct OrderTarget;
class PilotFollowState;
struct sPilotTuning;

// The height a squadron leader cruises at to its point when no script chose one: torpedo,
// depth-charge and bomb carriers fly their attack table's "CruisingAlt" (plus 0.6 x
// "TravelAltRandom", since a random part up to that is flown below it) when the table says they
// move at it; everything else flies the small or large planes' travel altitude.
float TravelCruisingAltitude(const sPilotTuning& tuning, bool torpedoes, bool depthCharges, bool bombs,
                             bool largePlane);
float TravelCruisingAltitude(const MPlane& plane);
// The leader's choice of its squadron's travel altitude as a command starts (see
// TravelCruisingAltitude): nothing while a script holds it, and a height a script gave is kept.
void SetTravelAltitude(MPlaneSquadron& squadron, const MPlane& plane);

class MoveToCmd : public PilotBotCmd {
public:
    static constexpr int32_t kTypeId = 7;
    static constexpr int32_t kKindMovement = 3;
    // The states by their saved index.
    static constexpr int32_t kStateMove = 0;
    static constexpr int32_t kStateFollow = 1;
    static constexpr int32_t kStateCircle = 2;
    static constexpr float kUpdateInterval = 0.5f;
    static constexpr float kChoiceInterval = 1.0f;
    static const PilotBotCmdFactory factory;

    // Flies to the order target's entity, or to its point when it names none.
    MoveToCmd(MPilotBot* bot, OrderTarget& target);
    MoveToCmd(MPilotBot* bot, const MoveTarget& target);
    MoveToCmd(MPilotBot* bot, cPropertyVisitor& reader);
    ~MoveToCmd() override;

    const char* GetClassName() const override { return "MoveTo"; }
    const char* GetName() const override { return "moveto"; }
    int32_t GetKind() const override { return kKindMovement; }
    UnitOrderType* GetOrderType() const override;
    int32_t MatchesOrder() const override;
    bool GetTargetPosition(cVector3& out) const override;
    float GetFormationReadiness() const override;
    // A new follow distance and random height part; the leader chooses the travel altitude.
    void OnActivate() override;
    const PilotBotCmdFactory* GetFactory() const override { return &factory; }
    // The base's values, "altOffset", "closingComplete", "_updateTrgPosTimer" {"freq", "time"},
    // "closingTime", "targetpos", "targetentity", then "state" (the current state's index).
    void Save(cPropertySink& writer) const override;
    bool IsLoadedSound() const override;
    // The target refresh and arrival test, the state choice once a second, the current state.
    void Update(float dt) override;
    // Leaves the altitude separation with the state.
    void LeaveState() override;

    // The leader closed in (for good).
    bool ClosingComplete() const { return closingComplete; }
    float ClosingTime() const { return closingTime; }
    float HorizontalDistance() const { return horizontalDistance; }
    SEntity* TargetEntity() const;
    // The index of the current state, -1 when none.
    int32_t StateIndex() const;
    const char* GetStateName() const override;
    // Re-reads the target's position and the travel height.
    void UpdateTargetPosition();
    // The speed the leader wants before waiting for its wingmen: the squadron's travel speed, or
    // the target's own when the leader has caught up with a target that moves.
    float GetCruiseSpeed() const;
    float AltOffset() const { return altOffset; }
    const cVector3& TargetPosition() const { return targetPosition; }

    // The plane's steering: the states fly through it.
    PilotSteeringHelper steering;

protected:
    MoveToCmd(MPilotBot* bot, int32_t typeId, const MoveTarget& target);

private:
    class TargetMoveState;
    class TargetCircleState;

    void BuildStates();
    void ChooseState();
    void StepController(float dt);

    float altOffset = 0.0f;
    std::unique_ptr<cClearingEntityLink> targetLink;
    cVector3 targetPosition;
    float updateInterval = kUpdateInterval;
    float updateTime = 0.0f;
    bool closingComplete = false;
    float closingTime = 0.0f;
    float horizontalDistance = 0.0f;
    float followDistance = 50.0f;
    float orderRange = 0.0f;
    float choiceTimer = 0.0f;
    std::array<std::unique_ptr<BotState>, 3> states;
    PilotFollowState* follow = nullptr;
};

// The "attackmove" order flown as a move: the same command under the other order.
class AttackMoveCmd : public MoveToCmd {
public:
    AttackMoveCmd(MPilotBot* bot, OrderTarget& target);
    UnitOrderType* GetOrderType() const override;
};
