#pragma once
// The "land" order flown: each plane of the squadron brings itself down on the air base (a carrier
// deck or an airfield) and parks. The base's landing queue decides who waits, who circles and who
// may land; the command flies the plane to the base (the leader) or in formation (the wingmen),
// round the holding circle or in line behind the leader, down the glide path, onto the strip and
// along it to the parking place. A failed approach goes round and rejoins the holding circle.
//
// States: "moveto (land)", "follow (land)", "land/line", "land/standby", "land/begin",
// "land/final", "land/park", "land/abort" (their saved indices in this order).
#include "units/air/bot/LandController.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/bot/PilotBotCmdFactory.h"
#include "units/air/bot/PilotSteeringHelper.h"

#include <array>
#include <memory>

class BotState;
class MAirBase;
class PilotFollowState;
class PilotMoveToState;

class LandCmd : public PilotBotCmd {
public:
    static constexpr int32_t kTypeId = 3;
    static constexpr int32_t kKindLand = 2;
    static constexpr int32_t kStateMoveTo = 0;
    static constexpr int32_t kStateFollow = 1;
    static constexpr int32_t kStateLine = 2;
    static constexpr int32_t kStateStandby = 3;
    static constexpr int32_t kStateBegin = 4;
    static constexpr int32_t kStateFinal = 5;
    static constexpr int32_t kStatePark = 6;
    static constexpr int32_t kStateAbort = 7;
    static constexpr int32_t kStateCount = 8;
    static const PilotBotCmdFactory factory;

    LandCmd(MPilotBot* bot, MAirBase* base);
    // The base's values, the controller's, "_state_moveTo" and "stateIndex" (one outside the
    // table refuses the load).
    LandCmd(MPilotBot* bot, cPropertyVisitor& reader);
    ~LandCmd() override;

    const char* GetClassName() const override { return "Land"; }
    const char* GetName() const override { return "LAND"; }
    int32_t GetKind() const override { return kKindLand; }
    UnitOrderType* GetOrderType() const override;
    int32_t MatchesOrder() const override;
    bool GetTargetPosition(cVector3& out) const override;
    SEntity* GetTargetEntity() const override { return controller.BaseEntity(); }
    float GetFormationReadiness() const override;
    int32_t GetBayDoorRequest() const override { return 0; }
    // Nothing is released over the strip: the request is used up from the final approach on.
    bool DropOrdnance() override;
    bool AllowsTakeoff() const override;
    // The leader's squadron cruises at the landing's "CruisingAlt" unless a script holds it.
    void OnActivate() override;
    // The squadron's landing ends with the order: a landed leader hands the lead on. The current
    // state is not left.
    void LeaveState() override;
    const PilotBotCmdFactory* GetFactory() const override { return &factory; }
    void Save(cPropertySink& writer) const override;
    // Refused for approach values that are not finite and a queue timer without a positive
    // interval: the plane would steer nowhere or never ask its base again.
    bool IsLoadedSound() const override;
    std::string GetDebugText() const override;
    const char* GetStateName() const override;
    void Update(float dt) override;

    int32_t StateIndex() const { return IndexOfCurrentState(states); }
    LandController& Controller() { return controller; }
    const LandController& Controller() const { return controller; }
    // The state the command starts in: on the ground the park, else the leader flies to the base
    // and a wingman keeps formation.
    int32_t InitialState() const;
    PilotSteeringHelper steering;

private:
    friend class LandLineState;
    friend class LandStandbyState;
    friend class LandBeginState;
    friend class LandFinalState;
    friend class LandParkState;
    friend class LandAbortState;

    void BuildStates();
    void ChooseState();
    void Enter(int32_t index);
    bool IsOnFinal() const;
    bool InState(int32_t index) const { return StateIndex() == index; }

    LandController controller;
    std::array<std::unique_ptr<BotState>, kStateCount> states;
    PilotMoveToState* moveTo = nullptr;
    PilotFollowState* follow = nullptr;
};
