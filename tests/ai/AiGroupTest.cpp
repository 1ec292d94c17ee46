// The strategic AI's groups over a small world of stand-in units: automatic grouping, the
// merge rules, member order, splits, members that change party, ids, and the commands the
// groups install and their script form. Single play: the AI plays every slot but 0.
#include "ai/AiGroup.h"
#include "ai/AiCommand.h"
#include "ai/HighLvlAI.h"
#include "ai/HighLvlAIGlobalsStore.h"

#include "core/math/Matrix4.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/UnitTypeId.h"
#include "units/Vehicle.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr const char* kParams =
    "local m = { UnitWeights = { Destroyer = 3, Cargo = 2, Landfort = 4 },\n"
    "  AttackerVSTarget = { ValueRandomMul = {1, 1} },\n"
    "  Constants = { AutoMerge_MergeDist = 650, AutoMerge_LeaveDist = 1200 } }\n"
    "HighLvlAIGlobals = { IslandCaptureParams_Rookie = m, IslandCaptureParams_Regular = m,\n"
    "  IslandCaptureParams_Veteran = m }";

using UnitType::kCargo;
using UnitType::kDestroyer;

// A unit that answers the vehicle code and the codes it is given (the first is its own).
class StandInUnit : public MVehicle {
public:
    StandInUnit(std::vector<int32_t> codeList, int32_t side, int32_t slot, const cVector3& at)
        : codes(std::move(codeList)) {
        SetTypeCode(codes.front());
        party = side;
        ownerSlot = slot;
        active = true;
        Place(at);
    }
    bool IsType(int32_t code) const override {
        return code == 0 || code == EntityType::kVehicle || std::find(codes.begin(), codes.end(), code) != codes.end();
    }
    void Place(const cVector3& at) {
        cMatrix4 m = cMatrix4::Identity();
        m.SetTranslation(at);
        SetWorldMatrix(m);
    }

private:
    std::vector<int32_t> codes;
};

class AiGroupTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.worldObjects = std::make_unique<WorldOperator>();
        folder.Write("Scripts/datatables/HighLvlAIGlobals.lua", kParams);
        DestroyHighLvlAIGlobalsStore();
        GetHighLvlAIGlobalsStore();
    }
    void TearDown() override {
        AiGroup::DeleteAllForTests();
        for (auto& [code, unit] : listed)
            world.worldObjects->LeaveTypeList(code, unit);
        units.clear();
        DestroyHighLvlAIGlobalsStore();
    }

    // A unit in the world's lists of its codes (ships 6, land forts 27, planes 15 ...).
    StandInUnit* Add(std::vector<int32_t> codes, int32_t side, int32_t slot, const cVector3& at) {
        units.push_back(std::make_unique<StandInUnit>(codes, side, slot, at));
        StandInUnit* unit = units.back().get();
        for (const int32_t code : codes)
            if (code == EntityType::kShip || code == EntityType::kLandFort || code == EntityType::kAirfield) {
                world.worldObjects->JoinTypeList(code, unit);
                listed.emplace_back(code, unit);
            }
        return unit;
    }
    StandInUnit* Ship(int32_t slot, const cVector3& at, int32_t kind = kDestroyer) {
        return Add({kind, EntityType::kShip}, slot < 4 ? 0 : 1, slot, at);
    }

    cScriptFolder folder;
    cGameScript script;
    GameWorld world;
    std::vector<std::unique_ptr<StandInUnit>> units;
    std::vector<std::pair<int32_t, SEntity*>> listed;
};

int32_t CommandOf(const SEntity* unit) {
    return unit->aiGroup ? unit->aiGroup->Command()->GetType() : -1;
}

} // namespace

