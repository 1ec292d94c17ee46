// The world operator's services to the rest of the game: the line-of-sight test over the
// landscapes, the spatial grid's queries on behalf of an entity, the interpolators' save data, the
// wholesale deletion and the teardown of a running world.
#include "world/entity/WorldOperator.h"

#include "core/SingletonRegistry.h"
#include "core/math/BoundingBox.h"
#include "core/properties/PropertySink.h"
#include "core/properties/PropertyVisitor.h"
#include "environment/terrain/Terrain.h"
#include "script/SavedTextRunner.h"
#include "script/ScriptContext.h"
#include "script/ScriptEntityCallbacks.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTextTarget.h"
#include "script/ScriptTextWriter.h"
#include "support/FlatGround.h"
#include "support/LuaState.h"
#include "world/GameWorld.h"
#include "world/SpatialGrid.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/GameEntity.h"
#include "world/entity/HitRecord.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

cVector3 V(float x, float y, float z) {
    return {x, y, z};
}

// Segments over flat ground at 0 from -600 to 600 on x and z. The ends are checked against the
// ground under them (none beyond the landscape); between them only the landscape's own segment
// test counts.
TEST(WorldOperatorServices, ASegmentIsBlockedByTheGroundUnderAnEndOrBetweenTheEnds) {
    const struct {
        const char* what;
        bool ground;
        cVector3 a, b;
        bool blocked;
    } cases[] = {
        {"no landscape: nothing blocks", false, V(0, -50, 0), V(10, -50, 10), false},
        {"above flat ground", true, V(-500, 20, -500), V(-100, 20, -500), false},
        {"beyond the landscape", true, V(900, -50, 900), V(1000, -50, 900), false},
        {"start below the ground, end beyond it", true, V(-500, -1, -500), V(-500, -1, 900), true},
        {"end below the ground, start beyond it", true, V(-500, -1, 900), V(-500, -1, -500), true},
        {"dips under the ground between ends above it", true, V(-500, 10, -500), V(900, -50, -500), true},
    };
    for (const auto& c : cases) {
        WorldOperator world;
        // The landscape's segment test walks the terrain's quadtree, built from the heights.
        if (c.ground) AddFlatGround(world, "flat")->GetTerrain()->RebuildQuadTree();
        EXPECT_EQ(world.IsSegmentBlocked(c.a, c.b), c.blocked) << c.what;
    }
}

// A box shape at the entity's own place (the entities stand at the identity).
class BoxShape : public cGridShape {
public:
    bool SegmentTest(const cVector3& start, const cVector3& end, HitRecord& hit) override {
        cVector3 entry;
        if (!SegmentBoxEntry(entry, boxMin, boxMax, start, end)) return false;
        hit.hitPoint = entry;
        return true;
    }
    bool SphereTest(const cVector3& centre, float radius, HitRecord& hit) override {
        const cVector3 nearest{std::clamp(centre.x, boxMin.x, boxMax.x), std::clamp(centre.y, boxMin.y, boxMax.y),
                               std::clamp(centre.z, boxMin.z, boxMax.z)};
        return (nearest - centre).Length() <= radius;
    }
};

// An entity with a grid entry of one box.
class GridEntity : public SEntity {
public:
    GridEntity(const cVector3& lo, const cVector3& hi, int32_t code) {
        SetTypeCode(code);
        shape.SetBox(lo, hi);
        item.AddShape(&shape);
        item.SetLocalBoxFromShapes();
    }
    void* GetGridItem() override { return &item; }

    BoxShape shape;
    cSpatialGridItem item{this};
};

class GridQueries : public ::testing::Test {
protected:
    GridQueries() {
        grid = cSpatialGrid::GetOrCreate();
        grid->Insert(&near.item, nullptr, false);
        grid->Insert(&far.item, nullptr, false);
    }
    ~GridQueries() override {
        grid->Remove(&near.item);
        grid->Remove(&far.item);
        GetSingletonRegistry()->Remove(grid);
        delete grid;
    }

    cSpatialGrid* grid = nullptr;
    // A ship at x 10..20 and a plane at x 40..50, both 10 wide on y and z round 0.
    GridEntity near{V(10, -5, -5), V(20, 5, 5), EntityType::kShip};
    GridEntity far{V(40, -5, -5), V(50, 5, 5), EntityType::kPlane};
    SEntity plain;
};

