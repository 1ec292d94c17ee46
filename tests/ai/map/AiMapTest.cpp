#include "ai/map/AiMap.h"

#include "physics/PhysicsScene.h"
#include "physics/dynamics/Body.h"
#include "physics/dynamics/TaskScheduler.h"
#include "physics/shapes/Shape.h"
#include "units/naval/ShipGlobals.h"
#include "world/scene/SceneMarkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

const cBox2 kBorder{-5000, -5000, 5000, 5000};

// The L of six corners, scaled by 100 and moved by (dx, 0): two convex pieces.
std::vector<cVector3> LShape(float dx) {
    std::vector<cVector3> points;
    for (const cVector2 p : {cVector2{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}})
        points.push_back({p.x * 100.0f + dx, 0.0f, p.y * 100.0f});
    return points;
}

// Path entities linked as a scene's entity list.
class ZoneEntities {
public:
    GamePath* Add(const char* name, const std::vector<cVector3>& points, int32_t party = 2) {
        auto entity = std::make_unique<GamePath>();
        entity->SetName(name);
        entity->party = party;
        for (const cVector3& p : points)
            entity->path.AddPoint(p);
        if (!entities.empty()) entities.back()->nextInWorld = entity.get();
        entities.push_back(std::move(entity));
        return entities.back().get();
    }
    SEntity* First() const { return entities.empty() ? nullptr : entities.front().get(); }
    ~ZoneEntities() {
        for (auto& e : entities)
            e->nextInWorld = nullptr;
    }

private:
    std::vector<std::unique_ptr<GamePath>> entities;
};

// The depth block with every class at depth 1 but the torpedo boat (and the classes without a
// bit) at 0, as the shipped tuning has it.
std::array<int32_t, 28> ShippedDepths() {
    std::array<int32_t, 28> depths{};
    for (const AiMap::ClassBit& entry : AiMap::kClassBits)
        depths[static_cast<size_t>(entry.row)] = 1;
    depths[MShipGlobals::kRowTBoat] = 0;
    return depths;
}

std::vector<int32_t> Depths(const AiMap& map) {
    std::vector<int32_t> depths;
    for (int32_t i = 0; i < map.GetGroupCount(); ++i)
        depths.push_back(map.GetGroup(i)->GetDepth());
    return depths;
}

TEST(AiMapTest, ZoneNamesGiveDepths) {
    struct Case {
        const char* name;
        bool zone;
        int32_t depth;
    };
    const Case cases[] = {
        {"AvoidZone", true, 0},
        {"AvoidZone_reef", true, 0},
        {"AvoidZoneG w 12 #001", true, 12},
        {"AvoidZoneG island 1 #001", true, 1},
        {"AvoidZoneG w -3 #002", true, -3},
        // Digits only, or a number alone: the first word is always skipped.
        {"AvoidZoneG12", true, 0},
        {"AvoidZoneG 12", true, 0},
        {"avoidzone", false, 0},
        {"Avoid", false, 0},
        {"<null name>", false, 0},
    };
    for (const Case& c : cases) {
        int32_t depth = -99;
        EXPECT_EQ(AiMap::DepthFromName(c.name, depth), c.zone) << c.name;
        if (c.zone) {
            EXPECT_EQ(depth, c.depth) << c.name;
        }
    }
}

TEST(AiMapTest, GroupsStaySortedAndLookUpsFallBack) {
    AiMap map;
    EXPECT_EQ(map.FindGroup(3), nullptr);
    EXPECT_EQ(map.GetDeeperDepth(3), 0);
    map.GetOrCreateGroup(30);
    map.GetOrCreateGroup(10);
    map.GetOrCreateGroup(0);
    EXPECT_EQ(map.GetOrCreateGroup(10), map.GetGroup(1));
    EXPECT_EQ(Depths(map), (std::vector<int32_t>{0, 10, 30}));
    EXPECT_EQ(map.FindGroup(25)->GetDepth(), 10);
    EXPECT_EQ(map.FindGroup(-5)->GetDepth(), 0);
    EXPECT_EQ(map.FindGroup(99)->GetDepth(), 30);
    EXPECT_EQ(map.GetDeeperDepth(30), 30);
    EXPECT_EQ(map.GetDeeperDepth(10), 30);
    EXPECT_EQ(map.GetShallowerDepth(0), 0);
    EXPECT_EQ(map.GetShallowerDepth(30), 10);
    EXPECT_EQ(map.GetShallowestDepth(), 0);
    EXPECT_EQ(map.GetDeepestDepth(), 30);

    // More than twenty depths, made deepest first: all kept, in order.
    AiMap many;
    for (int32_t depth = 24; depth >= 0; --depth)
        many.GetOrCreateGroup(depth * 2);
    ASSERT_EQ(many.GetGroupCount(), 25);
    for (int32_t i = 0; i < 25; ++i)
        EXPECT_EQ(many.GetGroup(i)->GetDepth(), i * 2);
    EXPECT_EQ(many.FindGroup(47)->GetDepth(), 46);
}

class AiMapBuildTest : public ::testing::Test {
protected:
    Dyn::TaskScheduler scheduler;
    std::unique_ptr<Dyn::Scene> scene = std::make_unique<Dyn::Scene>(Dyn::SceneDesc{}, scheduler);
    ZoneEntities entities;
    // Declared last: its bodies and hulls go before the scene does.
    AiMap map;

