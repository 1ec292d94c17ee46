#include "app/GameAutomationHost.h"

#include "app/Checkpoint.h"
#include "app/Game.h"
#include "core/Automation.h"
#include "script/ScriptContext.h"
#include "screens/DialogBox.h"
#include "script/ScriptValue.h"

#include <cstring>

void cGameAutomationHost::RunScriptFile(const char* name) {
    if (cScriptContext* context = GetGameScriptContext()) context->RunFileAll(cString(name), false);
}

void cGameAutomationHost::RunScript(const char* text) {
    if (g_Game) g_Game->RunScriptChunk(text);
}

cAutomationHost::eValue cGameAutomationHost::FindValue(const char* path) {
    cScriptContext* context = GetGameScriptContext();
    return context ? FindAutomationValue(*context, path) : eValue::kNone;
}

bool cGameAutomationHost::IsBlockingMessageShown() {
    // Only a box that exists: asking must not make the screen.
    const GIDialogBox* box = GIDialogBox::Instance();
    return box && box->Current() != nullptr;
}

void cGameAutomationHost::CloseBlockingMessage() {
    // The answer of a request that a newer one displaced: no question is answered yes or no.
    if (GIDialogBox* box = GIDialogBox::Instance(); box && box->Current()) box->Answer(GIDialogBox::kAnswerAccept);
}

void cGameAutomationHost::ReadCheckpointHeader() {
    if (g_Game) GetCheckpointSave()->ReadHeader(g_Game->Profile());
}

bool cGameAutomationHost::HasUsedCheckpoint() {
    return g_Game && g_Game->Profile().CheckpointCount() > 0;
}

void cGameAutomationHost::TogglePause() {
    if (g_Game) g_Game->TogglePause();
}

void cGameAutomationHost::SceneInit() {
    if (g_Game) g_Game->SceneInit();
}

void cGameAutomationHost::RequestFrontEndReload() {
    ::RequestFrontEndReload();
}

void RequestFrontEndReload() {
    if (!g_Game || !g_Game->StateRequests().empty()) return;
    g_Game->RequestState(GGame::kStateLoadFrontEnd);
}

void cGameAutomationHost::SelectMissionScene(int32_t index) {
    if (g_Game) g_Game->SelectMissionScene(index);
}

cAutomationHost::eValue FindAutomationValue(cScriptContext& context, const char* path) {
    cScriptValue value;
    bool found = false;
    context.Globals().FieldPath(value, path, found);
    if (!found) return cAutomationHost::eValue::kNone;
    if (value.IsTable()) return cAutomationHost::eValue::kTable;
    // A number is no scene name; ToString would also turn it into a string in its slot.
    if (value.IsString()) {
        const char* text = value.ToString();
        if (text && *text) return cAutomationHost::eValue::kText;
    }
    return cAutomationHost::eValue::kNone;
}

void InstallGameAutomationHost() {
    static cGameAutomationHost host;
    cAutomation* automation = GetAutomation();
    automation->SetHost(&host);
    automation->SetQuitFlag(&g_QuitRequested);
}
