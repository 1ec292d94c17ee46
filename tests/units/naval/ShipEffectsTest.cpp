// The ship's effects take its visibility, stop together, and its damage levels take away the
// class's funnels and play structural damage with debris.
#include "environment/Effect.h"
#include "environment/EffectManager.h"
#include "units/Ship.h"
#include "units/classes/ShipClass.h"
#include "world/device/DeviceClass.h"
#include "world/device/DeviceKinds.h"
#include "world/device/Gun.h"

#include "ShipFixture.h"

#include <gtest/gtest.h>

namespace {

class ShipEffectsTest : public ShipFixture {
protected:
    cRefPtr<cEffect> Start() {
        cRefPtr<cEffect> effect;
        effect.Attach(CreateEffect(def.Get(), cMatrix4()));
        return effect;
    }
    void SetUp() override {
        ShipFixture::SetUp();
        def.Attach(new cEffectDef());
    }
    void TearDown() override {
        if (ship) ship->StopAllEffects();
        ShipFixture::TearDown();
    }
    cRefPtr<cEffectDef> def;
};

TEST_F(ShipEffectsTest, GoingAsternHidesOnlyTheBowSpraysAndAnUnchangedVisibilityTouchesNothingElse) {
    MDestroyerShip& s = Launch();
    s.bowParticles = {Start(), Start()};
    s.bowWave = Start();
    s.washEffects[2] = Start();
    s.smokeStacks.push_back(Start());
    s.smokeStacks.emplace_back();
    s.visibility = 0.5f;
    s.UpdateEffectVisibility(1.0f);
    EXPECT_EQ(s.bowParticles[1]->Level(), 0.5f);
    EXPECT_EQ(s.bowWave->Level(), 0.5f);
    EXPECT_EQ(s.washEffects[2]->Level(), 0.5f);
    EXPECT_EQ(s.smokeStacks[0]->Level(), 0.5f);

    // Astern: the sprays vanish at once, the rest keep their strength.
    s.bowWave->SetLevel(0.25f);
    s.UpdateEffectVisibility(0.0f);
    EXPECT_EQ(s.bowParticles[0]->Level(), 0.0f);
    EXPECT_EQ(s.bowWave->Level(), 0.25f);

    // A forced full visibility reaches every effect.
    s.alwaysVisible = true;
    s.UpdateEffectVisibility(1.0f);
    EXPECT_EQ(s.bowParticles[0]->Level(), 1.0f);
    EXPECT_EQ(s.bowWave->Level(), 1.0f);
    EXPECT_EQ(s.smokeStacks[0]->Level(), 1.0f);
}

TEST_F(ShipEffectsTest, StoppingAllEffectsLetsThemPlayOutAndKeepsTheFunnelSlots) {
    MDestroyerShip& s = Launch();
    cRefPtr<cEffect> wake = Start();
    cRefPtr<cEffect> smoke = Start();
    s.sternWave = wake;
    s.smokeStacks = {smoke, Start()};
    s.extraEffects[3] = Start();
    s.StopAllEffects();
    EXPECT_FALSE(s.sternWave);
    EXPECT_FALSE(s.extraEffects[3]);
    ASSERT_EQ(s.smokeStacks.size(), 2u);
    EXPECT_FALSE(s.smokeStacks[0] || s.smokeStacks[1]);
    EXPECT_TRUE(wake->stopped && smoke->stopped);
}

TEST_F(ShipEffectsTest, MuzzleEffectsOfArtilleryAreHiddenInThePlayersViewAndDroppedWhenFinished) {
    MDestroyerShip& s = Launch();
    cRefPtr<MDeviceClass> gunClass;
    gunClass.Attach(new MRTGun());
    gunClass->function = 3;
    MGun gun;
    gun.SetDeviceClass(gunClass.Get());
    s.SetFireEffectsHidden(true);
    cRefPtr<cEffect> first = Start();
    s.RegisterFireEffect(&gun, first.Get());
    ASSERT_EQ(s.fireEffects.size(), 1u);
    EXPECT_EQ(first->Level(), 0.0f);
    EXPECT_GE(s.lastFireTime, 0.0f);
    s.SetFireEffectsHidden(false);
    EXPECT_EQ(first->Level(), 1.0f);
    // No effect, or a weapon of another function, joins nothing.
    s.RegisterFireEffect(&gun, nullptr);
    gunClass->function = 7;
    cRefPtr<cEffect> torpedo = Start();
    s.RegisterFireEffect(&gun, torpedo.Get());
    EXPECT_EQ(s.fireEffects.size(), 1u);
    first->Stop();
    s.DropFinishedEffects();
    EXPECT_TRUE(s.fireEffects.empty());
}

TEST_F(ShipEffectsTest, ARisingDamageLevelTakesTheListedFunnelsAndPlaysDamageWithDebris) {
    MDestroyer& c = *shipClass.Get();
    c.structuralDamageEffects = {def};
    // Funnel 5 is beyond the ship's two stacks.
    c.damagedFunnels = {1, 5};
    MDestroyerShip& s = Launch();
    cRefPtr<cEffect> kept = Start();
    cRefPtr<cEffect> taken = Start();
    s.smokeStacks = {kept, taken};
    // Without explosion types: one effect, no debris.
    s.SetDamagedGFXLevel(1);
    EXPECT_EQ(s.damagedGFXLevel, 1);
    EXPECT_EQ(s.smokeStacks[0].Get(), kept.Get());
    EXPECT_FALSE(s.smokeStacks[1]);
    EXPECT_TRUE(taken->stopped);
    EXPECT_TRUE(s.spawnedDebris.empty());
    // The same level again changes nothing.
    s.smokeStacks[1] = taken;
    s.SetDamagedGFXLevel(1);
    EXPECT_EQ(s.smokeStacks[1].Get(), taken.Get());

    // Types without points: one debris item at the ship; with three points the types cycle.
    c.explosionTypes = {4, 9};
    s.SetDamagedGFXLevel(2);
    EXPECT_EQ(s.spawnedDebris, (std::vector<int32_t>{4}));
    c.explosionPoints = {{0, 5, 20}, {0, 5, 0}, {0, 5, -20}};
    s.SetDamagedGFXLevel(3);
    EXPECT_EQ(s.spawnedDebris, (std::vector<int32_t>{4, 4, 9, 4}));
    // Level 0 only stores the level.
    s.SetDamagedGFXLevel(0);
    EXPECT_EQ(s.damagedGFXLevel, 0);
    EXPECT_EQ(s.spawnedDebris.size(), 4u);
}

TEST_F(ShipEffectsTest, ARisingDamageLevelPutsOutTheWeaponsOfTheListedSlots) {
    MDestroyer& c = *shipClass.Get();
    c.damagedSlots = {2};
    MDestroyerShip& s = Launch();
    cRefPtr<MDeviceClass> gunClass;
    gunClass.Attach(new MRTGun());
    gunClass->function = 3;
    const auto mount = [&](int32_t platform) {
        auto* gun = new MGun(MGun::kTypeCode, true, 0);
        gun->SetDeviceClass(gunClass.Get());
        gun->platformIndex = platform;
        gun->active = true;
        gun->SetParent(&s);
        return gun;
    };
    MGun* listed = mount(2);
    MGun* other = mount(3);
    s.SetDamagedGFXLevel(1);
    EXPECT_TRUE(listed->IsDestroyed());
    EXPECT_FALSE(other->IsDestroyed());
}

} // namespace

