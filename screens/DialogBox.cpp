#include "screens/DialogBox.h"

#include "core/DebugLog.h"
#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"

#include <algorithm>

void GIDialogBox::ShowRequest(const sDialogRequest& request) {
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        EnqueueSlot(slot);
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [](const sDialogRequest& open) { return open.optionSet == sDialogRequest::kNotice; }),
                shown.end());
    shown.push_back(request);
    selectedOption = 0;
}

void GIDialogBox::PutInSlot(int32_t slot, const sDialogRequest& request) {
    // Slots are numbered by the callers; one outside the seven would write past them.
    if (slot < 0 || slot >= kSlotCount) {
        DebugPrintf("GIDialogBox: request for slot %d refused", slot);
        return;
    }
    slots[slot] = request;
}

void GIDialogBox::EnqueueSlot(int32_t slot) {
    if (!IsSlotUsed(slot)) return;
    shown.push_back(std::move(*slots[slot]));
    slots[slot].reset();
}

void GIDialogBox::Answer(int32_t answer) {
    if (shown.empty()) return;
    // The dialog is closed before its callback runs, which may open the next one.
    const sDialogRequest closed = std::move(shown.front());
    shown.pop_front();
    if (closed.callback) closed.callback(answer);
}

GIDialogBox* GetDialogBoxScreen() {
    return GIDialogBox::GetOrCreate();
}

void GIDialogBox::SelectLastOption() {
    if (const sDialogRequest* current = Current())
        selectedOption = current->optionSet == sDialogRequest::kYesNo ? 1 : 0;
}

void DestroyDialogBoxScreen() {
    if (!GIDialogBox::Instance()) return;
    cLockGuard guard(GetSingletonRegistry()->Lock());
    // The singleton base takes the box off the registry.
    delete GIDialogBox::Instance();
}
