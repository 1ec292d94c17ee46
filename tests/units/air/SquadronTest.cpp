// A squadron of demo fighters: its formation slots and their geometry, membership and lead
// hand-over, the attacks it chooses, its save section, and three fighters flying in formation
// behind a turning leader.
#include "PlaneFixture.h"

#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "core/math/Scalar.h"
#include "core/properties/TypedValue.h"
#include "core/thread/Job.h"
#include "core/thread/WorkerPool.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/MessageFactory.h"
#include "net/messages/PlaneMsgs.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "script/proptree/PropTree.h"
#include "support/GameScript.h"
#include "support/QuietScoringEvents.h"
#include "support/StubGameFlow.h"
#include "units/UnitOrderType.h"
#include "units/UnitTypeId.h"
#include "units/air/PilotBot.h"
#include "units/air/PlaneGlobals.h"
#include "units/air/PlaneLoadout.h"
#include "units/air/PlaneSquadron.h"
#include "units/air/squadron/AutoAttackTarget.h"
#include "units/air/squadron/HomeBaseTarget.h"
#include "units/air/squadron/SquadronGameUnit.h"
#include "units/bases/Airfield.h"
#include "units/naval/Ship.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/OrderTarget.h"
#include "world/TerrainGrid.h"
#include "world/WarningManager.h"
#include "world/entity/EntityScriptIds.h"
#include "world/entity/WorldOperator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 0.05f;

class SquadronTest : public PlaneTest {
protected:
    void SetUp() override {
        PlaneTest::SetUp();
        cls.Attach(MakeClass(kFighterKeys));
        // Saved entity references travel as game ids.
        InstallEntityScriptCallbacks();
    }

    // A fighter flying north at the point with its class's travel speed under its pilot.
    MPlane* AddFighter(const cVector3& at, int32_t party = 0) {
        std::unique_ptr<MPlane> plane = CreatePlaneOfKind(VehicleKind::Fighter, 0);
        plane->AttachClass(cls.Get());
        cMatrix4 m;
        m.SetTranslation(at);
        plane->SetLocalMatrix(m);
        CPropTree properties;
        properties.SetFloat("VelocitySI", cls->travelSpeed);
        plane->ReadCreationProperties(&properties);
        plane->party = party;
        plane->active = true;
        planes.push_back(std::move(plane));
        return planes.back().get();
    }

    // A squadron of n fighters placed in formation round the point.
    MPlaneSquadron& MakeSquadron(int32_t n, const cVector3& at, int32_t party = 0) {
        squadron = std::make_unique<MPlaneSquadron>();
        squadron->party = party;
        squadron->SetPlaneClass(cls.Get());
        cMatrix4 m;
        m.SetTranslation(at);
        squadron->SetLocalMatrix(m);
        for (int32_t i = 0; i < n; ++i)
            EXPECT_TRUE(squadron->AddPlane(AddFighter(at, party), i));
        squadron->AssignFormationSlots();
        squadron->PlaceInFormation();
        return *squadron;
    }

    cRefPtr<MPlaneClass> cls;
    std::vector<std::unique_ptr<MPlane>> planes;
    std::unique_ptr<MPlaneSquadron> squadron;
};

float HeadingOf(MPlane* plane) {
    const cVector3 forward = plane->GetWorldMatrix().Axis(2);
    return std::atan2(forward.x, forward.z);
}

float Distance(const cVector3& a, const cVector3& b) {
    const cVector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

} // namespace

TEST(SquadronFormationGeometry, SlotOffsetsOfTheFiveKinds) {
    SquadronFormationParams plain;
    plain.displacement = {20.0f, 5.0f, -30.0f};
    plain.width = 12.0f;
    SquadronFormationParams symmetric = plain;
    symmetric.symmetricalPosition = symmetric.symmetricalAltitude = true;
    struct Case {
        int32_t slot, kind;
        float spacing;
        const SquadronFormationParams* params;
        cVector3 expected;
    };
    const Case cases[] = {
        // The lateral spacing is the larger of 20 and 1.8 x 12; the odd side mirrors all three.
        {1, 1, 1.0f, &plain, {-21.6f, -5.0f, 30.0f}},
        {2, 1, 1.0f, &plain, {21.6f, 5.0f, -30.0f}},
        {3, 1, 1.0f, &plain, {-43.2f, -10.0f, 60.0f}},
        {1, 1, 1.0f, &symmetric, {-21.6f, 5.0f, -30.0f}},
        {2, 1, 1.0f, &symmetric, {21.6f, 5.0f, -30.0f}},
        // Below spacing 0.2 formations 2 and 4 keep y and z on the odd side.
        {1, 2, 0.1f, &plain, {-17.28f, 5.0f, -30.0f}},
        {1, 4, 0.1f, &plain, {-8.64f, 5.0f, -8.4f}},
        {2, 5, 1.0f, &plain, {21.6f, 0.0f, 0.0f}},
        {4, 3, 1.0f, &plain, {43.2f, 10.0f, -60.0f}},
        // A kind from a save or message outside 1..5 flies formation 1.
        {1, 0, 1.0f, &plain, {-21.6f, -5.0f, 30.0f}},
        {1, 9, 1.0f, &plain, {-21.6f, -5.0f, 30.0f}},
        {0, 1, 1.0f, &plain, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const cVector3 got = MPlaneSquadron::SlotOffset(c.slot, c.kind, c.spacing, *c.params);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f) << "slot " << c.slot << " kind " << c.kind;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f) << "slot " << c.slot << " kind " << c.kind;
        EXPECT_NEAR(got.z, c.expected.z, 1e-3f) << "slot " << c.slot << " kind " << c.kind;
    }
}

TEST_F(SquadronTest, ASoldSquadronHidesItsPlanesInItsLastTwoSeconds) {
    MPlaneSquadron& wing = MakeSquadron(2, {0.0f, 500.0f, 0.0f});
    for (MPlane* plane : {wing.PlaneAt(0), wing.PlaneAt(1)}) {
        ASSERT_EQ(plane->GetChildAt(0), nullptr);
        plane->GetNetEntity()->visibility = 0.5f;
        plane->GetNetEntity()->localVisibility = 0.5f;
    }
    struct Case {
        float removalTime, gameTime, expected;
    };
    // 0 is no removal at all; the planes go only once less than 2 s are left.
    const Case cases[] = {{0.0f, 1000.0f, 0.5f}, {110.0f, 107.9f, 0.5f}, {110.0f, 108.1f, 0.0f}};
    for (const Case& c : cases) {
        wing.GetNetEntity()->removalTime = c.removalTime;
        g_World->gameTime = c.gameTime;
        wing.Update(0.05f);
        for (MPlane* plane : {wing.PlaneAt(0), wing.PlaneAt(1)}) {
            EXPECT_FLOAT_EQ(plane->GetNetEntity()->visibility, c.expected) << c.removalTime << " at " << c.gameTime;
            EXPECT_FLOAT_EQ(plane->GetNetEntity()->localVisibility, c.expected) << c.gameTime;
        }
    }
    wing.GetNetEntity()->removalTime = 0.0f;
}

TEST_F(SquadronTest, SlotsAreAssignedInOrderAndPlanesKeepTheirSide) {
    MPlaneSquadron& wing = MakeSquadron(5, {0.0f, 400.0f, 0.0f});
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(wing.PlaneAt(i)->formationIndex, i);
    const int32_t previous[] = {0, 2, 1, 4, 3};
    for (int32_t i = 0; i < 5; ++i)
        wing.PlaneAt(i)->formationIndex = previous[i];
    wing.AssignFormationSlots();
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(wing.PlaneAt(i)->formationIndex, previous[i]) << i;
}

TEST_F(SquadronTest, AFullSquadronRefusesASixthPlane) {
    MPlaneSquadron& wing = MakeSquadron(5, {0.0f, 400.0f, 0.0f});
    MPlane* extra = AddFighter({0.0f, 400.0f, 0.0f});
    EXPECT_FALSE(wing.AddPlane(extra, 5));
    EXPECT_EQ(wing.Count(), 5);
    EXPECT_EQ(extra->Squadron(), nullptr);
}

TEST_F(SquadronTest, ThePlayerReadsTheSquadronByItsPlanesClassNotItsSceneName) {
    cRefPtr<MPlaneClass> named;
    named.Attach(MakeClass(std::string(kFighterKeys) + ", Name = 'units.fighter'"));
    MPlaneSquadron& wing = MakeSquadron(1, {0.0f, 400.0f, 0.0f});
    wing.SetName("fighters");
    EXPECT_STREQ(wing.GetGuiName(), "fighters") << "a class without a name leaves only the entity's";
    wing.SetPlaneClass(named.Get());
    EXPECT_STREQ(wing.GetGuiName(), "units.fighter");
    wing.SetGuiName(cString("Red flight"), 0);
    EXPECT_STREQ(wing.GetGuiName(), "Red flight") << "a given display name comes first";
    wing.SetPlaneClass(cls.Get());
}

