// The game modes and the player slots of the game object: the effective mode, the parties a mode
// gives the slots, the own and session records and the questions asked of them.
#include "app/Game.h"
#include "world/GameModes.h"
#include "core/SingletonRegistry.h"
#include "net/OnlinePlayer.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"
#include "screens/views/InGameView.h"
#include "support/NetTestEntity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class GameSlotsTest : public ::testing::Test {
protected:
    void TearDown() override {
        g_InGameView.reset();
        game.reset();
        DestroySingletons();
    }

    // A session (host or client) whose scene has been selected, so that the scene's player
    // entries exist.
    WorldParams& EnterSessionWithScene(int32_t mode) {
        game->world.session.SetMode(mode);
        game->AddMissionScene(cString("Scenes/Multi/m1.scn"), false, cString());
        game->SelectMissionScene(0);
        return *game->world.currentScene;
    }

    PlayerRecord* Add(const char* name) {
        return game->AddSessionPlayer(false, nullptr, cString(name), cString(), 0, 0, false, false, 0);
    }

    std::unique_ptr<GGame> game = std::make_unique<GGame>(cString());
};

} // namespace

TEST(GameModesTest, NamesOfEveryModeNumber) {
    struct sCase {
        int32_t mode;
        const char* name;
        const char* shortName;
    };
    const sCase cases[] = {
        {0, "IslandCapture1v1", "IC1"},
        {1, "IslandCapture2v2", "IC2"},
        {2, "IslandCapture3v3", "IC3"},
        {3, "IslandCapture4v4", "IC4"},
        {4, "Duel", "Du"},
        {5, "Escort", "Esc"},
        {6, "Siege", "SiE"},
        {7, "Competitive", "Com"},
        {8, "SINGLEGame", "SOLO"},
        {9, "EngineMovie", "SOLO"},
        {10, "ALL", "ALL"},
        {11, "", ""},
        {-1, "", ""},
    };
    for (const sCase& c : cases) {
        EXPECT_STREQ(GameModeName(c.mode), c.name) << c.mode;
        EXPECT_STREQ(GameModeShortName(c.mode), c.shortName) << c.mode;
    }
}

TEST_F(GameSlotsTest, EffectiveModeHidesAnUnforcedModeOutsideASession) {
    // A fresh game stores 4 and reads as single play.
    EXPECT_EQ(game->world.gameMode, 4);
    EXPECT_EQ(game->GetGameMode(), 8);

    struct sCase {
        int32_t mode;
        bool forced;
        int32_t session;
        int32_t effective;
    };
    const sCase cases[] = {
        {4, true, MMultiPlayer::kModeNone, 4},  {2, false, MMultiPlayer::kModeNone, 8},
        {9, false, MMultiPlayer::kModeNone, 9}, {8, false, MMultiPlayer::kModeNone, 8},
        {2, false, MMultiPlayer::kModeHost, 2}, {6, false, MMultiPlayer::kModeClient, 6},
        {9, false, MMultiPlayer::kModeHost, 9},
    };
    for (const sCase& c : cases) {
        game = std::make_unique<GGame>(cString());
        game->SetGameMode(c.mode, c.forced);
        EXPECT_EQ(game->world.requestedGameMode, c.mode);
        // Hosting re-applies the host copy without force.
        game->world.session.SetMode(c.session);
        EXPECT_EQ(game->GetGameMode(), c.effective) << c.mode << " " << c.session;
        EXPECT_STREQ(game->GetGameModeName(), GameModeName(c.effective));
    }

    // Leaving the session keeps the stored mode but hides it again.
    game->world.session.SetMode(MMultiPlayer::kModeNone);
    EXPECT_EQ(game->world.gameMode, 9);
    game->SetGameMode(5, false);
    EXPECT_EQ(game->GetGameMode(), 8);
    // A number outside the modes is refused.
    game->SetGameMode(12, true);
    EXPECT_EQ(game->world.gameMode, 5);
    EXPECT_FALSE(game->world.gameModeFlag);
}

