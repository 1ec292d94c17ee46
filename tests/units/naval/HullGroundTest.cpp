// A ship's hull against the ground: the demo's landing ship, built from the model builder's model
// (its hull's convex part on the root), sails at full thrust from deep water onto the demo island's
// beach, whose terrain tiles come from the island's own heightmap and model files. Its hull
// reports the touch, and with a landing point to land at it opens there.
#include "bindings/BindingGame.h"
#include "physics/PhysicsScene.h"
#include "physics/dynamics/Body.h"
#include "physics/shapes/Shape.h"
#include "scene/resources/ConvexObject.h"
#include "script/proptree/PropTree.h"
#include "support/ModelFiles.h"
#include "units/naval/ShipGlobals.h"
#include "units/buildings/CommandBuilding.h"
#include "units/classes/CruiserClass.h"
#include "units/classes/ShipClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/naval/LandingShip.h"
#include "units/naval/ShipHull.h"
#include "world/entity/EntityPropertySource.h"
#include "world/scene/Landscape.h"
#include "world/scene/SceneMarkers.h"
#include "world/update/WorldClock.h"

#include "ShipFixture.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr float kStep = 0.05f;

std::string DemoFile(const std::string& name) {
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The class of the demo's landing ship (data/scripts/datatables/autoload/vehicleclass.lua, [16]).
constexpr const char* kLandingShipClass =
    "VehicleClass = {[16] = {Type = 'LandingShip', HP = 600, Armour = 4, Mesh = "
    "'units/landingship/landingship.mmod',\n"
    "  Width = 12, Length = 72, Height = 6, Mass = 1500000, MaxRotAngle = 0.08, MaxRotAngleChangeRatio = 0.04,\n"
    "  MaxSpeed = 8, MaxAccel = 0.6, Retardation = 1, Hull = {WaterLineRatio = 0.5, Segments = 8},\n"
    "  LandedCapturePower = 40, LandedDamage = 0, LandingTroopType = 1}}";

class HullGroundTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::vector<uint8_t> model = BuildLandingShip();
        files.folder.Write("units/landingship/landingship.mmod", std::string(model.begin(), model.end()));
        files.folder.Write("models/terrain/demo_island.mmod", DemoFile("models/terrain/demo_island.mmod"));
        files.folder.Write("terrain/demo_island_heightmap.tdt", DemoFile("terrain/demo_island_heightmap.tdt"));
        files.folder.Write("Scripts/datatables/ShipGlobals.lua", ShippedShipTuning());
        DestroyShipGlobals();
        GetShipGlobals();
        ASSERT_TRUE(game.Run(kLandingShipClass)) << game.lastError;
        auto* island = new MLandscape;
        auto tree = std::make_unique<CPropTree>();
        tree->SetString("FilePath", "demo_island");
        island->SetPropertySource(std::make_unique<SEntityPropertySource>(std::move(tree)));
        game.Adopt(island, "demo_island", 68, {});
    }
    void TearDown() override {
        game.game.world.worldObjects.reset();
        ResetVehicleClasses();
        DestroyShipGlobals();
    }

    float GroundAt(float x, float z) const {
        const float point[3] = {x, 0.0f, z};
        float height = -1000.0f;
        game.game.world.worldObjects->GetHeightAt(point, height);
        return height;
    }

    // The landing ship at a point, heading along +z.
    MLandingShip* Launch(const cVector3& at) {
        std::unique_ptr<SEntity> made = GetVehicleClass(16, false)->CreateInstance(0);
        auto* ship = dynamic_cast<MLandingShip*>(made.get());
        if (!ship) return nullptr;
        made.release();
        game.Adopt(ship, "lander", MLandingShip::kTypeCode, at);
        ship->active = true;
        if (!ship->hull) ship->Activate();
        ship->StoreTransform();
        return ship;
    }

    // One world step of the ship as the world runs it, then the physics step.
    void Step(MLandingShip& ship) {
        ship.StepTransform(kStep);
        ship.StoreTransform();
        ship.GetUpdateCallback()->RunCallbacks(kStep);
        ship.Step(kStep);
        game.game.world.physicsScene->Simulate(kStep);
        SetWorldTime(VehicleWorldTime() + kStep);
    }

    cModelFolder files;
    cBindingGame game;
};

} // namespace

