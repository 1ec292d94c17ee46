#include "net/messages/NetEntMsg.h"

MULTIMSG_DEFINE_IO(MNetEntMsg)
MULTIMSG_DEFINE_IO(MNetCmdMsg)
MULTIMSG_DEFINE_IO(MFailureMsg)
