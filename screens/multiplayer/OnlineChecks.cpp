#include "screens/multiplayer/OnlineChecks.h"

#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"
#include "screens/DialogBox.h"

namespace {
constexpr int32_t kNoticeSlot = 2;
}

void ShowMultiplayerNotice(const char* key) {
    GetDialogBoxScreen()->ShowRequest(kNoticeSlot, cString(key), sDialogRequest::kAcknowledge, nullptr, cString());
}

bool CheckNetworkLink() {
    const CSessionManager* manager = CSessionManager::Instance();
    if (manager && manager->IsCableConnected()) return true;
    ShowMultiplayerNotice("FE.multi_cablelost_live");
    return false;
}

cString OnlineSignInFailureKey(bool accountOnlineEnabled, bool layerActive, bool signedInOnline, bool hasPrivilege,
                               bool needsMultiplayerPrivilege) {
    if (accountOnlineEnabled && layerActive && signedInOnline && (hasPrivilege || !needsMultiplayerPrivilege))
        return cString();
    if (accountOnlineEnabled && layerActive && signedInOnline) return cString("FE_pc.xsm_requiresmultiprivilege");
    if (!signedInOnline) return cString("FE_pc.xsm_requireslive");
    if (!accountOnlineEnabled && !layerActive) return cString("FE_xbox.xsm_requiresprofile");
    return cString("FE_pc.xsm_requiresmembership");
}

bool CheckOnlineSignIn(bool needsMultiplayerPrivilege) {
    const XenonSystemManager* online = XenonSystemManager::Instance();
    const bool active = online && online->IsActive();
    const cString key =
        OnlineSignInFailureKey(online && online->GetSigninInfoFlag(), active,
                               active && online->GetSigninState() == XenonSystemManager::kSignedInOnline,
                               online && online->HasPrivilege254(), needsMultiplayerPrivilege);
    if (key.Length() == 0) return true;
    ShowMultiplayerNotice(key.CStr());
    return false;
}
