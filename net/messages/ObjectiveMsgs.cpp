#include "net/messages/ObjectiveMsgs.h"

MULTIMSG_DEFINE_IO(MObjCreateMsg)
MULTIMSG_DEFINE_IO(MObjAddMsg)
MULTIMSG_DEFINE_IO(MObjEntityMsg)
MULTIMSG_DEFINE_IO(MObjPositionMsg)
MULTIMSG_DEFINE_IO(MObjResultMsg)

// The entities found stay in their targets, so a later test goes on from where this one stopped.
bool MObjCreateMsg::CanProcess() const {
    if (!ObjectiveListsExist()) return false;
    bool ready = true;
    for (Objective& objective : objectives)
        for (MObjectiveTarget& target : objective.targets) {
            if (!target.hasEntity || target.entity) continue;
            target.entity = FindNetObject(target.entityId);
            if (!target.entity) ready = false;
        }
    return ready;
}
