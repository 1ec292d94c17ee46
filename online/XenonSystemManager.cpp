#include "online/XenonSystemManager.h"

#include "core/Clock.h"
#include "core/DebugLog.h"
#include "online/SessionManager.h"
#include "platform/process/ProcessPaths.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

// The notification areas the manager listens to.
constexpr uint32_t kNotifyAreas = 0x2F;
constexpr const char* kDropRatesItem = "DropRates";
constexpr uint32_t kDropRatesSize = 9;
constexpr uint32_t kStorageReadSize = 256;
constexpr uint32_t kPresenceOnMenu = 6;
constexpr uint32_t kPresenceSignedIn = 4;
constexpr double kPresenceRefreshSeconds = 2.0;
constexpr double kDelayedRefreshSeconds = 1.0;

std::function<void(bool)>& OverlayHook() {
    static std::function<void(bool)> hook;
    return hook;
}

uint32_t ReadLittle32(const uint8_t* data) {
    return static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 | static_cast<uint32_t>(data[2]) << 16 |
           static_cast<uint32_t>(data[3]) << 24;
}

uint64_t ReadLittle64(const uint8_t* data) {
    return static_cast<uint64_t>(ReadLittle32(data)) | static_cast<uint64_t>(ReadLittle32(data + 4)) << 32;
}

