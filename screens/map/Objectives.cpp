#include "screens/map/Objectives.h"

#include "screens/Counters.h"

#include "core/String.h"
#include "core/math/Vector4.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiListbox.h"
#include "gui/text/Font.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "media/InputSetup.h"
#include "mission/Objective.h"
#include "mission/Objectives.h"
#include "screens/Counters.h"
#include "screens/ScreenTable.h"
#include "screens/TypedChildLookup.h"
#include "screens/views/InGameView.h"
#include "world/GameWorld.h"

#include <algorithm>
#include <cmath>

GIObjectives::~GIObjectives() {
    cGuiManager* gui = cGuiManager::Instance();
    if (root && gui && gui->FindLayer(root->GetLayerName()) == root) gui->DeleteElement(root);
}

void GIObjectives::Create() {
    GInterface::Create();
    cGuiManager* gui = cGuiManager::Instance();
    if (!root && gui) root = gui->GetScreen("GUI_objectives", true, false);
    toggleDisabled = false;
    selectedIndex = 0;
    ApplyShownState();
}

void GIObjectives::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(root);
}

void GIObjectives::OnShow() {
    openGroup = typed_child::FindIn<cGuiElement>(root, "Open_Group");
    selectedText = typed_child::FindIn<cGuiText>(openGroup, "SelectedObjective_Text");
    primaryLabel = typed_child::FindIn<cGuiText>(openGroup, "PrimaryNumbers_Text");
    secondaryLabel = typed_child::FindIn<cGuiText>(openGroup, "SecondaryNumbers_Text");
    numberTemplate = typed_child::FindIn<cGuiText>(openGroup, "ObjectiveNumbersTemplate_Text");
    marker = typed_child::FindIn<cGuiElement>(openGroup, "KisPocset_Icon");
    frameTop = typed_child::FindIn<cGuiElement>(openGroup, "obj_text_top_Icon");
    frameMiddle = typed_child::FindIn<cGuiElement>(openGroup, "obj_scale_Icon");
    frameBottom = typed_child::FindIn<cGuiElement>(openGroup, "obj_text_bottom_Icon");
    listbox = typed_child::FindIn<cGuiListbox>(openGroup, "ObjectiveNumbers_Listbox");
    if (listbox) {
        listbox->highlightOffset[0] = 0.0f;
        listbox->highlightOffset[1] = 1000.0f;
        listbox->highlightOffset[2] = 0.0f;
        // Up and down by 241 and 242, repeating while held.
        listbox->SetInputCallback([](bool& up, bool& down, bool& accept) { MenuListNavigation(2, up, down, accept); });
    }
    if (g_World) blinkStart = g_World->GameTime();
    if (numberTemplate) numberTemplate->SetVisible(false);
    requested = current = nullptr;
    expanded = false;
    if (listbox) listbox->SetSelected(false);
    if (openGroup) openGroup->SetVisible(false);
    RebuildList();
}

void GIObjectives::SetSource(MObjectives* objectives) {
    if (objectives == source) return;
    source = objectives;
    listBuilt = false;
}

bool GIObjectives::SetExpanded(bool expand, bool supportManagerShown) {
    if (toggleDisabled) return false;
    supportShown = supportManagerShown;
    if (expand) {
        if (!IsShown()) Show();
        expanded = true;
        SetInterfaceLayer3({GIID_OBJECTIVES});
        if (g_InGameView && g_InGameView->counters) g_InGameView->counters->HideAllCounters();
    } else {
        expanded = false;
        if (IsShown()) Hide();
        if (!supportManagerShown) {
            if (g_InGameView)
                g_InGameView->CloseOverlayLayers(false, true);
            else
                SetInterfaceLayer3({});
        }
        if (g_InGameView && g_InGameView->counters) g_InGameView->counters->ShowHiddenCounters();
    }
    if (listbox) listbox->SetSelected(expanded);
    if (openGroup) openGroup->SetVisible(expanded);
    return true;
}

void GIObjectives::RebuildList() {
    const MObjective* remembered = selectedIndex >= 0 && selectedIndex < static_cast<int32_t>(entries.size())
                                       ? entries[selectedIndex].objective
                                       : nullptr;
    entries.clear();
    if (source) {
        for (const bool secondary : {false, true}) {
            int32_t number = 1;
            for (const auto& objective : source->Objectives()) {
                const int32_t wanted = secondary ? MObjective::kSecondary : MObjective::kPrimary;
                if (objective->type != wanted || !objective->IsVisible()) continue;
                entries.push_back({objective.get(), number++, secondary});
            }
        }
    }
    selectedIndex = 0;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].objective == remembered) selectedIndex = static_cast<int32_t>(i);
    LayOutNumbers();
    listBuilt = true;
}

void GIObjectives::LayOutNumbers() {
    cGuiManager* gui = cGuiManager::Instance();
    if (listbox) listbox->Clear();
    for (cGuiElement* text : numberTexts)
        if (gui) gui->DeleteElement(text);
    numberTexts.clear();
    if (!numberTemplate || !primaryLabel) return;
    cVector3 at = primaryLabel->GetAbsolutePosition();
    at.x += primaryLabel->GetTextWidth() / 960.0f;
    at.y += 0.01f;
    for (const sEntry& entry : entries) {
        if (entry.secondary && entry.number == 1 && secondaryLabel) {
            // The secondary numbers follow their own label, on its row.
            const cVector3 label = secondaryLabel->GetAbsolutePosition();
            at.x = label.x + secondaryLabel->GetTextWidth() / 960.0f;
            at.y = label.y + 0.01f;
        }
        auto* number = ClassCast<cGuiText>(numberTemplate->Clone(openGroup));
        if (!number) continue;
        number->SetAbsolutePosition(cVector3(at.x, at.y, -990.0f));
        number->SetText(cString::FromInt(entry.number), false);
        number->SetVisible(true);
        numberTexts.push_back(number);
        // The list's item for the objective: empty, only there to be stepped through.
        if (listbox)
            if (auto* item = ClassCast<cGuiText>(numberTemplate->Clone(openGroup))) {
                item->SetAbsolutePosition(cVector3(at.x, at.y, -990.0f));
                item->SetText(cString(""), false);
                listbox->InsertItem(item);
            }
        at.x += 0.666f * numberTemplate->GetWidth();
    }
    if (listbox) {
        listbox->SelectIndex(selectedIndex);
        listbox->LayoutItems();
    }
}

