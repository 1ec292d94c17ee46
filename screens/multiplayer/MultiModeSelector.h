#pragma once
// The game-mode selector (screen 17, interface 16): the list of game modes with a picture and a
// description. Choosing a mode hosts a skirmish at once, opens the create-server page or searches
// the sessions of that mode, by what the screen was opened for. The create-server page is a popup
// on the same screen where the host sets the player count, the private slots and the rank range
// before the online session is created; after creation the lobby opens.
#include "core/AutomationScreen.h"
#include "core/String.h"
#include "gui/core/GuiEventHandler.h"
#include "gui/elements/GuiListbox.h"
#include "screens/Interface.h"
#include "screens/ScrollBar.h"

#include <array>
#include <cstdint>
#include <vector>

class cGuiLayer;
class GVMultiMenu;
struct sOnlineQosResults;

class GIMultiModeSelector : public GInterface,
                            public cGuiListboxListener,
                            public cGuiEventHandler,
                            public cAutomationScreen {
public:
    static constexpr int32_t GIID_MULTIMODESELECTOR = 17;
    static constexpr const char* kListLayout = "FE_multimode_listbox";
    static constexpr const char* kLayout = "FE_multimode";
    static constexpr const char* kCreateLayout = "FE_createserver";
    static constexpr int32_t kModeCount = 6;
    // The "any" entry, listed only when searching.
    static constexpr int32_t kAnyEntry = 5;
    // The creation's steps.
    static constexpr int32_t kCreateStart = 0;
    static constexpr int32_t kCreateWaiting = 1;
    static constexpr int32_t kCreateDone = 2;
    static constexpr int32_t kCreateIdle = 3;
    // Back is refused this long while the online session is being created.
    static constexpr float kCreateBackDelay = 5.0f;

    // One entry of the mode list: its name, help and description keys and the game mode it hands
    // on (-1 any).
    struct sMode {
        const char* nameKey;
        const char* helpKey;
        const char* descriptionKey;
        int32_t gameMode;
    };
    static const sMode& Mode(int32_t index);

    // The create page's values: players 2 to 8, private slots below the players, the rank range
    // (indexes 0 to 19, rank = index + 1).
    struct sCreateValues {
        int32_t players = 8;
        int32_t privateSlots = 0;
        int32_t minRankIndex = 0;
        int32_t maxRankIndex = 19;

        // Steps the value of a popup row (0 players, 1 private slots, 2 minimum rank, 3 maximum
        // rank) by d; the minimum rank stays at or below the player's own rank and the maximum.
        void Step(int32_t row, int32_t d, int32_t playerRank);
    };

    explicit GIMultiModeSelector(GVMultiMenu* view) : GInterface(GIID_MULTIMODESELECTOR), view(view) {}
    ~GIMultiModeSelector() override;

    void Create() override;
    void BuildGui() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;
    void Update(float time) override;

    // The front end's main menu is shown: the screen's purpose, selection and remembered list
    // position start again.
    static void ResetForMainMenu();

    void OnModeHighlighted(int32_t index);
    void OnModeChosen(int32_t index);
    void SetCreatePopupOpen(bool open);
    void RefreshCreatePopup();
    void StepCreateValue(int32_t d);
    void ConfirmCreate();
    void StartCreate();
    void Back();

    void OnItemActivated(cGuiElement* item, cGuiListbox* list) override;
    void OnHighlightChanged(cGuiElement* item, cGuiListbox* list) override;
    void OnPress(cGuiElement* element) override;
    void OnRelease(cGuiElement* element) override;
    void OnHoverChanged(cGuiElement* element, bool hovered) override;
    void OnLayoutRefreshed() override;

    // The automation works the mode list; its own step chooses the highlighted mode.
    bool IsListReady() const override;
    int32_t CurrentEntry() const override;
    void SelectEntry(int32_t entry) override;
    void ActivateEntry() override;
    void AutomationStep(int32_t event) override;

    cGuiListbox* ModeList() const { return modeList; }
    cGuiListbox* PopupList() const { return popupList; }
    bool IsPopupOpen() const { return popupOpen; }
    int32_t CreateState() const { return createState; }
    float CreateTimer() const { return createTimer; }
    const sCreateValues& Values() const { return values; }
    cGuiElement* Element(const char* name) const;
    const GScrollBar& DescriptionScrollBar() const { return descriptionBar; }

protected:
    void OnShow() override;
    void OnHide() override;

private:
    void FillModeList();
    void StartServiceProbe();
    void ReleaseServiceProbe();
    void HelpButtons(bool creating);
    void MovePopupArrows();
    void SetPopupListeners(bool popup);
    int32_t IndexOf(const cGuiElement* item) const;

    GVMultiMenu* view;
    cGuiLayer* listRoot = nullptr;
    cGuiLayer* root = nullptr;
    cGuiLayer* createRoot = nullptr;
    cGuiListbox* modeList = nullptr;
    cGuiListbox* popupList = nullptr;
    std::array<cGuiElement*, 4> popupRows{};
    GScrollBar descriptionBar;
    bool popupOpen = false;
    sCreateValues values;
    int32_t createState = kCreateIdle;
    float createTimer = 0.0f;
    sOnlineQosResults* serviceProbe = nullptr;
};
