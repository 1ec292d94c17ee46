#pragma once
// The pause menu of a match (screen 25): resume, tips, points, options, the surrender vote or its
// withdrawal, quit the match and exit the program. It does not stop the match (a skirmish against
// the computer is paused by the game object and reads keys from its first frame). Quit, exit and
// surrender ask through the dialog box first; the vote goes to the session's host.
//
// The automation reports the menu (event 16) and chooses one of its entries.
#include "core/AutomationScreen.h"
#include "gui/core/GuiEventHandler.h"
#include "gui/elements/GuiListbox.h"
#include "screens/Interface.h"

#include <array>
#include <cstdint>
#include <vector>

class cGuiElement;
class cGuiLayer;
class cPauseMenuHost;

class GIMultiInGame : public GInterface, public cGuiListboxListener, public cGuiEventHandler, public cAutomationScreen {
public:
    // The menu's items in list order (an item shows only while it is enabled).
    enum : int32_t {
        kResume,
        kPlayers,
        kTips,
        kPoints,
        kOptions,
        kSurrender,
        kWithdraw,
        kQuit,
        kExitProgram,
        kItemCount
    };
    static constexpr int32_t kBackAction = 75;
    static constexpr int32_t kPauseAction = 1;
    static constexpr float kInputDelay = 0.1f;
    // The multiplayer view's interfaces the menu opens.
    static constexpr int32_t kPointsInterface = 31;
    static constexpr int32_t kPlayersInterface = 22;
    // The dialog box's slots of the questions.
    static constexpr int32_t kQuestionSlot = 4;
    static constexpr int32_t kExitSlot = 6;

    GIMultiInGame() : GInterface(GIID_MULTIINGAME) {}
    // From the start of its hide step until it is shown again.
    bool IsBeingHidden() const { return hidden; }
    ~GIMultiInGame() override;

    void Create() override;
    void Update(float dt) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // The game object's hand: the pause toggle, the session end of leaving, the skirmish flag.
    void SetHost(cPauseMenuHost* newHost) { host = newHost; }

    // The item's text key as the list shows it.
    static const char* ItemKey(int32_t item);
    // Fills the list with the enabled items; selectIndex 0 takes the remembered highlight.
    void BuildList(int32_t selectIndex);
    // The question texts of quit and exit (keys joined with literal parts).
    static cString QuitQuestion(bool endsSession);
    static cString ExitQuestion(bool endsSession);

    void OnItemActivated(cGuiElement* item, cGuiListbox* list) override;
    void OnHighlightChanged(cGuiElement* item, cGuiListbox* list) override;
    // The help line's buttons: select, back; the pressed look.
    void OnPress(cGuiElement* element) override;
    void OnRelease(cGuiElement* element) override;
    void OnHoverChanged(cGuiElement* element, bool inside) override;

    static void OnSurrenderAnswer(int32_t answer);
    static void OnQuitAnswer(int32_t answer);
    static void OnExitAnswer(int32_t answer);

    // The automation.
    bool IsListReady() const override;
    int32_t CurrentEntry() const override;
    void SelectEntry(int32_t entry) override;
    void ActivateEntry() override;

    // What tests read.
    bool IsItemEnabled(int32_t item) const { return itemEnabled[static_cast<size_t>(item)]; }
    static int32_t RememberedIndex() { return rememberedIndex; }
    cGuiListbox* List() const { return list; }
    cGuiElement* LeftArrow() const { return leftArrow; }
    cGuiElement* RightArrow() const { return rightArrow; }
    cGuiLayer* Root() const { return root; }
    float InputDelay() const { return inputDelay; }

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void Ask(int32_t slot, const cString& message, void (*callback)(int32_t));
    void Close();
    void SetHelpButtons();
    bool TipsOpen() const;

    cPauseMenuHost* host = nullptr;
    cGuiLayer* root = nullptr;
    cGuiElement* leftArrow = nullptr;
    cGuiElement* rightArrow = nullptr;
    bool hidden = true;
    cGuiListbox* list = nullptr;
    float inputDelay = 0.0f;
    std::array<bool, kItemCount> itemEnabled{};
    // The list index last highlighted, kept across showings until a resume.
    static int32_t rememberedIndex;
};
