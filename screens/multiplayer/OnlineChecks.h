#pragma once
// The two gates in front of the multiplayer screens: a network link, and a user signed in to the
// online service. Each answers true when the way is open and otherwise tells the player why in a
// dialog (slot 2, a single accept).
#include "core/String.h"

// True when the session manager reports a network link; else "FE.multi_cablelost_live".
bool CheckNetworkLink();
// True when the active user's account is online-enabled, the online layer is active and the user
// is signed in online (and, when asked, holds the multiplayer privilege); else the dialog of the
// first failing condition.
bool CheckOnlineSignIn(bool needsMultiplayerPrivilege);
// The dialog key CheckOnlineSignIn shows for these conditions; empty when all hold.
cString OnlineSignInFailureKey(bool accountOnlineEnabled, bool layerActive, bool signedInOnline, bool hasPrivilege,
                               bool needsMultiplayerPrivilege);
// The dialog of both checks: slot 2, option set 2, no answer handler.
void ShowMultiplayerNotice(const char* key);
