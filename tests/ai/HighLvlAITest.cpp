// The high-level AI object and the per-slot strategic layer: which slots the activation enables,
// the object's life, the slots' players and their coordinators, the groups that spawned units
// form, and the reinforcement refusals.
#include "ai/HighLvlAI.h"
#include "ai/AiCommand.h"
#include "ai/AiCoordinator.h"
#include "ai/AiGroup.h"
#include "ai/AiSlotSettings.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/HighLvlAIPlayer.h"
#include "ai/coordinators/AiCoordinators.h"
#include "ai/strategy/AiUnitDesc.h"

#include "core/math/Matrix4.h"
#include "support/GameScript.h"
#include "support/ScriptFolder.h"
#include "units/Vehicle.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class PlacedShip : public MVehicle {
public:
    PlacedShip(int32_t slot, const cVector3& at) {
        SetTypeCode(7);
        party = slot < 4 ? 0 : 1;
        ownerSlot = slot;
        active = true;
        cMatrix4 m = cMatrix4::Identity();
        m.SetTranslation(at);
        SetWorldMatrix(m);
    }
    bool IsType(int32_t code) const override {
        return code == 0 || code == 7 || code == EntityType::kVehicle || code == EntityType::kShip;
    }
};

class HighLvlAITest : public ::testing::Test {
protected:
    void SetUp() override {
        world.worldObjects = std::make_unique<WorldOperator>();
        folder.Write("Scripts/datatables/HighLvlAIGlobals.lua", "HighLvlAIGlobals = {}");
        DestroyHighLvlAIGlobalsStore();
        for (size_t i = 0; i < 8; ++i)
            world.players[i] = &world.ownPlayers[i];
        AiSlotSettings::ResetAll();
    }
    void TearDown() override {
        delete HighLvlAI::instance;
        AiGroup::DeleteAllForTests();
        units.clear();
        DestroyHighLvlAIGlobalsStore();
    }

    void SetPlayer(int32_t slot, bool used, bool computer) {
        PlayerRecord& record = world.ownPlayers[static_cast<size_t>(slot)];
        record.used = used;
        record.computer = computer;
        record.party = slot < 4 ? 0 : 1;
    }
    PlacedShip* Ship(int32_t slot, const cVector3& at) {
        units.push_back(std::make_unique<PlacedShip>(slot, at));
        return units.back().get();
    }

    cScriptFolder folder;
    cGameScript script;
    GameWorld world;
    std::vector<std::unique_ptr<PlacedShip>> units;
};

} // namespace

// The activation in island capture: a quartet with a human has no leader, an all-computer
// quartet is led by its first slot; enabled = used, computer and leader, with both ratios reset
// to 0.5 only for enabled slots. (The forced mode is the all-AI flag, which enables slot 0 too.)
TEST_F(HighLvlAITest, ActivationChoosesEachSideLeader) {
    const struct {
        const char* what;
        bool humanInSlot1;
        bool leader[8];
        bool enabled[8];
    } cases[] = {
        {"human in slot 1",
         true,
         {false, false, false, false, true, false, false, false},
         {true, false, false, false, true, false, false, false}},
        {"all computers",
         false,
         {true, false, false, false, true, false, false, false},
         {true, false, false, false, true, false, false, false}},
    };
    for (const auto& c : cases) {
        world.SetGameMode(kGameModeIslandCapture4v4, true);
        for (int32_t i = 0; i < 8; ++i)
            SetPlayer(i, true, !(c.humanInSlot1 && i == 1));
        world.ownPlayers[1].aiLeader = true;
        world.ownPlayers[6].aiLeader = true;
        HighLvlAI::HandleSpawnBan(true);
        HighLvlAI* ai = CreateHighLvlAI();
        // Set between construction (which resets the slots) and a later activation.
        AiSlotSettings::ForSlot(5)->aggressiveRatio = 0.9f;
        AiSlotSettings::ForSlot(4)->aggressiveRatio = 0.9f;
        ai->Activate();
        for (int32_t i = 0; i < 8; ++i) {
            EXPECT_EQ(world.ownPlayers[static_cast<size_t>(i)].aiLeader, c.leader[i]) << c.what << " slot " << i;
            EXPECT_EQ(AiSlotSettings::ForSlot(i)->enabled, c.enabled[i]) << c.what << " slot " << i;
        }
        EXPECT_EQ(AiSlotSettings::ForSlot(4)->aggressiveRatio, 0.5f) << c.what;
        EXPECT_EQ(AiSlotSettings::ForSlot(5)->aggressiveRatio, 0.9f) << "a disabled slot keeps its ratio";
        EXPECT_FALSE(HighLvlAI::IsSpawnBanned());
        EXPECT_EQ(HighLvlAI::instance, ai);
        EXPECT_TRUE(ai->IsType(HighLvlAI::kTypeCode));
        EXPECT_STREQ(ai->GetName(), "HighLvlAI");
        delete ai;
        EXPECT_EQ(HighLvlAI::instance, nullptr);
    }
}

