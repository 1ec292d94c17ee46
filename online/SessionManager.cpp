#include "online/SessionManager.h"

void RegisterOnlineVoiceServices();

CSessionManager* CreateSessionManager(cGameFlow* game) {
    if (CSessionManager* existing = CSessionManager::Instance()) return existing;
    // The voice chat asks the online layer through the services it registers here.
    RegisterOnlineVoiceServices();
    // The registry owns the manager from its construction on.
    return new CSessionManager(game);
}

std::string CSessionManager::GetErrorName() const {
    if (updateRequired && errorCode != 0) return "live_err_update_required";
    switch (static_cast<uint32_t>(errorCode)) {
    case 0:
        return "";
    case 0x60192009u:
        return "sys_link_no_cable_err";
    case 0x80151000u:
    case 0x80151004u:
        return "live_err_connection_lost";
    case 0x80151001u:
        return "live_err_cannot_access_service";
    case 0x80151003u:
        return "live_err_servers_too_busy";
    case 0x80151005u:
        return "live_err_duplicate_logon";
    case 0x80151006u:
        return "live_err_invalid_user";
    case 0x80155100u:
        return "live_err_invalid_session_id";
    case 0x80155109u:
        return "Session Match overflow";
    default:
        return "live_err_unknown";
    }
}

int32_t CSessionManager::ClearError(bool keep) {
    if (!keep) {
        errorCode = 0;
        errorAcknowledged = false;
    }
    return 0;
}
