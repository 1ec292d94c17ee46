// The online session a host creates through the session manager: its slots, flags and contexts,
// the properties it publishes and when, the start asked for during creation, failures of the
// creation, deletion, the play window, the session players and the match start.
#include "support/OnlineFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

class HostedSession : public cOnlineFixture {
protected:
    static sGameDescription Description() {
        sGameDescription d;
        d.name = "A host name longer than sixteen";
        d.maxPlayers = 8;
        d.players = 1;
        d.privateSlots = 2;
        d.privatePlayers = 0;
        d.settings = {0, 3, 5, 1, 2, 400, 10, 20, 100, 2, 1, 1, 0, 0};
        d.dropRateA = 4;
        d.dropRateB = 9;
        return d;
    }
    const cOnlineService::sSession* ServiceSession() const { return service->Session(sessions->Session().handle); }
};

TEST_F(HostedSession, TheDescriptionGivesTheSlotsAndTheRankedFlagTheFlagsAndGameType) {
    for (bool ranked : {false, true}) {
        SCOPED_TRACE(ranked);
        sessions->ranked = ranked;
        ASSERT_TRUE(sessions->CreateSession(Description()));
        const cOnlineService::sSession* created = ServiceSession();
        ASSERT_NE(created, nullptr);
        EXPECT_EQ(created->publicSlots, 5);
        EXPECT_EQ(created->privateSlots, 2);
        EXPECT_EQ(created->flags, ranked ? 0x43Fu : 0x42Fu);
        EXPECT_EQ(service->UserContext(kContextGameType), ranked ? 0u : 1u);
        EXPECT_EQ(service->UserContext(kContextGameMode), 0u);
        EXPECT_EQ(sessions->Session().hostName, u"A host name long");
        EXPECT_EQ(sessions->Session().state, CSession::kStateCreating);
        EXPECT_FALSE(sessions->HasSession());
        Frames(1);
        EXPECT_TRUE(sessions->HasSession());
        EXPECT_TRUE(service->IsQosListening(sessions->Session().info.keyId));
        EXPECT_EQ(ServiceSession()->localUsers.count(0), 1u);
        EXPECT_EQ(*sessions->GetCurrentSessionId(), sessions->Session().sessionNumber);
        EXPECT_NE(sessions->Session().sessionNumber, 0u);
    }
}

// Public slots: every slot not private, less the players not in private slots; private slots: those
// not yet taken by private players. The game mode publishes exactly one of the five mode flags.
TEST_F(HostedSession, PrivatePlayersComeOffThePrivateSlotsAndOneModeFlagIsSet) {
    struct Slots {
        int32_t maxPlayers, players, privateSlots, privatePlayers, wantPublic, wantPrivate;
    };
    // 1 + 8 - 3 - 2 = 4 public and 2 - 1 = 1 private; 2 + 6 - 4 - 2 = 2 public and a full private side.
    for (const Slots& c : {Slots{8, 3, 2, 1, 4, 1}, Slots{6, 4, 2, 2, 2, 0}}) {
        sGameDescription d = Description();
        d.maxPlayers = c.maxPlayers;
        d.players = c.players;
        d.privateSlots = c.privateSlots;
        d.privatePlayers = c.privatePlayers;
        ASSERT_TRUE(sessions->CreateSession(d));
        EXPECT_EQ(ServiceSession()->publicSlots, c.wantPublic);
        EXPECT_EQ(ServiceSession()->privateSlots, c.wantPrivate);
        Frames(1);
    }
    const uint32_t flags[] = {kPropertyIslandCapture, kPropertyDuel, kPropertyEscort, kPropertySiege,
                              kPropertyCompetitive};
    // Modes 0-3 island capture, 4 duel, 5 escort, 6 siege, 7 competitive, 8 none of them.
    const int32_t flagOfMode[] = {0, 0, 0, 0, 1, 2, 3, 4, -1};
    for (int32_t mode = 0; mode <= 8; ++mode) {
        SCOPED_TRACE(mode);
        sGameDescription d = Description();
        d.settings[2] = mode;
        ASSERT_TRUE(sessions->CreateSession(d));
        for (int32_t f = 0; f < 5; ++f)
            EXPECT_EQ(service->UserProperty(flags[f]), f == flagOfMode[mode] ? 1 : 0) << f;
    }
}

