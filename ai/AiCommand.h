#pragma once
// The standing order of one AI group: the group runs Execute every 2 to 4 seconds of game time and
// owns the command until it replaces it. A command that replaces itself (an attack closing in, an
// attack whose target group went away) installs its successor on its group as its last action.
#include "core/link/LinkObserver.h"
#include "core/math/Vector3.h"

#include <cstdint>

class AiGroup;
class UnitOrderType;
class cScriptValue;
struct OrderTarget;

// The command kinds; the names index the kind name table.
namespace AiCommandType {
constexpr int32_t kNonControl = 0;
constexpr int32_t kIdle = 1;
constexpr int32_t kMove = 2;
constexpr int32_t kMoveTo = 3;
constexpr int32_t kCautiousMove = 4;
constexpr int32_t kRegroupingMove = 5;
constexpr int32_t kAttack = 6;
constexpr int32_t kMoveToAttack = 7;
constexpr int32_t kCautiousAttack = 8;
constexpr int32_t kCloseAttack = 9;
constexpr int32_t kDefend = 10;
constexpr int32_t kDefendPosition = 11;
constexpr int32_t kPatrolTo = 12;
constexpr int32_t kRetreat = 13;
constexpr int32_t kSelling = 14;
constexpr int32_t kCount = 15;
} // namespace AiCommandType

// "NONCONTROL" ... "SELLING"; "" outside 0..14.
const char* AiCommandTypeName(int32_t type);

class AiCommand {
public:
    explicit AiCommand(AiGroup* owner) : group(owner) {}
    virtual ~AiCommand() = default;
    AiCommand(const AiCommand&) = delete;
    AiCommand& operator=(const AiCommand&) = delete;

    // A new command for the group from its script form ("commandType" without case, then
    // "targetPos" or "target"); IDLE for an unknown kind and for an attack without a target group.
    static AiCommand* Load(AiGroup* group, const cScriptValue& table);

    virtual int32_t GetType() const = 0;
    // The own kind, and the family base kind (MOVE 2, ATTACK 6, DEFEND 10) where there is one.
    virtual bool IsType(int32_t kind) const = 0;
    virtual void Execute() = 0;
    // The bounds of the pause before the next Execute, in seconds of game time.
    virtual void GetUpdateInterval(float& minDelay, float& maxDelay) const {
        minDelay = 2.0f;
        maxDelay = 4.0f;
    }
    virtual bool CanMergeWith(const AiGroup* other) const { return false; }
    // Writes "commandType" with the kind's name.
    virtual void Save(const cScriptValue& table) const;
    virtual void DebugDraw() {}
    // A new command of the same kind (and target) for another group; the cautious kinds give
    // their direct kind.
    virtual AiCommand* CloneForGroup(AiGroup* other) const = 0;
    virtual void OnMemberOrder(UnitOrderType* order, const OrderTarget& target) {}
    // The point of the move kinds and of PATROLTO; null for the others.
    virtual const cVector3* TargetPos() const { return nullptr; }

    AiGroup* Group() const { return group; }

    // --- Steps the kinds share ---
    // Members farther than "AutoMerge_LeaveDist" from the leader leave a group that groups itself.
    void DropStragglers();
    // Ships join the leader's formation; squadrons are sent to the leader.
    void FollowLeader();
    // The leader's formation in a fixed grid of "Formation_UnitDist" around it.
    void ArrangeFormation();
    // The leader's formation as a wedge pointing at the strongest enemy presence.
    void ArrangeFormationTowardThreat();
    // Gives every free ship or squadron the best target near the centre (members of the target
    // group count more); true when some member was given one.
    bool ExecuteForGroup(float rangeFactor, const cVector3& centre, const AiGroup* targetGroup);
    // Ships that carry landing ships land them when they can, else close in on the target
    // group's command building (without one, the nearest other party's within reach).
    void SendLandingShips(const AiGroup* targetGroup);
    // Every ship of the group switches its torpedoes on.
    void EnableShipTorpedoes();
    // The offset of length 750 toward the strongest enemy presence (or enemy lead) of 12 directions.
    cVector3 FindThreatDirection(bool dominant) const;

protected:
    AiGroup* group;
};

