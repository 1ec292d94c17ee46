// The libraries screen's frame: its layouts and elements, the showing and hiding of a page, the
// per-frame input, the carousel's cards and text box, the pointer events of its arrows and texts,
// and the pages' own actions. The catalogue it shows is in Achievements.cpp.
#include "screens/frontend/Achievements.h"

#include "core/Automation.h"
#include "core/DebugLog.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiFrameBox.h"
#include "gui/elements/GuiIcon.h"
#include "gui/elements/GuiMovie.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "media/InputSetup.h"
#include "media/PlayerSettings.h"
#include "mission/Achievements.h"
#include "net/MultiPlayer.h"
#include "render/PostProcessPipeline.h"
#include "render/Renderer.h"
#include "render/ShaderParameterTable.h"
#include "screens/Backgrounds.h"
#include "screens/Fmv.h"
#include "screens/Help.h"
#include "screens/MissionTree.h"
#include "screens/ScreenHelpers.h"
#include "screens/SessionChecks.h"
#include "screens/frontend/LibraryHost.h"
#include "screens/frontend/ModelLoadQueue.h"
#include "screens/frontend/UnitViewer.h"
#include "screens/multiplayer/MultiGameLobby.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/MenuInput.h"
#include "screens/views/MultiMenuView.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "units/classes/IdReplacementTable.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

using sButton = GIHelp::sButton;
using sButtons = std::array<GIHelp::sButton, GIHelp::kButtonCount>;

// The button-help glyphs as the screens name them (signed characters of the button font).
constexpr int32_t kGlyphConfirm = -94;
constexpr int32_t kGlyphBack = -93;
constexpr int32_t kGlyphView = -89;
constexpr int32_t kGlyphChange = -81;
constexpr int32_t kGlyphScroll = -78;
constexpr int32_t kGlyphNavigate = -77;
// The first character of a shown help text, as an unsigned code.
constexpr int32_t kConfirmCharacter = 162;
constexpr int32_t kBackCharacter = 163;
constexpr int32_t kViewCharacter = 167;

constexpr int32_t kIconDisabled = 3;
constexpr int32_t kIconInactive = 4;
constexpr float kCardSpacing = 0.46f;
constexpr float kSelectionOffset = 0.003f;
constexpr float kActivateOffset = 0.0021f;
constexpr float kNoseArtOffset = 0.004f;
constexpr float kPictureScale = 1.00001f;
// Between a row's text and its step arrows.
constexpr float kRowArrowGap = 0.004f;
// The gap before a group of the order of battle holds the group's heading, which stands 0.055
// above the group's first row: with the pixel font's rows 0.044 apart, a gap of 0.023 left the
// heading over the last row of the group before.
constexpr float kGroupGap = 0.062f;
constexpr float kScrollSpeed = 0.004f;
constexpr int32_t kAutomationOrderOfBattle = 6;
constexpr int32_t kAutomationDifficulty = 7;
constexpr const char* kSeparator = "|. |####|";
constexpr const char* kSecretDescription = "FE.achievement_secret_desc";
constexpr const char* kPageGroupNames[] = {"noseart_Group",  "movies_Group",   "achievment_Group",
                                           "powerups_Group", "tutorial_Group", "units_Group"};

sButton Button(int32_t glyph, const char* key, int32_t place) {
    sButton button;
    // The help line keys its glyphs by the unsigned code of the font's character.
    button.glyph = glyph == 0 ? 0 : static_cast<int32_t>(static_cast<uint8_t>(static_cast<int8_t>(glyph)));
    button.textKey = cString(key);
    button.place = place;
    return button;
}

void SetButtons(const sButtons& buttons) {
    if (GIHelp* help = FindHelpLine()) help->SetButtons(buttons);
}

void ShowHelpText(const cString& text) {
    if (GIHelp* help = FindHelpLine()) help->ShowText(text);
}

// The menu frame stays off while the 3-D view is on (frame -1): its panel would cover the model.
void SelectTitle(int32_t background, const char* key, int32_t frame = 0) {
    if (GIBackgrounds* backgrounds = GIBackgrounds::Instance()) backgrounds->Select(background, frame, 0, cString(key));
}

// Shows or hides the menu frame, keeping the picture, the title bar and its text.
void ShowMenuFrame(bool shown) {
    if (GIBackgrounds* backgrounds = GIBackgrounds::Instance())
        backgrounds->Select(backgrounds->Background(), shown ? 0 : -1, backgrounds->TitleFrame(), cString());
}

// What a page shows in its frame (OnShow): its group, its title and help keys and its buttons.
struct sPageSetup {
    const char* group;
    const char* title;
    const char* help;
    sButtons buttons;
};

// Built on each call: the texts' strings live in the memory manager's pools, which end with the
// services while a process-wide table would stay.
sButtons BrowseButtons() {
    return {Button(0, "", 1), Button(kGlyphScroll, "globals.scroll_menu", 0),
            Button(kGlyphNavigate, "globals.navigate", 1), Button(kGlyphBack, "globals.back", 2), Button(0, "", 1)};
}

sButtons UnitButtons(const char* viewKey) {
    return {Button(0, "", 0), Button(kGlyphView, viewKey, 1), Button(kGlyphNavigate, "globals.navigate", 1),
            Button(kGlyphScroll, "globals.scroll_menu", 1), Button(kGlyphBack, "globals.back", 2)};
}

sPageSetup PageSetup(int32_t page) {
    const sPageSetup pages[GIAchievements::kPageCount] = {
        {"achievment_Group", "FE.taclib_personalachievements_title", "FE.taclib_personalachievements_help",
         BrowseButtons()},
        {"powerups_Group", "FE.taclib_powerups_title", "FE.taclib_powerups_help", BrowseButtons()},
        {"units_Group", "FE.taclib_unitsweapons_title", "FE.taclib_unitsweapons_help", UnitButtons("globals.3dview")},
        {"movies_Group",
         "FE.taclib_movies_title",
         "FE.taclib_movies_help",
         {Button(kGlyphConfirm, "globals.playmovie", 0), Button(0, "", 1), Button(kGlyphNavigate, "globals.navigate", 1),
          Button(kGlyphScroll, "globals.scroll_menu", 1), Button(kGlyphBack, "globals.back", 2)}},
        {"tutorial_Group", "FE.taclib_navalacademy_title", "FE.taclib_navalacademy_help", BrowseButtons()},
        {"units_Group", "", "FE.taclib_orderofbattle_help", {}},
        {"units_Group", "", "FE.taclib_unlocks_help", {}},
        {nullptr, "", "", {}},
        {"noseart_Group",
         "FE.taclib_noseart_title",
         "FE.taclib_noseart_help",
         {Button(kGlyphConfirm, "globals.select", 0), Button(0, "", 1), Button(kGlyphNavigate, "globals.navigate", 1),
          Button(0, "", 1), Button(kGlyphBack, "globals.cancel", 2)}},
    };
    return pages[page];
}

// The achievement group of a name: by its beginning, without regard to case; a name beginning with
// "B" is an award that the page never lists.
int32_t AchievementGroup(const cString& name) {
    struct sPrefix {
        const char* text;
        int32_t group;
    };
    static constexpr sPrefix kPrefixes[] = {{"RANK_", 0}, {"CA_", 1}, {"MA_", 2}, {"AO_", 2},
                                            {"RUA_", 3},  {"GA_", 4}, {"SA_", 5}};
    if (name.Length() > 0 && name.CStr()[0] == 'B') return 7;
    for (const sPrefix& prefix : kPrefixes) {
        const size_t length = std::char_traits<char>::length(prefix.text);
        if (static_cast<size_t>(name.Length()) >= length && strncasecmp(name.CStr(), prefix.text, length) == 0)
            return prefix.group;
    }
    return 6;
}

// The name of a list entry read as its number (the list entry index or slot).
int32_t NameNumber(const cGuiElement* element) {
    return element ? std::atoi(element->GetName().CStr()) : -1;
}

template <class T> T* Find(const cGuiElement* parent, const char* name) {
    return ClassCast<T>(FindBelow(parent, name));
}

// A direct child of that name, or null.
cGuiElement* DirectChild(const cGuiElement* parent, const char* name) {
    if (!parent) return nullptr;
    for (cGuiElement* child : parent->Children())
        if (child->GetName().EqualsNoCase(name)) return child;
    return nullptr;
}

int32_t IconState(const cGuiElement* element) {
    const auto* icon = ClassCast<const cGuiIcon>(element);
    return icon ? icon->GetCurrentState() : -1;
}

// An arrow not disabled (state 3) or inactive (4) goes back to its rest state unless it is hovered
// or pressed (1, 2).
void RestArrow(cGuiIcon* icon, int32_t wanted) {
    if (!icon) return;
    if (wanted >= kIconDisabled) {
        SetFrame(icon, wanted);
    } else if (icon->GetCurrentState() != 1 && icon->GetCurrentState() != 2) {
        SetFrame(icon, 0);
    }
}

cString Upper(const cString& text) {
    std::string upper(text.CStr());
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return cString(upper.c_str());
}

bool InControllerMode() {
    return sPlayerSettings::Current().XboxCompatibilityMode;
}

void SetAlpha(cGuiElement* element, float alpha) {
    if (element) element->SetAlpha(alpha);
}

