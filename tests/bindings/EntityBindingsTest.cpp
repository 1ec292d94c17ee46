#include "ai/AIDebugSwitches.h"
#include "net/messages/MessageTypes.h"
#include "bindings/BindingGame.h"
#include "camera/FreeCamera.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "screens/views/InGameView.h"
#include "units/Formation.h"
#include "units/ground/LandConvoy.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/Vehicle.h"
#include "units/cameras/BomberViewCamera.h"
#include "units/naval/Submarine.h"
#include "units/UnitOrderType.h"
#include "units/naval/ShipGameUnit.h"
#include "units/net/NetEntity.h"
#include "world/entity/ScriptEntity.h"
#include "world/scene/SceneLoader.h"
#include "world/scene/SceneMarkers.h"

#include "environment/Environment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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

// A ship's model: a hull mesh lifted 1 m, and a plain mast node 8 m up holding a yard turned a
// quarter round 10 m forward and a mesh object without a mesh. The model root stands where the
// ship does in the world, which the model's box does not show.
TEST_F(EntityBindingsTest, TheBoundingBoxHoldsEveryMeshOfTheModelInTheModelsFrame) {
    auto* ship = script.Adopt(new MShip(), "Ship", EntityType::kShip, {});
    script.Add("Plain");
    cRefPtr<c3dNode> model(new c3dNode(cString("ship")));
    cMatrix4 placed;
    placed.SetTranslation({500.0f, 0.0f, -300.0f});
    model->SetLocalMatrix(placed);
    cRefPtr<cMesh> mesh;
    mesh.Attach(new cMesh);
    const auto part = [&](const char* name, c3dNode* parent, const cMatrix4& local, const cBoundingBox& box) {
        auto* object = new c3dObject(cString(name));
        object->SetMesh(0, mesh.Get());
        object->SetBoundingBox(box);
        object->SetLocalMatrix(local);
        parent->AddChild(object);
    };
    cMatrix4 lifted;
    lifted.SetTranslation({0.0f, 1.0f, 0.0f});
    part("hull", model.Get(), lifted, {{-5.0f, -2.0f, -50.0f}, {5.0f, 8.0f, 50.0f}});
    auto* holder = new c3dNode(cString("mast"));
    cMatrix4 mastStep;
    mastStep.SetTranslation({0.0f, 8.0f, 0.0f});
    holder->SetLocalMatrix(mastStep);
    model->AddChild(holder);
    cMatrix4 yard;
    MatrixRotationY(yard, 3.1415927f / 2.0f);
    yard.SetTranslation({0.0f, 0.0f, 10.0f});
    part("yard", holder, yard, {{-8.0f, 0.0f, -1.0f}, {8.0f, 20.0f, 1.0f}});
    auto* empty = new c3dObject(cString("empty"));
    empty->SetBoundingBox({{-900.0f, -900.0f, -900.0f}, {900.0f, 900.0f, 900.0f}});
    holder->AddChild(empty);
    ship->modelRoot = model.Get();

    const std::string box = "(function() local lo, hi = GetBounding(Ship) "
                            "return string.format('%g %g %g / %g %g %g', lo.x, lo.y, lo.z, hi.x, hi.y, hi.z) end)()";
    // The yard turned across the ship: 8 m either side along the keel from 10 m forward, 1 m across.
    EXPECT_EQ(script.Text(box), "-5 -1 -50 / 5 28 50");
    EXPECT_EQ(script.Text("select('#', GetBounding(Plain))"), "0");
    // A model of no mesh, and no model.
    cRefPtr<c3dNode> bare(new c3dNode(cString("bare")));
    ship->modelRoot = bare.Get();
    EXPECT_EQ(script.Text("select('#', GetBounding(Ship))"), "0");
    ship->modelRoot = nullptr;
    EXPECT_EQ(script.Text("select('#', GetBounding(Ship))"), "0");
}

