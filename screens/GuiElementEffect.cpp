#include "screens/GuiElementEffect.h"

#include "gui/core/GuiElement.h"
#include "gui/core/GuiManager.h"

void GuiElementEffect(cGuiElement* element, bool pulse, float /*phase*/, float /*rate*/, float /*strength*/) {
    if (!element || pulse) return;
    element->pulse = 0.0f;
}

void GuiElementEffectHook(cGuiElement* element, bool pulse) {
    GuiElementEffect(element, pulse, 0.0f, 0.0f, 1.0f);
}

void InstallGuiElementEffect() {
    GetGuiManager()->elementEffect = &GuiElementEffectHook;
}
