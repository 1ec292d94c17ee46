#include "screens/views/MenuInput.h"

#include "media/InputActionMap.h"
#include "media/InputSetup.h"

namespace {

constexpr int32_t kMenuBack = 75;

} // namespace

sMenuInput sMenuInput::Read() {
    sMenuInput input;
    MenuListNavigation(0, input.up, input.down, input.accept);
    input.back = IsMenuActionTriggered(kMenuBack);
    return input;
}

bool IsMenuActionTriggered(int32_t action) {
    if (cActionTriggerSource* source = cActionTriggerSource::Current()) return source->IsActionTriggered(action);
    return InputIsActionDown(action);
}
