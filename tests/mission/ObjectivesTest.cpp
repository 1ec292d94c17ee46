#include "mission/Objectives.h"

#include "mission/CaptionSequence.h"
#include "net/NetObjects.h"
#include "net/messages/ObjectiveMsgs.h"
#include "support/DebugLogCapture.h"
#include "support/ReceivedMessage.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/Vehicle.h"
#include "units/naval/Shipyard.h"
#include "units/markers/MarkerManager.h"
#include "world/GameWorld.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Engine strings live in the memory manager, which the test program takes down: none is static.
cString SinkId() {
    return cString("sink");
}

class ObjectivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.SetLocalPlayerSlot(0);
        world.gameTime = 100.0f;
        NameSounds(list);
    }
    void TearDown() override { SetNetObjectLookup(nullptr); }

    static void NameSounds(MObjectives& objectives) {
        objectives.Sounds().SetSound(0, cString("objective_new"));
        objectives.Sounds().SetSound(1, cString("objective_done"));
        objectives.Sounds().SetSound(2, cString("objective_failed"));
    }
    int32_t Plays(int32_t index) { return list.Sounds().Plays(index); }
    std::vector<std::string> Titles() const {
        std::vector<std::string> out;
        for (const MCaptionSequence::Entry& entry : titles.Entries())
            out.emplace_back(entry.key.CStr());
        return out;
    }
    static size_t Positions(const MObjective& record) { return record.positions.size(); }

    GameWorld world;
    MCaptionSequence titles;
    MMarkerManager markers;
    MObjectives list{0, &titles, &markers};
    MVehicle unit;
};

TEST(ObjectiveTypes, NamesReadWithoutCaseAndUnknownNamesAreSix) {
    const struct {
        const char* name;
        int32_t type;
    } cases[] = {{"primary", 0}, {"SECONDARY", 1}, {"Hidden", 2}, {"marker1", 3}, {"marker2", 4},
                 {"MARKER3", 5}, {"marker4", 6},   {"", 6},       {nullptr, 6},   {"prim", 6}};
    for (const auto& c : cases)
        EXPECT_EQ(ObjectiveTypeFromName(c.name), c.type) << (c.name ? c.name : "(null)");
}

TEST(ObjectiveTypes, AHiddenObjectiveShowsOnlyOnceCompleted) {
    const struct {
        int32_t type, state;
        bool visible;
    } cases[] = {{2, 0, false}, {2, 2, false}, {2, 1, true}, {1, 0, true}, {0, 2, true}, {5, 0, true}, {6, 1, true}};
    for (const auto& c : cases) {
        MObjective record(SinkId(), cString(), c.type, false);
        record.state = c.state;
        EXPECT_EQ(record.IsVisible(), c.visible) << c.type << " " << c.state;
        EXPECT_EQ(record.IsActive(), c.state == 0);
    }
}