TEST_F(HostedSession, CreationPublishesEveryPropertyAndLaterOnlyWhatChanged) {
    online->dropRateTc = 7;
    online->dropRateDc = 2;
    ASSERT_TRUE(sessions->CreateSession(Description()));
    // Five mode flags, two ranks, two drop rates, the extra value, the session number, the content
    // mask and ten settings (the two time limits under one id).
    EXPECT_EQ(service->propertyWrites, 22);
    EXPECT_EQ(service->UserProperty(kPropertyEscort), 1);
    EXPECT_EQ(service->UserProperty(kPropertyDuel), 0);
    EXPECT_EQ(service->UserProperty(kPropertyIslandCapture), 0);
    // The second time limit is the one that stays.
    EXPECT_EQ(service->UserProperty(kPropertyTimeLimit), 20);
    EXPECT_EQ(service->UserProperty(kPropertyResourceLimit), 400);
    // Each drop rate the larger of the game's and the stored one.
    EXPECT_EQ(service->UserProperty(kPropertyDropRateA), 7);
    EXPECT_EQ(service->UserProperty(kPropertyDropRateB), 9);
    Frames(1);
    const int32_t before = service->propertyWrites;
    const sGameDescription d = Description();
    // The published session number is 0 until the first change after creation.
    sessions->SetSessionProperties(d.settings, d.maxRank, d.minRank, d.requiredContent, 7, 9);
    EXPECT_EQ(service->propertyWrites, before + 1);
    EXPECT_EQ(service->UserProperty(kPropertySessionNumber), static_cast<int64_t>(sessions->Session().sessionNumber));
    sessions->SetSessionProperties(d.settings, d.maxRank, d.minRank, d.requiredContent, 7, 9);
    EXPECT_EQ(service->propertyWrites, before + 1);
    std::array<int32_t, kLobbySettingCount> changed = d.settings;
    changed[2] = 4;
    changed[9] = 5;
    sessions->SetSessionProperties(changed, d.maxRank, d.minRank, d.requiredContent, 7, 9);
    EXPECT_EQ(service->propertyWrites, before + 1 + 5 + 1);
    EXPECT_EQ(service->UserProperty(kPropertyDuel), 1);
    EXPECT_EQ(service->UserProperty(kPropertyEscort), 0);
    EXPECT_EQ(service->UserProperty(kPropertyRoundLimit), 5);
    // A rank alone is one write, of the new rank.
    sessions->SetSessionProperties(changed, 21, d.minRank, d.requiredContent, 7, 9);
    EXPECT_EQ(service->propertyWrites, before + 1 + 5 + 1 + 1);
    EXPECT_EQ(service->UserProperty(kPropertyMaxRank), 21);
}

TEST_F(HostedSession, AStartAskedForDuringCreationHappensWhenItCompletes) {
    sessions->multiPlayerMode = [] { return 1; };
    ASSERT_TRUE(sessions->CreateSession(Description()));
    EXPECT_TRUE(sessions->StartMatch() == false) << "the session is still being created";
    EXPECT_EQ(sessions->Session().Start(), 0);
    EXPECT_EQ(sessions->Session().state, CSession::kStateCreating);
    Frames(1);
    EXPECT_EQ(sessions->Session().state, CSession::kStateStarted);
    EXPECT_TRUE(sessions->StartMatch());
    sessions->SetOnlineMode(CSessionManagerBase::kModeSystemLink);
    EXPECT_FALSE(sessions->StartMatch());
}

TEST_F(HostedSession, ACreationThatFailsLeavesNoSessionAndItsError) {
    // Refused outright: the manager answers false and keeps the code (not a session that never comes).
    service->createAnswer = 1627;
    EXPECT_FALSE(sessions->CreateSession(Description()));
    EXPECT_EQ(static_cast<uint32_t>(sessions->errorCode), 0x8007065Bu);
    EXPECT_EQ(sessions->Session().state, CSession::kStateNone);
    EXPECT_EQ(sessions->sessionHandle, 0);
    // Refused when it completes: the next update resets the session.
    service->createAnswer = kOnlineIoPending;
    service->createFinishError = kOnlineFunctionFailed;
    ASSERT_TRUE(sessions->CreateSession(Description()));
    Frames(1);
    EXPECT_EQ(sessions->Session().state, CSession::kStateNone);
    EXPECT_FALSE(sessions->HasSession());
    EXPECT_FALSE(service->IsQosListening(sessions->Session().info.keyId));
}

