#pragma once
// Minimal: the view's active flag and its stack of interface ids; it lacks the multiplayer screens,
// the lobby and the chat.
//
// The multiplayer menu view (state 8), created on first use. Its interfaces form a stack: the
// multiplayer main menu (15) is its anchor.
#include "screens/View.h"

#include <memory>
#include <vector>

class GVMultiMenu : public GView {
public:
    static constexpr int32_t kAnchor = 15;

    GVMultiMenu() = default;
    ~GVMultiMenu() override = default;

    // Builds the multiplayer screens and loads the multiplayer tuning.
    void Init() override;
    void PushRequestInterface(int32_t id);
    void PopRequestInterface();
    // Pops the stack down to the given interface (the anchor when it is not on the stack).
    void PopRequestInterfaceUpTo(int32_t id);
    // Sends the view back to its anchor.
    void PopToAnchor() { PopRequestInterfaceUpTo(kAnchor); }
    // The scene was left: the screens are built again.
    void SceneExit() { screensBuilt = true; }
    bool AreScreensBuilt() const { return screensBuilt; }
    // A session's match begins loading: the view stays (the session returns to it) but is not shown.
    void OnGameStart() { gameStarted = true; }
    bool gameStarted = false;
    const std::vector<int32_t>& Stack() const { return stack; }
    int32_t Top() const { return stack.empty() ? 0 : stack.back(); }
    // The multiplayer error screen (interface 27) and the code it shows: 1 session ended, 2
    // connection lost, 3 kicked, 6 online service lost, 7 the host terminated the game.
    static constexpr int32_t kErrorInterface = 27;
    int32_t errorCode = 0;

private:
    std::vector<int32_t> stack;
    bool screensBuilt = false;
};

extern std::unique_ptr<GVMultiMenu> g_MultiMenuView;