// Records are found by the first ID of the same length, without case; completing acts on the
// first record only, removing a unit on every record of the ID.
TEST_F(ObjectivesTest, TwoRecordsWithOneIdAndCaseBlindIds) {
    list.Add(SinkId(), cString("a"), 0, true);
    list.Add(cString("SINK"), cString("b"), 0, true);
    list.AddEntity(cString("Sink"), &unit);
    ASSERT_EQ(list.Objectives().size(), 2u);
    EXPECT_EQ(Positions(*list.Objectives()[0]), 1u);
    EXPECT_EQ(Positions(*list.Objectives()[1]), 0u);
    // A longer ID that begins with the ID addresses nothing.
    list.AddPosition(cString("sinks"), {1.0f, 2.0f, 3.0f});
    list.AddPosition(cString("sin"), {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(Positions(*list.Objectives()[0]), 1u);

    const cVector3 point{1.0f, 0.0f, 0.0f};
    list.AddPosition(SinkId(), point);
    // The second record gets the unit by a unit removal only through the ID of both.
    list.Objectives()[1]->positions.push_back({&unit, {}});
    list.RemoveEntity(SinkId(), &unit);
    EXPECT_EQ(Positions(*list.Objectives()[0]), 1u) << "the fixed point stays";
    EXPECT_EQ(Positions(*list.Objectives()[1]), 0u);
    EXPECT_FALSE(list.IsObjectiveEntity(&unit));

    list.Completed(cString("sInK"), cString(), true);
    EXPECT_EQ(list.Objectives()[0]->state, MObjective::kCompleted);
    EXPECT_EQ(list.Objectives()[1]->state, MObjective::kActive);
}

TEST_F(ObjectivesTest, HiddenObjectivesGiveNoObjectiveEntityButLoseTheirLeavingUnits) {
    auto* leaving = new MVehicle();
    list.Add(SinkId(), cString(), ObjectiveTypeFromName("hidden"), false);
    list.AddEntity(SinkId(), leaving);
    list.AddEntity(SinkId(), &unit);
    EXPECT_FALSE(list.IsObjectiveEntity(leaving));
    EXPECT_EQ(Positions(*list.Objectives()[0]), 2u);
    // The world's removal tells the linked observers.
    leaving->NotifyRemoved();
    delete leaving;
    ASSERT_EQ(Positions(*list.Objectives()[0]), 1u);
    EXPECT_EQ(list.Objectives()[0]->positions[0].entity, &unit);
    // Completing a hidden objective removes nothing; units added afterwards count.
    list.Completed(SinkId(), cString(), false);
    EXPECT_EQ(Positions(*list.Objectives()[0]), 1u);
    EXPECT_FALSE(list.IsObjectiveEntity(&unit));
    list.AddEntity(SinkId(), &unit);
    EXPECT_TRUE(list.IsObjectiveEntity(&unit));
}

// Removed from a primary objective, a unit that a hidden one still names stays linked: when it
// leaves the world the hidden objective lets go of it too.
TEST_F(ObjectivesTest, AUnitStillNamedByAHiddenObjectiveIsFollowedToItsEnd) {
    auto* leaving = new MVehicle();
    list.Add(cString("h"), cString(), MObjective::kHidden, true);
    list.Add(cString("p"), cString(), MObjective::kPrimary, true);
    list.AddEntity(cString("h"), leaving);
    list.AddEntity(cString("p"), leaving);
    list.RemoveEntity(cString("p"), leaving);
    EXPECT_FALSE(list.IsObjectiveEntity(leaving));
    leaving->NotifyRemoved();
    delete leaving;
    EXPECT_EQ(Positions(*list.Objectives()[0]), 0u);
}

TEST_F(ObjectivesTest, DeadOrFrozenUnitsAreNotAdded) {
    list.Add(SinkId(), cString(), 0, true);
    unit.deadMeat = true;
    list.AddEntity(SinkId(), &unit);
    unit.deadMeat = false;
    unit.frozen = true;
    list.AddEntity(SinkId(), &unit);
    EXPECT_EQ(Positions(*list.Objectives()[0]), 0u);
    EXPECT_TRUE(list.ObjectiveEntities().empty());
}

// A squadron is an objective entity by its first plane only.
TEST_F(ObjectivesTest, ASquadronCountsByItsFirstPlane) {
    WorldOperator operatorWorld;
    MPlane first, second;
    auto* squadron = new MPlaneSquadron();
    squadron->AddToScene(nullptr, &operatorWorld, cMatrix4::Identity());
    squadron->SetPlane(0, &first);
    squadron->SetPlane(1, &second);
    list.Add(SinkId(), cString(), 0, true);
    list.AddEntity(SinkId(), &first);
    EXPECT_TRUE(list.IsObjectiveEntity(&first));
    EXPECT_TRUE(list.IsObjectiveEntity(squadron));
    EXPECT_FALSE(list.ContainsEntity(squadron));
    EXPECT_EQ(list.FindObjectiveOf(squadron), list.Objectives()[0].get());

    list.RemoveEntity(SinkId(), &first);
    list.AddEntity(SinkId(), &second);
    EXPECT_FALSE(list.IsObjectiveEntity(squadron));
    // The whole squadron: both planes.
    list.AddEntity(SinkId(), squadron);
    EXPECT_TRUE(list.IsObjectiveEntity(&first));
    EXPECT_EQ(Positions(*list.Objectives()[0]), 3u);
    squadron->SetPlane(0, nullptr);
    squadron->SetPlane(1, nullptr);
}

// A shipyard stands for the buildings of its hangars that still stand, in hangar order.
TEST_F(ObjectivesTest, AShipyardStandsForItsLivingHangarBuildings) {
    SGameEntity first(true, 0);
    SGameEntity burnt(true, 0);
    SGameEntity second(true, 0);
    for (SGameEntity* building : {&first, &burnt, &second})
        building->active = true;
    burnt.deadMeat = true;
    MShipyard yard;
    for (SGameEntity* building : {&second, &burnt, &first})
        yard.hangars.push_back({static_cast<uint16_t>(building->Id()), 0, 0});
    // A hangar without a building stands for nothing.
    yard.hangars.push_back({0, 0, 0});
    list.Add(SinkId(), cString(), 0, true);
    list.AddEntity(SinkId(), &yard);
    const auto& positions = list.Objectives()[0]->positions;
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0].entity, &second);
    EXPECT_EQ(positions[1].entity, &first);
    EXPECT_TRUE(list.ContainsEntity(&first));
    EXPECT_FALSE(list.ContainsEntity(&burnt));
    EXPECT_FALSE(list.ContainsEntity(&yard));
    list.RemoveEntity(SinkId(), &yard);
    EXPECT_TRUE(positions.empty());
    EXPECT_TRUE(list.ObjectiveEntities().empty());
}

