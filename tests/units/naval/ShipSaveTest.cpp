// The ship's "_ship" table: what is written, what a load restores, and a ship restored in
// mid-voyage sailing on as the original does.
#include "ShipFixture.h"
#include "script/ScriptTableReader.h"
#include "script/ScriptTableWriter.h"
#include "support/GameScript.h"
#include "units/Formation.h"
#include "units/UnitOrderType.h"
#include "world/OrderTarget.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

class ShipSaveTest : public ShipFixture {
protected:
    // Saves the ship into the script table "Saved".
    void SaveShip(const MShip& s) {
        ASSERT_TRUE(script.Run("Saved = {}"));
        cScriptTableWriter writer(script.Context().Globals().Field("Saved"));
        s.Save(writer);
    }
    // A second destroyer of the class at the pose of the first (moved aside by offset), which
    // reads "Saved._ship".
    std::unique_ptr<MDestroyerShip> Restore(const MShip& original, const cVector3& offset = {}) {
        auto copy = std::make_unique<MDestroyerShip>();
        copy->SetVehicleClass(shipClass.Get());
        cMatrix4 pose = const_cast<MShip&>(original).GetWorldMatrix();
        pose.SetTranslation(pose.Translation() + offset);
        copy->SetLocalMatrix(pose);
        copy->maxSpeed = shipClass->maxSpeed;
        copy->maxHP = copy->hp = 1000.0f;
        copy->active = true;
        copy->CreateHull(scene.get());
        copy->CreateCommandPart();
        copy->StoreTransform();
        cScriptTableReader reader(script.Context().Globals().Field("Saved").Field("_ship"));
        copy->ReadSavedShip(reader);
        return copy;
    }
    void Step(MShip& s) {
        s.StepTransform(kStep);
        s.StoreTransform();
        s.GetUpdateCallback()->RunCallbacks(kStep);
        s.Step(kStep);
    }

    cGameScript script;
};

TEST_F(ShipSaveTest, DefaultsAreLeftOutAndMissingValuesKeepTheirDefaults) {
    MShip& s = Launch();
    SaveShip(s);
    for (const char* key : {"sinkTime", "steeringJam", "engineJam", "turnEfficiency", "thrustMod", "formaciosGenya"})
        EXPECT_EQ(script.Text(std::string("Saved._ship.") + key), "nil") << key;
    for (const char* key : {"camoColor", "torpedoStock", "thrust", "spd", "maxSpeed", "repairTimer"})
        EXPECT_NE(script.Text(std::string("Saved._ship.") + key), "nil") << key;

    s.steeringJam = true;
    s.turnEfficiency = 0.4f;
    s.torpedoStock = 3;
    s.camoColor = 2;
    s.repairPreferences = {1, 2, 0, 0, 0, 0};
    SaveShip(s);
    EXPECT_EQ(script.Text("Saved._ship.steeringJam"), "true");
    EXPECT_EQ(script.Text("Saved._ship.repairPreferences[1]"), "2");
    std::unique_ptr<MDestroyerShip> copy = Restore(s);
    EXPECT_TRUE(copy->steeringJam);
    EXPECT_FALSE(copy->engineJam);
    EXPECT_FLOAT_EQ(copy->turnEfficiency, 0.4f);
    EXPECT_EQ(copy->thrustMod, 1.0f);
    EXPECT_EQ(copy->sinkTime, 0.0f);
    // The saved stock is kept (no class maximum for a restored ship).
    EXPECT_EQ(copy->torpedoStock, 3);
    EXPECT_EQ(copy->camoColor, 2);
    EXPECT_EQ(copy->repairPreferences, s.repairPreferences);
}

TEST_F(ShipSaveTest, ASavedThrustFillsTheWholeHelmRing) {
    MShip& s = Launch();
    s.helm.SetThrustAll(0.5f);
    SaveShip(s);
    std::unique_ptr<MDestroyerShip> copy = Restore(s);
    for (const HelmCommand& entry : copy->helm.entries)
        EXPECT_EQ(entry.thrust, 0.5f);
    EXPECT_EQ(copy->helm.thrust, 0.5f);
}

TEST_F(ShipSaveTest, ALeaderSavesItsTrackAndABadNewestIndexIsRefused) {
    MShip& lead = Launch();
    MFormation* formation = MFormation::Create(&lead);
    ASSERT_NE(formation, nullptr);
    for (int32_t z = 1; z <= 120; ++z)
        lead.formationTrail.AddPoint({0.0f, 0.0f, static_cast<float>(z)}, 0.0f, 0.0f);
    SaveShip(lead);
    formation->RemoveUnit(&lead);
    EXPECT_EQ(script.Text("Saved._ship.formaciosGenya.actpoint"), std::to_string(lead.formationTrail.actpoint));
    std::unique_ptr<MDestroyerShip> copy = Restore(lead);
    EXPECT_EQ(copy->formationTrail.actpoint, lead.formationTrail.actpoint);
    EXPECT_FLOAT_EQ(copy->formationTrail.Back(1).position.z, lead.formationTrail.Back(1).position.z);

    for (const char* bad : {"40", "-1"}) {
        ASSERT_TRUE(script.Run(std::string("Saved._ship.formaciosGenya.actpoint = ") + bad));
        std::unique_ptr<MDestroyerShip> refused = Restore(lead);
        EXPECT_EQ(refused->formationTrail.actpoint, ShipTrack::kPoints - 1) << bad;
        EXPECT_FALSE(refused->trackLoaded);
    }
}

