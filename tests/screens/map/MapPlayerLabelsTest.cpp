// A session's map names the human player who commands each known unit beside its marker: never
// the local player's own units, the computer's, nobody's or anyone's, and a squadron by its leading
// plane's table; the label takes the commanding side's colour while the local player has a slot.
#include "screens/map/Map.h"
#include "screens/map/MapUnitMarker.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "net/MultiPlayer.h"
#include "support/DataLayout.h"
#include "support/EvenFont.h"
#include "support/ModelFiles.h"
#include "units/air/PlaneSquadron.h"
#include "units/naval/Ship.h"
#include "units/classes/ShipClass.h"
#include "units/net/NetEntity.h"
#include "world/GameWorld.h"
#include "world/Globals.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

class MapPlayerLabelsTest : public ::testing::Test {
protected:
    MapPlayerLabelsTest() {
        AddEvenFont("Main");
        shipClass.Attach(CreateShipClassOfKind(VehicleKind::Destroyer));
        for (const char* name : {"_Common", "GUI_map", "GUI_classicons"})
            files.folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        files.folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        files.folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        GetGuiManager()->Init();
        world.worldObjects = std::make_unique<WorldOperator>();
        world.localPlayer = 0;
        for (int32_t slot : {0, 3, 5}) world.players[static_cast<size_t>(slot)]->used = true;
        std::strcpy(world.players[3]->name, "Skipper");
        world.players[3]->party = 1;
        world.players[5]->computer = true;
        MGlobals* globals = GetGlobals();
        saved = globals->mapUnitColours;
        globals->mapUnitColours[0] = {0.1f, 0.2f, 0.3f, 1.0f}; // "us"
        globals->mapUnitColours[2] = {0.9f, 0.3f, 0.2f, 1.0f}; // "jap"
        map.Create();
        map.SetPlayfield({-3500.0f, 3500.0f, 2500.0f, -2500.0f});
        map.Show();
    }
    ~MapPlayerLabelsTest() override {
        map.Hide();
        world.session.SetMode(MMultiPlayer::kModeNone);
        GetGlobals()->mapUnitColours = saved;
        world.worldObjects.reset();
        DestroyGuiManager();
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete cFontManager::Instance();
    }
    // A destroyer of party 1 that the local party 0 has identified, commanded from the slot.
    std::unique_ptr<MDestroyerShip> Ship(int32_t slot) {
        auto ship = std::make_unique<MDestroyerShip>();
        ship->SetVehicleClass(shipClass.Get());
        ship->party = 1;
        ship->SetLocalPosition(cVector3{770.0f, 0.0f, 0.0f});
        ship->active = true;
        ship->GetNetEntity()->GetReconState(0).AddValue(1.0f, false, nullptr);
        ship->SetRoleAvailability(SGameEntity::kAllRoles, slot);
        return ship;
    }

    cModelFolder files;
    cLocText texts;
    GameWorld world;
    std::array<MGlobals::sColour, 10> saved{};
    cRefPtr<MShipClass> shipClass;
    GIMap map;
};

} // namespace

TEST_F(MapPlayerLabelsTest, OnlyAnotherHumansKnownUnitCarriesItsNameInItsSidesColour) {
    world.session.SetMode(MMultiPlayer::kModeHost);
    auto ship = Ship(3);
    MapUnitMarker* marker = map.TouchMarker(ship.get());
    ASSERT_NE(marker, nullptr);
    ASSERT_TRUE(marker->known);
    auto* label = dynamic_cast<cGuiText*>(marker->playerLabel);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->IsShown());
    EXPECT_STREQ(label->GetTextKey().CStr(), "Skipper");
    // 770 right of the centre is 0.1 map units: the name 0.01 to the right of (0.6, 0.5).
    EXPECT_NEAR(label->GetAbsolutePosition().x, 0.61f, 1e-5f);
    EXPECT_NEAR(label->GetAbsolutePosition().y, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(label->GetAbsolutePosition().z, 110.0f);
    EXPECT_FLOAT_EQ(label->GetColor().x, 0.9f) << "the commanding side 1 shows \"jap\"";
    EXPECT_FLOAT_EQ(label->GetColor().y, 0.3f);

    // The same unit in the computer's hands, the local player's own, nobody's: no name.
    for (int32_t slot : {5, 0, SGameEntity::kRoleClosed, SGameEntity::kRoleOpen}) {
        ship->SetRoleAvailability(SGameEntity::kAllRoles, slot);
        map.UpdateMarker(*marker);
        EXPECT_EQ(marker->playerLabel, nullptr) << "slot " << slot;
    }
    // Single play names nobody.
    ship->SetRoleAvailability(SGameEntity::kAllRoles, 3);
    world.session.SetMode(MMultiPlayer::kModeNone);
    map.UpdateMarker(*marker);
    EXPECT_EQ(marker->playerLabel, nullptr);
    // The markers go before the unit does.
    map.Hide();
}

TEST_F(MapPlayerLabelsTest, TheRulesOfWhoseNameAndWhichColour) {
    auto ship = Ship(3);
    EXPECT_EQ(GIMap::LabelledPlayer(ship.get(), true, 0), 3);
    EXPECT_EQ(GIMap::LabelledPlayer(ship.get(), false, 0), -1) << "an unknown unit";
    EXPECT_EQ(GIMap::LabelledPlayer(ship.get(), true, 3), -1) << "the player's own";
    ship->deadMeat = true;
    EXPECT_EQ(GIMap::LabelledPlayer(ship.get(), true, 0), -1) << "a sunk unit";
    // A squadron goes by its leading plane's table, not its own.
    MPlaneSquadron squadron;
    squadron.active = true;
    squadron.SetRoleAvailability(SGameEntity::kAllRoles, 3);
    EXPECT_EQ(GIMap::LabelledPlayer(&squadron, true, 0), -1) << "no leading plane";

    GIMap::ColourTable colours{};
    colours[0] = {0.1f, 0.2f, 0.3f, 1.0f};
    colours[2] = {0.9f, 0.3f, 0.2f, 1.0f};
    EXPECT_EQ(GIMap::LabelColour(0, true, colours), colours[0]);
    EXPECT_EQ(GIMap::LabelColour(1, true, colours), colours[2]);
    EXPECT_EQ(GIMap::LabelColour(2, true, colours), colours[2]);
    EXPECT_EQ(GIMap::LabelColour(1, false, colours), (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
}
