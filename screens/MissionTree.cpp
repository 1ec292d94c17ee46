#include "screens/MissionTree.h"

#include "core/Automation.h"
#include "core/DebugLog.h"
#include "files/FileSystem.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiHighlight.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "mission/ScoreFiles.h"
#include "screens/Help.h"
#include "screens/views/MenuInput.h"
#include "script/ScriptContext.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptValue.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr const char* kTreeLayout = "_MissionTree";
constexpr const char* kHeaderKey = "FE.campaign_header";
constexpr const char* kMissingKey = "FE.mission_scene_missing";
// Names and paths longer than this are no names of ours.
constexpr int32_t kMaxText = 255;
// Row colours: normal, highlighted, greyed (a missing scene).
constexpr float kNormal[4] = {0.75f, 0.78f, 0.82f, 1.0f};
constexpr float kHighlighted[4] = {1.0f, 0.85f, 0.3f, 1.0f};
constexpr float kGreyed[4] = {0.38f, 0.4f, 0.44f, 1.0f};

bool EndsWithScene(const std::string& path) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".scn") == 0;
}

// A text field of a record, empty when it is missing, not a string or too long.
cString TextField(const cScriptValue& table, const char* name) {
    const cScriptValue value = table.Field(name);
    if (!value.IsString()) return {};
    const char* text = value.ToString();
    if (!text || std::strlen(text) > static_cast<size_t>(kMaxText)) return {};
    return cString(text);
}

// At most this many objectives of a side, numbers of a date and tutorials of a mission are read.
constexpr int32_t kMaxObjectives = 32;

std::vector<cString> TextList(const cScriptValue& table, const char* name) {
    std::vector<cString> texts;
    const cScriptValue list = table.Field(name);
    for (int32_t i = 1; list.IsTable() && i <= kMaxObjectives; ++i) {
        const cScriptValue value = list.Index(i);
        if (!value.IsString()) break;
        const char* text = value.ToString();
        if (text && std::strlen(text) <= static_cast<size_t>(kMaxText)) texts.emplace_back(text);
    }
    return texts;
}

// The lists of a side that the order of battle reads.
constexpr const char* kOrderOfBattleLists[] = {
    "allunitsid",       "allunitsnum",        "changeables",       "allunitslockid",          "allunitslocknum",
    "allunitslockhint", "multiunitsidIC1v1",  "multiunitsidIC2v2", "multiunitsidIC3v3",       "multiunitsidIC4v4",
    "multiunitsidDuel", "multiunitsidEscort", "multiunitsidSiege", "multiunitsidCompetitive",
};
// At most this many texts of an order-of-battle list are read (unlock pairs count twice).
constexpr int32_t kMaxListTexts = 128;

// Texts and numbers of a list up to its first nil, each at its position (anything else reads as
// the empty text, so the parallel lists stay in line).
std::vector<cString> PositionalTexts(const cScriptValue& list) {
    std::vector<cString> texts;
    for (int32_t i = 1; list.IsTable() && i <= kMaxListTexts; ++i) {
        const cScriptValue value = list.Index(i);
        if (value.IsNil() || value.IsInvalid()) break;
        const char* text = value.IsString() || value.IsNumber() ? value.ToString() : nullptr;
        texts.emplace_back(text && std::strlen(text) <= static_cast<size_t>(kMaxText) ? text : "");
    }
    return texts;
}

// The date, the tutorials and the two sides' tables of a mission record.
void ReadSides(const cScriptValue& item, sMissionRecord& record) {
    const cScriptValue date = item.Field("date");
    for (int32_t i = 0; date.IsTable() && i < 3; ++i)
        record.date[static_cast<size_t>(i)] = date.Index(i + 1).ToIntOr(0);
    // Tutorial indices up to the first nil; what is no whole number is left out.
    const cScriptValue tutorials = item.Field("tutorials");
    for (int32_t i = 1; tutorials.IsTable() && i <= kMaxObjectives; ++i) {
        const cScriptValue value = tutorials.Index(i);
        if (value.IsNil() || value.IsInvalid()) break;
        int32_t index = 0;
        if (value.IsNumber() && value.GetWholeNumber(index)) record.tutorials.push_back(index);
    }
    constexpr const char* kSideTables[2] = {"allied", "japanese"};
    for (int32_t side = 0; side < 2; ++side) {
        const cScriptValue table = item.Field(kSideTables[side]);
        if (!table.IsTable()) continue;
        sMissionRecord::sSide& read = record.sides[static_cast<size_t>(side)];
        read.present = true;
        read.briefingLayout = TextField(table, "briefingGuiLayer");
        read.primaryObjectives = TextList(table, "primaryObjectives");
        read.secondaryObjectives = TextList(table, "secondaryObjectives");
        for (const char* list : kOrderOfBattleLists)
            if (const cScriptValue texts = table.Field(list); texts.IsTable())
                read.orderOfBattle[list] = PositionalTexts(texts);
    }
}

