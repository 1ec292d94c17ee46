// The ship's effects take its visibility, stop together, and its damage levels take away the
// class's funnels and play structural damage with debris; its sounds follow its engine and speed.
#include "environment/EffectRegistry.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectManager.h"
#include "environment/EffectLibrary.h"
#include "environment/effects/SoundElement.h"
#include "environment/effects/SplashElement.h"
#include "media/SoundEvent.h"
#include "platform/sound/LayerEvent.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/naval/Ship.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/naval/Submarine.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/DeviceKinds.h"
#include "units/devices/Gun.h"

#include "ShipFixture.h"
#include "support/FileHelpers.h"
#include "support/GameScript.h"
#include "support/SoundFixture.h"
#include "support/QuietEffectDef.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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
        def.Attach(NewQuietEffectDef());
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
    s.extraEffects[1] = Start();
    s.sinkBubbles[4] = Start();
    // The fires of a sinking ship are not among them.
    s.sinkEffects.push_back(Start());
    s.sinkEffects.back()->SetLevel(0.75f);
    s.visibility = 0.5f;
    s.UpdateEffectVisibility(1.0f);
    EXPECT_EQ(s.bowParticles[1]->Level(), 0.5f);
    EXPECT_EQ(s.bowWave->Level(), 0.5f);
    EXPECT_EQ(s.washEffects[2]->Level(), 0.5f);
    EXPECT_EQ(s.smokeStacks[0]->Level(), 0.5f);
    EXPECT_EQ(s.extraEffects[1]->Level(), 0.5f);
    EXPECT_EQ(s.sinkBubbles[4]->Level(), 0.5f);
    EXPECT_EQ(s.sinkEffects[0]->Level(), 0.75f);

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

// The ship's four sounds are effects whose element "Sound" plays an event of a real event project
// (or, for the sonar, a looping sample) through the sound system on its loopback output.
const char* kShipProject = R"(fev 1
group ship
    event engine 3d
        layer sound/ship/hum.fsb
        parameter rpm 0 2000
    end
    event propeller 3d
        layer sound/ship/hum.fsb
        parameter load 0 1
        parameter rpm 0 1
    end
    event bow 3d
        layer sound/ship/hum.fsb
        parameter param00 0 1
    end
end
)";

const char* kShipSoundEffects = R"(
Engine = { Name = "Engine", Sound = { Type = "Sound", Autostart = true, Sample = "sound/ship/ships.fev:ships/ship/engine" } }
Propeller = { Name = "Propeller", Sound = { Type = "Sound", Autostart = true, Sample = "sound/ship/ships.fev:ships/ship/propeller" } }
Bow = { Name = "Bow", Sound = { Type = "Sound", Autostart = true, Sample = "sound/ship/ships.fev:ships/ship/bow" } }
Sonar = { Name = "Sonar", Sound = { Type = "Sound", Autostart = true, Sample = "sound/ship/ping.fsb" } }
)";

class ShipSoundsTest : public ShipEffectsTest {
protected:
    void SetUp() override {
        ShipEffectsTest::SetUp();
        ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
        sound = std::make_unique<cSoundFixture>();
        sound->Write("sound/ship/hum.fsb", SineBank(110.0, 0.5, 0.5, true));
        sound->Write("sound/ship/ping.fsb", SineBank(1200.0, 0.5, 0.5, true));
        sound->Write("sound/ship/ping.def", "3D\nVol 0.8\nLoop\n");
        sound->Write("sound/ship/ships.fev", kShipProject);
        ASSERT_EQ(context.DoString(kShipSoundEffects), 0);
    }
    void TearDown() override {
        // Sound parts hold sound objects: they go before the sound system.
        if (ship) ship->StopAllEffects();
        GetEffectRegistry()->Clear();
        sound.reset();
        context.Close();
        ShipEffectsTest::TearDown();
    }
    cRefPtr<cEffectDef> Effect(const char* name) {
        cRefPtr<cEffectDef> loaded = Adopt(new cEffectDef());
        loaded->Load(context.Globals().Field(name));
        return loaded;
    }
    void Frames(int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            ship->UpdateEngineSound(0.05f);
    }
    static cSoundObject* Played(const cRefPtr<cEffectPartBase>& part) {
        return part ? static_cast<cSoundPart*>(part.Get())->Sound() : nullptr;
    }
    // The value the event holds for its parameter of that index.
    static float Sent(const cRefPtr<cEffectPartBase>& part, size_t index) {
        const auto* event = dynamic_cast<cSoundEvent*>(Played(part));
        return event && event->parameters.size() > index ? event->parameters[index].value : -1.0f;
    }

    cScriptContext context;
    std::unique_ptr<cSoundFixture> sound;
};

