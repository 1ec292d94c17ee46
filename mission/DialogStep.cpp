#include "mission/DialogStep.h"

#include "core/text/TextHelpers.h"
#include "script/ScriptValue.h"

namespace {

cString TextField(const cScriptValue& table, const char* key) {
    cString out;
    table.Field(key).ToStringOr(out, "");
    return out;
}

} // namespace

void DialogStep::Read(const cScriptValue&) {
    // "panel" is in the tables, but the screen has one panel.
    panel = 0;
}

std::unique_ptr<DialogStep> DialogStep::Create(const cScriptValue& table) {
    cString type;
    table.Field("type").ToStringOr(type, "msg");
    std::unique_ptr<DialogStep> step;
    if (StrCmpNoCaseNull(type.CStr(), "msg") == 0)
        step = std::make_unique<DialogMsgStep>();
    else if (StrCmpNoCaseNull(type.CStr(), "setpanel") == 0)
        step = std::make_unique<DialogSetPanelStep>();
    else if (StrCmpNoCaseNull(type.CStr(), "hidepanel") == 0)
        step = std::make_unique<DialogHidePanelStep>();
    else if (StrCmpNoCaseNull(type.CStr(), "pause") == 0)
        step = std::make_unique<DialogPauseStep>();
    else if (StrCmpNoCaseNull(type.CStr(), "callback") == 0)
        step = std::make_unique<DialogCallbackStep>();
    if (step) step->Read(table);
    return step;
}

void DialogMsgStep::Read(const cScriptValue& table) {
    DialogStep::Read(table);
    message = TextField(table, "message");
}

void DialogSetPanelStep::Read(const cScriptValue& table) {
    DialogStep::Read(table);
    name = TextField(table, "name");
    character = TextField(table, "character");
}

void DialogPauseStep::Read(const cScriptValue& table) {
    DialogStep::Read(table);
    time = table.Field("time").ToFloatOr(0.0f);
}

void DialogCallbackStep::Read(const cScriptValue& table) {
    DialogStep::Read(table);
    callback = TextField(table, "callback");
}
