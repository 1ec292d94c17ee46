#pragma once
// Minimal: the overlay flag, an empty per-frame update, the sign-in hook and the sign-in flag; it
// lacks the sign-in flow (the local service's one user counts as signed in from the start),
// presence, notifications and every online service.
//
// The online system manager, created by the application's Init. Its overlay (the online
// service's guide) is never open in this version.
#include "core/RegisteredSingleton.h"
#include "core/String.h"

#include <functional>

class XenonSystemManager : public cRegisteredSingleton<XenonSystemManager> {
public:
    XenonSystemManager() = default;
    ~XenonSystemManager() override = default;

    // Handles the online service's notifications and periodic status work.
    void Update();
    bool IsOverlayOpen() const { return overlayOpen; }
    // Whether a user has signed in; the player's checkpoints are stored only then.
    bool IsSignedIn() const { return signedIn; }
    // Set by sign-in and cleared by sign-out.
    void SetSignedIn(bool on) { signedIn = on; }
    // The signed-in player's name; empty while nobody is signed in.
    const cString& GetUserName() const { return userName; }

    // Called by the online layer when the signed-in player changes.
    std::function<void()> signInHook;

private:
    bool overlayOpen = false;
    bool signedIn = true;
    cString userName;
};
