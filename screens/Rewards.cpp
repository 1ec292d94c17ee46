#include "screens/Rewards.h"

#include "core/DebugLog.h"
#include "core/Util.h"
#include "files/FileStore.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiFrameBox.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "media/InputSetup.h"
#include "media/PlayerSettings.h"
#include "media/SoundContainer.h"
#include "media/SoundSystem.h"
#include "mission/Achievements.h"
#include "mission/SceneObjectives.h"
#include "mission/ScoreFiles.h"
#include "mission/ScoreRecord.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "net/messages/SessionMsgs.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"
#include "screens/Backgrounds.h"
#include "screens/Help.h"
#include "screens/MissionTree.h"
#include "screens/RewardsHost.h"
#include "screens/ScreenHelpers.h"
#include "screens/SessionChecks.h"
#include "screens/frontend/Achievements.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/MenuInput.h"
#include "screens/views/MultiMenuView.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "script/TextHelpers.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr const char* kCategoryNames[GIRewards::kCategories] = {"primary", "secondary", "hidden"};
constexpr int32_t kSlots = GameWorld::kSlots;

// The category's entries in the order of their keys read as whole numbers (a stable order for
// keys that read as one number).
std::vector<cScriptValue> EntriesInKeyOrder(const cScriptValue& category) {
    std::vector<std::pair<int32_t, cScriptValue>> entries;
    cScriptValue key, value;
    for (bool more = category.First(key, value); more; more = category.Next(key, value))
        entries.emplace_back(static_cast<int32_t>(key.ToFloat()), value);
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<cScriptValue> ordered;
    ordered.reserve(entries.size());
    for (auto& entry : entries)
        ordered.push_back(std::move(entry.second));
    return ordered;
}

// The player indices an entry is about.
std::vector<int32_t> RowPlayers(const cScriptValue& entry) {
    std::vector<int32_t> players;
    if (const cScriptValue index = entry.Field("PlayerIndex"); !index.IsNil()) {
        if (const int32_t player = index.ToInt(); player >= 0 && player < kSlots) players.push_back(player);
        return players;
    }
    if (const cScriptValue party = entry.Field("Party"); !party.IsNil()) {
        for (int32_t slot = 0; slot < kSlots && g_World; ++slot)
            if (const PlayerRecord* record = g_World->players[static_cast<size_t>(slot)];
                record && record->party == party.ToInt())
                players.push_back(slot);
        return players;
    }
    if (g_World && g_World->localPlayer >= 0) players.push_back(g_World->localPlayer);
    return players;
}

} // namespace

void GIRewards::BuildObjectiveResults(MSceneObjectives& table) {
    cScriptContext* context = GetGameScriptContext();
    BuildObjectiveResults(table, context ? context->Globals().Field("Mission") : cScriptValue());
}

void GIRewards::BuildObjectiveResults(MSceneObjectives& table, const cScriptValue& mission) {
    const bool host = g_World && g_World->session.Mode() == MMultiPlayer::kModeHost;
    if (g_World && g_World->session.Mode() == MMultiPlayer::kModeClient) return;
    table.Clear();
    const cScriptValue objectives = mission.IsTable() ? mission.Field("Objectives") : cScriptValue();
    for (int32_t category = 0; category < kCategories && objectives.IsTable(); ++category) {
        const cScriptValue entries = objectives.Field(kCategoryNames[category]);
        if (!entries.IsTable()) continue;
        for (const cScriptValue& entry : EntriesInKeyOrder(entries)) {
            if (!entry.IsTable()) continue;
            if (!entry.Field("HideFromRewards").IsNil() || !entry.Field("Active").ToBool()) continue;
            for (const int32_t player : RowPlayers(entry)) {
                ObjectiveResultRow row;
                row.text = cString(static_cast<char>('@' + player));
                cString entryText;
                entry.Field("Text").ToStringOr(entryText, "");
                entry.Field("ID").ToStringOr(row.id, "");
                row.text.Append(entryText);
                row.success = entry.Field("Success").ToBool();
                row.playerIndex = player;
                table.AppendRow(static_cast<ObjectiveCategory>(category), row);
            }
        }
    }
    if (!host) return;
    // A table of more rows than one message holds leaves the last message out (it refuses them).
    for (const auto& message : ClientMessages(table))
        g_World->session.SendToAll(*message);
}

std::vector<std::unique_ptr<MSceneObjectiveMsg>> GIRewards::ClientMessages(const MSceneObjectives& table) {
    std::vector<std::unique_ptr<MSceneObjectiveMsg>> messages;
    // The clients' own table is emptied first, so a second refresh does not add its rows twice.
    MSceneObjectiveMsg& clear = *messages.emplace_back(std::make_unique<MSceneObjectiveMsg>());
    clear.listNumber = 7;
    clear.value = 0;
    for (int32_t list = 0; list < MSceneObjectives::kTextLists; ++list)
        for (const cString& text : table.TextList(list)) {
            MSceneObjectiveMsg& message = *messages.emplace_back(std::make_unique<MSceneObjectiveMsg>());
            message.listNumber = list;
            std::strncpy(message.text, text.CStr(), sizeof(message.text) - 1);
        }
    // The success bits of the three categories, then their player indices.
    MSceneObjectiveMsg& values = *messages.emplace_back(std::make_unique<MSceneObjectiveMsg>());
    values.listNumber = 6;
    int32_t next = 0;
    for (int32_t i = 0; i < 2 * MSceneObjectives::kValueLists; ++i) {
        const int32_t list = i % MSceneObjectives::kValueLists;
        const bool isFlag = i < MSceneObjectives::kValueLists;
        const ObjectiveResultList& category = table.lists[list];
        const size_t count = isFlag ? category.successes.size() : category.playerIndices.size();
        values.counts[static_cast<size_t>(i)] = static_cast<int32_t>(count);
        for (size_t n = 0; n < count && next < MSceneObjectiveMsg::kTextRoom; ++n)
            values.text[next++] =
                static_cast<char>(isFlag ? (category.successes[n] ? 1 : 0) : category.playerIndices[n]);
    }
    return messages;
}

void GIRewards::StoreObjectiveResults(const MSceneObjectives& table, MScoreRecord& record) {
    const int32_t first = record.playedUnitedStates != 0 ? 0 : kCategories;
    for (int32_t category = 0; category < kCategories; ++category) {
        const auto c = static_cast<ObjectiveCategory>(category);
        for (size_t i = 0; i < table.RowCount(c); ++i) {
            const ObjectiveResultRow row = table.Row(c, i);
            if (row.playerIndex != record.playerSlot) continue;
            MScoreRecord::ObjectiveState& entry = record.objectives[first + category][row.text];
            entry.state = row.id;
            entry.count = row.success ? 1 : 0;
        }
    }
}

int32_t GIRewards::NextPage(int32_t current, int32_t step, const std::array<bool, kPageCount>& enabled) {
    if (step == 0) return current;
    for (int32_t n = 1; n < kPageCount; ++n) {
        const int32_t page = ((current + (step > 0 ? n : kPageCount - n)) % kPageCount + kPageCount) % kPageCount;
        if (enabled[static_cast<size_t>(page)]) return page;
    }
    return current;
}

