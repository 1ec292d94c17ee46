#include "screens/frontend/Leaderboards.h"

#include "core/DebugLog.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "online/OnlineService.h"
#include "online/XenonSystemManager.h"
#include "screens/Help.h"
#include "screens/frontend/LeaderboardDefinitions.h"
#include "screens/frontend/LeaderboardHost.h"
#include "screens/views/MenuInput.h"

#include <string>

namespace {

constexpr uint32_t kSuccess = 0;
constexpr uint32_t kFail = 0x80004005u;
constexpr int32_t kLeftAction = 76;
constexpr int32_t kRightAction = 77;

constexpr const char* kModeKeys[GILeaderboards::kModeCount] = {"FE.lb_mode_top", "FE.lb_mode_friends",
                                                               "FE.lb_mode_around"};
// The order accept steps the modes in: the top, around the player, the friends.
constexpr int32_t kModeOrder[GILeaderboards::kModeCount] = {
    GILeaderboards::kModeFromRank, GILeaderboards::kModeAroundUser, GILeaderboards::kModeFriends};
constexpr const char* kColumnNames[3] = {"Rank", "Name", "Score"};
constexpr const char* kReadingKey = "FE.lb_reading";
constexpr const char* kEmptyKey = "FE.lb_empty";
constexpr const char* kFailedKey = "FE.lb_failed";
constexpr const char* kNoBoardsKey = "FE.lb_none";
constexpr const char* kPlayersKey = "FE.lb_players";

// Row colours: other players, the player's own row.
constexpr float kOther[4] = {0.75f, 0.78f, 0.82f, 1.0f};
constexpr float kOwn[4] = {1.0f, 0.85f, 0.3f, 1.0f};

std::u16string Wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text)
        out.push_back(c >= 32 && c < 127 ? static_cast<char>(c) : '?');
    return out;
}

cString RowName(int32_t row, int32_t column) {
    const std::string name = "Row" + std::to_string(row + 1) + "_" + kColumnNames[column] + "_Text";
    return cString(name.c_str());
}

} // namespace

GILeaderboards::~GILeaderboards() {
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer(kLayout) == root) gui->DeleteElement(root);
}

const cLeaderboardDefinitions& GILeaderboards::Definitions() const {
    return definitions ? *definitions : GetLeaderboardDefinitions();
}

int32_t GILeaderboards::BoardCount() const {
    return static_cast<int32_t>(Definitions().boards.size());
}

void GILeaderboards::Init() {
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui || root) return;
    root = gui->GetScreen(kLayout, true, false);
    root->SetVisible(false);
    boardText = ClassCast<cGuiText>(root->FindChild("Board_Text"));
    modeText = ClassCast<cGuiText>(root->FindChild("Mode_Text"));
    statusText = ClassCast<cGuiText>(root->FindChild("Status_Text"));
    constexpr const char* kHeaderKeys[3] = {"FE.lb_rank", "FE.lb_name", "FE.lb_score"};
    for (int32_t column = 0; column < 3; ++column) {
        const std::string name = std::string("Head_") + kColumnNames[column] + "_Text";
        if (cGuiText* head = ClassCast<cGuiText>(root->FindChild(name.c_str())))
            head->SetText(cString(kHeaderKeys[column]), true);
    }
    for (int32_t row = 0; row < kRowCount; ++row)
        for (int32_t column = 0; column < 3; ++column)
            rows[static_cast<size_t>(row)][static_cast<size_t>(column)] =
                ClassCast<cGuiText>(root->FindChild(RowName(row, column).CStr()));
}

