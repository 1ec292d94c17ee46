// What the HUD asks the plane: the bomb impact prediction with its smoothing, the release
// attitudes of dive and level bombers, the paratrooper band and the cockpit view's bank and gunfire
// shake (demo tuning from the real Lua).
#include "PlaneFixture.h"
#include "world/camera/CockpitCamera.h"

#include <cmath>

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
        if (c.remaining > 0.0f) EXPECT_EQ(shake.timeInSegment, wasRunning ? inSegment : 0.0f);
    }
    EXPECT_FLOAT_EQ(shake.segmentDuration, 0.1f);
}
