#include "screens/Help.h"

#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/GuiText.h"
#include "screens/ScreenTable.h"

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
    for (size_t place = 0; place < placeElements.size(); ++place)
        placeElements[place] = ClassCast<cGuiText>(root->FindChild(kPlaceNames[place]));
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

void GIHelp::SetButtons(const std::array<sButton, kButtonCount>& buttons) {
    std::array<cString, 3> composed;
    for (const sButton& button : buttons) {
        if (button.glyph == 0 && button.textKey.Length() == 0) continue;
        // A place outside 0 to 2 goes to the right, where the buttons usually stand.
        const size_t place = button.place >= 0 && button.place <= 2 ? static_cast<size_t>(button.place) : 2;
        cString part;
        const char* glyphKey = GlyphKey(button.glyph);
        if (*glyphKey) part = cString(glyphKey).Concat(cString("|. |"));
        part = part.Concat(button.textKey);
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
