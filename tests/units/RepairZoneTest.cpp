#include "units/RepairZone.h"

#include "core/text/TextLexer.h"
#include "script/proptree/PropTree.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneMarkers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class cZoneOwner : public SGameEntity {
public:
    explicit cZoneOwner(int32_t code, int32_t ownParty) : SGameEntity(true, 0) {
        SetTypeCode(code);
        party = ownParty;
        active = true;
    }
};

class RepairZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (cVector3 p : {cVector3{0, 0, 0}, cVector3{100, 0, 0}, cVector3{100, 0, 30}})
            path.path.AddPoint(p);
        path.path.EnsureSegments();
    }
    GamePath path;
    cZoneOwner fort{27, 0};
};

TEST_F(RepairZoneTest, TheCapsuleHoldsPointsWithinTheRadiusOfItsAxisAtAnyHeight) {
    RepairZoneHolder holder;
    holder.InitFromReference(&fort, true, path.Id());
    ASSERT_NE(holder.Area(), nullptr);
    EXPECT_EQ(holder.Area()->radius, 30.0f);
    struct cCase {
        cVector3 position;
        bool inside;
    };
    const cCase cases[] = {{{50, 0, 29}, true},  {{50, 0, 31}, false},  {{-25, 0, 0}, true},
                           {{-31, 0, 0}, false}, {{50, 500, 10}, true}, {{129, 0, 0}, true}};
    for (const cCase& c : cases)
        EXPECT_EQ(FindRepairZone(nullptr, 0, c.position) != nullptr, c.inside) << c.position.x << " " << c.position.z;

    // Never the owner's own area, never for another party, and not once the owner died.
    EXPECT_EQ(FindRepairZone(&fort, 0, {50, 0, 0}), nullptr);
    EXPECT_EQ(FindRepairZone(nullptr, 1, {50, 0, 0}), nullptr);
    EXPECT_EQ(FindRepairZone(nullptr, 2, {50, 0, 0}), nullptr);
    fort.deadMeat = true;
    EXPECT_EQ(FindRepairZone(nullptr, 0, {50, 0, 0}), nullptr);

    bool valid = false;
    uint16_t id = 0;
    SetRepairZoneRef(valid, id, holder);
    EXPECT_TRUE(valid);
    EXPECT_EQ(id, path.Id());
}

TEST_F(RepairZoneTest, TheFirstOfOverlappingAreasIsFoundAndShipsCarryTheirs) {
    cZoneOwner ship{6, 0};
    RepairZoneHolder first;
    first.InitFromReference(&fort, true, path.Id());
    RepairZoneHolder second;
    second.InitFromReference(&ship, true, path.Id());
    EXPECT_EQ(FindRepairZone(nullptr, 0, {50, 0, 0}), first.Area());

    // The ship faces +x at (1000, 0, 0): its axis turns along x through the ship.
    cMatrix4 frame;
    frame.SetAxis(0, {0, 0, -1});
    frame.SetAxis(2, {1, 0, 0});
    frame.SetTranslation({1000, 0, 0});
    ship.SetLocalMatrix(frame);
    second.Update();
    first.Update(); // a fort's area stays
    EXPECT_EQ(FindRepairZone(nullptr, 0, {1040, 0, 25}), second.Area());
    EXPECT_EQ(FindRepairZone(nullptr, 0, {1000, 0, 40}), nullptr);
    EXPECT_EQ(first.Area()->centre.x, 50.0f);
}

TEST_F(RepairZoneTest, UnitsWithoutAUsablePathHaveNoArea) {
    const int32_t before = RepairZoneCount();
    RepairZoneHolder holder;
    holder.InitFromReference(&fort, false, path.Id());
    EXPECT_EQ(holder.Area(), nullptr);
    cZoneOwner notAPath{27, 0};
    holder.InitFromReference(&fort, true, notAPath.Id());
    EXPECT_EQ(holder.Area(), nullptr);
    GamePath shortPath;
    shortPath.path.AddPoint({});
    holder.InitFromReference(&fort, true, shortPath.Id());
    EXPECT_EQ(holder.Area(), nullptr);
    bool valid = true;
    uint16_t id = 7;
    SetRepairZoneRef(valid, id, holder);
    EXPECT_FALSE(valid);

    for (const char* text : {"{ }", "{ RepairZoneArea = S \"\"; }", "{ RepairZoneArea = S \"nothing\"; }"}) {
        auto tree = std::make_unique<CPropTree>();
        cTextLexer lexer(text, static_cast<int32_t>(std::string(text).size()), "{}=:()");
        ASSERT_TRUE(tree->Parse(lexer, false, nullptr));
        holder.Init(&fort, *tree);
        EXPECT_EQ(holder.Area(), nullptr) << text;
    }
    EXPECT_EQ(RepairZoneCount(), before);
}

} // namespace
