// A plane's life after take-off: failures and death modes, dying, the plane messages and state
// transitions on a runway fixture and the water, ordnance, the wanderer, damage smoke and effects.
#include "PlaneFixture.h"

#include "app/Game.h"
#include "environment/Effect.h"
#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "environment/EffectRegistry.h"
#include "net/messages/FailureMsgs.h"
#include "net/messages/PlaneMsgs.h"
#include "scene/3dNode.h"
#include "support/FlatGround.h"
#include "support/QuietEffectDef.h"
#include "support/QuietScoringEvents.h"
#include "support/StubGameFlow.h"
#include "units/bases/AirBase.h"
#include "units/air/PlaneKinds.h"
#include "units/bases/AirBaseRunway.h"
#include "units/bases/Airfield.h"
#include "units/BulletClass.h"
#include "units/air/PlaneSquadron.h"
#include "units/RepairZone.h"
#include "world/PowerupManager.h"
#include "world/scene/SceneMarkers.h"
#include "units/UnitOrderType.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "world/OrderTarget.h"
#include "units/air/DamageSmoke.h"
#include "units/air/PlaneBreakUpRules.h"
#include "units/air/PartAnims.h"
#include "units/air/PlaneLoadout.h"
#include "units/air/PlaneWanderer.h"
#include "units/air/RotorManager.h"
#include "units/debris/PlaneDebrisEmitter.h"
#include "units/debris/PlanePartClass.h"
#include "units/naval/Mothership.h"
#include "units/net/NetEntity.h"
#include "units/traffic/TrafficManager.h"
#include "world/GameWorld.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/Landscape.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegree = 3.14159265f / 180.0f;

// A runway frame: centre at the point, running along the heading (radians).
cMatrix4 RunwayFrame(const cVector3& centre, float heading) {
    cMatrix4 m;
    m.SetAxis(0, {std::cos(heading), 0.0f, -std::sin(heading)});
    m.SetAxis(1, {0.0f, 1.0f, 0.0f});
    m.SetAxis(2, {std::sin(heading), 0.0f, std::cos(heading)});
    m.SetTranslation(centre);
    return m;
}

} // namespace

class PlaneLifeTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        PlaneBreakUpRules& rules = GetPlaneBreakUpRules();
        rules.explosionExplosionDelay[0] = 2.0f;
        rules.explosionExplosionDelay[1] = 4.0f;
        rules.deadEngineFireDelay[0] = 5.0f;
        rules.deadEngineFireDelay[1] = 5.0f;
        rules.maxExplosionNum[0] = 3.0f;
        rules.maxExplosionNum[1] = 6.0f;
        activePlaneDebrisCount = 0;
        // A wheeled fighter: it touches down on bases and sinks in the water.
        cls.Attach(MakeClass(std::string(kFighterKeys) + ", MinWaterSpd = 10, DamageSmokeEfx = { 1, 2, 3 }"));
        // The model gives the engine-fire points; these classes have no model.
        cls->engineFirePoints = {cVector3{}};
    }

    std::unique_ptr<MPlane> Flying(float height = 400.0f, float speed = 100.0f) {
        auto plane = MakePlane(cls.Get(), height, speed);
        plane->active = true;
        plane->maxHP = 100.0f;
        plane->RestoreHP();
        return plane;
    }

    // Places the plane at the point, level, heading along +z turned by the angle.
    static void Place(MPlane& plane, const cVector3& at, float heading = 0.0f) {
        plane.SetLocalMatrix(RunwayFrame(at, heading));
        plane.flight.matrix = plane.GetWorldMatrix();
        plane.heading = heading;
    }

    // A neutral airfield (or carrier) whose runway (length x width) is centred at the frame.
    AirBaseRunway& Airfield(const cMatrix4& frame, float length, float width) {
        field = std::make_unique<MAirfield>();
        return Strip(*field, frame, length, width);
    }
    AirBaseRunway& Carrier(const cMatrix4& frame, float length, float width) {
        carrier = std::make_unique<MMothership>();
        return Strip(*carrier, frame, length, width);
    }
    template <typename Base> static AirBaseRunway& Strip(Base& base, const cMatrix4& frame, float length, float width) {
        base.party = Party::kNeutral;
        base.SetLocalMatrix(frame);
        base.AirBasePart().CreateRunway({}, width, length);
        return *base.AirBasePart().Runway();
    }
    // Planes look for the runways of bases that take their squadron: the plane gets one.
    void Join(MPlane& plane, MPlaneClass* planeClass) {
        auto& wing = squadrons.emplace_back(std::make_unique<MPlaneSquadron>());
        wing->SetPlaneClass(planeClass);
        EXPECT_TRUE(wing->AddPlane(&plane, 0));
    }

    cRefPtr<MPlaneClass> cls;
    std::unique_ptr<MAirfield> field;
    std::unique_ptr<MMothership> carrier;
    std::vector<std::unique_ptr<MPlaneSquadron>> squadrons;
};

TEST_F(PlaneLifeTest, FailuresPostTheirMessageAndStrikeEveryMachine) {
    struct Case {
        const char* name;
        int32_t state;
        float speed;
        int32_t message;
        bool destroyed;
    };
    const Case cases[] = {
        {"explosion", 7, 100.0f, MT_EXPLOSIONFAILURE, true},
        {"EXPLOSION_delayed", 7, 100.0f, MT_EXPLOSIONFAILURE, false},
        // Standing on the runway at 0.1 m/s a delayed explosion comes at once.
        {"explosion_delayed", 4, 0.1f, MT_EXPLOSIONFAILURE, true},
        // Parked, a splash explodes the plane instead.
        {"splash", 2, 0.0f, MT_EXPLOSIONFAILURE, true},
        {"splash", 7, 100.0f, MT_SPLASHFAILURE, false},
        {"powerlost", 7, 100.0f, MT_ENGINESLOSTFAILURE, false},
        {"rightspinning", 7, 100.0f, MT_SPINNINGFAILURE, false},
        {"enginefire", 7, 100.0f, MT_ENGINEFIREFAILURE, false},
    };
    for (const Case& c : cases) {
        auto plane = Flying();
        plane->SetStateRaw(c.state);
        plane->Dynamics().SetForwardSpeed(c.speed);
        MNetEntity::lastPostedType = 0;
        EXPECT_TRUE(plane->SetFailure(c.name)) << c.name;
        EXPECT_EQ(MNetEntity::lastPostedType, c.message) << c.name;
        EXPECT_EQ(MNetEntity::lastPostedFlags, 7) << c.name;
        EXPECT_EQ(plane->IsDestroyed(), c.destroyed) << c.name << " in state " << c.state;
        if (c.message == MT_EXPLOSIONFAILURE && !c.destroyed) {
            EXPECT_GE(plane->explosionDelay, 2.0f);
            EXPECT_LE(plane->explosionDelay, 4.0f);
            // The delayed explosion waits with the engines lost.
            EXPECT_TRUE(plane->failures[3]);
        }
        // Every failure but an engine fire marks the plane dead meat.
        EXPECT_EQ(plane->deadMeat, c.message != MT_ENGINEFIREFAILURE) << c.name;
    }
    // A rammed plane's delayed explosion comes at once.
    auto rammed = Flying();
    rammed->struckByVehicle = true;
    rammed->SetFailure("explosion_delayed");
    EXPECT_FLOAT_EQ(rammed->explosionDelay, -1.0f);
    EXPECT_TRUE(rammed->IsDestroyed());
    // A plane that spins already only takes the long delay: no second message.
    auto spinning = Flying();
    spinning->SetFailure("leftspinning");
    EXPECT_TRUE(spinning->failures[0] && spinning->failures[2]);
    spinning->explosionDelay = 3.0f;
    const int64_t posted = MNetEntity::postedMessages.Count();
    spinning->SetFailure("spinning");
    EXPECT_FLOAT_EQ(spinning->explosionDelay, 1000.0f);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted);
    // Unknown names change nothing and still answer true.
    auto other = Flying();
    EXPECT_TRUE(other->SetFailure("burning"));
    EXPECT_FALSE(other->deadMeat);
}