void DeleteClone(cGuiElement*& element) {
    delete element; // unlinks itself from its parent
    element = nullptr;
}

} // namespace

GIAchievements::GIAchievements()
    : GInterface(GIID_ACHIEVEMENTS), viewerScene(std::make_unique<Simple3dSceneHandler>()),
      viewer(std::make_unique<cUnitViewer>(*viewerScene)) {
    noUnlockEntry.name = "FE.unitlib_nounlock";
    noUnlockEntry.image = "fe/lobby/unlock_disabled.tga";
    noUnlockEntry.group = -1;
    noUnlockEntry.listed = true;
    noUnlockEntry.available = true;
    noUnlockEntry.id = kNoClass;
    noUnlockEntry.text1 = "FE.unitlib_nounit_d1";
    noUnlockEntry.text2 = "FE.unitlib_nounit_d2";
    noUnlockEntry.text3 = "FE.unitlib_nounit_d3";
    noUnlockEntry.text4 = " ";
    // The viewer shows its models without a world: every texture a shader names through the
    // parameter table (the water's caustics and shore waves) becomes plain white, and the
    // definitions take their textures again through the new names.
    if (cShaderParameterTable* table = cShaderParameterTable::Instance()) table->SetAllStrings(cString("white.tga"));
    if (cRenderer* renderer = cRenderer::Instance()) renderer->LoadShaderTextures();
}

GIAchievements::~GIAchievements() {
    cGuiManager* gui = cGuiManager::Instance();
    // The cards and row arrows exist only while the screen is shown; they hang in the GUI's trees.
    if (gui) {
        DeleteCards();
        for (auto* arrows : {&rowArrowsLeft, &rowArrowsRight})
            for (cGuiIcon*& arrow : *arrows) {
                cGuiElement* element = arrow;
                DeleteClone(element);
                arrow = nullptr;
            }
    }
    if (cPostProcessPipeline* pipeline = cPostProcessPipeline::Instance(); pipeline && roots[0])
        pipeline->ReleaseColorizeTextures();
    if (gui)
        for (cGuiLayer* root : roots)
            if (root && gui->FindLayer(root->GetName()) == root) gui->DeleteElement(root);
    // The queue may still hold parts of the shown unit: they let go of the viewer first.
    viewer->ReleaseViewerModel();
    viewer.reset();
    viewerScene.reset();
}

int32_t GIAchievements::ViewMode() const {
    return viewer->viewMode;
}

int32_t GIAchievements::ViewedClass() const {
    return viewer->viewedClass;
}

void GIAchievements::Create() {
    GInterface::Create();
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && !roots[0]) {
        for (size_t n = 0; n < roots.size(); ++n) {
            roots[n] = gui->GetScreen(cString(kLayouts[n]), true, false);
            if (roots[n]) roots[n]->SetVisible(false);
        }
    }
    for (size_t n = 0; n < viewerTextures.size(); ++n)
        viewerTextures[n] = cString(kViewerTextures[n]);
    BuildGui();
    selectedClass = kNoClass;
    choiceValue = 0;
    page = kPageMovies;
    mission = nullptr;
    missionSide = kNoSide;
    if (const MAchievements* list = GetAchievements()) {
        std::vector<std::pair<cString, cString>> names;
        for (const cString& code : list->Codes()) {
            const auto found = std::find_if(list->Begin(), list->End(),
                                            [&code](const auto& item) { return code.EqualsNoCaseStr(item.first); });
            names.emplace_back(code, found != list->End() ? found->second.GUITexture : cString());
        }
        ReadAchievementEntries(names);
    }
    LoadUnitLibrary();
    SetupViewer();
    LoadPowerUpLibrary();
    LoadMovieLibrary();
    LoadTutorialLibrary();
    LoadNoseArtLibrary();
    BuildViewerScene();
}

void GIAchievements::ReadAchievementEntries(const std::vector<std::pair<cString, cString>>& namesAndTextures) {
    achievementEntries.clear();
    for (const auto& [name, texture] : namesAndTextures) {
        LibraryEntry& entry = achievementEntries.emplace_back();
        entry.image = "common/whiteGui.tga";
        entry.icon = texture;
        entry.name = name;
        entry.group = AchievementGroup(name);
        entry.listed = entry.group != 7;
        entry.locked = true;
    }
}

void GIAchievements::BuildGui() {
    const cGuiLayer* tactical = roots[0];
    const cGuiLayer* lists = roots[2];
    auto takeList = [this, lists](const char* name) {
        cGuiListbox* list = Find<cGuiListbox>(lists, name);
        if (list) {
            list->SetListener(this);
            list->SetInputCallback([](bool& up, bool& down, bool& accept) { MenuListNavigation(0, up, down, accept); });
        }
        return list;
    };
    orderOfBattleList = takeList("MainOOB_Listbox");
    mainList = takeList("Main_Listbox");
    difficultyList = takeList("Difficulty_Listbox");
    groupHeadings = {FindBelow(lists, "Fixed_Text"), FindBelow(lists, "Changeable_Text"), FindBelow(lists, "Bonus_Text")};
    pageGroupsParent = FindBelow(tactical, "hajnal_Group");
    for (int32_t p = 0; p < kPageCount; ++p)
        pageGroups[static_cast<size_t>(p)] = PageSetup(p).group ? FindBelow(pageGroupsParent, PageSetup(p).group) : nullptr;
    rowArrowTemplates[0] = Find<cGuiIcon>(pageGroupsParent, "arrow_left_Icon");
    rowArrowTemplates[1] = Find<cGuiIcon>(pageGroupsParent, "arrow_right_Icon");
    leftArrow = Find<cGuiIcon>(pageGroupsParent, "left_big_Icon");
    rightArrow = Find<cGuiIcon>(pageGroupsParent, "right_big_Icon");
    backgroundGroup = FindBelow(tactical, "background_Group");
    SetShown(backgroundGroup, true);
    infoBox = FindBelow(tactical, "INFO_box_Group");
    clipBox = FindBelow(infoBox, "test_Clipbox");
    textBox = FindBelow(clipBox, "textbox_Group");
    scrollBar.Reset(textBox);
    contentText = Find<cGuiText>(textBox, "content_main_Text");
    SetShown(contentText, false);
    scrollIcons = {FindBelow(infoBox, "arrow_top_scroll_Icon"), FindBelow(infoBox, "arrow_botton_scroll_Icon"),
                   FindBelow(infoBox, "textx_scroll_Framebox")};
    for (cGuiElement* icon : scrollIcons)
        if (icon) icon->SetEventHandler(this, false);
    if (scrollIcons[2]) scrollBar.Attach(scrollIcons[2], 65.0f / 720.0f, scrollIcons[0], scrollIcons[1]);
}

void GIAchievements::CollectElements(std::vector<cGuiElement*>& out) {
    for (cGuiLayer* root : roots)
        if (root) out.push_back(root);
}

cGuiElement* GIAchievements::Group(const char* name) const {
    return FindBelow(pageGroupsParent, name);
}

// --- Showing and hiding

