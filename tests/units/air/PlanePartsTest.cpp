// The plane's parts: rate values and delayed flags, engines and rotors on real model nodes, the
// engine's start and stop, Doppler and pass-by, part animations and control surfaces, and the
// control estimator.
#include "PlaneFixture.h"

#include "core/math/MatrixAngles.h"
#include "scene/3dNode.h"
#include "scene/ModelResource.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "support/ModelFiles.h"
#include "support/NamedNode.h"
#include "tools/model/DemoModels.h"
#include "units/air/PartAnims.h"
#include "units/air/PlaneControlEstimator.h"
#include "units/air/RotorManager.h"
#include "world/scene/EntityModel.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

TEST(PlaneRateValueTest, RateValueAndDelayedFlag) {
    MRateValue value;
    value.rate = 2.0f;
    value.targetValue = 1.0f;
    value.Step(0.25f);
    EXPECT_FLOAT_EQ(value.currentValue, 0.5f);
    value.Step(1.0f);
    EXPECT_FLOAT_EQ(value.currentValue, 1.0f); // never past the target
    MDelayedFlag flag;
    flag.timeOut = 1.0f;
    // A flicker shorter than the time-out changes nothing.
    flag.Update(true, 0.6f);
    flag.Update(false, 0.6f);
    flag.Update(true, 0.6f);
    EXPECT_FALSE(flag.value);
    flag.Update(true, 0.6f);
    EXPECT_TRUE(flag.value);
}

TEST_F(PlaneTest, RotorsOnModelNodes) {
    GetPlaneGlobals()->rotor.stillOnlySpeed = 0.2f;
    GetPlaneGlobals()->rotor.blurredOnlySpeed = 0.6f;
    GetPlaneGlobals()->rotor.rotorSpeedChange = 0.5f;
    cRefPtr<c3dNode> root = NamedNode("root");
    // The parent does not hold its children: the test keeps them.
    std::vector<cRefPtr<c3dNode>> children;
    for (const char* name :
         {"rotor", "rotor_still", "rotor_still_dam", "rotor0", "rotor_still0", "rotor1", "rotor_still1"})
        children.push_back(NamedNode(name, root.Get()));
    // One engine: the names carry no number and the rotor turns with direction +1.
    MRotor single;
    single.Init(root.Get(), nullptr, -1, 0.5f);
    EXPECT_STREQ(single.Blurred(0)->GetName().CStr(), "rotor");
    EXPECT_FLOAT_EQ(single.Direction(), 1.0f);
    // Two engines: engine 0 "rotor0" turning -1, engine 1 "rotor1" turning +1.
    MRotor first, second;
    first.Init(root.Get(), nullptr, 0, 0.5f);
    second.Init(root.Get(), nullptr, 1, 0.5f);
    EXPECT_STREQ(first.Blurred(0)->GetName().CStr(), "rotor0");
    EXPECT_STREQ(second.Still(0)->GetName().CStr(), "rotor_still1");
    EXPECT_EQ(first.DamagedStill(0), nullptr);
    EXPECT_FLOAT_EQ(first.Direction(), -1.0f);
    EXPECT_FLOAT_EQ(second.Direction(), 1.0f);
    // At speed 0.4 between 0.2 and 0.6 the still and blurred forms are half shown.
    single.Reset(false);
    single.Update(0.4f, 0.8f);
    EXPECT_FLOAT_EQ(single.Speed(), 0.4f);
    single.Blend();
    EXPECT_FLOAT_EQ(single.Still(0)->GetDissolve(), 0.5f);
    EXPECT_FLOAT_EQ(single.Blurred(0)->GetDissolve(), 0.5f);
    // Killed: the damaged propeller shows and the rotor slows to 0 whatever it is asked.
    single.Kill();
    EXPECT_EQ(single.CurrentStill(), single.DamagedStill(0));
    EXPECT_FLOAT_EQ(single.DamagedStill(0)->GetDissolve(), 1.0f);
    for (int i = 0; i < 40; ++i)
        single.Update(1.0f, 0.1f);
    EXPECT_FLOAT_EQ(single.Speed(), 0.0f);
    // Destroyed once it burns, never set on fire twice.
    single.Destroy(nullptr, 0);
    EXPECT_TRUE(single.IsBurning());
    single.Destroy(nullptr, 0);
    EXPECT_TRUE(single.IsBurning());
}