// Outside island capture the leader flags stay as they are; a second object is the newest.
TEST_F(HighLvlAITest, SinglePlayKeepsLeadersAndEachCreateMakesAnObject) {
    SetPlayer(4, true, true);
    world.ownPlayers[4].aiLeader = false;
    world.ownPlayers[5].aiLeader = true;
    SetPlayer(5, true, true);
    HighLvlAI* first = CreateHighLvlAI();
    EXPECT_FALSE(world.ownPlayers[4].aiLeader);
    EXPECT_TRUE(AiSlotSettings::ForSlot(5)->enabled);
    EXPECT_FALSE(AiSlotSettings::ForSlot(4)->enabled);
    HighLvlAI* second = CreateHighLvlAI();
    EXPECT_NE(first, second);
    EXPECT_EQ(HighLvlAI::instance, second);
    delete first;
    EXPECT_EQ(HighLvlAI::instance, second) << "the newest stays named";
}

// A game the computer plays alone enables slot 0 even when no record is in use there, and leaves
// its ratios as they were.
TEST_F(HighLvlAITest, TheAllComputerGameEnablesSlotZero) {
    world.gameModeFlag = true;
    HighLvlAI* ai = CreateHighLvlAI();
    AiSlotSettings::ForSlot(0)->attackRatio = 0.8f;
    ai->Activate();
    EXPECT_TRUE(AiSlotSettings::ForSlot(0)->enabled);
    EXPECT_EQ(AiSlotSettings::ForSlot(0)->attackRatio, 0.8f);
    EXPECT_FALSE(AiSlotSettings::ForSlot(1)->enabled);
    delete ai;
    world.gameModeFlag = false;
}

// A slot's player comes at its first due step after it is enabled (3 to 5 s after the reset) with
// the four coordinators of single play, places its groups (capture units to Capture) and goes
// when the slot is disabled.
TEST_F(HighLvlAITest, EnabledSlotsGetAPlayerThatPlacesItsGroups) {
    SetPlayer(4, true, true);
    HighLvlAIPlayer::ResetSlots();
    const float first = HighLvlAIPlayer::NextUpdateTime(4);
    EXPECT_GE(first, 3.0f);
    EXPECT_LE(first, 5.0f);
    AiSlotSettings::ForSlot(4)->enabled = true;
    auto* group = new AiGroup(Ship(4, {0, 0, 0}));
    HighLvlAIPlayer::UpdateAll();
    EXPECT_EQ(HighLvlAIPlayer::Player(4), nullptr) << "not due yet";
    GetWorldClock().worldTime = first;
    HighLvlAIPlayer::UpdateAll();
    HighLvlAIPlayer* player = HighLvlAIPlayer::Player(4);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->party, 1);
    ASSERT_NE(player->defend, nullptr);
    ASSERT_NE(player->attack, nullptr);
    ASSERT_NE(player->sell, nullptr);
    ASSERT_NE(player->capture, nullptr);
    EXPECT_EQ(player->duel, nullptr);
    // No capture point to take: Capture hands the ship group to Attack in the same step.
    EXPECT_EQ(group->coordinator, player->attack);
    EXPECT_EQ(HighLvlAIPlayer::FindFirstCaptureSlot(), 4);
    EXPECT_EQ(HighLvlAIPlayer::currentPlayerIndex, -1);

    AiSlotSettings::ForSlot(4)->enabled = false;
    GetWorldClock().worldTime = HighLvlAIPlayer::NextUpdateTime(4);
    HighLvlAIPlayer::UpdateAll();
    EXPECT_EQ(HighLvlAIPlayer::Player(4), nullptr);
    EXPECT_EQ(group->coordinator, nullptr);
}

