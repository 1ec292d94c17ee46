// The land airfield around its air base: hangar buildings and their taxi paths from the scene, the
// save and the creation message, the camera points, the hangar queries, losing the hangars, repair,
// the failure names, and the apron traffic's parking frame, path ends and holding short.
#include "units/bases/Airfield.h"

#include "bindings/BindingGame.h"
#include "camera/CameraEntity.h"
#include "core/text/TextLexer.h"
#include "net/PlayerRecord.h"
#include "net/messages/CreateMsgs.h"
#include "net/messages/EntityControlMsgs.h"
#include "net/messages/FailureMsgs.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "net/messages/MessageTypes.h"
#include "script/ScriptTableWriter.h"
#include "script/proptree/PropTree.h"
#include "support/DebugLogCapture.h"
#include "support/Logged.h"
#include "support/PropTreeText.h"
#include "units/OrderPrototypeList.h"
#include "units/UnitOrderType.h"
#include "units/air/PilotBot.h"
#include "units/air/Plane.h"
#include "units/air/PlaneDynamics.h"
#include "units/air/PlaneKinds.h"
#include "units/air/bot/PilotTargetTracker.h"
#include "units/air/bot/TakeoffCmd.h"
#include "units/bases/AirBaseRunway.h"
#include "units/bases/AirfieldTraffic.h"
#include "units/cameras/MovieUnitCameras.h"
#include "units/classes/AirfieldClass.h"
#include "units/ground/LandFort.h"
#include "units/naval/WeaponGameUnit.h"
#include "units/net/NetEntity.h"
#include "world/entity/EntityPropertySource.h"
#include "world/paths/PathBase.h"
#include "world/scene/SceneMarkers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

void ExpectWithinMillimetre(const cVector3& actual, const cVector3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.001f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.001f) << what;
    EXPECT_NEAR(actual.z, expected.z, 0.001f) << what;
}

// The airfield "Field" stands at F = (100, 12, 200), unturned, so a local point is its world point
// less F. Its hangars: "North" at local (-40, 0, 150) and "South" at local (50, 0, -100), each of
// 200 hit points; each has an entry path "<name>In" from its door inwards and an exit path
// "<name>Out" out to the runway.
class AirfieldTest : public ::testing::Test {
protected:
    static constexpr float kFx = 100.0f, kFy = 12.0f, kFz = 200.0f;

    MLandFort* Building(const char* name, const cVector3& local) {
        auto* fort = script.Adopt(new MLandFort(), name, MLandFort::kTypeCode, World(local));
        fort->maxHP = 200.0f;
        fort->hp = 200.0f;
        return fort;
    }
    GamePath* Path(const std::string& name, const std::vector<cVector3>& local) {
        auto* path = script.Adopt(new GamePath(), name.c_str(), 71, {});
        for (const cVector3& p : local)
            path->path.AddPoint(World(p));
        return path;
    }
    static cVector3 World(const cVector3& local) { return {local.x + kFx, local.y + kFy, local.z + kFz}; }
    // The airfield's class: a runway section, nine hangar sections and a "body" section 2 between
    // the first two hangars (so hangar 2 stands on section 3).
    MAirfieldClass* FieldClass() {
        if (!fieldClass) {
            EXPECT_TRUE(script.Run("FieldEntry = {Name = 'units.airfield', RunwayWidth = 40, RunwayLength = 300,"
                                   " Damage = {Sections = {{MshCategory = 'runway', Index = 0},"
                                   " {MshCategory = 'hangar', Index = 0}, {MshCategory = 'body', Index = 4}}}}"
                                   " for i = 1, 8 do table.insert(FieldEntry.Damage.Sections,"
                                   " {MshCategory = 'hangar', Index = i}) end"));
            fieldClass.Attach(new MAirfieldClass);
            fieldClass->LoadClass(script.game.Context().Globals().Field("FieldEntry"));
        }
        return fieldClass.Get();
    }
    // An airfield placed from the scene properties.
    MAirfield* Place(const char* name, std::unique_ptr<CPropTree> properties) {
        auto* field = new MAirfield();
        field->SetVehicleClass(FieldClass());
        field->party = Party::kAllied;
        field->SetPropertySource(std::make_unique<SEntityPropertySource>(std::move(properties)));
        return script.Adopt(field, name, EntityType::kAirfield, {kFx, kFy, kFz});
    }
    // "North" and "South" with their paths, and the airfield that names them (and two subtrees that
    // name no hangar building).
    MAirfield* PlaceWithHangars() {
        north = Building("North", {-40.0f, 0.0f, 150.0f});
        south = Building("South", {50.0f, 0.0f, -100.0f});
        south->party = Party::kAxis;
        Path("NorthIn", {{-40.0f, 0.0f, 150.0f}, {-40.0f, 0.0f, 130.0f}, {-40.0f, 0.0f, 120.0f}});
        Path("NorthOut", {{-40.0f, 0.0f, 140.0f}, {-10.0f, 0.0f, 140.0f}});
        Path("SouthIn", {{50.0f, 0.0f, -100.0f}, {60.0f, 0.0f, -100.0f}});
        Path("SouthOut", {{50.0f, 0.0f, -90.0f}, {0.0f, 0.0f, -90.0f}, {0.0f, 0.0f, -60.0f}});
        auto tree = Tree("{ NumSlots = I 1; MaxInAirPlanes = I 4; RunwayWidth = F 60; RunwayLength = I 800; }");
        tree->SetTree("Hangar 1",
                      Tree("{ Object = S \"South\"; EntryPath = S \"SouthIn\"; ExitPath = S \"SouthOut\"; }"));
        tree->SetTree("Hangar 2", Tree("{ Object = S \"Nobody\"; EntryPath = S \"SouthIn\"; }"));
        tree->SetTree("Hangar 3", Tree("{ Object = S \"NorthIn\"; }"));
        tree->SetTree("Hangar 4",
                      Tree("{ Object = S \"North\"; EntryPath = S \"NorthIn\"; ExitPath = S \"NorthOut\"; }"));
        return Place("Field", std::move(tree));
    }