TEST_F(GameSlotsTest, ModeAssignsThePartiesOfAllThreePlacesOfEachSlot) {
    struct sCase {
        int32_t mode;
        int32_t competitiveParty;
        int32_t parties[8];
    };
    const sCase cases[] = {
        {5, 0, {0, 0, 0, 0, 1, 1, 1, 1}},
        {0, 3, {0, 0, 0, 0, 1, 1, 1, 1}},
        {7, 1, {1, 1, 1, 1, 1, 1, 1, 1}},
        {7, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const sCase& c : cases) {
        game = std::make_unique<GGame>(cString());
        WorldParams& scene = EnterSessionWithScene(MMultiPlayer::kModeHost);
        scene.competitiveModeParty = c.competitiveParty;
        for (auto& entry : scene.players)
            entry.party = 5;
        for (PlayerRecord& own : game->world.ownPlayers)
            own.party = 5;
        // Slot 6 is played by a session player, whose record takes the party too.
        PlayerRecord* human = Add("human");
        game->BindSessionPlayer(human, 6);
        human->party = 5;

        game->SetGameMode(c.mode, false);
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(scene.players[i].party, c.parties[i]) << c.mode << " slot " << i;
            EXPECT_EQ(game->world.players[i]->party, c.parties[i]) << c.mode << " slot " << i;
            EXPECT_EQ(game->world.ownPlayers[i].party, c.parties[i]) << c.mode << " slot " << i;
        }
    }
}

TEST_F(GameSlotsTest, ModeWithoutSceneOrSessionLeavesThePartiesAlone) {
    // In a session before any scene has been read.
    game->world.session.SetMode(MMultiPlayer::kModeHost);
    ASSERT_EQ(game->world.currentScene, nullptr);
    game->world.ownPlayers[5].party = 7;
    game->SetGameMode(5, true);
    EXPECT_EQ(game->world.gameMode, 5);
    EXPECT_TRUE(game->world.gameModeFlag);
    EXPECT_EQ(game->world.ownPlayers[5].party, 7);

    // With a scene but no session.
    game->world.session.SetMode(MMultiPlayer::kModeNone);
    game->AddMissionScene(cString("a.scn"), false, cString());
    // The selection fills the own records from the scene's player entries.
    game->SelectMissionScene(0);
    game->world.ownPlayers[5].party = 7;
    game->SetGameMode(5, false);
    EXPECT_EQ(game->world.ownPlayers[5].party, 7);
}

TEST_F(GameSlotsTest, ResetFillsTheOwnRecordsFromTheScene) {
    // Without a scene every slot is a computer player of party and race 0.
    game->world.localPlayer = 3;
    game->ResetPlayerSlots();
    for (size_t i = 0; i < 8; ++i) {
        const PlayerRecord& own = game->world.ownPlayers[i];
        EXPECT_TRUE(own.IsActiveComputer());
        EXPECT_EQ(own.party, 0);
        EXPECT_EQ(own.boundSlot, static_cast<int32_t>(i));
        EXPECT_EQ(game->world.players[i], &own);
    }
    EXPECT_EQ(game->world.localPlayer, -1);
    EXPECT_EQ(game->LocalPlayerRecord(), nullptr);

    struct sCase {
        int32_t maxPlayers;
        int32_t usedSlots;
    };
    const sCase cases[] = {{4, 4}, {8, 8}, {0, 0}, {-2, 0}, {12, 8}};
    for (const sCase& c : cases) {
        game = std::make_unique<GGame>(cString());
        game->AddMissionScene(cString("a.scn"), false, cString());
        game->SelectMissionScene(0);
        WorldParams& scene = *game->world.currentScene;
        scene.maxPlayerNum = c.maxPlayers;
        for (size_t i = 0; i < 8; ++i)
            scene.players[i] = {static_cast<int32_t>(i % 2), static_cast<int32_t>(10 + i)};
        PlayerRecord* joined = Add("joined");
        game->BindSessionPlayer(joined, 2);
        game->world.localSessionPlayer = 0;

        game->ResetPlayerSlots();
        for (size_t i = 0; i < 8; ++i) {
            const PlayerRecord& own = game->world.ownPlayers[i];
            const bool used = static_cast<int32_t>(i) < c.usedSlots;
            EXPECT_EQ(own.used, used) << c.maxPlayers << " slot " << i;
            EXPECT_EQ(game->world.players[i], &own);
            if (used) {
                EXPECT_TRUE(own.IsActiveComputer());
                EXPECT_EQ(own.party, static_cast<int32_t>(i % 2));
                EXPECT_EQ(own.race, static_cast<int32_t>(10 + i));
                EXPECT_EQ(own.count, -3);
            }
            const PlayerRecord& record = game->world.sessionPlayers[i];
            EXPECT_FALSE(record.used);
            EXPECT_EQ(record.boundSlot, -1);
            EXPECT_EQ(record.slotKind, 3);
            EXPECT_EQ(record.slotIndex, static_cast<int32_t>(i));
        }
        EXPECT_EQ(game->world.localSessionPlayer, -1);
        EXPECT_EQ(game->world.localPlayer, -1);
    }
}

