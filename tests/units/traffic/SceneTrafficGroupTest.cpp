// A scene's traffic group: its box around the used stretch, the nearest command building within
// 1000 of the path, the party pairs applied both ways, the frame without traffic after a capture,
// the side opposite the local player without a building, and a building deleted and made anew.
#include "units/traffic/SceneTrafficGroup.h"

#include "units/traffic/TrafficTestWorld.h"
#include "world/scene/Landscape.h"

#include <gtest/gtest.h>

namespace {

class SceneTrafficGroupTest : public cTrafficTestWorld {
protected:
    void SetUp() override {
        cTrafficTestWorld::SetUp();
        ground = new MLandscape();
        ground->AddToScene(nullptr, world().worldObjects.get(), cMatrix4{});
        manager->SetPartyPairs({{cString("Rifleman"), cString("Sentry")}}, {});
    }
    // A path of 3 points along +z (0, 50, 100) under the ground.
    PathBase& GroundPath() {
        auto* path = new GamePath();
        path->AddToScene(ground, world().worldObjects.get(), cMatrix4{});
        for (float z : {0.0f, 50.0f, 100.0f})
            path->path.AddPoint({0.0f, 0.0f, z});
        path->path.RebuildSegments();
        return path->path;
    }
    SEntity* Building(const cVector3& at, int32_t party, SEntity* parent) {
        auto* building = new SEntity();
        building->SetTypeCode(EntityType::kCommandBuilding);
        cMatrix4 pose;
        pose.SetTranslation(at);
        building->AddToScene(parent, world().worldObjects.get(), pose);
        building->party = party;
        return building;
    }
    TrafficParams RecordOn(PathBase& path, int32_t type = 1) {
        TrafficParams record = TrafficParams::SceneDefaults();
        record.path = &path;
        record.startPt = 0;
        record.endPt = 2;
        record.templates[type] = 1.0f;
        return record;
    }
    const cString& FirstClassName(const SceneTrafficGroup& group) {
        return group.Entities().front()->ClassRecord()->Name();
    }

    MLandscape* ground = nullptr;
};

} // namespace

TEST_F(SceneTrafficGroupTest, TheNearestBuildingWithin1000OfThePathDecides) {
    PathBase& path = GroundPath();
    const struct {
        const char* what;
        std::vector<cVector3> buildings;
        int32_t chosen;
    } cases[] = {
        {"900 from the nearest point", {{900.0f, 0.0f, 50.0f}}, 0},
        {"1001 away", {{1001.0f, 0.0f, 50.0f}}, -1},
        {"a tie: the earlier child", {{-300.0f, 0.0f, 100.0f}, {300.0f, 0.0f, 100.0f}}, 0},
        {"the nearer one later", {{600.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -200.0f}}, 1},
    };
    for (const auto& c : cases) {
        std::vector<SEntity*> made;
        for (const cVector3& at : c.buildings)
            made.push_back(Building(at, 0, ground));
        const TrafficParams record = RecordOn(path);
        SceneTrafficGroup group(root.get(), record, manager, "column");
        EXPECT_EQ(group.Building(), c.chosen < 0 ? nullptr : made[static_cast<size_t>(c.chosen)]) << c.what;
        EXPECT_EQ(group.Party(), SceneTrafficGroup::kNoParty);
        for (SEntity* building : made)
            delete building;
    }
    // A building that is not a child of the path's ground decides nothing.
    SEntity* elsewhere = Building({0.0f, 0.0f, 10.0f}, 0, nullptr);
    const TrafficParams record = RecordOn(path);
    SceneTrafficGroup group(root.get(), record, manager, "column");
    EXPECT_EQ(group.Building(), nullptr);
    delete elsewhere;
}

TEST_F(SceneTrafficGroupTest, TheBoxHoldsTheUsedStretchAndTheMargins) {
    PathBase& path = GroundPath();
    TrafficParams record = RecordOn(path);
    record.startPt = 2;
    record.endPt = 1;
    SceneTrafficGroup group(root.get(), record, manager, "column");
    EXPECT_FLOAT_EQ(group.Box().min.z, 48.0f);
    EXPECT_FLOAT_EQ(group.Box().max.z, 102.0f);
    EXPECT_FLOAT_EQ(group.Box().min.x, -2.0f);
    EXPECT_FLOAT_EQ(group.Box().max.y, 2.0f);
    view->boxTest = [&](const cBoundingBox& box) { return box.min.z > 200.0f; };
    group.Update(0.1f);
    EXPECT_TRUE(group.Entities().empty()) << "out of view";
    EXPECT_EQ(group.Party(), SceneTrafficGroup::kNoParty) << "an unseen group applies no party";
}

TEST_F(SceneTrafficGroupTest, ACapturedBuildingEmptiesOneFrameThenShowsTheOtherPartysTypes) {
    PathBase& path = GroundPath();
    SEntity* building = Building({50.0f, 0.0f, 50.0f}, 0, ground);
    // Made for party 1 first: a Rifleman template (the pair's key) stands as a Sentry.
    const TrafficParams record = RecordOn(path, 1);
    SceneTrafficGroup group(root.get(), record, manager, "column");
    group.Update(0.1f);
    EXPECT_TRUE(group.Entities().empty()) << "the first frame takes the building's party";
    EXPECT_EQ(group.Party(), 0);
    group.Update(0.1f);
    ASSERT_EQ(group.Entities().size(), 2u);
    EXPECT_STREQ(FirstClassName(group).CStr(), "Rifleman");
    building->party = 1;
    group.Update(0.1f);
    EXPECT_TRUE(group.Entities().empty());
    group.Update(0.1f);
    ASSERT_EQ(group.Entities().size(), 2u);
    EXPECT_STREQ(FirstClassName(group).CStr(), "Sentry");
    // A neutral building shows no traffic.
    building->party = 2;
    group.Update(0.1f);
    group.Update(0.1f);
    EXPECT_TRUE(group.Entities().empty());
}

