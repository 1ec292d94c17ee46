// The pointer of the map views: the tactical map and the formation overlay both want the GUI's
// pointer on their scene, and it goes again once neither is shown.
#include "app/Game.h"

#include "core/SingletonRegistry.h"
#include "gui/core/GuiManager.h"
#include "screens/map/Formation.h"
#include "screens/map/Map.h"
#include "screens/views/InGameView.h"

#include <gtest/gtest.h>

#include <memory>

TEST(GamePointerTest, TheMapAndTheFormationOverlayEachWantThePointer) {
    {
        GGame game{cString()};
        game.state = GGame::kStateInGame;
        g_InGameView = std::make_unique<GVInGame>();
        g_InGameView->map = std::make_unique<GIMap>();
        g_InGameView->formationScreen = std::make_unique<GIFormation>();
        cGuiManager* gui = GetGuiManager();
        const struct {
            bool map;
            bool formation;
            bool wanted;
        } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
        for (const auto& c : cases) {
            g_InGameView->map->isShown = c.map;
            g_InGameView->formationScreen->isShown = c.formation;
            game.UpdateMousePointer();
            EXPECT_EQ(gui->IsMousePointerEnabled(), c.wanted) << c.map << c.formation;
        }
        // A movie takes the pointer away from the map views.
        game.moviePlaying = true;
        game.UpdateMousePointer();
        EXPECT_FALSE(gui->IsMousePointerEnabled());
        g_InGameView->map->isShown = false;
        g_InGameView->formationScreen->isShown = false;
        g_InGameView.reset();
    }
    DestroySingletons();
}
