#include "online/SessionManager.h"

void RegisterOnlineVoiceServices();

CSessionManager* CreateSessionManager(cGameFlow* game) {
    if (CSessionManager* existing = CSessionManager::Instance()) return existing;
    // The voice chat asks the online layer through the services it registers here.
    RegisterOnlineVoiceServices();
    // The registry owns the manager from its construction on.
    return new CSessionManager(game);
}
