#pragma once
// What the automation uses of the game: its script context, the blocking message, the pause, the
// scene start, the mission's scene list, the checkpoints and the front end. The application
// installs its implementation when a switch asks for an automated run; the automation itself lives
// below the game and reaches it only through this interface.
#include <cstdint>

class cAutomationHost {
public:
    // What a dotted script path holds, as far as the scene walk cares.
    enum class eValue : int32_t { kNone, kText, kTable };

    virtual ~cAutomationHost() = default;

    // Runs a script file and its content variants in the game's script context.
    virtual void RunScriptFile(const char* name) = 0;
    // Runs a script chunk in the game's script state; its error, if any, is dropped.
    virtual void RunScript(const char* text) = 0;
    // The value at a dotted path of the game's globals ("MPakScenes.us.3"; a part that reads as a
    // number also finds that index): kText for a string that is not empty, kTable for a table.
    virtual eValue FindValue(const char* path) = 0;

    // The game's blocking message is waiting for the player.
    virtual bool IsBlockingMessageShown() = 0;
    virtual void CloseBlockingMessage() = 0;
    // Opens or closes the pause display of the running scene.
    virtual void TogglePause() = 0;
    // Switches the loaded scene into play.
    virtual void SceneInit() = 0;
    // Selects that scene of the mission's scene list.
    virtual void SelectMissionScene(int32_t index) = 0;
    // Reads the header of the stored checkpoint.
    virtual void ReadCheckpointHeader() = 0;
    // Whether an entry of the list of stored checkpoints is used.
    virtual bool HasUsedCheckpoint() = 0;
    // Queues a reload of the front end.
    virtual void RequestFrontEndReload() = 0;
};