namespace {

class ShipSoundsTest : public ShipEffectsTest {
protected:
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            ship->UpdateEngineSound(0.05f);
    }
};

TEST_F(ShipSoundsTest, TheEngineFollowsTheOrderAtTheSmoothRateAndTheBowWaveTheSpeed) {
    MDestroyer& c = *shipClass.Get();
    for (VehicleSoundEffect which : {VehicleSoundEffect::Engine, VehicleSoundEffect::SonarPing,
                                     VehicleSoundEffect::BowWave, VehicleSoundEffect::Propeller})
        c.soundEffects[static_cast<int32_t>(which)] = def.Get();
    MDestroyerShip& s = Launch();
    s.CreateSounds();
    ASSERT_TRUE(s.engineEvent && s.sonarEvent && s.bowWaveEvent && s.propellerEvent);
    // The shipped "Ship" set's smooth rate of 0.2 moves the rpm 0.01 a 0.05 s frame.
    s.helm.thrust = 1.0f;
    Frames(50);
    EXPECT_NEAR(s.engineEvent->Parameter("rpm"), 0.5f, 1e-4f);
    EXPECT_NEAR(s.propellerEvent->Parameter("rpm"), 0.5f, 1e-4f);
    Frames(50);
    EXPECT_NEAR(s.engineRpm, 1.0f, 1e-5f);
    // Astern at half the top speed: not clamped.
    s.hull->SetForwardSpeed(-7.5f);
    Frames(1);
    EXPECT_NEAR(s.bowWaveEvent->Parameter("param00"), -0.5f, 1e-3f);
    EXPECT_EQ(s.sonarEvent->VolumeFactor(), 1.0f);

    // Dead: the rpm falls by the rate, the bow wave drops at once, the sonar falls silent.
    s.engineRpm = 0.6f;
    s.deadMeat = true;
    Frames(1);
    EXPECT_NEAR(s.engineEvent->Parameter("rpm"), 0.59f, 1e-4f);
    EXPECT_EQ(s.bowWaveEvent->Parameter("param00", 1.0f), 0.0f);
    EXPECT_EQ(s.sonarEvent->VolumeFactor(), 0.0f);
    Frames(60);
    EXPECT_EQ(s.engineRpm, 0.0f);

    // Switched off, nothing is driven.
    s.soundsEnabled = false;
    const int32_t sets = s.engineEvent->SetCount();
    Frames(3);
    EXPECT_EQ(s.engineEvent->SetCount(), sets);
}

