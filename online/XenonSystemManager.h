#pragma once
// Minimal: the overlay flag, the per-frame update with an empty notification pump, the signed-in
// player's name, the sign-in hook, the user change, the achievement queue and the multiplayer
// privilege; it lacks the sign-in interface, presence, invitations, the storage transfer, the
// achievement upload and every online service.
//
// The online system manager, created by the application's Init. Its overlay (the online
// service's guide) is never open in this version.
#include "core/RegisteredSingleton.h"
#include "core/String.h"

#include <cstdint>
#include <functional>
#include <vector>

class XenonSystemManager : public cRegisteredSingleton<XenonSystemManager> {
public:
    XenonSystemManager() = default;
    ~XenonSystemManager() override = default;

    // Handles the online service's notifications and periodic status work.
    void Update();
    // Drains the online service's notifications; the local service sends none.
    void PumpNotifications() {}
    bool IsOverlayOpen() const { return overlayOpen; }
    // The signed-in player's name; empty while nobody is signed in.
    const cString& GetUserName() const { return userName; }
    bool IsSignedIn() const { return userName.Length() > 0; }
    // The layer runs while the manager exists.
    bool IsActive() const { return true; }
    // The active user's sign-in state: 2 signed in online, 0 signed out.
    int32_t GetSigninState() const { return IsSignedIn() ? kSignedInOnline : 0; }
    static constexpr int32_t kSignedInOnline = 2;
    // The layer runs and its active user is signed in online.
    bool IsSignedInOnline() const { return IsActive() && GetSigninState() == kSignedInOnline; }
    // The index of the active local user: 0, or kNoUser while nobody is signed in.
    int32_t GetActiveUserIndex() const { return IsSignedIn() ? 0 : kNoUser; }
    static constexpr int32_t kNoUser = 1;
    // Signs the local player in under name (an empty name signs out) and calls the sign-in hook.
    // Signing out, or in as someone else, is a change of the user that the game must answer.
    void SetSignedInUser(const cString& name);
    // The signed-in user went away or changed since the last ChangeState.
    bool IsProfileChanged() const { return userChanged; }
    // Back to the start of the sign-in: the user change has been answered.
    void ChangeState() { userChanged = false; }

    // Queues an online achievement id for upload (callers pass ids 1 to 99, only while the layer
    // is active and a user is signed in).
    void QueueAchievement(uint32_t id) { achievementQueue.push_back(id); }
    const std::vector<uint32_t>& AchievementQueue() const { return achievementQueue; }

    // Called by the online layer when the signed-in player changes.
    std::function<void()> signInHook;
    // The active user may play multiplayer; the local service grants it.
    bool multiplayerPrivilege = true;

private:
    bool overlayOpen = false;
    bool userChanged = false;
    cString userName;
    std::vector<uint32_t> achievementQueue;
};