TEST_F(ShipSoundsTest, TheEngineFollowsTheOrderAtTheSmoothRateTheBowWaveTheSpeedAndTheSonarFallsSilentAtDeath) {
    MDestroyer& c = *shipClass.Get();
    const cRefPtr<cEffectDef> engine = Effect("Engine"), propeller = Effect("Propeller"), bow = Effect("Bow"),
                              sonar = Effect("Sonar");
    // The class holds references of its own.
    SetRef(c.soundEffects[static_cast<int32_t>(VehicleSoundEffect::Engine)], engine.Get());
    SetRef(c.soundEffects[static_cast<int32_t>(VehicleSoundEffect::Propeller)], propeller.Get());
    SetRef(c.soundEffects[static_cast<int32_t>(VehicleSoundEffect::BowWave)], bow.Get());
    SetRef(c.soundEffects[static_cast<int32_t>(VehicleSoundEffect::SonarPing)], sonar.Get());
    MDestroyerShip& s = Launch();
    s.CreateSounds();
    ASSERT_TRUE(s.engineEvent && s.sonarEvent && s.bowWaveEvent && s.propellerEvent);
    ASSERT_NE(dynamic_cast<cSoundEvent*>(Played(s.engineEvent)), nullptr);
    // The engine plays at the stern.
    EXPECT_NEAR(s.engineSound->WorldMatrix().Translation().z, -50.0f, 1e-4f);

    // The shipped "Ship" set's smooth rate of 0.2 moves the rpm 0.01 a 0.05 s frame; the events
    // take it as a fraction of their "rpm" ranges (0..2000 and, as the second parameter, 0..1).
    s.helm.thrust = 1.0f;
    Frames(50);
    EXPECT_NEAR(Sent(s.engineEvent, 0), 1000.0f, 0.1f);
    EXPECT_NEAR(Sent(s.propellerEvent, 1), 0.5f, 1e-4f);
    Frames(50);
    EXPECT_NEAR(s.engineRpm, 1.0f, 1e-5f);
    // The played event hears it.
    sound->Step(0.05f);
    float heard = 0.0f;
    dynamic_cast<cSoundEvent*>(Played(s.engineEvent))->event->GetParameterValue(0, &heard);
    EXPECT_NEAR(heard, 2000.0f, 0.1f);
    // Astern at half the top speed: not clamped.
    s.hull->SetForwardSpeed(-7.5f);
    Frames(1);
    EXPECT_NEAR(Sent(s.bowWaveEvent, 0), -0.5f, 1e-3f);
    cSoundObject* ping = Played(s.sonarEvent);
    ASSERT_NE(ping, nullptr);
    EXPECT_FLOAT_EQ(ping->baseVolume, 0.8f);

    // Dead: the rpm falls by the rate, the bow wave drops at once, the sonar falls silent.
    s.engineRpm = 0.6f;
    s.deadMeat = true;
    Frames(1);
    EXPECT_NEAR(Sent(s.engineEvent, 0), 1180.0f, 0.1f);
    EXPECT_EQ(Sent(s.bowWaveEvent, 0), 0.0f);
    EXPECT_EQ(ping->baseVolume, 0.0f);
    Frames(60);
    EXPECT_EQ(s.engineRpm, 0.0f);
    EXPECT_EQ(Sent(s.engineEvent, 0), 0.0f);

    // Switched off, nothing is driven.
    s.soundsEnabled = false;
    s.deadMeat = false;
    Frames(3);
    EXPECT_EQ(s.engineRpm, 0.0f);
    EXPECT_EQ(Sent(s.engineEvent, 0), 0.0f);

    // Stopping the ship's effects lets the sounds go with their parts.
    s.StopAllEffects();
    EXPECT_FALSE(s.engineEvent || s.sonarEvent || s.bowWaveEvent || s.propellerEvent);
}

// Leaving the scene: the sounds stop with the ship's other effects.
TEST_F(ShipSoundsTest, ARemovedShipFallsSilent) {
    const cRefPtr<cEffectDef> engine = Effect("Engine");
    SetRef(shipClass->soundEffects[static_cast<int32_t>(VehicleSoundEffect::Engine)], engine.Get());
    MDestroyerShip& s = Launch();
    s.CreateSounds();
    ASSERT_TRUE(s.engineEvent);
    cRefPtr<cSoundObject> playing(Played(s.engineEvent));
    s.OnRemoved();
    EXPECT_FALSE(s.engineSound || s.engineEvent);
    EXPECT_TRUE(playing->stopRequested);
}

