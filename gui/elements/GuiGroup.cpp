#include "gui/elements/GuiGroup.h"

DEFINE_CLASS_INFO(cGuiGroup, cGuiElement, "cGuiGroup")