void WriteLittle32(uint8_t* data, uint32_t value) {
    for (int32_t i = 0; i < 4; ++i)
        data[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

void AppPresenceHook(int32_t userIndex) {
    cOnlineService::Get().SetUserContext(userIndex, kContextPresenceMode, kPresenceOnMenu);
}

void AppSignInHook(int32_t userIndex) {
    cOnlineService::Get().SetUserContext(userIndex, kContextPresenceMode, kPresenceSignedIn);
}

void XenonSystemManager::SetOverlayHook(std::function<void(bool)> hook) {
    OverlayHook() = std::move(hook);
}

XenonSystemManager::XenonSystemManager(tUserHook presenceHook, tUserHook signInHook)
    : presenceHook(std::move(presenceHook)), signInHook(std::move(signInHook)) {
    DebugPrintf(" ...  XenonSystemManager Start Initialization  ...");
    cOnlineService& service = cOnlineService::Get();
    DebugPrintf(" ...  XenonSystemManager XLiveInitialized  ...");
    messageBoxOverlapped = sOnlineOperation{};
    signinState = 0;
    duplicateSignin = false;
    notifyListener = service.CreateListener(kNotifyAreas);
    if (notifyListener != 0 && notifyListener != cOnlineService::kNoListener)
        DebugPrintf(" ...  XenonSystemManager XNotifyCreateListener  ... SUCCEED ");
    ChangeState();
    Update();
    storageBuffer.clear();
    storageState = 0;
    // What the user's store already holds (a second run reads back what the first uploaded).
    if (signinState != 0)
        DebugPrintf("XenonSystemManager: stored achievements %d",
                    static_cast<int32_t>(service.StoredAchievements().size()));
}

XenonSystemManager::~XenonSystemManager() {
    // The service outlives the manager: nothing it finishes later may write into this object.
    cOnlineService& service = cOnlineService::Get();
    service.CancelOperation(&storageOverlapped);
    service.CancelOperation(&achievementOverlapped);
    service.CancelOperation(&messageBoxOverlapped);
}

cTimeValue XenonSystemManager::Now() const {
    const cClock* clock = cClock::Instance();
    return clock ? clock->Now() : cTimeValue(0, 1);
}

double XenonSystemManager::Seconds(const cTimeValue& time) const {
    return time.TicksPerSecond() > 0 ? static_cast<double>(time.Ticks()) / static_cast<double>(time.TicksPerSecond())
                                     : 0.0;
}

void XenonSystemManager::Update() {
    cOnlineService::Get().Poll();
    PumpNotifications();
    AskSignIn();
    if (storageState == 7)
        StorageWriteStep();
    else if (storageState == 3)
        StorageReadStep();
    UploadAchievements(false);

    const double now = Seconds(Now());
    if (presenceFirstCall) {
        presenceFirstCall = false;
        presenceRefreshTime = now;
    }
    if (now - presenceRefreshTime > kPresenceRefreshSeconds) {
        const bool signedIn = signinState != 0 && !(isActive && activeUserIndex == 0);
        if (signedIn && presenceHook) presenceHook(0);
        presenceRefreshTime = now;
    }
}

void XenonSystemManager::PumpNotifications() {
    cOnlineService& service = cOnlineService::Get();
    if (notifyListener == cOnlineService::kNoListener) notifyListener = service.CreateListener(kNotifyAreas);
    CheckDelayedRefresh();
    uint32_t id = 0;
    uint32_t parameter = 0;
    while (service.NextNotification(notifyListener, &id, &parameter)) {
        DebugPrintf(" ...   NotifyGet %x %x", id, parameter);
        HandleNotification(id, parameter);
    }
}

void XenonSystemManager::HandleNotification(uint32_t id, uint32_t parameter) {
    switch (id) {
    case kNotifyOverlay:
        if (OverlayHook()) OverlayHook()(parameter != 0);
        serviceInterfaceOpen = parameter != 0;
        break;
    case kNotifySigninChanged:
        OnSigninChanged();
        break;
    case kNotifyProfileChanged:
        OnProfileChanged(parameter);
        break;
    // The local service has no title or service updates to install: there is nothing to start.
    case kNotifyTitleUpdate:
    case kNotifyServiceUpdate:
        break;
    case kNotifyConnectionChanged:
        if (parameter == kConnectionEstablished)
            UploadAchievements(true);
        else if (parameter == kConnectionDuplicateSignin)
            duplicateSignin = true;
        break;
    case kNotifyInviteAccepted:
        TakeAcceptedInvite(static_cast<int32_t>(parameter));
        break;
    case kNotifyLinkStateChanged:
        DebugPrintf("__ONLINE__ XN_LIVE_LINK_STATE_CHANGED");
        break;
    case kNotifyContentInstalled:
        contentInstalled = true;
        DebugPrintf("DLC: downloaded content installed");
        break;
    case kNotifyFriendsChanged:
    case kNotifyFriendsPresence:
        // A friend who came or went may change who is heard in the session.
        if (CSessionManager* sessions = CSessionManager::Instance()) sessions->RefreshMuteStates();
        break;
    default:
        break;
    }
}

void XenonSystemManager::TakeAcceptedInvite(int32_t userIndex) {
    cOnlineService::tInviteRecord record{};
    // Without a record there is no invitation to answer.
    if (cOnlineService::Get().GetAcceptedInvite(userIndex, &record) != kOnlineSuccess) return;
    invite = record;
    inviteeXuid = ReadLittle64(record.data());
    inviterXuid = ReadLittle64(record.data() + 8);
    invitation.titleId = ReadLittle32(record.data() + 16);
    invitation.sessionId = ReadLittle64(record.data() + 20);
    // A friend's game joined from the service's interface carries no game invitation.
    invitation.joinRequest = ReadLittle32(record.data() + 80) == 0;
    invitation.invitedUserIndex = FindInviteeUser();
    inviteAccepted = true;
}

bool XenonSystemManager::GetInstallFolder(cString& path) const {
    bool read = false;
    if (platform::cSettingsStore* store = platform::GetSettingsStore()) {
        platform::sSettingValue value;
        if (store->ReadValue(platform::kGameSettingsKey, "ApplicationDir", value) && value.type == platform::REG_SZ) {
            path = cString(value.text.c_str());
            read = true;
        }
    }
    std::string program;
    if (platform::GetProgramPath(program)) {
        const std::string name = std::filesystem::path(program).filename().string();
        path = cString((std::string(path.CStr()) + name).c_str());
    }
    return read;
}

bool XenonSystemManager::TakeStorageRemoved(bool clear) {
    const bool removed = storageRemoved;
    if (clear) storageRemoved = false;
    return removed;
}

// --- Sign-in ---

const cString& XenonSystemManager::GetUserName() const {
    static const cString empty;
    return activeUserIndex == 0 ? userName : empty;
}

bool XenonSystemManager::TakeInviteAccepted(bool clear) {
    const bool accepted = inviteAccepted;
    if (clear) inviteAccepted = false;
    return accepted;
}

int32_t XenonSystemManager::FindInviteeUser() const {
    return signinState != 0 && userXuid == inviteeXuid ? 0 : kNoUser;
}

int32_t XenonSystemManager::FindInviterUser() const {
    return signinState != 0 && userXuid == inviterXuid ? 0 : kNoUser;
}

uint64_t XenonSystemManager::GetOfflineXuid() const {
    if (lastUserIndex == kNoUser) return 0;
    uint64_t id = 0;
    uint32_t flags = 0;
    if (cOnlineService::Get().GetSigninInfo(lastUserIndex, 2, &id, &flags) != kOnlineSuccess) return 0;
    return id;
}

bool XenonSystemManager::CheckVoicePrivilege(bool* restricted) const {
    if (restricted) *restricted = false;
    if (!isActive) return false;
    if (signinState == 0 && activeUserIndex != 0) return false;
    const cOnlineService& service = cOnlineService::Get();
    bool granted = false;
    if (service.CheckPrivilege(0, kPrivilegeCommunications, &granted) == kOnlineSuccess && granted) return true;
    granted = false;
    if (service.CheckPrivilege(0, kPrivilegeCommunicationsFriendsOnly, &granted) == kOnlineSuccess && granted) {
        if (restricted) *restricted = true;
        return true;
    }
    return false;
}

void XenonSystemManager::RefreshSignin(bool force) {
    const cOnlineService& service = cOnlineService::Get();
    const int32_t state = static_cast<int32_t>(service.GetUserSigninState(0));
    char name[128] = {};
    if (service.GetUserName(0, name, sizeof(name)) != kOnlineSuccess) name[0] = 0;
    uint64_t id = 0;
    if (service.GetUserXuid(0, &id) != kOnlineSuccess) id = 0;
    if (!force && state == 0) return;
    bool privilege = false;
    if (state == 2) {
        if (service.CheckPrivilege(0, kPrivilegeMultiplayer, &privilege) != kOnlineSuccess) privilege = false;
        if (lastUserIndex == 0 || lastUserIndex == kNoUser) duplicateSignin = false;
    }
    if (lastUserIndex == 0) {
        const bool signedInChanged = (signinState == 0) != (state == 0);
        if (signedInChanged || std::strcmp(name, userName.CStr()) != 0) OnUserSignedOut();
    } else if (presenceHook && state != 0) {
        presenceHook(0);
    }
    signinState = state;
    userName = cString(name);
    userXuid = id;
    hasPrivilege254 = privilege;
    multiplayerPrivilege = privilege;
}

void XenonSystemManager::OnSigninChanged() {
    if (delayedRefreshPending) {
        RefreshSignin(true);
        delayedRefreshPending = false;
        return;
    }
    RefreshSignin(false);
    delayedRefreshPending = true;
    signinChangeTime = Now();
}

void XenonSystemManager::CheckDelayedRefresh() {
    if (!delayedRefreshPending) return;
    if (Seconds(Now().Difference(signinChangeTime)) <= kDelayedRefreshSeconds) return;
    delayedRefreshPending = false;
    RefreshSignin(true);
}

void XenonSystemManager::OnUserSignedOut() {
    isActive = false;
    signinInfoFlag = false;
    confirmedUser = false;
    storageRemoved = false;
    inviteAccepted = false;
    activeUserIndex = kNoUser;
    lastUserIndex = kNoUser;
    userChanged = true;
}

void XenonSystemManager::OnProfileChanged(uint32_t parameter) {
    if ((parameter & 1) == 0) return;
    char name[128] = {};
    if (cOnlineService::Get().GetUserName(0, name, sizeof(name)) != kOnlineSuccess) return;
    if (std::strcmp(name, userName.CStr()) == 0) return;
    userName = cString(name);
    if (activeUserIndex == 0 && userNameHook) userNameHook(0);
}

void XenonSystemManager::SignInUser(int32_t userIndex) {
    DebugPrintf(" ...   SignInUser(%d)   ... S:%d", userIndex,
                static_cast<int32_t>(cOnlineService::Get().GetUserSigninState(userIndex)));
    requestedUserIndex = userIndex;
    if (GetUserSigninState(userIndex) == 0) {
        if (!signinUiOffered) {
            signinUiOffered = true;
            SetSigninStep(3);
        } else {
            SetSigninStep(1);
        }
        return;
    }
    if (signInHook) signInHook(userIndex);
    SetSigninStep(4);
}

void XenonSystemManager::RequestSignIn(int32_t userIndex) {
    signinRequestStatus = 1;
    SignInUser(userIndex);
}

void XenonSystemManager::SettleSignIn() {
    while (signinStep >= 4 && signinStep <= 6)
        AskSignIn();
}

void XenonSystemManager::SetSigninStep(int32_t step) {
    signinStep = step;
    DebugPrintf(" ...   XenonSystemManager  ChangeState To %d", step);
}

void XenonSystemManager::CancelSignIn() {
    SetSigninStep(0);
    requestedUserIndex = kNoUser;
    lastUserIndex = kNoUser;
}

void XenonSystemManager::ChangeState() {
    if (presenceHook && signinState != 0) presenceHook(0);
    isActive = false;
    signinInfoFlag = false;
    activeUserIndex = kNoUser;
    storageRemoved = false;
    confirmedUser = false;
    userChanged = false;
    signinRequestStatus = 0;
    dropRateTc = 0;
    dropRateDc = 0;
    achievementQueue.clear();
    signinStep = 0;
    requestedUserIndex = kNoUser;
    lastUserIndex = kNoUser;
    DebugPrintf(" ...   XenonSystemManager  ChangeState To %d", 0);
}

void XenonSystemManager::AskSignIn() {
    cOnlineService& service = cOnlineService::Get();
    switch (signinStep) {
    case 1:
        if (userChanged) {
            CancelSignIn();
            return;
        }
        if (serviceInterfaceOpen) return;
        // The box's texts are the service's own ("FE_xbox.xsm_SignIn_Title", "..._Question" and the
        // two buttons); the local service shows none and answers with its scripted button.
        messageBoxOverlapped = sOnlineOperation{};
        if (service.ShowMessageBox(requestedUserIndex, 2, &messageBoxResult, &messageBoxOverlapped) == kOnlineIoPending)
            SetSigninStep(2);
        return;
    case 2: {
        if (messageBoxOverlapped.result == kOnlineIoPending) return;
        if (userChanged) {
            CancelSignIn();
            return;
        }
        uint32_t length = 0;
        if (service.GetOperationResult(&messageBoxOverlapped, &length) != kOnlineSuccess) {
            ChangeState();
            return;
        }
        if (messageBoxResult == 0) {
            SetSigninStep(3);
        } else if (messageBoxResult == 1) {
            lastUserIndex = requestedUserIndex;
            isActive = false;
            signinInfoFlag = false;
            confirmedUser = false;
            activeUserIndex = kNoUser;
            SetSigninStep(5);
        }
        return;
    }
    case 3:
        if (userChanged) {
            ChangeState();
            return;
        }
        if (serviceInterfaceOpen) return;
        if (service.ShowSigninUI(1, 0) == kOnlineSuccess) ChangeState();
        return;
    case 4:
        if (userChanged) {
            CancelSignIn();
            return;
        }
        lastUserIndex = activeUserIndex = requestedUserIndex;
        isActive = true;
        confirmedUser = true;
        if (activeUserIndex == 0 && signinState == kSignedInOnline)
            DebugPrintf("XenonSystemManager: signed in %s online", userName.CStr());
        SetSigninStep(5);
        return;
    case 5: {
        if (userChanged) {
            CancelSignIn();
            return;
        }
        signinInfoFlag = false;
        if (isActive) {
            uint64_t id = 0;
            uint32_t flags = 0;
            if (service.GetSigninInfo(activeUserIndex, 1, &id, &flags) == kOnlineSuccess) {
                signinInfoFlag = (flags & 1) != 0;
                if (GetUserSigninState(activeUserIndex) == kSignedInOnline) BuildStoragePath();
            }
        }
        SetSigninStep(6);
        return;
    }
    case 6:
        if (userChanged) {
            CancelSignIn();
            return;
        }
        signinRequestStatus = 2;
        SetSigninStep(7);
        return;
    default:
        return;
    }
}

void XenonSystemManager::SetSignedInUser(const cString& name) {
    const bool hadUser = signinState != 0;
    const bool sameUser = hadUser && std::strcmp(userName.CStr(), name.CStr()) == 0;
    if (hadUser && !sameUser && lastUserIndex == 0) OnUserSignedOut();
    if (hadUser && !sameUser) userChanged = true;
    // The in-process service's user is the one signed in here, so that its later answers agree.
    cOnlineService& service = cOnlineService::Get();
    service.userSigninState = name.Length() == 0 ? 0 : kSignedInOnline;
    service.userName = name.CStr();
    if (service.userId == 0) service.userId = kDefaultUserId;
    if (name.Length() == 0) {
        signinState = 0;
        userName = cString();
        userXuid = 0;
        hasPrivilege254 = false;
        return;
    }
    signinState = kSignedInOnline;
    userName = name;
    userXuid = service.userId;
    bool privilege = false;
    hasPrivilege254 = service.CheckPrivilege(0, kPrivilegeMultiplayer, &privilege) == kOnlineSuccess && privilege;
    multiplayerPrivilege = hasPrivilege254;
    if (userChanged) return;
    // The flow's end: the user confirmed, active and allowed the service's features.
    requestedUserIndex = lastUserIndex = activeUserIndex = 0;
    isActive = true;
    confirmedUser = true;
    signinInfoFlag = true;
    signinRequestStatus = 2;
    // The account flag's step: a user signed in online gets the drop-rate storage path.
    BuildStoragePath();
    signinStep = 7;
    if (signInHook) signInHook(0);
}

// --- Drop-rate storage ---

void XenonSystemManager::BuildStoragePath() {
    std::string path;
    if (cOnlineService::Get().BuildStoragePath(activeUserIndex, cOnlineService::kStorageFacilityPerUser, kDropRatesItem,
                                               &path) != kOnlineSuccess)
        return;
    storagePath = path;
    storageState = 1;
}

void XenonSystemManager::DropRateWrite(uint32_t tc, uint32_t dc) {
    DebugPrintf("__ONLINE__ DropRateWrite");
    dropRateTc = tc;
    dropRateDc = dc;
    if (storageState == 1 || storageState == 4 || storageState == 5 || storageState == 9 || storageState == 10)
        StorageWriteStep();
}

void XenonSystemManager::DropRateRead() {
    DebugPrintf("__ONLINE__ DropRateRead");
    if (storageState == 1 || storageState == 4 || storageState == 9) StorageReadStep();
}

void XenonSystemManager::StorageReadStep() {
    cOnlineService& service = cOnlineService::Get();
    if (service.GetUserSigninState(requestedUserIndex) != kSignedInOnline) return;
    if (storageState == 1 || storageState == 4 || storageState == 9) {
        storageBuffer.assign(kStorageReadSize, 0);
        storageOverlapped = sOnlineOperation{};
        storageBytesRead = 0;
        storageState = 2;
    }
    if (storageState == 2) {
        storageError = service.StorageRead(activeUserIndex, storagePath, kStorageReadSize, storageBuffer.data(),
                                           &storageBytesRead, &storageOverlapped);
        storageState = storageError == kOnlineIoPending ? 3 : 5;
        return;
    }
    if (storageState != 3 || storageOverlapped.result == kOnlineIoPending) return;
    uint32_t length = 0;
    if (service.GetOperationResult(&storageOverlapped, &length) == kOnlineSuccess) {
        storageState = 4;
        if (storageBytesRead == kDropRatesSize) {
            dropRateTc = ReadLittle32(storageBuffer.data());
            dropRateDc = ReadLittle32(storageBuffer.data() + 4);
        }
        return;
    }
    storageError = service.GetExtendedError(&storageOverlapped);
    storageState = storageError == kStorageReadRefused ? 10 : 5;
}

void XenonSystemManager::StorageWriteStep() {
    cOnlineService& service = cOnlineService::Get();
    if (service.GetUserSigninState(requestedUserIndex) != kSignedInOnline) return;
    if (storageState == 1 || storageState == 4 || storageState == 5 || storageState == 9 || storageState == 10) {
        storageBuffer.assign(kDropRatesSize, 0);
        WriteLittle32(storageBuffer.data(), dropRateTc);
        WriteLittle32(storageBuffer.data() + 4, dropRateDc);
        storageOverlapped = sOnlineOperation{};
        DebugPrintf("__ONLINE__ XStorageWrite Prepared Data TC %u  DC %u  BFS %u ", dropRateTc, dropRateDc,
                    kDropRatesSize);
        storageState = 6;
    }
    if (storageState == 6) {
        storageError = service.StorageWrite(activeUserIndex, storagePath, kDropRatesSize, storageBuffer.data(),
                                            &storageOverlapped);
        if (storageError == kOnlineIoPending) {
            storageState = 7;
            DebugPrintf("__ONLINE__ XStorage %s File was successfully written. block", storagePath.c_str());
        } else {
            storageState = 8;
            DebugPrintf("__ONLINE__ XStorage Error %s File was not written. Error code %u", storagePath.c_str(),
                        storageError);
        }
        return;
    }
    if (storageState != 7 || storageOverlapped.result == kOnlineIoPending) return;
    uint32_t length = 0;
    if (service.GetOperationResult(&storageOverlapped, &length) == kOnlineSuccess) {
        storageState = 9;
        DebugPrintf("__ONLINE__ XStorage Write Succeed");
        return;
    }
    storageError = service.GetExtendedError(&storageOverlapped);
    storageState = 8;
    DebugPrintf("__ONLINE__ XStorage Write Error Code %u", storageError);
}

// --- Achievements ---

void XenonSystemManager::QueueAchievement(uint32_t id) {
    const int32_t state = GetSigninState();
    if (isActive && (state == 1 || state == 2) && signinInfoFlag) achievementQueue.push_back(id);
}

void XenonSystemManager::UploadAchievements(bool force) {
    if (achievementQueue.empty()) return;
    cOnlineService& service = cOnlineService::Get();
    const bool idle = achievementResult != kOnlineIoPending && achievementsInFlight.empty() &&
                      achievementOverlapped.result != kOnlineIoPending;
    if (force || idle) {
        // A forced start abandons the write in flight: its entries are in the new batch again.
        service.CancelOperation(&achievementOverlapped);
        achievementOverlapped = sOnlineOperation{};
        achievementsInFlight.clear();
        const char* where = IsSignedInOnline() ? "LIVE" : "Local";
        for (size_t i = 0; i < achievementQueue.size(); ++i) {
            achievementsInFlight.push_back({activeUserIndex, achievementQueue[i]});
            DebugPrintf("Write to UpLoad Queue Achievement %s %d: %u ", where, static_cast<int32_t>(i),
                        achievementQueue[i]);
        }
        achievementResult = service.WriteAchievements(achievementsInFlight, &achievementOverlapped);
        return;
    }
    if (achievementOverlapped.result == kOnlineIoPending) {
        achievementResult = service.GetExtendedError(&achievementOverlapped);
        if (achievementResult != 0) DebugPrintf("Achievement Upload ERROR %x", achievementResult);
        return;
    }
    uint32_t length = 0;
    if (service.GetOperationResult(&achievementOverlapped, &length) != kOnlineSuccess) return;
    for (const cOnlineService::sAchievementEntry& entry : achievementsInFlight) {
        auto it = std::find(achievementQueue.begin(), achievementQueue.end(), entry.id);
        if (it != achievementQueue.end()) achievementQueue.erase(it);
        DebugPrintf("XenonSystemManager: achievement %u uploaded", entry.id);
    }
    achievementsInFlight.clear();
    achievementResult = 0;
}

void XenonSystemManager::ShowGamerCard(int32_t userIndex, uint64_t playerXuid) {
    lastPlayerUi = {kGamerCardUi, userIndex, playerXuid};
    DebugPrintf("XenonSystemManager::ShowGamerCard %d %llu", userIndex, static_cast<unsigned long long>(playerXuid));
}

void XenonSystemManager::ShowPlayerReview(int32_t userIndex, uint64_t playerXuid) {
    lastPlayerUi = {kPlayerReviewUi, userIndex, playerXuid};
    DebugPrintf("XenonSystemManager::ShowPlayerReview %d %llu", userIndex, static_cast<unsigned long long>(playerXuid));
}