GIRewards::sRankProgress GIRewards::RankProgress(int32_t rank, const std::vector<int32_t>& thresholds, int32_t points,
                                                 int32_t previous) {
    sRankProgress out;
    out.rankIndex = std::clamp(rank - 1, 0, kRanks - 1);
    // A list shorter than the ranks has no next threshold: it reads as 0, and the rank counts as
    // the top one.
    const auto threshold = [&](int32_t index) {
        return index >= 0 && index < static_cast<int32_t>(thresholds.size()) ? thresholds[static_cast<size_t>(index)]
                                                                             : 0;
    };
    out.next = rank >= kRanks ? 0 : threshold(out.rankIndex + 1);
    out.base = rank < 2 ? 0 : threshold(out.rankIndex);
    out.gain = previous == -1 ? points : points - previous;
    // Equal or falling thresholds leave no span to divide: the bar is full.
    if (out.next != 0 && out.next > out.base) {
        const float span = static_cast<float>(out.next - out.base);
        out.oldShare = previous < out.base ? 0.0f : static_cast<float>(previous - out.base) / span;
        out.newShare = static_cast<float>(points - out.base) / span;
    }
    std::string text = std::to_string(points);
    if (out.next != 0) text += " / " + std::to_string(out.next);
    out.pointsText = cString(text.c_str());
    return out;
}

int32_t GIRewards::PromotionRankIndex(int32_t rank) {
    return std::clamp(rank, 1, kRanks) - 1;
}

cString GIRewards::RankNameKey(int32_t rankIndex) {
    const int32_t n = std::clamp(rankIndex, 0, kRanks - 1) + 1;
    std::string key = "FE.playerrank_";
    if (n < 10) key += '0';
    key += std::to_string(n);
    return cString(key.c_str());
}

// --- The screen ---

std::array<bool, 6> GIRewards::pageEnabled = {true, true, true, false, true, true};
std::array<cString, 6> GIRewards::pageTitleKeys;
const std::array<const char*, 6> GIRewards::pageGroupNames = {"single_page1_Group",    "multi_page1_Group",
                                                              "objectives_page_Group", "detail_page_Group",
                                                              "multiscore_page_Group", "awards_page_Group"};

namespace {

constexpr const char* kPageTitles[GIRewards::kPageCount] = {"FE.scoring_single_page1", "FE.scoring_multi_page1",
                                                            "FE.scoring_objectives",   "FE.scoring_detailed_score",
                                                            "FE.scoring_rank",         "FE.scoring_awards"};
constexpr float kLine = 1.0f / 720.0f;
constexpr float kArrowFlash = 0.1f;
constexpr int32_t kGameModeCompetitive = 7;
// GUI element kinds the pointer events tell apart.
constexpr int32_t kKindText = 3;
constexpr int32_t kKindIcon = 6;
constexpr int32_t kKindFrameBox = 18;

template <class T> T* Find(const cGuiElement* parent, const char* name) {
    return ClassCast<T>(FindBelow(parent, name));
}

void SetText(const cGuiElement* parent, const char* name, const cString& text, bool translate) {
    if (auto* element = Find<cGuiText>(parent, name)) element->SetText(text, translate);
}

cString Number(int32_t value) {
    return cString(std::to_string(value).c_str());
}

void SetIconState(cGuiElement* element, int32_t state) {
    SetFrame(element, std::max(state, 0));
}

// The state a rank shows: rank - 1 above rank 1, else 0.
int32_t RankState(int32_t rank) {
    return rank > 1 ? std::min(rank, GIRewards::kRanks) - 1 : 0;
}

float TextHeight(const cGuiElement* element) {
    const auto* text = ClassCast<cGuiText>(element);
    return text ? text->GetTextHeight() : (element ? element->GetHeight() : 0.0f);
}

uint64_t OnlineId(const PlayerRecord& player) {
    return (static_cast<uint64_t>(player.playerIdHigh) << 32) | player.playerIdLow;
}

const PlayerRecord* LocalSlot() {
    if (!g_World || g_World->localPlayer < 0 || g_World->localPlayer >= kSlots) return nullptr;
    return g_World->players[static_cast<size_t>(g_World->localPlayer)];
}

bool OnOnlineNetwork() {
    const CSessionManager* manager = CSessionManager::Instance();
    return manager && manager->IsOnlineNetwork();
}

bool OnLocalNetwork() {
    const CSessionManager* manager = CSessionManager::Instance();
    return !manager || manager->IsLocalNetwork();
}

const char* DifficultyKey(int32_t difficulty) {
    return difficulty == 5 ? "FE.hard" : difficulty == 4 ? "FE.normal" : "FE.easy";
}

} // namespace

GIRewards::~GIRewards() {
    StopSpeech();
    speechResource.Reset();
    if (!LayoutAlive()) return;
    for (cGuiElement* clone : clonedElements)
        delete clone;
    clonedElements.clear();
    cGuiManager::Instance()->DeleteElement(static_cast<cGuiLayer*>(root));
}

bool GIRewards::LayoutAlive() {
    cGuiManager* gui = cGuiManager::Instance();
    if (root && gui && gui->FindLayer(cString(kLayout)) == root) return true;
    // The GUI went first (the process is ending): the elements went with it.
    root = nullptr;
    clonedElements.clear();
    return false;
}

void GIRewards::Create() {
    GInterface::Create();
    BuildGui();
    for (int32_t page = 0; page < kPageCount; ++page)
        pageTitleKeys[static_cast<size_t>(page)] = cString(kPageTitles[page]);
    leaveAtOnce = false;
}

