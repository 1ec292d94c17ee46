#pragma once
// Minimal: the quit flag, the memory-limit flag, the profile, the script host started at once with
// the game's start-up script, and a frame that turns the window's close request into a quit and
// presents an empty picture; it lacks the state machine, the physics system, the per-player
// records and everything that runs a game.
//
// The one game object: created by the application's Init with the command-line text, started
// there, moved once per frame and destroyed by the application's Deinit.
#include "app/PlayerProfile.h"
#include "core/String.h"
#include "script/ScriptContext.h"
#include "script/ScriptHost.h"

#include <atomic>
#include <cstdint>

class GGame {
public:
    explicit GGame(const cString& commandLine);
    ~GGame();
    GGame(const GGame&) = delete;
    GGame& operator=(const GGame&) = delete;

    // Starts the game after the application has built the engine.
    void Start();
    // One game frame of frameTime seconds.
    void OnMove(float frameTime);
    // Shuts the game down before it is deleted.
    void OnDestroy();

    // The steps that draw one frame. BeginRenderFrame starts the renderer's frame (a frame already
    // begun stays begun) and is false when there is no renderer to draw with.
    bool BeginRenderFrame();
    void Render();
    void EndFrame();

    MPlayerProfile& Profile() { return profile; }
    // The context over the script host's state.
    cScriptContext& Context() { return context; }
    MScriptHost& ScriptHost() { return scriptHost; }
    const cString& CommandLine() const { return commandLine; }
    bool IsStarted() const { return started; }
    uint32_t Frames() const { return frames; }
    float LastFrameTime() const { return lastFrameTime; }

    // Copied from the application's "memlimit" switch; read when a mission's world is set up.
    bool memoryLimit = false;

private:
    cString commandLine;
    MPlayerProfile profile;
    MScriptHost scriptHost;
    cScriptContext context;
    bool started = false;
    uint32_t frames = 0;
    float lastFrameTime = 0.0f;
};

// The game object while it exists.
extern GGame* g_Game;
// The game's script context while the game exists and its script state is open, else null: the
// class registries read their tables through it.
cScriptContext* GetGameScriptContext();
// The game's quit flag: set by the switch "1frame" and by whatever ends the game; the application
// frame that sees it ends the message loop.
extern std::atomic<bool> g_GameQuit;
