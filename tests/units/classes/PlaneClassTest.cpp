// The plane class read from real Lua entries: the keys with their defaults and transforms, the
// checks of Validate and its derived values, the speed queries and the model points.
#include "../air/PlaneFixture.h"

#include "scene/resources/Aux.h"
#include "scene/resources/SceneGeometryResource.h"
#include "support/DebugLogCapture.h"
#include <cmath>

namespace {

// A plane class whose model the test hands over.
class cModelPlaneClass : public MPlaneClass {
public:
    using MPlaneClass::MPlaneClass;
    void UseModel(cSceneGeometryResource* model) { SetRef(meshResource, model); }
};

} // namespace

TEST_F(PlaneTest, ClassKeysDefaultsAndTransforms) {
    cRefPtr<MPlaneClass> plain;
    plain.Attach(MakeClass("Type = 'Fighter', TurboTime = 9, ParaReload = 4, WheelHeight = 1.2,"
                           "PartAnims = { Gears = { 10, 30 }, Wings = { 30, 10 }, BayDoor = { 10, 30, 5 } },"
                           "EngineEfxes = { 3, 4, nil, 6 }, BowWaves = { 7 }",
                           VehicleKind::Fighter, false));
    EXPECT_FLOAT_EQ(plain->turboTime, 0.0f); // TurboStrength missing: 1
    EXPECT_FLOAT_EQ(plain->bayDoorOpenAngle, -0.69813174f);
    EXPECT_FLOAT_EQ(plain->bayDoorClosedAngle, 0.69813174f);
    EXPECT_FLOAT_EQ(plain->bayDoorTimeToOpen, 0.1f);
    EXPECT_FALSE(plain->hasWheels);
    EXPECT_FLOAT_EQ(plain->paraReload, 0.25f);
    EXPECT_FLOAT_EQ(plain->gearsAnim.time, 20.0f);
    EXPECT_FLOAT_EQ(plain->wingsAnim.time, 20.0f);
    EXPECT_FLOAT_EQ(plain->bayDoorAnim.time, 5.0f);
    EXPECT_FLOAT_EQ(plain->gearsPullTime, 2.5f);
    EXPECT_EQ(plain->engineEfxes, (std::vector<int32_t>{3, 4})); // a hole ends the array
    ASSERT_EQ(plain->bowWaves.size(), 1u);
    EXPECT_EQ(plain->bowWaves[0].effect, 7);
    EXPECT_FLOAT_EQ(plain->cameraDistance, 10.0f);

    cRefPtr<MPlaneClass> bomber;
    bomber.Attach(MakeClass("Type = 'LevelBomber', TurboTime = 9, TurboStrength = 1.5, WheelHeight = 2,"
                            "GroundPitch = 0.1, ParaReload = 'x'",
                            VehicleKind::LevelBomber, false));
    EXPECT_FLOAT_EQ(bomber->gearsPullTime, 4.0f);
    EXPECT_FLOAT_EQ(bomber->turboTime, 9.0f);
    EXPECT_TRUE(bomber->hasWheels);
    EXPECT_FLOAT_EQ(bomber->paraReload, 0.0f);
}

TEST_F(PlaneTest, AccelerationCheat) {
    MPlaneGlobals* tuning = GetPlaneGlobals();
    tuning->dynamics.accelCheatMul = 2.0f;
    tuning->dynamics.accelCheatMulMul = 1.5f;
    cRefPtr<MPlaneClass> cheat;
    cheat.Attach(MakeClass("Accel = 10", VehicleKind::Fighter, false));
    EXPECT_FLOAT_EQ(cheat->accel, 30.0f);
    tuning->dynamics.accelCheatMul = 0.5f;
    cRefPtr<MPlaneClass> plain;
    plain.Attach(MakeClass("Accel = 10", VehicleKind::Fighter, false));
    EXPECT_FLOAT_EQ(plain->accel, 10.0f);
    EXPECT_FLOAT_EQ(tuning->dynamics.accelCheatMul, 1.0f);
    EXPECT_FLOAT_EQ(PlaneDynamicsMirror().accelCheatMul, 1.0f);
}