// A coordinator holds a group once, asks for a step when it gets one, and hears when it goes.
TEST_F(HighLvlAITest, CoordinatorsHoldGroupsByLink) {
    world.SetGameMode(kGameModeDuel, true);
    HighLvlAIPlayer player(4);
    ASSERT_NE(player.duel, nullptr);
    EXPECT_EQ(player.defend, nullptr);
    auto* group = new AiGroup(Ship(4, {0, 0, 0}));
    player.duel->AddGroup(group);
    player.duel->AddGroup(group);
    EXPECT_EQ(player.duel->Groups().size(), 1u);
    EXPECT_TRUE(player.duel->TakeUpdateRequest());
    EXPECT_STREQ(player.duel->GetName().CStr(), "Duel Coordinator");
    // An idle first group makes a single-mode coordinator ask again.
    EXPECT_TRUE(player.WantsUpdate());
    delete group;
    EXPECT_TRUE(player.duel->Groups().empty());
    EXPECT_FALSE(player.WantsUpdate());
}

// Spawned units of a "[...]" request form one group: in single play it defends where it is, and a
// "[CAPTURE]" text (any case) puts it into Capture; an id that names nothing leaves no target.
// Units of a slot without a player are ignored.
TEST_F(HighLvlAITest, SpawnedUnitsAreAdoptedByTheirCoordinator) {
    SetPlayer(4, true, true);
    // Due 3 to 5 s after the reset, whatever an earlier test left.
    GetWorldClock().worldTime = 0.0f;
    HighLvlAIPlayer::ResetSlots();
    AiSlotSettings::ForSlot(4)->enabled = true;
    GetWorldClock().worldTime = 10.0f;
    HighLvlAIPlayer::UpdateAll();
    HighLvlAIPlayer* player = HighLvlAIPlayer::Player(4);
    ASSERT_NE(player, nullptr);
    PlacedShip* a = Ship(4, {0, 0, 0});
    PlacedShip* b = Ship(4, {50, 0, 0});
    HighLvlAIPlayer::AdoptSpawnedUnits(cString("[CAPTURE]65000"), {a, b});
    ASSERT_NE(a->aiGroup, nullptr);
    EXPECT_EQ(a->aiGroup, b->aiGroup);
    EXPECT_EQ(a->aiGroup->coordinator, player->capture);
    EXPECT_EQ(a->aiGroup->Command()->GetType(), AiCommandType::kDefendPosition);
    PlacedShip* c = Ship(4, {0, 0, 0});
    HighLvlAIPlayer::AdoptSpawnedUnits(cString("[Defend]x"), {c});
    EXPECT_EQ(c->aiGroup->coordinator, player->defend);
    PlacedShip* other = Ship(4, {0, 0, 0});
    HighLvlAIPlayer::AdoptSpawnedUnits(cString("[capturex]1"), {other});
    EXPECT_EQ(other->aiGroup->coordinator, nullptr) << "no coordinator's text: placed at the next step";
    PlacedShip* orphan = Ship(6, {0, 0, 0});
    HighLvlAIPlayer::AdoptSpawnedUnits(cString("[defend]1"), {orphan});
    EXPECT_EQ(orphan->aiGroup, nullptr);
}

