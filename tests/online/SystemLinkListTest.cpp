// The session list of a joiner on the local network: while its search runs, the manager lists
// every host that the joining transport discovered with what the host's 136-byte announcement
// says (the six words after the settings among it), as long as the host has a public slot free.
// One host and one joiner over the in-process loopback network show the words travel; records
// placed in the transport's list show the listing rule.
#include "online/SessionManager.h"
#include "support/SessionPair.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A 32-bit word of the record as it goes on the wire (little-endian).
uint32_t WireWord(const MSessionInfo& info, size_t offset) {
    uint8_t bytes[MSessionInfo::kBytes];
    std::memcpy(bytes, &info, sizeof bytes);
    return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 | uint32_t{bytes[offset + 2]} << 16 |
           uint32_t{bytes[offset + 3]} << 24;
}

class cQuietJoin : public MNetworkJoinClient {
public:
    explicit cQuietJoin(cNetworkClientOwner* owner) : MNetworkJoinClient(owner) {}
};

class SystemLinkList : public ::testing::Test {
protected:
    void SetUp() override {
        manager = CSessionManager::Instance() ? CSessionManager::Instance() : new CSessionManager(nullptr);
        manager->multiPlayerMode = nullptr;
    }
    void TearDown() override {
        // The search ends through the session's transport, so before the session goes.
        manager->StopSearch();
        manager->multiPlayer = nullptr;
        manager->SetOnlineMode(CSessionManagerBase::kModeOffline);
        pair.reset();
        client.reset();
        MMultiPlayer::SetTransportFactories({});
    }
    // Searches on the local network through the session's transport.
    void Search(MMultiPlayer& session) {
        manager->SetOnlineMode(CSessionManagerBase::kModeSystemLink);
        manager->multiPlayer = &session;
        ASSERT_TRUE(manager->StartSearch(SessionSearchRequest{}));
    }

    CSessionManager* manager = nullptr;
    std::unique_ptr<cSessionPair> pair;
    cTestSessionGame game;
    std::unique_ptr<MMultiPlayer> client;
};

TEST_F(SystemLinkList, TheHostsContentDropRatesAndIdTravelInItsAnnouncementToTheJoinersList) {
    pair = std::make_unique<cSessionPair>(false);
    pair->host->game.announcedDropRates = {40, 3};
    pair->host->game.announcedId = 0x5C0000A1B2C3D4E5ull;
    pair->Host();
    MMultiPlayer& host = pair->HostSession();
    // The lobby's required content: packages 1, 3 and 34.
    host.info.SetRequiredContent(0x0000000200000005ull);
    host.info.maxRank = 12;
    host.info.minRank = 2;
    const MSessionInfo announced = host.GetSessionInfo();
    EXPECT_EQ(WireWord(announced, 112), 0x00000005u);
    EXPECT_EQ(WireWord(announced, 116), 0x00000002u);
    EXPECT_EQ(WireWord(announced, 120), 40u);
    EXPECT_EQ(WireWord(announced, 124), 3u);
    EXPECT_EQ(WireWord(announced, 128), 0xB2C3D4E5u);
    EXPECT_EQ(WireWord(announced, 132), 0x5C0000A1u);

    pair->AddClient("Joiner");
    Search(pair->ClientSession());
    for (int32_t i = 0; i < 40 && manager->GetFoundSessions().empty(); ++i) {
        pair->Frame();
        manager->Update(0.025f);
    }
    ASSERT_EQ(manager->GetFoundSessions().size(), 1u);
    const FoundSession& found = manager->GetFoundSessions().front();
    EXPECT_EQ(found.hostName, u"Host");
    EXPECT_EQ(found.hostIndex, 0);
    EXPECT_FALSE(found.connectInfo);
    EXPECT_EQ(found.requiredContent, 0x0000000200000005ull);
    EXPECT_EQ(found.dropRateA, 40);
    EXPECT_EQ(found.dropRateB, 3);
    EXPECT_EQ(found.extraValue, 0x5C0000A1B2C3D4E5ull);
    EXPECT_EQ(found.maxPlayers, 8);
    EXPECT_EQ(found.minRank, 2);
    EXPECT_EQ(found.maxRank, 12);
    // No probe runs on the local network: no ping, and the link counts as the fastest.
    EXPECT_EQ(found.pingMs, 0);
    EXPECT_EQ(found.upBitsPerSecond, 8192000);
    EXPECT_EQ(found.downBitsPerSecond, 8192000);
}