TEST_F(SquadronTest, LeadPassesByMessageAndLossesCloseTheRanks) {
    MPlaneSquadron& wing = MakeSquadron(3, {0.0f, 400.0f, 0.0f});
    MPlane* first = wing.PlaneAt(0);
    MPlane* second = wing.PlaneAt(1);
    MPlane* third = wing.PlaneAt(2);
    // Positions 0 and at or beyond the count change nothing.
    for (int32_t index : {0, 3, 4}) {
        MPlaneSquadronSetLeaderMsg message;
        message.leaderIndex = index;
        EXPECT_TRUE(wing.HandleMessage(message));
        EXPECT_EQ(wing.Leader(), first) << index;
    }
    wing.RequestLeader(third);
    EXPECT_EQ(wing.Leader(), third);
    EXPECT_EQ(wing.PlaneAt(1), first);
    EXPECT_EQ(wing.PlaneAt(2), second);
    EXPECT_EQ(third->formationIndex, 0);
    // The shot-down leader leaves; the next plane leads.
    third->BecomeDeadMeat();
    EXPECT_EQ(wing.Count(), 2);
    EXPECT_EQ(wing.Leader(), first);
    EXPECT_EQ(first->formationIndex, 0);
    // The second plane keeps its side of the first row.
    EXPECT_EQ(second->formationIndex, 2);
    EXPECT_EQ(third->Squadron(), nullptr);
    // A one-plane squadron has no lead to pass.
    second->BecomeDeadMeat();
    wing.RequestLeader(first);
    EXPECT_EQ(wing.Leader(), first);
    EXPECT_FLOAT_EQ(wing.GetFollowValue(), 1.0f);
}

TEST_F(SquadronTest, AttackOrderFollowsTheTargetAndTheOrdnance) {
    MPlaneSquadron& wing = MakeSquadron(3, {0.0f, 400.0f, 0.0f});
    for (auto& plane : planes)
        plane->hasPilotGuns = true;
    MDestroyerShip enemyShip;
    enemyShip.party = 1;
    MDestroyerShip ownShip;
    ownShip.party = 0;
    MDestroyerShip neutralShip;
    neutralShip.party = Party::kNeutral;
    std::unique_ptr<MPlaneSquadron> enemyWing = std::make_unique<MPlaneSquadron>();
    enemyWing->party = 1;
    const UnitOrderKinds& k = g_orderKinds;
    EXPECT_EQ(wing.ChooseAttackOrder(&enemyShip, true, true), &k.strafe);
    EXPECT_EQ(wing.ChooseAttackOrder(enemyWing.get(), true, true), &k.dogfight);
    EXPECT_EQ(wing.ChooseAttackOrder(enemyWing.get(), true, false), nullptr);
    EXPECT_EQ(wing.ChooseAttackOrder(&ownShip, true, true), nullptr);
    EXPECT_EQ(wing.ChooseAttackOrder(&neutralShip, true, true), nullptr);
    EXPECT_TRUE(wing.AcceptsOrder("strafe", &enemyShip));
    EXPECT_FALSE(wing.AcceptsOrder("bomb", &enemyShip));
    EXPECT_TRUE(wing.AcceptsOrder("dogfight", enemyWing.get()));
    // Without pilot guns nothing fits.
    for (auto& plane : planes)
        plane->hasPilotGuns = false;
    EXPECT_EQ(wing.ChooseAttackOrder(&enemyShip, true, true), nullptr);
}

// A squadron that an air base launches with a target ("AutoAttackTarget", the target's id) starts
// out attacking it; a negative id, one that names nothing or one wider than 16 bits leave it be.
TEST_F(SquadronTest, AutoAttackTargetFromTheCreationPropertiesIsTheFirstOrder) {
    MPlaneSquadron& wing = MakeSquadron(3, {0.0f, 400.0f, 0.0f});
    for (auto& plane : planes)
        plane->hasPilotGuns = true;
    wing.Activate();
    ASSERT_NE(wing.GameUnit(), nullptr);
    MDestroyerShip enemyShip;
    enemyShip.party = 1;
    // A local entity (ids from 4096) is found by its full id.
    MDestroyerShip localShip(false);
    localShip.party = 1;
    ASSERT_GE(localShip.Id(), 4096);
    struct Case {
        int32_t id;
        const UnitOrderType* order;
    };
    const UnitOrderKinds& k = g_orderKinds;
    const Case cases[] = {
        {enemyShip.Id(), &k.strafe},       {localShip.Id(), &k.strafe}, {-1, nullptr}, {4095, nullptr},
        {65536 + enemyShip.Id(), nullptr},
    };
    for (const Case& c : cases) {
        wing.GameUnit()->ClearCommands();
        CPropTree tree;
        tree.SetInt("AutoAttackTarget", c.id);
        ReadAutoAttackTarget(wing, tree);
        EXPECT_EQ(wing.GameUnit()->GetCurrentOrder(), c.order) << c.id;
        if (c.order) {
            EXPECT_EQ(wing.GameUnit()->GetCurrentTarget().GetEntity(), c.id >= 4096 ? &localShip : &enemyShip);
        }
    }
}

