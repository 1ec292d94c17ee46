#include "screens/map/PointsSheet.h"

#include "core/DebugLog.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "media/InputSetup.h"
#include "mission/ScoreRecord.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "online/XenonSystemManager.h"
#include "screens/Help.h"
#include "screens/ScreenHelpers.h"
#include "screens/ScreenTable.h"
#include "screens/SessionChecks.h"
#include "screens/map/Pause.h"
#include "screens/map/PauseMenuHost.h"
#include "screens/views/MenuInput.h"
#include "screens/views/MultiMenuView.h"
#include "world/GameWorld.h"

#include <charconv>
#include <cstring>
#include <string>

namespace {

constexpr const char* kPointsSheetLayout = "GUI_scoring";
constexpr const char* kSideKeys[GIPointsSheet::kSides] = {"ingame.score_usa", "ingame.score_jap"};
constexpr const char* kUnnamedPlayer = "FE.multi_lobby_normalai";
constexpr const char* kNewPlayer = "globals.newplayer";

void SetText(const cGuiElement* parent, const char* name, const cString& text, bool translate) {
    if (auto* element = ClassCast<cGuiText>(FindBelow(parent, name))) element->SetText(text, translate);
}

void SetNumber(const cGuiElement* parent, const char* name, int32_t value) {
    SetText(parent, name, cString(std::to_string(value).c_str()), false);
}

void SetIconState(const cGuiElement* parent, const char* name, int32_t state) {
    if (auto* icon = ClassCast<cGuiIcon>(FindBelow(parent, name)))
        icon->ApplyState(std::min(state, std::max(icon->GetStateCount() - 1, 0)));
}

uint64_t OnlineId(const PlayerRecord& player) {
    return (static_cast<uint64_t>(player.playerIdHigh) << 32) | player.playerIdLow;
}

// The row a pointer event reached: the element itself or the group it belongs to.
bool IsRowOf(const cGuiElement* element, const cGuiListbox* list) {
    return element && list && element->GetParent() == list;
}

} // namespace

GIPointsSheet::~GIPointsSheet() {
    if (cGuiManager* gui = cGuiManager::Instance()) {
        for (cGuiElement*& header : headers)
            if (header) gui->DeleteElement(std::exchange(header, nullptr));
        if (rowTemplate) gui->DeleteElement(rowTemplate);
        if (root) gui->DeleteElement(root);
    }
}

bool GIPointsSheet::ManagesOwnVisibility() const {
    return !session_checks::InSession();
}

void GIPointsSheet::Create() {
    GInterface::Create();
    if (root) return;
    BuildGui();
    if (root) root->SetVisible(false);
}

void GIPointsSheet::BuildGui() {
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    root = gui->GetScreen(cString(kPointsSheetLayout), true, false);
    headerTemplate = FindBelow(root, "Header_Group");
    if (headerTemplate) headerTemplate->SetVisible(false);
    listbox = ClassCast<cGuiListbox>(FindBelow(root, "Main_Listbox"));
    if (!listbox) return;
    listbox->SetListener(this);
    listbox->SetInputCallback([](bool& up, bool& down, bool& accept) { MenuListNavigation(0, up, down, accept); });
    // The sheet places its rows itself, under their side's header.
    listbox->SetFlags(true, false, true);
    cGuiElement* rowGroup = listbox->FindChild("Player_Group");
    if (!rowGroup) return;
    rowTemplate = rowGroup->Clone(nullptr);
    rowGroup->SetVisible(false);
    rowTemplate->SetEventHandler(this, false);
    rowTemplate->SetVisible(false);
    if (cGuiElement* connection = FindBelow(rowTemplate, "Connection_Group"))
        for (const char* ping : {"ping_1_Icon", "ping_2_Icon", "ping_3_Icon", "ping_4_Icon", "ping_5_Icon"})
            if (cGuiElement* icon = connection->FindChild(ping)) icon->SetVisible(false);
}

const char* GIPointsSheet::BotDifficultyKey(int32_t difficulty) {
    if (difficulty == 5) return "FE.hard";
    if (difficulty == 4) return "FE.normal";
    return "FE.easy";
}