TEST_F(PlaneTest, ValidateChecksInOrderAndReports) {
    struct Case {
        const char* keys;
        const char* report;
    };
    const Case cases[] = {
        {"KamikazeBulletClass = 0, BombControlLimit = 0", "ERROR : 'KamikazeBulletClass' wrong/undefined!"},
        {"KamikazeBulletClass = 1, BombControlLimit = 0", "ERROR : BombControlLimit == 0"},
        {"KamikazeBulletClass = 1, BombControlLimit = 1, DropAngle = 0", "ERROR : DropAngle <= 0"},
        {"KamikazeBulletClass = 1, BombControlLimit = 1, DropAngle = -0.2", "ERROR : DropAngle <= 0"},
        {"KamikazeBulletClass = 1, BombControlLimit = 1, DropAngle = 0.5, MaxSpd = 100", "ERROR : StallSpd <= 0"},
        {"KamikazeBulletClass = 1, BombControlLimit = 1, DropAngle = 0.5, StallSpd = 40, MaxSpd = -1",
         "ERROR : MaxSpd <= 0"},
    };
    for (const Case& c : cases) {
        cDebugLogCapture log;
        cRefPtr<MPlaneClass> cls;
        cls.Attach(MakeClass(c.keys, VehicleKind::Fighter, false));
        cls->turnCircleRadius = 77.0f;
        EXPECT_FALSE(cls->Validate()) << c.keys;
        EXPECT_TRUE(log.Has(c.report)) << c.keys;
        EXPECT_EQ(log.Lines().size(), 1u) << c.keys;
        // Nothing derived: the read values stay.
        EXPECT_FLOAT_EQ(cls->dragFactor, 0.0f);
        EXPECT_FLOAT_EQ(cls->turnCircleRadius, 77.0f);
    }
}

TEST_F(PlaneTest, ValidateDerivedValues) {
    const std::string base = "KamikazeBulletClass = 1, BombControlLimit = 1, DropAngle = 0.5, StallSpd = 40, ";
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(base + "Accel = 10, MaxSpd = 100, RollSpd = 2, PitchSpd = 1.5, MaxWaterSpd = 200"));
    EXPECT_FLOAT_EQ(cls->rollAccel, 4.0f);
    EXPECT_FLOAT_EQ(cls->pitchAccel, 3.0f);
    EXPECT_FLOAT_EQ(cls->yDrag, 1.0f);
    EXPECT_FLOAT_EQ(cls->extRotAccel, 0.5235988f);
    EXPECT_FLOAT_EQ(cls->dragFactor, 0.001f);
    EXPECT_NEAR(cls->airBrakeDiveSpeed, 99.045f, 1e-3f);
    EXPECT_FLOAT_EQ(cls->maxWaterSpd, 132.0f); // MinWaterSpd 0: 2.2 x the level speed 60
    EXPECT_FLOAT_EQ(cls->tanDropAngle, std::tan(0.5f));
    EXPECT_FLOAT_EQ(cls->waterDecel, 10.0f / (1.6f * 60.0f * 60.0f));
    // The limit angles' sines each from its own angle; without a model the float offset is the
    // swim height below the origin; with no least circle the AI's turning circle is 1.1 turns.
    GetPlaneGlobals()->pilot.general.minTurnCircle = 0.0f;
    cRefPtr<MPlaneClass> limits;
    limits.Attach(MakeClass(base + "Accel = 10, MaxSpd = 100, TravelSpeed = 80, TurnRollLeader = 0.8, TurnRollSpd = 0.6, "
                                   "YawLimitAngle = 0.3, PitchLimitAngle = 0.5, SwimHeight = 0.6"));
    EXPECT_NEAR(limits->sinYawLimit, 0.2955202f, 1e-6f);
    EXPECT_NEAR(limits->sinPitchLimit, 0.4794255f, 1e-6f);
    EXPECT_FLOAT_EQ(limits->floatOffset, -0.6f);
    // No yaw or pitch rate: the turn is the bank alone, 0.6 x sin 0.8 rad/s at 80 m/s.
    EXPECT_NEAR(limits->turnRadius, 185.8677f, 1e-3f);
    EXPECT_FLOAT_EQ(limits->turnCircleRadius, 1.1f * limits->turnRadius);
    cRefPtr<MPlaneClass> seaplane;
    seaplane.Attach(MakeClass(base + "Accel = 10, MaxSpd = 100, MinWaterSpd = 5, MaxWaterSpd = 200"));
    EXPECT_FLOAT_EQ(seaplane->maxWaterSpd, 90.0f);
    // The speed queries of the tuning.
    EXPECT_FLOAT_EQ(cls->GetStallSpeed(), 60.0f);
    EXPECT_FLOAT_EQ(cls->GetStallLimitSpeed(), 44.0f);
    // The game's SpdMultipliers: max(0.5 + 0.85 x 0.5, 1.25 x 1.1, 0.9 x 1.5) = 1.375 times 40.
    EXPECT_FLOAT_EQ(cls->GetSafeSpeed(), 55.0f);
}

