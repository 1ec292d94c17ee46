// The demo mission's objectives: a primary objective on the escort for player 0 is announced,
// completed and announced again, with the new and completed sounds each played once. The
// application runs demo01 headless in this process with "fixfps" (one 50 ms step a frame).
#include "app/Game.h"

#include "mission/CaptionSequence.h"
#include "mission/Objectives.h"
#include "net/MultiPlayer.h"
#include "net/messages/ObjectiveMsgs.h"
#include "screens/ScreenTable.h"
#include "screens/map/Objectives.h"
#include "screens/views/InGameView.h"
#include "screens/views/InterfaceIds.h"
#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

class DemoObjectivesTest : public cDemoGameFixture {
protected:
    // Frames until the game time is past the time.
    void RunUntil(float time) {
        for (int i = 0; i < 200 && g_World->gameTime <= time; ++i)
            Frame(50000);
    }
    static int Count(const std::string& text) {
        const auto& lines = cDebugLogCapture::Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), text));
    }
};

TEST_F(DemoObjectivesTest, APrimaryObjectiveOnTheEscortIsAnnouncedAndCompleted) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    cDebugLogCapture log;
    ASSERT_EQ(g_World->localPlayer, 0);
    MObjectives* list = g_Game->managers.objectives[0].get();
    ASSERT_NE(list, nullptr);
    SEntity* escort = FindEntity("escort");
    ASSERT_NE(escort, nullptr);
    MObjectiveSounds& sounds = list->Sounds();
    EXPECT_STREQ(sounds.SoundName(1).CStr(), "objective_done");

    RunUntil(1.05f);
    list->Add(cString("escort"), cString("demo.obj_escort"), ObjectiveTypeFromName("primary"), false);
    list->AddEntity(cString("escort"), escort);
    EXPECT_TRUE(list->IsObjectiveEntity(escort));
    EXPECT_EQ(sounds.Plays(0), 1);

    RunUntil(sounds.Last() + 1.05f);
    list->Completed(cString("escort"), cString("demo.obj_escort_done"), false);
    ASSERT_EQ(list->Objectives().size(), 1u);
    EXPECT_EQ(list->Objectives()[0]->state, MObjective::kCompleted);
    EXPECT_FALSE(list->IsObjectiveEntity(escort));
    EXPECT_EQ(sounds.Plays(1), 1);
    EXPECT_EQ(Count("objective new escort"), 1);
    EXPECT_EQ(Count("objective completed escort"), 1);
    // The new objective's title has been shown by the frames since; the completed one waits.
    EXPECT_EQ(Count("narrative demo.obj_escort"), 1);
    const auto& titles = g_Game->managers.captions->Entries();
    ASSERT_FALSE(titles.empty());
    EXPECT_STREQ(titles.back().key.CStr(), "demo.obj_escort_done");
}

// An objective message that reaches the game's session changes the local player's list only on a
// client, whose host keeps it: a host or a game outside a session takes none from a peer.
TEST_F(DemoObjectivesTest, OnlyAClientTakesAnObjectiveMessage) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    MObjectives* list = g_Game->managers.objectives[0].get();
    ASSERT_NE(list, nullptr);
    MMultiPlayer& session = g_Game->world.session;
    const struct {
        int32_t mode;
        size_t objectives;
    } kCases[] = {{MMultiPlayer::kModeNone, 0u}, {MMultiPlayer::kModeHost, 0u}, {MMultiPlayer::kModeClient, 1u}};
    for (const auto& c : kCases) {
        session.SetMode(c.mode);
        // A session has no local slot until its host gives one: this machine sits in slot 0.
        g_World->localPlayer = 0;
        auto add = std::make_unique<MObjAddMsg>();
        add->id = "peer";
        add->text = "demo.obj_escort";
        add->objectiveType = 5;
        session.EnqueueMessage(std::move(add));
        session.ProcessMessages();
        EXPECT_EQ(session.QueuedCount(), 0u) << c.mode;
        EXPECT_EQ(list->Objectives().size(), c.objectives) << c.mode;
    }
    ASSERT_EQ(list->Objectives().size(), 1u);
    EXPECT_EQ(list->Objectives()[0]->type, 5);
    session.SetMode(MMultiPlayer::kModeNone);
}

