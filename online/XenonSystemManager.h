#pragma once
// Minimal: the overlay flag, an empty per-frame update, the signed-in player's name, the sign-in
// hook and the multiplayer privilege; it lacks the sign-in interface, presence, notifications and
// every online service.
//
// The online system manager, created by the application's Init. Its overlay (the online
// service's guide) is never open in this version.
#include "core/RegisteredSingleton.h"
#include "core/String.h"

#include <cstdint>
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
    // The layer runs while the manager exists.
    bool IsActive() const { return true; }
    // The active user's sign-in state: 2 signed in online, 0 signed out.
    int32_t GetSigninState() const { return IsSignedIn() ? kSignedInOnline : 0; }
    static constexpr int32_t kSignedInOnline = 2;
    // Signs the local player in under name (an empty name signs out) and calls the sign-in hook.
    void SetSignedInUser(const cString& name);

    // Called by the online layer when the signed-in player changes.
    std::function<void()> signInHook;
    // The active user may play multiplayer; the local service grants it.
    bool multiplayerPrivilege = true;

private:
    bool overlayOpen = false;
    cString userName;
};