    std::vector<uint32_t> GroupBitsOfBodies() const {
        std::vector<uint32_t> bits;
        for (const Dyn::Body* body : map.GetBodies()) {
            EXPECT_TRUE(body->IsStatic());
            EXPECT_EQ(body->GetShape()->GetMaskBits(), 0u);
            bits.push_back(body->GetShape()->GetGroupBits());
        }
        return bits;
    }
};

TEST_F(AiMapBuildTest, ZonesBecomeGroupsAndBarrierBodiesPerClassDepth) {
    entities.Add("AvoidZoneG island 1 #001", LShape(0));
    entities.Add("AvoidZone", LShape(1000));
    // Another party's zone and a path of another name add nothing.
    entities.Add("AvoidZone", LShape(2000), 0);
    entities.Add("harbour_path", LShape(3000));
    map.BuildFrom(entities.First(), kBorder, ShippedDepths(), scene.get());

    EXPECT_EQ(Depths(map), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(map.GetGroup(0)->GetOutlineCount(), 1);
    EXPECT_EQ(map.GetGroup(1)->GetOutlineCount(), 1);
    // Depth 1 first (the battleship's, with every class but the torpedo boat), then depth 0: two
    // convex pieces each.
    const uint32_t deep = 0x10 | 0x20 | 0x40 | 0x200 | 0x400 | 0x800 | 0x1000 | 0x2000;
    EXPECT_EQ(GroupBitsOfBodies(), (std::vector<uint32_t>{deep, deep, 0x80, 0x80}));
    EXPECT_EQ(scene->StaticBodyCount(), 4u);
    // Each prism stands at its piece's centre: (50, 125) and (125, 50) for the L at the origin.
    const Dyn::Vec3 first = map.GetBodies()[0]->GetTransform().translation;
    const Dyn::Vec3 second = map.GetBodies()[1]->GetTransform().translation;
    EXPECT_FLOAT_EQ(first.x, 50.0f);
    EXPECT_FLOAT_EQ(first.z, 125.0f);
    EXPECT_FLOAT_EQ(second.x, 125.0f);
    EXPECT_FLOAT_EQ(second.z, 50.0f);
    // 500 below and above the water.
    Dyn::Vec3 low, high;
    map.GetBodies()[0]->GetBounds(low, high);
    EXPECT_NEAR(low.y, -500.0f, 1.0f);
    EXPECT_NEAR(high.y, 500.0f, 1.0f);

    // The queries of a depth read its group: depth 5 falls back to depth 1.
    EXPECT_NE(map.ZoneAt({150, 50}, 5), nullptr);
    EXPECT_EQ(map.ZoneAt({150, 150}, 5), nullptr);
    cVector2 hit;
    ASSERT_TRUE(map.SegmentHitPoint(1, {-100, 50}, {100, 50}, hit));
    EXPECT_FLOAT_EQ(hit.x, 0.0f);
    ZoneOutline* zone = nullptr;
    int32_t edge = -1;
    EXPECT_TRUE(map.SegmentHitZone(0, {900, 50}, {1100, 50}, &zone, &edge));
    EXPECT_EQ(zone, map.GetGroup(0)->GetOutline(0));
    const cVector2 out = map.PushOut({1010, 50}, 0.0f, 0);
    EXPECT_FLOAT_EQ(out.x, 1000.0f);

    // A rebuild hands the old bodies to the scene's removal queue first.
    map.BuildFrom(entities.First(), kBorder, ShippedDepths(), scene.get());
    EXPECT_EQ(map.GetBodies().size(), 4u);
    scene->FlushRemovedBodies();
    EXPECT_EQ(scene->StaticBodyCount(), 4u);
    map.Reset();
    scene->FlushRemovedBodies();
    EXPECT_EQ(scene->StaticBodyCount(), 0u);
    EXPECT_EQ(map.GetGroupCount(), 0);
}

TEST_F(AiMapBuildTest, SharedDepthsShareBodiesAndDepthsWithoutAGroupGetNone) {
    entities.Add("AvoidZoneG island 1 #001", LShape(0));
    std::array<int32_t, 28> depths = ShippedDepths();
    // The torpedo boat looks at depth 7, which has no group of its own.
    depths[MShipGlobals::kRowTBoat] = 7;
    map.BuildFrom(entities.First(), kBorder, depths, scene.get());
    EXPECT_EQ(Depths(map), (std::vector<int32_t>{0, 1}));
    const uint32_t deep = 0x10 | 0x20 | 0x40 | 0x200 | 0x400 | 0x800 | 0x1000 | 0x2000;
    EXPECT_EQ(GroupBitsOfBodies(), (std::vector<uint32_t>{deep, deep}));

    // No zones at all: one empty group of depth 0, no bodies.
    ZoneEntities none;
    map.BuildFrom(none.First(), kBorder, ShippedDepths(), scene.get());
    EXPECT_EQ(Depths(map), (std::vector<int32_t>{0}));
    EXPECT_EQ(map.GetGroup(0)->GetOutlineCount(), 0);
    EXPECT_TRUE(map.GetBodies().empty());
}

} // namespace
