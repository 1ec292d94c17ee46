// What the HUD asks the plane: the bomb impact prediction with its smoothing, the release
// attitudes of dive and level bombers, the paratrooper band and the cockpit view's bank and gunfire
// shake (demo tuning from the real Lua); the flags record the late step writes for the HUD and the
// plane's display name.
#include "PlaneFixture.h"
#include "world/SpatialGrid.h"
#include "environment/EffectRegistry.h"
#include "world/update/WorldClock.h"
#include "core/math/BoundingBox.h"
#include "script/proptree/PropTree.h"
#include "support/GameScript.h"
#include "units/BulletClass.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/PartAnims.h"
#include "units/air/PilotBot.h"
#include "units/air/bot/PilotBotCmd.h"
#include "units/air/PlaneLoadout.h"
#include "units/devices/DeviceClassRegistry.h"
#include "units/cameras/CockpitCamera.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/FireMode.h"
#include "world/entity/HitRecord.h"

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Mount 0 of the plane's class hangs in the bomb bay.
const char* const kBayMount = " Platforms = {[0] = {UseBayDoor = true}}";

// Something of the type code standing in the spatial grid as a box, met where a segment enters it.
struct Obstacle {
    Obstacle(int32_t type, const cVector3& low, const cVector3& high) {
        entity.SetTypeCode(type);
        shape.SetBox(low, high);
        item.AddShape(&shape);
        item.SetLocalBoxFromShapes();
        GetSpatialGrid()->Insert(&item, nullptr, false);
    }
    ~Obstacle() { GetSpatialGrid()->Remove(&item); }

    class Box : public cGridShape {
    public:
        bool SegmentTest(const cVector3& start, const cVector3& end, HitRecord& hit) override {
            cVector3 lo, hi;
            GetBox(lo, hi);
            return SegmentBoxEntry(hit.hitPoint, lo, hi, start, end);
        }
    };
    SEntity entity;
    cSpatialGridItem item{&entity};
    Box shape;
};

// The plane's placement with the nose pitched down by the angle (radians), heading along +z.
cMatrix4 Diving(const cVector3& at, float angle) {
    cMatrix4 m;
    m.SetAxis(0, {1.0f, 0.0f, 0.0f});
    m.SetAxis(1, {0.0f, std::cos(angle), std::sin(angle)});
    m.SetAxis(2, {0.0f, -std::sin(angle), std::cos(angle)});
    m.SetTranslation(at);
    return m;
}

// A pilot's command that reports a fixed formation readiness.
class ReadyCmd : public PilotBotCmd {
public:
    explicit ReadyCmd(MPilotBot* bot) : PilotBotCmd(bot, 99) {}
    float GetFormationReadiness() const override { return 0.75f; }
};

} // namespace

TEST_F(PlaneTest, ABombFromAHundredMetresLandsAfterItsFallAndTheHeightIsSmoothed) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 100.0f, 100.0f);
    const float fall = (-3.0f + std::sqrt(9.0f + 2.0f * 9.81f * 100.0f)) / 9.81f;
    EXPECT_NEAR(fall, 4.22f, 0.01f);
    cVector3 point = plane->PredictBombImpact(10.0f);
    EXPECT_NEAR(point.z, 100.0f * (fall + 0.05f), 0.1f);
    EXPECT_NEAR(point.x, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(point.y, 0.0f);
    // 0.25 s after a prediction at 10 m the new height keeps 40 % of the old; after 0.5 s none.
    plane->impactSmoothHeight = 10.0f;
    point = plane->PredictBombImpact(10.25f);
    EXPECT_NEAR(point.y, 4.0f, 1e-3f);
    plane->impactSmoothHeight = 10.0f;
    point = plane->PredictBombImpact(10.75f);
    EXPECT_FLOAT_EQ(point.y, 0.0f);
}