// Along x from 0: the nearest hit is the ship; skipping the ship's entry, or keeping planes only,
// it is the plane; both argument orders answer alike.
TEST_F(GridQueries, TheSegmentQuerySkipsTheEntitysEntryAndFiltersByType) {
    const struct {
        const char* what;
        SEntity* skip;
        int32_t type;
        SEntity* hit;
        float x;
    } cases[] = {
        {"nearest", nullptr, 0, &near, 10.0f},
        {"the ship skipped", &near, 0, &far, 40.0f},
        {"planes only", nullptr, EntityType::kPlane, &far, 40.0f},
        {"an entity without an entry skips nothing", &plain, 0, &near, 10.0f},
    };
    for (const auto& c : cases) {
        HitRecord first;
        ASSERT_TRUE(WorldOperator::QuerySegment(V(0, 0, 0), V(100, 0, 0), first, c.skip, c.type)) << c.what;
        EXPECT_EQ(first.hitEntity, c.hit) << c.what;
        EXPECT_NEAR(first.hitPoint.x, c.x, 1e-4f) << c.what;
        HitRecord second;
        ASSERT_TRUE(WorldOperator::QuerySegment(c.type, V(0, 0, 0), V(100, 0, 0), second, c.skip)) << c.what;
        EXPECT_EQ(second.hitEntity, c.hit) << c.what;
    }
}

// Every record the sphere query appends carries the source, the centre, the radius and the flag;
// records already in the list are left as they were.
TEST_F(GridQueries, SphereRecordsAreStampedWithTheSourceCentreRadiusAndFlag) {
    SEntity source;
    std::vector<HitRecord> hits(1);
    ASSERT_TRUE(WorldOperator::QuerySphere(hits, V(30, 0, 0), 15.0f, true, &source, nullptr));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].sourceEntity, nullptr);
    EXPECT_FALSE(hits[0].fullDamageInRange);
    for (size_t i = 1; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].sourceEntity, &source);
        EXPECT_EQ(hits[i].centre.x, 30.0f);
        EXPECT_EQ(hits[i].range, 15.0f);
        EXPECT_TRUE(hits[i].fullDamageInRange);
    }
    std::vector<HitRecord> skipped;
    ASSERT_TRUE(WorldOperator::QuerySphere(skipped, V(30, 0, 0), 15.0f, false, &source, &far));
    ASSERT_EQ(skipped.size(), 1u);
    EXPECT_EQ(skipped[0].hitEntity, &near);
    EXPECT_FALSE(skipped[0].fullDamageInRange);
    std::vector<HitRecord> none;
    EXPECT_FALSE(WorldOperator::QuerySphere(none, V(30, 0, 0), 4.0f, true, &source, nullptr));
    EXPECT_TRUE(none.empty());
}

class InterpolatorSave : public ::testing::Test {
protected:
    InterpolatorSave() {
        // Saved entities are known by their game ids, as in the game.
        InstallEntityScriptCallbacks();
        context.Attach(lua.Get());
    }
    ~InterpolatorSave() override { SetScriptEntityCallbacks(nullptr, nullptr, nullptr); }

    // Writes the world's interpolators as save text and reads them into the other world.
    void Copy(const WorldOperator& from, WorldOperator& to) {
        cScriptTextBuffer buffer;
        {
            cScriptTextCapture capture(&buffer);
            cScriptTextWriter writer;
            writer.BeginTable("Save");
            from.SaveInterpolators(writer);
            writer.EndTable();
        }
        cSavedTextRunner runner;
        const std::string text = buffer.Text();
        ASSERT_TRUE(runner.Run(lua.Get(), text.data(), text.size())) << text;
        cScriptTableReader reader(context.Globals());
        reader.EnterTable("Save");
        to.LoadInterpolators(reader);
        reader.LeaveTable();
    }

    cLuaState lua;
    cScriptContext context;
};

