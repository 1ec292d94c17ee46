// The plane-spawn screen: which planes cannot be flown yet, the choice among a squadron's waiting
// planes, the launch through the home base, and the in-game view that shows the screen for a
// waiting plane and goes to the plane HUD by itself once the plane can be flown.
#include "screens/hud/PlaneSpawn.h"

#include "../../units/air/PlaneFixture.h"
#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "core/window/Win32Window.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "media/InputActionMap.h"
#include "media/InputDeviceManager.h"
#include "media/InputSetup.h"
#include "screens/ScreenTable.h"
#include "screens/Warnings.h"
#include "screens/views/InGameView.h"
#include "screens/views/InterfaceIds.h"
#include "support/FakeInputDevice.h"
#include "support/LayoutGui.h"
#include "support/ScriptedRenderer.h"
#include "units/PlayerUnit.h"
#include "units/Vehicle.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/PlaneSquadron.h"
#include "units/bases/AirBase.h"
#include "units/bases/Airfield.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A second unit for the selector to step to.
class cBoat : public MVehicle {
public:
    cBoat() { type = EntityType::kShip; }
};

class PlaneSpawnTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        inGame.Join(world);
        InstallEntityScriptCallbacks();
        cls.Attach(MakeClass(kFighterKeys));
        squadron.SetPlaneClass(cls.Get());
        field = std::make_unique<MAirfield>();
    }
    void TearDown() override {
        SetPlayerUnit(nullptr);
        g_InGameView.reset();
        planes.clear();
        field.reset();
        PlaneTest::TearDown();
    }
    // A fighter of the squadron in the state; one in the hangar sleeps.
    MPlane* AddPlane(int32_t state) {
        std::unique_ptr<MPlane> plane = CreatePlaneOfKind(VehicleKind::Fighter, 0);
        plane->AttachClass(cls.Get());
        plane->InitPlane();
        plane->SetStateRaw(state);
        plane->active = state != PlaneState::kInside;
        EXPECT_TRUE(squadron.AddPlane(plane.get(), static_cast<int32_t>(planes.size())));
        planes.push_back(std::move(plane));
        return planes.back().get();
    }

    GameWorld world;
    cRefPtr<MPlaneClass> cls;
    MPlaneSquadron squadron;
    std::unique_ptr<MAirfield> field;
    std::vector<std::unique_ptr<MPlane>> planes;
};

} // namespace

TEST_F(PlaneSpawnTest, APlaneInTheHangarOnTheDeckOrTheLiftCannotBeFlown) {
    const struct {
        int32_t state;
        bool flyable;
    } cases[] = {
        {PlaneState::kNone, false},    {PlaneState::kInside, false}, {PlaneState::kLocked, false},
        {PlaneState::kLifting, false}, {PlaneState::kRunway, true},  {PlaneState::kRunwayOnPath, true},
        {PlaneState::kWater, true},    {PlaneState::kFlying, true},
    };
    MPlane* plane = AddPlane(PlaneState::kFlying);
    for (const auto& c : cases) {
        plane->SetStateRaw(c.state);
        EXPECT_EQ(GIPlaneSpawn::CanBeFlown(plane), c.flyable) << c.state;
    }
    EXPECT_TRUE(GIPlaneSpawn::CanBeFlown(nullptr));
    EXPECT_TRUE(GIPlaneSpawn::CanBeFlown(field.get())) << "no plane: nothing to wait for";
}