TEST_F(EntityBindingsTest, AMissionScriptFindsPlacesTimesThinksAndSaves) {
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
        game.world.session.SetMode(c.mode);
        boat->ownerSlot = c.ownerSlot;
        game.world.ownPlayers[0].computer = c.localComputer;
        game.world.ownPlayers[3].computer = c.slotComputer;
        EXPECT_EQ(script.Text("IsPlayerControlled(Boat)"), c.expected) << c.mode << " " << c.ownerSlot;
    }
    EXPECT_EQ(script.Text("IsPlayerControlled(Buoy)"), "false");
    game.world.session.SetMode(MMultiPlayer::kModeNone);
}

// During a session a unit is placed and turned through MT_ENTITY_RELOCATE, which it takes here
// at once (and a host then tells its observers); outside one it is placed directly. Either way a
// heading reads back from GetRotation as it was given, and a turn faces the point level.
TEST_F(EntityBindingsTest, UnitsArePlacedAndTurnedByMessageInASessionAndDirectlyOutsideOne) {
    script.Adopt(new MShip(), "Boat", EntityType::kShip, {});
    GGame& game = script.game;
    for (const int32_t mode : {MMultiPlayer::kModeNone, MMultiPlayer::kModeHost}) {
        game.world.session.SetMode(mode);
        const int32_t before = MNetEntity::postedMessages.Count();
        ASSERT_TRUE(script.Run("PutTo(Boat, {x = 30, y = 0, z = -40}, 90)"));
        EXPECT_EQ(script.Text("GetPosition(Boat).x .. ',' .. GetPosition(Boat).z"), "30,-40") << mode;
        EXPECT_EQ(script.Text("math.floor(GetRotation(Boat).y + 0.5)"), "90") << mode;
        ASSERT_TRUE(script.Run("PutFormationTo(Boat, {x = 0, y = 0, z = 0}, 2, 180)"));
        EXPECT_EQ(script.Text("math.floor(GetRotation(Boat).y + 0.5)"), "180") << mode;
        // A point to the west and above: the boat faces west and stays level.
        ASSERT_TRUE(script.Run("EntityTurnToPosition(Boat, {x = -100, y = 50, z = 0})"));
        EXPECT_EQ(script.Text("math.floor(GetRotation(Boat).y + 0.5) .. ',' .. math.floor(GetRotation(Boat).x + 0.5)"),
                  "270,0")
            << mode;
        EXPECT_EQ(MNetEntity::postedMessages.Count() - before, mode == MMultiPlayer::kModeNone ? 0 : 3) << mode;
    }
    game.world.session.SetMode(MMultiPlayer::kModeNone);
}

// A networked unit changes sides by message to every machine (taken here at once), the other
// value of the pair kept; a plain entity here alone. SetParty answers its argument either way.
TEST_F(EntityBindingsTest, SidesOfNetworkedUnitsChangeByMessageAndOfOtherEntitiesDirectly) {
    MShip* boat = script.Adopt(new MShip(), "Boat", EntityType::kShip, {});
    SGameEntity* buoy = script.Add("Buoy");
    boat->SetPartyAndRace(0, 2, nullptr);
    const int32_t before = MNetEntity::postedMessages.Count();
    EXPECT_EQ(script.Text("SetParty(Boat, 1)"), "1");
    EXPECT_EQ(MNetEntity::lastPostedType.load(), MT_VEHICLE_SET_PARTY);
    EXPECT_EQ(MNetEntity::lastPostedFlags.load(), 7);
    ASSERT_TRUE(script.Run("SetRace(Boat, 5)"));
    EXPECT_EQ(MNetEntity::lastPostedType.load(), MT_VEHICLE_SET_RACE);
    EXPECT_EQ(boat->party, 1);
    EXPECT_EQ(boat->race, 5);
    EXPECT_EQ(script.Text("SetPartyID(tonumber(Boat.ID), 0)"), "0");
    EXPECT_EQ(boat->party, 0);
    EXPECT_EQ(boat->race, 5);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), before + 3);
    ASSERT_TRUE(script.Run("SetRace(Buoy, 3) SetParty(Buoy, 1)"));
    EXPECT_EQ(buoy->race, 3);
    EXPECT_EQ(buoy->party, 1);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), before + 3);
    // An id that names nothing changes nothing and still answers the party.
    EXPECT_EQ(script.Text("SetPartyID(4095, 2)"), "2");
}

