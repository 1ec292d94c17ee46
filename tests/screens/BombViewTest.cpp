// The bomb view: the chase camera of the dropped object (the torpedo's for a torpedo or nothing),
// which drives the view until the bomb-view input is released, but at least a quarter second.
#include "screens/hud/Bomb.h"

#include "camera/CameraEntity.h"
#include "core/SingletonRegistry.h"
#include "media/InputActionMap.h"
#include "screens/views/InGameView.h"
#include "units/PlayerUnit.h"
#include "units/cameras/BombCamera.h"
#include "units/cameras/TorpedoCamera.h"
#include "world/GameWorld.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class cDropped : public SGameEntity {
public:
    explicit cDropped(int32_t code) : SGameEntity(true, 0) { type = code; }
};

class BombViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.worldObjects = std::make_unique<WorldOperator>();
        g_InGameView = std::make_unique<GVInGame>();
        g_InGameView->selector = std::make_unique<GISelector>(*g_InGameView);
        g_InGameView->bomb = std::make_unique<GIBomb>();
    }
    void TearDown() override {
        g_InGameView.reset();
        SetPlayerUnit(nullptr);
        world.worldObjects.reset();
        DestroySingletons();
    }

    SEntity* Dropped(int32_t code) {
        auto* entity = new cDropped(code);
        entity->Insert(nullptr, world.worldObjects.get(), cMatrix4::Identity());
        return entity;
    }
    // The frame of the view's screens at a game time, with the bomb-view input held or not.
    void Frame(float gameTime, bool held) {
        world.gameTime = gameTime;
        cInputActionMap* input = GetInputManager();
        input->DefineAction(GIBomb::kHoldAction, {-1}, false);
        if (held)
            input->ForceActionValue(GIBomb::kHoldAction, 1.0f);
        else
            input->ResetAction(GIBomb::kHoldAction);
        g_InGameView->bomb->Update(0.05f);
    }

    GameWorld world;
};

} // namespace

TEST_F(BombViewTest, ATorpedoOrNothingGetsTheTorpedoCameraAndTheRestTheBombCamera) {
    const struct {
        int32_t code; // -1: nothing followed
        bool torpedo;
    } cases[] = {{-1, true}, {GIBomb::kTorpedoType, true}, {EntityType::kVehicle, false}};
    for (const auto& c : cases) {
        GIBomb bomb;
        bomb.Start(c.code < 0 ? nullptr : Dropped(c.code), nullptr);
        EXPECT_EQ(bomb.TorpedoCamera() != nullptr, c.torpedo) << c.code;
        EXPECT_EQ(bomb.BombCamera() != nullptr, !c.torpedo) << c.code;
        MCameraEntity* camera = c.torpedo ? static_cast<MCameraEntity*>(bomb.TorpedoCamera())
                                          : static_cast<MCameraEntity*>(bomb.BombCamera());
        EXPECT_EQ(world.CameraMover(), camera) << c.code;
        // A second start keeps the camera it has (and makes no other).
        bomb.Start(Dropped(EntityType::kVehicle), nullptr);
        EXPECT_EQ(bomb.TorpedoCamera() != nullptr, c.torpedo) << c.code;
        EXPECT_EQ(bomb.BombCamera() != nullptr, !c.torpedo) << c.code;
        EXPECT_EQ(c.torpedo ? static_cast<MCameraEntity*>(bomb.TorpedoCamera())
                            : static_cast<MCameraEntity*>(bomb.BombCamera()),
                  camera)
            << c.code;
        EXPECT_EQ(world.CameraMover(), camera) << c.code;
        bomb.Show();
        bomb.Hide();
        EXPECT_EQ(bomb.TorpedoCamera(), nullptr);
        EXPECT_EQ(bomb.BombCamera(), nullptr);
        world.SetCameraMover(nullptr);
    }
}

TEST_F(BombViewTest, TheViewLastsAQuarterSecondAndThenWhileTheInputIsHeld) {
    GVInGame& view = *g_InGameView;
    world.gameTime = 10.0f;
    view.SelectInterface(INTF_BOMBVIEW, Dropped(EntityType::kVehicle));
    ASSERT_TRUE(view.CarryOutPendingSwitch());
    ASSERT_TRUE(view.bomb->IsShown());
    EXPECT_NE(view.bomb->BombCamera(), nullptr);
    EXPECT_FLOAT_EQ(view.bomb->StartTime(), 10.0f);
    // Released at once: the view stays for its quarter second.
    Frame(10.2f, false);
    EXPECT_EQ(view.RequestedInterface(), INTF_BOMBVIEW);
    Frame(10.3f, true);
    EXPECT_EQ(view.RequestedInterface(), INTF_BOMBVIEW);
    // Released past it: the selection takes the view back.
    Frame(10.35f, false);
    EXPECT_NE(view.RequestedInterface(), INTF_BOMBVIEW);
}