TEST_F(PlaneTest, DiveAndLevelBombersReleaseOnlyInTheirAttitudes) {
    cRefPtr<MPlaneClass> fighterClass;
    fighterClass.Attach(MakeClass(kFighterKeys));
    cRefPtr<MPlaneClass> bomberClass;
    bomberClass.Attach(MakeClass(kFighterKeys, VehicleKind::LevelBomber));
    std::unique_ptr<MPlane> diver = MakePlane(fighterClass.Get(), 800.0f, 100.0f);
    std::unique_ptr<MPlane> level = MakePlane(bomberClass.Get(), 800.0f, 100.0f);
    // Demo tuning: dive pitch between -1.4 and -0.6, bank up to 0.3 at -0.6, level angle 0.2.
    const struct {
        float pitch;
        float roll;
        bool dive;
        bool levelRelease;
    } cases[] = {
        {-0.5f, 0.0f, false, false}, {-1.5f, 1.2f, true, false}, {-0.6f, 0.2f, true, false},
        {-0.6f, 0.4f, false, false}, {0.1f, 0.1f, false, true},  {0.1f, 0.3f, false, false},
    };
    for (const auto& c : cases) {
        for (MPlane* plane : {diver.get(), level.get()}) {
            plane->pitch = c.pitch;
            plane->roll = c.roll;
        }
        EXPECT_EQ(diver->CanRelease(false), c.dive) << c.pitch << " " << c.roll;
        EXPECT_EQ(level->CanRelease(false), c.levelRelease) << c.pitch << " " << c.roll;
    }
    const struct {
        float height;
        bool inside;
    } band[] = {{99.0f, false}, {100.0f, true}, {600.0f, true}, {601.0f, false}};
    for (const auto& b : band) {
        level->flight.heightAboveSurface = b.height;
        EXPECT_EQ(level->IsInParatrooperBand(), b.inside) << b.height;
    }
}

TEST_F(PlaneTest, TheCockpitViewBanksAgainstTheRollInputAndShakesWhileThePilotsGunsFire) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 100.0f, 100.0f);
    MCockpitCamera camera;
    cRandomShake& shake = camera.shakes[0];
    shake.durationMin = shake.durationMax = 0.1f;
    shake.amplitudeMin = shake.amplitudeMax = 0.02f;
    shake.fadeTime = 0.3f;
    plane->rollInput = 0.5f;
    plane->UpdateCockpitCamera(camera);
    EXPECT_FLOAT_EQ(camera.headAngles[2].target, -0.5f * GetPlaneGlobals()->planeCamera.cockpitRollTurn);

    const struct {
        bool gunFire;
        bool pilotGuns;
        float remaining;
    } cases[] = {{true, false, -1.0f}, {true, true, 1.0f}, {true, true, 1.0f}, {false, true, -1.0f}};
    for (const auto& c : cases) {
        plane->gunFire = c.gunFire;
        plane->hasPilotGuns = c.pilotGuns;
        shake.Update(0.05f);
        const float inSegment = shake.timeInSegment;
        const bool wasRunning = shake.remainingTime > 0.0f;
        plane->UpdateCockpitCamera(camera);
        EXPECT_FLOAT_EQ(shake.remainingTime, c.remaining) << c.gunFire << c.pilotGuns;
        // A shake that runs goes on with its segment; one that did not starts afresh.
        if (c.remaining > 0.0f) {
            EXPECT_EQ(shake.timeInSegment, wasRunning ? inSegment : 0.0f);
        }
    }
    EXPECT_FLOAT_EQ(shake.segmentDuration, 0.1f);
}

