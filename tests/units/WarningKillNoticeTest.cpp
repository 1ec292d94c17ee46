// A host tells the players of a side in the chat when the side loses a ship or a squadron: the
// loss text of the unit's category, with the owner's name (and clan tag) or the side's own name.
#include "core/SingletonRegistry.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "net/messages/SessionMsgs.h"
#include "support/StubGameFlow.h"
#include "support/WarningManagerCleanup.h"
#include "units/KillEvent.h"
#include "units/Vehicle.h"
#include "units/WarningUnits.h"
#include "world/GameWorld.h"
#include "world/WarningManager.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A unit of the given type code and category.
class LostUnit : public MVehicle {
public:
    LostUnit(int32_t typeCode, int32_t category) : category(category) { SetTypeCode(typeCode); }
    int32_t GetCategory() const override { return category; }
    int32_t category;
};

// A match's world that keeps the chat lines its player is shown: {text, second text, kind}.
class cChatWorld : public GameWorld {
public:
    void ShowSessionMessage(MMultiMsg& message) override {
        if (auto* chat = dynamic_cast<MChatMsg*>(&message))
            lines.push_back(std::string(chat->text.CStr()) + "|" + chat->secondText.CStr() + "|" +
                            std::to_string(chat->secondNumber));
    }
    std::vector<std::string> lines;
};

// The warning manager of the test with the demo's unit information; both go at the end.
class WarningKillNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetWarningUnitInfo(GetWarningUnits());
        manager = GetWarningManager();
    }
    void TearDown() override {
        DeleteWarningManager(manager);
        GetWorldClock().worldTime = 0.0f;
    }
    WarningManager* manager = nullptr;
};

} // namespace

TEST_F(WarningKillNoticeTest, AHostTellsTheLosingSideWhoseShipOrSquadronWentDown) {
    cChatWorld game;
    game.session.SetOwner(&game);
    game.SetLocalPlayerSlot(0);
    game.OwnPositionRecord(0)->party = 0;
    std::strcpy(game.SlotRecord(2)->name, "Hal");
    std::strcpy(game.SlotRecord(3)->name, "Kate");
    std::strcpy(game.SlotRecord(3)->secondName, "VF2");
    GetWorldClock().worldTime = 10.0f;

    // Category 1 destroyer, 10 fighter, 15 land fort.
    const struct {
        int32_t mode, typeCode, category, party, ownerSlot;
        const char* line;
    } cases[] = {
        {MMultiPlayer::kModeHost, 6, 1, 0, 2, "globals.warn_destroyer_lost|Hal|5"},
        {MMultiPlayer::kModeHost, 24, 10, 0, 3, "globals.warn_fighter_lost|[VF2] Kate|5"},
        // Nobody's, or a player without a name: the side's name stands in.
        {MMultiPlayer::kModeHost, 6, 1, 0, 8, "globals.warn_destroyer_lost|globals.warn_uslost|5"},
        {MMultiPlayer::kModeHost, 6, 1, 0, 5, "globals.warn_destroyer_lost|globals.warn_uslost|5"},
        // The other side's loss goes to the other side's players, not to this one.
        {MMultiPlayer::kModeHost, 6, 1, 1, 8, ""},
        // A neutral unit, a land fort, a client's or a single play's loss: no line.
        {MMultiPlayer::kModeHost, 6, 1, 2, 8, ""},
        {MMultiPlayer::kModeHost, 27, 15, 0, 2, ""},
        {MMultiPlayer::kModeClient, 6, 1, 0, 2, ""},
        {MMultiPlayer::kModeNone, 6, 1, 0, 2, ""},
    };
    for (const auto& c : cases) {
        game.session.SetMode(c.mode);
        game.lines.clear();
        LostUnit unit(c.typeCode, c.category);
        unit.party = c.party;
        unit.ownerSlot = c.ownerSlot;
        manager->OnKill(&unit);
        EXPECT_EQ(game.lines.empty() ? std::string() : game.lines.back(), c.line) << c.typeCode << " " << c.ownerSlot;
        EXPECT_LE(game.lines.size(), 1u);
    }

    game.session.SetMode(MMultiPlayer::kModeNone);
}

// The scene's end removes the ships that are left through their death: the kill event (and with
// it the side's loss line) belongs to the scene while it lives, not to the teardown
// that follows it.
TEST_F(WarningKillNoticeTest, TheScenesTeardownIsNobodysLoss) {
    cChatWorld game;
    cStubGameFlow flow;
    game.flow = &flow;
    game.session.SetOwner(&game);
    game.session.SetMode(MMultiPlayer::kModeHost);
    game.SetLocalPlayerSlot(0);
    game.OwnPositionRecord(0)->party = 0;
    manager->disabled = false;
    for (const auto& [state, told] :
         {std::pair{cGameFlow::kStateSceneLoaded, true}, std::pair{cGameFlow::kStateInGame, true},
          std::pair{cGameFlow::kStatePause, true}, std::pair{cGameFlow::kStateEndScene, true},
          std::pair{cGameFlow::kStateTerminate, false}, std::pair{cGameFlow::kStateNextScene, false},
          std::pair{cGameFlow::kStateReloadScene, false}, std::pair{cGameFlow::kStateQuit, false}}) {
        flow.state = state;
        game.lines.clear();
        LostUnit ship(6, 1);
        ship.party = 0;
        RaiseKillEvent(&ship);
        EXPECT_EQ(game.lines.size(), told ? 1u : 0u) << "state " << state;
    }
    game.session.SetMode(MMultiPlayer::kModeNone);
}