TEST_F(SquadronTest, SaveSectionRoundTripsAndTakesAtMostFivePlanes) {
    MPlaneSquadron& wing = MakeSquadron(3, {0.0f, 400.0f, 0.0f});
    wing.SetFormation(4);
    wing.attackMode = 2;
    wing.collectedDamage = 12.5f;
    wing.retreatInProgress = true;
    wing.equipmentRatio = 0.4f;
    wing.leaderAutoDrop = false;
    wing.SetScriptAttackAltitude(800.0f);
    wing.SetScriptTravelAltitude(1200.0f);
    wing.releaseAltitude = 300.0f;
    wing.SetScriptTravelSpeed(95.0f, false);
    wing.newAttackAlt = false;
    ASSERT_EQ(context.DoString("Saved = {}"), 0);
    {
        cScriptTableWriter writer(context.Globals().Field("Saved"));
        wing.Save(writer);
    }
    // The pilots' settings: four values and five flags, in their order after the climb tangent.
    const auto eval = [this](const std::string& expression) {
        EXPECT_EQ(context.DoString(("Probe = tostring(" + expression + ")").c_str()), 0);
        return std::string(context.Globals().Field("Probe").ToString());
    };
    EXPECT_EQ(eval("Saved._planeSquadron.PilotBotSettings.maxattackalt"), "800");
    EXPECT_EQ(eval("Saved._planeSquadron.PilotBotSettings.maxtravelalt"), "1200");
    EXPECT_EQ(eval("Saved._planeSquadron.PilotBotSettings.maxreleasealt"), "300");
    EXPECT_EQ(eval("Saved._planeSquadron.PilotBotSettings.travelspeed"), "95");
    EXPECT_EQ(eval("tostring(Saved._planeSquadron.PilotBotSettings.newtravelalt) .. "
                   "tostring(Saved._planeSquadron.PilotBotSettings.newattackalt) .. "
                   "tostring(Saved._planeSquadron.PilotBotSettings.newreleasealt) .. "
                   "tostring(Saved._planeSquadron.PilotBotSettings.newtravelspd) .. "
                   "tostring(Saved._planeSquadron.PilotBotSettings.enablealtrnd)"),
              "truefalsefalsetruefalse");
    auto restored = std::make_unique<MPlaneSquadron>();
    {
        cScriptTableReader reader(context.Globals().Field("Saved"));
        reader.EnterTable("_planeSquadron");
        restored->ReadSaveRecord(reader);
    }
    EXPECT_EQ(restored->Count(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(restored->Plane(i), wing.Plane(i));
    EXPECT_EQ(restored->Formation(), 4);
    EXPECT_EQ(restored->attackMode, 2);
    EXPECT_FLOAT_EQ(restored->collectedDamage, 12.5f);
    EXPECT_TRUE(restored->retreatInProgress);
    EXPECT_FLOAT_EQ(restored->equipmentRatio, 0.4f);
    EXPECT_FALSE(restored->leaderAutoDrop);
    EXPECT_FLOAT_EQ(restored->attackAltitude, 800.0f);
    EXPECT_FLOAT_EQ(restored->travelAltitude, 1200.0f);
    EXPECT_FLOAT_EQ(restored->releaseAltitude, 300.0f);
    EXPECT_FLOAT_EQ(restored->travelSpeed, 95.0f);
    EXPECT_TRUE(restored->newTravelAlt);
    EXPECT_FALSE(restored->newAttackAlt);
    EXPECT_TRUE(restored->newTravelSpeed);
    EXPECT_FALSE(restored->enableAltRandom);
    // The timers are not saved: a restored squadron's stand where it starts.
    EXPECT_FLOAT_EQ(restored->travelAltTimer, -1.0f);
    restored.reset();

    // Six saved planes and formation 9: five planes, formation 1.
    for (int32_t i = 0; i < 3; ++i)
        AddFighter({0.0f, 400.0f, 0.0f});
    char text[256];
    std::snprintf(text, sizeof text,
                  "Saved._planeSquadron.psFormation = 9 Saved._planeSquadron.planes = {[0] = %d, [1] = %d, [2] = %d, "
                  "[3] = %d, [4] = %d, [5] = %d}",
                  planes[0]->Id(), planes[1]->Id(), planes[2]->Id(), planes[3]->Id(), planes[4]->Id(), planes[5]->Id());
    ASSERT_EQ(context.DoString(text), 0);
    auto hostile = std::make_unique<MPlaneSquadron>();
    cScriptTableReader reader(context.Globals().Field("Saved"));
    reader.EnterTable("_planeSquadron");
    hostile->ReadSaveRecord(reader);
    EXPECT_EQ(hostile->Count(), 5);
    EXPECT_EQ(hostile->Formation(), 1);
}

TEST_F(SquadronTest, TheTerrainLayersAreChosenByClimbTangentAndSurviveTheSave) {
    // The default grid: layers of 10, 20 and 70 degrees (tangents 0.176, 0.364, 2.747).
    const TerrainGrid* grid = GetTerrainGrid();
    ASSERT_EQ(grid->GetLayerCount(), 3);
    MPlaneSquadron& wing = MakeSquadron(1, {0.0f, 400.0f, 0.0f});
    EXPECT_EQ(wing.ClimbLayer(), nullptr);
    struct Row {
        float tangent;
        int32_t climb;
    } rows[] = {{0.3f, 0}, {0.5f, 1}, {3.0f, 2}, {0.1f, 0}};
    for (const Row& row : rows) {
        wing.ChooseAvoidLayers(row.tangent);
        EXPECT_EQ(wing.ClimbLayer(), grid->GetLayer(row.climb)) << row.tangent;
        // tan 1.5 = 14.1 lies above every layer: the steepest.
        EXPECT_EQ(wing.SteepLayer(), grid->GetLayer(2)) << row.tangent;
    }

    // Saved and restored, the squadron flies on the 10-degree layer it chose, not on the one below
    // the steep layer's tangent that the save also holds.
    wing.ChooseAvoidLayers(0.3f);
    ASSERT_EQ(context.DoString("Saved = {}"), 0);
    {
        cScriptTableWriter writer(context.Globals().Field("Saved"));
        wing.Save(writer);
    }
    cScriptTableReader check(context.Globals().Field("Saved"));
    check.EnterTable("_planeSquadron");
    float steepTangent = 0.0f;
    check.Read("avoidGridTanClimbAngle", cTypedRef::Float(&steepTangent));
    EXPECT_NEAR(steepTangent, std::tan(70.0f * 3.14159265f / 180.0f), 1e-3f);
    auto restored = std::make_unique<MPlaneSquadron>();
    {
        cScriptTableReader reader(context.Globals().Field("Saved"));
        reader.EnterTable("_planeSquadron");
        restored->ReadSaveRecord(reader);
    }
    EXPECT_EQ(restored->ClimbLayer(), grid->GetLayer(0));
    EXPECT_EQ(restored->SteepLayer(), grid->GetLayer(2));
}

TEST_F(SquadronTest, WhenTooFewPlanesCarryOrdnanceEveryPlaneReleasesEverything) {
    MPlaneSquadron& wing = MakeSquadron(5, {0.0f, 400.0f, 0.0f});
    wing.SetDropAllEquipmentPercent(0.5f);
    wing.attackMode = 2;
    // Three planes already empty, the fourth and the leader with one bomb each.
    cGameScript game;
    PlaneLoadout loadout(game);
    std::vector<MBombPlatformEntity*> racks;
    for (int32_t i = 0; i < 5; ++i) {
        racks.push_back(loadout.Mount(*wing.PlaneAt(i), PlaneLoadout::kBombs, 1));
        ASSERT_NE(racks.back(), nullptr);
        if (i >= 2) loadout.Empty(*racks.back());
    }
    EXPECT_FLOAT_EQ(wing.ComputeEquipmentRatio(), 0.4f);
    // The world step notes who carries; the releases of the step read that for the other planes.
    wing.PublishEquipment();
    MPlane* fourth = wing.PlaneAt(1);
    const struct {
        bool leaderAutoDrop;
        int32_t leaderDrop;
    } cases[] = {{true, 999}, {false, 0}};
    for (const auto& c : cases) {
        wing.leaderAutoDrop = c.leaderAutoDrop;
        for (int32_t i = 0; i < 5; ++i)
            wing.PlaneAt(i)->forcedDrop = 0;
        // The fourth's release: its bomb leaves at its platform's next step, so 2 of 5 carry.
        ASSERT_TRUE(fourth->DropAll());
        EXPECT_FLOAT_EQ(wing.equipmentRatio, 0.4f);
        EXPECT_EQ(wing.PlaneAt(0)->forcedDrop, c.leaderDrop) << c.leaderAutoDrop;
        EXPECT_EQ(fourth->forcedDrop, 999);
        // Only a plane still armed takes a release request.
        EXPECT_EQ(wing.PlaneAt(2)->forcedDrop, 0);
    }
    // Within one step another plane's load may change on its worker; a release reads the step's
    // record for it and its own plane's load as it is: the leader emptied meanwhile still counts.
    loadout.Empty(*racks[0]);
    ASSERT_EQ(wing.PlaneAt(0)->GetDropAmmo(), 0);
    EXPECT_FLOAT_EQ(wing.PublishedEquipmentRatio(fourth), 0.4f);
    loadout.Empty(*racks[1]);
    EXPECT_FLOAT_EQ(wing.PublishedEquipmentRatio(fourth), 0.2f);
    wing.PublishEquipment();
    EXPECT_FLOAT_EQ(wing.PublishedEquipmentRatio(nullptr), 0.0f);
    racks[0]->Reload();
    racks[1]->Reload();
    wing.PublishEquipment();

    // A rocket is no dropped load: the rules are not asked.
    wing.equipmentRatio = 1.0f;
    MPlane* rocketeer = wing.PlaneAt(2);
    ASSERT_NE(loadout.Mount(*rocketeer, PlaneLoadout::kRockets, 1, 1), nullptr);
    WorldOperator sky;
    rocketeer->world = &sky;
    EXPECT_TRUE(rocketeer->DropAll());
    rocketeer->world = nullptr;
    EXPECT_EQ(rocketeer->GetRocketCount(), 0);
    EXPECT_FLOAT_EQ(wing.equipmentRatio, 1.0f);

    // The leader's own load held back: none pending for it; back on once enough planes carry.
    wing.PlaneAt(0)->forcedDrop = 5;
    wing.CancelLeaderAutoDrop();
    EXPECT_FALSE(wing.leaderAutoDrop);
    EXPECT_EQ(wing.PlaneAt(0)->forcedDrop, 0);
    wing.RestoreLeaderAutoDrop();
    EXPECT_FALSE(wing.leaderAutoDrop) << "two of five carry";
    for (int32_t i = 2; i < 5; ++i)
        racks[static_cast<size_t>(i)]->Reload();
    wing.RestoreLeaderAutoDrop();
    EXPECT_TRUE(wing.leaderAutoDrop);
}

namespace {

// One plane's part of a world step on a worker: it releases its bomb and its platform steps, so
// the bomb leaves and the plane no longer carries while the other planes' releases still run.
class ReleaseJob : public cJob {
public:
    std::vector<MPlane*> planes;
    std::vector<MBombPlatformEntity*> racks;
    void Run(uintptr_t i) override {
        EXPECT_TRUE(planes[i]->DropAll());
        racks[i]->StepPlatform(kStep);
    }
};

} // namespace

TEST_F(SquadronTest, ThreePlanesReleasingInOneStepOnTheWorkerPoolReadTheStepsRecordOfTheOthers) {
    MPlaneSquadron& wing = MakeSquadron(3, {0.0f, 400.0f, 0.0f});
    // Below four in five carrying, every plane would be told to drop everything.
    wing.SetDropAllEquipmentPercent(0.8f);
    wing.attackMode = 2;
    cGameScript game;
    PlaneLoadout loadout(game);
    ReleaseJob job;
    for (int32_t i = 0; i < 3; ++i)
        job.planes.push_back(wing.PlaneAt(i));
    job.racks.resize(3);
    cWorkerPool pool(4);
    // A plane takes eight racks: one round each.
    for (int32_t round = 0; round < 8; ++round) {
        // A fresh rack with one bomb under each plane (the emptied ones stay, empty).
        for (size_t i = 0; i < 3; ++i) {
            job.racks[i] = loadout.Mount(*job.planes[i], PlaneLoadout::kBombs, 1);
            ASSERT_NE(job.racks[i], nullptr);
        }
        // The step's record: all three carry. Each release counts the other two as the record
        // has them, whether their bombs already left on other workers or not, so the ratio each
        // writes is 1 and nobody is told to drop everything (counted live, a plane released after
        // another's bomb left would see 2 of 3 and order a release of everything).
        wing.PublishEquipment();
        std::vector<MBombEntity*> hanging;
        for (MBombPlatformEntity* rack : job.racks)
            hanging.push_back(rack->HangingBomb());
        for (uintptr_t i = 0; i < 3; ++i)
            pool.Push(&job, i);
        pool.Run(true);
        for (size_t i = 0; i < 3; ++i) {
            ASSERT_NE(hanging[i], nullptr);
            ASSERT_NE(hanging[i]->parent, job.racks[i]) << "round " << round << " plane " << i;
            loadout.dropped.emplace_back(hanging[i]);
            EXPECT_EQ(job.planes[i]->GetDropAmmo(), 0);
            EXPECT_EQ(job.planes[i]->forcedDrop, 0) << "round " << round << " plane " << i;
        }
        EXPECT_FLOAT_EQ(wing.equipmentRatio, 1.0f) << "round " << round;
        // The next step's record: nobody carries.
        wing.PublishEquipment();
        EXPECT_FLOAT_EQ(wing.PublishedEquipmentRatio(nullptr), 0.0f);
    }
}

TEST_F(SquadronTest, APlayersLeaderReleasingOutsideAnAttackRunHasEachWingmanReleaseOne) {
    MPlaneSquadron& wing = MakeSquadron(3, {0.0f, 400.0f, 0.0f});
    wing.SetDropAllEquipmentPercent(0.0f);
    cGameScript game;
    PlaneLoadout loadout(game);
    for (int32_t i = 0; i < 3; ++i)
        ASSERT_NE(loadout.Mount(*wing.PlaneAt(i), PlaneLoadout::kBombs, 4), nullptr);
    const struct {
        int32_t ownerSlot;
        int32_t attackMode;
        int32_t wingmanDrop;
    } cases[] = {{0, 1, 1}, {0, 2, 0}, {8, 1, 0}};
    for (const auto& c : cases) {
        wing.attackMode = c.attackMode;
        wing.PlaneAt(0)->ownerSlot = c.ownerSlot;
        for (int32_t i = 0; i < 3; ++i)
            wing.PlaneAt(i)->forcedDrop = 0;
        wing.PlaneAt(0)->DropAll();
        for (int32_t i = 1; i < 3; ++i)
            EXPECT_EQ(wing.PlaneAt(i)->forcedDrop, c.wingmanDrop) << c.ownerSlot << " " << c.attackMode;
        EXPECT_EQ(wing.PlaneAt(0)->forcedDrop, 0);
    }
    // The leader's bombs leave at its platform's steps: every plane still carries.
    EXPECT_EQ(wing.PlaneAt(0)->GetDropAmmo(), 4);
    EXPECT_FLOAT_EQ(wing.equipmentRatio, 1.0f);
    // A wingman's release asks nothing of the others.
    wing.attackMode = 1;
    wing.PlaneAt(1)->DropAll();
    EXPECT_EQ(wing.PlaneAt(2)->forcedDrop, 0);
}

TEST_F(SquadronTest, FollowersPlacedLowAreRaisedToTenMetresAtMost) {
    GetPlaneGlobals()->pilot.follow.smallPlaneDisplacement = {25.0f, 56.0f, -20.0f};
    GetPlaneGlobals()->pilot.follow.symmetricalAltitude = false;
    // Slot 1 mirrors y: 56 m below the leader.
    MPlaneSquadron& high = MakeSquadron(2, {0.0f, 60.0f, 0.0f});
    EXPECT_NEAR(high.PlaneAt(1)->GetWorldPosition().y, 10.0f, 1e-3f);
    MPlaneSquadron& low = MakeSquadron(2, {0.0f, 6.0f, 0.0f});
    EXPECT_NEAR(low.PlaneAt(1)->GetWorldPosition().y, 6.0f, 1e-3f);
}

TEST_F(SquadronTest, ThreeFightersHoldTheirSlotsBehindATurningLeader) {
    MPlaneSquadron& wing = MakeSquadron(3, {0.0f, 400.0f, 0.0f});
    // A script holds the travel altitude: the leader flies it without a random part below.
    wing.SetScriptTravelAltitude(400.0f, true);
    wing.Activate();
    ASSERT_NE(wing.GameUnit(), nullptr);
    // The leader turns 45 degrees for a point to the north-east.
    wing.GameUnit()->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{7000.0f, 400.0f, 7000.0f}));
    ASSERT_EQ(wing.GameUnit()->GetCurrentOrder(), &g_orderKinds.moveto);
    const float startHeading = HeadingOf(wing.Leader());
    for (int32_t step = 0; step < static_cast<int32_t>(40.0f / kStep); ++step) {
        wing.Update(kStep);
        // The world steps each plane after the squadron.
        for (int32_t i = 0; i < 3; ++i) {
            wing.PlaneAt(i)->Step(kStep);
            wing.PlaneAt(i)->LateStep(kStep);
        }
        for (int32_t i = 0; i < 3; ++i) {
            MPlane* plane = wing.PlaneAt(i);
            EXPECT_GT(plane->GetSpeed(), cls->GetStallSpeed()) << i;
            EXPECT_LT(plane->GetSpeed(), cls->maxSpd) << i;
            EXPECT_NEAR(plane->GetWorldPosition().y, 400.0f, 20.0f) << i;
        }
        if (step * kStep >= 20.0f) {
            for (int32_t i = 1; i < 3; ++i) {
                SquadronSlot slot;
                ASSERT_TRUE(wing.GetSlotPosition(wing.PlaneAt(i)->formationIndex, slot));
                EXPECT_LT(Distance(slot.position, wing.PlaneAt(i)->GetWorldPosition()), 30.0f)
                    << "plane " << i << " at " << step * kStep << " s";
            }
        }
    }
    // The leader came round towards the east.
    const cVector3 lead = wing.Leader()->GetWorldPosition();
    const float bearing = std::atan2(7000.0f - lead.x, 7000.0f - lead.z);
    EXPECT_GT(std::fabs(AngleDiff(HeadingOf(wing.Leader()), startHeading)), 0.5f);
    EXPECT_LT(std::fabs(AngleDiff(bearing, HeadingOf(wing.Leader()))), 0.3f);
}

