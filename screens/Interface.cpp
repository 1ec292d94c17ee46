#include "screens/Interface.h"

#include "screens/ScreenTable.h"

GInterface::~GInterface() {
    if (!registered) return;
    if (cScreenTable* table = cScreenTable::Instance()) table->Unregister(this);
}

void GInterface::Create() {
    if (registered || id < 0 || id >= kScreenCount) return;
    if (cScreenTable* table = cScreenTable::GetOrCreate()) registered = table->Register(this);
}

void GInterface::Show() {
    shouldBeVisible = true;
    isShown = true;
    ApplyShownState();
    OnShow();
}

void GInterface::Hide() {
    if (shouldBeVisible) OnHide();
    shouldBeVisible = false;
    isShown = false;
    ApplyShownState();
}

void GInterface::HideNow() {
    if (isShown) OnHide();
    shouldBeVisible = false;
    isShown = false;
    ApplyShownState();
}
