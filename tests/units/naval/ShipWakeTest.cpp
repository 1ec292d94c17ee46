// What the ship's propulsion shows on the water: the wash each propeller drags, the bow and stern
// waves where the class's wave points cross the surface, and the wash behind the stern.
#include "ShipFixture.h"

#include "app/Game.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectManager.h"
#include "environment/WaterEnvironment.h"
#include "scene/3dNode.h"
#include "support/QuietEffectDef.h"
#include "units/net/NetEntity.h"

#include <cmath>

namespace {

class ShipWakeTest : public ShipFixture {
protected:
    void SetUp() override {
        ShipFixture::SetUp();
        game = std::make_unique<GGame>(cString(""));
        game->world.waterEnvironment.Attach(new cWaterEnvironment());
        def.Attach(NewQuietEffectDef());
        MDestroyer& c = *shipClass.Get();
        c.rotorSpd = 10.0f;
        c.washEffect = def;
        // The bow wave's line runs from above the water at the stem to below it.
        c.wavePoints = {cVector3{0.0f, 2.0f, 50.0f}, cVector3{0.0f, -2.0f, 45.0f}};
        c.sternWavePoints = {cVector3{0.0f, 1.0f, -50.0f}, cVector3{0.0f, -3.0f, -48.0f}};
        c.washPoints = {cVector3{-2.0f, -3.0f, -48.0f}, cVector3{2.0f, -3.0f, -48.0f}};
        model.Attach(new c3dNode(cString("ship")));
        for (float x : {-2.0f, 2.0f}) {
            auto* node = new c3dNode(cString(x < 0.0f ? "csavar_1" : "csavar_2"));
            cMatrix4 at;
            at.SetTranslation({x, -3.0f, -48.0f});
            node->SetLocalMatrix(at);
            model->AddChild(node);
        }
    }
    void TearDown() override {
        ship.reset();
        model.Reset();
        def.Reset();
        game.reset();
        ShipFixture::TearDown();
    }
    MDestroyerShip& LaunchAt(float height) {
        Launch({0.0f, height, 0.0f});
        ship->modelRoot = model.Get();
        ship->FindPropellerNodes();
        ship->bowWave.Attach(CreateEffect(def.Get(), cMatrix4{}));
        ship->sternWave.Attach(CreateEffect(def.Get(), cMatrix4{}));
        for (auto& wash : ship->washEffects)
            wash.Attach(CreateEffect(def.Get(), cMatrix4{}));
        return *ship;
    }
    void Frames(float seconds, float dt = 0.05f) {
        for (int32_t i = 0; i < static_cast<int32_t>(seconds / dt + 0.5f); ++i)
            ship->AnimatePropulsion(dt);
    }

    std::unique_ptr<GGame> game;
    cRefPtr<cEffectDef> def;
    cRefPtr<c3dNode> model;
};

} // namespace

TEST_F(ShipWakeTest, APropellerStartingToTurnDragsOneWashAndLetsItGoWhenItStops) {
    LaunchAt(0.0f);
    ship->helm.thrust = 1.0f;
    Frames(1.0f);
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(ship->extraEffects[i]) << i;
        EXPECT_EQ(ship->extraEffects[i]->AttachedNode(), ship->propellerNodes[i]);
    }
    EXPECT_FALSE(ship->extraEffects[2]);
    cEffect* first = ship->extraEffects[0].Get();
    Frames(1.0f);
    // Still turning: the same wash, not a second one.
    EXPECT_EQ(ship->extraEffects[0].Get(), first);
    ship->helm.thrust = 0.0f;
    Frames(3.0f);
    EXPECT_FALSE(ship->extraEffects[0]);
    EXPECT_FALSE(ship->extraEffects[1]);
}

