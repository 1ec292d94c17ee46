#pragma once
// What the world, the units and the screens may ask of the game's flow: its state and requests,
// the pause, the end of the scene and the few start-up steps the first screens drive. The game
// object implements it and hands itself to its world (GameWorld::flow); the layers below the
// application reach the flow only through here.
#include <array>
#include <cstdint>

class MScriptHost;
class cScoringEvents;
class cString;
class WorldParams;

class cGameFlow {
public:
    // The states of the game (state and the requests that change it).
    enum : int32_t {
        kStateConstructed = 0,
        kStateLogos = 1,
        kStateTitle = 2,
        kStateInitialised = 3,
        kStateLoadFrontEnd = 4,
        kStateFrontEnd = 5,
        kStateLeaveMainMenu = 6,
        kStateEnterMultiMenu = 7,
        kStateMultiFrontEnd = 8,
        kStateLeaveMultiMenu = 9,
        kStateLoadScene = 10,
        kStateReloadScene = 11,
        kStateSceneLoaded = 12,
        kStateInGame = 13,
        kStateNextScene = 14,
        kStateEndScene = 15,
        kStateTerminate = 16,
        kStatePostMission = 17,
        kStatePause = 18,
        kStateQuit = 19,
        kStateEnterOptions = 20,
        kStateOptions = 21,
        kStateLeaveOptions = 22,
    };

    virtual ~cGameFlow() = default;

    virtual int32_t State() const = 0;
    // Queues a state request; the next frame takes it.
    virtual void RequestState(int32_t request) = 0;
    virtual MScriptHost* ScriptHost() = 0;
    virtual bool IsPaused() const = 0;
    virtual void SetPause(bool pause, bool keepCamera, bool musicToo) = 0;
    virtual void EndScene(bool leftByPlayer) = 0;
    virtual void SetPostMissionMovie(const cString& path, bool endScene) = 0;
    // The scene's light set and its sun, from the current scene's lighting block.
    virtual void SetLight() = 0;
    // Above 0 while a scene is being loaded.
    virtual int32_t LoadingDepth() const = 0;
    virtual void HidePleaseWait() = 0;
    // Draws and presents a frame now, outside the game's frame (opening one when none is open).
    virtual void RenderFrameNow() {}
    // Draws one frame of the loading screen now (a long script step keeps the picture alive).
    virtual void DrawLoadingFrame() {}
    // The movie flag: a scripted cut-scene camera holds the picture.
    virtual void SetMovieMode(bool on) {}
    // Hides every GUI layer but the console's and the frame counter's (false), or gives each
    // hidden layer back the visibility it had (true).
    virtual void ShowGuiLayers(bool show) {}
    virtual bool IsMovieMode() const { return false; }
    // A menu over the game holds the menus' input (the pause menu, the options over play).
    virtual bool IsMenuMode() const { return false; }
    // The game's debug display: not 0 while the developer's placement lines are printed.
    virtual int32_t DebugDisplay() const { return 0; }
    // The difficulty the player chose (the profile's).
    virtual int32_t Difficulty() const = 0;
    // The start-up that the logo player runs when its movies end.
    virtual void OnInitOnce(bool full) = 0;
    virtual void OnInitTitle() = 0;
    // The camera mover went away without a successor: the movie camera of the view ends.
    virtual void OnCameraMoverCleared() = 0;
    // The mission's scoring, while the game has one.
    virtual cScoringEvents* ScoringEvents() = 0;
    // The in-game view is open (a scene runs or is being left).
    virtual bool IsSceneViewOpen() const = 0;
    // Ends the program: the application frame that sees the request ends the message loop.
    virtual void RequestQuit() = 0;
    // Empties the list of mission scenes.
    virtual void ClearMissionScenes() = 0;

    // --- What a multiplayer session asks of the game (the world passes it on; see
    // net/SessionOwner.h for each) ---
    virtual int32_t SceneCount() const { return 0; }
    virtual const char* SceneFile(int32_t index) const { return nullptr; }
    // The parameters of the scene at the index of the list, or null.
    virtual const WorldParams* SceneParams(int32_t index) const { return nullptr; }
    virtual const char* CurrentSceneFile() const { return nullptr; }
    virtual int32_t SelectedScene() const { return 0; }
    virtual void SelectSessionScene(int32_t index) {}
    virtual bool AddSessionScene(const char* path, int32_t index) { return false; }
    virtual const char* SubSceneName() const { return ""; }
    virtual int32_t SubSceneNumber() const { return 0; }
    virtual void SetSubScene(const char* name, int32_t number) {}
    virtual void SetMultiplayerScene(bool on) {}
    virtual void SetMatchEnded() {}
    virtual int32_t StartOverride() const { return 0; }
    virtual void SetStartOverride(int32_t value) {}
    virtual void StartScene() {}
    virtual void OnHostClosed(bool silent) {}
    virtual void OnEnterGame() {}
    virtual void ResetWorldTime() {}
    virtual void ShowChatNotice(int32_t kind, const char* name, const char* otherName) {}
    virtual void SetSessionPlayer(int32_t index, const char* name, const char* secondName, uint32_t valueA,
                                  uint32_t valueB, bool flagA, bool flagB, int32_t valueC,
                                  const std::array<uint32_t, 4>& identity) {}
    virtual void AddOnlinePlayer(uint64_t id, const char* name, bool invited) {}
    virtual void RemoveOnlinePlayer(uint64_t id, const char* name) {}
    virtual void LocalCustomisation(std::array<int32_t, 3>& customisation) const {}
    // The game's copy of the lobby's fourteen setting values, which the session advertises.
    virtual void SetLobbySettings(const uint32_t* words) {}
    // Units whose owner slot has no active player go to the active slots of their party (a
    // session's scripts ask for it after spawning units or changing who may take them).
    virtual void AssignUnitsToPlayers(bool onlyChanged) {}
};