TEST_F(PlaneLifeTest, EngineIndicesOutsideThePlanesEnginesAreRefused) {
    cRefPtr<MPlaneClass> twin;
    twin.Attach(MakeClass(std::string(kFighterKeys) + ", NumEngines = 2"));
    twin->engineFirePoints = {cVector3{}, cVector3{}};
    auto plane = MakePlane(twin.Get(), 400.0f, 100.0f);
    // The script's engine index: 7 and -1 reach past the plane's engines.
    for (int32_t index : {7, -1, 2}) {
        const int64_t posted = MNetEntity::postedMessages.Count();
        EXPECT_FALSE(plane->SetFailure("enginefire", &index)) << index;
        EXPECT_EQ(MNetEntity::postedMessages.Count(), posted) << index;
        EXPECT_FALSE(plane->SetFailureFactor("power", index, 0.0f)) << index;
        float value = 0.0f;
        EXPECT_FALSE(plane->GetFailureFactor("Power", index, value)) << index;
    }
    // From the network: an index of 3 on a two-engine plane is ignored.
    MEngineFireFailureMsg fire;
    fire.engine = 3;
    fire.level = 99.0f;
    EXPECT_TRUE(plane->HandleMessage(fire));
    EXPECT_FALSE(plane->Rotors().AnyBurning());
    // "power" 1 at 0: the mean of the two engines.
    EXPECT_TRUE(plane->SetFailureFactor("power", 1, 0.0f));
    EXPECT_FLOAT_EQ(plane->engFactors[1], 0.0f);
    EXPECT_FLOAT_EQ(plane->pwrFactor, 0.5f);
    float value = 1.0f;
    EXPECT_TRUE(plane->GetFailureFactor("Power", 1, value));
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_TRUE(plane->SetFailureFactor("ROLL", 0, 0.25f));
    EXPECT_TRUE(plane->GetFailureFactor("roll", 0, value));
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FALSE(plane->SetFailureFactor("yaw", 0, 0.5f));
    // Failure queries.
    bool flag = true;
    EXPECT_FALSE(plane->GetFailure("enginefire", 0, flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(plane->GetFailure("PowerLost", 0, flag));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(plane->ClearFailure("powerlost"));
    // Repair: factors back to 1.
    plane->ResetDamage();
    EXPECT_FLOAT_EQ(plane->pwrFactor, 1.0f);
    EXPECT_FLOAT_EQ(plane->engFactors[1], 1.0f);
}

TEST_F(PlaneLifeTest, DeathModesFollowTheChances) {
    sPlaneDeathModeChances chances;
    chances.explosion = 0.2f;
    chances.explosionDelayed = 0.3f;
    chances.powerLoss = 0.3f;
    chances.spinning = 0.4f;
    struct Case {
        bool rammed;
        int32_t side;
        float r;
        const char* expected;
    };
    const Case cases[] = {
        {true, 0, 0.1f, "explosion"},       {false, 0, 0.1f, "leftspinning"},
        {false, 1, 0.39f, "rightspinning"}, {false, 0, 0.45f, "explosion_delayed"},
        {false, 0, 0.6f, "powerlost"},      {false, 0, 0.9f, "explosion_delayed"},
        {false, 2, 0.1f, "explosion"},      {false, -1, 0.3f, "explosion_delayed"},
        {false, 2, 0.79f, "powerlost"},     {false, 2, 0.39f, "explosion_delayed"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(MPlane::ChooseDeathMode(chances, c.rammed, c.side, c.r), c.expected)
            << c.rammed << " " << c.side << " " << c.r;
    // A plane rammed by a ship dies in an explosion at once.
    auto plane = Flying();
    MVehicle ship;
    plane->OnDamaged(&ship, 0, 1000.0f);
    EXPECT_TRUE(plane->struckByVehicle);
    EXPECT_EQ(plane->lastHitSide, 0);
    EXPECT_TRUE(plane->IsDestroyed());

    // A shell on the right wing (the struck part's code 1) takes the wingman out of formation and
    // marks the side its spin turns to; a shell is no ram, and a hit without a part keeps the side.
    auto wingman = Flying();
    wingman->formationFlight = true;
    const float before = wingman->hp;
    SEntity shell;
    HitRecord hit;
    hit.SetHitEntity(wingman.get());
    hit.sourceEntity = &shell;
    hit.damage = 5.0f;
    hit.value = 1;
    wingman->HandleHit(hit);
    EXPECT_FALSE(wingman->formationFlight);
    EXPECT_FALSE(wingman->struckByVehicle);
    EXPECT_EQ(wingman->lastHitSide, 1);
    EXPECT_LT(wingman->hp, before);
    hit.value = -1;
    wingman->HandleHit(hit);
    EXPECT_EQ(wingman->lastHitSide, 1);
}

TEST_F(PlaneLifeTest, DeadPlanesCatchFireAndExplodeOnTime) {
    auto plane = Flying();
    plane->SetFailure("powerlost");
    ASSERT_TRUE(plane->deadMeat);
    // The engine-fire delay of 5 s is drawn at death; the explosion is due at 4.01 s, so the fire
    // starts 0.6 x 5 s before it (after 1.01 s).
    EXPECT_FLOAT_EQ(plane->engineFireDelay, 5.0f);
    plane->explosionDelay = 4.01f;
    int32_t fireStep = -1;
    int32_t step = 0;
    for (; step < 200 && !plane->IsDestroyed(); ++step) {
        MNetEntity::lastPostedType = 0;
        plane->DeadStep(0.05f);
        if (MNetEntity::lastPostedType == MT_ENGINEFIREFAILURE && fireStep < 0) fireStep = step;
        // Too many break-ups under way hold the explosion back.
        if (step == 70) activePlaneDebrisCount = 4;
        if (step == 100) activePlaneDebrisCount = 3;
    }
    // Held back from 4.05 s until the count falls after step 100.
    EXPECT_NEAR(plane->deathTime, 5.1f, 0.01f);
    EXPECT_EQ(fireStep, 20);
    EXPECT_TRUE(plane->IsDestroyed());
    EXPECT_EQ(step, 102);
}

TEST_F(PlaneLifeTest, DoomedPlanesFlyOnForcedControls) {
    // Power lost in flight: no power, no air brake.
    auto flying = Flying();
    flying->SetFailure("powerlost");
    flying->pwrInput = 1.0f;
    flying->airBrakeInput = 1.0f;
    flying->DeadStep(0.05f);
    EXPECT_FLOAT_EQ(flying->pwrInput, 0.0f);
    EXPECT_FLOAT_EQ(flying->airBrakeInput, 0.0f);
    // On a runway the same plane steers off; slower than 5 km/h it is bound to explode.
    flying->SetStateRaw(4);
    flying->Dynamics().SetForwardSpeed(10.0f);
    flying->DeadStep(0.05f);
    EXPECT_FLOAT_EQ(flying->yawInput, 0.2f);
    EXPECT_FLOAT_EQ(flying->pwrInput, 0.01f);
    EXPECT_FLOAT_EQ(flying->airBrakeInput, 0.2f);
    EXPECT_EQ(flying->pendingCrash, 0);
    flying->Dynamics().SetForwardSpeed(1.0f);
    flying->DeadStep(0.05f);
    EXPECT_EQ(flying->pendingCrash, 2);
    flying->LateStep(0.05f);
    EXPECT_TRUE(flying->IsDestroyed());
    // A spin with the right wing broken, on a runway: hard right and some power.
    auto spinning = Flying();
    spinning->SetFailure("rightspinning");
    spinning->SetStateRaw(4);
    spinning->Dynamics().SetForwardSpeed(10.0f);
    spinning->DeadStep(0.05f);
    EXPECT_FLOAT_EQ(spinning->yawInput, 0.8f);
    EXPECT_FLOAT_EQ(spinning->pwrInput, 0.3f);
    // Shakes follow the controls above the factors.
    auto shaken = Flying();
    shaken->rollFactor = 0.25f;
    shaken->rollInput = -0.75f;
    shaken->DeadStep(0.05f);
    EXPECT_FLOAT_EQ(shaken->rollShake, 0.5f);
}

TEST_F(PlaneLifeTest, StateChangeMessagesRunTheirTransitions) {
    AirBaseRunway& runway = Airfield(RunwayFrame({0.0f, 0.0f, 0.0f}, 0.0f), 400.0f, 40.0f);
    auto send = [](MPlane& plane, uint32_t from, uint32_t to) {
        MPlaneChangeStateMsg change;
        change.oldState = from;
        change.newState = to;
        EXPECT_TRUE(plane.HandleMessage(change));
    };
    // {7, 4} on a flying plane lands it: the runway sees a landing.
    auto plane = Flying(2.0f, 20.0f);
    Join(*plane, cls.Get());
    plane->UpdateLandingSite(-1.0f);
    ASSERT_EQ(plane->baseEntity, &runway);
    send(*plane, 7, 4);
    EXPECT_EQ(plane->State(), 4);
    EXPECT_EQ(runway.landings, 1);
    EXPECT_EQ(plane->lastScoringCode, 4);
    // {4, 7} takes off with the flown time 0 and releases the runway; {6, 7} with 3600.
    send(*plane, 4, 7);
    EXPECT_EQ(plane->State(), 7);
    EXPECT_FLOAT_EQ(plane->flight.planeflown, 0.0f);
    EXPECT_EQ(runway.released, 1);
    plane->SetStateRaw(6);
    send(*plane, 6, 7);
    EXPECT_FLOAT_EQ(plane->flight.planeflown, 3600.0f);
    // To the water, the hangar, the deck.
    send(*plane, 7, 6);
    EXPECT_EQ(plane->State(), 6);
    send(*plane, 6, 1);
    EXPECT_EQ(plane->State(), 1);
    plane->pwrInput = 1.0f;
    send(*plane, 1, 2);
    EXPECT_EQ(plane->State(), 2);
    EXPECT_FLOAT_EQ(plane->pwrInput, 0.0f);
    // From the deck onto the runway: occupied, at rest, brakes on.
    send(*plane, 2, 4);
    EXPECT_EQ(plane->State(), 4);
    EXPECT_EQ(runway.occupied, 2);
    EXPECT_FLOAT_EQ(plane->airBrakeInput, 1.0f);
    // Control factors from another machine overwrite the plane's own.
    plane->rollFactor = 0.2f;
    MPlaneControlFactorMsg factors;
    factors.factors = {0.5f, 0.75f, 1.0f};
    factors.engineFactors = {0.0f, 0.0f, 0.0f, 0.0f};
    plane->HandleMessage(factors);
    EXPECT_FLOAT_EQ(plane->rollFactor, 0.5f);
    EXPECT_FLOAT_EQ(plane->pitchFactor, 0.75f);
    EXPECT_FLOAT_EQ(plane->engFactors[0], 1.0f);
    // The death spin travels as three floats.
    MPlaneDeadMeatRotMsg rotation;
    rotation.rotation = {1.0f, 2.0f, 3.0f};
    plane->HandleMessage(rotation);
    EXPECT_FLOAT_EQ(plane->Dynamics().deathSpin.z, 3.0f);
    // A take-off without push keeps the velocity.
    plane->Dynamics().SetWorldVelocity({0.0f, 0.0f, 30.0f});
    MPlaneTakeoffMsg takeoff;
    plane->HandleMessage(takeoff);
    EXPECT_EQ(plane->State(), 7);
    EXPECT_FLOAT_EQ(plane->Dynamics().V.z, 30.0f);
}

namespace {

// The plane events the scoring hears, as "id:player:code;".
class PlaneEventLog : public cQuietScoringEvents {
public:
    void OnPlaneEvent(uint16_t planeId, int32_t player, int32_t event) override {
        log += std::to_string(planeId) + ":" + std::to_string(player) + ":" + std::to_string(event) + ";";
    }
    std::string log;
};

} // namespace

// A landing tells the scoring for the plane's player (4 without one), and a recon plane that its
// player sets down gently on the water after it had flown tells it code 3.
TEST_F(PlaneLifeTest, LandingsAndAReconPlaneSettlingOnTheWaterReachTheScoring) {
    GameWorld world;
    cStubGameFlow flow;
    PlaneEventLog scoring;
    flow.scoringEvents = &scoring;
    world.flow = &flow;
    AirBaseRunway& runway = Airfield(RunwayFrame({0.0f, 0.0f, 0.0f}, 0.0f), 400.0f, 40.0f);
    auto plane = Flying(2.0f, 20.0f);
    plane->ownerSlot = 2;
    Join(*plane, cls.Get());
    plane->UpdateLandingSite(-1.0f);
    ASSERT_EQ(plane->baseEntity, &runway);
    MPlaneChangeStateMsg change;
    change.oldState = 7;
    change.newState = 4;
    ASSERT_TRUE(plane->HandleMessage(change));
    EXPECT_EQ(scoring.log, std::to_string(plane->Id()) + ":2:0;");

    cRefPtr<MPlaneClass> floats;
    floats.Attach(MakeClass(kFighterKeys));
    const struct {
        const char* name;
        float power;
        bool flew;
        int32_t owner;
        bool reported;
    } kCases[] = {{"idle after a flight", 0.05f, true, 3, true},
                  {"engines running", 0.2f, true, 3, false},
                  {"never flew", 0.05f, false, 3, false},
                  {"no player", 0.05f, true, 8, false}};
    for (const auto& c : kCases) {
        scoring.log.clear();
        MReconPlane recon;
        recon.AttachClass(floats.Get());
        recon.InitPlane();
        recon.active = true;
        recon.ownerSlot = c.owner;
        recon.pwrInput = c.power;
        recon.reachedAltitude = c.flew;
        recon.OnWaterContact();
        EXPECT_EQ(scoring.log, c.reported ? std::to_string(recon.Id()) + ":3:3;" : std::string()) << c.name;
    }
    world.flow = nullptr;
}

// A kamikaze plane its player brings down onto a carrier of its own side reports code 1 after the
// landing's 0 (the scoring's award for it); on another side's carrier or on an airfield only 0.
TEST_F(PlaneLifeTest, AKamikazeLandedOnItsOwnSidesCarrierReportsItToTheScoring) {
    GameWorld world;
    cStubGameFlow flow;
    PlaneEventLog scoring;
    flow.scoringEvents = &scoring;
    world.flow = &flow;
    AirBaseRunway& deck = Carrier(RunwayFrame({0.0f, 10.0f, 0.0f}, 0.0f), 100.0f, 20.0f);
    AirBaseRunway& strip = Airfield(RunwayFrame({0.0f, 0.0f, 0.0f}, 0.0f), 400.0f, 40.0f);
    const struct {
        AirBaseRunway* base;
        int32_t party;
        bool home;
    } kCases[] = {{&deck, Party::kNeutral, true}, {&deck, Party::kAxis, false}, {&strip, Party::kNeutral, false}};
    for (const auto& c : kCases) {
        scoring.log.clear();
        MPlaneKamikaze plane;
        plane.AttachClass(cls.Get());
        plane.InitPlane();
        plane.active = true;
        plane.party = c.party;
        plane.ownerSlot = 2;
        plane.baseEntity = c.base;
        plane.SetStateRaw(PlaneState::kFlying);
        MPlaneChangeStateMsg change;
        change.oldState = 7;
        change.newState = 4;
        ASSERT_TRUE(plane.HandleMessage(change));
        const std::string id = std::to_string(plane.Id());
        EXPECT_EQ(scoring.log, id + ":2:0;" + (c.home ? id + ":2:1;" : std::string())) << c.party;
    }
    world.flow = nullptr;
}

// On a client the host's change into the air takes the plane off its deck even when no take-off
// message came before it: a flying plane must not stay a part of the carrier.
TEST_F(PlaneLifeTest, AClientsPlaneChangedIntoTheAirLeavesItsDeck) {
    GameWorld world;
    world.session.SetMode(MMultiPlayer::kModeClient);
    AirBaseRunway& deck = Carrier(RunwayFrame({0.0f, 10.0f, 0.0f}, 0.0f), 200.0f, 30.0f);
    auto plane = Flying(11.6f, 0.0f);
    Join(*plane, cls.Get());
    Place(*plane, {0.0f, 11.6f, 20.0f});
    plane->UpdateLandingSite(-1.0f);
    ASSERT_EQ(plane->baseEntity, &deck);
    plane->SetStateFromHost(4, false);
    ASSERT_EQ(plane->parent, carrier.get());
    MPlaneChangeStateMsg change;
    change.oldState = 4;
    change.newState = 7;
    ASSERT_TRUE(plane->HandleMessage(change));
    EXPECT_EQ(plane->State(), PlaneState::kFlying);
    EXPECT_EQ(plane->parent, nullptr);
    EXPECT_NEAR(plane->GetWorldMatrix().Translation().z, 20.0f, 1e-3f);
}

// A plane goes onto its runway path only from the runway and off it only from the path; a
// kamikaze plane leaving its own party's base reports the launch (code 1), one of another party's
// base does not. On the runway it counts as deployed only while it stands on the strip.
TEST_F(PlaneLifeTest, TheRunwayPathIsEnteredFromTheRunwayAndAKamikazeReportsItsLaunch) {
    AirBaseRunway& runway = Airfield(RunwayFrame({0.0f, 0.0f, 0.0f}, 0.0f), 400.0f, 40.0f);
    for (const auto& [party, code] : {std::pair{Party::kNeutral, 1}, std::pair{Party::kAxis, -1}}) {
        MPlaneKamikaze plane;
        plane.AttachClass(cls.Get());
        plane.InitPlane();
        plane.active = true;
        plane.party = party;
        plane.baseEntity = &runway;
        plane.SetStateRaw(PlaneState::kFlying);
        plane.StartRunwayPath();
        EXPECT_EQ(plane.State(), PlaneState::kFlying) << "only from the runway";
        plane.EndRunwayPath();
        EXPECT_EQ(plane.State(), PlaneState::kFlying) << "only from the path";
        plane.SetStateRaw(PlaneState::kRunway);
        plane.onRunway = false;
        EXPECT_FALSE(plane.IsDeployed());
        plane.onRunway = true;
        EXPECT_TRUE(plane.IsDeployed());
        plane.StartRunwayPath();
        EXPECT_EQ(plane.State(), PlaneState::kRunwayOnPath);
        EXPECT_EQ(plane.lastScoringCode, code) << party;
        EXPECT_FALSE(plane.IsDeployed());
        plane.EndRunwayPath();
        EXPECT_EQ(plane.State(), PlaneState::kRunway);
    }
}

TEST_F(PlaneLifeTest, APlaneOnARunwayWithoutAirBaseExplodes) {
    auto plane = Flying(2.0f, 20.0f);
    plane->SetStateRaw(2);
    MPlaneChangeStateMsg change;
    change.oldState = 2;
    change.newState = 4;
    plane->HandleMessage(change);
    EXPECT_TRUE(plane->IsDestroyed());
}

TEST_F(PlaneLifeTest, CarrierTouchdownSetsTheArrestingWire) {
    // A 100 m deck at 10 m, running north.
    AirBaseRunway& deck = Carrier(RunwayFrame({0.0f, 10.0f, 0.0f}, 0.0f), 100.0f, 20.0f);
    ASSERT_TRUE(deck.IsCarrier());
    struct Case {
        float speed;
        float along;
        float off;
        float wire;
    };
    const Case cases[] = {{20.0f, 30.0f, 10.0f, 8.0f}, {3.0f, 30.0f, 10.0f, 0.0f}, {20.0f, 30.0f, 70.0f, 0.0f}};
    for (const Case& c : cases) {
        auto plane = Flying(12.0f, c.speed);
        Join(*plane, cls.Get());
        Place(*plane, {0.0f, 11.0f, c.along}, c.off * kDegree);
        plane->Dynamics().SetWorldVelocity({0.0f, 0.0f, c.speed});
        plane->UpdateLandingSite(-1.0f);
        plane->OnTouchdownMessage();
        EXPECT_FLOAT_EQ(plane->Dynamics().wirePull, c.wire) << c.speed << " " << c.off;
        EXPECT_EQ(plane->State(), 4);
    }
    // A floatplane class does not touch down on a base.
    cRefPtr<MPlaneClass> floats;
    floats.Attach(MakeClass(std::string(kFighterKeys) + ", MinWaterSpd = 0"));
    auto seaplane = MakePlane(floats.Get(), 11.0f, 20.0f);
    seaplane->active = true;
    Join(*seaplane, floats.Get());
    seaplane->UpdateLandingSite(-1.0f);
    EXPECT_EQ(seaplane->baseEntity, &deck);
    seaplane->OnTouchdownMessage();
    EXPECT_EQ(seaplane->State(), 7);
}

// A carrier under way at 10 m/s whose heading turns at 0.02 rad/s; its deck (300 x 30 m) lies at
// 10 m. It reports its velocity as a ship does: along its heading.
class SteamingCarrier : public MMothership {
public:
    static constexpr float kSpeed = 10.0f;
    static constexpr float kTurnRate = 0.02f;
    void GetVelocity(cVector3& out) override { out = GetWorldMatrix().Axis(2) * kSpeed; }
    // One step under way, and the deck's frame follows, as the carrier's step does it.
    void Steam(float dt) {
        const cMatrix4& now = GetWorldMatrix();
        const float heading = std::atan2(now.Axis(2).x, now.Axis(2).z) + kTurnRate * dt;
        SetLocalMatrix(RunwayFrame(now.Translation() + now.Axis(2) * (kSpeed * dt), heading));
        AirBasePart().Runway()->UpdateFrame();
    }
};

// The plane relative to the carrier: its place and its heading off the carrier's.
struct DeckPlace {
    cVector3 at;
    float heading;
};
DeckPlace OnDeck(MPlane& plane, SEntity& carrier) {
    const cMatrix4& world = plane.GetWorldMatrix();
    const cVector3 d = world.Translation() - carrier.GetWorldMatrix().Translation();
    const cMatrix4& c = carrier.GetWorldMatrix();
    const float heading = std::atan2(cVector3::Dot(world.Axis(2), c.Axis(0)), cVector3::Dot(world.Axis(2), c.Axis(2)));
    return {{cVector3::Dot(d, c.Axis(0)), cVector3::Dot(d, c.Axis(1)), cVector3::Dot(d, c.Axis(2))}, heading};
}

// Touching down, the plane goes under the carrier with the velocity it has over the deck (25 - 10
// = 15 m/s); it rolls out and then stands where it stopped on the deck while the carrier steams
// 100 m on and turns 0.2 rad; taking off it leaves the carrier where it stands, with the deck's
// speed added back to its own.
TEST_F(PlaneLifeTest, OnASteamingCarrierThePlaneKeepsItsPlaceOnTheDeckAndTakesTheDecksSpeedIntoTheAir) {
    auto ship = std::make_unique<SteamingCarrier>();
    ship->party = Party::kNeutral;
    ship->SetLocalMatrix(RunwayFrame({500.0f, 10.0f, 200.0f}, 0.0f));
    ship->AirBasePart().CreateRunway({}, 30.0f, 300.0f);
    const float wheels = cls->wheelHeight;
    auto plane = Flying(10.0f + wheels, 25.0f);
    Join(*plane, cls.Get());
    Place(*plane, {500.0f, 10.0f + wheels, 100.0f});
    plane->Dynamics().SetWorldVelocity({0.0f, 0.0f, 25.0f});
    plane->UpdateLandingSite(-1.0f);
    plane->flight.planeflown = 20.0f;
    plane->pwrInput = 0.0f;
    ASSERT_EQ(plane->baseEntity, ship->AirBasePart().Runway());
    plane->OnTouchdownMessage();
    ASSERT_EQ(plane->parent, ship.get());
    ASSERT_EQ(plane->State(), PlaneState::kRunway);
    EXPECT_NEAR(plane->GetWorldMatrix().Translation().z, 100.0f, 1e-3f);
    EXPECT_NEAR(plane->Dynamics().V.z, 15.0f, 1e-4f);
    EXPECT_TRUE(plane->flight.hasParent);

    constexpr float dt = 0.05f;
    bool stopped = false;
    for (int i = 0; i < 1200 && !stopped; ++i) {
        ship->Steam(dt);
        plane->Step(dt);
        plane->RunwayStep(dt);
        ASSERT_EQ(plane->parent, ship.get()) << i;
        stopped = plane->Dynamics().speed < 0.01f;
    }
    ASSERT_TRUE(stopped);
    const DeckPlace stop = OnDeck(*plane, *ship);
    EXPECT_NEAR(stop.at.y, wheels, 0.2f);
    EXPECT_LT(std::fabs(stop.at.z), 150.0f);
    const cVector3 shipAt = ship->GetWorldMatrix().Translation();
    for (int i = 0; i < 200; ++i) {
        ship->Steam(dt);
        plane->Step(dt);
        plane->RunwayStep(dt);
    }
    ASSERT_GT((ship->GetWorldMatrix().Translation() - shipAt).Length(), 99.0f);
    const DeckPlace still = OnDeck(*plane, *ship);
    EXPECT_NEAR(still.at.x, stop.at.x, 0.05f);
    EXPECT_NEAR(still.at.y, stop.at.y, 0.05f);
    EXPECT_NEAR(still.at.z, stop.at.z, 0.05f);
    EXPECT_NEAR(still.heading, stop.heading, 1e-3f);

    const cVector3 before = plane->GetWorldMatrix().Translation();
    const cVector3 deck = ship->GetWorldMatrix().Axis(2) * SteamingCarrier::kSpeed;
    const cVector3 over = plane->Dynamics().V;
    plane->OnTakeoffMessage(false);
    EXPECT_EQ(plane->parent, nullptr);
    EXPECT_FALSE(plane->flight.hasParent);
    EXPECT_LT((plane->GetWorldMatrix().Translation() - before).Length(), 1e-3f);
    EXPECT_LT((plane->Dynamics().V - (over + deck)).Length(), 1e-4f);
}

// A client takes its state from the host: onto a base it goes under the base entity, off it into
// the world, where it stands. Inside, a plane without a home goes under the base it stands on.
TEST_F(PlaneLifeTest, TheHostsStateAndGoingInsidePutThePlaneUnderItsBaseAndTakeItOff) {
    AirBaseRunway& deck = Carrier(RunwayFrame({300.0f, 10.0f, -40.0f}, 0.5f), 200.0f, 30.0f);
    auto plane = Flying(11.6f, 0.0f);
    Join(*plane, cls.Get());
    Place(*plane, {300.0f, 11.6f, -40.0f}, 0.5f);
    plane->UpdateLandingSite(-1.0f);
    ASSERT_EQ(plane->baseEntity, &deck);
    const cVector3 at = plane->GetWorldMatrix().Translation();
    const struct {
        int32_t state;
        bool under;
    } steps[] = {{7, false}, {4, true}, {5, true}, {7, false}, {6, false}, {1, true}};
    for (const auto& s : steps) {
        plane->SetStateFromHost(s.state, false);
        EXPECT_EQ(plane->parent, s.under ? carrier.get() : nullptr) << s.state;
        EXPECT_LT((plane->GetWorldMatrix().Translation() - at).Length(), 1e-3f) << s.state;
    }
    plane->SetStateFromHost(7, false);
    ASSERT_EQ(plane->parent, nullptr);
    plane->EnterInside();
    EXPECT_EQ(plane->parent, carrier.get());
    EXPECT_LT((plane->GetWorldMatrix().Translation() - at).Length(), 1e-3f);
}

TEST_F(PlaneLifeTest, LandingSiteSearchAndTouchdown) {
    AirBaseRunway& runway = Airfield(RunwayFrame({0.0f, 20.0f, 0.0f}, 0.0f), 200.0f, 30.0f);
    // The distance is the one to the touchdown point (0, 0.5, -65), its height left out and its
    // along-runway part weighed 0.3: 1,200 m abeam the centre it is sqrt(1200^2 + 19.5^2) = 1200.158,
    // and the search waits (1200.158 - 200) x 0.004 = 4.0006 s; at 150 m it repeats every step.
    auto far = Flying(20.0f);
    Join(*far, cls.Get());
    Place(*far, {1200.0f, 20.0f, 0.0f});
    far->UpdateLandingSite(-1.0f);
    EXPECT_NEAR(far->landingCheckTimer, 4.00063f, 1e-4f);
    EXPECT_FALSE(far->baseInRange);
    // A plane without a squadron finds no base.
    auto loose = Flying(20.0f);
    Place(*loose, {150.0f, 20.0f, 0.0f});
    loose->UpdateLandingSite(-1.0f);
    EXPECT_EQ(loose->baseEntity, nullptr);
    auto near = Flying(20.0f);
    Join(*near, cls.Get());
    Place(*near, {150.0f, 20.0f, 0.0f});
    near->UpdateLandingSite(-1.0f);
    EXPECT_LT(near->landingCheckTimer, 0.0f);
    EXPECT_TRUE(near->baseInRange);
    EXPECT_FALSE(near->onRunway);
    // The approach cone: 300 m before the far end of a 200 m runway, 30 m up, with ApproachDist
    // 100 (u = 350).
    GetPlaneGlobals()->pilot.landing.approachDist = 100.0f;
    auto approaching = Flying(50.0f);
    EXPECT_TRUE(approaching->IsOnApproach(runway, {0.0f, 50.0f, -200.0f}));
    EXPECT_FALSE(approaching->IsOnApproach(runway, {0.0f, 100.0f, -200.0f}));
    EXPECT_FALSE(approaching->IsOnApproach(runway, {0.0f, 50.0f, -300.0f}));
    // Touchdown needs 10 s of flight.
    for (float flown : {9.9f, 10.1f}) {
        auto plane = Flying(21.0f, 40.0f);
        Join(*plane, cls.Get());
        Place(*plane, {0.0f, 21.0f, 0.0f});
        plane->UpdateLandingSite(-1.0f);
        plane->flight.planeflown = flown;
        plane->FlightStep(0.05f);
        EXPECT_EQ(plane->State(), flown > 10.0f ? 4 : 7) << flown;
    }
}

// In a running mission a wheeled plane's gear comes down on its own on a base, in the first
// GearsPullTime (2.5 s) of a flight and on the approach to its own base, but not while its squadron
// flies an attack order; a gear command of the player overrides all that, and on the water it stays up.
TEST_F(PlaneLifeTest, TheGearComesDownOnItsOwnEarlyInAFlightOnABaseAndOnTheApproach) {
    GameWorld world;
    cStubGameFlow flow;
    world.flow = &flow;
    GetPlaneGlobals()->pilot.landing.approachDist = 100.0f;
    Airfield(RunwayFrame({0.0f, 0.0f, 0.0f}, 0.0f), 200.0f, 30.0f);
    const struct {
        const char* what;
        int32_t state;
        float flown;
        float z;
        int32_t command;
        bool attack;
        bool down;
    } kCases[] = {
        {"just took off, far out", 7, 1.0f, -900.0f, 0, false, true},
        {"flying, far out", 7, 100.0f, -900.0f, 0, false, false},
        {"on the approach", 7, 100.0f, -200.0f, 0, false, true},
        {"on the approach with an attack order", 7, 100.0f, -200.0f, 0, true, false},
        {"on the approach, gear commanded up", 7, 100.0f, -200.0f, 2, false, false},
        {"far out, gear commanded down", 7, 100.0f, -900.0f, 1, false, true},
        {"on the runway", 4, 0.0f, 0.0f, 0, false, true},
        {"on the water", 6, 0.0f, -900.0f, 1, false, false},
    };
    for (const auto& c : kCases) {
        auto plane = Flying(30.0f, 60.0f);
        Join(*plane, cls.Get());
        squadrons.back()->Activate();
        ASSERT_NE(squadrons.back()->GameUnit(), nullptr);
        if (c.attack) {
            MPlaneSquadron enemy;
            enemy.party = Party::kAxis;
            squadrons.back()->GameUnit()->SetCommand(&g_orderKinds.strafe, OrderTarget(&enemy));
            ASSERT_EQ(squadrons.back()->GameUnit()->GetCurrentOrder(), &g_orderKinds.strafe);
        }
        Place(*plane, {0.0f, 30.0f, c.z});
        plane->SetStateRaw(c.state);
        plane->flight.planeflown = c.flown;
        plane->gearsCommand = c.command;
        plane->UpdateLandingSite(-1.0f);
        EXPECT_EQ(plane->gearsDownCommanded, c.down) << c.what;
    }
    world.flow = nullptr;
}

// On a runway a player may take over a plane that rolls for take-off: one of a computer
// squadron only above PlayerControlSpd (20 m/s), none that has landed or that taxis on its path.
TEST_F(PlaneLifeTest, APlaneRollingOnItsRunwayIsThePlayersToTakeOnlyWhenItMayBeFlown) {
    Airfield(RunwayFrame({0.0f, 0.0f, 0.0f}, 0.0f), 400.0f, 40.0f);
    const struct {
        const char* what;
        int32_t state;
        bool landed;
        int32_t owner;
        float speed;
        bool controllable;
    } kCases[] = {
        {"computer's, slow", 4, false, 8, 19.0f, false}, {"computer's, fast", 4, false, 8, 21.0f, true},
        {"player's, slow", 4, false, 2, 5.0f, true},     {"landed", 4, true, 2, 21.0f, false},
        {"on its path", 5, false, 2, 21.0f, false},
    };
    for (const auto& c : kCases) {
        auto plane = Flying(1.6f, c.speed);
        Join(*plane, cls.Get());
        squadrons.back()->ownerSlot = c.owner;
        Place(*plane, {0.0f, 1.6f, 0.0f});
        plane->SetStateRaw(c.state);
        plane->Dynamics().SetForwardSpeed(c.speed);
        plane->flight.planelanded = c.landed;
        plane->UpdateLandingSite(-1.0f);
        plane->RunwayStep(0.05f);
        EXPECT_EQ(plane->IsPlayerControllable(), c.controllable) << c.what;
    }
}

namespace {

class cZoneOwner : public SGameEntity {
public:
    cZoneOwner() : SGameEntity(true, 0) {
        SetTypeCode(27);
        party = Party::kAllied;
        active = true;
    }
};

} // namespace

// A floatplane that sets down in a repair zone of its side is mended and rearmed once on arrival;
// floating on in the zone mends nothing more, and after a flight the next arrival mends it again.
// A wheeled plane and a floatplane of the other side are not mended.
TEST_F(PlaneLifeTest, AFloatplaneSetDownInARepairZoneIsMendedOnArrival) {
    GamePath path;
    for (cVector3 p : {cVector3{0, 0, 0}, cVector3{100, 0, 0}, cVector3{100, 0, 30}})
        path.path.AddPoint(p);
    path.path.EnsureSegments();
    cZoneOwner fort;
    RepairZoneHolder zone;
    zone.InitFromReference(&fort, true, path.Id());
    ASSERT_NE(zone.Area(), nullptr);
    cRefPtr<MPlaneClass> floats;
    floats.Attach(MakeClass(std::string(kFighterKeys) + ", MinWaterSpd = 0"));
    auto hurt = [](MPlane& plane) {
        plane.hp = 10.0f;
        plane.rollFactor = 0.5f;
    };
    auto floating = [&](MPlaneClass* planeClass, int32_t party) {
        auto plane = MakePlane(planeClass, 0.6f, 0.0f);
        plane->active = true;
        plane->maxHP = 100.0f;
        plane->party = party;
        Place(*plane, {50.0f, 0.6f, 10.0f});
        plane->SetStateRaw(PlaneState::kWater);
        return plane;
    };
    auto plane = floating(floats.Get(), Party::kAllied);
    hurt(*plane);
    plane->LateStep(0.05f);
    EXPECT_FLOAT_EQ(plane->hp, 100.0f);
    EXPECT_FLOAT_EQ(plane->rollFactor, 1.0f);
    hurt(*plane);
    plane->LateStep(0.05f);
    EXPECT_FLOAT_EQ(plane->hp, 10.0f) << "mended once on arrival";
    plane->SetStateRaw(PlaneState::kFlying);
    plane->LateStep(0.05f);
    plane->SetStateRaw(PlaneState::kWater);
    plane->LateStep(0.05f);
    EXPECT_FLOAT_EQ(plane->hp, 100.0f) << "a new arrival";

    auto enemy = floating(floats.Get(), Party::kAxis);
    hurt(*enemy);
    enemy->LateStep(0.05f);
    EXPECT_FLOAT_EQ(enemy->hp, 10.0f);
    auto wheeled = floating(cls.Get(), Party::kAllied);
    hurt(*wheeled);
    wheeled->LateStep(0.05f);
    EXPECT_FLOAT_EQ(wheeled->hp, 10.0f);
}

// The turbo recharges at 1 / TurboRechargingTime a second, times the turbo power-up's value for
// the plane's side: 0.05 s of a 10 s recharge add 0.005, with a power-up of 2 they add 0.01.
TEST_F(PlaneLifeTest, TheTurboRechargesByItsTimeAndThePowerUp) {
    cRefPtr<MPlaneClass> turbo;
    turbo.Attach(MakeClass(std::string(kFighterKeys) +
                           ", TurboTime = 5, TurboStrength = 1.5, TurboRechargingTime = 10"));
    MPowerupManager* powerups = GetPowerupManager();
    powerups->Clear();
    for (const float value : {0.0f, 2.0f}) {
        if (value > 0.0f) {
            MPowerupEffect effect;
            effect.kind = MPlane::kTurboPowerup;
            effect.value = value;
            effect.party = Party::kAllied;
            powerups->InsertEffect(effect);
        }
        auto plane = MakePlane(turbo.Get(), 400.0f, 100.0f);
        plane->active = true;
        plane->party = Party::kAllied;
        plane->turboCharge = 0.5f;
        plane->LateStep(0.05f);
        EXPECT_NEAR(plane->turboCharge, value > 0.0f ? 0.51f : 0.505f, 1e-6f) << value;
    }
    powerups->Clear();
}

// On the runway only the squadron's leader stays landed; its wingman's landed mark is cleared by
// the late step.
TEST_F(PlaneLifeTest, OnTheRunwayOnlyTheSquadronsLeaderStaysLanded) {
    Airfield(RunwayFrame({0.0f, 0.0f, 0.0f}, 0.0f), 400.0f, 40.0f);
    auto leader = Flying(1.6f, 0.0f);
    auto wingman = Flying(1.6f, 0.0f);
    Join(*leader, cls.Get());
    ASSERT_TRUE(squadrons.back()->AddPlane(wingman.get(), 1));
    for (MPlane* plane : {leader.get(), wingman.get()}) {
        plane->SetStateRaw(PlaneState::kRunway);
        plane->flight.planelanded = true;
        plane->LateStep(0.05f);
    }
    EXPECT_TRUE(leader->flight.planelanded);
    EXPECT_FALSE(wingman->flight.planelanded);
}

TEST_F(PlaneLifeTest, WaterContactDitchesOrFloats) {
    // A wheeled plane loses its engines and goes into the water.
    auto wheeled = Flying(0.5f, 30.0f);
    wheeled->OnWaterContact();
    EXPECT_TRUE(wheeled->failures[3]);
    EXPECT_EQ(wheeled->State(), 6);
    // An upright floatplane keeps them.
    cRefPtr<MPlaneClass> floats;
    floats.Attach(MakeClass(std::string(kFighterKeys) + ", MinWaterSpd = 0"));
    auto seaplane = MakePlane(floats.Get(), 0.5f, 30.0f);
    seaplane->OnWaterContact();
    EXPECT_FALSE(seaplane->failures[3]);
    EXPECT_EQ(seaplane->State(), 6);
    // A dead plane below 3 m splashes once.
    auto dead = Flying(2.0f, 60.0f);
    dead->SetFailure("powerlost");
    dead->FlightStep(0.05f);
    EXPECT_TRUE(dead->splashed);
}

TEST_F(PlaneLifeTest, AFallingPlaneBurstsIntoTheWaterOnceAndTheBurstFollowsItDown) {
    cRefPtr<cEffectDef> burst;
    burst.Attach(NewQuietEffectDef());
    MBulletClass warhead(1, cString("warhead"));
    warhead.impactEffects.water = burst.Get();
    auto count = [&] {
        int32_t found = 0;
        cEffectRegistry* registry = GetEffectRegistry();
        for (int32_t i = 0; i < registry->EffectCount(); ++i)
            found += registry->EffectAt(i)->Definition() == burst.Get() ? 1 : 0;
        return found;
    };
    // A living plane that meets the sea ditches; only a falling one bursts.
    auto alive = Flying(-0.5f, 30.0f);
    alive->kamikazeBullet = &warhead;
    alive->FlightStep(0.05f);
    EXPECT_EQ(count(), 0);

    auto plane = Flying(20.0f, 60.0f);
    plane->kamikazeBullet = &warhead;
    plane->SetFailure("powerlost");
    ASSERT_TRUE(plane->deadMeat);
    const struct {
        float height;
        bool held;
        int32_t bursts;
    } steps[] = {
        // Over the sea nothing bursts; under the surface (this class has no model below its
        // origin) once, and only once.
        {5.0f, false, 0},
        {-0.5f, true, 1},
        {-2.0f, true, 1},
    };
    for (const auto& step : steps) {
        Place(*plane, {0.0f, step.height, 0.0f});
        plane->FlightStep(0.05f);
        EXPECT_EQ(plane->waterImpactEffect != nullptr, step.held) << step.height;
        EXPECT_EQ(count(), step.bursts) << step.height;
    }
    cEffect* effect = plane->waterImpactEffect;
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->trackVelocity, 0);
    EXPECT_NEAR((effect->velocity - plane->Dynamics().V).Length(), 0.0f, 1e-3f);
    // It follows the plane down to -5 m, then the plane lets it play out alone.
    Place(*plane, {3.0f, -4.0f, 2.0f});
    plane->UpdateLowAltitudeEffects();
    ASSERT_EQ(plane->waterImpactEffect, effect);
    EXPECT_NEAR((effect->WorldMatrix().Translation() - cVector3{3.0f, -4.0f, 2.0f}).Length(), 0.0f, 1e-4f);
    // The registry holds the effect after the plane lets it go.
    Place(*plane, {3.0f, -6.0f, 2.0f});
    plane->UpdateLowAltitudeEffects();
    EXPECT_EQ(plane->waterImpactEffect, nullptr);
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(effect->autoRelease);
    GetEffectRegistry()->Clear();
}

TEST_F(PlaneLifeTest, OrdnanceQueriesAndRelease) {
    cGameScript game;
    PlaneLoadout loadout(game);
    auto fighter = Flying(100.0f);
    fighter->Dynamics().SetWorldVelocity({0.0f, 0.0f, 100.0f});
    EXPECT_FLOAT_EQ(fighter->GetBombFallTime(0.0f), 0.0f);
    EXPECT_NEAR(fighter->GetBombFallTime(100.0f), 4.22f, 0.01f);
    // Diving at 10 m/s the bomb leaves at 13 m/s down: (-13 + sqrt(169 + 1962)) / 9.81.
    fighter->Dynamics().SetWorldVelocity({0.0f, -10.0f, 100.0f});
    EXPECT_NEAR(fighter->GetBombFallTime(100.0f), 3.38051f, 1e-4f);
    fighter->Dynamics().SetWorldVelocity({0.0f, 0.0f, 100.0f});
    // Unarmed: no forced drop, no control limit.
    fighter->SetForcedDrop(3);
    EXPECT_EQ(fighter->forcedDrop, 0);
    EXPECT_FALSE(fighter->IsArmed(0));
    EXPECT_FLOAT_EQ(fighter->GetControlLimit(), 1.0f);
    // Two bombs: one a release.
    MBombPlatformEntity* first = loadout.Mount(*fighter, PlaneLoadout::kBombs, 1, 0);
    MBombPlatformEntity* second = loadout.Mount(*fighter, PlaneLoadout::kBombs, 1, 1);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(fighter->IsArmed(0));
    fighter->SetForcedDrop(3);
    EXPECT_EQ(fighter->forcedDrop, 3);
    EXPECT_FLOAT_EQ(fighter->GetControlLimit(), 0.8f);
    fighter->turboActive = true;
    cls->turboControlLimit = 0.5f;
    EXPECT_FLOAT_EQ(fighter->GetControlLimit(), 0.4f);
    EXPECT_TRUE(fighter->DropAll());
    EXPECT_TRUE(first->dropBombs);
    EXPECT_FALSE(second->dropBombs);
    EXPECT_TRUE(fighter->bombing);
    // The platform lets its bomb go at its next step.
    loadout.Step(*first);
    EXPECT_EQ(first->drops, 1);
    EXPECT_EQ(first->HangingBomb(), nullptr);
    EXPECT_TRUE(fighter->DropAll());
    EXPECT_TRUE(second->dropBombs);
    loadout.Step(*second);
    EXPECT_EQ(second->drops, 1);
    EXPECT_FALSE(fighter->DropAll());
    EXPECT_FALSE(fighter->IsArmed(0));
    // A level bomber drops a stick from every platform, 0.9 to 1.1 "BombDelay" apart.
    cRefPtr<MPlaneClass> heavy;
    heavy.Attach(MakeClass(std::string(kFighterKeys) + ", BombDelay = 0.5", VehicleKind::LevelBomber));
    auto bomber = MakePlane(heavy.Get(), 400.0f, 100.0f);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(loadout.Mount(*bomber, PlaneLoadout::kBombs, 2, i), nullptr);
    EXPECT_TRUE(bomber->DropAll());
    float previous = -1.0f;
    for (const MBombPlatformEntity* platform : bomber->PlatformEntities()) {
        EXPECT_TRUE(platform->dropBombs);
        if (previous >= 0.0f) {
            EXPECT_GE(platform->toRepeatTime - previous, 0.45f - 1e-4f);
            EXPECT_LE(platform->toRepeatTime - previous, 0.55f + 1e-4f);
        }
        previous = platform->toRepeatTime;
    }
    // The bombing step: a trigger drops, the sequence ends 1.2 s after the last release.
    bomber->numBombsTriggered = 1;
    bomber->BombingStep(0.05f);
    EXPECT_EQ(bomber->numBombsTriggered, 0);
    EXPECT_TRUE(bomber->bombing);
    for (int i = 0; i < 60 && bomber->bombing; ++i)
        bomber->BombingStep(0.05f);
    EXPECT_FALSE(bomber->bombing);
    // Nine platforms: the plane keeps eight.
    for (int i = 0; i < 9; ++i)
        ASSERT_NE(loadout.Mount(*fighter, PlaneLoadout::kBombs, 1, i), nullptr);
    EXPECT_EQ(fighter->PlatformEntities().size(), MPlane::kMaxPlatforms);
}

TEST_F(PlaneLifeTest, WhatTheLoadIsAndHowMuchIsLeft) {
    cGameScript game;
    PlaneLoadout loadout(game, true);
    auto plane = Flying(280.0f);
    EXPECT_FALSE(plane->HasPlatforms());
    EXPECT_FLOAT_EQ(plane->GetAmmoFraction(), 0.0f);
    // Each load alone: which queries answer for it.
    const struct {
        int32_t deviceClass;
        float guidance;
        bool plain;
        bool torpedoes;
        bool depthCharges;
        bool paratroopers;
        bool guided;
        bool unguided;
        // The armament number the squadron's "ammoType" event carries.
        int32_t armament;
    } loads[] = {
        {PlaneLoadout::kBombs, 0.0f, true, false, false, false, false, false, 1},
        {PlaneLoadout::kTorpedo, 0.0f, false, true, false, false, false, false, 2},
        {PlaneLoadout::kDepthCharge, 0.0f, false, false, true, false, false, false, 3},
        {PlaneLoadout::kParatroopers, 0.0f, false, false, false, true, false, false, 5},
        {PlaneLoadout::kDummyKamikaze, 0.0f, false, false, false, false, false, false, 6},
        {PlaneLoadout::kRockets, 0.0f, false, false, false, false, false, true, 4},
        {PlaneLoadout::kRockets, 2.0f, false, false, false, false, true, false, 4},
    };
    for (const auto& l : loads) {
        loadout.Rockets()->guidance = l.guidance;
        auto loaded = Flying(280.0f);
        MBombPlatformEntity* platform = loadout.Mount(*loaded, l.deviceClass, 2);
        ASSERT_NE(platform, nullptr);
        EXPECT_TRUE(loaded->HasPlatforms());
        EXPECT_EQ(loaded->HasPlainBombs(), l.plain) << l.deviceClass;
        EXPECT_EQ(loaded->HasTorpedoes(), l.torpedoes) << l.deviceClass;
        EXPECT_EQ(loaded->HasDepthCharges(), l.depthCharges) << l.deviceClass;
        EXPECT_EQ(loaded->HasParatroopers(), l.paratroopers) << l.deviceClass;
        EXPECT_EQ(loaded->HasGuidedRockets(), l.guided) << l.deviceClass << " " << l.guidance;
        EXPECT_EQ(loaded->HasUnguidedRockets(), l.unguided) << l.deviceClass << " " << l.guidance;
        EXPECT_EQ(loaded->ArmamentNumber(), l.armament) << l.deviceClass;
        // Dropped, the load answers nothing.
        loadout.Empty(*platform);
        EXPECT_FALSE(loaded->HasPlainBombs() || loaded->HasTorpedoes() || loaded->HasUnguidedRockets())
            << l.deviceClass;
        EXPECT_EQ(loaded->ArmamentNumber(), 0) << l.deviceClass;
    }
    // Mixed loads: torpedoes before depth charges before rockets before paratroopers, each before
    // the plain bombs carried beside them.
    const struct {
        int32_t first;
        int32_t second;
        int32_t armament;
    } mixes[] = {{PlaneLoadout::kBombs, PlaneLoadout::kTorpedo, 2},
                 {PlaneLoadout::kRockets, PlaneLoadout::kDepthCharge, 3},
                 {PlaneLoadout::kParatroopers, PlaneLoadout::kRockets, 4},
                 {PlaneLoadout::kBombs, PlaneLoadout::kParatroopers, 5}};
    for (const auto& m : mixes) {
        auto loaded = Flying(280.0f);
        ASSERT_NE(loadout.Mount(*loaded, m.first, 2, 0), nullptr);
        ASSERT_NE(loadout.Mount(*loaded, m.second, 2, 1), nullptr);
        EXPECT_EQ(loaded->ArmamentNumber(), m.armament) << m.first << " " << m.second;
    }
    loadout.Rockets()->guidance = 0.0f;
    // Counting: a bomb rack of 4 with 1 gone and an empty torpedo rack of 2.
    MBombPlatformEntity* bombs = loadout.Mount(*plane, PlaneLoadout::kBombs, 4, 0);
    MBombPlatformEntity* torpedoes = loadout.Mount(*plane, PlaneLoadout::kTorpedo, 2, 1);
    ASSERT_TRUE(bombs && torpedoes);
    MBombEntity* gone = bombs->HangingBomb();
    ASSERT_NE(gone, nullptr);
    bombs->DropBomb(true, 0.0f, 0.0f);
    loadout.dropped.emplace_back(gone);
    loadout.Empty(*torpedoes);
    EXPECT_EQ(plane->GetTotalAmmo(), 3);
    EXPECT_EQ(plane->GetDropAmmo(), 3);
    EXPECT_FLOAT_EQ(plane->GetAmmoFraction(), 0.5f);
    // A capacity of one counts plainly.
    auto single = Flying(280.0f);
    ASSERT_NE(loadout.Mount(*single, PlaneLoadout::kBombs, 1), nullptr);
    EXPECT_FLOAT_EQ(single->GetAmmoFraction(), 1.0f);

    // Over the open sea a load let go at 280 m comes down 100 m ahead along the nose, at sea level.
    const cVector3 at = plane->GetWorldPosition();
    const cVector3 forward = plane->flight.matrix.Axis(2);
    const cVector3 impact = plane->EstimateImpactPoint();
    EXPECT_NEAR(impact.x, at.x + 100.0f * forward.x, 1e-3f);
    EXPECT_NEAR(impact.z, at.z + 100.0f * forward.z, 1e-3f);
    EXPECT_FLOAT_EQ(impact.y, 0.0f);
}

TEST_F(PlaneLifeTest, ReleaseAttitudeAndSteering) {
    auto plane = Flying();
    struct Case {
        float pitch;
        float roll;
        bool ok;
    };
    const Case cases[] = {{0.0f, 60.0f, true}, {0.0f, 85.0f, false}, {-60.0f, 170.0f, true}, {-40.0f, 50.0f, false}};
    for (const Case& c : cases) {
        plane->pitch = c.pitch * kDegree;
        plane->roll = c.roll * kDegree;
        EXPECT_EQ(plane->IsReleaseAttitudeOk(), c.ok) << c.pitch << " " << c.roll;
    }
    plane->heading = 0.0f;
    // Straight up keeps the strength; 15 degrees off full, 60 and more 0.4.
    EXPECT_FLOAT_EQ(plane->SteerStrength({0.0f, 1.0f, 0.0f}, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(plane->SteerStrength({std::sin(10.0f * kDegree), 0.0f, std::cos(10.0f * kDegree)}, 1.0f), 1.0f);
    EXPECT_NEAR(plane->SteerStrength({1.0f, 0.0f, 0.0f}, 1.0f), 0.4f, 1e-5f);
}

TEST_F(PlaneLifeTest, DamageSmokeStepsAndShowTime) {
    struct Case {
        float damage;
        int32_t n;
        int32_t step;
    };
    // Just above 20, 30 and 45 %: the steps of three effects.
    const Case cases[] = {{0.21f, 3, 1}, {0.31f, 3, 2}, {0.46f, 3, 3}, {0.6f, 3, 3}, {1.0f, 3, 3},
                          {0.31f, 1, 1}, {0.29f, 1, 0}, {0.0f, 3, 0},  {0.5f, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MDamageSmoke::DamageStep(c.damage, c.n), c.step) << c.damage << " " << c.n;
    auto plane = Flying();
    MDamageSmoke& smoke = *plane->DamageSmoke();
    smoke.Update(0.05f);
    EXPECT_EQ(smoke.state, 0);
    plane->AddDamage(31.0f);
    smoke.Update(0.05f);
    EXPECT_EQ(smoke.state, 1);
    smoke.Update(0.05f);
    EXPECT_EQ(smoke.chosen, 1);
    plane->AddDamage(20.0f);
    smoke.Update(0.05f);
    EXPECT_EQ(smoke.chosen, 2);
    // Ten seconds after it started the smoke stops, however damaged the plane is.
    for (int i = 0; i < 200; ++i)
        smoke.Update(0.05f);
    EXPECT_EQ(smoke.state, 0);
    EXPECT_EQ(smoke.chosen, -1);
    EXPECT_GE(smoke.intensity, 0.0f);
    EXPECT_LE(smoke.intensity, 1.0f);
}

TEST_F(PlaneLifeTest, WandererDriftsOnlyInSinglePlay) {
    auto plane = Flying(400.0f, 100.0f);
    PlaneWanderer& wanderer = plane->Wanderer();
    // A slow rate decay, so that the impulses build up a drift.
    GetPlaneGlobals()->wanderer.speedDecayTime = 20.0f;
    for (int i = 0; i < 400; ++i)
        wanderer.Step(0.05f);
    EXPECT_GT(std::fabs(wanderer.drift.x) + std::fabs(wanderer.drift.y) + std::fabs(wanderer.drift.z), 0.0f);
    EXPECT_LE(std::sqrt(wanderer.driftRate.x * wanderer.driftRate.x + wanderer.driftRate.y * wanderer.driftRate.y +
                        wanderer.driftRate.z * wanderer.driftRate.z),
              GetPlaneGlobals()->wanderer.speedMax + 1e-4f);
    // A squadron leader that no script enabled never drifts.
    auto leader = Flying(400.0f, 100.0f);
    leader->Wanderer().enabled = false;
    leader->formationFlight = true;
    leader->squadronIndex = 0;
    for (int i = 0; i < 200; ++i)
        leader->Wanderer().Step(0.05f);
    EXPECT_FLOAT_EQ(leader->Wanderer().drift.x, 0.0f);
    // In a session the wanderer switches itself off and zeroes its drift.
    GGame game("");
    game.world.session.SetMode(MMultiPlayer::kModeHost);
    wanderer.Step(0.05f);
    EXPECT_FALSE(wanderer.enabled);
    EXPECT_FLOAT_EQ(wanderer.drift.x, 0.0f);
    EXPECT_FLOAT_EQ(wanderer.roll, 0.0f);
}

TEST_F(PlaneLifeTest, EffectsByHeightAndControlSurfaces) {
    EXPECT_FLOAT_EQ(MPlane::ContrailIntensity(898.0f), 1.0f);
    EXPECT_FLOAT_EQ(MPlane::ContrailIntensity(748.0f), 0.5f);
    EXPECT_FLOAT_EQ(MPlane::ContrailIntensity(598.0f), 0.0f);
    auto plane = Flying();
    plane->ParseControlSurfaces({"aileron_l 20", "rudder", "flap", "elevator_r", "aileron_r", "aileron_r", "aileron_r",
                                 "aileron_r", "aileron_r", "aileron_r", "rudderx"});
    ASSERT_EQ(plane->controlSurfaces[0].size(), 1u);
    EXPECT_NEAR(plane->controlSurfaces[0][0].maxAngle, 20.0f * kDegree, 1e-6f);
    EXPECT_NEAR(plane->controlSurfaces[3][0].maxAngle, 15.0f * kDegree, 1e-6f);
    EXPECT_EQ(plane->controlSurfaces[3].size(), 1u);
    EXPECT_NEAR(plane->controlSurfaces[1][0].maxAngle, 30.0f * kDegree, 1e-6f);
    EXPECT_EQ(plane->controlSurfaces[2].size(), 1u);
    // Six right ailerons: four slots.
    EXPECT_EQ(plane->controlSurfaces[1].size(), MPlane::kMaxControlSurfaces);
}

TEST_F(PlaneLifeTest, ContrailsFollowTheHeightAndWingTipVapourTheHardPull) {
    // A quiet definition under the class's wing-tip effect id is enough to start effects; the
    // test holds it so that the library keeps it.
    constexpr int32_t kVapour = 41;
    cRefPtr<cEffectDef> vapour;
    vapour.Attach(GetEffectById(kVapour, true));
    AddQuietElement(vapour.Get());
    cls->wingTipEfx = kVapour;
    cls->contrailPoints = {cVector3{-5.0f, 0.0f, -1.0f}, cVector3{5.0f, 0.0f, -1.0f}};
    cls->wingTips = {MPlaneEffectPoint{kVapour, {-6.0f, 0.0f, 0.0f}}, MPlaneEffectPoint{kVapour, {6.0f, 0.0f, 0.0f}}};
    auto plane = Flying(898.0f, 250.0f / 3.6f);
    auto at = [&](float height) {
        cMatrix4 m = plane->GetWorldMatrix();
        m.SetTranslation({0.0f, height, 0.0f});
        plane->SetLocalMatrix(m);
        plane->Update(0.05f);
    };
    const struct {
        float height;
        float level;
    } heights[] = {{898.0f, 1.0f}, {748.0f, 0.5f}, {598.0f, -1.0f}, {1000.0f, 1.0f}};
    for (const auto& c : heights) {
        at(c.height);
        for (size_t i = 0; i < 2; ++i) {
            cEffect* trail = plane->contrailEffects[i];
            if (c.level < 0.0f) {
                EXPECT_EQ(trail, nullptr) << c.height;
            } else {
                ASSERT_NE(trail, nullptr) << c.height;
                EXPECT_NEAR(trail->Level(), c.level, 1e-5f) << c.height;
            }
        }
    }
    // Only the class's two points have contrails.
    EXPECT_EQ(plane->contrailEffects[2], nullptr);

    // Pulling 0.95 at 250 km/h: the vapour starts at 0 and fades in to 0.5 at one unit a second.
    plane->pitchInput = 0.95f;
    plane->Update(0.05f);
    ASSERT_EQ(plane->wingTipEffects.size(), 2u);
    ASSERT_NE(plane->wingTipEffects[0], nullptr);
    EXPECT_FLOAT_EQ(plane->wingTipEffects[0]->Level(), 0.0f);
    for (int32_t i = 0; i < 5; ++i)
        plane->Update(0.05f);
    EXPECT_NEAR(plane->wingTipEffects[1]->Level(), 0.25f, 1e-5f);
    for (int32_t i = 0; i < 10; ++i)
        plane->Update(0.05f);
    EXPECT_FLOAT_EQ(plane->wingTipEffects[1]->Level(), 0.5f);
    // Easing to 0.85 fades it out; at 0 it is released.
    plane->pitchInput = 0.85f;
    for (int32_t i = 0; i < 9; ++i)
        plane->Update(0.05f);
    ASSERT_NE(plane->wingTipEffects[0], nullptr);
    EXPECT_NEAR(plane->wingTipEffects[0]->Level(), 0.05f, 1e-5f);
    plane->Update(0.05f);
    EXPECT_EQ(plane->wingTipEffects[0], nullptr);
    // Too slow for vapour however hard the pull.
    plane->pitchInput = 1.0f;
    plane->Dynamics().SetForwardSpeed(50.0f);
    plane->Update(0.05f);
    EXPECT_EQ(plane->wingTipEffects[0], nullptr);
}

TEST_F(PlaneLifeTest, LowAltitudeEffectsShowWhereTheirPointSkimsTheGroundBelowFourteenMetres) {
    // Flat ground at 0 under the plane.
    WorldOperator world;
    MLandscape* land = AddFlatGround(world, "field");

    constexpr int32_t kDust = 43;
    cRefPtr<cEffectDef> dust;
    dust.Attach(GetEffectById(kDust, true));
    AddQuietElement(dust.Get());
    // At 10 m the first point hangs 0.05 m over the ground, the second 5 m.
    cls->bowWaves = {MPlaneEffectPoint{kDust, {0.0f, -9.95f, 0.0f}}, MPlaneEffectPoint{kDust, {0.0f, -5.0f, 0.0f}}};
    auto plane = Flying(10.0f, 30.0f);
    plane->AddToScene(nullptr, &world, plane->GetWorldMatrix());
    ASSERT_EQ(plane->lowAltitudeEffects.size(), 2u);
    auto at = [&](float height) {
        cMatrix4 m = plane->GetWorldMatrix();
        m.SetTranslation({0.0f, height, 0.0f});
        plane->SetLocalMatrix(m);
        plane->Update(0.05f);
    };
    auto running = [&](size_t i) {
        const cEffect* effect = plane->lowAltitudeEffects[i].effect;
        return effect && !effect->stopped;
    };

    at(25.0f);
    EXPECT_FALSE(running(0));
    at(10.0f);
    ASSERT_TRUE(running(0));
    EXPECT_FALSE(running(1));
    // Laid on the ground under its point, with the plane's speed.
    const cEffect& skimming = *plane->lowAltitudeEffects[0].effect;
    EXPECT_NEAR(skimming.LocalMatrix().Translation().y, 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(skimming.strength, plane->Dynamics().speed);
    // From 14 m up to 20 m all stop; from 20 m to 30 m nothing changes; back down they run again.
    at(18.0f);
    EXPECT_FALSE(running(0));
    at(25.0f);
    EXPECT_FALSE(running(0));
    at(10.0f);
    EXPECT_TRUE(running(0));
    at(25.0f);
    EXPECT_TRUE(running(0));
    delete land;
}

TEST_F(PlaneLifeTest, AKilledPlaneDiesAsAnEntityToo) {
    auto plane = Flying();
    plane->OnKilled();
    EXPECT_TRUE(plane->deadMeat);
    EXPECT_TRUE(plane->killed);
    EXPECT_FLOAT_EQ(plane->engineFireDelay, 5.0f);
    EXPECT_EQ(plane->PilotBot(), nullptr);
}

TEST_F(PlaneLifeTest, AnExplodingPlaneBreaksUpIntoItsFallingPartsUnlessItHasSunk) {
    GGame game("");
    game.state = cGameFlow::kStateSceneLoaded; // a loaded scene: what the plane posts takes effect
    game.world.worldObjects = std::make_unique<WorldOperator>();
    game.world.traffic = std::make_unique<TrafficManager>();
    PlaneBreakUpRules& rules = GetPlaneBreakUpRules();
    rules.classes = {MPlanePartClass::Get("Wing")};
    rules.weightsSmall = {1.0f};
    rules.smallPartCount[0] = rules.smallPartCount[1] = 3;
    for (const float height : {400.0f, -4.0f, -6.0f}) {
        auto plane = Flying(height);
        plane->SetFailure("explosion");
        ASSERT_TRUE(plane->IsDestroyed());
        const PlaneDebrisEmitter* debris = FindPlaneDebris(*GetTrafficManager(game.world), plane.get());
        ASSERT_EQ(debris != nullptr, height > -5.0f) << height;
        if (!debris) continue;
        EXPECT_TRUE(debris->Started());
        EXPECT_EQ(debris->Pieces().size(), 3u);
        EXPECT_EQ(activePlaneDebrisCount.load(), 1);
        game.world.traffic->ClearDebrisItems();
        EXPECT_EQ(activePlaneDebrisCount.load(), 0);
    }
    // A part breaking off a flying plane starts its shedding.
    auto shedding = Flying();
    cRefPtr<c3dNode> wing;
    wing.Attach(new c3dNode(cString("wing")));
    FallingPlanePartSpawn spawn;
    spawn.node = wing.Get();
    spawn.source = shedding.get();
    EXPECT_TRUE(SpawnFallingPlanePart(spawn));
    const PlaneDebrisEmitter* debris = FindPlaneDebris(*GetTrafficManager(game.world), shedding.get());
    ASSERT_NE(debris, nullptr);
    EXPECT_FALSE(debris->Started());
    spawn.node = nullptr;
    EXPECT_FALSE(SpawnFallingPlanePart(spawn));
    game.world.traffic.reset();
    rules = PlaneBreakUpRules{};
    MPlanePartClass::ClearAll();
}

// A fighter touching down at 50 m/s on a 3 km strip with the throttle closed rolls on its wheels
// (the ground mode) and brakes to a stop. Worked from the class and the tuning: the closed throttle
// brakes with 0.6 x WheelBrake 4 = 2.4 m/s^2 and the drag adds at least 0.96 (its speed floor of
// 32 m/s: 1024 x 15 / 160^2 x (1 + GlideRate 0.6)); the rolling friction fw x n, fw at most
// WheelFriction 1.5 and n the last deceleration, takes back at most 1.5 of every unit of it, so the
// deceleration never falls below (2.4 + 0.96) / 2.5 = 1.344 and the roll is at most 50^2 / (2 x
// 1.344) = 930 m. It cannot stop sooner than the brake, drag at touchdown speed (2500 x 15 / 25600
// x 1.6 = 2.34), the rolling friction at its bound 4.5 and the nose-up ground pitch's share of the
// weight (9.81 x sin 0.18 = 1.76) together allow: 2500 / (2 x 11) = 113 m.
TEST_F(PlaneLifeTest, TouchdownOnARunwayRollsOnTheWheelsAndBrakesToAStop) {
    Airfield(RunwayFrame({0.0f, 0.0f, 0.0f}, 0.0f), 3000.0f, 60.0f);
    const float wheels = cls->wheelHeight;
    auto plane = Flying(wheels, 50.0f);
    Join(*plane, cls.Get());
    Place(*plane, {0.0f, wheels, -800.0f});
    plane->Dynamics().SetWorldVelocity({0.0f, 0.0f, 50.0f});
    plane->UpdateLandingSite(-1.0f);
    plane->flight.planeflown = 20.0f;
    plane->pwrInput = 0.0f;
    plane->FlightStep(0.05f);
    ASSERT_EQ(plane->State(), 4);

    const float start = plane->GetWorldMatrix().Translation().z;
    bool stopped = false;
    for (int i = 0; i < 1200 && !stopped; ++i) {
        plane->Step(0.05f);
        ASSERT_EQ(plane->Dynamics().mode, MPlaneDynamics::kModeGround) << i;
        plane->RunwayStep(0.05f);
        ASSERT_EQ(plane->State(), 4) << i;
        stopped = plane->Dynamics().speed < 0.01f;
    }
    ASSERT_TRUE(stopped);
    const cVector3 at = plane->GetWorldMatrix().Translation();
    const float rolled = at.z - start;
    EXPECT_GT(rolled, 113.0f);
    EXPECT_LT(rolled, 930.0f);
    // On its wheels on the strip, not below it.
    EXPECT_NEAR(at.y, wheels, 0.2f);
    EXPECT_NEAR(at.x, 0.0f, 1.0f);
}

// Above 1.5 x StallSpd (60 m/s) the fighter's wings carry its whole weight, and its nose-up ground
// pitch (0.18) adds lift (1 + tan 0.18 = 1.18 g at 60 m/s): only the landed press-down, which turns
// a tenth of the speed downwards every step, keeps it on its wheels. A touchdown makes it landed
// (it has flown more than 5 s), so it rolls out on the strip and stops without lifting off again.
TEST_F(PlaneLifeTest, AFlownPlaneTouchingDownFasterThanItsWingsLiftRollsOutOnItsWheels) {
    Airfield(RunwayFrame({0.0f, 0.0f, 0.0f}, 0.0f), 3000.0f, 60.0f);
    const float wheels = cls->wheelHeight;
    for (const float speed : {62.0f, 75.0f}) {
        auto plane = Flying(wheels, speed);
        Join(*plane, cls.Get());
        Place(*plane, {0.0f, wheels, -800.0f});
        plane->Dynamics().SetWorldVelocity({0.0f, 0.0f, speed});
        plane->UpdateLandingSite(-1.0f);
        plane->flight.planeflown = 20.0f;
        plane->pwrInput = 0.0f;
        plane->FlightStep(0.05f);
        ASSERT_EQ(plane->State(), PlaneState::kRunway) << speed;
        EXPECT_TRUE(plane->flight.planelanded) << speed;
        float highest = 0.0f;
        bool stopped = false;
        for (int i = 0; i < 1600 && !stopped; ++i) {
            plane->Step(0.05f);
            plane->RunwayStep(0.05f);
            ASSERT_EQ(plane->State(), PlaneState::kRunway) << speed << " at step " << i;
            highest = std::max(highest, plane->GetWorldMatrix().Translation().y);
            stopped = plane->Dynamics().speed < 0.01f;
        }
        EXPECT_TRUE(stopped) << speed;
        EXPECT_LT(highest, wheels + 0.8f) << speed;
        EXPECT_NEAR(plane->GetWorldMatrix().Translation().y, wheels, 0.2f) << speed;
        EXPECT_FALSE(plane->IsDestroyed()) << speed;
    }
}

TEST_F(PlaneLifeTest, OnlyTimeInTheAirCountsAsFlownSoATaxiedPlaneRollsOffItsRunwayAndAFlownOneLands) {
    Airfield(RunwayFrame({0.0f, 0.0f, 0.0f}, 0.0f), 3000.0f, 60.0f);
    const float wheels = cls->wheelHeight;
    // 6 s on its path: still nothing flown, so the switch onto the runway leaves it not landed.
    auto plane = Flying(wheels, 0.0f);
    Join(*plane, cls.Get());
    Place(*plane, {0.0f, wheels, -1400.0f});
    plane->UpdateLandingSite(-1.0f);
    plane->SetStateRaw(PlaneState::kRunwayOnPath);
    for (int i = 0; i < 120; ++i)
        plane->Step(0.05f);
    EXPECT_FLOAT_EQ(plane->flight.planeflown, 0.0f);
    plane->SetStateLocal(PlaneState::kRunway);
    EXPECT_FALSE(plane->flight.planelanded);
    // At full power, the stick pulled, it lifts off well before the far end of the strip (z 1500).
    plane->airBrakeInput = 0.0f;
    for (int i = 0; i < 2400 && plane->State() == PlaneState::kRunway; ++i) {
        plane->pwrInput = 1.0f;
        plane->pitchInput = 0.5f;
        plane->Step(0.05f);
        plane->RunwayStep(0.05f);
    }
    EXPECT_EQ(plane->State(), PlaneState::kFlying);
    EXPECT_LT(plane->GetWorldPosition().z, 1500.0f);
    EXPECT_FALSE(plane->IsDestroyed());

    // 6 s in the air (more than 5) and then onto a runway: that plane has come down landed.
    auto flown = Flying(400.0f, 100.0f);
    flown->flight.planeflown = 0.0f;
    for (int i = 0; i < 120; ++i)
        flown->Step(0.05f);
    EXPECT_NEAR(flown->flight.planeflown, 6.0f, 1e-3f);
    flown->SetStateLocal(PlaneState::kRunway);
    EXPECT_TRUE(flown->flight.planelanded);
}

TEST_F(PlaneLifeTest, APlayerTakesOnlyAPlaneThatIsLaunchedSpreadAndNotParked) {
    auto plane = Flying();
    ASSERT_NE(plane->PartAnims(), nullptr);
    ASSERT_TRUE(plane->PartAnims()->wings.present);
    plane->SetPlayerControllable(true);
    struct Case {
        int32_t state;
        bool landed;
        bool ready;
    };
    const Case cases[] = {{PlaneState::kInside, false, false}, {PlaneState::kLocked, false, false},
                          {PlaneState::kLifting, false, true}, {PlaneState::kRunway, false, true},
                          {PlaneState::kRunway, true, false},  {PlaneState::kRunwayOnPath, false, false},
                          {PlaneState::kWater, true, true},    {PlaneState::kFlying, false, true}};
    for (const Case& c : cases) {
        plane->flight.planestate = c.state;
        plane->flight.planelanded = c.landed;
        EXPECT_EQ(plane->IsReadyForPlayer(), c.ready) << c.state << " " << c.landed;
    }
    // Flying, each of the other conditions alone holds the player back.
    plane->flight.planestate = PlaneState::kFlying;
    plane->flight.planelanded = false;
    plane->launchTimer = 5.0f;
    EXPECT_FALSE(plane->IsReadyForPlayer());
    plane->launchTimer = -1.0f;
    plane->PartAnims()->wings.currentState = 0.5f;
    EXPECT_FALSE(plane->IsReadyForPlayer());
    plane->PartAnims()->wings.currentState = 1.0f;
    EXPECT_TRUE(plane->IsReadyForPlayer());
    plane->SetPlayerControllable(false);
    EXPECT_FALSE(plane->IsReadyForPlayer());
    plane->SetPlayerControllable(true);
    plane->deadMeat = true;
    EXPECT_FALSE(plane->IsReadyForPlayer());
}

TEST_F(PlaneLifeTest, APlaneThatStrikesAsOrdnanceBurstsByWhatItStruck) {
    cRefPtr<cEffectDef> ground;
    cRefPtr<cEffectDef> armour;
    ground.Attach(NewQuietEffectDef());
    armour.Attach(NewQuietEffectDef());
    MBulletClass warhead(1, cString("warhead"));
    warhead.impactEffects.ground = ground.Get();
    warhead.impactEffects.armor = armour.Get();
    auto started = [](const cEffectDef* def) {
        std::vector<const cEffect*> found;
        cEffectRegistry* registry = GetEffectRegistry();
        for (int32_t i = 0; i < registry->EffectCount(); ++i)
            if (registry->EffectAt(i)->Definition() == def) found.push_back(registry->EffectAt(i));
        return found;
    };
    // Kind 3 the ground, kind 1 a unit (and 4 a plane): the burst at the point, along the
    // direction, and the plane is gone.
    const struct {
        int32_t kind;
        const cEffectDef* burst;
    } cases[] = {{3, ground.Get()}, {1, armour.Get()}, {4, armour.Get()}};
    size_t expected[2] = {0, 0};
    for (const auto& c : cases) {
        auto plane = Flying();
        plane->kamikazeBullet = &warhead;
        plane->OnHitAsOrdnance(c.kind, {10.0f, 2.0f, -5.0f}, {0.0f, 0.0f, 3.0f});
        EXPECT_TRUE(plane->IsDestroyed()) << c.kind;
        ++expected[c.burst == ground.Get() ? 0 : 1];
        std::vector<const cEffect*> grounds = started(ground.Get());
        std::vector<const cEffect*> armours = started(armour.Get());
        EXPECT_EQ(grounds.size(), expected[0]) << c.kind;
        EXPECT_EQ(armours.size(), expected[1]) << c.kind;
        const cEffect* last = (c.burst == ground.Get() ? grounds : armours).back();
        EXPECT_NEAR((last->WorldMatrix().Translation() - cVector3{10.0f, 2.0f, -5.0f}).Length(), 0.0f, 1e-4f);
        EXPECT_NEAR(last->WorldMatrix().Axis(2).z, 1.0f, 1e-5f) << c.kind;
    }
    // Into the water (kind 2) the plane is not ended by a burst: it dies and falls.
    auto ditched = Flying();
    ditched->kamikazeBullet = &warhead;
    ditched->OnHitAsOrdnance(2, {}, {});
    EXPECT_FALSE(ditched->IsDestroyed());
    EXPECT_TRUE(ditched->deadMeat);
    EXPECT_FLOAT_EQ(ditched->explosionDelay, 99.0f);
    EXPECT_EQ(started(ground.Get()).size() + started(armour.Get()).size(), 3u);
    GetEffectRegistry()->Clear();
}
