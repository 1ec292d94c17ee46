// The mission's script functions on a game with its managers: narrative titles, the countdown,
// objectives by party and slot, the player list, the score record's entries and the border zones.
#include "BindingGame.h"
#include "app/GameScoringContext.h"
#include "app/PlayerProfile.h"
#include "bindings/PerfTimings.h"
#include "mission/CaptionSequence.h"
#include "mission/MessageManager.h"
#include "mission/Objectives.h"
#include "mission/SceneObjectives.h"
#include "mission/ScoreFiles.h"
#include "mission/Scoring.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "net/messages/MessageTypes.h"
#include "net/messages/SessionMsgs.h"
#include "online/SessionManager.h"
#include "screens/DialogBox.h"
#include "screens/Rewards.h"
#include "screens/multiplayer/MultiGameLobby.h"
#include "support/MessageFields.h"
#include "support/ScriptFolder.h"
#include "units/Vehicle.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace {

class MissionBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GGame& game = script.game;
        game.managers.captions = std::make_unique<MCaptionSequence>();
        captions = game.managers.captions.get();
        captions->SetSkipTest([] { return false; });
        game.scoring = std::make_unique<MScoring>();
        // Slots 0 and 1 humans of party 0, slot 2 a computer player of party 0, slot 3 a human of
        // party 1, slot 4 unused of party 1, slots 5 to 7 unused computer slots of party 2; the
        // local player sits in slot 0.
        const struct {
            bool used;
            bool computer;
            int32_t party;
        } seats[] = {{true, false, 0},  {true, false, 0}, {true, true, 0},  {true, false, 1},
                     {false, false, 1}, {false, true, 2}, {false, true, 2}, {false, true, 2}};
        for (size_t slot = 0; slot < records.size(); ++slot) {
            records[slot].used = seats[slot].used;
            records[slot].computer = seats[slot].computer;
            records[slot].party = seats[slot].party;
            records[slot].position = static_cast<int32_t>(slot) + 10;
        }
        SeatRecords();
        std::snprintf(records[3].name, sizeof records[3].name, "Third");
        game.world.localPlayer = 0;
        for (int32_t slot = 0; slot < 8; ++slot)
            game.managers.objectives[static_cast<size_t>(slot)] = std::make_unique<MObjectives>(slot, captions);
    }
    // The slots point at the fixture's records again (a change of the session mode seats the
    // world's own records).
    void SeatRecords() {
        for (size_t slot = 0; slot < records.size(); ++slot)
            script.game.world.players[slot] = &records[slot];
        script.game.world.localPlayer = 0;
    }
    void SetMode(int32_t mode) {
        script.game.world.session.SetMode(mode);
        SeatRecords();
    }
    void TearDown() override {
        script.game.world.ResetPlayerSlots();
        script.game.world.localPlayer = -1;
    }

    // The texts joined by blanks.
    static std::string Texts(const std::vector<cString>& texts) {
        std::string joined;
        for (const cString& text : texts)
            joined += (joined.empty() ? "" : " ") + std::string(text.CStr());
        return joined;
    }
    // The objective's state in the slot's list; -1 when the list has no such objective.
    int32_t StateOf(int32_t slot, const char* id) const {
        for (const auto& record : script.game.managers.objectives[static_cast<size_t>(slot)]->Objectives())
            if (record->HasId(cString(id))) return record->state;
        return -1;
    }
    size_t PlacesOf(int32_t slot, const char* id) const {
        for (const auto& record : script.game.managers.objectives[static_cast<size_t>(slot)]->Objectives())
            if (record->HasId(cString(id))) return record->positions.size();
        return 0;
    }
    // The slots whose list holds the objective, as digits.
    std::string SlotsWith(const char* id) const {
        std::string slots;
        for (int32_t slot = 0; slot < 8; ++slot)
            if (StateOf(slot, id) >= 0) slots += static_cast<char>('0' + slot);
        return slots;
    }
    std::string SlotsInState(const char* id, int32_t state) const {
        std::string slots;
        for (int32_t slot = 0; slot < 8; ++slot)
            if (StateOf(slot, id) == state) slots += static_cast<char>('0' + slot);
        return slots;
    }

    // The records outlive the game that points at them.
    std::array<PlayerRecord, 8> records{};
    cBindingGame script;
    MCaptionSequence* captions = nullptr;
};

} // namespace

