// The formation overlay's markers are the units' map models: the model builder's files load into
// the overlay's scene, hidden until the first frame; then each unit's model stands at half its size
// over the unit and its slot model at the slot, turned as the leader, in the marker colours, the
// leader's slot model hidden.
#include "screens/map/Formation.h"

#include "render/Material.h"
#include "scene/3dNode.h"
#include "support/ModelFiles.h"
#include "tools/model/MapModels.h"
#include "units/Formation.h"
#include "units/PlayerUnit.h"
#include "units/naval/ShipGlobals.h"
#include "units/Vehicle.h"
#include "world/GameWorld.h"
#include "world/Globals.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class cDestroyer : public MVehicle {
public:
    // The map tables' destroyer model.
    cDestroyer() { type = 7; }
};

class FormationMarkerModelsTest : public ::testing::Test {
protected:
    FormationMarkerModelsTest() {
        for (const auto& [name, bytes] : BuildMapModels())
            files.folder.Write(name, std::string(bytes.begin(), bytes.end()));
        files.folder.Write("shaderfx/gui/mapmodel.shfx", "-- shader\n");
        files.folder.Write("shaderfx/gui/map_bowwave_alphablend.shfx", "-- shader\n");
    }
    void SetUp() override {
        world.worldObjects = std::make_unique<WorldOperator>();
        GetShipGlobals()->formation.playerFollowerMaxDist = 2000.0f;
        GetShipGlobals()->formation.followerMaxDist = 5000.0f;
        MGlobals* globals = GetGlobals();
        saved = globals->mapUnitColours;
        globals->mapUnitColours[0] = {0.1f, 0.2f, 0.3f, 1.0f}; // "us"
        globals->mapUnitColours[1] = {0.4f, 0.5f, 0.6f, 1.0f}; // "usAI"
        globals->mapUnitColours[5] = {0.7f, 0.8f, 0.9f, 1.0f}; // "selected"
        // The leader heads along +x: its right is -z.
        cMatrix4 heading = cMatrix4::Identity();
        heading.m[0][0] = 0.0f;
        heading.m[0][2] = -1.0f;
        heading.m[2][0] = 1.0f;
        heading.m[2][2] = 0.0f;
        heading.SetTranslation({1000.0f, 0.0f, 2000.0f});
        leader = Unit(heading);
        cMatrix4 at = cMatrix4::Identity();
        at.SetTranslation({400.0f, 0.0f, 1500.0f});
        member = Unit(at);
        formation = MFormation::Create(leader);
        formation->AddUnit(member);
        SetPlayerUnit(member);
        screen.Create();
        screen.Show();
    }
    void TearDown() override {
        screen.Hide();
        SetPlayerUnit(nullptr);
        world.worldObjects.reset();
        GetGlobals()->mapUnitColours = saved;
    }

    cDestroyer* Unit(const cMatrix4& at) {
        auto* unit = new cDestroyer();
        unit->AddToScene(nullptr, world.worldObjects.get(), at);
        unit->active = true;
        return unit;
    }
    int32_t SlotOf(const SEntity* unit) const {
        for (int32_t i = 0; i < formation->Count(); ++i)
            if (formation->Unit(i) == unit) return i;
        return -1;
    }

    cModelFolder files;
    GameWorld world;
    std::array<MGlobals::sColour, 10> saved{};
    cDestroyer* leader = nullptr;
    cDestroyer* member = nullptr;
    MFormation* formation = nullptr;
    GIFormation screen;
};

void ExpectColour(const MapUnitMarker& marker, float r, float g, float b) {
    ASSERT_NE(marker.mainMaterial, nullptr);
    const float* diffuse = marker.mainMaterial->GetColorBlock()->diffuse;
    EXPECT_FLOAT_EQ(diffuse[0], r);
    EXPECT_FLOAT_EQ(diffuse[1], g);
    EXPECT_FLOAT_EQ(diffuse[2], b);
}

} // namespace

