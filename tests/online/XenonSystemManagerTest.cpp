// The online system manager over the in-process service (scripted answers) and over the local
// service's files: the notification pump, the sign-in flow and its refreshes, the drop-rate storage
// transfer and the achievement upload, stepped frame by frame with a clock set by hand.
#include "online/XenonSystemManager.h"
#include "online/OnlineUser.h"
#include "online/SessionManager.h"

#include "core/Clock.h"
#include "platform/process/ProcessPaths.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"
#include "support/DebugLogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class cHandClock : public cClock {
public:
    void Reset() override {}
    void Tick() override {}
    void Pause() override {}
    void Resume() override {}
    cTimeValue GetCurrent() const override { return {ms, 1000}; }
    cTimeValue GetPrevious() const override { return {ms, 1000}; }
    cTimeValue GetElapsed() const override { return {0, 1000}; }
    cTimeValue Now() const override { return {ms, 1000}; }
    int64_t ms = 0;
};

class XenonSystemManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = new cHandClock();
        auto owned = std::make_unique<cOnlineService>();
        service = owned.get();
        cOnlineService::Install(std::move(owned));
    }
    void TearDown() override {
        delete manager;
        delete clock;
        cOnlineService::Install(nullptr);
    }
    // The service's user signed in online as "Ann" before the manager starts.
    void SignedInService() {
        service->userSigninState = 2;
        service->userName = "Ann";
        service->userId = 0x00090000000000AAull;
    }
    void Make() {
        manager = new XenonSystemManager([this](int32_t user) { presenceCalls.push_back(user); },
                                         [this](int32_t user) { signInCalls.push_back(user); });
    }
    void Frames(int32_t count, int64_t ms = 0) {
        for (int32_t i = 0; i < count; ++i) {
            clock->ms += ms;
            manager->Update();
        }
    }
    // A signed-in service, a started manager and a user who went through the flow.
    void ActiveUser() {
        SignedInService();
        Make();
        manager->RequestSignIn(0);
        Frames(3);
        ASSERT_EQ(manager->GetSigninRequestStatus(), 2);
    }

    cHandClock* clock = nullptr;
    cOnlineService* service = nullptr;
    XenonSystemManager* manager = nullptr;
    std::vector<int32_t> presenceCalls;
    std::vector<int32_t> signInCalls;
};

TEST_F(XenonSystemManagerTest, TheServicesUserSignsInThroughTheFlowOfThePress) {
    SignedInService();
    Make();
    // The listener heard the user's sign-in at start: state, name and id are known, nobody active.
    EXPECT_EQ(manager->GetUserSigninState(0), 2);
    EXPECT_FALSE(manager->IsActive());
    EXPECT_STREQ(manager->GetUserName().CStr(), "");
    EXPECT_EQ(manager->GetUserXuid(), 0u);
    EXPECT_EQ(manager->GetActiveUserIndex(), XenonSystemManager::kNoUser);

    cDebugLogCapture log;
    manager->RequestSignIn(0);
    EXPECT_EQ(manager->GetSigninRequestStatus(), 1);
    EXPECT_EQ(signInCalls, std::vector<int32_t>{0});
    EXPECT_EQ(manager->GetSigninStep(), 4);
    Frames(1);
    EXPECT_TRUE(manager->IsActive());
    EXPECT_TRUE(manager->HasConfirmedUser());
    EXPECT_TRUE(log.Has("XenonSystemManager: signed in Ann online"));
    Frames(1);
    EXPECT_TRUE(manager->GetSigninInfoFlag());
    EXPECT_EQ(manager->storageState, 1); // the drop-rate path was built for the user online
    EXPECT_EQ(manager->StoragePath(), "Ann/DropRates");
    EXPECT_EQ(manager->GetSigninRequestStatus(), 1);
    Frames(1);
    EXPECT_EQ(manager->GetSigninRequestStatus(), 2);
    EXPECT_EQ(manager->GetSigninStep(), 7);
    EXPECT_TRUE(manager->IsSignedInOnline());
    EXPECT_STREQ(manager->GetUserName().CStr(), "Ann");
    EXPECT_EQ(manager->GetUserXuid(), 0x00090000000000AAull);
    EXPECT_TRUE(manager->HasPrivilege254());

    // A reset clears the active user and counters and gives the user's presence back.
    manager->dropRateTc = 5;
    const size_t presenceBefore = presenceCalls.size();
    manager->ChangeState();
    EXPECT_FALSE(manager->IsActive());
    EXPECT_EQ(manager->GetSigninRequestStatus(), 0);
    EXPECT_EQ(manager->dropRateTc, 0u);
    EXPECT_EQ(presenceCalls.size(), presenceBefore + 1);
}