bool IsKnownCampaign(const cString& name) {
    for (const char* campaign : GIMissionTree::kCampaigns)
        if (name.EqualsNoCaseStr(cString(campaign))) return true;
    return false;
}

void SetColour(cGuiText* text, const float colour[4]) {
    if (text) text->SetColor(colour[0], colour[1], colour[2], colour[3]);
}

// A path as the scene lists compare it: lower case, forward slashes.
std::string SceneKey(const cString& path) {
    std::string key(path.CStr());
    for (char& c : key)
        c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// The played scene is the record's scene file: the same path, or that path below a folder (a
// scene named with the data folder in front).
bool SameSceneFile(const cString& recordFile, const cString& played) {
    const std::string file = SceneKey(recordFile);
    const std::string path = SceneKey(played);
    if (file.empty() || path.size() < file.size()) return false;
    if (path.compare(path.size() - file.size(), file.size(), file) != 0) return false;
    return path.size() == file.size() || path[path.size() - file.size() - 1] == '/';
}

} // namespace

GIMissionTree::~GIMissionTree() {
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer(kTreeLayout) == root) gui->DeleteElement(root);
}

void GIMissionTree::Load(const char* file) {
    cScriptContext loader;
    if (loader.Open(cScriptContext::kMaskBase, kDataScriptLimits)) {
        loader.RunFileAll(cString(file), false);
        Read(loader.Globals().Field("MissionTree"));
        ReadMultiMaps(loader.Globals().Field("multiMissionInfos"));
    } else {
        Read(cScriptValue());
        ReadMultiMaps(cScriptValue());
    }
    loader.Close();
}

void GIMissionTree::Read(const cScriptValue& tree) {
    const cString chosen = CurrentMission() ? CurrentMission()->name : cString();
    const cString chosenGroup =
        group >= 0 && group < static_cast<int32_t>(groups.size()) ? groups[static_cast<size_t>(group)].name : cString();
    groups.clear();
    cFileSystem* fs = GetFileSystem();
    for (int32_t g = 1; tree.IsTable() && g <= kMaxGroups; ++g) {
        const cScriptValue entry = tree.Index(g);
        if (entry.IsNil()) break;
        if (!entry.IsTable()) {
            DebugPrintf("GIMissionTree: campaign %d is no table: left out", g);
            continue;
        }
        sMissionGroup read;
        read.name = TextField(entry, "name");
        read.textKey = TextField(entry, "text");
        if (!IsKnownCampaign(read.name)) {
            DebugPrintf("GIMissionTree: campaign %d \"%s\" is not one of training, usa, japan: left out", g,
                        read.name.CStr());
            continue;
        }
        const cScriptValue list = entry.Field("missions");
        for (int32_t m = 1; list.IsTable() && m <= kMaxMissions; ++m) {
            const cScriptValue item = list.Index(m);
            if (item.IsNil()) break;
            if (!item.IsTable()) {
                DebugPrintf("GIMissionTree: mission %d of %s is no table: left out", m, read.name.CStr());
                continue;
            }
            sMissionRecord record;
            record.name = TextField(item, "name");
            record.nameKey = TextField(item, "nameKey");
            record.descriptionKey = TextField(item, "description");
            record.loadingTextKey = TextField(item, "loadingText");
            record.picture = TextField(item, "picture");
            record.sceneFile = TextField(item, "sceneFile");
            record.debriefingText = TextField(item, "debriefingText");
            record.debriefingVoice = TextField(item, "debriefingVoice");
            ReadSides(item, record);
            // A mission plays the Allied side unless its "allied" section is there and empty.
            if (const cScriptValue allied = item.Field("allied"); allied.IsTable()) {
                cScriptValue key, value;
                record.hasAlliedSide = allied.First(key, value);
            }
            const std::string scene = record.sceneFile.CStr();
            if (record.name.Length() == 0 || !EndsWithScene(scene)) {
                DebugPrintf("GIMissionTree: mission %d of %s has no name or no .scn scene file: left out", m,
                            read.name.CStr());
                continue;
            }
            record.sceneExists = fs && fs->FileExists(record.sceneFile);
            if (!record.sceneExists)
                DebugPrintf("GIMissionTree: the scene file %s of mission %s is missing", record.sceneFile.CStr(),
                            record.name.CStr());
            read.missions.push_back(std::move(record));
        }
        if (read.missions.empty()) {
            DebugPrintf("GIMissionTree: campaign %s holds no missions: left out", read.name.CStr());
            continue;
        }
        groups.push_back(std::move(read));
    }

    // The choice stays on the mission it stood on, else on the campaign, else on the first.
    group = 0;
    mission = 0;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].name.EqualsNoCaseStr(chosenGroup)) group = static_cast<int32_t>(g);
        for (size_t m = 0; m < groups[g].missions.size(); ++m) {
            if (chosen.Length() > 0 && groups[g].missions[m].name.EqualsNoCaseStr(chosen)) {
                group = static_cast<int32_t>(g);
                mission = static_cast<int32_t>(m);
            }
        }
    }
    DebugPrintf("GIMissionTree: %d campaigns", static_cast<int>(groups.size()));
    Refresh();
}

