#pragma once
// The session browser (screen 28, interface 26): searches the sessions of the online service or of
// the local network through the session manager, lists them filtered and sorted, shows the
// highlighted one's details, refreshes it every 10 s and joins it; a quick match tries every
// suitable session once and otherwise opens the mode selector to create one. Once connected it
// switches to the lobby; failures end on the error screen.
#include "gui/core/GuiEventHandler.h"
#include "gui/elements/GuiListbox.h"
#include "online/FoundSession.h"
#include "screens/Interface.h"
#include "screens/ScrollBar.h"
#include "screens/multiplayer/QuickMatchTries.h"
#include "screens/multiplayer/SessionDetailsPanel.h"
#include "screens/multiplayer/SessionRowList.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class cGuiLayer;
class GVMultiMenu;

class GIMultiSessionBrowser : public GInterface, public cGuiListboxListener, public cGuiEventHandler {
public:
    static constexpr int32_t GIID_MULTISESSIONBROWSER = 28;
    static constexpr const char* kLayout = "FE_serverbrowser";
    static constexpr const char* kFilterLayout = "FE_serverbrowser_filters";
    static constexpr int32_t kSearching = 0;
    static constexpr int32_t kListing = 1;
    static constexpr int32_t kJoining = 2;
    static constexpr float kRefreshSeconds = 10.0f;
    static constexpr float kSearchSeconds = 2.5f;
    static constexpr float kJoinTimeout = 12.0f;
    // The arrows' scrolling speed per reference frame (GScrollBar).
    static constexpr float kArrowSpeed = 0.002f;
    static constexpr float kEdgeTolerance = 1e-4f;

    explicit GIMultiSessionBrowser(GVMultiMenu* view);
    ~GIMultiSessionBrowser() override;

    void Create() override;
    void BuildGui() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;
    void Update(float time) override;

    void SetState(int32_t newState);
    int32_t State() const { return state; }
    // A column request (0, 1, 4, 5) or 6, which first copies the session manager's found list.
    void RebuildRows(int32_t request);
    void RefreshSlotRow();
    void JoinSession(const FoundSession& session);
    void JoinHighlighted();
    void Leave();
    // Whether this frame's update leaves the session and the browser (the menus' stay flag is
    // clear).
    bool LeavesSession() const;
    void OnSearchDone();
    void TryQuickMatch();
    uint64_t GetHighlightedHostId() const;
    void FocusDetailsOrFilters(int32_t k);
    void ReturnToList();
    void ShowDetails();

    // The filters: the summary on the main page and the filter page.
    void BuildFilterSummary();
    void LayoutFilterSummary();
    void UpdateFilterSummary();
    void BuildFilterPage();
    void FillFilterPageValues();
    void BeginFilterEdit();
    void AcceptFilters();
    void StepFilterDown();
    void StepFilterUp();
    void OpenFilterPage();
    void CloseFilterPage();
    bool IsFilterPageShown() const { return filterPageShown; }

    void OnItemActivated(cGuiElement* item, cGuiListbox* list) override;
    void OnHighlightChanged(cGuiElement* item, cGuiListbox* list) override;
    void OnPress(cGuiElement* element) override;
    void OnRelease(cGuiElement* element) override;
    void OnHoverChanged(cGuiElement* element, bool hovered) override;
    void OnLayoutRefreshed() override;

    const SessionRowList& Rows() const { return rows; }
    cGuiListbox* ServerList() const { return serverList; }
    cGuiListbox* FilterList() const { return filterList; }
    const SessionDetailsPanel& Details() const { return details; }
    cGuiElement* Element(const char* name) const;
    cGuiElement* FilterRow(int32_t n) const { return summaryRows[static_cast<size_t>(n)]; }
    float RefreshCountdown() const { return refreshCountdown; }
    float JoinTimer() const { return joinTimer; }
    bool IsFilterBoxFocused() const { return filterBoxFocused; }
    bool IsDetailsBoxFocused() const { return detailsBoxFocused; }
    bool HighlightedHasContent() const { return highlightedHasContent; }
    const QuickMatchTries& Tried() const { return triedSessions; }
    int32_t HighlightedRow() const;
    const GScrollBar& ListBar() const { return listBar; }
    const GScrollBar& DetailsBar() const { return detailsBar; }
    const GScrollBar& FilterBar() const { return filterBar; }
    int32_t FirstVisibleRow() const { return firstVisible; }
    int32_t LastVisibleRow() const { return lastVisible; }

protected:
    void OnShow() override;
    void OnHide() override;

private:
    SessionRowList::sFilterContext FilterContext() const;
    SessionJoiner Joiner() const;
    void FillRow(cGuiElement* row, const FoundSession& session);
    void ColourRow(cGuiElement* row, const float colour[4]);
    void FocusList();
    void UpdateHelpLine();
    void UpdateJoining(float time);
    void SyncListToScroll();
    // Enables the rows that lie whole inside the clip and remembers the first and last of them.
    void MarkVisibleRows(float top, float bottom);
    // Scrolls the server list until that row shows whole (nothing while its bar moves).
    void ScrollRowIntoView(int32_t index);
    // The bar of the box with the focus (the server list's while it is shown), the only one that
    // hears the scroll input and drags.
    GScrollBar* FocusedBar();
    void EnableFocusedBar();
    // A press on a bar drags it, on an arrow scrolls while held.
    void PressScrollBar(GScrollBar& scroller, cGuiElement* element);
    void ShowServerList(bool shown);
    void ShowNoServer(bool shown);
    void SetBoxFrame(const char* frame, int32_t state);
    void EmptyFilterPage();
    void JoinFailed();
    const std::vector<sMultiMapRecord>& MapRecords() const;

    GVMultiMenu* view;
    cGuiLayer* root = nullptr;
    cGuiLayer* filterRoot = nullptr;
    cGuiListbox* serverList = nullptr;
    cGuiListbox* filterList = nullptr;
    cGuiElement* rowTemplate = nullptr;
    GScrollBar listBar;
    GScrollBar detailsBar;
    GScrollBar filterBar;
    SessionDetailsPanel details;
    SessionRowList rows;
    std::array<cGuiElement*, 9> summaryRows{};
    float summaryStep = 0.03f;
    float summaryHeight = 0.0f;
    int32_t state = kSearching;
    bool filterBoxFocused = false;
    bool detailsBoxFocused = false;
    bool filterPageShown = false;
    bool pageListBuilt = false;
    bool pageListEmptying = false;
    float refreshCountdown = kRefreshSeconds;
    bool refreshRequested = false;
    cGuiElement* refreshSlot = nullptr;
    bool highlightedHasContent = false;
    float searchTimer = kSearchSeconds;
    float joinTimer = 0.0f;
    bool quickMatchCancelled = false;
    std::unique_ptr<SessionConnectInfo> joiningConnectInfo;
    QuickMatchTries triedSessions;
    int32_t rememberedHighlight = -1;
    int32_t firstVisible = 0;
    int32_t lastVisible = -1;
};
