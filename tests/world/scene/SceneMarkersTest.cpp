// The scene's marker entities: the kinds each answers to, and the world lists it keeps itself in.
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneMarkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

bool Listed(const WorldOperator& world, int32_t code, const SEntity* entity) {
    const auto& list = world.TypeList(code);
    return std::find(list.begin(), list.end(), entity) != list.end();
}

} // namespace

TEST(SceneMarkersTest, MarkersAnswerTheirKindsAndKeepTheirWorldLists) {
    WorldOperator world;
    world.Init(0);
    struct sCase {
        std::unique_ptr<SEntity> marker;
        int32_t code;
        bool networked;
    };
    std::vector<sCase> cases;
    cases.push_back({std::make_unique<NavPoint>(), 65, false});
    cases.push_back({std::make_unique<MovieCamPos>(), 66, false});
    cases.push_back({std::make_unique<MovieCamLookat>(), 67, false});
    cases.push_back({std::make_unique<LandingPoint>(), 29, false});
    cases.push_back({std::make_unique<CameraPath>(), 74, false});
    cases.push_back({std::make_unique<SpawnPoint>(), 77, true});
    for (sCase& c : cases) {
        SEntity& marker = *c.marker;
        EXPECT_TRUE(marker.IsType(0)) << c.code;
        EXPECT_TRUE(marker.IsType(1)) << c.code;
        EXPECT_EQ(marker.IsType(2), c.networked) << c.code;
        EXPECT_TRUE(marker.IsType(c.code)) << c.code;
        EXPECT_FALSE(marker.IsType(c.code == 65 ? 66 : 65)) << c.code;
        marker.AddToScene(nullptr, &world, cMatrix4());
        EXPECT_TRUE(Listed(world, c.code, &marker)) << c.code;
        EXPECT_TRUE(Listed(world, 1, &marker)) << c.code;
        EXPECT_EQ(Listed(world, 2, &marker), c.networked) << c.code;
    }
    // A marker that goes leaves every list it joined; the others stay in theirs.
    const SEntity* nav = cases[0].marker.get();
    const SEntity* spawn = cases[5].marker.get();
    cases[5].marker.reset();
    EXPECT_TRUE(world.TypeList(77).empty());
    EXPECT_FALSE(Listed(world, 2, spawn));
    EXPECT_FALSE(Listed(world, 1, spawn));
    EXPECT_TRUE(Listed(world, 65, nav));
    for (sCase& c : cases)
        c.marker.reset();
    EXPECT_TRUE(world.TypeList(1).empty());
    EXPECT_EQ(world.EntityCount(), 0);
}