// Every ship of the fighting parties gets a group of its own: commanded (IDLE) when the AI plays
// its slot, NONCONTROL for the human's slot 0 and for a unit without a slot; party 2's ships stay
// out. Idle groups of one slot within the merge distance join, the heavier ship leading.
TEST_F(AiGroupTest, NewShipsAreGroupedByOwnerAndIdleNeighboursMerge) {
    StandInUnit* cargo = Ship(4, {0, 0, 0}, kCargo);
    StandInUnit* destroyer = Ship(4, {600, 0, 0});
    StandInUnit* far = Ship(4, {0, 0, 690});
    StandInUnit* human = Ship(0, {10, 0, 0});
    StandInUnit* stray = Ship(8, {20, 0, 0});
    StandInUnit* neutral = Add({kDestroyer, EntityType::kShip}, 2, 2, {30, 0, 0});
    AiGroup::UpdateAll();

    ASSERT_NE(destroyer->aiGroup, nullptr);
    EXPECT_EQ(cargo->aiGroup, destroyer->aiGroup) << "600 m apart: merged";
    EXPECT_EQ(destroyer->aiGroup->GetLeader(), destroyer) << "weight 3 leads weight 2";
    EXPECT_NE(far->aiGroup, destroyer->aiGroup);
    EXPECT_EQ(CommandOf(destroyer), AiCommandType::kIdle);
    EXPECT_EQ(destroyer->aiGroup->playerIndex, 4);
    EXPECT_EQ(destroyer->aiGroup->party, 1);
    EXPECT_EQ(CommandOf(human), AiCommandType::kNonControl);
    EXPECT_EQ(CommandOf(stray), AiCommandType::kNonControl);
    EXPECT_EQ(stray->aiGroup->playerIndex, -1);
    EXPECT_EQ(neutral->aiGroup, nullptr);
    // The merged-away group was emptied and goes at the next step.
    const size_t groups = AiGroup::All().size();
    AiGroup::UpdateAll();
    EXPECT_EQ(AiGroup::All().size(), groups - 1);
}

// Ships and aircraft never share a group, and a group that keeps its composition (autoGrouping
// off) is left alone by the automatic merge.
TEST_F(AiGroupTest, ShipsAndAircraftAndKeptGroupsDoNotMerge) {
    StandInUnit* ship = Ship(5, {0, 0, 0});
    StandInUnit* plane = Add({19, EntityType::kPlane}, 1, 5, {100, 0, 0});
    auto* air = new AiGroup(plane);
    StandInUnit* kept = Ship(5, {200, 0, 0});
    auto* keptGroup = new AiGroup(kept);
    keptGroup->autoGrouping = false;
    AiGroup::UpdateAll();
    EXPECT_NE(ship->aiGroup, air);
    EXPECT_EQ(plane->aiGroup, air);
    EXPECT_EQ(kept->aiGroup, keptGroup);
    EXPECT_FALSE(ship->aiGroup->CanMerge(air));
    EXPECT_FALSE(air->CanMerge(ship->aiGroup));
    EXPECT_FALSE(ship->aiGroup->CanMerge(ship->aiGroup));
}

// Members are kept heaviest first: ships x100, fixed installations x0.01, so a ship leads a land
// fort of greater weight; among equals the earlier member stays ahead.
TEST_F(AiGroupTest, MembersAreOrderedByTheirSortWeight) {
    StandInUnit* fort = Add({27}, 1, 4, {0, 0, 0});
    StandInUnit* cargo = Ship(4, {0, 0, 0}, kCargo);
    StandInUnit* first = Ship(4, {0, 0, 0});
    StandInUnit* second = Ship(4, {0, 0, 0});
    AiGroup group(fort);
    group.AddMember(cargo);
    group.AddMember(first);
    group.AddMember(second);
    const std::vector<SEntity*> expected{first, second, cargo, fort};
    EXPECT_EQ(group.Members(), expected);
    EXPECT_TRUE(group.HasFixedUnit());
    EXPECT_FLOAT_EQ(group.GetStrength(), 3 + 3 + 2 + 4);
}

// A group of ships and a plane splits at the next step: the ships (capture units) form a new
// group led by the heavier ship; a group of capture units only stays whole.
TEST_F(AiGroupTest, CaptureUnitsSplitFromTheRest) {
    StandInUnit* plane = Add({19, EntityType::kPlane}, 1, 4, {0, 0, 0});
    StandInUnit* cargo = Ship(4, {0, 0, 0}, kCargo);
    StandInUnit* destroyer = Ship(4, {0, 0, 0});
    auto* mixed = new AiGroup(plane);
    mixed->AddMember(cargo);
    mixed->AddMember(destroyer);
    mixed->autoGrouping = false;
    AiGroup* ships = mixed->SplitOffCaptureUnits();
    ASSERT_NE(ships, nullptr);
    EXPECT_EQ(ships->GetLeader(), destroyer);
    EXPECT_EQ(ships->MemberCount(), 2);
    EXPECT_EQ(mixed->Members(), std::vector<SEntity*>{plane});
    EXPECT_EQ(ships->SplitOffCaptureUnits(), nullptr);
    EXPECT_EQ(mixed->SplitOffCaptureUnits(), nullptr);
}

