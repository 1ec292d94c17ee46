#pragma once
// The online system manager: the one object through which the game talks to the online service
// (cOnlineService). It keeps the service's notification listener and drains it every frame, knows
// the local user's sign-in state and runs the sign-in flow that the title starts, moves the
// "DropRates" counters to and from the user's title storage and uploads the achievement queue.
// Everything here is stepped by Update once per frame on the main thread and never waits for the
// service: calls that run on are polled through their operation records.
//
// The application's Init creates it (after the window, before the network transport) and its
// Deinit deletes it; tests make their own and sign a user in with SetSignedInUser.
#include "core/RegisteredSingleton.h"
#include "core/String.h"
#include "core/TimeValue.h"
#include "online/OnlineService.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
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

// The service's notifications that the manager answers.
constexpr uint32_t kNotifyOverlay = 9;
constexpr uint32_t kNotifySigninChanged = 10;
constexpr uint32_t kNotifyOther = 11;
constexpr uint32_t kNotifyProfileChanged = 14;
constexpr uint32_t kNotifyTitleUpdate = 21;
constexpr uint32_t kNotifyServiceUpdate = 22;
constexpr uint32_t kNotifyConnectionChanged = 0x02000001u;
constexpr uint32_t kNotifyInviteAccepted = 0x02000002u;
constexpr uint32_t kNotifyLinkStateChanged = 0x02000003u;
constexpr uint32_t kNotifyContentInstalled = 0x02000007u;
constexpr uint32_t kNotifyFriendsChanged = 0x04000002u;
constexpr uint32_t kNotifyFriendsPresence = 0x04000003u;
// Parameters of the connection change: the user is connected; the account signed in elsewhere.
constexpr uint32_t kConnectionEstablished = 0x001510F0u;
constexpr uint32_t kConnectionDuplicateSignin = 0x80151005u;
// The storage read's refusal that asks for the counters to start again from 0.
constexpr uint32_t kStorageReadRefused = 0x8015C004u;

class XenonSystemManager : public cRegisteredSingleton<XenonSystemManager> {
public:
    using tUserHook = std::function<void(int32_t userIndex)>;

    // Starts the service and runs one update (Init); the hooks may be empty.
    explicit XenonSystemManager(tUserHook presenceHook = {}, tUserHook signInHook = {});
    ~XenonSystemManager() override;

    // The per-frame step: notifications, one sign-in step, the storage transfer, the achievement
    // upload and the presence refresh.
    void Update();
    // Drains the service's notifications (Update runs it).
    void PumpNotifications();
    // The install folder from the settings store's "ApplicationDir", followed by the program's
    // file name; true when the value was read.
    bool GetInstallFolder(cString& path) const;
    bool TakeStorageRemoved(bool clear);
    bool IsOverlayOpen() const { return serviceInterfaceOpen; }

    // --- Sign-in and the active user ---
    static constexpr int32_t kSignedInOnline = 2;
    static constexpr int32_t kNoUser = 1;
    bool IsActive() const { return isActive; }
    int32_t GetActiveUserIndex() const { return activeUserIndex; }
    // The active user's sign-in state; 0 without an active user.
    int32_t GetSigninState() const { return activeUserIndex == 0 ? signinState : 0; }
    // The active user's name; empty without an active user.
    const cString& GetUserName() const;
    // The signed-in user's name as the service last reported it, active or not (the sign-in hook
    // runs before the user becomes active).
    const cString& GetSignedInName() const { return userName; }
    uint64_t GetUserXuid() const { return activeUserIndex == 0 ? userXuid : 0; }
    uint64_t GetUserId() const { return GetUserXuid(); }
    bool HasPrivilege254() const { return activeUserIndex == 0 && hasPrivilege254; }
    bool IsSignedInOnline() const { return IsActive() && GetSigninState() == kSignedInOnline; }
    // There is an active user who is signed in (locally or online).
    bool IsSignedIn() const { return IsActive() && GetSigninState() != 0; }
    int32_t GetUserSigninState(int32_t userIndex) const { return userIndex == 0 ? signinState : 0; }
    bool GetSigninInfoFlag() const { return signinInfoFlag; }
    bool HasConfirmedUser() const { return confirmedUser; }
    int32_t GetSigninRequestStatus() const { return signinRequestStatus; }
    // The user went away or changed and the sign-in question is not on screen.
    bool IsProfileChanged() const { return userChanged && messageBoxOverlapped.result != kOnlineIoPending; }
    bool TakeInviteAccepted(bool clear);
    int32_t FindInviteeUser() const;
    int32_t FindInviterUser() const;
    uint64_t GetOfflineXuid() const;
    // Whether the active user may talk; restricted is set when only friends may be heard.
    bool CheckVoicePrivilege(bool* restricted) const;

    void SignInUser(int32_t userIndex);
    void RequestSignIn(int32_t userIndex);
    // Runs the steps of the sign-in flow that wait on nothing (a signed-in user's confirmation and
    // account flag), so that a screen asking for a user that is there goes on in the same frame.
    void SettleSignIn();
    // Back to sign-in state 0 without an active user; the counters and the achievement queue empty.
    void ChangeState();
    // One step of the sign-in step machine.
    void AskSignIn();
    int32_t GetSigninStep() const { return signinStep; }
    void OnSigninChanged();
    void OnProfileChanged(uint32_t parameter);
    // The end of a sign-in for tests: the service's user signed in online under name, confirmed
    // and active (an empty name signs out). Signing out, or in as someone
    // else, is a change of the user that the game must answer.
    void SetSignedInUser(const cString& name);
    // The online id SetSignedInUser gives a service user who has none.
    static constexpr uint64_t kDefaultUserId = 0x0009000000000001ull;

