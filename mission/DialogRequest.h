#pragma once
// One radio dialogue of the queue: its order among the others, its steps and where it stands.
#include "core/String.h"
#include "mission/DialogStep.h"

#include <cstdint>
#include <memory>
#include <vector>

class cScriptValue;

struct DialogPanelState {
    bool active = false;
    cString name;
    cString characterID;
};

class DialogRequest {
public:
    // The most steps and panel states one request reads.
    static constexpr int32_t kMaxEntries = 1024;

    virtual ~DialogRequest() = default;

    // Reads a request table: the scalar keys with their defaults (the request time now, the
    // pause the queue's), then the opening step (panel 0 shown with openingCharacter), one step
    // per "sequence" entry (types that name no step are skipped), and the panel states. Steps and
    // panel states are appended to those the request holds.
    void Read(const cScriptValue& table, float now, float queuePause, const cString& openingCharacter);

    int32_t StepCount() const { return static_cast<int32_t>(sequence.size()); }

    float priority = 0.0f;
    float requestTime = 0.0f;
    float defaultPause = 0.0f;
    bool suppressInterruptMsg = false;
    std::vector<std::unique_ptr<DialogStep>> sequence;
    int32_t nextUnit = 0;
    std::vector<DialogPanelState> panelStates;
    bool breakRequested = false;
    int32_t lastPanel = 0;
};
