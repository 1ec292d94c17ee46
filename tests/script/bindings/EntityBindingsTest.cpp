#include "ai/AIDebugSwitches.h"
#include "camera/BomberViewCamera.h"
#include "net/NetEntity.h"
#include "script/bindings/BindingGame.h"
#include "units/Vehicle.h"
#include "world/entity/ScriptEntity.h"
#include "world/scene/SceneLoader.h"

#include "environment/Environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A game entity that moves along its forward axis at a fixed speed.
class SMovingEntity : public SGameEntity {
public:
    explicit SMovingEntity(float speed) : SGameEntity(true, 0), speed(speed) {}
    float GetSpeed() override { return speed; }
    void GetVelocity(cVector3& out) override { out = GetWorldMatrix().Axis(2) * speed; }

private:
    float speed;
};

class EntityBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(script.Run("Calls = {}\n"
                               "function Think(self, a, b) Calls[#Calls + 1] = {self = self, a = a, b = b} end"));
    }
    // Runs world steps of the think pass alone; the number of think calls so far.
    int32_t Steps(int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            SGameEntity::UpdateThinkers(WorldClock::kStep);
        return std::stoi(script.Text("#Calls"));
    }
    // The steps run until the next think call (at most limit).
    int32_t StepsToNextCall(int32_t limit) {
        const int32_t calls = std::stoi(script.Text("#Calls"));
        for (int32_t step = 1; step <= limit; ++step)
            if (Steps(1) != calls) return step;
        return limit + 1;
    }

    cBindingGame script;
};

} // namespace

TEST_F(EntityBindingsTest, FindEntityWalksTheUnitListsIgnoringCaseAndTheDead) {
    script.Add("Kongo", EntityType::kShip);
    SGameEntity* sunk = script.Add("Hiei", EntityType::kShip);
    script.Add("Hiei", EntityType::kPlane);
    script.Add("Marker");
    sunk->deadMeat = true;
    EXPECT_EQ(script.Text("FindEntity('KONGO') == Kongo"), "true");
    // The dead ship is skipped; the plane of the same name is found in a later list.
    EXPECT_EQ(script.Text("FindEntity('hiei') == Hiei and FindEntity('hiei').Type"), "PLANE");
    // Entities of no unit list are not found.
    EXPECT_EQ(script.Text("FindEntity('Marker')"), "nil");
    EXPECT_EQ(script.Text("FindEntity('Nobody')"), "nil");
}

TEST_F(EntityBindingsTest, WaitsRunOnTheirOwnTimeAndTheRestOnTheThreeSecondTick) {
    script.Add("Boat");
    script.Add("Tug");
    ASSERT_TRUE(script.Run("SetThink(Boat, 'Think') SetThink(Tug, 'Think') SetWait(Tug, 0.1)"));
    // The first pass joins the two and starts the 3-second tick. The tug's wait of 0.1 counts as
    // 0.5 seconds: it thinks after about 10 steps of 0.05 seconds; the boat on the tick, 60 steps.
    EXPECT_EQ(Steps(1), 0);
    const int32_t tugSteps = StepsToNextCall(100);
    EXPECT_GE(tugSteps, 9);
    EXPECT_LE(tugSteps, 11);
    EXPECT_EQ(script.Text("Calls[1].self == Tug"), "true");
    const int32_t boatSteps = tugSteps + StepsToNextCall(100);
    EXPECT_GE(boatSteps, 59);
    EXPECT_LE(boatSteps, 61);
    EXPECT_EQ(script.Text("Calls[2].self == Boat and Calls[3].self == Tug"), "true");
    // Without its function the boat thinks no more; the tug, its wait spent, keeps the tick.
    ASSERT_TRUE(script.Run("ClearThink(Boat) Calls = {}"));
    Steps(61);
    EXPECT_EQ(script.Text("#Calls == 1 and Calls[1].self == Tug"), "true");
}

TEST_F(EntityBindingsTest, AThinkingEntityDeletedBetweenStepsLeavesTheThinkingList) {
    SGameEntity* boat = script.Add("Boat");
    ASSERT_TRUE(script.Run("SetThink(Boat, 'Think')"));
    Steps(1);
    EXPECT_EQ(SGameEntity::ThinkListSize(), 1);
    delete boat;
    EXPECT_EQ(SGameEntity::ThinkListSize(), 0);
    Steps(100);
}

