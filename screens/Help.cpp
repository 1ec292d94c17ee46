#include "screens/Help.h"

#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "screens/ScreenTable.h"

#include <cmath>

namespace {

constexpr const char* kPlaceNames[3] = {"Left_Text", "Centre_Text", "Right_Text"};
// Between two buttons of one place, as a literal part of the composed text.
constexpr const char* kButtonGap = "|.   |";

} // namespace

GIHelp::~GIHelp() {
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer("_Help") == root) gui->DeleteElement(root);
}

void GIHelp::Create() {
    GInterface::Create();
    cGuiManager* gui = cGuiManager::Instance();
    if (root || !gui) return;
    root = gui->GetScreen("_Help", true, false);
    root->SetVisible(false);
    bar = root->FindChild("Bar_Icon");
    message = ClassCast<cGuiText>(root->FindChild("Message_Text"));
    for (size_t place = 0; place < placeElements.size(); ++place) {
        placeElements[place] = ClassCast<cGuiText>(root->FindChild(kPlaceNames[place]));
        if (!placeElements[place]) continue;
        placeElements[place]->SetMouseHit(true);
        placeElements[place]->SetEventHandler(this, false);
    }
    if (placeElements[0]) {
        measure = ClassCast<cGuiText>(placeElements[0]->Clone(nullptr));
        if (measure) {
            measure->SetVisible(false);
            measure->SetMouseHit(false);
            measure->SetEventHandler(nullptr, false);
        }
    }
    ApplyStyle();
}

void GIHelp::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(root);
}

const char* GIHelp::GlyphKey(int32_t glyph) {
    switch (glyph & 0xFF) {
    case kGlyphSelect:
        return "FE.glyph_select";
    case kGlyphBack:
        return "FE.glyph_back";
    case kGlyphView:
        return "FE.glyph_view";
    case kGlyphChange:
        return "FE.glyph_change";
    case kGlyphTab:
        return "FE.glyph_tab";
    case kGlyphBriefing:
        return "FE.glyph_briefing";
    case kGlyphStart:
        return "FE.glyph_start";
    case kGlyphScroll:
        return "FE.glyph_scroll";
    case kGlyphNavigate:
        return "FE.glyph_navigate";
    default:
        return "";
    }
}

int32_t GIHelp::GlyphAction(int32_t glyph) {
    switch (glyph & 0xFF) {
    case kGlyphSelect:
        return 74;
    case kGlyphBack:
        return 75;
    case kGlyphView:
    case kGlyphTab:
        return 80;
    case kGlyphBriefing:
        return 78;
    default:
        return -1;
    }
}

int32_t GIHelp::GlyphAt(int32_t place, float x) const {
    if (place < 0 || place > 2 || !measure || !placeElements[static_cast<size_t>(place)]) return 0;
    const cGuiText* element = placeElements[static_cast<size_t>(place)];
    const float room = std::trunc(element->GetWidth() * 960.0f);
    const float total = element->GetTextWidth();
    const float start = place == 2 ? room - total : place == 1 ? (room - total) * 0.5f : 0.0f;
    // Each button ends where the text composed up to it ends; it begins after the gap that
    // follows the one before.
    const std::vector<sPlaced>& buttons = placed[static_cast<size_t>(place)];
    cString prefix;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const cString gapped = i == 0 ? prefix : prefix.Concat(cString(kButtonGap));
        measure->SetText(gapped, true);
        const float begin = i == 0 ? 0.0f : measure->GetTextWidth();
        prefix = gapped.Concat(buttons[i].text);
        measure->SetText(prefix, true);
        const float end = measure->GetTextWidth();
        if (x >= start + begin && x <= start + end) return buttons[i].glyph;
    }
    return 0;
}

void GIHelp::OnPress(cGuiElement* element) {
    const cGuiManager* gui = cGuiManager::Instance();
    if (!gui || !element) return;
    for (size_t place = 0; place < placeElements.size(); ++place) {
        if (placeElements[place] != element) continue;
        const float x = (gui->MouseState().x - element->GetCorner().x) * 960.0f;
        const int32_t action = GlyphAction(GlyphAt(static_cast<int32_t>(place), x));
        if (action >= 0)
            if (cInputActionMap* input = cInputActionMap::Instance()) input->HackPress(action, 1.0f, cString(), 0.0f);
    }
}

void GIHelp::SetButtons(const std::array<sButton, kButtonCount>& buttons) {
    std::array<cString, 3> composed;
    for (auto& list : placed)
        list.clear();
    for (const sButton& button : buttons) {
        if (button.glyph == 0 && button.textKey.Length() == 0) continue;
        // A place outside 0 to 2 goes to the right, where the buttons usually stand.
        const size_t place = button.place >= 0 && button.place <= 2 ? static_cast<size_t>(button.place) : 2;
        cString part;
        const char* glyphKey = GlyphKey(button.glyph);
        if (*glyphKey) part = cString(glyphKey).Concat(cString("|. |"));
        part = part.Concat(button.textKey);
        placed[place].push_back({button.glyph, part});
        composed[place] =
            composed[place].Length() == 0 ? part : composed[place].Concat(cString(kButtonGap)).Concat(part);
    }
    placeTexts = composed;
    for (size_t place = 0; place < placeElements.size(); ++place)
        if (placeElements[place]) placeElements[place]->SetText(placeTexts[place], true);
}

void GIHelp::ShowText(const cString& newText) {
    text = newText;
    if (message) message->SetText(text, true);
}

void GIHelp::SetInGameStyle(bool inGame) {
    inGameStyle = inGame;
    ApplyStyle();
}

void GIHelp::ApplyStyle() {
    if (!bar) return;
    if (inGameStyle) {
        bar->SetColor(0.0f, 0.0f, 0.0f, 0.35f);
    } else {
        bar->SetColor(0.04f, 0.08f, 0.16f, 0.9f);
    }
}

GIHelp* FindHelpLine() {
    const cScreenTable* table = cScreenTable::Instance();
    return table ? dynamic_cast<GIHelp*>(table->Get(GInterface::GIID_HELP)) : nullptr;
}