TEST_F(SquadronTest, FollowersKeepTheirSlotsThroughASixtyDegreeTurn) {
    MPlaneSquadron& wing = MakeSquadron(3, {0.0f, 400.0f, 0.0f});
    wing.Activate();
    ASSERT_NE(wing.GameUnit(), nullptr);
    wing.GameUnit()->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 400.0f, 20000.0f}));
    float worst = 0.0f;
    for (int32_t step = 0; step < static_cast<int32_t>(60.0f / kStep); ++step) {
        // Settled on the northern leg, the leader turns 60 degrees to the right, then 60 back left.
        if (step == static_cast<int32_t>(20.0f / kStep)) {
            const cVector3 at = wing.Leader()->GetWorldPosition();
            wing.GameUnit()->ClearCommands();
            wing.GameUnit()->SetCommand(&g_orderKinds.moveto,
                                        OrderTarget(cVector3{at.x + 17320.0f, 400.0f, at.z + 10000.0f}));
        }
        if (step == static_cast<int32_t>(40.0f / kStep)) {
            const cVector3 at = wing.Leader()->GetWorldPosition();
            wing.GameUnit()->ClearCommands();
            wing.GameUnit()->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{at.x, 400.0f, at.z + 20000.0f}));
        }
        wing.Update(kStep);
        for (int32_t i = 0; i < 3; ++i) {
            wing.PlaneAt(i)->Step(kStep);
            wing.PlaneAt(i)->LateStep(kStep);
        }
        if (step * kStep < 15.0f) continue;
        for (int32_t i = 1; i < 3; ++i) {
            SquadronSlot slot;
            ASSERT_TRUE(wing.GetSlotPosition(wing.PlaneAt(i)->formationIndex, slot));
            worst = std::max(worst, Distance(slot.position, wing.PlaneAt(i)->GetWorldPosition()));
        }
    }
    // The controls reach their targets at a fixed rate, so a wingman lags its slot through the
    // reversal; the power terms and the rejoin plan bring it back in (about 22 m at worst).
    EXPECT_LT(worst, 30.0f);
    // The leader did turn: it now heads north again, well east of where it started.
    EXPECT_GT(wing.Leader()->GetWorldPosition().x, 1000.0f);
}