void GIRewards::BuildGui() {
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui || root) return;
    root = gui->GetScreen(cString(kLayout), true, false);
    if (!root) return;
    root->SetVisible(false);
    const auto handled = [this](cGuiElement* element) {
        if (element) {
            element->SetEventHandler(this, false);
            element->SetMouseHit(true);
        }
        return element;
    };
    prevPageIcon = handled(FindBelow(root, "prev_page_Icon"));
    nextPageIcon = handled(FindBelow(root, "next_page_Icon"));
    for (int32_t page = 0; page < kPageCount; ++page)
        pageGroups[static_cast<size_t>(page)] = FindBelow(root, pageGroupNames[static_cast<size_t>(page)]);
    // The three scrolled areas bind alike: the content, the bar over its track, the two arrows.
    const auto bindScroller = [&](cGuiElement* page, const char* clipName, GScrollBar& bar, cGuiElement*& up,
                                  cGuiElement*& down, cGuiElement*& slider) {
        cGuiElement* sliderGroup = FindBelow(page, "slider_Group");
        up = handled(FindBelow(sliderGroup, "scroll_up_Icon"));
        down = handled(FindBelow(sliderGroup, "scroll_down_Icon"));
        slider = handled(FindBelow(sliderGroup, "slider_FrameBox"));
        const cGuiElement* back = FindBelow(sliderGroup, "back_Icon");
        cGuiElement* clip = FindBelow(page, clipName);
        cGuiElement* content = FindBelow(clip, "move_Group");
        bar.Reset(content);
        bar.Attach(slider, back && slider ? back->GetHeight() - slider->GetHeight() : 0.0f, up, down);
        return std::pair{clip, content};
    };
    const auto [debriefingClip, debriefingContent] =
        bindScroller(pageGroups[kPageSingle], "debriefing_Clipbox", debriefingBar, debriefingUpIcon, debriefingDownIcon,
                     debriefingSlider);
    (void)debriefingContent;
    debriefingClipHeight = debriefingClip ? debriefingClip->GetHeight() : 0.0f;
    playersList = Find<cGuiListbox>(pageGroups[kPageMulti], "players_Listbox");
    playerTemplate = FindBelow(playersList, "template_Group");
    SetShown(playerTemplate, false);
    objectiveTemplate = FindBelow(pageGroups[kPageObjectives], "obj_template_Group");
    SetShown(objectiveTemplate, false);
    constexpr const char* kFrames[kCategories] = {"primary_FrameBox", "secondary_FrameBox", "hidden_FrameBox"};
    constexpr const char* kHeaders[kCategories] = {"primary_header_Text", "secondary_header_Text",
                                                   "hidden_header_Text"};
    for (int32_t c = 0; c < kCategories; ++c) {
        objectiveFrames[static_cast<size_t>(c)] = FindBelow(pageGroups[kPageObjectives], kFrames[c]);
        objectiveHeaders[static_cast<size_t>(c)] = FindBelow(pageGroups[kPageObjectives], kHeaders[c]);
    }
    std::tie(detailClip, detailContent) =
        bindScroller(pageGroups[kPageDetail], "clipbox_Clipbox", detailBar, detailUpIcon, detailDownIcon, detailSlider);
    for (const char* name : {"header_template_Group", "key_template_Group", "value_template_Group"})
        SetShown(FindBelow(detailClip, name), false);
    SetShown(detailContent, true);
    std::tie(awardsClip, awardsContent) =
        bindScroller(pageGroups[kPageAwards], "awards_Clipbox", awardsBar, awardsUpIcon, awardsDownIcon, awardsSlider);
    SetShown(awardsContent, true);
    awardTemplate = FindBelow(awardsContent, "template_Group");
    SetShown(awardTemplate, false);
    rankIcon = Find<cGuiIcon>(pageGroups[kPageRank], "rank_Icon");
    rankPlayerGroup = FindBelow(pageGroups[kPageRank], "player_Group");
    multiscoreValueText = Find<cGuiText>(rankPlayerGroup, "multiscore_var_Text");
    playerNameValueText = Find<cGuiText>(rankPlayerGroup, "playername_var_Text");
    rankValueText = Find<cGuiText>(rankPlayerGroup, "rank_var_Text");
    rankProgressIcon = Find<cGuiIcon>(rankPlayerGroup, "rank_prog_Icon");
    rankProgressNewIcon = Find<cGuiIcon>(rankPlayerGroup, "rank_prog_new_Icon");
    rankGraphFrame = FindBelow(rankPlayerGroup, "rankgraf_FrameBox");
    popupGroup = FindBelow(root, "pop_Group");
    // The pop-up's confirm text is the confirm button's glyph; a press on it continues.
    if (auto* confirm = Find<cGuiText>(popupGroup, "A_Text")) {
        const char glyph[2] = {static_cast<char>(kGlyphContinue), 0};
        confirm->SetTextC(glyph, true);
        handled(confirm);
    }
}

void GIRewards::CollectElements(std::vector<cGuiElement*>& out) {
    if (LayoutAlive()) out.push_back(root);
}

void GIRewards::SetMission(MSceneObjectives& table) {
    table.Clear();
}

// --- Paging and the help line ---

void GIRewards::TurnPage(int32_t step) {
    std::array<bool, kPageCount> enabled{};
    for (int32_t page = 0; page < kPageCount; ++page)
        enabled[static_cast<size_t>(page)] = pageEnabled[static_cast<size_t>(page)];
    currentPage = NextPage(currentPage, step, enabled);
    ShowPage(currentPage);
}

void GIRewards::ShowPage(int32_t page) {
    if (GIBackgrounds* backgrounds = GIBackgrounds::Instance())
        backgrounds->SetTitleText(pageTitleKeys[static_cast<size_t>(std::clamp(page, 0, kPageCount - 1))]);
    for (int32_t i = 0; i < kPageCount; ++i)
        SetShown(pageGroups[static_cast<size_t>(i)], i == page);
    ShowHelpLine();
}

void GIRewards::ShowHelpLine() {
    GIHelp* help = FindHelpLine();
    if (!help) return;
    const GIHelp::sButton empty{0, cString(""), 1};
    std::array<GIHelp::sButton, GIHelp::kButtonCount> buttons{empty, empty, empty, empty, empty};
    if (!popupShown) {
        buttons[0] = {kGlyphContinue, cString("globals.continue"), 0};
        if (navigateShown) buttons[1] = {kGlyphNavigate, cString("globals.navigate"), 1};
        if (currentPage == kPageMulti && CanShowGamerCard()) {
            const XenonSystemManager* online = XenonSystemManager::Instance();
            const bool own = online && GetSelectedPlayerXuid() == online->GetUserXuid();
            if (!own) buttons[2] = {kGlyphReview, cString("globals.playerreview"), 1};
            buttons[3] = {kGlyphGamerCard, cString("globals.showgamercard"), 2};
        }
    }
    help->SetButtons(buttons);
}

void GIRewards::OnHighlightChanged(cGuiElement* /*item*/, cGuiListbox* list) {
    if (list == playersList && currentPage == kPageMulti) ShowHelpLine();
}

// --- The players of a match ---

uint64_t GIRewards::GetSelectedPlayerXuid() const {
    if (!playersList) return 0;
    const int32_t row = playersList->GetSelectedId();
    return row >= 0 && row < static_cast<int32_t>(playerRows.size()) ? playerRows[static_cast<size_t>(row)].xuid : 0;
}

bool GIRewards::CanShowGamerCard() const {
    const XenonSystemManager* online = XenonSystemManager::Instance();
    if (!online || !online->IsSignedInOnline() || OnLocalNetwork()) return false;
    if (!playersList || playersList->IsDisabled()) return false;
    const int32_t index = playersList->GetSelectedIndex();
    return index >= 0 && index < static_cast<int32_t>(gamerCardAllowed.size()) &&
           gamerCardAllowed[static_cast<size_t>(index)];
}

void GIRewards::OpenGamerCard() {
    if (!CanShowGamerCard()) return;
    XenonSystemManager* online = XenonSystemManager::Instance();
    online->ShowGamerCard(online->GetActiveUserIndex(), GetSelectedPlayerXuid());
}

void GIRewards::OpenPlayerReview() {
    XenonSystemManager* online = XenonSystemManager::Instance();
    if (!online || !OnOnlineNetwork() || !playersList || playersList->GetSelectedIndex() < 0) return;
    const uint64_t xuid = GetSelectedPlayerXuid();
    if (xuid != online->GetUserXuid()) online->ShowPlayerReview(online->GetActiveUserIndex(), xuid);
}

