// Script functions of the multiplayer session's network entities.
#include "bindings/BindingFrame.h"
#include "units/net/NetTableSyncEntity.h"

SCRIPT_BINDING(ForceMultiScoreSend) {
    MNetTableSyncEntity::ForceSendAll();
    return 0;
}