// Narrative titles run their script callbacks with the arguments copied from the call (tables
// included); urgent twice queues one, override keeps what is shown, clear empties everything.
TEST_F(MissionBindingsTest, NarrativeQueueAndItsCallbacks) {
    ASSERT_TRUE(script.Run("function OnTitle(n, t) Got = (Got or 0) + n + t.x end")) << script.lastError;
    ASSERT_TRUE(script.Run("MissionNarrative('one', 'OnTitle', 2, {x = 3})")) << script.lastError;
    EXPECT_EQ(script.Text("MissionNarrativeSize()"), "1");
    for (int i = 0; i < 200 && captions->Count() > 0; ++i)
        captions->Update(0.1f, 0.0f);
    EXPECT_EQ(script.Text("Got"), "5");
    ASSERT_TRUE(script.Run("function OnPlain() Plain = (Plain or 0) + 1 end MissionNarrative('two', 'OnPlain')"));
    for (int i = 0; i < 200 && captions->Count() > 0; ++i)
        captions->Update(0.1f, 0.0f);
    EXPECT_EQ(script.Text("Plain"), "1");

    ASSERT_TRUE(
        script.Run("MissionNarrativeEnqueue('a') MissionNarrativeUrgent('u', 'cb') MissionNarrativeUrgent('U', 'CB')"));
    EXPECT_EQ(script.Text("MissionNarrativeSize()"), "2");
    captions->Update(0.1f, 0.0f);
    ASSERT_TRUE(script.Run("MissionNarrativeOverride('o')"));
    EXPECT_STREQ(captions->Shown().text.CStr(), "u");
    ASSERT_EQ(captions->Entries().size(), 1u);
    EXPECT_STREQ(captions->Entries()[0].key.CStr(), "o");
    EXPECT_EQ(script.Text("MissionNarrativeSize()"), "2");
    ASSERT_TRUE(script.Run("MissionNarrativeClear()"));
    EXPECT_EQ(script.Text("MissionNarrativeSize()"), "0");

    // Titles for a party and a player are queued here only for the local player's.
    const struct {
        const char* call;
        int32_t size;
    } cases[] = {{"MissionNarrativeParty(1, 't')", 0},  {"MissionNarrativeParty(0, 't')", 1},
                 {"MissionNarrativePlayer(3, 't')", 0}, {"MissionNarrativePlayer(0, 't')", 1},
                 {"MissionNarrativePlayer(8, 't')", 0}, {"MissionNarrativePlayer(-8, 't')", 0}};
    for (const auto& c : cases) {
        captions->Clear();
        ASSERT_TRUE(script.Run(c.call)) << script.lastError;
        EXPECT_EQ(captions->Count(), c.size) << c.call;
    }
}

// The countdown calls its callback with its arguments when the game time runs out; a second one
// replaces the first; the cancel answers the time left.
TEST_F(MissionBindingsTest, CountdownCallsBackOnceAndCancels) {
    GGame& game = script.game;
    // The countdown runs on the world's clock; the game clock runs on through a pause.
    WorldClock& clock = GetWorldClock();
    const float worldTimeBefore = clock.worldTime;
    ASSERT_TRUE(script.Run("function OnZero(tag) Zero = (Zero or '') .. tag end")) << script.lastError;
    clock.worldTime = 10.0f;
    ASSERT_TRUE(script.Run("Countdown('label', 1, 30, 'OnZero', 'first')"));
    ASSERT_TRUE(script.Run("Countdown('label', 1, 20, 'OnZero', 'second')"));
    clock.worldTime = 25.0f;
    EXPECT_EQ(script.Text("CountdownTimeLeft()"), "5");
    // A pause: the game clock moves on, the world's does not, and neither does the countdown.
    game.world.gameTime += 100.0f;
    EXPECT_EQ(script.Text("CountdownTimeLeft()"), "5");
    captions->Update(0.05f, GGame::CountdownClock());
    EXPECT_EQ(script.Text("Zero"), "nil");
    clock.worldTime = 30.0f;
    captions->Update(0.05f, GGame::CountdownClock());
    clock.worldTime = 60.0f;
    captions->Update(0.05f, GGame::CountdownClock());
    EXPECT_EQ(script.Text("Zero"), "second");
    EXPECT_EQ(script.Text("CountdownTimeLeft()"), "0");

    ASSERT_TRUE(script.Run("Countdown('label', 1, 30)"));
    clock.worldTime = 72.5f;
    EXPECT_EQ(script.Text("CountdownCancel()"), "17.5");
    EXPECT_FALSE(captions->GetCountdown().active);
    clock.worldTime = worldTimeBefore;
}