TEST_F(PlaneTest, ValidateAnglesAttitudesTurnCircleAndModelValues) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(std::string(kFighterKeys) + ", YawLimitAngle = 0.4, PitchLimitAngle = 0.3, WaterPitch = 0.1",
                         VehicleKind::Fighter, false));
    cls->boxMin = {-7.0f, -1.0f, -4.0f};
    cls->boxMax = {6.0f, 2.0f, 5.0f};
    ASSERT_TRUE(cls->Validate());
    EXPECT_FLOAT_EQ(cls->sinYawLimit, std::sin(0.4f));
    EXPECT_FLOAT_EQ(cls->sinPitchLimit, std::sin(0.3f));
    EXPECT_FLOAT_EQ(cls->tanReducedDropAngle, std::tan(0.35f)); // 0.7 x DropAngle 0.5
    EXPECT_FLOAT_EQ(cls->groundAttitude.y, std::cos(0.18f));
    EXPECT_FLOAT_EQ(cls->groundAttitude.z, std::sin(0.18f));
    EXPECT_FLOAT_EQ(cls->waterAttitude.z, std::sin(0.1f));
    ASSERT_GT(cls->climbAngleAtLevelFlight, 0.0f);
    EXPECT_FLOAT_EQ(cls->reducedClimbAngle, 0.6f * cls->climbAngleAtLevelFlight);
    // Below the smallest turn circle the game's MinTurnCircle 150 holds; above it 1.1 x the turn radius.
    ASSERT_GT(cls->turnRadius, 0.0f);
    EXPECT_FLOAT_EQ(cls->turnCircleRadius, std::max(150.0f, 1.1f * cls->turnRadius));
    GetPlaneGlobals()->pilot.general.minTurnCircle = 0.0f;
    ASSERT_TRUE(cls->Validate());
    EXPECT_FLOAT_EQ(cls->turnCircleRadius, 1.1f * cls->turnRadius);
    // The box: 1 m below the origin, floating 0.6 m deep; the widest reach is 7 m to the left.
    EXPECT_FLOAT_EQ(cls->floatOffset, 0.4f);
    EXPECT_FLOAT_EQ(cls->modelExtent, 7.0f);
}

// The landing circle: a level bomber's takes CircleMultiplierMax (2.0), dive and torpedo bombers'
// and recon planes' 0.4 Max + 0.6 Min = 1.52, the others' CircleMultiplierMin (1.2).
TEST_F(PlaneTest, LandingCircleRadiusByKind) {
    const struct {
        VehicleKind kind;
        float radius;
    } kCases[] = {{VehicleKind::Fighter, 120.0f},         {VehicleKind::Kamikaze, 120.0f},
                  {VehicleKind::LevelBomber, 200.0f},     {VehicleKind::DiveBomber, 152.0f},
                  {VehicleKind::TorpedoBomber, 152.0f},   {VehicleKind::ReconPlane, 152.0f},
                  {VehicleKind::SmallReconPlane, 152.0f}, {VehicleKind::LargeReconPlane, 152.0f}};
    for (const auto& c : kCases) {
        cRefPtr<MPlaneClass> cls;
        cls.Attach(MakeClass(kFighterKeys, c.kind));
        cls->turnCircleRadius = 100.0f;
        std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 500.0f, 60.0f);
        EXPECT_NEAR(plane->GetLandingCircleRadius(), c.radius, 1e-3f) << static_cast<int>(c.kind);
    }
}

// The stall warning of the fighter (StallSpd 40) against the game's StallRangeMin 0.9 and
// StallRangeMax 1.1: 2 below 36 m/s, 1 below 44 m/s; none on a runway at any speed.
TEST_F(PlaneTest, StallWarningLevels) {
    cRefPtr<MPlaneClass> cls;
    cls.Attach(MakeClass(kFighterKeys));
    const struct {
        float speed;
        int32_t state;
        int32_t warning;
    } kCases[] = {{35.8f, 7, 2}, {36.2f, 7, 1}, {43.8f, 7, 1}, {44.2f, 7, 0}, {20.0f, 4, 0}};
    for (const auto& c : kCases) {
        std::unique_ptr<MPlane> plane = MakePlane(cls.Get(), 500.0f, c.speed);
        plane->SetStateRaw(c.state);
        EXPECT_EQ(plane->GetStallWarning(), c.warning) << c.speed << " in state " << c.state;
    }
}

TEST_F(PlaneTest, ClimbSearchEnds) {
    const std::string base = "KamikazeBulletClass = 1, BombControlLimit = 1, DropAngle = 0.5, StallSpd = 40, ";
    // Too weak to hold the speed even level: 0.
    cRefPtr<MPlaneClass> weak;
    weak.Attach(MakeClass(base + "Accel = 0.01, MaxSpd = 100"));
    EXPECT_FLOAT_EQ(weak->MaxClimbPitch(95.0f), 0.0f);
    // Strong enough for 80 degrees: just below it.
    cRefPtr<MPlaneClass> strong;
    strong.Attach(MakeClass(base + "Accel = 100, MaxSpd = 5000"));
    const float pitch = strong->MaxClimbPitch(60.0f);
    EXPECT_LE(pitch, 1.3962635f);
    EXPECT_GT(pitch, 1.3962635f - 0.00017453294f * 2.0f);
}

