#pragma once
// Minimal: the overlay flag, an empty per-frame update, the signed-in player's name and the sign-in
// hook; it lacks the sign-in interface, presence, notifications and every online service.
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
    // The signed-in player's name; empty while nobody is signed in.
    const cString& GetUserName() const { return userName; }
    bool IsSignedIn() const { return userName.Length() > 0; }
    // Signs the local player in under name (an empty name signs out) and calls the sign-in hook.
    void SetSignedInUser(const cString& name);

    // Called by the online layer when the signed-in player changes.
    std::function<void()> signInHook;

private:
    bool overlayOpen = false;
    cString userName;
};
