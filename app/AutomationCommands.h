#pragma once
// The queue of automation commands that the command line sets up ("frames N", "term", "pause",
// "quit", scene files) and the rule that runs one of them per frame. The rule only decides; the
// game object carries out the request or the scene load it returns.
//
// "frames N" lets N frames pass in the counting states (front end, multiplayer front end, in game,
// options) before the next command runs: each frame takes the pair and puts back "frames N-1"
// until N is 0. Outside those states the pair waits at the front of the queue, so a wait given on
// the command line starts once the front end is reached; but where the game waits for a player's
// press it counts too, so that nothing waits on a press that never comes.
//
// "host" and "join" start a multiplayer session without the lobby menus; the game object runs the
// session's set-up and holds the commands behind it until the match has started. "menujoin" joins
// the way a player does, through the multiplayer menus (the local network's entry, a custom match of
// any mode, the first session the browser lists), readies its player in the lobby and holds the
// commands behind it in the same way. "menuhost" hosts that way (the local network's entry, the
// create entry, a duel with the create page's defaults) and starts the match from the lobby once
// every joined player is ready.
//
// "worldsteps N" waits in the match (state 13) until the world has run N steps of 0.05 s since
// the scene started. The two programs of a session count the same steps (a client's clock follows
// its host's), so commands given that way meet at the same moment of the match however fast each
// machine draws its frames, where "frames" counts each machine's own.
//
// "kill NAME" destroys the scene's first unit of that name where deaths are decided (single play
// or a session's host; a client leaves it to the host, whose death reaches it as a message).
//
// "select NAME" makes the local player take the scene's first unit of that name as his own, as a
// player who picks it in the unit list does (a unit he may not select is left alone).
//
// "helm NAME THROTTLE RUDDER" makes the local player take the helm of the scene's first ship of
// that name and give it the throttle and rudder, as the captain's screen does when a player starts
// steering; a session's client asks the host, which steers the ship by them.
#include "core/String.h"

#include <cstdint>
#include <deque>

class cAutomationCommands {
public:
    // What a command asks the game object to do.
    struct sStep {
        // A state request to queue (16 term, 18 pause, 19 quit); 0 for none.
        int32_t request = 0;
        // A scene file to load as the command-line mission; empty for none.
        cString scenePath;
        // A session to start: 1 host, 2 join, 3 join and 4 host through the menus; 0 for none.
        int32_t session = 0;
        // The name of a unit to destroy; empty for none.
        cString killUnit;
        // The name of a unit the local player selects; empty for none.
        cString selectUnit;
        // The name of a ship whose helm the local player takes, with its orders; empty for none.
        cString helmUnit;
        float helmThrottle = 0.0f;
        float helmRudder = 0.0f;
        // A strategic-AI value dump to write (kAiDump...), with its selector text; kAiDumpNone for none.
        int32_t aiDump = 0;
        cString aiDumpSelector;
    };
    // The dumps of "aidump KIND SELECTOR": "table", "to", "from", "groups", "compose".
    enum AiDumpKind : int32_t {
        kAiDumpNone = 0,
        kAiDumpTable,
        kAiDumpTo,
        kAiDumpFrom,
        kAiDumpGroups,
        kAiDumpCompose,
    };
    // The kind a word names (as written, like every word); kAiDumpNone for another word.
    static int32_t AiDumpKindOf(const cString& word);

    void Queue(const cString& command) { commands.push_back(command); }
    // The world's step count that "worldsteps" compares with; the game sets it each frame.
    void SetWorldSteps(int32_t steps) { worldSteps = steps; }
    bool Empty() const { return commands.empty(); }
    int32_t Count() const { return static_cast<int32_t>(commands.size()); }
    const cString& At(int32_t i) const { return commands[static_cast<size_t>(i)]; }
    void Clear() { commands.clear(); }

    // Takes the next command for a frame in the given state. Nothing happens while a state request
    // is queued. currentFolder is the process's current folder (null when unknown), which a scene
    // path may start with. waitsForPlayer says the game stays in the state until a player presses
    // (the title, a single-play scene waiting for its start key): "frames" counts there as well, or
    // a wait given on the command line, and every command behind it, would never end.
    sStep RunNext(int32_t state, bool requestQueued, const char* currentFolder, bool waitsForPlayer = false);

    // States in which "frames" counts: 5, 8, 13 and 21.
    static bool IsCountingState(int32_t state);
    // A text that ends with ".scn" and has at least 5 characters.
    static bool IsSceneName(const cString& text);
    // The scene path of a command-line mission: lower case, "universe/scenes/" in front when it
    // names no "scenes" folder, and the current folder (with one following separator) taken off
    // its start.
    static cString MissionPath(const cString& path, const char* currentFolder);
    // A count of "frames": a decimal number with an optional sign, clamped to 0..INT32_MAX; false
    // for any other text, which is no count.
    static bool ReadCount(const cString& text, int32_t& count);
    // A helm order: a whole decimal number that is finite; false for any other text.
    static bool ReadValue(const cString& text, float& value);

private:
    std::deque<cString> commands;
    int32_t worldSteps = 0;
};
