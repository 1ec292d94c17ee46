// The online session calls of the joining side over the local online service: the creation that
// runs on, its error paths, start, end and delete, and the players of the session; the service's
// keys and address records.
#include "online/NetworkClientXLive.h"
#include "online/NetworkHostXLive.h"
#include "online/SessionTransports.h"
#include "online/OnlineService.h"
#include "online/SessionManager.h"

#include "net/NetworkConsoleSend.h"
#include "support/NetworkTransports.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

class OnlineSession : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<cOnlineService>();
        service = owned.get();
        cOnlineService::Install(std::move(owned));
        manager = new CSessionManager(nullptr);
        client = std::make_unique<MNetworkClientXLive>(&owner, &console);
    }
    void TearDown() override {
        client.reset();
        cOnlineService::Install(nullptr);
    }

    cOnlineService* service = nullptr;
    CSessionManager* manager = nullptr;
    cTestSessionOwner owner;
    cNetworkConsoleSend console{TestConsoleOptions()};
    std::unique_ptr<MNetworkClientXLive> client;
};

} // namespace

TEST_F(OnlineSession, CreationFlagsAndGameModeFollowTheGameType) {
    struct Case {
        uint8_t gameType;
        uint32_t flags;
        uint32_t context;
    };
    for (const Case& c : {Case{0, 1070, 1}, Case{1, 1086, 0}, Case{7, 1086, 0}}) {
        SCOPED_TRACE(c.gameType);
        manager->gameType = c.gameType;
        ASSERT_EQ(client->Connect(), 0u);
        EXPECT_EQ(client->pending, 1);
        const cOnlineService::sSession* session = service->Session(client->sessionHandle);
        ASSERT_NE(session, nullptr);
        EXPECT_EQ(session->flags, c.flags);
        EXPECT_EQ(session->publicSlots, 8);
        EXPECT_EQ(session->privateSlots, 8);
        EXPECT_EQ(service->UserContext(32778), c.context);
    }
}

TEST_F(OnlineSession, CreationIsPolledUntilItFinishes) {
    // Nothing pending: 0.
    EXPECT_EQ(client->OnSessionError(), 0u);

    ASSERT_EQ(client->Connect(), 0u);
    EXPECT_EQ(client->OnSessionError(), 535u);
    EXPECT_EQ(client->pending, 0);
    EXPECT_EQ(client->OnSessionError(), 0u);

    service->createFinishError = 1627;
    ASSERT_EQ(client->Connect(), 0u);
    EXPECT_EQ(client->OnSessionError(), 0x8000FFFFu);
    EXPECT_EQ(client->pending, 1);
}

TEST_F(OnlineSession, ACreationThatDoesNotRunOnIsUnexpected) {
    client->started = true;
    service->createAnswer = 0;
    EXPECT_EQ(client->Connect(), 0x8000FFFFu);
    EXPECT_EQ(client->pending, 0);
    // The flags of the earlier session stay as they were.
    EXPECT_TRUE(client->started);
}

TEST_F(OnlineSession, EndAndDeleteRunOnceEachAndOnlyAfterAStart) {
    ASSERT_EQ(client->Connect(), 0u);
    const int32_t handle = client->sessionHandle;
    // Not started: ending does nothing.
    EXPECT_EQ(client->EndSession(), 0u);
    EXPECT_EQ(service->Session(handle)->ends, 0);

    client->StartSession();
    EXPECT_EQ(service->Session(handle)->starts, 1);
    client->EndSession();
    client->EndSession();
    EXPECT_EQ(service->Session(handle)->ends, 1);

    // Already ended: the delete only.
    client->SessionEnd();
    EXPECT_EQ(service->Session(handle)->ends, 1);
    EXPECT_TRUE(service->Session(handle)->deleted);
    EXPECT_FALSE(service->Session(handle)->open);
    EXPECT_EQ(client->sessionHandle, 0);
}

TEST_F(OnlineSession, SessionEndOfAStartedSessionEndsItBeforeTheDelete) {
    ASSERT_EQ(client->Connect(), 0u);
    const int32_t handle = client->sessionHandle;
    client->StartSession();
    client->SessionEnd();
    EXPECT_EQ(service->Session(handle)->ends, 1);
    EXPECT_TRUE(service->Session(handle)->deleted);
    // Without a handle nothing more happens.
    EXPECT_EQ(client->SessionEnd(), 0u);
    EXPECT_EQ(service->Session(handle)->ends, 1);
}