void GIAchievements::OnShow() {
    if (cRenderer* renderer = cRenderer::Instance()) renderer->SetThreadedMode(true);
    skipInput = true;
    rowChoice.fill(0);
    sideArrowsEnabled = true;
    currentCategory = 0;
    for (cGuiElement* heading : groupHeadings)
        SetShown(heading, false);
    if (page == kPageTutorials) {
        cScriptContext* context = GetGameScriptContext();
        if (context && context->DoString("luaLoadControlFunctionNames()") == 0)
            DebugPrintf("luaLoadControlFunctionNames() lua parancs vegrehajtva a a GIAchievements-ben.");
        else
            DebugPrintf("Nem sikerult vegrehajtani a luaLoadControlFunctionNames() lua parancsot a GIAchievements-ben.");
    }
    if (page != kPageDifficulty && missionSide != kNoSide && mission) {
        const OrderOfBattleLists& lists = mission->sides[static_cast<size_t>(missionSide)].orderOfBattle;
        if (unitChoiceMode) {
            page = kPageUnitChoice;
            const int32_t gameMode = g_World ? g_World->gameMode : 0;
            const int32_t duelClass = GIMultiGameLobby::Settings().values[kSettingUnitType];
            BuildOrderOfBattleChoice(lists, missionSide, gameMode, duelClass);
        } else {
            page = kPageOrderOfBattle;
            BuildOrderOfBattle(lists, missionSide);
        }
    }
    SetShown(mainList, false);
    SetShown(orderOfBattleList, false);
    currentList = page == kPageOrderOfBattle ? orderOfBattleList : mainList;
    itemTemplate = FindBelow(currentList, "Item_Group");
    SetShown(itemTemplate, false);
    difficultyTemplate = FindBelow(difficultyList, "MainListbox_Text");
    SetShown(difficultyTemplate, false);
    if (currentList) {
        currentList->Clear();
        currentList->SetSelected(true);
        itemTemplate = FindBelow(currentList, "Item_Group");
        currentList->SetListener(this);
        currentList->SelectIndex(0);
        currentList->SetDisabled(false);
        currentList->SetVisible(true);
    }
    if (difficultyList) {
        difficultyList->SetVisible(false);
        difficultyList->SetDisabled(true);
    }
    if (page == kPageOrderOfBattle)
        SetOrderOfBattleButtons();
    else if (page != kPageDifficulty)
        SetButtons({Button(kGlyphConfirm, "globals.select", 0), Button(0, "", 1), Button(0, "", 1), Button(0, "", 1),
                    Button(kGlyphBack, "globals.back", 2)});
    for (const char* name : kPageGroupNames)
        SetShown(Group(name), false);
    for (int32_t side = 0; side < 2; ++side) {
        cGuiIcon* arrowTemplate = rowArrowTemplates[side];
        auto& arrows = side == 0 ? rowArrowsLeft : rowArrowsRight;
        for (cGuiIcon*& arrow : arrows) {
            arrow = arrowTemplate ? ClassCast<cGuiIcon>(arrowTemplate->Clone(nullptr)) : nullptr;
            if (!arrow) continue;
            arrow->SetVisible(false);
            arrow->SetEventHandler(this, false);
        }
    }
    SetShown(infoBox, true);
    PreparePage();
    // A list filled after its highlight was asked for highlights its first entry now.
    if (currentList && !currentList->GetSelectedItem() && !currentList->GetItemList().empty())
        currentList->HighlightFirstEnabled();
    // A mission's naval academy shows the group of its last tutorial found.
    if (page == kPageTutorials && mission && currentList) {
        const std::vector<cGuiElement*>& rows = currentList->GetItemList();
        const int32_t group = MissionTutorialGroup();
        for (size_t r = 0; r < rows.size(); ++r)
            if (NameNumber(rows[r]) == group) currentList->SelectIndex(static_cast<int32_t>(r));
    }
    if (page == kPageOrderOfBattle || page == kPageUnitChoice || page == kPageDifficulty) sideArrowsEnabled = false;
    if (!sideArrowsEnabled) {
        for (cGuiIcon* arrow : {leftArrow, rightArrow}) {
            SetShown(arrow, false);
            if (arrow) arrow->SetEventHandler(nullptr, false);
        }
    }
    if (page < kPageCount && pageGroups[static_cast<size_t>(page)]) BuildCards();
    if (const LibraryEntryList* entries = PageEntries()) {
        if (page == kPageOrderOfBattle || page == kPageUnitChoice) currentCategory = HighlightedListEntry();
        FilterEntries(*entries);
        SelectListEntry(currentCategory);
        if (page == kPageNoseArt) ShowNoseArtChoice();
    }
    if (cards[0] && DirectChild(cards[0], "keret_Framebox")) {
        for (size_t c = 0; c < cards.size(); ++c) {
            cGuiFrameBox* frame = cardFrames[c];
            if (!frame || !cardIcons[c]) continue;
            frame->SetSize(cardIcons[c]->GetWidth(), cardIcons[c]->GetHeight());
            cVector3 at = cardIcons[c]->GetAbsolutePosition();
            at.z += 1.0f;
            frame->SetAbsolutePosition(at);
            frame->SetVisible(true);
        }
    }
    startTimer = -1.0f;
}

void GIAchievements::PreparePage() {
    if (page >= kPageCount) return;
    const sPageSetup& setup = PageSetup(page);
    if (page == kPageDifficulty) return;
    SetShown(pageGroups[static_cast<size_t>(page)], true);
    if (setup.title[0] != '\0') SelectTitle(-1, setup.title, viewer->viewMode == 1 ? -1 : 0);
    ShowHelpText(cString(setup.help));
    switch (page) {
    case kPageAchievements:
        UpdateAchievementLocks();
        FillCategoryList();
        break;
    case kPageMovies:
        UpdateMovieLocks();
        FillCategoryList();
        break;
    case kPageTutorials:
        ApplyTutorialListing();
        FillCategoryList();
        break;
    case kPageOrderOfBattle:
        FillOrderOfBattleList();
        return;
    case kPageUnitChoice:
        UpdateUnitAvailability();
        FillUnitChoiceList();
        BuildViewerScene();
        SetUnitChoiceButtons();
        return;
    case kPageUnits:
        FillCategoryList();
        BuildViewerScene();
        break;
    case kPageNoseArt:
        FillCategoryList();
        SetShown(infoBox, false);
        break;
    default:
        FillCategoryList();
        break;
    }
    SetButtons(setup.buttons);
}

void GIAchievements::AddListEntry(int32_t name, const cString& textKey) {
    if (!currentList || !itemTemplate) return;
    cGuiElement* item = itemTemplate->Clone(nullptr);
    item->SetName(cString::FromInt(name));
    if (auto* text = Find<cGuiText>(item, "MenuItem_Text")) text->SetTextWithWidth(textKey, text->GetWidth(), true);
    currentList->InsertItem(item);
    item->SetVisible(true);
    item->SetDisabled(false);
}

void GIAchievements::FillCategoryList() {
    if (!currentList) return;
    currentList->SetVisible(true);
    static constexpr const char* kAchievementCategories[] = {
        "FE.taclib_achievement_rank",    "FE.taclib_achievement_completition", "FE.taclib_achievement_mission",
        "FE.taclib_achievement_unit",    "FE.taclib_achievement_general",      "FE.taclib_achievement_secret"};
    switch (page) {
    case kPageAchievements:
        for (int32_t c = 0; c < 6; ++c)
            AddListEntry(c, cString(kAchievementCategories[c]));
        break;
    case kPagePowerUps:
        for (int32_t g = 0; g < kPowerUpGroups; ++g)
            AddListEntry(g, powerUpGroupNames[static_cast<size_t>(g)]);
        break;
    case kPageUnits:
        for (int32_t g = 0; g < kUnitGroups; ++g)
            AddListEntry(g, unitGroupNames[static_cast<size_t>(g)]);
        break;
    case kPageMovies:
        AddListEntry(0, cString("FE.main_movies"));
        break;
    case kPageTutorials:
        for (int32_t g = 0; g < kTutorialGroups; ++g)
            if (!IsTutorialUnlisted(g)) AddListEntry(g, tutorialGroupNames[static_cast<size_t>(g)]);
        break;
    case kPageNoseArt:
        if (noseArtSide > 89 || noseArtSide == 0) AddListEntry(0, cString("FE.taclib_noseart_us"));
        if (noseArtSide > 89 || noseArtSide == 1) AddListEntry(1, cString("FE.taclib_noseart_japanese"));
        break;
    default:
        break;
    }
    currentList->FitItemWidth(true, true);
}

void GIAchievements::ApplyTutorialListing() {
    if (!mission) {
        for (LibraryEntry& entry : tutorialEntries)
            entry.listed = true;
        return;
    }
    for (LibraryEntry& entry : tutorialEntries)
        entry.listed = false;
    // The mission's tutorials in its order; the group of the last one found is the one shown.
    for (int32_t index : mission->tutorials) {
        const int32_t found = FindEntryIndex(tutorialEntries, index);
        if (found >= 0) tutorialEntries[static_cast<size_t>(found)].listed = true;
    }
    currentCategory = std::max(MissionTutorialGroup(), 0);
}

int32_t GIAchievements::MissionTutorialGroup() const {
    int32_t group = -1;
    if (!mission) return group;
    for (int32_t index : mission->tutorials) {
        const int32_t found = FindEntryIndex(tutorialEntries, index);
        if (found >= 0) group = tutorialEntries[static_cast<size_t>(found)].group;
    }
    return group;
}

void GIAchievements::OnHide() {
    for (size_t c = 0; c < 3; ++c) {
        SetShown(lockMarks[c], false);
        SetShown(hideMarks[c], false);
    }
    DeleteCards();
    for (auto* arrows : {&rowArrowsLeft, &rowArrowsRight})
        for (cGuiIcon*& arrow : *arrows) {
            cGuiElement* element = arrow;
            DeleteClone(element);
            arrow = nullptr;
        }
    mission = nullptr;
    missionSide = kNoSide;
    StopLoadingThread();
    ReleaseViewerModel();
    viewer->viewedClass = cUnitViewer::kNoClass;
    scrollBar.Reset();
    if (cRenderer* renderer = cRenderer::Instance()) renderer->SetThreadedMode(false);
}

void GIAchievements::BuildCards() {
    cGuiElement* group = pageGroups[static_cast<size_t>(page)];
    static constexpr float kScales[3] = {0.5f, 1.0f, 0.5f};
    for (size_t c = 0; c < 3; ++c) {
        cards[c] = group->Clone(nullptr);
        cards[c]->SetVisible(true);
        cards[c]->SetScale(kScales[c], kScales[c]);
    }
    SetShown(group, false);
    carousel.carouselSpacing = kCardSpacing;
    carousel.carouselCentreX = cards[1]->GetPosition().x;
    for (size_t c = 0; c < 3; ++c)
        cards[c]->SetPosX(carousel.carouselCentreX + (static_cast<float>(c) - 1.0f) * kCardSpacing);
    const bool framed = DirectChild(cards[0], "keret_Framebox") != nullptr;
    for (size_t c = 0; c < 3; ++c) {
        cardPictures[c] = Find<cGuiIcon>(cards[c], "pic_BG_Icon");
        cardIcons[c] = Find<cGuiIcon>(cards[c], "icon_big_BG_Icon");
        cardIcons2[c] = ClassCast<cGuiIcon>(DirectChild(cards[c], "icon_big_BG2_Icon"));
        cardFrames[c] = framed ? Find<cGuiFrameBox>(cards[c], "keret_Framebox") : nullptr;
        SetShown(cardFrames[c], framed);
        lockMarks[c] = page == kPageAchievements ? Find<cGuiIcon>(cards[c], "lock_Icon") : nullptr;
        hideMarks[c] = page == kPageMovies ? Find<cGuiIcon>(cards[c], "pic_Hide_Icon") : nullptr;
        cardMovies[c] = nullptr;
        if (page == kPageTutorials) {
            cardMovies[c] = Find<cGuiMovie>(cards[c], "video_Movie");
            if (cardPictures[c]) cardCovers[c] = cardPictures[c]->Clone(nullptr);
        }
    }
}

