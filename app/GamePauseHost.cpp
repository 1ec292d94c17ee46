#include "app/GamePauseHost.h"

#include "app/Checkpoint.h"
#include "app/Game.h"
#include "camera/EngineMovie.h"
#include "gui/core/GuiElement.h"
#include "mission/Scoring.h"
#include "net/MultiPlayer.h"
#include "net/PlayerRecord.h"
#include "screens/HintSystem.h"
#include "screens/Interface.h"
#include "screens/OverlayScreens.h"
#include "screens/ScreenTable.h"
#include "screens/map/Map.h"
#include "screens/map/Pause.h"
#include "screens/views/InGameView.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// A menu leaves the screens of the pause overlay in view.
bool KeptInMenuMode(int32_t id) {
    const std::vector<int32_t>& kept = PauseOverlayScreens();
    return std::find(kept.begin(), kept.end(), id) != kept.end();
}

// The root elements of the live screens that a menu hides.
std::vector<cGuiElement*> MenuModeElements() {
    std::vector<cGuiElement*> elements;
    const cScreenTable* table = cScreenTable::Instance();
    if (!table) return elements;
    for (int32_t id = 0; id < GInterface::kScreenCount; ++id)
        if (GInterface* screen = table->Get(id); screen && !KeptInMenuMode(id)) screen->CollectElements(elements);
    elements.erase(std::remove(elements.begin(), elements.end(), nullptr), elements.end());
    return elements;
}

} // namespace

void cGamePauseHost::SetMenuMode(bool on) {
    // A menu that opens over a pausing hint confirms the hint: the menu takes the screen.
    cScreenTable* screens = cScreenTable::Instance();
    if (auto* hint = screens ? dynamic_cast<GIHintSystem*>(screens->Get(GInterface::GIID_HINTSYSTEM)) : nullptr;
        on && hint && hint->reducedInterface)
        hint->Dismiss(false);
    game.SetPauseOverlay(on);
    // The map's order lines step out of view while a menu holds the input.
    if (g_InGameView && g_InGameView->map) g_InGameView->map->menuInput = on;
    if (on == menuMode) return;
    menuMode = on;
    if (on) {
        for (cGuiElement* element : MenuModeElements()) {
            hiddenElements.emplace_back(element, element->IsShown());
            element->SetVisible(false);
        }
        return;
    }
    // Only elements that still belong to a live screen come back: a screen may have gone meanwhile.
    const std::vector<cGuiElement*> live = MenuModeElements();
    for (const auto& [element, wasShown] : hiddenElements)
        if (std::find(live.begin(), live.end(), element) != live.end()) element->SetVisible(wasShown);
    hiddenElements.clear();
}

std::vector<int32_t> cGamePauseHost::ActionSet(int32_t n) const {
    if (n < 0 || n >= static_cast<int32_t>(game.actionLists.size())) return {};
    return game.actionLists[static_cast<size_t>(n)];
}

void cGamePauseHost::SetActionSet(int32_t n, std::vector<int32_t> ids) {
    game.SetActionSet(n, std::move(ids));
}

void cGamePauseHost::StoreCheckpoint() {
    GetCheckpointSave()->Write();
}

bool cGamePauseHost::IsEngineMoviePlaying() const {
    return game.engineMovie && game.engineMovie->State() == EngineMovie::kStatePlaying;
}

MObjectives* cGamePauseHost::LocalObjectives() {
    const int32_t local = game.world.localPlayer;
    if (local < 0 || local >= GGame::kSlots) return nullptr;
    return game.managers.objectives[static_cast<size_t>(local)].get();
}

int32_t cGamePauseHost::LocalSide() const {
    const PlayerRecord* local = game.LocalPlayerRecord();
    return local && local->party == 1 ? 1 : 0;
}

bool cGamePauseHost::HasScoreboard() const {
    return game.world.session.skirmish || game.world.session.Mode() != MMultiPlayer::kModeNone;
}

MScoreRecord* cGamePauseHost::ScoreRecord(int32_t slot) {
    return game.scoring ? game.scoring->GetRecord(slot) : nullptr;
}

void cGamePauseHost::TogglePause() {
    game.TogglePause();
}

bool cGamePauseHost::WouldLeavingEndSession() const {
    return game.WillQuitEndSession();
}

void cGamePauseHost::FollowWindowFocus(bool lost) {
    GIPause* pause = g_InGameView ? g_InGameView->pause.get() : nullptr;
    if (!pause || game.State() != GGame::kStateInGame) {
        pausedOnFocusLoss = false;
        return;
    }
    if (lost) {
        const MMultiPlayer& session = game.world.session;
        if (game.paused || (session.Mode() != MMultiPlayer::kModeNone && !session.skirmish)) return;
        game.SetPause(true, false, true);
        // A dialog that holds the game only noted the wish.
        if (!game.paused) return;
        pause->Open();
        SetMenuMode(true);
        pausedOnFocusLoss = true;
        return;
    }
    // The player may have closed the menu meanwhile: then nothing is left to resume.
    if (!std::exchange(pausedOnFocusLoss, false) || !game.paused || !pause->ShouldBeVisible()) return;
    // The menu's resume lets the game run and ends the menu mode.
    pause->Resume();
}