// A path's points come out in the world as its entity stands: here 100 east and 50 north, turned
// a quarter left (its right side points north), so a point 10 to its right lies 10 north of it.
TEST_F(EntityBindingsTest, PathPointsComeOutInTheWorldAsThePathsEntityStands) {
    auto* route = script.Adopt(new GamePath(), "Route", 71, {});
    cMatrix4 pose;
    MatrixRotationY(pose, -3.1415927f / 2.0f);
    pose.SetTranslation({100.0f, 0.0f, 50.0f});
    route->SetLocalMatrix(pose);
    route->path.AddPoint({0.0f, 0.0f, 0.0f});
    route->path.AddPoint({10.0f, 0.0f, 0.0f});
    route->path.AddPoint({0.0f, 5.0f, 20.0f});
    ASSERT_TRUE(script.Run("Points = FillPathPoints(Route)"));
    EXPECT_EQ(script.Text("#Points"), "3");
    const char* expected[] = {"100 0 50", "100 0 60", "80 5 50"};
    for (int32_t i = 0; i < 3; ++i) {
        const std::string p = "Points[" + std::to_string(i + 1) + "]";
        EXPECT_EQ(script.Text("math.floor(" + p + ".x + 0.5) .. ' ' .. math.floor(" + p + ".y + 0.5) .. ' ' .. math.floor(" +
                              p + ".z + 0.5)"),
                  expected[i])
            << i;
    }
    // Anything that carries no path gives an empty list.
    script.Add("Buoy");
    EXPECT_EQ(script.Text("#FillPathPoints(Buoy)"), "0");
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

    // A squadron hands its first plane to the player as well.
    auto* squadron = script.Adopt(new MPlaneSquadron(), "Wing", MPlaneSquadron::kTypeCode, {});
    MPlane* lead = script.Adopt(new MPlane(), "Lead", EntityType::kPlane, {});
    MPlane* second = script.Adopt(new MPlane(), "Second", EntityType::kPlane, {});
    squadron->SetPlane(0, lead);
    squadron->SetPlane(1, second);
    ASSERT_TRUE(script.Run("SetPlayerControl(Wing)"));
    EXPECT_TRUE(lead->IsPlayerControllable());
    EXPECT_FALSE(second->IsPlayerControllable());
    game.state = state;
}

TEST_F(EntityBindingsTest, DeadMeatByKindSpinsPlanesAndSinksOnlySpentShips) {
    MPlane* plane = script.Adopt(new MPlane(), "Plane", EntityType::kPlane, {});
    MShip* afloat = script.Adopt(new MShip(), "Afloat", EntityType::kShip, {});
    MShip* spent = script.Adopt(new MShip(), "Spent", EntityType::kShip, {});
    SGameEntity* buoy = script.Add("Buoy");
    spent->hitPoints = 0.0f;
    ASSERT_TRUE(script.Run("SetDeadMeat(Plane) SetDeadMeat(Afloat) SetDeadMeat(Spent) SetDeadMeat(Buoy)"));
    EXPECT_TRUE(plane->IsSpinning());
    EXPECT_FALSE(plane->deadMeat);
    EXPECT_FALSE(afloat->deadMeat);
    EXPECT_TRUE(spent->deadMeat);
    EXPECT_TRUE(buoy->deadMeat);
    // A spinning plane keeps its side; both sides come up.
    const int32_t side = plane->SpinDirection();
    for (int32_t i = 0; i < 20; ++i) {
        ASSERT_TRUE(script.Run("SetDeadMeat(Plane)"));
        EXPECT_EQ(plane->SpinDirection(), side);
    }
    bool left = false, right = false;
    for (int32_t i = 0; i < 200 && !(left && right); ++i) {
        MPlane fresh;
        fresh.ApplyFailure("spinning");
        left = left || fresh.SpinDirection() == -1;
        right = right || fresh.SpinDirection() == 1;
    }
    EXPECT_TRUE(left && right);
    MPlane other;
    other.ApplyFailure("burning");
    EXPECT_FALSE(other.IsSpinning());
}