void GIAchievements::DeleteCards() {
    for (size_t c = 0; c < 3; ++c) {
        if (cardMovies[c]) cardMovies[c]->Stop();
        cardMovies[c] = nullptr;
        // A cover hangs below its card: it goes with it.
        cardCovers[c] = nullptr;
        DeleteClone(cards[c]);
        cardPictures[c] = cardIcons[c] = cardIcons2[c] = nullptr;
        cardFrames[c] = nullptr;
        lockMarks[c] = hideMarks[c] = nullptr;
    }
}

const LibraryEntryList* GIAchievements::PageEntries() const {
    switch (page) {
    case kPageAchievements:
        return &achievementEntries;
    case kPagePowerUps:
        return &powerUpEntries;
    case kPageUnits:
    case kPageOrderOfBattle:
    case kPageUnitChoice:
        return &unitEntries;
    case kPageMovies:
        return &movieEntries;
    case kPageTutorials:
        return &tutorialEntries;
    case kPageNoseArt:
        return &noseArtEntries;
    default:
        return nullptr;
    }
}

int32_t GIAchievements::HighlightedListEntry() const {
    const cGuiElement* item = currentList ? currentList->GetSelectedItem() : nullptr;
    return item ? NameNumber(item) : -1;
}

// --- The carousel

void GIAchievements::FilterEntries(const LibraryEntryList& source) {
    carousel.FilterEntries(source, currentCategory);
    if (page == kPageTutorials) {
        for (cGuiMovie* movie : cardMovies)
            if (movie) movie->Stop();
        centreMovieEntry = rightMovieEntry = -1;
    } else if (page == kPageOrderOfBattle) {
        FillSlotEntries(currentCategory, carousel.shownEntries);
    } else if (page == kPageUnitChoice) {
        FillChoiceEntries(carousel.shownEntries);
    }
}

void GIAchievements::SelectListEntry(int32_t listEntry) {
    const int32_t row = std::clamp(listEntry, 0, LibraryCarousel::kRows - 1);
    carousel.carouselTarget = listEntry >= 0 && listEntry < LibraryCarousel::kRows ? rowChoice[static_cast<size_t>(row)] : 0;
    centreMovieEntry = rightMovieEntry = -1;
    carousel.carouselPosition = static_cast<float>(carousel.carouselTarget) + kSelectionOffset;
    if (page == kPageOrderOfBattle && listEntry >= 0 && listEntry < static_cast<int32_t>(fixedSlots.size())) {
        const OrderOfBattleSlot& slot = fixedSlots[static_cast<size_t>(listEntry)];
        const int32_t target = carousel.carouselTarget;
        shownRowClass = slot.alternatives.empty() || target == 0 ? slot.classId
                        : target - 1 < static_cast<int32_t>(slot.alternatives.size())
                            ? slot.alternatives[static_cast<size_t>(target - 1)]
                            : slot.classId;
        if (slot.state.EqualsNoCase("change"))
            ShowHelpText(cString("FE.oob_changeable_help"));
        else if (slot.state.EqualsNoCase("fixed"))
            ShowHelpText(cString("FE.oob_fixed_help"));
        else
            ShowHelpText(slot.state);
        SetOrderOfBattleButtons();
    }
    if (listEntry != currentCategory && page != kPageDifficulty) {
        currentCategory = listEntry;
        if (const LibraryEntryList* entries = PageEntries()) FilterEntries(*entries);
    }
    RefreshCards();
    RefreshScrollExtent();
}

void GIAchievements::RefreshScrollExtent() {
    scrollBar.Reset();
    const float textHeight = contentText ? contentText->GetTextHeight() : 0.0f;
    const float clipHeight = clipBox ? clipBox->GetHeight() : 0.0f;
    scrollBar.SetExtent(textHeight + (page == kPageTutorials ? 10.0f / 720.0f : 0.0f) - clipHeight);
}

void GIAchievements::MoveCarousel(bool back) {
    if (page == kPageDifficulty || (page == kPageTutorials && moveCooldown > 0.0f)) return;
    moveCooldown = kMoveCooldown;
    const int32_t highlighted = HighlightedListEntry();
    if (back)
        carousel.Previous(rowChoice, highlighted);
    else
        carousel.Next(rowChoice, highlighted);
    RefreshCards();
    if (page == kPageOrderOfBattle) {
        ApplyClassReplacement();
    } else if (page == kPageUnitChoice) {
        viewer->viewedClass = carousel.TargetId();
        UpdateOrderOfBattleRowTexts(viewer->viewedClass);
        shownRowClass = viewer->viewedClass;
    }
    AnimateCarousel(0.001f);
    RefreshScrollExtent();
}

void GIAchievements::AnimateCarousel(float time) {
    if (!carousel.Animate(time)) return;
    const int32_t p = carousel.CentredIndex();
    RefreshCards();
    if (cards[1]) {
        const LibraryCarousel::CardLayout layout = carousel.Layout();
        for (size_t c = 0; c < 3; ++c) {
            if (!cards[c]) continue;
            cards[c]->SetPosX(layout.x[c]);
            if (!layout.keepScales) cards[c]->SetScale(layout.scale[c], layout.scale[c]);
        }
    }
    SetShown(contentText, true);
    if (page == kPageNoseArt && cards[0] && cards[1] && cards[2]) {
        for (size_t c = 0; c < 3; ++c) {
            if (!cardFrames[c] || !cardIcons[c]) continue;
            cVector3 at = cardIcons[c]->GetAbsolutePosition();
            at.z += 3.0f;
            cardFrames[c]->SetAbsolutePosition(at);
        }
    }
    if (page == kPageAchievements || page == kPageMovies) {
        auto& marks = page == kPageAchievements ? lockMarks : hideMarks;
        const LibraryEntry* previous = carousel.PreviousEntry();
        const LibraryEntry* centred = carousel.CentredEntry();
        const LibraryEntry* next = carousel.NextEntry();
        SetShown(marks[0], p >= 1 && previous && previous->locked);
        SetShown(marks[1], centred && centred->locked);
        SetShown(marks[2], p + 1 <= carousel.Count() && next && next->locked);
        const LibraryEntry* target = carousel.TargetEntry();
        if (page == kPageAchievements && centred && centred->group == 5 && target && target->locked && contentText)
            contentText->SetText(cString(kSecretDescription), true);
    }
    if (page == kPageTutorials) UpdateTutorialPreviews(p);
}

void GIAchievements::UpdateTutorialPreviews(int32_t p) {
    auto play = [this](size_t card, int32_t entry, int32_t& playing) {
        cGuiMovie* movie = cardMovies[card];
        if (!movie || entry < 0 || entry >= carousel.Count()) return;
        if (playing == entry && movie->IsPlaying()) return;
        movie->Stop();
        const LibraryEntry& shown = carousel.shownEntries[static_cast<size_t>(entry)];
        movie->SetMovieName(cString("movies/Tutorials/").Concat(shown.extra).Concat(".bik"), true);
        movie->Play();
        movie->SetVisible(true);
        SetShown(cardCovers[card], false);
        playing = entry;
    };
    auto stop = [this](size_t card) {
        if (cardMovies[card]) {
            cardMovies[card]->Stop();
            cardMovies[card]->SetVisible(false);
        }
        SetShown(cardCovers[card], true);
    };
    if (carousel.carouselTarget == p) {
        play(1, p, centreMovieEntry);
        stop(0);
        stop(2);
    } else if (carousel.carouselTarget == p + 1) {
        play(2, p + 1, rightMovieEntry);
        stop(0);
        stop(1);
    } else {
        for (size_t c = 0; c < 3; ++c)
            stop(c);
    }
}