void GIMissionTree::Create() {
    GInterface::Create();
    cGuiManager* gui = cGuiManager::Instance();
    if (root || !gui) return;
    root = gui->GetScreen(kTreeLayout, true, false);
    root->SetVisible(false);
    header = ClassCast<cGuiText>(root->FindChild("Header_Text"));
    for (int32_t row = 0; row < kRows; ++row) {
        const std::string name = "Row" + std::to_string(row) + "_Text";
        cGuiText* text = ClassCast<cGuiText>(root->FindChild(name.c_str()));
        rows[static_cast<size_t>(row)] = text;
        if (!text) continue;
        text->SetEventHandler(this, false);
        text->SetMouseHit(true);
    }
    highlight = root->FindChild("Highlight_Icon");
    picture = root->FindChild("Picture_Icon");
    nameText = ClassCast<cGuiText>(root->FindChild("Name_Text"));
    description = ClassCast<cGuiText>(root->FindChild("Description_Text"));
    reason = ClassCast<cGuiText>(root->FindChild("Reason_Text"));
    Refresh();
}

void GIMissionTree::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(root);
}

int32_t GIMissionTree::RowCount() const {
    if (page == kPageGroups) return static_cast<int32_t>(groups.size());
    if (group < 0 || group >= static_cast<int32_t>(groups.size())) return 0;
    return static_cast<int32_t>(groups[static_cast<size_t>(group)].missions.size());
}

const sMissionRecord* GIMissionTree::CurrentMission() const {
    if (group < 0 || group >= static_cast<int32_t>(groups.size())) return nullptr;
    const auto& missions = groups[static_cast<size_t>(group)].missions;
    if (mission < 0 || mission >= static_cast<int32_t>(missions.size())) return nullptr;
    return &missions[static_cast<size_t>(mission)];
}

cString GIMissionTree::CurrentCampaign() const {
    return group >= 0 && group < static_cast<int32_t>(groups.size()) ? groups[static_cast<size_t>(group)].name
                                                                     : cString();
}

void GIMissionTree::Open(const cString& campaign) {
    page = kPageGroups;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (campaign.Length() > 0 && groups[g].name.EqualsNoCaseStr(campaign)) {
            // Another campaign than the one chosen before starts at its first mission.
            if (group != static_cast<int32_t>(g)) mission = 0;
            group = static_cast<int32_t>(g);
            page = kPageMissions;
        }
    }
    Show();
    Refresh();
}

void GIMissionTree::OnShow() {
    // The press that opened the screen is not the screen's.
    skipInput = true;
    Refresh();
}

void GIMissionTree::MoveSelection(int32_t step) {
    const int32_t count = RowCount();
    if (count == 0) return;
    int32_t& selected = page == kPageGroups ? group : mission;
    const int32_t moved = std::clamp(selected + step, 0, count - 1);
    if (moved == selected) return;
    selected = moved;
    // A campaign chosen anew starts at its first mission.
    if (page == kPageGroups) mission = 0;
    Refresh();
}

void GIMissionTree::Accept() {
    if (page == kPageGroups) {
        if (groups.empty()) return;
        page = kPageMissions;
        Refresh();
        return;
    }
    StartCurrent();
}

void GIMissionTree::Back() {
    if (page == kPageMissions) {
        page = kPageGroups;
        Refresh();
        return;
    }
    Hide();
    if (onBack) onBack();
}