TEST_F(GameSlotsTest, SessionRecordsAreTakenInOrderUntilAllAreUsed) {
    CSessionManager* manager = CreateSessionManager(game.get());
    MOnlinePlayer online;
    online.hasIdentity = true;
    online.identity[0] = 11;
    online.identity[3] = 44;
    PlayerRecord* first = game->AddSessionPlayer(true, &online, cString("a-name-far-longer-than-thirty-one-characters"),
                                                 cString("second-name"), 0x1234, 0x5678, true, false, 9);
    ASSERT_EQ(first, &game->world.sessionPlayers[0]);
    EXPECT_TRUE(first->entryFlag);
    EXPECT_EQ(std::string(first->name), "a-name-far-longer-than-thirty-o");
    EXPECT_EQ(std::string(first->secondName), "second-");
    EXPECT_EQ(first->playerIdLow, 0x1234u);
    EXPECT_EQ(first->playerIdHigh, 0x5678u);
    EXPECT_TRUE(first->flagA);
    EXPECT_FALSE(first->flagB);
    EXPECT_EQ(first->valueC, 9);
    EXPECT_EQ(first->identity[0], 11u);
    EXPECT_EQ(first->identity[3], 44u);
    EXPECT_EQ(manager->PlayerListChanges(), 1);

    // Without identity data the words are zero.
    online.hasIdentity = false;
    EXPECT_EQ(game->AddSessionPlayer(false, &online, cString("b"), cString(), 0, 0, false, false, 0)->identity[0], 0u);
    for (int32_t i = 2; i < 8; ++i)
        ASSERT_NE(Add("x"), nullptr);
    EXPECT_EQ(Add("ninth"), nullptr);
    EXPECT_EQ(manager->PlayerListChanges(), 8);

    const std::array<uint32_t, 4> identity{1, 2, 3, 4};
    // The session reaches the game through its owner, the world, which passes the player on.
    cSessionOwner& owner = game->world;
    owner.SetSessionPlayer(3, "set", "clan", 7, 8, false, true, 5, identity);
    const PlayerRecord& set = game->world.sessionPlayers[3];
    EXPECT_EQ(std::string(set.name), "set");
    EXPECT_EQ(std::string(set.secondName), "clan");
    EXPECT_EQ(set.playerIdLow, 7u);
    EXPECT_EQ(set.playerIdHigh, 8u);
    EXPECT_FALSE(set.flagA);
    EXPECT_TRUE(set.flagB);
    EXPECT_EQ(set.valueC, 5);
    EXPECT_EQ(set.identity[2], 3u);
    EXPECT_EQ(manager->PlayerListChanges(), 9);
    // An index from outside the records is ignored.
    game->SetSessionPlayer(8, "bad", "", 0, 0, false, false, 0, identity);
    game->SetSessionPlayer(-1, "bad", nullptr, 0, 0, false, false, 0, identity);
    EXPECT_EQ(manager->PlayerListChanges(), 9);

    // The session's changes of the online session's players reach the session manager's list.
    owner.AddOnlinePlayer(5, "Kim", false);
    owner.AddOnlinePlayer(6, "Lee", true);
    owner.RemoveOnlinePlayer(5, "Kim");
    ASSERT_EQ(manager->GetSessionPlayers().size(), 1u);
    EXPECT_EQ(manager->GetSessionPlayers()[0].id, 6u);
    EXPECT_EQ(manager->GetSessionPlayers()[0].name, "Lee");
}