// Two interpolators go through the save text and come back after the one already in the list, with
// their entities, vectors, times and starting matrices; one whose entity is gone is not saved.
TEST_F(InterpolatorSave, InterpolatorsComeBackInOrderAfterThoseAlreadyThere) {
    WorldOperator world;
    auto* ship = new SGameEntity(true, 0);
    auto* boat = new SGameEntity(true, 0);
    auto* gone = new SGameEntity(true, 0);
    for (SEntity* entity : {ship, boat, gone}) {
        ASSERT_NE(entity->Id(), 0);
        entity->AddToScene(nullptr, &world, cMatrix4::Identity());
    }
    cMatrix4 start;
    start.SetTranslation({7, 8, 9});
    ship->SetLocalMatrix(start);
    GetWorldClock().worldTime = 12.5f;
    world.AddMatrixInterpolator(ship, V(1, 2, 3), V(0.1f, 0.2f, 0.3f), 4.0f);
    GetWorldClock().worldTime = 20.0f;
    world.AddMatrixInterpolator(gone, V(0, 0, 0), V(0, 0, 0), 1.0f);
    world.AddMatrixInterpolator(boat, V(-4, 0, 0), V(0, 0, -1.5f), 0.0f);
    WorldOperator loaded;
    loaded.AddMatrixInterpolator(boat, V(5, 5, 5), V(0, 0, 0), 9.0f);
    const uint16_t goneId = gone->Id();
    DeleteEntityTree(gone);
    ASSERT_EQ(EntityFromGameId(goneId), nullptr);
    Copy(world, loaded);

    ASSERT_EQ(loaded.InterpolatorCount(), 3);
    auto it = loaded.Interpolators().begin();
    EXPECT_EQ(it->translation.x, 5.0f);
    ++it;
    EXPECT_EQ(it->entity, ship);
    EXPECT_EQ(it->entityId, ship->Id());
    EXPECT_EQ(it->translation.y, 2.0f);
    EXPECT_EQ(it->rotation.z, 0.3f);
    EXPECT_EQ(it->time, 4.0f);
    EXPECT_EQ(it->initialTime, 12.5f);
    EXPECT_EQ(it->initialMatrix.m[3][1], 8.0f);
    ++it;
    EXPECT_EQ(it->entity, boat);
    EXPECT_EQ(it->translation.x, -4.0f);
    EXPECT_EQ(it->rotation.z, -1.5f);
    EXPECT_EQ(it->time, 0.0f);
    EXPECT_EQ(it->initialTime, 20.0f);
    GetWorldClock().worldTime = 0.0f;
}

// Without the table nothing is added.
TEST_F(InterpolatorSave, AMissingTableAddsNothing) {
    WorldOperator world;
    cSavedTextRunner runner;
    const std::string text = "Save = { }\n";
    ASSERT_TRUE(runner.Run(lua.Get(), text.data(), text.size()));
    cScriptTableReader reader(context.Globals());
    reader.EnterTable("Save");
    world.LoadInterpolators(reader);
    reader.LeaveTable();
    EXPECT_EQ(world.InterpolatorCount(), 0);
}

// An entity that notes its deletion and its deactivation.
class NotedEntity : public SEntity {
public:
    NotedEntity(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    ~NotedEntity() override { log.push_back("~" + name); }
    void OnDeactivated(bool viaParent) override { log.push_back("off " + name); }

    std::string name;
    std::vector<std::string>& log;
};

// ClearObjects deletes whole trees from the head of the list, children before their parent.
TEST(WorldOperatorServices, ClearingDeletesEveryTreeFromTheHead) {
    std::vector<std::string> log;
    WorldOperator world;
    auto add = [&](const char* name, SEntity* parent) {
        auto* entity = new NotedEntity(name, log);
        entity->AddToScene(parent, &world, cMatrix4::Identity());
        return entity;
    };
    SEntity* a = add("a", nullptr);
    add("a1", a);
    add("b", nullptr);
    world.ClearObjects();
    EXPECT_EQ(log, (std::vector<std::string>{"~a1", "~a", "~b"}));
    EXPECT_EQ(world.EntityCount(), 0);
    EXPECT_EQ(world.FirstRoot(), nullptr);
}

// The running world's teardown: the live trees are removed and deleted within its flushes, a frozen
// tree is deactivated from its top and kept for the operator's deletion, and the interpolators go.
TEST(WorldOperatorServices, TeardownDeletesTheLiveTreesAndDeactivatesTheFrozenOnes) {
    std::vector<std::string> log;
    GameWorld game;
    game.worldObjects = std::make_unique<WorldOperator>();
    WorldOperator& world = *game.worldObjects;
    auto add = [&](const char* name, SEntity* parent) {
        auto* entity = new NotedEntity(name, log);
        entity->AddToScene(parent, &world, cMatrix4::Identity());
        entity->Activate();
        return entity;
    };
    SEntity* ship = add("ship", nullptr);
    add("gun", ship);
    SEntity* wreck = add("wreck", nullptr);
    SEntity* part = add("part", wreck);
    wreck->frozen = true;
    part->frozen = true;
    world.AddMatrixInterpolator(ship, V(1, 0, 0), V(0, 0, 0), 1.0f);
    world.Teardown();
    EXPECT_FALSE(world.running);
    EXPECT_EQ(world.InterpolatorCount(), 0);
    // The frozen tree turns off once, from its top (the part through its parent).
    EXPECT_EQ(std::count(log.begin(), log.end(), "off wreck"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "off part"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "~gun"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "~ship"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "~wreck"), 0);
    EXPECT_EQ(world.EntityCount(), 2);
    EXPECT_FALSE(wreck->active);
    EXPECT_FALSE(part->active);
    game.worldObjects.reset();
    EXPECT_EQ(std::count(log.begin(), log.end(), "~wreck"), 1);
}

} // namespace