TEST_F(SystemLinkList, AHostIsListedWhileAPublicSlotIsFreeAndEveryHostCountsForThePosition) {
    MSessionTransportFactories factories;
    factories.client = [](MMultiPlayer& session) { return std::make_unique<cQuietJoin>(&session); };
    MMultiPlayer::SetTransportFactories(factories);
    client = std::make_unique<MMultiPlayer>();
    client->SetOwner(&game);
    client->SetMode(MMultiPlayer::kModeClient);
    Search(*client);

    struct Host {
        const char* name;
        uint8_t maxPlayers, players, privateSlots, privatePlayers;
        // Whole records of 136 bytes only: a short one is kept without its description.
        bool described;
    };
    // Free public slots: maximum + private players - private slots - players.
    const Host hosts[] = {
        {"full", 4, 4, 0, 0, true},         // 4 + 0 - 0 - 4 = 0
        {"open", 4, 3, 0, 0, true},         // 1
        {"short", 8, 1, 0, 0, false},       // no description
        {"privateOnly", 8, 5, 3, 0, true},  // 8 + 0 - 3 - 5 = 0
        {"privateTaken", 8, 5, 3, 1, true}, // 8 + 1 - 3 - 5 = 1
    };
    for (size_t i = 0; i < std::size(hosts); ++i) {
        MSessionInfo info;
        std::strncpy(info.name, hosts[i].name, MSessionInfo::kNameLength);
        info.maxPlayers = hosts[i].maxPlayers;
        info.players = hosts[i].players;
        info.privateSlots = hosts[i].privateSlots;
        info.privatePlayers = hosts[i].privatePlayers;
        info.settings[1] = static_cast<uint32_t>(10 + i);
        info.settings[2] = 5;
        info.dropRateA = static_cast<int32_t>(100 + i);
        auto found = std::make_unique<MFoundGame>();
        found->keyId[0] = static_cast<uint8_t>(i + 1);
        std::vector<uint8_t> bytes(sizeof info);
        std::memcpy(bytes.data(), &info, sizeof info);
        found->SetSessionInfo(bytes.data(), hosts[i].described ? MSessionInfo::kBytes : MSessionInfo::kBytes - 1);
        client->ClientTransport()->AddFoundGame(std::move(found));
    }
    client->ClientTransport()->MergeFoundGames();
    manager->Update(0.025f);

    const std::vector<FoundSession>& list = manager->GetFoundSessions();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].hostName, u"open");
    EXPECT_EQ(list[0].hostIndex, 1);
    EXPECT_EQ(list[0].players, 3);
    EXPECT_EQ(list[0].maxPlayers, 4);
    EXPECT_EQ(list[0].mapIndex, 11);
    EXPECT_EQ(list[0].settings[2], 5);
    EXPECT_EQ(list[0].dropRateA, 101);
    EXPECT_EQ(list[1].hostName, u"privateTaken");
    EXPECT_EQ(list[1].hostIndex, 4);
    EXPECT_EQ(list[1].mapIndex, 14);
    EXPECT_EQ(list[1].dropRateA, 104);

    // The list follows the transport's list every frame.
    client->ClientTransport()->ClearFoundGames();
    manager->Update(0.025f);
    EXPECT_TRUE(manager->GetFoundSessions().empty());
}

} // namespace