    // --- The service's player screens ---
    // The gamer card (5252) or the player review (5214) of the player with that online id, for
    // the user. The local service has no such screens: it logs the request and keeps the last one.
    void ShowGamerCard(int32_t userIndex, uint64_t playerXuid);
    void ShowPlayerReview(int32_t userIndex, uint64_t playerXuid);
    static constexpr uint32_t kGamerCardUi = 5252;
    static constexpr uint32_t kPlayerReviewUi = 5214;
    struct sPlayerUiRequest {
        uint32_t ui = 0;
        int32_t userIndex = 0;
        uint64_t playerXuid = 0;
    };
    const sPlayerUiRequest& LastPlayerUi() const { return lastPlayerUi; }

    // --- Drop-rate storage and the achievement upload ---
    void DropRateWrite(uint32_t tc, uint32_t dc);
    void DropRateRead();
    // Queues an online achievement id when an active, online-capable user is signed in.
    void QueueAchievement(uint32_t id);
    const std::vector<uint32_t>& AchievementQueue() const { return achievementQueue; }
    void UploadAchievements(bool force);
    int32_t storageState = 0;
    uint32_t dropRateTc = 0;
    uint32_t dropRateDc = 0;
    uint32_t storageError = 0;
    const std::string& StoragePath() const { return storagePath; }
    uint32_t AchievementResult() const { return achievementResult; }
    int32_t AchievementsInFlight() const { return static_cast<int32_t>(achievementsInFlight.size()); }

    // Read and cleared by their users directly.
    bool serviceInterfaceOpen = false;
    bool duplicateSignin = false;
    bool contentInstalled = false;
    // The save storage device went away; the game answers it once. The local service never
    // reports one.
    bool storageRemoved = false;

    // The online layer still reaches the online service (the cable is in).
    bool HasConnection() const { return connected; }
    bool connected = true;
    // An invitation was accepted in the service's interface (the local service delivers none); the
    // game answers it once (TakeInviteAccepted). A user who signs out takes it along.
    bool inviteAccepted = false;
    sOnlineInvitation invitation;
    // The accepted invitation's record as the service gave it, and its invitee and inviter online
    // ids.
    const cOnlineService::tInviteRecord& GetInvite() const { return invite; }
    uint64_t inviteeXuid = 0;
    uint64_t inviterXuid = 0;
    // The active user may play multiplayer: the service granted privilege 254.
    bool multiplayerPrivilege = true;

    tUserHook presenceHook;
    tUserHook signInHook;
    tUserHook userNameHook;
    // The application's overlay hook (the game's pause while the service's interface is shown).
    static void SetOverlayHook(std::function<void(bool)> hook);

private:
    void RefreshSignin(bool force);
    void CheckDelayedRefresh();
    void OnUserSignedOut();
    void CancelSignIn();
    void SetSigninStep(int32_t step);
    void BuildStoragePath();
    void StorageReadStep();
    void StorageWriteStep();
    void HandleNotification(uint32_t id, uint32_t parameter);
    // Takes the accepted invitation of the user (the notification's parameter) from the service.
    void TakeAcceptedInvite(int32_t userIndex);
    double Seconds(const cTimeValue& time) const;
    cTimeValue Now() const;

    bool delayedRefreshPending = false;
    cTimeValue signinChangeTime;
    int32_t notifyListener = cOnlineService::kNoListener;
    int32_t signinRequestStatus = 0;
    bool userChanged = false;
    cOnlineService::tInviteRecord invite{};
    int32_t signinState = 0;
    cString userName;
    uint64_t userXuid = 0;
    bool hasPrivilege254 = false;
    bool isActive = false;
    bool signinInfoFlag = false;
    int32_t activeUserIndex = kNoUser;
    bool confirmedUser = false;
    sOnlineOperation storageOverlapped;
    std::vector<uint8_t> storageBuffer;
    std::string storagePath;
    uint32_t storageBytesRead = 0;
    std::vector<uint32_t> achievementQueue;
    sOnlineOperation achievementOverlapped;
    std::vector<cOnlineService::sAchievementEntry> achievementsInFlight;
    uint32_t achievementResult = 0;
    int32_t signinStep = 0;
    int32_t requestedUserIndex = kNoUser;
    int32_t lastUserIndex = kNoUser;
    sOnlineOperation messageBoxOverlapped;
    uint32_t messageBoxResult = 0;
    bool signinUiOffered = false;
    bool presenceFirstCall = true;
    double presenceRefreshTime = 0.0;
    sPlayerUiRequest lastPlayerUi;
};

// The application's two hooks: the presence (context 0x8001) of the user set to 6 and to 4.
void AppPresenceHook(int32_t userIndex);
void AppSignInHook(int32_t userIndex);
constexpr uint32_t kContextPresenceMode = 0x8001;
