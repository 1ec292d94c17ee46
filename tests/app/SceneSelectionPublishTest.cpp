// A host's scene selection publishes the scene's map identifier and the match settings to its
// online session; a client and single play publish nothing.
#include "app/Game.h"
#include "core/SingletonRegistry.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"

#include <gtest/gtest.h>

#include <memory>

TEST(SceneSelectionPublish, OnlyAHostWithAnOnlineSessionPublishesTheSceneAndSettings) {
    MSessionTransportFactories factories;
    factories.host = [](MMultiPlayer& s) { return std::make_unique<MNetworkHostClient>(&s); };
    factories.client = [](MMultiPlayer& s) { return std::make_unique<MNetworkJoinClient>(&s); };
    MMultiPlayer::SetTransportFactories(std::move(factories));
    for (int32_t mode : {MMultiPlayer::kModeNone, MMultiPlayer::kModeClient, MMultiPlayer::kModeHost}) {
        SCOPED_TRACE(mode);
        cOnlineService::Install(nullptr);
        auto game = std::make_unique<GGame>(cString());
        auto* online = new XenonSystemManager();
        online->SetSignedInUser(cString("Ann"));
        CSessionManager* sessions = CreateSessionManager(game.get());
        sessions->multiPlayer = &game->world.session;
        sessions->SetOnlineMode(CSessionManagerBase::kModeLive);
        sGameDescription description;
        description.maxPlayers = 8;
        ASSERT_TRUE(sessions->CreateSession(description));
        sessions->Update(0.02f);
        ASSERT_TRUE(sessions->HasSession());
        if (mode != MMultiPlayer::kModeNone) game->world.session.SetMode(mode);
        game->world.session.info.settings[2] = 7;
        game->world.session.info.settings[8] = 250;
        game->world.session.info.maxRank = 14;
        game->AddMissionScene(cString("Scenes/Multi/m1.scn"), false, cString());
        game->Scenes()[0]->uniqueId = 42;
        const int32_t before = cOnlineService::Get().propertyWrites;
        game->SelectMissionScene(0);
        const cOnlineService& service = cOnlineService::Get();
        if (mode == MMultiPlayer::kModeHost) {
            EXPECT_EQ(service.UserProperty(kPropertyMap), 42);
            EXPECT_EQ(service.UserProperty(kPropertyCompetitive), 1);
            EXPECT_EQ(service.UserProperty(kPropertyPointLimit), 250);
            EXPECT_EQ(service.UserProperty(kPropertyMaxRank), 14);
        } else {
            EXPECT_EQ(service.propertyWrites, before);
            EXPECT_FALSE(service.UserProperty(kPropertyMap).has_value());
        }
        game.reset();
        DestroySingletons();
    }
    cOnlineService::Install(nullptr);
}