TEST_F(ObjectivesTest, AUnitOfTwoObjectivesStaysUntilBothLetGo) {
    list.Add(cString("p"), cString(), 0, true);
    list.Add(cString("s"), cString(), 1, true);
    list.AddEntity(cString("p"), &unit);
    list.AddEntity(cString("s"), &unit);
    list.RemoveEntity(cString("p"), &unit);
    EXPECT_TRUE(list.IsObjectiveEntity(&unit));
    list.RemoveEntity(cString("s"), &unit);
    EXPECT_FALSE(list.IsObjectiveEntity(&unit));

    // Completing both lets go too; completing removes unit places but keeps fixed points.
    list.AddEntity(cString("p"), &unit);
    list.AddEntity(cString("s"), &unit);
    list.AddPosition(cString("p"), {5.0f, 6.0f, 7.0f});
    list.Completed(cString("p"), cString(), true);
    EXPECT_TRUE(list.IsObjectiveEntity(&unit));
    list.Failed(cString("s"), cString(), true);
    EXPECT_FALSE(list.IsObjectiveEntity(&unit));
    ASSERT_EQ(Positions(*list.Objectives()[0]), 1u);
    EXPECT_EQ(list.Objectives()[0]->positions[0].entity, nullptr);
    EXPECT_EQ(list.Objectives()[1]->state, MObjective::kFailed);
}

TEST_F(ObjectivesTest, PointsAreRemovedOnlyWhenEqualInEveryCoordinate) {
    const cVector3 point{10.5f, -3.25f, 7.0f};
    list.Add(SinkId(), cString(), 0, true);
    list.AddPosition(SinkId(), point);
    list.RemovePosition(SinkId(), {10.5f, -3.25f, std::nextafter(7.0f, 8.0f)});
    list.RemovePosition(SinkId(), {std::nextafter(10.5f, 0.0f), -3.25f, 7.0f});
    EXPECT_EQ(Positions(*list.Objectives()[0]), 1u);
    list.RemovePosition(SinkId(), point);
    EXPECT_EQ(Positions(*list.Objectives()[0]), 0u);
}

// Announcements: only for the local player's slot and only primary and secondary objectives; one
// objective sound per second of game time; titles whatever the sound does.
TEST_F(ObjectivesTest, AnnouncementsSoundsAndTitles) {
    cDebugLogCapture log;
    MObjectives other(3, &titles, &markers);
    other.Add(SinkId(), cString("txt.other"), 0, false);
    EXPECT_TRUE(Titles().empty());
    EXPECT_EQ(Plays(0), 0);

    list.Add(cString("quiet"), cString("txt.quiet"), 0, true);
    EXPECT_TRUE(Titles().empty());
    EXPECT_EQ(Plays(0), 0);

    list.Add(cString("p"), cString("txt.primary"), 0, false);
    list.Add(cString("s"), cString("txt.secondary"), 1, false);
    list.Add(cString("h"), cString("txt.hidden"), 2, false);
    list.Add(cString("m"), cString("txt.marker"), 4, false);
    EXPECT_EQ(Plays(0), 1) << "two in one frame sound once";
    EXPECT_EQ(Titles(), (std::vector<std::string>{"txt.primary", "missionglobals.secobjprefix|.: |txt.secondary"}));

    // A second later the sound is still held back; just after, a quiet completion shows its title
    // without a sound and a loud one sounds.
    world.gameTime = 101.0f;
    list.Completed(cString("p"), cString("txt.done"), false);
    EXPECT_EQ(Plays(1), 0);
    world.gameTime = 101.01f;
    list.Failed(cString("s"), cString("txt.lost"), true);
    EXPECT_EQ(Plays(2), 0);
    list.Completed(cString("p"), cString(), false);
    EXPECT_EQ(Plays(1), 1) << "completing twice announces twice";
    EXPECT_EQ(Titles().size(), 4u);
    EXPECT_EQ(Titles()[2], "txt.done");
    EXPECT_EQ(Titles()[3], "txt.lost");
    EXPECT_EQ(list.Objectives()[1]->state, MObjective::kCompleted);
    EXPECT_EQ(list.Objectives()[2]->state, MObjective::kFailed);

    const std::vector<std::string> expected = {"objective new p", "objective new s", "objective completed p",
                                               "objective failed s", "objective completed p"};
    std::vector<std::string> announced;
    for (const std::string& line : cDebugLogCapture::Lines())
        if (line.rfind("objective ", 0) == 0) announced.push_back(line);
    EXPECT_EQ(announced, expected);
}