TEST_F(EntityBindingsTest, BomberViewAnglesWaitForTheNextUpdate) {
    ASSERT_TRUE(script.Run("PlayerSetBomberView(0.5, -0.25)"));
    MBomberViewCamera camera;
    EXPECT_TRUE(MBomberViewCamera::HasPendingAngles());
    camera.UpdateFrame(0.0f);
    EXPECT_EQ(camera.yaw, 0.5f);
    EXPECT_EQ(camera.pitch, -0.25f);
    EXPECT_FALSE(MBomberViewCamera::HasPendingAngles());
    camera.yaw = 0.0f;
    camera.UpdateFrame(0.0f);
    EXPECT_EQ(camera.yaw, 0.0f);
}

TEST_F(EntityBindingsTest, TheGameCameraLooksAtEntitiesAndPoints) {
    SGameEntity* boat = script.Add("Boat");
    ASSERT_TRUE(script.Run("GameCameraLookAtTarget(Boat)"));
    script.game.world.gameCamera = std::make_unique<MGameCamera>();
    const MGameCamera::sLookAt& look = script.game.world.gameCamera->LookAt();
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
    script.game.world.gameCamera.reset();
}

TEST_F(EntityBindingsTest, TheFreeCameraIsPlacedInDegreesOnlyWhileTheViewHasOne) {
    ASSERT_TRUE(script.Run("FreeCameraSetPos(1, 2, 3, 90, 0)"));
    g_InGameView = std::make_unique<GVInGame>();
    ASSERT_TRUE(script.Run("FreeCameraSetPos(1, 2, 3, 90, 0)"));
    g_InGameView->freeCameraController = std::make_unique<FreeCamera>();
    ASSERT_TRUE(script.Run("FreeCameraSetPos(10, 20, 30, 90, 0)"));
    const cMatrix4& frame = g_InGameView->freeCameraController->Frame();
    EXPECT_EQ(frame.Translation().y, 20.0f);
    // A heading of 90 degrees turns the forward axis from +z to +x.
    EXPECT_NEAR(frame.Axis(2).x, 1.0f, 1e-6f);
    EXPECT_NEAR(frame.Axis(2).z, 0.0f, 1e-6f);
    ASSERT_TRUE(script.Run("FreeCameraSetPos(0, 0, 0, 0, 90)"));
    // Looking straight down: a positive vertical angle lowers the forward axis.
    EXPECT_NEAR(g_InGameView->freeCameraController->Frame().Axis(2).y, -1.0f, 1e-6f);
    g_InGameView.reset();
}

TEST_F(EntityBindingsTest, TheViewsCameraIsTheFreeCameraFromTheScenesStartFrameOnAndScriptsMoveIt) {
    cMatrix4 start;
    start.SetTranslation(cVector3{6, 64, -42});
    FreeCamera::SetStartFrame(start);
    g_InGameView = std::make_unique<GVInGame>();
    g_InGameView->Init();
    cMatrix4 matrix;
    cVector3 position;
    g_InGameView->GetCamera(matrix, position);
    EXPECT_EQ(position, (cVector3{6, 64, -42}));
    ASSERT_TRUE(script.Run("FreeCameraSetPos(1, 2, 3, 90, 0)"));
    g_InGameView->GetCamera(matrix, position);
    EXPECT_EQ(position, (cVector3{1, 2, 3}));
    EXPECT_NEAR(matrix.Axis(2).x, 1.0f, 1e-6f);
    g_InGameView.reset();
    // The next scene starts where its own file says, or at the origin.
    FreeCamera::ClearStartFrame();
    EXPECT_FALSE(FreeCamera::HasStartFrame());
    g_InGameView = std::make_unique<GVInGame>();
    g_InGameView->Init();
    g_InGameView->GetCamera(matrix, position);
    EXPECT_EQ(position, (cVector3{}));
    g_InGameView.reset();
}