void GIObjectives::SelectNext() {
    if (entries.empty()) return;
    selectedIndex = (selectedIndex + 1) % static_cast<int32_t>(entries.size());
    if (listbox) listbox->SelectIndex(selectedIndex);
}

void GIObjectives::ApplySelection() {
    if (!requested) return;
    if (requested != current) {
        // A request for an objective the list does not hold leaves the selection alone.
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].objective != requested) continue;
            current = requested;
            selectedIndex = static_cast<int32_t>(i);
        }
        if (listbox && current == requested) listbox->SelectIndex(selectedIndex);
    }
    requested = nullptr;
}

cVector4 GIObjectives::StateColour(int32_t state) {
    if (state == MObjective::kCompleted) return {0.0f, 0.45f, 0.0f, 1.0f};
    if (state == MObjective::kFailed) return {0.75f, 0.0f, 0.0f, 1.0f};
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

float GIObjectives::MarkerAlpha(bool expanded, float t, float start) {
    if (!expanded) return 1.0f;
    return 0.25f + 0.75f * std::fabs(std::cos(2.0f * (t - start)));
}

GIObjectives::sFrame GIObjectives::FrameLayout(const cVector3& top, float width, float height, float lineHeight,
                                               int32_t lines) {
    sFrame frame;
    frame.middleHeight = lineHeight * static_cast<float>(lines);
    frame.middle = cVector3(top.x + 0.001f, top.y + height, top.z);
    frame.bottom = cVector3(top.x + width, top.y + 2.0f * height + frame.middleHeight, top.z);
    frame.text = cVector3(top.x + 0.02f, top.y + height, top.z - 10.0f);
    return frame;
}

float GIObjectives::OpenBoxBottom() const {
    if (!IsShown() || !openGroup || !openGroup->IsShown()) return -1.0f;
    float bottom = openGroup->GetAbsolutePosition().y;
    for (const cGuiElement* piece : {frameTop, frameMiddle})
        if (piece) bottom = std::max(bottom, piece->GetAbsolutePosition().y + piece->GetHeight());
    return bottom + (frameBottom ? frameBottom->GetHeight() : 0.0f);
}

void GIObjectives::Update(float /*dt*/) {
    if (!IsShown()) return;
    if (requested) {
        ApplySelection();
    } else if (expanded && (InputIsActionDown(kBackAction) || !cScreenTable::Instance() ||
                            cScreenTable::Instance()->Layer(3).empty())) {
        // The back key, or another screen that took layer 3 away.
        SetExpanded(false, supportShown);
    }
    if (!IsShown()) return;
    if (InputIsActionDown(kToggleAction)) SetExpanded(!expanded, supportShown);
    if (source && source->listChanged) {
        source->listChanged = false;
        listBuilt = false;
    }
    if (!listBuilt) RebuildList();
    if (expanded) {
        if (!entries.empty()) {
            if (InputIsActionDown(kNextAction)) SelectNext();
            // The list's own navigation may have moved the selection.
            if (listbox && listbox->GetSelectedIndex() >= 0 &&
                listbox->GetSelectedIndex() < static_cast<int32_t>(entries.size()))
                selectedIndex = listbox->GetSelectedIndex();
            if (selectedText) selectedText->SetText(entries[selectedIndex].objective->text, true);
            if (marker && selectedIndex < static_cast<int32_t>(numberTexts.size())) {
                const cVector3 at = numberTexts[selectedIndex]->GetAbsolutePosition();
                marker->SetAbsolutePosition(cVector3(at.x, at.y, at.z - 1.0f));
                marker->SetVisible(true);
            }
        } else {
            if (selectedText) selectedText->SetText(cString("ingame.objgui_noactive"), true);
            if (marker) marker->SetVisible(false);
        }
        LayOutFrame();
    }
    for (size_t i = 0; i < numberTexts.size() && i < entries.size(); ++i) {
        const cVector4 colour = StateColour(entries[i].objective->state);
        numberTexts[i]->SetColor(colour.x, colour.y, colour.z, colour.w);
    }
    if (openGroup) openGroup->SetVisible(expanded);
    if (marker) marker->SetAlpha(MarkerAlpha(expanded, g_World ? g_World->GameTime() : 0.0f, blinkStart));
}

void GIObjectives::LayOutFrame() {
    if (!frameTop || !selectedText) return;
    const cFont* font = selectedText->GetFont();
    const float lineHeight = font ? static_cast<float>(font->GetLineHeight()) / 720.0f : 0.0f;
    const sFrame frame = FrameLayout(frameTop->GetAbsolutePosition(), frameTop->GetWidth(), frameTop->GetHeight(),
                                     lineHeight, selectedText->GetLineCount());
    if (frameMiddle) {
        frameMiddle->SetAbsolutePosition(frame.middle);
        frameMiddle->SetSize(frameMiddle->GetWidth(), frame.middleHeight);
    }
    if (frameBottom) frameBottom->SetAbsolutePosition(frame.bottom);
    selectedText->SetAbsolutePosition(frame.text);
}
