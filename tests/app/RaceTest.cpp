#include "app/Race.h"

#include "support/DebugLogCapture.h"
#include "support/ScriptFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr const char* kRacesPath = "Scripts/datatables/Races.lua";

class RaceTest : public ::testing::Test {
protected:
    void TearDown() override { DestroyRaces(); }

    cScriptFolder folder;
    cScriptErrorCapture errors;
};

std::string NameOf(int32_t index) {
    const MRace* race = GetRace(index);
    return race ? race->Name().CStr() : "<empty>";
}

} // namespace

TEST_F(RaceTest, RecordsFillTheirSlotsAndGapsStayEmpty) {
    folder.Write(kRacesPath, "Races = {\n"
                             "  [0] = {Name = 'Allies', Color = {0.25, 0.5, 1}},\n"
                             "  [2] = {Name = 'Axis', Color = {1, 0, 0}},\n"
                             "}\n");
    LoadRaces();
    ASSERT_EQ(GetRaceSlotCount(), 3);
    EXPECT_EQ(NameOf(0), "Allies");
    EXPECT_EQ(GetRace(1), nullptr);
    EXPECT_EQ(NameOf(2), "Axis");
    const MRace* allies = GetRace(0);
    EXPECT_EQ(allies->Index(), 0);
    EXPECT_TRUE(allies->IsLoaded());
    EXPECT_FLOAT_EQ(allies->Color()[0], 0.25f);
    EXPECT_FLOAT_EQ(allies->Color()[1], 0.5f);
    EXPECT_FLOAT_EQ(allies->Color()[2], 1.0f);
    EXPECT_EQ(GetRace(3), nullptr);
    EXPECT_EQ(GetRace(-1), nullptr);

    DestroyRaces(); // the scene's end: the slots empty, the length stays
    EXPECT_EQ(GetRaceSlotCount(), 3);
    EXPECT_EQ(GetRace(0), nullptr);
    EXPECT_EQ(GetRace(2), nullptr);
}

TEST_F(RaceTest, ALoadWithoutDestroyReplacesTheRecords) {
    folder.Write(kRacesPath, "Races = {[1] = {Name = 'First'}}\n");
    LoadRaces();
    folder.Write(kRacesPath, "Races = {[1] = {Name = 'Second'}}\n");
    LoadRaces();
    EXPECT_EQ(NameOf(1), "Second");
}

TEST(RaceTableTest, BadDataIsSkippedOrGivesDefaults) {
    struct cCase {
        const char* script;
        int32_t slots;
        const char* name1;
        float red1;
        int32_t errors;
    };
    const cCase cases[] = {
        {"", 0, "<empty>", 0.0f, 0},                                      // no global
        {"Races = 5", 0, "<empty>", 0.0f, 0},                             // not a table
        {"Races = {[1] = {}}", 2, "", 0.0f, 0},                           // no name, no colour
        {"Races = {[1] = {Name = 7, Color = 'red'}}", 2, "", 0.0f, 0},    // wrong kinds
        {"Races = {[1] = {Name = 'A', Color = {0.5}}}", 2, "A", 0.5f, 0}, // short colour
        {"Races = {[1] = 'A', x = {Name = 'B'}}", 0, "<empty>", 0.0f, 0},
        {"Races = {[1.5] = {}, [-1] = {}, [1e9] = {}, [1] = {Name = 'Kept'}}", 2, "Kept", 0.0f, 0},
        {"Races = {[1] = {Name = 'Broken'}", 0, "<empty>", 0.0f, 1}, // syntax error
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.script);
        DestroyRaces();
        cScriptFolder fresh;
        cScriptErrorCapture capture;
        fresh.Write(kRacesPath, c.script);
        const int32_t before = GetRaceSlotCount();
        LoadRaces();
        EXPECT_EQ(GetRaceSlotCount(), std::max(before, c.slots));
        EXPECT_EQ(NameOf(1), c.name1);
        if (GetRace(1)) {
            EXPECT_FLOAT_EQ(GetRace(1)->Color()[0], c.red1);
        }
        EXPECT_EQ(capture.Count(), c.errors);
    }
    DestroyRaces();
}

TEST_F(RaceTest, SkippedEntriesAreReported) {
    cDebugLogCapture log;
    folder.Write(kRacesPath, "Races = {[300] = {}, [4] = 'x'}\n");
    LoadRaces();
    EXPECT_EQ(GetRaceSlotCount(), 0);
    EXPECT_TRUE(log.Has("Races: skipped race 4: its entry is not a table"));
    bool reportedKey = false;
    for (const std::string& line : cDebugLogCapture::Lines())
        reportedKey |= line.starts_with("Races: skipped the entry with key 300");
    EXPECT_TRUE(reportedKey);
}

TEST_F(RaceTest, AMissingFileBuildsNothing) {
    LoadRaces();
    EXPECT_EQ(GetRaceSlotCount(), 0);
    EXPECT_EQ(errors.Count(), 0);
}
