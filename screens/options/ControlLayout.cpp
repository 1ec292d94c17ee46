#include "screens/options/ControlLayout.h"

#include "core/DebugLog.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "media/GuiSoundPlayer.h"
#include "media/InputActionMap.h"
#include "screens/Backgrounds.h"
#include "screens/Help.h"
#include "screens/ScreenHelpers.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"

std::array<std::string, GIControlLayout::kLabelCount> GIControlLayout::labels;
int32_t GIControlLayout::selectedPage = GIControlLayout::kShipPage;

namespace {

constexpr const char* kListLayout = "FE_controls_X360_listbox";
constexpr const char* kPageLayout = "FE_controls_X360";
constexpr const char* kGroupNames[GIControlLayout::kPageCount] = {"Plane_Group", "Ship_Group", "Submarine_Group"};
constexpr const char* kPageItems[GIControlLayout::kPageCount] = {"FE.opt_cl_plane", "FE.opt_cl_ship", "FE.opt_cl_sub"};
constexpr const char* kLabelNames[2][3] = {{"LeftStickVert_Text", "LeftStickHorz_Text", "LeftStickClick_Text"},
                                           {"RightStickVert_Text", "RightStickHorz_Text", "RightStickClick_Text"}};
constexpr const char* kTitle = "FE.opt_title_control";
constexpr unsigned char kBackGlyph = 163;

} // namespace

GIControlLayout::~GIControlLayout() {
    if (cGuiManager* gui = cGuiManager::Instance())
        for (cGuiLayer* root : {listRoot, pageRoot})
            if (root) gui->DeleteElement(root);
}

const char* GIControlLayout::LabelName(int32_t stick, int32_t label) {
    return kLabelNames[stick][label];
}

void GIControlLayout::Create() {
    GInterface::Create();
    if (cGuiManager* gui = cGuiManager::Instance(); gui && !listRoot) {
        listRoot = gui->GetScreen(cString(kListLayout), true, false);
        pageRoot = gui->GetScreen(cString(kPageLayout), true, false);
    }
    valuesPending = false;
    BuildGui();
}

void GIControlLayout::BuildGui() {
    for (int32_t g = 0; g < kPageCount; ++g) {
        groups[static_cast<size_t>(g)] = FindBelow(pageRoot, kGroupNames[g]);
        for (int32_t s = 0; s < 2; ++s)
            for (int32_t l = 0; l < 3; ++l)
                if (const auto* text =
                        ClassCast<cGuiText>(FindBelow(groups[static_cast<size_t>(g)], kLabelNames[s][l])))
                    labels[static_cast<size_t>(LabelIndex(s, g, l))] = text->GetTextKey().CStr();
    }
    for (cGuiLayer* root : {listRoot, pageRoot})
        SetShown(root, false);
}

void GIControlLayout::CollectElements(std::vector<cGuiElement*>& out) {
    for (cGuiLayer* root : {listRoot, pageRoot})
        if (root) out.push_back(root);
}

bool GIControlLayout::Paused() const {
    if (pausedOverride >= 0) return pausedOverride != 0;
    const cGameFlow* flow = GetGameFlow();
    return flow && flow->IsPaused();
}

void GIControlLayout::SetControlValues(const cOptionsHost::ControlValues& newValues) {
    values = newValues;
    valuesPending = true;
}

bool GIControlLayout::TakeControlValues(cOptionsHost::ControlValues& out) {
    if (!valuesPending) return false;
    out = values;
    valuesPending = false;
    return true;
}

