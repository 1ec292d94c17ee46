#include "net/messages/MultiMsg.h"

#include "app/Game.h"

MMultiMsg::MMultiMsg(uint8_t type) : type(type), player(g_Game ? g_Game->LocalPlayerRecord() : nullptr) {}

MULTIMSG_DEFINE_IO(MMultiMsg)