TEST_F(ShipSaveTest, OnlyACamouflageOfTheClassListChangesTheLooks) {
    using Colour = std::array<float, 4>;
    auto camo = std::make_unique<ShipCamo>();
    camo->hasGunColor = true;
    camo->gunColor = {0.1f, 0.2f, 0.3f, 1.0f};
    shipClass->camos.resize(2);
    shipClass->camos[1] = std::move(camo);
    MShip& s = Launch();
    // Entry 0 is empty; -2 and the others lie outside the list.
    for (int32_t index : {0, -2, 2, 1000000}) {
        EXPECT_FALSE(s.ApplyCamouflage(index)) << index;
        EXPECT_EQ(s.camoColorGun, (Colour{0.5f, 0.5f, 0.5f, 1.0f})) << index;
    }
    EXPECT_TRUE(s.ApplyCamouflage(1));
    EXPECT_EQ(s.camoColorGun, (Colour{0.1f, 0.2f, 0.3f, 1.0f}));
}

TEST_F(ShipSaveTest, AShipRestoredInMidVoyageSailsOnAsTheOriginal) {
    MShip& s = Launch();
    // The test's hand is on the helm of both ships: their navigators pass it through.
    s.playerControl = true;
    s.helm.SetThrustAll(0.8f);
    for (int32_t i = 0; i < 30 * 20; ++i) {
        Step(s);
        scene->Simulate(kStep);
    }
    s.helm.SetToTurnAll(0.5f);
    for (int32_t i = 0; i < 5 * 20; ++i) {
        Step(s);
        scene->Simulate(kStep);
    }
    s.StepTransform(kStep);
    SaveShip(s);
    const cVector3 aside{500.0f, 0.0f, 0.0f};
    std::unique_ptr<MDestroyerShip> copy = Restore(s, aside);
    copy->playerControl = true;
    EXPECT_NEAR(copy->GetForwardSpeed(), s.GetForwardSpeed(), 1e-3f);
    // Both sail on for 60 s in the same scene, 500 m apart.
    for (int32_t i = 0; i < 60 * 20; ++i) {
        Step(s);
        Step(*copy);
        scene->Simulate(kStep);
    }
    s.StepTransform(kStep);
    copy->StepTransform(kStep);
    const cVector3 a = s.GetWorldPosition();
    const cVector3 b = copy->GetWorldPosition() - aside;
    // The yaw rate is not saved: the copy takes a moment to turn as fast, hence the metres.
    EXPECT_LT(std::hypot(a.x - b.x, a.z - b.z), 10.0f) << a.x << " " << a.z << " / " << b.x << " " << b.z;

    // An unknown order, or one in a state other than running or partly done, leaves the queue empty.
    SaveShip(s);
    ASSERT_EQ(script.Text("Saved._ship.gameUnit.order"), std::to_string(g_orderKinds.cruise.Id()));
    for (const char* bad : {"Saved._ship.gameUnit.order = 999", "Saved._ship.gameUnit.orderState = 2",
                            "Saved._ship.gameUnit.orderState = -7"}) {
        SaveShip(s);
        ASSERT_TRUE(script.Run(bad));
        EXPECT_EQ(Restore(s)->gameUnit->GetOrderCount(), 0) << bad;
    }
}

} // namespace

namespace {

TEST_F(ShipSaveTest, ARestoredAiShipSailsOnAsTheOriginal) {
    MShip& s = Launch();
    // Under its navigator, a cruise order at 0.8; then the cruise is turned onto a heading 60
    // degrees to starboard, and the ship is saved half-way round.
    ASSERT_NE(s.navigator, nullptr);
    s.helm.SetThrustAll(0.8f);
    s.gameUnit->SetCommand(&g_orderKinds.cruise, OrderTarget());
    for (int32_t i = 0; i < 20 * 20; ++i) {
        if (i == 10 * 20) s.gameUnit->SetCruise(0.0f, 1.0471976f, 0.8f);
        Step(s);
        scene->Simulate(kStep);
    }
    EXPECT_GT(s.heading, 0.2f);
    EXPECT_LT(s.heading, 0.9f);
    s.StepTransform(kStep);
    SaveShip(s);
    const cVector3 aside{500.0f, 0.0f, 0.0f};
    std::unique_ptr<MDestroyerShip> copy = Restore(s, aside);
    for (int32_t i = 0; i < 60 * 20; ++i) {
        Step(s);
        Step(*copy);
        scene->Simulate(kStep);
    }
    s.StepTransform(kStep);
    copy->StepTransform(kStep);
    const cVector3 a = s.GetWorldPosition();
    const cVector3 b = copy->GetWorldPosition() - aside;
    EXPECT_LT(std::hypot(a.x - b.x, a.z - b.z), 10.0f) << a.x << " " << a.z << " / " << b.x << " " << b.z;

    // An unknown order, or one in a state other than running or partly done, leaves the queue empty.
    SaveShip(s);
    ASSERT_EQ(script.Text("Saved._ship.gameUnit.order"), std::to_string(g_orderKinds.cruise.Id()));
    for (const char* bad : {"Saved._ship.gameUnit.order = 999", "Saved._ship.gameUnit.orderState = 2",
                            "Saved._ship.gameUnit.orderState = -7"}) {
        SaveShip(s);
        ASSERT_TRUE(script.Run(bad));
        EXPECT_EQ(Restore(s)->gameUnit->GetOrderCount(), 0) << bad;
    }
}

} // namespace