TEST_F(SquadronTest, APartyOrRaceMessageChangesTheSquadronAndEveryPlane) {
    MPlaneSquadron& wing = MakeSquadron(3, {0.0f, 400.0f, 0.0f});
    wing.party = 0;
    MVehicleSetPartyMsg party(2);
    EXPECT_TRUE(wing.HandleMessage(party));
    MVehicleSetRaceMsg race;
    race.race = 3;
    EXPECT_TRUE(wing.HandleMessage(race));
    EXPECT_EQ(wing.party, 2);
    EXPECT_EQ(wing.race, 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(wing.PlaneAt(i)->party, 2) << i;
        EXPECT_EQ(wing.PlaneAt(i)->race, 3) << i;
    }
}

TEST_F(SquadronTest, APeersSquadronTakesTheHostsSetUpFromTheCreateMessage) {
    MPlaneSquadron& wing = MakeSquadron(1, {0.0f, 400.0f, 0.0f});
    wing.homeBaseId = 4095;
    wing.behaviour = -1;
    wing.reloadEnabled = false;
    wing.ChooseAvoidLayers(0.5f);
    // Commands closed to the players, fire at will: the order part's settings travel along.
    wing.Activate();
    ASSERT_NE(wing.GameUnit(), nullptr);
    wing.GameUnit()->playerCommandMask = 0;
    wing.GameUnit()->SetFreeFire(true);
    MPlaneSquadronCreateMsg message;
    wing.FillCreateMessage(message);
    std::vector<uint8_t> bytes(256, 0);
    cBitWriter writer(bytes.data(), static_cast<int32_t>(bytes.size()));
    ASSERT_TRUE(message.Write(writer));
    cBitReader reader(bytes.data(), writer.GetBytesUsed());
    std::unique_ptr<MMultiMsg> read = CreateMultiMsg(reader);
    ASSERT_TRUE(read && read->type == MT_PLANESQUADRON_CREATE);
    MPlaneSquadron copy;
    copy.SetPlaneClass(cls.Get());
    // The class id names no class here (no class table): refused, the class kept.
    EXPECT_FALSE(copy.ApplyCreateMessage(static_cast<MPlaneSquadronCreateMsg&>(*read)));
    EXPECT_EQ(copy.PlaneClass(), cls.Get());
    // The base waits for the second phase (none by that id here).
    EXPECT_EQ(copy.receivedHomeBase, 4095);
    EXPECT_EQ(copy.homeBaseId, 0);
    EXPECT_EQ(copy.behaviour, -1);
    EXPECT_FALSE(copy.reloadEnabled);
    // It flies over the terrain layer the host's climb tangent chose (20 degrees for 0.5).
    EXPECT_EQ(copy.ClimbLayer(), GetTerrainGrid()->GetLayer(1));
    EXPECT_EQ(copy.SteepLayer(), GetTerrainGrid()->GetLayer(2));
    // The second phase makes the order part and gives it the host's settings.
    copy.Activate();
    ASSERT_NE(copy.GameUnit(), nullptr);
    EXPECT_EQ(copy.GameUnit()->playerCommandMask, 0);
    EXPECT_TRUE(copy.GameUnit()->freeFire);
    EXPECT_EQ(copy.receivedCommandSettings, nullptr);
}

TEST_F(SquadronTest, AWatcherSendsTheWaitingPlanesOutAtReadyMomentsAtLeastTheIntervalApart) {
    MPlaneSquadron& wing = MakeSquadron(3, {0.0f, 0.0f, 0.0f});
    for (int32_t i = 0; i < 3; ++i) {
        wing.PlaneAt(i)->active = false;
        wing.PlaneAt(i)->SetStateRaw(1);
    }
    GetPlaneGlobals()->airField.planeSendInterval = 4.0f;
    auto field = std::make_unique<MAirfield>();
    MAirBase* base = &field->AirBasePart();
    wing.SetHomeBase(base, true);
    EXPECT_TRUE(wing.isInsideHomeBase);
    ASSERT_EQ(base->LauncherCount(), 1);
    // The runway is free one second in every three.
    std::vector<float> sent;
    for (int32_t step = 0; step < 40; ++step) {
        const float t = 0.5f * static_cast<float>(step);
        const bool ready = std::fmod(t, 3.0f) < 1.0f;
        base->SetLaunchStationReady(ready);
        const size_t before = base->LaunchedPlaneIds().size();
        base->StepLaunchers(0.5f);
        if (base->LaunchedPlaneIds().size() > before) {
            EXPECT_TRUE(ready) << t;
            sent.push_back(t);
        }
    }
    EXPECT_EQ(sent, (std::vector<float>{0.0f, 6.0f, 12.0f}));
    ASSERT_EQ(base->LaunchedPlaneIds().size(), 3u);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(base->LaunchedPlaneIds()[static_cast<size_t>(i)], wing.PlaneAt(i)->Id());
        EXPECT_TRUE(wing.PlaneAt(i)->active);
    }
    // None waits: the watcher has ended.
    EXPECT_EQ(base->LauncherCount(), 0);
}

TEST_F(SquadronTest, PlanesStillInsideABaseThatIsDestroyedAreLostWithIt) {
    MPlaneSquadron& wing = MakeSquadron(3, {0.0f, 0.0f, 0.0f});
    for (int32_t i = 0; i < 3; ++i) {
        wing.PlaneAt(i)->active = false;
        wing.PlaneAt(i)->SetStateRaw(1);
    }
    GetPlaneGlobals()->airField.planeSendInterval = 4.0f;
    auto field = std::make_unique<MAirfield>();
    MAirBase* base = &field->AirBasePart();
    wing.SetHomeBase(base, true);
    base->StepLaunchers(0.5f);
    EXPECT_TRUE(wing.PlaneAt(0)->active);
    field->deadMeat = true;
    base->StepLaunchers(0.5f);
    EXPECT_EQ(base->LauncherCount(), 0);
    EXPECT_FALSE(wing.PlaneAt(0)->removalPending);
    for (int32_t i = 1; i < 3; ++i) {
        EXPECT_TRUE(wing.PlaneAt(i)->removalPending) << i;
        EXPECT_EQ(wing.PlaneAt(i)->killReason, KillReason::kHarm) << i;
    }
}