TEST_F(PlaneTest, TheGunsAimAtTheFirstGroundAlongTheNoseOrWhereTheRayMeetsTheSea) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 100.0f, 100.0f);
    const float kDive = 0.7853982f;
    // Level: 10 km ahead, unless ground stands in the way; a ship there does not count.
    plane->flight.matrix = Diving({0.0f, 100.0f, 0.0f}, 0.0f);
    EXPECT_NEAR(plane->PredictAimPoint().z, 10000.0f, 0.01f);
    {
        Obstacle ship(7, {-50.0f, 0.0f, 300.0f}, {50.0f, 200.0f, 400.0f});
        Obstacle hill(EntityType::kLandscape, {-50.0f, 0.0f, 500.0f}, {50.0f, 200.0f, 600.0f});
        EXPECT_NEAR(plane->PredictAimPoint().z, 500.0f, 0.01f);
    }
    // Diving at 45 degrees from 100 m: the ray is cut at the water line 100 m ahead; rockets with a
    // guidance of 2 aim from 9.81 x 4 m lower.
    plane->flight.matrix = Diving({0.0f, 100.0f, 0.0f}, kDive);
    cVector3 point = plane->PredictAimPoint();
    EXPECT_FLOAT_EQ(point.y, 0.0f);
    EXPECT_NEAR(point.z, 100.0f, 0.01f);
    cGameScript game;
    PlaneLoadout loadout(game);
    loadout.Rockets()->guidance = 2.0f;
    ASSERT_NE(loadout.Mount(*plane, PlaneLoadout::kRockets, 4), nullptr);
    EXPECT_FLOAT_EQ(plane->GetRocketReach(), 39.24f);
    EXPECT_NEAR(plane->PredictAimPoint().z, 100.0f - 39.24f, 0.01f);
}

TEST_F(PlaneTest, ASprayRisesUnderAPlaneSkimmingOpenWaterBelowEightMetres) {
    cGameScript script;
    ASSERT_TRUE(script.Run("Effects = {[7] = {Name = 'LowPlaneAlt', Q = {Type = 'Flare'}}}"));
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 5.0f, 30.0f);
    MCockpitCamera camera;
    cEffectRegistry* effects = GetEffectRegistry();
    // Without a camera mover nothing rises; the timer runs all the same.
    plane->UpdateLowFlightSpray(0.05f);
    EXPECT_FLOAT_EQ(plane->sprayTimer, -0.05f);
    EXPECT_EQ(effects->EffectCount(), 0);
    script.Game().SetCameraMover(&camera);

    const struct {
        float height;
        float speed;
        int32_t sprays;
    } cases[] = {{5.0f, 30.0f, 1}, {5.0f, 3.0f, 0}, {9.0f, 30.0f, 0}, {7.9f, 25.0f, 1}};
    for (const auto& c : cases) {
        cMatrix4 at;
        at.SetTranslation({0.0f, c.height, 0.0f});
        plane->flight.matrix = at;
        plane->Dynamics().SetForwardSpeed(c.speed);
        plane->sprayTimer = 0.01f;
        const int32_t before = effects->EffectCount();
        plane->UpdateLowFlightSpray(0.05f);
        EXPECT_EQ(effects->EffectCount() - before, c.sprays) << c.height << " " << c.speed;
        // At 3 m/s the timer stands; a spray sets the next in 0.07 to 0.18 s.
        if (c.speed < 5.0f) {
            EXPECT_FLOAT_EQ(plane->sprayTimer, 0.01f);
        }
        if (c.sprays > 0) {
            EXPECT_GE(plane->sprayTimer, 0.07f);
            EXPECT_LE(plane->sprayTimer, 0.18f);
        }
    }
    // A ship over the spot: no sea to spray.
    Obstacle ship(7, {-10.0f, 2.0f, -10.0f}, {10.0f, 10.0f, 10.0f});
    plane->sprayTimer = 0.01f;
    const int32_t before = effects->EffectCount();
    plane->UpdateLowFlightSpray(0.05f);
    EXPECT_EQ(effects->EffectCount(), before);
    script.Game().SetCameraMover(nullptr);
}