TEST_F(PlaneSpawnTest, LeftAndRightChooseAmongTheWaitingPlanesAndEnterLaunchesTheChosenOne) {
    MPlane* first = AddPlane(PlaneState::kInside);
    AddPlane(PlaneState::kFlying);
    MPlane* third = AddPlane(PlaneState::kInside);
    MPlane* fourth = AddPlane(PlaneState::kInside);
    GIPlaneSpawn screen;
    screen.Create();
    screen.SetOfferedPlane(first);
    screen.Show();
    EXPECT_STREQ(screen.HintText().CStr(), "ingame.planespawn_choose");

    cInputActionMap* input = GetInputManager();
    for (const int32_t action : {GIPlaneSpawn::kNext, GIPlaneSpawn::kPrevious, GIPlaneSpawn::kLaunch})
        ASSERT_TRUE(input->DefineAction(action, {-1}, false));
    const auto press = [&](int32_t action) {
        input->Update(0.02f);
        if (action >= 0) input->InjectActionPress(action, 1.0f, cString());
        screen.Update(0.02f);
    };
    // The flying plane is passed over, and the choice goes round either way.
    press(GIPlaneSpawn::kNext);
    EXPECT_EQ(screen.OfferedPlane(), third);
    press(GIPlaneSpawn::kNext);
    EXPECT_EQ(screen.OfferedPlane(), fourth);
    press(GIPlaneSpawn::kNext);
    EXPECT_EQ(screen.OfferedPlane(), first);
    press(GIPlaneSpawn::kPrevious);
    EXPECT_EQ(screen.OfferedPlane(), fourth);
    press(GIPlaneSpawn::kPrevious);
    ASSERT_EQ(screen.OfferedPlane(), third);

    // Without a home base the plane stays in the hangar.
    press(GIPlaneSpawn::kLaunch);
    EXPECT_FALSE(third->active);
    EXPECT_TRUE(field->AirBasePart().LaunchedPlaneIds().empty());
    // The base brings the chosen plane out, not the first in the squadron.
    squadron.homeBaseId = field->Id();
    ASSERT_EQ(MAirBase::FromEntity(EntityFromGameId(squadron.homeBaseId)), &field->AirBasePart());
    press(GIPlaneSpawn::kLaunch);
    EXPECT_TRUE(third->active);
    EXPECT_FALSE(first->active);
    EXPECT_EQ(field->AirBasePart().LaunchedPlaneIds(), std::vector<int32_t>{third->Id()});
    EXPECT_STREQ(screen.HintText().CStr(), "ingame.planespawn_rolling");
    EXPECT_EQ(squadron.Leader(), third) << "the player flies the plane he chose";
    // Launched once: a second press takes nothing more out of the hangar, also while the plane
    // still stands at the hangar's door (awake, not yet on the runway).
    EXPECT_FALSE(screen.Launch());
    third->SetStateRaw(PlaneState::kInside);
    third->active = true;
    EXPECT_FALSE(screen.Launch());
    EXPECT_EQ(field->AirBasePart().LaunchedPlaneIds().size(), 1u);

    // The last waiting plane has no other to choose.
    third->SetStateRaw(PlaneState::kFlying);
    fourth->SetStateRaw(PlaneState::kFlying);
    screen.SetOfferedPlane(first);
    EXPECT_FALSE(screen.Choose(1));
    press(-1);
    EXPECT_STREQ(screen.HintText().CStr(), "ingame.planespawn_launch");
    screen.Hide();
}

TEST_F(PlaneSpawnTest, TheViewOffersAWaitingPlaneAndGoesToThePlaneHudOnceItCanBeFlown) {
    MPlane* leader = AddPlane(PlaneState::kInside);
    AddPlane(PlaneState::kInside);
    g_InGameView = std::make_unique<GVInGame>();
    GVInGame& view = *g_InGameView;
    view.Init();
    view.SelectInterface(INTF_SCENE3D, &squadron);
    view.Update(0.0f);
    ASSERT_EQ(view.ShownInterface(), INTF_PLANESPAWN);
    EXPECT_TRUE(view.planeSpawn->IsShown());
    EXPECT_EQ(view.planeSpawn->OfferedPlane(), leader);
    EXPECT_TRUE(view.warnings->IsWaitShown());
    // On the lift it is still on its way.
    leader->SetStateRaw(PlaneState::kLifting);
    view.Update(0.0f);
    EXPECT_EQ(view.ShownInterface(), INTF_PLANESPAWN);
    // On the runway the player takes it.
    leader->SetStateRaw(PlaneState::kRunway);
    view.Update(0.0f);
    EXPECT_EQ(view.ShownInterface(), INTF_PLANE);
    EXPECT_FALSE(view.planeSpawn->IsShown());
    EXPECT_EQ(view.planeSpawn->OfferedPlane(), nullptr);
    EXPECT_FALSE(view.warnings->IsWaitShown());
}

