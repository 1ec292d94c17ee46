// The nine commands of a navigator's table, one case each.
#include "ai/ship/CruiseCommand.h"
#include "ai/ship/FollowCommand.h"
#include "ai/ship/KamikazeAttackCommand.h"
#include "ai/ship/LandCommand.h"
#include "ai/ship/MoveOnPathCommand.h"
#include "ai/ship/MoveToPosCommand.h"
#include "ai/ship/NavigatorCommand.h"
#include "ai/ship/NavigatorCore.h"
#include "ai/ship/StopCommand.h"
#include "units/UnitOrderType.h"

namespace {

// Minimal: the surface attack and the submarine attack have no manoeuvres of their own yet; both
// steer for the target's last known point along a route round the land.
class AttackPursuitCommand : public NavigatorMoveCommand {
public:
    AttackPursuitCommand(NavigatorCore& core, bool submerged) : NavigatorMoveCommand(core), submerged(submerged) {}

    void Update(float) override {
        const cVector3& point = core.lastKnownTarget;
        core.steering.MoveTo({point.x, point.z}, false, false);
    }
    const UnitOrderType* GetOrderType() const override { return &g_orderKinds.attackmove; }
    bool KeepsSubmerged() const override { return submerged; }
    bool IsNearRoutePoint(const float[2]) override { return false; }

private:
    bool submerged;
};

} // namespace

std::unique_ptr<NavigatorCommand> MakeNavigatorCommand(NavigatorCommandId id, NavigatorCore& core) {
    switch (id) {
    case NavigatorCommandId::kCruise:
        return std::make_unique<CruiseCommand>(core);
    case NavigatorCommandId::kStop:
        return std::make_unique<StopCommand>(core);
    case NavigatorCommandId::kFollow:
        return std::make_unique<FollowCommand>(core);
    case NavigatorCommandId::kLand:
        return std::make_unique<LandCommand>(core);
    case NavigatorCommandId::kMoveToPos:
        return std::make_unique<MoveToPosCommand>(core);
    case NavigatorCommandId::kMoveOnPath:
        return std::make_unique<MoveOnPathCommand>(core);
    case NavigatorCommandId::kAttackMove:
        return std::make_unique<AttackPursuitCommand>(core, false);
    case NavigatorCommandId::kSubAttack:
        return std::make_unique<AttackPursuitCommand>(core, true);
    case NavigatorCommandId::kKamikazeAttack:
        return std::make_unique<KamikazeAttackCommand>(core);
    }
    return nullptr;
}