// A member that changes party leaves at once; the emptied group is deleted at the next step and
// the unit, now of party 0 in slot 4, is not taken back into a party-1 group.
TEST_F(AiGroupTest, PartyChangeAndDeathDropMembers) {
    StandInUnit* a = Ship(4, {0, 0, 0});
    StandInUnit* b = Ship(4, {100, 0, 0});
    AiGroup::UpdateAll();
    AiGroup* group = a->aiGroup;
    ASSERT_EQ(b->aiGroup, group);
    const int32_t id = group->id;
    a->SetPartyAndRace(0, 0, nullptr);
    EXPECT_EQ(a->aiGroup, nullptr);
    EXPECT_EQ(group->MemberCount(), 1);
    b->killed = true;
    AiGroup::UpdateAll();
    EXPECT_EQ(b->aiGroup, nullptr);
    AiGroup::UpdateAll();
    EXPECT_EQ(AiGroup::FindById(id), nullptr);
    ASSERT_NE(a->aiGroup, nullptr);
    EXPECT_EQ(a->aiGroup->party, 0);
}

// Ids run 1 to 999: the 1000th group is number 1 again, and the first with an id is found.
TEST_F(AiGroupTest, IdsWrapAfter999) {
    std::vector<AiGroup*> made;
    for (int32_t i = 0; i < 1000; ++i)
        made.push_back(new AiGroup());
    EXPECT_EQ(made[0]->id, 1);
    EXPECT_EQ(made[998]->id, 999);
    EXPECT_EQ(made[999]->id, 1);
    EXPECT_EQ(AiGroup::FindById(1), made[0]);
}

// In island capture party 2's forts within the merge distance end up in one group even with
// autoGrouping off; the lighter leader's group takes the other's members.
TEST_F(AiGroupTest, IslandCaptureMergesNearbyNeutralForts) {
    world.SetGameMode(kGameModeIslandCapture1v1, true);
    StandInUnit* near1 = Add({27}, 2, 8, {0, 0, 0});
    StandInUnit* near2 = Add({27}, 2, 8, {640, 0, 0});
    StandInUnit* distant = Add({27}, 2, 8, {0, 0, 2000});
    AiGroup::UpdateAll();
    ASSERT_NE(near1->aiGroup, nullptr);
    EXPECT_EQ(near1->aiGroup, near2->aiGroup);
    EXPECT_NE(distant->aiGroup, near1->aiGroup);
}

// The command helpers: a ship group moves straight (MOVETO), a repeated move to the same point
// keeps the command object, attacks of merged-away targets follow the merge.
TEST_F(AiGroupTest, CommandHelpersAndMergeRetargetAttacks) {
    StandInUnit* own = Ship(4, {0, 0, 0});
    StandInUnit* enemyA = Ship(0, {5000, 0, 0});
    StandInUnit* enemyB = Ship(0, {5100, 0, 0});
    auto* group = new AiGroup(own);
    auto* targetA = new AiGroup(enemyA);
    auto* targetB = new AiGroup(enemyB);
    group->MoveTo({100, 0, 200}, 0.0f);
    const AiCommand* move = group->Command();
    EXPECT_EQ(move->GetType(), AiCommandType::kMoveTo);
    group->MoveTo({100.5f, 0, 200}, 0.0f);
    EXPECT_EQ(group->Command(), move) << "within 1 m: the same move";
    EXPECT_TRUE(group->IsMovingTo({100, 7, 200.5f}));
    EXPECT_TRUE(group->IsBusy()) << "the point is more than 100 m away";
    group->Attack(targetB, 0.0f);
    EXPECT_EQ(group->Command()->GetType(), AiCommandType::kMoveToAttack);
    EXPECT_TRUE(group->IsAttacking(targetB));
    targetA->Merge(targetB);
    EXPECT_TRUE(group->IsAttacking(targetA));
    EXPECT_EQ(enemyB->aiGroup, targetA);
    // The emptied target goes at the next step; the attack on it has already moved on.
    group->DefendPosition();
    EXPECT_TRUE(group->Command()->IsType(AiCommandType::kDefend));
    group->PatrolTo({1, 2, 3});
    EXPECT_TRUE(group->IsPatrollingTo({1, 0, 3}));
    EXPECT_FALSE(group->IsMovingTo({1, 0, 3}));
}