// The game time starts again at 0 with each scene: the first objective of the next scene sounds
// once a second has passed there, however long the last one ran.
TEST_F(ObjectivesTest, ASecondSceneAfterALongOneSoundsItsFirstObjective) {
    world.gameTime = 500.0f;
    list.Add(SinkId(), cString("txt"), 0, false);
    EXPECT_EQ(Plays(0), 1);
    MObjectives next(0, &titles, &markers);
    NameSounds(next);
    world.gameTime = 0.5f;
    next.Add(cString("early"), cString("txt"), 0, false);
    EXPECT_EQ(next.Sounds().Plays(0), 0) << "not above 1 s yet";
    world.gameTime = 2.0f;
    next.Add(cString("next"), cString("txt"), 0, false);
    EXPECT_EQ(next.Sounds().Plays(0), 1);
}

TEST(ObjectiveSounds, ASlotWithoutASoundPlaysNothingAndKeepsTheSpacing) {
    MObjectiveSounds sounds;
    sounds.SetSound(0, cString("objective_new"));
    EXPECT_FALSE(sounds.Play(1, 10.0f));
    EXPECT_EQ(sounds.Last(), 0.0f);
    EXPECT_FALSE(sounds.Play(7, 10.0f));
    EXPECT_FALSE(sounds.Play(0, 1.0f));
    EXPECT_TRUE(sounds.Play(0, 1.01f));
    EXPECT_EQ(sounds.Last(), 1.01f);
}

SEntity* g_Named = nullptr;
SEntity* NamedEntity(uint16_t id) {
    return id == 7 ? g_Named : nullptr;
}

// Received messages apply to the list as the host made them: types above 3 arrive unchanged, an
// entity gone after the readiness test is skipped, and a whole list replaces the old one.
TEST_F(ObjectivesTest, ReceivedMessagesApply) {
    MObjAddMsg add;
    add.id = SinkId();
    add.text = cString("txt");
    add.objectiveType = 5;
    add.quiet = true;
    list.ProcessMessage(*Received<MObjAddMsg>(add));
    ASSERT_EQ(list.Objectives().size(), 1u);
    EXPECT_EQ(list.Objectives()[0]->type, 5);

    SetNetObjectLookup(&NamedEntity);
    g_Named = &unit;
    MObjAddEntityMsg addEntity;
    addEntity.id = SinkId();
    addEntity.entityId = 7;
    std::unique_ptr<MObjAddEntityMsg> received = Received<MObjAddEntityMsg>(addEntity);
    g_Named = nullptr;
    list.ProcessMessage(*received);
    EXPECT_EQ(Positions(*list.Objectives()[0]), 0u);
    g_Named = &unit;
    list.ProcessMessage(*received);
    EXPECT_TRUE(list.IsObjectiveEntity(&unit));

    MObjFailedMsg failed;
    failed.id = cString("SINK");
    failed.quiet = true;
    list.ProcessMessage(*Received<MObjFailedMsg>(failed));
    EXPECT_EQ(list.Objectives()[0]->state, MObjective::kFailed);

    // A list of one secondary record with a point, then an empty list.
    MObjCreateMsg create;
    create.objectives.resize(1);
    create.objectives[0].id = cString("s");
    create.objectives[0].text = cString("txt.s");
    create.objectives[0].objectiveType = 1;
    create.objectives[0].targets.resize(1);
    create.objectives[0].targets[0].position = {1.0f, 2.0f, 3.0f};
    list.ProcessMessage(*Received<MObjCreateMsg>(create));
    ASSERT_EQ(list.Objectives().size(), 1u);
    EXPECT_EQ(list.Objectives()[0]->type, 1);
    EXPECT_EQ(Positions(*list.Objectives()[0]), 1u);
    EXPECT_FALSE(list.IsObjectiveEntity(&unit));
    EXPECT_EQ(Plays(0), 1);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"missionglobals.secobjprefix|.: |txt.s"}));
    MObjCreateMsg empty;
    list.ProcessMessage(*Received<MObjCreateMsg>(empty));
    EXPECT_TRUE(list.Objectives().empty());
}

} // namespace