TEST_F(HostedSession, ASecondCreationDeletesTheFirstAndADeleteEndsInStateNone) {
    ASSERT_TRUE(sessions->CreateSession(Description()));
    Frames(1);
    const int32_t first = sessions->Session().handle;
    const tOnlineKeyId firstKey = sessions->Session().info.keyId;
    ASSERT_TRUE(sessions->CreateSession(Description()));
    EXPECT_NE(sessions->Session().handle, first);
    EXPECT_TRUE(service->Session(first)->deleted);
    EXPECT_FALSE(service->IsQosListening(firstKey));
    Frames(1);
    ASSERT_TRUE(sessions->HasSession());
    const int32_t second = sessions->Session().handle;
    EXPECT_TRUE(sessions->DeleteSession());
    EXPECT_EQ(sessions->Session().state, CSession::kStateDeleting);
    EXPECT_TRUE(sessions->HasSession());
    Frames(1);
    EXPECT_EQ(sessions->Session().state, CSession::kStateNone);
    EXPECT_EQ(sessions->Session().handle, -1);
    ASSERT_NE(service->Session(second), nullptr);
    EXPECT_TRUE(service->Session(second)->deleted);
    EXPECT_FALSE(service->Session(second)->open);
    // Never played: the delete starts the service session before it ends it.
    EXPECT_EQ(service->Session(second)->starts, 1);
    EXPECT_EQ(service->Session(second)->ends, 1);
    EXPECT_EQ(*sessions->GetCurrentSessionId(), 0u);
}