TEST_F(PlaneTest, TheSlowestBulletOfThePlanesFixedGunsSetsItsLead) {
    cGameScript script;
    ClearDeviceClasses();
    ASSERT_TRUE(script.Run("DeviceClass = {[1] = {Type = 'Rapid_Fixed_Slave_Gun', Function = 'AAMACHINEGUN',\n"
                           "  Bullet = {{ReloadTime = 1}, {ReloadTime = 2}}},\n"
                           "  [2] = {Type = 'Rapid_Fixed_Slave_Gun', Function = 'AAMACHINEGUN',"
                           "  Bullet = {{ReloadTime = 1}}},\n"
                           "  [3] = {Type = 'Rapid_Turning_Gun', Function = 'FLAK', Bullet = {{ReloadTime = 1}}}}"));
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 100.0f, 100.0f);
    EXPECT_EQ(plane->GetSlowestBulletSpeed(), std::numeric_limits<float>::max());

    MBulletClass fast(1, cString("fast"));
    fast.v0 = 900.0f;
    MBulletClass slow(2, cString("slow"));
    slow.v0 = 700.0f;
    MBulletClass slowest(3, cString("slowest"));
    slowest.v0 = 300.0f;
    GetDeviceClass(1, false)->fireModes.At(0)->bulletClass = &fast;
    GetDeviceClass(1, false)->fireModes.At(1)->bulletClass = &slow;
    GetDeviceClass(2, false)->fireModes.At(0)->bulletClass = &fast;
    // A turret's shells are no concern of the pilot's aim.
    GetDeviceClass(3, false)->fireModes.At(0)->bulletClass = &slowest;
    for (int32_t index : {1, 2, 3})
        GetDeviceClass(index, false)->CreateEntity(0).release()->SetParent(plane.get());
    EXPECT_FLOAT_EQ(plane->GetSlowestBulletSpeed(), 700.0f);
    plane.reset();
    ClearDeviceClasses();
}

TEST_F(PlaneTest, TheHudFlagsOfAStepAreReadOnlyAfterTheBufferTurnsAndTheBayFollowsItsPlatform) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(std::string(kFighterKeys) +
                         ", PartAnims = { Gears = { 20, 0, 2.5 }, BayDoor = { 40, 60, 2 } }," + kBayMount));
    cGameScript game;
    PlaneLoadout loadout(game, true);
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 300.0f, 100.0f);
    StateBufferFlip buffers;
    ASSERT_TRUE(plane->PartAnims() && plane->PartAnims()->bayDoor.present);
    // Until a step's record is turned over the HUD reads the initial one: the bay counts as armed.
    EXPECT_TRUE(plane->ReadHudFlags().bayArmed);
    EXPECT_FALSE(plane->ReadHudFlags().armed);

    ASSERT_NE(loadout.Mount(*plane, PlaneLoadout::kBombs, 1, 1), nullptr);
    MBombPlatformEntity* bayPlatform = loadout.Mount(*plane, PlaneLoadout::kTorpedo, 1, 0);
    ASSERT_NE(bayPlatform, nullptr);
    plane->formationFlight = true;

    // Each step: the flags the plane shows, then what the HUD reads once the buffer turns.
    const struct {
        bool emptyBay;
        bool doorsOpen;
        bool armed;
        bool bayArmed;
    } steps[] = {
        {false, false, true, true},
        {false, true, true, true},
        // The wing bomb still arms the plane, but the bay holds nothing to open for.
        {true, true, true, false},
    };
    for (const auto& step : steps) {
        if (step.emptyBay) loadout.Empty(*bayPlatform);
        plane->PartAnims()->bayDoor.currentState = step.doorsOpen ? 1.0f : 0.0f;
        plane->UpdateHudFlags();
        buffers.Next();
        const MPlane::HudFlags& flags = plane->ReadHudFlags();
        EXPECT_EQ(flags.armed, step.armed);
        EXPECT_EQ(flags.bayDoorsOpen, step.doorsOpen);
        EXPECT_EQ(flags.bayArmed, step.bayArmed);
        EXPECT_TRUE(flags.formationFlight);
        // No squadron: no command value.
        EXPECT_EQ(flags.commandValue, -1.0f);
        // The next step writes the other copy: what the HUD reads holds still.
        plane->formationFlight = false;
        plane->UpdateHudFlags();
        EXPECT_TRUE(plane->ReadHudFlags().formationFlight);
        plane->formationFlight = true;
    }
    EXPECT_FALSE(plane->IsBayArmed());
    EXPECT_TRUE(plane->IsArmed(0));
    // The late step writes the record, a frozen plane's too.
    plane->active = true;
    plane->frozen = true;
    plane->formationFlight = false;
    plane->LateStep(0.05f);
    buffers.Next();
    EXPECT_FALSE(plane->ReadHudFlags().formationFlight);
    EXPECT_TRUE(plane->ReadHudFlags().armed);
}