TEST_F(ShipSoundsTest, AnEffectWithoutAPartNamedSoundGivesNoEvent) {
    ASSERT_EQ(context.DoString(R"(Unnamed = { Name = "Unnamed", { Type = "Sound", Autostart = true,
        Sample = "sound/ship/ping.fsb" } })"),
              0);
    const cRefPtr<cEffectDef> unnamed = Effect("Unnamed");
    SetRef(shipClass->soundEffects[static_cast<int32_t>(VehicleSoundEffect::Engine)], unnamed.Get());
    MDestroyerShip& s = Launch();
    s.CreateSounds();
    EXPECT_TRUE(s.engineSound);
    EXPECT_FALSE(s.engineEvent);
    s.helm.thrust = 1.0f;
    Frames(2);
    EXPECT_NEAR(s.engineRpm, 0.02f, 1e-6f);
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

std::string ReadDemoScript(const char* name) {
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/autoload/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(ShipSoundsTest, TheDemoDestroyerAndSubmarinePlayTheEventsOfOurBankBuilder) {
    ASSERT_TRUE(sound->UseDemoData());
    cGameScript game;
    ASSERT_TRUE(game.Run(ReadDemoScript("effects.lua")));
    ASSERT_TRUE(game.Run(ReadDemoScript("vehicleclass.lua")));

    // The ship listens where it sails.
    const auto listenAtShip = [this] { sound->Step(0.05f, 0.0f); };
    const struct {
        int32_t classIndex;
        const char* engine;
    } demo[] = {{3, "sound/ships/ships.fev:ships/ship/engine"}, {12, "sound/ships/ships.fev:ships/submarine/engine"}};
    for (const auto& d : demo) {
        SCOPED_TRACE(d.classIndex);
        MVehicleClass* cls = GetVehicleClass(d.classIndex, false);
        ASSERT_NE(cls, nullptr);
        std::unique_ptr<MShip> unit;
        if (d.classIndex == 12)
            unit = std::make_unique<MSubmarine>();
        else
            unit = std::make_unique<MDestroyerShip>();
        MShip& s = *unit;
        s.SetVehicleClass(cls);
        s.maxSpeed = 10.0f;
        s.CreateSounds();
        const struct {
            const cRefPtr<cEffectPartBase>& part;
            const char* parameter;
        } events[] = {
            {s.engineEvent, "rpm"}, {s.propellerEvent, "rpm"}, {s.bowWaveEvent, "param00"}, {s.sonarEvent, nullptr}};
        for (const auto& e : events) {
            const auto* event = dynamic_cast<cSoundEvent*>(Played(e.part));
            ASSERT_NE(event, nullptr);
            ASSERT_NE(event->resource->eventInfo, nullptr) << event->resource->defPath.CStr();
            // Driven by its own parameter, not the fallback to the first.
            if (e.parameter) {
                EXPECT_STREQ(event->FindParameter(e.parameter).name.CStr(), e.parameter);
            }
        }
        EXPECT_STREQ(dynamic_cast<cSoundEvent*>(Played(s.engineEvent))->resource->defPath.CStr(), d.engine);

        // The engine is heard; at full power its event plays higher and louder than at rest (the
        // mix's compressor evens out what reaches the output).
        listenAtShip();
        EXPECT_GT(sound->OutputRms(), 1e-4);
        const platform::cLayerChannelGroup* engine =
            dynamic_cast<cSoundEvent*>(Played(s.engineEvent))->event->GetChannelGroup();
        float idleVolume = 0.0f, fullVolume = 0.0f;
        engine->GetVolume(&idleVolume);
        const float idlePitch = engine->EffectivePitch();
        s.helm.thrust = 1.0f;
        for (int32_t i = 0; i < 200; ++i)
            s.UpdateEngineSound(0.05f);
        listenAtShip();
        engine->GetVolume(&fullVolume);
        EXPECT_GT(fullVolume, idleVolume * 1.5f);
        EXPECT_GT(engine->EffectivePitch(), idlePitch * 1.5f);
        s.StopAllEffects();
    }
}

} // namespace

// The splash effects the ship tuning names for falling wreckage are rings of waves in the demo's
// effects, the small one narrower than the large one.
TEST_F(ShipEffectsTest, TheDebrisSplashesOfTheTuningAreRingsOfTheDemosEffects) {
    cGameScript game;
    ASSERT_TRUE(game.Run(ReadDemoScript("effects.lua")));
    const MShipGlobals tuning;
    float radius[2] = {};
    for (int i = 0; i < 2; ++i) {
        cRefPtr<cEffectDef> splash;
        splash.Attach(GetEffectById(static_cast<int32_t>(tuning.debris.splashFxId[i]), true));
        ASSERT_NE(splash.Get(), nullptr) << tuning.debris.splashFxId[i];
        ASSERT_EQ(splash->ElementCount(), 1);
        const auto* ring = dynamic_cast<const cSplashElement*>(splash->Element(0));
        ASSERT_NE(ring, nullptr);
        radius[i] = ring->radius;
    }
    EXPECT_LT(radius[0], radius[1]);
}