void GIPointsSheet::OnShow() {
    for (auto& side : players)
        side.clear();
    totals.fill(0);
    if (!listbox) return;
    listbox->Clear();
    listbox->SetVisible(true);
    listbox->SetSelected(true);
    listbox->highlightOffset[0] = 0.0225f;
    listbox->highlightOffset[1] = 0.0f;
    listbox->highlightOffset[2] = 0.0f;
    if (!session_checks::InSession()) return;
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        PlayerRecord* player = g_World->players[static_cast<size_t>(slot)];
        if (!player || !player->used) continue;
        PointsSheetEntry entry;
        if (player->computer) {
            if (!player->present) continue;
            entry.name = cString(BotDifficultyKey(player->aiSkill));
            entry.clan = cString(" ");
        } else {
            entry.name = cString(player->name);
            entry.clan = cString(player->secondName);
        }
        const MScoreRecord* record = host ? host->ScoreRecord(slot) : nullptr;
        entry.points = record ? record->totals[MScoreRecord::kTotalAll] : 0;
        entry.slot = slot;
        entry.player = player;
        const int32_t side = player->party == 1 ? 1 : 0;
        totals[static_cast<size_t>(side)] += entry.points;
        players[static_cast<size_t>(side)].push_back(entry);
    }
    float offset = kRowStep;
    if (!players[0].empty()) {
        MakeHeader(0);
        SetHeader(0, totals[0]);
        AddRows(0, offset);
    }
    if (!players[1].empty()) {
        offset += kSideGap;
        cGuiElement* header = MakeHeader(1);
        cVector3 p = header->GetAbsolutePosition();
        p.y += offset;
        header->SetAbsolutePosition(p);
        offset += kRowStep;
        SetHeader(1, totals[1]);
        AddRows(1, offset);
    }
}

cGuiElement* GIPointsSheet::MakeHeader(int32_t side) {
    cGuiElement*& header = headers[static_cast<size_t>(side)];
    if (!header && headerTemplate) header = headerTemplate->Clone(headerTemplate->GetParent());
    if (headerTemplate) headerTemplate->SetVisible(false);
    if (header) header->SetVisible(true);
    return header;
}

void GIPointsSheet::SetHeader(int32_t side, int32_t total) {
    const cGuiElement* header = headers[static_cast<size_t>(side)];
    if (!header) return;
    SetIconState(header, "USN_Icon", side);
    SetNumber(header, "USN_point_Text", total);
    SetText(header, "USN_Text", cString(kSideKeys[side]), true);
}

void GIPointsSheet::AddRows(int32_t side, float& offset) {
    if (!rowTemplate) return;
    for (PointsSheetEntry& entry : players[static_cast<size_t>(side)]) {
        const bool bot = entry.player && entry.player->computer;
        const cString shown = (entry.name.Length() == 0) ? cString(kUnnamedPlayer) : entry.name;
        cGuiElement* row = rowTemplate->Clone(nullptr);
        row->SetName(cString(std::to_string(entry.slot).c_str()));
        listbox->InsertItem(row);
        listbox->SelectItem(row);
        row->SetVisible(true);
        cVector3 p = row->GetAbsolutePosition();
        p.y += offset;
        row->SetAbsolutePosition(p);
        offset += kRowStep;
        SetNumber(row, "Player_point_Text", entry.points);
        SetText(row, "Player_name_Text", shown,
                bot || std::strcmp(shown.CStr(), kNewPlayer) == 0 || (entry.name.Length() == 0));
        SetText(row, "Player_clan_Text", entry.clan, true);
        entry.row = row;
    }
}

void GIPointsSheet::OnHide() {
    if (listbox) listbox->Clear();
    if (GIHelp* help = FindHelpLine()) help->Hide();
    if (cGuiManager* gui = cGuiManager::Instance())
        for (cGuiElement*& header : headers)
            if (header) gui->DeleteElement(std::exchange(header, nullptr));
    for (auto& side : players)
        for (PointsSheetEntry& entry : side)
            entry.row = nullptr;
}