// The end-of-match step held back runs once, and only for a multiplayer map off the local network;
// resetting the session runs it before the online session is deleted.
TEST_F(HostedSession, AHeldBackEndOfMatchStepRunsOnceOnAMultiplayerMapOffTheLocalNetwork) {
    struct Case {
        const char* what;
        bool deferred;
        bool multiplayerMap;
        int32_t network;
        std::vector<bool> runs;
    };
    const Case cases[] = {
        {"held back online", true, true, CSessionManagerBase::kModeLive, {true}},
        {"nothing held back", false, true, CSessionManagerBase::kModeLive, {}},
        {"local network", true, true, CSessionManagerBase::kModeSystemLink, {}},
        {"campaign mission", true, false, CSessionManagerBase::kModeLive, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<bool> runs;
        sessions->SetOnlineMode(c.network);
        sessions->endOfMatchDeferred = c.deferred;
        sessions->onMultiplayerMap = [&] { return c.multiplayerMap; };
        sessions->deferredEndOfMatch = [&](bool host) { runs.push_back(host); };
        sessions->multiPlayerMode = [] { return 1; };
        sessions->FlushPending();
        sessions->FlushPending();
        EXPECT_EQ(runs, c.runs);
        EXPECT_FALSE(sessions->endOfMatchDeferred);
    }
    sessions->SetOnlineMode(CSessionManagerBase::kModeLive);
    ASSERT_TRUE(sessions->CreateSession(Description()));
    Frames(1);
    ASSERT_TRUE(sessions->HasSession());
    const int32_t handle = sessions->Session().handle;
    sessions->endOfMatchDeferred = true;
    sessions->onMultiplayerMap = [] { return true; };
    sessions->multiPlayerMode = [] { return 2; };
    int32_t seenByStep = CSession::kStateNone;
    sessions->deferredEndOfMatch = [&](bool host) {
        EXPECT_FALSE(host);
        seenByStep = sessions->Session().state;
    };
    sessions->ResetSession();
    EXPECT_EQ(seenByStep, CSession::kStateCreated);
    EXPECT_EQ(sessions->Session().state, CSession::kStateDeleting);
    Frames(1);
    EXPECT_FALSE(sessions->HasSession());
    EXPECT_TRUE(service->Session(handle)->deleted);
}

TEST_F(HostedSession, SessionPlayersJoinTheHostsSessionAndTheHostsOwnIdLeavesAsTheLocalUser) {
    sessions->multiPlayerMode = [] { return 1; };
    ASSERT_TRUE(sessions->CreateSession(Description()));
    Frames(1);
    sessions->AddSessionPlayer({77, "Bob"}, true);
    sessions->AddSessionPlayer({77, "Bob"}, true);
    sessions->AddSessionPlayer({online->GetUserXuid(), "Ann"}, false);
    EXPECT_EQ(sessions->GetSessionPlayers().size(), 2u);
    const cOnlineService::sSession* created = ServiceSession();
    EXPECT_EQ(created->remoteUsers.count(77), 1u);
    EXPECT_EQ(created->privateRemoteUsers.count(77), 1u);
    // The own id reads the stored drop rates.
    EXPECT_EQ(online->storageState, 3);
    sessions->RemoveSessionPlayer({online->GetUserXuid(), "Ann"});
    EXPECT_EQ(created->localUsers.count(0), 0u);
    sessions->RemoveSessionPlayer({77, "Bob"});
    EXPECT_EQ(created->remoteUsers.count(77), 0u);
    EXPECT_TRUE(sessions->GetSessionPlayers().empty());
}

TEST_F(HostedSession, ThePlayWindowClosesByItselfAfterTheMatchStatistics) {
    sessions->multiPlayerMode = [] { return 1; };
    ASSERT_TRUE(sessions->CreateSession(Description()));
    Frames(1);
    // The lobby's match start: the listener stays on for the new data and play begins.
    EXPECT_TRUE(sessions->SetQosListening(false));
    EXPECT_TRUE(sessions->playing);
    EXPECT_EQ(ServiceSession()->starts, 1);
    sessions->WriteMatchStatistics();
    EXPECT_FLOAT_EQ(sessions->endTimer, 60.0f);
    sessions->Tick(59.5f);
    EXPECT_TRUE(sessions->playing);
    sessions->Tick(1.0f);
    EXPECT_FALSE(sessions->playing);
    EXPECT_EQ(ServiceSession()->ends, 1);
}

TEST_F(HostedSession, EndingAnInactiveManagerChangesNothingAndTheModeChoosesTheLocalPlayers) {
    EXPECT_FALSE(sessions->EndSession());
    EXPECT_TRUE(sessions->BeginSession(nullptr));
    EXPECT_TRUE(sessions->IsActive());
    ASSERT_EQ(sessions->GetLocalPlayers().size(), 1u);
    EXPECT_EQ(sessions->GetLocalPlayers()[0].name, "Ann");
    sessions->SetOnlineMode(CSessionManagerBase::kModeSystemLink);
    EXPECT_TRUE(sessions->GetLocalPlayers().empty());
    sessions->localDescriptor.name = "Ann";
    sessions->AddSystemLinkLocalPlayer(0);
    sessions->localDescriptor.name = "Other";
    sessions->AddSystemLinkLocalPlayer(1);
    ASSERT_EQ(sessions->GetLocalPlayers().size(), 1u);
    EXPECT_EQ(sessions->GetLocalPlayers()[0].name, "Ann");
    EXPECT_EQ(sessions->GetLocalPlayers()[0].titleAddressA, service->ownIPv4);
    service->cleanupAnswer = kOnlineFunctionFailed;
    EXPECT_FALSE(sessions->EndSession());
    EXPECT_TRUE(sessions->IsActive());
    service->cleanupAnswer = kOnlineSuccess;
    EXPECT_TRUE(sessions->EndSession());
    EXPECT_FALSE(sessions->IsActive());
}

TEST_F(HostedSession, TheSystemLinkPlayerWaitsAtMostASecondForTheTitleAddress) {
    service->acquireDelay = 1 << 30;
    sessions->SetOnlineMode(CSessionManagerBase::kModeSystemLink);
    const auto start = std::chrono::steady_clock::now();
    sessions->AddSystemLinkLocalPlayer(0);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 1.0);
    EXPECT_LT(waited, 5.0);
    ASSERT_EQ(sessions->GetLocalPlayers().size(), 1u);
    EXPECT_EQ(sessions->GetLocalPlayers()[0].titleAddressA, 0u);
}

} // namespace