TEST_F(GameSlotsTest, BindingShowsTheSessionRecordInTheSlotUntilUnbound) {
    game->ResetPlayerSlots();
    game->world.ownPlayers[5].party = 1;
    game->world.ownPlayers[5].race = 3;
    PlayerRecord* human = Add("Captain");
    game->BindSessionPlayer(human, 5);
    EXPECT_EQ(game->world.players[5], human);
    EXPECT_EQ(human->boundSlot, 5);
    EXPECT_EQ(human->party, 1);
    EXPECT_EQ(human->race, 3);
    EXPECT_EQ(game->FindPlayerByName("Captain"), human);

    game->UnbindSessionPlayer(5);
    EXPECT_EQ(game->world.players[5], &game->world.ownPlayers[5]);
    EXPECT_EQ(human->boundSlot, -1);
    EXPECT_EQ(human->party, 1);
    // Only the active records are searched.
    EXPECT_EQ(game->FindPlayerByName("Captain"), nullptr);

    // Slots outside 0 to 7 are refused.
    game->BindSessionPlayer(human, 8);
    game->BindSessionPlayer(human, -1);
    game->UnbindSessionPlayer(-1);
    EXPECT_EQ(human->boundSlot, -1);
}

TEST_F(GameSlotsTest, TheSessionSeatsItsPlayersAndListsItsScenesInTheGame) {
    // The session knows the game only as its owner: what the lobby and the host's scene list
    // change must land in the game's world and scene list.
    game->ResetPlayerSlots();
    cSessionOwner& owner = *game;
    PlayerRecord* joined = Add("Joined");
    owner.SeatPlayer(joined, 5);
    EXPECT_EQ(owner.PositionRecord(5), joined);
    EXPECT_EQ(game->world.players[5], joined);
    owner.ReleasePosition(5);
    EXPECT_EQ(game->world.players[5], &game->world.ownPlayers[5]);

    owner.SetLocalSlot(3);
    owner.SetLocalPosition(6);
    EXPECT_EQ(game->world.localSessionPlayer, 3);
    EXPECT_EQ(game->world.localPlayer, 6);

    EXPECT_TRUE(owner.AddMissionScene("Scenes/Multi/m1.scn", 0));
    ASSERT_EQ(game->Scenes().size(), 1u);
    EXPECT_STREQ(owner.SceneText(0), "Scenes/Multi/m1.scn");
    owner.SelectMissionScene(0);
    EXPECT_STREQ(owner.CurrentSceneFile(), "Scenes/Multi/m1.scn");

    game->world.session.SetMode(MMultiPlayer::kModeClient);
    game->SetGameMode(6, true);
    EXPECT_EQ(owner.CurrentGameMode(), 6);
}

