#pragma once
// Minimal: the root and the kinds that carry nothing (NONCONTROL, IDLE, DEFENDPOSITION, RETREAT,
// SELLING); the move and attack kinds, PATROLTO, the loader and the decision steps are not there
// yet, so Execute does nothing.
//
// The standing order of one AI group: the group runs Execute every 2 to 4 seconds of game time and
// owns the command until it replaces it.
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
    virtual void DebugDraw() = 0;
    // A new command of the same kind (and target) for another group.
    virtual AiCommand* CloneForGroup(AiGroup* other) const = 0;
    virtual void OnMemberOrder(UnitOrderType* order, const OrderTarget& target) {}

    AiGroup* Group() const { return group; }

protected:
    AiGroup* group;
};

class AiCommandNonControl : public AiCommand {
public:
    using AiCommand::AiCommand;
    int32_t GetType() const override { return AiCommandType::kNonControl; }
    bool IsType(int32_t kind) const override { return kind == AiCommandType::kNonControl; }
    void Execute() override {}
    void DebugDraw() override {}
    AiCommand* CloneForGroup(AiGroup* other) const override { return new AiCommandNonControl(other); }
};

class AiCommandIdle : public AiCommand {
public:
    using AiCommand::AiCommand;
    int32_t GetType() const override { return AiCommandType::kIdle; }
    bool IsType(int32_t kind) const override { return kind == AiCommandType::kIdle; }
    void Execute() override {}
    void DebugDraw() override {}
    AiCommand* CloneForGroup(AiGroup* other) const override { return new AiCommandIdle(other); }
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
    void Execute() override {}
    void DebugDraw() override {}
    AiCommand* CloneForGroup(AiGroup* other) const override { return new AiCommandDefendPosition(other); }
};

class AiCommandRetreat : public AiCommandDefend {
public:
    using AiCommandDefend::AiCommandDefend;
    int32_t GetType() const override { return AiCommandType::kRetreat; }
    bool IsType(int32_t kind) const override {
        return kind == AiCommandType::kRetreat || AiCommandDefend::IsType(kind);
    }
    void Execute() override {}
    void DebugDraw() override {}
    AiCommand* CloneForGroup(AiGroup* other) const override { return new AiCommandRetreat(other); }
};

class AiCommandSelling : public AiCommand {
public:
    using AiCommand::AiCommand;
    int32_t GetType() const override { return AiCommandType::kSelling; }
    bool IsType(int32_t kind) const override { return kind == AiCommandType::kSelling; }
    void Execute() override {}
    void DebugDraw() override {}
    AiCommand* CloneForGroup(AiGroup* other) const override { return new AiCommandSelling(other); }
};