void GIAchievements::RefreshCards() {
    if (!cards[1]) return;
    // A group without entries (no mission award yet, no secret one) shows no card, no text and no
    // arrows: left as they were, the cards and the text of the group before stood under its name.
    if (carousel.shownEntries.empty()) {
        if (viewer->viewMode == 0)
            for (cGuiElement* card : cards)
                SetShown(card, false);
        for (cGuiIcon* arrow : {leftArrow, rightArrow})
            SetShown(arrow, false);
        if (contentText) contentText->SetText(cString(), false);
        loggedCard = cString();
        return;
    }
    if (viewer->viewMode == 0) {
        const std::array<bool, 3> visible = carousel.VisibleCards();
        const std::array<const LibraryEntry*, 3> shown = {carousel.PreviousEntry(), carousel.CentredEntry(),
                                                          carousel.NextEntry()};
        for (size_t c = 0; c < 3; ++c) {
            SetShown(cards[c], visible[c]);
            const LibraryEntry* entry = shown[c];
            if (!visible[c] || !entry) continue;
            if (cardPictures[c] && entry->image.Length() > 0) {
                cardPictures[c]->SetStateTextureName(0, entry->image, entry->imageUV.data());
                cardPictures[c]->SetScaleRecursive(kPictureScale, kPictureScale);
            }
            // An entry without an icon (a lesson, a movie) shows none, not the blank box.
            for (cGuiIcon* icon : {cardIcons[c], cardIcons2[c]}) {
                if (!icon) continue;
                SetShown(icon, entry->icon.Length() > 0);
                if (entry->icon.Length() == 0) continue;
                icon->SetStateTextureName(0, entry->icon, entry->iconUV.data());
                icon->SetScaleRecursive(kPictureScale, kPictureScale);
            }
            const float shade = page == kPageUnitChoice && !entry->available ? 0.25f : 1.0f;
            for (cGuiIcon* icon : {cardPictures[c], cardIcons[c]})
                if (icon) icon->SetColor(shade, shade, shade, 1.0f);
        }
    }
    if (!sideArrowsEnabled) {
        for (cGuiIcon* arrow : {leftArrow, rightArrow}) {
            SetShown(arrow, false);
            if (arrow) arrow->SetEventHandler(nullptr, false);
        }
    } else {
        for (cGuiIcon* arrow : {leftArrow, rightArrow}) {
            SetShown(arrow, true);
            if (arrow) arrow->SetEventHandler(this, false);
        }
        RestArrow(leftArrow, carousel.carouselTarget == 0 ? kIconDisabled : 0);
        RestArrow(rightArrow, carousel.carouselTarget + 1 == carousel.Count() ? kIconDisabled : 0);
    }
    RefreshCardsText();
}

void GIAchievements::RefreshCardsText() {
    const LibraryEntry* target = carousel.TargetEntry();
    if (!contentText || page == kPageDifficulty || !target) return;
    // Each newly shown card is named in the log: the front end's walk reads that every card was reached.
    const cString& card = target->name.Length() > 0 ? target->name : target->text3;
    if (page != loggedPage || std::strcmp(card.CStr(), loggedCard.CStr()) != 0) {
        loggedCard = card;
        loggedPage = page;
        DebugPrintf("GIAchievements: page %d card %s", page, card.CStr());
    }
    const cString key = Upper(target->name);
    const cString separator(kSeparator);
    cString text;
    switch (page) {
    case kPageAchievements: {
        const LibraryEntry* centred = carousel.CentredEntry();
        if (target->locked && centred && centred->group == 5) {
            text = kSecretDescription;
        } else {
            // The title is the award's name text; the code (a key of no group, never found as a
            // text) stands only for an award the table does not name.
            cString title = key;
            cString description;
            if (const MAchievements* list = GetAchievements()) {
                const auto found = std::find_if(list->Begin(), list->End(), [target](const auto& item) {
                    return target->name.EqualsNoCaseStr(item.first);
                });
                if (found != list->End()) {
                    description = found->second.Description;
                    if (found->second.Name.Length() != 0) title = found->second.Name;
                }
            }
            text = title.Concat(separator).Concat(description);
        }
        break;
    }
    case kPageTutorials: {
        if (target->command.Length() > 0) {
            cScriptContext* context = GetGameScriptContext();
            if (context && context->DoString(target->command) == 0)
                DebugPrintf("%s lua parancs vegrehajtva a Tutorialban.", target->command.CStr());
            else
                DebugPrintf("Nem sikerult vegrehajtani a: %s lua parancsot a Tutorialban.", target->command.CStr());
        }
        cString description = target->text3;
        if (!InControllerMode()) {
            const cString pcKey = target->text3.Concat("_pc");
            if (const cLocText* texts = cLocText::Instance()) {
                std::u16string translated;
                texts->GetText(translated, pcKey);
                const std::string plain(pcKey.CStr());
                if (translated != std::u16string(plain.begin(), plain.end())) description = pcKey;
            }
        }
        text = key.Concat(separator).Concat(description);
        break;
    }
    case kPageUnits:
    case kPageOrderOfBattle:
    case kPageUnitChoice:
        text = key.Concat(separator).Concat(target->text3).Concat(separator).Concat(target->text4);
        viewer->viewedClass = carousel.TargetId();
        if (viewer->viewMode == 1) ShowSelectedVehicle();
        break;
    default:
        text = key.Concat(separator).Concat(target->text3);
        break;
    }
    contentText->SetText(text, true);
}

// --- Input

void GIAchievements::Update(float time) {
    scrollBar.HandleInput(1.0f);
    if (moveCooldown > 0.0f) moveCooldown -= time;
    if (startTimer != -1.0f) {
        startTimer -= time;
        if (startTimer <= 0.0f) {
            StopLoadingThread();
            if (cGuiManager* gui = cGuiManager::Instance()) gui->HideMousePointers();
            if (host && difficultyList) host->SetDifficulty(difficultyList->GetSelectedIndex());
            startTimer = -1.0f;
            if (g_MainMenuView) g_MainMenuView->StartSelectedMission();
        }
    }
    // Every screen is stepped each frame: a hidden one must not take the keys of the screen shown.
    // Left on the difficulty page, this one took the main menu's Enter and started the mission.
    if (!IsShown()) return;
    // The press that opened the screen (a menu's accept, in the same frame) is not the screen's: on
    // the order of battle it would go on to the difficulty page, on the movies page play a movie.
    if (skipInput) {
        skipInput = false;
        return;
    }
    if (page == kPageMovies && g_MovieScreen && g_MovieScreen->IsPlaying() && IsMenuActionTriggered(kActionBack)) {
        g_MovieScreen->Stop();
        return;
    }
    if (page == kPageOrderOfBattle) {
        if (cAutomation* automation = cAutomation::Instance()) automation->OnScreenEvent(kAutomationOrderOfBattle, this);
        if (IsMenuActionTriggered(kActionConfirm)) {
            ShowDifficultyPage();
            return;
        }
        PlaceRowArrows();
    } else if (page == kPageUnitChoice) {
        PlaceRowArrows();
    } else if (page == kPageDifficulty) {
        if (IsMenuActionTriggered(kActionBack)) {
            CloseDifficultyPage();
            return;
        }
        if (IsMenuActionTriggered(kActionConfirm) && startTimer == -1.0f) startTimer = kStartDelay;
        if (cAutomation* automation = cAutomation::Instance()) automation->OnScreenEvent(kAutomationDifficulty, this);
    }
    const bool viewPage = page == kPageUnits || page == kPageOrderOfBattle || page == kPageUnitChoice;
    if (viewer->viewMode == 1 && IsMenuActionTriggered(kActionBack)) {
        SwitchViewMode();
        RestoreViewButtons();
        return;
    }
    // The view key switches to the 3-D view and back on the keyboard too: the button help offers
    // "[V] 3-D view" there, and a pointer on its text was the only other way.
    if (viewPage && IsMenuActionTriggered(kActionView)) {
        ToggleView();
    } else if (viewer->viewMode == 0 && IsMenuActionTriggered(kActionBack)) {
        if (currentList && currentList->IsSelected()) {
            Back();
        } else {
            if (currentList) currentList->SetSelected(true);
            if (page == kPageOrderOfBattle)
                SetOrderOfBattleButtons();
            else
                SetButtons({Button(kGlyphConfirm, "globals.continue", 0), Button(0, "", 1),
                            Button(kGlyphNavigate, "globals.navigate", 1), Button(kGlyphBack, "globals.back", 2),
                            Button(0, "", 1)});
        }
    } else if (IsMenuActionTriggered(kActionConfirm)) {
        if (page == kPageMovies)
            PlayMovie();
        else if (page == kPageNoseArt)
            ChooseNoseArt();
        else if (page == kPageUnitChoice && ConfirmOrderOfBattleChoice())
            Back();
    } else if (page != kPageDifficulty && IsMenuActionTriggered(kActionPrevious)) {
        MoveCarousel(true);
    } else if (page != kPageDifficulty && IsMenuActionTriggered(kActionNext)) {
        MoveCarousel(false);
    }
    if (page != kPageDifficulty) AnimateCarousel(time);
    if (page == kPageNoseArt) MarkNoseArtCard();
}

void GIAchievements::Confirm() {
    switch (page) {
    case kPageMovies:
        PlayMovie();
        break;
    case kPageOrderOfBattle:
        ShowDifficultyPage();
        break;
    case kPageUnitChoice:
        if (ConfirmOrderOfBattleChoice()) Back();
        break;
    case kPageDifficulty:
        if (startTimer == -1.0f) startTimer = kStartDelay;
        break;
    case kPageNoseArt:
        ChooseNoseArt();
        break;
    default:
        break;
    }
}

void GIAchievements::AutomationStep(int32_t event) {
    // An automated run confirms the order of battle as it stands and then the highlighted difficulty.
    if ((event == kAutomationOrderOfBattle && page == kPageOrderOfBattle) ||
        (event == kAutomationDifficulty && page == kPageDifficulty))
        Confirm();
}

