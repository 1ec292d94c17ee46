// The "menujoin" word of the command line: the joining side of a session that walks the real
// multiplayer screens as a player does: the main menu's local-network entry, a custom match, the
// game mode "any", and the first session the browser lists. In the lobby it readies its player (the
// lobby's ready input), so that a host started with "host" begins the match; with "unitchoice" it
// first chooses a unit and a nose art in the libraries screen that the lobby opens. Each frame runs one
// step; the commands behind the word wait until the match has begun loading.
#include "app/Game.h"

#include "core/DebugLog.h"
#include "net/MultiPlayer.h"
#include "screens/frontend/Achievements.h"
#include "screens/multiplayer/MultiGameLobby.h"
#include "screens/multiplayer/MultiMainMenu.h"
#include "screens/multiplayer/MultiModeSelector.h"
#include "screens/multiplayer/MultiSessionBrowser.h"
#include "screens/views/MultiMenuView.h"

namespace {

enum : int32_t {
    kJoinPhaseStart = 0,
    kJoinPhaseMainMenu = 1,
    kJoinPhaseModeSelector = 2,
    kJoinPhaseBrowser = 3,
    kJoinPhaseLobby = 4,
    kJoinPhaseWaitStart = 5,
};

// The steps of the join's choices in the libraries screen.
enum : int32_t {
    kLibraryOpenUnits = 0,
    kLibraryChooseUnit = 1,
    kLibraryOpenNoseArt = 2,
    kLibraryChooseNoseArt = 3,
    kLibraryBack = 4,
};

} // namespace

bool GGame::StepLobbyLibraryChoice() {
    sSessionAutomation& a = sessionAutomation;
    GVMultiMenu* view = g_MultiMenuView.get();
    GIMultiGameLobby* lobby = view ? view->Lobby() : nullptr;
    GIAchievements* library = view ? view->Library() : nullptr;
    if (!lobby || !library) {
        a.chooseInLibrary = false;
        return false;
    }
    const bool inLobby = view->Top() == GVMultiMenu::INTF_MULTIGAMELOBBY && lobby->IsShown();
    switch (a.libraryStep) {
    case kLibraryOpenUnits:
        if (!inLobby) return true;
        lobby->OpenUnitLibrary();
        if (view->Top() != GVMultiMenu::INTF_ACHIEVEMENTS) {
            DebugPrintf("GGame: menujoin has no unit to choose");
            a.libraryStep = kLibraryOpenNoseArt;
            return true;
        }
        a.libraryStep = kLibraryChooseUnit;
        return true;
    case kLibraryChooseUnit:
        if (!library->IsShown() || library->page != GIAchievements::kPageUnitChoice) return true;
        // The first class after "no unit".
        library->MoveCarousel(false);
        if (library->ConfirmOrderOfBattleChoice())
            DebugPrintf("GGame: menujoin chose unit %d", library->selectedClass);
        library->Back();
        a.libraryStep = kLibraryOpenNoseArt;
        return true;
    case kLibraryOpenNoseArt:
        if (!inLobby) return true;
        lobby->OpenNoseArt();
        a.libraryStep = kLibraryChooseNoseArt;
        return true;
    case kLibraryChooseNoseArt:
        if (!library->IsShown() || library->page != GIAchievements::kPageNoseArt) return true;
        library->MoveCarousel(false);
        library->ChooseNoseArt();
        DebugPrintf("GGame: menujoin chose nose art %d/%d", profile.AlliedNoseArt, profile.JapanNoseArt);
        a.libraryStep = kLibraryBack;
        return true;
    default:
        if (!inLobby) return true;
        a.chooseInLibrary = false;
        return false;
    }
}

void GGame::StepMenuJoinAutomation() {
    sSessionAutomation& a = sessionAutomation;
    GVMultiMenu* view = g_MultiMenuView.get();
    switch (a.phase) {
    case kJoinPhaseStart:
        if (state != kStateFrontEnd || !stateRequests.empty() || !view || !view->MainMenu()) return;
        // The main menu's Multiplayer entry on the local network.
        if (view->MainMenu()->StartLanMultiplayer()) a.phase = kJoinPhaseMainMenu;
        return;
    case kJoinPhaseMainMenu: {
        GIMultiMainMenu* menu = view ? view->MainMenu() : nullptr;
        if (state != kStateMultiFrontEnd || !menu || !menu->IsShown() || !menu->MainList()) return;
        menu->MainList()->SelectId(GIMultiMainMenu::kCustomMatch);
        menu->OnItemActivated(menu->MainList()->GetSelectedItem(), menu->MainList());
        a.phase = kJoinPhaseModeSelector;
        return;
    }
    case kJoinPhaseModeSelector: {
        GIMultiModeSelector* selector = view ? view->ModeSelector() : nullptr;
        if (!selector || !selector->IsListReady() || view->Top() != GVMultiMenu::INTF_MULTIMODESELECTOR) return;
        selector->SelectEntry(GIMultiModeSelector::kAnyEntry);
        selector->ActivateEntry();
        a.phase = kJoinPhaseBrowser;
        return;
    }
    case kJoinPhaseBrowser: {
        GIMultiSessionBrowser* browser = view ? view->SessionBrowser() : nullptr;
        if (!browser || !browser->IsShown() || browser->State() != GIMultiSessionBrowser::kListing) return;
        if (browser->Rows().ShownSessions().empty()) {
            // Nothing found yet: search again, as the refresh input does.
            browser->SetState(GIMultiSessionBrowser::kSearching);
            return;
        }
        if (browser->ServerList()) browser->ServerList()->SelectIndex(0);
        browser->JoinHighlighted();
        a.phase = kJoinPhaseLobby;
        return;
    }
    case kJoinPhaseLobby:
        // The libraries screen stands over the lobby while a choice is made there.
        if (a.chooseInLibrary && view && view->Top() == GVMultiMenu::INTF_ACHIEVEMENTS) {
            StepLobbyLibraryChoice();
            return;
        }
        if (!view || view->Top() != GVMultiMenu::INTF_MULTIGAMELOBBY || world.localSessionPlayer < 0) return;
        // The chat line goes out first, once the lobby shows this player's row: the host starts as
        // soon as everyone is ready, and the line, sent ahead of the ready flag on the same ordered
        // link, still reaches the host's lobby.
        if (!a.sayLine.empty()) {
            if (view->Lobby() && world.localPlayer >= 0 && view->Lobby()->SayLine(a.sayLine)) a.sayLine.clear();
            return;
        }
        if (a.chooseInLibrary && StepLobbyLibraryChoice()) return;
        world.session.SetReady(world.localSessionPlayer, true, true);
        DebugPrintf("GGame: menujoin ready in the lobby");
        a.phase = kJoinPhaseWaitStart;
        return;
    case kJoinPhaseWaitStart:
        return;
    default:
        return;
    }
}