    cDebugLogCapture log;
    cBindingGame script;
    cRefPtr<MAirfieldClass> fieldClass;
    MLandFort* north = nullptr;
    MLandFort* south = nullptr;
};

} // namespace

TEST_F(AirfieldTest, SceneHangarsNameBuildingsAndPathsAndTheNearAndFarOnesServe) {
    north = nullptr;
    MAirfield* field = PlaceWithHangars();
    ASSERT_EQ(field->Hangars().size(), 2u) << "subtrees without a hangar building are skipped";
    EXPECT_EQ(field->Hangars()[0].building, south->Id());
    EXPECT_EQ(field->Hangars()[1].building, north->Id());
    EXPECT_EQ(north->party, Party::kAllied) << "a building of no side takes the airfield's";
    EXPECT_EQ(south->party, Party::kAxis) << "a building with a side keeps it";

    // Take-off from the living hangar at the smallest z, landing into the one at the largest z.
    ASSERT_NE(field->TakeOffPath(), nullptr);
    EXPECT_STREQ(field->TakeOffPath()->GetOwner()->GetName(), "SouthOut");
    ASSERT_NE(field->LandingPath(), nullptr);
    EXPECT_STREQ(field->LandingPath()->GetOwner()->GetName(), "NorthIn");
    south->hp = 0.0f;
    north->hp = 0.0f;
    EXPECT_EQ(field->TakeOffPath(), nullptr) << "only living hangars send planes out";
    ASSERT_NE(field->LandingPath(), nullptr) << "a destroyed hangar still takes planes in";
    EXPECT_STREQ(field->LandingPath()->GetOwner()->GetName(), "NorthIn");
    north->hp = 50.0f;
    EXPECT_STREQ(field->TakeOffPath()->GetOwner()->GetName(), "NorthOut");

    // The runway's box: 60 x 800 m, 1 m forward of the origin, half a metre down.
    cVector3 low, high;
    field->GridItem().GetLocalBox(low, high);
    ExpectWithinMillimetre(low, {-30.0f, -0.5f, -399.0f}, "box min");
    ExpectWithinMillimetre(high, {30.0f, -0.5f, 401.0f}, "box max");

    // Health: the mean of the buildings' fractions (0 and 0.25).
    EXPECT_NEAR(field->HangarHealth(), 0.125f, 1e-6f);
    MAirfield* bare = Place("Bare", Tree("{ NumSlots = I 0; MaxInAirPlanes = I 4; }"));
    EXPECT_EQ(bare->HangarHealth(), 0.0f);

    // Both hangars behind the origin: the far one is still the one at the larger z.
    cMatrix4 behind;
    behind.SetTranslation(World({-40.0f, 0.0f, -150.0f}));
    north->SetLocalMatrix(behind);
    north->InvalidateWorldMatrix();
    ASSERT_NE(field->LandingPath(), nullptr);
    EXPECT_STREQ(field->LandingPath()->GetOwner()->GetName(), "SouthIn");
}

