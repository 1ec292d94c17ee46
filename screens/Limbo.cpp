#include "screens/Limbo.h"

#include "screens/views/InGameView.h"
#include "screens/views/InterfaceIds.h"

GILimbo::GILimbo(GVInGame& view) : view(view) {
    SetLimboView(this);
}

GILimbo::~GILimbo() {
    if (GetLimboView() == this) SetLimboView(nullptr);
}

void GILimbo::EnterLimbo(int32_t value) {
    SetReason(value);
    if (view.IsSettled()) view.SelectInterface(INTF_LIMBO, nullptr);
}