// Objectives by party and by slot: Objectives_Add takes any slot number, the others only a human's
// slot in use; a sixth argument that is no boolean is the first target.
TEST_F(MissionBindingsTest, ObjectivesSelectSlotsByPartyAndSlot) {
    script.Add("Ship", EntityType::kGameEntity, {1, 0, 2});
    const struct {
        const char* call;
        const char* id;
        const char* slots;
    } adds[] = {
        {"Objectives_Add(0, nil, 'p0', 'text', 'primary')", "p0", "012"},
        {"Objectives_Add(1, 'x', 'p1', 'text', 'secondary')", "p1", "34"},
        {"Objectives_Add(1, 4, 's4', 'text', 'primary')", "s4", "4"},
        {"Objectives_Add(nil, 2, 's2', 'text', 'primary')", "s2", "2"},
        {"Objectives_Add(nil, 8, 'none', 'text', 'primary')", "none", ""},
        {"Objectives_Add(nil, nil, 'none2', 'text', 'primary')", "none2", ""},
        {"Objectives_Add(0.5, nil, 'none3', 'text', 'primary')", "none3", ""},
    };
    for (const auto& c : adds) {
        ASSERT_TRUE(script.Run(c.call)) << script.lastError;
        EXPECT_EQ(SlotsWith(c.id), c.slots) << c.call;
    }

    // Slot 3 is a human in use: it alone; slot 2 is a computer player and slot 4 unused: the party.
    const struct {
        const char* call;
        const char* id;
        int32_t state;
        const char* slots;
    } results[] = {
        {"Objectives_Completed(0, 1, 'P0')", "p0", MObjective::kCompleted, "1"},
        {"Objectives_Failed(0, 2, 'P0')", "p0", MObjective::kFailed, "012"},
        {"Objectives_Completed(1, 3, 'p1')", "p1", MObjective::kCompleted, "3"},
        {"Objectives_Completed(1, 4, 'p1')", "p1", MObjective::kCompleted, "34"},
        {"Objectives_Completed(nil, 9, 's4')", "s4", MObjective::kCompleted, ""},
    };
    for (const auto& c : results) {
        ASSERT_TRUE(script.Run(c.call)) << script.lastError;
        EXPECT_EQ(SlotsInState(c.id, c.state), c.slots) << c.call;
    }

    // A unit table as the sixth argument is a target, a table of places and units gives each, a
    // vector table is one place.
    ASSERT_TRUE(script.Run("Objectives_Add(nil, 1, 't', 'text', 'primary', Ship, {Ship, {x = 1, y = 2, z = 3}}, "
                           "{X = 4, y = 5, z = 6})"))
        << script.lastError;
    // A plain game entity is no unit: only the two places are attached.
    const auto& record = *script.game.managers.objectives[1]->Objectives().back();
    ASSERT_EQ(record.positions.size(), 2u);
    EXPECT_EQ(record.positions[0].pos.x, 1.0f);
    EXPECT_EQ(record.positions[1].pos.x, 4.0f);
    // A quiet flag is no target.
    ASSERT_TRUE(script.Run("Objectives_Add(nil, 1, 'q', 'text', 'primary', true, {x = 7, y = 0, z = 0})"));
    EXPECT_TRUE(script.game.managers.objectives[1]->Objectives().back()->quiet);
    EXPECT_EQ(script.game.managers.objectives[1]->Objectives().back()->positions.size(), 1u);
    // A place as the sixth argument is a target, not a quiet flag; a table of two axes is no place.
    ASSERT_TRUE(script.Run("Objectives_Add(nil, 1, 'v', 'text', 'primary', {x = 5, y = 0, z = 0}, {x = 1, y = 2})"));
    const auto& placed = *script.game.managers.objectives[1]->Objectives().back();
    EXPECT_FALSE(placed.quiet);
    ASSERT_EQ(placed.positions.size(), 1u);
    EXPECT_EQ(placed.positions[0].pos.x, 5.0f);
    // Objectives_AddUnit with slot 2 (a computer player) falls back to party 0; RemoveUnit detaches.
    ASSERT_TRUE(script.Run("Objectives_AddUnit(0, 2, 'p0', {x = 9, y = 0, z = 9})"));
    EXPECT_EQ(PlacesOf(0, "p0"), 1u);
    EXPECT_EQ(PlacesOf(1, "p0"), 1u);
    EXPECT_EQ(PlacesOf(2, "p0"), 1u);
    ASSERT_TRUE(script.Run("Objectives_RemoveUnit(nil, 1, 'p0', {x = 9, y = 0, z = 9})"));
    EXPECT_EQ(PlacesOf(0, "p0"), 1u);
    EXPECT_EQ(PlacesOf(1, "p0"), 0u);
}

// The player lists are keyed by slot from 0: every non-computer slot (used or not) with its party,
// and the details of the humans in use.
TEST_F(MissionBindingsTest, PlayerListsAreKeyedBySlot) {
    ASSERT_TRUE(script.Run("P = Multi_GetPlayers() n = 0 for k, v in pairs(P) do n = n + 1 end"));
    EXPECT_EQ(script.Text("n"), "4");
    EXPECT_EQ(script.Text("P[0] .. P[1] .. tostring(P[2]) .. P[3] .. P[4]"), "00nil11");
    ASSERT_TRUE(script.Run("D = GetPlayerDetails() n = 0 for k, v in pairs(D) do n = n + 1 end"));
    EXPECT_EQ(script.Text("n"), "3");
    EXPECT_EQ(script.Text("D[3].party .. tostring(D[3].ai) .. D[3].playerindex .. D[3].playerslot .. D[3].playerName"),
              "1false133Third");
    EXPECT_EQ(script.Text("tostring(D[2]) .. tostring(D[4])"), "nilnil");

    // The computer slot that runs its side's AI is listed; an unused leader slot is not.
    records[2].aiLeader = true;
    records[5].aiLeader = true;
    ASSERT_TRUE(script.Run("D = GetPlayerDetails() n = 0 for k, v in pairs(D) do n = n + 1 end"));
    EXPECT_EQ(script.Text("n"), "4");
    EXPECT_EQ(script.Text("tostring(D[2].ai) .. D[2].party .. D[2].playerslot .. tostring(D[5])"), "true02nil");
}