TEST_F(EntityBindingsTest, CreateScriptCallsItsFunctionWithTheNewTableAndTheFurtherValues) {
    ASSERT_TRUE(script.Run("Made = CreateScript('Think') Other = CreateScript('Think', 4, 'five')"));
    ASSERT_EQ(script.Text("#Calls"), "2");
    EXPECT_EQ(script.Text("Calls[1].self == Made and Calls[1].a == nil"), "true");
    EXPECT_EQ(script.Text("Calls[2].self == Other and Calls[2].a == 4 and Calls[2].b == 'five'"), "true");
    EXPECT_EQ(script.Text("FindEntityByID(tonumber(Made.ID)) == Made and Made.Type"), "SCRIPTENTITY");
    // A message goes to the think function with the further values.
    ASSERT_TRUE(script.Run("SetThink(Made, 'Think') Message(Made, 'hello') Message(Other, 'ignored')"));
    EXPECT_EQ(script.Text("#Calls .. Calls[3].a"), "3hello");
    ASSERT_TRUE(script.Run("DeleteScript(Made)"));
    EXPECT_EQ(script.Text("FindEntityByID(tonumber(Made.ID)) == Made"), "true");
}

TEST(ScriptEntity, AnswersTheGameEntityTypesAndItsOwn) {
    SScriptEntity entity;
    for (int32_t code : {0, 1, 3})
        EXPECT_TRUE(entity.IsType(code)) << code;
    EXPECT_FALSE(entity.IsType(2));
    EXPECT_EQ(entity.TypeCode(), 3);
}

TEST_F(EntityBindingsTest, RotationsInDegreesAndTimesToArrive) {
    SGameEntity* plain = script.Add("Plain");
    auto* ship = script.Adopt(new SMovingEntity(10.0f), "Ship", EntityType::kGameEntity, {0, 0, 0});
    script.Adopt(new SMovingEntity(0.0f), "Buoy", EntityType::kGameEntity, {0, 0, 1000});
    EXPECT_EQ(script.Text("GetRotation(Plain).x + GetRotation(Plain).y + GetRotation(Plain).z"), "0");
    cMatrix4 turned;
    MatrixRotationY(turned, -3.1415927f / 2.0f);
    plain->SetLocalMatrix(turned);
    EXPECT_EQ(script.Text("math.floor(GetRotation(Plain).y + 0.5)"), "270");
    EXPECT_EQ(script.Text("GetETA(Ship, Buoy)"), "100");
    EXPECT_EQ(script.Text("GetRelativeSpeed(Ship, Buoy)"), "10");
    EXPECT_EQ(script.Text("GetETA(Buoy, Buoy)"), "nil");
    (void)ship;
}

TEST_F(EntityBindingsTest, AMissionScriptFindsPlacesTimesThinksAndSaves) {
    // The day time is the environment's, a manager of the loaded scene.
    script.game.managers.environment = std::make_unique<MEnvironment>();
    script.game.SetMissionName("USN01");
    script.Add("Kongo", EntityType::kShip);
    ASSERT_TRUE(script.Run("local kongo = FindEntity('Kongo')\n"
                           "PutTo(kongo, {x = 100, y = 0, z = 200}, 90)\n"
                           "SetDayTime(18, 45)\n"
                           "SetThink(kongo, 'Think')\n"
                           "Saved = SaveCheckpoint({stage = 2})\n"))
        << script.lastError;
    EXPECT_EQ(script.Text("GetPosition(Kongo).x .. ',' .. GetPosition(Kongo).z"), "100,200");
    EXPECT_EQ(script.Text("math.floor(GetRotation(Kongo).y + 0.5)"), "90");
    EXPECT_EQ(script.Text("GetDayTime().hours * 100 + GetDayTime().minutes"), "1845");
    EXPECT_EQ(script.Text("Saved and ZKT_Chk_Save.USN01.stage"), "2");
    EXPECT_EQ(Steps(62), 1);
}

TEST_F(EntityBindingsTest, PlayerControlTurboAndVisibilityOfUnits) {
    MVehicle* boat = script.Adopt(new MVehicle(), "Boat", EntityType::kShip, {});
    SGameEntity* buoy = script.Add("Buoy");
    boat->playerCommand = true;
    ASSERT_TRUE(script.Run("SetAiControl(Boat) SetCheatTurbo(Boat, 2.5) SetVisibility(Boat, false)"
                           "SetAiControl(Buoy) SetCheatTurbo(Buoy, 3) SetVisibility(Buoy, false)"));
    EXPECT_FALSE(boat->playerCommand);
    EXPECT_EQ(boat->turboFactor, 2.5f);
    EXPECT_FALSE(boat->IsVisible());
    EXPECT_FALSE(buoy->removalPending);

    GGame& game = script.game;
    game.ResetPlayerSlots();
    game.SetLocalPlayerSlot(0);
    struct sCase {
        int32_t mode;
        int32_t ownerSlot;
        bool localComputer;
        bool slotComputer;
        const char* expected;
    } cases[] = {
        {MMultiPlayer::kModeNone, 8, false, false, "false"}, {MMultiPlayer::kModeNone, 3, false, true, "true"},
        {MMultiPlayer::kModeNone, 3, true, false, "false"},  {MMultiPlayer::kModeHost, 3, true, false, "true"},
        {MMultiPlayer::kModeHost, 3, false, true, "false"},  {MMultiPlayer::kModeClient, 9, false, false, "false"},
    };
    for (const sCase& c : cases) {
        game.session.SetMode(c.mode);
        boat->ownerSlot = c.ownerSlot;
        game.ownPlayers[0].computer = c.localComputer;
        game.ownPlayers[3].computer = c.slotComputer;
        EXPECT_EQ(script.Text("IsPlayerControlled(Boat)"), c.expected) << c.mode << " " << c.ownerSlot;
    }
    EXPECT_EQ(script.Text("IsPlayerControlled(Buoy)"), "false");
    game.session.SetMode(MMultiPlayer::kModeNone);
}