void GIPointsSheet::Update(float /*dt*/) {
    if (!isShown) return;
    if (IsMenuActionTriggered(kAcceptAction) || IsMenuActionTriggered(kBackAction)) {
        Close();
        return;
    }
    if (IsMenuActionTriggered(kGamerCardAction)) ShowGamerCard();
    const PlayerRecord* local = g_World ? g_World->LocalPlayerRecord() : nullptr;
    const uint64_t localId = local ? OnlineId(*local) : 0;
    std::array<int32_t, kSides> live{};
    for (int32_t side = kSides - 1; side >= 0; --side) {
        for (PointsSheetEntry& entry : players[static_cast<size_t>(side)]) {
            const MScoreRecord* record = host ? host->ScoreRecord(entry.slot) : nullptr;
            if (!record || !entry.player || !entry.row) continue;
            const int32_t points = record->totals[MScoreRecord::kTotalAll];
            SetNumber(entry.row, "Player_point_Text", points);
            live[static_cast<size_t>(side)] += points;
            const bool muted = g_World && g_World->session.talkers.GetMute(localId, OnlineId(*entry.player));
            if (cGuiElement* mic = FindBelow(entry.row, "mic_Icon"))
                mic->SetVisible(entry.player->IsTalking() && !muted);
        }
    }
    for (int32_t side = 0; side < kSides; ++side)
        if (const cGuiElement* header = headers[static_cast<size_t>(side)]) {
            SetIconState(header, "USN_Icon", side);
            SetNumber(header, "USN_point_Text", live[static_cast<size_t>(side)]);
        }
}

void GIPointsSheet::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(root);
}

void GIPointsSheet::Close() {
    shouldBeVisible = false;
    if (session_checks::InSession()) {
        if (g_MultiMenuView) g_MultiMenuView->PopRequestInterface();
    } else if (const cScreenTable* table = cScreenTable::Instance()) {
        if (GInterface* pause = table->Get(GIID_PAUSE)) pause->Show();
    }
    Hide();
    // The press that closed the sheet must not reach the menu underneath.
    if (cInputActionMap* input = cInputActionMap::Instance()) input->Update(0.0f);
}

const PlayerRecord* GIPointsSheet::HighlightedPlayer() const {
    const cGuiElement* row = listbox ? listbox->GetSelectedItem() : nullptr;
    if (!row) return nullptr;
    const std::string name = row->GetName().CStr();
    int32_t slot = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), slot);
    if (error != std::errc() || end != name.data() + name.size()) return nullptr;
    for (const auto& side : players)
        for (const PointsSheetEntry& entry : side)
            if (entry.slot == slot) return entry.player;
    return nullptr;
}

bool GIPointsSheet::CanShowGamerCard(const PlayerRecord* player) const {
    const XenonSystemManager* online = XenonSystemManager::Instance();
    return player && !player->computer && online && online->IsSignedInOnline() && !online->IsOverlayOpen();
}

void GIPointsSheet::ShowGamerCard() {
    const PlayerRecord* player = HighlightedPlayer();
    if (!CanShowGamerCard(player)) return;
    XenonSystemManager* online = XenonSystemManager::Instance();
    online->ShowGamerCard(online->GetActiveUserIndex(), OnlineId(*player));
}

void GIPointsSheet::OnHighlightChanged(cGuiElement* /*item*/, cGuiListbox* /*list*/) {
    SetHelpButtons();
}

void GIPointsSheet::SetHelpButtons() {
    GIHelp* help = FindHelpLine();
    if (!help) return;
    std::array<GIHelp::sButton, GIHelp::kButtonCount> buttons;
    for (auto& button : buttons)
        button = {0, cString(), 1};
    if (CanShowGamerCard(HighlightedPlayer())) buttons[0] = {kGlyphGamerCard, cString("globals.showgamercard"), 1};
    buttons[3] = {GIHelp::kGlyphBack, cString("globals.back"), 2};
    help->SetButtons(buttons);
}

void GIPointsSheet::OnPress(cGuiElement* element) {
    if (!element) return;
    if (auto* text = ClassCast<cGuiText>(element)) {
        text->SetAlpha(1.0f);
        const std::u16string& shown = text->GetWideText();
        const char16_t first = shown.empty() ? 0 : shown[0];
        if (first == GIHelp::kGlyphBack)
            Close();
        else if (first == kGlyphGamerCard)
            ShowGamerCard();
    } else if (element->GetKind() == kGuiGroup && IsRowOf(element, listbox)) {
        listbox->SelectItem(element);
    }
}

void GIPointsSheet::OnRelease(cGuiElement* element) {
    if (ClassCast<cGuiText>(element)) element->SetAlpha(element->IsUnderMouse() ? 0.5f : 1.0f);
}

void GIPointsSheet::OnHoverChanged(cGuiElement* element, bool /*inside*/) {
    OnRelease(element);
}
