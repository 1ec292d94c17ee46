#include "screens/views/MenuInput.h"

#include "media/InputActionMap.h"
#include "media/InputSetup.h"

namespace {

constexpr int32_t kMenuBack = 75;

} // namespace

sMenuInput sMenuInput::Read() {
    sMenuInput input;
    MenuListNavigation(0, input.up, input.down, input.accept);
    if (cActionTriggerSource* source = cActionTriggerSource::Current())
        input.back = source->IsActionTriggered(kMenuBack);
    else
        input.back = InputIsActionDown(kMenuBack);
    return input;
}