TEST_F(EntityBindingsTest, KillTakesASquadronsPlanesAndAConvoysMembersWithTheReasonAsked) {
    struct sCase {
        const char* second;
        int32_t reason;
    } cases[] = {{"", KillReason::kHarm},
                 {", false", KillReason::kHarm},
                 {", nil", KillReason::kHarm},
                 {", true", KillReason::kSoft}};
    int32_t round = 0;
    for (const sCase& c : cases) {
        const std::string n = std::to_string(round++);
        auto* squadron = script.Adopt(new MPlaneSquadron(), ("Squadron" + n).c_str(), MPlaneSquadron::kTypeCode, {});
        auto* convoy = script.Adopt(new MLandConvoy(), ("Convoy" + n).c_str(), MLandConvoy::kTypeCode, {});
        std::vector<MVehicle*> planes, trucks;
        for (int32_t i = 0; i < 3; ++i) {
            planes.push_back(
                script.Adopt(new MVehicle(), ("Plane" + n + "_" + std::to_string(i)).c_str(), EntityType::kPlane, {}));
            squadron->SetPlane(i, planes.back());
            trucks.push_back(script.Adopt(new MVehicle(), ("Truck" + n + "_" + std::to_string(i)).c_str(),
                                          EntityType::kVehicle, {}));
            convoy->AddMember(trucks.back());
        }
        ASSERT_TRUE(script.Run("Kill(Squadron" + n + c.second + ") Kill(Convoy" + n + c.second + ")"))
            << script.lastError;
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(planes[i]->removalPending && trucks[i]->removalPending) << c.second;
            EXPECT_EQ(planes[i]->killReason, c.reason) << c.second;
            EXPECT_EQ(trucks[i]->killReason, c.reason) << c.second;
            EXPECT_EQ(convoy->Member(i), nullptr);
        }
        // The squadron and the convoy themselves stay; the convoy keeps its emptied places.
        EXPECT_FALSE(squadron->removalPending || convoy->removalPending);
        EXPECT_EQ(convoy->MemberCount(), 3);
        EXPECT_EQ(squadron->Plane(0), planes[0]);
    }
}

TEST_F(EntityBindingsTest, TurboAndVisibilityReachASquadronsPlanesUpToItsFirstEmptyPlace) {
    auto* squadron = script.Adopt(new MPlaneSquadron(), "Wing", MPlaneSquadron::kTypeCode, {});
    MVehicle* lead = script.Adopt(new MVehicle(), "Lead", EntityType::kPlane, {});
    MVehicle* late = script.Adopt(new MVehicle(), "Late", EntityType::kPlane, {});
    squadron->SetPlane(0, lead);
    squadron->SetPlane(2, late);
    ASSERT_TRUE(script.Run("SetCheatTurbo(Wing, 4) SetVisibility(Wing, false)"));
    EXPECT_EQ(lead->turboFactor, 4.0f);
    EXPECT_FALSE(lead->IsVisible());
    EXPECT_EQ(late->turboFactor, 1.0f);
    EXPECT_TRUE(late->IsVisible());
    EXPECT_EQ(squadron->turboFactor, 1.0f);
}

