// The convoy: its block driving along a path's lap (rows on both legs of a bend, reverse, the
// wrap), the damage it shares with its first living member, its losses and its properties.
#include "units/ground/LandConvoy.h"

#include "bindings/BindingGame.h"
#include "environment/terrain/Terrain.h"
#include "environment/terrain/TerrainNode.h"
#include "net/messages/CreateMsgs.h"
#include "screens/hud/UnitOrbitView.h"
#include "script/proptree/PropTree.h"
#include "support/SlopeTerrain.h"
#include "units/net/NetEntityFactory.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/EntityScriptIds.h"
#include "world/paths/PathBase.h"
#include "world/scene/Landscape.h"
#include "world/scene/SceneMarkers.h"
#include "world/update/PriorityList.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class LandConvoyTest : public ::testing::Test {
protected:
    // A convoy of rows x columns with a fresh vehicle of 100 hit points in every slot.
    MLandConvoy* Make(int32_t rows, int32_t columns, float hp) {
        auto* convoy = script.Adopt(new MLandConvoy(), "Convoy", MLandConvoy::kTypeCode, {});
        LandConvoyLayout layout;
        layout.SetSize(rows, columns);
        layout.rowGap = 10.0f;
        layout.columnGap = 4.0f;
        layout.hp = hp;
        convoy->SetLayout(layout);
        for (int32_t slot = 0; slot < rows * columns; ++slot) {
            auto* truck =
                script.Adopt(new MVehicle(), ("Truck" + std::to_string(slot)).c_str(), EntityType::kVehicle, {});
            truck->maxHP = truck->hp = 100.0f;
            convoy->SetMember(slot, truck);
            trucks.push_back(truck);
        }
        return convoy;
    }
    std::string Property(MLandConvoy* convoy, const char* key) {
        cString text;
        convoy->GetPropertyText(text, cString(key));
        return text.CStr() ? text.CStr() : "";
    }

    cBindingGame script;
    std::vector<MVehicle*> trucks;
};

// The lap of a 50 m square: legs along +x, +z, -x and -z, 200 m long.
void Square(PathBase& path) {
    for (const cVector3& p : {cVector3{0, 0, 0}, cVector3{50, 0, 0}, cVector3{50, 0, 50}, cVector3{0, 0, 50}})
        path.AddPoint(p);
    path.EnsureSegments();
}

void ExpectAt(SEntity* member, const cVector3& position, const cVector3& forward) {
    const cVector3 at = member->localMatrix.Translation();
    EXPECT_NEAR(at.x, position.x, 1e-3f) << member->GetName();
    EXPECT_NEAR(at.y, position.y, 1e-3f) << member->GetName();
    EXPECT_NEAR(at.z, position.z, 1e-3f) << member->GetName();
    const cVector3 axis = member->localMatrix.Axis(2);
    EXPECT_NEAR(axis.x, forward.x, 1e-4f) << member->GetName();
    EXPECT_NEAR(axis.z, forward.z, 1e-4f) << member->GetName();
}

} // namespace

