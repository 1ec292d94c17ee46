#include "net/messages/ObjectiveMessages.h"

#include "net/messages/ObjectiveMsgs.h"

std::unique_ptr<MMultiMsg> CreateObjectiveMsg(int32_t type) {
    switch (type) {
    case MT_OBJ_CREATE:
        return std::make_unique<MObjCreateMsg>();
    case MT_OBJ_ADD:
        return std::make_unique<MObjAddMsg>();
    case MT_OBJ_ADD_ENTITY:
        return std::make_unique<MObjAddEntityMsg>();
    case MT_OBJ_REMOVE_ENTITY:
        return std::make_unique<MObjRemoveEntityMsg>();
    case MT_OBJ_ADD_POSITION:
        return std::make_unique<MObjAddPositionMsg>();
    case MT_OBJ_REMOVE_POSITION:
        return std::make_unique<MObjRemovePositionMsg>();
    case MT_OBJ_COMPLETED:
        return std::make_unique<MObjCompletedMsg>();
    case MT_OBJ_FAILED:
        return std::make_unique<MObjFailedMsg>();
    default:
        return nullptr;
    }
}

namespace {

ObjectiveListsTest listsTest = nullptr;

} // namespace

void SetObjectiveListsTest(ObjectiveListsTest test) {
    listsTest = test;
}

bool ObjectiveListsExist() {
    return listsTest && listsTest();
}