TEST_F(XenonSystemManagerTest, WithoutAUserTheFirstPressOpensTheSignInAndLaterOnesAskFirst) {
    Make();
    manager->RequestSignIn(0);
    EXPECT_EQ(manager->GetSigninStep(), 3);
    Frames(1);
    EXPECT_EQ(service->signinUisShown, 1);
    EXPECT_EQ(manager->GetSigninStep(), 0); // the answer comes as a sign-in notification
    EXPECT_EQ(manager->GetSigninRequestStatus(), 0);

    // Later presses ask, once the service's interface is closed: "continue without signing in"
    // finishes the flow with nobody active.
    service->messageBoxButton = 1;
    manager->RequestSignIn(0);
    EXPECT_EQ(manager->GetSigninStep(), 1);
    service->PushNotification(kNotifyOverlay, 1);
    Frames(2);
    EXPECT_EQ(service->messageBoxesShown, 0);
    EXPECT_EQ(manager->GetSigninStep(), 1);
    service->PushNotification(kNotifyOverlay, 0);
    Frames(1);
    EXPECT_EQ(manager->GetSigninStep(), 2);
    EXPECT_EQ(service->messageBoxesShown, 1);
    // The question waits while the player has not answered.
    service->holdOperations = true;
    Frames(2);
    EXPECT_EQ(manager->GetSigninStep(), 2);
    EXPECT_EQ(manager->GetSigninRequestStatus(), 1);
    service->holdOperations = false;
    Frames(3);
    EXPECT_EQ(manager->GetSigninRequestStatus(), 2);
    EXPECT_FALSE(manager->IsActive());
    EXPECT_EQ(manager->GetActiveUserIndex(), XenonSystemManager::kNoUser);
    EXPECT_EQ(service->signinUisShown, 1);

    // "Sign in" opens the service's sign-in; a box that cannot be shown is asked again next frame.
    service->messageBoxButton = 0;
    service->messageBoxAnswer = kOnlineFunctionFailed;
    manager->RequestSignIn(0);
    Frames(2);
    EXPECT_EQ(manager->GetSigninStep(), 1);
    service->messageBoxAnswer = kOnlineIoPending;
    Frames(3);
    EXPECT_EQ(service->signinUisShown, 2);
    EXPECT_EQ(manager->GetSigninStep(), 0);
}

TEST_F(XenonSystemManagerTest, ASigninChangeIsReadAtOnceAndForcedOneSecondLater) {
    ActiveUser();
    const int32_t listeners = service->listenersCreated;
    // The first change of the start-up listener: its forced refresh came a second later.
    Frames(1, 1001);
    // The user signs out: the unforced refresh stores nothing, the forced one a second later runs
    // the sign-out, which drops an invitation the user had accepted.
    manager->inviteAccepted = true;
    service->userSigninState = 0;
    service->PushNotification(kNotifySigninChanged, 1);
    Frames(1);
    EXPECT_TRUE(manager->IsActive());
    EXPECT_FALSE(manager->IsProfileChanged());
    Frames(1, 1000); // exactly one second: not yet
    EXPECT_TRUE(manager->IsActive());
    EXPECT_TRUE(manager->TakeInviteAccepted(false));
    Frames(1, 1);
    EXPECT_FALSE(manager->IsActive());
    EXPECT_FALSE(manager->TakeInviteAccepted(false));
    EXPECT_TRUE(manager->IsProfileChanged());
    EXPECT_EQ(manager->GetUserSigninState(0), 0);
    EXPECT_EQ(service->listenersCreated, listeners);

    // Two changes within the second: the second runs the forced refresh at once, no delayed one.
    manager->ChangeState();
    service->userSigninState = 2;
    service->userName = "Bob";
    service->PushNotification(kNotifySigninChanged, 1);
    service->PushNotification(kNotifySigninChanged, 1);
    Frames(1);
    EXPECT_EQ(manager->GetUserSigninState(0), 2);
    EXPECT_STREQ(manager->GetSignedInName().CStr(), "Bob");
    manager->RequestSignIn(0);
    Frames(3);
    ASSERT_TRUE(manager->IsActive());
    service->userName = "Cid"; // would count as a change if a delayed refresh ran
    Frames(1, 1500);
    EXPECT_TRUE(manager->IsActive());
}