TEST_F(ShipWakeTest, TheBowWaveSitsWhereItsLineCrossesTheWaterAndStopsOnceOutOfIt) {
    LaunchAt(0.0f);
    ship->hull->SetForwardSpeed(6.0f);
    ship->helm.toTurn = 0.5f;
    Frames(0.05f);
    cEffect& bow = *ship->bowWave;
    EXPECT_FALSE(bow.stopped);
    // Half way from 2 m above to 2 m below, 50 m to 45 m ahead.
    EXPECT_NEAR(bow.WorldMatrix().Translation().z, 47.5f, 1e-3f);
    EXPECT_NEAR(bow.WorldMatrix().Translation().y, 0.0f, 1e-3f);
    EXPECT_NEAR(bow.strength, 6.0f, 0.1f);
    EXPECT_FLOAT_EQ(bow.steer, 0.5f);
    EXPECT_FLOAT_EQ(bow.scale, 1.0f / 15.0f);
    EXPECT_NEAR(bow.direction.z, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(bow.sizes.z, 100.0f);
    EXPECT_FLOAT_EQ(ship->bowWaveTimer, 0.0f);
    EXPECT_FALSE(ship->sternWave->stopped);
    EXPECT_NEAR(ship->sternWave->WorldMatrix().Translation().z, -49.5f, 1e-3f);

    // Lifted 10 m the line no longer reaches the water: the waves run on for 0.8 s, then stop.
    cMatrix4 lifted;
    lifted.SetTranslation({0.0f, 10.0f, 0.0f});
    ship->SetLocalMatrix(lifted);
    Frames(0.75f);
    EXPECT_FALSE(bow.stopped);
    Frames(0.1f);
    EXPECT_TRUE(bow.stopped);
    EXPECT_TRUE(ship->sternWave->stopped);
    // Back in the water it starts again.
    ship->SetLocalMatrix(cMatrix4{});
    Frames(0.05f);
    EXPECT_FALSE(bow.stopped);
}

TEST_F(ShipWakeTest, TwoWavePointsAtOneHeightNeverCrossTheWater) {
    shipClass->wavePoints = {cVector3{0.0f, 0.0f, 50.0f}, cVector3{0.0f, 0.0f, 45.0f}};
    LaunchAt(0.0f);
    // A wave that was running.
    ship->bowWaveTimer = 0.0f;
    Frames(0.75f);
    EXPECT_FALSE(ship->bowWave->stopped);
    const cVector3 at = ship->bowWave->WorldMatrix().Translation();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    Frames(0.1f);
    EXPECT_TRUE(ship->bowWave->stopped);
}

TEST_F(ShipWakeTest, TheWashFollowsTheEngineOrderAndLingersAfterIt) {
    LaunchAt(0.0f);
    ship->helm.thrust = 0.25f;
    Frames(0.05f);
    for (size_t i = 0; i < 2; ++i) {
        cEffect& wash = *ship->washEffects[i];
        EXPECT_FALSE(wash.stopped);
        EXPECT_TRUE(wash.active);
        EXPECT_FLOAT_EQ(wash.strength, 0.5f);
        // 3 m down is under the surface, so it sits 0.1 m below it.
        EXPECT_NEAR(wash.WorldMatrix().Translation().y, -3.0f, 1e-4f);
    }
    // Wash points past the class's list keep their effects untouched.
    EXPECT_FALSE(ship->washEffects[2]->active);
    ship->helm.thrust = 0.0f;
    // Two wash points take the linger timer down twice a frame: 0.6 s last 0.3 s.
    Frames(0.25f);
    EXPECT_FALSE(ship->washEffects[0]->stopped);
    Frames(0.1f);
    EXPECT_TRUE(ship->washEffects[0]->stopped);
    EXPECT_TRUE(ship->washEffects[1]->stopped);
    // A point high above the water keeps its height; one just above it goes 0.1 m under.
    shipClass->washPoints = {cVector3{0.0f, 5.0f, -48.0f}, cVector3{0.0f, 2.0f, -48.0f}};
    ship->helm.thrust = -1.0f;
    Frames(0.05f);
    EXPECT_FLOAT_EQ(ship->washEffects[0]->strength, 1.0f);
    EXPECT_NEAR(ship->washEffects[0]->WorldMatrix().Translation().y, 5.0f, 1e-4f);
    EXPECT_NEAR(ship->washEffects[1]->WorldMatrix().Translation().y, -0.1f, 1e-4f);
}

// A ship put somewhere else leaves its waves behind to play out and starts its class's anew; a wave
// it had none of stays absent, and the two out-of-water timers start at 1.
TEST_F(ShipWakeTest, APlacedShipLetsItsWakesGoAndStartsFreshOnesOfItsClass) {
    cRefPtr<cEffectDef> bowDef, sternDef, washDef;
    for (cRefPtr<cEffectDef>* made : {&bowDef, &sternDef, &washDef})
        made->Attach(NewQuietEffectDef());
    MDestroyer& c = *shipClass.Get();
    c.bowWave = bowDef;
    c.waveStern = sternDef;
    c.rotorParticle = washDef;
    LaunchAt(0.0f);
    ship->washEffects[3].Reset();
    const cRefPtr<cEffect> oldBow = ship->bowWave;
    const cRefPtr<cEffect> oldStern = ship->sternWave;
    const cRefPtr<cEffect> oldWash = ship->washEffects[0];
    ship->bowWaveTimer = 0.0f;
    ship->sternWaveTimer = 0.0f;

    ship->SetPosition({300.0f, 0.0f, -200.0f});
    EXPECT_TRUE(oldBow->stopped);
    EXPECT_TRUE(oldStern->stopped);
    EXPECT_TRUE(oldWash->stopped);
    const std::pair<const cEffect*, const cEffectDef*> fresh[] = {
        {ship->bowWave.Get(), bowDef.Get()}, {ship->sternWave.Get(), sternDef.Get()},
        {ship->washEffects[0].Get(), washDef.Get()}};
    for (const auto& [now, def] : fresh) {
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->Definition(), def);
        EXPECT_FALSE(now->stopped);
    }
    EXPECT_EQ(ship->washEffects[3].Get(), nullptr);
    EXPECT_FLOAT_EQ(ship->bowWaveTimer, 1.0f);
    EXPECT_FLOAT_EQ(ship->sternWaveTimer, 1.0f);
    // A turn on the spot does the same.
    const cRefPtr<cEffect> placedBow = ship->bowWave;
    ship->SetHeading(1.0f);
    EXPECT_TRUE(placedBow->stopped);
    EXPECT_NE(ship->bowWave.Get(), placedBow.Get());
}

// The network part takes a sold ship away at its removal time: in the last 2 s before it the ship
// fades out (its target visibility drops to 0), not before.
TEST_F(ShipWakeTest, AShipFadesOutInTheLastTwoSecondsBeforeItsRemoval) {
    LaunchAt(0.0f);
    MNetEntity* net = ship->GetNetEntity();
    ASSERT_NE(net, nullptr);
    game->world.gameTime = 20.0f;
    ship->StepTransform(0.05f);
    EXPECT_FLOAT_EQ(ship->targetVisibility, 1.0f) << "no removal time";
    net->removalTime = 22.1f;
    ship->StepTransform(0.05f);
    EXPECT_FLOAT_EQ(ship->targetVisibility, 1.0f) << "2.1 s left";
    game->world.gameTime = 20.2f;
    ship->StepTransform(0.05f);
    EXPECT_FLOAT_EQ(ship->targetVisibility, 0.0f) << "1.9 s left";
    net->removalTime = 0.0f;
}