cGuiText* GILeaderboards::RowText(int32_t row, int32_t column) const {
    if (row < 0 || row >= kRowCount || column < 0 || column >= 3) return nullptr;
    return rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void GILeaderboards::Show(bool show) {
    if (!show) {
        Leave();
        shown = false;
        if (root) root->SetVisible(false);
        return;
    }
    shown = true;
    if (root) root->SetVisible(true);
    // The press that opened the screen is not the screen's.
    skipInput = true;
    mode = kModeFromRank;
    if (board >= BoardCount()) board = 0;
    RefreshHelp();
    ReadBoard();
}

void GILeaderboards::UpdateInput() {
    if (!shown) return;
    if (skipInput) {
        skipInput = false;
        return;
    }
    const sMenuInput input = sMenuInput::Read();
    if (input.back) {
        Show(false);
        if (onBack) onBack();
        return;
    }
    if (IsMenuActionTriggered(kLeftAction)) StepBoard(-1);
    if (IsMenuActionTriggered(kRightAction)) StepBoard(1);
    if (input.accept) StepMode();
}

void GILeaderboards::StepBoard(int32_t step) {
    const int32_t count = BoardCount();
    if (count <= 1) return;
    board = ((board + step) % count + count) % count;
    ReadBoard();
}

void GILeaderboards::StepMode() {
    int32_t at = 0;
    while (at < kModeCount && kModeOrder[at] != mode)
        ++at;
    mode = kModeOrder[(at + 1) % kModeCount];
    ReadBoard();
}

void GILeaderboards::ReadBoard() {
    entries.clear();
    totalRows = 0;
    const cLeaderboardDefinitions& defined = Definitions();
    if (board < 0 || board >= BoardCount()) {
        Leave();
        RefreshTitles();
        RefreshRows();
        SetStatus(cString(kNoBoardsKey));
        return;
    }
    const uint32_t viewId = defined.boards[static_cast<size_t>(board)].viewId;
    RefreshTitles();
    RefreshRows();
    const uint32_t answer = StartRead(mode, viewId, 0, 0, 1);
    DebugPrintf("GILeaderboards: read board %u mode %d: %u", viewId, mode, answer);
    if (reading) {
        SetStatus(cString(kReadingKey));
    } else {
        // The service has no board for a view that nobody has written yet.
        SetStatus(cString(answer == kOnlineFunctionFailed ? kEmptyKey : kFailedKey));
    }
}

uint32_t GILeaderboards::StartRead(int32_t newMode, uint32_t viewId, uint32_t columns, uint32_t extra,
                                   uint32_t rankStart) {
    if (!host) return startAnswer = kFail;
    if (reading) {
        host->CancelLeaderboardRead();
        reading = false;
    }
    mode = newMode;
    // Starting the read may block on the service: the player sees the box meanwhile.
    host->DrawPleaseWaitNow();
    uint32_t answer = 0;
    switch (mode) {
    case kModeFriends:
        answer = host->ReadLeaderboard(nullptr, 0, viewId, columns, extra, true);
        break;
    case kModeAroundUser: {
        const XenonSystemManager* online = XenonSystemManager::Instance();
        answer = host->ReadLeaderboard(nullptr, online ? online->GetUserId() : 0, viewId, columns, extra, false);
        break;
    }
    default:
        answer = host->ReadLeaderboard(&rankStart, 0, viewId, columns, extra, false);
        break;
    }
    reading = answer == kPending || answer == kSuccess;
    startAnswer = answer;
    return answer;
}

void GILeaderboards::Update(float /*time*/) {
    if (!reading || !host) return;
    const uint32_t result = host->PollLeaderboardRead();
    if (result == kPending) return;
    reading = false;
    lastResult = result;
    if (result != kSuccess) {
        entries.clear();
        SetStatus(cString(kFailedKey));
    } else if (entries.empty()) {
        SetStatus(cString(kEmptyKey));
    } else {
        SetStatus(cString(kPlayersKey).Concat("|. ").Concat(cString(std::to_string(totalRows).c_str())));
    }
    DebugPrintf("GILeaderboards: %d rows of %u", static_cast<int32_t>(entries.size()), totalRows);
    for (const sEntry& entry : entries)
        DebugPrintf("GILeaderboards: row %u %s %u", entry.rank, Narrow(entry.name).c_str(), entry.rating);
    RefreshRows();
}

void GILeaderboards::Leave() {
    if (!reading) return;
    reading = false;
    if (host) host->CancelLeaderboardRead();
}

void GILeaderboards::RefreshTitles() {
    const cLeaderboardDefinitions& defined = Definitions();
    if (boardText) {
        if (board >= 0 && board < BoardCount()) {
            // The arrows say that Left and Right lead to the other boards.
            const cString& name = defined.boards[static_cast<size_t>(board)].name;
            boardText->SetText(BoardCount() > 1 ? cString(".<   |").Concat(name).Concat("|.   >") : name, true);
        } else {
            boardText->SetText(cString(kNoBoardsKey), true);
        }
    }
    if (modeText) modeText->SetText(cString(kModeKeys[mode]), true);
}

void GILeaderboards::RefreshRows() {
    const XenonSystemManager* online = XenonSystemManager::Instance();
    const uint64_t own = online ? online->GetUserId() : 0;
    for (int32_t row = 0; row < kRowCount; ++row) {
        const bool filled = row < static_cast<int32_t>(entries.size());
        const sEntry* entry = filled ? &entries[static_cast<size_t>(row)] : nullptr;
        const float* colour = entry && own != 0 && entry->playerId == own ? kOwn : kOther;
        const std::u16string cells[3] = {
            entry ? Wide(std::to_string(entry->rank)) : std::u16string(),
            entry ? std::u16string(entry->name.begin(), entry->name.end()) : std::u16string(),
            entry ? Wide(std::to_string(entry->rating)) : std::u16string(),
        };
        for (int32_t column = 0; column < 3; ++column) {
            cGuiText* text = rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
            if (!text) continue;
            text->SetWideText(cells[column]);
            text->SetColor(colour[0], colour[1], colour[2], colour[3]);
        }
    }
}

void GILeaderboards::SetStatus(const cString& key) {
    statusKey = key;
    if (statusText) statusText->SetText(key, true);
}

void GILeaderboards::RefreshHelp() {
    GIHelp* help = FindHelpLine();
    if (!help) return;
    help->SetButtons({{{GIHelp::kGlyphChange, cString("FE.lb_help_boards"), 2},
                       {GIHelp::kGlyphSelect, cString("FE.lb_help_mode"), 2},
                       {GIHelp::kGlyphBack, cString("FE.help_back"), 2},
                       {},
                       {}}});
    help->ShowText(cString());
}
