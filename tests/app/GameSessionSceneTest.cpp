// The game's share of a session's scene: the not-enough-players check at the start of a match,
// the lobby's copy of its settings that the session advertises, and the please-wait box's age
// that holds the match start.
#include "app/GameSessionScene.h"
#include "app/Game.h"
#include "core/SingletonRegistry.h"
#include "media/InputActionMap.h"
#include "online/SessionManager.h"
#include "screens/DialogBox.h"
#include "screens/PleaseWait.h"
#include "screens/views/InGameView.h"
#include "script/ScriptContext.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class GameSessionSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_NotEnoughPlayersPending = false;
        GetWorldClock().worldTime = 0.0f;
    }
    void TearDown() override {
        g_InGameView.reset();
        game.reset();
        DestroyDialogBoxScreen();
        DestroySingletons();
        g_NotEnoughPlayersPending = false;
        GetWorldClock().worldTime = 0.0f;
    }
    // A scene of side-0 players only, loaded and waiting for its start in the given session mode.
    void LoadedSceneWithOneSide(int32_t mode) {
        game->world.session.SetMode(mode);
        game->AddMissionScene(cString("Scenes/Multi/m1.scn"), false, cString());
        game->SelectMissionScene(0);
        game->world.SetGameMode(1, true);
        for (int32_t slot = 0; slot < 8; ++slot) {
            PlayerRecord* record = game->world.players[static_cast<size_t>(slot)];
            record->used = slot < 2;
            record->computer = false;
            record->party = 0;
        }
        game->world.session.startAnnounced = true;
        game->state = GGame::kStateSceneLoaded;
    }

    std::unique_ptr<GGame> game = std::make_unique<GGame>(cString());
};

} // namespace

TEST_F(GameSessionSceneTest, AMatchStartingWithAnEmptySideIsNoticedAtItsStart) {
    LoadedSceneWithOneSide(MMultiPlayer::kModeHost);
    game->SceneInit();
    EXPECT_EQ(game->state, GGame::kStateInGame);
    EXPECT_TRUE(game->notEnoughPlayersSeen);
    EXPECT_TRUE(g_NotEnoughPlayersPending);
    // The session's per-step check of the running match is the same check.
    game->notEnoughPlayersSeen = false;
    g_NotEnoughPlayersPending = false;
    game->CheckPlayersInGame();
    EXPECT_TRUE(g_NotEnoughPlayersPending);
}

TEST_F(GameSessionSceneTest, SinglePlayStartsWithoutThePlayerCheck) {
    LoadedSceneWithOneSide(MMultiPlayer::kModeNone);
    game->SceneInit();
    EXPECT_EQ(game->state, GGame::kStateInGame);
    EXPECT_FALSE(game->notEnoughPlayersSeen);
    EXPECT_FALSE(g_NotEnoughPlayersPending);
}

TEST_F(GameSessionSceneTest, TheLobbysCopyOfItsSettingsIsWhatTheSessionAdvertises) {
    cScriptContext& context = game->Context();
    if (!context.State()) {
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    }
    // Loading a mission writes the lobby's table for its scripts; it never reads one back.
    context.DoString("LobbySettings = { 3, 'x', 16 }");
    game->LoadLobbySettings();
    EXPECT_TRUE(context.Globals().Field("LobbySettings").IsNil());
    std::array<uint32_t, 14> words{};
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint32_t>(i % 3);
    game->SetLobbySettings(words.data());
    EXPECT_EQ(game->lobbySettings, words);
    const MSessionInfo info = game->world.session.GetSessionInfo();
    EXPECT_EQ(info.settings[1], 1u);
    EXPECT_EQ(info.settings[5], 2u);
    EXPECT_EQ(info.settings[13], 1u);
}

TEST_F(GameSessionSceneTest, ThePleaseWaitAgeCountsFromItsShowingAndIsNegativeWhileHidden) {
    game->pleaseWait = std::make_unique<GIPleaseWait>();
    EXPECT_LT(game->PleaseWaitAge(), 0.0f);
    game->ShowPleaseWait();
    const float age = game->PleaseWaitAge();
    EXPECT_GE(age, 0.0f);
    EXPECT_LT(age, 1.0f);
    // Shown a second earlier: a second old, so the start gate still holds.
    game->pleaseWaitShownAt -= 1.0;
    EXPECT_GE(game->PleaseWaitAge(), 1.0f);
    EXPECT_LT(game->PleaseWaitAge(), MMultiPlayer::kPleaseWaitHoldSeconds);
    game->pleaseWait->Hide();
    EXPECT_LT(game->PleaseWaitAge(), 0.0f);
}

