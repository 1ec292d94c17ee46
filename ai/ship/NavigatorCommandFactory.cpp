// The nine commands of a navigator's table, one case each.
#include "ai/ship/AttackMoveCommand.h"
#include "ai/ship/CruiseCommand.h"
#include "ai/ship/FollowCommand.h"
#include "ai/ship/KamikazeAttackCommand.h"
#include "ai/ship/LandCommand.h"
#include "ai/ship/MoveOnPathCommand.h"
#include "ai/ship/MoveToPosCommand.h"
#include "ai/ship/NavigatorCommand.h"
#include "ai/ship/NavigatorCore.h"
#include "ai/ship/StopCommand.h"
#include "ai/ship/SubAttackCommand.h"
#include "units/UnitOrderType.h"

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
        return std::make_unique<AttackMoveCommand>(core);
    case NavigatorCommandId::kSubAttack:
        return std::make_unique<SubAttackCommand>(core);
    case NavigatorCommandId::kKamikazeAttack:
        return std::make_unique<KamikazeAttackCommand>(core);
    }
    return nullptr;
}
