// The demo mission's objectives: a primary objective on the escort for player 0 is announced,
// completed and announced again, with the new and completed sounds each played once. The
// application runs demo01 headless in this process with "fixfps" (one 50 ms step a frame).
#include "app/Game.h"

#include "mission/CaptionSequence.h"
#include "mission/Objectives.h"
#include "net/MultiPlayer.h"
#include "net/messages/ObjectiveMsgs.h"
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

} // namespace