TEST_F(OnlineSession, PlayersJoinInPrivateSlotsWhenInvitedAndTheOwnIdLeavesAsTheLocalUser) {
    ASSERT_EQ(client->Connect(), 0u);
    const int32_t handle = client->sessionHandle;
    client->localUserId = 0x9000000000000001ull;
    EXPECT_EQ(client->JoinLocalPlayer(true), 0u);
    EXPECT_EQ(client->JoinRemotePlayer(0x42, false), 0u);
    EXPECT_EQ(client->JoinRemotePlayer(0x43, true), 0u);
    const cOnlineService::sSession* session = service->Session(handle);
    EXPECT_EQ(session->localUsers.size(), 1u);
    EXPECT_EQ(session->privateLocalUsers.size(), 1u);
    EXPECT_EQ(session->remoteUsers, (std::set<uint64_t>{0x42, 0x43}));
    EXPECT_EQ(session->privateRemoteUsers, (std::set<uint64_t>{0x43}));

    EXPECT_EQ(client->RemoveRemotePlayer(0x9000000000000001ull), 0u);
    EXPECT_TRUE(session->localUsers.empty());
    EXPECT_EQ(session->remoteUsers.size(), 2u);
    EXPECT_EQ(client->RemoveRemotePlayer(0x42), 0u);
    EXPECT_EQ(session->remoteUsers, (std::set<uint64_t>{0x43}));

    EXPECT_EQ(client->RegisterArbitration(), 0u);
    EXPECT_TRUE(session->arbitrationRegistered);
}

// Both transports start with the local player's record; in a LIVE game byte 89 carries the
// manager's LIVE flag (1), in a system-link game and without a manager the record's own 0.
TEST_F(OnlineSession, TheTransportsStartWithTheLiveFlagOfALiveGameAtByte89) {
    MMultiPlayer session;
    for (const auto& [mode, flag] : {std::pair{CSessionManagerBase::kModeLive, 1}, {CSessionManagerBase::kModeSystemLink, 0}}) {
        SCOPED_TRACE(mode);
        manager->SetOnlineMode(mode);
        const auto hosting = CreateHostTransport(session, &console);
        const auto joining = CreateClientTransport(session, &console);
        ASSERT_TRUE(hosting && joining);
        ASSERT_EQ(static_cast<const MNetworkHostXLive&>(*hosting).joinInfo.size(), 152u);
        EXPECT_EQ(static_cast<const MNetworkHostXLive&>(*hosting).joinInfo[89], flag);
        EXPECT_EQ(static_cast<const MNetworkClientXLive&>(*joining).joinInfo[89], flag);
        EXPECT_EQ(static_cast<const MNetworkClientXLive&>(*joining).joinInfo[88], 0);
    }
}

TEST(OnlineService, AddressRecordsConvertBackOnlyUnderARegisteredKey) {
    cOnlineService service;
    sOnlineAddress record;
    const uint8_t ip[4] = {127, 0, 0, 2};
    uint32_t ipv4 = 0;
    std::memcpy(&ipv4, ip, 4);
    ASSERT_EQ(service.AddressFromIPv4(ipv4, &record), kOnlineSuccess);
    EXPECT_EQ(record.bytes[4], 127);
    EXPECT_EQ(record.bytes[7], 2);
    EXPECT_NE(service.AddressFromIPv4(0, &record), kOnlineSuccess);

    tOnlineKeyId keyId{};
    tOnlineKey key{};
    ASSERT_EQ(service.CreateKeyPair(&keyId, &key), kOnlineSuccess);
    EXPECT_EQ(keyId[0] & 0xE0, 0);
    uint32_t back = 0;
    EXPECT_NE(service.IPv4FromAddress(record, keyId, &back), kOnlineSuccess);
    ASSERT_EQ(service.RegisterKey(keyId, key), kOnlineSuccess);
    EXPECT_NE(service.RegisterKey(keyId, key), kOnlineSuccess);
    ASSERT_EQ(service.IPv4FromAddress(record, keyId, &back), kOnlineSuccess);
    EXPECT_EQ(back, ipv4);
    EXPECT_EQ(service.UnregisterKey(keyId), kOnlineSuccess);
    EXPECT_NE(service.UnregisterKey(keyId), kOnlineSuccess);
}

TEST(OnlineService, TheOwnAddressIsAcquiredFirst) {
    cOnlineService service;
    service.acquireDelay = 2;
    sOnlineAddress own;
    EXPECT_EQ(service.GetOwnAddress(&own), 0u);
    EXPECT_EQ(service.GetOwnAddress(&own), 0u);
    EXPECT_NE(service.GetOwnAddress(&own), 0u);
    EXPECT_EQ(own.bytes[4], 127);
    EXPECT_EQ(own.bytes[7], 1);
}