// The pad's Right is the plane choice and the selector's next unit at once: on the spawn screen with
// another plane to offer the press chooses only; the keyboard's next-unit key, bound to nothing of
// the screen, still changes the unit, and so does the pad's press once no other plane waits.
TEST_F(PlaneSpawnTest, APadPressChoosesAPlaneOrChangesTheUnitNeverBoth) {
    for (const char* name : {"inputs.lua", "keyboardsetup.lua", "controlpresets.lua", "controllerinputnames.lua"})
        folder.Write(std::string("Scripts/datatables/") + name,
                     ReadSourceFile(std::string("data/scripts/datatables/") + name));
    auto* devices = new cInputDeviceManager();
    auto* keyboard = new cFakeInputDevice(cInputDevice::kKeyboard);
    auto* pad = new cFakeInputDevice(cInputDevice::kController);
    devices->AddDevice(0, keyboard);
    devices->AddDevice(0, pad);
    for (const int32_t type : {0, 2})
        devices->SetRequest(type, 1);
    devices->assignAll = true;
    cInputSetup setup;
    setup.Load();
    cInputActionMap* input = GetInputManager();
    ASSERT_TRUE(input->IsActionDefined(GISelector::kNextUnit));

    world.worldObjects = std::make_unique<WorldOperator>();
    world.localPlayer = 0;
    world.players[0]->party = Party::kAllied;
    MPlane* first = AddPlane(PlaneState::kInside);
    MPlane* second = AddPlane(PlaneState::kInside);
    squadron.SetName("fighters");
    // On the world's entity list only (the list does not own them).
    world.worldObjects->Append(&squadron);
    squadron.active = true;
    squadron.party = Party::kAllied;
    cBoat boat;
    boat.SetName("boat");
    world.worldObjects->Append(&boat);
    boat.active = true;
    boat.party = Party::kAllied;
    // The view lets go of the units, and the list of them, however the test ends.
    struct cUnlist {
        WorldOperator& list;
        std::vector<SEntity*> entities;
        ~cUnlist() {
            SetPlayerUnit(nullptr);
            g_InGameView.reset();
            for (SEntity* entity : entities)
                list.Unlink(entity);
        }
    } unlist{*world.worldObjects, {&boat, &squadron}};

    g_InGameView = std::make_unique<GVInGame>();
    GVInGame& view = *g_InGameView;
    view.Init();
    for (const int32_t group : {1, 4})
        input->SetLayerLevel(group, 1);
    view.selector->SetSelectedUnit(&squadron);
    // One frame as the game runs it: the devices, the view, the screen pass (the spawn screen
    // before the selector).
    const auto frame = [&](std::map<int32_t, float> keys, std::map<int32_t, float> buttons) {
        keyboard->values = std::move(keys);
        pad->values = std::move(buttons);
        input->Update(0.02f);
        view.Update(0.02f);
        UpdateInterfaces(0.02f);
    };
    constexpr int32_t kPadRight = 5, kKeyN = 49;
    frame({}, {});
    ASSERT_EQ(view.ShownInterface(), INTF_PLANESPAWN);
    ASSERT_TRUE(view.selector->IsShown());
    ASSERT_EQ(view.selector->MainList().size(), 2u);
    ASSERT_EQ(view.planeSpawn->OfferedPlane(), first);

    frame({}, {{kPadRight, 1.0f}});
    EXPECT_TRUE(input->IsActionDown(GISelector::kNextUnit)) << "the press is the selector's input too";
    EXPECT_EQ(view.planeSpawn->OfferedPlane(), second);
    EXPECT_EQ(GetControlledEntity(), &squadron) << "the unit stays";
    frame({}, {});
    EXPECT_EQ(view.ShownInterface(), INTF_PLANESPAWN);

    // The keyboard's next-unit key is the selector's alone.
    frame({{kKeyN, 1.0f}}, {});
    EXPECT_EQ(GetControlledEntity(), &boat);
    EXPECT_EQ(view.planeSpawn->OfferedPlane(), second);
    frame({}, {});
    ASSERT_EQ(view.ShownEntity(), &boat);

    // With one waiting plane there is nothing to choose: the pad's press changes the unit.
    second->SetStateRaw(PlaneState::kFlying);
    view.selector->SetSelectedUnit(&squadron);
    frame({}, {});
    ASSERT_EQ(view.ShownInterface(), INTF_PLANESPAWN);
    ASSERT_EQ(view.planeSpawn->OfferedPlane(), first);
    frame({}, {{kPadRight, 1.0f}});
    EXPECT_EQ(view.planeSpawn->OfferedPlane(), first);
    EXPECT_EQ(GetControlledEntity(), &boat);
}

// Its layout holds the two lines it writes; without a plane to offer it says so and asks to wait.
TEST(PlaneSpawnLayoutTest, TheBoxNamesNoPlaneWhenThereIsNoneToOffer) {
    const cLayoutGui gui({"_Common", "GUI_planespawn"});
    GIPlaneSpawn screen;
    screen.Create();
    ASSERT_NE(screen.PlaneLine(), nullptr);
    ASSERT_NE(screen.HintLine(), nullptr);
    screen.Show();
    EXPECT_STREQ(screen.PlaneLine()->GetTextKey().CStr(), "ingame.planespawn_none");
    EXPECT_STREQ(screen.HintLine()->GetTextKey().CStr(), "ingame.wait");
    screen.Hide();
}
