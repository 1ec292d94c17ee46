#pragma once
// The multiplayer menu view (state 8), created on first use. Its interfaces form a stack: the
// multiplayer main menu (15) is its anchor. Every frame it switches to the interface on top and
// opens the error screen while the session manager reports an error. The view holds the multiplayer
// main menu, the mode selector, the session browser, the lobby, the error screen, the match's
// debriefing and the text chat, which lives as long as the view (its history outlasts a scene).
#include "screens/View.h"

#include <memory>
#include <vector>

class GIAchievements;
class cMultiMenuHost;
class GIMultiChatPC;
class GIMultiError;
class GIMultiGameLobby;
class GIMultiMainMenu;
class GIMultiModeSelector;
class GIMultiSessionBrowser;
class GIRewards;
class GInterface;

class GVMultiMenu : public GView {
public:
    static constexpr int32_t kAnchor = 15;
    // The match's debriefing, pushed over the lobby when a session's scene ends.
    static constexpr int32_t INTF_REWARDS = 4;
    // The libraries screen (the lobby's unit choice and nose art), pushed over the lobby.
    static constexpr int32_t INTF_ACHIEVEMENTS = 11;
    static constexpr int32_t INTF_MULTIMAINMENU = 15;
    static constexpr int32_t INTF_MULTIMODESELECTOR = 16;
    static constexpr int32_t INTF_MULTIGAMELOBBY = 20;
    static constexpr int32_t INTF_MULTISESSIONBROWSER = 26;
    static constexpr int32_t INTF_MULTIERROR = 27;

    GVMultiMenu();
    ~GVMultiMenu() override;

    // Builds the multiplayer screens and loads the multiplayer tuning.
    void Init() override;
    void Activate() override;
    void Deactivate() override;
    void SelectInterface(int32_t id) override;
    // Opens the error screen while the session manager names an error, then switches to the
    // requested interface.
    void Update(float time) override;

    void PushRequestInterface(int32_t id);
    void PopRequestInterface();
    // Pops the stack down to the given interface (the anchor when it is not on the stack).
    void PopRequestInterfaceUpTo(int32_t id);
    // Sends the view back to its anchor.
    void PopToAnchor() { PopRequestInterfaceUpTo(kAnchor); }
    int32_t StackDepth() const { return static_cast<int32_t>(stack.size()); }
    // Whether the id is the current interface or on the stack below it; skipCurrent leaves the top
    // out.
    bool IsOnStack(int32_t id, bool skipCurrent) const;
    // The view was shown over a running game: it goes and the in-game view takes over again.
    void CloseOverGame();
    // The scene was left: the screens are built again.
    void SceneExit();
    bool AreScreensBuilt() const { return screensBuilt; }
    // A session's match begins loading: the view stays (the session returns to it) but its screens
    // are hidden.
    void OnGameStart() {
        gameStarted = true;
        HideScreens();
    }
    bool gameStarted = false;
    const std::vector<int32_t>& Stack() const { return stack; }
    int32_t Top() const { return stack.empty() ? 0 : stack.back(); }
    // The multiplayer error screen (interface 27) and the code it shows: 1 session ended, 2
    // connection lost, 3 kicked, 6 online service lost, 7 the host terminated the game.
    static constexpr int32_t kErrorInterface = INTF_MULTIERROR;
    int32_t errorCode = 0;
    // How the session browser was entered: 2 when a former client of a ranked match returns to it
    // from the debriefing.
    static constexpr int32_t kBrowseAfterRankedMatch = 2;
    int32_t browseMode = 0;
    // Set by a main-menu entry that keeps the player in the session after a match; a former host
    // of a ranked match leaves the debriefing with it cleared.
    bool stayInSession = false;

    // The profile's side of the menus (the game object's); null shows an empty profile.
    void SetHost(cMultiMenuHost* newHost);
    cMultiMenuHost* Host() const { return host; }
    GIMultiMainMenu* MainMenu() const { return mainMenu.get(); }
    GIMultiError* ErrorScreen() const { return errorScreen.get(); }
    GIMultiModeSelector* ModeSelector() const { return modeSelector.get(); }
    GIMultiGameLobby* Lobby() const { return lobby.get(); }
    GIMultiSessionBrowser* SessionBrowser() const { return sessionBrowser.get(); }
    // The text chat; null before Init.
    GIMultiChatPC* Chat() const { return chat.get(); }
    // The debriefing of a match (interface 4): the main-menu view's rewards screen; null while
    // that view does not exist.
    GIRewards* Rewards() const;
    // The libraries screen (interface 11): the main-menu view's; null while that view has none.
    GIAchievements* Library() const;
    // The session's players, map or mode changed: while the libraries screen is current or on the
    // stack, the lobby writes its opener's fields again and the screen builds its page anew.
    void RefreshLibrary();

private:
    void BuildScreens();
    void HideScreens();
    GInterface* ScreenOf(int32_t id) const;
    std::vector<GInterface*> Screens() const;

    std::vector<int32_t> stack;
    bool screensBuilt = false;
    // The view shows the libraries screen (which the main-menu view holds and shows otherwise):
    // only then do its switches and hiding touch it.
    bool showsLibrary = false;
    cMultiMenuHost* host = nullptr;
    std::unique_ptr<GIMultiMainMenu> mainMenu;
    std::unique_ptr<GIMultiError> errorScreen;
    std::unique_ptr<GIMultiModeSelector> modeSelector;
    std::unique_ptr<GIMultiGameLobby> lobby;
    std::unique_ptr<GIMultiSessionBrowser> sessionBrowser;
    std::unique_ptr<GIMultiChatPC> chat;
};

extern std::unique_ptr<GVMultiMenu> g_MultiMenuView;