class AiCommandNonControl : public AiCommand {
public:
    using AiCommand::AiCommand;
    int32_t GetType() const override { return AiCommandType::kNonControl; }
    bool IsType(int32_t kind) const override { return kind == AiCommandType::kNonControl; }
    void Execute() override { DropStragglers(); }
    bool CanMergeWith(const AiGroup* other) const override;
    AiCommand* CloneForGroup(AiGroup* other) const override { return new AiCommandNonControl(other); }
};

class AiCommandIdle : public AiCommand {
public:
    using AiCommand::AiCommand;
    int32_t GetType() const override { return AiCommandType::kIdle; }
    bool IsType(int32_t kind) const override { return kind == AiCommandType::kIdle; }
    void Execute() override;
    bool CanMergeWith(const AiGroup* other) const override;
    AiCommand* CloneForGroup(AiGroup* other) const override { return new AiCommandIdle(other); }
};

// The family base of the moving kinds.
class AiCommandMove : public AiCommand {
public:
    AiCommandMove(AiGroup* owner, const cVector3& point) : AiCommand(owner), targetPos(point) {}
    bool IsType(int32_t kind) const override { return kind == AiCommandType::kMove; }
    void Save(const cScriptValue& table) const override;
    const cVector3* TargetPos() const override { return &targetPos; }

    cVector3 targetPos;
};

class AiCommandMoveTo : public AiCommandMove {
public:
    using AiCommandMove::AiCommandMove;
    int32_t GetType() const override { return AiCommandType::kMoveTo; }
    bool IsType(int32_t kind) const override { return kind == AiCommandType::kMoveTo || AiCommandMove::IsType(kind); }
    void Execute() override;
    AiCommand* CloneForGroup(AiGroup* other) const override { return new AiCommandMoveTo(other, targetPos); }
};

// The leader's path to a destination through the ground the enemy holds least: up to four plans,
// each with one intermediate point fewer.
class CautiousPathPlanner {
public:
    virtual ~CautiousPathPlanner() = default;
    virtual void Plan(AiGroup* group, const cVector3& destination);
    virtual void DebugDraw() {}

    bool pathIssued = false;
    int32_t legsLeft = 4;
};

class AiCommandCautiousMove : public AiCommandMove {
public:
    using AiCommandMove::AiCommandMove;
    int32_t GetType() const override { return AiCommandType::kCautiousMove; }
    bool IsType(int32_t kind) const override {
        return kind == AiCommandType::kCautiousMove || AiCommandMove::IsType(kind);
    }
    void Execute() override;
    AiCommand* CloneForGroup(AiGroup* other) const override { return new AiCommandMoveTo(other, targetPos); }

    CautiousPathPlanner planner;
};

class AiCommandRegroupingMove : public AiCommandMove {
public:
    using AiCommandMove::AiCommandMove;
    int32_t GetType() const override { return AiCommandType::kRegroupingMove; }
    bool IsType(int32_t kind) const override {
        return kind == AiCommandType::kRegroupingMove || AiCommandMove::IsType(kind);
    }
    void Execute() override;
    AiCommand* CloneForGroup(AiGroup* other) const override { return new AiCommandRegroupingMove(other, targetPos); }
};

// The family base of the attacking kinds: it holds a link to the target group and turns IDLE
// when that group goes away.
class AiCommandAttack : public AiCommand, public cLinkObserver {
public:
    AiCommandAttack(AiGroup* owner, AiGroup* targetGroup);
    ~AiCommandAttack() override;
    bool IsType(int32_t kind) const override { return kind == AiCommandType::kAttack; }
    // "target": the target group leader's table; a target without members is written as IDLE.
    void Save(const cScriptValue& table) const override;
    void OnSubjectDeleted(cLinkHandle* subject) override;

