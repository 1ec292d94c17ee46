// Script functions of the in-game counters (a hit-point display of chosen units and numbered score
// displays, addressed to a player slot), the tactical map, the target information, the movie
// screens' black bars and the safe-zone overlay.
#include "bindings/BindingFrame.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "net/MultiPlayer.h"
#include "net/messages/MissionMsgs.h"
#include "screens/Counters.h"
#include "screens/MovieCameraNew.h"
#include "screens/map/Map.h"
#include "screens/views/InGameView.h"
#include "world/GameWorld.h"

#include <vector>

namespace {

// A number without fraction.
bool IsInteger(const cScriptValue& value) {
    int32_t whole = 0;
    return value.IsNumber() && value.GetWholeNumber(whole);
}

} // namespace

SCRIPT_BINDING(DisplayUnitHP) {
    int32_t slot = 0;
    int32_t next = 0;
    if (f.Has(0) && IsInteger(f.At(0))) {
        slot = f.Integer(0);
        next = 1;
    }
    std::vector<SEntity*> units;
    cString title;
    if (f.Has(next) && f.At(next).IsTable()) {
        f.EntityList(next, units);
        if (f.Has(next + 1) && f.At(next + 1).IsString()) title = f.String(next + 1);
    }
    GICounters::DisplayUnitHP(slot, units, title);
    return 0;
}

SCRIPT_BINDING(HideUnitHP) {
    GICounters::HideUnitHP(f.Has(0) ? f.Integer(0) : 0);
    return 0;
}

SCRIPT_BINDING(DisplayScores) {
    // Exactly four arguments, or exactly six with the two values.
    if (f.Count() != 4 && f.Count() != 6) return 0;
    const bool extended = f.Count() == 6;
    GICounters::DisplayScores(f.Integer(0), f.Integer(1), f.String(2), f.String(3), extended,
                              extended ? f.Integer(4) : 0, extended ? f.Integer(5) : 0);
    return 0;
}

SCRIPT_BINDING(HideScoreDisplay) {
    GICounters::HideScoreDisplay(f.Integer(0), f.Integer(1));
    return 0;
}

SCRIPT_BINDING(Counters_SetCounterTimer) {
    const float seconds = f.Number(0);
    if (GICounters* counters = GICounters::Get()) counters->SetTimer(seconds);
    return 0;
}

// --- The tactical map ---

SCRIPT_BINDING(GetMapCursorPos) {
    GIMap* map = GIMap::Get();
    if (!map) return 0;
    f.PushVector(map->CursorPosition());
    return 1;
}

SCRIPT_BINDING(ForceMapCursorPos) {
    GIMap* map = GIMap::Get();
    if (!map || !f.Has(0)) return 0;
    const cScriptValue value = f.At(0);
    if (value.IsTable())
        map->ForceCursorPos(f.Vector(0));
    else if (value.IsBool() && !f.Bool(0))
        map->ClearForcedCursorPos();
    return 0;
}

SCRIPT_BINDING(GetMapZoom) {
    GIMap* map = GIMap::Get();
    if (!map) return 0;
    f.PushInt(map->GetZoom());
    return 1;
}

SCRIPT_BINDING(MapUnitHighlight) {
    SEntity* unit = f.Entity(0);
    const bool on = f.Bool(1);
    if (GIMap* map = unit ? GIMap::Get() : nullptr) map->SetUnitHighlight(unit, on);
    return 0;
}

SCRIPT_BINDING(MapHideNodeByName) {
    const cString name = f.String(0);
    const bool visible = f.Has(1) && f.Bool(1);
    if (GIMap* map = GIMap::Get()) map->HideNodeByName(name.CStr(), visible);
    return 0;
}

SCRIPT_BINDING(GetVisibilityTerrainNode) {
    const cString name = f.String(0);
    const GIMap* map = GIMap::Get();
    f.PushBool(map && map->SceneNodeVisible(name.CStr()));
    return 1;
}

SCRIPT_BINDING(SetVisibilityTerrainNode) {
    const cString name = f.String(0);
    const bool visible = f.Bool(1);
    if (GIMap* map = GIMap::Get()) map->SetSceneNodeVisible(name.CStr(), visible);
    return 0;
}

SCRIPT_BINDING(GetTargetInfoTarget) {
    SEntity* target = g_InGameView && g_InGameView->targetInfo ? g_InGameView->targetInfo->GetTarget() : nullptr;
    if (!target) {
        f.PushNil();
        return 1;
    }
    f.PushEntity(target);
    return 1;
}

SCRIPT_BINDING(BlackBars) {
    const bool on = f.Bool(0);
    if (GIMovieCameraNew* screen = GIMovieCameraNew::Get()) on ? screen->ShowBars() : screen->HideBars();
    if (GIEngineMovieCamera* screen = GIEngineMovieCamera::Get()) on ? screen->ShowBars() : screen->HideBars();
    // The position-list screen sends the change to a host's clients.
    return 0;
}

SCRIPT_BINDING(ShowSafeZone) {
    cGuiManager* gui = cGuiManager::Instance();
    if (cGuiLayer* layer = gui ? gui->GetScreen("SafeZoneGui") : nullptr) layer->SetVisible(true);
    return 0;
}
