#pragma once
// The element effect the GUI manager applies to the mouse pointer after its state changes. The
// pointer is always given pulsing off, which takes the pulse out of its brightness: a pointer
// that was pulsing over a highlighted item does not stay bright on its new state.
class cGuiElement;

// pulse false sets the element's pulse to 0; with pulse true the element keeps its value. The
// remaining arguments are the pulse's phase, its rate and its strength.
void GuiElementEffect(cGuiElement* element, bool pulse, float phase, float rate, float strength);
// The form the GUI manager holds: GuiElementEffect with phase 0, rate 0 and strength 1.
void GuiElementEffectHook(cGuiElement* element, bool pulse);
// Installs the hook into the GUI manager; the game object does so once at start-up.
void InstallGuiElementEffect();