TEST_F(EntityBindingsTest, FormationsAnswerTheirMembersLayOutTheirShapesAndAskToLeaveByMessage) {
    GetShipGlobals()->formationShipDist = 100.0f;
    MShip* lead = script.Adopt(new MShip(), "Lead", EntityType::kShip, {});
    MShip* port = script.Adopt(new MShip(), "Port", EntityType::kShip, {});
    MShip* starboard = script.Adopt(new MShip(), "Starboard", EntityType::kShip, {});
    MShip* alone = script.Adopt(new MShip(), "Alone", EntityType::kShip, {});
    MFormation* formation = MFormation::Create(lead);
    formation->AddUnit(port);
    formation->AddUnit(starboard);
    formation->AddUnit(port);
    ASSERT_EQ(formation->Count(), 3);

    struct sQuery {
        const char* expression;
        const char* expected;
    } queries[] = {
        {"IsInFormation(Port)", "true"},         {"IsInFormation(Alone)", "false"},
        {"IsFormationLeader(Lead)", "true"},     {"IsFormationLeader(Port)", "false"},
        {"IsFormationFollower(Port)", "true"},   {"IsFormationFollower(Lead)", "false"},
        {"IsFormationFollower(Alone)", "false"}, {"GetFormationLeader(Starboard) == Lead", "true"},
        {"GetFormationLeader(Alone)", "nil"},    {"GetFormationShape(Port)", "0"},
        {"GetFormationShape(Alone)", "-1"},
    };
    for (const sQuery& q : queries)
        EXPECT_EQ(script.Text(q.expression), q.expected) << q.expression;

    // Shape 1 spreads the followers sideways, shape 2 fore and aft at 1.5 times the distance;
    // other shapes change and send nothing.
    const int32_t updates = MNetEntity::sentUpdates.Count();
    ASSERT_TRUE(script.Run("SetFormationShape(Lead, 1)"));
    EXPECT_EQ(formation->Slot(1).x[0], 100.0f);
    EXPECT_EQ(formation->Slot(2).x[0], -100.0f);
    EXPECT_EQ(formation->Slot(0).x[0], 0.0f);
    // The stations as scripts read them: each slot's offsets turned round, slot by slot from 1.
    EXPECT_EQ(script.Text("#GetFormationPositions(Lead)"), "3");
    EXPECT_EQ(script.Text("GetFormationPositions(Lead)[2].x .. ' ' .. GetFormationPositions(Lead)[3].x"), "-100 100");
    EXPECT_EQ(script.Text("GetFormationPositions(Lead)[2].z == 0"), "true");
    EXPECT_EQ(script.Text("#GetFormationPositions(Alone)"), "0");
    ASSERT_TRUE(script.Run("SetFormationShape(Lead, 7) SetFormationShape(Alone, 1)"));
    EXPECT_EQ(formation->Slot(1).x[0], 100.0f);
    EXPECT_EQ(MNetEntity::sentUpdates.Count(), updates + 1);
    EXPECT_EQ(script.Text("GetFormationShape(Lead)"), "0");

    // A follower is placed by its leader only: a point of its own is ignored. A placed leader
    // calls its followers to their stations beside it, so the formation is in position.
    EXPECT_EQ(script.Text("IsInPosition(Port, 5)"), "false");
    ASSERT_TRUE(script.Run("PutTo(Port, {x = 900, y = 0, z = 0})"));
    EXPECT_EQ(script.Text("GetPosition(Port).x"), "0");
    ASSERT_TRUE(script.Run("PutTo(Lead, {x = 0, y = 0, z = 400})"));
    EXPECT_EQ(script.Text("GetPosition(Port).z"), "400");
    EXPECT_EQ(script.Text("math.abs(GetPosition(Port).x - GetPosition(Starboard).x)"), "200");
    EXPECT_EQ(script.Text("IsInPosition(Alone, 5)"), "false");
    // The new layout's stations lie fore and aft (the check's lateral side, the mirror of the
    // navigator's, does not come into it): its followers are called to them at once.
    ASSERT_TRUE(script.Run("PutFormationTo(Lead, {x = 0, y = 0, z = 0}, 2)"));
    EXPECT_EQ(formation->Slot(1).z[0], 150.0f);
    EXPECT_EQ(formation->Slot(2).z[0], -150.0f);
    EXPECT_EQ(script.Text("GetFormationPositions(Lead)[2].z .. ' ' .. GetFormationPositions(Lead)[3].z"), "-150 150");
    EXPECT_EQ(script.Text("math.abs(GetPosition(Port).z - GetPosition(Starboard).z)"), "300");
    EXPECT_EQ(script.Text("IsInPosition(Lead, 5)"), "true");

    // Joining asks through a message, which the unit's network part applies: a ship that takes
    // "follow" on the leader joins behind the others; following itself asks nothing.
    GetShipGlobals()->formation.formationMaxCount = 8.0f;
    const int32_t joins = MNetEntity::postedMessages.Count();
    ASSERT_TRUE(script.Run("JoinFormation(Alone, Lead) JoinFormation(Alone, Alone)"));
    EXPECT_EQ(MNetEntity::postedMessages.Count(), joins + 1);
    EXPECT_EQ(alone->formation, formation);
    EXPECT_EQ(formation->Count(), 4);

    // Leaving asks through a message too: a leaving leader hands the lead, and its orders, to the
    // member furthest astern; a unit outside a formation asks nothing.
    ASSERT_TRUE(lead->gameUnit && starboard->gameUnit);
    ASSERT_TRUE(lead->gameUnit->AddOrder(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 0.0f, 5000.0f})));
    const int32_t posted = MNetEntity::postedMessages.Count();
    ASSERT_TRUE(script.Run("LeaveFormation(Lead) LeaveFormation(Lead)"));
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted + 1);
    EXPECT_EQ(lead->formation, nullptr);
    EXPECT_EQ(formation->Leader(), starboard);
    EXPECT_EQ(formation->Count(), 3);
    EXPECT_EQ(starboard->gameUnit->orders[0].type, &g_orderKinds.moveto);
    EXPECT_EQ(starboard->gameUnit->orders[0].target.GetPoint().z, 5000.0f);
    // A follower that leaves hands nothing on: the leader's orders stay its own.
    ASSERT_TRUE(port->gameUnit);
    port->gameUnit->ClearAllOrders();
    port->gameUnit->AddOrder(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 0.0f, -700.0f}));
    MNetEntity::LeaveFormationNow(port, nullptr);
    EXPECT_EQ(formation->Leader(), starboard);
    EXPECT_EQ(starboard->gameUnit->orders[0].target.GetPoint().z, 5000.0f);
    formation->AddUnit(port);
    ASSERT_EQ(formation->Count(), 3);
    // Disbanding asks once per member, the leader last; the last one takes the formation with it.
    ASSERT_TRUE(script.Run("DisbandFormation(Port)"));
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted + 4);
    EXPECT_EQ(port->formation, nullptr);
    EXPECT_EQ(starboard->formation, nullptr);
    EXPECT_EQ(alone->formation, nullptr);
}

