#pragma once
// The game's side of the automation: scripts run in the game's script context, the pause, the
// scene start, the front end's reload and the mission's scene list go to the game object while it
// exists. The game's blocking message is the dialog box's open request; the stored checkpoints are
// the profile's checkpoint headers.
#include "core/AutomationHost.h"

class cScriptContext;

class cGameAutomationHost : public cAutomationHost {
public:
    void RunScriptFile(const char* name) override;
    void RunScript(const char* text) override;
    eValue FindValue(const char* path) override;
    bool IsBlockingMessageShown() override;
    void CloseBlockingMessage() override;
    void TogglePause() override;
    void SceneInit() override;
    void SelectMissionScene(int32_t index) override;
    void ReadCheckpointHeader() override;
    bool HasUsedCheckpoint() override;
    void RequestFrontEndReload() override;
};

// Queues a reload of the front end (state 4) while the game's state queue is idle; a queue with
// work in it keeps its own course.
void RequestFrontEndReload();

// What the dotted path holds in the context's globals, for the automation's scene walk.
cAutomationHost::eValue FindAutomationValue(cScriptContext& context, const char* path);

// Hands the automation the game's side and the game's quit flag; the switch parser calls it before
// it starts an automated run.
void InstallGameAutomationHost();
