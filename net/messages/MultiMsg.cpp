#include "net/messages/MultiMsg.h"

#include "net/SessionOwner.h"

MMultiMsg::MMultiMsg(uint8_t type) : type(type), player(cSessionOwner::Current() ? cSessionOwner::Current()->LocalPlayerRecord() : nullptr) {}

MULTIMSG_DEFINE_IO(MMultiMsg)