bool GIMissionTree::StartCurrent() {
    const sMissionRecord* chosen = page == kPageMissions ? CurrentMission() : nullptr;
    if (!chosen) return false;
    if (!chosen->sceneExists) {
        DebugPrintf("GIMissionTree: %s not started: the scene file %s is missing", chosen->name.CStr(),
                    chosen->sceneFile.CStr());
        if (GIHelp* help = FindHelpLine()) help->ShowText(cString(kMissingKey));
        return false;
    }
    DebugPrintf("GIMissionTree: start %s (%s)", chosen->name.CStr(), chosen->sceneFile.CStr());
    if (onChosen && onChosen(*chosen)) return true;
    return Launch(*chosen);
}

bool GIMissionTree::OpenAcademy() {
    const sMissionRecord* chosen = page == kPageMissions ? CurrentMission() : nullptr;
    if (!chosen || chosen->tutorials.empty()) return false;
    DebugPrintf("GIMissionTree: naval academy of %s", chosen->name.CStr());
    if (onAcademy) onAcademy(*chosen);
    return true;
}

bool GIMissionTree::OpenBriefing() {
    const sMissionRecord* chosen = page == kPageMissions ? CurrentMission() : nullptr;
    if (!chosen || chosen->BriefingLayout().Length() == 0) return false;
    DebugPrintf("GIMissionTree: briefing of %s", chosen->name.CStr());
    if (onBriefing) onBriefing(*chosen);
    return true;
}

bool GIMissionTree::Launch(const sMissionRecord& chosen) {
    if (!launcher) return false;
    launcher->StartMission(chosen);
    return true;
}

void GIMissionTree::SelectEntry(int32_t entry) {
    if (page != kPageMissions || entry < 0 || entry >= RowCount()) return;
    mission = entry;
    Refresh();
}

void GIMissionTree::ActivateEntry() {
    if (page == kPageMissions) StartCurrent();
}

void GIMissionTree::Update(float time) {
    if (!isShown) return;
    if (skipInput) {
        skipInput = false;
        return;
    }
    const sMenuInput input = sMenuInput::Read();
    if (input.back) {
        Back();
        return;
    }
    if (input.up) MoveSelection(-1);
    if (input.down) MoveSelection(1);
    if (input.accept) {
        Accept();
    } else if (IsMenuActionTriggered(kAcademyAction)) {
        OpenAcademy();
    } else if (IsMenuActionTriggered(kBriefingAction)) {
        OpenBriefing();
    }
    if (!isShown) return;
    if (cAutomation* automation = cAutomation::Instance(); automation && page == kPageMissions)
        automation->OnScreenEvent(cAutomation::kEventMissionTree, this);
}

int32_t GIMissionTree::RowOf(const cGuiElement* element) const {
    for (int32_t row = 0; row < kRows; ++row)
        if (element && rows[static_cast<size_t>(row)] == element) return firstRow + row;
    return -1;
}

void GIMissionTree::OnPress(cGuiElement* element) {
    const int32_t row = RowOf(element);
    if (row < 0 || row >= RowCount()) return;
    MoveSelection(row - SelectedRow());
    Accept();
}

void GIMissionTree::OnHoverChanged(cGuiElement* element, bool hovered) {
    const int32_t row = RowOf(element);
    if (!hovered || row < 0 || row >= RowCount()) return;
    MoveSelection(row - SelectedRow());
}