TEST_F(ShipSoundsTest, WakesStartWithTheTrailOfTheStartSpeedAndFunnelsTieToTheFirstListingSection) {
    MDestroyer& c = *shipClass.Get();
    c.bowWave = def;
    c.waveStern = def;
    c.rotorParticle = def;
    c.bowParticle = def;
    c.smokeEffect = def;
    c.funnelPoints = {{{0, 12, 5}, 3}, {{0, 12, -5}, 7}};
    c.damageStates[2].smoke = {3};
    c.damageStates[5].smoke = {3};
    struct Case {
        float speed;
        float maxSpeed;
        int32_t bowUpdates;
        int32_t sternUpdates;
        float scale;
    } cases[] = {{0.0f, 15.0f, 0, 0, 1.0f / 15.0f}, {5.0f, 15.0f, 3, 1, 1.0f / 15.0f}, {5.0f, 0.0f, 3, 1, 0.0f}};
    for (const Case& k : cases) {
        MDestroyerShip& s = Launch({10.0f, -0.5f, 20.0f});
        s.maxSpeed = k.maxSpeed;
        s.hull->SetForwardSpeed(k.speed);
        s.CreateWakeEffects();
        ASSERT_TRUE(s.bowWave && s.sternWave) << k.speed;
        EXPECT_EQ(s.bowWave->UpdateCount(), k.bowUpdates) << k.speed;
        EXPECT_EQ(s.sternWave->UpdateCount(), k.sternUpdates) << k.speed;
        EXPECT_EQ(s.sternWave->Scale(), k.scale) << k.maxSpeed;
        if (k.speed > 0.0f) {
            // The pre-run ends with the wave at the ship, as strong as its speed.
            EXPECT_EQ(s.bowWave->Level(), k.speed);
            EXPECT_EQ(s.bowWave->Scale(), k.scale);
            EXPECT_NEAR(s.bowWave->WorldMatrix().Translation().z, 20.0f, 1e-4f);
        }
        EXPECT_TRUE(s.washEffects[0] && s.washEffects[3]);
        // The class's model has no first bow frame: no sprays.
        EXPECT_FALSE(s.bowParticles[0] || s.bowParticles[1]);
        ASSERT_EQ(s.smokeStacks.size(), 2u);
        EXPECT_EQ(s.hull->sections.attachments[2].smokeIndexes, (std::vector<int32_t>{0}));
        EXPECT_TRUE(s.hull->sections.attachments[5].smokeIndexes.empty());
        s.StopAllEffects();
    }
    // A first bow frame away from the origin gives the two sprays.
    c.bowWaveFrames[0].SetTranslation({0.0f, 1.0f, 48.0f});
    MDestroyerShip& s = Launch();
    s.CreateWakeEffects();
    EXPECT_TRUE(s.bowParticles[0] && s.bowParticles[1]);
}

} // namespace