void GIControlLayout::OnShow() {
    const bool paused = Paused();
    cGuiListbox* main = ClassCast<cGuiListbox>(FindBelow(listRoot, "Main_Listbox"));
    cGuiListbox* ingame = ClassCast<cGuiListbox>(FindBelow(listRoot, "ingame_Listbox"));
    pageList = paused ? ingame : main;
    SetShown(paused ? main : ingame, false);
    if (GIBackgrounds* backgrounds = GIBackgrounds::Instance()) {
        if (paused)
            backgrounds->Select(-1, -1, 0, cString());
        else
            backgrounds->Select(0, 0, 0, cString(kTitle));
    }
    SetShown(listRoot, true);
    SetShown(pageRoot, true);
    if (pageList) {
        cGuiElement* model = FindBelow(pageList, "MainListbox_Text");
        SetShown(model, false);
        pageList->SetListener(nullptr);
        pageList->Clear();
        for (int32_t i = 0; i < kPageCount && model; ++i) {
            cGuiElement* item = model->Clone(nullptr);
            if (auto* text = ClassCast<cGuiText>(item)) text->SetText(cString(kPageItems[i]), true);
            pageList->InsertItemWithId(item, i);
            item->SetVisible(true);
        }
        pageList->LayoutItems();
        pageList->SetVisible(true);
        pageList->SetListener(this);
        pageList->SelectIndexSilently(selectedPage);
        pageList->SetDisabled(false);
        pageList->FitItemWidth(true, true);
    }
    ShowPage(selectedPage);
    // The labels of the two sticks change places while the sticks are swapped.
    const bool swapped = values[0] != 0;
    for (int32_t s = 0; s < 2; ++s)
        for (int32_t g = 0; g < kPageCount; ++g)
            for (int32_t l = 0; l < 3; ++l)
                if (auto* text = ClassCast<cGuiText>(FindBelow(groups[static_cast<size_t>(g)], kLabelNames[s][l])))
                    text->SetText(cString(labels[static_cast<size_t>(LabelIndex(swapped ? 1 - s : s, g, l))].c_str()), true);
    if (GIHelp* help = FindHelpLine()) {
        using B = GIHelp::sButton;
        help->SetButtons({{B{GIHelp::kGlyphBack, cString("globals.back"), 2},
                           B{GIHelp::kGlyphNavigate, cString("globals.navigate"), 2}, B{}, B{}, B{}}});
    }
    SetShown(FindBelow(pageRoot, "ingame_FrameBox"), paused);
    DebugPrintf("GIControlLayout: page %d, sticks %s", selectedPage, swapped ? "swapped" : "as laid out");
}

void GIControlLayout::OnHide() {
    if (Paused())
        if (GIBackgrounds* backgrounds = GIBackgrounds::Instance()) backgrounds->Select(-1, -1, 0, cString(kTitle));
    for (cGuiLayer* root : {listRoot, pageRoot})
        SetShown(root, false);
}

void GIControlLayout::ShowPage(int32_t page) {
    selectedPage = page;
    for (int32_t g = 0; g < kPageCount; ++g)
        SetShown(groups[static_cast<size_t>(g)], g == page);
}

void GIControlLayout::OnHighlightChanged(cGuiElement* item, cGuiListbox* list) {
    if (item && list) ShowPage(list->GetItemId(item));
}

void GIControlLayout::OnItemActivated(cGuiElement*, cGuiListbox*) {
    // Choosing a page plays no menu sound this frame: the highlight already showed the page, and
    // the list's accept sound would announce a choice that leads nowhere.
    if (cGuiSoundPlayer* sounds = GetGuiSoundPlayer()) sounds->request[cGuiSoundPlayer::kSilence] = true;
}

void GIControlLayout::Update(float) {
    if (!IsShown()) return;
    const cInputActionMap* input = cInputActionMap::Instance();
    if (input && input->IsActionDown(kBackAction) && back) back();
}

void GIControlLayout::OnPress(cGuiElement* element) {
    auto* text = ClassCast<cGuiText>(element);
    if (!text) return;
    text->SetAlpha(1.0f);
    const std::u16string& shown = text->GetWideText();
    if (!shown.empty() && shown[0] == kBackGlyph && back) back();
}

void GIControlLayout::OnRelease(cGuiElement* element) {
    OnHoverChanged(element, element && element->IsHovered());
}

void GIControlLayout::OnHoverChanged(cGuiElement* element, bool hovered) {
    if (auto* text = ClassCast<cGuiText>(element)) text->SetAlpha(hovered ? 0.5f : 1.0f);
}