TEST_F(SquadronTest, ALeaderCrossingTheMapEdgeTakesTheFollowersOutsideAndTheRestRetreatBeyondIt) {
    const MapBounds map{-5000.0f, -5000.0f, 5000.0f, 5000.0f};
    const auto place = [](MPlane* plane, const cVector3& at) {
        cMatrix4 m;
        m.SetTranslation(at);
        plane->SetLocalMatrix(m);
    };
    // Ordered out of the map: the leader crosses the northern edge with one follower outside too.
    {
        MPlaneSquadron& wing = MakeSquadron(3, {0.0f, 400.0f, 0.0f});
        wing.Activate();
        wing.GameUnit()->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 400.0f, 9000.0f}));
        MPlane* leader = wing.PlaneAt(0);
        place(leader, {100.0f, 400.0f, 5100.0f});
        place(wing.PlaneAt(1), {70.0f, 400.0f, 5050.0f});
        place(wing.PlaneAt(2), {130.0f, 400.0f, 4950.0f});
        EXPECT_TRUE(wing.IsLeavingMap(false, map));
        const int32_t posted = MNetEntity::postedMessages.Count();
        wing.OnPlaneExitedMap(leader, 1, map);
        // The follower outside and the squadron's observers hear of it (besides the stance change).
        EXPECT_GE(MNetEntity::postedMessages.Count(), posted + 2);
        EXPECT_TRUE(wing.retreatInProgress);
        EXPECT_EQ(wing.attackMode, 0);
        ASSERT_EQ(wing.GameUnit()->GetCurrentOrder(), &g_orderKinds.moveto);
        const cVector3 beyond = wing.GameUnit()->GetCurrentTarget().GetPosition();
        EXPECT_NEAR(beyond.x, 110.0f, 0.01f);
        EXPECT_NEAR(beyond.z, 5610.0f, 0.01f);
        EXPECT_FLOAT_EQ(beyond.y, 400.0f);
        EXPECT_TRUE(leader->removalPending);
        EXPECT_EQ(leader->killReason, KillReason::kExitZone);
        EXPECT_FALSE(wing.PlaneAt(2)->removalPending);
    }
    // A squadron that is not heading out loses the plane but does not retreat.
    {
        MPlaneSquadron& wing = MakeSquadron(2, {0.0f, 400.0f, 0.0f});
        wing.Activate();
        wing.GameUnit()->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 400.0f, 1000.0f}));
        MPlane* follower = wing.PlaneAt(1);
        place(follower, {0.0f, 400.0f, 5100.0f});
        wing.OnPlaneExitedMap(follower, 1, map);
        EXPECT_FALSE(wing.retreatInProgress);
        EXPECT_TRUE(follower->removalPending);
        EXPECT_FALSE(wing.removalPending);
    }
    // Idle outside the map: the hold it is given stands on the squadron until its start makes it a
    // point inside, and is no way out; a move on another unit out there is.
    {
        std::unique_ptr<GameWorld> ownWorld;
        if (!g_World) ownWorld = std::make_unique<GameWorld>();
        MPlaneSquadron& wing = MakeSquadron(3, {0.0f, 400.0f, 5600.0f});
        wing.Activate();
        wing.GameUnit()->Update(0.05f);
        ASSERT_EQ(wing.GameUnit()->GetCurrentTarget().GetEntity(), &wing);
        EXPECT_FALSE(wing.IsLeavingMap(false, map));
        wing.GameUnit()->ClearCommands();
        wing.GameUnit()->SetCommand(&g_orderKinds.moveto, OrderTarget(wing.PlaneAt(0), 0));
        EXPECT_FALSE(wing.IsLeavingMap(false, map));
        MDestroyerShip outside;
        cMatrix4 at;
        at.SetTranslation({0.0f, 0.0f, 5800.0f});
        outside.SetLocalMatrix(at);
        wing.GameUnit()->ClearCommands();
        wing.GameUnit()->SetCommand(&g_orderKinds.moveto, OrderTarget(&outside, 0));
        EXPECT_TRUE(wing.IsLeavingMap(false, map));
        wing.GameUnit()->ClearCommands();
    }
    // A lone plane takes its squadron out with it.
    {
        MPlaneSquadron& wing = MakeSquadron(1, {0.0f, 400.0f, 5100.0f});
        wing.OnPlaneExitedMap(wing.PlaneAt(0), 1, map);
        EXPECT_TRUE(wing.removalPending);
        EXPECT_EQ(wing.killReason, KillReason::kExitZone);
    }
}

TEST_F(SquadronTest, TheExitMessageTakesAPlaneOutThroughItsSquadron) {
    MPlaneSquadron& wing = MakeSquadron(2, {0.0f, 400.0f, 0.0f});
    wing.Activate();
    MPlane* follower = wing.PlaneAt(1);
    MUnitExitedMsg message;
    message.entityId = follower->Id();
    message.value = 1;
    EXPECT_TRUE(follower->HandleMessage(message));
    EXPECT_TRUE(follower->removalPending);
    EXPECT_EQ(follower->killReason, KillReason::kExitZone);
    EXPECT_FALSE(wing.removalPending);
    // A lone squadron goes with its last plane.
    MPlaneSquadron& lone = MakeSquadron(1, {0.0f, 400.0f, 0.0f});
    lone.PlaneAt(0)->OnUnitExited(2);
    EXPECT_TRUE(lone.removalPending);
}

// A host takes a client's exit report only for a plane that client's player flies: a client's
// picture of a computer squadron may lag behind the host's, and its report would end the squadron
// for everyone.
TEST_F(SquadronTest, AHostTakesAClientsExitReportOnlyForThePlanesItsPlayerFlies) {
    std::unique_ptr<GameWorld> ownWorld;
    if (!g_World) ownWorld = std::make_unique<GameWorld>();
    g_World->session.SetMode(MMultiPlayer::kModeHost);
    MNetworkPeer* client = reinterpret_cast<MNetworkPeer*>(uintptr_t{0x1000});
    PlayerRecord& record = *g_World->players[3];
    record.peer = client;
    MPlaneSquadron& computer = MakeSquadron(1, {0.0f, 400.0f, 0.0f});
    MPlane* plane = computer.PlaneAt(0);
    MUnitExitedMsg message;
    message.entityId = plane->Id();
    message.value = 1;
    message.sender = client;
    EXPECT_TRUE(plane->HandleMessage(message));
    EXPECT_FALSE(computer.removalPending) << "a computer squadron is the host's to take out";
    plane->roleOwner[0] = 3;
    EXPECT_TRUE(plane->HandleMessage(message));
    EXPECT_TRUE(computer.removalPending) << "the client's player flies it";
    record.peer = nullptr;
    g_World->session.SetMode(MMultiPlayer::kModeNone);
}

// A command given to a squadron replaces its orders when its argument says so.
TEST_F(SquadronTest, ACommandWithItsArgumentReplacesTheSquadronsOrders) {
    MPlaneSquadron& wing = MakeSquadron(3, {0.0f, 400.0f, 0.0f});
    wing.Activate();
    ASSERT_NE(wing.GameUnit(), nullptr);
    wing.GameUnit()->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{7000.0f, 400.0f, 7000.0f}));
    MNetEntity::PostCommand(&wing, &g_orderKinds.moveto, OrderTarget(cVector3{-3000.0f, 400.0f, 0.0f}), 1);
    EXPECT_EQ(wing.GameUnit()->GetOrderCount(), 1);
    EXPECT_EQ(wing.GameUnit()->GetCurrentOrder(), &g_orderKinds.moveto);
    EXPECT_FLOAT_EQ(wing.GameUnit()->GetCurrentTarget().GetPoint().x, -3000.0f);
}

// The squadron's order part: an idle squadron holds above itself at cruising height; a reached
// hold ends once something else is queued; a hold never queues behind orders; the queue moves on
// to a last order whose target is near; a squadron that cannot reload goes home.
TEST_F(SquadronTest, AnIdleSquadronHoldsAboveItselfUntilItHasSomethingToDo) {
    std::unique_ptr<GameWorld> ownWorld;
    if (!g_World) ownWorld = std::make_unique<GameWorld>();
    MPlaneSquadron& wing = MakeSquadron(2, {300.0f, 400.0f, -200.0f});
    for (auto& plane : planes)
        plane->hasPilotGuns = true;
    wing.Activate();
    MSquadronGameUnit& unit = *wing.GameUnit();
    MPlane* leader = wing.Leader();
    ASSERT_TRUE(leader->IsInMotionState());
    UnitOrderKinds& k = g_orderKinds;
    const float cruising = GetPlaneGlobals()->pilot.general.cruisingAlt;
    const float guard = GetPlaneGlobals()->pilot.general.guardDist;
    ASSERT_GT(guard, 0.0f);

    // Idle: the hold is given, and its start makes it a point over the leader, reached at once.
    unit.Update(0.05f);
    ASSERT_EQ(unit.GetCurrentOrder(), &k.moveto);
    EXPECT_EQ(unit.GetCurrentTarget().GetEntity(), &wing);
    unit.Update(0.05f);
    ASSERT_EQ(unit.GetCurrentOrder(), &k.moveto);
    OrderTarget& hold = unit.GetCurrentTarget();
    EXPECT_EQ(hold.GetEntity(), nullptr);
    ASSERT_TRUE(hold.hasPoint);
    const cVector3 over = leader->GetWorldPosition();
    EXPECT_FLOAT_EQ(hold.point.x, over.x);
    EXPECT_FLOAT_EQ(hold.point.z, over.z);
    EXPECT_GE(hold.point.y, cruising);
    EXPECT_LE(hold.point.y, cruising + 100.0f);
    EXPECT_EQ(unit.primaryState, MGameUnit::kStatePartlyDone);
    // Held, it stays.
    unit.Update(0.05f);
    EXPECT_EQ(unit.GetOrderCount(), 1);

    // Another hold is not queued behind it; a move is, and ends the hold.
    unit.SetCommand(&k.moveto, OrderTarget(&wing, 0));
    EXPECT_EQ(unit.GetOrderCount(), 1);
    const cVector3 far{8000.0f, 0.0f, 9000.0f};
    unit.SetCommand(&k.moveto, OrderTarget(far));
    ASSERT_EQ(unit.GetOrderCount(), 2);
    unit.Update(0.05f);
    ASSERT_EQ(unit.GetOrderCount(), 1);
    EXPECT_EQ(unit.GetCurrentTarget().point.x, far.x);
    unit.Update(0.05f);
    EXPECT_EQ(unit.primaryState, MGameUnit::kStateRunning);

    // Catching up: the move ends when the next order's unit is near the leader already (within
    // the guard distance for an attack, 0.7 of it for a move).
    struct Case {
        bool attack;
        float off;
        bool moveOn;
    } cases[] = {{true, 0.9f, true}, {true, 1.1f, false}, {false, 0.65f, true}, {false, 0.75f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.off);
        unit.ClearCommands();
        unit.SetCommand(&k.moveto, OrderTarget(far));
        unit.Update(0.05f);
        MDestroyerShip foe;
        foe.party = 1;
        foe.active = true;
        cMatrix4 at;
        at.SetTranslation(leader->GetWorldPosition() + cVector3{c.off * guard * 0.6f, -300.0f, c.off * guard * 0.8f});
        foe.SetLocalMatrix(at);
        unit.SetCommand(c.attack ? &k.strafe : &k.moveto, OrderTarget(&foe));
        ASSERT_EQ(unit.GetOrderCount(), 2);
        unit.Update(0.05f);
        EXPECT_EQ(unit.GetOrderCount(), c.moveOn ? 1 : 2);
        unit.ClearCommands();
    }

    // A squadron that cannot reload goes home (here to its border zone) and holds fire on the way.
    std::array<cVector3, 16> corners{};
    corners[6 * 2] = {-1000.0f, 0.0f, 1000.0f};
    corners[6 * 2 + 1] = {1000.0f, 0.0f, -1000.0f};
    g_World->playfield.Setup(6, corners, 20000.0f, 20000.0f);
    g_World->playfield.SetZoneParty(2, 1, wing.party);
    cls->minWaterSpd = 10.0f;
    wing.reloadEnabled = false;
    unit.aiRetreatDisabled = true;
    unit.Update(0.05f);
    EXPECT_EQ(unit.GetCurrentOrder(), &k.moveto);
    unit.ClearCommands();
    unit.aiRetreatDisabled = false;
    unit.SetFreeFire(true);
    ASSERT_EQ(GetHomeBaseTarget(wing).order, &k.retreat);
    unit.Update(0.05f);
    ASSERT_EQ(unit.GetCurrentOrder(), &k.retreat);
    EXPECT_TRUE(unit.aiReturnIssued);
    // Its start holds fire; while it cannot reload the return is given again on every step.
    unit.Update(0.05f);
    EXPECT_FALSE(unit.freeFire);
    EXPECT_EQ(unit.GetCurrentOrder(), &k.retreat);
    EXPECT_TRUE(unit.aiReturnIssued);
    wing.reloadEnabled = true;
    cls->minWaterSpd = 0.0f;
    g_World->playfield.FreeBorderZones();
}

