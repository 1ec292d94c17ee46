#pragma once
// One of the nine behaviours of a ship's navigator. The bot runs exactly one at a time: it enters
// the command whose order type matches the unit's current order, updates it at every decision with
// the time since the previous decision, and leaves it when the order changes. A command turns the
// order into the steering object's goal and avoidance switches; it reaches the ship only through
// its core. All nine live in the core for the bot's lifetime, so switching allocates nothing.
#include "units/air/bot/BotState.h"

#include <cstdint>
#include <memory>

class NavigatorCore;
class UnitOrderType;

class NavigatorCommand : public BotState {
public:
    // One decision step of the world (s).
    static constexpr float kStepTime = 0.05f;

    explicit NavigatorCommand(NavigatorCore& core) : core(core) {}

    // OnEnter, OnLeave, Update(accumulatedTime) and CanLeave come from BotState.

    // The command's debug line at a screen position; nothing by default.
    virtual void DrawDebugText(int32_t x, int32_t y) {}
    // Whether the command wants a submarine to stay down (the depth helper reads it).
    virtual bool KeepsSubmerged() const { return false; }
    // The order type the command serves; the bot switches commands when the unit's order differs.
    virtual const UnitOrderType* GetOrderType() const = 0;
    // The decision interval in world steps.
    virtual int32_t GetDecisionSteps() const { return 5; }
    // Whether the point (x, z) is the route point the ship is heading for.
    virtual bool IsNearRoutePoint(const float point[2]) { return false; }

protected:
    NavigatorCore& core;
};

// The commands that steer for a point along a route: they answer whether a point is the end of the
// route the ship follows.
class NavigatorMoveCommand : public NavigatorCommand {
public:
    // A point within this of the route's end (squared, 80 m) is the route point.
    static constexpr float kRoutePointRadiusSq = 6400.0f;

    using NavigatorCommand::NavigatorCommand;

    // True while the route's near-the-end flag is set and the point lies within 80 m of the
    // route's end; otherwise the flag is cleared and the answer is false.
    bool IsNearRoutePoint(const float point[2]) override;
};

// The commands in the order of the core's table; the table's names are NavigatorCore::kCommandNames.
enum class NavigatorCommandId : int32_t {
    kCruise = 0,
    kStop,
    kFollow,
    kLand,
    kMoveToPos,
    kMoveOnPath,
    kAttackMove,
    kSubAttack,
    kKamikazeAttack,
};

// Makes the command of a table slot for the core (NavigatorCommandFactory.cpp: one case per
// command).
std::unique_ptr<NavigatorCommand> MakeNavigatorCommand(NavigatorCommandId id, NavigatorCore& core);
