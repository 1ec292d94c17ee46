#include "screens/views/MultiMenuView.h"

#include "core/DebugLog.h"
#include "gui/core/GuiManager.h"
#include "online/SessionManager.h"
#include "screens/Help.h"
#include "screens/MultiGlobals.h"
#include "screens/Rewards.h"
#include "screens/frontend/Achievements.h"
#include "screens/multiplayer/MultiChatPC.h"
#include "screens/multiplayer/MultiError.h"
#include "screens/multiplayer/MultiGameLobby.h"
#include "screens/multiplayer/MultiMainMenu.h"
#include "screens/multiplayer/MultiModeSelector.h"
#include "screens/multiplayer/MultiSessionBrowser.h"
#include "screens/views/InGameView.h"
#include "screens/views/MainMenuView.h"

#include <algorithm>

std::unique_ptr<GVMultiMenu> g_MultiMenuView;

GVMultiMenu::GVMultiMenu() = default;

GVMultiMenu::~GVMultiMenu() {
    HideScreens();
    // The chat leaves the screen table before the view's other members go.
    chat.reset();
    if (CSessionManager* manager = CSessionManager::Instance()) {
        manager->browserRequest = nullptr;
        manager->browserJoin = nullptr;
    }
}

void GVMultiMenu::Init() {
    GetMultiGlobals()->Load();
    BuildScreens();
    if (!chat) {
        chat = std::make_unique<GIMultiChatPC>(this);
        chat->Create();
    }
}

void GVMultiMenu::BuildScreens() {
    HideScreens();
    mainMenu = std::make_unique<GIMultiMainMenu>(this);
    mainMenu->Create();
    errorScreen = std::make_unique<GIMultiError>(this);
    errorScreen->Create();
    modeSelector = std::make_unique<GIMultiModeSelector>(this);
    modeSelector->Create();
    lobby = std::make_unique<GIMultiGameLobby>();
    lobby->Create();
    sessionBrowser = std::make_unique<GIMultiSessionBrowser>(this);
    sessionBrowser->Create();
    // The session manager publishes its search results to the browser and hands it a session to
    // join (an accepted invitation).
    if (CSessionManager* manager = CSessionManager::Instance()) {
        manager->browserRequest = [this](int32_t request) {
            if (sessionBrowser) sessionBrowser->RebuildRows(request);
        };
        manager->browserJoin = [this](const FoundSession& record) {
            if (sessionBrowser) sessionBrowser->JoinSession(record);
        };
    }
    screensBuilt = true;
}

std::vector<GInterface*> GVMultiMenu::Screens() const {
    return {mainMenu.get(),      errorScreen.get(), modeSelector.get(),
            lobby.get(),         sessionBrowser.get(), Rewards(),
            showsLibrary ? Library() : nullptr};
}

GIAchievements* GVMultiMenu::Library() const {
    return g_MainMenuView ? g_MainMenuView->Achievements() : nullptr;
}

void GVMultiMenu::RefreshLibrary() {
    GIAchievements* library = Library();
    if (!library || !IsOnStack(INTF_ACHIEVEMENTS, false)) return;
    if (GIMultiGameLobby* shown = GIMultiGameLobby::Instance()) shown->WriteLibraryContext(*library);
    library->Refresh();
}

GIRewards* GVMultiMenu::Rewards() const {
    // One debriefing serves the front end: the main-menu view keeps it (and its voice).
    return g_MainMenuView ? g_MainMenuView->Rewards() : nullptr;
}

void GVMultiMenu::HideScreens() {
    // Without the GUI the screens' elements went with it.
    if (!cGuiManager::Instance()) return;
    for (GInterface* screen : Screens())
        if (screen && screen->IsShown()) screen->HideNow();
    showsLibrary = false;
}

void GVMultiMenu::SceneExit() {
    BuildScreens();
}

void GVMultiMenu::SetHost(cMultiMenuHost* newHost) {
    host = newHost;
}

GInterface* GVMultiMenu::ScreenOf(int32_t id) const {
    if (id == INTF_MULTIMAINMENU) return mainMenu.get();
    if (id == INTF_MULTIERROR) return errorScreen.get();
    if (id == INTF_MULTIMODESELECTOR) return modeSelector.get();
    if (id == INTF_MULTIGAMELOBBY) return lobby.get();
    if (id == INTF_MULTISESSIONBROWSER) return sessionBrowser.get();
    if (id == INTF_REWARDS) return Rewards();
    if (id == INTF_ACHIEVEMENTS) return Library();
    return nullptr;
}

void GVMultiMenu::Activate() {
    GView::Activate();
    // The anchor is always at the bottom of the stack.
    if (stack.empty()) stack.push_back(kAnchor);
    // The main menu hid its help line as it left; these menus name their keys there too.
    if (GIHelp* help = FindHelpLine()) {
        help->SetInGameStyle(false);
        help->Show();
    }
    SelectInterface(requestedInterface != 0 ? requestedInterface : kAnchor);
}

void GVMultiMenu::Deactivate() {
    GView::Deactivate();
    HideScreens();
    if (GIHelp* help = FindHelpLine()) help->Hide();
}

void GVMultiMenu::SelectInterface(int32_t id) {
    const bool changed = id != shownInterface;
    GView::SelectInterface(id);
    if (!active) return;
    GInterface* wanted = ScreenOf(id);
    if (id == INTF_ACHIEVEMENTS && wanted) showsLibrary = true;
    for (GInterface* screen : Screens())
        if (screen && screen != wanted && screen->IsShown()) screen->Hide();
    if (id != INTF_ACHIEVEMENTS) showsLibrary = false;
    if (id == INTF_MULTIERROR && errorScreen) errorScreen->SetError(errorCode);
    // Leaving the match's debriefing pops back to these menus, not to the main menu.
    if (id == INTF_REWARDS && g_MainMenuView) g_MainMenuView->returnToMenu = false;
    if (wanted && !wanted->IsShown()) wanted->Show();
    if (changed) DebugPrintf("GVMultiMenu: interface %d", id);
}

void GVMultiMenu::Update(float time) {
    if (!active) return;
    if (const CSessionManager* manager = CSessionManager::Instance();
        manager && !manager->GetErrorName().empty() && Top() != INTF_MULTIERROR) {
        // The error screen shows the code of a lost online service.
        errorCode = GIMultiError::kCodeOnlineServiceFailed;
        PushRequestInterface(INTF_MULTIERROR);
    }
    if (requestedInterface != shownInterface) SelectInterface(requestedInterface);
    (void)time;
}

void GVMultiMenu::PushRequestInterface(int32_t id) {
    stack.push_back(id);
    RequestInterface(id);
}

void GVMultiMenu::PopRequestInterface() {
    if (!stack.empty()) stack.pop_back();
    RequestInterface(stack.empty() ? kAnchor : stack.back());
}

void GVMultiMenu::PopRequestInterfaceUpTo(int32_t id) {
    auto found = std::find(stack.begin(), stack.end(), id);
    if (found == stack.end()) {
        stack.assign(1, kAnchor);
    } else {
        stack.erase(found + 1, stack.end());
    }
    RequestInterface(stack.back());
}

bool GVMultiMenu::IsOnStack(int32_t id, bool skipCurrent) const {
    if (!skipCurrent && shownInterface == id) return true;
    const auto end = skipCurrent && !stack.empty() ? stack.end() - 1 : stack.end();
    return std::find(stack.begin(), end, id) != end;
}

void GVMultiMenu::CloseOverGame() {
    Deactivate();
    if (g_InGameView) g_InGameView->Activate();
}