TEST_F(AirfieldTest, HangarPointsIgnoreHeightAndOnlyLivingHangarsCount) {
    MAirfield* field = PlaceWithHangars();
    struct Case {
        cVector3 at;
        bool near;
    } cases[] = {
        {{-40.0f, 100.0f, 150.0f}, true}, // 100 m above North
        {{-40.0f, 0.0f, 164.9f}, true},   // 14.9 m off
        {{-40.0f, 0.0f, 165.1f}, false},  // 15.1 m off
        {{39.5f, 0.0f, -110.6f}, true},   // South: 10.5 and 10.6 m off, 14.9 m
        {{0.0f, 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(field->IsNearHangar(c.at.x, c.at.y, c.at.z), c.near) << c.at.x << " " << c.at.z;
    ExpectWithinMillimetre(field->HangarPoints().at(0), {50.0f, 0.0f, -100.0f}, "South's local point");
    north->hp = 0.0f;
    EXPECT_FALSE(field->IsNearHangar(-40.0f, 0.0f, 150.0f)) << "a destroyed hangar is no target";
    ExpectWithinMillimetre(field->RandomHangarPoint(), {50.0f, 0.0f, -100.0f}, "the one living hangar");
    south->hp = 0.0f;
    field->RefreshHangarPoints();
    ExpectWithinMillimetre(field->RandomHangarPoint(), {}, "no living hangar: the origin");
}

TEST_F(AirfieldTest, CameraPointsDefaultAroundTheAirfieldAndNeverCoincide) {
    MAirfield* field = Place("Field", Tree("{ NumSlots = I 0; MaxInAirPlanes = I 4; }"));
    ExpectWithinMillimetre(field->CaptainCameraPoint(), {kFx, kFy + 20.0f, kFz}, "20 m above the airfield");
    const cMatrix4& camera = field->AirBaseCameraFrame();
    // From (-30, 50, -100) towards the origin: forward = (-30, 50, -100) / 115.76.
    const float n = std::sqrt(30.0f * 30.0f + 50.0f * 50.0f + 100.0f * 100.0f);
    ExpectWithinMillimetre(camera.Axis(2), {-30.0f / n, 50.0f / n, -100.0f / n}, "forward");
    ExpectWithinMillimetre(camera.Translation(), {}, "looking at the airfield");
    // The air-base camera is the airfield's child on that frame: its world matrix is the frame
    // carried by the airfield's.
    {
        cMovieUnitCameras units;
        std::unique_ptr<MCameraEntity> view(units.Create(*field, false));
        ASSERT_NE(view, nullptr);
        view->UpdateFrame(0.02f);
        EXPECT_EQ(view->parent, field);
        ExpectWithinMillimetre(view->GetWorldMatrix().Translation(), {kFx, kFy, kFz}, "at the look-at point");
        ExpectWithinMillimetre(view->GetWorldMatrix().Axis(2), camera.Axis(2), "the frame's forward");
    }

    script.Add("Spot", EntityType::kGameEntity, {kFx + 5.0f, kFy, kFz});
    MAirfield* same = Place("Same", Tree("{ NumSlots = I 0; MaxInAirPlanes = I 4; AirBaseCameraPos = S \"Spot\"; "
                                         "AirBaseLookAtPos = S \"Spot\"; CaptainCameraPos = S \"Spot\"; }"));
    ExpectWithinMillimetre(same->CaptainCameraPoint(), {kFx + 5.0f, kFy, kFz}, "the named marker");
    ExpectWithinMillimetre(same->AirBaseCameraFrame().Axis(2), {1.0f, 0.0f, 0.0f}, "moved 1 m along x");
    ExpectWithinMillimetre(same->AirBaseCameraFrame().Axis(1), {0.0f, 1.0f, 0.0f}, "upright");
    ExpectWithinMillimetre(same->AirBaseCameraFrame().Translation(), {5.0f, 0.0f, 0.0f}, "the look-at point, local");
}

// A placed airfield takes the scene's resource usage into its network part (0 without one).
TEST_F(AirfieldTest, ThePlacedAirfieldReadsItsResourceUsage) {
    MAirfield* used = Place("Used", Tree("{ NumSlots = I 0; MaxInAirPlanes = I 4; ResourceUsage = F 2.5; }"));
    ASSERT_NE(used->GetNetEntity(), nullptr);
    EXPECT_FLOAT_EQ(used->GetNetEntity()->resourceUsage, 2.5f);
    MAirfield* whole = Place("Whole", Tree("{ NumSlots = I 0; MaxInAirPlanes = I 4; ResourceUsage = I 3; }"));
    EXPECT_FLOAT_EQ(whole->GetNetEntity()->resourceUsage, 3.0f);
    MAirfield* none = Place("None", Tree("{ NumSlots = I 0; MaxInAirPlanes = I 4; }"));
    EXPECT_FLOAT_EQ(none->GetNetEntity()->resourceUsage, 0.0f);
}

// Losing every hangar (or having none) brings the airfield down, or under a command building puts
// it into its inferior failure; one living hangar keeps it.
TEST_F(AirfieldTest, LosingTheHangarsKillsTheAirfieldOrFailsItUnderACommandBuilding) {
    MAirfield* field = PlaceWithHangars();
    field->StepAirBase(0.05f);
    EXPECT_FALSE(field->killed);
    south->hp = 0.0f;
    field->StepAirBase(0.05f);
    EXPECT_FALSE(field->killed) << "North still stands";

    north->hp = 0.0f;
    MVehicle commander;
    field->commandBuilding = &commander;
    const int32_t posted = MNetEntity::postedMessages.Count();
    field->StepAirBase(0.05f);
    EXPECT_FALSE(field->killed);
    EXPECT_EQ(MNetEntity::postedMessages.Count(), posted + 1);
    EXPECT_EQ(MNetEntity::lastPostedType, MT_VEHICLE_SET_INFERIORFAILURE);
    field->commandBuilding = nullptr;
    field->StepAirBase(0.05f);
    EXPECT_TRUE(field->killed);

    MAirfield* bare = Place("Bare", Tree("{ NumSlots = I 0; MaxInAirPlanes = I 4; }"));
    bare->StepAirBase(0.05f);
    EXPECT_TRUE(bare->killed) << "no hangars at all";
}

TEST_F(AirfieldTest, RepairRestoresHitPointsOfAirfieldAndHangarsAndClearsTheFailures) {
    MAirfield* field = PlaceWithHangars();
    field->maxHP = 5000.0f;
    field->hp = 10.0f;
    north->hp = 0.0f;
    south->hp = 20.0f;
    field->AirBasePart().runwayFailure = true;
    field->AirBasePart().hangarFailure = true;
    field->Repair();
    EXPECT_EQ(field->hp, 5000.0f);
    EXPECT_EQ(north->hp, 200.0f);
    EXPECT_EQ(south->hp, 200.0f);
    EXPECT_FALSE(field->AirBasePart().runwayFailure);
    EXPECT_FALSE(field->AirBasePart().hangarFailure);
    EXPECT_EQ(field->HangarPoints().size(), 2u);
}

TEST_F(AirfieldTest, FailureNamesGoToTheAirBaseOrTheVehicle) {
    MAirfield* field = Place("Field", Tree("{ NumSlots = I 0; MaxInAirPlanes = I 4; }"));
    struct Case {
        const char* name;
        bool taken;
        int32_t setType, clearType;
    } cases[] = {
        {"runwayfailure", true, MT_AIRBASE_SET_RUNWAYFAILURE, MT_AIRBASE_CLEAR_RUNWAYFAILURE},
        {"HangarFailure", true, MT_AIRBASE_SET_HANGARFAILURE, MT_AIRBASE_CLEAR_HANGARFAILURE},
        {"InferiorFailure", true, MT_VEHICLE_SET_INFERIORFAILURE, MT_VEHICLE_CLEAR_INFERIORFAILURE},
        {"EngineFailure", false, 0, 0},
    };
    for (const Case& c : cases) {
        MNetEntity::lastPostedType = 0;
        EXPECT_EQ(field->SetFailure(c.name), c.taken) << c.name;
        EXPECT_EQ(MNetEntity::lastPostedType, c.setType) << c.name;
        MNetEntity::lastPostedType = 0;
        EXPECT_EQ(field->ClearFailure(c.name), c.taken) << c.name;
        EXPECT_EQ(MNetEntity::lastPostedType, c.clearType) << c.name;
    }
    MAirbaseSetHangarFailureMsg failure;
    failure.entityId = field->Id();
    EXPECT_TRUE(field->HandleMessage(failure));
    bool on = false;
    EXPECT_TRUE(field->GetFailure("HANGARFAILURE", on));
    EXPECT_TRUE(on);
    EXPECT_TRUE(field->GetFailure("RunwayFailure", on));
    EXPECT_FALSE(on);
    EXPECT_FALSE(field->GetFailure("EngineFailure", on));
    field->ResetOnCapture();
}

TEST_F(AirfieldTest, TheSavedHangarListRoundTripsAndKeepsAtMostTen) {
    MAirfield* field = PlaceWithHangars();
    ASSERT_TRUE(script.Run("Saved = {}"));
    {
        cScriptTableWriter writer(script.game.Context().Globals().Field("Saved"));
        field->Save(writer);
    }
    EXPECT_EQ(script.Text("#Saved._airField.hangars + 1"), "2");
    // Twelve saved entries, each naming North.
    ASSERT_TRUE(script.Run("for i = 2, 11 do Saved._airField.hangars[i] = Saved._airField.hangars[1] end"));
    MAirfield copy;
    copy.SetName("Copy");
    copy.ReadSavedHangars(script.game.Context().Globals().Field("Saved").Field("_airField").Field("hangars"));
    ASSERT_EQ(copy.Hangars().size(), 10u);
    EXPECT_EQ(copy.Hangars()[0].building, south->Id());
    EXPECT_EQ(copy.Hangars()[1].building, north->Id());
    EXPECT_EQ(copy.Hangars()[1].exitPath, field->Hangars()[1].exitPath);
    EXPECT_TRUE(Logged("MAirfield Copy: the saved hangars beyond the first 10 are dropped"));
}

TEST_F(AirfieldTest, TheCreationMessageCarriesSevenHangarsAndSkipsBuildingsThatAreNotThere) {
    MAirfield* field = PlaceWithHangars();
    MAirfieldCreateMsg sent;
    field->FillCreateMessage(sent);
    ASSERT_EQ(sent.links.size(), 2u);
    EXPECT_EQ(sent.links[1].first, north->Id());
    EXPECT_EQ(sent.links[1].second, field->Hangars()[1].entryPath);
    EXPECT_EQ(sent.links[1].third, field->Hangars()[1].exitPath);

    MAirfieldCreateMsg hostile;
    hostile.links = sent.links;
    hostile.links.push_back({4000, 8000, 8001});
    hostile.links.push_back({static_cast<uint16_t>(field->Hangars()[0].entryPath), 0, 0});
    MAirfield copy;
    copy.SetName("Copy");
    copy.ApplyCreateMessage(hostile);
    copy.Load();
    ASSERT_EQ(copy.Hangars().size(), 2u) << "an unknown id and a path are no hangar buildings";
    EXPECT_EQ(copy.Hangars()[0].building, south->Id());
    EXPECT_EQ(copy.Hangars()[0].exitPath, field->Hangars()[0].exitPath);
    EXPECT_TRUE(Logged("MAirfield Copy: creation message names hangar building 4000, which is not here; skipped"));

    auto tree = Tree("{ NumSlots = I 0; MaxInAirPlanes = I 4; }");
    for (int n = 1; n <= 9; ++n) {
        const std::string name = "Shed" + std::to_string(n);
        Building(name.c_str(), {static_cast<float>(20 * n), 0.0f, 0.0f});
        tree->SetTree(("Hangar " + std::to_string(n)).c_str(), Tree("{ Object = S \"" + name + "\"; }"));
    }
    MAirfield* large = Place("Large", std::move(tree));
    ASSERT_EQ(large->Hangars().size(), 9u);
    MAirfieldCreateMsg seven;
    large->FillCreateMessage(seven);
    EXPECT_EQ(seven.links.size(), 7u);
    EXPECT_TRUE(Logged("MAirfield Large: 9 hangars; the creation message carries the first 7"));
}

// Planes park at the head of North's entry path, staggered by their places in the squadron; the
// take-off run starts at the end of South's exit path; a landed plane holding short waits while
// another plane comes in near the hold.
TEST_F(AirfieldTest, TheApronParksAtTheLandingPathAndHoldsShortForLandingPlanes) {
    MAirfield* field = PlaceWithHangars();
    auto* traffic = dynamic_cast<MAirfieldTraffic*>(field->AirBasePart().Traffic());
    ASSERT_NE(traffic, nullptr);
    const cMatrix4 parked = traffic->ParkingFrame(nullptr);
    ExpectWithinMillimetre(parked.Translation(), {-40.0f, 0.0f, 149.0f}, "1 m down the path");
    ExpectWithinMillimetre(parked.Axis(2), {0.0f, 0.0f, -1.0f}, "facing down the path");
    ExpectWithinMillimetre(parked.Axis(1), {0.0f, 1.0f, 0.0f}, "upright");
    ExpectWithinMillimetre(traffic->LandingEndPoint(), {-40.0f, 0.0f, 150.0f}, "the landing path's first point");
    ExpectWithinMillimetre(traffic->TakeOffStartPoint(nullptr), {0.0f, 0.0f, -60.0f}, "the exit path's last point");
    // The way there: the exit path's points in order, in the field's frame.
    const std::vector<cVector3> route = traffic->TaxiRoute(nullptr);
    ASSERT_EQ(route.size(), 3u);
    ExpectWithinMillimetre(route[0], {50.0f, 0.0f, -90.0f}, "out of the hangar");
    ExpectWithinMillimetre(route[1], {0.0f, 0.0f, -90.0f}, "along the apron");
    ExpectWithinMillimetre(route[2], {0.0f, 0.0f, -60.0f}, "onto the runway");

    std::unique_ptr<MPlane> third = CreatePlaneOfKind(VehicleKind::Fighter, 0);
    third->squadronIndex = 3;
    ExpectWithinMillimetre(traffic->ParkingFrame(third.get()).Translation(), {-40.0f, 0.0f, 149.6f},
                           "0.2 m closer per place");
    traffic->SetReadyPlane(third.get());
    MNetEntity::lastPostedType = 0;
    traffic->Step(0.05f);
    EXPECT_EQ(MNetEntity::lastPostedType, MT_AIRBASE_APPEARREADYPLANE);
    traffic->AppearReadyPlane(third.get());
    EXPECT_EQ(traffic->ReadyPlane(), nullptr);
    ExpectWithinMillimetre(third->GetWorldMatrix().Translation(), World({-40.0f, 0.0f, 149.6f}), "placed in the world");
    EXPECT_EQ(third->State(), PlaneState::kRunwayOnPath);
    EXPECT_TRUE(traffic->HasPlane(third.get())) << "on the base's runway, in its list";
    MNetEntity::lastPostedType = 0;
    traffic->Step(0.05f);
    EXPECT_EQ(MNetEntity::lastPostedType, 0) << "announced until it appeared";

    // Holding short of z = 0: a landed plane 30 m before it waits for a plane in the air within 30 m
    // of the hold.
    std::unique_ptr<MPlane> waiting = CreatePlaneOfKind(VehicleKind::Fighter, 0);
    std::unique_ptr<MPlane> landing = CreatePlaneOfKind(VehicleKind::Fighter, 0);
    cMatrix4 at;
    at.SetTranslation(World({200.0f, 0.0f, -30.0f}));
    waiting->SetLocalMatrix(at);
    waiting->flight.planelanded = true;
    traffic->AddPlane(waiting.get());
    traffic->AddPlane(landing.get());
    // The band before the hold: 15 m to 35 m plus the plane's speed.
    struct Case {
        float landingZ, holdZ, speed;
        bool holdShort, moves;
    } cases[] = {
        {29.0f, 0.0f, 0.0f, true, false}, {31.0f, 0.0f, 0.0f, true, true},     {-29.0f, 0.0f, 0.0f, true, false},
        {29.0f, 0.0f, 0.0f, false, true}, {29.0f, -14.0f, 0.0f, true, true},   {10.0f, 6.0f, 0.0f, true, true},
        {10.0f, 6.0f, 2.0f, true, false}, {-20.0f, -14.0f, 0.0f, true, false}, {-20.0f, -16.0f, 0.0f, true, true},
    };
    for (const Case& c : cases) {
        at.SetTranslation(World({-200.0f, 50.0f, c.landingZ}));
        landing->SetLocalMatrix(at);
        waiting->Dynamics().speed = c.speed;
        EXPECT_EQ(traffic->CanMove(waiting.get(), c.holdShort, 0.0f, c.holdZ), c.moves)
            << c.landingZ << " " << c.holdZ << " " << c.speed << " " << c.holdShort;
    }

    MAirfield* bare = Place("Bare", Tree("{ NumSlots = I 0; MaxInAirPlanes = I 4; }"));
    MAirBaseTraffic* none = bare->AirBasePart().Traffic();
    EXPECT_EQ(none->ParkingFrame(nullptr), cMatrix4{}) << "no path: the airfield's own frame";
    ExpectWithinMillimetre(none->LandingEndPoint(), {}, "no path: the origin");

    // A plane that turns to another base's runway leaves the first list for the second; with no
    // runway it is in neither.
    ASSERT_NE(bare->AirBasePart().Runway(), nullptr);
    third->SetBaseEntity(bare->AirBasePart().Runway());
    EXPECT_FALSE(traffic->HasPlane(third.get()));
    EXPECT_TRUE(none->HasPlane(third.get()));
    third->SetBaseEntity(nullptr);
    EXPECT_FALSE(none->HasPlane(third.get()));
    EXPECT_EQ(third->baseEntity, nullptr);
}

TEST_F(AirfieldTest, OrdersSetAndClearTheFireTarget) {
    MAirfield* field = Place("Field", Tree("{ NumSlots = I 0; MaxInAirPlanes = I 4; }"));
    MLandFort* target = Building("Target", {0.0f, 0.0f, 500.0f});
    for (const char* name : {"launchairstrike", "settarget", "cleartarget", "clearorders"})
        EXPECT_TRUE(field->AcceptsOrder(name, target)) << name;
    EXPECT_FALSE(field->AcceptsOrder("attackmove", target));
    ASSERT_NE(field->GetGameUnit(), nullptr);
    field->ExecuteOrder("settarget", target);
    EXPECT_EQ(field->GetGameUnit()->GetFireTarget(), target);
    field->ExecuteOrder("moveto", nullptr);
    EXPECT_EQ(field->GetGameUnit()->GetFireTarget(), target) << "other orders leave it";
    field->ExecuteOrder("clearorders", nullptr);
    EXPECT_EQ(field->GetGameUnit()->GetFireTarget(), nullptr);
}

// Hangar n stands on the class's n-th "hangar" section and a "Section_<kind>_<number>" key on the
// section of that kind and number; the runway's section takes no building. Each building records
// the airfield and the section's place in the class's list, and hands the airfield its hit points.
TEST_F(AirfieldTest, BuildingsStandOnTheClassDamageSectionsAndJoinTheAirfield) {
    MLandFort* first = Building("First", {0.0f, 0.0f, 100.0f});
    MLandFort* second = Building("Second", {0.0f, 0.0f, -100.0f});
    MLandFort* stray = Building("Stray", {20.0f, 0.0f, 0.0f});
    MLandFort* tower = Building("Tower", {-20.0f, 0.0f, 0.0f});
    tower->maxHP = 300.0f;
    tower->hp = 150.0f;
    auto tree = Tree("{ NumSlots = I 0; MaxInAirPlanes = I 4; Section_body_4 = S \"Tower\"; "
                     "Section_runway_0 = S \"Stray\"; Section_body_0 = S \"Stray\"; }");
    tree->SetTree("Hangar 1", Tree("{ Object = S \"First\"; }"));
    tree->SetTree("Hangar 2", Tree("{ Object = S \"Second\"; }"));
    tree->SetTree("Hangar 10", Tree("{ Object = S \"Stray\"; }")); // nine hangar sections only
    MAirfield* field = Place("Field", std::move(tree));
    ASSERT_EQ(field->Hangars().size(), 2u);
    const struct {
        MLandFort* building;
        int32_t section;
    } cases[] = {{first, 1}, {second, 3}, {tower, 2}, {stray, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.building->Group(), c.section < 0 ? nullptr : field) << c.building->GetName();
        EXPECT_EQ(c.building->GroupPosition(), c.section) << c.building->GetName();
    }
    EXPECT_EQ(field->maxHP, 300.0f) << "the last building linked hands its hit points";
    EXPECT_EQ(field->hp, 150.0f);
}

// The airfield as others see it: its name, heading, position and what attackers aim at.
TEST_F(AirfieldTest, OthersSeeTheHangarsAsTheAirfieldsPlaceAndTargets) {
    MAirfield* field = PlaceWithHangars();
    EXPECT_STREQ(field->GetGuiName(), "units.airfield") << "the class's name, not the scene's entity name";
    field->SetGuiName(cString("North field"), 0);
    EXPECT_STREQ(field->GetGuiName(), "North field") << "a given display name comes first";

    cVector3 at;
    field->GetWorldPositionCopy(at);
    ExpectWithinMillimetre(at, World({50.0f, 0.0f, -100.0f}), "the first standing hangar (South)");
    std::vector<SEntity*> targets;
    field->CollectInto(targets);
    EXPECT_EQ(targets, (std::vector<SEntity*>{south, north}));
    south->hp = 0.0f;
    south->deadMeat = true;
    field->GetWorldPositionCopy(at);
    ExpectWithinMillimetre(at, World({-40.0f, 0.0f, 150.0f}), "South is down: North");
    targets.clear();
    field->CollectInto(targets);
    EXPECT_EQ(targets, (std::vector<SEntity*>{north}));
    field->RefreshHangarPoints();
    field->GetTargetPoint(at, 0, 0, 0, 0, 0, 0);
    ExpectWithinMillimetre(at, {-40.0f, 0.0f, 150.0f}, "aimed at North, in the airfield's frame");
    north->deadMeat = true;
    field->GetWorldPositionCopy(at);
    ExpectWithinMillimetre(at, World({}), "no hangar standing: the airfield's own place");

    // Turned a quarter to the right: its forward axis is +x.
    cMatrix4 turned;
    turned.SetAxis(0, {0.0f, 0.0f, -1.0f});
    turned.SetAxis(2, {1.0f, 0.0f, 0.0f});
    turned.SetTranslation(World({}));
    field->SetLocalMatrix(turned);
    EXPECT_NEAR(field->GetYaw(), 1.5707963f, 1e-5f);
}

// A plane sent at an airfield flies at a standing hangar, and once that one is down it turns to the
// next at its following look: the first of two points is the one drawn, and a point counts as
// the hangar's within 15 m across the ground at any height.
TEST_F(AirfieldTest, PlanesAttackingTheAirfieldAimAtAStandingHangar) {
    MAirfield* field = PlaceWithHangars();
    EXPECT_FALSE(field->IsNearHangar(50.0f + 10.7f, 0.0f, -100.0f + 10.7f)) << "15.1 m off";
    EXPECT_TRUE(field->IsNearHangar(50.0f + 10.5f, 300.0f, -100.0f + 10.5f)) << "14.8 m off, high above";
    EXPECT_TRUE(field->IsAimPointValid({50.0f, 7.0f, -100.0f})) << "South's own point, 7 m up";
    EXPECT_FALSE(field->IsAimPointValid({50.0f, -100.0f, 0.0f}));
    PilotTargetTracker tracker(field);
    tracker.Update(0.0f);
    ExpectWithinMillimetre(tracker.AimPoint(), World({50.0f, 0.0f, -100.0f}), "South, hangar 1");
    south->hp = 0.0f;
    south->deadMeat = true;
    // The tracker's next look comes when its timer passes the recheck time.
    const float untilLook = PilotTargetTracker::kRecheckTime - tracker.RepickTimer();
    tracker.Update(0.5f * untilLook);
    ExpectWithinMillimetre(tracker.AimPoint(), World({50.0f, 0.0f, -100.0f}), "not looked at again yet");
    tracker.Update(untilLook);
    ExpectWithinMillimetre(tracker.AimPoint(), World({-40.0f, 0.0f, 150.0f}), "South is down: North");
}

// An order message reaching an airfield or a land fort sets or clears the fire target there,
// through the unit's own acceptance: a fort takes no order that names a unit of its own side.
TEST_F(AirfieldTest, OrderMessagesSetTheFireTargetOfAirfieldsAndForts) {
    MAirfield* field = Place("Field", Tree("{ NumSlots = I 0; MaxInAirPlanes = I 4; }"));
    MLandFort* enemy = Building("Enemy", {0.0f, 0.0f, 500.0f});
    enemy->party = Party::kAxis;
    MLandFort* fort = Building("Fort", {0.0f, 0.0f, -500.0f});
    fort->party = Party::kAllied;
    MLandFort* friendly = Building("Friendly", {0.0f, 0.0f, -600.0f});
    friendly->party = Party::kAllied;
    const auto order = [](SEntity& unit, const char* name, SEntity* target) {
        MCommandMsg command;
        command.orderId = static_cast<uint32_t>(FindOrderPrototype(name)->Id());
        command.target.hasEntity = target != nullptr;
        command.target.entityId = target ? static_cast<uint16_t>(target->Id()) : 0;
        command.entityId = static_cast<uint16_t>(unit.Id());
        int32_t result = -1;
        MNetEntity::HandleMessage(&unit, command, result);
    };
    order(*field, "settarget", enemy);
    EXPECT_EQ(field->GetGameUnit()->GetFireTarget(), enemy);
    order(*field, "cleartarget", nullptr);
    EXPECT_EQ(field->GetGameUnit()->GetFireTarget(), nullptr);

    ASSERT_NE(fort->GetGameUnit(), nullptr);
    order(*fort, "settarget", enemy);
    EXPECT_EQ(fort->GetGameUnit()->GetFireTarget(), enemy);
    order(*fort, "clearorders", friendly);
    EXPECT_EQ(fort->GetGameUnit()->GetFireTarget(), enemy) << "refused: it names a unit of the fort's side";
    order(*fort, "clearorders", nullptr);
    EXPECT_EQ(fort->GetGameUnit()->GetFireTarget(), nullptr);
}

// The local player's own airfield is shown whatever its recon says.
TEST_F(AirfieldTest, TheLocalPlayersOwnAirfieldIsShown) {
    MAirfield* field = Place("Field", Tree("{ NumSlots = I 0; MaxInAirPlanes = I 4; }"));
    PlayerRecord local;
    local.used = true;
    local.party = Party::kAxis;
    script.game.world.players[0] = &local;
    script.game.world.SetLocalPlayerSlot(0);
    MNetEntity* net = field->GetNetEntity();
    field->UpdateFrame(0.02f);
    EXPECT_EQ(net->visibility, 0.0f) << "another party's";
    EXPECT_EQ(net->localVisibility, 0.0f) << "another party's";
    local.party = Party::kAllied;
    field->UpdateFrame(0.02f);
    EXPECT_EQ(net->visibility, 1.0f);
    EXPECT_EQ(net->localVisibility, 1.0f);
    // With a networked first unit the airfield shows as that unit does, fully while it is forced.
    MLandFort* tower = Building("Tower", {0.0f, 0.0f, 0.0f});
    tower->SetParent(field);
    ASSERT_EQ(field->GetChildAt(0), tower);
    tower->GetNetEntity()->visibility = 0.25f;
    tower->GetNetEntity()->localVisibility = 0.75f;
    field->UpdateFrame(0.02f);
    EXPECT_EQ(net->visibility, 0.25f);
    EXPECT_EQ(net->localVisibility, 0.75f);
    tower->forced3dVisibility = true;
    field->UpdateFrame(0.02f);
    EXPECT_EQ(net->visibility, 1.0f);
    EXPECT_EQ(net->localVisibility, 1.0f);
    script.game.world.players[0] = nullptr;
}

// The airfield brings a launched plane out of its hangar onto the apron, one plane at a time, and
// the plane's pilot prepares to take off from there.
TEST_F(AirfieldTest, ALaunchedPlaneComesOutOnTheGroundWhereItsPilotPreparesToTakeOff) {
    MAirfield* field = PlaceWithHangars();
    MAirBase& base = field->AirBasePart();
    MAirBaseTraffic* traffic = base.Traffic();
    ASSERT_NE(traffic, nullptr);
    std::unique_ptr<MPlane> first = CreatePlaneOfKind(VehicleKind::Fighter, 0);
    std::unique_ptr<MPlane> second = CreatePlaneOfKind(VehicleKind::Fighter, 0);
    CPropTree inside;
    inside.SetInt("State", PlaneState::kInside);
    first->ReadCreationProperties(&inside);
    second->ReadCreationProperties(&inside);
    ASSERT_NE(first->PilotBot(), nullptr);

    base.TakeNextPlane(first.get());
    EXPECT_TRUE(first->active);
    EXPECT_EQ(traffic->ReadyPlane(), first.get());
    EXPECT_EQ(first->State(), PlaneState::kInside) << "in the hangar until it appears";
    base.TakeNextPlane(second.get());
    EXPECT_FALSE(second->active) << "the apron takes one plane at a time";

    traffic->AppearReadyPlane(first.get());
    EXPECT_EQ(first->State(), PlaneState::kRunwayOnPath);
    auto* takeoff = dynamic_cast<TakeoffCmd*>(first->PilotBot()->TopCommand());
    ASSERT_NE(takeoff, nullptr);
    EXPECT_TRUE(takeoff->Prepared());
    EXPECT_STREQ(takeoff->GetStateName(), "takeoff/prepare");
    EXPECT_EQ(base.LaunchedPlaneIds().size(), 1u);

    base.TakeNextPlane(second.get());
    EXPECT_TRUE(second->active);
    EXPECT_EQ(traffic->ReadyPlane(), second.get());
}

// A class whose strip is not wider than 10 m or not longer than 100 m lands no plane.
TEST_F(AirfieldTest, AClassNeedsAStripOverTenMetresWideAndOverAHundredLong) {
    const struct {
        float width, length;
        bool valid;
    } cases[] = {{40.0f, 300.0f, true},
                 {10.0f, 300.0f, false},
                 {10.5f, 100.5f, true},
                 {40.0f, 100.0f, false},
                 {0.0f, 0.0f, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(script.Run("E = {Name = 'units.airfield', RunwayWidth = " + std::to_string(c.width) +
                               ", RunwayLength = " + std::to_string(c.length) + "}"));
        cRefPtr<MAirfieldClass> cls;
        cls.Attach(new MAirfieldClass);
        cls->LoadClass(script.game.Context().Globals().Field("E"));
        EXPECT_EQ(cls->Validate(), c.valid) << c.width << " x " << c.length;
    }
    EXPECT_TRUE(Logged("RunwayWidth 10 is not above 10"));
    EXPECT_TRUE(Logged("RunwayLength 100 is not above 100"));
}