// Reinforcements are refused below an amount of 0.5 and without targets; bases sort nearest first.
TEST_F(HighLvlAITest, RequestRefusalsAndBaseOrder) {
    HighLvlAIPlayer player(4);
    std::vector<AiUnitDesc> targets(1);
    const cVector3 at{0, 0, 0};
    EXPECT_FALSE(player.defend->RequestUnits(&at, 0.49f, targets, cString("[defend]1"), true));
    EXPECT_FALSE(player.defend->RequestUnits(&at, 5.0f, {}, cString("[defend]1"), true));
    PlacedShip* far = Ship(4, {0, 0, 900});
    PlacedShip* near = Ship(4, {300, 500, 0});
    PlacedShip* middle = Ship(4, {-400, 0, 400});
    std::vector<SEntity*> sorted;
    SortSpawnBasesByDistance(sorted, {far, near, middle}, at);
    EXPECT_EQ(sorted, (std::vector<SEntity*>{near, middle, far})) << "height does not count";
}

// The strength-weighted centre of a party's groups; groups of no strength give the zero point.
TEST_F(HighLvlAITest, PartyCentroidWeighsGroupsByStrength) {
    folder.Write("Scripts/datatables/HighLvlAIGlobals.lua",
                 "HighLvlAIGlobals = { IslandCaptureParams_Rookie = { UnitWeights = { Destroyer = 0 } } }");
    DestroyHighLvlAIGlobalsStore();
    new AiGroup(Ship(4, {100, 0, 0}));
    EXPECT_EQ(GetPartyCentroid(1), (cVector3{0, 0, 0}));
    DestroyHighLvlAIGlobalsStore();
    folder.Write("Scripts/datatables/HighLvlAIGlobals.lua",
                 "HighLvlAIGlobals = { IslandCaptureParams_Rookie = { UnitWeights = { Destroyer = 2 } } }");
    new AiGroup(Ship(5, {400, 0, 100}));
    auto* pair = new AiGroup(Ship(6, {1000, 0, 0}));
    pair->AddMember(Ship(6, {1000, 0, 0}));
    // Strengths 2, 2 and 4 at x 100, 400 and 1000: (200 + 800 + 4000) / 8.
    const cVector3 centre = GetPartyCentroid(1);
    EXPECT_FLOAT_EQ(centre.x, 625.0f);
    EXPECT_FLOAT_EQ(centre.z, 25.0f);
    float square = 0.0f;
    EXPECT_EQ(FindNearestPartyGroup({900, 0, 0}, 1, square), pair);
    EXPECT_FLOAT_EQ(square, 10000.0f);
    EXPECT_EQ(FindNearestPartyGroup({0, 0, 0}, 0, square), nullptr);
    EXPECT_EQ(square, -1.0f);
}

// With the shipped {30, 180} s and {1, 0.3}: a lone base scores 1 whatever it composes; without a
// point every base gets 1 x its value; at 20 m/s 3000 m take 150 s, 1 - 0.7 x 120 / 150 = 0.44; 600 m
// (30 s) and the base on the point keep 1; 10000 m (500 s) fall to 0.3.
TEST_F(HighLvlAITest, ABasesClaimIsItsValueWeighedByTheTravelTimeOfItsSlowestClass) {
    folder.Write("Scripts/datatables/HighLvlAIGlobals.lua",
                 "HighLvlAIGlobals = { IslandCaptureParams_Rookie = { SpawnAgainstTargets = "
                 "{ TravelTimeValue = {30, 180}, TravelTimeMul = {1, 0.3} } } }");
    DestroyHighLvlAIGlobalsStore();
    const AiParamBlock& p = GetHighLvlAIGlobalsStore()->Block(0);
    const struct {
        const char* what;
        size_t bases;
        bool hasPoint;
        float distance;
        float value;
        float score;
    } cases[] = {
        {"a lone base", 1, true, 10000, -5, 1},    {"no point", 2, false, 10000, 4, 4},
        {"150 s", 3, true, 3000, 4, 1.76f},       {"30 s", 2, true, 600, 4, 4},
        {"on the point", 2, true, 0, 4, 4},       {"500 s", 2, true, 10000, 4, 1.2f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AiCoordinator::BaseScore(p, c.bases, c.hasPoint, c.distance * c.distance, 20.0f, c.value), c.score,
                    1e-4f)
            << c.what;
}
