#include "mission/DialogRequest.h"

#include "script/ScriptValue.h"

namespace {

int32_t WholeOr(const cScriptValue& value, int32_t defaultValue) {
    int32_t whole = 0;
    return value.IsNumber() && value.GetWholeNumber(whole) ? whole : defaultValue;
}

} // namespace

void DialogRequest::Read(const cScriptValue& table, float now, float queuePause, const cString& openingCharacter) {
    priority = table.Field("priority").ToFloatOr(0.0f);
    requestTime = table.Field("requestTime").ToFloatOr(now);
    suppressInterruptMsg = table.Field("suppressInterruptMsg").ToBoolOr(false);
    defaultPause = table.Field("defaultPause").ToFloatOr(queuePause);
    // A step before the first does not exist: a negative index starts at the beginning.
    nextUnit = WholeOr(table.Field("nextUnit"), 0);
    if (nextUnit < 0) nextUnit = 0;
    auto opening = std::make_unique<DialogSetPanelStep>();
    opening->character = openingCharacter;
    sequence.push_back(std::move(opening));
    const cScriptValue steps = table.Field("sequence");
    if (steps.IsTable()) {
        for (int32_t i = 1; i <= kMaxEntries; ++i) {
            const cScriptValue entry = steps.Index(i);
            if (entry.IsNil() || entry.IsInvalid()) break;
            if (!entry.IsTable()) continue;
            if (std::unique_ptr<DialogStep> step = DialogStep::Create(entry)) sequence.push_back(std::move(step));
        }
    }
    breakRequested = table.Field("breakRequested").ToBoolOr(false);
    lastPanel = WholeOr(table.Field("lastPanel"), 0);
    const cScriptValue panels = table.Field("panelStates");
    if (panels.IsTable()) {
        for (int32_t i = 0; i < kMaxEntries; ++i) {
            const cScriptValue entry = panels.Index(i);
            if (entry.IsNil() || entry.IsInvalid()) break;
            DialogPanelState state;
            if (entry.IsTable()) {
                state.active = entry.Field("active").ToBoolOr(false);
                entry.Field("name").ToStringOr(state.name, "");
                entry.Field("characterID").ToStringOr(state.characterID, "");
            }
            panelStates.push_back(state);
        }
    }
}