void GIRewards::BuildPlayerRows() {
    playerRows.clear();
    if (!g_World) return;
    for (int32_t slot = 0; slot < kSlots; ++slot) {
        const PlayerRecord* player = g_World->players[static_cast<size_t>(slot)];
        if (!player || !player->used || (player->computer && !player->present)) continue;
        RewardsPlayerRow& row = playerRows.emplace_back();
        row.xuid = OnlineId(*player);
        row.isComputer = player->computer;
        row.name = cString(player->name);
        if (player->computer && std::strlen(player->name) < 2) row.name = cString(DifficultyKey(player->aiSkill));
        row.clan = player->computer ? cString(" ") : cString(player->secondName);
        row.party = player->party;
        if (const MScoreRecord* record = host ? host->PlayerRecord(slot) : nullptr)
            row.score = record->totals[MScoreRecord::kTotalAll];
        row.rank = slot == g_World->localPlayer && host ? host->Rank() : player->rank;
    }
}

void GIRewards::SortPlayerRows(std::vector<RewardsPlayerRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [](const RewardsPlayerRow& a, const RewardsPlayerRow& b) { return a.score > b.score; });
}

// --- The pop-ups ---

int32_t GIRewards::CollectUnlockedUnits(const cString& unlockName, bool countOnly) {
    cScriptContext* context = GetGameScriptContext();
    if (!context) return 0;
    const cScriptValue classes = context->Globals().Field("VehicleClass");
    std::string wanted = unlockName.CStr();
    std::transform(wanted.begin(), wanted.end(), wanted.begin(), [](unsigned char c) { return std::toupper(c); });
    int32_t n = 0;
    cScriptValue key, value;
    for (bool more = classes.First(key, value); more; more = classes.Next(key, value)) {
        if (!value.IsTable()) continue;
        const cScriptValue unlock = value.Field("Unlock");
        const cScriptValue id = value.Field("UnlockID");
        if (!unlock.IsBool() || !unlock.ToBool() || !id.IsString()) continue;
        std::string unlockId = id.ToString();
        std::transform(unlockId.begin(), unlockId.end(), unlockId.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        if (unlockId.find(wanted) == std::string::npos) continue;
        ++n;
        const int32_t at = static_cast<int32_t>(popupQueue.size()) - n;
        if (countOnly || at < 0) continue;
        RewardsPopup& entry = popupQueue[static_cast<size_t>(at)];
        entry.unitClassId = key.ToInt();
        value.Field("Name").ToStringOr(entry.text, "");
    }
    return n;
}

void GIRewards::QueueUnlocks(const cString& name) {
    const int32_t n = CollectUnlockedUnits(name, true);
    for (int32_t i = 0; i < n; ++i)
        popupQueue.push_back(RewardsPopup{1, 0, cString()});
    CollectUnlockedUnits(name, false);
}

void GIRewards::ShowNextPopup() {
    if (popupQueue.empty()) return;
    SetShown(popupGroup, true);
    const bool controller = sPlayerSettings::Current().XboxCompatibilityMode;
    SetShown(FindBelow(popupGroup, "A_Text"), controller);
    SetText(popupGroup, "B_Text", cString(controller ? "globals.continue" : "FE_pc.init_enter"), true);
    const RewardsPopup& entry = popupQueue.front();
    auto* unitIcon = Find<cGuiIcon>(popupGroup, "unit_Icon");
    cGuiElement* rankIconElement = FindBelow(popupGroup, "rank_Icon");
    if (entry.isUnlock != 0) {
        SetText(popupGroup, "info_Text", cString("FE.scoring_unlock_text"), true);
        SetShown(rankIconElement, false);
        SetText(popupGroup, "rank_Text", entry.text, true);
        SetShown(unitIcon, true);
        if (library) library->SetUnitImage(entry.unitClassId, unitIcon);
        shownUnlocks.push_back(entry);
    } else {
        SetText(popupGroup, "info_Text", cString("FE.scoring_rank_text"), true);
        // The promotion shows the profile's rank, held to the twenty ranks there are.
        const int32_t index = PromotionRankIndex(host ? host->Rank() : 1);
        SetShown(rankIconElement, true);
        SetIconState(rankIconElement, index);
        SetText(popupGroup, "rank_Text", RankNameKey(index), true);
        SetShown(unitIcon, false);
    }
}

void GIRewards::Continue() {
    if (popupShown) {
        if (!popupQueue.empty()) popupQueue.erase(popupQueue.begin());
        if (!popupQueue.empty()) {
            ShowNextPopup();
            return;
        }
        SetShown(popupGroup, false);
        popupShown = false;
        if (playersList) playersList->SetDisabled(false);
        ShowPage(currentPage);
        return;
    }
    if (host) host->ClearDebriefingPending();
    if (g_MainMenuView && g_MainMenuView->returnToMenu) {
        g_MainMenuView->ChooseReturnPosition();
        g_MainMenuView->SelectInterface(GVMainMenu::INTF_MAINMENU);
        return;
    }
    CSessionManager* manager = CSessionManager::Instance();
    const bool online = manager && manager->IsOnlineNetwork();
    const bool ranked = manager && manager->IsRankedMatch();
    MMultiPlayer* session = g_World ? &g_World->session : nullptr;
    const int32_t previousMode = session ? session->PreviousMode() : MMultiPlayer::kModeNone;
    if (g_MultiMenuView) g_MultiMenuView->PopRequestInterface();
    if (!online || !ranked) return;
    // After a ranked match online a client goes back to searching for the next one; a host stays
    // in the menus, its online session given up.
    if (previousMode == MMultiPlayer::kModeClient) {
        if (manager->HasSession()) manager->ResetSession();
        if (manager->HasPendingOperation()) manager->CancelPendingOperation();
        if (session) session->SetMode(MMultiPlayer::kModeClient);
        if (g_MultiMenuView) {
            g_MultiMenuView->PushRequestInterface(GVMultiMenu::INTF_MULTISESSIONBROWSER);
            g_MultiMenuView->browseMode = GVMultiMenu::kBrowseAfterRankedMatch;
        }
    } else if (previousMode == MMultiPlayer::kModeHost) {
        if (g_MultiMenuView) g_MultiMenuView->stayInSession = false;
        if (manager->HasSession()) manager->ResetSession();
    }
}

// --- The voice ---

void GIRewards::PlayDebriefingSpeech(const cString& fileName) {
    cSoundContainer* sounds = cSoundContainer::Instance();
    cSoundSystem* system = cSoundSystem::Instance();
    if (!sounds || !system) return;
    speechResource = sounds->Find(fileName);
    if (!speechResource) return;
    if (speechCategory == -2) speechCategory = system->FindCategory(cString("GUITestSpeech"));
    StopSpeech();
    speechHandle = system->Play(speechResource.Get(), speechCategory, system->FindSoundType(cString("Normal")), false);
    DebugPrintf("GIRewards: debriefing voice %s", fileName.CStr());
}

void GIRewards::OnDebriefingSpeechLoaded(const cString& fileName, const cString& /*requestName*/) {
    if (g_MainMenuView && g_MainMenuView->Rewards()) g_MainMenuView->Rewards()->PlayDebriefingSpeech(fileName);
    if (cFileStore* store = GetFileStore()) store->RemoveFile(fileName);
}

void GIRewards::StopSpeech() {
    if (speechHandle) speechHandle->Stop(true);
    speechHandle.Reset();
}

// --- The per-frame update and the pointer ---

void GIRewards::Update(float /*time*/) {
    if (!isShown) return;
    if (leaveAtOnce) {
        Continue();
        return;
    }
    if (profileSaveCountdown >= 0) {
        if (profileSaveCountdown == 0 && host) host->SaveProfile(missionWon);
        --profileSaveCountdown;
    }
    const float dt = std::min(host ? host->FrameTime() : 0.0f, 0.03f);
    // The press that brought the screen up is not its confirm.
    if (std::exchange(skipInput, false)) return;
    if (IsMenuActionTriggered(kActionContinue)) {
        Continue();
        return;
    }
    if (popupShown) return;
    if (currentPage == kPageMulti && IsMenuActionTriggered(kActionGamerCard)) OpenGamerCard();
    if (currentPage == kPageMulti && IsMenuActionTriggered(kActionReview)) OpenPlayerReview();
    if (currentPage == kPageRank && rankProgressNewIcon) {
        if (rankBarTargetWidth != 0.0f) {
            float width = rankProgressNewIcon->GetWidth() + rankBarTargetWidth * dt * 0.25f;
            if (width >= rankBarTargetWidth) {
                width = rankBarTargetWidth;
                rankBarTargetWidth = 0.0f;
            }
            rankProgressNewIcon->SetSize(width, rankProgressNewIcon->GetHeight());
        }
        float alpha = rankProgressNewIcon->GetColor().w;
        if (alpha >= 1.0f || alpha <= 0.0f) rankPulseUp = !rankPulseUp;
        alpha = std::clamp(alpha + (rankPulseUp ? dt : -dt), 0.0f, 1.0f);
        rankProgressNewIcon->SetAlpha(alpha);
    }
    for (GScrollBar* bar : {&debriefingBar, &detailBar, &awardsBar})
        bar->HandleInput(dt);
    if (IsMenuActionTriggered(kActionPrevious)) {
        TurnPage(-1);
        SetFrame(prevPageIcon, 2);
        arrowFlashTime = kArrowFlash;
    } else if (IsMenuActionTriggered(kActionNext)) {
        TurnPage(1);
        SetFrame(nextPageIcon, 2);
        arrowFlashTime = kArrowFlash;
    }
    if (arrowFlashTime != 0.0f) {
        arrowFlashTime -= dt;
        if (arrowFlashTime <= 0.0f) {
            arrowFlashTime = 0.0f;
            SetFrame(prevPageIcon, 0);
            SetFrame(nextPageIcon, 0);
        }
    }
}

GScrollBar* GIRewards::ScrollerOf(const cGuiElement* element) {
    if (!element) return nullptr;
    if (element == debriefingUpIcon || element == debriefingDownIcon || element == debriefingSlider)
        return &debriefingBar;
    if (element == detailUpIcon || element == detailDownIcon || element == detailSlider) return &detailBar;
    if (element == awardsUpIcon || element == awardsDownIcon || element == awardsSlider) return &awardsBar;
    return nullptr;
}

bool GIRewards::IsUpArrow(const cGuiElement* element) const {
    return element && (element == debriefingUpIcon || element == detailUpIcon || element == awardsUpIcon);
}

bool GIRewards::IsDownArrow(const cGuiElement* element) const {
    return element && (element == debriefingDownIcon || element == detailDownIcon || element == awardsDownIcon);
}

bool GIRewards::IsSlider(const cGuiElement* element) const {
    return element && (element == debriefingSlider || element == detailSlider || element == awardsSlider);
}

void GIRewards::OnPress(cGuiElement* element) {
    if (!element) return;
    if (element->GetKind() == kKindText) {
        element->SetAlpha(1.0f);
        const cString& shown = static_cast<cGuiText*>(element)->GetTextKey();
        const auto first = static_cast<unsigned char>(shown.Length() > 0 ? shown.CStr()[0] : 0);
        if (first == kGlyphContinue)
            Continue();
        else if (first == kGlyphGamerCard && currentPage == kPageMulti)
            OpenGamerCard();
        else if (first == kGlyphReview && currentPage == kPageMulti)
            OpenPlayerReview();
        return;
    }
    if (GScrollBar* bar = ScrollerOf(element)) {
        if (IsUpArrow(element)) bar->StartScroll(1);
        if (IsDownArrow(element)) bar->StartScroll(2);
        if (IsSlider(element)) bar->BeginDrag();
    }
    if (element == nextPageIcon) TurnPage(1);
    if (element == prevPageIcon) TurnPage(-1);
    if (element->GetKind() == kKindIcon || element->GetKind() == kKindFrameBox) SetFrame(element, 2);
}

void GIRewards::OnRelease(cGuiElement* element) {
    if (!element) return;
    const bool over = element->IsHovered();
    if (element->GetKind() == kKindText) {
        element->SetAlpha(over ? 0.5f : 1.0f);
        return;
    }
    if (GScrollBar* bar = ScrollerOf(element)) {
        if (IsUpArrow(element) || IsDownArrow(element)) bar->StartScroll(0);
        if (IsSlider(element)) bar->EndDrag();
    }
    if (element->GetKind() == kKindIcon || element->GetKind() == kKindFrameBox) SetFrame(element, over ? 1 : 0);
}

void GIRewards::OnHoverChanged(cGuiElement* element, bool on) {
    if (!element) return;
    if (element->GetKind() == kKindText) {
        element->SetAlpha(on ? 0.5f : 1.0f);
        return;
    }
    if (const GScrollBar* bar = ScrollerOf(element); bar && IsSlider(element) && bar->IsDragging()) return;
    if (element->GetKind() == kKindIcon || element->GetKind() == kKindFrameBox) SetFrame(element, on ? 1 : 0);
}

void GIRewards::OnLayoutRefreshed() {
    for (GScrollBar* bar : {&debriefingBar, &detailBar, &awardsBar})
        bar->RefreshPositions();
}

void GIRewards::OnHide() {
    if (host) {
        host->ClearDebriefingPending();
        host->ClearMissionScores();
    }
    StopSpeech();
    speechResource.Reset();
    if (!LayoutAlive()) return;
    for (cGuiElement* group : pageGroups)
        SetShown(group, false);
    // The clones of a showing (objective rows and award blocks) go with it.
    for (cGuiElement* clone : clonedElements)
        delete clone;
    clonedElements.clear();
}

// --- Filling the pages at each showing ---

void GIRewards::OnShow() {
    // A held-back end-of-match step of an online match runs before its results are shown.
    if (CSessionManager* manager = CSessionManager::Instance(); manager && manager->IsOnlineNetwork())
        manager->FlushPending();
    arrowFlashTime = 0.0f;
    popupShown = false;
    SetShown(popupGroup, false);
    popupQueue.clear();
    shownUnlocks.clear();
    MScoreRecord fallback;
    MScoreRecord& record = host && host->ActiveRecord() ? *host->ActiveRecord() : fallback;
    noPlayTime = record.playTime == 0.0f;
    const cString current = host ? host->CurrentMissionName() : cString();
    MScoreFiles* scores = host ? host->ScoreFiles() : nullptr;
    MScoreRecord emptyBest;
    MScoreRecord& best = scores ? scores->missionScores[current].sum : emptyBest;
    GIMissionTree* tree = GIMissionTree::Instance();
    const sMissionRecord* mission = tree ? tree->GetCurrentMission(current, host ? host->CurrentScenePath() : cString()) : nullptr;
    // Read from before the play's result was stored: the best record holds this play's result.
    const bool wonBefore = host && host->MissionWonBefore();
    missionName = current;
    profileMissionName = current;
    missionWon = record.missionCompleted != 0;
    unlocksPending = campaignAdvanced = missionAdvanced = groupCompleted = navigateShown = false;
    if (leaveAtOnce) {
        if (GIBackgrounds* backgrounds = GIBackgrounds::Instance()) backgrounds->Select(0, 0, 0, cString());
        return;
    }
    const bool multiplayerMap = host && host->IsMultiplayerMap();
    if (!noPlayTime && host) {
        const int32_t before = host->GetCounter(cString("RANK"));
        host->ApplyMissionAwards();
        if (host->GetCounter(cString("RANK")) != before) popupQueue.push_back(RewardsPopup{});
        if (!multiplayerMap) {
            const std::vector<cString> pending = host->PendingUnlocks();
            unlocksPending = !pending.empty();
            for (const cString& name : pending)
                QueueUnlocks(name);
            if (unlocksPending) host->CommitPendingUnlocks();
            missionAdvanced = tree && scores && tree->AdvanceMission(missionName, *scores);
            if (tree && tree->CurrentMission()) host->SetProfileMissionName(tree->CurrentMission()->name);
            if (missionAdvanced) profileMissionName = host->ProfileMissionName();
            if (missionWon) {
                campaignAdvanced = missionAdvanced && !wonBefore;
                if (!wonBefore && tree && scores) groupCompleted = tree->IsGroupCompleted(missionName, *scores);
            }
        }
        for (const auto& [code, count] : record.awards)
            if (StringMatchesAt(code, cString("RANK_SR"), 0)) QueueUnlocks(code);
    }
    popupShown = !popupQueue.empty();
    SetIconState(FindBelow(root, "backgrnd_Icon"), missionWon ? 0 : 1);
    SetIconState(FindBelow(popupGroup, "back_Icon"), missionWon ? 0 : 1);
    if (session_checks::InSession() || multiplayerMap) {
        currentPage = kPageMulti;
        pageEnabled[kPageSingle] = false;
        pageEnabled[kPageMulti] = true;
    } else {
        currentPage = missionWon ? kPageSingle : kPageObjectives;
        pageEnabled[kPageSingle] = missionWon;
        pageEnabled[kPageMulti] = false;
    }
    if (currentPage == kPageSingle) FillSinglePage(record, mission);
    if (currentPage == kPageMulti) FillMultiPage(record);
    pageTitleKeys[kPageObjectives] = cString(kPageTitles[kPageObjectives]);
    // Opened from the main menu before any play there is nothing that failed.
    if (!session_checks::InSession() && !multiplayerMap && !missionWon && !noPlayTime)
        pageTitleKeys[kPageObjectives] = cString("FE.scoring_missionfailed");
    FillObjectivesPage(record, best, mission);
    // A lost single play says above its objectives why it was lost.
    const bool showReason = !session_checks::InSession() && !multiplayerMap && !missionWon &&
                            record.conditionMessage.Length() != 0;
    SetText(pageGroups[kPageObjectives], "reason_Text", showReason ? record.conditionMessage : cString(), true);
    SetShown(FindBelow(pageGroups[kPageObjectives], "reason_Text"), showReason);
    pageEnabled[kPageDetail] = false;
    FillRankPage();
    FillAwardsPage(record);
    if (popupShown) {
        if (playersList) playersList->SetDisabled(true);
        ShowNextPopup();
    }
    navigateShown = std::count(pageEnabled.begin(), pageEnabled.end(), true) > 1;
    if (GIBackgrounds* backgrounds = GIBackgrounds::Instance()) backgrounds->Select(0, 0, 0, cString());
    TurnPage(0);
    if (GIHelp* help = FindHelpLine()) help->ShowText(cString());
    profileSaveCountdown = noPlayTime ? -1 : 3;
    skipInput = true;
    DebugPrintf("GIRewards: page %d, %d pop-ups, won %d", currentPage, static_cast<int32_t>(popupQueue.size()),
                missionWon ? 1 : 0);
}

void GIRewards::FillSinglePage(MScoreRecord& record, const sMissionRecord* mission) {
    cGuiElement* page = pageGroups[kPageSingle];
    cGuiElement* content = FindBelow(FindBelow(page, "debriefing_Clipbox"), "move_Group");
    auto* debriefing = Find<cGuiText>(content, "congrat1_Text");
    if (debriefing) debriefing->SetText(mission ? mission->debriefingText : cString(), true);
    debriefingBar.SetExtent(TextHeight(debriefing) - debriefingClipHeight);
    SetIconState(FindBelow(page, "rank_Icon"), RankState(host ? host->Rank() : 0));
    cGuiElement* info = FindBelow(page, "info_Group");
    SetText(info, "time_value_Text", FormatTimeText(RoundToNearest(record.playTime)), true);
    SetText(info, "score_value_Text", Number(record.totals[MScoreRecord::kTotalAll]), true);
    cGuiElement* medal = FindBelow(page, "medal_Icon");
    SetShown(medal, missionWon);
    if (missionWon) SetIconState(medal, record.ranking >= 2 ? record.ranking - 1 : 0);
    cFileStore* store = GetFileStore();
    if (!speechResource && store && mission && mission->debriefingVoice.Length() != 0) {
        const cString folder = host ? host->VoiceFolder() : cString("english");
        const cString file = cString("sound/messages/")
                                 .Concat(folder)
                                 .Concat(cString("/streamed_dialogs/"))
                                 .Concat(mission->debriefingVoice);
        if (!store->RequestFile(file, &GIRewards::OnDebriefingSpeechLoaded))
            DebugPrintf("GIRewards: the debriefing voice %s cannot be read", file.CStr());
    }
}

void GIRewards::FillMultiPage(MScoreRecord& record) {
    cGuiElement* page = pageGroups[kPageMulti];
    SetText(page, "time_value_Text", FormatTimeText(RoundToNearest(record.playTime)), true);
    gamerCardAllowed.fill(false);
    if (playersList) {
        playersList->Clear();
        playersList->SetListener(nullptr);
    }
    BuildPlayerRows();
    SortPlayerRows(playerRows);
    int32_t highlighted = -1;
    const PlayerRecord* local = LocalSlot();
    const auto line = [&](size_t i, int32_t position, int32_t flag, int32_t rankNumber) {
        AddPlayerLine(i, position, flag, rankNumber);
        const RewardsPlayerRow& row = playerRows[i];
        if (local && row.xuid == OnlineId(*local) && row.name.EqualsNoCaseStr(cString(local->name)))
            highlighted = static_cast<int32_t>(i);
    };
    cGuiElement* end = FindBelow(page, "END_Text");
    cGuiElement* allied = FindBelow(page, "USA_Text");
    cGuiElement* japanese = FindBelow(page, "JAP_Text");
    SetText(page, "END_Text", record.conditionMessage, true);
    SetShown(end, true);
    if (host && host->GameMode() == kGameModeCompetitive) {
        pageTitleKeys[kPageMulti] = cString(missionWon ? "FE.rewards_missioncompleted" : "FE.rewards_missionfailed");
        SetShown(allied, false);
        SetShown(japanese, false);
        for (size_t i = 0; i < playerRows.size(); ++i)
            line(i, static_cast<int32_t>(i), playerRows[i].party != 0 ? 1 : 0, static_cast<int32_t>(i) + 1);
    } else {
        const int32_t localParty = local ? local->party : 0;
        const bool usnWins = (missionWon && localParty == 0) || (!missionWon && localParty == 1);
        pageTitleKeys[kPageMulti] = cString(usnWins ? "FE.scoring_USN_wins" : "FE.scoring_IJN_wins");
        SetText(page, "USA_Text", record.victoryMessage, true);
        SetShown(allied, true);
        int32_t position = 0;
        for (size_t i = 0; i < playerRows.size(); ++i)
            if (playerRows[i].party == 0) {
                line(i, position, 0, position + 1);
                ++position;
            }
        SetText(page, "JAP_Text", record.secondVictoryMessage, true);
        SetShown(japanese, true);
        // The Japanese block starts six lines below the first, however many Allied players there are.
        if (allied && japanese && playerTemplate) {
            cVector3 at = allied->GetAbsolutePosition();
            at.y += 6.0f * (playerTemplate->GetHeight() + 6.0f * kLine);
            japanese->SetAbsolutePosition(at);
        }
        position = 6;
        for (size_t i = 0; i < playerRows.size(); ++i)
            if (playerRows[i].party == 1) {
                line(i, position, 1, position - 5);
                ++position;
            }
    }
    // What both machines of a match show, for the runs that compare them.
    DebugPrintf("GIRewards: match result %s, %s", pageTitleKeys[kPageMulti].CStr(), record.conditionMessage.CStr());
    if (!playersList) return;
    playersList->SetListener(this);
    // The local player's line is chosen by its row: in the two side blocks a row's line position is
    // not its place in the sorted rows.
    if (highlighted >= 0)
        playersList->SelectId(highlighted);
    else
        playersList->SelectIndex(0);
    playersList->SetDisabled(false);
    playersList->highlightOffset[0] = -39.0f * kLine;
    playersList->highlightOffset[1] = 5.5f * kLine;
    playersList->highlightOffset[2] = 0.0f;
    playersList->SetItemWidth(0.575f, false);
}

void GIRewards::AddPlayerLine(size_t index, int32_t position, int32_t flagState, int32_t rankNumber) {
    if (!playerTemplate || !playersList) return;
    const RewardsPlayerRow& row = playerRows[index];
    cGuiElement* clone = playerTemplate->Clone(playerTemplate->GetParent());
    clone->SetVisible(true);
    const int32_t listPosition = static_cast<int32_t>(playersList->GetItemList().size());
    playersList->InsertItemWithId(clone, static_cast<int32_t>(index));
    if (listPosition < static_cast<int32_t>(gamerCardAllowed.size()))
        gamerCardAllowed[static_cast<size_t>(listPosition)] = !row.isComputer;
    SetText(clone, "rank_Text", Number(rankNumber), false);
    SetText(clone, "name_Text", row.name, row.isComputer || row.name.EqualsNoCaseStr(cString("globals.newplayer")));
    SetText(clone, "clan_Text", row.clan, true);
    SetText(clone, "score_Text", Number(row.score), false);
    SetIconState(FindBelow(clone, "flag_Icon"), flagState);
    cGuiElement* rank = FindBelow(clone, "rank_Icon");
    SetIconState(rank, RankState(row.rank));
    SetShown(rank, !row.isComputer);
    cVector3 at = playerTemplate->GetAbsolutePosition();
    at.y += static_cast<float>(position) * (playerTemplate->GetHeight() + 6.0f * kLine);
    clone->SetAbsolutePosition(at);
}

float GIRewards::ObjectiveSpacing(int32_t rows, int32_t blocks, float gap) {
    return (470.0f * kLine - static_cast<float>(rows) * 20.0f * kLine - (gap + 20.0f * kLine) * blocks) /
           static_cast<float>(blocks + 1);
}

void GIRewards::FillObjectivesPage(MScoreRecord& record, MScoreRecord& best, const sMissionRecord* mission) {
    bool allied = true;
    if (session_checks::InSession())
        allied = record.playedUnitedStates != 0;
    else if (mission && GIMissionTree::HasNoAlliedSide(*mission))
        allied = false;
    const int32_t first = allied ? 0 : kCategories;
    std::array<const MScoreRecord::ObjectiveMap*, kCategories> maps{};
    int32_t blocks = 0, rows = 0;
    for (int32_t c = 0; c < kCategories; ++c) {
        maps[static_cast<size_t>(c)] = &record.objectives[first + c];
        if (!maps[static_cast<size_t>(c)]->empty()) ++blocks;
        rows += static_cast<int32_t>(maps[static_cast<size_t>(c)]->size());
    }
    pageEnabled[kPageObjectives] = blocks > 0;
    const cGuiElement* primaryFrame = objectiveFrames[0];
    const cGuiElement* primaryHeader = objectiveHeaders[0];
    const float gap = primaryFrame && primaryHeader
                          ? primaryFrame->GetAbsolutePosition().y - primaryHeader->GetAbsolutePosition().y
                          : 0.0f;
    const float spacing = ObjectiveSpacing(rows, blocks, gap);
    const float rowX = objectiveTemplate ? objectiveTemplate->GetAbsolutePosition().x : 0.0f;
    float y = spacing + 125.0f * kLine;
    const MScoreRecord::ObjectiveMap& revealedMap = best.objectives[first + 2];
    const MScoreRecord::TextCounts& points = record.scoreMaps[MScoreRecord::kMission];
    for (int32_t c = 0; c < kCategories; ++c) {
        const MScoreRecord::ObjectiveMap& map = *maps[static_cast<size_t>(c)];
        cGuiElement* frame = objectiveFrames[static_cast<size_t>(c)];
        cGuiElement* header = objectiveHeaders[static_cast<size_t>(c)];
        if (map.empty()) {
            SetShown(frame, false);
            SetShown(header, false);
            continue;
        }
        SetShown(frame, true);
        SetShown(header, true);
        if (header) header->SetAbsolutePosition(cVector3{header->GetAbsolutePosition().x, y, -1.0f});
        y += gap;
        if (frame) {
            frame->SetAbsolutePosition(cVector3{frame->GetAbsolutePosition().x, y, 0.0f});
            frame->SetSize(frame->GetWidth(), static_cast<float>(map.size() + 1) * 20.0f * kLine);
        }
        y += 10.0f * kLine;
        int32_t n = 1;
        for (const auto& [key, state] : map) {
            if (!objectiveTemplate) break;
            cGuiElement* row = objectiveTemplate->Clone(objectiveTemplate->GetParent());
            const cString text = key.Mid(1, std::max(key.Length() - 1, 0));
            SetText(row, "number_Text", Number(n).Concat(cString(".")), true);
            if (c == 2) {
                const auto found = revealedMap.find(key);
                const bool revealed = found != revealedMap.end() && found->second.count != 0;
                SetText(row, "primary_Text", revealed ? text : cString("globals.obj_hid"), true);
            } else if (auto* label = Find<cGuiText>(row, "primary_Text")) {
                if (c == 0)
                    label->SetTextWithWidth(text, -1.0f, true);
                else
                    label->SetText(text, true);
            }
            const bool success = state.count != 0;
            if (auto* result = Find<cGuiText>(row, "primary_value_Text")) {
                result->SetTextC(success ? "^FE.rewards_completed" : "^FE.rewards_failed", true);
                if (!success) result->SetColor(0.7f, 0.1f, 0.1f, 1.0f);
            }
            const auto earned = points.find(state.state);
            SetText(row, "primary_point_value_Text", earned != points.end() ? Number(earned->second) : cString("0"),
                    false);
            row->SetVisible(true);
            clonedElements.push_back(row);
            row->SetAbsolutePosition(cVector3{rowX, y, -1.0f});
            y += 20.0f * kLine;
            ++n;
        }
        y += spacing + 10.0f * kLine;
    }
}

void GIRewards::FillRankPage() {
    pageEnabled[kPageRank] = false;
    if (!session_checks::InSession() || !host || !host->IsRankedMatch()) return;
    pageEnabled[kPageRank] = true;
    std::vector<int32_t> thresholds;
    if (MAchievements* achievements = GetAchievements())
        for (auto it = achievements->Begin(); it != achievements->End(); ++it)
            if (it->first.EqualsNoCaseStr(cString("RANK"))) thresholds = it->second.Params;
    const int32_t points = host->MultiplayerPoints();
    const sRankProgress progress = RankProgress(host->Rank(), thresholds, points, host->LastShownMultiplayerPoints());
    if (rankValueText) rankValueText->SetTextC(RankNameKey(progress.rankIndex).CStr(), true);
    SetIconState(rankIcon, progress.rankIndex);
    if (playerNameValueText) playerNameValueText->SetText(Number(progress.gain), false);
    host->SetLastShownMultiplayerPoints(points);
    if (multiscoreValueText) multiscoreValueText->SetText(progress.pointsText, false);
    if (!rankProgressIcon || !rankProgressNewIcon || !rankGraphFrame) return;
    const float height = rankProgressIcon->GetHeight();
    const float width = rankGraphFrame->GetWidth() - 4.5f * kLine;
    rankPulseUp = false;
    rankBarTargetWidth = std::clamp(progress.newShare, 0.0f, 1.0f) * width;
    const float start = std::clamp(progress.oldShare, 0.0f, 1.0f) * width;
    rankProgressIcon->SetSize(start, height);
    rankProgressNewIcon->SetSize(start, height);
}

void GIRewards::AddAwardBlock(float x, float& y, float z, cGuiElement*& block) {
    block = awardTemplate->Clone(awardsContent);
    // Listed with the showing's other clones, so that the next showing starts from none.
    clonedElements.push_back(block);
    block->SetVisible(true);
    block->SetPosition(x, y, z);
}

void GIRewards::FillAwardsPage(MScoreRecord& record) {
    pageEnabled[kPageAwards] = false;
    if (!session_checks::InSession() && !missionWon) return;
    const std::vector<sUnlockNotice> notices = host ? host->UnlockNotices() : std::vector<sUnlockNotice>();
    const int32_t badgePoints = record.totals[MScoreRecord::kTotalBadge];
    pageEnabled[kPageAwards] = !notices.empty() || !shownUnlocks.empty() || badgePoints > 0;
    if (!awardTemplate || !awardsContent) return;
    const cVector3 origin = awardTemplate->GetPosition();
    float y = origin.y;
    // One block: its texts, the detail below the title's laid-out text, its height from the taller
    // of the icon and the texts.
    const auto block = [&](const cString& title, const cString& detail, bool detailAsText,
                           const std::function<void(cGuiIcon*)>& picture) {
        cGuiElement* clone = nullptr;
        AddAwardBlock(origin.x, y, origin.z, clone);
        auto* icon = Find<cGuiIcon>(clone, "award_Icon");
        if (picture) picture(icon);
        auto* titleText = Find<cGuiText>(clone, "award_title_Text");
        auto* detailText = Find<cGuiText>(clone, "award_detail_Text");
        if (titleText) titleText->SetText(title, true);
        if (detailText) {
            if (detailAsText)
                detailText->SetTextC(detail.CStr(), true);
            else
                detailText->SetText(detail, true);
        }
        if (titleText && detailText)
            detailText->SetPosY(titleText->GetPosition().y + titleText->GetTextHeight() + 5.0f * kLine);
        const float texts = titleText && detailText
                                ? detailText->GetPosition().y + detailText->GetTextHeight() - titleText->GetPosition().y
                                : 0.0f;
        const float height = std::max(icon ? icon->GetHeight() : 0.0f, texts) + 10.0f * kLine;
        clone->SetSize(clone->GetWidth(), height);
        y += height + 5.0f * kLine;
    };
    for (const RewardsPopup& unlock : shownUnlocks)
        block(cString("FE.scoring_unlockedunit|.: |").Concat(unlock.text), cString("FE.scoring_unlock_text"), true,
              [&](cGuiIcon* icon) {
                  if (library) library->SetUnitImage(unlock.unitClassId, icon);
              });
    if (!notices.empty()) {
        for (const sUnlockNotice& notice : notices)
            block(notice.titleKey, notice.detailKey, false, [&](cGuiIcon* icon) {
                if (!library) return;
                if (notice.unitClassId != 0)
                    library->SetUnitImage(notice.unitClassId, icon);
                else
                    library->SetPowerUpImage(notice.powerUpName, icon);
            });
        host->ClearUnlockNotices();
    }
    if (badgePoints > 0) {
        MAchievements* achievements = GetAchievements();
        for (const auto& [code, count] : record.awards) {
            if (!IsBadgeCode(code)) continue;
            const cString name = achievements ? achievements->GetName(code) : cString();
            cString description;
            cString texture = achievements ? achievements->GetTexture(code) : cString();
            if (achievements)
                for (auto it = achievements->Begin(); it != achievements->End(); ++it)
                    if (it->first.EqualsNoCaseStr(code)) description = it->second.Description;
            block(name, description, false, [&](cGuiIcon* icon) {
                if (!icon) return;
                if (texture.Length() == 0) {
                    icon->SetVisible(false);
                    return;
                }
                const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
                icon->SetStateTextureName(0, texture, uv);
                icon->SetVisible(true);
            });
        }
    }
    awardsBar.SetExtent(y - (awardsClip ? awardsClip->GetHeight() : 0.0f) + 5.0f * kLine);
}