TEST_F(SquadronTest, OrdersGoBehindTheLastOnlyAsItAllowsAndAMoveToAUnitGivesWayToTheNext) {
    std::unique_ptr<GameWorld> ownWorld;
    if (!g_World) ownWorld = std::make_unique<GameWorld>();
    MPlaneSquadron& wing = MakeSquadron(2, {0.0f, 400.0f, 0.0f});
    wing.Activate();
    MSquadronGameUnit& unit = *wing.GameUnit();
    UnitOrderKinds& k = g_orderKinds;
    MDestroyerShip foe;
    foe.party = 1;
    foe.active = true;
    MDestroyerShip other;
    other.party = 1;
    other.active = true;
    const OrderTarget point(cVector3{500.0f, 400.0f, 500.0f});

    // What may go behind the last queued order.
    struct Append {
        UnitOrderType* last;
        bool lastOnUnit;
        UnitOrderType* next;
        bool allowed;
    };
    const Append appends[] = {
        {nullptr, false, &k.land, true},        {&k.land, true, &k.moveto, false},
        {&k.retreat, false, &k.strafe, false},  {&k.returntobase, true, &k.moveonpath, false},
        {&k.moveto, true, &k.strafe, true},     {&k.moveto, true, &k.moveto, true},
        {&k.moveto, true, &k.moveonpath, true}, {&k.moveto, true, &k.land, false},
        {&k.strafe, true, &k.divebomb, true},   {&k.strafe, true, &k.moveto, false},
        {&k.moveto, false, &k.land, true},      {&k.moveonpath, false, &k.stop, true},
    };
    for (const Append& c : appends) {
        SCOPED_TRACE(std::string(c.last ? c.last->GetName() : "none") + " then " + c.next->GetName());
        unit.ClearCommands();
        if (c.last) {
            ASSERT_TRUE(unit.AddOrder(c.last, c.lastOnUnit ? OrderTarget(&foe) : point));
        }
        EXPECT_EQ(unit.HasRoom(c.next), c.allowed);
    }

    // A command without the replace argument is taken only where it may go; with it, always.
    unit.ClearCommands();
    ASSERT_TRUE(unit.AddOrder(&k.land, OrderTarget(&foe)));
    MNetEntity::PostCommand(&wing, &k.moveto, point, 0);
    EXPECT_EQ(unit.GetOrderCount(), 1);
    EXPECT_EQ(unit.GetCurrentOrder(), &k.land);
    MNetEntity::PostCommand(&wing, &k.moveto, point, 1);
    EXPECT_EQ(unit.GetOrderCount(), 1);
    EXPECT_EQ(unit.GetCurrentOrder(), &k.moveto);

    // Given: an attack replaces a last attack or a last move to a unit; a move to a unit replaces
    // a last move to a unit; the rest go behind.
    struct Given {
        UnitOrderType* last;
        bool lastOnUnit;
        UnitOrderType* next;
        bool nextOnUnit;
        int32_t count;
    };
    const Given given[] = {
        {&k.strafe, true, &k.divebomb, true, 2}, {&k.moveto, true, &k.strafe, true, 2},
        {&k.moveto, true, &k.moveto, true, 2},   {&k.strafe, true, &k.moveto, true, 3},
        {&k.moveto, false, &k.moveto, true, 3},  {&k.moveto, true, &k.moveto, false, 3},
        {&k.cruise, false, &k.strafe, true, 3},
    };
    for (const Given& c : given) {
        SCOPED_TRACE(std::string(c.last->GetName()) + " then " + c.next->GetName());
        unit.ClearCommands();
        // A first order to go before them, which neither rule touches.
        ASSERT_TRUE(unit.AddOrder(&k.stop, point));
        ASSERT_TRUE(
            unit.AddOrder(c.last, c.lastOnUnit ? OrderTarget(&foe) : OrderTarget(cVector3{-500.0f, 400.0f, 0.0f})));
        unit.SetCommand(c.next, c.nextOnUnit ? OrderTarget(&other) : point);
        ASSERT_EQ(unit.GetOrderCount(), c.count);
        EXPECT_EQ(unit.orders[static_cast<size_t>(c.count - 1)].type, c.next);
    }
    unit.ClearCommands();
}

namespace {

// The command times the scoring hears of, in order.
class CommandTimeRecorder : public cQuietScoringEvents {
public:
    struct Entry {
        int32_t player;
        uint16_t unit;
        float seconds;
    };
    void AddCommandTime(int32_t player, uint16_t unitId, float seconds) override {
        entries.push_back({player, unitId, seconds});
    }
    std::vector<Entry> entries;
};

} // namespace

TEST_F(SquadronTest, APlayersOrderTimesTheLeadersNextLaunchForTheScoring) {
    GameWorld world;
    cStubGameFlow flow;
    CommandTimeRecorder scoring;
    flow.scoringEvents = &scoring;
    world.flow = &flow;
    MPlaneSquadron& wing = MakeSquadron(3, {0.0f, 500.0f, 0.0f});
    MPlane* leader = wing.Leader();
    MPlane* second = wing.PlaneAt(1);
    MPlane* third = wing.PlaneAt(2);
    ASSERT_TRUE(leader && second && third);

    // A wingman keeps the order for itself; a plane of no squadron keeps nothing.
    second->SetCommandTime(2, 40.0f);
    EXPECT_FLOAT_EQ(second->commandTime, 40.0f);
    EXPECT_EQ(second->commandId, 2);
    EXPECT_FLOAT_EQ(leader->commandTime, 0.0f);
    EXPECT_FLOAT_EQ(third->commandTime, 0.0f);
    MPlane* lone = AddFighter({0.0f, 500.0f, 900.0f});
    lone->SetCommandTime(2, 40.0f);
    EXPECT_EQ(lone->commandId, -1);

    // The leader's order reaches every plane: here through the message a client's order sends.
    MPlanePCmdLastTimeMsg order;
    order.value = 3;
    order.time = 50.0f;
    EXPECT_TRUE(leader->HandleMessage(order));
    for (MPlane* plane : {leader, second, third}) {
        EXPECT_FLOAT_EQ(plane->commandTime, 50.0f);
        EXPECT_EQ(plane->commandId, 3);
    }
    // The time it holds already changes nothing: the player stays the first one's.
    leader->SetCommandTime(5, 50.0f);
    EXPECT_EQ(third->commandId, 3);

    // A wingman's launch and a leader the player flies report nothing; the computer-flown leader
    // reports the 12.75 s from the order to its launch once, and forgets the order.
    second->ReportCommandTime(70.0f);
    leader->playerControl = true;
    leader->ReportCommandTime(62.75f);
    EXPECT_TRUE(scoring.entries.empty());
    leader->playerControl = false;
    leader->ReportCommandTime(62.75f);
    leader->ReportCommandTime(64.0f);
    ASSERT_EQ(scoring.entries.size(), 1u);
    EXPECT_EQ(scoring.entries[0].player, 3);
    EXPECT_EQ(scoring.entries[0].unit, static_cast<uint16_t>(leader->Id()));
    EXPECT_FLOAT_EQ(scoring.entries[0].seconds, 12.75f);
    EXPECT_FLOAT_EQ(leader->commandTime, 0.0f);
    EXPECT_EQ(leader->commandId, -1);
}