TEST_F(FormationMarkerModelsTest, EachUnitHasItsModelAtItsPlaceAndItsSlotTurnedAsTheLeader) {
    const MapUnitMarker& unitModel = *screen.UnitMarkers().at(member);
    const MapUnitMarker& slotModel = *screen.SlotMarkers().at(member);
    const MapUnitMarker& leaderSlot = *screen.SlotMarkers().at(leader);
    ASSERT_NE(unitModel.mainRoot, nullptr);
    ASSERT_NE(slotModel.mainRoot, nullptr);
    ASSERT_NE(leaderSlot.mainRoot, nullptr);
    // Made hidden: nothing shows before the first frame places them.
    EXPECT_FLOAT_EQ(unitModel.mainRoot->GetDissolve(), 0.0f);
    EXPECT_FLOAT_EQ(slotModel.mainRoot->GetDissolve(), 0.0f);

    // The slot 300 to the leader's right and 500 behind: stored negated.
    const int32_t slot = SlotOf(member);
    screen.SetSlotOffset(slot, -300.0f, 500.0f);
    screen.selectedSlot = slot;
    screen.Step(GIFormation::sInput{}, 0.05f);

    // The unit's model: its own turn at half size, 1,400 up over the unit.
    const cMatrix4& own = unitModel.mainRoot->GetWorldMatrix();
    EXPECT_NEAR(own.m[0][0], 0.5f, 1e-6f);
    EXPECT_NEAR(own.m[0][2], 0.0f, 1e-6f);
    EXPECT_NEAR(own.m[1][1], 0.5f, 1e-6f);
    EXPECT_NEAR(own.m[3][0], 400.0f, 1e-3f);
    EXPECT_NEAR(own.m[3][1], 1400.0f, 1e-3f);
    EXPECT_NEAR(own.m[3][2], 1500.0f, 1e-3f);
    EXPECT_FLOAT_EQ(unitModel.mainRoot->GetDissolve(), 1.0f);
    // The side colour on the unit, the "selected" colour on its slot.
    ExpectColour(unitModel, 0.1f, 0.2f, 0.3f);
    ExpectColour(slotModel, 0.7f, 0.8f, 0.9f);

    // The slot's model: the leader's turn at half size; leader-frame (300, -500) is world
    // (1000 - 500, 2000 - 300), 1,500 up.
    const cMatrix4& atSlot = slotModel.mainRoot->GetWorldMatrix();
    EXPECT_NEAR(atSlot.m[0][0], 0.0f, 1e-6f);
    EXPECT_NEAR(atSlot.m[0][2], -0.5f, 1e-6f);
    EXPECT_NEAR(atSlot.m[2][0], 0.5f, 1e-6f);
    EXPECT_NEAR(atSlot.m[3][0], 500.0f, 1e-3f);
    EXPECT_NEAR(atSlot.m[3][1], 1500.0f, 1e-3f);
    EXPECT_NEAR(atSlot.m[3][2], 1700.0f, 1e-3f);
    EXPECT_FLOAT_EQ(slotModel.mainRoot->GetDissolve(), 1.0f);

    // The leader: its own model in the AI colour, its slot model hidden.
    EXPECT_FLOAT_EQ(leaderSlot.mainRoot->GetDissolve(), 0.0f);
    EXPECT_FLOAT_EQ(screen.UnitMarkers().at(leader)->mainRoot->GetDissolve(), 1.0f);
    ExpectColour(*screen.UnitMarkers().at(leader), 0.4f, 0.5f, 0.6f);
    // The wide levels' flat model never shows in the overlay.
    if (unitModel.lowRoot) {
        EXPECT_FLOAT_EQ(unitModel.lowRoot->GetDissolve(), 0.0f);
    }

    // Not selected any more: the slot takes the side colour.
    screen.selectedSlot = SlotOf(leader);
    screen.Step(GIFormation::sInput{}, 0.05f);
    ExpectColour(slotModel, 0.1f, 0.2f, 0.3f);
}

TEST_F(FormationMarkerModelsTest, HidingTheOverlayTakesTheModelsOutOfItsScene) {
    EXPECT_EQ(screen.UnitMarkers().size(), 2u);
    screen.Hide();
    EXPECT_TRUE(screen.UnitMarkers().empty());
    EXPECT_TRUE(screen.SlotMarkers().empty());
    // Shown again, the models are made anew.
    screen.Show();
    ASSERT_EQ(screen.UnitMarkers().size(), 2u);
    EXPECT_NE(screen.UnitMarkers().at(member)->mainRoot, nullptr);
}