void GIMissionTree::Refresh() {
    const int32_t count = RowCount();
    const int32_t selected = SelectedRow();
    // The highlighted row stays on the screen.
    firstRow = std::clamp(firstRow, std::max(0, selected - kRows + 1), std::max(0, selected));
    const sMissionGroup* open =
        group >= 0 && group < static_cast<int32_t>(groups.size()) ? &groups[static_cast<size_t>(group)] : nullptr;
    if (header) header->SetText(page == kPageMissions && open ? open->textKey : cString(kHeaderKey), true);
    for (int32_t row = 0; row < kRows; ++row) {
        cGuiText* text = rows[static_cast<size_t>(row)];
        if (!text) continue;
        const int32_t index = firstRow + row;
        text->SetVisible(index < count);
        if (index >= count) continue;
        bool greyed = false;
        if (page == kPageGroups) {
            text->SetText(groups[static_cast<size_t>(index)].textKey, true);
        } else {
            const sMissionRecord& record = open->missions[static_cast<size_t>(index)];
            text->SetText(record.nameKey.Length() > 0 ? record.nameKey : cString(".").Concat(record.name), true);
            greyed = !record.sceneExists;
        }
        SetColour(text, greyed ? kGreyed : index == selected ? kHighlighted : kNormal);
        if (index == selected && highlight) GuiCentreBarOnText(*text, *highlight);
    }
    if (highlight) highlight->SetVisible(count > 0);

    const sMissionRecord* chosen = page == kPageMissions ? CurrentMission() : nullptr;
    if (auto* icon = ClassCast<cGuiIcon>(picture)) {
        const bool shown = chosen && chosen->picture.Length() > 0 && icon->GetStateCount() > 0;
        if (shown) {
            const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
            icon->SetStateTextureName(0, chosen->picture, whole);
            icon->ApplyState(0);
        }
        picture->SetVisible(shown);
    }
    if (nameText) nameText->SetText(chosen ? chosen->nameKey : cString(), true);
    if (description) description->SetText(chosen ? chosen->descriptionKey : cString(), true);
    if (reason) {
        reason->SetText(chosen && !chosen->sceneExists ? cString(kMissingKey) : cString(), true);
        reason->SetVisible(chosen && !chosen->sceneExists);
    }
    if (isShown) RefreshHelp();
}

void GIMissionTree::RefreshHelp() {
    GIHelp* help = FindHelpLine();
    if (!help) return;
    const sMissionRecord* chosen = page == kPageMissions ? CurrentMission() : nullptr;
    const bool academy = chosen && !chosen->tutorials.empty();
    const bool briefing = chosen && chosen->BriefingLayout().Length() > 0;
    help->SetButtons(
        {{{GIHelp::kGlyphNavigate, cString("FE.help_navigate"), 2},
          {GIHelp::kGlyphSelect, cString(page == kPageMissions ? "FE.help_start" : "FE.help_select"), 2},
          briefing ? GIHelp::sButton{GIHelp::kGlyphBriefing, cString("FE.help_briefing"), 2} : GIHelp::sButton{},
          academy ? GIHelp::sButton{GIHelp::kGlyphTab, cString("FE.help_academy"), 2} : GIHelp::sButton{},
          {GIHelp::kGlyphBack, cString("FE.help_back"), 2}}});
    help->ShowText(chosen && !chosen->sceneExists ? cString(kMissingKey) : cString());
}

GIMissionTree* GetMissionTree() {
    GIMissionTree* tree = GIMissionTree::Instance();
    if (tree) return tree;
    tree = GIMissionTree::GetOrCreate();
    tree->Load();
    tree->Create();
    return tree;
}

const sMissionRecord* GIMissionTree::GetCurrentMission(const cString& currentName, const cString& scenePath) const {
    const sMissionRecord* chosen = CurrentMission();
    if (currentName.Length() == 0 || (chosen && chosen->name.EqualsNoCaseStr(currentName))) return chosen;
    for (const sMissionGroup& g : groups)
        for (const sMissionRecord& m : g.missions)
            if (m.name.EqualsNoCaseStr(currentName)) return &m;
    if (scenePath.Length() == 0) return nullptr;
    for (const sMissionGroup& g : groups)
        for (const sMissionRecord& m : g.missions)
            if (SameSceneFile(m.sceneFile, scenePath)) return &m;
    return nullptr;
}

bool GIMissionTree::AdvanceMission(const cString& currentName, const MScoreFiles& scores) {
    for (size_t g = 0; g < groups.size(); ++g) {
        const std::vector<sMissionRecord>& missions = groups[g].missions;
        for (size_t m = 0; m < missions.size(); ++m) {
            if (!missions[m].name.EqualsNoCaseStr(currentName)) continue;
            group = static_cast<int32_t>(g);
            mission = static_cast<int32_t>(m);
            if (m + 1 >= missions.size() || !scores.HasScore(missions[m].name)) return false;
            ++mission;
            return true;
        }
    }
    return false;
}

bool GIMissionTree::IsGroupCompleted(const cString& missionName, const MScoreFiles& scores) const {
    for (const sMissionGroup& g : groups) {
        const bool holds = std::any_of(g.missions.begin(), g.missions.end(),
                                       [&](const sMissionRecord& m) { return m.name.EqualsNoCaseStr(missionName); });
        if (!holds) continue;
        return std::all_of(g.missions.begin(), g.missions.end(),
                           [&](const sMissionRecord& m) { return scores.HasScore(m.name); });
    }
    return false;
}

bool GIMissionTree::HasNoAlliedSide(const sMissionRecord& record) {
    return !record.hasAlliedSide;
}
