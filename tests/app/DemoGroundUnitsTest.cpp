// The demo's ground units in play. The coastal fort on the island's south shore turns its two guns
// on the raider by itself and keeps firing at it: each gun reloads in 4 to 5 s, and a shot holds
// the fort's other artillery for a fraction of a second only. The road convoy's vehicles fight on
// the convoy's side. The application runs demo01 headless in this process
// with "fixfps" (one 50 ms world step a frame); the random streams start from a fixed seed.
#include "app/Game.h"

#include "core/random/RandomThreads.h"
#include "physics/dynamics/Body.h"
#include "physics/shapes/Shape.h"
#include "support/DebugLogCapture.h"
#include "support/DemoGameFixture.h"
#include "units/ground/LandConvoy.h"
#include "units/ground/LandFort.h"
#include "units/ground/LandVehicle.h"
#include "units/air/Plane.h"
#include "units/Stationary.h"
#include "units/classes/LandVehicleClass.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace {

class DemoGroundUnitsTest : public cDemoGameFixture {};

int32_t CountLines(const std::string& text) {
    std::lock_guard<std::mutex> hold(cDebugLogCapture::Lock());
    const std::vector<std::string>& lines = cDebugLogCapture::Lines();
    return static_cast<int32_t>(std::count(lines.begin(), lines.end(), text));
}

} // namespace

TEST_F(DemoGroundUnitsTest, TheFortsGunsKeepFiringAtTheRaider) {
    cDebugLogCapture log;
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
    for (int32_t stream = 0; stream < kRandomStreams; ++stream)
        SeedRandom(stream, 4321u + static_cast<uint32_t>(stream));
    auto* fort = dynamic_cast<MLandFort*>(FindEntity("fort_south"));
    ASSERT_NE(fort, nullptr);
    // The fort stands in the physics scene on its model's two collision parts.
    ASSERT_NE(fort->Body(), nullptr);
    int32_t parts = 0;
    for (const Dyn::Shape* shape = fort->Body()->GetShape(); shape; shape = shape->Next())
        ++parts;
    EXPECT_EQ(parts, 2);
    // 25 s of play: two guns at one shot in 4 to 5 s each make ten or so once they bear; a pause
    // that never ends after the first shot leaves one.
    for (int32_t frame = 0; frame < 500 && !fort->deadMeat; ++frame)
        Frame(50000);
    EXPECT_TRUE(log.Has("MUnitHelperBot fort_south: target raider"));
    EXPECT_GE(CountLines("Projectile Shell 127mm from fort_south"), 4);
}

// The world's frame update counts every unit's two pauses down once, whatever its kind: those with
// a frame of their own (ships, the submarine and the carrier above them, planes, land vehicles, the
// airfield) and those without (the fort, the squadron, the convoy).
TEST_F(DemoGroundUnitsTest, EveryUnitsPausesRunDownOncePerFrame) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
    std::vector<MVehicle*> units;
    for (SEntity* entity = g_World->worldObjects->FirstEntity(); entity; entity = entity->nextInWorld)
        if (auto* unit = dynamic_cast<MVehicle*>(entity); unit && unit->active) units.push_back(unit);
    std::vector<std::string> kinds;
    for (const char* name :
         {"raider", "shadow", "carrier", "airfield_island", "fighters", "fort_south", "road_convoy", "road_convoy-I"}) {
        auto* unit = dynamic_cast<MVehicle*>(FindEntity(name));
        ASSERT_NE(unit, nullptr) << name;
        EXPECT_NE(std::find(units.begin(), units.end(), unit), units.end()) << name << " is not active";
    }
    EXPECT_TRUE(std::any_of(units.begin(), units.end(), [](MVehicle* unit) { return dynamic_cast<MPlane*>(unit); }));
    // A pause above the frame time also keeps every gun from firing in between.
    for (MVehicle* unit : units) {
        unit->artilleryPause = 1.0f;
        unit->torpedoPause = 0.1f;
    }
    g_World->worldObjects->Update(0.15f);
    for (MVehicle* unit : units) {
        EXPECT_NEAR(unit->artilleryPause, 0.85f, 1e-5f) << unit->GetName();
        EXPECT_NEAR(unit->torpedoPause, -0.05f, 1e-5f) << unit->GetName();
    }
}

TEST_F(DemoGroundUnitsTest, TheConvoysVehiclesTakeItsParty) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
    const SEntity* convoy = FindEntity("road_convoy");
    ASSERT_NE(convoy, nullptr);
    EXPECT_EQ(convoy->party, 0);
    for (const char* name : {"road_convoy-I", "road_convoy-VI"}) {
        const auto* member = dynamic_cast<const MLandVehicle*>(FindEntity(name));
        ASSERT_NE(member, nullptr) << name;
        EXPECT_EQ(member->party, 0) << name;
        EXPECT_EQ(static_cast<const SEntity*>(member->Convoy()), convoy) << name;
    }
}

// The island's props and the road's vehicles stand on the models the model builder made: each prop
// in the physics scene on its convex part, each vehicle with its model's exhausts (they smoke
// where the camera is near enough for the effect).
TEST_F(DemoGroundUnitsTest, ThePropsAndVehiclesStandOnTheirModels) {
    ASSERT_NO_FATAL_FAILURE(StartDemoMission(50000, kDrawOncePerSecond));
    for (const char* name : {"fuel_tank", "hut"}) {
        auto* prop = dynamic_cast<MStationary*>(FindEntity(name));
        ASSERT_NE(prop, nullptr) << name;
        EXPECT_NE(prop->GetSceneNode(), nullptr) << name;
        ASSERT_NE(prop->Body(), nullptr) << name;
        EXPECT_EQ(prop->Body()->GetShape()->Next(), nullptr) << name;
    }
    // The armoured car leads with two exhausts; the trucks have one each.
    const std::pair<const char*, int32_t> exhausts[] = {
        {"road_convoy-I", 2}, {"road_convoy-II", 1}, {"road_convoy-VI", 1}};
    for (const auto& [name, count] : exhausts) {
        auto* vehicle = dynamic_cast<MLandVehicle*>(FindEntity(name));
        ASSERT_NE(vehicle, nullptr) << name;
        EXPECT_NE(vehicle->GetSceneNode(), nullptr) << name;
        const auto* vehicleClass = dynamic_cast<const MLandVehicleClass*>(vehicle->VehicleClass());
        ASSERT_NE(vehicleClass, nullptr) << name;
        EXPECT_EQ(vehicleClass->chimneyPoints.size(), static_cast<size_t>(count)) << name;
    }
}