TEST_F(EntityBindingsTest, OnlyShipsOfOnePartyFollowEachOtherIntoAFormationAndNoSubmarine) {
    GetShipGlobals()->formation.formationMaxCount = 3.0f;
    MShip* lead = script.Adopt(new MShip(), "Lead", EntityType::kShip, {});
    MShip* wing = script.Adopt(new MShip(), "Wing", EntityType::kShip, {0.0f, 0.0f, -100.0f});
    MShip* third = script.Adopt(new MShip(), "Third", EntityType::kShip, {0.0f, 0.0f, -200.0f});
    MShip* fourth = script.Adopt(new MShip(), "Fourth", EntityType::kShip, {0.0f, 0.0f, -300.0f});
    MShip* enemy = script.Adopt(new MShip(), "Enemy", EntityType::kShip, {100.0f, 0.0f, 0.0f});
    enemy->party = 1;
    auto* sub = script.Adopt(new MSubmarine(), "Sub", MSubmarine::kTypeCode, {-100.0f, 0.0f, 0.0f});
    ASSERT_TRUE(script.Run("JoinFormation(Sub, Lead) JoinFormation(Wing, Sub) JoinFormation(Enemy, Lead)"));
    EXPECT_EQ(sub->formation, nullptr);
    EXPECT_EQ(lead->formation, nullptr);
    EXPECT_EQ(enemy->formation, nullptr);

    ASSERT_TRUE(script.Run("JoinFormation(Wing, Lead) JoinFormation(Third, Lead)"));
    ASSERT_NE(lead->formation, nullptr);
    EXPECT_EQ(lead->formation->Leader(), lead);
    EXPECT_EQ(wing->formation, lead->formation);
    EXPECT_EQ(third->formation, lead->formation);
    // A fourth ship would pass the tuning's limit of three.
    ASSERT_TRUE(script.Run("JoinFormation(Fourth, Lead)"));
    EXPECT_EQ(fourth->formation, nullptr);
    EXPECT_EQ(lead->formation->Count(), 3);
    // A leader that joins another ship brings its followers along.
    GetShipGlobals()->formation.formationMaxCount = 8.0f;
    ASSERT_TRUE(script.Run("JoinFormation(Lead, Fourth)"));
    ASSERT_NE(fourth->formation, nullptr);
    EXPECT_EQ(fourth->formation->Leader(), fourth);
    EXPECT_EQ(fourth->formation->Count(), 4);
    EXPECT_EQ(wing->formation, fourth->formation);
    EXPECT_EQ(third->formation, fourth->formation);
    ASSERT_TRUE(script.Run("DisbandFormation(Fourth)"));
    EXPECT_EQ(fourth->formation, nullptr);
}

