#include "net/messages/FailureMsgs.h"

MULTIMSG_DEFINE_IO(MEngineFireFailureMsg)
MULTIMSG_DEFINE_IO(MSpinningFailureMsg)
MULTIMSG_DEFINE_IO(MShipSetExplosionFailureMsg)