TEST_F(LandConvoyTest, RowsFollowTheLapAroundABendAndInReverse) {
    MLandConvoy* convoy = Make(2, 3, 0.0f);
    PathBase path(nullptr);
    Square(path);
    convoy->SetPath(&path);
    // Row 0 at 45 m on the first leg, row 1 ten metres ahead round the corner.
    LandConvoyLayout layout = convoy->Layout();
    layout.offset = 35.0f;
    layout.speed = 10.0f;
    convoy->SetLayout(layout);
    for (int32_t slot = 0; slot < 6; ++slot)
        convoy->SetMember(slot, trucks[static_cast<size_t>(slot)]);
    EXPECT_EQ(Property(convoy, "distancetraveled"), "false");
    convoy->Move(1.0f);
    EXPECT_EQ(convoy->Layout().offset, 45.0f);
    // Along +x the side axis is -z: column 0 (4 m to the left) stands at z = +4.
    ExpectAt(trucks[0], {45.0f, 0.0f, 4.0f}, {1.0f, 0.0f, 0.0f});
    ExpectAt(trucks[2], {45.0f, 0.0f, -4.0f}, {1.0f, 0.0f, 0.0f});
    // Along +z the side axis is +x.
    ExpectAt(trucks[3], {46.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 1.0f});
    ExpectAt(trucks[5], {54.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_EQ(Property(convoy, "DistanceTraveled"), "true");
    EXPECT_FLOAT_EQ(convoy->DistanceTraveled(), 10.0f);

    // Reversed from 5 m: the offset wraps back to 195 m, on the last leg (-z), driven towards +z;
    // row 1 stands ten metres ahead in the new direction.
    layout = convoy->Layout();
    layout.reverse = true;
    layout.offset = 5.0f;
    convoy->SetLayout(layout);
    for (int32_t slot = 0; slot < 6; ++slot)
        convoy->SetMember(slot, trucks[static_cast<size_t>(slot)]);
    convoy->Move(1.0f);
    EXPECT_FLOAT_EQ(convoy->Layout().offset, 195.0f);
    ExpectAt(trucks[1], {0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 1.0f});
    ExpectAt(trucks[4], {0.0f, 0.0f, 15.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_FLOAT_EQ(convoy->DistanceTraveled(), 20.0f);

    // Stopped, or without a path: no motion and no distance.
    convoy->Stop();
    convoy->Move(1.0f);
    convoy->Start();
    convoy->SetPath(nullptr);
    convoy->Move(1.0f);
    EXPECT_FLOAT_EQ(convoy->Layout().offset, 195.0f);
    EXPECT_FLOAT_EQ(convoy->DistanceTraveled(), 20.0f);
}

TEST_F(LandConvoyTest, FramePredictionsPlaceTheBlockButOnlyCommittedStepsDriveIt) {
    // Every frame the world predicts the block for the time left over; those predictions must not
    // add up, or the convoy drives faster the more frames a machine draws.
    MLandConvoy* convoy = Make(1, 1, 0.0f);
    PathBase path(nullptr);
    Square(path);
    convoy->SetPath(&path);
    LandConvoyLayout layout = convoy->Layout();
    layout.offset = 35.0f;
    layout.speed = 10.0f;
    convoy->SetLayout(layout);
    convoy->SetMember(0, trucks[0]);
    // The frames' interpolation calls the node's step with the time left over.
    cPriorityList* node = convoy->GetUpdateCallback();
    for (int32_t frame = 0; frame < 3; ++frame)
        node->Advance(0.5f);
    EXPECT_FLOAT_EQ(convoy->Layout().offset, 40.0f);
    ExpectAt(trucks[0], {40.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(convoy->DistanceTraveled(), 0.0f);
    // Two world steps of 0.05 s start from the committed 35 m.
    RunWorldSteps(node, 2);
    EXPECT_FLOAT_EQ(convoy->Layout().offset, 36.0f);
    EXPECT_FLOAT_EQ(convoy->DistanceTraveled(), 1.0f);
    node->Advance(0.25f);
    EXPECT_FLOAT_EQ(convoy->Layout().offset, 38.5f);
    EXPECT_FLOAT_EQ(convoy->DistanceTraveled(), 1.0f);
}

TEST_F(LandConvoyTest, AConvoyWithHitPointsSharesDamageThroughItsFirstLivingMember) {
    MLandConvoy* convoy = Make(1, 3, 1.0f);
    // The first slot is empty: the second member carries the convoy.
    convoy->ClearMember(0);
    convoy->OnMemberDamaged(40.0f);
    EXPECT_EQ(trucks[0]->hp, 100.0f);
    EXPECT_EQ(trucks[1]->hp, 60.0f);
    EXPECT_EQ(trucks[2]->hp, 100.0f);
    EXPECT_FLOAT_EQ(convoy->GetHealth(), 0.6f);
    EXPECT_FALSE(convoy->IsForwardingDamage());
    EXPECT_EQ(Property(convoy, "CollectedDamage"), "40");
    EXPECT_EQ(Property(convoy, "lasthit"), "0");
    // Its end is every member's.
    convoy->OnMemberDamaged(70.0f);
    EXPECT_EQ(trucks[1]->hp, 0.0f);
    EXPECT_TRUE(trucks[1]->removalPending && trucks[2]->removalPending);
    EXPECT_EQ(convoy->Member(2), nullptr);
    EXPECT_EQ(Property(convoy, "CollectedDamage"), "110");
}

// The block's place is its leading member's: the first that still drives. The convoy's name is
// its kind's text, not the scene's name for it.
TEST_F(LandConvoyTest, TheLeadingMemberIsTheFirstThatDrivesAndTheNameIsTheKindsText) {
    MLandConvoy* convoy = Make(2, 2, 0.0f);
    EXPECT_EQ(convoy->LeadingMember(), trucks[0]);
    // The convoy's view turns round it; any other unit's round the unit itself.
    EXPECT_EQ(cUnitOrbitView::Pivot(*convoy), trucks[0]);
    EXPECT_EQ(cUnitOrbitView::Pivot(*trucks[1]), trucks[1]);
    convoy->ClearMember(0);
    trucks[1]->deadMeat = true;
    EXPECT_EQ(convoy->LeadingMember(), trucks[2]);
    trucks[2]->removalPending = true;
    EXPECT_EQ(convoy->LeadingMember(), trucks[3]);
    convoy->ClearMember(3);
    EXPECT_EQ(convoy->LeadingMember(), nullptr);
    EXPECT_EQ(cUnitOrbitView::Pivot(*convoy), nullptr);

    EXPECT_STREQ(convoy->GetGuiName(), "units.landconvoy");
    convoy->SetGuiName(cString("Supply column"), 0);
    EXPECT_STREQ(convoy->GetGuiName(), "Supply column");
}

TEST_F(LandConvoyTest, WithoutHitPointsEachMemberCountsAndTheLastLossEndsTheConvoy) {
    MLandConvoy* convoy = Make(2, 2, 0.0f);
    EXPECT_EQ(Property(convoy, "LastHit"), "1e+10");
    convoy->OnMemberDamaged(30.0f);
    for (MVehicle* truck : trucks)
        EXPECT_EQ(truck->hp, 100.0f);
    trucks[0]->hp = 50.0f;
    // (0.5 + 1 + 1 + 1) / 4, then the lost one counts 0.
    EXPECT_FLOAT_EQ(convoy->GetHealth(), 0.875f);
    convoy->OnMemberLost(trucks[3]);
    EXPECT_EQ(convoy->Member(3), nullptr);
    EXPECT_FLOAT_EQ(convoy->GetHealth(), 0.625f);
    EXPECT_EQ(Property(convoy, "ActualSize"), "3");
    EXPECT_EQ(Property(convoy, "InitialSize"), "4");
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(convoy->removalPending);
        convoy->OnMemberLost(trucks[static_cast<size_t>(i)]);
    }
    EXPECT_TRUE(convoy->removalPending);
    EXPECT_EQ(convoy->killReason, KillReason::kSoft);
    EXPECT_EQ(Property(convoy, "Speed"), "false");
    EXPECT_EQ(Property(convoy, "Nonsense"), "");
}

TEST_F(LandConvoyTest, ScriptsStartStopSpeedUpAndRerouteTheConvoy) {
    MLandConvoy* convoy = Make(1, 1, 0.0f);
    auto* road = script.Adopt(new GamePath(), "Road", 71, {});
    Square(road->Path());
    ASSERT_TRUE(script.Run("LandConvoySetPath(Convoy, Road) LandConvoySetSpeed(Convoy, 20) LandConvoyStop(Convoy)"))
        << script.lastError;
    EXPECT_TRUE(convoy->IsStopped());
    convoy->Move(1.0f);
    EXPECT_EQ(script.Text("GetProperty(Convoy, 'DistanceTraveled')"), "false");
    ASSERT_TRUE(script.Run("LandConvoyStart(Convoy)"));
    convoy->Move(1.0f);
    EXPECT_FLOAT_EQ(convoy->Layout().offset, 20.0f);
    ExpectAt(trucks[0], {20.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(script.Text("GetProperty(Convoy, 'DistanceTraveled')"), "true");
    EXPECT_EQ(script.Text("GetProperty(Convoy, 'Speed')"), "true");
    // A convoy of the scene finds its "Path" by name when it activates.
    auto* scene = new MLandConvoy();
    auto tree = std::make_unique<CPropTree>();
    tree->SetString("Path", "Road");
    scene->SetPropertySource(std::make_unique<SEntityPropertySource>(std::move(tree)));
    script.Adopt(scene, "SceneConvoy", MLandConvoy::kTypeCode, {});
    scene->SetSpeed(5.0f);
    scene->Move(2.0f);
    EXPECT_FLOAT_EQ(scene->DistanceTraveled(), 10.0f);
    // An entity without a path takes the convoy's away: it stands.
    ASSERT_TRUE(script.Run("LandConvoySetPath(Convoy, Truck0)"));
    convoy->Move(1.0f);
    EXPECT_FLOAT_EQ(convoy->Layout().offset, 20.0f);
}

TEST_F(LandConvoyTest, ASceneConvoyHandsItsSkillToItsMembers) {
    Make(1, 2, 0.0f);
    const struct {
        bool given;
        int32_t skill;
        int32_t expected;
    } cases[] = {{true, 3, 3}, {false, 0, 1}};
    for (const auto& c : cases) {
        for (MVehicle* truck : trucks)
            truck->SetSkillLevel(2);
        auto* scene = new MLandConvoy();
        auto tree = std::make_unique<CPropTree>();
        if (c.given) tree->SetInt("Skill", c.skill);
        scene->SetPropertySource(std::make_unique<SEntityPropertySource>(std::move(tree)));
        LandConvoyLayout layout;
        layout.SetSize(1, 2);
        scene->SetLayout(layout);
        scene->SetMember(0, trucks[0]);
        scene->SetMember(1, trucks[1]);
        script.Adopt(scene, c.given ? "Skilled" : "Plain", MLandConvoy::kTypeCode, {});
        EXPECT_EQ(trucks[0]->GetSkillLevel(), c.expected) << c.given;
        EXPECT_EQ(trucks[1]->GetSkillLevel(), c.expected) << c.given;
    }
}

TEST_F(LandConvoyTest, ACreationMessageRebuildsTheBlockAndCountsOnlyTheIdsItCarries) {
    MLandConvoy* sent = Make(2, 3, 0.0f);
    auto* road = script.Adopt(new GamePath(), "Road", 71, {});
    Square(road->Path());
    MLandConvoyCreateMsg message;
    message.firstId = road->Id();
    // Columns first, then rows.
    message.rows = 3;
    message.columns = 2;
    message.vector = {4.0f, 0.0f, 10.0f};
    message.flag = true;
    message.value = 7.0f;
    // Slot 2 names an id nothing has (yet): it counts, but its slot answers none.
    message.members = {trucks[0]->Id(), 0, 4000, trucks[3]->Id(), 0, 0};
    auto* received = script.Adopt(new MLandConvoy(), "Received", MLandConvoy::kTypeCode, {});
    received->ApplyCreate(message);
    EXPECT_EQ(received->Layout().Rows(), 2);
    EXPECT_EQ(received->Layout().Columns(), 3);
    EXPECT_TRUE(received->Layout().reverse);
    EXPECT_EQ(received->Layout().speed, 7.0f);
    EXPECT_EQ(received->Layout().rowGap, 10.0f);
    EXPECT_EQ(received->Member(0), trucks[0]);
    EXPECT_EQ(received->Member(1), nullptr);
    EXPECT_EQ(received->Member(2), nullptr);
    EXPECT_EQ(received->Member(3), trucks[3]);
    EXPECT_EQ(received->InitialSize(), 3);
    // The receiver's factory makes such a convoy.
    std::unique_ptr<SEntity> made = MNetEntityFactory::CreateEntity(message);
    MLandConvoy* madeConvoy = MLandConvoy::FromEntity(made.get());
    ASSERT_NE(madeConvoy, nullptr);
    EXPECT_EQ(madeConvoy->Member(3), trucks[3]);
    EXPECT_EQ(madeConvoy->Layout().Columns(), 3);
    received->Move(1.0f);
    EXPECT_FLOAT_EQ(received->Layout().offset, 193.0f);
    (void)sent;

    // The widest block with no members at all: nothing to place, no health, no crash.
    MLandConvoyCreateMsg empty;
    empty.rows = empty.columns = 255;
    empty.members.assign(255 * 255, 0);
    auto* hollow = script.Adopt(new MLandConvoy(), "Hollow", MLandConvoy::kTypeCode, {});
    hollow->ApplyCreate(empty);
    EXPECT_EQ(hollow->Layout().SlotCount(), 255 * 255);
    EXPECT_EQ(hollow->InitialSize(), 0);
    EXPECT_EQ(hollow->GetHealth(), 0.0f);
    hollow->Move(1.0f);
    // Fewer ids than slots: the rest stay empty.
    empty.members.resize(3);
    hollow->ApplyCreate(empty);
    EXPECT_EQ(hollow->Member(65024), nullptr);
}

TEST_F(LandConvoyTest, TheHostsCreationMessageAndTheScriptTablesDescribeTheBlock) {
    MLandConvoy* convoy = Make(2, 3, 1.0f);
    auto* road = script.Adopt(new GamePath(), "Road", 71, {});
    Square(road->Path());
    convoy->SetPath(&road->Path());
    convoy->SetSpeed(6.0f);
    convoy->ClearMember(4);
    MLandConvoyCreateMsg message;
    convoy->FillCreate(message);
    EXPECT_EQ(message.firstId, road->Id());
    // Columns first, then rows.
    EXPECT_EQ(message.rows, 3u);
    EXPECT_EQ(message.columns, 2u);
    ASSERT_EQ(message.members.size(), 6u);
    EXPECT_EQ(message.members[4], 0);
    EXPECT_EQ(message.members[5], trucks[5]->Id());
    auto* received = script.Adopt(new MLandConvoy(), "Received", MLandConvoy::kTypeCode, {});
    received->ApplyCreate(message);
    EXPECT_EQ(received->Layout().Rows(), 2);
    EXPECT_EQ(received->Layout().Columns(), 3);
    EXPECT_EQ(received->Layout().hp, 1.0f);
    EXPECT_EQ(received->Layout().columnGap, 4.0f);
    EXPECT_EQ(received->Layout().rowGap, 10.0f);
    EXPECT_EQ(received->Layout().speed, 6.0f);
    EXPECT_EQ(received->Member(5), trucks[5]);
    EXPECT_EQ(received->Member(4), nullptr);
    EXPECT_EQ(received->InitialSize(), 5);

    // Invincibility reaches the members that are left.
    convoy->SetInvincible(0.5f);
    EXPECT_EQ(trucks[0]->invincible, 0.5f);
    EXPECT_EQ(trucks[5]->invincible, 0.5f);
    EXPECT_EQ(trucks[4]->invincible, 0.0f);

    convoy->BuildScriptTables();
    EXPECT_EQ(script.Text("Convoy.Members[1] == Truck0"), "true");
    EXPECT_EQ(script.Text("Convoy.Members[5]"), "nil");
    EXPECT_EQ(script.Text("Convoy.Members[6] == Truck5"), "true");
    EXPECT_EQ(script.Text("Convoy.Class.Type"), "LandVehicle");
    EXPECT_EQ(script.Text("Convoy.Path == Road"), "true");
}

TEST_F(LandConvoyTest, MembersStandOnTheGroundAndLeanWithItsSlope) {
    // One terrain node of 300 m from x = -150 that rises 0.1 m per metre eastwards from 0.
    const cRefPtr<cTerrain> terrain = MakeEastwardSlope();
    auto* ground = new MLandscape;
    ground->AddToScene(nullptr, script.game.world.worldObjects.get(), cMatrix4::Identity());
    ground->SetTerrain(terrain.Get());

    MLandConvoy* convoy = Make(1, 1, 0.0f);
    auto* road = script.Adopt(new GamePath(), "Road", 71, {});
    Square(road->Path());
    convoy->SetPath(&road->Path());
    LandConvoyLayout layout = convoy->Layout();
    layout.offset = 10.0f;
    convoy->SetLayout(layout);
    convoy->SetMember(0, trucks[0]);
    convoy->PlaceMembers();
    // At x = 10, 160 m up the slope: 16 m high, up along (-0.1, 1, 0), the nose raised to match.
    const cMatrix4& frame = trucks[0]->localMatrix;
    EXPECT_NEAR(frame.Translation().x, 10.0f, 1e-3f);
    EXPECT_NEAR(frame.Translation().y, 16.0f, 1e-3f);
    const float k = 1.0f / std::sqrt(1.01f);
    EXPECT_NEAR(frame.Axis(1).x, -0.1f * k, 1e-4f);
    EXPECT_NEAR(frame.Axis(1).y, k, 1e-4f);
    EXPECT_NEAR(frame.Axis(2).x, k, 1e-4f);
    EXPECT_NEAR(frame.Axis(2).y, 0.1f * k, 1e-4f);
    EXPECT_NEAR(frame.Axis(0).z, -1.0f, 1e-4f);

    // Under a raft 5 m up, with its road: the member's height is counted from the raft.
    SGameEntity* raft = script.Add("Raft", EntityType::kGameEntity, {0.0f, 5.0f, 0.0f});
    auto* raftRoad = new GamePath();
    raftRoad->AddToScene(raft, script.game.world.worldObjects.get(), cMatrix4::Identity());
    SEntity::InitOne(raftRoad, false);
    Square(raftRoad->Path());
    auto* raised = new MLandConvoy();
    raised->SetLayout(layout);
    raised->SetMember(0, trucks[0]);
    raised->SetPath(&raftRoad->Path());
    raised->AddToScene(raft, script.game.world.worldObjects.get(), cMatrix4::Identity());
    SEntity::InitOne(raised, false);
    ASSERT_FALSE(raised->PathInOtherFrame());
    EXPECT_NEAR(trucks[0]->localMatrix.Translation().y, 11.0f, 1e-3f);
}

TEST_F(LandConvoyTest, APathUnderAnotherParentPlacesTheMembersByWorldMatrix) {
    // The road hangs under an island turned a quarter (its x along world -z) at (100, 5, 200);
    // a 1 x 2 convoy at the root takes it at activation.
    cMatrix4 turned;
    turned.SetAxis(0, {0.0f, 0.0f, -1.0f});
    turned.SetAxis(1, {0.0f, 1.0f, 0.0f});
    turned.SetAxis(2, {1.0f, 0.0f, 0.0f});
    turned.SetTranslation({100.0f, 5.0f, 200.0f});
    SGameEntity* island = script.Add("Island");
    island->SetLocalMatrix(turned);
    auto* road = new GamePath();
    road->SetName("Road");
    road->AddToScene(island, script.game.world.worldObjects.get(), cMatrix4::Identity());
    SEntity::InitOne(road, false);
    Square(road->Path());
    for (const char* name : {"Left", "Right"}) {
        auto* truck = script.Adopt(new MVehicle(), name, EntityType::kVehicle, {});
        trucks.push_back(truck);
    }
    auto* convoy = new MLandConvoy();
    LandConvoyLayout layout;
    layout.SetSize(1, 2);
    layout.columnGap = 4.0f;
    layout.offset = 10.0f;
    convoy->SetLayout(layout);
    convoy->SetMember(0, trucks[0]);
    convoy->SetMember(1, trucks[1]);
    convoy->SetPath(&road->Path());
    script.Adopt(convoy, "Convoy", MLandConvoy::kTypeCode, {});
    ASSERT_TRUE(convoy->PathInOtherFrame());
    // In the island's frame the row stands at (10, 0, 0) heading +x, its columns 2 m to either side
    // (z = +2 and -2); in the world x = 100 + z, z = 200 - 10, heading -z.
    ExpectAt(trucks[0], {102.0f, 5.0f, 190.0f}, {0.0f, 0.0f, -1.0f});
    ExpectAt(trucks[1], {98.0f, 5.0f, 190.0f}, {0.0f, 0.0f, -1.0f});
    EXPECT_NEAR(trucks[0]->localMatrix.Axis(1).y, 1.0f, 1e-5f);

    // A convoy under the same island as its road stands in the island's frame.
    auto* local = new MLandConvoy();
    local->SetLayout(layout);
    local->SetMember(0, trucks[0]);
    local->SetMember(1, trucks[1]);
    local->SetPath(&road->Path());
    local->SetName("Local");
    local->AddToScene(island, script.game.world.worldObjects.get(), cMatrix4::Identity());
    SEntity::InitOne(local, false);
    EXPECT_FALSE(local->PathInOtherFrame());
    ExpectAt(trucks[0], {10.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 0.0f});
    // A path given later keeps the frame activation found.
    PathBase loose(nullptr);
    Square(loose);
    convoy->SetPath(&loose);
    EXPECT_TRUE(convoy->PathInOtherFrame());
}