TEST_F(PlaneTest, EngineStartsAndStopsAndPowerLags) {
    GetPlaneGlobals()->sound.idleSafetyTime = 1.0f;
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 300.0f, 100.0f);
    MRotorManager& rotors = plane->Rotors();
    // On a deck with the engine stopped: a positive level starts it once it has lasted 1 s.
    plane->SetStateRaw(2);
    rotors.Reset(false);
    plane->pwrInput = 1.0f;
    float started = -1.0f;
    for (int i = 1; i <= 60 && started < 0.0f; ++i) {
        rotors.Step(0.05f);
        if (rotors.running) started = 0.05f * static_cast<float>(i);
    }
    EXPECT_NEAR(started, 1.05f, 0.051f);
    // Power off and not flying: the level falls to 0, then the engine stops 3 s later.
    plane->pwrInput = 0.0f;
    int steps = 0;
    while (rotors.running && steps < 2000) {
        rotors.Step(0.05f);
        ++steps;
    }
    EXPECT_FALSE(rotors.running);
    EXPECT_FLOAT_EQ(rotors.level, 0.0f);
    // A fighter's smoothed power follows at 1 per second, a bomber's at 0.5.
    EXPECT_FLOAT_EQ(rotors.powerRate, 1.0f);
    std::unique_ptr<MPlane> bomber = CreatePlaneOfKind(VehicleKind::LevelBomber, 0);
    bomber->AttachClass(cls.Get());
    bomber->InitPlane();
    EXPECT_FLOAT_EQ(bomber->Rotors().powerRate, 0.5f);
    // The "load" parameter rises above 0.5 while the level climbs.
    plane->SetStateRaw(7);
    plane->pwrInput = 0.0f;
    rotors.Reset(true);
    plane->pwrInput = 1.0f;
    rotors.level = 0.0f;
    rotors.power = 0.0f;
    for (int i = 0; i < 10; ++i)
        rotors.Step(0.05f);
    EXPECT_GT(rotors.runningSound.load, 0.5f);
    EXPECT_LE(rotors.levelVelocity, 1.6f);
}

TEST(PlaneSoundTest, DopplerAndPassBy) {
    MPlaneSoundSetup setup;
    setup.dopplerConstant = 100.0f;
    setup.dopplerMin = -0.2f;
    setup.dopplerMax = 0.2f;
    setup.passDistance = 200.0f;
    setup.passTime = 3.0f;
    const cVector3 camera{0.0f, 0.0f, 0.0f};
    // Closing fast: the factor stops at its maximum, so the pitch target is 1.2 x EngineMaxFreq.
    EXPECT_FLOAT_EQ(MRotorManager::Doppler({0.0f, 0.0f, 500.0f}, {0.0f, 0.0f, -150.0f}, camera, {}, 0.05f, setup),
                    0.2f);
    EXPECT_FLOAT_EQ(MRotorManager::Doppler({0.0f, 0.0f, 500.0f}, {0.0f, 0.0f, 150.0f}, camera, {}, 0.05f, setup),
                    -0.2f);
    // dt 0 right after a reset: no division by it.
    EXPECT_FLOAT_EQ(MRotorManager::Doppler({0.0f, 0.0f, 500.0f}, {0.0f, 0.0f, -150.0f}, camera, {}, 0.0f, setup), 0.0f);
    // Pass-by: the closest approach 1.5 s away and the camera near.
    EXPECT_FLOAT_EQ(MRotorManager::PassValue({0.0f, 0.0f, 150.0f}, {0.0f, 0.0f, -100.0f}, camera, setup), 0.2f);
    EXPECT_FLOAT_EQ(MRotorManager::PassValue({0.0f, 0.0f, 190.0f}, {0.0f, 0.0f, -50.0f}, camera, setup), 0.0f);
    EXPECT_FLOAT_EQ(MRotorManager::PassValue({0.0f, 0.0f, 150.0f}, {}, camera, setup), 0.0f);
}