TEST_F(PlaneTest, ModelPointsOfTheClass) {
    ASSERT_EQ(context.DoString((std::string("Entry = {") + kFighterKeys + ", WingTipEfx = 4 }").c_str()), 0);
    cRefPtr<cModelPlaneClass> cls;
    cls.Attach(new cModelPlaneClass(VehicleKind::Fighter));
    {
        const cScriptValue entry = context.Globals().Field("Entry");
        cls->LoadClass(entry);
    }
    cRefPtr<cSceneGeometryResource> model;
    model.Attach(new cSceneGeometryResource(cString("fighter")));
    model->boundingBox.min = {-6.0f, -1.0f, -4.0f};
    model->boundingBox.max = {6.0f, 2.0f, 5.0f};
    auto addAux = [&](const char* name, int32_t index, std::vector<cVector3> points) {
        cRefPtr<MAux> aux;
        aux.Attach(new MAux());
        aux->identifier = cString(name);
        aux->index = index;
        aux->points = std::move(points);
        model->AddObject(aux.Get());
    };
    for (int32_t i = 0; i < 25; ++i)
        addAux("collipos", i, {{static_cast<float>(i), 0.0f, 0.0f}});
    addAux("contrail", 1, {{-6.0f, 0.0f, 0.0f}});
    addAux("contrail", 2, {{6.0f, 0.0f, 0.0f}});
    addAux("wingtip", 1, {{-6.0f, 0.1f, 0.0f}});
    // Three wheel contacts on a plane tilted up at the nose.
    addAux("groundpoint", 0, {{-1.0f, -1.5f, 1.0f}, {1.0f, -1.5f, 1.0f}, {0.0f, -1.0f, -3.0f}});
    cls->UseModel(model.Get());
    cls->InitModelPoints();
    EXPECT_EQ(cls->collisionPoints.size(), 25u);
    ASSERT_EQ(cls->contrailPoints.size(), 2u);
    EXPECT_FLOAT_EQ(cls->contrailPoints[1].x, 6.0f);
    ASSERT_EQ(cls->wingTips.size(), 1u);
    EXPECT_EQ(cls->wingTips[0].effect, 4);
    // The contacts' plane: (b - a) x (c - a) = (2, 0, 0) x (1, 0.5, -4) = (0, 8, 1), so the pitch
    // is atan2(1, 8) and the origin stands -(n . a) / n.y = -(8 x -1.5 + 1 x 1) / 8 = 1.375 above
    // it. Listed the other way round the normal points down and is turned up: the same answers.
    EXPECT_TRUE(cls->hasWheels);
    EXPECT_NEAR(cls->groundPitch, 0.1243550f, 1e-6f);
    EXPECT_NEAR(cls->wheelHeight, 1.375f, 1e-5f);
    EXPECT_FLOAT_EQ(cls->modelMiddleZ, 0.5f);
    {
        cRefPtr<cModelPlaneClass> reversed;
        reversed.Attach(new cModelPlaneClass(VehicleKind::Fighter));
        cRefPtr<cSceneGeometryResource> turned;
        turned.Attach(new cSceneGeometryResource(cString("turned")));
        cRefPtr<MAux> aux;
        aux.Attach(new MAux());
        aux->identifier = cString("groundpoint");
        aux->points = {{-1.0f, -1.5f, 1.0f}, {0.0f, -1.0f, -3.0f}, {1.0f, -1.5f, 1.0f}};
        turned->AddObject(aux.Get());
        reversed->UseModel(turned.Get());
        reversed->InitModelPoints();
        EXPECT_TRUE(reversed->hasWheels);
        EXPECT_NEAR(reversed->groundPitch, 0.1243550f, 1e-6f);
        EXPECT_NEAR(reversed->wheelHeight, 1.375f, 1e-5f);
    }

    // Without "collipos" four probes come from the box.
    cRefPtr<cModelPlaneClass> boxed;
    boxed.Attach(new cModelPlaneClass(VehicleKind::Fighter));
    cRefPtr<cSceneGeometryResource> empty;
    empty.Attach(new cSceneGeometryResource(cString("box")));
    empty->boundingBox.min = {-5.0f, -1.0f, -4.0f};
    empty->boundingBox.max = {5.0f, 2.0f, 6.0f};
    boxed->UseModel(empty.Get());
    boxed->InitModelPoints();
    ASSERT_EQ(boxed->collisionPoints.size(), 4u);
    EXPECT_FLOAT_EQ(boxed->collisionPoints[1].x, -4.9f);
    EXPECT_FLOAT_EQ(boxed->collisionPoints[3].z, 0.96f * 6.0f);
}