TEST_F(XenonSystemManagerTest, ANameChangeCountsAsAUserChangeOnlyWhenASigninRefreshSeesIt) {
    ActiveUser();
    std::vector<int32_t> nameCalls;
    manager->userNameHook = [&](int32_t user) { nameCalls.push_back(user); };
    service->userName = "Ann2";
    service->PushNotification(kNotifyProfileChanged, 0); // bit 0 clear: not read
    Frames(1);
    EXPECT_STREQ(manager->GetUserName().CStr(), "Ann");
    service->PushNotification(kNotifyProfileChanged, 1);
    Frames(1);
    EXPECT_STREQ(manager->GetUserName().CStr(), "Ann2");
    EXPECT_EQ(nameCalls, std::vector<int32_t>{0});
    EXPECT_TRUE(manager->IsActive());

    service->userName = "Ann3";
    service->PushNotification(kNotifySigninChanged, 1);
    Frames(1);
    EXPECT_FALSE(manager->IsActive());
    EXPECT_TRUE(manager->IsProfileChanged());
}

TEST_F(XenonSystemManagerTest, NotificationsOfTheConnectionOverlayAndFriends) {
    ActiveUser();
    std::vector<bool> overlay;
    XenonSystemManager::SetOverlayHook([&](bool open) { overlay.push_back(open); });
    // The friend-list notices run the session manager's mute refresh: each present player is
    // told the mute list's answer, once per notice.
    CSessionManager* sessions = CreateSessionManager(nullptr);
    sessions->multiPlayerMode = [] { return 1; };
    sessions->presentPlayers = [] { return std::vector<uint64_t>{0x11, 0x22}; };
    std::vector<std::pair<uint64_t, bool>> muteCalls;
    sessions->setMuted = [&](uint64_t id, bool muted) { muteCalls.emplace_back(id, muted); };
    service->mutedIds = {0x22};

    service->PushNotification(kNotifyOverlay, 1);
    Frames(1);
    EXPECT_TRUE(manager->IsOverlayOpen());
    service->PushNotification(kNotifyOverlay, 0);
    service->PushNotification(kNotifyFriendsChanged, 0);
    service->PushNotification(kNotifyFriendsPresence, 0);
    service->PushNotification(kNotifyTitleUpdate, 0); // nothing to install: the game runs on
    Frames(1);
    EXPECT_FALSE(manager->IsOverlayOpen());
    EXPECT_EQ(overlay, (std::vector<bool>{true, false}));
    const std::vector<std::pair<uint64_t, bool>> twice = {{0x11, false}, {0x22, true}, {0x11, false}, {0x22, true}};
    EXPECT_EQ(muteCalls, twice);
    XenonSystemManager::SetOverlayHook(nullptr);
    DestroySessionManager();

    // The account signed in elsewhere; a later refresh that finds the user online clears it while
    // no user has settled.
    service->PushNotification(kNotifyConnectionChanged, 0x12345);
    Frames(1);
    EXPECT_FALSE(manager->duplicateSignin);
    service->PushNotification(kNotifyConnectionChanged, kConnectionDuplicateSignin);
    Frames(1);
    EXPECT_TRUE(manager->duplicateSignin);
    manager->ChangeState();
    service->PushNotification(kNotifySigninChanged, 1);
    Frames(1);
    EXPECT_FALSE(manager->duplicateSignin);

    // Downloaded content is only recorded; the local service itself raises none.
    service->PushNotification(kNotifyContentInstalled, 0);
    Frames(1);
    EXPECT_TRUE(manager->contentInstalled);
    EXPECT_FALSE(manager->TakeInviteAccepted(false));
}