TEST_F(SceneTrafficGroupTest, PairsMatchWithoutCaseAndWithoutABuildingTheLocalPlayersOtherSideShows) {
    PathBase& path = GroundPath();
    // The pair's value in another case: a party-0 group turns it into the key.
    manager->SetPartyPairs({{cString("Rifleman"), cString("SENTRY")}}, {});
    const TrafficParams record = RecordOn(path, 2);
    SceneTrafficGroup group(root.get(), record, manager, "column");
    view->localParty = 1;
    group.Update(0.1f);
    EXPECT_EQ(group.Party(), 0);
    ASSERT_FALSE(group.Entities().empty());
    EXPECT_STREQ(FirstClassName(group).CStr(), "Rifleman");
    group.Despawn();
    view->localParty = 0;
    group.Update(0.1f);
    EXPECT_EQ(group.Party(), 1);
    EXPECT_STREQ(FirstClassName(group).CStr(), "Sentry") << "the class of the name in any case";
    // A type without a pair stays.
    manager->SetPartyPairs({}, {});
    const TrafficParams plain = RecordOn(path, 1);
    SceneTrafficGroup unpaired(root.get(), plain, manager, "plain");
    unpaired.Update(0.1f);
    EXPECT_STREQ(FirstClassName(unpaired).CStr(), "Rifleman");
}

// The pairs apply in key order and a later pair sees what an earlier one put in. Made, a group runs party 0 then party 1 over its
// templates (one Rifleman here); without a building it then takes the side opposite the local
// player: party 0 puts in keys for values, party 1 values for keys.
TEST_F(SceneTrafficGroupTest, LaterPairsSeeTheReplacementOfEarlierOnes) {
    PathBase& path = GroundPath();
    const struct {
        const char* what;
        cStringNoCaseMap<cString> pairs;
        int32_t localParty;
        const char* shown;
    } cases[] = {
        // Party 1: Rifleman -> Sentry by the first key, back to Rifleman by the second.
        {"a pair and its reverse",
         {{cString("Rifleman"), cString("Sentry")}, {cString("Sentry"), cString("Rifleman")}}, 0, "Rifleman"},
        // Party 0: the first pair's value is not Rifleman, the second's is: its key goes in.
        {"the same pairs for party 0",
         {{cString("Rifleman"), cString("Sentry")}, {cString("Sentry"), cString("Rifleman")}}, 1, "Sentry"},
        {"a name paired with itself", {{cString("Rifleman"), cString("RIFLEMAN")}}, 0, "Rifleman"},
    };
    for (const auto& c : cases) {
        manager->SetPartyPairs(c.pairs, {});
        view->localParty = c.localParty;
        const TrafficParams record = RecordOn(path, 1);
        SceneTrafficGroup group(root.get(), record, manager, "column");
        group.Update(0.1f);
        EXPECT_EQ(group.Party(), 1 - c.localParty) << c.what;
        ASSERT_FALSE(group.Entities().empty()) << c.what;
        EXPECT_STREQ(FirstClassName(group).CStr(), c.shown) << c.what;
    }
}

TEST_F(SceneTrafficGroupTest, ABuildingMadeAnewUnderTheGroundIsChosenAgainAndWithoutOneTheOtherSideShows) {
    PathBase& path = GroundPath();
    SEntity* building = Building({50.0f, 0.0f, 50.0f}, 1, ground);
    const TrafficParams record = RecordOn(path, 1);
    SceneTrafficGroup group(root.get(), record, manager, "column");
    group.Update(0.1f);
    group.Update(0.1f);
    ASSERT_EQ(group.Party(), 1);
    ASSERT_FALSE(group.Entities().empty());
    // The building leaves the world and is made again for party 0 (the local player's): the group
    // follows the new one, an empty frame first.
    building->Remove(KillReason::kSoft);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_EQ(group.Building(), nullptr);
    delete building;
    SEntity* again = Building({50.0f, 0.0f, 60.0f}, 0, ground);
    group.Update(0.1f);
    EXPECT_EQ(group.Building(), again);
    EXPECT_EQ(group.Party(), 0);
    EXPECT_TRUE(group.Entities().empty());
    group.Update(0.1f);
    ASSERT_FALSE(group.Entities().empty());
    EXPECT_STREQ(FirstClassName(group).CStr(), "Rifleman");
    // Gone for good: the group is one without a building, the local player's other side.
    again->Remove(KillReason::kSoft);
    SEntity::ProcessKillsAndRemovals();
    delete again;
    group.Update(0.1f);
    EXPECT_EQ(group.Building(), nullptr);
    EXPECT_EQ(group.Party(), 1);
    group.Despawn();
    group.Update(0.1f);
    ASSERT_FALSE(group.Entities().empty());
    EXPECT_STREQ(FirstClassName(group).CStr(), "Sentry");
}
