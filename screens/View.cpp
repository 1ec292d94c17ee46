#include "screens/View.h"

void GView::SelectInterface(int32_t id) {
    requestedInterface = id;
    shownInterface = id;
}

void GView::Update(float time) {
    shownInterface = requestedInterface;
}
