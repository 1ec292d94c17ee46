#include "online/SessionManager.h"

CSessionManager* CreateSessionManager(cGameFlow* game) {
    if (CSessionManager* existing = CSessionManager::Instance()) return existing;
    // The registry owns the manager from its construction on.
    return new CSessionManager(game);
}