TEST_F(GameSlotsTest, FindPlayerByNameMatchesExactlyAndFirstSlotFirst) {
    game->ResetPlayerSlots();
    game->BindSessionPlayer(Add("Kestrel"), 2);
    game->BindSessionPlayer(Add("Kestrel"), 6);
    EXPECT_EQ(game->FindPlayerByName("Kestrel"), game->world.players[2]);
    EXPECT_EQ(game->FindPlayerByName("kestrel"), nullptr);
    EXPECT_EQ(game->FindPlayerByName("Kestrel2"), nullptr);
    EXPECT_EQ(game->FindPlayerByName(nullptr), nullptr);
    // The computer slots have empty names.
    EXPECT_EQ(game->FindPlayerByName(""), game->world.players[0]);
}

TEST_F(GameSlotsTest, CountingParticipantsByParty) {
    struct sSlot {
        bool used;
        bool computer;
        bool computerOn;
        int32_t party;
    };
    struct sCase {
        const char* what;
        sSlot slots[8];
        int32_t party0;
        int32_t party1;
    };
    const sSlot off{false, false, false, 0};
    const sCase cases[] = {
        {"humans and active computers",
         {{true, false, false, 0}, {true, true, true, 0}, {true, true, true, 1}, off, off, off, off, off},
         2,
         1},
        {"computers switched off do not count",
         {{true, true, false, 0}, {true, true, false, 1}, {true, false, false, 1}, off, off, off, off, off},
         0,
         1},
        {"other parties do not count",
         {{true, false, false, 2}, {true, true, true, 5}, {true, false, false, 0}, off, off, off, off, off},
         1,
         0},
        {"unused records do not count", {off, off, off, off, off, off, off, off}, 0, 0},
    };
    for (const sCase& c : cases) {
        for (size_t i = 0; i < 8; ++i) {
            PlayerRecord& own = game->world.ownPlayers[i];
            own.used = c.slots[i].used;
            own.computer = c.slots[i].computer;
            own.computerOn = c.slots[i].computerOn;
            own.party = c.slots[i].party;
        }
        int32_t party0 = -1;
        int32_t party1 = -1;
        game->CountPlayersByParty(party0, party1);
        EXPECT_EQ(party0, c.party0) << c.what;
        EXPECT_EQ(party1, c.party1) << c.what;
    }
}

TEST_F(GameSlotsTest, QuittingEndsTheSessionForAHostOrAClientLeavingItsPartyShort) {
    struct sCase {
        int32_t session;
        bool inGame;
        int32_t localSlot;
        int32_t partners;
        bool ends;
    };
    const sCase cases[] = {
        {MMultiPlayer::kModeNone, true, 0, 0, false},
        {MMultiPlayer::kModeHost, false, -1, 0, true},
        {MMultiPlayer::kModeClient, true, 0, 0, true},
        {MMultiPlayer::kModeClient, true, 0, 1, false},
        // The local slot is not known yet: nobody is left short.
        {MMultiPlayer::kModeClient, true, -1, 0, false},
        // Outside a scene no party is short.
        {MMultiPlayer::kModeClient, false, 0, 0, false},
    };
    for (const sCase& c : cases) {
        g_InGameView.reset();
        game = std::make_unique<GGame>(cString());
        game->world.session.SetMode(c.session);
        for (PlayerRecord& own : game->world.ownPlayers)
            own.used = false;
        PlayerRecord* local = Add("me");
        game->BindSessionPlayer(local, 0);
        // The own record of slot 1 is a computer player on the local party.
        for (int32_t i = 0; i < c.partners; ++i) {
            PlayerRecord& partner = game->world.ownPlayers[static_cast<size_t>(1 + i)];
            partner.used = partner.computer = partner.computerOn = true;
            partner.party = 0;
        }
        game->SetLocalPlayerSlot(c.localSlot);
        if (c.inGame) g_InGameView = std::make_unique<GVInGame>();
        EXPECT_EQ(game->WillQuitEndSession(), c.ends)
            << c.session << " " << c.inGame << " " << c.localSlot << " " << c.partners;
    }

    // A party other than 0 and 1 is never short.
    PlayerRecord other;
    other.party = 3;
    EXPECT_FALSE(game->IsPartyShort(&other));
    EXPECT_FALSE(game->IsPartyShort(nullptr));
}

