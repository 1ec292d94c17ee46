#pragma once
// What the multiplayer menus share: the input actions they answer, the button-font glyphs their
// help lines begin with, text colours, and small lookups of the session and the GUI.
#include "core/String.h"
#include "core/classes/Root.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "net/MultiPlayer.h"
#include "world/GameWorld.h"

#include <cstdint>

namespace multi_menu {

constexpr int32_t kUpAction = 70;
constexpr int32_t kDownAction = 71;
constexpr int32_t kAcceptAction = 74;
constexpr int32_t kBackAction = 75;
constexpr int32_t kLeftAction = 76;
constexpr int32_t kRightAction = 77;

constexpr char16_t kSelectGlyph = 162;
constexpr char16_t kBackGlyph = 163;

// Text colours of the session lists and their details.
constexpr float kGold[4] = {0.976471f, 0.858824f, 0.6f, 1.0f};
constexpr float kRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};

// Sets the text of a text element; anything else, or none, is left alone.
inline void SetText(cGuiElement* element, const cString& text, bool translate) {
    if (auto* shown = ClassCast<cGuiText>(element)) shown->SetText(text, translate);
}

// Updates the input action map once more, at once.
inline void ReReadInput() {
    if (cInputActionMap* input = GetInputManager()) input->Update(0.0f);
}

inline MMultiPlayer* Session() {
    return g_World ? &g_World->session : nullptr;
}

} // namespace multi_menu