// The host tells its clients once per game that scoring ends; with one player left in the match
// the online session's close starts.
TEST_F(MissionBindingsTest, TheScoreEndClosesTheOnlineSessionWhenOnePlayerIsLeft) {
    GGame& game = script.game;
    CSessionManager online(&game);
    MMultiPlayer& session = game.world.session;
    SetMode(MMultiPlayer::kModeHost);
    // Three humans present (slot 2's computer player is switched off): no close.
    int32_t sent = session.sentToAll.Count();
    ASSERT_TRUE(script.Run("EndSCore()"));
    EXPECT_EQ(session.sentToAll.Count() - sent, 1);
    EXPECT_EQ(session.lastSentToAllType, MT_SESSION_MANAGER);
    EXPECT_FALSE(online.closeRunning);
    // The second call of the game does nothing, even with one player left.
    records[1].present = false;
    records[3].present = false;
    sent = session.sentToAll.Count();
    ASSERT_TRUE(script.Run("EndSCore()"));
    EXPECT_EQ(session.sentToAll.Count() - sent, 0);
    EXPECT_FALSE(online.closeRunning);
    // A new game with the one player left: the close starts with its timer.
    game.scoring = std::make_unique<MScoring>();
    ASSERT_TRUE(script.Run("EndSCore()"));
    EXPECT_TRUE(online.closeRunning);
    EXPECT_FLOAT_EQ(online.closeTimer, 60.0f);
    // A computer player that is switched on counts as a player left: no close.
    online.closeRunning = false;
    records[2].computerOn = true;
    game.scoring = std::make_unique<MScoring>();
    ASSERT_TRUE(script.Run("EndSCore()"));
    EXPECT_FALSE(online.closeRunning);
    SetMode(MMultiPlayer::kModeNone);
}