void GIAchievements::OnListSelect(cGuiElement* entry, cGuiListbox* list) {
    if (!entry || page == kPageDifficulty) return;
    if (list == currentList) {
        const int32_t number = NameNumber(entry);
        if (number == kNoDataEntry) return;
        SelectListEntry(number);
    }
    if (cards[1]) RefreshCards();
}

void GIAchievements::OnListActivate(cGuiElement* entry, cGuiListbox* list) {
    if (list != currentList || !entry) return;
    if (NameNumber(entry) == kNoDataEntry) {
        Back();
        return;
    }
    // The slide ends at once; the next frame still animates (and refreshes the cards) once.
    const auto target = static_cast<float>(carousel.carouselTarget);
    carousel.carouselPosition = carousel.carouselPosition < target ? target - kActivateOffset : target + kActivateOffset;
}

bool GIAchievements::IsRowArrow(const cGuiElement* element, int32_t& slot, bool& right) const {
    for (int32_t i = 0; i < LibraryCarousel::kRows; ++i) {
        if (element == rowArrowsLeft[static_cast<size_t>(i)] || element == rowArrowsRight[static_cast<size_t>(i)]) {
            slot = i;
            right = element == rowArrowsRight[static_cast<size_t>(i)];
            return true;
        }
    }
    return false;
}

void GIAchievements::OnPress(cGuiElement* element) {
    if (!element) return;
    if (auto* text = ClassCast<cGuiText>(element)) {
        const cGuiElement* parent = text->GetParent();
        if (difficultyList && parent == difficultyList && startTimer == -1.0f) {
            const std::vector<cGuiElement*>& items = difficultyList->GetItemList();
            const auto at = std::find(items.begin(), items.end(), element);
            if (at != items.end()) {
                difficultyList->SelectIndex(static_cast<int32_t>(at - items.begin()));
                startTimer = kStartDelay;
                return;
            }
        }
        text->SetAlpha(1.0f);
        const std::u16string& shown = text->GetWideText();
        const int32_t first = shown.empty() ? 0 : static_cast<int32_t>(shown[0]);
        if (first == kConfirmCharacter) {
            Confirm();
        } else if (first == kBackCharacter) {
            if (page == kPageDifficulty)
                CloseDifficultyPage();
            else
                Back();
        } else if (first == kViewCharacter &&
                   (page == kPageUnits || page == kPageOrderOfBattle || page == kPageUnitChoice)) {
            ToggleView();
        }
        return;
    }
    if (element == scrollIcons[1]) {
        scrollBar.StartScroll(2, kScrollSpeed, true);
    } else if (element == scrollIcons[0]) {
        scrollBar.StartScroll(1, kScrollSpeed, true);
    } else if (element == scrollIcons[2]) {
        scrollBar.BeginDrag();
    } else if (element == leftArrow || element == rightArrow) {
        if (IconState(element) != kIconDisabled) MoveCarousel(element == leftArrow);
    } else {
        int32_t slot = 0;
        bool right = false;
        if (IsRowArrow(element, slot, right)) {
            if (page == kPageOrderOfBattle && currentList) {
                const int32_t row = FindRowOfSlot(slot);
                if (row >= 0) currentList->SelectIndex(row);
            }
            if (IconState(element) <= 2) MoveCarousel(!right);
        }
    }
    if (ClassCast<cGuiIcon>(element) || ClassCast<cGuiFrameBox>(element)) {
        int32_t slot = 0;
        bool right = false;
        const bool keep = (element == leftArrow || element == rightArrow) ? IconState(element) == kIconDisabled
                          : IsRowArrow(element, slot, right) ? IconState(element) >= kIconDisabled
                                                              : false;
        if (!keep) SetFrame(element, 2);
    }
}

void GIAchievements::OnRelease(cGuiElement* element) {
    if (!element) return;
    if (ClassCast<cGuiText>(element)) {
        SetAlpha(element, element->IsUnderMouse() ? 0.5f : 1.0f);
        return;
    }
    if (element == scrollIcons[0] || element == scrollIcons[1]) scrollBar.StartScroll(0, 0.0f, false);
    if (element == scrollIcons[2]) scrollBar.EndDrag();
    OnHoverChanged(element, element->IsUnderMouse());
}

void GIAchievements::OnHoverChanged(cGuiElement* element, bool over) {
    if (!element) return;
    if (ClassCast<cGuiText>(element)) {
        SetAlpha(element, over ? 0.5f : 1.0f);
        return;
    }
    int32_t slot = 0;
    bool right = false;
    const int32_t state = IconState(element);
    if ((element == leftArrow || element == rightArrow) && state == kIconDisabled) return;
    if (IsRowArrow(element, slot, right) && state >= kIconDisabled) return;
    SetFrame(element, over ? 1 : 0);
}

void GIAchievements::OnLayoutRefreshed() {
    scrollBar.RefreshPositions();
}

// --- The 3-D view and leaving

void GIAchievements::SwitchViewMode() {
    if (viewer->viewMode == 0) {
        viewer->viewMode = 1;
        for (cGuiElement* card : cards)
            SetShown(card, false);
        SetShown(backgroundGroup, false);
        ShowMenuFrame(false);
    } else {
        viewer->viewMode = 0;
        for (cGuiElement* card : cards)
            SetShown(card, true);
        SetShown(backgroundGroup, true);
        ShowMenuFrame(true);
        RefreshCards();
    }
}

void GIAchievements::SetViewButtons() {
    if (page == kPageOrderOfBattle)
        SetOrderOfBattleButtons();
    else if (page == kPageUnitChoice)
        SetUnitChoiceButtons();
    else if (page == kPageUnits)
        SetButtons(UnitButtons(viewer->viewMode == 1 ? "globals.2dview" : "globals.3dview"));
}

void GIAchievements::RestoreViewButtons() {
    if (page == kPageOrderOfBattle)
        SetOrderOfBattleButtons();
    else if (page == kPageUnitChoice)
        SetUnitChoiceButtons();
    else if (page == kPageUnits)
        SetButtons(UnitButtons("globals.3dview"));
}

void GIAchievements::ToggleView() {
    // Without shown entries there is no unit to look at (a slot whose class has no entry).
    if (carousel.shownEntries.empty() && viewer->viewMode == 0) return;
    SwitchViewMode();
    if (viewer->viewMode == 1) {
        viewer->viewedClass = carousel.TargetId();
        SetViewButtons();
        ShowSelectedVehicle();
    } else {
        SetViewButtons();
    }
}

bool GIAchievements::InSessionWithoutThisScreen() const {
    return session_checks::InSession() && !(g_MultiMenuView && g_MultiMenuView->IsOnStack(GIID_ACHIEVEMENTS, false));
}

void GIAchievements::Back() {
    if (InSessionWithoutThisScreen()) return;
    if (viewer->viewMode == 0) {
        LeaveScreen();
        return;
    }
    SwitchViewMode();
    RestoreViewButtons();
}

void GIAchievements::LeaveScreen() {
    if (InSessionWithoutThisScreen()) return;
    if (viewer->viewMode == 1) {
        SwitchViewMode();
        RestoreViewButtons();
    }
    // The multiplayer menus that opened the screen take it off their stack.
    if (g_MultiMenuView && g_MultiMenuView->IsOnStack(GIID_ACHIEVEMENTS, false)) {
        g_MultiMenuView->PopRequestInterface();
        return;
    }
    if (g_MainMenuView) {
        g_MainMenuView->startPage = mission ? GVMainMenu::kStartPageMissionChoice : g_MainMenuView->LibraryReturnPage();
        g_MainMenuView->SelectInterface(GVMainMenu::INTF_MAINMENU);
    }
}

void GIAchievements::Refresh() {
    if (!IsShown()) return;
    if (viewer->viewMode == 1) SwitchViewMode();
    // Hiding forgets the opener's context: it is written back before the page is built again.
    const int32_t shownPage = page;
    const sMissionRecord* const shownMission = mission;
    const int32_t shownSide = missionSide;
    OnHide();
    page = shownPage;
    mission = shownMission;
    missionSide = shownSide;
    OnShow();
}

void GIAchievements::SetOwnedMission(std::unique_ptr<sMissionRecord> record) {
    mission = record.get();
    ownedMission = std::move(record);
}

// --- The pages' actions

void GIAchievements::UpdateAchievementLocks() {
    for (LibraryEntry& entry : achievementEntries)
        entry.locked = !(host && host->AchievementCount(entry.name) > 0);
}

void GIAchievements::PlayMovie() {
    if (!g_MovieScreen || g_MovieScreen->IsPlaying()) return;
    const LibraryEntry* target = carousel.TargetEntry();
    if (!target || target->locked) return;
    const char* file = MovieFile(carousel.carouselTarget);
    if (file[0] == '\0') return;
    g_MovieScreen->SetFinishedCallback([] {
        if (g_MovieScreen) g_MovieScreen->Stop();
    });
    g_MovieScreen->Play(cString("movies/").Concat(file), 0.0f);
}

void GIAchievements::ChooseNoseArt() {
    const int32_t side = HighlightedListEntry();
    const LibraryEntry* target = carousel.TargetEntry();
    if (target && host && (side == 0 || side == 1)) {
        host->SetNoseArtChoice(side, target->id);
        if (g_World) g_World->session.SendPlayerInfo({host->NoseArtChoice(0), host->NoseArtChoice(1), 0});
    }
    Back();
}