namespace {

// Squadrons of demo fighters with script tables: what leaves them is counted there.
class SquadronLossTest : public SquadronTest {
protected:
    void SetUp() override {
        SquadronTest::SetUp();
        ASSERT_TRUE(script.Run("thisTable = {}"));
    }
    MPlaneSquadron& MakeCountedSquadron(int32_t n) {
        MPlaneSquadron& wing = MakeSquadron(n, {0.0f, 400.0f, 0.0f});
        wing.InitScriptTable();
        return wing;
    }
    // "PlaneKillReasons"[name] of the squadron's table ("nil" when absent).
    std::string Counted(const MPlaneSquadron& wing, const char* name) {
        return script.Text("thisTable['" + std::to_string(wing.Id()) + "'].PlaneKillReasons." + name);
    }

    cGameScript script;
};

} // namespace

TEST_F(SquadronLossTest, PlanesShotDownOneByOneCountAsHarmAndTheLastTakesTheSquadron) {
    MPlaneSquadron& wing = MakeCountedSquadron(3);
    std::vector<MPlane*> three{wing.PlaneAt(0), wing.PlaneAt(1), wing.PlaneAt(2)};
    for (MPlane* plane : three)
        plane->Remove(KillReason::kHarm);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_EQ(Counted(wing, "harm"), "3");
    EXPECT_EQ(wing.Count(), 0);
    EXPECT_TRUE(wing.removalPending);
    EXPECT_EQ(wing.killReason, KillReason::kHarm);
    // Its own end adds the count it had left: none.
    SEntity::ProcessKillsAndRemovals();
    EXPECT_EQ(Counted(wing, "harm"), "3");
}

TEST_F(SquadronLossTest, ASquadronRemovedByAScriptTakesAllItsPlanesAndCountsThemOnce) {
    MPlaneSquadron& wing = MakeCountedSquadron(4);
    std::vector<MPlane*> four;
    for (int32_t place = 0; place < 4; ++place)
        four.push_back(wing.PlaneAt(place));
    wing.Remove(KillReason::kHarm);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_EQ(Counted(wing, "harm"), "4");
    EXPECT_EQ(wing.Count(), 0);
    for (MPlane* plane : four) {
        EXPECT_TRUE(plane->removalPending);
        EXPECT_EQ(plane->killReason, KillReason::kHarm);
        EXPECT_EQ(plane->Squadron(), nullptr);
    }
}

TEST_F(SquadronLossTest, ALandedPlaneCountsAsLandedAndALonePlaneLeavingTheMapTakesItsSquadronAlong) {
    // Landed, whatever its own reason.
    MPlaneSquadron& wing = MakeCountedSquadron(2);
    MPlane* first = wing.PlaneAt(0);
    first->killReason = KillReason::kExitZone;
    EXPECT_FALSE(wing.RemovePlane(first, true));
    EXPECT_EQ(Counted(wing, "landed"), "1");
    EXPECT_EQ(Counted(wing, "exitzone"), "nil");
    EXPECT_EQ(wing.Count(), 1);

    // A lone plane crossing the edge: the squadron goes with reason "exitzone", noting the party,
    // and its end removes the plane with the same reason, counted once.
    // The mission hears that the plane left ("exitzone" with exited true).
    const MapBounds map{-5000.0f, -5000.0f, 5000.0f, 5000.0f};
    WarningManager* warnings = GetWarningManager();
    MPlaneSquadron& lone = MakeCountedSquadron(1);
    MPlane* plane = lone.PlaneAt(0);
    lone.OnPlaneExitedMap(plane, 2, map);
    EXPECT_EQ(warnings->CountUnitEvents("exitzone", plane), 1);
    EXPECT_EQ(lone.killReason, KillReason::kExitZone);
    SEntity::ProcessKillsAndRemovals();
    EXPECT_TRUE(plane->removalPending);
    EXPECT_EQ(plane->killReason, KillReason::kExitZone);
    EXPECT_EQ(Counted(lone, "exitzone"), "1");
    EXPECT_EQ(script.Text("thisTable['" + std::to_string(lone.Id()) + "'].ExitZoneParty"), "2");

    // A leader leaving with the only other plane outside too leaves none behind to retreat.
    MPlaneSquadron& pair = MakeCountedSquadron(2);
    pair.Activate();
    pair.GameUnit()->SetCommand(&g_orderKinds.moveto, OrderTarget(cVector3{0.0f, 400.0f, 9000.0f}));
    for (int32_t place = 0; place < 2; ++place) {
        cMatrix4 m;
        m.SetTranslation({50.0f * static_cast<float>(place), 400.0f, 5100.0f});
        pair.PlaneAt(place)->SetLocalMatrix(m);
    }
    ASSERT_TRUE(pair.IsLeavingMap(false, map));
    pair.OnPlaneExitedMap(pair.PlaneAt(0), 2, map);
    EXPECT_FALSE(pair.retreatInProgress);

    // The planes of a retreat leave on their squadron's order: no event of their own.
    MPlaneSquadron& retreating = MakeCountedSquadron(2);
    retreating.retreatInProgress = true;
    MPlane* last = retreating.PlaneAt(1);
    retreating.OnPlaneExitedMap(last, 2, map);
    EXPECT_EQ(warnings->CountUnitEvents("exitzone", last), 0);
    EXPECT_TRUE(last->removalPending);
}

TEST_F(SquadronLossTest, AKamikazeSquadronWhoseLastPlaneStruckHomeReportsNoLoss) {
    MPlaneSquadron& wing = MakeCountedSquadron(1);
    MPlane* plane = wing.PlaneAt(0);
    // A fighter's squadron reports its loss whatever its plane hit.
    plane->groundHit = true;
    EXPECT_FALSE(wing.RemovePlane(plane, false));
    EXPECT_FALSE(wing.suppressLossWarning);
    EXPECT_TRUE(wing.ReportsKillWhenRemoved());

    std::unique_ptr<MPlane> kamikaze = CreatePlaneOfKind(VehicleKind::Kamikaze, 0);
    kamikaze->AttachClass(cls.Get());
    MPlaneSquadron& suicide = MakeCountedSquadron(0);
    ASSERT_TRUE(suicide.AddPlane(kamikaze.get(), 0));
    suicide.unitTypeId = UnitType::kKamikaze;
    // Shot down before it struck: a loss.
    kamikaze->groundHit = false;
    EXPECT_FALSE(suicide.RemovePlane(kamikaze.get(), false));
    EXPECT_TRUE(suicide.ReportsKillWhenRemoved());
    // Struck home: none; landed it would be one again.
    MPlaneSquadron& again = MakeCountedSquadron(0);
    ASSERT_TRUE(again.AddPlane(kamikaze.get(), 0));
    again.unitTypeId = UnitType::kKamikaze;
    kamikaze->groundHit = true;
    EXPECT_TRUE(again.RemovePlane(kamikaze.get(), false));
    EXPECT_TRUE(again.suppressLossWarning);
    EXPECT_FALSE(again.ReportsKillWhenRemoved());
    MPlaneSquadron& landing = MakeCountedSquadron(0);
    ASSERT_TRUE(landing.AddPlane(kamikaze.get(), 0));
    landing.unitTypeId = UnitType::kKamikaze;
    EXPECT_FALSE(landing.RemovePlane(kamikaze.get(), true));
    EXPECT_FALSE(landing.suppressLossWarning);
    // Only a kamikaze squadron keeps quiet.
    MPlaneSquadron& fighters = MakeCountedSquadron(1);
    fighters.suppressLossWarning = true;
    EXPECT_TRUE(fighters.ReportsKillWhenRemoved());
}
