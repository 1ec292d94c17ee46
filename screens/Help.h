#pragma once
// The help line (screen 88): a bar along the bottom of the screen naming the buttons of the current
// screen ("[Enter] Select   [Esc] Back") and, at its left, a line of text (why an entry cannot be
// chosen, what a screen waits for). The front end and the in-game screens style it differently.
// A click on a button's name acts as that button: the screen below reads its menu action pressed.
#include "core/String.h"
#include "gui/core/GuiEventHandler.h"
#include "screens/Interface.h"

#include <array>
#include <cstdint>
#include <vector>

class cGuiLayer;
class cGuiText;
class cGuiElement;

class GIHelp : public GInterface, public cGuiEventHandler {
public:
    // Button glyph codes of the glyph set 162-179 (as unsigned bytes; the signed codes -94, -93 ...
    // name the same glyphs).
    static constexpr int32_t kGlyphSelect = 162;
    static constexpr int32_t kGlyphBack = 163;
    static constexpr int32_t kGlyphView = 167;
    // B (the pad's Y): a mission's briefing.
    static constexpr int32_t kGlyphBriefing = 168;
    // Left and Right step a value (an option, a mode, a filter, a unit of the order of battle).
    static constexpr int32_t kGlyphChange = 175;
    // Tab (the pad's X): a second action of the highlighted entry, such as a mission's academy.
    static constexpr int32_t kGlyphTab = 176;
    // F2 (the pad's Start): ready, and the host's start once everyone is ready.
    static constexpr int32_t kGlyphStart = 177;
    static constexpr int32_t kGlyphScroll = 178;
    static constexpr int32_t kGlyphNavigate = 179;
    static constexpr int32_t kButtonCount = 5;

    // One button of the line: its glyph (0 for none), its text key and its place (0 left, 1 centre,
    // 2 right).
    struct sButton {
        int32_t glyph = 0;
        cString textKey;
        int32_t place = 2;
    };

    GIHelp() : GInterface(GIID_HELP) {}
    ~GIHelp() override;

    // Registers the screen and loads "_Help" (once the GUI exists).
    void Create() override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // Builds the line from up to five buttons; the buttons of each place are joined in order.
    void SetButtons(const std::array<sButton, kButtonCount>& buttons);
    // Shows the line with that text (a text key, or keys joined with literal parts); an empty text
    // leaves only the buttons.
    void ShowText(const cString& text);
    // The in-game style has a see-through bar; the front end's is dark blue.
    void SetInGameStyle(bool inGame);

    // The composed text of a place (0 to 2), as handed to the text element, and the shown text.
    const cString& PlaceText(int32_t place) const { return placeTexts[static_cast<size_t>(place)]; }
    const cString& Text() const { return text; }
    bool IsInGameStyle() const { return inGameStyle; }
    // The text key of a glyph's label ("FE.glyph_select" ...); empty for a code outside the set.
    static const char* GlyphKey(int32_t glyph);
    // The menu action a click on a button of that glyph presses (select the accept action 74, back
    // 75, the 3-D view, default and second-action buttons 80); -1 for a button that only names keys
    // (navigate, change, scroll).
    static int32_t GlyphAction(int32_t glyph);
    // The glyph of the button of a place under a point that many reference pixels (960 across the
    // screen) from the place element's left edge; 0 between buttons or past them.
    int32_t GlyphAt(int32_t place, float x) const;
    void OnPress(cGuiElement* element) override;
    cGuiLayer* Root() const { return root; }

private:
    void ApplyStyle();

    // Each place's buttons in order, and each one's composed text.
    struct sPlaced {
        int32_t glyph = 0;
        cString text;
    };
    std::array<std::vector<sPlaced>, 3> placed;
    // A hidden copy of a place element that measures composed texts.
    cGuiText* measure = nullptr;
    std::array<cString, 3> placeTexts;
    cString text;
    bool inGameStyle = false;
    cGuiLayer* root = nullptr;
    cGuiElement* bar = nullptr;
    cGuiText* message = nullptr;
    std::array<cGuiText*, 3> placeElements{};
};

// The help line of the live screen table, or null before the game made it.
GIHelp* FindHelpLine();