// A group that is not led by a ship goes carefully where the trip is longer than "CautionMove_Dist"
// (8000) and the enemy outweighs its own side half way there: here an enemy destroyer 5000 out.
// The cautious command is taken only while the draw exceeds the ratio (1 never, -1 always); a
// ship-led group and a neutral group are never cautious.
TEST_F(AiGroupTest, LongTripsPastTheEnemyAreMadeCarefully) {
    StandInUnit* enemy = Ship(0, {5000, 0, 0});
    world.worldObjects->JoinTypeList(EntityType::kGameEntity, enemy);
    listed.emplace_back(EntityType::kGameEntity, enemy);
    auto* planes = new AiGroup(Add({EntityType::kPlane}, 1, 5, {0, 0, 0}));
    const struct {
        cVector3 point;
        bool cautious;
    } trips[] = {{{7000, 0, 0}, false}, {{10000, 0, 0}, true}, {{-10000, 0, 0}, false}};
    for (const auto& t : trips)
        EXPECT_EQ(planes->NeedsCaution(t.point), t.cautious) << t.point.x;
    planes->MoveTo({10000, 0, 0}, 1.0f);
    EXPECT_EQ(planes->Command()->GetType(), AiCommandType::kMoveTo);
    planes->MoveTo({10000, 0, 50}, -1.0f);
    EXPECT_EQ(planes->Command()->GetType(), AiCommandType::kCautiousMove);
    auto* far = new AiGroup(Ship(0, {10000, 0, 0}));
    planes->Attack(far, -1.0f);
    EXPECT_EQ(planes->Command()->GetType(), AiCommandType::kCautiousAttack);
    auto* ships = new AiGroup(Ship(5, {0, 0, 100}));
    ships->MoveTo({10000, 0, 0}, -1.0f);
    EXPECT_EQ(ships->Command()->GetType(), AiCommandType::kMoveTo);
    auto* neutral = new AiGroup(Add({EntityType::kPlane}, 2, -1, {0, 0, 0}));
    EXPECT_FALSE(neutral->NeedsCaution({10000, 0, 0}));
}

// Destroying the target group of an attack leaves the attacker IDLE.
TEST_F(AiGroupTest, AttackOnADeletedGroupTurnsIdle) {
    auto* group = new AiGroup(Ship(4, {0, 0, 0}));
    auto* target = new AiGroup(Ship(0, {100, 0, 0}));
    group->SetCommand(new AiCommandCloseAttack(group, target));
    delete target;
    EXPECT_EQ(group->Command()->GetType(), AiCommandType::kIdle);
}