void GIAchievements::ShowNoseArtChoice() {
    const int32_t side = HighlightedListEntry();
    const int32_t chosen = host ? host->NoseArtChoice(side) : 1;
    for (int32_t i = 0; i < carousel.Count(); ++i)
        if (carousel.shownEntries[static_cast<size_t>(i)].id == chosen) {
            carousel.carouselTarget = i;
            carousel.carouselPosition = static_cast<float>(i) + kNoseArtOffset;
            return;
        }
}

void GIAchievements::MarkNoseArtCard() {
    for (cGuiFrameBox* frame : cardFrames)
        SetFrame(frame, 0);
    const int32_t local = host ? host->NoseArtChoice(host->LocalPlayerSide() != 0 ? 1 : 0) : 1;
    const std::array<const LibraryEntry*, 3> shown = {carousel.PreviousEntry(), carousel.CentredEntry(),
                                                      carousel.NextEntry()};
    for (size_t c = 0; c < 3; ++c) {
        if (!cards[c] || !cards[c]->IsShown() || !shown[c] || shown[c]->id != local) continue;
        if (c == 0 && carousel.carouselPosition <= 1.0f) continue;
        SetFrame(cardFrames[c], 1);
        return;
    }
}

void GIAchievements::ShowDifficultyPage() {
    page = kPageDifficulty;
    noseArtSide = kBothSides;
    for (cGuiElement* card : cards)
        SetShown(card, false);
    for (cGuiElement* heading : groupHeadings)
        SetShown(heading, false);
    for (cGuiIcon* arrow : {leftArrow, rightArrow}) {
        SetShown(arrow, false);
        if (arrow) arrow->SetEventHandler(nullptr, false);
    }
    SetShown(rowArrowTemplates[0], false);
    SetShown(rowArrowTemplates[1], false);
    for (size_t i = 0; i < rowArrowsLeft.size(); ++i) {
        SetShown(rowArrowsLeft[i], false);
        SetShown(rowArrowsRight[i], false);
    }
    SetShown(contentText, false);
    SetShown(infoBox, false);
    SetShown(backgroundGroup, true);
    SelectTitle(0, "FE.main_difficulty_title");
    ShowHelpText(cString());
    SetButtons({Button(kGlyphConfirm, "FE.play", 0), Button(kGlyphNavigate, "globals.navigate", 1), Button(0, "", 1),
                Button(kGlyphBack, "globals.back", 2), Button(0, "", 1)});
    if (!difficultyList) return;
    difficultyList->Clear();
    if (currentList) {
        currentList->SetVisible(false);
        currentList->SetDisabled(true);
    }
    difficultyList->SetSelected(true);
    static constexpr const char* kDifficulties[] = {"FE.easy", "FE.normal", "FE.hard"};
    for (const char* key : kDifficulties) {
        if (!difficultyTemplate) break;
        cGuiElement* item = difficultyTemplate->Clone(nullptr);
        item->SetMouseHit(true);
        item->SetEventHandler(this, false);
        item->SetPivot(0.5f, 0.5f);
        item->SetDisabled(false);
        if (auto* text = ClassCast<cGuiText>(item)) text->SetText(cString(key), true);
        difficultyList->InsertItem(item);
        item->SetVisible(true);
    }
    difficultyList->SetVisible(true);
    difficultyList->SetDisabled(false);
    difficultyList->SelectIndex(1);
    const std::vector<cGuiElement*>& items = difficultyList->GetItemList();
    if (items.size() >= 2) {
        items[0]->SetPosY(items[0]->GetPosition().y + items[0]->GetHeight() / 2.0f);
        for (size_t i = 0; i < 2; ++i)
            items[i]->SetPosY(items[i]->GetPosition().y + items[i]->GetHeight() / 2.0f);
    }
    difficultyList->FitItemWidth(true, true);
    if (host) difficultyList->SelectIndex(std::clamp(host->Difficulty(), 0, 2));
    DebugPrintf("GIAchievements: difficulty page, %d highlighted", difficultyList->GetSelectedIndex());
}

void GIAchievements::CloseDifficultyPage() {
    SetShown(infoBox, true);
    SetShown(contentText, true);
    if (difficultyList) {
        difficultyList->SetVisible(false);
        difficultyList->SetDisabled(true);
    }
    if (currentList) {
        currentList->SetDisabled(false);
        currentList->SetVisible(true);
    }
    page = kPageOrderOfBattle;
    noseArtSide = kBothSides;
    RefreshCards();
    if (viewer->viewMode == 1) SwitchViewMode();
    SetOrderOfBattleButtons();
    FillOrderOfBattleList();
    ResetClassReplacement();
    StopLoadingThread();
}

// --- The order of battle's rows

void GIAchievements::FillOrderOfBattleList() {
    if (!currentList) return;
    currentList->Clear();
    currentList->SetVisible(true);
    std::array<cGuiElement*, 3> firstRows{};
    static constexpr int32_t kGroupKinds[3] = {OrderOfBattleSlot::kFixed, OrderOfBattleSlot::kChangeable,
                                               OrderOfBattleSlot::kUnlockable};
    std::array<int32_t, 3> firstIndex{-1, -1, -1};
    for (size_t g = 0; g < 3; ++g) {
        for (size_t i = 0; i < fixedSlots.size() && i < static_cast<size_t>(kMaxSlots); ++i) {
            if (fixedSlots[i].kind != kGroupKinds[g]) continue;
            const size_t before = currentList->GetItemList().size();
            AddOrderOfBattleRow(static_cast<int32_t>(i));
            if (currentList->GetItemList().size() == before) continue;
            if (!firstRows[g]) {
                firstRows[g] = currentList->GetItemList().back();
                firstIndex[g] = static_cast<int32_t>(before);
            }
        }
    }
    // The gaps go in once every row is in: each insertion lays the list out afresh, which would
    // take an earlier gap away again. A gap shifts every row from its group's first on.
    for (size_t g = 1; g < 3; ++g)
        if (firstRows[g] && firstRows[g - 1]) currentList->InsertGap(firstIndex[g], kGroupGap);
    for (size_t g = 0; g < 3; ++g) {
        cGuiElement* heading = groupHeadings[g];
        SetShown(heading, firstRows[g] != nullptr);
        if (!heading || !firstRows[g]) continue;
        const cGuiElement* text = FindBelow(firstRows[g], "MenuItem_Text");
        const cVector3 at = (text ? text : firstRows[g])->GetAbsolutePosition();
        heading->SetAbsolutePosition({at.x - 0.03f, at.y - 0.055f, heading->GetAbsolutePosition().z});
    }
    currentList->FitItemWidth(true, true);
    std::string classes;
    for (const cGuiElement* row : currentList->GetItemList())
        classes += " " + std::to_string(fixedSlots[static_cast<size_t>(NameNumber(row))].classId);
    DebugPrintf("GIAchievements: order of battle rows%s", classes.c_str());
    if (cIdReplacementTable* table = GetIdReplacementTable()) table->ResetSubstitutions();
    BuildViewerScene();
    SetOrderOfBattleButtons();
}

void GIAchievements::AddOrderOfBattleRow(int32_t slotIndex) {
    if (!currentList || !itemTemplate) return;
    const OrderOfBattleSlot& slot = fixedSlots[static_cast<size_t>(slotIndex)];
    cGuiElement* item = itemTemplate->Clone(nullptr);
    item->SetName(cString::FromInt(slotIndex));
    if (auto* text = Find<cGuiText>(item, "MenuItem_Text"))
        text->SetTextWithWidth(GetClassNameKey(slot.classId), text->GetWidth(), true);
    if (auto* number = Find<cGuiText>(item, "NumUnits_Text"))
        number->SetText(slot.count > 0 ? cString("x").ConcatInt(slot.count) : cString(slot.count == -1 ? "" : " "),
                        false);
    currentList->InsertItem(item);
    item->SetVisible(true);
    item->SetDisabled(slot.count == -1);
    if (slot.count == -1) currentList->highlightOnDisabled = false;
}

void GIAchievements::FillUnitChoiceList() {
    if (!currentList) return;
    currentList->SetVisible(true);
    const OrderOfBattleSlot* slot = choiceSlots.empty() ? nullptr : &choiceSlots.front();
    cString key("FE.unitlib_nounlock");
    if (slot && choiceValue >= 0 && choiceValue < static_cast<int32_t>(slot->alternatives.size()) &&
        slot->alternatives[static_cast<size_t>(choiceValue)] == selectedClass) {
        rowChoice[0] = choiceValue;
        key = GetClassNameKey(selectedClass);
    } else {
        rowChoice[0] = 0;
        selectedClass = kNoClass;
        choiceValue = 0;
    }
    if (itemTemplate) {
        cGuiElement* item = itemTemplate->Clone(nullptr);
        item->SetName(cString("0"));
        if (auto* text = Find<cGuiText>(item, "MenuItem_Text")) text->SetTextWithWidth(key, text->GetWidth(), true);
        if (auto* number = Find<cGuiText>(item, "NumUnits_Text")) number->SetText(cString(" "), false);
        currentList->InsertItem(item);
        item->SetVisible(true);
    }
    currentList->SelectIndex(0);
    currentList->FitItemWidth(true, true);
}