TEST_F(EntityBindingsTest, HiddenEntitiesAndDebugSwitches) {
    // The loader keeps the scene's hidden records (its own tests load them); without a scene no
    // name is hidden.
    EXPECT_EQ(script.Text("FindHiddenEntity('Sub1')"), "false");
    EXPECT_EQ(script.Text("FindHiddenEntity(nil)"), "false");

    EXPECT_EQ(AIDebugSwitches::shipFilter, -1);
    EXPECT_EQ(AIDebugSwitches::avoidZoneLayer, -1);
    ASSERT_TRUE(script.Run("SetShipDebugFilter(3) AvoidZoneDebugLayer(2)"));
    EXPECT_EQ(AIDebugSwitches::shipFilter, 3);
    EXPECT_EQ(AIDebugSwitches::avoidZoneLayer, 2);
}

TEST_F(EntityBindingsTest, RolesAreHandedOverByMessageOnceTheSceneRuns) {
    script.Add("Boat");
    GGame& game = script.game;
    const int32_t state = game.state;
    const int32_t before = MNetEntity::postedMessages.Count();
    ASSERT_TRUE(script.Run("SetPlayerControl(Boat)"));
    EXPECT_EQ(MNetEntity::postedMessages.Count(), before);
    game.state = GGame::kStateInGame;
    ASSERT_TRUE(script.Run("SetPlayerControl(Boat) EnterPlayerToRole(Boat, 4, 1)"));
    EXPECT_EQ(MNetEntity::postedMessages.Count(), before + 2);
    EXPECT_FALSE(script.Run("EnterPlayerToRole(nil, 4, 1)"));
    game.state = state;
}

TEST_F(EntityBindingsTest, BomberViewAnglesWaitForTheNextUpdate) {
    ASSERT_TRUE(script.Run("PlayerSetBomberView(0.5, -0.25)"));
    cBomberViewCamera camera;
    EXPECT_TRUE(cBomberViewCamera::HasPendingAngles());
    camera.Update();
    EXPECT_EQ(camera.yawOffset, 0.5f);
    EXPECT_EQ(camera.pitchOffset, -0.25f);
    EXPECT_FALSE(cBomberViewCamera::HasPendingAngles());
    camera.yawOffset = 0.0f;
    camera.Update();
    EXPECT_EQ(camera.yawOffset, 0.0f);
}

TEST_F(EntityBindingsTest, TheGameCameraLooksAtEntitiesAndPoints) {
    SGameEntity* boat = script.Add("Boat");
    ASSERT_TRUE(script.Run("GameCameraLookAtTarget(Boat)"));
    script.game.gameCamera = std::make_unique<MGameCamera>();
    const MGameCamera::sLookAt& look = script.game.gameCamera->LookAt();
    EXPECT_FALSE(look.requested);

    ASSERT_TRUE(script.Run("GameCameraLookAtTarget(Boat)"));
    EXPECT_TRUE(look.requested && look.atEntity);
    EXPECT_EQ(look.entityId, boat->Id());
    EXPECT_EQ(look.a, 2.0f);
    EXPECT_EQ(look.b, 99999.0f);
    EXPECT_EQ(look.d, 0.0f);

    ASSERT_TRUE(script.Run("GameCameraLookAtTarget({x = 1, y = 2, z = 3}, 5, 6)"));
    EXPECT_FALSE(look.atEntity);
    EXPECT_EQ(look.point.z, 3.0f);
    EXPECT_EQ(look.a, 5.0f);
    EXPECT_EQ(look.b, 6.0f);
    EXPECT_EQ(look.c, 0.0f);

    // Neither an entity nor a point: the camera keeps its request.
    for (const char* call :
         {"GameCameraLookAtTarget({x = 9, name = 'a'})", "GameCameraLookAtTarget(7)", "GameCameraLookAtTarget()"}) {
        ASSERT_TRUE(script.Run(call)) << call;
        EXPECT_EQ(look.point.x, 1.0f) << call;
    }
    script.game.gameCamera.reset();
}