// The script form of the commands: what Save writes, what Load makes of it (kind names without
// case, unknown kinds, attacks without a target group), and the clones of the cautious kinds.
TEST_F(AiGroupTest, CommandsLoadSaveAndClone) {
    StandInUnit* own = Ship(4, {0, 0, 0});
    StandInUnit* enemy = Ship(0, {100, 0, 0});
    auto* group = new AiGroup(own);
    auto* target = new AiGroup(enemy);
    const struct {
        const char* table;
        int32_t kind;
    } cases[] = {
        {"{commandType = 'moveto', targetPos = {x = 1, y = 2, z = 3}}", AiCommandType::kMoveTo},
        {"{commandType = 'MoveTo'}", AiCommandType::kMoveTo},
        {"{commandType = 'CAUTIOUSMOVE', targetPos = {x = 1}}", AiCommandType::kCautiousMove},
        {"{commandType = 'regroupingmove'}", AiCommandType::kRegroupingMove},
        {"{commandType = 'PATROLTO', targetPos = {x = 1}}", AiCommandType::kIdle},
        {"{commandType = 'SELLING'}", AiCommandType::kIdle},
        {"{commandType = 'RETREAT'}", AiCommandType::kRetreat},
        {"{commandType = 'DEFENDPOSITION'}", AiCommandType::kDefendPosition},
        {"{commandType = 'NONCONTROL'}", AiCommandType::kNonControl},
        {"{commandType = 'ATTACK'}", AiCommandType::kIdle},
        {"{commandType = 'CLOSEATTACK', target = {}}", AiCommandType::kIdle},
        {"{}", AiCommandType::kIdle},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(script.Run(std::string("t = ") + c.table)) << c.table;
        std::unique_ptr<AiCommand> loaded(AiCommand::Load(group, script.Context().Globals().Field("t")));
        EXPECT_EQ(loaded->GetType(), c.kind) << c.table;
    }
    ASSERT_TRUE(script.Run("t = {commandType = 'moveto', targetPos = {x = 1, y = 2, z = 3}}"));
    std::unique_ptr<AiCommand> move(AiCommand::Load(group, script.Context().Globals().Field("t")));
    ASSERT_NE(move->TargetPos(), nullptr);
    EXPECT_EQ(*move->TargetPos(), (cVector3{1, 2, 3}));

    AiCommandCautiousMove cautiousMove(group, {4, 5, 6});
    std::unique_ptr<AiCommand> moveClone(cautiousMove.CloneForGroup(target));
    EXPECT_EQ(moveClone->GetType(), AiCommandType::kMoveTo);
    EXPECT_EQ(*moveClone->TargetPos(), (cVector3{4, 5, 6}));
    EXPECT_EQ(moveClone->Group(), target);
    AiCommandCautiousAttack cautiousAttack(group, target);
    std::unique_ptr<AiCommand> attackClone(cautiousAttack.CloneForGroup(group));
    EXPECT_EQ(attackClone->GetType(), AiCommandType::kMoveToAttack);
    EXPECT_EQ(static_cast<AiCommandAttack*>(attackClone.get())->Target(), target);

    // Kind tests: MOVE covers the three moves, not PATROLTO; DEFEND covers PATROLTO.
    AiCommandPatrolTo patrol(group, {});
    AiCommandRegroupingMove regroup(group, {});
    EXPECT_TRUE(cautiousMove.IsType(AiCommandType::kMove));
    EXPECT_TRUE(regroup.IsType(AiCommandType::kMove));
    EXPECT_FALSE(patrol.IsType(AiCommandType::kMove));
    EXPECT_TRUE(patrol.IsType(AiCommandType::kDefend));
    EXPECT_TRUE(cautiousAttack.IsType(AiCommandType::kAttack));

    ASSERT_TRUE(script.Run("saved = {}; patrolled = {}; moved = {}"));
    patrol.Save(script.Context().Globals().Field("patrolled"));
    EXPECT_EQ(script.Text("patrolled.commandType .. tostring(patrolled.targetPos)"), "PATROLTOnil");
    cautiousMove.Save(script.Context().Globals().Field("moved"));
    EXPECT_EQ(script.Text("moved.commandType .. moved.targetPos.x .. moved.targetPos.z"), "CAUTIOUSMOVE46");
    // An attack on a group without members is written as IDLE.
    AiCommandCloseAttack onEmpty(group, new AiGroup());
    onEmpty.Save(script.Context().Globals().Field("saved"));
    EXPECT_EQ(script.Text("saved.commandType"), "IDLE");
}

// A scene's teardown deletes its units without notice: the group finds the member gone by its
// link, never touching it, and a group left empty is deleted.
TEST_F(AiGroupTest, MembersDeletedWithoutNoticeAreDroppedUntouched) {
    StandInUnit* stays = Ship(4, {0, 0, 0});
    StandInUnit* goes = Ship(4, {100, 0, 0});
    auto* group = new AiGroup(stays);
    group->AddMember(goes);
    auto* alone = new AiGroup(Ship(5, {0, 0, 900}));
    StandInUnit* last = static_cast<StandInUnit*>(alone->GetLeader());
    for (StandInUnit* unit : {goes, last}) {
        world.worldObjects->LeaveTypeList(EntityType::kShip, unit);
        std::erase_if(listed, [unit](const auto& entry) { return entry.second == unit; });
        std::erase_if(units, [unit](const auto& owned) { return owned.get() == unit; });
    }
    AiGroup::UpdateAll();
    EXPECT_EQ(group->Members(), std::vector<SEntity*>{stays});
    const int32_t id = alone->id;
    AiGroup::UpdateAll();
    EXPECT_EQ(AiGroup::FindById(id), nullptr);
}