TEST_F(HullGroundTest, TheLandingShipsHullTouchesTheBeachAndTheShipOpensThere) {
    // The island's southern beach: the shore 270 m south of the summit, land behind it, 25 m of
    // water 800 m south.
    const float x = 0.0f;
    ASSERT_GT(GroundAt(x, -200.0f), 0.0f);
    ASSERT_LT(GroundAt(x, -800.0f), -6.0f);
    MLandingShip* ship = Launch({x, 0.0f, -800.0f});
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->hull, nullptr);
    // The body carries the model's hull part: kind 1, meeting hulls, periscopes and the ground
    // (13) and the small landing ships' category (256).
    const Dyn::Body* body = ship->hull->GetBody();
    ASSERT_NE(body, nullptr);
    int32_t shapes = 0;
    for (const Dyn::Shape* shape = body->GetShape(); shape; shape = shape->Next(), ++shapes) {
        EXPECT_EQ(shape->GetKind(), Dyn::kShapeConvexMesh);
        EXPECT_EQ(shape->GetGroupBits(), 1u);
        EXPECT_EQ(shape->GetMaskBits(), 13u + 256u);
    }
    EXPECT_EQ(shapes, 1);

    // A foreign building's landing point on the beach to land at.
    auto* point = game.Adopt(new LandingPoint, "landing", LandingPoint::kTypeCode, {x, 0.0f, -270.0f});
    auto* building = game.Adopt(new MCommandBuilding, "cb", MCommandBuilding::kTypeCode, {x, 4.0f, -200.0f});
    building->party = 1;
    ship->party = 0;
    ship->AssignLandingPoint(point, building);

    ship->helm.SetThrustAll(1.0f);
    float touchedAt = -1.0f;
    float openedAt = -1.0f;
    float depthAtTouch = 0.0f;
    for (int32_t step = 0; step < 20 * 240 && openedAt < 0.0f; ++step) {
        Step(*ship);
        const float t = static_cast<float>(step + 1) * kStep;
        if (touchedAt < 0.0f && ship->lastTalaj > -1e9f) {
            touchedAt = t;
            const cVector3 at = ship->GetWorldPosition();
            depthAtTouch = GroundAt(at.x, at.z + 36.0f);
        }
        if (ship->IsOpen()) openedAt = t;
    }
    // Afloat in deep water it touched nothing for a good while; it grounds where the beach under its
    // bow has risen to within its 3 m draught, and opens two seconds on.
    EXPECT_GT(touchedAt, 20.0f);
    EXPECT_GT(depthAtTouch, -3.5f);
    ASSERT_GT(openedAt, 0.0f);
    EXPECT_NEAR(openedAt - touchedAt, 2.05f, 0.06f);
    // It lies on the beach, not far short of the landing point and never past the shore.
    const cVector3 at = ship->GetWorldPosition();
    EXPECT_NEAR(at.x, x, 10.0f);
    EXPECT_LT(at.z + 36.0f, -200.0f);
    EXPECT_GT(at.z, -800.0f + 100.0f);
}

// The demo's destroyer class ([3]), as far as its hull goes.
constexpr const char* kDestroyerClass =
    "VehicleClass[3] = {Type = 'Destroyer', HP = 1200, Armour = 10, Mesh = 'units/destroyer/destroyer.mmod',\n"
    "  Width = 10.5, Length = 106, Height = 9, Mass = 2100000, MaxRotAngle = 0.08, MaxRotAngleChangeRatio = 0.04,\n"
    "  MaxSpeed = 16, MaxAccel = 0.8, Retardation = 1.5, Hull = {WaterLineRatio = 0.5, Segments = 10}}";