TEST(Formation, ShapeTablesAndLayoutEdgeCases) {
    float x = 0.0f, z = 0.0f;
    MFormation::ShapeEntry(3, 24, x, z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(z, -14.0f);
    MFormation::ShapeEntry(1, 3, x, z);
    EXPECT_EQ(x, 2.0f);
    MFormation::ShapeEntry(4, 1, x, z);
    EXPECT_EQ(x, 0.0f);
    MFormation::ShapeEntry(2, 0, x, z);
    EXPECT_EQ(z, 0.0f);
}

// KillBullets takes bullets, bombs and torpedoes out of the scene, KillStationaries the
// stationary units; both leave everything else.
TEST_F(EntityBindingsTest, KillBulletsAndKillStationariesRemoveOnlyTheirKinds) {
    const struct {
        const char* name;
        int32_t type;
        bool byBullets;
        bool byStationaries;
    } kinds[] = {{"Shell", 41, true, false},  {"Bomb", 42, true, false},  {"Torpedo", 43, true, false},
                 {"Mine", 44, false, false},  {"Gun", 54, false, true},   {"Buoy", EntityType::kGameEntity, false, false}};
    std::vector<SGameEntity*> entities;
    for (const auto& kind : kinds)
        entities.push_back(script.Add(kind.name, kind.type));
    ASSERT_TRUE(script.Run("KillBullets()"));
    for (size_t i = 0; i < entities.size(); ++i)
        EXPECT_EQ(entities[i]->removalPending, kinds[i].byBullets) << kinds[i].name;
    ASSERT_TRUE(script.Run("KillStationaries()"));
    for (size_t i = 0; i < entities.size(); ++i)
        EXPECT_EQ(entities[i]->removalPending, kinds[i].byBullets || kinds[i].byStationaries) << kinds[i].name;
}

// Scripts count a ship's torpedoes with "TorpedoStock" in any case: a number, the reserve and the
// loaded tubes together, -1 for an unlimited reserve.
TEST_F(EntityBindingsTest, AShipAnswersItsTorpedoStockAsANumber) {
    MShip* boat = script.Adopt(new MShip(), "Boat", EntityType::kShip, {});
    boat->torpedoStock = 7;
    EXPECT_EQ(script.Text("GetProperty(Boat, 'torpedostock') + 1"), "8");
    boat->torpedoStock = -1;
    EXPECT_EQ(script.Text("GetProperty(Boat, 'TorpedoStock')"), "-1");
    EXPECT_EQ(script.Text("select('#', GetProperty(Boat, 'TorpedoStocks'))"), "0");
}
