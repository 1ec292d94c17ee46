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

// The game's own title identifier, which invitations carry: an invitation with another one is for
// a different game.
constexpr uint32_t kVardeckTitleId = 0x56440001u;

// A game invitation or join request that the online service delivered and the game has not yet
// answered.
struct sOnlineInvitation {
    // The invitation's session and title.
    uint64_t sessionId = 0;
    uint32_t titleId = kVardeckTitleId;
    // The local user the invitation is for.
    int32_t invitedUserIndex = 0;
    // A request to join a friend's game rather than an invitation from it.
    bool joinRequest = false;
    // The service's answer about the inviting player's platform: its result and the platform (2 the
    // personal computer).
    uint32_t platformAnswer = 0;
    int32_t inviterPlatform = 2;
    // 1 when the invitation is for the user signed in on this machine's profile.
    int32_t sameProfileCheck = 1;
};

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

    // The signed-in user's online id; 0 while nobody is signed in.
    uint64_t GetUserId() const { return IsSignedIn() ? userId : 0; }
    uint64_t userId = 0x0009000000000001ull;
    // The online layer still reaches the online service (the cable is in).
    bool HasConnection() const { return connected; }
    bool connected = true;
    // The save storage device went away; the game answers it once.
    bool storageRemoved = false;
    // The invitation the service delivered, or none.
    bool invitationPending = false;
    sOnlineInvitation invitation;
    // The id of the online session this machine takes part in; 0 for none.
    uint64_t currentSessionId = 0;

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
