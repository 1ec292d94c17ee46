// The "menuhost" word of the command line: the hosting side of a session that walks the real
// multiplayer screens as a player does: the main menu's local-network entry, the create entry, a
// duel in the mode selector, the create page with its defaults, and the lobby, where it readies its
// player and starts the match through the lobby's start once every joined player is ready. Each
// frame runs one step; the commands behind the word wait until the match has begun loading.
#include "app/Game.h"

#include "core/Automation.h"
#include "core/DebugLog.h"
#include "screens/multiplayer/MultiGameLobby.h"
#include "screens/multiplayer/MultiMainMenu.h"
#include "screens/multiplayer/MultiModeSelector.h"
#include "screens/views/MultiMenuView.h"

namespace {

enum : int32_t {
    kPhaseStart = 0,
    kPhaseMainMenu = 1,
    kPhaseModeSelector = 2,
    kPhaseCreatePage = 3,
    kPhaseLobby = 4,
};

// The mode selector's duel entry: both sides of the demo scene get a player.
constexpr int32_t kDuelEntry = 3;
// The lobby's automated step runs this often, as the load test's does.
constexpr int32_t kLobbyStepFrames = 10;

} // namespace

void GGame::StepMenuHostAutomation() {
    sSessionAutomation& a = sessionAutomation;
    GVMultiMenu* view = g_MultiMenuView.get();
    switch (a.phase) {
    case kPhaseStart:
        if (state != kStateFrontEnd || !stateRequests.empty() || !view || !view->MainMenu()) return;
        if (view->MainMenu()->StartLanMultiplayer()) a.phase = kPhaseMainMenu;
        return;
    case kPhaseMainMenu: {
        GIMultiMainMenu* menu = view ? view->MainMenu() : nullptr;
        if (state != kStateMultiFrontEnd || !menu || !menu->IsShown() || !menu->MainList()) return;
        menu->MainList()->SelectId(GIMultiMainMenu::kCreateMatch);
        menu->OnItemActivated(menu->MainList()->GetSelectedItem(), menu->MainList());
        a.phase = kPhaseModeSelector;
        return;
    }
    case kPhaseModeSelector: {
        GIMultiModeSelector* selector = view ? view->ModeSelector() : nullptr;
        if (!selector || !selector->IsListReady() || view->Top() != GVMultiMenu::INTF_MULTIMODESELECTOR) return;
        selector->SelectEntry(kDuelEntry);
        selector->ActivateEntry();
        a.phase = kPhaseCreatePage;
        return;
    }
    case kPhaseCreatePage: {
        GIMultiModeSelector* selector = view ? view->ModeSelector() : nullptr;
        if (!selector || !selector->IsPopupOpen()) return;
        selector->ConfirmCreate();
        a.phase = kPhaseLobby;
        a.searchFrames = 0;
        return;
    }
    case kPhaseLobby: {
        GIMultiGameLobby* lobby = view ? view->Lobby() : nullptr;
        if (!lobby || !lobby->IsShown() || view->Top() != GVMultiMenu::INTF_MULTIGAMELOBBY ||
            world.localSessionPlayer < 0 || world.localPlayer < 0)
            return;
        if (!a.sayLine.empty() && lobby->SayLine(a.sayLine)) a.sayLine.clear();
        if (++a.searchFrames < kLobbyStepFrames) return;
        a.searchFrames = 0;
        if (!lobby->IsStarting()) lobby->AutomationStep(cAutomation::kEventLobbyWait);
        return;
    }
    default:
        return;
    }
}
