#pragma once
// The libraries menu of the main menu (its start page 11): a list of the libraries one under the
// other, in the main menu's style ("Naval academy", "Units and weapons", "Power-ups", "Movies",
// "Personal achievements", "Leaderboards", then "Back"), worked like the main menu's list: up and
// down (without wrapping), accept or a click chooses, hovering highlights, back returns to the main
// menu's list. Choosing a library opens the libraries screen on its page, "Leaderboards" the
// leaderboards screen; leaving either comes back here.
#include "core/String.h"
#include "gui/core/GuiEventHandler.h"

#include <array>
#include <cstdint>
#include <functional>

class cGuiElement;
class cGuiLayer;
class cGuiText;

class GILibrariesMenu : public cGuiEventHandler {
public:
    static constexpr const char* kLayout = "_LibrariesMenu";
    // The libraries' entries, the leaderboards, then the entry that goes back.
    static constexpr int32_t kLibraryCount = 5;
    static constexpr int32_t kLeaderboardsEntry = kLibraryCount;
    static constexpr int32_t kBackEntry = kLibraryCount + 1;
    static constexpr int32_t kEntryCount = kLibraryCount + 2;

    GILibrariesMenu() = default;
    // Takes the layout down.
    ~GILibrariesMenu() override;
    GILibrariesMenu(const GILibrariesMenu&) = delete;
    GILibrariesMenu& operator=(const GILibrariesMenu&) = delete;

    // Loads the layout (hidden) once the GUI exists.
    void Init();
    // Shows the list with its help line, or hides it; the frame that shows it takes no input.
    void Show(bool shown);
    bool IsShown() const { return shown; }
    // The list's input of a frame.
    void Update();

    // The libraries screen's page that an entry opens (entries 0 to 4: pages 4, 2, 1, 3, 0); -1 for
    // any other entry.
    static int32_t PageOfEntry(int32_t entry);
    static const char* EntryKey(int32_t entry);
    int32_t Selected() const { return selected; }
    void MoveSelection(int32_t step);
    void Highlight(int32_t entry);
    // Opens the highlighted library or the leaderboards, or goes back from the back entry.
    void Choose();

    // Who opens a page and who takes the way back (the main menu view).
    void SetOpenHandler(std::function<void(int32_t page)> handler) { onOpen = std::move(handler); }
    void SetBackHandler(std::function<void()> handler) { onBack = std::move(handler); }
    void SetLeaderboardsHandler(std::function<void()> handler) { onLeaderboards = std::move(handler); }

    void OnPress(cGuiElement* element) override;
    void OnHoverChanged(cGuiElement* element, bool hovered) override;

    cGuiLayer* Root() const { return root; }
    cGuiText* EntryText(int32_t entry) const { return entries[static_cast<size_t>(entry)]; }

private:
    void Refresh();
    void RefreshHelp();
    int32_t EntryOf(const cGuiElement* element) const;

    bool shown = false;
    bool skipInput = false;
    int32_t selected = 0;
    std::function<void(int32_t)> onOpen;
    std::function<void()> onBack;
    std::function<void()> onLeaderboards;
    cGuiLayer* root = nullptr;
    cGuiElement* highlight = nullptr;
    std::array<cGuiText*, kEntryCount> entries{};
};
