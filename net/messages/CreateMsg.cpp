#include "net/messages/CreateMsg.h"

MCreateMsg::MCreateMsg(uint8_t type) : MNetEntMsg(type) {
    channel = 1;
}

MULTIMSG_DEFINE_IO(MCreateMsg)
