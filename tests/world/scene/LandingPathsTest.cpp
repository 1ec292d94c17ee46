// A landing point's path sets: the traffic runs or lets go of each set's path (its enemy path when
// it has none), and a landing ship's bow point becomes the first point of each set's path in the
// path's own turned frame, with a landing counted for every set.
#include "world/scene/SceneMarkers.h"

#include "app/Game.h"
#include "script/proptree/PropTree.h"
#include "units/traffic/TrafficManager.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class LandingPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.world.worldObjects = std::make_unique<WorldOperator>();
        game.world.traffic = std::make_unique<TrafficManager>();
    }
    void TearDown() override { game.world.worldObjects.reset(); }

    // A path of three points along +x, its entity turned by the rows given.
    GamePath& Path(const cMatrix4& pose = cMatrix4{}, const char* name = nullptr) {
        auto* path = new GamePath();
        if (name) path->SetName(name);
        path->AddToScene(nullptr, game.world.worldObjects.get(), pose);
        for (float x : {0.0f, 10.0f, 20.0f})
            path->path.AddPoint({x, 0.0f, 0.0f});
        return *path;
    }

    GGame game{""};
    LandingPoint point;
};

} // namespace

// A set for each of Paths1..Paths3 that names a path entity; sets naming something else, or a
// fourth set, are not read.
TEST_F(LandingPathsTest, OnlyTheFirstThreeSetsWhosePathIsAPathEntityBecomeSets) {
    GamePath& harbour = Path(cMatrix4{}, "harbour");
    GamePath& beach = Path(cMatrix4{}, "beach");
    GamePath& end = Path(cMatrix4{}, "beach_end");
    auto* marker = new NavPoint();
    marker->SetName("marker");
    marker->AddToScene(nullptr, game.world.worldObjects.get(), cMatrix4{});
    CPropTree tree;
    auto set = [](std::initializer_list<std::pair<const char*, const char*>> values) {
        auto subtree = std::make_unique<CPropTree>();
        for (const auto& [key, name] : values)
            subtree->SetString(key, name);
        return subtree;
    };
    tree.SetTree("Paths1", set({{"Path", "harbour"}, {"PathEndZ", "beach_end"}, {"PathEnemy", "beach"}}));
    // A named point is not a path: no set, whatever else it names.
    tree.SetTree("Paths2", set({{"Path", "marker"}, {"PathEnemy", "beach"}, {"PathEnemyEndZ", "beach_end"}}));
    tree.SetTree("Paths3", set({{"Path", "beach"}, {"PathEnemyEndZ", "nowhere"}}));
    tree.SetTree("Paths4", set({{"Path", "harbour"}}));
    auto* landing = new LandingPoint();
    landing->SetPropertySource(std::make_unique<SEntityPropertySource>(tree));
    landing->AddToScene(nullptr, game.world.worldObjects.get(), cMatrix4{});
    landing->Load();
    ASSERT_EQ(landing->landingPaths.size(), 2u);
    EXPECT_EQ(landing->landingPaths[0].path, &harbour);
    EXPECT_EQ(landing->landingPaths[0].endZone, &end);
    EXPECT_EQ(landing->landingPaths[0].enemy, &beach);
    EXPECT_EQ(landing->landingPaths[0].enemyEndZone, nullptr);
    EXPECT_EQ(landing->landingPaths[1].path, &beach);
    EXPECT_EQ(landing->landingPaths[1].endZone, nullptr);
    EXPECT_EQ(landing->landingPaths[1].enemy, nullptr);
    EXPECT_EQ(landing->landingPaths[1].enemyEndZone, nullptr);
}

TEST_F(LandingPathsTest, EachSetRunsItsPathOrElseItsEnemyPath) {
    GamePath& own = Path();
    GamePath& enemy = Path();
    GamePath& unused = Path();
    point.landingPaths.push_back({&own, nullptr, &unused, nullptr});
    point.landingPaths.push_back({nullptr, nullptr, &enemy, nullptr});
    point.landingPaths.push_back({});
    TrafficManager& traffic = *GetTrafficManager(game.world);
    point.EnablePaths();
    EXPECT_TRUE(traffic.IsPathRunning(&own.path));
    EXPECT_TRUE(traffic.IsPathRunning(&enemy.path));
    EXPECT_FALSE(traffic.IsPathRunning(&unused.path));
    point.DisablePaths();
    EXPECT_FALSE(traffic.IsPathRunning(&own.path));
    EXPECT_FALSE(traffic.IsPathRunning(&enemy.path));
    // Without a traffic manager nothing is asked.
    game.world.traffic.reset();
    point.EnablePaths();
    point.DisablePaths();
}

TEST_F(LandingPathsTest, TheBowPointBecomesEachPathsFirstPointInItsTurnedFrame) {
    GamePath& straight = Path();
    // Turned a quarter about y: its x axis points along world -z, its z axis along world +x.
    cMatrix4 turned;
    turned.SetAxis(0, {0.0f, 0.0f, -1.0f});
    turned.SetAxis(2, {1.0f, 0.0f, 0.0f});
    GamePath& quarter = Path(turned);
    point.landingPaths.push_back({&straight, nullptr, nullptr, nullptr});
    point.landingPaths.push_back({&quarter, nullptr, nullptr, nullptr});
    point.AttachPathsTo({5.0f, 1.0f, 7.0f});
    const cVector3 first = straight.path.GetPoint(0);
    EXPECT_FLOAT_EQ(first.x, 5.0f);
    EXPECT_FLOAT_EQ(first.y, 1.0f);
    EXPECT_FLOAT_EQ(first.z, 7.0f);
    // World (5, 1, 7) in the turned frame: x = -7, z = 5.
    const cVector3 turnedFirst = quarter.path.GetPoint(0);
    EXPECT_FLOAT_EQ(turnedFirst.x, -7.0f);
    EXPECT_FLOAT_EQ(turnedFirst.y, 1.0f);
    EXPECT_FLOAT_EQ(turnedFirst.z, 5.0f);
    // The other points stay; each set counts one landing.
    EXPECT_FLOAT_EQ(straight.path.GetPoint(1).x, 10.0f);
    EXPECT_EQ(GetTrafficManager(game.world)->LandingCount(), 2);
}
