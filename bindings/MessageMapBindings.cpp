// Script functions that load and unload the mission's message maps; a host has its clients do the
// same.
#include "bindings/BindingFrame.h"
#include "mission/MessageManager.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "world/GameWorld.h"

namespace {

void ManageMap(cBindingFrame& f, bool unload) {
    const cString name = f.String(0);
    const int32_t index = f.Integer(1);
    MMessageManager* messages = GetMessageManager();
    if (!messages || !MMessageManager::IsValidMapName(name)) return;
    if (unload)
        messages->UnloadMessageMap(name, index);
    else
        messages->LoadMessageMap(name, index);
    if (g_World && g_World->session.Mode() == MMultiPlayer::kModeHost) {
        MManageMessagesMsg message(name, index, unload ? 1 : 0);
        g_World->session.SendToAll(message);
    }
}

} // namespace

SCRIPT_BINDING(LoadMessageMap) {
    ManageMap(f, false);
    return 0;
}

SCRIPT_BINDING(UnloadMessageMap) {
    ManageMap(f, true);
    return 0;
}
