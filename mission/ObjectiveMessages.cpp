#include "mission/ObjectiveMessages.h"

#include "net/messages/MultiMsg.h"

std::unique_ptr<MMultiMsg> CreateObjectiveMsg(int32_t type) {
    return nullptr;
}
