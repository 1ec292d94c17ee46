// The "menujoin" word of the command line: the joining side of a session that walks the real
// multiplayer screens as a player does: the main menu's local-network entry, a custom match, the
// game mode "any", and the first session the browser lists. In the lobby it readies its player (the
// lobby's ready input), so that a host started with "host" begins the match. Each frame runs one
// step; the commands behind the word wait until the match has begun loading.
#include "app/Game.h"

#include "core/DebugLog.h"
#include "net/MultiPlayer.h"
#include "screens/multiplayer/MultiGameLobby.h"
#include "screens/multiplayer/MultiMainMenu.h"
#include "screens/multiplayer/MultiModeSelector.h"
#include "screens/multiplayer/MultiSessionBrowser.h"
#include "screens/views/MultiMenuView.h"

namespace {

enum : int32_t {
    kPhaseStart = 0,
    kPhaseMainMenu = 1,
    kPhaseModeSelector = 2,
    kPhaseBrowser = 3,
    kPhaseLobby = 4,
    kPhaseWaitStart = 5,
};

} // namespace

void GGame::StepMenuJoinAutomation() {
    sSessionAutomation& a = sessionAutomation;
    GVMultiMenu* view = g_MultiMenuView.get();
    switch (a.phase) {
    case kPhaseStart:
        if (state != kStateFrontEnd || !stateRequests.empty() || !view || !view->MainMenu()) return;
        // The main menu's Multiplayer entry on the local network.
        if (view->MainMenu()->StartLanMultiplayer()) a.phase = kPhaseMainMenu;
        return;
    case kPhaseMainMenu: {
        GIMultiMainMenu* menu = view ? view->MainMenu() : nullptr;
        if (state != kStateMultiFrontEnd || !menu || !menu->IsShown() || !menu->MainList()) return;
        menu->MainList()->SelectId(GIMultiMainMenu::kCustomMatch);
        menu->OnItemActivated(menu->MainList()->GetSelectedItem(), menu->MainList());
        a.phase = kPhaseModeSelector;
        return;
    }
    case kPhaseModeSelector: {
        GIMultiModeSelector* selector = view ? view->ModeSelector() : nullptr;
        if (!selector || !selector->IsListReady() || view->Top() != GVMultiMenu::INTF_MULTIMODESELECTOR) return;
        selector->SelectEntry(GIMultiModeSelector::kAnyEntry);
        selector->ActivateEntry();
        a.phase = kPhaseBrowser;
        return;
    }
    case kPhaseBrowser: {
        GIMultiSessionBrowser* browser = view ? view->SessionBrowser() : nullptr;
        if (!browser || !browser->IsShown() || browser->State() != GIMultiSessionBrowser::kListing) return;
        if (browser->Rows().ShownSessions().empty()) {
            // Nothing found yet: search again, as the refresh input does.
            browser->SetState(GIMultiSessionBrowser::kSearching);
            return;
        }
        if (browser->ServerList()) browser->ServerList()->SelectIndex(0);
        browser->JoinHighlighted();
        a.phase = kPhaseLobby;
        return;
    }
    case kPhaseLobby:
        if (!view || view->Top() != GVMultiMenu::INTF_MULTIGAMELOBBY || world.localSessionPlayer < 0) return;
        // The chat line goes out first, once the lobby shows this player's row: the host starts as
        // soon as everyone is ready, and the line, sent ahead of the ready flag on the same ordered
        // link, still reaches the host's lobby.
        if (!a.sayLine.empty()) {
            if (view->Lobby() && world.localPlayer >= 0 && view->Lobby()->SayLine(a.sayLine)) a.sayLine.clear();
            return;
        }
        world.session.SetReady(world.localSessionPlayer, true, true);
        DebugPrintf("GGame: menujoin ready in the lobby");
        a.phase = kPhaseWaitStart;
        return;
    case kPhaseWaitStart:
        return;
    default:
        return;
    }
}