TEST_F(HullGroundTest, TheDestroyersTwoHalvesAreItsHullAndItsBowMeetsTheBeach) {
    const std::vector<uint8_t> model = BuildDestroyer();
    files.folder.Write("units/destroyer/destroyer.mmod", std::string(model.begin(), model.end()));
    ASSERT_TRUE(game.Run(kDestroyerClass)) << game.lastError;
    std::unique_ptr<SEntity> made = GetVehicleClass(3, false)->CreateInstance(0);
    auto* ship = dynamic_cast<MShip*>(made.get());
    ASSERT_NE(ship, nullptr);
    made.release();
    // Deep water 800 m off the southern beach, heading for it.
    game.Adopt(ship, "escort", MDestroyerShip::kTypeCode, {0.0f, 0.0f, -800.0f});
    ship->active = true;
    if (!ship->hull) ship->Activate();
    ASSERT_NE(ship->hull, nullptr);
    ship->StoreTransform();
    const Dyn::Body* body = ship->hull->GetBody();
    ASSERT_NE(body, nullptr);
    // One box a half, bow and stern, each 53 m long: kind 1, meeting hulls, periscopes and the
    // ground (13) and the destroyers' category (64).
    std::vector<float> centres;
    for (const Dyn::Shape* shape = body->GetShape(); shape; shape = shape->Next()) {
        EXPECT_EQ(shape->GetKind(), Dyn::kShapeConvexMesh);
        EXPECT_EQ(shape->GetGroupBits(), 1u);
        EXPECT_EQ(shape->GetMaskBits(), 13u + 64u);
    }
    for (const MConvexObject* part : ship->hull->hullShapes)
        centres.push_back(part->centre.z);
    ASSERT_EQ(centres.size(), 2u);
    EXPECT_FLOAT_EQ(centres[0], 26.5f);
    EXPECT_FLOAT_EQ(centres[1], -26.5f);

    ship->helm.SetThrustAll(1.0f);
    bool touched = false;
    float touchedAtZ = 0.0f;
    float keel = 0.0f;
    for (int32_t step = 0; step < 20 * 180 && !touched; ++step) {
        ship->StepTransform(kStep);
        ship->StoreTransform();
        ship->GetUpdateCallback()->RunCallbacks(kStep);
        ship->Step(kStep);
        game.game.world.physicsScene->Simulate(kStep);
        SetWorldTime(VehicleWorldTime() + kStep);
        touched = ship->hull->terrainTouched;
        touchedAtZ = ship->GetWorldPosition().z;
        keel = ship->GetWorldPosition().y - 4.0f;
    }
    // Its keel lies 4 m below its centre (about 5.2 m down as it runs): it sails on through deep
    // water and touches where the beach under its bow has come up to the keel, short of the shore.
    ASSERT_TRUE(touched);
    EXPECT_GT(touchedAtZ, -600.0f);
    EXPECT_NEAR(GroundAt(0.0f, touchedAtZ + 53.0f), keel, 1.0f);
    EXPECT_LT(touchedAtZ + 53.0f, -200.0f);
}

TEST(HullCategory, EachShipKindsHullShapesCarryItsOwnCategoryBit) {
    // Hull shapes meet hulls, periscopes and the ground (13) and the ships of their kind's bit.
    MDestroyerShip ship;
    const struct {
        int32_t type;
        uint32_t bit;
    } kinds[] = {{7, 64u}, {8, 8192u}, {9, 32u}, {11, 1024u}, {13, 16u}, {14, 128u}, {6, 0u}, {15, 0u}};
    for (const auto& kind : kinds) {
        ship.SetTypeCode(kind.type);
        EXPECT_EQ(HullCollisionFlags(ship), 13u + kind.bit) << kind.type;
    }
    // A cruiser's and a landing ship's bit follow their class: heavy or light, big or small.
    cRefPtr<MCruiserClass> light, heavy;
    light.Attach(new MCruiserClass());
    heavy.Attach(new MCruiserClass());
    heavy->heavy = true;
    ship.SetTypeCode(10);
    ship.SetVehicleClass(light.Get());
    EXPECT_EQ(HullCollisionFlags(ship), 13u + 2048u);
    ship.SetVehicleClass(heavy.Get());
    EXPECT_EQ(HullCollisionFlags(ship), 13u + 4096u);
    cRefPtr<MLandingShipClass> small, big;
    small.Attach(new MLandingShipClass());
    big.Attach(new MLandingShipClass());
    big->bigLandingShip = true;
    ship.SetTypeCode(12);
    ship.SetVehicleClass(small.Get());
    EXPECT_EQ(HullCollisionFlags(ship), 13u + 256u);
    ship.SetVehicleClass(big.Get());
    EXPECT_EQ(HullCollisionFlags(ship), 13u + 512u);
    ship.SetVehicleClass(nullptr);
}