TEST_F(PlaneTest, ClosedBayDoorsHoldTheReleaseAndOpenOnlyForAnArmedBay) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(std::string(kFighterKeys) + ", PartAnims = { BayDoor = { 40, 60, 2 } }," + kBayMount));
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 300.0f, 100.0f);
    StateBufferFlip buffers;
    cGameScript game;
    PlaneLoadout loadout(game);
    MBombPlatformEntity* bayPlatform = loadout.Mount(*plane, PlaneLoadout::kBombs, 1);
    ASSERT_NE(bayPlatform, nullptr);
    plane->pitch = -1.5f;
    plane->bombing = true;
    MPartAnim& door = plane->PartAnims()->bayDoor;

    const struct {
        bool emptyBay;
        bool doorsOpen;
        bool canRelease;
        int32_t doorTarget;
    } cases[] = {
        // An armed bay behind closed doors: no release yet, and the doors are told to open.
        {false, false, false, 1},
        {false, true, true, 1},
        // An empty bay neither holds the release nor opens the doors.
        {true, false, true, 0},
    };
    for (const auto& c : cases) {
        if (c.emptyBay) loadout.Empty(*bayPlatform);
        door.currentState = c.doorsOpen ? 1.0f : 0.0f;
        plane->UpdateHudFlags();
        buffers.Next();
        EXPECT_EQ(plane->CanRelease(true), c.canRelease) << c.emptyBay << c.doorsOpen;
        EXPECT_TRUE(plane->CanRelease(false));
        plane->Update(0.0f);
        EXPECT_EQ(door.targetState, c.doorTarget) << c.emptyBay << c.doorsOpen;
    }
}

TEST_F(PlaneTest, BayDoorsAreReadyWhenOpenAbsentOrGuardingNothingAndAForcedReleaseOpensAnArmedBay) {
    cRefPtr<MPlaneClass> doors;
    doors.Attach(MakeClass(std::string(kFighterKeys) + ", PartAnims = { BayDoor = { 40, 60, 2 } }," + kBayMount));
    cRefPtr<MPlaneClass> plain;
    plain.Attach(MakeClass(std::string(kFighterKeys) + "," + kBayMount));
    StateBufferFlip buffers;
    cGameScript game;
    PlaneLoadout loadout(game);

    const struct {
        bool hasDoors;
        bool emptyBay;
        bool doorsOpen;
        bool ready;
        bool targetWhenAsked;
    } cases[] = {
        {true, false, false, false, true},
        {true, false, true, true, true},
        // Nothing behind the doors: nothing to wait for and nothing to open them for.
        {true, true, false, true, false},
        {false, false, false, true, true},
    };
    for (const auto& c : cases) {
        std::unique_ptr<MPlane> plane = MakePlane(c.hasDoors ? doors.Get() : plain.Get(), 300.0f, 100.0f);
        MBombPlatformEntity* bay = loadout.Mount(*plane, PlaneLoadout::kBombs, 1);
        ASSERT_NE(bay, nullptr);
        if (c.emptyBay) loadout.Empty(*bay);
        if (c.hasDoors) plane->PartAnims()->bayDoor.currentState = c.doorsOpen ? 1.0f : 0.0f;
        plane->UpdateHudFlags();
        buffers.Next();
        const std::string label = std::to_string(c.hasDoors) + std::to_string(c.emptyBay) + std::to_string(c.doorsOpen);
        EXPECT_EQ(plane->AreBayDoorsReady(), c.ready) << label;
        EXPECT_EQ(plane->aiBayDoorState, 1) << label;

        plane->SetBayDoorTarget(true);
        EXPECT_EQ(plane->bayDoorTrgState, c.targetWhenAsked) << label;
        plane->SetBayDoorTarget(false);
        EXPECT_FALSE(plane->bayDoorTrgState) << label;

        // The forced release does not wait for doors that would hold it: they spring open.
        plane->ForceRelease();
        EXPECT_EQ(plane->numBombsTriggered, 1) << label;
        EXPECT_TRUE(plane->AreBayDoorsReady()) << label;
        if (c.hasDoors) {
            EXPECT_EQ(plane->PartAnims()->bayDoor.currentState, c.emptyBay && !c.doorsOpen ? 0.0f : 1.0f) << label;
        }

        plane->aiBayDoorState = 2;
        plane->SetBayDoorTarget(true);
        plane->ResetBayDoorControl();
        EXPECT_EQ(plane->aiBayDoorState, 1) << label;
        EXPECT_FALSE(plane->bayDoorTrgState) << label;
    }
}