// An accepted invitation's notice takes the service's 84-byte record for the user: invitee and
// inviter ids, title, session and the from-game-invite flag become the game's invitation. A notice
// without a record to take leaves everything as it was.
TEST_F(XenonSystemManagerTest, AnAcceptedInvitationIsReadFromTheServicesRecord) {
    ActiveUser();
    service->PushNotification(kNotifyInviteAccepted, 0);
    Frames(1);
    EXPECT_FALSE(manager->TakeInviteAccepted(false));

    cOnlineService::tInviteRecord record{};
    auto put = [&](size_t at, uint64_t value, int32_t bytes) {
        for (int32_t i = 0; i < bytes; ++i)
            record[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    };
    put(0, 0x00090000000000AAull, 8); // Ann, signed in here
    put(8, 0x00090000000000BBull, 8);
    put(16, 0x11223344u, 4);
    put(20, 0x0102030405060708ull, 8);
    for (bool fromGame : {true, false}) {
        put(80, fromGame ? 1 : 0, 4);
        service->acceptedInvite = record;
        service->PushNotification(kNotifyInviteAccepted, 0);
        Frames(1);
        EXPECT_TRUE(manager->TakeInviteAccepted(false)) << "asking without taking leaves it";
        EXPECT_TRUE(manager->TakeInviteAccepted(true));
        EXPECT_FALSE(manager->TakeInviteAccepted(false));
        EXPECT_EQ(manager->GetInvite(), record);
        EXPECT_EQ(manager->invitation.titleId, 0x11223344u);
        EXPECT_EQ(manager->invitation.sessionId, 0x0102030405060708ull);
        EXPECT_EQ(manager->invitation.joinRequest, !fromGame);
        EXPECT_EQ(manager->invitation.invitedUserIndex, 0);
        EXPECT_EQ(manager->FindInviteeUser(), 0);
        EXPECT_EQ(manager->inviterXuid, 0x00090000000000BBull);
        EXPECT_EQ(manager->FindInviterUser(), XenonSystemManager::kNoUser);
    }
    // Sent to someone else: nobody here is the invitee.
    put(0, 0x00090000000000CCull, 8);
    service->acceptedInvite = record;
    service->PushNotification(kNotifyInviteAccepted, 0);
    Frames(1);
    EXPECT_EQ(manager->invitation.invitedUserIndex, XenonSystemManager::kNoUser);
}

TEST_F(XenonSystemManagerTest, ThePresenceIsRefreshedEveryTwoSecondsForASignedInUserNotMadeActive) {
    Make(); // nobody signed in: no refresh
    Frames(5, 1000);
    EXPECT_TRUE(presenceCalls.empty());
    delete manager;
    manager = nullptr;

    SignedInService();
    Make();
    Frames(1, 1001); // the start-up sign-in's forced refresh (it calls the hook too)
    presenceCalls.clear();
    Frames(1, 999); // 2.0 s is not more than 2
    EXPECT_TRUE(presenceCalls.empty());
    Frames(1, 1);
    EXPECT_EQ(presenceCalls, std::vector<int32_t>{0});
    Frames(2, 1000);
    EXPECT_EQ(presenceCalls.size(), 1u);
    Frames(1, 1);
    EXPECT_EQ(presenceCalls.size(), 2u);

    // Active on index 0: no refresh.
    manager->RequestSignIn(0);
    manager->SettleSignIn();
    presenceCalls.clear();
    Frames(6, 1000);
    EXPECT_TRUE(presenceCalls.empty());
}

TEST_F(XenonSystemManagerTest, TheDropRatesAreWrittenAndReadBackThroughTheStates) {
    ActiveUser();
    ASSERT_EQ(manager->storageState, 1);
    manager->DropRateWrite(0x01020304u, 7);
    EXPECT_EQ(manager->storageState, 7);
    // While the write runs a new pair is only kept.
    manager->DropRateWrite(9, 8);
    EXPECT_EQ(manager->storageState, 7);
    Frames(1);
    EXPECT_EQ(manager->storageState, 9);
    EXPECT_EQ(service->StoredItem("Ann/DropRates"), (std::vector<uint8_t>{4, 3, 2, 1, 7, 0, 0, 0, 0}));

    manager->dropRateTc = manager->dropRateDc = 0;
    manager->DropRateRead();
    EXPECT_EQ(manager->storageState, 3);
    manager->DropRateWrite(1, 1); // a read is pending: the counters only
    EXPECT_EQ(manager->storageState, 3);
    Frames(1);
    EXPECT_EQ(manager->storageState, 4);
    EXPECT_EQ(manager->dropRateTc, 0x01020304u);
    EXPECT_EQ(manager->dropRateDc, 7u);
}

TEST_F(XenonSystemManagerTest, StoredItemsOfAnotherLengthAndRefusedOrFailedTransfers) {
    struct sCase {
        const char* what;
        std::vector<uint8_t> item;
        uint32_t refusal;
        int32_t state;
        uint32_t tc;
    };
    const std::vector<sCase> cases = {
        {"nine bytes", {1, 0, 0, 0, 2, 0, 0, 0, 0}, 0, 4, 1},
        {"eight bytes", {1, 0, 0, 0, 2, 0, 0, 0}, 0, 4, 55},
        {"ten bytes", {1, 0, 0, 0, 2, 0, 0, 0, 0, 0}, 0, 4, 55},
        {"refused", {}, kStorageReadRefused, 10, 55},
        {"other error", {}, 0x80150001u, 5, 55},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        ActiveUser();
        if (!c.item.empty()) {
            sOnlineOperation write;
            service->StorageWrite(0, "Ann/DropRates", static_cast<uint32_t>(c.item.size()), c.item.data(), &write);
            service->Poll();
        }
        service->storageReadRefusal = c.refusal;
        manager->dropRateTc = 55;
        manager->DropRateRead();
        Frames(1);
        EXPECT_EQ(manager->storageState, c.state);
        EXPECT_EQ(manager->dropRateTc, c.tc);
        if (c.refusal != 0) {
            EXPECT_EQ(manager->storageError, c.refusal);
        }
        // No read starts after a failure or a refusal; a write does.
        if (c.state != 4) {
            manager->DropRateRead();
            EXPECT_EQ(manager->storageState, c.state);
            manager->DropRateWrite(0, 0);
            EXPECT_EQ(manager->storageState, 7);
        }
        delete manager;
        manager = nullptr;
        cOnlineService::Install(std::make_unique<cOnlineService>());
        service = &cOnlineService::Get();
    }

    // A failed write: nothing starts from 8, neither a read nor a write.
    ActiveUser();
    service->storageWriteError = kOnlineFunctionFailed;
    manager->DropRateWrite(3, 4);
    Frames(1);
    EXPECT_EQ(manager->storageState, 8);
    manager->DropRateWrite(5, 6);
    manager->DropRateRead();
    EXPECT_EQ(manager->storageState, 8);
    EXPECT_EQ(manager->dropRateTc, 5u);
}

TEST_F(XenonSystemManagerTest, AchievementsGoOutInBatchesAndLeaveTheQueueOnSuccess) {
    ActiveUser();
    cDebugLogCapture log;
    service->holdOperations = true;
    manager->QueueAchievement(1);
    manager->QueueAchievement(1);
    Frames(1);
    EXPECT_EQ(manager->AchievementsInFlight(), 2); // twice in one batch
    manager->QueueAchievement(3);                  // queued while the write runs
    Frames(1);
    EXPECT_EQ(service->achievementWrites, 1);
    service->holdOperations = false;
    Frames(1); // finished: the in-flight entries leave the queue, id 3 stays
    EXPECT_EQ(manager->AchievementQueue(), std::vector<uint32_t>{3});
    EXPECT_TRUE(log.Has("XenonSystemManager: achievement 1 uploaded"));
    Frames(2);
    EXPECT_TRUE(manager->AchievementQueue().empty());
    EXPECT_EQ(service->StoredAchievements(), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(service->achievementWrites, 2);

    // A failed write keeps its entries until the connection's notice forces a new batch.
    service->achievementWriteError = kOnlineFunctionFailed;
    manager->QueueAchievement(4);
    Frames(4);
    EXPECT_EQ(service->achievementWrites, 3);
    EXPECT_EQ(manager->AchievementQueue(), std::vector<uint32_t>{4});
    service->achievementWriteError = kOnlineSuccess;
    service->PushNotification(kNotifyConnectionChanged, kConnectionEstablished);
    Frames(2);
    EXPECT_EQ(service->achievementWrites, 4);
    EXPECT_TRUE(manager->AchievementQueue().empty());

    // Forced even while a write is pending.
    service->holdOperations = true;
    manager->QueueAchievement(5);
    Frames(1);
    service->PushNotification(kNotifyConnectionChanged, kConnectionEstablished);
    Frames(1);
    EXPECT_EQ(service->achievementWrites, 6);

    // A reset empties the queue but leaves the write in flight; its success then removes nothing.
    manager->ChangeState();
    service->holdOperations = false;
    Frames(1);
    EXPECT_TRUE(manager->AchievementQueue().empty());
    EXPECT_EQ(manager->AchievementsInFlight(), 1);
    manager->RequestSignIn(0);
    manager->SettleSignIn();
    manager->QueueAchievement(6);
    Frames(1);
    EXPECT_EQ(manager->AchievementQueue(), std::vector<uint32_t>{6});
    EXPECT_EQ(manager->AchievementsInFlight(), 0);
}

TEST_F(XenonSystemManagerTest, AchievementsWithoutAnActiveOnlineCapableUserAreDropped) {
    Make();
    manager->QueueAchievement(1); // nobody active
    EXPECT_TRUE(manager->AchievementQueue().empty());
    delete manager;
    manager = nullptr;
    SignedInService();
    service->userInfoFlags = 0; // the account may not use the service's features
    Make();
    manager->RequestSignIn(0);
    manager->SettleSignIn();
    ASSERT_TRUE(manager->IsActive());
    manager->QueueAchievement(1);
    EXPECT_TRUE(manager->AchievementQueue().empty());

    // A user signed in with a local profile (state 1) whose account may use the features keeps
    // what is queued.
    delete manager;
    manager = nullptr;
    service->userSigninState = 1;
    service->userInfoFlags = 1;
    Make();
    manager->RequestSignIn(0);
    manager->SettleSignIn();
    ASSERT_EQ(manager->GetSigninState(), 1);
    manager->QueueAchievement(7);
    EXPECT_EQ(manager->AchievementQueue(), std::vector<uint32_t>{7});
}

TEST_F(XenonSystemManagerTest, AnInvitationForAnotherUserFindsNobody) {
    ActiveUser();
    manager->inviteeXuid = 0x00090000000000AAull;
    manager->inviterXuid = 0x00090000000000BBull;
    EXPECT_EQ(manager->FindInviteeUser(), 0);
    EXPECT_EQ(manager->FindInviterUser(), XenonSystemManager::kNoUser);
    bool restricted = true;
    EXPECT_TRUE(manager->CheckVoicePrivilege(&restricted));
    EXPECT_FALSE(restricted);
    service->refusedPrivileges = {kPrivilegeCommunications};
    EXPECT_TRUE(manager->CheckVoicePrivilege(&restricted));
    EXPECT_TRUE(restricted);
    service->refusedPrivileges = {kPrivilegeCommunications, kPrivilegeCommunicationsFriendsOnly};
    EXPECT_FALSE(manager->CheckVoicePrivilege(&restricted));

    // Once the refreshes store the signed-out state (id 0), neither side is found, even with ids
    // that match.
    service->userSigninState = 0;
    service->PushNotification(kNotifySigninChanged, 1);
    Frames(1);
    Frames(1, 1100);
    manager->inviteeXuid = manager->inviterXuid = 0;
    EXPECT_EQ(manager->FindInviteeUser(), XenonSystemManager::kNoUser);
    EXPECT_EQ(manager->FindInviterUser(), XenonSystemManager::kNoUser);
}

// Two instances of the local service over one documents folder, one after the other: the second
// reads back what the first stored.
TEST_F(XenonSystemManagerTest, TheLocalServiceKeepsItsStoreInTheUsersFolder) {
    cTempFolder documents;
    setenv(kOnlineUserEnvironment, "Ann Lee", 1);
    cOnlineService::Install(MakeLocalOnlineService(documents.Path()));
    service = &cOnlineService::Get();
    const uint64_t id = service->userId;
    EXPECT_NE(id, 0u);
    Make();
    manager->RequestSignIn(0);
    manager->SettleSignIn();
    service->storageReadRefusal = kStorageReadRefused; // the first read finds nothing to read
    manager->DropRateRead();
    Frames(1);
    ASSERT_EQ(manager->storageState, 10);
    manager->DropRateWrite(0, 0);
    manager->QueueAchievement(1);
    Frames(2);
    EXPECT_EQ(manager->storageState, 9);
    // The local service raises no storage-removed notice and no invitation.
    Frames(3, 1000);
    EXPECT_FALSE(manager->TakeStorageRemoved(false));
    EXPECT_FALSE(manager->TakeInviteAccepted(false));
    EXPECT_TRUE(manager->IsSignedInOnline());
    delete manager;
    manager = nullptr;

    cOnlineService::Install(MakeLocalOnlineService(documents.Path()));
    service = &cOnlineService::Get();
    EXPECT_EQ(service->userId, id);
    cDebugLogCapture log;
    Make();
    EXPECT_TRUE(log.Has("XenonSystemManager: stored achievements 1"));
    manager->RequestSignIn(0);
    manager->SettleSignIn();
    manager->dropRateTc = manager->dropRateDc = 9;
    manager->DropRateRead();
    Frames(1);
    EXPECT_EQ(manager->storageState, 4);
    EXPECT_EQ(manager->dropRateTc, 0u);
    EXPECT_EQ(manager->dropRateDc, 0u);
    EXPECT_EQ(documents.Read("Vardeck-Orelan/online/Ann_Lee/DropRates"), std::string(9, '\0'));
    unsetenv(kOnlineUserEnvironment);
}

TEST_F(XenonSystemManagerTest, TheInstallFolderComesFromTheSettingsStore) {
    Make();
    std::string program;
    ASSERT_TRUE(platform::GetProgramPath(program));
    const std::string name = std::filesystem::path(program).filename().string();
    platform::InstallSettingsStore(std::make_unique<platform::cSettingsStore>());
    cString path("/keep/");
    EXPECT_FALSE(manager->GetInstallFolder(path)); // without the value: only the program's name added
    EXPECT_EQ(std::string(path.CStr()), "/keep/" + name);
    platform::sSettingValue value;
    value.type = platform::REG_SZ;
    value.text = "/opt/vardeck/";
    platform::GetSettingsStore()->WriteValue(platform::kGameSettingsKey, "ApplicationDir", value);
    EXPECT_TRUE(manager->GetInstallFolder(path));
    EXPECT_EQ(std::string(path.CStr()), "/opt/vardeck/" + name);
    platform::InstallSettingsStore(nullptr);
}

TEST(OnlineStoreFiles, ReadersTakeWhatIsSound) {
    const std::vector<uint8_t> file = {1, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x20, 0, 0, 1, 0, 0, 0, 7, 0};
    // Whole entries only; zeros and repeats skipped.
    EXPECT_EQ(ParseStoredAchievements(file.data(), file.size()), (std::vector<uint32_t>{1, 0x2010}));
    EXPECT_EQ(FormatStoredAchievements({1, 0x2010}), (std::vector<uint8_t>{1, 0, 0, 0, 0x10, 0x20, 0, 0}));
    EXPECT_TRUE(ParseStoredAchievements(nullptr, 4).empty());

    EXPECT_EQ(ParseStoredUserId("00090000000000aA\n"), 0x00090000000000AAull);
    for (const char* bad : {"", "0000000000000000", "0009000000000aa", "00090000000000aa0", "0009000000000xaa"})
        EXPECT_FALSE(ParseStoredUserId(bad).has_value()) << bad;
    EXPECT_EQ(OnlineFolderName("../Ann Lee"), "___Ann_Lee");
    EXPECT_EQ(OnlineFolderName(""), "user");
}

} // namespace
