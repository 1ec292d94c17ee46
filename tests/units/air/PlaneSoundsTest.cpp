// A plane's sounds are effects whose element "Sound" plays an event of a real event project through
// the sound system on its loopback output: the rotor manager gives the playing sound its pitch and
// volume every step, and the engine its "rpm", "load" and "Pass".
#include "PlaneFixture.h"

#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectRegistry.h"
#include "environment/effects/SoundElement.h"
#include "media/SoundEvent.h"
#include "scene/3dNode.h"
#include "support/FileHelpers.h"
#include "support/SoundFixture.h"
#include "units/air/RotorManager.h"
#include "units/classes/VehicleClass.h"

#include <memory>
#include <string>

namespace {

const char* kPlaneProject = R"(fev 1
group plane
    event engine 3d
        layer sound/planes/hum.fsb
        parameter rpm 0 1
        parameter load 0 1
        parameter Pass 0 1
    end
    event wind 3d
        layer sound/planes/hum.fsb
        parameter Loop 0 1
    end
end
)";

const char* kPlaneSoundEffects = R"(
Engine = { Name = "PlaneEngine", Sound = { Type = "Sound", Sample = "sound/planes/planes.fev:planes/plane/engine" } }
Wind = { Name = "PlaneWind", Sound = { Type = "Sound", Sample = "sound/planes/planes.fev:planes/plane/wind" } }
)";

class PlaneSoundsTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        // A Doppler constant of 400 and bounds of +-0.5 keep the worked pitch inside them.
        sound = std::make_unique<cSoundFixture>(
            (std::string(kTestSoundSetup) +
             "\nDopplerConstant = 400 DopplerMin = -0.5 DopplerMax = 0.5 PassDistance = 200 PassTime = 3\n")
                .c_str());
        sound->Write("sound/planes/hum.fsb", SineBank(110.0, 0.5, 0.5, true));
        sound->Write("sound/planes/planes.fev", kPlaneProject);
        ASSERT_EQ(context.DoString(kPlaneSoundEffects), 0);
    }
    void TearDown() override {
        // Sound parts hold sound objects: they go before the sound system.
        plane.reset();
        GetEffectRegistry()->Clear();
        sound.reset();
        PlaneTest::TearDown();
    }
    cRefPtr<cEffectDef> Effect(const char* name) {
        cRefPtr<cEffectDef> loaded = Adopt(new cEffectDef());
        loaded->Load(context.Globals().Field(name));
        return loaded;
    }
    // A plane of the class level at 300 m and 100 m/s along +z, on a bare model, its rotors started.
    MRotorManager& StartPlane(MPlaneClass* cls) {
        plane = MakePlane(cls, 300.0f, 100.0f);
        root.Attach(new c3dNode(cString("root")));
        plane->modelRoot = root.Get();
        MRotorManager& rotors = plane->Rotors();
        rotors.Init(true);
        rotors.Reset(true);
        return rotors;
    }
    static cSoundEvent* Played(const MPlaneSound& s) {
        auto* part = static_cast<cSoundPart*>(s.SoundPart());
        return part ? dynamic_cast<cSoundEvent*>(part->Sound()) : nullptr;
    }
    static float Sent(const cSoundEvent& event, size_t index) {
        return event.parameters.size() > index ? event.parameters[index].value : -1.0f;
    }

    std::unique_ptr<cSoundFixture> sound;
    std::unique_ptr<MPlane> plane;
    cRefPtr<c3dNode> root;
};

} // namespace

