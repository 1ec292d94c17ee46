#include "script/WaitForSaveData.h"

namespace {

// Updates in a row that change nothing before a wait gives its request up. The container moves on
// at every update unless it waits for an answer, and an answer can only come from a dialog, which
// suspends the wait; so no change means none will ever come.
constexpr int32_t kMaxStalledUpdates = 16;

tSaveDataStep g_pendingStep = nullptr;
cSaveDataWaitHost* g_host = nullptr;
// Flag combinations without an option set of their own keep the previous message's; before any
// message that is the acknowledgement.
int32_t g_optionSet = cSaveDataWaitHost::kOptionsAcknowledge;

int32_t ChooseOptionSet(bool askYes, bool askNo, bool acknowledge) {
    if (askYes && askNo && !acknowledge)
        g_optionSet = cSaveDataWaitHost::kOptionsYesNo;
    else if (!askYes && !askNo && acknowledge)
        g_optionSet = cSaveDataWaitHost::kOptionsAcknowledge;
    else if (!askYes && !askNo && !acknowledge)
        g_optionSet = cSaveDataWaitHost::kOptionsNotice;
    return g_optionSet;
}

bool IsDone(const cSaveData* saveData) {
    return saveData->IsSettled() || saveData->IsReadyForText();
}

} // namespace

void SetSaveDataWaitHost(cSaveDataWaitHost* host) {
    g_host = host;
}

cSaveDataWaitHost* GetSaveDataWaitHost() {
    return g_host;
}

void WaitForSaveData(tSaveDataStep step) {
    cSaveData* saveData = cSaveData::Instance();
    if (!saveData) {
        g_pendingStep = nullptr;
        return;
    }
    if (!g_pendingStep) saveData->Update();
    g_pendingStep = step;
    int32_t stalled = 0;
    do {
        if (saveData->HasUnshownMessage()) {
            saveData->MarkMessageShown();
            cString key;
            bool askYes = false, askNo = false, acknowledge = false;
            saveData->GetMessage(key, askYes, askNo, acknowledge);
            const int32_t optionSet = ChooseOptionSet(askYes, askNo, acknowledge);
            if (g_host) g_host->ShowDialog(key, optionSet, OnSaveDataDialog, cString(), 0);
            // Anything but a notice waits for the player; the dialog's callback resumes the wait.
            if (optionSet != cSaveDataWaitHost::kOptionsNotice) return;
            if (g_host) g_host->DrawFrame();
            saveData->SetAnswer(cSaveData::kAnswerSeen);
        }
        if (!IsDone(saveData)) {
            const int32_t request = saveData->GetRequest();
            const int32_t status = saveData->GetStatus();
            saveData->Update();
            const bool moved =
                saveData->HasUnshownMessage() || saveData->GetRequest() != request || saveData->GetStatus() != status;
            stalled = moved ? 0 : stalled + 1;
            if (stalled >= kMaxStalledUpdates) saveData->AbandonRequest();
        }
    } while (!IsDone(saveData));
    const tSaveDataStep pending = g_pendingStep;
    g_pendingStep = nullptr;
    if (pending) {
        pending(saveData);
        if (g_host) g_host->EnqueueDialogSlot(0);
    }
}

void OnSaveDataDialog(int32_t answer) {
    if (cSaveData* saveData = cSaveData::Instance())
        saveData->SetAnswer(answer == 1   ? cSaveData::kAnswerYes
                            : answer == 0 ? cSaveData::kAnswerNo
                                          : cSaveData::kAnswerSeen);
    WaitForSaveData(g_pendingStep);
}