namespace {

// The scene's players as the online session sees them: slot, present, ready, joined, confirmed.
struct sScenePlayer {
    int32_t slot;
    bool present;
    bool ready;
    bool joined;
    bool confirmed;
};

} // namespace

TEST_F(GameSessionSceneTest, TheHostTellsTheOnlineSessionWhichPlayersCountAndThatSomeAreUnconfirmed) {
    LoadedSceneWithOneSide(MMultiPlayer::kModeHost);
    auto* manager = new CSessionManager(nullptr);
    const sScenePlayer players[] = {
        {0, true, true, true, true},   // ready and confirmed: counted
        {1, true, false, false, true}, // not ready: counted
        {2, true, true, true, false},  // ready, not confirmed: left out, and noticed
        {3, false, false, true, true}, // absent: left out
        {5, true, false, true, false}, // not ready: counted; not confirmed either
    };
    const auto seat = [&] {
        manager->unconfirmedSlots = 0;
        for (int32_t slot = 0; slot < 8; ++slot)
            game->world.players[static_cast<size_t>(slot)]->used = false;
        for (const sScenePlayer& p : players) {
            PlayerRecord* record = game->world.players[static_cast<size_t>(p.slot)];
            record->used = true;
            record->present = p.present;
            record->ready = p.ready;
            record->joined = p.joined;
            if (!p.confirmed) manager->unconfirmedSlots |= static_cast<uint8_t>(1u << p.slot);
        }
    };
    seat();
    CollectSessionSlots(game->world, manager);
    EXPECT_EQ(manager->sceneSlots, (std::vector<int32_t>{0, 1, 5}));
    // Two joined players are unconfirmed: one notice.
    NoticeUnconfirmedPlayers(game->world, manager);
    EXPECT_EQ(manager->unconfirmedNotices, 1);

    // Unconfirmed players who have not joined are not noticed, nor are confirmed ones.
    game->world.players[2]->joined = false;
    game->world.players[5]->joined = false;
    NoticeUnconfirmedPlayers(game->world, manager);
    EXPECT_EQ(manager->unconfirmedNotices, 1);
    seat();
    manager->unconfirmedSlots = 0;
    NoticeUnconfirmedPlayers(game->world, manager);
    EXPECT_EQ(manager->unconfirmedNotices, 1);

    // A client collects nothing and notices only when the game mode is forced.
    manager->sceneSlots.clear();
    game->world.session.SetMode(MMultiPlayer::kModeNone);
    game->world.session.SetMode(MMultiPlayer::kModeClient);
    game->world.gameModeFlag = false;
    seat();
    CollectSessionSlots(game->world, manager);
    EXPECT_TRUE(manager->sceneSlots.empty());
    NoticeUnconfirmedPlayers(game->world, manager);
    EXPECT_EQ(manager->unconfirmedNotices, 1);
    game->world.gameModeFlag = true;
    NoticeUnconfirmedPlayers(game->world, manager);
    EXPECT_EQ(manager->unconfirmedNotices, 2);
}

TEST_F(GameSessionSceneTest, TheNamesOfPlayersWhoLeftAreForgottenWhenTheSceneEnds) {
    PlayerRecord* record = game->AddSessionPlayer(false, nullptr, cString("Zed"), cString(), 1, 2, false, false, 0);
    ASSERT_NE(record, nullptr);
    game->RemoveSessionPlayer(*record);
    ASSERT_TRUE(LeftPlayerNames().contains(cString("zed")));
    game->state = GGame::kStateInGame;
    game->SceneTerm();
    EXPECT_TRUE(LeftPlayerNames().empty());
}

TEST_F(GameSessionSceneTest, ASessionsPlayersRestTheirInputWhileTheSceneWaitsForItsStart) {
    constexpr int32_t kSceneStartRequester = 30;
    for (const int32_t mode : {MMultiPlayer::kModeNone, MMultiPlayer::kModeHost}) {
        const bool session = mode != MMultiPlayer::kModeNone;
        game->world.session.SetMode(mode);
        g_InGameView = std::make_unique<GVInGame>();
        GetDialogBoxScreen()->focus = true;
        game->SetSceneStartScreen(true);
        EXPECT_EQ(GetInputManager()->GetLayerLevel(kSceneStartRequester), session ? 5 : 0) << mode;
        EXPECT_EQ(GetDialogBoxScreen()->focus, !session) << mode;
        game->SetSceneStartScreen(false);
        EXPECT_EQ(GetInputManager()->GetLayerLevel(kSceneStartRequester), 0) << mode;
        g_InGameView.reset();
    }
    game->world.session.SetMode(MMultiPlayer::kModeNone);
}