TEST_F(PlaneSoundsTest, TheEngineAndWindSoundsTakePitchVolumeAndTheEngineParameters) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    const cRefPtr<cEffectDef> engine = Effect("Engine"), wind = Effect("Wind");
    SetRef(cls->soundEffects[static_cast<int32_t>(VehicleSoundEffect::Engine)], engine.Get());
    SetRef(cls->soundEffects[static_cast<int32_t>(VehicleSoundEffect::Wind)], wind.Get());
    // Level at 300 m, 100 m/s along +z; the camera 150 m ahead, at rest.
    MRotorManager& rotors = StartPlane(cls.Get());
    rotors.listenerSet = true;
    rotors.listenerPosition = {0.0f, 300.0f, 150.0f};
    ASSERT_TRUE(rotors.runningSound.IsPlaying());
    cSoundEvent* running = Played(rotors.runningSound);
    ASSERT_NE(running, nullptr);
    const float engineVolume = running->Params().volume;

    // Throttle back to half from the reset's full level, one 0.5 s step:
    // power 1 -> 0.5 (rate 1/s); level velocity 0.5 x 0.8 x (0.5 - 1) = -0.2, level 1 - 0.1 = 0.9;
    // load clamp(-0.2 x 2.7 + 0.5) = 0. Doppler: 200 m away a step ago, 150 m now: 100 m/s over
    // 400 = 0.25, pitch target 1.25 x EngineMaxFreq 1; from 1 at PitchChangeRate 1/s it reaches it.
    // Pass: the closest approach 150 / 100 = 1.5 s ahead = half PassTime, 150 m < 200 m -> 0.2.
    plane->pwrInput = 0.5f;
    rotors.runningSound.pitch.currentValue = 1.0f;
    rotors.Step(0.5f);
    EXPECT_NEAR(rotors.level, 0.9f, 1e-6f);
    EXPECT_NEAR(Sent(*running, 0), 0.9f, 1e-5f); // rpm
    EXPECT_NEAR(Sent(*running, 1), 0.0f, 1e-6f); // load
    EXPECT_NEAR(Sent(*running, 2), 0.2f, 1e-6f); // Pass
    EXPECT_NEAR(running->pitch, 1.25f, 1e-5f);
    // The engine should run: volume factor 1.
    EXPECT_NEAR(running->baseVolume, engineVolume, 1e-6f);
    EXPECT_FLOAT_EQ(running->panLevel, 1.0f);

    // The wind starts in the first flying step. Speed ratio 100 / 160 = 0.625: volume target
    // (0.625 - 0.3) / 0.7 = 0.4642857, reached from 0 at VolumeChangeRate 2/s; pitch target
    // 0.8 + 0.4642857 x 0.4 = 0.9857143, of which 1/s x 0.5 s = 0.5 is reached.
    ASSERT_TRUE(rotors.windSound.IsPlaying());
    cSoundEvent* air = Played(rotors.windSound);
    ASSERT_NE(air, nullptr);
    EXPECT_NEAR(rotors.windSound.volume.currentValue, 0.4642857f, 1e-6f);
    EXPECT_NEAR(rotors.windSound.pitch.targetValue, 0.9857143f, 1e-6f);
    EXPECT_NEAR(air->baseVolume, air->Params().volume * 0.4642857f, 1e-6f);
    EXPECT_NEAR(air->pitch, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(air->panLevel, 1.0f);
    // The wind has no engine parameters: none is sent to it (an event takes an unknown name as
    // its first parameter).
    EXPECT_TRUE(air->parameters.empty());

    // Stopped, the sound lets its part go.
    rotors.windSound.Stop();
    EXPECT_EQ(rotors.windSound.SoundPart(), nullptr);
}

// The engine's volume when it should not run, and the dying sound of a shot-down plane.
TEST_F(PlaneSoundsTest, IdleEngineVolumeAndTheDyingSoundRamp) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    const cRefPtr<cEffectDef> engine = Effect("Engine"), dying = Effect("Wind");
    SetRef(cls->soundEffects[static_cast<int32_t>(VehicleSoundEffect::Engine)], engine.Get());
    SetRef(cls->soundEffects[static_cast<int32_t>(VehicleSoundEffect::DeadMeat)], dying.Get());
    MRotorManager& rotors = StartPlane(cls.Get());
    rotors.listenerSet = true;
    cSoundEvent* running = Played(rotors.runningSound);
    ASSERT_NE(running, nullptr);
    const float engineVolume = running->Params().volume;

    // On the deck, no longer flying, idling at level 0.06: e = 1 - 0.06 / IdleOffVolume 0.3 = 0.8,
    // v = IdleAndEngineVolMax 1 - 0.8 = 0.2; the volume falls from 1 at 2/s: 0.8 after 0.1 s.
    plane->SetStateRaw(2); // resets the manager stopped: the engine is made to run on
    rotors.running = true;
    rotors.rpm = 1.0f;
    rotors.flying.value = false;
    plane->pwrInput = rotors.power = rotors.level = 0.06f;
    rotors.levelVelocity = 0.0f;
    rotors.Step(0.1f);
    EXPECT_NEAR(rotors.runningSound.volume.targetValue, 0.2f, 1e-6f);
    EXPECT_NEAR(running->baseVolume, engineVolume * 0.8f, 1e-6f);
    // Stopped: v = IdleAndEngineVolMax - 1 = 0.
    rotors.running = false;
    rotors.Step(0.1f);
    EXPECT_NEAR(rotors.runningSound.volume.targetValue, 0.0f, 1e-6f);

    // Shot down in flight at 100 / 160 = 0.625 > 0.6 of the top speed: the dying sound starts at
    // 2 s, silent, then its target rises (timer - 30) x 0.8 with the timer going on at 2 x dt:
    // 0.2, 0.6, 1 at 0.25 s steps, and the volume (2/s) keeps up with it.
    plane->SetStateRaw(7); // resets the manager running
    plane->flight.dead = true;
    rotors.Step(1.0f);
    EXPECT_FALSE(rotors.deadmeatSound.IsPlaying());
    rotors.Step(1.0f);
    ASSERT_TRUE(rotors.deadmeatSound.IsPlaying());
    EXPECT_FLOAT_EQ(rotors.dyingTimer, 30.0f);
    cSoundEvent* falling = Played(rotors.deadmeatSound);
    ASSERT_NE(falling, nullptr);
    EXPECT_NEAR(falling->baseVolume, 0.0f, 1e-6f);
    for (const float expected : {0.2f, 0.6f, 1.0f}) {
        rotors.Step(0.25f);
        EXPECT_NEAR(rotors.deadmeatSound.volume.targetValue, expected, 1e-5f);
        EXPECT_NEAR(falling->baseVolume, falling->Params().volume * expected, 1e-5f);
    }
}
