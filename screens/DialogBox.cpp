#include "screens/DialogBox.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"

#include <utility>

void GIDialogBox::ShowRequest(int32_t requestSlot, const cString& messageKey, int32_t options, AnswerCallback answer,
                              const cString& secondText, float timeout, const cString& playerName) {
    slot = requestSlot;
    key = messageKey;
    optionSet = options;
    callback = std::move(answer);
    selectedOption = 0;
    Show();
}

void GIDialogBox::SelectLastOption() {
    selectedOption = optionSet == kYesNo ? 1 : 0;
}

void GIDialogBox::Answer(int32_t answer) {
    if (!isShown) return;
    AnswerCallback answered = std::move(callback);
    callback = nullptr;
    Hide();
    if (answered) answered(answer);
}

GIDialogBox* GetDialogBoxScreen() {
    GIDialogBox* box = GIDialogBox::GetOrCreate();
    box->Create();
    return box;
}

void DestroyDialogBoxScreen() {
    cSingletonRegistry* registry = GetSingletonRegistry();
    cLockGuard guard(registry->Lock());
    // The singleton base takes the box off the registry.
    delete GIDialogBox::Instance();
}
