#include "screens/Interface.h"

#include "core/DebugLog.h"
#include "gui/core/GuiElement.h"
#include "screens/ScreenTable.h"

GInterface::~GInterface() {
    if (!registered) return;
    if (cScreenTable* table = cScreenTable::Instance()) table->Unregister(this);
}

void GInterface::Create() {
    if (registered || id < 0 || id >= kScreenCount) return;
    if (cScreenTable* table = cScreenTable::GetOrCreate()) registered = table->Register(this);
}

namespace {

// The log names every change of a numbered screen's shown state.
void ReportShown(int32_t id, bool wasShown, bool shown) {
    if (id >= 0 && wasShown != shown) DebugPrintf(shown ? "GInterface::Show %d" : "GInterface::Hide %d", id);
}

} // namespace

void GInterface::Show() {
    ReportShown(id, isShown, true);
    shouldBeVisible = true;
    isShown = true;
    ApplyShownState();
    OnShow();
}

void GInterface::Hide() {
    // A shown screen that the layers no longer want is still shown until its OnHide has run.
    if (shouldBeVisible || isShown) OnHide();
    ReportShown(id, isShown, false);
    shouldBeVisible = false;
    isShown = false;
    ApplyShownState();
}

void GInterface::HideNow() {
    if (isShown) OnHide();
    ReportShown(id, isShown, false);
    shouldBeVisible = false;
    isShown = false;
    ApplyShownState();
}

void GInterface::ApplyShownState() {
    std::vector<cGuiElement*> elements;
    CollectElements(elements);
    for (cGuiElement* element : elements)
        if (element) element->SetVisible(isShown);
}