// The host rebuilds the end-of-mission results from the script's objectives (entries by their
// keys as numbers, only active ones without a rewards exclusion, one row per player the entry is
// about), stores its own player's rows and brings its clients' tables to the same rows.
TEST_F(MissionBindingsTest, ClientRefreshRebuildsTheResultsOnTheHostAndItsClients) {
    GGame& game = script.game;
    MSceneObjectives& table = game.scoring->sceneObjectives;
    ASSERT_TRUE(script.Run(R"(Mission = {Objectives = {
        primary = {
            [10] = {Active = true, Text = "Ten", ID = "p10", Success = true, PlayerIndex = 3},
            [2] = {Active = true, Text = "Two", ID = "p2", Party = 1},
            [1] = {Active = 1, Text = "One", ID = "p1", Success = "yes"},
            [3] = {Active = true, HideFromRewards = false, Text = "Hidden", ID = "h"},
            [4] = {Active = false, Text = "Off", ID = "off"},
            [5] = {Active = true, PlayerIndex = -1, Text = "Nobody", ID = "n"},
        },
        secondary = "not a table",
        hidden = {{Active = true, Text = "Far", ID = "far", PlayerIndex = 9}},
    }})"));
    // A client rebuilds nothing here.
    SetMode(MMultiPlayer::kModeClient);
    ASSERT_TRUE(script.Run("Objectives_ClientRefresh()"));
    EXPECT_TRUE(table.lists[0].texts.empty());
    MMultiPlayer& session = game.world.session;
    // Single play rebuilds the table and stores its player's rows, and sends nothing.
    SetMode(MMultiPlayer::kModeNone);
    const int32_t sentBefore = session.sentToAll.Count();
    ASSERT_TRUE(script.Run("Objectives_ClientRefresh()"));
    EXPECT_EQ(Texts(table.lists[0].texts), "@One CTwo DTwo CTen");
    EXPECT_EQ(game.scoring->GetActiveRecord().objectives[3].at(cString("@One")).count, 1);
    EXPECT_EQ(session.sentToAll.Count(), sentBefore);
    table.Clear();
    SetMode(MMultiPlayer::kModeHost);
    const int32_t sent = session.sentToAll.Count();
    ASSERT_TRUE(script.Run("Objectives_ClientRefresh()"));
    // Keys 1, 2, 10: the local player (slot 0, '@'), party 1's slots 3 and 4, then slot 3.
    EXPECT_EQ(Texts(table.lists[0].texts), "@One CTwo DTwo CTen");
    EXPECT_EQ(Texts(table.lists[0].ids), "p1 p2 p2 p10");
    EXPECT_EQ(table.lists[0].successes, (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(table.lists[0].playerIndices, (std::vector<uint8_t>{0, 3, 4, 3}));
    EXPECT_TRUE(table.lists[1].texts.empty());
    EXPECT_TRUE(table.lists[2].texts.empty());
    EXPECT_TRUE(table.lists[2].playerIndices.empty());
    // The host's own rows: its record played the Japanese side, so they go to the Japanese maps.
    const MScoreRecord& record = game.scoring->GetActiveRecord();
    ASSERT_EQ(record.objectives[3].size(), 1u);
    EXPECT_STREQ(record.objectives[3].at(cString("@One")).state.CStr(), "p1");
    EXPECT_EQ(record.objectives[3].at(cString("@One")).count, 1);
    EXPECT_TRUE(record.objectives[0].empty());

    // The emptying step, eight texts and ids, the values: a client that held an older table ends
    // with the host's rows after they travelled.
    EXPECT_EQ(session.sentToAll.Count() - sent, 10);
    MSceneObjectives client;
    client.lists[0].texts.push_back("old");
    client.lists[0].successes.push_back(false);
    for (const auto& message : GIRewards::ClientMessages(table)) {
        const WrittenBits written = WriteMessage(*message);
        ASSERT_TRUE(written.written);
        std::unique_ptr<MMultiMsg> received = ReadMessage(written.bytes);
        ASSERT_NE(received, nullptr);
        client.Process(static_cast<const MSceneObjectiveMsg&>(*received));
    }
    for (int32_t list = 0; list < MSceneObjectives::kTextLists; ++list)
        EXPECT_EQ(Texts(client.TextList(list)), Texts(table.TextList(list))) << list;
    for (int32_t list = 0; list < MSceneObjectives::kValueLists; ++list) {
        EXPECT_EQ(client.lists[list].successes, table.lists[list].successes) << list;
        EXPECT_EQ(client.lists[list].playerIndices, table.lists[list].playerIndices) << list;
    }

    // A client's table is the one its host sent: a rebuild there keeps it, whatever its script holds.
    SetMode(MMultiPlayer::kModeClient);
    ASSERT_TRUE(script.Run("Mission = nil"));
    GIRewards::BuildObjectiveResults(table);
    EXPECT_EQ(Texts(table.lists[0].texts), "@One CTwo DTwo CTen");
    SetMode(MMultiPlayer::kModeHost);
    // A host leaving for the menu refreshes nothing.
    session.deferredLeave = true;
    ASSERT_TRUE(script.Run("Mission = 5 Objectives_ClientRefresh()"));
    EXPECT_EQ(table.lists[0].texts.size(), 4u);
    session.deferredLeave = false;
    // Without a mission table the rebuilt table is empty.
    ASSERT_TRUE(script.Run("Mission = 5 Objectives_ClientRefresh()"));
    EXPECT_TRUE(table.lists[0].texts.empty());
    EXPECT_TRUE(table.lists[0].successes.empty());
    SetMode(MMultiPlayer::kModeNone);
}

// Completing the mission closes the usage interval of every unit a player holds: the time since its
// last stamp counts in its owner's usage and the interval starts again; a unit nobody holds counts
// nothing and keeps its stamp.
TEST_F(MissionBindingsTest, CompletionClosesThePlayersUnitUsage) {
    MScoreRecord& record = script.game.scoring->GetActiveRecord();
    auto* held = script.Adopt(new MVehicle(), "held", EntityType::kVehicle, {});
    auto* free = script.Adopt(new MVehicle(), "free", EntityType::kVehicle, {});
    held->roleOwner[0] = 0;
    free->roleOwner[0] = SGameEntity::kNoOwner;
    held->ownerSince = 2.0f;
    free->ownerSince = 2.0f;
    SetWorldTime(7.0f);
    ASSERT_TRUE(script.Run("Scoring_SetMissionCompleted()")) << script.lastError;
    float total = 0.0f;
    for (const auto& [category, seconds] : record.unitUsage)
        total += seconds;
    EXPECT_FLOAT_EQ(total, 5.0f);
    EXPECT_FLOAT_EQ(held->ownerSince, 7.0f);
    EXPECT_FLOAT_EQ(free->ownerSince, 2.0f);
    SetWorldTime(0.0f);
}

// Outside a session: the action setters take an ignored leading slot with exactly three arguments,
// the mission setter never; medals default to awarded; completion is stamped on its first change.
TEST_F(MissionBindingsTest, ScoreEntriesMedalsAndCompletion) {
    MScoreRecord& record = script.game.scoring->GetActiveRecord();
    ASSERT_TRUE(script.Run("Scoring_SetActionScore('a', 5) Scoring_SetActionScore(3, 'b', 6) "
                           "Scoring_AddShipScore(3, 'b', 2) Scoring_AddShipScore(3, 'b', 2)"));
    EXPECT_EQ(record.scoreMaps[MScoreRecord::kAction][cString("a")], 5);
    EXPECT_EQ(record.scoreMaps[MScoreRecord::kAction][cString("b")], 6);
    EXPECT_EQ(record.scoreMaps[MScoreRecord::kShip][cString("b")], 4);
    EXPECT_EQ(script.Text("Scoring_GetActionScore('b')"), "6");
    EXPECT_EQ(script.Text("Scoring_GetActionScore(3, 'b')"), "0");
    ASSERT_TRUE(script.Run("Scoring_SetMissionScore(3, 'm', 5)"));
    EXPECT_EQ(record.scoreMaps[MScoreRecord::kMission][cString("3")], 0);

    // Achievements: the local player's counter by default, a leading integer names the slot and a
    // value may follow the code; a number with a fraction is no slot.
    const int32_t local = script.game.world.localPlayer >= 0 ? script.game.world.localPlayer : 0;
    ASSERT_TRUE(script.Run("SetAchievements('GA_AO') SetAchievements(2, 'GA_X', 5) SetAchievements(2.5, 'GA_Y')"));
    EXPECT_EQ(script.game.scoring->GetRecord(local)->awards[cString("GA_AO")], 1);
    EXPECT_EQ(script.game.scoring->GetRecord(2)->awards[cString("GA_X")], 5);
    EXPECT_EQ(script.game.scoring->GetRecord(local)->awards.count(cString("2.5")), 1u);
    ASSERT_TRUE(script.Run("Scoring_SetMissionMedal('gold') Scoring_SetActionMedal('silver', false)"));
    EXPECT_EQ(record.missionMedals[cString("gold")], 1);
    EXPECT_EQ(record.actionMedals[cString("silver")], 0);
    EXPECT_EQ(script.Text("Scoring_RealPlayTimeRunning(true)"), "true");

    script.game.world.gameTime = 12.0f;
    ASSERT_TRUE(script.Run("Scoring_SetMissionCompleted()"));
    EXPECT_EQ(record.missionCompleted, 1);
    EXPECT_EQ(record.completionTime, 12.0f);
    script.game.world.gameTime = 20.0f;
    ASSERT_TRUE(script.Run("Scoring_SetMissionCompleted(true)"));
    EXPECT_EQ(record.completionTime, 12.0f);
    ASSERT_TRUE(script.Run("Scoring_SetMissionCompleted(false) Scoring_SetMissionCompleted(true)"));
    EXPECT_EQ(record.completionTime, 20.0f);
    ASSERT_TRUE(script.Run("Scoring_SetRanking(4)"));
    EXPECT_EQ(record.ranking, 4);

    // Clearing every mission's score empties the profile's mission sums and the scene's records.
    if (!script.game.scoring->Context())
        script.game.scoring->SetContext(std::make_unique<GGameScoringContext>(script.game));
    script.game.Profile().Scores().missionScores[cString("USN01")].count = 2;
    ASSERT_TRUE(script.Run("Scoring_ClearAllMissionsScore()"));
    EXPECT_TRUE(script.game.Profile().Scores().missionScores.empty());
    EXPECT_EQ(record.ranking, 0);
}

// The end of the game's result hook: the mission's final scoring function when the game ended
// by itself; on the host, when the player quit or the session ran short of players, the script's
// luaMultiQuit(local party, quit, short of players with a player-count setting above 0) instead;
// in single play a quit runs neither, and a client leaves both to its host.
TEST_F(MissionBindingsTest, TheResultHookRunsTheFinalScoringOrTellsTheScriptHowTheGameEnded) {
    GGame& game = script.game;
    ASSERT_TRUE(script.Run("function demoFinal() finalCalls = finalCalls + 1 end\n"
                           "function luaMultiQuit(party, quit, few)\n"
                           "  quitArgs = tostring(party) .. ' ' .. tostring(quit) .. ' ' .. tostring(few) end"));
    int32_t& playerCount = GIMultiGameLobby::Settings().values[kSettingPlayerCount];
    const int32_t savedCount = playerCount;
    const struct {
        int32_t mode;
        bool quit;
        bool tooFew;
        int32_t playerCount;
        const char* finalCalls;
        const char* quitArgs;
    } cases[] = {
        {MMultiPlayer::kModeHost, false, false, 2, "1", "nil"},
        {MMultiPlayer::kModeHost, true, false, 2, "0", "0 true false"},
        {MMultiPlayer::kModeHost, false, true, 0, "0", "0 false false"},
        {MMultiPlayer::kModeHost, true, true, 3, "0", "0 true true"},
        {MMultiPlayer::kModeNone, false, false, 0, "1", "nil"},
        {MMultiPlayer::kModeNone, true, false, 0, "0", "nil"},
        {MMultiPlayer::kModeClient, false, false, 0, "0", "nil"},
    };
    for (const auto& c : cases) {
        SetMode(c.mode);
        game.notEnoughPlayersSeen = c.tooFew;
        playerCount = c.playerCount;
        game.scoring = std::make_unique<MScoring>();
        game.scoring->SetContext(std::make_unique<GGameScoringContext>(game));
        ASSERT_TRUE(script.Run("finalCalls = 0 quitArgs = nil Scoring_SetFinalScoringFunctionName('demoFinal')"));
        game.scoring->ScoreMultiplayerQuit(c.quit);
        EXPECT_EQ(script.Text("finalCalls"), c.finalCalls) << c.mode << c.quit << c.tooFew;
        EXPECT_EQ(script.Text("quitArgs"), c.quitArgs) << c.mode << c.quit << c.tooFew;
    }
    playerCount = savedCount;
    game.notEnoughPlayersSeen = false;
    SetMode(MMultiPlayer::kModeNone);
}

// Enemy planes of every killer category count; other relations and categories do not; the slot is
// the one integer argument, else 0.
TEST_F(MissionBindingsTest, ShotDownCountsEnemyPlanesOfTheSlot) {
    MScoreRecord& zero = *script.game.scoring->GetRecord(0);
    zero.playerKills[1][3][7] = 2;
    zero.playerKills[1][20][12] = 3;
    zero.playerKills[1][3][6] = 100;
    zero.playerKills[1][3][13] = 100;
    zero.playerKills[0][3][10] = 100;
    script.game.scoring->GetRecord(2)->playerKills[1][3][10] = 4;
    const struct {
        const char* call;
        const char* result;
    } cases[] = {{"Scoring_GetPlayerShotDown()", "5"},     {"Scoring_GetPlayerShotDown(2)", "4"},
                 {"Scoring_GetPlayerShotDown(2, 1)", "5"}, {"Scoring_GetPlayerShotDown(2.5)", "5"},
                 {"Scoring_GetPlayerShotDown(9)", "0"},    {"Scoring_GetUnitTypeShotDown(true, 'x')", "0"}};
    script.game.scoring->GetActiveRecord().japaneseLosses[cString("Zero")] = 6;
    for (const auto& c : cases)
        EXPECT_EQ(script.Text(c.call), c.result) << c.call;
    EXPECT_EQ(script.Text("Scoring_GetUnitTypeShotDown(false, 'zero')"), "6");
}

// The border zones of a 3,000-unit square centred on the origin: three zones of 1,000 units a side,
// each lying 50 to 950 units outside its edge.
TEST_F(MissionBindingsTest, BorderZones) {
    script.game.world.playfield.Setup(9, {}, 3000.0f, 3000.0f);
    // Crossings are computed in single precision: they are compared to the nearest unit.
    ASSERT_TRUE(script.Run("function R(v) return math.floor(v + 0.5) end"));
    script.Add("Heading", EntityType::kGameEntity, {0, 0, 100});
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"A, B = GetBorderZone() return A.x .. ' ' .. A.z .. ' ' .. B.x .. ' ' .. B.z", "-1500 1500 1500 -1500"},
        {"return select('#', IsInBorderZone(DoVector3(1500, 0, 0)))", "0"},
        {"return IsInBorderZone(DoVector3(1600, 0, 0))", "2"},
        {"SetBorderZoneParty(DoVector3(1600, 0, 0), 1) return IsInBorderZone(DoVector3(1600, 0, 0))", "1"},
        {"return IsInBorderZone(DoVector3(1600, 0, 1200))", "2"},
        {"SetBorderZoneParty(DoVector3(0, 0, 0), 1) return IsInBorderZone(DoVector3(1600, 0, 1200))", "2"},
        // 100 units inside the east edge: 500 beyond the zone's inner edge on the line out.
        {"local p = GetClosestBorderZone(DoVector3(1400, 7, 0)) return p.x .. ' ' .. p.y .. ' ' .. p.z", "2050 7 0"},
        {"local p = GetClosestBorderZone(DoVector3(1400, 7, 0), 0) return p.x .. ' ' .. p.z", "1550 0"},
        {"local p = GetClosestBorderZone(DoVector3(1400, 7, 0), 100) return p.x .. ' ' .. p.z", "1650 0"},
        {"local p = GetClosestBorderZone(DoVector3(1400, 7, 0), 100, 1) return p.x", "2050"},
        {"local p = GetClosestBorderZone(DoVector3(1400, 7, 0), 'x') return p.x", "2050"},
        // From inside the zone: straight out of the side.
        {"local p = GetClosestBorderZone(DoVector3(2000, 0, 100)) return p.x .. ' ' .. p.z", "2050 100"},
        {"local p = GetBorderCross(DoVector3(0, 9, 0), 0) return R(p.x) .. ' ' .. p.y .. ' ' .. R(p.z)", "0 0 1500"},
        {"local p = GetBorderCross(DoVector3(0, 9, 0), 90) return R(p.x) .. ' ' .. R(p.z)", "-1500 0"},
        {"local p = GetBorderCross(DoVector3(2000, 5, 0), 90) return R(p.x) .. ' ' .. R(p.z)", "1500 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(script.Text("(function() " + std::string(c.expression) + " end)()"), c.result) << c.expression;

    // An entity heading south: angle 0 follows its heading.
    SEntity* heading = script.Add("South", EntityType::kGameEntity, {0, 0, 100});
    cMatrix4 m = heading->GetWorldMatrix();
    m.SetAxis(0, {-1, 0, 0});
    m.SetAxis(2, {0, 0, -1});
    heading->SetWorldMatrix(m);
    EXPECT_EQ(script.Text("(function() local p = GetBorderCross(South, 0) return R(p.x) .. ' ' .. R(p.z) end)()"),
              "0 -1500");
    EXPECT_EQ(script.Text("(function() local p = GetBorderCross(South, 90) return R(p.x) .. ' ' .. R(p.z) end)()"),
              "1500 100");
}

// A new border: each side's zones stretch with it, 6,000 by 2,000 units from the 3,000 square,
// and keep their parties.
TEST_F(MissionBindingsTest, ReplacingTheSceneBorderStretchesTheZonesWithTheirSides) {
    cPlayfield& playfield = script.game.world.playfield;
    playfield.Setup(9, {}, 3000.0f, 3000.0f);
    ASSERT_TRUE(script.Run("SetBorderZoneParty(DoVector3(1600, 0, 1200), 1)"));
    ASSERT_TRUE(script.Run("ReplaceSceneBorder(DoVector3(-1000, 0, 1500), DoVector3(5000, 0, -500))"))
        << script.lastError;
    EXPECT_EQ(script.Text("(function() local a, b = GetBorderZone() return a.x .. ' ' .. a.z .. ' ' .. b.x .. ' ' .. "
                          "b.z end)()"),
              "-1000 1500 5000 -500");
    for (int32_t side = 0; side < cPlayfield::kSides; ++side) {
        const float expected = side == 0 || side == 2 ? 2000.0f : 2000.0f / 3.0f;
        ASSERT_EQ(playfield.Zones(side).size(), 3u);
        for (const auto& zone : playfield.Zones(side))
            EXPECT_NEAR(zone->length, expected, 0.01f) << side;
    }
    // The east side's first zone (its northern third) kept its party, now 5,100 east, 1,200 north.
    EXPECT_EQ(script.Text("IsInBorderZone(DoVector3(5100, 0, 1200))"), "1");
    EXPECT_EQ(script.Text("IsInBorderZone(DoVector3(5100, 0, 0))"), "2");
}

// Single play: a completed mission ends at once; otherwise the player is asked whether to restart,
// from the checkpoint when the profile holds one.
TEST_F(MissionBindingsTest, EndSceneAsksOnlyWhenTheMissionIsNotWon) {
    GGame& game = script.game;
    DestroyDialogBoxScreen();
    ASSERT_TRUE(script.Run("EndScene()"));
    GIDialogBox* box = GetDialogBoxScreen();
    ASSERT_EQ(box->ShownCount(), 1);
    EXPECT_STREQ(box->Current()->key.CStr(),
                 "globals.restartmission|.\n|FE_xbox.ingame_quitting|.\n|globals.areyousure");
    EXPECT_EQ(box->Current()->optionSet, sDialogRequest::kYesNo);
    EXPECT_FALSE(game.endSceneDone);
    DestroyDialogBoxScreen();

    ASSERT_TRUE(script.Run("Scoring_SetMissionCompleted() EndScene()"));
    EXPECT_TRUE(game.endSceneDone);
    EXPECT_EQ(GetDialogBoxScreen()->ShownCount(), 0);
    DestroyDialogBoxScreen();
}

// A listener answers for its event and name pair until it is removed; a message map loads once
// under its name and number, and a host has its players load and unload the same (a map name
// that is no plain file name loads nothing and sends nothing).
TEST_F(MissionBindingsTest, ListenersAndMessageMapsOfTheMission) {
    ASSERT_TRUE(script.Run("function Killed() end AddListener('kill', 'watch', {callback = 'Killed'})"));
    EXPECT_EQ(script.Text("IsListenerActive('kill', 'watch')"), "true");
    EXPECT_EQ(script.Text("IsListenerActive('kill', 'other')"), "false");
    ASSERT_TRUE(script.Run("RemoveListener('kill', 'watch')"));
    EXPECT_EQ(script.Text("IsListenerActive('kill', 'watch')"), "false");

    cScriptFolder folder;
    folder.Write(MMessageManager::kDialogGlobalsFile, "TempWaitBase = 1.5 TempCharWait = 0.1\n");
    folder.Write(MMessageManager::MessageMapPath(cString("m07")).CStr(),
                 "Messages = { [3] = { hail = { text = 'hail' } } }\n");
    script.game.managers.messages = std::make_unique<MMessageManager>();
    MMessageManager& messages = *script.game.managers.messages;
    MMultiPlayer& session = script.game.world.session;
    const struct {
        int32_t mode;
        const char* call;
        bool loaded;
        int32_t sent;
    } kSteps[] = {
        {MMultiPlayer::kModeNone, "LoadMessageMap('m07', 3)", true, 0},
        {MMultiPlayer::kModeHost, "UnloadMessageMap('m07', 3)", false, 1},
        {MMultiPlayer::kModeHost, "LoadMessageMap('m07', 3)", true, 1},
        {MMultiPlayer::kModeHost, "LoadMessageMap('../m07', 3)", true, 0},
        {MMultiPlayer::kModeClient, "UnloadMessageMap('m07', 3)", false, 0},
    };
    for (const auto& step : kSteps) {
        SetMode(step.mode);
        const int32_t sent = session.sentToAll.Count();
        ASSERT_TRUE(script.Run(step.call)) << script.lastError;
        EXPECT_EQ(messages.IsMapLoaded(cString("m07"), 3), step.loaded) << step.call;
        EXPECT_EQ(session.sentToAll.Count() - sent, step.sent) << step.call;
        if (step.sent) {
            EXPECT_EQ(session.lastSentToAllType, MT_MANAGE_MESSAGES) << step.call;
        }
    }
    EXPECT_NE(messages.Lookup(cString("hail")), nullptr);
    SetMode(MMultiPlayer::kModeNone);
}

// A bracket's timer lives while its depth is above 0; an unbalanced end holds the next start back.
TEST_F(MissionBindingsTest, PerfTimingBracketsNest) {
    const struct {
        const char* call;
        int32_t depth;
        bool timer;
    } steps[] = {
        {"PerfTimingStart('a')", 1, true}, {"PerfTimingStart('a')", 2, true}, {"PerfTimingEnd('a')", 1, true},
        {"PerfTimingEnd('a')", 0, false},  {"PerfTimingEnd('a')", -1, false}, {"PerfTimingStart('a')", 0, false},
        {"PerfTimingStart('a')", 1, true},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(script.Run(step.call)) << script.lastError;
        EXPECT_EQ(GetPerfTimings()->Depth(cString("a")), step.depth) << step.call;
        EXPECT_EQ(GetPerfTimings()->HasTimer(cString("a")), step.timer) << step.call;
    }
    EXPECT_FALSE(GetPerfTimings()->HasTimer(cString("A")));
}