TEST(PlanePartAnimsTest, FramesOrderAndRates) {
    MPlanePartAnimDef gears{true, 0.0f, 10.0f, 2.0f};
    MPlanePartAnimDef wings{true, 20.0f, 40.0f, 1.0f};
    MPlanePartAnimDef none;
    // {0, 10, 2}: frame 10 at state 0, frame 0 at state 1, 2 s, frame 5 halfway.
    MPartAnims anims;
    anims.Setup(gears, none, none);
    EXPECT_FLOAT_EQ(anims.gears.Frame(0.0f), 10.0f);
    anims.gears.SetTarget(1);
    anims.SetActive();
    anims.Update(1.0f, 1.0f);
    anims.ApplyFrame(false, 1.0f);
    EXPECT_FLOAT_EQ(anims.LastFrame(), 5.0f);
    anims.Update(1.0f, 2.0f);
    anims.Update(0.0f, 2.0f);
    EXPECT_FLOAT_EQ(anims.gears.currentState, 1.0f);
    EXPECT_FALSE(anims.IsActive());
    // Sent again where it already is (the runway step asks for the wings out at every step), the
    // part at rest stays at rest; sent back it moves.
    anims.gears.SetTarget(1);
    EXPECT_FALSE(anims.gears.moving);
    EXPECT_FALSE(anims.IsActive());
    // Sent back it moves, and the controller that had gone to rest wakes for it: the gear the
    // landing lowers long after it went up.
    anims.gears.SetTarget(0);
    EXPECT_TRUE(anims.gears.moving);
    EXPECT_TRUE(anims.IsActive());
    // Wings first: the gear moves from the step after the wings are out.
    MPartAnims both;
    both.Setup(gears, wings, none);
    both.wings.SetTarget(1);
    both.gears.SetTarget(1);
    both.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(both.wings.currentState, 0.5f);
    EXPECT_FLOAT_EQ(both.gears.currentState, 0.0f);
    // The update that brings the wings out moves the gear too.
    both.Update(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(both.wings.currentState, 1.0f);
    EXPECT_FLOAT_EQ(both.gears.currentState, 0.25f);
    // The bay door waits for the gear to be up.
    MPartAnims door;
    door.Setup(gears, none, gears);
    door.gears.Jump(1);
    door.bayDoor.SetTarget(1);
    door.Update(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(door.bayDoor.currentState, 0.0f);
    // A change of no duration happens at once.
    MPartAnims instant;
    instant.Setup(MPlanePartAnimDef{true, 3.0f, 3.0f, 0.0f}, none, none);
    instant.gears.SetTarget(1);
    instant.Update(0.05f, 0.05f);
    EXPECT_FLOAT_EQ(instant.gears.currentState, 1.0f);
    instant.ApplyFrame(false, 0.05f);
    EXPECT_FLOAT_EQ(instant.LastFrame(), 3.0f);
    // No parts: the frame never changes.
    MPartAnims empty;
    empty.Setup(none, none, none);
    empty.Update(1.0f, 1.0f);
    empty.ApplyFrame(false, 1.0f);
    EXPECT_FLOAT_EQ(empty.LastFrame(), -1.0f);
}

// The gear {0, 10, 2} (frame 10 up, 0 down, 0.5 states a second), the wings {20, 40, 3} and the
// bay door {5, 50, 1}, worked by hand:
//  - lowering from 1 for 1 s leaves it half way, at 0.5; a further 3 s stops it at 0, not past;
//  - half a second after the step that left it at 0.5 on its way down, it shows 0.25: frame 7.5;
//  - only the bay door moving keeps the controller active;
//  - folded wings (state 0) show their own frame 40 whatever the gear does; with the wings spread
//    and the gear up, the bay door's frame shows (50 at state 0).
TEST(PlanePartAnimsTest, StepsFramesAndTheFrameShownWorkedByHand) {
    const MPlanePartAnimDef gears{true, 0.0f, 10.0f, 2.0f};
    const MPlanePartAnimDef wings{true, 20.0f, 40.0f, 3.0f};
    const MPlanePartAnimDef door{true, 5.0f, 50.0f, 1.0f};
    const MPlanePartAnimDef none;
    MPartAnims alone;
    alone.Setup(gears, none, none);
    alone.gears.Jump(1);
    alone.gears.SetTarget(0);
    alone.Update(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(alone.gears.currentState, 0.5f);
    alone.ApplyFrame(false, 1.5f);
    EXPECT_FLOAT_EQ(alone.LastFrame(), 7.5f);
    alone.Update(3.0f, 4.0f);
    EXPECT_FLOAT_EQ(alone.gears.currentState, 0.0f);

    MPartAnims all;
    all.Setup(gears, wings, door);
    all.wings.Jump(1);
    all.gears.Jump(0);
    all.bayDoor.SetTarget(1);
    all.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(all.bayDoor.currentState, 0.25f);
    EXPECT_TRUE(all.IsActive());
    all.bayDoor.Jump(0);
    all.ApplyFrame(false, 1.0f);
    EXPECT_FLOAT_EQ(all.LastFrame(), 50.0f);
    all.wings.Jump(0);
    all.ApplyFrame(false, 1.0f);
    EXPECT_FLOAT_EQ(all.LastFrame(), 40.0f);
}

TEST(PlanePartAnimsTest, ControlSurfaces) {
    EXPECT_EQ(ControlSurfaceKind("aileron_l"), 0);
    EXPECT_EQ(ControlSurfaceKind("aileron_r 12"), 1);
    EXPECT_EQ(ControlSurfaceKind("elevator_r"), 2);
    EXPECT_EQ(ControlSurfaceKind("rudder"), 3);
    EXPECT_EQ(ControlSurfaceKind("Aileron_l"), 5);
    EXPECT_FALSE(IsControlSurfaceName("aileron"));
    cRefPtr<c3dNode> node = NamedNode("aileron_l 20");
    std::unique_ptr<MControlSurface> surface = MControlSurface::Create(node.Get());
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->kind, 0);
    EXPECT_NEAR(surface->maxDeflection, 20.0f * 3.1415927f / 180.0f, 1e-6f);
    cRefPtr<c3dNode> rudder = NamedNode("rudder");
    EXPECT_NEAR(MControlSurface::Create(rudder.Get())->maxDeflection, 15.0f * 3.1415927f / 180.0f, 1e-6f);
    surface->Update(1.0f);
    EXPECT_FLOAT_EQ(surface->deflection, 0.05f);
    // Hidden, it keeps its deflection.
    node->SetDissolve(0.0f, false);
    surface->Update(1.0f);
    EXPECT_FLOAT_EQ(surface->deflection, 0.05f);
}

TEST_F(PlaneTest, ControlEstimatorFromObservedMotion) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    const cVector3 forward{0.0f, 0.0f, 1.0f};
    const cVector3 up{0.0f, 1.0f, 0.0f};
    for (const float fraction : {0.5f, 0.05f}) {
        PlaneControlEstimator estimator;
        estimator.Observe({}, forward, up, 1.0f, cls.Get());
        // The first sample only primes it.
        EXPECT_FLOAT_EQ(estimator.power.value, 0.0f);
        EXPECT_FLOAT_EQ(estimator.yaw.value, 0.0f);
        EXPECT_FLOAT_EQ(estimator.speed, 0.0f);
        const float speed = fraction * cls->maxSpd;
        for (int i = 1; i <= 100; ++i)
            estimator.Observe({0.0f, 0.0f, speed * 0.1f * static_cast<float>(i)}, forward, up,
                              1.0f + 0.1f * static_cast<float>(i), cls.Get());
        EXPECT_NEAR(estimator.power.value, std::max(fraction, 0.1f), 1e-3f);
    }
    // A sample earlier than the last resets it; the next sets the channels directly.
    PlaneControlEstimator estimator;
    estimator.Observe({}, forward, up, 5.0f, cls.Get());
    estimator.Observe({0.0f, 0.0f, 8.0f}, forward, up, 5.1f, cls.Get());
    estimator.Observe({}, forward, up, 2.0f, cls.Get());
    EXPECT_TRUE(estimator.reset);
    estimator.Observe({0.0f, 0.0f, 0.5f * cls->maxSpd * 0.1f}, forward, up, 2.1f, cls.Get());
    EXPECT_NEAR(estimator.power.value, 0.5f, 1e-4f);
    EXPECT_FALSE(estimator.reset);
}

TEST_F(PlaneTest, ACutScenesPlacementsGiveTheEstimatedControls) {
    // The fighter: YawSpd 0.5, PitchSpd 1.0, RollSpd 2.2, MaxSpd 160. Half a second after the first
    // placement the plane has flown 40 m (80 m/s: power 0.5) and turned about one axis.
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    struct Case {
        const char* turn;
        cVector3 forward, up;
        float yaw, pitch, roll;
    };
    const float s1 = std::sin(0.1f), c1 = std::cos(0.1f), s2 = std::sin(0.22f), c2 = std::cos(0.22f);
    const Case cases[] = {
        // 0.1 rad to the right: 0.2 rad/s over 0.5 rad/s.
        {"yaw", {s1, 0.0f, c1}, {0.0f, 1.0f, 0.0f}, 0.4f, 0.0f, 0.0f},
        // The nose up 0.1 rad: 0.2 rad/s over 1.0.
        {"pitch", {0.0f, s1, c1}, {0.0f, c1, -s1}, 0.0f, 0.2f, 0.0f},
        // Banked 0.22 rad: 0.44 rad/s over 2.2.
        {"roll", {0.0f, 0.0f, 1.0f}, {s2, c2, 0.0f}, 0.0f, 0.0f, 0.2f},
    };
    for (const Case& c : cases) {
        std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 100.0f, 0.0f);
        plane->SetLocalFrame(0.0f, 100.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(plane->ControlEstimator().power.value, 0.0f) << c.turn;
        plane->SetLocalFrame(0.0f, 100.0f, 40.0f, c.forward.x, c.forward.y, c.forward.z, c.up.x, c.up.y, c.up.z, 1.5f);
        const PlaneControlEstimator& e = plane->ControlEstimator();
        EXPECT_NEAR(e.speed, 80.0f, 1e-3f) << c.turn;
        EXPECT_NEAR(e.power.value, 0.5f, 1e-5f) << c.turn;
        EXPECT_NEAR(e.yaw.value, c.yaw, 1e-4f) << c.turn;
        EXPECT_NEAR(e.pitch.value, c.pitch, 1e-4f) << c.turn;
        EXPECT_NEAR(e.roll.value, c.roll, 1e-4f) << c.turn;
        EXPECT_NEAR(plane->localMatrix.Translation().z, 40.0f, 1e-5f) << c.turn;
    }
}

// The demo fighter made by the model tool: the plane's part animations show on its model. In
// flight the gear is up (frame 0: legs folded in), on the ground down (frame 20: legs upright). A
// frame the plane could not show before it had its model shows once it has one.
TEST(PlanePartAnimsTest, FramesShowOnTheFightersModel) {
    cModelFolder files;
    const std::vector<uint8_t> bytes = BuildFighter();
    files.folder.Write("units/fighter/fighter.mmod", std::string(bytes.begin(), bytes.end()));
    cRefPtr<cModelResource> model;
    model.Attach(GetResourceManager()->LoadResource("units/fighter/fighter.mmod"));
    ASSERT_TRUE(model);
    cRefPtr<cModelInstance> made;
    made.Attach(model->Instantiate(0));
    c3dNode* root = made->GetRoot();
    ASSERT_NE(root, nullptr);
    c3dNode* gear = root->FindChild("gear_r", true);
    ASSERT_NE(gear, nullptr);
    cRefPtr<cSceneGeometryInstance> instance;
    instance.Attach(new cSceneGeometryInstance());
    instance->SetRootNode(root);

    // The class's gear entry of the demo data: down at frame 20, up at 0, 2.5 s.
    cRefPtr<MPlaneClass> cls;
    cls.Attach(new MPlaneClass(VehicleKind::Fighter));
    cls->gearsAnim = {true, 20.0f, 0.0f, 2.5f};
    std::unique_ptr<MPlane> plane = CreatePlaneOfKind(VehicleKind::Fighter, 0);
    plane->AttachClass(cls.Get());
    plane->InitPlane();
    MPartAnims& anims = *plane->PartAnims();
    const auto roll = [gear] { return MatrixToYawPitchRoll(gear->GetLocalMatrix()).z; };
    // Flying, without a model yet: nothing shown.
    anims.gears.Jump(0);
    anims.ApplyFrame(false, 0.0f);
    EXPECT_EQ(anims.LastFrame(), -1.0f);
    plane->SetEntityModel(std::make_unique<MEntityModel>(plane.get(), instance.Get()));
    plane->InitModel();
    ASSERT_EQ(plane->ModelRoot(), root);
    anims.ApplyFrame(false, 0.0f);
    EXPECT_EQ(anims.LastFrame(), 0.0f);
    EXPECT_NEAR(roll(), 1.5f, 1e-4f);
    // Lowered: half way after half the time, then down.
    anims.gears.SetTarget(1);
    anims.SetActive();
    anims.Update(1.25f, 1.25f);
    anims.ApplyFrame(false, 1.25f);
    EXPECT_NEAR(roll(), 0.75f, 1e-4f);
    anims.Update(1.25f, 2.5f);
    anims.ApplyFrame(false, 2.5f);
    EXPECT_NEAR(roll(), 0.0f, 1e-4f);
    plane->SetEntityModel(nullptr);
    plane.reset();
    instance.Reset();
    root->ReleaseTree();
}