    AiGroup* Target() const { return target; }

protected:
    AiGroup* target;
};

class AiCommandMoveToAttack : public AiCommandAttack {
public:
    using AiCommandAttack::AiCommandAttack;
    int32_t GetType() const override { return AiCommandType::kMoveToAttack; }
    bool IsType(int32_t kind) const override {
        return kind == AiCommandType::kMoveToAttack || AiCommandAttack::IsType(kind);
    }
    void Execute() override;
    AiCommand* CloneForGroup(AiGroup* other) const override { return new AiCommandMoveToAttack(other, target); }
};

class AiCommandCautiousAttack : public AiCommandAttack {
public:
    using AiCommandAttack::AiCommandAttack;
    int32_t GetType() const override { return AiCommandType::kCautiousAttack; }
    bool IsType(int32_t kind) const override {
        return kind == AiCommandType::kCautiousAttack || AiCommandAttack::IsType(kind);
    }
    void Execute() override;
    AiCommand* CloneForGroup(AiGroup* other) const override { return new AiCommandMoveToAttack(other, target); }

    CautiousPathPlanner planner;
};

class AiCommandCloseAttack : public AiCommandAttack {
public:
    using AiCommandAttack::AiCommandAttack;
    int32_t GetType() const override { return AiCommandType::kCloseAttack; }
    bool IsType(int32_t kind) const override {
        return kind == AiCommandType::kCloseAttack || AiCommandAttack::IsType(kind);
    }
    void Execute() override;
    AiCommand* CloneForGroup(AiGroup* other) const override { return new AiCommandCloseAttack(other, target); }
};

// The family base of the defending kinds; no object of this kind exists.
class AiCommandDefend : public AiCommand {
public:
    using AiCommand::AiCommand;
    bool IsType(int32_t kind) const override { return kind == AiCommandType::kDefend; }
};

class AiCommandDefendPosition : public AiCommandDefend {
public:
    using AiCommandDefend::AiCommandDefend;
    int32_t GetType() const override { return AiCommandType::kDefendPosition; }
    bool IsType(int32_t kind) const override {
        return kind == AiCommandType::kDefendPosition || AiCommandDefend::IsType(kind);
    }
    void Execute() override;
    AiCommand* CloneForGroup(AiGroup* other) const override { return new AiCommandDefendPosition(other); }
};

class AiCommandPatrolTo : public AiCommandDefend {
public:
    AiCommandPatrolTo(AiGroup* owner, const cVector3& point) : AiCommandDefend(owner), targetPos(point) {}
    int32_t GetType() const override { return AiCommandType::kPatrolTo; }
    bool IsType(int32_t kind) const override {
        return kind == AiCommandType::kPatrolTo || AiCommandDefend::IsType(kind);
    }
    void Execute() override;
    AiCommand* CloneForGroup(AiGroup* other) const override { return new AiCommandPatrolTo(other, targetPos); }
    const cVector3* TargetPos() const override { return &targetPos; }

    cVector3 targetPos;
};

class AiCommandRetreat : public AiCommandDefend {
public:
    using AiCommandDefend::AiCommandDefend;
    int32_t GetType() const override { return AiCommandType::kRetreat; }
    bool IsType(int32_t kind) const override {
        return kind == AiCommandType::kRetreat || AiCommandDefend::IsType(kind);
    }
    void Execute() override;
    AiCommand* CloneForGroup(AiGroup* other) const override { return new AiCommandRetreat(other); }
};

class AiCommandSelling : public AiCommand {
public:
    using AiCommand::AiCommand;
    int32_t GetType() const override { return AiCommandType::kSelling; }
    bool IsType(int32_t kind) const override { return kind == AiCommandType::kSelling; }
    void Execute() override;
    AiCommand* CloneForGroup(AiGroup* other) const override { return new AiCommandSelling(other); }
};
