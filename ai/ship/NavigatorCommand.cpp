#include "ai/ship/NavigatorCommand.h"

#include "ai/ship/NavigatorCore.h"

bool NavigatorMoveCommand::IsNearRoutePoint(const float point[2]) {
    return core.steering.IsNearRouteEnd({point[0], point[1]});
}