void GIAchievements::SetOrderOfBattleButtons() {
    if (page != kPageOrderOfBattle) return;
    const int32_t slotIndex = HighlightedListEntry();
    if (slotIndex < 0 || slotIndex >= static_cast<int32_t>(fixedSlots.size())) return;
    const OrderOfBattleSlot& slot = fixedSlots[static_cast<size_t>(slotIndex)];
    const bool change = !slot.alternatives.empty() && slot.changeable;
    SetButtons({Button(kGlyphConfirm, "globals.continue", 0),
                Button(kGlyphView, viewer->viewMode == 1 ? "globals.2dview" : "globals.3dview", 1),
                Button(kGlyphNavigate, "globals.navigate", 1),
                change ? Button(kGlyphChange, "globals.change", 1) : Button(0, "", 1),
                Button(kGlyphBack, "globals.back", 2)});
    SelectTitle(-1, "FE.taclib_orderofbattle_title", viewer->viewMode == 1 ? -1 : 0);
}

void GIAchievements::SetUnitChoiceButtons() {
    if (page != kPageUnitChoice || HighlightedListEntry() < 0) return;
    SetButtons({Button(kGlyphConfirm, "globals.select", 0),
                Button(kGlyphView, viewer->viewMode == 1 ? "globals.2dview" : "globals.3dview", 1),
                Button(kGlyphScroll, "globals.scroll_menu", 1), Button(kGlyphChange, "globals.change", 1),
                Button(kGlyphBack, "globals.back", 2)});
    SelectTitle(-1, "FE.taclib_unlocks_title", viewer->viewMode == 1 ? -1 : 0);
}

void GIAchievements::PlaceRowArrows() {
    if (!currentList) return;
    const std::vector<cGuiElement*>& rows = currentList->GetItemList();
    const cGuiManager* gui = cGuiManager::Instance();
    const cGuiElement* pointer = gui ? gui->GetCurrentPointer() : nullptr;
    const float pointerWidth = pointer ? pointer->GetWidth() : 0.0f;
    // The arrows' heads fill the middle of their icons: an icon level with its row centres them on
    // the row's text.
    const float lift = 0.0f;
    for (size_t r = 0; r < rows.size(); ++r) {
        const int32_t slotIndex = NameNumber(rows[r]);
        const std::vector<OrderOfBattleSlot>& slots = page == kPageOrderOfBattle ? fixedSlots : choiceSlots;
        if (slotIndex < 0 || slotIndex >= LibraryCarousel::kRows || slotIndex >= static_cast<int32_t>(slots.size()))
            continue;
        cGuiIcon* left = rowArrowsLeft[static_cast<size_t>(slotIndex)];
        cGuiIcon* right = rowArrowsRight[static_cast<size_t>(slotIndex)];
        const OrderOfBattleSlot& slot = slots[static_cast<size_t>(slotIndex)];
        const bool shown = page == kPageOrderOfBattle ? slot.changeable : !slot.alternatives.empty();
        SetShown(left, shown);
        SetShown(right, shown);
        if (!shown || !left || !right) continue;
        const cVector3 at = rows[r]->GetAbsolutePosition();
        const float z = page == kPageOrderOfBattle ? -10.0f : at.z;
        // The arrows stand either side of the row's text (its name and count), not over it.
        float inkRight = at.x + pointerWidth;
        for (const cGuiElement* child : rows[r]->Children())
            if (const auto* text = ClassCast<cGuiText>(child); text && text->IsShown() && text->GetTextWidth() > 0.0f)
                inkRight = std::max(inkRight, text->GetCorner().x + text->GetTextWidth() / 960.0f);
        if (const auto* text = ClassCast<cGuiText>(rows[r]); text && text->GetTextWidth() > 0.0f)
            inkRight = std::max(inkRight, text->GetCorner().x + text->GetTextWidth() / 960.0f);
        left->SetAbsolutePosition({at.x - left->GetWidth() - kRowArrowGap, at.y - lift, z});
        right->SetAbsolutePosition({inkRight + kRowArrowGap, at.y - lift, z});
        const int32_t choice = rowChoice[static_cast<size_t>(slotIndex)];
        const auto count = static_cast<int32_t>(slot.alternatives.size());
        if (page == kPageOrderOfBattle && count == 0) {
            SetFrame(left, kIconInactive);
            SetFrame(right, kIconInactive);
            continue;
        }
        RestArrow(left, choice == 0 ? kIconDisabled : 0);
        const bool atEnd = page == kPageOrderOfBattle ? choice == count : choice + 1 == count;
        RestArrow(right, atEnd ? kIconDisabled : 0);
    }
}

int32_t GIAchievements::FindRowOfSlot(int32_t slotIndex) const {
    if (!currentList) return -1;
    const std::vector<cGuiElement*>& rows = currentList->GetItemList();
    for (size_t r = 0; r < rows.size() && r < fixedSlots.size(); ++r)
        if (NameNumber(rows[r]) == slotIndex) return static_cast<int32_t>(r);
    return -1;
}

void GIAchievements::UpdateOrderOfBattleRowTexts(int32_t classId) {
    if (!currentList) return;
    const int32_t selected = HighlightedListEntry();
    for (cGuiElement* row : currentList->GetItemList()) {
        const int32_t slotIndex = NameNumber(row);
        if (slotIndex == -1 || slotIndex == kNoDataEntry) continue;
        const std::vector<OrderOfBattleSlot>& slots = page == kPageOrderOfBattle ? fixedSlots : choiceSlots;
        if (slotIndex < 0 || slotIndex >= static_cast<int32_t>(slots.size())) continue;
        const int32_t own = slots[static_cast<size_t>(slotIndex)].classId;
        const int32_t shown = slotIndex == selected ? classId : own;
        cString key = page == kPageUnitChoice && shown == kNoClass ? cString("FE.unitlib_nounlock")
                                                                   : GetClassNameKey(shown);
        if (page == kPageOrderOfBattle && slotIndex == selected && shown != own) key = cString("|.* |").Concat(key);
        if (auto* text = Find<cGuiText>(row, "MenuItem_Text")) text->SetTextWithWidth(key, text->GetWidth(), true);
    }
}

void GIAchievements::ApplyClassReplacement() {
    if (carousel.shownEntries.empty()) return;
    const LibraryEntry* target = carousel.TargetEntry();
    if (!target) return;
    viewer->viewedClass = target->id;
    if (viewer->viewedClass == shownRowClass) return;
    UpdateOrderOfBattleRowTexts(viewer->viewedClass);
    shownRowClass = viewer->viewedClass;
    cIdReplacementTable* table = GetIdReplacementTable();
    if (!table) return;
    table->ResetSubstitutions();
    const int32_t slotIndex = HighlightedListEntry();
    if (slotIndex >= 0 && slotIndex < static_cast<int32_t>(fixedSlots.size()))
        table->Replace(fixedSlots[static_cast<size_t>(slotIndex)].classId, viewer->viewedClass);
}

void GIAchievements::ResetClassReplacement() {
    shownRowClass = 0;
    if (cIdReplacementTable* table = GetIdReplacementTable()) table->ResetSubstitutions();
    rowChoice.fill(0);
}

bool GIAchievements::ConfirmOrderOfBattleChoice() {
    const LibraryEntry* target = carousel.TargetEntry();
    if (!target || !target->available || choiceSlots.empty()) return false;
    viewer->viewedClass = target->id;
    const std::vector<int32_t>& offer = choiceSlots.front().alternatives;
    const int32_t at = carousel.carouselTarget;
    const int32_t classId = at >= 0 && at < static_cast<int32_t>(offer.size()) ? offer[static_cast<size_t>(at)] : kNoClass;
    SendOrderOfBattleChoice(classId, rowChoice[0]);
    return true;
}

// --- The viewer

void GIAchievements::SetupViewer() {
    viewer->SetupViewer();
}

void GIAchievements::BuildViewerScene() {
    viewer->BuildViewerScene();
}

void GIAchievements::ShowSelectedVehicle() {
    viewer->ShowSelectedVehicle();
}

void GIAchievements::ReleaseViewerModel() {
    viewer->ReleaseViewerModel();
}

void GIAchievements::StopLoadingThread() {
    if (cModelLoadQueue* queue = cModelLoadQueue::Instance()) queue->StopLoadingThread();
}

void GIAchievements::DrawViewer() {
    // The model's centre is drawn between the two big arrows, in normalised device coordinates.
    float midX = 0.0f;
    float midY = 0.0f;
    if (leftArrow && rightArrow) {
        const cVector3 a = leftArrow->GetAbsolutePosition();
        const cVector3 b = rightArrow->GetAbsolutePosition();
        const float x = ((a.x + leftArrow->GetWidth() / 2.0f) + (b.x + rightArrow->GetWidth() / 2.0f)) / 2.0f;
        const float y = ((a.y + leftArrow->GetHeight() / 2.0f) + (b.y + rightArrow->GetHeight() / 2.0f)) / 2.0f;
        midX = 2.0f * x - 1.0f;
        midY = 1.0f - 2.0f * y;
    }
    viewer->DrawViewer(g_World ? g_World->GameTime() : 0.0f, midX, midY);
}