TEST_F(GameSlotsTest, SlotKindsFollowTheStoredMode) {
    struct sCase {
        int32_t storedMode;
        int32_t before;
        int32_t after;
    };
    const sCase cases[] = {
        {4, 1, 3}, {4, 3, 3}, {2, 3, 1}, {2, 1, 1}, {0, 3, 1}, {3, 3, 1}, {7, 1, 3}, {2, 0, 0}, {4, 0, 0},
    };
    for (const sCase& c : cases) {
        // Outside a session the effective mode is 8, but the lobby's stored mode decides.
        game->SetGameMode(c.storedMode, false);
        for (PlayerRecord& own : game->world.ownPlayers)
            own.slotKind = c.before;
        game->world.sessionPlayers[0].slotKind = c.before;
        game->UpdateSlotTypesForMode();
        for (const PlayerRecord& own : game->world.ownPlayers)
            EXPECT_EQ(own.slotKind, c.after) << c.storedMode << " " << c.before;
        EXPECT_EQ(game->world.sessionPlayers[0].slotKind, c.before);
    }
}

TEST_F(GameSlotsTest, LocalSlotOutsideTheRecordsIndexesNothing) {
    for (int32_t slot : {-1, 8, 100, -7}) {
        game->SetLocalPlayerSlot(slot);
        EXPECT_FALSE(game->HasLocalPlayerSlot()) << slot;
        EXPECT_EQ(game->LocalPlayerRecord(), nullptr) << slot;
    }
    game->SetLocalPlayerSlot(7);
    EXPECT_TRUE(game->HasLocalPlayerSlot());
    EXPECT_EQ(game->LocalPlayerRecord(), game->world.players[7]);
}

TEST_F(GameSlotsTest, MultiplayerPrivilegeNeedsAnOnlineSignInAndTheRight) {
    EXPECT_FALSE(GGame::HasMultiplayerPrivilege());
    XenonSystemManager* online = new XenonSystemManager();
    EXPECT_FALSE(GGame::HasMultiplayerPrivilege());
    online->SetSignedInUser(cString("Player"));
    EXPECT_TRUE(GGame::HasMultiplayerPrivilege());
    online->multiplayerPrivilege = false;
    EXPECT_FALSE(GGame::HasMultiplayerPrivilege());
}

TEST_F(GameSlotsTest, APlayerWhoLeavesObservesNoNetworkEntity) {
    PlayerRecord* leaving = Add("leaving");
    PlayerRecord* staying = Add("staying");
    ASSERT_NE(leaving, nullptr);
    ASSERT_NE(staying, nullptr);
    cNetTestEntity first, second;
    for (cNetTestEntity* entity : {&first, &second}) {
        entity->AddObserver(leaving);
        entity->AddObserver(staying);
    }
    // The session asks the game when it removes the player's slot.
    static_cast<cSessionOwner&>(*game).StopObserving(*leaving);
    for (cNetTestEntity* entity : {&first, &second}) {
        EXPECT_EQ(entity->FindObserver(leaving), nullptr);
        EXPECT_NE(entity->FindObserver(staying), nullptr);
        EXPECT_EQ(entity->PendingAnnouncements(), std::vector<PlayerRecord*>{staying});
    }
}

// Request 14 takes the next scene of the list, round from the last to the first.
TEST_F(GameSlotsTest, TheNextSceneWrapsRoundTheList) {
    game->AddMissionScene(cString("a.scn"), false, cString());
    game->AddMissionScene(cString("b.scn"), false, cString());
    game->SelectMissionScene(0);
    for (const int32_t expected : {1, 0, 1}) {
        game->SelectNextScene();
        EXPECT_EQ(game->sceneIndex, expected);
        EXPECT_EQ(game->world.currentScene, game->Scenes()[static_cast<size_t>(expected)].get());
    }
}
