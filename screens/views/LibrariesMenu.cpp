#include "screens/views/LibrariesMenu.h"

#include "core/DebugLog.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "screens/Help.h"
#include "screens/views/MenuEntries.h"
#include "screens/views/MenuInput.h"

#include <algorithm>

namespace {

constexpr const char* kEntryKeys[GILibrariesMenu::kEntryCount] = {
    "FE.libraries_navalacademy", "FE.libraries_units",        "FE.libraries_powerups", "FE.libraries_movies",
    "FE.libraries_achievements", "FE.libraries_leaderboards", "FE.libraries_back"};
constexpr const char* kEntryNames[GILibrariesMenu::kEntryCount] = {
    "Academy_Text",      "Units_Text",        "PowerUps_Text", "Movies_Text",
    "Achievements_Text", "Leaderboards_Text", "Back_Text"};
// The libraries screen's pages, by entry: the naval academy, units and weapons, power-ups, movies,
// personal achievements.
constexpr int32_t kPages[GILibrariesMenu::kLibraryCount] = {4, 2, 1, 3, 0};

} // namespace

GILibrariesMenu::~GILibrariesMenu() {
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer(kLayout) == root) gui->DeleteElement(root);
}

int32_t GILibrariesMenu::PageOfEntry(int32_t entry) {
    return entry >= 0 && entry < kLibraryCount ? kPages[entry] : -1;
}

const char* GILibrariesMenu::EntryKey(int32_t entry) {
    return entry >= 0 && entry < kEntryCount ? kEntryKeys[entry] : "";
}

void GILibrariesMenu::Init() {
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui || root) return;
    root = gui->GetScreen(kLayout, true, false);
    root->SetVisible(false);
    highlight = root->FindChild("Highlight_Icon");
    BindMenuEntries(root, kEntryNames, kEntryKeys, kEntryCount, this, entries.data());
}

void GILibrariesMenu::Show(bool show) {
    shown = show;
    if (root) root->SetVisible(show);
    if (!show) return;
    // The press that opened the menu, or that left the libraries screen, is not the list's.
    skipInput = true;
    Refresh();
    RefreshHelp();
}

void GILibrariesMenu::Update() {
    if (!shown) return;
    if (skipInput) {
        skipInput = false;
        return;
    }
    const sMenuInput input = sMenuInput::Read();
    if (input.back) {
        if (onBack) onBack();
        return;
    }
    if (input.up) MoveSelection(-1);
    if (input.down) MoveSelection(1);
    if (input.accept) Choose();
}

void GILibrariesMenu::MoveSelection(int32_t step) {
    Highlight(std::clamp(selected + step, 0, kEntryCount - 1));
}

void GILibrariesMenu::Highlight(int32_t entry) {
    if (entry < 0 || entry >= kEntryCount) return;
    selected = entry;
    Refresh();
}

void GILibrariesMenu::Choose() {
    if (selected == kBackEntry) {
        if (onBack) onBack();
        return;
    }
    if (selected == kLeaderboardsEntry) {
        DebugPrintf("GILibrariesMenu: open the leaderboards");
        if (onLeaderboards) onLeaderboards();
        return;
    }
    DebugPrintf("GILibrariesMenu: open page %d", PageOfEntry(selected));
    if (onOpen) onOpen(PageOfEntry(selected));
}

int32_t GILibrariesMenu::EntryOf(const cGuiElement* element) const {
    for (int32_t entry = 0; entry < kEntryCount; ++entry)
        if (element && entries[static_cast<size_t>(entry)] == element) return entry;
    return -1;
}

void GILibrariesMenu::OnPress(cGuiElement* element) {
    const int32_t entry = EntryOf(element);
    if (entry < 0 || !shown) return;
    Highlight(entry);
    Choose();
}

void GILibrariesMenu::OnHoverChanged(cGuiElement* element, bool hovered) {
    const int32_t entry = EntryOf(element);
    if (entry >= 0 && hovered && shown) Highlight(entry);
}

void GILibrariesMenu::Refresh() {
    RefreshMenuEntries(entries.data(), kEntryCount, selected, nullptr, highlight);
}

void GILibrariesMenu::RefreshHelp() {
    GIHelp* help = FindHelpLine();
    if (!help) return;
    help->SetButtons({{{GIHelp::kGlyphNavigate, cString("FE.help_navigate"), 2},
                       {GIHelp::kGlyphSelect, cString("FE.help_select"), 2},
                       {GIHelp::kGlyphBack, cString("FE.help_back"), 2},
                       {},
                       {}}});
    help->ShowText(cString());
}