TEST_F(PlaneTest, APlaneIsNamedByItselfItsSquadronOrItsClass) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(std::string(kFighterKeys) + ", ShortName = 'Kestrel'"));
    cRefPtr<MPlaneClass> unnamed;
    unnamed.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 300.0f, 100.0f);
    std::unique_ptr<MPlane> plain = MakePlane(unnamed.Get(), 300.0f, 100.0f);
    auto squadron = std::make_unique<MPlaneSquadron>();
    squadron->SetPlaneClass(cls.Get());

    EXPECT_STREQ(plane->GetName(), "Kestrel");
    EXPECT_STREQ(plain->GetName(), "");
    ASSERT_TRUE(squadron->AddPlane(plane.get(), 1));
    const struct {
        const char* squadronName;
        const char* ownName;
        const char* shown;
    } cases[] = {
        {"", "", "Kestrel"},
        {"Kestrel", "", "Kestrel"},
        {"Red Flight", "", "Red Flight"},
        {"Red Flight", "Red Flight|.-2", "Red Flight|.-2"},
    };
    for (const auto& c : cases) {
        squadron->SetName(c.squadronName);
        plane->SetName(c.ownName);
        EXPECT_STREQ(plane->GetName(), c.shown) << c.squadronName << " / " << c.ownName;
    }
    plane->SetName("");
    squadron->RemovePlane(plane.get(), false);
}

TEST_F(PlaneTest, TheFirstWeaponNameComesFromTheFirstPlatformOnly) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 300.0f, 100.0f);
    cString name("unchanged");
    EXPECT_FALSE(plane->GetFirstWeaponName(name));
    EXPECT_STREQ(name.CStr(), "unchanged");
    cGameScript game;
    PlaneLoadout loadout(game);
    ASSERT_NE(loadout.Mount(*plane, PlaneLoadout::kBombs, 2, 0), nullptr);
    ASSERT_NE(loadout.Mount(*plane, PlaneLoadout::kTorpedo, 1, 1), nullptr);
    ASSERT_TRUE(plane->GetFirstWeaponName(name));
    EXPECT_STREQ(name.CStr(), "Bomb 250kg");
}

TEST_F(PlaneTest, TheCommandValueIsTheWingmansCurrentCommandReadinessInFlight) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    std::unique_ptr<MPlane> plane = CreatePlaneOfKind(VehicleKind::Fighter, 0);
    plane->AttachClass(cls.Get());
    CPropTree properties;
    properties.SetFloat("VelocitySI", 120.0f);
    plane->ReadCreationProperties(&properties);
    ASSERT_NE(plane->PilotBot(), nullptr);
    auto squadron = std::make_unique<MPlaneSquadron>();
    squadron->SetPlaneClass(cls.Get());

    // Alone: no value.
    EXPECT_EQ(plane->GetCommandValue(), -1.0f);
    ASSERT_TRUE(squadron->AddPlane(plane.get(), 1));
    plane->PilotBot()->ClearCommands();
    // A wingman without a command to fly has none either.
    EXPECT_EQ(plane->GetCommandValue(), -1.0f);
    plane->PilotBot()->PushCommand(std::make_unique<ReadyCmd>(plane->PilotBot()));
    EXPECT_FLOAT_EQ(plane->GetCommandValue(), 0.75f);
    plane->SetStateRaw(PlaneState::kRunway);
    EXPECT_EQ(plane->GetCommandValue(), 0.0f);
    plane->SetStateRaw(PlaneState::kFlying);
    plane->squadronIndex = 0;
    EXPECT_EQ(plane->GetCommandValue(), -1.0f);
    plane->squadronIndex = 1;
    plane->deadMeat = true;
    EXPECT_EQ(plane->GetCommandValue(), -1.0f);
    plane->deadMeat = false;
    squadron->RemovePlane(plane.get(), false);
}
