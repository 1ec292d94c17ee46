// The game's side of the multiplayer session: its scene list as the host offers it and a client
// receives it, the scene start that the host's message triggers, and the notices of the lobby.
#include "app/Game.h"

#include "core/DebugLog.h"
#include "screens/DialogBox.h"
#include "world/update/WorldClock.h"

#include <cstring>

const char* GGame::SceneFile(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(scenes.size())) return nullptr;
    return scenes[static_cast<size_t>(index)]->path.CStr();
}

const char* GGame::CurrentSceneFile() const {
    return world.currentScene ? world.currentScene->path.CStr() : nullptr;
}

bool GGame::AddSessionScene(const char* path, int32_t index) {
    if (!path || index < 0) return false;
    const int32_t count = static_cast<int32_t>(scenes.size());
    if (index < count) {
        if (scenes[static_cast<size_t>(index)]->path.EqualsNoCase(path)) return false;
        // The entry is replaced: the new record goes to the end and is moved into place.
        const bool current = world.currentScene == scenes[static_cast<size_t>(index)].get();
        if (!AddMissionScene(cString(path), false, cString())) return false;
        scenes[static_cast<size_t>(index)] = std::move(scenes.back());
        scenes.pop_back();
        if (current) world.currentScene = scenes[static_cast<size_t>(index)].get();
        return true;
    }
    return AddMissionScene(cString(path), false, cString());
}

void GGame::SetSubScene(const char* name, int32_t number) {
    subSceneName = cString(name ? name : "");
    subSceneNumber = number;
}

void GGame::StartScene() {
    if (state == kStateSceneLoaded) SceneInit();
}

// Minimal: the game-closed notice is recorded and logged; the dialog of the multiplayer watch
// shows it once that watch exists.
void GGame::OnHostClosed(bool silent) {
    hostClosed = !silent;
    if (!silent) DebugPrintf("ingame.multi_gameclosed");
}

void GGame::OnEnterGame() {
    if (PlayerRecord* local = LocalPlayerRecord()) local->joined = false;
    spectating = false;
}

void GGame::ResetWorldTime() {
    SetWorldTime(0.0f);
}

// Minimal: the lobby's chat is not built; the notice goes to the debug log.
void GGame::ShowChatNotice(int32_t kind, const char* name, const char* otherName) {
    DebugPrintf("chat notice %d: %s %s", kind, name ? name : "", otherName ? otherName : "");
}

void GGame::LocalCustomisation(std::array<int32_t, 3>& customisation) const {
    customisation = {profile.AlliedNoseArt, profile.JapanNoseArt, 0};
}
