#include "app/GameMetricsSource.h"

#include "app/Game.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"

int32_t cGameMetricsSource::MultiplayerMode() const {
    if (game.world.session.skirmish) return 0;
    return game.world.session.Mode();
}

void cGameMetricsSource::SendToAllClients(MMultiMsg& message) {
    game.world.session.SendToAll(message);
}

int32_t cGameMetricsSource::GameMode() const {
    return game.GetGameMode();
}

cString cGameMetricsSource::SceneName() const {
    const char* file = game.CurrentSceneFile();
    if (file && *file) return game.SceneNameFromPath(cString(file), false);
    // Before the scene has loaded: the scene the mission list selected.
    const auto& scenes = game.Scenes();
    return scenes.empty() ? cString() : game.SceneNameFromPath(scenes.back()->path, false);
}

int32_t cGameMetricsSource::Difficulty() const {
    return game.Difficulty();
}

cString cGameMetricsSource::PlayerName() const {
    const MPlayerProfile& profile = game.Profile();
    return profile.OnlineName().Length() > 0 ? profile.OnlineName() : profile.Name();
}

cString cGameMetricsSource::LocalUnitClassName(int32_t kind, bool fromCheckpoint) const {
    const PlayerRecord* local = game.LocalPlayerRecord();
    if (!local || local->chosenClassId < 1) return cString();
    if (kind == 1 && fromCheckpoint) return cString();
    if (kind != 1 && kind != 3 && kind != 9) return cString();
    cScriptContext* context = GetGameScriptContext();
    if (!context) return cString();
    const cScriptValue name = context->Globals().Field("VehicleClass").Index(local->chosenClassId).Field("Name");
    const char* text = name.IsNil() ? nullptr : name.ToString();
    return cString(text ? text : "");
}

const MScoreRecord* cGameMetricsSource::LocalScoreRecord() const {
    return game.GetActivePlayerRecord();
}
