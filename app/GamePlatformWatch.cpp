// The game's watch over the online platform, early in every frame and inside the front end's
// loading: a change of the signed-in profile takes the game back to its title.
#include "app/Game.h"

#include "online/XenonSystemManager.h"
#include "screens/DialogBox.h"

namespace {

constexpr const char* kProfileChangedText = "FE_xbox.xsm_profilechanged";

} // namespace

// Minimal: only the profile change is watched; the storage-removed notice (which nothing raises on
// this platform) and invitations wait for the online service's notifications and sessions.
void GGame::HandlePlatformMessages() {
    XenonSystemManager* online = XenonSystemManager::Instance();
    if (!online) return;
    online->PumpNotifications();
    // The title asks for a user anyway: a change there needs no answer from the game.
    if (!online->IsProfileChanged() || state == kStateTitle) return;
    if (hintOverlay) SetHintOverlay(false);
    if (pauseOverlay) SetPauseOverlay(false);
    if (state == kStateLoadFrontEnd)
        LeaveToTitle();
    else
        ReturnToTitleScreen();
    sDialogRequest notice;
    notice.key = cString(kProfileChangedText);
    GetDialogBoxScreen()->ShowRequest(notice);
    // The change is answered: the sign-in starts again at the title.
    online->ChangeState();
}