// An airfield stands for its live hangar buildings, in the order of its hangars: adding it names
// both of the demo's hangars, removing it takes both away again.
TEST_F(DemoObjectivesTest, AnAirfieldStandsForItsHangars) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000));
    MObjectives* list = g_Game->managers.objectives[0].get();
    ASSERT_NE(list, nullptr);
    SEntity* airfield = FindEntity("airfield_island");
    SEntity* nearHangar = FindEntity("hangar_near");
    SEntity* farHangar = FindEntity("hangar_far");
    ASSERT_NE(airfield, nullptr);
    ASSERT_NE(nearHangar, nullptr);
    ASSERT_NE(farHangar, nullptr);
    const cString id("field");
    list->Add(id, cString(), ObjectiveTypeFromName("primary"), true);
    list->AddEntity(id, airfield);
    ASSERT_EQ(list->Objectives().size(), 1u);
    const auto& positions = list->Objectives()[0]->positions;
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0].entity, nearHangar);
    EXPECT_EQ(positions[1].entity, farHangar);
    EXPECT_TRUE(list->ContainsEntity(nearHangar));
    EXPECT_TRUE(list->ContainsEntity(farHangar));
    EXPECT_FALSE(list->ContainsEntity(airfield));
    list->RemoveEntity(id, airfield);
    EXPECT_TRUE(positions.empty());
    EXPECT_TRUE(list->ObjectiveEntities().empty());
}

// The overlay's own key (F4) opens it over the escort's view with the mission's objectives, three
// primaries and then the secondary, and closes it again; the map keeps its key (M) and opens
// without the overlay.
TEST_F(DemoObjectivesTest, TheOverlayOpensAndClosesWithItsOwnKeyAndTheMapKeepsItsKey) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, std::string(), true));
    cDebugLogCapture log;
    for (int i = 0; i < 80 && Count("objective new demo01_raider") == 0; ++i)
        Frame(50000);
    ASSERT_EQ(Count("objective new demo01_raider"), 1);
    constexpr int32_t kF4 = 62;
    constexpr int32_t kM = 50;
    const auto tap = [&](int32_t key) {
        input.HoldKey(key, true);
        Frame(50000);
        input.HoldKey(key, false);
        Frame(50000);
    };
    const auto layer3 = [] {
        return cScreenTable::Instance() ? cScreenTable::Instance()->Layer(3) : std::vector<int32_t>{};
    };
    ASSERT_NE(g_InGameView, nullptr);
    const int32_t unitView = g_InGameView->ShownInterface();
    tap(kF4);
    const GIObjectives* overlay = g_InGameView->objectives.get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->IsExpanded());
    EXPECT_EQ(layer3(), std::vector<int32_t>{GIObjectives::GIID_OBJECTIVES});
    const auto& entries = overlay->Entries();
    ASSERT_EQ(entries.size(), 4u);
    const bool secondaries[] = {false, false, false, true};
    const int32_t numbers[] = {1, 2, 3, 1};
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].secondary, secondaries[i]) << i;
        EXPECT_EQ(entries[i].number, numbers[i]) << i;
    }
    EXPECT_STREQ(entries[3].objective->text.CStr(), "demo01.obj_raider");
    EXPECT_NE(g_InGameView->ShownInterface(), INTF_MAP);
    tap(kF4);
    EXPECT_FALSE(overlay->IsExpanded());
    EXPECT_TRUE(layer3().empty());
    EXPECT_EQ(g_InGameView->ShownInterface(), unitView);
    tap(kM);
    EXPECT_EQ(g_InGameView->ShownInterface(), INTF_MAP);
    EXPECT_FALSE(overlay->IsExpanded());
    tap(kM);
    EXPECT_EQ(g_InGameView->ShownInterface(), unitView);
}

} // namespace
